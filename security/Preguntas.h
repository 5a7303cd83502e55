// What the security program asks the person at the screen besides message
// boxes: the password confirmation and the program's own sign-in. The
// windows answer with dialogs; tests answer by script.
#pragma once

#include <QString>

#include <optional>

namespace seguridad {

struct Credenciales {
    QString usuario;
    QString contrasena;
};

class Preguntas {
public:
    virtual ~Preguntas() = default;
    // The password typed again; nothing when the dialog was closed.
    virtual std::optional<QString> confirmaContrasena() = 0;
    // User and password of the person starting the program; nothing when
    // the sign-in was abandoned.
    virtual std::optional<Credenciales> pideAcceso() = 0;
};

} // namespace seguridad
