/*
 * Serves the product groups and products windows. Four lazily built DefDatos records describe the
 * group and product lists and records, three pick-list readers return (key, text) pairs,
 * grupoFormaCiclo walks group parents upward, and opciones and guardaOpciones read and write the
 * option editor. Every method that queries runs in cat_.trCatalogos after cat_.iniciaCatalogos.
 * opciones fills each FilaOpcion with its as-read values (descInicial, recInicial, selecInicial,
 * cantidadLeida, precioLeido). guardaOpciones compares the edited fields against exactly those
 * values to decide what to write, so the rows it receives are expected to come from opciones. The
 * SQL lives in file-local constants that sentencias also lists.
 */
#include "backoffice/catalogs/data/ServicioProductos.h"

#include "platform/db/UnidadTrabajo.h"

#include <map>
#include <set>

namespace vendaroad {

namespace {

// A group's parent.
const char *const kPadreGrupo = "select cast(coalesce(num_1, 0) as integer) from t_catalogos where id_catalogo = 1 and id = :id";
// Pick lists.
const char *const kGrupos = "select id, descripcion from v_grupos where id > 0 order by descripcion";
// Subgroups are the groups whose parent is above 0; kGrupos keeps every key above 0, parents
// included.
const char *const kSubgrupos = "select id, descripcion from v_grupos where id > 0 and id_grupo_padre > 0 order by descripcion";
// Units of measure are catalogue 2, sorted by name.
const char *const kUnidades = "select id, descripcion from t_catalogos where id_catalogo = 2 order by descripcion";
// Print locations come from catalogues 3 and 4 together, ordered by catalogue and then key;
// texto_1 is the optional third part of the text lugaresImpresion builds.
const char *const kLugares =
    "select id, descripcion, texto_1 from t_catalogos where id_catalogo in (3, 4) order by id_catalogo, id";
// The options and a target's assignments (always branch 1).
const char *const kOpciones = "select id, descripcion, cast(coalesce(num_1, 0) as integer) as num_1 "
                              "from t_catalogos where id_catalogo = 5 order by descripcion";
// An assignment is keyed by target kind (:op, the ObjetivoOpciones value), target key and option,
// always in branch 1; cantidad and precio may be null, and opciones keeps the null as read.
const char *const kAsignaciones =
    "select id_opcion, cantidad, precio from t_opcion_gpo_prod "
    "where op_gpo_prod = :op and id_gpo_prod = :id and id_sucursal = 1";
// The editor's writes.
const char *const kQuitaAsignacionesOpcion = "delete from t_opcion_gpo_prod where id_gpo_prod = :id and id_opcion = :opcion";
// Deletes the option itself from catalogue 5; guardaOpciones runs it only after
// kQuitaAsignacionesOpcion has removed the target's assignments of it.
const char *const kBorraOpcion = "delete from t_catalogos where id_catalogo = 5 and id = :opcion";
// num_1 carries FilaOpcion::receta, and the option key comes from the row itself, not from a
// series.
const char *const kInsertaOpcion =
    "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, :opcion, :descripcion, :num_1)";
const char *const kRenombraOpcion =
    "update t_catalogos set descripcion = :descripcion, num_1 = :num_1 where id_catalogo = 5 and id = :opcion";
// Used when an existing row is edited to a blank name: only the recipe flag changes and the stored
// name stays.
const char *const kCambiaRecetaOpcion = "update t_catalogos set num_1 = :num_1 where id_catalogo = 5 and id = :opcion";
// This is the update half of an upsert: when it touches no row, guardaOpciones runs
// kInsertaAsignacion with the same parameters.
const char *const kActualizaAsignacion =
    "update t_opcion_gpo_prod set cantidad = :cantidad, precio = :precio "
    "where op_gpo_prod = :op and id_gpo_prod = :id and id_opcion = :opcion and id_sucursal = 1";
const char *const kInsertaAsignacion =
    "insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) "
    "values (:op, :id, :opcion, 1, :cantidad, :precio)";
// Runs for every row left unticked, whether or not an assignment existed; when none exists it
// simply deletes nothing.
const char *const kQuitaAsignacion =
    "delete from t_opcion_gpo_prod where op_gpo_prod = :op and id_gpo_prod = :id and id_opcion = :opcion "
    "and id_sucursal = 1";

// Widens a Latin-1 statement constant to a QString.
QString sql(const char *s)
{
    return QString::fromLatin1(s);
}

// Runs a parameterless select and returns column 0 as an int and column 1 as text for each row, in
// the statement's order; an empty result gives an empty vector.
std::vector<std::pair<int, QString>> pares(fb::Transaction &tr, const char *texto)
{
    std::vector<std::pair<int, QString>> r;
    fb::Query q(tr, sql(texto));
    q.execute();
    while (q.next())
        r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

// Splits a space-separated list of column names; SkipEmptyParts means doubled spaces yield no
// empty names, so "descripcion  num_1" gives two names.
QStringList cols(const char *lista)
{
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

// Gathers the fifteen file-local statement texts, then the selectLista of the groups list and of
// the products list.
QStringList ServicioProductos::sentencias()
{
    QStringList l;
    for (const char *s : {kPadreGrupo, kGrupos, kSubgrupos, kUnidades, kLugares,
                          kOpciones, kAsignaciones, kQuitaAsignacionesOpcion, kBorraOpcion, kInsertaOpcion,
                          kRenombraOpcion, kCambiaRecetaOpcion, kActualizaAsignacion, kInsertaAsignacion,
                          kQuitaAsignacion})
        l << sql(s);
    for (const DefDatos *d : {&defListaGrupos(), &defListaProductos()})
        l << d->selectLista;
    return l;
}

const DefDatos &ServicioProductos::defListaGrupos()
{
    // The lambda builds the record once, on the first call; C++ initializes a function-local
    // static exactly once, even under concurrent first calls. The reference stays valid for the
    // program's lifetime, and the three other definitions follow the same pattern.
    static const DefDatos d = [] {
        DefDatos r;
        r.nombre = QStringLiteral("qrGrupoGpoPadre");
        r.tabla = QStringLiteral("v_grupos");
        r.claves = {QStringLiteral("id_catalogo"), QStringLiteral("id")};
        // The view has no catalogue column, so the select supplies id_catalogo as the constant 1
        // to fill the first of the two keys; rows sort under their parent.
        r.selectLista = QStringLiteral("select 1 as id_catalogo, id, descripcion, id_grupo_padre, grupo_padre "
                                       "from v_grupos where id > 0 order by id_grupo_padre, descripcion");
        return r;
    }();
    return d;
}

const DefDatos &ServicioProductos::defGrupo()
{
    static const DefDatos d = [] {
        DefDatos r;
        r.nombre = QStringLiteral("qrGrupos");
        r.tabla = QStringLiteral("t_catalogos");
        r.claves = {QStringLiteral("id_catalogo"), QStringLiteral("id")};
        // Unlike defProducto, which names a serieTabla, this record sets serieCatalogo to 1
        // alongside claveSerie id.
        r.claveSerie = QStringLiteral("id");
        r.serieCatalogo = 1;
        r.selectLista = QStringLiteral("select * from t_catalogos where id_catalogo = 1 order by id");
        // Only the name, num_1 (the parent group, as kPadreGrupo reads it) and observaciones are
        // edited. A new record starts with id_catalogo 1, id 0 and num_1 0, that is, with no
        // parent.
        r.editadas = cols("descripcion num_1 observaciones");
        r.porOmision = {{QStringLiteral("id_catalogo"), 1}, {QStringLiteral("id"), 0}, {QStringLiteral("num_1"), 0}};
        // Referido::Grupo selects, in ServicioUsos, the checks on subgroups, products, articles,
        // assigned options and the GPO_SUBRECETAS parameter.
        r.referido = Referido::Grupo;
        return r;
    }();
    return d;
}

const DefDatos &ServicioProductos::defListaProductos()
{
    static const DefDatos d = [] {
        DefDatos r;
        r.nombre = QStringLiteral("qrProductos");
        r.tabla = QStringLiteral("v_productos");
        r.claves = {QStringLiteral("id_producto")};
        // Key 0 is left out of the list, as in the groups list.
        r.selectLista = QStringLiteral("select * from v_productos where id_producto > 0 order by grupo, descripcion");
        return r;
    }();
    return d;
}

const DefDatos &ServicioProductos::defProducto()
{
    static const DefDatos d = [] {
        DefDatos r;
        r.nombre = QStringLiteral("qrProducto");
        r.tabla = QStringLiteral("t_productos");
        r.claves = {QStringLiteral("id_producto")};
        r.claveSerie = QStringLiteral("id_producto");
        r.serieTabla = QStringLiteral("T_PRODUCTOS");
        r.selectLista = QStringLiteral("select * from t_productos order by id_producto");
        // The cost stays as the articles' update left it: the window only shows it.
        r.editadas = cols("descripcion id_grupo id_tipo precio id_lugar_impresion requiere_nota imagen");
        // costo is not in editadas, yet a new product still starts with a cost of 0.0.
        r.porOmision = {{QStringLiteral("id_producto"), 0}, {QStringLiteral("precio"), 0.0},
                        {QStringLiteral("costo"), 0.0}, {QStringLiteral("requiere_nota"), 0}};
        r.referido = Referido::Producto;
        return r;
    }();
    return d;
}

// Follows parent links upward from padre through kPadreGrupo until it reaches 0, returning true if
// it meets id on the way. Example: with groups 5→3→0, grupoFormaCiclo(3, 5) reads 5, finds its
// parent 3, which equals id, and returns true. padre equal to id returns true at once. The vistos
// set ends a walk that revisits a key without meeting id, returning false. An id of 0 never
// matches.
bool ServicioProductos::grupoFormaCiclo(int id, int padre)
{
    cat_.iniciaCatalogos();
    std::set<int> vistos;
    for (int actual = padre; actual != 0;) {
        if (actual == id && id != 0)
            return true;
        if (!vistos.insert(actual).second)
            return false;
        const auto fila = fb::selectOne(cat_.trCatalogos, sql(kPadreGrupo), {{QStringLiteral("id"), actual}});
        // A missing row and a null num_1 (coalesced to 0) both end the walk.
        actual = fila.isEmpty() ? 0 : fila.at(0).toInt();
    }
    return false;
}

std::vector<std::pair<int, QString>> ServicioProductos::grupos(bool soloSubgrupos)
{
    cat_.iniciaCatalogos();
    return pares(cat_.trCatalogos, soloSubgrupos ? kSubgrupos : kGrupos);
}

std::vector<std::pair<int, QString>> ServicioProductos::unidades()
{
    cat_.iniciaCatalogos();
    return pares(cat_.trCatalogos, kUnidades);
}

std::vector<std::pair<int, QString>> ServicioProductos::lugaresImpresion()
{
    cat_.iniciaCatalogos();
    std::vector<std::pair<int, QString>> r;
    fb::Query q(cat_.trCatalogos, sql(kLugares));
    q.execute();
    while (q.next()) {
        // Builds "key - name" and appends " - texto_1" only when that text is not empty. For
        // example, id 3, Cocina and T1 give "3 - Cocina - T1", while an empty texto_1 gives "3 -
        // Cocina".
        QString texto = QString::number(q.integer(QStringLiteral("id"))) + QStringLiteral(" - ")
                        + q.text(QStringLiteral("descripcion"));
        if (!q.text(QStringLiteral("texto_1")).isEmpty())
            texto += QStringLiteral(" - ") + q.text(QStringLiteral("texto_1"));
        r.emplace_back(q.integer(QStringLiteral("id")), texto);
    }
    return r;
}

std::vector<FilaOpcion> ServicioProductos::opciones(ObjetivoOpciones objetivo, int id)
{
    cat_.iniciaCatalogos();
    // The target's assignments are read first, keyed by option id, so each option row is matched
    // with one lookup. The inner block ends that query before the options query opens on the same
    // transaction.
    std::map<int, std::pair<QVariant, QVariant>> asignadas;
    {
        fb::Query q(cat_.trCatalogos, sql(kAsignaciones));
        q.bind({{QStringLiteral("op"), int(objetivo)}, {QStringLiteral("id"), id}});
        q.execute();
        while (q.next())
            asignadas[q.integer(QStringLiteral("id_opcion"))] = {q.value(QStringLiteral("cantidad")),
                                                                 q.value(QStringLiteral("precio"))};
    }
    std::vector<FilaOpcion> r;
    fb::Query q(cat_.trCatalogos, sql(kOpciones));
    q.execute();
    while (q.next()) {
        FilaOpcion f;
        f.idOpcion = q.integer(QStringLiteral("id"));
        // The initial copies record what was read, so guardaOpciones can tell an edited name or
        // recipe flag from an untouched one.
        f.descripcion = f.descInicial = q.text(QStringLiteral("descripcion"));
        f.receta = f.recInicial = q.integer(QStringLiteral("num_1"));
        if (const auto it = asignadas.find(f.idOpcion); it != asignadas.end()) {
            f.selec = f.selecInicial = 1;
            // A null quantity is shown as 1, but cantidadLeida keeps the null, so a save that
            // changes only the price writes the null back, not 1.
            f.cantidad = it->second.first.isNull() ? plat::Cantidad::entera(1) : plat::Cantidad::desdeVariant(it->second.first);
            f.precio = plat::Moneda::desdeVariant(it->second.second);
            f.cantidadLeida = it->second.first;
            f.precioLeido = it->second.second;
        }
        // Unassigned options keep selec 0, selecInicial 0, a quantity of 1 and a default price.
        r.push_back(f);
    }
    return r;
}

// Walks the rows in order inside one UnidadTrabajo on trCatalogos. confirma runs only after every
// row, and confirmaCatalogos(true) after that, so an fb::Error thrown mid-loop skips both.
void ServicioProductos::guardaOpciones(ObjetivoOpciones objetivo, int id, const std::vector<FilaOpcion> &filas)
{
    cat_.iniciaCatalogos();
    fb::Transaction &tr = cat_.trCatalogos;
    fb::UnidadTrabajo unidad(tr);
    for (const FilaOpcion &f : filas) {
        const QVariant opcion = f.idOpcion;
        // A deleted option loses this target's assignments of it and then its catalogue row;
        // nothing else about the row is looked at.
        if (f.nuevo == FilaOpcion::kBorrada) {
            fb::exec(tr, sql(kQuitaAsignacionesOpcion), {{QStringLiteral("id"), id}, {QStringLiteral("opcion"), opcion}});
            fb::exec(tr, sql(kBorraOpcion), {{QStringLiteral("opcion"), opcion}});
            continue;
        }
        if (f.nuevo == FilaOpcion::kCreada) {
            // A new option with a blank name is skipped whole, even when ticked: it gets no
            // catalogue row and no assignment.
            if (f.descripcion.trimmed().isEmpty())
                continue;
            fb::exec(tr, sql(kInsertaOpcion), {{QStringLiteral("opcion"), opcion},
                                               {QStringLiteral("descripcion"), f.descripcion},
                                               {QStringLiteral("num_1"), f.receta}});
        } else if (f.descripcion != f.descInicial || f.receta != f.recInicial) {
            // An existing option edited to a blank name keeps its stored name and only takes the
            // new recipe flag.
            if (f.descripcion.trimmed().isEmpty())
                fb::exec(tr, sql(kCambiaRecetaOpcion), {{QStringLiteral("opcion"), opcion}, {QStringLiteral("num_1"), f.receta}});
            else
                fb::exec(tr, sql(kRenombraOpcion), {{QStringLiteral("opcion"), opcion},
                                                    {QStringLiteral("descripcion"), f.descripcion},
                                                    {QStringLiteral("num_1"), f.receta}});
        }
        // The same three parameters (kind, target, option) key the update, the insert and the
        // delete below.
        const std::initializer_list<std::pair<QString, QVariant>> llave = {
            {QStringLiteral("op"), int(objetivo)}, {QStringLiteral("id"), id}, {QStringLiteral("opcion"), opcion}};
        if (f.selec == 1) {
            // A figure left as read goes back as the database gave it (a
            // quantity it holds none of is shown as 1); an assignment left
            // as read is not written at all.
            const bool leida = f.selecInicial == 1;
            // Example: the quantity was read as null and shown as 1, the price as 10, and the user
            // changes only the price to 12.5. Then mismaCantidad is true and mismoPrecio false, so
            // the update sends cantidad null (as read) and precio 12.5. A newly ticked row has
            // selecInicial 0, so both flags are false and both figures are written.
            const bool mismaCantidad = leida
                                       && f.cantidad == (f.cantidadLeida.isNull()
                                                             ? plat::Cantidad::entera(1)
                                                             : plat::Cantidad::desdeVariant(f.cantidadLeida));
            const bool mismoPrecio = leida && f.precio == plat::Moneda::desdeVariant(f.precioLeido);
            if (mismaCantidad && mismoPrecio)
                continue;
            const QVariant cantidad = mismaCantidad ? f.cantidadLeida : f.cantidad.aVariant();
            const QVariant precio = mismoPrecio ? f.precioLeido : f.precio.aVariant();
            fb::Query q(tr, sql(kActualizaAsignacion));
            q.bind(llave);
            q.setParam(QStringLiteral("cantidad"), cantidad);
            q.setParam(QStringLiteral("precio"), precio);
            q.execute();
            // No assignment row matched, as with a newly ticked option, so the row is inserted
            // with the same values.
            if (q.rowsAffected() == 0) {
                fb::Query ins(tr, sql(kInsertaAsignacion));
                ins.bind(llave);
                ins.setParam(QStringLiteral("cantidad"), cantidad);
                ins.setParam(QStringLiteral("precio"), precio);
                ins.execute();
            }
        } else {
            fb::Query q(tr, sql(kQuitaAsignacion));
            q.bind(llave);
            q.execute();
        }
    }
    unidad.confirma();
    // Called only after the unit is confirmed; the savers in ServicioSucursales stop at confirma
    // and make no such call.
    cat_.confirmaCatalogos(true);
}

} // namespace vendaroad
