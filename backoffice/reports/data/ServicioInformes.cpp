#include "backoffice/reports/data/ServicioInformes.h"

#include <iterator>
#include <map>
#include <stdexcept>

namespace vendaroad {

namespace {

// The headers of a range are read by date (ix_cuentas_enc_h_fecha_suc), for
// one branch and for "Todas" alike; lines, payments and options are joined
// on the first columns of their keys (branch, folio). Where lines, payments
// or options are joined, the branch range is written "e.id_sucursal + 0":
// as a plain column the engine would pass the range on to the joined table's
// key and read every line of the branches from there instead of starting
// from the headers of the dates. The detail reports join their lines with a
// left join and filter them in the where clause (the same rows as an inner
// join) so that the engine starts from the headers there too.

// Product groups (catalogue 1) by name; num_1 is the parent, 0 at the top.
const char *const kGrupos =
    "select id, descripcion, cast(coalesce(num_1, 0) as integer) as num_1 from t_catalogos "
    "where id_catalogo = 1 order by descripcion";

// The company data; the first row's name heads the reports.
const char *const kDatosGen =
    "select nombre, calle_num, colonia, ciudad, estado, tel_1, tel_2, rfc from t_datos_generales order by id";

// Tips of the paid checks with a total of the branches and dates.
const char *const kPropinas =
    "select coalesce(sum(e.propina), 0) as propinas from t_cuentas_enc_h e "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "and e.total > 0 and e.estado_actual = 'C'";

// Per payment method, the pesos paid on those checks.
const char *const kResumFP =
    "select f.id_fp, max(fp.descripcion) as descripcion, sum(f.importe_mn) as importe "
    "from t_cuentas_enc_h e "
    "join t_cuentas_fp_h f on f.id_sucursal = e.id_sucursal and f.folio = e.folio "
    "left join t_formas_pago fp on fp.id_fp = f.id_fp "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and e.total > 0 and e.estado_actual = 'C' "
    "group by f.id_fp order by f.id_fp";

// Cashier report: the rows of sp_rep_cajeros (db/README.md).
const char *const kRepCajeros =
    "select * from sp_rep_cajeros(:id_sucursal, :fecha, :desglosa_imptos)";

// Income per date, turn and tax rate of the paid checks that have a first
// payment line, and the pesos paid per method on the paid checks with a
// total above 0, from one pass over the headers and their payments: grouped
// by date, turn, tax rate and method, each check's amounts counted on its
// first payment line only (the method of that line), the payments on every
// line. ServicioInformes::ingresos adds the methods up into the report's
// rows (per date, turn and rate) and into the payment summary (per method).
// Null percentages count 0.
const char *const kRepIngresos =
    "select e.fecha, e.turno, coalesce(e.impuestos, 0) as impuestos, f.id_fp, "
    "sum(case when f.partida = 1 then 1 else 0 end) as cuentas, "
    "sum(case when f.partida = 1 then e.total end) as total, "
    "sum(case when f.partida = 1 then e.total * coalesce(e.porcent_descto, 0) / 100.00 end) as desctos, "
    "sum(case when f.partida = 1 then e.total * coalesce(e.porcent_cargo, 0) / 100.00 end) as cargos, "
    "sum(case when f.partida = 1 then coalesce(e.propina, 0) end) as propinas, "
    "sum(case when f.partida = 1 then (e.total - e.total * coalesce(e.porcent_descto, 0) / 100.00 "
    "    + e.total * coalesce(e.porcent_cargo, 0) / 100.00) / (1 + coalesce(e.impuestos, 0) / 100.00) end) as subtot, "
    "sum(case when f.partida = 1 then (e.total - e.total * coalesce(e.porcent_descto, 0) / 100.00 "
    "    + e.total * coalesce(e.porcent_cargo, 0) / 100.00) / (1 + coalesce(e.impuestos, 0) / 100.00) "
    "    * coalesce(e.impuestos, 0) / 100.00 end) as imptos, "
    "sum(case when e.total > 0 then 1 else 0 end) as pagos, "
    "sum(case when e.total > 0 then f.importe_mn end) as pagado "
    "from t_cuentas_enc_h e "
    "join t_cuentas_fp_h f on f.id_sucursal = e.id_sucursal and f.folio = e.folio "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'C' "
    "group by e.fecha, e.turno, coalesce(e.impuestos, 0), f.id_fp order by 1, 2, 3, 4";

// The payment methods' names.
const char *const kFormasPago = "select id_fp, descripcion from t_formas_pago";

// Every check of the range with its payments: the check's amounts only on
// the row of its payment line 1. A check without payments has one row whose
// line counts as 0, so its amounts are 0 (a cancelled check adds nothing to
// the cashier's totals). A payment is the pesos it applied to the check
// (importe_mn), as in the front's report and the payment summary: cash
// handed over above the amount due was change, not income.
const char *const kCtasDia =
    "select e.id_sucursal, e.fecha, e.turno, e.folio, e.estado_actual, e.mesa, coalesce(e.id_cliente, 0) as id_cliente, "
    "e.cliente, e.id_cajero, e.cajero, e.id_mesero, e.mesero, "
    "case when coalesce(f.partida, 0) = 1 then e.total else 0 end as total, "
    "case when coalesce(f.partida, 0) = 1 then coalesce(e.propina, 0) else 0 end as propina, "
    "case when coalesce(f.partida, 0) = 1 then e.total * coalesce(e.porcent_descto, 0) / 100.000 else 0 end as descto, "
    "case when coalesce(f.partida, 0) = 1 then e.total * coalesce(e.porcent_cargo, 0) / 100.000 else 0 end as cargo, "
    "f.partida, f.id_fp, fp.descripcion, f.observaciones, f.importe_mn as importe "
    "from t_cuentas_enc_h e "
    "left join t_cuentas_fp_h f on f.id_sucursal = e.id_sucursal and f.folio = e.folio "
    "left join t_formas_pago fp on fp.id_fp = f.id_fp "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "order by e.fecha, e.turno, e.id_cajero, e.id_sucursal, e.folio, f.partida";

// The checks of the range with their lines still on the check.
const char *const kCtasDet =
    "select e.id_sucursal, e.folio, e.fecha, e.mesa, e.id_cajero, e.cajero, e.id_mesero, e.mesero, e.comensales, "
    "e.total, coalesce(e.propina, 0) as propina, e.estado_actual, "
    "e.total * coalesce(e.porcent_descto, 0) / 100.00 as descto, "
    "e.total * coalesce(e.porcent_cargo, 0) / 100.00 as cargo, "
    "d.comanda, d.partida, d.id_producto, p.descripcion, d.precio, d.cantidad, d.importe, d.hora_captura "
    "from t_cuentas_enc_h e "
    "left join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "left join t_productos p on p.id_producto = d.id_producto "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and d.cantidad > 0 "
    "order by e.id_sucursal, e.folio, d.comanda, d.partida";

// The option texts of every line of the range's checks.
const char *const kCtasDetOp =
    "select o.id_sucursal, o.folio, o.comanda, o.partida, o.descripcion "
    "from t_cuentas_enc_h e "
    "left join t_cuentas_det_op_h o on o.id_sucursal = e.id_sucursal and o.folio = e.folio "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and o.folio is not null "
    "order by e.id_sucursal, e.folio, o.comanda, o.partida, o.consecutivo";

// Paid checks per waiter; each header is one (branch, folio).
const char *const kVtasMese =
    "select e.id_mesero, e.mesero, count(*) as cuentas, sum(coalesce(e.comensales, 0)) as comensales, "
    "sum(e.total) as subtotal, "
    "sum(e.total * coalesce(e.porcent_descto, 0) / 100.00) as descuentos, "
    "sum(e.total * coalesce(e.porcent_cargo, 0) / 100.00) as cargos, "
    "sum(coalesce(e.propina, 0)) as propina "
    "from t_cuentas_enc_h e "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'C' "
    "group by e.id_mesero, e.mesero order by 5 desc, 8 desc";

// Cancelled checks with the branch's name and the reason (catalogue 10).
const char *const kCtasCancel =
    "select e.id_sucursal, s.descripcion as sucursal, e.id_cajero, e.cajero, e.fecha, e.folio, e.mesa, e.total, "
    "e.id_mesero, e.mesero, e.id_motivo_cancelacion, m.descripcion as motivo, "
    "e.id_autoriza_cancelacion, e.autoriza_cancelacion "
    "from t_cuentas_enc_h e "
    "left join t_sucursales s on s.id_sucursal = e.id_sucursal "
    "left join t_catalogos m on m.id_catalogo = 10 and m.id = e.id_motivo_cancelacion "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'X' "
    "order by e.id_sucursal, e.id_cajero, e.fecha, e.folio";

// Cash movements of the branches and dates with their kind (catalogue 14).
const char *const kMovCaja =
    "select m.id_sucursal, m.fecha, m.turno, m.folio, m.hora, m.id_mov, c.descripcion, m.importe, "
    "case when m.importe > 0 then m.importe else 0 end as entradas, "
    "case when m.importe < 0 then m.importe else 0 end as salidas, "
    "m.id_cajero, m.cajero, m.id_autoriza, m.autoriza, m.referencia "
    "from t_mov_caja_h m "
    "left join t_catalogos c on c.id_catalogo = 14 and c.id = m.id_mov "
    "where m.id_sucursal between :id_suc_ini and :id_suc_fin and m.fecha between :fecha_ini and :fecha_fin "
    "order by m.folio, m.id_sucursal";

// Checks with a customer, with their products as one text.
const char *const kCtasCte =
    "select e.id_sucursal, e.fecha, e.hora_inicio, e.turno, e.id_mesero, e.mesero, e.folio, e.estado_actual, "
    "e.id_cliente, e.cliente, "
    "coalesce(nullif(trim(c.calle_num), ''), 'N/A') || ' ' || coalesce(c.colonia, '') as domicilio, "
    "e.total as subtotal, e.total * coalesce(e.porcent_descto, 0) / 100 as descto, "
    "e.total - e.total * coalesce(e.porcent_descto, 0) / 100 as total, e.observaciones, "
    "(select s_productos from sp_prod_folio(e.id_sucursal, e.folio)) as productos "
    "from t_cuentas_enc_h e "
    "join t_clientes c on c.id_cliente = e.id_cliente "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "order by e.fecha, e.turno, e.id_cajero, e.id_sucursal, e.folio";

// Checks with a customer, with their payment methods as one text.
const char *const kCtasCteFP =
    "select e.id_sucursal, e.fecha, e.hora_inicio, e.turno, e.id_mesero, e.mesero, e.folio, e.estado_actual, "
    "e.id_cliente, e.cliente, "
    "coalesce(nullif(trim(c.calle_num), ''), 'N/A') || ' ' || coalesce(c.colonia, '') as domicilio, "
    "e.total as subtotal, e.total * coalesce(e.porcent_descto, 0) / 100 as descto, "
    "e.total * coalesce(e.porcent_cargo, 0) / 100 as cargo, "
    "e.total - e.total * coalesce(e.porcent_descto, 0) / 100 + e.total * coalesce(e.porcent_cargo, 0) / 100 as total, "
    "e.observaciones, "
    "(select s_formas_pago from sp_fp_folio(e.id_sucursal, e.folio)) as forma_pago "
    "from t_cuentas_enc_h e "
    "join t_clientes c on c.id_cliente = e.id_cliente "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "order by e.fecha, e.turno, e.id_cajero, e.id_sucursal, e.folio";

// The group filter of the product reports: :filtro 0 none, 1 the product's
// own group, 2 the top group above it.
#define VD_FILTRO_GRUPO \
    "where (:filtro = 0 or (:filtro = 1 and p.id_grupo = :id_grupo) or (:filtro = 2 and vpg.id_grupo = :id_grupo)) "

// Lines still on the paid checks, summed per product, price and cost in
// the database; groups and names are joined to the sums only.
const char *const kProdVend =
    "select a.id_producto, p.descripcion as producto, p.id_grupo as id_subgrupo, sg.descripcion as subgrupo, "
    "a.precio, a.costo, vpg.id_grupo, vpg.grupo, "
    "case when a.costo = 0 then 0 else (a.precio / a.costo - 1) * 100.00 end as utilidad, "
    "a.cantidad, a.importe, a.importe - a.costo * a.cantidad as util "
    "from (select d.id_producto, d.precio, coalesce(d.costo, 0) as costo, "
    "             sum(d.cantidad) as cantidad, sum(d.importe) as importe "
    "        from t_cuentas_enc_h e "
    "        join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "       where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "         and e.estado_actual = 'C' and d.cantidad > 0 "
    "       group by d.id_producto, d.precio, coalesce(d.costo, 0)) a "
    "left join t_productos p on p.id_producto = a.id_producto "
    "left join t_catalogos sg on sg.id_catalogo = 1 and sg.id = p.id_grupo "
    "left join v_prod_gpo_padre vpg on vpg.id_producto = a.id_producto "
    VD_FILTRO_GRUPO
    "order by vpg.id_grupo, p.id_grupo, a.cantidad desc, a.id_producto";

// The same lines per waiter of the check, product and price.
const char *const kProdMese =
    "select a.id_mesero, a.mesero, a.id_producto, p.descripcion as producto, a.precio, "
    "p.id_grupo as id_subgrupo, sg.descripcion as subgrupo, vpg.id_grupo, vpg.grupo, a.cantidad, a.importe "
    "from (select e.id_mesero, e.mesero, d.id_producto, d.precio, sum(d.cantidad) as cantidad, sum(d.importe) as importe "
    "        from t_cuentas_enc_h e "
    "        join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "       where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "         and e.estado_actual = 'C' and d.cantidad > 0 "
    "       group by e.id_mesero, e.mesero, d.id_producto, d.precio) a "
    "left join t_productos p on p.id_producto = a.id_producto "
    "left join t_catalogos sg on sg.id_catalogo = 1 and sg.id = p.id_grupo "
    "left join v_prod_gpo_padre vpg on vpg.id_producto = a.id_producto "
    VD_FILTRO_GRUPO
    "order by vpg.id_grupo, p.id_grupo, p.descripcion, a.precio, a.cantidad desc, a.id_mesero";

// The same lines per work area of the check (catalogue 9), product and price.
const char *const kProdArea =
    "select a.id_area, ar.descripcion as area, a.id_producto, p.descripcion as producto, a.precio, "
    "p.id_grupo as id_subgrupo, sg.descripcion as subgrupo, vpg.id_grupo, vpg.grupo, a.cantidad, a.importe "
    "from (select e.id_area, d.id_producto, d.precio, sum(d.cantidad) as cantidad, sum(d.importe) as importe "
    "        from t_cuentas_enc_h e "
    "        join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "       where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "         and e.estado_actual = 'C' and d.cantidad > 0 "
    "       group by e.id_area, d.id_producto, d.precio) a "
    "left join t_catalogos ar on ar.id_catalogo = 9 and ar.id = a.id_area "
    "left join t_productos p on p.id_producto = a.id_producto "
    "left join t_catalogos sg on sg.id_catalogo = 1 and sg.id = p.id_grupo "
    "left join v_prod_gpo_padre vpg on vpg.id_producto = a.id_producto "
    VD_FILTRO_GRUPO
    "order by a.id_area, vpg.id_grupo, p.id_grupo, a.cantidad desc, a.id_producto";

// Courtesy lines (price 0, not cancelled) of any check of the range.
const char *const kProdCort =
    "select e.id_sucursal, s.descripcion as sucursal, e.fecha, e.folio, d.id_producto, p.descripcion as producto, "
    "d.cantidad, d.id_mesero, d.mesero, d.id_autoriza_cancelacion, d.autoriza_cancelacion "
    "from t_cuentas_enc_h e "
    "left join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "left join t_sucursales s on s.id_sucursal = e.id_sucursal "
    "left join t_productos p on p.id_producto = d.id_producto "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and d.precio = 0 and d.cantidad > 0 and coalesce(d.estado_actual, '') <> 'X' "
    "order by e.id_sucursal, e.fecha, e.folio, d.comanda, d.partida";

// Lines with a cancelled quantity, cancelled or live.
const char *const kProdCancel =
    "select e.id_sucursal, s.descripcion as sucursal, e.fecha, e.folio, d.id_producto, p.descripcion as producto, "
    "d.cantidad_cancelada, d.id_mesero, d.mesero, d.id_autoriza_cancelacion, d.autoriza_cancelacion "
    "from t_cuentas_enc_h e "
    "left join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "left join t_sucursales s on s.id_sucursal = e.id_sucursal "
    "left join t_productos p on p.id_producto = d.id_producto "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and d.cantidad_cancelada > 0 and d.estado_actual in ('X', 'P') "
    "order by e.id_sucursal, e.fecha, e.folio, d.comanda, d.partida";

// Paid lines per waiter of the check and product group.
const char *const kProdMeseG =
    "select a.id_mesero, a.mesero, a.id_subgrupo, sg.descripcion as subgrupo, g.id_grupo, g.grupo, "
    "a.cantidad, a.importe "
    "from (select e.id_mesero, e.mesero, p.id_grupo as id_subgrupo, sum(d.cantidad) as cantidad, "
    "             sum(d.importe) as importe "
    "        from t_cuentas_enc_h e "
    "        join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "        left join t_productos p on p.id_producto = d.id_producto "
    "       where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "         and e.estado_actual = 'C' and d.cantidad > 0 "
    "       group by e.id_mesero, e.mesero, p.id_grupo) a "
    "left join t_catalogos sg on sg.id_catalogo = 1 and sg.id = a.id_subgrupo "
    "left join (select distinct pr.id_grupo as id_subgrupo, v.id_grupo, v.grupo "
    "             from t_productos pr join v_prod_gpo_padre v on v.id_producto = pr.id_producto) g "
    "       on g.id_subgrupo = a.id_subgrupo "
    "where (:filtro = 0 or (:filtro = 1 and a.id_subgrupo = :id_grupo) or (:filtro = 2 and g.id_grupo = :id_grupo)) "
    "order by g.id_grupo, a.id_subgrupo, sg.descripcion, a.cantidad desc, a.id_mesero";

#undef VD_FILTRO_GRUPO

const char *sqlDe(Variante v)
{
    switch (v) {
    case Variante::Cajeros: return kRepCajeros;
    case Variante::Ingresos: return kRepIngresos;
    case Variante::CtasDia: return kCtasDia;
    case Variante::CtasDet: return kCtasDet;
    case Variante::VtasMese: return kVtasMese;
    case Variante::CtasCancel: return kCtasCancel;
    case Variante::MovCaja: return kMovCaja;
    case Variante::CtasCte: return kCtasCte;
    case Variante::CtasCteFP: return kCtasCteFP;
    case Variante::ProdVend: return kProdVend;
    case Variante::ProdMese: return kProdMese;
    case Variante::ProdArea: return kProdArea;
    case Variante::ProdCort: return kProdCort;
    case Variante::ProdCancel: return kProdCancel;
    case Variante::ProdMeseG: return kProdMeseG;
    }
    return kRepCajeros;
}

bool tieneFiltro(Variante v)
{
    return v == Variante::ProdVend || v == Variante::ProdMese || v == Variante::ProdArea || v == Variante::ProdMeseG;
}

void bindRango(fb::Query &q, const Rango &r)
{
    q.setParam(QStringLiteral("fecha_ini"), r.desde);
    q.setParam(QStringLiteral("fecha_fin"), r.hasta);
    q.setParam(QStringLiteral("id_suc_ini"), r.sucIni);
    q.setParam(QStringLiteral("id_suc_fin"), r.sucFin);
}

constexpr qint64 kCadaAvance = 500;

} // namespace

QString sqlInforme(Variante v)
{
    return QString::fromLatin1(sqlDe(v));
}

QStringList sqlAuxiliares()
{
    return {QString::fromLatin1(kGrupos),  QString::fromLatin1(kDatosGen),  QString::fromLatin1(kPropinas),
            QString::fromLatin1(kResumFP), QString::fromLatin1(kCtasDetOp), QString::fromLatin1(kFormasPago)};
}

QVariant Filas::valor(std::size_t fila, const QString &columna) const
{
    const int i = indice(columna);
    if (i < 0)
        throw std::out_of_range("columna desconocida: " + columna.toStdString());
    return filas.at(fila).value(i);
}

plat::Moneda Filas::moneda(std::size_t fila, const QString &columna) const
{
    return plat::Moneda::desdeVariant(valor(fila, columna));
}

plat::Cantidad Filas::cantidad(std::size_t fila, const QString &columna) const
{
    return plat::Cantidad::desdeVariant(valor(fila, columna));
}

plat::Moneda Filas::suma(const QString &columna) const
{
    plat::Moneda s;
    for (std::size_t i = 0; i < filas.size(); ++i)
        s += moneda(i, columna);
    return s;
}

plat::Cantidad Filas::sumaCantidad(const QString &columna) const
{
    qint64 s = 0;
    for (std::size_t i = 0; i < filas.size(); ++i)
        s += cantidad(i, columna).escalado();
    return plat::Cantidad::desdeEscalado(s);
}

std::vector<std::pair<int, QString>> ServicioInformes::sucursales()
{
    return dm_.sucursales();
}

std::vector<GrupoProducto> ServicioInformes::grupos()
{
    dm_.conecta();
    std::vector<GrupoProducto> r;
    fb::Query q(dm_.trInformes, QString::fromLatin1(kGrupos));
    q.execute();
    while (q.next())
        r.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion")),
                     q.integer(QStringLiteral("num_1"))});
    q.close();
    dm_.trInformes.commit();
    return r;
}

