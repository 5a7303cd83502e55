// The user and password fields shared by the sign-in and the supervisor
// authorisation: a click opens the numeric keypad when the on-screen keyboards
// are on; Enter or the change character moves from the user to the password
// and, from the password, submits.
#pragma once

#include <QObject>

#include <functional>

class QGridLayout;
class QLineEdit;

namespace vendaro {

class PreguntasFrente;
class Tdm;

class CamposFirma : public QObject {
    Q_OBJECT
public:
    // The two fields are created as children of `padre` and placed in the
    // first two rows of `rejilla` with their labels.
    CamposFirma(Tdm &dm, PreguntasFrente &preguntas, QWidget *padre, QGridLayout *rejilla,
                std::function<QChar()> caracterCambio, std::function<void()> enviar);

    QLineEdit *edUsuario;
    QLineEdit *edContrasena;

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    std::function<QChar()> caracterCambio_;
    std::function<void()> enviar_;
};

} // namespace vendaro
