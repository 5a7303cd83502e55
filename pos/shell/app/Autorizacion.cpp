/*
 * Checks a supervisor's sign-in for the process set beforehand and keeps the outcome in
 * supervisor_. alMostrar and autorizar both reset it to nobody (id -1) for the current process.
 * autorizar then validates through the security library and shows any error without closing keys.
 * It fills the id and name only when the profile holds the right; a refusal instead marks the
 * process -1.
 */
#include "pos/shell/app/Autorizacion.h"

#include "pos/shell/app/Acceso.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/app/Errores.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

void Autorizacion::alMostrar()
{
    caracterCambio_ = leeCaracterCambio(dm_);
    supervisor_ = Supervisor{-1, QString(), proceso_};
}

void Autorizacion::autorizar(const QString &usuario, const QString &contrasena)
{
    // Reset first, so that every early return leaves id -1 rather than the previous attempt's
    // supervisor.
    supervisor_ = Supervisor{-1, QString(), proceso_};
    if (usuario.isEmpty())
        return;
    if (ondoseg::contrasenaLarga(contrasena)) {
        preguntas_.muestraMensaje(mensaje::kError, ondoseg::textoContrasenaLarga(), false);
        return;
    }
    const QString respuesta = firma::validaFirma(usuario, contrasena);
    // These errors take no Space/Enter/S: a supervisor's keystrokes must not
    // dismiss them unseen.
    switch (ondoseg::clasificaFirma(respuesta)) {
    case ondoseg::Firma::SinSeguridad:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinSeguridad), false);
        return;
    case ondoseg::Firma::SinUsuario:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinUsuario), false);
        return;
    case ondoseg::Firma::SinClave:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinClave), false);
        return;
    case ondoseg::Firma::Registro:
        break;
    }
    // The third field of the answer is the profile; the first and second (id and name) are read
    // only once the right is confirmed.
    const int perfil = enteroDe(ondoseg::extraer(respuesta, 3));
    if (ondoseg::permitido(kSistemaFrente, perfil, proceso_)) {
        supervisor_.id = enteroDe(ondoseg::extraer(respuesta, 1));
        supervisor_.nombre = ondoseg::extraer(respuesta, 2);
    } else {
        // Process -1 marks a valid supervisor without the right; errors and an empty user leave
        // the process as it was.
        supervisor_.proceso = -1;
    }
}

} // namespace vendaro
