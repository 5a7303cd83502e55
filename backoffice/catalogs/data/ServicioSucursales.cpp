/*
 * Reads and writes a branch's settings in cat_.trCatalogos. It covers deleting a branch with its
 * parameter rows, the payment methods the branch offers with discount and surcharge percents, the
 * menus it offers as catalogue 8 rows, and the t_parametros rows. The readers for payment methods
 * and menus list every candidate and mark the ones the branch has, after loading the branch's own
 * rows into a map or set. The matching savers take those rows back and turn each seleccionado flag
 * into inserts, updates or deletes. Every write method wraps its statements in one UnidadTrabajo
 * and calls confirma, but never confirmaCatalogos.
 */
#include "backoffice/catalogs/data/ServicioSucursales.h"

#include "platform/db/UnidadTrabajo.h"

#include <map>
#include <set>

namespace vendaroad {

namespace {

// A branch's delete: its parameters, then the branch.
const char *const kBorraParametros = "delete from t_parametros where tipo = :sucursal";
// Runs after kBorraParametros; a branch's parameters are the t_parametros rows whose tipo equals
// its key.
const char *const kBorraSucursal = "delete from t_sucursales where id_sucursal = :sucursal";
// Payment methods and the branch's rows.
const char *const kFormasPago = "select id_fp, descripcion from t_formas_pago where id_fp < 999 order by id_fp";
const char *const kFpSucursal =
    "select id_fp, porcent_descto, porcent_cargo from t_sucursal_fp where id_sucursal = :sucursal";
// This is the update half of an upsert: guardaFormasPago inserts with kInsertaFp when it affects
// no row.
const char *const kActualizaFp =
    "update t_sucursal_fp set porcent_descto = :descto, porcent_cargo = :cargo "
    "where id_sucursal = :sucursal and id_fp = :fp";
const char *const kInsertaFp =
    "insert into t_sucursal_fp (id_sucursal, id_fp, porcent_descto, porcent_cargo) values (:sucursal, :fp, :descto, :cargo)";
const char *const kBorraFp = "delete from t_sucursal_fp where id_sucursal = :sucursal and id_fp = :fp";
// Menus and the branch's catalogue 8 rows.
const char *const kCartas = "select id, descripcion from t_catalogos where id_catalogo = 7 order by id";
// A branch's menus are catalogue 8 rows whose id is the menu key and whose num_1 is the branch.
const char *const kCartasSucursal = "select id from t_catalogos where id_catalogo = 8 and num_1 = :sucursal";
// Adds the link with an empty description and num_2 set to 0.
const char *const kInsertaCartaSuc =
    "insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, :carta, '', :sucursal, 0)";
const char *const kBorraCartaSuc = "delete from t_catalogos where id_catalogo = 8 and id = :carta and num_1 = :sucursal";
// Parameters and branches.
const char *const kParametros =
    "select tipo, nombre, descripcion, valor, tipo_editor, grupo from t_parametros order by tipo, descripcion";
const char *const kSucursales = "select id_sucursal, descripcion from t_sucursales order by id_sucursal";
// Matches one parameter by tipo and nombre; when none matches, nothing is written and no error is
// raised.
const char *const kGuardaValor = "update t_parametros set valor = :valor where tipo = :tipo and nombre = :nombre";

QString sql(const char *s)
{
    return QString::fromLatin1(s);
}

} // namespace

// Lists the fourteen file-local statement texts.
QStringList ServicioSucursales::sentencias()
{
    QStringList l;
    for (const char *s : {kBorraParametros, kBorraSucursal, kFormasPago, kFpSucursal, kActualizaFp,
                          kInsertaFp, kBorraFp, kCartas, kCartasSucursal, kInsertaCartaSuc, kBorraCartaSuc, kParametros,
                          kSucursales, kGuardaValor})
        l << sql(s);
    return l;
}

void ServicioSucursales::borraSucursal(int idSucursal)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    // Parameters go first, then the branch, both in the same unit, so an error in either leaves
    // confirma uncalled.
    for (const char *s : {kBorraParametros, kBorraSucursal})
        fb::exec(cat_.trCatalogos, sql(s), {{QStringLiteral("sucursal"), idSucursal}});
    unidad.confirma();
}

std::vector<FormaPagoSucursal> ServicioSucursales::formasPago(int idSucursal)
{
    cat_.iniciaCatalogos();
    // The branch's own percents are loaded first, keyed by method. Methods without a row come back
    // unticked, with default percents.
    std::map<int, std::pair<QVariant, QVariant>> propias;
    {
        fb::Query q(cat_.trCatalogos, sql(kFpSucursal));
        q.setParam(QStringLiteral("sucursal"), idSucursal);
        q.execute();
        while (q.next())
            propias[q.integer(QStringLiteral("id_fp"))] = {q.value(QStringLiteral("porcent_descto")),
                                                           q.value(QStringLiteral("porcent_cargo"))};
    }
    std::vector<FormaPagoSucursal> r;
    fb::Query q(cat_.trCatalogos, sql(kFormasPago));
    q.execute();
    while (q.next()) {
        FormaPagoSucursal f;
        f.idSucursal = idSucursal;
        f.idFp = q.integer(QStringLiteral("id_fp"));
        f.descripcion = q.text(QStringLiteral("descripcion"));
        if (const auto it = propias.find(f.idFp); it != propias.end()) {
            f.seleccionado = 1;
            f.porcentDescto = plat::Cantidad::desdeVariant(it->second.first);
            f.porcentCargo = plat::Cantidad::desdeVariant(it->second.second);
        }
        r.push_back(f);
    }
    return r;
}

