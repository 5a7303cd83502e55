/*
 * Reads and writes checks for cancelling, moving and reprinting their lines. It can read a header,
 * the cancellation reasons, a single line or a table's open check; cancel a whole check or part of
 * a line; move part of a line to an open check or to a new one; change a check's data, renaming or
 * merging its table; and list a kitchen order's lines with their options. Every write method first
 * calls dm_.recobraCuenta on the source folio, then runs its statements in a UnidadTrabajo on
 * trCaptura. It calls confirma only when each guarded update changed exactly one row. Reads use
 * trFlash, trConsultas or trCaptura, and every statement text is a constant listed by sentencias.
 */
#include "pos/checks/data/ServicioCancela.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// encabezado reads the row by position, so the twelve columns must stay in this order (folio is
// index 0, observaciones index 11).
const char *const kEncabezado =
    "select folio, mesa, estado_actual, impresa, total, id_cliente, cliente, id_mesero, mesero, comensales, "
    " id_area, observaciones from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio";

// The productos argument is bound to num_2 as 1 or 0, which picks the product-line reasons or the
// whole-check ones. num_1 becomes the reason's flag, true only when it is 1.
const char *const kMotivos =
    "select id, descripcion, num_1 from t_catalogos where id_catalogo = 10 and num_2 = :productos order by id";

// With the left join, a line whose product row is missing is still found, with a null description.
// The row is read by position: comanda at 0 through estado_actual at 12.
const char *const kLinea =
    "select d.comanda, d.partida, d.id_producto, p.descripcion, d.cantidad, d.precio, d.importe, d.id_mesero, "
    " d.mesero, d.id_lugar_impresion, d.tiempo, d.nota, d.estado_actual "
    "from t_cuentas_det d left join t_productos p on p.id_producto = d.id_producto "
    "where d.id_sucursal = :sucursal and d.folio = :folio and d.comanda = :comanda and d.partida = :partida";

// When a table has several checks in state 'A' or 'B', the one with the lowest folio is returned.
// A table with none gives no row.
const char *const kCuentaDeMesa =
    "select first 1 folio, estado_actual from t_cuentas_enc where id_sucursal = :sucursal and mesa = :mesa "
    "and estado_actual in ('A', 'B') order by folio";

// A whole check: the header only while this terminal holds it.
const char *const kCancelaEncabezado =
    "update t_cuentas_enc set estado_actual = 'X', id_motivo_cancelacion = :motivo, "
    " id_autoriza_cancelacion = :autoriza_id, autoriza_cancelacion = :autoriza, bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' "
    "and bloqueo_conexion = current_connection";
// Its lines with a quantity left; lines already cancelled or moved away keep
// their state and their cancelled quantity.
const char *const kCancelaLineas =
    "update t_cuentas_det set estado_actual = 'X', cantidad_cancelada = coalesce(cantidad_cancelada, 0) + cantidad, "
    " cantidad = 0, importe = 0, id_motivo_cancelacion = :motivo, id_autoriza_cancelacion = :autoriza_id, "
    " autoriza_cancelacion = :autoriza, afecta_existencia = :afecta "
    "where id_sucursal = :sucursal and folio = :folio and cantidad > 0";

// Part of a line (every assignment sees the row as it was).
const char *const kCancelaLinea =
    "update t_cuentas_det set estado_actual = case when cantidad - :cantidad > 0 then 'P' else 'X' end, "
    " cantidad_cancelada = coalesce(cantidad_cancelada, 0) + :cantidad, cantidad = cantidad - :cantidad, "
    " importe = (cantidad - :cantidad) * precio, id_motivo_cancelacion = :motivo, "
    " id_autoriza_cancelacion = :autoriza_id, autoriza_cancelacion = :autoriza, afecta_existencia = :afecta "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    "and cantidad >= :cantidad";
// Works like a partial cancel, with an example: a line holding 3 and moving 2 is left with 1,
// state 'P' and importe 1 × precio. Moving all 3 leaves 0 and state 'M'. No cancelled quantity or
// reason is recorded, and the cantidad >= guard changes 0 rows once the line holds less than is
// moved.
const char *const kMueveLinea =
    "update t_cuentas_det set estado_actual = case when cantidad - :cantidad > 0 then 'P' else 'M' end, "
    " cantidad = cantidad - :cantidad, importe = (cantidad - :cantidad) * precio, "
    " id_autoriza_cancelacion = :autoriza_id, autoriza_cancelacion = :autoriza "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    "and cantidad >= :cantidad";
