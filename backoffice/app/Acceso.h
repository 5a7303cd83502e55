// Who uses the back office: the sign-in window's "Entrar", the start-up's
// command line with its one-time ticket, and the profile's permissions.
#pragma once

#include "backoffice/data/Tdm.h"

#include <QString>
#include <QStringList>

namespace vendaroad {

class Acceso {
public:
    enum class Resultado {
        Nada,           // an error was shown; the sign-in stays
        FocoUsuario,    // refused: the user field takes the focus
        FocoContrasena, // wrong password: the password field takes the focus
        Entrado,        // signed in: the user is in the data module
        Fin,            // the security database cannot be reached: the program ends
    };

    explicit Acceso(Tdm &dm) : dm_(dm) {}

    // "Entrar": checks the user and password with the security library,
    // opens the main database and fills idUsuario, nombreUsuario and
    // idPerfil. A main database that cannot be opened: its message, Nada.
    Resultado entrar(const QString &usuario, const QString &contrasena);

    // How the program starts from its command line (the arguments after the
    // program's name) and the ticket found in its environment.
    enum class Arranque {
        Ventana,  // fewer than three arguments, no valid ticket, or a main database that
                  // cannot be opened (after its message): the sign-in window
        Firmado,  // signed in by the ticket: name and profile from the security database
        Termina,  // a first or third argument that is not an integer: end without a message
    };
    // A command line alone signs nobody in: the user of argument 1 must come
    // with a ticket issued for that user (Boletos.h); name and profile are
    // then read from the security database, not from the arguments.
    Arranque arranque(const QStringList &argumentos, const QString &boleto);

private:
    // Opens the main database; a failure is shown and refuses the sign-in.
    bool abreBase();
    bool tomaRegistro(const QString &registro);
    Tdm &dm_;
};

} // namespace vendaroad
