/*
 * Reads and writes the inventory movements of the warehouse period: articles, stock rows, pick
 * lists, the movement headers and lines, and the stock those lines change. Movements are read and
 * saved in trMovimientos, the catalogue-side screens and the opening-stock capture use
 * trCatalogos, and the printed details and settings use trInformes. Saving a movement writes or
 * locks the header, numbers its new lines after the highest saved one, then hands each line to
 * Aplicador. Aplicador updates the period's stock row for the line and inserts the row when none
 * exists. The article of each line is read again inside the save, so its portions and limits are
 * current.
 */
#include "backoffice/inventory/data/ServicioInventario.h"

#include "backoffice/inventory/data/Cantidades.h"
#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"

#include <memory>

namespace vendaroad {

namespace {

// The warehouse period, the database's one reading.
const char *const kPeriodo = "select s_periodo, s_anio from sp_periodo_almacen";
// Whether stock may go below 0 (the general row first when several scopes have it).
const char *const kExistNeg =
    "select first 1 trim(valor) from t_parametros where nombre = 'EXIST_NEG' order by tipo";
// An article with its purchase unit's name and tax rate.
#define VENDAROAD_ARTICULO                                                                                   \
    "select a.id_articulo, a.descripcion, u.descripcion unidad, a.porciones, a.porcent_merma, i.num_1 tasa, " \
    "a.id_almacen, a.minimo, a.maximo, a.reorden from t_articulos a "                                        \
    "left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad "                                   \
    "left join t_catalogos i on i.id_catalogo = 13 and i.id = a.id_porcent_imptos "
// Both lookups share the column list that leeArticulo reads by name. The barcode is cast to
// varchar so the bound key compares as text, while the id version compares it as an integer.
const char *const kArticuloPorCodigo = VENDAROAD_ARTICULO "where a.codigo_barras = cast(:llave as varchar(40))";
const char *const kArticuloPorId = VENDAROAD_ARTICULO "where a.id_articulo = :llave";
#undef VENDAROAD_ARTICULO
// A stock row of the period.
const char *const kExistencia =
    "select existencia, costo_actual from t_existencias "
    "where periodo = :periodo and anio = :anio and id_alm = :alm and id_art = :art";
// The search: names that contain the text, with the kit flag.
const char *const kBusca =
    "select id_articulo, descripcion, case when id_grupo = (select cast(valor as integer) from t_parametros "
    "where nombre = 'GPO_SUBRECETAS' and tipo = 0) then 1 else 0 end subreceta from t_articulos "
    "where upper(descripcion) like cast(:patron as varchar(250)) escape '\\'";
// Pick lists.
const char *const kAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11 order by descripcion, num_1";
// Main warehouses are those whose num_1 is null or 0; the full list keeps the same order.
const char *const kAlmacenesPrincipales =
    "select id, descripcion from t_catalogos where id_catalogo = 11 and coalesce(num_1, 0) = 0 "
    "order by descripcion, num_1";
const char *const kProveedores = "select id_prov, nombre from t_proveedores order by nombre";
// Tax rates, with num_1 as the rate, in rate order; impuestos() builds each label from the name
// and the rate.
const char *const kImpuestos = "select id, descripcion, num_1 from t_catalogos where id_catalogo = 13 order by num_1";
// Any catalogue by its number. The number is bound, not written into the statement.
const char *const kCatalogo = "select id, descripcion from t_catalogos where id_catalogo = :cat order by descripcion";
// The movements of a kind in the period.
const char *const kMovimientos =
    "select mov, estatus, fecha, almacen, almacen_dest, referencia, imptos, total, proveedor "
    "from v_mov_periodo where id_tipo_mov = :tipo order by mov";
// encabezado() reads these columns by position, so their order must stay as listed.
const char *const kEncabezado =
    "select mov, fecha, periodo, anio, id_tipo_mov, id_prov, id_alm, id_alm_dest, referencia, importe_imptos, "
    "importe_total, estatus from t_mov_enc where mov = :mov";
// The left join keeps a line whose article was deleted, with a null name. lineas() reads the
// columns by position.
const char *const kLineas =
    "select d.partida, d.id_tipo_mov, d.id_alm, d.id_art, a.descripcion, d.exist_ini, d.cant, d.costo_unitario, "
    "d.importe_imptos, d.importe, d.exist_nva, d.referencia from t_mov_det d "
    "left join t_articulos a on a.id_articulo = d.id_art where d.mov = :mov order by d.partida";
// Saving a movement.
const char *const kInsertaEnc =
    "insert into t_mov_enc (mov, fecha, periodo, anio, id_tipo_mov, id_prov, id_alm, id_alm_dest, referencia, "
    "importe_imptos, importe_total, estatus) values (:mov, :fecha, :periodo, :anio, :tipo, :prov, :alm, :dest, "
    ":referencia, :imptos, :total, 'C')";
// Locks a saved header and adds to its amounts.
const char *const kActualizaEnc =
    "update t_mov_enc set fecha = :fecha, id_prov = :prov, id_alm = :alm, id_alm_dest = :dest, "
    "referencia = :referencia, estatus = 'C', importe_imptos = coalesce(importe_imptos, 0) + :imptos, "
    "importe_total = coalesce(importe_total, 0) + :total where mov = :mov";
// Adds to the amounts of an existing header only. capturaInicial treats 0 rows updated as a header
// that no longer exists.
const char *const kSumaEnc =
    "update t_mov_enc set importe_imptos = coalesce(importe_imptos, 0) + :imptos, "
    "importe_total = coalesce(importe_total, 0) + :total where mov = :mov";
// Gives 0 for a movement with no lines, so its first line is numbered 1.
const char *const kUltimaPartida = "select coalesce(max(partida), 0) from t_mov_det where mov = :mov";
// dir is the line's direction: 1 is handled as an entry and any other value as an exit.
const char *const kInsertaDet =
    "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, exist_ini, cant, costo_unitario, "
    "importe_imptos, importe, exist_nva, referencia) values (:mov, :partida, :dir, :alm, :art, :exist_ini, "
    ":cant, :costo, :imptos, :importe, :exist_nva, :referencia)";
// Stock in: relative; the first cost becomes the average when there is none yet.
const char *const kEntrada =
    "update t_existencias set existencia = case when abs(coalesce(existencia, 0) + :q) < 0.00005 then 0 "
    "else coalesce(existencia, 0) + :q end, "
    "costo_inicial = coalesce(costo_inicial, :c), "
    "costo_promedio = case when costo_promedio is null then :c else (:c + costo_promedio) / 2 end, "
    "costo_actual = :c, ent_periodo = coalesce(ent_periodo, 0) + :q, fecha_ult_ent = :fecha, id_prov = :prov "
    "where periodo = :periodo and anio = :anio and id_alm = :alm and id_art = :art";
// Runs only when kEntrada matched no row. The new row starts with stock q, an initial stock of 0,
// and the initial, average and current cost all set to c.
const char *const kInsertaEntrada =
    "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, costo_inicial, "
    "costo_promedio, costo_actual, ent_periodo, sal_periodo, fecha_ult_ent, id_prov, minimo, maximo, reorden) "
    "values (:periodo, :anio, :alm, :art, :q, 0, :c, :c, :c, :q, 0, :fecha, :prov, :minimo, :maximo, :reorden)";
// Stock out: relative; costs untouched.
const char *const kSalida =
    "update t_existencias set existencia = case when abs(coalesce(existencia, 0) - :q) < 0.00005 then 0 "
    "else coalesce(existencia, 0) - :q end, "
    "sal_periodo = coalesce(sal_periodo, 0) + :q, fecha_ult_sal = :fecha "
    "where periodo = :periodo and anio = :anio and id_alm = :alm and id_art = :art";
// Runs only when kSalida matched no row, so the new row opens at -q with no costs and provider 0.
const char *const kInsertaSalida =
    "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, ent_periodo, sal_periodo, "
    "fecha_ult_sal, id_prov, minimo, maximo, reorden) values (:periodo, :anio, :alm, :art, -:q, 0, 0, :q, "
    ":fecha, 0, :minimo, :maximo, :reorden)";
// Touches only an existing period row: an article with no stock row in the period is left
// unchanged, and the row count is not checked.
const char *const kLimites =
    "update t_existencias set minimo = :minimo, maximo = :maximo, reorden = :reorden "
    "where periodo = :periodo and anio = :anio and id_alm = :alm and id_art = :art";
const char *const kEmpresa = "select first 1 nombre from t_datos_generales order by id";
const char *const kNombreAlmacen = "select descripcion from t_catalogos where id_catalogo = 11 and id = :id";
// Detail rows of one movement for printing, read by column name in movDet().
const char *const kMovDet = "select * from sp_mov_det(:mov, :tipo)";

// Turns a statement literal into a QString, one Latin-1 byte per character.
const QString s(const char *t) { return QString::fromLatin1(t); }

// Reads id and text from the first two columns. It opens no unit of its own, so the read runs in
// whatever the caller's transaction already has open.
std::vector<std::pair<int, QString>> pares(fb::Transaction &tr, const char *sql,
                                           std::initializer_list<std::pair<QString, QVariant>> params = {})
{
    std::vector<std::pair<int, QString>> r;
    fb::Query q(tr, s(sql));
    q.bind(params);
    q.execute();
    while (q.next())
        r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

// Quantities are bound to the statements as doubles.
double dbl(Cantidad c) { return c.aDouble(); }

// Declared here so ServicioInventario::articulo, defined before it, can call it.
std::optional<ArticuloInv> leeArticulo(fb::Query &q, const QVariant &llave);

// Stock in and out of the warehouse period's rows, relative, inserting a
// missing row; the statements are prepared once for a whole save.
class Aplicador {
public:
    // The update statements are prepared once and reused for every line of a save. The insert
    // statements are prepared only when a row is first missing. The object keeps a reference to tr
    // and must not outlive it; the period is copied.
    Aplicador(fb::Transaction &tr, const Periodo &p) : tr_(tr), p_(p), ent_(tr, s(kEntrada)), sal_(tr, s(kSalida)) {}

    // `porc` portions already rounded; the cost is of one portion.
    void aplicaEntrada(int idAlm, const ArticuloInv &a, Cantidad porc, double costoPorcion, const QDate &fecha, int idProv)
    {
        // kEntrada and kInsertaEntrada use the same parameter names, so one binding serves both;
        // the insert also gets the limits.
        const auto llave = [&](fb::Query &x) {
            x.bind({{QStringLiteral("periodo"), p_.periodo}, {QStringLiteral("anio"), p_.anio},
                    {QStringLiteral("alm"), idAlm}, {QStringLiteral("art"), a.id}, {QStringLiteral("q"), dbl(porc)},
                    {QStringLiteral("c"), costoPorcion}, {QStringLiteral("fecha"), fecha},
                    {QStringLiteral("prov"), idProv}});
        };
        llave(ent_);
        ent_.execute();
        // A positive row count means the period row existed and already holds the change. For
        // example, the first entry of an article in a new period updates 0 rows and falls through
        // to the insert, which opens the row at the entered portions.
        if (ent_.rowsAffected() > 0)
            return;
        if (!insEnt_)
            insEnt_ = std::make_unique<fb::Query>(tr_, s(kInsertaEntrada));
        llave(*insEnt_);
        // The limits are written only when the row is created; an existing row keeps its own.
        limites(*insEnt_, a);
        insEnt_->execute();
    }

    void aplicaSalida(int idAlm, const ArticuloInv &a, Cantidad porc, const QDate &fecha)
    {
        // An exit binds no cost and no provider: kSalida leaves costs as they are.
        const auto llave = [&](fb::Query &x) {
            x.bind({{QStringLiteral("periodo"), p_.periodo}, {QStringLiteral("anio"), p_.anio},
                    {QStringLiteral("alm"), idAlm}, {QStringLiteral("art"), a.id}, {QStringLiteral("q"), dbl(porc)},
                    {QStringLiteral("fecha"), fecha}});
        };
        llave(sal_);
        sal_.execute();
        if (sal_.rowsAffected() > 0)
            return;
        if (!insSal_)
            insSal_ = std::make_unique<fb::Query>(tr_, s(kInsertaSalida));
        llave(*insSal_);
        limites(*insSal_, a);
        insSal_->execute();
    }

private:
    // The article's minimum, maximum and reorder level are scaled by its portions through
    // cant::por before they are stored in the stock row.
    static void limites(fb::Query &x, const ArticuloInv &a)
    {
        x.setParam(QStringLiteral("minimo"), dbl(cant::por(a.minimo, a.porciones)));
        x.setParam(QStringLiteral("maximo"), dbl(cant::por(a.maximo, a.porciones)));
        x.setParam(QStringLiteral("reorden"), dbl(cant::por(a.reorden, a.porciones)));
    }

    fb::Transaction &tr_;
    Periodo p_;
    fb::Query ent_, sal_;
    // Both are null until a row is missing for the first time in this save.
    std::unique_ptr<fb::Query> insEnt_, insSal_;
};

} // namespace

// Keeps a reference to cat, which must outlive the service.
ServicioInventario::ServicioInventario(TdmCat &c) : cat(c) {}

// Reads in its own committed unit on trMovimientos. When the procedure returns no row, the Periodo
// is returned default-constructed.
Periodo ServicioInventario::periodo()
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    const auto f = fb::selectOne(cat.dm.trMovimientos, s(kPeriodo));
    u.confirma();
    Periodo p;
    if (!f.isEmpty()) {
        p.periodo = f.at(0).toInt();
        p.anio = f.at(1).toInt();
    }
    return p;
}

// True only when the first EXIST_NEG row, trimmed by the statement, is exactly "1". A missing row
// or any other value gives false.
bool ServicioInventario::existenciasNegativas()
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trInformes);
    const auto f = fb::selectOne(cat.dm.trInformes, s(kExistNeg));
    u.confirma();
    return !f.isEmpty() && f.at(0).toString() == QLatin1String("1");
}

