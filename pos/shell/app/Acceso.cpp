#include "pos/shell/app/Acceso.h"

#include "pos/shell/data/Codigos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Tdm.h"
#include "platform/db/Esquema.h"
#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

namespace firma {
const char *const kSinSeguridad = "No se tiene acceso a la base de datos de seguridad!\r"
                                  "Pongase en contacto con el administrador del sistema.";
const char *const kSinUsuario = "No se encontró usuario con ese nombre!";
const char *const kSinClave = "Contraseña incorrecta, Favor de intentar de nuevo!";

QString validaFirma(const QString &usuario, const QString &contrasena)
{
    return ondoseg::validaUsuario(kSistemaFrente, usuario.toUpper(), ondoseg::encripta(contrasena.toUpper()));
}
} // namespace firma

namespace {

// Both connections are opened before the screen the sign-in leads to: a
// database that cannot be opened (a file that is not a database, a wrong
// path, a database that is not this system's) stops the sign-in with its
// message, instead of a screen of empty lists.
void conectaBases(Tdm &dm)
{
    if (!dm.dbBDD_VD.connected()) {
        dm.dbBDD_VD.connect();
        // Another program's database, or an earlier version's, is refused
        // here, in words, rather than in every screen after.
        fb::compruebaBasePrincipal(dm.dbBDD_VD);
    }
    if (!dm.dbBDD_SEG.connected())
        dm.dbBDD_SEG.connect();
}

// The library only answers that the security database cannot be used; the
// front's own connection to it finds out why, for the activity log. The
// log failing does not keep the program from ending.
void anotaSinSeguridad(Tdm &dm)
{
    try {
        QString causa;
        try {
            if (!dm.dbBDD_SEG.connected())
                dm.dbBDD_SEG.connect();
        } catch (const fb::Error &e) {
            causa = QStringLiteral(": ") + fb::mensajeUsuario(e);
        }
        dm.escribeBitacora(QStringLiteral("sin acceso a la base de datos de seguridad") + causa +
                           QStringLiteral(" - error"));
    } catch (const std::exception &) {
    }
}

} // namespace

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
    if (dm_.logoMinimoPendiente) {
        marco_.cargaImagenLogo(QStringLiteral("vdImg/logo_min.jpg"));
        dm_.logoMinimoPendiente = false;
    }
}

Acceso::Resultado Acceso::entrar(const QString &usuario, const QString &contrasena)
{
    if (usuario.isEmpty())
        return Resultado::Nada;
    if (ondoseg::contrasenaLarga(contrasena)) {
        preguntas_.muestraMensaje(mensaje::kError, ondoseg::textoContrasenaLarga(), true);
        return Resultado::FocoContrasena;
    }
    const QString respuesta = firma::validaFirma(usuario, contrasena);
    switch (ondoseg::clasificaFirma(respuesta)) {
    case ondoseg::Firma::SinSeguridad:
        anotaSinSeguridad(dm_);
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinSeguridad), true);
        marco_.cierraPrograma();
        return Resultado::Fin;
    case ondoseg::Firma::SinUsuario:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinUsuario), true);
        return Resultado::FocoUsuario;
    case ondoseg::Firma::SinClave:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinClave), true);
        return Resultado::FocoContrasena;
    case ondoseg::Firma::Registro:
        break;
    }

    dm_.idUsuario = enteroDe(ondoseg::extraer(respuesta, 1));
    dm_.nombreUsuario = ondoseg::extraer(respuesta, 2);
    dm_.idPerfil = enteroDe(ondoseg::extraer(respuesta, 3));
    dm_.datoUsuario4 = ondoseg::extraer(respuesta, 4);

    if (banderaInicio_) {
        if (ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kAbrirPrograma)) {
            conectaBases(dm_);
            dm_.escribeBitacora(QStringLiteral("1001-iniciando el programa - ok"));
            marco_.cambiaPantalla(pantalla::kInicioOperaciones);
            return Resultado::Cambio;
        }
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("1001 - El usuario no tiene permitido abrir el programa!"),
                                  true);
        dm_.escribeBitacora(QStringLiteral("1001-sin acceso al programa - error"));
        return Resultado::FocoUsuario;
    }
    if (ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kCuentas)) {
        conectaBases(dm_);
        dm_.escribeBitacora(QStringLiteral("1101-acceso a la pantalla de cuentas - ok"));
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Cambio;
    }
    preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("1101 - El usuario no tiene acceso a las cuentas!"), true);
    dm_.escribeBitacora(QStringLiteral("1101-sin acceso a las cuentas - error"));
    return Resultado::FocoUsuario;
}

} // namespace vendaro
