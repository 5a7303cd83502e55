/*
 * Runs the security program's start in the order inicia calls the steps: read the command line,
 * point the connection through the "Seguridad" settings, set up the database environment and
 * connect, then sign in through the Preguntas interface. Every failure after the command line
 * shows a message and gives nothing, so the caller only has to end. A failed sign-in also drops
 * the connection. tecladoEnPantalla reads the front's own settings and is independent of the rest.
 */
#include "security/Inicio.h"

#include "platform/db/Conexion.h"
#include "platform/db/UnidadTrabajo.h"

#include "common/Dialogos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "security/Seguridad.h"
#include "platform/Settings.h"

namespace seguridad {

namespace {
const QString kError = QStringLiteral("Error");
const QString kSinAcceso = QStringLiteral(
    "No se tiene acceso a la base de datos de seguridad!\rPongase en contacto con el administrador del sistema.");
constexpr int kIntentos = 3;
} // namespace

std::optional<Opciones> leeLineaComandos(const QStringList &argumentos)
{
    if (argumentos.isEmpty())
        return std::nullopt;
    bool ok = false;
    Opciones o;
    // The system number is trimmed before parsing: " 9" gives 9, while "9a" or an empty first
    // argument fails and ends the start without a message.
    o.idSistema = argumentos.at(0).trimmed().toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Only an exact "3" turns the process list on; "03" or " 3" do not.
    o.muestraProcesos = argumentos.size() > 1 && argumentos.at(1) == QLatin1String("3");
    return o;
}

bool configuraConexion(fb::Database &db)
{
    try {
        const auto key = plat::SettingsKey::open(QStringLiteral("Seguridad"));
        if (!key) {
            comun::muestraError(QStringLiteral("No se encontraron datos en el registro del sistema!"), kError);
            return false;
        }
        plat::configuraConexion(db, *key, QStringLiteral("BDD_SEG.FDB"), QStringLiteral("SYSDBA"));
        return true;
    } catch (const plat::SettingsError &e) {
        comun::muestraError(e.message(), kError);
        return false;
    }
}

bool autorizaEntrada(int idSistema, Preguntas &preguntas)
{
    // Every rejected attempt, whether too long, an unknown user or a wrong password, uses up one
    // of the three; after the third the loop ends with false and no further message.
    for (int intento = 0; intento < kIntentos; ++intento) {
        const auto acceso = preguntas.pideAcceso();
        // A closed dialog or a blank user name ends the sign-in at once instead of counting as an
        // attempt.
        if (!acceso || acceso->usuario.trimmed().isEmpty())
            return false;
        if (ondoseg::contrasenaLarga(acceso->contrasena)) {
            comun::muestraError(ondoseg::textoContrasenaLarga(), kError);
            continue;
        }
        // The user name is trimmed and upper-cased and the password upper-cased before encripta,
        // the same forms guardaUsuario stores.
        const QString registro = ondoseg::validaUsuario(idSistema, acceso->usuario.trimmed().toUpper(),
                                               ondoseg::encripta(acceso->contrasena.toUpper()));
        // Only a missing security database ends at once; an unknown user or a wrong password lets
        // the person try again.
        switch (ondoseg::clasificaFirma(registro)) {
        case ondoseg::Firma::SinSeguridad:
            comun::muestraError(kSinAcceso, kError);
            return false;
        case ondoseg::Firma::SinUsuario:
            comun::muestraError(QStringLiteral("No se encontró usuario con ese nombre!"), kError);
            continue;
        case ondoseg::Firma::SinClave:
            comun::muestraError(QStringLiteral("Contraseña incorrecta, Favor de intentar de nuevo!"), kError);
            continue;
        case ondoseg::Firma::Registro:
            break;
        }
        bool ok = false;
        // The profile is field 3 of the returned record; if that field is not an integer, access
        // is denied exactly as for a profile without the process.
        const int perfil = ondoseg::extraer(registro, 3).toInt(&ok);
        if (ok && ondoseg::permitido(idSistema, perfil, Seguridad::kProcesoSeguridad))
            return true;
        comun::muestraError(QString::number(Seguridad::kProcesoSeguridad) + QStringLiteral(" - Acceso denegado!"), kError);
        return false;
    }
    return false;
}

bool tecladoEnPantalla()
{
    const auto vd = plat::SettingsKey::open(QStringLiteral("Vendaro"));
    if (!vd)
        return false;
    try {
        return vd->text(QStringLiteral("teclado_pantalla")) != QStringLiteral("0");
    } catch (const plat::SettingsError &) {
        return true; // the front's default when the value cannot be read
    }
}

std::optional<Opciones> inicia(const QStringList &argumentos, fb::Database &db, Preguntas &preguntas)
{
    // The connection is closed first, so a repeated start always opens it again with the settings
    // read now.
    if (db.connected())
        db.disconnect();
    const auto opciones = leeLineaComandos(argumentos);
    if (!opciones)
        return std::nullopt;
    if (!configuraConexion(db))
        return std::nullopt;
    // The environment is set up only after the settings were found, just before the first connect.
    fb::initEnvironment();
    try {
        db.connect();
    } catch (const fb::Error &e) {
        comun::muestraError(kSinAcceso + QStringLiteral("\r") + fb::mensajeUsuario(e), kError);
        return std::nullopt;
    }
    // The connection is dropped before giving up, so the caller is left with no open database.
    if (!autorizaEntrada(opciones->idSistema, preguntas)) {
        db.disconnect();
        return std::nullopt;
    }
    return opciones;
}

} // namespace seguridad