// Prepares the statement in the given transaction; the caller decides whether it runs inside a
// unit.
std::optional<ArticuloInv> ServicioInventario::articulo(fb::Transaction &tr, const char *sql, const QVariant &llave)
{
    fb::Query q(tr, s(sql));
    return leeArticulo(q, llave);
}

namespace {
// Expects at most one row and reads only the first. The query is always closed before returning,
// so the same prepared query can run again for the next line of a save.
std::optional<ArticuloInv> leeArticulo(fb::Query &q, const QVariant &llave)
{
    q.setParam(QStringLiteral("llave"), llave);
    q.execute();
    if (!q.next()) {
        q.close();
        return std::nullopt;
    }
    ArticuloInv a;
    a.id = q.integer(QStringLiteral("id_articulo"));
    a.descripcion = q.text(QStringLiteral("descripcion"));
    a.unidad = q.text(QStringLiteral("unidad"));
    a.porciones = Cantidad::desdeVariant(q.value(QStringLiteral("porciones")));
    // A null, zero or negative portion count becomes 1, so the cost-per-portion divisions in the
    // saves never divide by zero.
    if (a.porciones <= Cantidad())
        a.porciones = Cantidad::entera(1);
    a.merma = Cantidad::desdeVariant(q.value(QStringLiteral("porcent_merma")));
    a.tasa = Cantidad::desdeVariant(q.value(QStringLiteral("tasa")));
    a.idAlmacen = q.integer(QStringLiteral("id_almacen"));
    a.minimo = Cantidad::desdeVariant(q.value(QStringLiteral("minimo")));
    a.maximo = Cantidad::desdeVariant(q.value(QStringLiteral("maximo")));
    a.reorden = Cantidad::desdeVariant(q.value(QStringLiteral("reorden")));
    q.close();
    return a;
}
} // namespace

