// Sign-in of the person who starts the security program.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace seguridad {

class TfmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit TfmAcceso(QWidget *parent = nullptr);
    QLineEdit *edUsuario() const { return edUsuario_; }
    QLineEdit *edContrasena() const { return edContrasena_; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void edUsuarioReturnPressed();
    void btEntrarClick();

private:
    QLineEdit *edUsuario_;
    QLineEdit *edContrasena_;
    QPushButton *btEntrar_;
    QPushButton *btCerrar_;
};

} // namespace seguridad
