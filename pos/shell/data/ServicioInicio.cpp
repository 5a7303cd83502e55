#include "pos/shell/data/ServicioInicio.h"

#include "pos/shell/data/Tdm.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

namespace {

// Every branch with its operating state, by id.
const char *const kSucursales =
    "select id_sucursal, descripcion, fecha_operacion, turno_operacion, corte_caja, corte_turno, id_cajero, "
    " id_carta_uso, id_datos_generales, suc_mov_vta, suc_mov_dev, folio_cortes "
    "from t_sucursales order by id_sucursal";

// The menus of a branch: catalogue 8 ties a menu to its branch (num_1),
// catalogue 7 names it.
const char *const kCartas =
    "select c8.id, c7.descripcion from t_catalogos c8 "
    "join t_catalogos c7 on c7.id_catalogo = 7 and c7.id = c8.id "
    "where c8.id_catalogo = 8 and c8.num_1 = :sucursal order by c8.id";

// The work areas (catalogue 9), by id.
const char *const kAreas = "select id from t_catalogos where id_catalogo = 9 order by id";

// One company row: its logo and invoice folio set.
const char *const kDatosGenerales = "select id, logo, id_folios from t_datos_generales where id = :id";

// The check history of a branch on one date (any row will do).
const char *const kFechaTrabajada =
    "select first 1 folio from t_cuentas_enc_h where id_sucursal = :sucursal and fecha = :fecha";

// The highest turn used by the branch's open checks on one date.
const char *const kUltimoTurno =
    "select max(turno) as turno from t_cuentas_enc where id_sucursal = :sucursal and fecha = :fecha";

// Opens the branch's day or turn: operating date and turn, cashier, menu,
// starting cash and the cut flags cleared.
const char *const kIniFin =
    "execute procedure SP_INI_FIN(:e_id_sucursal, :e_fecha, :e_turno, :e_efe_ini, :e_dlls_tc, :e_id_cajero, "
    ":e_id_carta)";

// The branch's row locked for the opening, only while it is as the start
// screen read it: the number of cuts tells a day opened and cut meanwhile
// from one never opened, whose date, turn and flags read the same.
const char *const kTomaSucursal =
    "update t_sucursales_datos set id_sucursal = id_sucursal where id_sucursal = :sucursal "
    " and fecha_operacion is not distinct from :fecha and coalesce(turno_operacion, 0) = :turno "
    " and coalesce(corte_caja, 0) = :corte_caja and coalesce(corte_turno, 0) = :corte_turno "
    " and coalesce(folio_cortes, 0) = :cortes";

// One branch's operating state as it is now.
const char *const kEstadoSucursal =
    "select id_sucursal, descripcion, fecha_operacion, turno_operacion, corte_caja, corte_turno, id_cajero, "
    " id_carta_uso, id_datos_generales, suc_mov_vta, suc_mov_dev, folio_cortes "
    "from t_sucursales where id_sucursal = :sucursal";

DatosSucursal leeSucursal(fb::Query &q)
{
    DatosSucursal s;
    s.id = q.integer(QStringLiteral("id_sucursal"));
    s.descripcion = q.text(QStringLiteral("descripcion"));
    s.fechaOperacion = q.value(QStringLiteral("fecha_operacion")).toDate();
    s.turnoOperacion = q.integer(QStringLiteral("turno_operacion"));
    s.corteCaja = q.integer(QStringLiteral("corte_caja"));
    s.corteTurno = q.integer(QStringLiteral("corte_turno"));
    s.idCajero = q.integer(QStringLiteral("id_cajero"));
    s.idCartaUso = q.integer(QStringLiteral("id_carta_uso"));
    s.idDatosGenerales = q.integer(QStringLiteral("id_datos_generales"));
    s.sucMovVta = q.integer(QStringLiteral("suc_mov_vta"));
    s.sucMovDev = q.integer(QStringLiteral("suc_mov_dev"));
    s.cortes = q.integer(QStringLiteral("folio_cortes"));
    return s;
}

} // namespace

bool mismoDia(const DatosSucursal &a, const DatosSucursal &b)
{
    return a.fechaOperacion == b.fechaOperacion && a.turnoOperacion == b.turnoOperacion &&
           a.corteCaja == b.corteCaja && a.corteTurno == b.corteTurno && a.cortes == b.cortes;
}

QStringList ServicioInicio::sentencias()
{
    QStringList lista;
    for (const char *s : {kSucursales, kCartas, kAreas, kDatosGenerales, kFechaTrabajada, kUltimoTurno, kIniFin,
                          kTomaSucursal, kEstadoSucursal})
        lista << QString::fromLatin1(s);
    return lista;
}

std::vector<DatosSucursal> ServicioInicio::sucursales()
{
    std::vector<DatosSucursal> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kSucursales));
        q.execute();
        while (q.next())
            lista.push_back(leeSucursal(q));
        q.close();
    }
    unidad.confirma();
    return lista;
}