// Own committed unit on trMovimientos; nullopt when no article has the barcode.
std::optional<ArticuloInv> ServicioInventario::articuloPorCodigo(const QString &codigo)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    auto a = articulo(cat.dm.trMovimientos, kArticuloPorCodigo, codigo);
    u.confirma();
    return a;
}

std::optional<ArticuloInv> ServicioInventario::articuloPorId(int id)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    auto a = articulo(cat.dm.trMovimientos, kArticuloPorId, id);
    u.confirma();
    return a;
}

// Opens no unit, so the read stays inside the running catalogue transaction and sees its
// uncommitted changes.
std::optional<ArticuloInv> ServicioInventario::articuloEnCatalogos(int id)
{
    cat.iniciaCatalogos();
    return articulo(cat.trCatalogos, kArticuloPorId, id);
}

// nullopt when the period has no row for the warehouse and article. A null current cost leaves
// costoActual at its default.
std::optional<ExistenciaInv> ServicioInventario::existencia(const Periodo &p, int idAlm, int idArt)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    const auto f = fb::selectOne(cat.dm.trMovimientos, s(kExistencia),
                                 {{QStringLiteral("periodo"), p.periodo}, {QStringLiteral("anio"), p.anio},
                                  {QStringLiteral("alm"), idAlm}, {QStringLiteral("art"), idArt}});
    u.confirma();
    if (f.isEmpty())
        return std::nullopt;
    ExistenciaInv e;
    e.existencia = Cantidad::desdeVariant(f.at(0));
    if (!f.at(1).isNull())
        e.costoActual = f.at(1).toDouble();
    return e;
}

