// The cashier reports' reads: fixed statements with bound values on
// trConsultas, each result read whole and closed.
#include "pos/cashier/reports/ServicioInformesCaja.h"

#include "pos/shell/data/Tdm.h"

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// Every check of the branch, date and turn with its payments and their
// methods: one row per payment, one row with null payment columns for a
// check without payments; by cashier, folio and payment line.
const QString kCuentasDia = QStringLiteral(
    "select e.folio, e.estado_actual, e.mesa, e.id_cliente, e.cliente, e.id_cajero, e.cajero, e.id_mesero, "
    " e.mesero, e.total, e.propina, e.porcent_descto, e.porcent_cargo, f.partida, f.id_fp, p.descripcion, "
    " f.importe_mn, f.observaciones "
    "from t_cuentas_enc e "
    "left join t_cuentas_fp f on f.id_sucursal = e.id_sucursal and f.folio = e.folio "
    "left join t_formas_pago p on p.id_fp = f.id_fp "
    "where e.id_sucursal = :id_sucursal and e.fecha = :fecha and e.turno = :turno "
    "order by e.id_cajero, e.folio, f.partida");

// The branch's cash movements of the date and turn with their kind
// (catalogue 14), by folio.
const QString kMovCaja = QStringLiteral(
    "select m.folio, m.hora, m.id_mov, c.descripcion, m.importe, m.cajero, m.autoriza, m.referencia "
    "from t_mov_caja m "
    "left join t_catalogos c on c.id_catalogo = 14 and c.id = m.id_mov "
    "where m.id_sucursal = :sucursal and m.fecha = :fecha and m.turno = :turno "
    "order by m.folio");

// The waiters found in the branch's live checks, lowest and highest.
const QString kRangoMeseros = QStringLiteral(
    "select min(id_mesero), max(id_mesero) from t_cuentas_enc where id_sucursal = :id_sucursal");

const QString kPropinas = QStringLiteral(
    "select s_id_mesero, s_mesero, s_folio, s_mesa, s_comensales, s_total, s_propina "
    "from sp_rep_meseros(:id_sucursal, :turno, :mesero_ini, :mesero_fin)");

const QString kPool = QStringLiteral(
    "select s_id_mesero, s_mesero, s_total, s_pool from sp_pool(:id_sucursal, :turno, :mesero_ini, :mesero_fin)");

// The products-sold rows come from a stored procedure bounded by date and turn range; its columns
// are read by position, so the select order must match the reads in productosVendidos.
const QString kProdVendidos = QStringLiteral(
    "select s_id_producto, s_descripcion, s_id_grupo, s_grupo, s_id_area, s_area, s_cantidad, s_importe "
    "from sp_prod_vendidos(:id_sucursal, :fecha, :turno_ini, :turno_fin)");

// Options marked for the cut (catalogue 5, num_1 = 1) on lines still on
// the paid checks of the date within the turns, summed by option.
const QString kOpsCorte = QStringLiteral(
    "select o.id_opcion, c.descripcion, sum(o.cantidad) as cantidad "
    "from t_cuentas_det_op o "
    "join t_catalogos c on c.id_catalogo = 5 and c.id = o.id_opcion and c.num_1 = 1 "
    "join t_cuentas_det d on d.id_sucursal = o.id_sucursal and d.folio = o.folio and d.comanda = o.comanda "
    " and d.partida = o.partida "
    "join t_cuentas_enc e on e.id_sucursal = o.id_sucursal and e.folio = o.folio "
    "where o.id_sucursal = :id_sucursal and o.cantidad > 0 and d.estado_actual <> 'X' and e.estado_actual = 'C' "
    " and e.fecha = :fecha and e.turno between :turno_ini and :turno_fin "
    "group by o.id_opcion, c.descripcion "
    "order by 2");

// Reads the options view grouped by option and product; this statement binds no date, so only
// branch, turn range and option range limit the rows.
const QString kOpcionesCtas = QStringLiteral(
    "select id_opcion, opcion, producto, sum(cantidad) as cantidad from v_opciones_ctas "
    "where id_sucursal = :id_sucursal and turno between :turno_ini and :turno_fin "
    " and id_opcion between :opcion_ini and :opcion_fin "
    "group by id_opcion, opcion, producto "
    "order by id_opcion, producto");

