#include "backoffice/app/Acceso.h"

#include "backoffice/app/Codigos.h"
#include "common/Dialogos.h"
#include "platform/ondoseguridad/Boletos.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/Settings.h"
#include "platform/db/Conexion.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {

namespace {
const char *const kSinUsuario = "Debe proporcionar usuario!";
const char *const kSinSeguridad =
    "No se tiene acceso a la base de datos de seguridad!\rPongase en contacto con el administrador del sistema.";
const char *const kUsuarioInvalido = "El usuario proporcionado no es válido!";
const char *const kClaveIncorrecta = "Contraseña incorrecta, Favor de intentar de nuevo!";
const char *const kNoEsEntero = "'%1' no es un valor entero válido";

// The tables and columns the security library reads: prepared, not run.
const char *const kTablasSeguridad =
    "select first 0 1 from rdb$database where "
    "exists (select ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD from USUARIOS) and "
    "exists (select ID_SISTEMA, ID_PERFIL, ID_PROCESO from PERMISOS)";

// The library only answers that the security database cannot be used; a
// connection of the back office's own finds out why, and the message gives
// it as the security program does: the file and the reason (the engine's
// own text goes to the log with mensajeUsuario). Empty when it finds none.
QString causaSinSeguridad()
{
    try {
        const auto clave = plat::SettingsKey::open(QStringLiteral("Seguridad"));
        if (!clave)
            return QStringLiteral("No se encontraron datos en el registro del sistema!");
        fb::Database db(QStringLiteral("dbBDD_SEG"));
        plat::configuraConexion(db, *clave, QStringLiteral("BDD_SEG.FDB"), QStringLiteral("SYSDBA"));
        fb::initEnvironment();
        db.connect();
        {
            fb::Transaction tr(db, QStringLiteral("trSeg"));
            tr.setReadOnly(true);
            fb::Query q(tr, QString::fromLatin1(kTablasSeguridad));
            q.prepare();
        }
        db.disconnect();
    } catch (const fb::Error &e) {
        return fb::mensajeUsuario(e);
    } catch (const plat::SettingsError &e) {
        return e.message();
    }
    return {};
}
} // namespace

// The main database is opened at sign-in, as the front does: a file that is
// not a database, a wrong path or a refused user stops the sign-in with its
// message, instead of a main window whose every window then fails.
bool Acceso::abreBase()
{
    try {
        dm_.conecta();
        return true;
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return false;
    }
}

bool Acceso::tomaRegistro(const QString &registro)
{
    bool okId = false, okPerfil = false;
    const QString id = ondoseg::extraer(registro, 1);
    const QString perfil = ondoseg::extraer(registro, 3);
    const int idUsuario = id.toInt(&okId);
    const int idPerfil = perfil.toInt(&okPerfil);
    if (!okId || !okPerfil) {
        comun::muestraError(QString::fromUtf8(kNoEsEntero).arg(okId ? perfil : id), QStringLiteral("Error"));
        return false;
    }
    dm_.idUsuario = idUsuario;
    dm_.nombreUsuario = ondoseg::extraer(registro, 2);
    dm_.idPerfil = idPerfil;
    return true;
}

Acceso::Resultado Acceso::entrar(const QString &usuario, const QString &contrasena)
{
    if (usuario.isEmpty()) {
        comun::muestraAdvertencia(QString::fromUtf8(kSinUsuario), QStringLiteral("Advertencia"));
        return Resultado::FocoUsuario;
    }
    if (ondoseg::contrasenaLarga(contrasena)) {
        comun::muestraError(ondoseg::textoContrasenaLarga(), QStringLiteral("Error"));
        return Resultado::FocoContrasena;
    }
    const QString respuesta = ondoseg::validaUsuario(kSistema, usuario.toUpper(), ondoseg::encripta(contrasena.toUpper()));
    switch (ondoseg::clasificaFirma(respuesta)) {
    case ondoseg::Firma::SinSeguridad: {
        const QString causa = causaSinSeguridad();
        comun::muestraError(QString::fromUtf8(kSinSeguridad) + (causa.isEmpty() ? QString() : QStringLiteral("\r") + causa),
                            QStringLiteral("Error"));
        return Resultado::Fin;
    }
    case ondoseg::Firma::SinUsuario:
        comun::muestraError(QString::fromUtf8(kUsuarioInvalido), QStringLiteral("Error"));
        return Resultado::FocoUsuario;
    case ondoseg::Firma::SinClave:
        comun::muestraError(QString::fromUtf8(kClaveIncorrecta), QStringLiteral("Error"));
        return Resultado::FocoContrasena;
    case ondoseg::Firma::Registro:
        break;
    }
    if (!abreBase())
        return Resultado::Nada;
    return tomaRegistro(respuesta) ? Resultado::Entrado : Resultado::Nada;
}

Acceso::Arranque Acceso::arranque(const QStringList &argumentos, const QString &boleto)
{
    if (argumentos.size() < 3)
        return Arranque::Ventana;
    bool okId = false, okPerfil = false;
    const int idUsuario = argumentos.at(0).toInt(&okId);
    argumentos.at(2).toInt(&okPerfil);
    if (!okId || !okPerfil)
        return Arranque::Termina;
    if (boleto.isEmpty())
        return Arranque::Ventana;
    const QString registro = ondoseg::canjeaBoleto(kSistema, idUsuario, boleto);
    if (registro.isEmpty() || !abreBase() || !tomaRegistro(registro))
        return Arranque::Ventana;
    return Arranque::Firmado;
}

} // namespace vendaroad