std::vector<ClaveTexto> ServicioInicio::cartas(int idSucursal)
{
    std::vector<ClaveTexto> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kCartas));
        q.setParam(QStringLiteral("sucursal"), idSucursal);
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion"))});
        q.close();
    }
    unidad.confirma();
    return lista;
}

std::optional<int> ServicioInicio::primeraArea()
{
    std::optional<int> area;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kAreas));
        q.execute();
        if (q.next())
            area = q.integer(QStringLiteral("id"));
        q.close();
    }
    unidad.confirma();
    return area;
}

std::optional<DatosGenerales> ServicioInicio::datosGenerales(int id)
{
    std::optional<DatosGenerales> datos;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kDatosGenerales));
        q.setParam(QStringLiteral("id"), id);
        q.execute();
        if (q.next())
            datos = DatosGenerales{q.integer(QStringLiteral("id")), q.value(QStringLiteral("logo")).toByteArray(),
                                   q.integer(QStringLiteral("id_folios"))};
        q.close();
    }
    unidad.confirma();
    return datos;
}

bool ServicioInicio::fechaTrabajada(int idSucursal, const QDate &fecha)
{
    bool hay = false;
    fb::UnidadTrabajo unidad(dm_.trFlash);
    {
        fb::Query q(dm_.trFlash, QString::fromLatin1(kFechaTrabajada));
        q.bind({{"sucursal", idSucursal}, {"fecha", fecha}});
        q.execute();
        hay = q.next();
        q.close();
    }
    unidad.confirma();
    return hay;
}

int ServicioInicio::ultimoTurno(int idSucursal, const QDate &fecha)
{
    int maximo = 0;
    fb::UnidadTrabajo unidad(dm_.trFlash);
    {
        fb::Query q(dm_.trFlash, QString::fromLatin1(kUltimoTurno));
        q.bind({{"sucursal", idSucursal}, {"fecha", fecha}});
        q.execute();
        if (q.next())
            maximo = q.integer(QStringLiteral("turno"));
        q.close();
    }
    unidad.confirma();
    return maximo;
}

std::optional<DatosSucursal> ServicioInicio::diaCambiado(const DatosSucursal &mostrada)
{
    std::optional<DatosSucursal> ahora;
    fb::UnidadTrabajo unidad(dm_.trFlash);
    {
        fb::Query q(dm_.trFlash, QString::fromLatin1(kEstadoSucursal));
        q.bind({{"sucursal", mostrada.id}});
        q.execute();
        if (q.next())
            ahora = leeSucursal(q);
        q.close();
    }
    unidad.confirma();
    if (ahora && mismoDia(*ahora, mostrada))
        return std::nullopt;
    return ahora;
}

std::optional<DatosSucursal> ServicioInicio::abreDia(const AperturaDia &a, const DatosSucursal &mostrada)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    auto actual = [&] {
        std::optional<DatosSucursal> s;
        fb::Query q(dm_.trCaptura, QString::fromLatin1(kEstadoSucursal));
        q.bind({{"sucursal", a.idSucursal}});
        q.execute();
        if (q.next())
            s = leeSucursal(q);
        q.close();
        return s;
    };
    try {
        const qint64 n = fb::exec(dm_.trCaptura, QString::fromLatin1(kTomaSucursal),
                                  {{"sucursal", a.idSucursal},
                                   {"fecha", mostrada.fechaOperacion.isValid() ? QVariant(mostrada.fechaOperacion)
                                                                              : QVariant()},
                                   {"turno", mostrada.turnoOperacion},
                                   {"corte_caja", mostrada.corteCaja},
                                   {"corte_turno", mostrada.corteTurno},
                                   {"cortes", mostrada.cortes}});
        // No such branch goes on to SP_INI_FIN, which refuses it.
        if (n == 0)
            if (std::optional<DatosSucursal> ahora = actual())
                return ahora;
    } catch (const fb::Error &e) {
        // Another terminal changed the row while this one waited for it
        // (the conflict of its commit): what it changed is told. A row
        // still held unchanged ends in the lock message.
        if (e.isLockConflict()) {
            const std::optional<DatosSucursal> ahora = actual();
            if (ahora && !mismoDia(*ahora, mostrada))
                return ahora;
        }
        throw;
    }
    {
        fb::Query sp(dm_.trCaptura, QString::fromLatin1(kIniFin));
        sp.bind({{"e_id_sucursal", a.idSucursal},
                 {"e_fecha", a.fecha},
                 {"e_turno", a.turno},
                 {"e_efe_ini", 0.0},
                 {"e_dlls_tc", 1.0},
                 {"e_id_cajero", a.idCajero},
                 {"e_id_carta", a.idCarta}});
        sp.execute();
        sp.close();
    }
    unidad.confirma();
    return std::nullopt;
}

} // namespace vendaro