void ServicioSucursales::guardaFormasPago(const std::vector<FormaPagoSucursal> &filas)
{
    cat_.iniciaCatalogos();
    fb::Transaction &tr = cat_.trCatalogos;
    fb::UnidadTrabajo unidad(tr);
    for (const FormaPagoSucursal &f : filas) {
        // Ticked rows are upserted with the edited percents: an update that touches nothing is
        // followed by an insert. Unticked rows are deleted whether or not they existed, so each
        // row costs one or two statements.
        if (f.seleccionado == 1) {
            fb::Query q(tr, sql(kActualizaFp));
            q.bind({{QStringLiteral("sucursal"), f.idSucursal}, {QStringLiteral("fp"), f.idFp},
                    {QStringLiteral("descto"), f.porcentDescto.aVariant()}, {QStringLiteral("cargo"), f.porcentCargo.aVariant()}});
            q.execute();
            if (q.rowsAffected() == 0)
                fb::exec(tr, sql(kInsertaFp),
                         {{QStringLiteral("sucursal"), f.idSucursal}, {QStringLiteral("fp"), f.idFp},
                          {QStringLiteral("descto"), f.porcentDescto.aVariant()},
                          {QStringLiteral("cargo"), f.porcentCargo.aVariant()}});
        } else {
            fb::exec(tr, sql(kBorraFp), {{QStringLiteral("sucursal"), f.idSucursal}, {QStringLiteral("fp"), f.idFp}});
        }
    }
    unidad.confirma();
}

std::vector<CartaSucursal> ServicioSucursales::cartas(int idSucursal)
{
    cat_.iniciaCatalogos();
    std::set<int> propias;
    {
        fb::Query q(cat_.trCatalogos, sql(kCartasSucursal));
        q.setParam(QStringLiteral("sucursal"), idSucursal);
        q.execute();
        while (q.next())
            propias.insert(q.integer(QStringLiteral("id")));
    }
    std::vector<CartaSucursal> r;
    fb::Query q(cat_.trCatalogos, sql(kCartas));
    q.execute();
    while (q.next()) {
        const int id = q.integer(QStringLiteral("id"));
        r.push_back({idSucursal, id, q.text(QStringLiteral("descripcion")), propias.count(id) ? 1 : 0});
    }
    return r;
}

void ServicioSucursales::guardaCartas(const std::vector<CartaSucursal> &filas)
{
    // Empty input returns before the transaction is touched, since the branch is taken from the
    // first row.
    if (filas.empty())
        return;
    cat_.iniciaCatalogos();
    fb::Transaction &tr = cat_.trCatalogos;
    std::set<int> propias;
    {
        fb::Query q(tr, sql(kCartasSucursal));
        // Current links are read only for the first row's branch, so every row must belong to that
        // branch for the comparison to hold.
        q.setParam(QStringLiteral("sucursal"), filas.front().idSucursal);
        q.execute();
        while (q.next())
            propias.insert(q.integer(QStringLiteral("id")));
    }
    fb::UnidadTrabajo unidad(tr);
    for (const CartaSucursal &c : filas) {
        // Only changes are written: a ticked menu without a link is inserted, an unticked one with
        // a link is deleted, and every other row is left alone.
        const bool tiene = propias.count(c.idCarta) > 0;
        if (c.seleccionado == 1 && !tiene)
            fb::exec(tr, sql(kInsertaCartaSuc), {{QStringLiteral("carta"), c.idCarta}, {QStringLiteral("sucursal"), c.idSucursal}});
        else if (c.seleccionado != 1 && tiene)
            fb::exec(tr, sql(kBorraCartaSuc), {{QStringLiteral("carta"), c.idCarta}, {QStringLiteral("sucursal"), c.idSucursal}});
    }
    unidad.confirma();
}

std::vector<Parametro> ServicioSucursales::parametros()
{
    cat_.iniciaCatalogos();
    std::vector<Parametro> r;
    fb::Query q(cat_.trCatalogos, sql(kParametros));
    q.execute();
    // A null tipo_editor reads as 1, the text editor.
    while (q.next())
        r.push_back({q.integer(QStringLiteral("tipo")), q.text(QStringLiteral("nombre")), q.text(QStringLiteral("descripcion")),
                     q.text(QStringLiteral("valor")),
                     q.isNull(QStringLiteral("tipo_editor")) ? 1 : q.integer(QStringLiteral("tipo_editor")),
                     q.text(QStringLiteral("grupo"))});
    return r;
}

std::vector<std::pair<int, QString>> ServicioSucursales::sucursales()
{
    cat_.iniciaCatalogos();
    std::vector<std::pair<int, QString>> r;
    fb::Query q(cat_.trCatalogos, sql(kSucursales));
    q.execute();
    while (q.next())
        r.emplace_back(q.integer(QStringLiteral("id_sucursal")), q.text(QStringLiteral("descripcion")));
    return r;
}

void ServicioSucursales::guardaValor(int tipo, const QString &nombre, const QString &valor)
{
    cat_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(cat_.trCatalogos);
    // valor is stored as text whatever tipoEditor the row has.
    fb::exec(cat_.trCatalogos, sql(kGuardaValor),
             {{QStringLiteral("valor"), valor}, {QStringLiteral("tipo"), tipo}, {QStringLiteral("nombre"), nombre}});
    unidad.confirma();
}

} // namespace vendaroad