QString ServicioInformes::empresa()
{
    dm_.conecta();
    const QVector<QVariant> fila = fb::selectOne(dm_.trInformes, QString::fromLatin1(kDatosGen));
    dm_.trInformes.commit();
    return fila.isEmpty() ? QString() : fila.value(0).toString();
}

plat::Moneda ServicioInformes::propinas(const Rango &r)
{
    dm_.conecta();
    fb::Query q(dm_.trInformes, QString::fromLatin1(kPropinas));
    bindRango(q, r);
    q.execute();
    plat::Moneda m;
    if (q.next())
        m = plat::Moneda::desdeVariant(q.value(QStringLiteral("propinas")));
    q.close();
    dm_.trInformes.commit();
    return m;
}

std::vector<SumaFormaPago> ServicioInformes::sumasFormasPago(const Rango &r)
{
    dm_.conecta();
    fb::Query q(dm_.trInformes, QString::fromLatin1(kResumFP));
    bindRango(q, r);
    q.execute();
    std::vector<SumaFormaPago> v;
    while (q.next())
        v.push_back({q.integer(QStringLiteral("id_fp")), q.text(QStringLiteral("descripcion")),
                     plat::Moneda::desdeVariant(q.value(QStringLiteral("importe")))});
    q.close();
    dm_.trInformes.commit();
    return v;
}

