/*
 * Runs the recipe service's fixed statements on trCatalogos. Every read goes through lee, which
 * starts the catalogue transaction, binds the named parameters, hands each row to a callback and
 * closes the query. The callbacks build owner lists, id–name pairs or a single article. Each write
 * runs one statement inside a UnidadTrabajo that is confirmed only after the statement returns.
 * sentenciasRecetas exposes the same texts so they can be checked apart from any call.
 */
#include "backoffice/inventory/data/ServicioRecetas.h"

#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {

namespace {

// The third column feeds propietarios, which reads it both as precio and as conReceta.
const char *const kProductos = "select id_producto, descripcion, precio from v_productos order by grupo, descripcion";
const char *const kOpciones = "select id, descripcion, num_1 from t_catalogos where id_catalogo = 5 order by descripcion";
// The kit group named by the general parameter.
#define VENDAROAD_GRUPO_KITS \
    "(select first 1 cast(trim(valor) as integer) from t_parametros where nombre = 'GPO_SUBRECETAS' and tipo = 0)"
// Only two columns, so propietarios leaves precio and conReceta at their defaults for kits. If no
// GPO_SUBRECETAS row exists, the subquery yields null, id_grupo = null matches nothing, and the
// list is empty.
const char *const kKits = "select id_articulo, descripcion from t_articulos where id_grupo = " VENDAROAD_GRUPO_KITS
                          " order by descripcion";
const char *const kSucursales = "select id_sucursal, descripcion from t_sucursales order by id_sucursal";
const char *const kAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11 order by descripcion";
// An article with its portion unit and the kit flag of its group.
#define VENDAROAD_ARTICULO                                                                              \
    "select a.id_articulo, a.descripcion, a.porciones, u.descripcion unidad_porcion, "                 \
    "case when a.id_grupo = " VENDAROAD_GRUPO_KITS " then 1 else 0 end kit from t_articulos a "       \
    "left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad_porc "
// The caller passes the code trimmed and upper-cased, so a barcode stored with lower-case letters
// or spaces is not found here.
const char *const kArticuloPorCodigo = VENDAROAD_ARTICULO "where a.codigo_barras = cast(:llave as varchar(40))";
const char *const kArticuloPorId = VENDAROAD_ARTICULO "where a.id_articulo = :llave";
#undef VENDAROAD_ARTICULO
#undef VENDAROAD_GRUPO_KITS
// id_art breaks ties between articles of equal name, so the order is stable from one reading to
// the next.
const char *const kLineas =
    "select r.id_suc, r.id_prod, r.id_art, r.cantidad, r.id_alm, r.prod_opcion, r.es_producto, r.sub_receta, "
    "a.descripcion from t_recetas r left join t_articulos a on a.id_articulo = r.id_art "
    "where r.id_suc = :suc and r.id_prod = :prod and r.prod_opcion = :opcion and r.es_producto = :es "
    "order by a.descripcion, r.id_art";
const char *const kInserta =
    "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
    "values (:suc, :prod, :art, :cant, :alm, :opcion, :es, :sub)";
// Only cantidad changes: id_alm and sub_receta keep the values from the insert, and the five key
// columns must match the inserted row.
const char *const kActualiza =
    "update t_recetas set cantidad = :cant where id_suc = :suc and id_prod = :prod and id_art = :art "
    "and prod_opcion = :opcion and es_producto = :es";
const char *const kBorra =
    "delete from t_recetas where id_suc = :suc and id_prod = :prod and id_art = :art "
    "and prod_opcion = :opcion and es_producto = :es";

// The statement texts are plain ASCII, so the Latin-1 conversion keeps them unchanged.
QString s(const char *t)
{
    return QString::fromLatin1(t);
}

// iniciaCatalogos is called before every read, so callers need no prior setup. The callback sees
// the query positioned on each row in turn.
template <typename F>
void lee(TdmCat &cat, const char *sql, std::initializer_list<std::pair<QString, QVariant>> params, F fila)
{
    cat.iniciaCatalogos();
    fb::Query q(cat.trCatalogos, s(sql));
    q.bind(params);
    q.execute();
    while (q.next())
        fila(q);
    q.close();
}

std::vector<Propietario> propietarios(TdmCat &cat, const char *sql)
{
    std::vector<Propietario> r;
    lee(cat, sql, {}, [&r](const fb::Query &q) {
        Propietario p;
        p.id = q.value(0).toInt();
        p.descripcion = q.value(1).toString();
        // kProductos and kOpciones have three columns. For options, precio holds num_1 and
        // conReceta is true when num_1's integer part is nonzero. For products, conReceta follows
        // the price the same way.
        if (q.columnCount() > 2) {
            p.precio = plat::Moneda::desdeVariant(q.value(2));
            p.conReceta = q.value(2).toInt() != 0;
        }
        r.push_back(std::move(p));
    });
    return r;
}

std::vector<std::pair<int, QString>> pares(TdmCat &cat, const char *sql)
{
    std::vector<std::pair<int, QString>> r;
    lee(cat, sql, {}, [&r](const fb::Query &q) { r.emplace_back(q.value(0).toInt(), q.value(1).toString()); });
    return r;
}

// Keeps only the first row the query returns. If two articles share a barcode, the later ones are
// skipped and the first one delivered wins.
std::optional<ArticuloReceta> articulo(TdmCat &cat, const char *sql, const QVariant &llave)
{
    std::optional<ArticuloReceta> r;
    lee(cat, sql, {{s("llave"), llave}}, [&r](const fb::Query &q) {
        if (r)
            return;
        ArticuloReceta a;
        a.id = q.integer(s("id_articulo"));
        a.descripcion = q.text(s("descripcion"));
        a.porciones = plat::Cantidad::desdeVariant(q.value(s("porciones")));
        a.unidadPorcion = q.text(s("unidad_porcion"));
        a.kit = q.integer(s("kit")) == 1;
        r = a;
    });
    return r;
}

} // namespace

