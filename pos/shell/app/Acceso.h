// Sign-in of the front: identifies the user through the security library,
// fills the user part of the working context and leads to the start of
// operations (process 1001) or to the open-checks screen (process 1101).
#pragma once

#include <QChar>
#include <QString>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

// First character of the general parameter CARACTER_CAMBIO, '.' when it has
// none: a key that acts like Enter in the user and password fields. When the
// main database cannot be reached the default is used, so that the sign-in
// still appears and the security library reports the fault.
QChar leeCaracterCambio(Tdm &dm);

class Acceso {
public:
    enum class Resultado {
        Nada,           // empty user: nothing happens
        FocoUsuario,    // refused: the user field takes the focus
        FocoContrasena, // wrong password
        Cambio,         // signed in: the screen was switched
        Fin             // the program is ending
    };

    Acceso(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
        : dm_(dm), preguntas_(preguntas), marco_(marco) {}

    // Set by start-up on a cashier terminal (or a waiter terminal whose day
    // and turn are both cut): the sign-in checks 1001 and leads to screen 0.
    bool banderaInicio() const { return banderaInicio_; }
    void setBanderaInicio(bool v) { banderaInicio_ = v; }
    QChar caracterCambio() const { return caracterCambio_; }

    // Every showing: hides the left menu, reads the change character, and
    // drops both connections so that each signed-in period starts afresh.
    void alMostrar();

    // "Entrar".
    Resultado entrar(const QString &usuario, const QString &contrasena);

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    bool banderaInicio_ = false;
    QChar caracterCambio_{u'.'};
};

// The security library's answers for a sign-in, shared by the sign-in and the
// supervisor authorisation.
namespace firma {
extern const char *const kSinSeguridad; // "ERR"
extern const char *const kSinUsuario;   // "ERR_NO_USR"
extern const char *const kSinClave;     // "ERR_NO_PWD"
QString validaFirma(const QString &usuario, const QString &contrasena);
} // namespace firma

} // namespace vendaro