// The rows of one statement read whole; the cursor is closed before return.
std::vector<QVector<QVariant>> filas(fb::Transaction &tr, const QString &sql,
                                     std::initializer_list<std::pair<QString, QVariant>> params)
{
    // Binds the named parameters, runs the statement, fetches every row and closes the cursor
    // before returning, so no open result is left on the shared query transaction between reports.
    fb::Query q(tr, sql);
    q.bind(params);
    q.execute();
    auto out = q.fetchAll();
    q.close();
    return out;
}

QString texto(const QVariant &v)
{
    // A null column becomes an empty string instead of whatever toString gives for a null variant.
    return v.isNull() ? QString() : v.toString();
}

// A percentage column: null counts 0.
Cantidad porciento(const QVariant &v)
{
    // Used for the discount and surcharge percentages, which are applied to the check total in
    // cuentasDia.
    return Cantidad::desdeVariant(v);
}

} // namespace

// Each row's columns are read by position in the select list of kCuentasDia, so the statement and
// this loop change together.
std::vector<FilaCuentaDia> ServicioInformesCaja::cuentasDia(int sucursal, const QDate &fecha, int turno)
{
    std::vector<FilaCuentaDia> out;
    for (const auto &r : filas(dm_.trConsultas, kCuentasDia,
                               {{"id_sucursal", sucursal}, {"fecha", fecha}, {"turno", turno}})) {
        FilaCuentaDia f;
        f.folio = r[0].toInt();
        f.estado = texto(r[1]);
        f.mesa = texto(r[2]);
        f.idCliente = r[3].toInt();
        f.cliente = texto(r[4]);
        f.idCajero = r[5].toInt();
        f.cajero = texto(r[6]);
        f.idMesero = r[7].toInt();
        f.mesero = texto(r[8]);
        // A check without payments has a null payment line, which toInt turns into 0.
        f.partida = r[13].toInt();
        if (f.partida == 1) {
            f.total = Moneda::desdeVariant(r[9]);
            f.propina = Moneda::desdeVariant(r[10]);
            // The discount and surcharge are money amounts derived from the total, for example a
            // 10 percent discount on a total of 250 gives 25.
            f.descto = f.total.porcentaje(porciento(r[11]));
            f.cargo = f.total.porcentaje(porciento(r[12]));
        }
        // Null payment columns on a check without payments give method 0, an empty method name and
        // an amount read from null.
        f.idFp = r[14].toInt();
        f.formaPago = texto(r[15]);
        f.importe = Moneda::desdeVariant(r[16]);
        f.referencia = texto(r[17]);
        out.push_back(f);
    }
    return out;
}

std::vector<FilaMovCaja> ServicioInformesCaja::movimientosCaja(int sucursal, const QDate &fecha, int turno)
{
    std::vector<FilaMovCaja> out;
    // The parameter is named "sucursal" here, matching :sucursal in kMovCaja, while the other
    // statements bind "id_sucursal".
    for (const auto &r : filas(dm_.trConsultas, kMovCaja, {{"sucursal", sucursal}, {"fecha", fecha}, {"turno", turno}})) {
        FilaMovCaja f;
        f.folio = r[0].toInt();
        f.hora = r[1].toTime();
        f.idMov = r[2].toInt();
        f.descripcion = texto(r[3]);
        f.importe = Moneda::desdeVariant(r[4]);
        f.cajero = texto(r[5]);
        f.autoriza = texto(r[6]);
        f.referencia = texto(r[7]);
        out.push_back(f);
    }
    return out;
}

std::optional<std::pair<int, int>> ServicioInformesCaja::rangoMeseros(int sucursal)
{
    // The min and max aggregate yields one row even when the branch has no checks; then both
    // columns are null.
    const auto r = filas(dm_.trConsultas, kRangoMeseros, {{"id_sucursal", sucursal}});
    // Tests only the minimum, since with no checks both columns are null together.
    if (r.empty() || r[0][0].isNull())
        return std::nullopt;
    return std::make_pair(r[0][0].toInt(), r[0][1].toInt());
}

