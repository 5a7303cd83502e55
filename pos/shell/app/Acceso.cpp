#include "Acceso.h"

#include "Errores.h"
#include "Marco.h"
#include "OndoSeguridad.h"
#include "PreguntasFrente.h"
#include "ServiciosPadre.h"
#include "Tdm.h"

namespace firma {
const char *const kSinSeguridad = "No se tiene acceso a la base de datos de seguridad!\r"
                                  "Pongase en contacto con el administrador del sistema.";
const char *const kSinUsuario = "No se encontró usuario con ese nombre!";
const char *const kSinClave = "Contraseña incorrecta, Favor de intentar de nuevo!";

QString validaFirma(const QString &usuario, const QString &contrasena)
{
    return validaUsuario(ServiciosPadre::SistemaFrente, usuario.toUpper(), encripta(contrasena.toUpper()));
}
} // namespace firma

QChar leeCaracterCambio(Tdm &dm)
{
    try {
        if (!dm.dbBDD_VD.connected())
            dm.dbBDD_VD.connect();
        const QString valor = dm.valorParametro(0, QStringLiteral("CARACTER_CAMBIO"));
        if (valor != QStringLiteral("E") && !valor.isEmpty())
            return valor.at(0);
    } catch (const fb::Error &) {
        if (dm.trFlash.active())
            dm.trFlash.rollback();
    }
    return u'.';
}

void Acceso::alMostrar()
{
    marco_.muestraMenuIzquierdo(false);
    caracterCambio_ = leeCaracterCambio(dm_);
    desconectaPrincipal(dm_);
    desconectaSeguridad(dm_);
    if (dm_.idAutoriza != -1) {
        marco_.cargaImagenLogo(QStringLiteral("vdImg/logo_min.jpg"));
        dm_.idAutoriza = -1;
        dm_.procesoAutoriza = -1;
    }
}

Acceso::Resultado Acceso::entrar(const QString &usuario, const QString &contrasena)
{
    if (usuario.isEmpty())
        return Resultado::Nada;
    const QString respuesta = firma::validaFirma(usuario, contrasena);
    if (respuesta == QStringLiteral("ERR")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinSeguridad), true);
        marco_.cierraPrograma();
        return Resultado::Fin;
    }
    if (respuesta == QStringLiteral("ERR_NO_USR")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinUsuario), true);
        return Resultado::FocoUsuario;
    }
    if (respuesta == QStringLiteral("ERR_NO_PWD")) {
        preguntas_.muestraMensaje(u'E', QString::fromUtf8(firma::kSinClave), true);
        return Resultado::FocoContrasena;
    }

    dm_.idUsuario = enteroDe(extraer(respuesta, 1));
    dm_.nombreUsuario = extraer(respuesta, 2);
    dm_.idPerfil = enteroDe(extraer(respuesta, 3));
    dm_.datoUsuario4 = extraer(respuesta, 4);

    if (banderaInicio_) {
        if (validaPermiso(ServiciosPadre::SistemaFrente, dm_.idPerfil, 1001) == 1) {
            dm_.escribeBitacora(QStringLiteral("1001-iniciando el programa - ok"));
            marco_.cambiaPantalla(0);
            return Resultado::Cambio;
        }
        preguntas_.muestraMensaje(u'E', QStringLiteral("1001 - El usuario no tiene permitido abrir el programa!"),
                                  true);
        dm_.escribeBitacora(QStringLiteral("1001-sin acceso al programa - error"));
        return Resultado::FocoUsuario;
    }
    if (validaPermiso(ServiciosPadre::SistemaFrente, dm_.idPerfil, 1101) == 1) {
        if (!dm_.dbBDD_VD.connected())
            dm_.dbBDD_VD.connect();
        if (!dm_.dbBDD_SEG.connected())
            dm_.dbBDD_SEG.connect();
        dm_.escribeBitacora(QStringLiteral("1101-acceso a la pantalla de cuentas - ok"));
        marco_.cambiaPantalla(1);
        return Resultado::Cambio;
    }
    preguntas_.muestraMensaje(u'E', QStringLiteral("1101 - El usuario no tiene acceso a las cuentas!"), true);
    dm_.escribeBitacora(QStringLiteral("1101-sin acceso a las cuentas - error"));
    return Resultado::FocoUsuario;
}
