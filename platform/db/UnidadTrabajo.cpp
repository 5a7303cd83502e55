#include "platform/db/UnidadTrabajo.h"

#include <ibase.h>

#include <QDebug>

#include <atomic>
#include <cerrno>
#include <exception>
#include <mutex>
#include <optional>

namespace plat::fb {

const char *const kRegistroEnUso = "Otra terminal está usando este registro. Intente de nuevo en un momento.";

namespace {

// Savepoint names are never reused, so that a nested unit cannot replace the
// savepoint of one that encloses it. A name is an identifier made here, not
// a value: it is the one thing these statements carry in their text.
QString nuevoPunto()
{
    static std::atomic<quint64> siguiente{0};
    return QStringLiteral("UNIDAD_%1").arg(++siguiente);
}

// The unit's work was lost with its connection: it is not saved, and what
// comes after it is not done on a new connection.
Error conexionPerdida(const Transaction &tr)
{
    Error e(QStringLiteral("Se perdió la conexión con la base de datos %1 durante la operación: la operación no "
                           "se guardó.")
                .arg(tr.database().name().isEmpty() ? tr.database().connectionString() : tr.database().name()),
            0, {isc_network_error});
    e.setOwnText(true);
    return e;
}

} // namespace

UnidadTrabajo::UnidadTrabajo(Transaction &tr, Cierre cierre) : tr_(tr), cierre_(cierre)
{
    // A unit inside another one whose connection went away: starting the
    // transaction afresh would do this part alone on a new connection,
    // and commit it, while the enclosing unit's work is gone.
    if (tr_.unidades_ > 0 && (tr_.database().lost() || tr_.database().generation() != tr_.genUnidades_))
        throw conexionPerdida(tr_);
    if (!tr_.active()) {
        tr_.start();
    } else {
        punto_ = nuevoPunto();
        exec(tr_, QStringLiteral("savepoint ") + punto_);
    }
    conexion_ = tr_.database().generation();
    if (tr_.unidades_++ == 0)
        tr_.genUnidades_ = conexion_;
}

UnidadTrabajo::~UnidadTrabajo()
{
    --tr_.unidades_;
    if (!pendiente_ || !tr_.active())
        return;
    try {
        if (anidada())
            exec(tr_, QStringLiteral("rollback to savepoint ") + punto_);
        else
            tr_.rollback();
    } catch (const std::exception &e) {
        qWarning().noquote().nospace() << "No se pudo deshacer el trabajo de " << tr_.name() << ": " << e.what();
    } catch (...) {
        qWarning().noquote().nospace() << "No se pudo deshacer el trabajo de " << tr_.name();
    }
}

void UnidadTrabajo::confirma()
{
    if (!pendiente_)
        return;
    // The connection went away under the unit (an error that broke it was
    // caught on the way): what the unit did before is gone, and what it did
    // after on a new connection must not be committed alone.
    if (tr_.database().generation() != conexion_)
        throw conexionPerdida(tr_);
    // A body that ended the transaction itself leaves nothing to confirm.
    if (tr_.active()) {
        if (anidada())
            exec(tr_, QStringLiteral("release savepoint ") + punto_ + QStringLiteral(" only"));
        else if (cierre_ == Cierre::Retiene)
            tr_.commitRetaining();
        else
            tr_.commit();
    }
    pendiente_ = false;
}

namespace {

std::mutex mBitacora;
std::function<void(const QString &)> bitacoraMotor;

// The engine's text of an error the user reads in other words.
void anotaTextoMotor(const Error &e)
{
    const QString texto = (e.database().isEmpty() ? QString() : e.database() + QStringLiteral(": ")) + e.message();
    std::function<void(const QString &)> bitacora;
    {
        std::lock_guard<std::mutex> l(mBitacora);
        bitacora = bitacoraMotor;
    }
    if (bitacora) {
        try {
            bitacora(texto);
            return;
        } catch (const std::exception &err) {
            qWarning().noquote() << texto << "(bitacora:" << err.what() << ")";
            return;
        }
    }
    qWarning().noquote() << texto;
}

QString primero(const QStringList &l, int i = 0)
{
    return l.value(i).trimmed();
}

// "TABLE T_X" read as the user says it.
QString objeto(const QString &tipo, const QString &nombre)
{
    static const std::pair<const char *, const char *> tipos[] = {
        {"TABLE", "la tabla"},          {"VIEW", "la vista"},        {"PROCEDURE", "el procedimiento"},
        {"FUNCTION", "la función"},     {"GENERATOR", "la secuencia"}, {"SEQUENCE", "la secuencia"},
        {"EXCEPTION", "la excepción"},  {"COLUMN", "la columna"},    {"DATABASE", "la base de datos"},
        {"PACKAGE", "el paquete"},      {"ROLE", "el rol"},
    };
    for (const auto &[clave, texto] : tipos)
        if (tipo.compare(QLatin1String(clave), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(texto) + QLatin1Char(' ') + nombre;
    return (tipo + QLatin1Char(' ') + nombre).trimmed();
}

// The Spanish text of the errors the user can act on, or nothing.
std::optional<QString> traduce(const Error &e)
{
    if (e.ownText())
        return std::nullopt;
    const QString base = e.database().isEmpty() ? QStringLiteral("la base de datos")
                                                : QStringLiteral("la base de datos ") + e.database();
    const QString usuario = e.user().isEmpty() ? QStringLiteral("de la conexión") : e.user();
    // A file that is not a database: one whose header is not a database's,
    // or one too short to hold a header at all (the engine then reports a
    // short read of it, without a system error behind).
    const bool corto = e.hasCode(isc_io_error) && !e.hasCode(isc_io_read_err) &&
                       primero(e.arguments(isc_io_error)) == QLatin1String("read");
    if (e.hasCode(isc_bad_db_format) || corto) {
        const QString archivo = corto ? primero(e.arguments(isc_io_error), 1) : primero(e.arguments(isc_bad_db_format));
        return QStringLiteral("No se pudo abrir %1: el archivo %2 no es una base de datos válida. Revise la ruta de "
                              "la base de datos en la configuración.")
            .arg(base, archivo.isEmpty() ? e.location() : archivo);
    }
    if (e.hasCode(isc_io_error) && primero(e.arguments(isc_io_error)).contains(QLatin1String("open"))) {
        const QString archivo = primero(e.arguments(isc_io_error), 1);
        // The system's reason: its number from the embedded engine, its
        // text from a server.
        const QStringList sistema = e.arguments(isc_io_open_err);
        const QString razon = sistema.isEmpty() ? QString() : sistema.last();
        bool esNumero = false;
        const int numero = razon.toInt(&esNumero);
        const QString donde = archivo.isEmpty() ? e.location() : archivo;
        QString causa = QStringLiteral("no se pudo abrir el archivo %1").arg(donde);
        if (esNumero ? numero == ENOENT : razon.contains(QLatin1String("No such file")))
            causa = QStringLiteral("el archivo %1 no existe").arg(donde);
        else if (esNumero ? (numero == EACCES || numero == EPERM) : razon.contains(QLatin1String("ermission denied")))
            causa = QStringLiteral("no hay permiso para abrir el archivo %1").arg(donde);
        return QStringLiteral("No se pudo abrir %1: %2. Revise la ruta de la base de datos en la configuración.")
            .arg(base, causa);
    }
    if (e.hasCode(isc_login))
        return QStringLiteral("%1 no aceptó el usuario %2 o su clave. Revise el usuario y la clave de la base de datos "
                              "en la configuración.")
            .arg(base.left(1).toUpper() + base.mid(1), usuario);
    if (e.hasCode(isc_no_priv)) {
        const QStringList a = e.arguments(isc_no_priv);
        return QStringLiteral("El usuario %1 no tiene permiso %2 sobre %3 en %4. Pida al administrador de la base de "
                              "datos que se lo conceda.")
            .arg(usuario, primero(a), objeto(primero(a, 1), primero(a, 2)), base);
    }
    if (e.hasCode(isc_dyn_no_priv))
        return QStringLiteral("El usuario %1 no tiene permiso para cambiar la estructura de %2. Pida al administrador "
                              "de la base de datos que se lo conceda.")
            .arg(usuario, base);
    // A database without a table, column or procedure this system uses:
    // another program's database, or one made by an earlier version.
    const std::pair<intptr_t, const char *> faltantes[] = {
        {isc_dsql_relation_err, "la tabla"}, {isc_dsql_field_err, "la columna"}, {isc_dsql_procedure_err,
                                                                                   "el procedimiento"}};
    for (const auto &[codigo, que] : faltantes) {
        if (!e.hasCode(codigo))
            continue;
        QString cual = base;
        if (!e.location().isEmpty() && e.location() != e.database())
            cual += QStringLiteral(" (archivo %1)").arg(e.location());
        // The engine gives the name after the code ("Table unknown", then
        // "T_X" as a text of its own).
        QString nombre = primero(e.arguments(codigo));
        if (nombre.isEmpty())
            nombre = primero(e.arguments(isc_random));
        return QStringLiteral("%1 no es de este sistema o es de una versión anterior: le falta %2 %3. Revise la ruta "
                              "de la base de datos en la configuración o actualice la base de datos.")
            .arg(cual.left(1).toUpper() + cual.mid(1), QString::fromUtf8(que), nombre);
    }
    if (e.hasCode(isc_network_error) || e.hasCode(isc_unavailable))
        return QStringLiteral("No se pudo conectar con %1 en %2. Revise la red o el servidor de base de datos e "
                              "intente de nuevo.")
            .arg(base, e.location().isEmpty() ? QStringLiteral("su servidor") : e.location());
    return std::nullopt;
}

} // namespace

QString mensajeUsuario(const Error &e)
{
    if (e.isLockConflict())
        return QString::fromUtf8(kRegistroEnUso);
    if (const std::optional<QString> texto = traduce(e)) {
        anotaTextoMotor(e);
        return *texto;
    }
    return e.message();
}

void fijaBitacoraMotor(std::function<void(const QString &)> bitacora)
{
    std::lock_guard<std::mutex> l(mBitacora);
    bitacoraMotor = std::move(bitacora);
}

} // namespace plat::fb