std::vector<ArticuloEncontrado> ServicioInventario::buscaArticulos(const QString &texto)
{
    // Letters a to z upper-cased; the wildcard characters and the escape
    // itself are taken literally.
    QString mayusculas;
    for (const QChar ch : texto)
        mayusculas += (ch >= u'a' && ch <= u'z') ? ch.toUpper() : ch;
    // The pattern is matched against upper(descripcion), with backslash as the escape character.
    // The subreceta flag is 1 when the article's group equals the GPO_SUBRECETAS parameter of tipo
    // 0.
    const QString patron = fb::likeContaining(mayusculas);
    cat.iniciaCatalogos();
    std::vector<ArticuloEncontrado> r;
    fb::Query q(cat.trCatalogos, s(kBusca));
    q.setParam(QStringLiteral("patron"), patron);
    q.execute();
    while (q.next())
        r.push_back({q.integer(QStringLiteral("id_articulo")), q.text(QStringLiteral("descripcion")),
                     q.integer(QStringLiteral("subreceta")) == 1});
    return r;
}

// Reads in the running catalogue transaction; soloPrincipales selects the list without warehouses
// whose num_1 is set.
std::vector<std::pair<int, QString>> ServicioInventario::almacenes(bool soloPrincipales)
{
    cat.iniciaCatalogos();
    return pares(cat.trCatalogos, soloPrincipales ? kAlmacenesPrincipales : kAlmacenes);
}

