/*
 * Menu data over the catalog transaction: the SQL texts are fixed constants, and each method calls
 * cat_.iniciaCatalogos() before running them on cat_.trCatalogos. Every write opens an
 * fb::UnidadTrabajo and calls confirma only after all its statements ran. borraCarta,
 * guardaSeccion and borraSeccion then commit retaining through confirmaCatalogos(true), while
 * guardaCarta, coloca, quita and fijaPosicion leave their change pending in the transaction.
 * sentencias exposes every statement text so each can be checked against the schema.
 */
#include "backoffice/catalogs/data/ServicioCartas.h"

#include "platform/db/UnidadTrabajo.h"

#include <set>

namespace vendaroad {

namespace {

// The menus (catalogue 7).
const char *const kCartas = "select id, descripcion from t_catalogos where id_catalogo = 7 order by id";
const char *const kInsertaCarta =
    "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (7, :id, :descripcion, 0)";
const char *const kRenombraCarta = "update t_catalogos set descripcion = :descripcion where id_catalogo = 7 and id = :id";
// A menu's delete, in this order: placements, branch rows, sections, the menu.
const char *const kBorraProdCarta = "delete from t_prod_carta where id_carta = :carta";
const char *const kBorraCartaSuc = "delete from t_catalogos where id_catalogo = 8 and id = :carta";
const char *const kBorraSeccionesCarta = "delete from t_secciones_carta where id_carta = :carta";
const char *const kBorraCarta = "delete from t_catalogos where id_catalogo = 7 and id = :carta";

// The sections of a menu, by parent and position.
const char *const kSecciones =
    "select id_carta, id_seccion, descripcion, coalesce(id_seccion_padre, 0) as id_seccion_padre, posicion, activo "
    "from t_secciones_carta where id_carta = :carta order by 4, posicion, id_seccion";
const char *const kSeccion = "select * from t_secciones_carta where id_carta = :carta and id_seccion = :seccion";
// "first 1" returns at most one row: a plain existence test for tieneProductos; kSubsecciones does
// the same for child sections.
const char *const kProductosDeSeccion =
    "select first 1 id_producto from t_prod_carta where id_carta = :carta and id_seccion = :seccion";
const char *const kSubsecciones =
    "select first 1 id_seccion from t_secciones_carta where id_carta = :carta and id_seccion_padre = :seccion";
// A null parent reads as 0, which ends the upward walk in formaCiclo.
const char *const kPadreDe =
    "select coalesce(id_seccion_padre, 0) from t_secciones_carta where id_carta = :carta and id_seccion = :seccion";
const char *const kInsertaSeccion =
    "insert into t_secciones_carta (id_carta, id_seccion, descripcion, id_seccion_padre, posicion, imagen, activo) "
    "values (:id_carta, :id_seccion, :descripcion, :id_seccion_padre, :posicion, :imagen, :activo)";
const char *const kActualizaSeccion =
    "update t_secciones_carta set descripcion = :descripcion, id_seccion_padre = :id_seccion_padre, "
    "posicion = :posicion, imagen = :imagen, activo = :activo where id_carta = :id_carta and id_seccion = :id_seccion";
const char *const kBorraProdSeccion = "delete from t_prod_carta where id_carta = :carta and id_seccion = :seccion";
const char *const kBorraSeccion = "delete from t_secciones_carta where id_carta = :carta and id_seccion = :seccion";

// Products available and placed.
const char *const kProductos =
    "select id_producto, descripcion, precio from v_productos where id_producto > 0 order by grupo, descripcion";
const char *const kProdSeccion =
    "select pc.id_producto, p.descripcion, p.precio, pc.posicion from t_prod_carta pc "
    "join t_productos p on p.id_producto = pc.id_producto "
    "where pc.id_carta = :carta and pc.id_seccion = :seccion order by pc.posicion, p.descripcion";
// max gives one row holding null when the section has no placements; siguientePosicion turns that
// into 1.
const char *const kMaxPosicion =
    "select max(posicion) as orden from t_prod_carta where id_carta = :carta and id_seccion = :seccion";
const char *const kColoca =
    "insert into t_prod_carta (id_carta, id_seccion, id_producto, posicion, activo) "
    "values (:carta, :seccion, :producto, :posicion, 1)";
const char *const kQuita =
    "delete from t_prod_carta where id_carta = :carta and id_seccion = :seccion and id_producto = :producto";
const char *const kFijaPosicion =
    "update t_prod_carta set posicion = :posicion where id_carta = :carta and id_seccion = :seccion "
    "and id_producto = :producto";

// fromLatin1 is enough, as every statement above is plain ASCII.
QString sql(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// A statement defined above but left out of this list escapes the schema check.
QStringList ServicioCartas::sentencias()
{
    QStringList l;
    for (const char *s : {kCartas, kInsertaCarta, kRenombraCarta, kBorraProdCarta, kBorraCartaSuc, kBorraSeccionesCarta,
                          kBorraCarta, kSecciones, kSeccion, kProductosDeSeccion, kSubsecciones, kPadreDe,
                          kInsertaSeccion, kActualizaSeccion, kBorraProdSeccion, kBorraSeccion, kProductos,
                          kProdSeccion, kMaxPosicion, kColoca, kQuita, kFijaPosicion})
        l << sql(s);
    return l;
}

std::vector<Carta> ServicioCartas::cartas()
{
    cat_.iniciaCatalogos();
    std::vector<Carta> r;
    fb::Query q(cat_.trCatalogos, sql(kCartas));
    q.execute();
    while (q.next())
        r.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion"))});
    return r;
}

// A new menu takes its key from obtenConsecutivo before the unit opens. c.id is written only after
// confirma, so a thrown failure leaves c.id at 0 and the next save inserts again. No retaining
// commit here: the row stays pending.
void ServicioCartas::guardaCarta(Carta &c)
{
    cat_.iniciaCatalogos();
    const bool nueva = c.id == 0;
    const int id = nueva ? cat_.obtenConsecutivo(QString(), 7) : c.id;
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    fb::exec(cat_.trCatalogos, sql(nueva ? kInsertaCarta : kRenombraCarta),
             {{QStringLiteral("id"), id}, {QStringLiteral("descripcion"), c.descripcion}});
    unidad.confirma();
    c.id = id;
}

void ServicioCartas::borraCarta(int idCarta)
{
    cat_.iniciaCatalogos();
    // One unit: either the menu goes with everything that hangs from it, or
    // nothing is deleted. The window keeps trCatalogos open, so the unit is
    // a savepoint and the commit below makes it (and what was pending) stay.
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    for (const char *s : {kBorraProdCarta, kBorraCartaSuc, kBorraSeccionesCarta, kBorraCarta})
        fb::exec(cat_.trCatalogos, sql(s), {{QStringLiteral("carta"), idCarta}});
    unidad.confirma();
    cat_.confirmaCatalogos(true);
}

// The picture is not read here; only seccion fetches imagen.
std::vector<Seccion> ServicioCartas::secciones(int idCarta)
{
    cat_.iniciaCatalogos();
    std::vector<Seccion> r;
    fb::Query q(cat_.trCatalogos, sql(kSecciones));
    q.setParam(QStringLiteral("carta"), idCarta);
    q.execute();
    while (q.next()) {
        Seccion s;
        s.idCarta = q.integer(QStringLiteral("id_carta"));
        s.idSeccion = q.integer(QStringLiteral("id_seccion"));
        s.descripcion = q.text(QStringLiteral("descripcion"));
        s.idSeccionPadre = q.integer(QStringLiteral("id_seccion_padre"));
        s.posicion = q.integer(QStringLiteral("posicion"));
        // A null activo reads as 1, matching the default of Seccion.
        s.activo = q.isNull(QStringLiteral("activo")) ? 1 : q.integer(QStringLiteral("activo"));
        r.push_back(s);
    }
    return r;
}

// When no row matches, the default Seccion is returned, with both idCarta and idSeccion at 0.
Seccion ServicioCartas::seccion(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    Seccion s;
    fb::Query q(cat_.trCatalogos, sql(kSeccion));
    q.bind({{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}});
    q.execute();
    if (q.next()) {
        s.idCarta = idCarta;
        s.idSeccion = idSeccion;
        s.descripcion = q.text(QStringLiteral("descripcion"));
        s.idSeccionPadre = q.integer(QStringLiteral("id_seccion_padre"));
        s.posicion = q.integer(QStringLiteral("posicion"));
        s.imagen = q.value(QStringLiteral("imagen")).toByteArray();
        s.activo = q.isNull(QStringLiteral("activo")) ? 1 : q.integer(QStringLiteral("activo"));
    }
    return s;
}

// selectOne gives an empty row when the query finds nothing, so non-empty means at least one
// placement.
bool ServicioCartas::tieneProductos(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    return !fb::selectOne(cat_.trCatalogos, sql(kProductosDeSeccion),
                          {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}})
                .isEmpty();
}

bool ServicioCartas::tieneSubsecciones(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    return !fb::selectOne(cat_.trCatalogos, sql(kSubsecciones),
                          {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}})
                .isEmpty();
}

// Example: section 5 has parent 3, and 3 has parent 0. Making 5 the parent of 3 walks actual = 5
// (parent of 5 is 3), then actual = 3, which equals idSeccion: a loop. With padre 0 the loop never
// runs and the answer is false.
bool ServicioCartas::formaCiclo(int idCarta, int idSeccion, int padre)
{
    cat_.iniciaCatalogos();
    // Walk up from the chosen parent; meeting the section itself closes a
    // loop. A loop already stored above it ends the walk too.
    std::set<int> vistos;
    for (int actual = padre; actual != 0; ) {
        // A new section (idSeccion 0) has no descendants yet, so it can't close a loop.
        if (actual == idSeccion && idSeccion != 0)
            return true;
        // Seeing a key twice means a loop already stored above padre that does not pass through
        // idSeccion; the walk stops there instead of running forever.
        if (!vistos.insert(actual).second)
            return false;
        const auto fila = fb::selectOne(cat_.trCatalogos, sql(kPadreDe),
                                        {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), actual}});
        // A parent that no longer exists ends the walk as if it were the top.
        actual = fila.isEmpty() ? 0 : fila.at(0).toInt();
    }
    return false;
}