std::optional<Filas> ServicioInformes::filas(const Consulta &c, const Avance &avance)
{
    if (c.variante == Variante::Ingresos) {
        std::optional<Ingresos> i = ingresos(c.rango, avance);
        if (!i)
            return std::nullopt;
        return std::move(i->filas);
    }
    dm_.conecta();
    fb::Query q(dm_.trInformes, QString::fromLatin1(sqlDe(c.variante)));
    if (c.variante == Variante::Cajeros) {
        q.bind({{QStringLiteral("id_sucursal"), c.rango.sucIni},
                {QStringLiteral("fecha"), c.rango.desde},
                {QStringLiteral("desglosa_imptos"), c.desglosaImptos ? 1 : 0}});
    } else {
        bindRango(q, c.rango);
        if (tieneFiltro(c.variante)) {
            q.setParam(QStringLiteral("filtro"), int(c.filtro));
            q.setParam(QStringLiteral("id_grupo"), c.idGrupo);
        }
    }
    q.execute();
    Filas f;
    for (int i = 0; i < q.columnCount(); ++i)
        f.columnas << q.columnName(i).toLower();
    bool seguir = true;
    while (seguir && q.next()) {
        f.filas.push_back(q.row());
        if (avance && f.filas.size() % kCadaAvance == 0)
            seguir = avance(qint64(f.filas.size()));
    }
    q.close();
    dm_.trInformes.commit();
    if (!seguir)
        return std::nullopt;
    return f;
}

