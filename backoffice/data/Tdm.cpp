/*
 * Sets up and ends the back office's connection to the main database, and answers the permission
 * and branch look-ups. leeRegistro must run before the first conecta, because it is what points
 * dbBDD_VD at the database named in the "Vendaro" key. Each look-up calls conecta first, so the
 * connection opens on first use. cierra commits whatever is still open in the report and movement
 * transactions before it disconnects.
 */
#include "backoffice/data/Tdm.h"

#include "backoffice/app/Codigos.h"
#include "platform/Settings.h"
#include "platform/db/Conexion.h"
#include "platform/db/Esquema.h"

namespace vendaroad {

namespace {

// The branches for look-ups, by key.
const char *const kSucursales = "select id_sucursal, descripcion from t_sucursales order by id_sucursal";

// Only the exact text "1" turns a switch on; any other text counts as off.
bool encendido(const plat::SettingsKey &clave, const char *nombre)
{
    return clave.text(QString::fromLatin1(nombre)) == QLatin1String("1");
}

} // namespace

Tdm::Tdm()
    : dbBDD_VD(QStringLiteral("dbBDD_VD")),
      trInformes(dbBDD_VD, QStringLiteral("trInformes")),
      trMovimientos(dbBDD_VD, QStringLiteral("trMovimientos"))
{
}

Tdm::~Tdm()
{
    // Exceptions are swallowed here, because one escaping a destructor during stack unwinding
    // would end the program.
    try {
        cierra();
    } catch (...) {
    }
}

std::optional<OpcionesRegistro> Tdm::leeRegistro()
{
    // Disconnects first, so the next conecta opens the connection with the settings read below.
    if (dbBDD_VD.connected())
        dbBDD_VD.disconnect();
    const auto clave = plat::SettingsKey::open(QStringLiteral("Vendaro"));
    if (!clave)
        return std::nullopt;
    plat::configuraConexion(dbBDD_VD, *clave, QStringLiteral("BDD_VD.FDB"), QStringLiteral("LUMTRA"));
    OpcionesRegistro o;
    o.puntoDeVenta = encendido(*clave, "punto_de_venta");
    o.inventarios = encendido(*clave, "inventarios");
    o.operacionPdv = encendido(*clave, "operacion_pdv");
    return o;
}

void Tdm::conecta()
{
    if (!dbBDD_VD.connected()) {
        // The client environment is initialised before the first connect. A database that fails
        // the check throws out of conecta.
        fb::initEnvironment();
        dbBDD_VD.connect();
        fb::compruebaBasePrincipal(dbBDD_VD);
    }
}

void Tdm::cierra()
{
    // Pending work in both transactions is committed, not rolled back.
    if (trInformes.active())
        trInformes.commit();
    if (trMovimientos.active())
        trMovimientos.commit();
    if (dbBDD_VD.connected())
        dbBDD_VD.disconnect();
}

bool Tdm::permite(int proceso) const
{
    // Checked against idPerfil, which stays 0 until someone signs in.
    return ondoseg::permitido(kSistema, idPerfil, proceso);
}

std::vector<std::pair<int, QString>> Tdm::sucursales()
{
    conecta();
    std::vector<std::pair<int, QString>> r;
    fb::Query q(trInformes, QString::fromLatin1(kSucursales));
    q.execute();
    while (q.next())
        r.emplace_back(q.integer(QStringLiteral("id_sucursal")), q.text(QStringLiteral("descripcion")));
    q.close();
    // The commit ends the read, so trInformes does not stay open after the look-up.
    trInformes.commit();
    return r;
}

} // namespace vendaroad