// Rows follow the stored procedure's output order, one per check of each waiter within the range.
std::vector<FilaPropina> ServicioInformesCaja::propinas(int sucursal, int turno, int meseroIni, int meseroFin)
{
    std::vector<FilaPropina> out;
    for (const auto &r : filas(dm_.trConsultas, kPropinas,
                               {{"id_sucursal", sucursal}, {"turno", turno}, {"mesero_ini", meseroIni},
                                {"mesero_fin", meseroFin}})) {
        FilaPropina f;
        f.idMesero = r[0].toInt();
        f.mesero = texto(r[1]);
        f.folio = r[2].toInt();
        f.mesa = texto(r[3]);
        f.comensales = r[4].toInt();
        f.total = Moneda::desdeVariant(r[5]);
        f.propina = Moneda::desdeVariant(r[6]);
        out.push_back(f);
    }
    return out;
}

// One row per waiter in the range with the waiter's total and share of the pool, read by position
// from the procedure's output.
std::vector<FilaPool> ServicioInformesCaja::pool(int sucursal, int turno, int meseroIni, int meseroFin)
{
    std::vector<FilaPool> out;
    for (const auto &r : filas(dm_.trConsultas, kPool,
                               {{"id_sucursal", sucursal}, {"turno", turno}, {"mesero_ini", meseroIni},
                                {"mesero_fin", meseroFin}})) {
        FilaPool f;
        f.idMesero = r[0].toInt();
        f.mesero = texto(r[1]);
        f.total = Moneda::desdeVariant(r[2]);
        f.pool = Moneda::desdeVariant(r[3]);
        out.push_back(f);
    }
    return out;
}

std::vector<FilaProductoVendido> ServicioInformesCaja::productosVendidos(int sucursal, const QDate &fecha, int turnoIni,
                                                                        int turnoFin)
{
    std::vector<FilaProductoVendido> out;
    for (const auto &r : filas(dm_.trConsultas, kProdVendidos,
                               {{"id_sucursal", sucursal}, {"fecha", fecha}, {"turno_ini", turnoIni},
                                {"turno_fin", turnoFin}})) {
        FilaProductoVendido f;
        f.idProducto = r[0].toInt();
        f.descripcion = texto(r[1]);
        f.idGpo = r[2].toInt();
        f.gpo = texto(r[3]);
        f.idArea = r[4].toInt();
        f.area = texto(r[5]);
        f.cantidad = Cantidad::desdeVariant(r[6]);
        f.importe = Moneda::desdeVariant(r[7]);
        out.push_back(f);
    }
    return out;
}

// The producto field is left unset, since this statement sums by option only and has no product
// column.
std::vector<FilaOpcion> ServicioInformesCaja::opcionesCorte(int sucursal, const QDate &fecha, int turnoIni,
                                                            int turnoFin)
{
    std::vector<FilaOpcion> out;
    for (const auto &r : filas(dm_.trConsultas, kOpsCorte,
                               {{"id_sucursal", sucursal}, {"fecha", fecha}, {"turno_ini", turnoIni},
                                {"turno_fin", turnoFin}})) {
        FilaOpcion f;
        f.idOpcion = r[0].toInt();
        f.opcion = texto(r[1]);
        f.cantidad = Cantidad::desdeVariant(r[2]);
        out.push_back(f);
    }
    return out;
}

// Each row is one option and product pair with its summed quantity, ordered by option and then
// product.
std::vector<FilaOpcion> ServicioInformesCaja::opcionesCuentas(int sucursal, int turnoIni, int turnoFin, int opcionIni,
                                                              int opcionFin)
{
    std::vector<FilaOpcion> out;
    for (const auto &r : filas(dm_.trConsultas, kOpcionesCtas,
                               {{"id_sucursal", sucursal}, {"turno_ini", turnoIni}, {"turno_fin", turnoFin},
                                {"opcion_ini", opcionIni}, {"opcion_fin", opcionFin}})) {
        FilaOpcion f;
        f.idOpcion = r[0].toInt();
        f.opcion = texto(r[1]);
        f.producto = texto(r[2]);
        // The quantity is the sum over the view's rows for that option and product pair.
        f.cantidad = Cantidad::desdeVariant(r[3]);
        out.push_back(f);
    }
    return out;
}

} // namespace vendaro
