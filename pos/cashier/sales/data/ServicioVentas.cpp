/*
 * Runs the counter-sales screen's SQL against Firebird through three transactions of dm_:
 * trConsultas for catalogue reads, trCaptura for sales and receivables, and trFlash for folios.
 * Each read opens and confirms its own unit of work. guarda writes one sale in a single unit of
 * trCaptura, in a fixed order: header, lines, the old payments and receivable for a return, the
 * new payments, then local stock; an exception from any step escapes before the unit is confirmed.
 * pagaCxc pays a receivable in full the same way and stores the payment under a new folio. A
 * change by another terminal shows up as RechazoVenta when an update finds no row as it was read.
 */
#include "pos/cashier/sales/data/ServicioVentas.h"

#include "platform/Clock.h"
#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QThread>

namespace vendaro {

namespace {

// A product by id or bar code.
const char *const kProducto =
    "select id_producto, descripcion, precio, precio2, precio3, costo from t_productos "
    "where id_producto = :producto or codigo_barras = :cb order by id_producto";
// Gives the branch's next folio; nuevoFolio runs it in trFlash and commits at once, so a folio is
// taken even when the sale that asked for it is never stored.
const char *const kNuevoFolio = "execute procedure SP_NVO_FOLIO(:sucursal, 0)";
// A new comanda number: escribeLineas asks for one per store, and only when a new line is written;
// pagaCxc asks for one for its single line.
const char *const kComanda = "execute procedure SP_COMANDA_AUTO";
// The branch's payment methods.
const char *const kFormasPago =
    "select f.id_fp, f.descripcion, f.moneda_extranjera, f.tipo_cambio, f.requiere_autorizacion, "
    " f.requiere_referencia, f.permite_dar_cambio "
    "from t_sucursal_fp s join t_formas_pago f on f.id_fp = s.id_fp where s.id_sucursal = :sucursal order by f.id_fp";
// Read by credito: the assigned credit, the used credit, and whether credit is on (1).
const char *const kCredito =
    "select credito_asignado, credito_utilizado, credito_activo from t_clientes where id_cliente = :cliente";
// The fields bloqueCliente stacks into the customer block.
const char *const kCliente =
    "select nombre, a_paterno, calle_num, colonia, ciudad, estado, telefono from t_clientes where id_cliente = :cliente";
// A stored sale: its header and its lines of quantity above 0.
const char *const kEncabezado =
    "select estado_actual, veces_impresa, id_cliente, cliente from t_cuentas_enc "
    "where id_sucursal = :sucursal and folio = :folio";
// Lines with quantity 0 are left out, so a sale with no line above 0 cannot be loaded; the product
// join is a left join, so a line whose product row is gone still loads.
const char *const kLineas =
    "select d.comanda, d.partida, d.id_producto, p.descripcion, d.cantidad, d.precio, d.importe, d.costo, d.nota, "
    " d.estado_actual, d.cantidad_cancelada, d.hora_captura "
    "from t_cuentas_det d left join t_productos p on p.id_producto = d.id_producto "
    "where d.id_sucursal = :sucursal and d.folio = :folio and d.cantidad > 0 order by d.comanda, d.partida";
// Counts the folio's receivable rows with anything paid; any count above 0 means a payment was
// made.
const char *const kCxcAbonada =
    "select count(*) from t_cuentas_cxc where id_sucursal = :sucursal and folio = :folio and importe_pagado > 0";

// A new sale is written only while the branch's day is open: a day cut
// under way makes it wait and the cut day refuses it, in this transaction.
const char *const kTomaDia = "execute procedure sp_toma_dia(:sucursal, :fecha, 'la venta')";
// A receivable's payment is a new check of the day as well.
const char *const kTomaDiaPago = "execute procedure sp_toma_dia(:sucursal, :fecha, 'el pago')";

// Writing a sale.
const char *const kInsertaEncabezado =
    "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, fecha_captura, mesa, id_cliente, "
    " cliente, id_mesero, mesero, id_cajero, cajero, comensales, observaciones, total, propina, impuestos, "
    " impresa, hora_impresion, veces_impresa, hora_pago, estado_actual, id_area, id_autoriza_cancelacion, "
    " autoriza_cancelacion) "
    "values (:sucursal, :folio, :fecha, :turno, :hora, :hoy, :mesa, :cliente_id, :cliente, :mesero_id, :mesero, "
    " :cajero_id, :cajero, 1, '', :total, 0, :impuestos, 1, :hora, 1, :hora_pago, :estado, :area, :autoriza_id, "
    " :autoriza)";
// The loaded header, only while it is as it was loaded.
const char *const kActualizaEncabezado =
    "update t_cuentas_enc set total = :total, id_cliente = :cliente_id, cliente = :cliente, fecha = :fecha, "
    " turno = :turno, id_cajero = :cajero_id, cajero = :cajero, impresa = 1, veces_impresa = veces_impresa + 1, "
    " hora_impresion = :hora, hora_pago = coalesce(:hora_pago, hora_pago), estado_actual = :estado, "
    " propina = 0, id_autoriza_cancelacion = coalesce(:autoriza_id, id_autoriza_cancelacion), "
    " autoriza_cancelacion = coalesce(:autoriza, autoriza_cancelacion) "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :visto and veces_impresa = :veces";
// A loaded sale cancelled (Esc, or a total return): its state, total and
// authoriser only; its print count, date, turn and cashier stay as stored,
// since nothing is printed. Only while it is as it was loaded.
const char *const kCancelaEncabezado =
    "update t_cuentas_enc set total = :total, propina = 0, estado_actual = :estado, "
    " id_autoriza_cancelacion = :autoriza_id, autoriza_cancelacion = :autoriza "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :visto and veces_impresa = :veces";
// A new line: escribeLineas gives it its comanda and partida, and an authoriser only when the
// whole sale is cancelled.
const char *const kInsertaLinea =
    "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
    " costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, id_autoriza_cancelacion, "
    " autoriza_cancelacion, comensal, tiempo, nota, hora_feliz, afecta_existencia) "
    "values (:folio, :sucursal, :comanda, :partida, :producto, :cantidad, :precio, :importe, :costo, :mesero_id, "
    " :mesero, :hora, :estado, :cancelada, :autoriza_id, :autoriza, 1, 1, :nota, 0, 0)";
// Matched by folio, comanda and partida with no check of the line's earlier values; the header's
// check of state and print count runs first in the same unit.
const char *const kActualizaLinea =
    "update t_cuentas_det set cantidad = :cantidad, precio = :precio, importe = :importe, estado_actual = :estado, "
    " cantidad_cancelada = :cancelada, id_autoriza_cancelacion = :autoriza_id, autoriza_cancelacion = :autoriza "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida";
// Removes a stored line deleted on screen, by the pair kept in borradas.
const char *const kBorraLinea =
    "delete from t_cuentas_det where id_sucursal = :sucursal and folio = :folio and comanda = :comanda "
    " and partida = :partida";
// Every payment row of a folio; quitaCxc runs it before a return pays again.
const char *const kBorraPagos = "delete from t_cuentas_fp where id_sucursal = :sucursal and folio = :folio";
// One payment row; partida numbers the rows 1, 2, … in the order they are written.
const char *const kInsertaPago =
    "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn, observaciones) "
    "values (:sucursal, :folio, :partida, :fp, :importe, :tc, :mn, :obs)";
// A new receivable with nothing paid, opened by a payment in the receivable method.
const char *const kInsertaCxc =
    "insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, importe_pagado, "
    " fecha_vencimiento, pagada) values (:sucursal, :folio, :fecha, :cliente, :importe, 0, :vence, 0)";
// The unpaid, untouched receivable of a folio, removed before a return pays
// again (its amount goes back to the customer's credit).
const char *const kCxcFolio =
    "select id_cliente, importe_original, importe_pagado from t_cuentas_cxc "
    "where id_sucursal = :sucursal and folio = :folio";
// Only an unpaid row is removed; quitaCxc expects exactly one, and any other count means the folio
// changed meanwhile.
const char *const kBorraCxc =
    "delete from t_cuentas_cxc where id_sucursal = :sucursal and folio = :folio and importe_pagado = 0";
// Used credit moves relative to what is stored.
const char *const kCreditoSuma =
    "update t_clientes set credito_utilizado = coalesce(credito_utilizado, 0) + :importe where id_cliente = :cliente";
// A nonzero id_alm makes the product its own stock article, 0 makes it a kit read through kReceta,
// and no row means there is nothing to move.
const char *const kArticuloVenta = "select id_alm from v_articulos_vta where id_prod = :prod";
// A kit's lines, each in purchase units of its article: a kit line is kept in
// the article's portion unit (as the kits window labels it and the recipe
// book costs it), and the stock procedure takes purchase units.
const char *const kReceta =
    "select r.id_art, case when a.porciones > 0 then r.cantidad / a.porciones else r.cantidad end as cantidad "
    "from t_recetas r left join t_articulos a on a.id_articulo = r.id_art "
    "where r.id_prod = :prod and r.sub_receta = 1 and r.es_producto = 0";
// Moves one article in (tipo 1, a return) or out (tipo 2, a sale) under movement movto; when movto
// is 0 its first column is taken as the movement.
const char *const kMovimiento =
    "execute procedure SP_GENERA_MOVTOS(:movto, :almacen, :fecha, :articulo, :cantidad, :tipo, :referencia)";
// The branch's open movement of sales or returns, taken under the branch
// row's lock until the sale commits; a new one is stored only while the
// branch has none.
const char *const kMovtoSuc = "execute procedure sp_movto_sucursal(:sucursal, :devolucion, :nuevo)";
// Counts one more print with no check of the folio's state.
const char *const kCuentaImpresion =
    "update t_cuentas_enc set veces_impresa = veces_impresa + 1 where id_sucursal = :sucursal and folio = :folio";

// Receivables.
const char *const kCuentasCxc =
    "select c.folio, c.fecha, c.id_cliente, trim(coalesce(t.nombre, '') || ' ' || coalesce(t.a_paterno, '') || ' ' "
    " || coalesce(t.a_materno, '')) as cliente, c.importe_original, c.importe_pagado, c.fecha_vencimiento "
    "from t_cuentas_cxc c left join t_clientes t on t.id_cliente = c.id_cliente "
    "where c.id_sucursal = :sucursal and c.pagada = 0 order by c.fecha, c.folio";
// Paid in full only while nobody paid it meanwhile.
const char *const kAbonaCxc =
    "update t_cuentas_cxc set importe_pagado = importe_pagado + :importe, "
    " pagada = case when importe_original <= importe_pagado + :importe + 0.00001 then 1 else 0 end "
    "where id_sucursal = :sucursal and folio = :folio and pagada = 0 and importe_pagado = :pagado";
// The payment's single line: quantity 1 at the whole amount, state 'P', and a nota naming the
// receivable's folio.
const char *const kInsertaLineaCxc =
    "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
    " costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, comensal, tiempo, nota, "
    " hora_feliz, afecta_existencia, id_lugar_impresion) "
    "values (:folio, :sucursal, :comanda, 1, :producto, 1, :importe, :importe, 0, :mesero_id, :mesero, :hora, "
    " 'P', 0, 1, 1, :nota, 0, 0, 1)";
// The payment's header: mesa 'PAGO_CXC', state 'C', and folio_origen pointing back at the
// receivable's folio.
const char *const kInsertaEncabezadoCxc =
    "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, fecha_captura, mesa, id_cliente, "
    " cliente, id_mesero, mesero, id_cajero, cajero, comensales, observaciones, total, propina, impuestos, "
    " impresa, hora_impresion, veces_impresa, hora_pago, estado_actual, id_area, folio_origen) "
    "values (:sucursal, :folio, :fecha, :turno, :hora, :hoy, 'PAGO_CXC', :cliente_id, :cliente, :cajero_id, "
    " :cajero, :cajero_id, :cajero, 1, :obs, :total, 0, :impuestos, 1, :hora, 1, :hora, 'C', :area, :origen)";
// Gives the paid amount back to the customer's available credit.
const char *const kCreditoResta =
    "update t_clientes set credito_utilizado = coalesce(credito_utilizado, 0) - :importe where id_cliente = :cliente";

// Every statement above, in the order sentencias returns them.
const char *const kTodas[] = {kProducto, kNuevoFolio, kComanda, kFormasPago, kCredito, kCliente, kEncabezado,
                              kLineas, kCxcAbonada, kTomaDia, kTomaDiaPago, kInsertaEncabezado, kActualizaEncabezado, kCancelaEncabezado,
                              kInsertaLinea, kActualizaLinea, kBorraLinea, kBorraPagos, kInsertaPago, kInsertaCxc,
                              kCxcFolio, kBorraCxc, kCreditoSuma, kArticuloVenta, kReceta, kMovimiento, kMovtoSuc,
                              kCuentaImpresion, kCuentasCxc,
                              kAbonaCxc, kInsertaLineaCxc, kInsertaEncabezadoCxc, kCreditoResta};

// The statements are plain ASCII and are read into QString as Latin-1.
QString sql(const char *s)
{
    return QString::fromLatin1(s);
}

// The first letter of a state column, or a null QChar for an empty text.
QChar primera(const QString &t)
{
    return t.isEmpty() ? QChar() : t.at(0);
}

// The refusal used when an as-loaded check matches no row, because the folio's state or print
// count changed after it was loaded.
QString mensajeCambiado(int folio)
{
    return QStringLiteral("El folio %1 fue modificado en otra terminal; la operación no se guardó. "
                          "Vuelva a cargarlo.")
        .arg(folio);
}

} // namespace

QStringList ServicioVentas::sentencias()
{
    QStringList l;
    for (const char *s : kTodas)
        l << sql(s);
    return l;
}

// Looks up by id or by bar code: enter passes id 0 with a code, or an id with an empty code. The
// code is cut to 40 characters, and the three prices come from precio, precio2 and precio3. No row
// gives nothing.
std::optional<ProductoVenta> ServicioVentas::producto(int idProducto, const QString &codigoBarras)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, sql(kProducto),
                                              {{"producto", idProducto},
                                               // An empty code matches no product (unlike an empty column).
                                               {"cb", codigoBarras.trimmed().isEmpty()
                                                          ? QVariant(QMetaType(QMetaType::QString))
                                                          : QVariant(codigoBarras.left(40))}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    ProductoVenta p;
    p.idProducto = f.value(0).toInt();
    p.descripcion = f.value(1).toString();
    for (int i = 0; i < 3; ++i)
        p.precio[i] = Moneda::desdeVariant(f.value(2 + i));
    p.costo = Moneda::desdeVariant(f.value(5));
    return p;
}

// One retry: an error on the first call waits 300 ms and asks again, and an error on the second
// reaches the caller.
int ServicioVentas::nuevoFolio()
{
    auto pide = [&] {
        fb::UnidadTrabajo unidad(dm_.trFlash);
        const QVector<QVariant> f = fb::selectOne(dm_.trFlash, sql(kNuevoFolio), {{"sucursal", dm_.idSucursal}});
        unidad.confirma();
        return f.value(0).toInt();
    };
    try {
        return pide();
    } catch (const fb::Error &) {
        QThread::msleep(300);
    }
    return pide();
}

// Methods are read in id order; a foreign-currency method carries its exchange rate and shows it
// rounded after " TC=" in its text, cut to 40 characters.
std::vector<FormaPagoVenta> ServicioVentas::formasPago()
{
    std::vector<FormaPagoVenta> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, sql(kFormasPago));
        q.bind({{"sucursal", dm_.idSucursal}});
        q.execute();
        while (q.next()) {
            FormaPagoVenta f;
            f.idFp = q.integer(QStringLiteral("id_fp"));
            f.descripcion = q.text(QStringLiteral("descripcion")).left(40);
            if (q.integer(QStringLiteral("moneda_extranjera")) == 1) {
                f.tipoCambio = Cantidad::desdeVariant(q.value(QStringLiteral("tipo_cambio")));
                f.descripcion = (f.descripcion + QStringLiteral(" TC=") +
                                 Moneda::desdeVariant(q.value(QStringLiteral("tipo_cambio"))).redondeada().texto())
                                    .left(40);
            }
            f.autorizacion = q.integer(QStringLiteral("requiere_autorizacion")) == 1;
            f.referencia = q.integer(QStringLiteral("requiere_referencia")) == 1;
            f.darCambio = q.integer(QStringLiteral("permite_dar_cambio")) == 1;
            lista.push_back(f);
        }
    }
    unidad.confirma();
    // An entry with the text "-----" always ends the list, even when the branch has no payment
    // methods.
    FormaPagoVenta sep;
    sep.idFp = 999;
    sep.descripcion = QStringLiteral("-----");
    lista.push_back(sep);
    return lista;
}