// The source check brought down and given back, only while this terminal
// holds it.
const char *const kRestaTotal =
    "update t_cuentas_enc set total = total - :importe, impresa = 0, estado_actual = 'A', "
    " bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' "
    "and bloqueo_conexion = current_connection";
// The target of a move only while it is open: a check another terminal
// holds is never written.
const char *const kSumaDestino =
    "update t_cuentas_enc set total = total + :importe, impresa = 0 "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'A'";
// The parameters that appear only in the select list are cast so they have a type. The copy keeps
// the source partida under the new comanda, takes the moved quantity and importe, and starts as
// state 'M' with the cancellation fields zeroed and afecta_existencia 0.
const char *const kCopiaLinea =
    "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
    " costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, id_motivo_cancelacion, "
    " id_autoriza_cancelacion, autoriza_cancelacion, comensal, tiempo, nota, hora_feliz, afecta_existencia, "
    " id_lugar_impresion, id_almacen_descarga) "
    "select cast(:destino as integer), id_sucursal, cast(:nueva_comanda as integer), partida, id_producto, "
    " cast(:cantidad as numeric(18,8)), precio, cast(:importe as double precision), costo, id_mesero, mesero, "
    " hora_captura, 'M', 0, 0, 0, '', comensal, tiempo, nota, hora_feliz, 0, id_lugar_impresion, "
    " id_almacen_descarga "
    "from t_cuentas_det where id_sucursal = :sucursal and folio = :folio and comanda = :comanda "
    "and partida = :partida";
// Each option row of the source line is copied under the target folio and new comanda, keeping its
// consecutivo and taking the moved quantity.
const char *const kCopiaOpciones =
    "insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion, "
    " descripcion, con_sin) "
    "select cast(:destino as integer), id_sucursal, cast(:nueva_comanda as integer), partida, consecutivo, "
    " cast(:cantidad as numeric(18,8)), id_opcion, descripcion, con_sin "
    "from t_cuentas_det_op where id_sucursal = :sucursal and folio = :folio and comanda = :comanda "
    "and partida = :partida";

// Changing the data of a check, given back with it, only while this
// terminal holds it.
const char *const kGuardaDatos =
    "update t_cuentas_enc set mesa = :mesa, comensales = :comensales, id_cliente = :cliente_id, "
    " cliente = :cliente, id_mesero = :mesero_id, mesero = :mesero, id_area = :area, "
    " observaciones = :observaciones, estado_actual = 'A', impresa = 0, bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' "
    "and bloqueo_conexion = current_connection";
// The source check's total is read by the subquery and added to the target. A null on either side
// counts as 0, and only an open ('A') target is changed, so 0 rows means the target is not open.
const char *const kUneDestino =
    "update t_cuentas_enc set total = coalesce(total, 0) + coalesce((select o.total from t_cuentas_enc o "
    "  where o.id_sucursal = :sucursal and o.folio = :origen), 0) "
    "where id_sucursal = :sucursal and folio = :destino and estado_actual = 'A'";
// Every line row of the source folio is re-pointed, cancelled and moved-away ones included.
const char *const kUneLineas =
    "update t_cuentas_det set folio = :destino where id_sucursal = :sucursal and folio = :origen";
const char *const kUneOpciones =
    "update t_cuentas_det_op set folio = :destino where id_sucursal = :sucursal and folio = :origen";
// After a merge the source header is left with no total and no percentages. Its state is whatever
// kGuardaDatos set earlier in the same unit.
const char *const kVaciaOrigen =
    "update t_cuentas_enc set total = 0, porcent_descto = 0, porcent_cargo = 0 "
    "where id_sucursal = :sucursal and folio = :folio";
const char *const kLiberaMesa = "execute procedure SP_MESAS_TMP(:sucursal, :mesa, 1)";

