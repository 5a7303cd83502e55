// Sign-in of the person who starts the security program.
#pragma once

#include <QDialog>

#include <functional>

class QLineEdit;
class QPushButton;

namespace seguridad {

class TfmAcceso : public QDialog {
    Q_OBJECT
public:
    explicit TfmAcceso(QWidget *parent = nullptr);
    QLineEdit *edUsuario() const { return edUsuario_; }
    QLineEdit *edContrasena() const { return edContrasena_; }

    // On a touch terminal (the front's on-screen keyboards on): the fields
    // and buttons as large as a finger needs, and a touch on a field asks
    // its value on the on-screen keyboard `teclado` (masked for the
    // password; an empty answer changes nothing).
    using Teclado = std::function<QString(bool oculto, const QString &mensaje)>;
    void hazTactil(Teclado teclado);
    bool tactil() const { return bool(teclado_); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private slots:
    void edUsuarioReturnPressed();
    void btEntrarClick();

private:
    QLineEdit *edUsuario_;
    QLineEdit *edContrasena_;
    QPushButton *btEntrar_;
    QPushButton *btCerrar_;
    Teclado teclado_;
};

} // namespace seguridad
