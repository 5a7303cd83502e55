/*
 * Builds the data module's three shared lists (their SQL is fixed in the constructor) and the row
 * defaults of new check lines and headers. It also holds the small data services that each run one
 * statement or stored procedure in trFlash inside their own unit of work and commit at once.
 * Parameter text is turned into numbers by enteroO and numeroO, which fall back to a default. This
 * matters because valorParametro answers "E" for an absent value. fijaListasDelDia binds the day's
 * context to the open-checks list. datasetsDe finds a transaction's lists through the registry
 * that each Lista fills as it is constructed.
 */
#include "pos/shell/data/Tdm.h"

#include "pos/shell/data/Codigos.h"
#include "platform/Clock.h"
#include "pos/shell/bitacora/Bitacora.h"
#include "platform/db/UnidadTrabajo.h"

#include <QDir>


namespace vendaro {

namespace {

// The open-checks list: amount to pay of a printed check (with its tip,
// discount and charge), the printed flag reported as 2 when the check was
// printed more than TIEMPO_PAGO minutes ago (counted in seconds from the
// print time to :ahora, the terminal's clock, across midnight), and the
// area's name (a check whose area is not a catalogue-9 row is not listed).
const char *const kCuentasEnc =
    "select e.folio, e.id_sucursal, e.hora_inicio, e.mesa, e.id_cliente, e.cliente, e.id_mesero, e.mesero, "
    " e.comensales, e.total, e.porcent_descto, e.porcent_cargo, e.propina, e.imprimir_propina, e.impuestos, "
    " e.desglosar_imptos, e.hora_impresion, e.veces_impresa, e.id_area, e.folio_origen, e.observaciones, "
    " e.estado_actual, "
    " case when e.impresa = 1 then e.total + coalesce(e.propina, 0) "
    "   - e.total * coalesce(e.porcent_descto, 0) / 100.00 + e.total * coalesce(e.porcent_cargo, 0) / 100.00 "
    "   else e.total end as ttotal, "
    " case when e.impresa is distinct from 1 then 0 "
    "   when e.hora_impresion is not null and "
    "   mod(datediff(second from e.hora_impresion to coalesce(cast(:ahora as time), current_time)) + 86400, 86400) > "
    "   60 * (select coalesce(max(cast(p.valor as integer)), 0) from t_parametros p where p.nombre = 'TIEMPO_PAGO') "
    "   then 2 else 1 end as impresa, "
    " a.descripcion as area "
    "from t_cuentas_enc e "
    "join t_catalogos a on a.id_catalogo = 9 and a.id = e.id_area "
    "where e.id_sucursal = :sucursal and e.fecha = :fecha "
    "  and e.estado_actual in ('A', 'R', :estatus2) "
    "order by e.mesa";

// Count and amount to pay of the branch's open checks (being captured or
// being paid), every check with its discount, charge and tip.
const char *const kResumenCuentas =
    "select count(folio) as cuentas, "
    " coalesce(sum(total - total * coalesce(porcent_descto, 0) / 100.00 "
    "   + total * coalesce(porcent_cargo, 0) / 100.00 + coalesce(propina, 0)), 0) as importe "
    "from t_cuentas_enc where id_sucursal = :sucursal and estado_actual in ('A', 'B')";

// The table names this connection reserved through SP_MESAS_TMP (it stores
// the reserving connection).
const char *const kLiberaMesasPropias = "delete from t_mesas_tmp where conexion = current_connection";

} // namespace

// The text is trimmed before parsing, so " 15 " gives 15. Empty text, "E" or "1.5" fails toInt and
// gives porOmision.
int enteroO(const QString &texto, int porOmision)
{
    bool ok = false;
    const int v = texto.trimmed().toInt(&ok);
    return ok ? v : porOmision;
}

// Same rule as enteroO: "16" gives 16.0, while "E" or an empty value gives porOmision.
double numeroO(const QString &texto, double porOmision)
{
    bool ok = false;
    const double v = texto.trimmed().toDouble(&ok);
    return ok ? v : porOmision;
}

// Parts are joined with single spaces and cut to 120 characters. An empty middle part keeps both
// spaces: "Ana", "", "Ruiz" gives "Ana  Ruiz".
QString DatosCliente::nombreCompleto() const
{
    return (nombre + QLatin1Char(' ') + a_paterno + QLatin1Char(' ') + a_materno).left(120);
}

QString DatosCliente::domicilio() const
{
    return (calle_num + QLatin1Char(' ') + colonia).left(150);
}

QString DatosCliente::ciudadEdo() const
{
    return (ciudad + QStringLiteral(", ") + estado).left(100);
}

// Only SQL is set here; nothing is bound or opened. The lines list skips lines whose quantity is
// zero or less and orders them by capture time, order and line number. The options list orders a
// line's options by consecutivo.
Tdm::Tdm(QObject *parent) : QObject(parent)
{
    cantLetra.setEuros(true);
    cantLetra.setSeparador(u'.');
    qrCuentasEnc.setSql(kCuentasEnc);
    qrCuentasDet.setSql("select d.*, p.descripcion from t_cuentas_det d "
                        "join t_productos p on p.id_producto = d.id_producto "
                        "where d.folio = :folio and d.id_sucursal = :id_sucursal and d.cantidad > 0 "
                        "order by d.hora_captura, d.comanda, d.partida");
    qrCuentasOp.setSql("select descripcion, cantidad, con_sin from t_cuentas_det_op "
                       "where id_sucursal = :id_sucursal and folio = :folio and comanda = :comanda "
                       "and partida = :partida order by consecutivo");
}

Tdm::~Tdm() = default;

QString Tdm::totalLetra(double total)
{
    return vendaro::totalLetra(cantLetra, Moneda::desdeDouble(total));
}

void Tdm::fijaListasDelDia()
{
    // Only the date part of fechaOperacion is bound. estado_cuenta::kBloqueada fills :estatus2, so
    // checks in that state are listed beside 'A' and 'R'.
    qrCuentasEnc.bind({{"sucursal", idSucursal}, {"fecha", fechaOperacion.date()}, {"estatus2", QString(estado_cuenta::kBloqueada)}});
}

// Membership is decided by the transaction's address. The result keeps listas_'s order, which is
// the order in which the lists were constructed.
std::vector<fb::Query *> Tdm::datasetsDe(fb::Transaction &tr)
{
    std::vector<fb::Query *> out;
    for (fb::Query *q : listas_)
        if (&q->transaction() == &tr)
            out.push_back(q);
    return out;
}

// ---------------------------------------------------------------- row defaults

LineaCuenta Tdm::nuevaLineaCuenta(CuentaEnCurso &cuenta)
{
    // d is a reference into cuenta, so advancing the defaults below changes the check in progress.
    // The order number is drawn through SP_COMANDA_AUTO only while it is still 0, so every later
    // line of the same order reuses it.
    DefectosLinea &d = cuenta.linea;
    if (d.comanda == 0)
        d.comanda = procedimientoFlash(QStringLiteral("execute procedure SP_COMANDA_AUTO"), {},
                                       QStringLiteral("comanda"))
                        .toInt();
    LineaCuenta l;
    l.folio = cuenta.folio;
    l.id_sucursal = idSucursal;
    l.comanda = d.comanda;
    l.partida = d.partida;
    l.cantidad = plat::Cantidad::desdeDouble(d.cantidad);
    l.id_mesero = idUsuario;
    l.mesero = nombreUsuario;
    l.hora_captura = plat::Clock::time();
    l.estado_actual = QString(estado_linea::kViva);
    l.cantidad_cancelada = plat::Cantidad();
    l.comensal = d.comensal;
    l.tiempo = d.tiempo;
    l.nota = d.nota;
    l.afecta_existencia = 0;
    // The next line's defaults (the seat counts as one byte, as the diners).
    d.partida = d.partida + 1;
    d.comensal = quint8(d.comensal + 1);
    // The seat wraps back to the first diner: with 4 diners, seat 4 becomes 5, which is more than
    // 4, so it goes back to 1.
    if (d.comensal > cuenta.comensales)
        d.comensal = 1;
    d.cantidad = 1.0;
    return l;
}

EncabezadoCuenta Tdm::nuevoEncabezadoCuenta(const CuentaEnCurso &cuenta)
{
    // Each parameter read here is a separate committed call through valorParametro, with the
    // branch id passed as tipo.
    return nuevoEncabezadoCuenta(cuenta,
                                 [this](const QString &nombre) { return valorParametro(idSucursal, nombre); });
}

EncabezadoCuenta Tdm::nuevoEncabezadoCuenta(const CuentaEnCurso &cuenta,
                                            const std::function<QString(const QString &)> &parametro)
{
    EncabezadoCuenta e;
    e.id_sucursal = idSucursal;
    e.fecha = fechaOperacion.date();
    e.turno = turno;
    e.hora_inicio = plat::Clock::time();
    e.id_cliente = cuenta.idCliente;
    e.cliente = cuenta.nombreCliente;
    e.id_cajero = idCajero;
    e.cajero = nombreCajero;
    e.id_mesero = cuenta.idMesero;
    e.mesero = cuenta.nombreMesero;
    e.comensales = cuenta.comensales;
    e.observaciones = cuenta.observaciones;
    // A PORCENT_IMPTOS that is not a number (for example "E") gives a rate of 0.
    e.impuestos = numeroO(parametro(QStringLiteral("PORCENT_IMPTOS")), 0.0);
    // Only a take-away check sets the discount and charge. Otherwise both stay null QVariants, and
    // the tax breakdown and tip printing come from the branch parameters.
    if (cuenta.paraLlevar) {
        e.porcent_descto = cuenta.descuentoLlevar;
        e.porcent_cargo = cuenta.cargoLlevar;
        e.desglosar_imptos = cuenta.desglosaImpLlevar ? 1 : 0;
        e.imprimir_propina = cuenta.imprimePropinaLlevar ? 1 : 0;
    } else {
        e.desglosar_imptos = enteroO(parametro(QStringLiteral("DESGLOSAR_IMPTOS")), 0);
        e.imprimir_propina = enteroO(parametro(QStringLiteral("CALCULA_PROPINA")), 0);
    }
    e.impresa = 0;
    e.veces_impresa = 0;
    e.estado_actual = QString(estado_cuenta::kAbierta);
    e.id_area = cuenta.idArea;
    e.fecha_captura = plat::Clock::today();
    return e;
}

double Tdm::porcentImpuestos()
{
    return numeroO(valorParametro(idSucursal, QStringLiteral("PORCENT_IMPTOS")), 0.0);
}

// ------------------------------------------------------------------ key filler

int Tdm::claveCliente(int idCliente)
{
    // 0 and -1 both mean the customer has no key yet. A new key is drawn from the T_CLIENTES
    // consecutive with catalogue 0, and every other value is returned unchanged.
    return (idCliente != 0 && idCliente != -1) ? idCliente : siguienteConsecutivo(QStringLiteral("T_CLIENTES"), 0);
}

// --------------------------------------------------------------- data services

ResumenCuentas Tdm::resumenCuentas(int sucursal)
{
    fb::UnidadTrabajo unidad(trFlash);
    const QVector<QVariant> fila =
        fb::selectOne(trFlash, QString::fromLatin1(kResumenCuentas), {{"sucursal", sucursal}});
    unidad.confirma();
    ResumenCuentas r;
    // With no row the result stays at 0 checks and a default amount. When the branch has no open
    // checks, the statement's coalesce already returns 0 for the amount.
    if (!fila.isEmpty()) {
        r.cuentas = fila.value(0).toInt();
        r.importe = Moneda::desdeVariant(fila.value(1));
    }
    return r;
}

QVariant Tdm::procedimientoFlash(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> entradas,
                                 const QString &salida)
{
    // Prepared, executed, read, closed and unprepared before the commit, so
    // that other terminals see the effect at once.
    fb::UnidadTrabajo unidad(trFlash);
    QVariant v;
    {
        fb::Query sp(trFlash, sql);
        sp.bind(entradas);
        sp.execute();
        v = sp.value(salida);
        sp.unprepare();
    }
    unidad.confirma();
    return v;
}

QString Tdm::valorParametro(int tipo, const QString &nombre)
{
    const QVariant v = procedimientoFlash(QStringLiteral("execute procedure SP_VALOR_PARAM(:e_tipo, :e_parametro)"),
                                          {{"e_tipo", tipo}, {"e_parametro", nombre}}, QStringLiteral("s_valor"));
    // A null or empty answer becomes "E", and any other answer is cut to 255 characters. Callers
    // that need a number pass it through enteroO or numeroO, so "E" falls back to their default.
    const QString valor = v.isNull() ? QString() : v.toString().left(255);
    return valor.isEmpty() ? QStringLiteral("E") : valor;
}

int Tdm::siguienteConsecutivo(const QString &tabla, int idCatalogo)
{
    return procedimientoFlash(QStringLiteral("execute procedure SP_CAT_CONSECUTIVO(:e_tabla, :e_id_cat)"),
                              {{"e_tabla", tabla}, {"e_id_cat", idCatalogo}}, QStringLiteral("S_CONSECUTIVO"))
        .toInt();
}

int Tdm::registraMesa(int sucursal, const QString &mesaNombre, bool borrar)
{
    // borrar maps to 1 or 0 for e_borrar. The procedure's S_RESPUESTA is returned as an int.
    return procedimientoFlash(
               QStringLiteral("execute procedure SP_MESAS_TMP(:e_id_sucursal, :e_mesa, :e_borrar)"),
               {{"e_id_sucursal", sucursal}, {"e_mesa", mesaNombre}, {"e_borrar", borrar ? 1 : 0}},
               QStringLiteral("S_RESPUESTA"))
        .toInt();
}

void Tdm::liberaReservaMesa(int sucursal, const QString &mesaNombre)
{
    // e_borrar 2 selects the release of the name whoever reserved it. The answer is read but
    // discarded.
    procedimientoFlash(QStringLiteral("execute procedure SP_MESAS_TMP(:e_id_sucursal, :e_mesa, :e_borrar)"),
                       {{"e_id_sucursal", sucursal}, {"e_mesa", mesaNombre}, {"e_borrar", 2}},
                       QStringLiteral("S_RESPUESTA"));
}

void Tdm::liberaMesasPropias()
{
    // Skipping when the database is disconnected keeps this call from opening a unit of work on a
    // lost connection while the program ends.
    if (!dbBDD_VD.connected())
        return;
    fb::UnidadTrabajo unidad(trFlash);
    // Only rows of current_connection are deleted, so a reconnect since the reservation leaves the
    // earlier connection's rows in place.
    fb::exec(trFlash, QString::fromLatin1(kLiberaMesasPropias));
    unidad.confirma();
}

int Tdm::siguienteFolioFactura(int idFolios, const QDateTime &fecha)
{
    bool ok = false;
    // Only the date part of fecha is sent. A null or non-numeric s_folio fails toInt and gives
    // folio 0.
    const int folioFactura =
        procedimientoFlash(QStringLiteral("execute procedure SP_FOLIO_FACTURA(:e_id_folios, :e_fecha)"),
                           {{"e_id_folios", idFolios}, {"e_fecha", fecha.date()}}, QStringLiteral("s_folio"))
            .toInt(&ok);
    return ok ? folioFactura : 0;
}

void Tdm::escribeBitacora(const QString &texto)
{
    // The log context copies the branch, terminal and signed-in user from the working context. The
    // folder is passed as set, which is empty when fijaCarpetaTrabajo was never called.
    bitacora::BitacoraContexto c;
    c.idSucursal = idSucursal;
    c.nombreTerminal = nombreTerminal;
    c.idUsuario = idUsuario;
    c.nombreUsuario = nombreUsuario;
    bitacora::escribeBitacora(c, texto, carpetaTrabajo_);
}

QString Tdm::carpetaTrabajo() const
{
    // An empty folder means it was never set. In that case the folder is resolved as the process's
    // current path at each call.
    return carpetaTrabajo_.isEmpty() ? QDir::currentPath() : carpetaTrabajo_;
}

} // namespace vendaro
