#include "Autorizacion.h"

#include "Acceso.h"
#include "Errores.h"
#include "OndoSeguridad.h"
#include "PreguntasFrente.h"
#include "ServiciosPadre.h"
#include "Tdm.h"

void Autorizacion::alMostrar()
{
    caracterCambio_ = leeCaracterCambio(dm_);
    dm_.idAutoriza = -1;
}

void Autorizacion::autorizar(const QString &usuario, const QString &contrasena)
{
    dm_.idAutoriza = -1;
    if (usuario.isEmpty())
        return;
    const QString respuesta = firma::validaFirma(usuario, contrasena);
    // These errors take no Space/Enter/S: a supervisor's keystrokes must not
    // dismiss them unseen.
    if (respuesta == QStringLiteral("ERR")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinSeguridad), false);
        return;
    }
    if (respuesta == QStringLiteral("ERR_NO_USR")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinUsuario), false);
        return;
    }
    if (respuesta == QStringLiteral("ERR_NO_PWD")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinClave), false);
        return;
    }
    const int perfil = enteroDe(extraer(respuesta, 3));
    if (validaPermiso(ServiciosPadre::SistemaFrente, perfil, dm_.procesoAutoriza) == 1) {
        dm_.idAutoriza = enteroDe(extraer(respuesta, 1));
        dm_.nombreAutoriza = extraer(respuesta, 2);
    } else {
        dm_.procesoAutoriza = -1;
    }
}