std::optional<std::map<LlaveLinea, QStringList>> ServicioInformes::opciones(const Rango &r, const Avance &avance)
{
    dm_.conecta();
    fb::Query q(dm_.trInformes, QString::fromLatin1(kCtasDetOp));
    bindRango(q, r);
    q.execute();
    std::map<LlaveLinea, QStringList> m;
    qint64 n = 0;
    bool seguir = true;
    while (seguir && q.next()) {
        m[{q.integer(QStringLiteral("id_sucursal")), q.integer(QStringLiteral("folio")),
           q.integer(QStringLiteral("comanda")), q.integer(QStringLiteral("partida"))}]
            << q.text(QStringLiteral("descripcion"));
        if (avance && ++n % kCadaAvance == 0)
            seguir = avance(n);
    }
    q.close();
    dm_.trInformes.commit();
    if (!seguir)
        return std::nullopt;
    return m;
}

std::optional<Ingresos> ServicioInformes::ingresos(const Rango &r, const Avance &avance)
{
    dm_.conecta();
    fb::Query q(dm_.trInformes, QString::fromLatin1(kRepIngresos));
    bindRango(q, r);
    q.execute();
    const int fecha = q.columnIndex(QStringLiteral("fecha")), turno = q.columnIndex(QStringLiteral("turno")),
              impuestos = q.columnIndex(QStringLiteral("impuestos")), idFp = q.columnIndex(QStringLiteral("id_fp")),
              cuentas = q.columnIndex(QStringLiteral("cuentas")), pagos = q.columnIndex(QStringLiteral("pagos")),
              pagado = q.columnIndex(QStringLiteral("pagado"));
    const char *const importes[] = {"total", "desctos", "cargos", "propinas", "subtot", "imptos"};
    int columnaImporte[std::size(importes)];
    for (std::size_t k = 0; k < std::size(importes); ++k)
        columnaImporte[k] = q.columnIndex(QString::fromLatin1(importes[k]));

    Ingresos ing;
    ing.filas.columnas = {QStringLiteral("fecha"), QStringLiteral("turno"), QStringLiteral("impuestos")};
    for (const char *c : importes)
        ing.filas.columnas << QString::fromLatin1(c);
    // The rows come by date, turn and rate, then method: the methods of one
    // (date, turn, rate) are added up into one row of the report.
    struct Renglon {
        QVariant fecha, turno, impuestos;
        plat::Moneda sumas[std::size(importes)];
    };
    std::optional<Renglon> actual;
    const auto cierraRenglon = [&] {
        if (!actual)
            return;
        QVector<QVariant> fila{actual->fecha, actual->turno, actual->impuestos};
        for (const plat::Moneda &m : actual->sumas)
            fila << m.aVariant();
        ing.filas.filas.push_back(std::move(fila));
        actual.reset();
    };
    std::map<int, plat::Moneda> porForma; // method -> pesos paid
    qint64 n = 0;
    bool seguir = true;
    while (seguir && q.next()) {
        if (q.value(pagos).toLongLong() > 0)
            porForma[q.value(idFp).toInt()] += plat::Moneda::desdeVariant(q.value(pagado));
        if (q.value(cuentas).toLongLong() > 0) {
            if (actual && (actual->fecha != q.value(fecha) || actual->turno != q.value(turno) ||
                           actual->impuestos != q.value(impuestos)))
                cierraRenglon();
            if (!actual)
                actual = Renglon{q.value(fecha), q.value(turno), q.value(impuestos), {}};
            for (std::size_t k = 0; k < std::size(importes); ++k)
                actual->sumas[k] += plat::Moneda::desdeVariant(q.value(columnaImporte[k]));
        }
        if (avance && ++n % kCadaAvance == 0)
            seguir = avance(n);
    }
    q.close();
    cierraRenglon();
    if (!seguir) {
        dm_.trInformes.commit();
        return std::nullopt;
    }
    std::map<int, QString> nombres;
    fb::Query fp(dm_.trInformes, QString::fromLatin1(kFormasPago));
    fp.execute();
    while (fp.next())
        nombres[fp.value(0).toInt()] = fp.value(1).toString();
    fp.close();
    dm_.trInformes.commit();
    for (const auto &[id, importe] : porForma)
        ing.formas.push_back({id, nombres.count(id) ? nombres.at(id) : QString(), importe});
    return ing;
}

void ServicioInformes::cierra()
{
    if (dm_.trInformes.active())
        dm_.trInformes.commit();
}

} // namespace vendaroad
