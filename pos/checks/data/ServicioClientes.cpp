/*
 * Looks up, searches and stores the home-delivery customers. Each method opens a UnidadTrabajo on
 * one of the data module's transactions, runs one fixed statement with every value bound, copies
 * the rows into plain values and confirms the unit before returning. Reads use trConsultas. guarda
 * writes through trFlash, after taking a new customer's key from the data module. porTexto and
 * porId share una, whose single statement matches either the text or the key. sentencias hands out
 * the statement texts so they can be checked against the schema.
 */
#include "pos/checks/data/ServicioClientes.h"

#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

namespace {

// One customer by RFC, telephone or fax (the text) or by key. The text is
// wider than the RFC column, so it is typed once for all three.
const char *const kCliente =
    "select id_cliente, nombre, a_paterno, a_materno, sexo, calle_num, colonia, ciudad, estado, cp, telefono, fax, "
    " rfc, observaciones "
    "from t_clientes, (select cast(:texto as varchar(40)) as texto from rdb$database) b "
    "where rfc = b.texto or telefono = b.texto or fax = b.texto or id_cliente = :id "
    "order by id_cliente";

// The name search: one bound pattern, so quotes and any other character
// are searched as typed; the escape character keeps '%' and '_' literal.
// The pattern is typed once, wider than every column it is compared with.
const char *const kBuscaNombre =
    "select id_cliente, telefono, "
    " cast(coalesce(cast(nombre as varchar(50)), '') || ' ' || coalesce(cast(a_paterno as varchar(50)), '') "
    "   || ' ' || coalesce(cast(a_materno as varchar(50)), '') as varchar(160)) as nombre "
    "from t_clientes, (select cast(:patron as varchar(210)) as patron from rdb$database) b "
    "where nombre like b.patron escape '\\' or a_paterno like b.patron escape '\\' "
    "   or a_materno like b.patron escape '\\' or rfc like b.patron escape '\\' "
    "   or telefono like b.patron escape '\\' "
    "order by 3, 1";

// What a customer's closed checks add up to between two dates (the end
// excluded).
const char *const kConsumos =
    "select coalesce(sum(total), 0) from t_cuentas_enc_h "
    "where id_cliente = :cliente and fecha >= :desde and fecha < :hasta";

const char *const kCiudades = "select distinct ciudad from t_clientes where ciudad is not null order by 1";
const char *const kEstados = "select distinct estado from t_clientes where estado is not null order by 1";

// A new customer starts without credit and without a card.
const char *const kInserta =
    "insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, sexo, calle_num, colonia, ciudad, estado, "
    " cp, telefono, fax, rfc, observaciones, credito_asignado, credito_utilizado, credito_activo, codigo_tarjeta) "
    "values (:id, :nombre, :paterno, :materno, :sexo, :calle, :colonia, :ciudad, :estado, :cp, :telefono, :fax, "
    " :rfc, :observaciones, 0, 0, 0, '')";

// The fields of the delivery form; credit and card stay as they are.
const char *const kActualiza =
    "update t_clientes set nombre = :nombre, a_paterno = :paterno, a_materno = :materno, sexo = :sexo, "
    " calle_num = :calle, colonia = :colonia, ciudad = :ciudad, estado = :estado, cp = :cp, telefono = :telefono, "
    " fax = :fax, rfc = :rfc, observaciones = :observaciones "
    "where id_cliente = :id";

// Cuts the search text to 100 characters before fb::likeContaining turns it into the pattern bound
// as :patron. The statement casts that pattern to varchar(210).
QString patron(const QString &texto)
{
    return fb::likeContaining(texto.left(100));
}

// A text for a column of that width; an empty text is stored as null so
// that the look-ups by RFC, telephone or fax never match an empty box.
QVariant columna(const QString &texto, int ancho)
{
    // Trims first and cuts afterwards. For example, "  CENTRO  " for a width of 3 gives "CEN", and
    // a text of spaces alone becomes null.
    const QString t = texto.trimmed().left(ancho);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Values that the SQL distinct keeps apart can become equal once trimmed, so each value is checked
// against the list before it is added. The ascending order of the statement is kept.
QStringList distintos(Tdm &dm, const char *sql)
{
    QStringList l;
    // The query lives in the inner block, so it is closed and destroyed before the unit is
    // confirmed.
    fb::UnidadTrabajo unidad(dm.trConsultas);
    {
        fb::Query q(dm.trConsultas, QString::fromLatin1(sql));
        q.execute();
        while (q.next()) {
            const QString t = q.value(0).toString().trimmed();
            if (!t.isEmpty() && !l.contains(t))
                l << t;
        }
        q.close();
    }
    unidad.confirma();
    return l;
}

} // namespace

// The statements are listed in a fixed order, each converted from Latin-1.
QStringList ServicioClientes::sentencias()
{
    QStringList l;
    for (const char *s : {kCliente, kBuscaNombre, kConsumos, kCiudades, kEstados, kInserta, kActualiza})
        l << QString::fromLatin1(s);
    return l;
}

// Only the first row is read. Because the statement orders by id_cliente, the lowest key wins when
// several customers share an RFC, telephone or fax. If no row matches, the optional stays empty.
std::optional<FichaCliente> ServicioClientes::una(const QString &texto, int id)
{
    std::optional<FichaCliente> c;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kCliente));
        // Both parameters are always bound. porTexto passes -1 as the key and porId passes "NULO"
        // as the text, so each caller relies on one side of the statement's or.
        q.bind({{"texto", texto}, {"id", id}});
        q.execute();
        if (q.next()) {
            FichaCliente f;
            f.id = q.integer(QStringLiteral("id_cliente"));
            // DatosCliente is filled by position, so this order of columns must follow the order
            // of its members.
            f.datos = DatosCliente{q.text(QStringLiteral("nombre")),    q.text(QStringLiteral("a_paterno")),
                                   q.text(QStringLiteral("a_materno")), q.text(QStringLiteral("calle_num")),
                                   q.text(QStringLiteral("colonia")),   q.text(QStringLiteral("ciudad")),
                                   q.text(QStringLiteral("estado"))};
            f.sexo = q.text(QStringLiteral("sexo"));
            f.cp = q.text(QStringLiteral("cp"));
            f.telefono = q.text(QStringLiteral("telefono"));
            f.fax = q.text(QStringLiteral("fax"));
            f.rfc = q.text(QStringLiteral("rfc"));
            f.observaciones = q.text(QStringLiteral("observaciones"));
            c = std::move(f);
        }
        q.close();
    }
    unidad.confirma();
    return c;
}