// disponible is assigned minus used: 5000 assigned with 1200 used leaves 3800. An unknown customer
// gives nothing.
std::optional<CreditoCliente> ServicioVentas::credito(int idCliente)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, sql(kCredito), {{"cliente", idCliente}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    CreditoCliente c;
    c.asignado = Moneda::desdeVariant(f.value(0));
    c.disponible = c.asignado - Moneda::desdeVariant(f.value(1));
    c.activo = f.value(2).toInt() == 1;
    return c;
}

// Name and surname, street, colonia, city and state, and phone, each on its own line separated by
// carriage returns; an unknown customer gives an empty text.
QString ServicioVentas::bloqueCliente(int idCliente)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, sql(kCliente), {{"cliente", idCliente}});
    unidad.confirma();
    if (f.isEmpty())
        return QString();
    auto t = [&](int i) { return f.value(i).toString().trimmed(); };
    return QStringLiteral("Datos del cliente:\r") + t(0) + u' ' + t(1) + u'\r' + t(2) + u'\r' + t(3) + u'\r' + t(4) +
           QStringLiteral(", ") + t(5) + QStringLiteral("\rTel.") + t(6) + QStringLiteral("\r\r");
}

// Lines and header are read in one unit of trCaptura. Each line is marked guardada, so guarda
// updates its row instead of inserting a new one, and the header's state and print count are kept
// for guarda's as-loaded check. With no line above 0, or no header, nothing is loaded.
std::optional<VentaCargada> ServicioVentas::cargaFolio(int folio)
{
    VentaCargada v;
    v.folio = folio;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, sql(kLineas));
        q.bind({{"sucursal", dm_.idSucursal}, {"folio", folio}});
        q.execute();
        while (q.next()) {
            LineaVenta l;
            l.comanda = q.integer(QStringLiteral("comanda"));
            l.partida = q.integer(QStringLiteral("partida"));
            l.idProducto = q.integer(QStringLiteral("id_producto"));
            l.descripcion = q.text(QStringLiteral("descripcion"));
            l.cantidad = Cantidad::desdeVariant(q.value(QStringLiteral("cantidad")));
            l.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
            l.importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
            l.costo = Moneda::desdeVariant(q.value(QStringLiteral("costo")));
            l.nota = q.text(QStringLiteral("nota"));
            l.estado = primera(q.text(QStringLiteral("estado_actual")));
            l.cancelada = Cantidad::desdeVariant(q.value(QStringLiteral("cantidad_cancelada")));
            l.hora = q.value(QStringLiteral("hora_captura")).toTime();
            l.guardada = true;
            v.lineas.push_back(l);
        }
    }
    const QVector<QVariant> e =
        fb::selectOne(dm_.trCaptura, sql(kEncabezado), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    unidad.confirma();
    if (v.lineas.empty() || e.isEmpty())
        return std::nullopt;
    v.estado = primera(e.value(0).toString());
    v.vecesImpresa = e.value(1).toInt();
    v.idCliente = e.value(2).toInt();
    v.cliente = e.value(3).toString();
    return v;
}

