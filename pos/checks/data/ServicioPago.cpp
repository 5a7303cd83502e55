/*
 * Records the payment of a check and later changes to it. formasPago builds one EntradaPago per
 * payment method of the branch, and formasPagoCuenta adds the amounts already recorded for a
 * check. registraPago closes the header only while this connection holds it, then writes the
 * payments and, when the credit method is used, the receivable and the customer's used credit, all
 * in one unit on trCaptura. cambiaPagos rewrites the payments of a paid check and moves the
 * receivable and credit to match. A callback set with fijaParadaPago is called at each step of
 * registraPago. textoPagos and encabezadoRecibo build the receipt texts.
 */
#include "pos/checks/data/ServicioPago.h"

#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// The branch's payment methods, in id order.
const char *const kFormasPago =
    "select fp.id_fp, fp.descripcion, fp.moneda_extranjera, fp.tipo_cambio, fp.requiere_autorizacion, "
    " fp.requiere_referencia, fp.permite_dar_cambio "
    "from t_sucursal_fp s join t_formas_pago fp on fp.id_fp = s.id_fp "
    "where s.id_sucursal = :sucursal order by fp.id_fp";

// The recorded payments of a check.
const char *const kPagosCuenta =
    "select id_fp, importe, tipo_cambio, importe_mn, observaciones from t_cuentas_fp "
    "where id_sucursal = :sucursal and folio = :folio order by partida";

const char *const kCabecera =
    "select folio, mesa, estado_actual, id_cliente, cliente, total, porcent_descto, porcent_cargo, propina, impresa "
    "from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio";

const char *const kTienePagos =
    "select count(*) from t_cuentas_fp where id_sucursal = :sucursal and folio = :folio";

const char *const kCredito =
    "select coalesce(credito_asignado, 0), coalesce(credito_asignado, 0) - coalesce(credito_utilizado, 0), "
    " coalesce(credito_activo, 0) from t_clientes where id_cliente = :cliente";

const char *const kCxc =
    "select id_cliente, importe_original, importe_pagado, pagada from t_cuentas_cxc "
    "where id_sucursal = :sucursal and folio = :folio";

// The payment closes the check only while this terminal holds it: a check
// a supervisor gave another terminal meanwhile matches nothing.
const char *const kCierra =
    "update t_cuentas_enc set hora_pago = :hora, id_cajero = :cajero, cajero = :nombre, fecha = :fecha, "
    " turno = :turno, propina = :propina, estado_actual = 'C', bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'B' "
    "and bloqueo_conexion = current_connection";

// A take-away check is marked printed by its payment.
const char *const kMarcaImpresa =
    "update t_cuentas_enc set impresa = 1, veces_impresa = coalesce(veces_impresa, 0) + 1, hora_impresion = :hora "
    "where id_sucursal = :sucursal and folio = :folio";

const char *const kInsertaPago =
    "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn, observaciones) "
    "values (:sucursal, :folio, :partida, :id_fp, :importe, :tc, :importe_mn, :obs)";

const char *const kInsertaCxc =
    "insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, importe_pagado, "
    " fecha_vencimiento, pagada) values (:sucursal, :folio, :fecha, :cliente, :importe, 0, :vence, 0)";

const char *const kBorraCxc =
    "delete from t_cuentas_cxc where id_sucursal = :sucursal and folio = :folio and coalesce(importe_pagado, 0) = 0 "
    " and coalesce(pagada, 0) = 0";

// Used credit moves relatively, never as a value read before.
const char *const kUsaCredito =
    "update t_clientes set credito_utilizado = coalesce(credito_utilizado, 0) + :importe where id_cliente = :cliente";

// Claims a paid check for the change: the row stays locked until the
// change commits or is rolled back.
const char *const kBloqueaPagada =
    "update t_cuentas_enc set estado_actual = estado_actual "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'C'";

const char *const kPropina =
    "update t_cuentas_enc set propina = :propina where id_sucursal = :sucursal and folio = :folio";