// Lists all eleven statements, including the writes, in declaration order.
QStringList sentenciasRecetas()
{
    QStringList r;
    for (const char *t : {kProductos, kOpciones, kKits, kSucursales, kAlmacenes, kArticuloPorCodigo, kArticuloPorId,
                          kLineas, kInserta, kActualiza, kBorra})
        r << s(t);
    return r;
}

std::vector<Propietario> ServicioRecetas::productos()
{
    return propietarios(cat, kProductos);
}

std::vector<Propietario> ServicioRecetas::opciones()
{
    return propietarios(cat, kOpciones);
}

std::vector<Propietario> ServicioRecetas::kits()
{
    return propietarios(cat, kKits);
}

std::vector<std::pair<int, QString>> ServicioRecetas::sucursales()
{
    return pares(cat, kSucursales);
}

std::vector<std::pair<int, QString>> ServicioRecetas::almacenes()
{
    return pares(cat, kAlmacenes);
}

std::optional<ArticuloReceta> ServicioRecetas::articuloPorCodigo(const QString &codigo)
{
    // The barcode is tried first. Only when it finds nothing does a numeric code become an id. For
    // example, " 0042 " with no such barcode falls back to article 42, while "abc" returns empty.
    if (auto a = articulo(cat, kArticuloPorCodigo, codigo.trimmed().toUpper()))
        return a;
    bool numero = false;
    // toInt reads the trimmed text but not the upper-cased one; this makes no difference for
    // digits.
    const int id = codigo.trimmed().toInt(&numero);
    if (!numero)
        return std::nullopt;
    return articuloPorId(id);
}

std::optional<ArticuloReceta> ServicioRecetas::articuloPorId(int id)
{
    return articulo(cat, kArticuloPorId, id);
}

std::vector<LineaReceta> ServicioRecetas::lineas(int idSuc, int idProd, int prodOpcion, int esProducto)
{
    std::vector<LineaReceta> r;
    lee(cat, kLineas, {{s("suc"), idSuc}, {s("prod"), idProd}, {s("opcion"), prodOpcion}, {s("es"), esProducto}},
        [&r](const fb::Query &q) {
            LineaReceta l;
            l.idSuc = q.integer(s("id_suc"));
            l.idProd = q.integer(s("id_prod"));
            l.idArt = q.integer(s("id_art"));
            l.cantidad = plat::Cantidad::desdeVariant(q.value(s("cantidad")));
            l.idAlm = q.integer(s("id_alm"));
            l.prodOpcion = q.integer(s("prod_opcion"));
            l.esProducto = q.integer(s("es_producto"));
            l.subReceta = q.integer(s("sub_receta"));
            l.articulo = q.text(s("descripcion"));
            r.push_back(std::move(l));
        });
    return r;
}

// nueva decides between insert and update, so the caller must know whether the key already exists.
// Inserting an existing key makes exec fail before confirma is reached.
void ServicioRecetas::guarda(const LineaReceta &l, bool nueva)
{
    cat.iniciaCatalogos();
    fb::UnidadTrabajo u(cat.trCatalogos);
    if (nueva)
        fb::exec(cat.trCatalogos, s(kInserta),
                 {{s("suc"), l.idSuc}, {s("prod"), l.idProd}, {s("art"), l.idArt}, {s("cant"), l.cantidad.aVariant()},
                  {s("alm"), l.idAlm}, {s("opcion"), l.prodOpcion}, {s("es"), l.esProducto}, {s("sub"), l.subReceta}});
    else
        fb::exec(cat.trCatalogos, s(kActualiza),
                 {{s("cant"), l.cantidad.aVariant()}, {s("suc"), l.idSuc}, {s("prod"), l.idProd}, {s("art"), l.idArt},
                  {s("opcion"), l.prodOpcion}, {s("es"), l.esProducto}});
    // Reached only when the statement succeeded; nothing of trCatalogos is committed here, which
    // is left to confirma.
    u.confirma();
}

void ServicioRecetas::borra(const LineaReceta &l)
{
    cat.iniciaCatalogos();
    fb::UnidadTrabajo u(cat.trCatalogos);
    fb::exec(cat.trCatalogos, s(kBorra),
             {{s("suc"), l.idSuc}, {s("prod"), l.idProd}, {s("art"), l.idArt}, {s("opcion"), l.prodOpcion},
              {s("es"), l.esProducto}});
    // Same pattern as guarda: confirmed only after the delete returns, with the commit left to
    // confirma.
    u.confirma();
}

void ServicioRecetas::confirma()
{
    cat.confirmaCatalogos(false);
}

} // namespace vendaroad