std::vector<std::pair<int, QString>> ServicioInventario::proveedores()
{
    cat.iniciaCatalogos();
    return pares(cat.trCatalogos, kProveedores);
}

// Each label is the tax name followed by its rate in parentheses, with the rate formatted by
// cant::texto.
std::vector<std::pair<int, QString>> ServicioInventario::impuestos()
{
    cat.iniciaCatalogos();
    std::vector<std::pair<int, QString>> r;
    fb::Query q(cat.trCatalogos, s(kImpuestos));
    q.execute();
    while (q.next())
        r.emplace_back(q.value(0).toInt(), QStringLiteral("%1 (%2 %)").arg(q.value(1).toString(),
                                                                           cant::texto(Cantidad::desdeVariant(q.value(2)))));
    return r;
}

std::vector<std::pair<int, QString>> ServicioInventario::catalogo(int numero)
{
    cat.iniciaCatalogos();
    return pares(cat.trCatalogos, kCatalogo, {{QStringLiteral("cat"), numero}});
}

// Movements of one kind from v_mov_periodo, in number order, read in their own committed unit.
std::vector<MovimientoLista> ServicioInventario::movimientos(int tipo)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    std::vector<MovimientoLista> r;
    fb::Query q(cat.dm.trMovimientos, s(kMovimientos));
    q.setParam(QStringLiteral("tipo"), tipo);
    q.execute();
    while (q.next()) {
        MovimientoLista m;
        m.mov = q.integer(QStringLiteral("mov"));
        m.estatus = q.text(QStringLiteral("estatus"));
        m.fecha = q.value(QStringLiteral("fecha")).toDate();
        m.almacen = q.text(QStringLiteral("almacen"));
        m.almacenDest = q.text(QStringLiteral("almacen_dest"));
        m.referencia = q.text(QStringLiteral("referencia"));
        m.proveedor = q.text(QStringLiteral("proveedor"));
        m.imptos = Moneda::desdeVariant(q.value(QStringLiteral("imptos")));
        m.total = Moneda::desdeVariant(q.value(QStringLiteral("total")));
        r.push_back(m);
    }
    q.close();
    u.confirma();
    return r;
}

