// The security library's answers, named once: the texts validaUsuario gives
// instead of a sign-in record, what validaPermiso answers, and the process
// that opens the security program. The library writes them and every program
// reads them through clasificaFirma and permitido, so that no caller compares
// the raw texts or numbers.
#pragma once

#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QLatin1StringView>
#include <QString>

namespace ondoseg {

// validaUsuario's answers that are not a sign-in record.
inline constexpr QLatin1StringView kFirmaSinSeguridad{"ERR"};   // security database not reachable
inline constexpr QLatin1StringView kFirmaSinUsuario{"ERR_NO_USR"}; // the system has no such user
inline constexpr QLatin1StringView kFirmaSinClave{"ERR_NO_PWD"};   // the password does not match

// validaPermiso's answers.
inline constexpr short kPermisoConcedido = 1;
inline constexpr short kPermisoNegado = 0;

// The longest password a user may have: the security program sets no
// longer one and every sign-in refuses a longer one with a message, so that
// a password that was saved is always one that signs in.
inline constexpr int kLargoMaxContrasena = 50;

// The message for a password typed longer than kLargoMaxContrasena.
inline QString textoContrasenaLarga()
{
    return QStringLiteral("La contraseña no puede tener más de %1 caracteres!").arg(kLargoMaxContrasena);
}

// True when the password typed is longer than any password can be.
inline bool contrasenaLarga(const QString &contrasena)
{
    return contrasena.size() > kLargoMaxContrasena;
}

// The right to start the security program.
inline constexpr int kProcesoSeguridad = 5002;

// What a sign-in answered.
enum class Firma {
    SinSeguridad, // the security database cannot be reached
    SinUsuario,   // no such user in the system
    SinClave,     // wrong password
    Registro      // signed in: the answer is a record read with extraer()
};

// Classifies validaUsuario's answer. The texts are compared exactly; any other
// answer is a sign-in record.
inline Firma clasificaFirma(const QString &respuesta)
{
    if (respuesta == kFirmaSinSeguridad)
        return Firma::SinSeguridad;
    if (respuesta == kFirmaSinUsuario)
        return Firma::SinUsuario;
    if (respuesta == kFirmaSinClave)
        return Firma::SinClave;
    return Firma::Registro;
}

// True when the profile may perform the process in the system (validaPermiso
// answers kPermisoConcedido); false otherwise, also when the security
// database cannot be reached.
inline bool permitido(int sistema, int perfil, int proceso)
{
    return validaPermiso(sistema, perfil, proceso) == kPermisoConcedido;
}

} // namespace ondoseg