// True for any header with this folio in the branch, whatever its state.
bool ServicioVentas::existeFolio(int folio)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    const QVector<QVariant> e =
        fb::selectOne(dm_.trCaptura, sql(kEncabezado), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    unidad.confirma();
    return !e.isEmpty();
}

bool ServicioVentas::cxcAbonada(int folio)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trCaptura, sql(kCxcAbonada), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    unidad.confirma();
    return f.value(0).toInt() > 0;
}

// What every part of one store shares.
struct ServicioVentas::Paso {
    fb::Transaction &tr;
    // One time and one date shared by every row written in the store.
    QTime ahora;
    QDate hoy;
    QVariant horaPago;   // null unless paid
    bool cancela;        // the sale or the return ends cancelled
    QVariant autorizaId; // who authorised the cancel (null otherwise)
    QVariant autoriza;
};

// horaPago is the current time only when the final state is paid, and the authoriser is set, cut
// to 100 characters, only when it is cancelled; otherwise typed nulls are sent, so the coalesce in
// the header update keeps what is stored.
ServicioVentas::Movimientos ServicioVentas::guarda(const OperacionVenta &op)
{
    const bool cancela = op.estadoFinal == estado_cuenta::kCancelada;
    const QTime ahora = plat::Clock::time();
    const Paso c{dm_.trCaptura,
                 ahora,
                 plat::Clock::today(),
                 op.estadoFinal == estado_cuenta::kPagada ? QVariant(ahora) : QVariant(QMetaType(QMetaType::QTime)),
                 cancela,
                 cancela ? QVariant(op.idAutoriza) : QVariant(QMetaType(QMetaType::Int)),
                 cancela ? QVariant(op.autoriza.left(100)) : QVariant(QMetaType(QMetaType::QString))};
    fb::UnidadTrabajo unidad(c.tr);
    escribeEncabezado(op, c);
    escribeLineas(op, c);
    if (op.devolucion)
        quitaCxc(op, c);
    if (op.pagando)
        escribePagos(op, c);
    // Stock moves only when the operation asks for local movements; otherwise no movement is
    // returned.
    const Movimientos movs = op.movimientosLocales ? mueveExistencias(op, c) : Movimientos{};
    unidad.confirma();
    return movs;
}