// A kitchen order printed again.
const char *const kLineasComanda =
    "select d.partida, d.tiempo, d.cantidad, d.importe, p.descripcion, d.nota, d.id_mesero, d.mesero "
    "from t_cuentas_det d left join t_productos p on p.id_producto = d.id_producto "
    "where d.id_sucursal = :sucursal and d.folio = :folio and d.comanda = :comanda "
    "and d.id_lugar_impresion = :lugar and d.cantidad > 0 order by d.partida";
const char *const kOpcionesComanda =
    "select partida, descripcion from t_cuentas_det_op "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda order by partida, consecutivo";

// The supervisor's name as the line's column (40) and the header's (100) hold it.
QString autorizaLinea(const QString &nombre)
{
    // The header's own copy of the name is cut to 100 where it is bound, in cancelaCuenta.
    return nombre.left(40);
}

// A lock held by another terminal on a target reads as "not open".
template <class F>
bool sinConflicto(F &&f)
{
    // Runs f and turns a lock conflict into a false result. Any other fb::Error is rethrown
    // unchanged.
    try {
        return f();
    } catch (const fb::Error &e) {
        if (e.isLockConflict())
            return false;
        throw;
    }
}

} // namespace

// Gives the text of all twenty statements of this file, in declaration order, as Latin-1 strings.
QStringList ServicioCancela::sentencias()
{
    QStringList s;
    for (const char *t : {kEncabezado, kMotivos, kLinea, kCuentaDeMesa, kCancelaEncabezado, kCancelaLineas,
                          kCancelaLinea, kMueveLinea, kRestaTotal, kSumaDestino, kCopiaLinea, kCopiaOpciones,
                          kGuardaDatos, kUneDestino, kUneLineas, kUneOpciones, kVaciaOrigen, kLiberaMesa,
                          kLineasComanda, kOpcionesComanda})
        s << QString::fromLatin1(t);
    return s;
}

// Returns nullopt when the folio does not exist in this branch. Otherwise it fills
// EncabezadoCancela column by column from kEncabezado.
std::optional<EncabezadoCancela> ServicioCancela::encabezado(int folio)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, QString::fromLatin1(kEncabezado), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    // The unit is confirmed before the row is inspected, so the read ends the same way whether or
    // not the check was found.
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    EncabezadoCancela e;
    e.folio = f.value(0).toInt();
    e.mesa = f.value(1).toString();
    e.estado = f.value(2).toString();
    e.impresa = f.value(3).toInt();
    e.total = Moneda::desdeVariant(f.value(4));
    e.idCliente = f.value(5).toInt();
    e.cliente = f.value(6).toString();
    e.idMesero = f.value(7).toInt();
    e.mesero = f.value(8).toString();
    e.comensales = f.value(9).toInt();
    e.idArea = f.value(10).toInt();
    e.observaciones = f.value(11).toString();
    return e;
}

std::vector<MotivoCancela> ServicioCancela::motivos(bool productos)
{
    std::vector<MotivoCancela> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kMotivos));
        q.setParam(QStringLiteral("productos"), productos ? 1 : 0);
        q.execute();
        // Each row becomes a reason: id, description, and true only when num_1 equals 1.
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion")),
                             q.integer(QStringLiteral("num_1")) == 1});
        q.close();
    }
    unidad.confirma();
    return lista;
}