// nullopt when the movement number does not exist.
std::optional<EncabezadoMov> ServicioInventario::encabezado(int mov)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    const auto f = fb::selectOne(cat.dm.trMovimientos, s(kEncabezado), {{QStringLiteral("mov"), mov}});
    u.confirma();
    if (f.isEmpty())
        return std::nullopt;
    EncabezadoMov e;
    e.mov = f.at(0).toInt();
    e.fecha = f.at(1).toDate();
    e.periodo = f.at(2).toInt();
    e.anio = f.at(3).toInt();
    e.tipo = f.at(4).toInt();
    e.idProv = f.at(5).toInt();
    e.idAlm = f.at(6).toInt();
    e.idAlmDest = f.at(7).toInt();
    e.referencia = f.at(8).toString();
    e.imptos = Moneda::desdeVariant(f.at(9));
    e.total = Moneda::desdeVariant(f.at(10));
    e.estatus = f.at(11).toString();
    return e;
}

std::vector<LineaMov> ServicioInventario::lineas(int mov)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    std::vector<LineaMov> r;
    fb::Query q(cat.dm.trMovimientos, s(kLineas));
    q.setParam(QStringLiteral("mov"), mov);
    q.execute();
    while (q.next()) {
        LineaMov l;
        l.partida = q.value(0).toInt();
        l.direccion = q.value(1).toInt();
        l.idAlm = q.value(2).toInt();
        l.idArt = q.value(3).toInt();
        l.articulo = q.value(4).toString();
        l.existIni = Cantidad::desdeVariant(q.value(5));
        l.cant = Cantidad::desdeVariant(q.value(6));
        l.costo = Moneda::desdeVariant(q.value(7));
        l.imptos = Moneda::desdeVariant(q.value(8));
        l.importe = Moneda::desdeVariant(q.value(9));
        l.existNva = Cantidad::desdeVariant(q.value(10));
        l.referencia = q.value(11).toString();
        // Every line read back is marked as applied. guardaMovimiento takes only the new lines, so
        // these are never applied twice.
        l.aplicada = true;
        r.push_back(l);
    }
    q.close();
    u.confirma();
    return r;
}

// The header, all new lines and their stock changes go through one unit on trMovimientos.
// masImptos and masTotal are written into a new header or added to an existing one.
int ServicioInventario::guardaMovimiento(const EncabezadoMov &enc, const std::vector<LineaMov> &nuevas,
                                         Moneda masImptos, Moneda masTotal)
{
    cat.dm.conecta();
    fb::Transaction &tr = cat.dm.trMovimientos;
    fb::UnidadTrabajo u(tr);
    int mov = enc.mov;
    const auto comunes = [&](fb::Query &q) {
        q.setParam(QStringLiteral("fecha"), enc.fecha);
        q.setParam(QStringLiteral("prov"), enc.idProv);
        q.setParam(QStringLiteral("alm"), enc.idAlm);
        q.setParam(QStringLiteral("dest"), enc.idAlmDest);
        q.setParam(QStringLiteral("referencia"), enc.referencia);
        q.setParam(QStringLiteral("imptos"), masImptos.aVariant());
        q.setParam(QStringLiteral("total"), masTotal.aVariant());
    };
    // A new movement takes its number from obtenConsecutivo, and its header is inserted with
    // status 'C' and the given period and kind.
    if (mov == 0) {
        mov = cat.obtenConsecutivo(QStringLiteral("T_MOV_ENC"), 0);
        fb::Query q(tr, s(kInsertaEnc));
        comunes(q);
        q.setParam(QStringLiteral("mov"), mov);
        q.setParam(QStringLiteral("periodo"), enc.periodo);
        q.setParam(QStringLiteral("anio"), enc.anio);
        q.setParam(QStringLiteral("tipo"), enc.tipo);
        q.execute();
    } else {
        // Locks the header: the front adding to it waits for this save, and
        // this save numbers its lines after the front's.
        fb::Query q(tr, s(kActualizaEnc));
        comunes(q);
        q.setParam(QStringLiteral("mov"), mov);
        q.execute();
        // Zero rows means the header was deleted after it was loaded.
        if (q.rowsAffected() == 0)
            throw fb::Error(QStringLiteral("El movimiento %1 ya no existe!").arg(mov));
    }
    int partida = fb::selectOne(tr, s(kUltimaPartida), {{QStringLiteral("mov"), mov}}).value(0).toInt();
    Aplicador aplica(tr, Periodo{enc.periodo, enc.anio});
    fb::Query det(tr, s(kInsertaDet));
    // Prepared once and executed again for each line; leeArticulo closes it every time.
    fb::Query art(tr, s(kArticuloPorId));
    for (const LineaMov &l : nuevas) {
        det.bind({{QStringLiteral("mov"), mov}, {QStringLiteral("partida"), ++partida},
                  {QStringLiteral("dir"), l.direccion}, {QStringLiteral("alm"), l.idAlm},
                  {QStringLiteral("art"), l.idArt}, {QStringLiteral("exist_ini"), dbl(l.existIni)},
                  {QStringLiteral("cant"), dbl(l.cant)}, {QStringLiteral("costo"), l.costo.aVariant()},
                  {QStringLiteral("imptos"), l.imptos.aVariant()}, {QStringLiteral("importe"), l.importe.aVariant()},
                  {QStringLiteral("exist_nva"), dbl(l.existNva)}, {QStringLiteral("referencia"), l.referencia}});
        det.execute();
        const auto a = leeArticulo(art, l.idArt);
        // The line is inserted before the article is read, so a deleted article still leaves its
        // line in the movement.
        if (!a) // deleted meanwhile: the line stays, unapplied
            continue;
        // The stock moves in portions, and the entry cost is per portion. For example, a cost of
        // 50 for a purchase unit of 10 portions stores 5.
        if (l.direccion == 1)
            aplica.aplicaEntrada(l.idAlm, *a, cant::porciones(l.cant, a->porciones),
                           l.costo.aDouble() / a->porciones.aDouble(), enc.fecha, enc.idProv);
        else
            aplica.aplicaSalida(l.idAlm, *a, cant::porciones(l.cant, a->porciones), enc.fecha);
    }
    // A throw on any line stops here, before the unit is confirmed.
    u.confirma();
    return mov;
}

