#include "platform/db/Esquema.h"

#include <ibase.h>

namespace plat::fb {

namespace {

// The tables every program reads from its first screen on, and the columns
// an earlier version lacks (t_cuentas_enc.bloqueo_conexion and its history
// twin's), in the order they are looked for: prepared only, they read
// nothing, and the engine names the object it does not find.
const char *const kBasePrincipal[] = {
    "select first 0 1 from t_parametros",
    "select first 0 1 from t_sucursales, t_datos_generales, t_catalogos, t_productos, t_formas_pago",
    "select first 0 t_cuentas_enc.bloqueo_conexion from t_cuentas_enc",
    "select first 0 t_cuentas_enc_h.bloqueo_conexion from t_cuentas_enc_h",
};

} // namespace

void compruebaBasePrincipal(Database &db)
{
    try {
        Transaction tr(db, QStringLiteral("trEsquema"));
        tr.setReadOnly(true);
        for (const char *sql : kBasePrincipal) {
            Query q(tr, QString::fromLatin1(sql));
            try {
                q.prepare();
            } catch (const Error &e) {
                // The object is there but the connection's user may not read
                // it: that is the installation's rights, reported in words
                // by the statement that meets it, not a foreign database.
                if (!e.hasCode(isc_no_priv))
                    throw;
            }
        }
        if (tr.active())
            tr.rollback();
    } catch (const Error &) {
        // Nothing is left open on a database the programs cannot use.
        try {
            db.disconnect();
        } catch (const Error &) {
            db.abandon();
        }
        throw;
    }
}

} // namespace plat::fb