const char *const kBorraPagos = "delete from t_cuentas_fp where id_sucursal = :sucursal and folio = :folio";

// Statement texts are plain ASCII, so a Latin-1 conversion keeps them as written.
QString sql(const char *s)
{
    return QString::fromLatin1(s);
}

// Only a foreign-currency method reads its exchange rate and shows it in the description with two
// decimals. For example, a rate of 17.5 appends " TC=17.50". Each flag counts as set only when its
// column is exactly 1.
EntradaPago entradaDe(const fb::Query &q)
{
    EntradaPago e;
    e.forma.idFp = q.integer(QStringLiteral("id_fp"));
    e.forma.descripcion = q.text(QStringLiteral("descripcion"));
    if (q.integer(QStringLiteral("moneda_extranjera")) == 1) {
        e.forma.tipoCambio = Cantidad::desdeVariant(q.value(QStringLiteral("tipo_cambio")));
        e.forma.descripcion += QStringLiteral(" TC=") + QString::number(e.forma.tipoCambio.aDouble(), 'f', 2);
    }
    e.forma.autorizacion = q.integer(QStringLiteral("requiere_autorizacion")) == 1;
    e.forma.referencia = q.integer(QStringLiteral("requiere_referencia")) == 1;
    e.forma.darCambio = q.integer(QStringLiteral("permite_dar_cambio")) == 1;
    return e;
}

// Adds the national-currency amounts of every entry paid with the credit method. Two credit
// entries of 100 and 50 give 150. An idFpCredito of 0 means there is no credit method, and the
// result is zero.
Moneda montoCredito(const std::vector<EntradaPago> &pagos, int idFpCredito)
{
    Moneda m;
    for (const EntradaPago &e : pagos)
        if (idFpCredito != 0 && e.forma.idFp == idFpCredito)
            m += e.importeMn;
    return m;
}

// partida counts only the entries that are written. For entries applied, not applied, applied, the
// rows get partidas 1 and 2 with no gap. A missing importe is stored as zero, and an empty
// observation as null.
void escribePagos(fb::Transaction &tr, int sucursal, int folio, const std::vector<EntradaPago> &pagos)
{
    int partida = 1;
    for (const EntradaPago &e : pagos) {
        if (!e.aplicada())
            continue;
        fb::exec(tr, sql(kInsertaPago),
                 {{"sucursal", sucursal},
                  {"folio", folio},
                  {"partida", partida++},
                  {"id_fp", e.forma.idFp},
                  {"importe", e.importe.value_or(Moneda()).aVariant()},
                  {"tc", e.forma.tipoCambio.aDouble()},
                  {"importe_mn", e.importeMn.aVariant()},
                  {"obs", e.observaciones.isEmpty() ? QVariant() : QVariant(e.observaciones)}});
    }
}

// The due date is the operation date plus the customer's credit days, and the receivable starts
// with nothing paid.
void insertaCxc(fb::Transaction &tr, int sucursal, int folio, int cliente, const QDate &fecha, int dias, Moneda m)
{
    fb::exec(tr, sql(kInsertaCxc),
             {{"sucursal", sucursal},
              {"folio", folio},
              {"fecha", fecha},
              {"cliente", cliente},
              {"importe", m.aVariant()},
              {"vence", fecha.addDays(dias)}});
}

// Another terminal charging the same customer holds the row until it
// commits; then this update meets its committed version and the engine
// refuses it once. The statement alone is undone, so it is run again: both
// amounts count.
constexpr int kIntentosCredito = 3;

// A zero amount writes nothing. Negative amounts give credit back; cambiaPagos uses this when it
// removes a receivable. Only lock conflicts are retried, up to kIntentosCredito attempts in all.
// The last conflict, or any other error, reaches the caller.
void usaCredito(fb::Transaction &tr, int cliente, Moneda m)
{
    if (m.esCero())
        return;
    for (int intento = 1;; ++intento) {
        try {
            fb::exec(tr, sql(kUsaCredito), {{"importe", m.aVariant()}, {"cliente", cliente}});
            return;
        } catch (const fb::Error &e) {
            if (!e.isLockConflict() || intento == kIntentosCredito)
                throw;
        }
    }
}

} // namespace