void ServicioVentas::escribeEncabezado(const OperacionVenta &op, const Paso &c)
{
    fb::Transaction &tr = c.tr;
    const QTime ahora = c.ahora;
    const QDate hoy = c.hoy;
    const QVariant &horaPago = c.horaPago, &autorizaId = c.autorizaId, &autoriza = c.autoriza;
    // Written before the lines, which lock it as they are written.
    if (op.encabezadoNuevo) {
        // A new header first takes the branch's day; a refusal is logged with the user's message
        // and rethrown, so nothing of the sale is written.
        try {
            fb::exec(tr, sql(kTomaDia), {{"sucursal", dm_.idSucursal}, {"fecha", dm_.fechaOperacion.date()}});
        } catch (const fb::Error &e) {
            dm_.escribeBitacora(QStringLiteral("venta no guardada: ") + fb::mensajeUsuario(e) +
                                QStringLiteral(" - error"));
            throw;
        }
        fb::exec(tr, sql(kInsertaEncabezado),
                 {{"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"fecha", dm_.fechaOperacion.date()},
                  {"turno", int(dm_.turno)}, {"hora", ahora}, {"hoy", hoy}, {"mesa", op.mesa},
                  {"cliente_id", op.idCliente}, {"cliente", op.cliente.left(130)}, {"mesero_id", op.idMesero},
                  {"mesero", op.mesero.left(100)}, {"cajero_id", dm_.idCajero},
                  {"cajero", dm_.nombreCajero.left(100)}, {"total", op.total.aVariant()},
                  {"impuestos", op.impuestos}, {"hora_pago", horaPago}, {"estado", QString(op.estadoFinal)},
                  {"area", dm_.idArea}, {"autoriza_id", autorizaId}, {"autoriza", autoriza}});
    } else if (c.cancela) {
        // A loaded sale being cancelled changes only its state, total and authoriser. n is the
        // number of rows matched, and anything but 1 means another terminal changed the state or
        // print count after the sale was loaded.
        const qint64 n = fb::exec(tr, sql(kCancelaEncabezado),
                                  {{"total", op.total.aVariant()}, {"estado", QString(op.estadoFinal)},
                                   {"autoriza_id", autorizaId}, {"autoriza", autoriza}, {"sucursal", dm_.idSucursal},
                                   {"folio", op.folio}, {"visto", QString(op.estadoCargado)},
                                   {"veces", op.vecesCargadas}});
        if (n != 1)
            throw RechazoVenta(mensajeCambiado(op.folio));
    } else {
        // Any other loaded sale takes the current date, turn and cashier and counts one more
        // print, under the same as-loaded check.
        const qint64 n = fb::exec(
            tr, sql(kActualizaEncabezado),
            {{"total", op.total.aVariant()}, {"cliente_id", op.idCliente}, {"cliente", op.cliente.left(130)},
             {"fecha", dm_.fechaOperacion.date()}, {"turno", int(dm_.turno)}, {"cajero_id", dm_.idCajero},
             {"cajero", dm_.nombreCajero.left(100)}, {"hora", ahora}, {"hora_pago", horaPago},
             {"estado", QString(op.estadoFinal)}, {"autoriza_id", autorizaId}, {"autoriza", autoriza},
             {"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"visto", QString(op.estadoCargado)},
             {"veces", op.vecesCargadas}});
        if (n != 1)
            throw RechazoVenta(mensajeCambiado(op.folio));
    }
}

void ServicioVentas::escribeLineas(const OperacionVenta &op, const Paso &c)
{
    fb::Transaction &tr = c.tr;
    const QTime ahora = c.ahora;
    const bool cancela = c.cancela;
    const QVariant &autorizaId = c.autorizaId, &autoriza = c.autoriza;
    // Deleted lines go first, before any line is written.
    for (const auto &[comanda, partida] : op.borradas)
        fb::exec(tr, sql(kBorraLinea),
                 {{"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"comanda", comanda}, {"partida", partida}});
    // All new lines of one store share one comanda, fetched at the first new line, and their
    // partidas count from 1; a store of only stored lines asks for no comanda.
    int comandaNueva = 0;
    int partidaNueva = 0;
    for (const LineaVenta &l : op.lineas) {
        // A line with a cancelled quantity outside a whole cancel (a return) records the
        // operation's authoriser, cut to 40 characters; every other line gets the sale's
        // authoriser, which is null unless the sale is cancelled.
        const QVariant lineaAutorizaId =
            (cancela || !l.cancelada.escalado()) ? autorizaId : QVariant(op.idAutoriza);
        const QVariant lineaAutoriza =
            (cancela || !l.cancelada.escalado()) ? autoriza : QVariant(op.autoriza.left(40));
        if (l.guardada) {
            // A stored line is rewritten whole; its authoriser text is cut to 40 characters unless
            // it is null.
            fb::exec(tr, sql(kActualizaLinea),
                     {{"cantidad", l.cantidad.aVariant()}, {"precio", l.precio.aVariant()},
                      {"importe", l.importe.aVariant()}, {"estado", QString(l.estado)},
                      {"cancelada", l.cancelada.aVariant()}, {"autoriza_id", lineaAutorizaId},
                      {"autoriza", lineaAutoriza.isNull() ? lineaAutoriza : QVariant(lineaAutoriza.toString().left(40))},
                      {"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"comanda", l.comanda},
                      {"partida", l.partida}});
            continue;
        }
        if (comandaNueva == 0)
            comandaNueva = fb::selectOne(tr, sql(kComanda)).value(0).toInt();
        // A new line keeps the time it was typed, or takes the current time when it has none.
        fb::exec(tr, sql(kInsertaLinea),
                 {{"folio", op.folio}, {"sucursal", dm_.idSucursal}, {"comanda", comandaNueva},
                  {"partida", ++partidaNueva}, {"producto", l.idProducto}, {"cantidad", l.cantidad.aVariant()},
                  {"precio", l.precio.aVariant()}, {"importe", l.importe.aVariant()}, {"costo", l.costo.aVariant()},
                  {"mesero_id", op.idMesero}, {"mesero", op.mesero.left(40)},
                  {"hora", l.hora.isValid() ? l.hora : ahora}, {"estado", QString(l.estado)},
                  {"cancelada", l.cancelada.aVariant()},
                  {"autoriza_id", cancela ? autorizaId : QVariant(QMetaType(QMetaType::Int))},
                  {"autoriza", cancela ? QVariant(op.autoriza.left(40)) : QVariant(QMetaType(QMetaType::QString))},
                  {"nota", l.nota}});
    }
}

// A return pays again: the folio's old payments go, and so does its
// receivable, whose amount goes back to the customer's credit.
void ServicioVentas::quitaCxc(const OperacionVenta &op, const Paso &c)
{
    fb::Transaction &tr = c.tr;
    // The folio's payments go first, so that the return's new payments replace them.
    fb::exec(tr, sql(kBorraPagos), {{"sucursal", dm_.idSucursal}, {"folio", op.folio}});
    const QVector<QVariant> cxc =
        fb::selectOne(tr, sql(kCxcFolio), {{"sucursal", dm_.idSucursal}, {"folio", op.folio}});
    // A folio with no receivable only loses its payments; a receivable with anything paid refuses
    // the whole return.
    if (!cxc.isEmpty()) {
        if (Moneda::desdeVariant(cxc.value(2)) != Moneda())
            throw RechazoVenta(QStringLiteral("La cuenta por cobrar del folio %1 ya tiene pagos; no se puede "
                                              "hacer la devolución!")
                                   .arg(op.folio));
        // The delete must remove exactly the one row just read; otherwise the row changed
        // meanwhile.
        if (fb::exec(tr, sql(kBorraCxc), {{"sucursal", dm_.idSucursal}, {"folio", op.folio}}) != 1)
            throw RechazoVenta(mensajeCambiado(op.folio));
        // The credit is given back by adding the negative of the original amount: 300.00 owed adds
        // -300.00 to credito_utilizado. This is skipped without a customer or when customer credit
        // is off.
        if (op.clientesCredito && cxc.value(0).toInt() > 0)
            fb::exec(tr, sql(kCreditoSuma),
                     {{"importe", (-Moneda::desdeVariant(cxc.value(1))).aVariant()},
                      {"cliente", cxc.value(0).toInt()}});
    }
}

void ServicioVentas::escribePagos(const OperacionVenta &op, const Paso &c)
{
    fb::Transaction &tr = c.tr;
    // Methods with no amount in local money, or with 0 or less, are skipped; the rest are numbered
    // 1, 2, … in order, so the numbers have no gaps.
    int partida = 0;
    for (const FormaPagoVenta &f : op.pagos) {
        if (!f.importeMn || *f.importeMn <= Moneda())
            continue;
        fb::exec(tr, sql(kInsertaPago),
                 {{"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"partida", ++partida}, {"fp", f.idFp},
                  {"importe", f.importe.value_or(*f.importeMn).aVariant()}, {"tc", f.tipoCambio.aVariant()},
                  {"mn", f.importeMn->aVariant()}, {"obs", f.observaciones.left(100)}});
        // importe is the foreign amount when there is one, else the local amount. The receivable
        // method also opens a receivable for the local amount, due diasCxc days after the
        // operating date, and adds it to the customer's used credit when there is a customer and
        // credit is on.
        if (f.idFp == op.idFpCxc) {
            fb::exec(tr, sql(kInsertaCxc),
                     {{"sucursal", dm_.idSucursal}, {"folio", op.folio}, {"fecha", dm_.fechaOperacion.date()},
                      {"cliente", op.idCliente}, {"importe", f.importeMn->aVariant()},
                      {"vence", dm_.fechaOperacion.date().addDays(op.diasCxc)}});
            if (op.idCliente > 0 && op.clientesCredito)
                fb::exec(tr, sql(kCreditoSuma), {{"importe", f.importeMn->aVariant()}, {"cliente", op.idCliente}});
        }
    }
}

// Local stock, with the same commit: a sale moves its lines out, a return
// moves what was given back in.
ServicioVentas::Movimientos ServicioVentas::mueveExistencias(const OperacionVenta &op, const Paso &c)
{
    fb::Transaction &tr = c.tr;
    const QTime ahora = c.ahora;
    const QDate hoy = c.hoy;
    Movimientos movs;
    const bool entrada = op.devolucion;
    // The cashier's current movement for sales or for returns, as kept in dm_.estado.
    int movto = entrada ? dm_.estado.movtoDevolucion : dm_.estado.movtoVenta;
    auto movtoSucursal = [&](int nuevo) {
        return fb::selectOne(tr, sql(kMovtoSuc),
                             {{"sucursal", dm_.idSucursal}, {"devolucion", entrada ? 1 : 0}, {"nuevo", nuevo}})
            .value(0)
            .toInt();
    };
    // None known: the branch's, under its row's lock, so that a movement
    // started here is stored only when no other terminal stored one.
    if (movto == 0)
        movto = movtoSucursal(0);
    // Kept so that the end can tell whether this store started a new movement.
    const int movtoInicial = movto;
    const QString hora = ahora.toString(QStringLiteral("hh:mm ap"));
    for (const LineaVenta &l : op.lineas) {
        // A sale moves each line's current quantity out; a return moves back in only
        // devueltaAhora, what was given back on this screen. Lines with nothing to move are
        // skipped.
        const Cantidad cant = entrada ? l.devueltaAhora : l.cantidad;
        if (cant <= Cantidad())
            continue;
        // The reference names the folio, and for a sale also the price and time, such as
        // "Folio=120, Precio=18 @ 03:15 pm".
        const QString ref = entrada ? QStringLiteral("Folio=%1, Devolución").arg(op.folio)
                                    : QStringLiteral("Folio=%1, Precio=%2 @ %3")
                                          .arg(op.folio)
                                          .arg(QString::number(l.precio.aDouble(), 'g', 15), hora);
        std::vector<std::pair<int, Cantidad>> articulos;
        const QVector<QVariant> alm = fb::selectOne(tr, sql(kArticuloVenta), {{"prod", l.idProducto}});
        if (alm.isEmpty())
            continue; // not an article: nothing to move
        // A product with a nonzero id_alm moves as itself; one with 0 moves each article of its
        // kit, per-unit amount times the quantity sold, computed in double: a kit line of 2
        // portions of an article with 8 portions gives 0.25, and selling 3 moves 0.75.
        if (alm.value(0).toInt() != 0) {
            articulos.push_back({l.idProducto, cant});
        } else {
            fb::Query q(tr, sql(kReceta));
            q.bind({{"prod", l.idProducto}});
            q.execute();
            while (q.next())
                articulos.push_back(
                    {q.integer(QStringLiteral("id_art")),
                     Cantidad::desdeDouble(cant.aDouble() * q.number(QStringLiteral("cantidad")))});
        }
        for (const auto &[articulo, cantidad] : articulos) {
            // A refused movement (an unknown article) leaves the sale paid.
            fb::UnidadTrabajo paso(tr);
            try {
                const QVector<QVariant> r = fb::selectOne(
                    tr, sql(kMovimiento),
                    {{"movto", movto}, {"almacen", dm_.idSucursal}, {"fecha", hoy}, {"articulo", articulo},
                     {"cantidad", cantidad.aVariant()}, {"tipo", entrada ? 1 : 2}, {"referencia", ref}});
                paso.confirma();
                // The first movement stored without a known movto creates one, and its id is used
                // for the remaining articles and lines.
                if (movto == 0)
                    movto = r.value(0).toInt();
            } catch (const fb::Error &e) {
                // A lock conflict propagates and leaves the whole store unconfirmed; any other
                // error skips only this article.
                if (e.isLockConflict())
                    throw;
            }
        }
    }
    // When this store started a movement, the branch is told about it and its answer is the
    // movement kept; one known or taken at the start is returned as it is, in movs.venta or
    // movs.devolucion.
    if (movto != movtoInicial)
        movto = movtoSucursal(movto);
    (entrada ? movs.devolucion : movs.venta) = movto;
    return movs;
}

// One more print, counted in its own unit, apart from any store.
void ServicioVentas::cuentaImpresion(int folio)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::exec(dm_.trCaptura, sql(kCuentaImpresion), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    unidad.confirma();
}

// The branch's unpaid receivables, oldest first, with the customer's full name joined from its
// parts.
std::vector<CuentaCxc> ServicioVentas::cuentasCxc()
{
    std::vector<CuentaCxc> lista;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, sql(kCuentasCxc));
        q.bind({{"sucursal", dm_.idSucursal}});
        q.execute();
        while (q.next()) {
            CuentaCxc c;
            c.folio = q.integer(QStringLiteral("folio"));
            c.fecha = q.value(QStringLiteral("fecha")).toDate();
            c.idCliente = q.integer(QStringLiteral("id_cliente"));
            c.cliente = q.text(QStringLiteral("cliente"));
            c.importeOriginal = Moneda::desdeVariant(q.value(QStringLiteral("importe_original")));
            c.importePagado = Moneda::desdeVariant(q.value(QStringLiteral("importe_pagado")));
            c.vencimiento = q.value(QStringLiteral("fecha_vencimiento")).toDate();
            lista.push_back(c);
        }
    }
    unidad.confirma();
    return lista;
}

// Pays the whole pending amount of one receivable inside one unit of trCaptura and returns the new
// folio under which the payment is stored.
int ServicioVentas::pagaCxc(const PagoCxcGuardar &p)
{
    fb::Transaction &tr = dm_.trCaptura;
    const QTime ahora = plat::Clock::time();
    const Moneda total = p.cuenta.pendiente();
    fb::UnidadTrabajo unidad(tr);
    fb::exec(tr, sql(kTomaDiaPago), {{"sucursal", dm_.idSucursal}, {"fecha", dm_.fechaOperacion.date()}});
    // Matches only while importe_pagado is still what was read; if another terminal paid in the
    // meantime, no row matches and the payment is refused before any folio is taken.
    const qint64 n = fb::exec(tr, sql(kAbonaCxc),
                              {{"importe", total.aVariant()}, {"sucursal", dm_.idSucursal},
                               {"folio", p.cuenta.folio}, {"pagado", p.cuenta.importePagado.aVariant()}});
    if (n != 1)
        throw RechazoVenta(QStringLiteral("La cuenta Cxc del folio %1 ya fue pagada en otra terminal!").arg(p.cuenta.folio));
    // The receivable's row is now this unit's until it ends: no other
    // terminal can pay it any more, so the folio is taken only now
    // (committed at once in trFlash, as every folio is).
    const int folio = nuevoFolio();
    // The header's note names the paid folio and its date, with Spanish month names.
    const QString obs = QStringLiteral("Folio=%1,Fecha=%2")
                            .arg(p.cuenta.folio)
                            .arg(QLocale(QLocale::Spanish).toString(p.cuenta.fecha, QStringLiteral("dd/MMM/yyyy")));
    fb::exec(tr, sql(kInsertaEncabezadoCxc),
             {{"sucursal", dm_.idSucursal}, {"folio", folio}, {"fecha", dm_.fechaOperacion.date()},
              {"turno", int(dm_.turno)}, {"hora", ahora}, {"hoy", plat::Clock::today()},
              {"cliente_id", p.cuenta.idCliente}, {"cliente", p.cuenta.cliente.left(130)},
              {"cajero_id", dm_.idCajero}, {"cajero", dm_.nombreCajero.left(100)}, {"obs", obs},
              {"total", total.aVariant()}, {"impuestos", p.impuestos}, {"area", dm_.idArea},
              {"origen", p.cuenta.folio}});
    const int comanda = fb::selectOne(tr, sql(kComanda)).value(0).toInt();
    fb::exec(tr, sql(kInsertaLineaCxc),
             {{"folio", folio}, {"sucursal", dm_.idSucursal}, {"comanda", comanda}, {"producto", p.idProducto},
              {"importe", total.aVariant()}, {"mesero_id", dm_.idCajero}, {"mesero", dm_.nombreCajero.left(40)},
              {"hora", ahora}, {"nota", QStringLiteral("FOLIO CXC=%1").arg(p.cuenta.folio)}});
    // Payments are filtered and numbered as in escribePagos, but no receivable is opened here.
    int partida = 0;
    for (const FormaPagoVenta &f : p.pagos) {
        if (!f.importeMn || *f.importeMn <= Moneda())
            continue;
        fb::exec(tr, sql(kInsertaPago),
                 {{"sucursal", dm_.idSucursal}, {"folio", folio}, {"partida", ++partida}, {"fp", f.idFp},
                  {"importe", f.importe.value_or(*f.importeMn).aVariant()}, {"tc", f.tipoCambio.aVariant()},
                  {"mn", f.importeMn->aVariant()}, {"obs", f.observaciones.left(100)}});
    }
    // The paid amount leaves used credit only for a customer with an id of 1 or more and only when
    // credit is on.
    if (p.cuenta.idCliente >= 1 && p.clientesCredito)
        fb::exec(tr, sql(kCreditoResta), {{"importe", total.aVariant()}, {"cliente", p.cuenta.idCliente}});
    unidad.confirma();
    return folio;
}

} // namespace vendaro
