#include "Autorizacion.h"

#include "Acceso.h"
#include "Codigos.h"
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
    switch (plat::clasificaFirma(respuesta)) {
    case plat::Firma::SinSeguridad:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinSeguridad), false);
        return;
    case plat::Firma::SinUsuario:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinUsuario), false);
        return;
    case plat::Firma::SinClave:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinClave), false);
        return;
    case plat::Firma::Registro:
        break;
    }
    const int perfil = enteroDe(extraer(respuesta, 3));
    if (plat::permitido(kSistemaFrente, perfil, dm_.procesoAutoriza)) {
        dm_.idAutoriza = enteroDe(extraer(respuesta, 1));
        dm_.nombreAutoriza = extraer(respuesta, 2);
    } else {
        dm_.procesoAutoriza = -1;
    }
}