// The key comes from the "T_SECCIONES_CARTA" counter only for a new section (idSeccion 0); an
// empty picture is stored as NULL. s.idSeccion is updated only after both commits succeed.
void ServicioCartas::guardaSeccion(Seccion &s)
{
    cat_.iniciaCatalogos();
    const bool nueva = s.idSeccion == 0;
    const int id = nueva ? cat_.obtenConsecutivo(QStringLiteral("T_SECCIONES_CARTA"), 0) : s.idSeccion;
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    fb::exec(cat_.trCatalogos, sql(nueva ? kInsertaSeccion : kActualizaSeccion),
             {{QStringLiteral("id_carta"), s.idCarta}, {QStringLiteral("id_seccion"), id},
              {QStringLiteral("descripcion"), s.descripcion}, {QStringLiteral("id_seccion_padre"), s.idSeccionPadre},
              {QStringLiteral("posicion"), s.posicion},
              {QStringLiteral("imagen"), s.imagen.isEmpty() ? QVariant() : QVariant(s.imagen)},
              {QStringLiteral("activo"), s.activo}});
    unidad.confirma();
    cat_.confirmaCatalogos(true);
    s.idSeccion = id;
}

// Placements go before the section so none is left pointing at a deleted section; both deletes
// commit together or not at all.
void ServicioCartas::borraSeccion(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    for (const char *s : {kBorraProdSeccion, kBorraSeccion})
        fb::exec(cat_.trCatalogos, sql(s), {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}});
    unidad.confirma();
    cat_.confirmaCatalogos(true);
}