// Records opening stock as an entry (kind 1) dated today, with provider 0, in the article's own
// warehouse. It runs in trCatalogos and neither connects nor starts that transaction itself.
int ServicioInventario::capturaInicial(int mov, const ArticuloInv &a, Cantidad q, Moneda c)
{
    fb::Transaction &tr = cat.trCatalogos;
    fb::UnidadTrabajo u(tr);
    // The period is read inside the same unit, so the header, the line and the stock row all use
    // one period.
    const Periodo p = [&] {
        const auto f = fb::selectOne(tr, s(kPeriodo));
        return Periodo{f.value(0).toInt(), f.value(1).toInt()};
    }();
    // base is the quantity times the cost, and imptos is base's share at the article's tax rate.
    // Header and line totals carry base plus imptos, while the line's imptos column keeps the tax
    // of a single unit.
    const Moneda base = c.por(q);
    const Moneda imptos = base.porcentaje(a.tasa);
    const QDate hoy = plat::Clock::today();
    if (mov == 0) {
        mov = cat.obtenConsecutivo(QStringLiteral("T_MOV_ENC"), 0);
        fb::exec(tr, s(kInsertaEnc),
                 {{QStringLiteral("mov"), mov}, {QStringLiteral("fecha"), hoy}, {QStringLiteral("periodo"), p.periodo},
                  {QStringLiteral("anio"), p.anio}, {QStringLiteral("tipo"), 1}, {QStringLiteral("prov"), 0},
                  {QStringLiteral("alm"), a.idAlmacen}, {QStringLiteral("dest"), 0},
                  {QStringLiteral("referencia"), QStringLiteral("Captura inicial")},
                  {QStringLiteral("imptos"), imptos.aVariant()}, {QStringLiteral("total"), (base + imptos).aVariant()}});
    } else {
        if (fb::exec(tr, s(kSumaEnc), {{QStringLiteral("mov"), mov}, {QStringLiteral("imptos"), imptos.aVariant()},
                                       {QStringLiteral("total"), (base + imptos).aVariant()}}) == 0)
            throw fb::Error(QStringLiteral("El movimiento %1 ya no existe!").arg(mov));
    }
    const int partida = fb::selectOne(tr, s(kUltimaPartida), {{QStringLiteral("mov"), mov}}).value(0).toInt() + 1;
    fb::exec(tr, s(kInsertaDet),
             {{QStringLiteral("mov"), mov}, {QStringLiteral("partida"), partida}, {QStringLiteral("dir"), 1},
              {QStringLiteral("alm"), a.idAlmacen}, {QStringLiteral("art"), a.id}, {QStringLiteral("exist_ini"), 0.0},
              {QStringLiteral("cant"), dbl(q)}, {QStringLiteral("costo"), c.aVariant()},
              {QStringLiteral("imptos"), c.porcentaje(a.tasa).aVariant()},
              {QStringLiteral("importe"), (base + imptos).aVariant()}, {QStringLiteral("exist_nva"), dbl(q)},
              {QStringLiteral("referencia"), QStringLiteral("Captura inicial")}});
    // The opening stock less shrinkage, added to a row that already exists.
    Cantidad porc = cant::porciones(q, a.porciones);
    // The movement line records q in full; only the stock row receives the portions less
    // shrinkage.
    porc = cant::resta(porc, cant::porcentaje(porc, a.merma));
    // A one-off Aplicador, with the purchase cost divided by the article's portions to give the
    // cost per portion.
    Aplicador(tr, p).aplicaEntrada(a.idAlmacen, a, porc, c.aDouble() / a.porciones.aDouble(), hoy, 0);
    u.confirma();
    return mov;
}

