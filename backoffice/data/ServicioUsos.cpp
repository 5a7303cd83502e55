/*
 * Decides whether a catalog row may be deleted. kReferencias lists, for each Referido kind, SQL
 * checks that count rows pointing at a key, each with the message the user sees. uso runs only the
 * checks of the asked kind, in table order, on cat_.trCatalogos. It returns the message of the
 * first check that finds something, or nullopt when none do. Before running, sentencia replaces
 * "$valor" with kValorParametro, so parameters that hold a key as text can be compared with :id;
 * sentencias returns those same expanded texts.
 */
#include "backoffice/data/ServicioUsos.h"

#include "backoffice/data/TdmCat.h"
#include "platform/db/UnidadTrabajo.h"

#include <vector>

namespace vendaroad {

namespace {

// One kind of row that points at a catalog row. The statement gives one
// integer: how many rows point at the key :id, or 1 when some do (history
// tables are only asked whether any row does). The texts are what the user
// is shown for one row and for several (%1 the count); a text the windows
// already had is kept as it was.
struct Referencia {
    // The kind of catalog row the check guards; uso skips entries of other kinds.
    Referido referido;
    // A select whose first row and column give one integer; it binds :id and may also name
    // :excepto.
    const char *sql;
    // Shown when the count is 1, and for any count when varios is null.
    const char *uno;
    // When set, it must contain %1, which receives the count.
    const char *varios; // nullptr: the same text for any count
};

// A parameter whose value is the key of a row ("$valor" in a statement). A
// value that is not a number points at nothing.
const char *const kValorParametro =
    "case when trim(valor) similar to '[0-9]{1,9}' then cast(trim(valor) as integer) end";

// Shared by both history checks of a branch, as the other three constants are shared by the
// customer, product and article existence checks.
const char *const kHistoricoSucursal = "El registro no puede ser borrado porque tiene movimientos en fechas anteriores!";
const char *const kClienteConMovimientos = "El cliente presenta movimientos en históricos y no puede ni debe eliminarse!";
const char *const kProductoConMovimientos = "El producto ya ha tenido movimientos y no puede ni debe eliminarse!";
const char *const kArticuloConMovimientos = "El artículo ya ha tenido movimientos y no puede ni debe eliminarse!";

// In the order they are asked: the checks the windows always made come first.
const Referencia kReferencias[] = {
    // Product groups.
    {Referido::Grupo, "select count(*) from t_catalogos where id_catalogo = 1 and num_1 = :id",
     "El grupo tiene 1 sub-grupo y no puede eliminarse!", "El grupo tiene %1 sub-grupos y no puede eliminarse!"},
    {Referido::Grupo, "select count(*) from t_productos where id_grupo = :id",
     "El grupo está asignado a 1 producto y no puede eliminarse!",
     "El grupo está asignado a %1 productos y no puede eliminarse!"},
    {Referido::Grupo, "select count(*) from t_articulos where id_grupo = :id",
     "El grupo está asignado a 1 artículo y no puede eliminarse!",
     "El grupo está asignado a %1 artículos y no puede eliminarse!"},
    {Referido::Grupo, "select count(*) from t_opcion_gpo_prod where op_gpo_prod = 0 and id_gpo_prod = :id",
     "El grupo tiene 1 opción asignada y no puede eliminarse!",
     "El grupo tiene %1 opciones asignadas y no puede eliminarse!"},
    {Referido::Grupo,
     "select count(*) from t_parametros where tipo = 0 and nombre = 'GPO_SUBRECETAS' and $valor = :id",
     "El grupo es el de las sub-recetas (parámetro GPO_SUBRECETAS) y no puede eliminarse!", nullptr},
    // Units of measure.
    {Referido::Unidad, "select count(*) from t_articulos where id_unidad = :id or id_unidad_porc = :id",
     "La unidad está asignada a 1 artículo y no puede eliminarse!",
     "La unidad está asignada a %1 artículos y no puede eliminarse!"},
    {Referido::Unidad, "select count(*) from t_productos where id_tipo = :id",
     "La unidad está asignada a 1 producto y no puede eliminarse!",
     "La unidad está asignada a %1 productos y no puede eliminarse!"},
    // Print locations: products and order lines name them by key alone.
    {Referido::LugarImpresion, "select count(*) from t_productos where id_lugar_impresion = :id",
     "El lugar de impresión está asignado a 1 producto y no puede eliminarse!",
     "El lugar de impresión está asignado a %1 productos y no puede eliminarse!"},
    {Referido::LugarImpresion, "select count(*) from t_cuentas_det where id_lugar_impresion = :id",
     "El lugar de impresión tiene 1 partida de las cuentas del día y no puede eliminarse!",
     "El lugar de impresión tiene %1 partidas de las cuentas del día y no puede eliminarse!"},
    {Referido::LugarImpresion,
     "select count(*) from t_parametros where tipo > 0 and nombre = 'ID_IMP_SD' and $valor = :id",
     "El lugar de impresión está indicado en el parámetro ID_IMP_SD de 1 sucursal y no puede eliminarse!",
     "El lugar de impresión está indicado en el parámetro ID_IMP_SD de %1 sucursales y no puede eliminarse!"},
    // Options: the assignments of other groups and products, and the
    // option's recipe.
    {Referido::Opcion, "select count(*) from t_opcion_gpo_prod where id_opcion = :id and id_gpo_prod <> :excepto",
     "La opción está asignada a otro grupo o producto y no puede eliminarse!",
     "La opción está asignada a otros %1 grupos o productos y no puede eliminarse!"},
    {Referido::Opcion, "select count(*) from t_recetas where prod_opcion = 1 and es_producto = 1 and id_prod = :id",
     "La opción tiene 1 línea de receta y no puede eliminarse!",
     "La opción tiene %1 líneas de receta y no puede eliminarse!"},
    // Menus: the menu of a branch's open day.
    {Referido::Carta, "select count(*) from t_sucursales where id_carta_uso = :id and corte_caja = 0",
     "La carta está en uso en el día abierto de 1 sucursal y no puede eliminarse!",
     "La carta está en uso en el día abierto de %1 sucursales y no puede eliminarse!"},
    // Work areas.
    {Referido::Area, "select count(*) from t_cuentas_enc where id_area = :id",
     "El área tiene 1 cuenta del día en curso y no puede eliminarse!",
     "El área tiene %1 cuentas del día en curso y no puede eliminarse!"},
    {Referido::Area,
     "select count(*) from rdb$database where exists (select 1 from t_cuentas_enc_h where id_area = :id)",
     "El área tiene cuentas en los históricos y no puede eliminarse!", nullptr},
    // Warehouses.
    {Referido::Almacen, "select count(*) from t_articulos where id_almacen = :id",
     "El almacén es el almacén de entrada de 1 artículo y no puede eliminarse!",
     "El almacén es el almacén de entrada de %1 artículos y no puede eliminarse!"},
    {Referido::Almacen, "select count(*) from t_catalogos where id_catalogo in (3, 4) and num_2 = :id",
     "El almacén es el almacén de descarga de 1 lugar de impresión y no puede eliminarse!",
     "El almacén es el almacén de descarga de %1 lugares de impresión y no puede eliminarse!"},
    {Referido::Almacen, "select count(*) from t_recetas where id_alm = :id",
     "El almacén es el almacén de descarga de 1 línea de receta y no puede eliminarse!",
     "El almacén es el almacén de descarga de %1 líneas de receta y no puede eliminarse!"},
    {Referido::Almacen, "select count(distinct id_art) from t_existencias where id_alm = :id",
     "El almacén tiene existencias de 1 artículo y no puede eliminarse!",
     "El almacén tiene existencias de %1 artículos y no puede eliminarse!"},
    {Referido::Almacen,
     "select count(*) from rdb$database where exists (select 1 from t_mov_enc where id_alm = :id or id_alm_dest = :id) "
     "or exists (select 1 from t_mov_det where id_alm = :id)",
     "El almacén tiene movimientos de inventario y no puede eliminarse!", nullptr},
    {Referido::Almacen, "select count(*) from t_cuentas_det where id_almacen_descarga = :id",
     "El almacén es el almacén de descarga de 1 partida de las cuentas del día y no puede eliminarse!",
     "El almacén es el almacén de descarga de %1 partidas de las cuentas del día y no puede eliminarse!"},
    // Tax rates.
    {Referido::Impuesto, "select count(*) from t_articulos where id_porcent_imptos = :id",
     "El impuesto está asignado a 1 artículo y no puede eliminarse!",
     "El impuesto está asignado a %1 artículos y no puede eliminarse!"},
    // Cash-movement kinds.
    {Referido::MovCaja,
     "select count(*) from rdb$database where exists (select 1 from t_mov_caja where id_mov = :id) "
     "or exists (select 1 from t_mov_caja_h where id_mov = :id)",
     "El tipo de movimiento tiene movimientos de caja registrados y no puede eliminarse!", nullptr},
    // Payment methods.
    {Referido::FormaPago, "select count(*) from t_sucursal_fp where id_fp = :id",
     "La forma de pago está habilitada en 1 sucursal y no puede eliminarse!",
     "La forma de pago está habilitada en %1 sucursales y no puede eliminarse!"},
    {Referido::FormaPago,
     "select count(*) from rdb$database where exists (select 1 from t_cuentas_fp where id_fp = :id) "
     "or exists (select 1 from t_cuentas_fp_h where id_fp = :id)",
     "La forma de pago tiene pagos registrados y no puede eliminarse!", nullptr},
    {Referido::FormaPago,
     "select count(*) from t_parametros where tipo = 0 and nombre = 'ID_FP_EFECTIVO' and $valor = :id",
     "La forma de pago es la del pago en efectivo (parámetro ID_FP_EFECTIVO) y no puede eliminarse!", nullptr},
    {Referido::FormaPago,
     "select count(*) from t_parametros where tipo = 0 and nombre = 'ID_FP_CXC' and $valor = :id",
     "La forma de pago es la del crédito a clientes (parámetro ID_FP_CXC) y no puede eliminarse!", nullptr},
    // Company data.
    {Referido::DatosGen, "select count(*) from t_sucursales where id_datos_generales = :id",
     "El registro no puede ser borrado porque está relacionado con otros catálogos!", nullptr},
    // Invoice folio ranges.
    {Referido::FactFolios, "select count(*) from t_datos_generales where id_folios = :id",
     "El rango de folios está asignado a 1 registro de datos generales y no puede eliminarse!",
     "El rango de folios está asignado a %1 registros de datos generales y no puede eliminarse!"},
    // Customers: their checks, live or in history, and their receivables.
    {Referido::Cliente, "select count(*) from rdb$database where exists (select 1 from t_cuentas_enc where id_cliente = :id)",
     kClienteConMovimientos, nullptr},
    {Referido::Cliente, "select count(*) from rdb$database where exists (select 1 from t_cuentas_enc_h where id_cliente = :id)",
     kClienteConMovimientos, nullptr},
    {Referido::Cliente, "select count(*) from rdb$database where exists (select 1 from t_cuentas_cxc where id_cliente = :id)",
     kClienteConMovimientos, nullptr},
    // Branches: history first, then the running day, then its recipes.
    {Referido::Sucursal, "select count(*) from rdb$database where exists (select 1 from t_cuentas_enc_h where id_sucursal = :id)",
     kHistoricoSucursal, nullptr},
    {Referido::Sucursal, "select count(*) from rdb$database where exists (select 1 from t_mov_caja_h where id_sucursal = :id)",
     kHistoricoSucursal, nullptr},
    {Referido::Sucursal, "select count(*) from rdb$database where exists (select 1 from t_cuentas_enc where id_sucursal = :id)",
     "El registro no puede ser borrado porque tiene cuentas del día en curso!", nullptr},
    {Referido::Sucursal, "select count(*) from rdb$database where exists (select 1 from t_mov_caja where id_sucursal = :id)",
     "El registro no puede ser borrado porque tiene movimientos de caja del día en curso!", nullptr},
    {Referido::Sucursal, "select count(*) from t_recetas where id_suc = :id",
     "El registro no puede ser borrado porque tiene 1 línea de receta!",
     "El registro no puede ser borrado porque tiene %1 líneas de receta!"},
    // Suppliers.
    {Referido::Proveedor, "select count(*) from t_mov_enc where id_prov = :id",
     "El proveedor tiene 1 movimiento de inventario y no puede eliminarse!",
     "El proveedor tiene %1 movimientos de inventario y no puede eliminarse!"},
    {Referido::Proveedor, "select count(*) from t_existencias where id_prov = :id",
     "El proveedor es el de la última entrada de 1 registro de existencias y no puede eliminarse!",
     "El proveedor es el de la última entrada de %1 registros de existencias y no puede eliminarse!"},
    // Products.
    {Referido::Producto, "select count(*) from rdb$database where exists (select 1 from t_cuentas_det where id_producto = :id)",
     kProductoConMovimientos, nullptr},
    {Referido::Producto, "select count(*) from rdb$database where exists (select 1 from t_cuentas_det_h where id_producto = :id)",
     kProductoConMovimientos, nullptr},
    {Referido::Producto, "select count(*) from t_prod_carta where id_producto = :id",
     "El producto está colocado en 1 sección de las cartas y no puede eliminarse!",
     "El producto está colocado en %1 secciones de las cartas y no puede eliminarse!"},
    {Referido::Producto, "select count(*) from t_recetas where prod_opcion = 0 and es_producto = 1 and id_prod = :id",
     "El producto tiene 1 línea de receta y no puede eliminarse!",
     "El producto tiene %1 líneas de receta y no puede eliminarse!"},
    {Referido::Producto, "select count(*) from t_opcion_gpo_prod where op_gpo_prod = 1 and id_gpo_prod = :id",
     "El producto tiene 1 opción asignada y no puede eliminarse!",
     "El producto tiene %1 opciones asignadas y no puede eliminarse!"},
    {Referido::Producto,
     "select count(*) from t_parametros where tipo = 0 and nombre = 'ID_PROD_PAGO_CXC' and $valor = :id",
     "El producto es el del pago de cuentas por cobrar (parámetro ID_PROD_PAGO_CXC) y no puede eliminarse!", nullptr},
    // Articles.
    {Referido::Articulo, "select count(*) from rdb$database where exists (select 1 from t_mov_det where id_art = :id)",
     kArticuloConMovimientos, nullptr},
    {Referido::Articulo, "select count(*) from t_recetas where id_art = :id",
     "El artículo se usa en 1 línea de receta o de kit y no puede eliminarse!",
     "El artículo se usa en %1 líneas de recetas o de kits y no puede eliminarse!"},
    {Referido::Articulo, "select count(*) from t_recetas where es_producto = 0 and id_prod = :id",
     "El artículo tiene 1 línea de kit y no puede eliminarse!",
     "El artículo tiene %1 líneas de kit y no puede eliminarse!"},
    {Referido::Articulo, "select count(distinct id_alm) from t_existencias where id_art = :id",
     "El artículo tiene existencias en 1 almacén y no puede eliminarse!",
     "El artículo tiene existencias en %1 almacenes y no puede eliminarse!"},
};

// Expands $valor in place, so "... and $valor = :id" compares the parameter's trimmed value as an
// integer. A value " 12 " trims to 12 and matches key 12. A value that is not one to nine digits
// yields null, the comparison is not true, and the row is not counted.
QString sentencia(const Referencia &ref)
{
    return QString::fromLatin1(ref.sql).replace(QLatin1String("$valor"), QLatin1String(kValorParametro));
}

} // namespace

// Runs each check of kind r in kReferencias order and stops at the first that counts anything, so
// the order picks the message. For example, a group with 2 subgroups and 3 products gets only the
// subgroup message. excepto is bound only for statements that name :excepto, which leaves out the
// assignments to the target whose key is excepto.
std::optional<QString> ServicioUsos::uso(Referido r, int id, int excepto)
{
    cat_.iniciaCatalogos();
    for (const Referencia &ref : kReferencias) {
        if (ref.referido != r)
            continue;
        const QString sql = sentencia(ref);
        fb::Query q(cat_.trCatalogos, sql);
        q.setParam(QStringLiteral("id"), id);
        if (sql.contains(QLatin1String(":excepto")))
            q.setParam(QStringLiteral("excepto"), excepto);
        q.execute();
        // A result with no row reads as 0. Checks built on rdb$database with exists give only 0 or
        // 1, so they always take the uno text.
        const qint64 n = q.next() ? q.value(0).toLongLong() : 0;
        // Closed before the next check opens another query on the same transaction.
        q.close();
        if (n <= 0)
            continue;
        // Example: 3 products in group 7 give varios with %1 = 3, while a count of 1 gives uno. A
        // check whose varios is null uses uno for any count.
        if (n == 1 || !ref.varios)
            return QString::fromUtf8(ref.uno);
        return QString::fromUtf8(ref.varios).arg(n);
    }
    return std::nullopt;
}

// Returns every check's text with $valor already expanded, in table order, with nothing bound.
QStringList ServicioUsos::sentencias()
{
    QStringList l;
    for (const Referencia &ref : kReferencias)
        l << sentencia(ref);
    return l;
}

} // namespace vendaroad
