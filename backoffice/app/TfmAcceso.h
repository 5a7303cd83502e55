// The back office's sign-in window ("Seguridad"): user and password, "Entrar"
// and "Cancelar". Enter in the user field moves to the password; Enter in
// the password signs in; Escape cancels, which ends the program.
#pragma once

#include "backoffice/app/Acceso.h"

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace vendaroad {

class TfmAcceso : public QWidget {
    Q_OBJECT
public:
    TfmAcceso(Tdm &dm, QWidget *parent = nullptr);
    QLineEdit *edUsuario() const { return edUsuario_; }
    QLineEdit *edContrasena() const { return edContrasena_; }

signals:
    void entrado();    // the user signed in
    void cancelado();  // "Cancelar" or Escape: the program ends

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void btEntrarClick();
    void btCancelarClick();

private:
    Acceso acceso_;
    QLineEdit *edUsuario_, *edContrasena_;
    QPushButton *btEntrar_, *btCancelar_;
};

} // namespace vendaroad
