/*
 * Answers, for one user, which branches in the main sales database have an open day held by that
 * user as cashier. sucursalesDe reads the front's "Vendaro" settings, connects, runs one read-only
 * query in a transaction of its own, commits and disconnects. Failures of the settings or of the
 * database are caught and returned as the answer's reason, not thrown.
 */
#include "security/CajerosDelDia.h"

#include "platform/db/Conexion.h"
#include "platform/db/Firebird.h"

namespace seguridad {

namespace {

// The branches whose day is open (the day cut not made) with the user as
// the day's cashier.
const char *const kSucursales =
    "select descripcion from t_sucursales where id_cajero = :usuario and corte_caja = 0 order by id_sucursal";

} // namespace

CajerosDelDia::Respuesta CajerosDelDia::sucursalesDe(int idUsuario) const
{
    Respuesta r;
    try {
        const auto clave = plat::SettingsKey::open(QStringLiteral("Vendaro"));
        // Without the settings key nothing is attempted; leida stays false and only the reason is
        // filled.
        if (!clave) {
            r.motivo = QStringLiteral("No se encontraron los datos de la base de datos de ventas en el registro del sistema.");
            return r;
        }
        fb::Database db(QStringLiteral("dbBDD_VD"));
        plat::configuraConexion(db, *clave, QStringLiteral("BDD_VD.FDB"), QStringLiteral("LUMTRA"));
        db.connect();
        {
            fb::Transaction tr(db, QStringLiteral("trVentas"));
            tr.setReadOnly(true);
            fb::Query q(tr, QString::fromLatin1(kSucursales));
            q.setParam(QStringLiteral("usuario"), idUsuario);
            q.execute();
            // Each name is trimmed of surrounding spaces, in the query's order by branch id.
            while (q.next())
                r.sucursales << q.value(0).toString().trimmed();
            q.close();
            tr.commit();
        }
        db.disconnect();
        // leida is set only after the disconnect succeeds, so an exception at any earlier step
        // leaves it false with the error's message as the reason.
        r.leida = true;
    } catch (const plat::SettingsError &e) {
        r.motivo = e.message();
    } catch (const fb::Error &e) {
        r.motivo = e.message();
    }
    return r;
}

} // namespace seguridad