std::optional<FichaCliente> ServicioClientes::porTexto(const QString &texto)
{
    // A blank text is answered without a query.
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    // The text is trimmed and cut to 40 characters, the width of the statement's cast.
    return una(texto.trimmed().left(40), -1);
}

std::optional<FichaCliente> ServicioClientes::porId(int id)
{
    // "NULO" never is an RFC, telephone or fax.
    return una(QStringLiteral("NULO"), id);
}

// Rows come back ordered by full name, then by key. The full name is trimmed because missing
// surnames leave spaces behind: "ANA" with no surnames arrives as "ANA  " and is kept as "ANA".
std::vector<ClienteHallado> ServicioClientes::buscaNombre(const QString &texto)
{
    std::vector<ClienteHallado> l;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kBuscaNombre));
        q.bind({{"patron", patron(texto)}});
        q.execute();
        while (q.next())
            l.push_back({q.integer(QStringLiteral("id_cliente")), q.text(QStringLiteral("telefono")),
                         q.text(QStringLiteral("nombre")).trimmed()});
        q.close();
    }
    unidad.confirma();
    return l;
}

// Each sum covers a half-open range. For a day in March, inicio is March 1, anterior is February 1
// and siguiente is April 1. For a day in January, anterior falls in December of the year before.
ConsumosCliente ServicioClientes::consumos(int id, const QDate &hoy)
{
    const QDate inicio(hoy.year(), hoy.month(), 1);
    const QDate anterior = inicio.addMonths(-1);
    const QDate siguiente = inicio.addMonths(1);
    ConsumosCliente c;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    // Because of the coalesce in the statement, a month without closed checks yields 0 rather than
    // null.
    c.mesActual = plat::Moneda::desdeVariant(
        fb::selectOne(dm_.trConsultas, QString::fromLatin1(kConsumos),
                      {{"cliente", id}, {"desde", inicio}, {"hasta", siguiente}})
            .value(0));
    c.mesAnterior = plat::Moneda::desdeVariant(
        fb::selectOne(dm_.trConsultas, QString::fromLatin1(kConsumos),
                      {{"cliente", id}, {"desde", anterior}, {"hasta", inicio}})
            .value(0));
    unidad.confirma();
    return c;
}

QStringList ServicioClientes::ciudades()
{
    return distintos(dm_, kCiudades);
}

QStringList ServicioClientes::estados()
{
    return distintos(dm_, kEstados);
}

int ServicioClientes::guarda(const FichaCliente &f)
{
    // An id of -1 or 0 means insert; any other id updates that row.
    const bool nuevo = f.id == -1 || f.id == 0;
    const int id = nuevo ? dm_.claveCliente(f.id) : f.id;
    const DatosCliente &d = f.datos;
    fb::UnidadTrabajo unidad(dm_.trFlash);
    // Both statements take the same named values. Credit and card are set only by the insert and
    // are never touched by the update. Each width is that of its column, so an RFC longer than 15
    // characters is stored cut.
    fb::exec(dm_.trFlash, QString::fromLatin1(nuevo ? kInserta : kActualiza),
             {{"id", id},
              {"nombre", columna(d.nombre, 40)},
              {"paterno", columna(d.a_paterno, 40)},
              {"materno", columna(d.a_materno, 40)},
              {"sexo", columna(f.sexo, 1)},
              {"calle", columna(d.calle_num, 100)},
              {"colonia", columna(d.colonia, 50)},
              {"ciudad", columna(d.ciudad, 50)},
              {"estado", columna(d.estado, 50)},
              {"cp", columna(f.cp, 5)},
              {"telefono", columna(f.telefono, 20)},
              {"fax", columna(f.fax, 20)},
              {"rfc", columna(f.rfc, 15)},
              {"observaciones", columna(f.observaciones, 32000)}});
    unidad.confirma();
    return id;
}

} // namespace vendaro