namespace {

// Held in a function-local static. While it is empty, puntoPago does nothing.
std::function<void(PasoPago)> &paradaPago()
{
    static std::function<void(PasoPago)> parada;
    return parada;
}

} // namespace

void puntoPago(PasoPago paso)
{
    if (paradaPago())
        paradaPago()(paso);
}

void fijaParadaPago(std::function<void(PasoPago)> parada)
{
    paradaPago() = std::move(parada);
}

// Discount and charge are both taken on the total itself, not on each other, and the tip is added
// at the end. If porcentaje yields that percentage of the total, a total of 100 with 10% off, a 5%
// charge and a tip of 20 gives 100 - 10 + 5 + 20 = 115.
Moneda CabeceraPago::aPagar() const
{
    return total - total.porcentaje(porcentDescto) + total.porcentaje(porcentCargo) + propina;
}

// The list follows the declaration order of the statements.
QStringList ServicioPago::sentencias()
{
    QStringList l;
    for (const char *s : {kFormasPago, kPagosCuenta, kCabecera, kTienePagos, kCredito, kCxc, kCierra, kMarcaImpresa,
                          kInsertaPago, kInsertaCxc, kBorraCxc, kUsaCredito, kBloqueaPagada, kPropina, kBorraPagos})
        l << sql(s);
    return l;
}

// Read and confirmed on trFlash, one entry per method of the branch in id order.
std::vector<EntradaPago> ServicioPago::formasPago(int sucursal)
{
    std::vector<EntradaPago> v;
    fb::UnidadTrabajo unidad(dm_.trFlash);
    fb::Query q(dm_.trFlash, sql(kFormasPago));
    q.bind({{"sucursal", sucursal}});
    q.execute();
    while (q.next())
        v.push_back(entradaDe(q));
    q.close();
    unidad.confirma();
    return v;
}

// The branch's methods are the base. Each recorded payment is added to the entry of its method, so
// two payments of one method sum into a single entry. A recorded rate other than 0 replaces the
// current rate, and the first non-empty observation is kept. A payment whose method the branch no
// longer has finds no entry and is not shown.
std::vector<EntradaPago> ServicioPago::formasPagoCuenta(int sucursal, int folio)
{
    std::vector<EntradaPago> v = formasPago(sucursal);
    fb::Transaction &tr = dm_.trCaptura;
    fb::UnidadTrabajo unidad(tr);
    fb::Query q(tr, sql(kPagosCuenta));
    q.bind({{"sucursal", sucursal}, {"folio", folio}});
    q.execute();
    while (q.next()) {
        const int id = q.integer(QStringLiteral("id_fp"));
        for (EntradaPago &e : v) {
            if (e.forma.idFp != id)
                continue;
            const Moneda importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
            e.importe = e.importe.value_or(Moneda()) + importe;
            e.importeMn += Moneda::desdeVariant(q.value(QStringLiteral("importe_mn")));
            const QVariant tc = q.value(QStringLiteral("tipo_cambio"));
            if (!tc.isNull() && tc.toDouble() != 0.0)
                e.forma.tipoCambio = Cantidad::desdeVariant(tc);
            if (e.observaciones.isEmpty())
                e.observaciones = q.text(QStringLiteral("observaciones"));
            break;
        }
    }
    q.close();
    unidad.confirma();
    return v;
}

