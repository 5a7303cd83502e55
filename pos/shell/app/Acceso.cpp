#include "Acceso.h"

#include "Codigos.h"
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
    return validaUsuario(kSistemaFrente, usuario.toUpper(), encripta(contrasena.toUpper()));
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
    switch (plat::clasificaFirma(respuesta)) {
    case plat::Firma::SinSeguridad:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinSeguridad), true);
        marco_.cierraPrograma();
        return Resultado::Fin;
    case plat::Firma::SinUsuario:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinUsuario), true);
        return Resultado::FocoUsuario;
    case plat::Firma::SinClave:
        preguntas_.muestraMensaje(mensaje::kError, QString::fromUtf8(firma::kSinClave), true);
        return Resultado::FocoContrasena;
    case plat::Firma::Registro:
        break;
    }

    dm_.idUsuario = enteroDe(extraer(respuesta, 1));
    dm_.nombreUsuario = extraer(respuesta, 2);
    dm_.idPerfil = enteroDe(extraer(respuesta, 3));
    dm_.datoUsuario4 = extraer(respuesta, 4);

    if (banderaInicio_) {
        if (plat::permitido(kSistemaFrente, dm_.idPerfil, proceso::kAbrirPrograma)) {
            dm_.escribeBitacora(QStringLiteral("1001-iniciando el programa - ok"));
            marco_.cambiaPantalla(pantalla::kInicioOperaciones);
            return Resultado::Cambio;
        }
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("1001 - El usuario no tiene permitido abrir el programa!"),
                                  true);
        dm_.escribeBitacora(QStringLiteral("1001-sin acceso al programa - error"));
        return Resultado::FocoUsuario;
    }
    if (plat::permitido(kSistemaFrente, dm_.idPerfil, proceso::kCuentas)) {
        if (!dm_.dbBDD_VD.connected())
            dm_.dbBDD_VD.connect();
        if (!dm_.dbBDD_SEG.connected())
            dm_.dbBDD_SEG.connect();
        dm_.escribeBitacora(QStringLiteral("1101-acceso a la pantalla de cuentas - ok"));
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Cambio;
    }
    preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("1101 - El usuario no tiene acceso a las cuentas!"), true);
    dm_.escribeBitacora(QStringLiteral("1101-sin acceso a las cuentas - error"));
    return Resultado::FocoUsuario;
}