// Returns nullopt when no line matches the folio, comanda and partida. The folio is copied from
// the argument, because kLinea does not select it.
std::optional<LineaCancela> ServicioCancela::linea(int folio, int comanda, int partida)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f = fb::selectOne(
        dm_.trFlash, QString::fromLatin1(kLinea),
        {{"sucursal", dm_.idSucursal}, {"folio", folio}, {"comanda", comanda}, {"partida", partida}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    LineaCancela l;
    l.folio = folio;
    l.comanda = f.value(0).toInt();
    l.partida = f.value(1).toInt();
    l.idProducto = f.value(2).toInt();
    l.descripcion = f.value(3).toString();
    l.cantidad = Cantidad::desdeVariant(f.value(4));
    l.precio = Moneda::desdeVariant(f.value(5));
    l.importe = Moneda::desdeVariant(f.value(6));
    l.idMesero = f.value(7).toInt();
    l.mesero = f.value(8).toString();
    l.idLugarImpresion = f.value(9).toInt();
    l.tiempo = f.value(10).toInt();
    l.nota = f.value(11).toString();
    l.estado = f.value(12).toString();
    return l;
}

// Finds the open or held check of a table. Its folio and state come back as a CuentaDestino, or
// nullopt when the table has none.
std::optional<CuentaDestino> ServicioCancela::cuentaDeMesa(const QString &mesa)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, QString::fromLatin1(kCuentaDeMesa), {{"sucursal", dm_.idSucursal}, {"mesa", mesa}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return CuentaDestino{f.value(0).toInt(), f.value(1).toString()};
}

// Cancels a whole check. The header update must change exactly one row, meaning the check is held
// ('B') by this connection. Otherwise false is returned before the lines are touched and without
// confirma. The line update's row count is not checked, so a check with no remaining quantity
// still counts as cancelled.
bool ServicioCancela::cancelaCuenta(int folio, int motivo, bool afecta, const Supervisor &autoriza)
{
    dm_.recobraCuenta(folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    if (fb::exec(dm_.trCaptura, QString::fromLatin1(kCancelaEncabezado),
                 {{"motivo", motivo},
                  {"autoriza_id", autoriza.id},
                  {"autoriza", autoriza.nombre.left(100)},
                  {"sucursal", dm_.idSucursal},
                  {"folio", folio}}) != 1)
        return false;
    fb::exec(dm_.trCaptura, QString::fromLatin1(kCancelaLineas),
             {{"motivo", motivo},
              {"autoriza_id", autoriza.id},
              {"autoriza", autorizaLinea(autoriza.nombre)},
              {"afecta", afecta ? 1 : 0},
              {"sucursal", dm_.idSucursal},
              {"folio", folio}});
    unidad.confirma();
    return true;
}

// Cancels part of one line. Example: with precio 50 and cantidad 2, the line loses 2 and the
// check's total drops by 100. The check is then given back as open and unlocked.
bool ServicioCancela::cancelaLinea(const LineaCancela &l, Cantidad cantidad, int motivo, bool afecta,
                                   const Supervisor &autoriza)
{
    dm_.recobraCuenta(l.folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // 0 rows here means the line no longer holds the quantity; false is returned before the total
    // is touched.
    if (fb::exec(dm_.trCaptura, QString::fromLatin1(kCancelaLinea),
                 {{"cantidad", cantidad.aVariant()},
                  {"motivo", motivo},
                  {"autoriza_id", autoriza.id},
                  {"autoriza", autorizaLinea(autoriza.nombre)},
                  {"afecta", afecta ? 1 : 0},
                  {"sucursal", dm_.idSucursal},
                  {"folio", l.folio},
                  {"comanda", l.comanda},
                  {"partida", l.partida}}) != 1)
        return false;
    // If the check is no longer held by this connection, false is returned with the line already
    // updated inside the unit, which is then not confirmed.
    if (fb::exec(dm_.trCaptura, QString::fromLatin1(kRestaTotal),
                 {{"importe", l.precio.por(cantidad).aDouble()}, {"sucursal", dm_.idSucursal}, {"folio", l.folio}}) !=
        1)
        return false;
    unidad.confirma();
    return true;
}

namespace {

// The copy of a moved line and of its options in the target check, and the
// source line and check brought down; false when the source line no longer
// holds the quantity or this terminal no longer holds the source check.
bool copiaYDescuenta(Tdm &dm, const LineaCancela &l, Cantidad cantidad, int destino, int comanda,
                     const Supervisor &autoriza)
{
    // Computed once, so the copied line's importe and the amount taken from the source total are
    // the same value.
    const Moneda importe = l.precio.por(cantidad);
    fb::Transaction &tr = dm.trCaptura;
    // The copy and its options are written before the source line's quantity guard runs. A false
    // result leaves them in the unit, which the callers then do not confirm.
    fb::exec(tr, QString::fromLatin1(kCopiaLinea),
             {{"destino", destino},
              {"nueva_comanda", comanda},
              {"cantidad", cantidad.aVariant()},
              {"importe", importe.aDouble()},
              {"sucursal", dm.idSucursal},
              {"folio", l.folio},
              {"comanda", l.comanda},
              {"partida", l.partida}});
    fb::exec(tr, QString::fromLatin1(kCopiaOpciones),
             {{"destino", destino},
              {"nueva_comanda", comanda},
              {"cantidad", cantidad.aVariant()},
              {"sucursal", dm.idSucursal},
              {"folio", l.folio},
              {"comanda", l.comanda},
              {"partida", l.partida}});
    if (fb::exec(tr, QString::fromLatin1(kMueveLinea),
                 {{"cantidad", cantidad.aVariant()},
                  {"autoriza_id", autoriza.id},
                  {"autoriza", autorizaLinea(autoriza.nombre)},
                  {"sucursal", dm.idSucursal},
                  {"folio", l.folio},
                  {"comanda", l.comanda},
                  {"partida", l.partida}}) != 1)
        return false;
    // Besides lowering the total, this gives the source check back as open ('A') and unlocked,
    // with impresa reset to 0.
    return fb::exec(tr, QString::fromLatin1(kRestaTotal),
                    {{"importe", importe.aDouble()}, {"sucursal", dm.idSucursal}, {"folio", l.folio}}) == 1;
}

} // namespace

// Moves part of a line to another check that is already open. The target's total is raised first,
// by precio × cantidad. False is returned when the target is not open or is locked by another
// terminal, and in either case nothing else is written.
bool ServicioCancela::mueveAAbierta(const LineaCancela &l, Cantidad cantidad, int destino, int comanda,
                                    const Supervisor &autoriza)
{
    dm_.recobraCuenta(l.folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // Only the target held by another terminal reads as "not open": a row
    // of the source check held elsewhere is thrown as the lock it is.
    if (!sinConflicto([&] {
            return fb::exec(dm_.trCaptura, QString::fromLatin1(kSumaDestino),
                            {{"importe", l.precio.por(cantidad).aDouble()},
                             {"sucursal", dm_.idSucursal},
                             {"folio", destino}}) == 1;
        }))
        return false;
    // A false result here means the source line or source check changed; the raised target total
    // stays unconfirmed.
    if (!copiaYDescuenta(dm_, l, cantidad, destino, comanda, autoriza))
        return false;
    unidad.confirma();
    return true;
}

bool ServicioCancela::mueveANueva(const LineaCancela &l, Cantidad cantidad, const EncabezadoCancela &origen,
                                  const QString &mesa, int folio, int comanda, const Supervisor &autoriza)
{
    dm_.recobraCuenta(l.folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    if (!copiaYDescuenta(dm_, l, cantidad, folio, comanda, autoriza))
        return false;
    // The new header as a new table's starts, with the source check's
    // customer, waiter, diners and area; its total is the moved line's and
    // its name's reservation ends with this commit.
    ServicioCaptura captura(dm_);
    PedidoGuardar p;
    p.folio = folio;
    p.nueva = true;
    CuentaEnCurso nueva;
    nueva.folio = folio;
    nueva.mesa = mesa;
    nueva.nueva = true;
    nueva.idCliente = origen.idCliente;
    nueva.nombreCliente = origen.cliente;
    nueva.idMesero = origen.idMesero;
    nueva.nombreMesero = origen.mesero;
    nueva.comensales = origen.comensales;
    nueva.idArea = origen.idArea;
    // nuevoEncabezadoCuenta reads its parameters through captura. Folio and mesa are set again on
    // the result so the saved header carries exactly the caller's values.
    p.encabezado = dm_.nuevoEncabezadoCuenta(nueva, [&](const QString &n) { return captura.parametro(n); });
    p.encabezado.folio = folio;
    p.encabezado.mesa = mesa;
    if (!captura.guardaPedido(p))
        return false;
    unidad.confirma();
    return true;
}

ServicioCancela::ResultadoCambio ServicioCancela::guardaCambios(int folio, const DatosCambio &d, Mesa modo,
                                                                const QString &mesa, int destino)
{
    dm_.recobraCuenta(folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // The header fields are cut to their column sizes where they are bound: mesa 8, cliente 130,
    // mesero 100, observaciones 255.
    fb::Transaction &tr = dm_.trCaptura;
    // The header first: a check another terminal took over meanwhile
    // (perhaps paid) changes nothing, and none of its lines move.
    if (fb::exec(tr, QString::fromLatin1(kGuardaDatos),
                 {{"mesa", mesa.left(8)},
                  {"comensales", d.comensales},
                  {"cliente_id", d.idCliente},
                  {"cliente", d.cliente.left(130)},
                  {"mesero_id", d.idMesero},
                  {"mesero", d.mesero.left(100)},
                  {"area", d.idArea},
                  {"observaciones", d.observaciones.left(255)},
                  {"sucursal", dm_.idSucursal},
                  {"folio", folio}}) != 1)
        return ResultadoCambio::Tomada;
    ResultadoCambio r = ResultadoCambio::Guardado;
    if (modo == Mesa::Renombra) {
        // For a renamed table the procedure runs with the new table name. Its result row, if any,
        // is ignored, and r stays Guardado.
        fb::selectOne(tr, QString::fromLatin1(kLiberaMesa), {{"sucursal", dm_.idSucursal}, {"mesa", mesa}});
    } else if (modo == Mesa::Une) {
        // Only the target held by another terminal reads as "not open": a
        // row of this check held elsewhere is an error of the whole change.
        fb::UnidadTrabajo union_(tr);
        // The merge runs in a nested unit on the same transaction, confirmed only once the target
        // took the total. enUso records a lock conflict on the target, while any other error
        // leaves the method.
        bool enUso = false;
        bool unida = false;
        try {
            unida = fb::exec(tr, QString::fromLatin1(kUneDestino),
                             {{"sucursal", dm_.idSucursal}, {"origen", folio}, {"destino", destino}}) == 1;
        } catch (const fb::Error &e) {
            if (!e.isLockConflict())
                throw;
            enUso = true;
        }
        // Only after the target accepted the total are the lines and options re-pointed and the
        // source emptied.
        if (unida) {
            fb::exec(tr, QString::fromLatin1(kUneLineas),
                     {{"destino", destino}, {"sucursal", dm_.idSucursal}, {"origen", folio}});
            fb::exec(tr, QString::fromLatin1(kUneOpciones),
                     {{"destino", destino}, {"sucursal", dm_.idSucursal}, {"origen", folio}});
            fb::exec(tr, QString::fromLatin1(kVaciaOrigen), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
            union_.confirma();
        } else {
            // A target locked elsewhere gives DestinoEnUso; a target that is not open or does not
            // exist gives DestinoBloqueado. In both cases the header change made above is still
            // confirmed below.
            r = enUso ? ResultadoCambio::DestinoEnUso : ResultadoCambio::DestinoBloqueado;
        }
    }
    unidad.confirma();
    return r;
}

// Lists a kitchen order's lines for one printing place, with their options. Lines with no quantity
// left are skipped. Options are read for the whole comanda, so options of skipped lines or of
// other printing places find no match and are dropped.
std::vector<LineaReimpresion> ServicioCancela::lineasComanda(int folio, int comanda, int idLugarImpresion)
{
    std::vector<LineaReimpresion> lista;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(kLineasComanda));
        q.bind({{"sucursal", dm_.idSucursal}, {"folio", folio}, {"comanda", comanda}, {"lugar", idLugarImpresion}});
        q.execute();
        while (q.next()) {
            LineaReimpresion l;
            l.partida = q.integer(QStringLiteral("partida"));
            l.tiempo = q.integer(QStringLiteral("tiempo"));
            l.cantidad = Cantidad::desdeVariant(q.value(QStringLiteral("cantidad")));
            l.importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
            l.descripcion = q.text(QStringLiteral("descripcion"));
            l.nota = q.text(QStringLiteral("nota"));
            l.idMesero = q.integer(QStringLiteral("id_mesero"));
            l.mesero = q.text(QStringLiteral("mesero"));
            lista.push_back(std::move(l));
        }
        q.close();
    }
    {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(kOpcionesComanda));
        q.bind({{"sucursal", dm_.idSucursal}, {"folio", folio}, {"comanda", comanda}});
        q.execute();
        while (q.next()) {
            const int partida = q.integer(QStringLiteral("partida"));
            // Each option is added to every listed line with the same partida, in consecutivo
            // order. Example: option rows for partidas 2, 2 and 5, with only partida 2 listed,
            // give that line two options.
            for (LineaReimpresion &l : lista)
                if (l.partida == partida)
                    l.opciones << q.text(QStringLiteral("descripcion"));
        }
        q.close();
    }
    unidad.confirma();
    return lista;
}

} // namespace vendaro