// posicion 0 marks every product as available rather than placed.
std::vector<ProductoCarta> ServicioCartas::productos()
{
    cat_.iniciaCatalogos();
    std::vector<ProductoCarta> r;
    fb::Query q(cat_.trCatalogos, sql(kProductos));
    q.execute();
    while (q.next())
        r.push_back({q.integer(QStringLiteral("id_producto")), q.text(QStringLiteral("descripcion")),
                     plat::Moneda::desdeVariant(q.value(QStringLiteral("precio"))), 0});
    return r;
}

std::vector<ProductoCarta> ServicioCartas::productosSeccion(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    std::vector<ProductoCarta> r;
    fb::Query q(cat_.trCatalogos, sql(kProdSeccion));
    q.bind({{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}});
    q.execute();
    while (q.next())
        r.push_back({q.integer(QStringLiteral("id_producto")), q.text(QStringLiteral("descripcion")),
                     plat::Moneda::desdeVariant(q.value(QStringLiteral("precio"))),
                     q.integer(QStringLiteral("posicion"))});
    return r;
}

// Example: highest position 4 gives 5; no placements (null) or a highest below 1 gives 1.
int ServicioCartas::siguientePosicion(int idCarta, int idSeccion)
{
    cat_.iniciaCatalogos();
    const auto fila = fb::selectOne(cat_.trCatalogos, sql(kMaxPosicion),
                                    {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion}});
    const int mayor = fila.isEmpty() || fila.at(0).isNull() ? 0 : fila.at(0).toInt();
    return mayor < 1 ? 1 : mayor + 1;
}

// The caller supplies the position. On success the placement stays pending in trCatalogos; no
// retaining commit is made here.
bool ServicioCartas::coloca(int idCarta, int idSeccion, int idProducto, int posicion)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    try {
        fb::exec(cat_.trCatalogos, sql(kColoca),
                 {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion},
                  {QStringLiteral("producto"), idProducto}, {QStringLiteral("posicion"), posicion}});
    } catch (const fb::Error &e) {
        if (e.isDuplicateKey())
            return false; // already in the section: the unit undoes nothing else
        // Any other database error goes to the caller without confirma.
        throw;
    }
    unidad.confirma();
    return true;
}

void ServicioCartas::quita(int idCarta, int idSeccion, int idProducto)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    fb::exec(cat_.trCatalogos, sql(kQuita),
             {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion},
              {QStringLiteral("producto"), idProducto}});
    unidad.confirma();
}

void ServicioCartas::fijaPosicion(int idCarta, int idSeccion, int idProducto, int posicion)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    fb::exec(cat_.trCatalogos, sql(kFijaPosicion),
             {{QStringLiteral("carta"), idCarta}, {QStringLiteral("seccion"), idSeccion},
              {QStringLiteral("producto"), idProducto}, {QStringLiteral("posicion"), posicion}});
    unidad.confirma();
}

} // namespace vendaroad