// Writes the article's limits, scaled by its portions, into the current period's stock row of its
// own warehouse, in one unit on trCatalogos.
void ServicioInventario::actualizaLimites(const ArticuloInv &a)
{
    fb::Transaction &tr = cat.trCatalogos;
    fb::UnidadTrabajo u(tr);
    const auto f = fb::selectOne(tr, s(kPeriodo));
    fb::exec(tr, s(kLimites),
             {{QStringLiteral("periodo"), f.value(0)}, {QStringLiteral("anio"), f.value(1)},
              {QStringLiteral("alm"), a.idAlmacen}, {QStringLiteral("art"), a.id},
              {QStringLiteral("minimo"), dbl(cant::por(a.minimo, a.porciones))},
              {QStringLiteral("maximo"), dbl(cant::por(a.maximo, a.porciones))},
              {QStringLiteral("reorden"), dbl(cant::por(a.reorden, a.porciones))}});
    u.confirma();
}

QString ServicioInventario::empresa()
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trInformes);
    // The first company data row by id.
    const QString nombre = fb::selectOne(cat.dm.trInformes, s(kEmpresa)).value(0).toString();
    u.confirma();
    return nombre;
}

QString ServicioInventario::nombreAlmacen(int id)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trInformes);
    const QString nombre = fb::selectOne(cat.dm.trInformes, s(kNombreAlmacen), {{QStringLiteral("id"), id}}).value(0).toString();
    u.confirma();
    return nombre;
}

// Rows of sp_mov_det for one movement and kind, read by column name in their own committed unit on
// trInformes.
std::vector<FilaMovDet> ServicioInventario::movDet(int mov, int tipo)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trInformes);
    std::vector<FilaMovDet> r;
    fb::Query q(cat.dm.trInformes, s(kMovDet));
    q.bind({{QStringLiteral("mov"), mov}, {QStringLiteral("tipo"), tipo}});
    q.execute();
    while (q.next()) {
        FilaMovDet f;
        f.idAlm = q.integer(QStringLiteral("S_ID_ALM"));
        f.almacen = q.text(QStringLiteral("S_ALMACEN"));
        f.idArt = q.integer(QStringLiteral("S_ID_ART"));
        f.articulo = q.text(QStringLiteral("S_ARTICULO"));
        f.existIni = Cantidad::desdeVariant(q.value(QStringLiteral("S_EXIST_INI")));
        f.cant = Cantidad::desdeVariant(q.value(QStringLiteral("S_CANT")));
        f.costoTot = Moneda::desdeVariant(q.value(QStringLiteral("S_COSTO_TOT")));
        f.existNva = Cantidad::desdeVariant(q.value(QStringLiteral("S_EXIST_NVA")));
        f.unidad = q.text(QStringLiteral("S_UNIDAD"));
        f.existPorc = Cantidad::desdeVariant(q.value(QStringLiteral("S_EXIST_PORC")));
        f.unidadPorc = q.text(QStringLiteral("S_UNIDAD_PORC"));
        f.referencia = q.text(QStringLiteral("S_REFERENCIA"));
        r.push_back(f);
    }
    q.close();
    u.confirma();
    return r;
}

} // namespace vendaroad