// Positions follow the select list of kCabecera, and any impresa value other than 0 counts as
// printed.
std::optional<CabeceraPago> ServicioPago::cabecera(int sucursal, int folio)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f = fb::selectOne(dm_.trFlash, sql(kCabecera), {{"sucursal", sucursal}, {"folio", folio}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    CabeceraPago c;
    c.folio = f.value(0).toInt();
    c.mesa = f.value(1).toString();
    c.estado = f.value(2).toString();
    c.idCliente = f.value(3).toInt();
    c.cliente = f.value(4).toString();
    c.total = Moneda::desdeVariant(f.value(5));
    c.porcentDescto = Cantidad::desdeVariant(f.value(6));
    c.porcentCargo = Cantidad::desdeVariant(f.value(7));
    c.propina = Moneda::desdeVariant(f.value(8));
    c.impresa = f.value(9).toInt() != 0;
    return c;
}

// When no row comes back, value(0) is an invalid variant, which converts to 0 and gives false.
bool ServicioPago::tienePagos(int sucursal, int folio)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, sql(kTienePagos), {{"sucursal", sucursal}, {"folio", folio}});
    unidad.confirma();
    return f.value(0).toInt() > 0;
}

// The second value is the available credit: assigned minus used, each counting as 0 when null. For
// example, 1000 assigned with 400 used gives 600. Credit counts as active only when the column is
// 1.
std::optional<CreditoCliente> ServicioPago::credito(int idCliente)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f = fb::selectOne(dm_.trFlash, sql(kCredito), {{"cliente", idCliente}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return CreditoCliente{Moneda::desdeVariant(f.value(0)), Moneda::desdeVariant(f.value(1)), f.value(2).toInt() == 1};
}

// Runs on trCaptura, the transaction cambiaPagos holds open when it calls this.
std::optional<CuentaPorCobrar> ServicioPago::cuentaPorCobrar(int sucursal, int folio)
{
    fb::Transaction &tr = dm_.trCaptura;
    fb::UnidadTrabajo unidad(tr);
    const QVector<QVariant> f = fb::selectOne(tr, sql(kCxc), {{"sucursal", sucursal}, {"folio", folio}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return CuentaPorCobrar{f.value(0).toInt(), Moneda::desdeVariant(f.value(1)), Moneda::desdeVariant(f.value(2)),
                           f.value(3).toInt() != 0};
}

bool ServicioPago::registraPago(const RegistroPago &r)
{
    dm_.recobraCuenta(r.folio);
    fb::Transaction &tr = dm_.trCaptura;
    fb::UnidadTrabajo unidad(tr);
    // Matches only a blocked check ('B') held by this very connection. The same update closes it
    // as 'C', clears the holder and stores the cashier, date, turn and tip.
    const qint64 filas = fb::exec(tr, sql(kCierra),
                                  {{"hora", r.hora},
                                   {"cajero", r.idCajero},
                                   {"nombre", r.cajero},
                                   {"fecha", r.fecha},
                                   {"turno", r.turno},
                                   {"propina", r.propina.aVariant()},
                                   {"sucursal", r.sucursal},
                                   {"folio", r.folio}});
    if (filas != 1)
        return false; // taken over by another terminal: rolled back
    // A take-away check is marked printed inside the same unit as the close, so both happen or
    // neither does.
    if (r.paraLlevar)
        fb::exec(tr, sql(kMarcaImpresa), {{"hora", r.hora}, {"sucursal", r.sucursal}, {"folio", r.folio}});
    puntoPago(PasoPago::EncabezadoCerrado);
    escribePagos(tr, r.sucursal, r.folio, r.pagos);
    puntoPago(PasoPago::PagosEscritos);
    // The receivable is written whenever credit was paid. The customer's used credit moves only
    // when usaCredito is set and the customer key is above 0.
    const Moneda credito = montoCredito(r.pagos, r.idFpCredito);
    if (!credito.esCero()) {
        insertaCxc(tr, r.sucursal, r.folio, r.idCliente, r.fecha, r.diasCredito, credito);
        puntoPago(PasoPago::CxcEscrita);
        if (r.usaCredito && r.idCliente > 0)
            usaCredito(tr, r.idCliente, credito);
        puntoPago(PasoPago::CreditoUsado);
    }
    // Nothing is committed before this point, so the step callbacks above all run while the work
    // is still uncommitted.
    unidad.confirma();
    puntoPago(PasoPago::Confirmado);
    return true;
}

// True only when exactly one paid ('C') check of that branch and folio was updated.
bool ServicioPago::bloqueaPagada(int sucursal, int folio)
{
    fb::Transaction &tr = dm_.trCaptura;
    fb::UnidadTrabajo unidad(tr);
    const qint64 filas = fb::exec(tr, sql(kBloqueaPagada), {{"sucursal", sucursal}, {"folio", folio}});
    unidad.confirma();
    return filas == 1;
}

// Example: a receivable of 300 with no payments on it, and a new credit amount of 200. The
// receivable is deleted, 300 of credit is given back, a receivable of 200 is inserted and 200 is
// used. When the amounts are equal, the receivable and credit stay as they are. When the
// receivable already has payments and the amount differs, the call returns CxcConAbonos before
// writing anything.
ServicioPago::ResultadoCambio ServicioPago::cambiaPagos(const CambioPago &c)
{
    fb::Transaction &tr = dm_.trCaptura;
    fb::UnidadTrabajo unidad(tr);
    const std::optional<CuentaPorCobrar> cxc = cuentaPorCobrar(c.sucursal, c.folio);
    const Moneda nuevo = montoCredito(c.pagos, c.idFpCredito);
    const bool mueveCredito = c.usaCredito && c.idCliente > 0;
    if (cxc && cxc->original != nuevo) {
        if (cxc->conAbonos())
            return ResultadoCambio::CxcConAbonos;
        // The unpaid receivable goes, and with it the credit it used.
        fb::exec(tr, sql(kBorraCxc), {{"sucursal", c.sucursal}, {"folio", c.folio}});
        if (mueveCredito)
            usaCredito(tr, c.idCliente, -cxc->original);
    }
    // A new credit amount of zero leaves no receivable once the old one has been removed.
    if (!nuevo.esCero() && (!cxc || cxc->original != nuevo)) {
        insertaCxc(tr, c.sucursal, c.folio, c.idCliente, c.fecha, c.diasCredito, nuevo);
        if (mueveCredito)
            usaCredito(tr, c.idCliente, nuevo);
    }
    // The tip is rewritten. All recorded payments are then deleted and written again from partida
    // 1, so the final rows are exactly the applied entries of c.pagos.
    fb::exec(tr, sql(kPropina), {{"propina", c.propina.aVariant()}, {"sucursal", c.sucursal}, {"folio", c.folio}});
    fb::exec(tr, sql(kBorraPagos), {{"sucursal", c.sucursal}, {"folio", c.folio}});
    escribePagos(tr, c.sucursal, c.folio, c.pagos);
    unidad.confirma();
    return ResultadoCambio::Hecho;
}

// Lines end in '\r'. Only applied entries are listed, with the amount as entered (zero when
// missing), and the change closes the text as a last line.
QString textoPagos(const std::vector<EntradaPago> &pagos, Moneda cambio)
{
    const QChar r = u'\r';
    auto linea = [](const QString &izq, const QString &der) { return plat::lineaImporte(izq, der); };
    QString t = QStringLiteral("Formas de pago:") + r;
    for (const EntradaPago &e : pagos)
        if (e.aplicada())
            t += linea(e.forma.descripcion, e.importe.value_or(Moneda()).texto(Moneda::Formato::Plano)) + r;
    t += linea(QStringLiteral("SU CAMBIO"), cambio.texto(Moneda::Formato::Plano)) + r;
    return t;
}

// "Mesa: " plus the name is left-aligned in 18 characters, and "Folio: " plus the number is
// right-aligned in 12. For example, folio 12 gives "Folio: 12" after three spaces. Longer texts
// are not cut. A line of 32 dashes follows.
QString encabezadoRecibo(const QString &sucursal, const QDate &fecha, const QString &mesa, int folio)
{
    const QChar r = u'\r';
    return QStringLiteral("Sucursal: ") + sucursal + r + QStringLiteral("Fecha: ") + fechaCorta(fecha) + r +
           QStringLiteral("%1%2").arg(QStringLiteral("Mesa: ") + mesa, -18).arg(QStringLiteral("Folio: ") +
                                                                               QString::number(folio), 12) +
           r + QString(32, u'-') + r;
}

} // namespace vendaro
