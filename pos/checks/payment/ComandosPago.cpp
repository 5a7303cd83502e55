#include "pos/checks/payment/ComandosPago.h"

#include "pos/checks/Guardas.h"
#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/ComandosMesa.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/Ticket.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/checks/data/ServicioPago.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <utility>

namespace vendaro {

namespace {

// The working note while a payment reads what the dialog shows.
const QString kPreparando = QStringLiteral("Preparando el pago, espere un momento...");

bool esUno(const QString &v)
{
    return v == QStringLiteral("1");
}

// The parameters a payment reads, read together (inside the caller's unit
// of work on trFlash, so that they cost one commit).
struct ParametrosPago {
    bool clientesCredito = false; // CLIENTES_CREDITO
    int idFpCredito = 0;          // ID_FP_CXC
    int diasCredito = 0;          // TIEMPO_PAGO_CXC
    bool abrirCajon = true;       // ABRIR_CAJON is not "0"
    bool ticketVenta = true;      // TICKET_VENTA is not "0"
    bool ticketPago = false;      // TICKET_PAGO is "1"
};

ParametrosPago leeParametros(Tdm &dm, int sucursal)
{
    ParametrosPago p;
    p.clientesCredito = esUno(dm.valorParametro(sucursal, QStringLiteral("CLIENTES_CREDITO")));
    p.idFpCredito = enteroO(dm.valorParametro(0, QStringLiteral("ID_FP_CXC")), 0);
    p.diasCredito = enteroO(dm.valorParametro(0, QStringLiteral("TIEMPO_PAGO_CXC")), 0);
    p.abrirCajon = dm.valorParametro(sucursal, QStringLiteral("ABRIR_CAJON")) != QStringLiteral("0");
    p.ticketVenta = dm.valorParametro(sucursal, QStringLiteral("TICKET_VENTA")) != QStringLiteral("0");
    p.ticketPago = esUno(dm.valorParametro(sucursal, QStringLiteral("TICKET_PAGO")));
    return p;
}

// The customer's credit as the dialog shows it.
void fijaCredito(EntradaPagaCta &in, bool creditoActivo, const std::optional<CreditoCliente> &c)
{
    in.creditoVisible = creditoActivo;
    if (!creditoActivo)
        return;
    const CreditoCliente cr = c.value_or(CreditoCliente{});
    in.textoCredito = textoCredito(cr.asignado, cr.disponible);
    in.creditoActivo = cr.activo;
    in.creditoAsignado = cr.asignado;
    in.creditoDisponible = cr.disponible;
}

// Whether another terminal holds or closed the check now; a read that
// fails leaves the answer to the conditional give-back.
bool tomadaPorOtra(Tdm &dm, int folio)
{
    try {
        return !dm.cuentaPropia(folio);
    } catch (const std::exception &) {
        return false;
    }
}

// A payment that stopped on a database error before its write (a read, the
// claim's own steps): one log line, and the check it had claimed is given
// back without waiting again for the same cause.
void anotaFalla(Tdm &dm, int folio, const QString &que, const std::exception &e, Devolucion *devolucion)
{
    try {
        dm.escribeBitacora(que + QStringLiteral(" folio:") + QString::number(folio) + QStringLiteral(": ") +
                           textoError(e).replace(u'\r', u' ') + QStringLiteral(" - error"));
    } catch (...) {
    }
    if (devolucion)
        devolucion->devuelveTrasFalla(e);
}

// Writes the payment as one unit, with the working note up while the
// database is asked (the window goes on drawing itself). A failed write
// leaves nothing; the check is given back at once where it can be, without
// waiting a second time for what made the write fail (a server that does
// not answer is not asked again, a held row is looked at without waiting:
// either way the give-back waits for the open checks' next showing) and the
// message, which comes as soon as the write failed, says whether it is
// open; a check that another terminal took meanwhile (its own write may be
// what made this one fail) is left to it. True when the check is paid;
// false once the message was shown (the caller shows the open checks).
bool escribePago(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ServicioPago &servicio, const RegistroPago &r,
                 Devolucion &devolucion)
{
    bool escrito = false;
    std::optional<QString> falla;
    bool abierta = false;
    {
        NotaTrabajo nota(marco, QStringLiteral("Registrando el pago, espere un momento..."));
        try {
            escrito = nota.corre([&] { return servicio.registraPago(r); });
        } catch (const std::exception &e) {
            // Taken over meanwhile: told as below, whatever the error was. A
            // server that does not answer is not asked again now, and a row
            // that was held is not waited for again.
            const bool cortado = sinRespuesta(e);
            std::optional<Tdm::SinEsperaFlash> sinEspera;
            if (filaRetenida(e))
                sinEspera.emplace(dm);
            if (cortado || !nota.corre([&] { return tomadaPorOtra(dm, r.folio); })) {
                falla = textoError(e);
                dm.escribeBitacora(QStringLiteral("no se pudo registrar el pago del folio:") + QString::number(r.folio) +
                                   QStringLiteral(": ") + QString(*falla).replace(u'\r', u' ') +
                                   QStringLiteral(" - error"));
                // Open again only when the give-back was written; otherwise
                // the check is still this terminal's, given back as soon as
                // it can be, and a new payment of it takes it without a
                // question.
                abierta = nota.corre([&] { return devolucion.devuelveTrasFalla(e); });
            }
        }
    }
    if (falla) {
        const QString texto = abierta ? QStringLiteral("No se pudo registrar el pago, la cuenta sigue abierta!\r")
                                      : QStringLiteral("No se pudo registrar el pago, la cuenta no se ha pagado!\r");
        preguntas.muestraMensaje(mensaje::kError, texto + *falla, true);
        return false;
    }
    if (!escrito) {
        devolucion.entrega(); // another terminal holds it now
        preguntas.muestraMensaje(mensaje::kAviso,
                                 QStringLiteral("La cuenta fue tomada por otra terminal, no se pagó!"), false);
        dm.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        return false;
    }
    devolucion.entrega();
    dm.escribeBitacora(QStringLiteral("cuenta pagada - ok"));
    return true;
}

} // namespace

ComandosPago::ComandosPago(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
                           DialogoPago dialogo)
    : dm_(dm), preguntas_(preguntas), marco_(marco), lista_(lista), dialogo_(std::move(dialogo))
{
}

bool ComandosPago::previas(int folio, const QString &mesa, bool paraLlevar, const std::function<void()> &lecturas)
{
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kPagarCuenta)
                         .sinSupervisor()
                         .anotaDenegado(QStringLiteral("1106-sin acceso para pagar cuentas - error"))))
        return false;
    dm_.escribeBitacora(QStringLiteral("pagar cuenta de la mesa ") + mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    ServicioPago servicio(dm_);
    bool pagos = false;
    std::optional<CabeceraPago> cab;
    {
        // The checks and the command's own reads: one short unit on
        // trFlash, so that another terminal's payment is seen.
        NotaTrabajo nota(marco_, kPreparando);
        nota.corre([&] {
            fb::UnidadTrabajo unidad(dm_.trFlash);
            pagos = servicio.tienePagos(dm_.idSucursal, folio);
            cab = servicio.cabecera(dm_.idSucursal, folio);
            if (lecturas)
                lecturas();
            unidad.confirma();
        });
    }
    if (pagos) {
        // Payment rows without the closed state: the state is put right.
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("La cuenta ya está pagada, ahora se actualizará el registro!"), false);
        dm_.escribeBitacora(QStringLiteral("la cuenta ya estaba pagada - error"));
        // Not under another terminal's claim: that one ends its own work.
        {
            NotaTrabajo nota(marco_, kPreparando);
            nota.corre([&] { dm_.fijaEstadoCuenta(folio, estado_cuenta::kPagada); });
        }
        marco_.cambiaPantalla(pantalla::kCuentas);
        return false;
    }
    if (cab && !cab->impresa && !paraLlevar) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("La cuenta no ha sido impresa!"), false);
        dm_.escribeBitacora(QStringLiteral("la cuenta no ha sido impresa - error"));
        return false;
    }
    return BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::Pago) ==
           BloqueoCuenta::Resultado::Tomada;
}

void ComandosPago::falla(int folio, const std::exception &e, std::optional<Devolucion> &devolucion)
{
    std::optional<NotaTrabajo> nota;
    if (devolucion)
        nota.emplace(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
    const auto anota = [&] {
        anotaFalla(dm_, folio, QStringLiteral("no se pudo pagar la cuenta"), e, devolucion ? &*devolucion : nullptr);
    };
    if (nota)
        nota->corre(anota);
    else
        anota();
    devolucion.reset();
}

ComandosPago::Resultado ComandosPago::aPagarOp()
{
    if (!dm_.terminalCaja)
        return Resultado::Nada;
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    return aPagarOpEn(fila->folio, fila->mesa.left(8), false, fila->idCliente);
}

ComandosPago::Resultado ComandosPago::pagaLlevar(int folio, const QString &mesa)
{
    if (!dm_.terminalCaja)
        return Resultado::Nada;
    // A take-away check is paid with no customer and no credit.
    return aPagarOpEn(folio, mesa, true, 0);
}

ComandosPago::Resultado ComandosPago::aPagarOpEn(int folio, const QString &mesa, bool llevar, int idCliente)
{
    Ocupado ocupado(marco_.ocupacion);
    lista_.seleccion.folio = folio;
    const int sucursal = dm_.idSucursal;
    ServicioPago servicio(dm_);

    ParametrosPago par;
    bool conCredito = false;
    std::optional<CreditoCliente> credito;
    std::optional<Devolucion> devolucion;
    // The header as it is now that this terminal holds the check, and the
    // branch's methods: one unit on trFlash.
    std::optional<CabeceraPago> cab;
    std::vector<EntradaPago> formas;
    try {
        if (!previas(folio, mesa, llevar, [&] {
                par = leeParametros(dm_, sucursal);
                conCredito = idCliente > 0 && par.clientesCredito;
                if (conCredito)
                    credito = servicio.credito(idCliente);
            }))
            return Resultado::Detenido;
        devolucion.emplace(dm_, folio);
        NotaTrabajo nota(marco_, kPreparando);
        nota.corre([&] {
            fb::UnidadTrabajo unidad(dm_.trFlash);
            cab = servicio.cabecera(sucursal, folio);
            formas = servicio.formasPago(sucursal);
            unidad.confirma();
        });
    } catch (const std::exception &e) {
        falla(folio, e, devolucion);
        throw;
    }
    if (!cab)
        return Resultado::Detenido;
    EntradaPagaCta in;
    in.mesa = mesa;
    in.folio = QString::number(folio);
    in.cliente = cab->cliente;
    in.total = cab->total;
    in.porcentDescto = cab->porcentDescto;
    in.porcentCargo = cab->porcentCargo;
    in.propina = cab->propina;
    in.ticketVisible = llevar;
    in.ticketMarcado = llevar && par.ticketVenta;
    fijaCredito(in, conCredito, credito);
    in.idFpCredito = par.idFpCredito;
    in.tecladoPantalla = dm_.tecladoPantalla;
    in.entradas = std::move(formas);

    PagaCta logica(dm_, preguntas_, in);
    const bool pagado = dialogo_(logica);
    ultimo_ = {in.propinaVisible, in.ticketVisible, logica.ticket};
    if (!pagado) {
        dm_.escribeBitacora(QStringLiteral("se abortó la operación de pago - ok"));
        {
            // The check goes back to 'A' before the list is read again.
            NotaTrabajo nota(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
            nota.corre([&] { devolucion->devuelve(); });
        }
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Cancelado;
    }
    const ResultadoPagaCta res = logica.resultado();

    RegistroPago r;
    r.sucursal = sucursal;
    r.folio = folio;
    r.pagos = res.aplicadas;
    r.propina = res.propina;
    r.paraLlevar = llevar;
    r.idFpCredito = in.idFpCredito;
    r.idCliente = idCliente;
    r.usaCredito = conCredito && credito.has_value();
    r.fecha = dm_.fechaOperacion.date();
    r.diasCredito = par.diasCredito;
    r.hora = plat::Clock::time();
    r.idCajero = dm_.idCajero;
    r.cajero = dm_.nombreCajero;
    r.turno = dm_.turno;
    if (!escribePago(dm_, preguntas_, marco_, servicio, r, *devolucion)) {
        devuelve();
        return Resultado::Detenido;
    }
    // Recorded: now the drawer and the change, before any paper (a printer
    // that fails must not keep the cashier from the change).
    entregaPago(dm_, preguntas_, par.abrirCajon, res.saldo);

    const bool conRecibo = par.ticketPago;
    const QString pagos = conRecibo ? textoPagos(res.aplicadas, res.cambio) : QString();
    if (llevar) {
        if (res.ticket) {
            ImpresionTicket(dm_, preguntas_).imprimeTicket(sucursal, idDatosTicket(dm_), folio, pagos, false);
            dm_.escribeBitacora(QStringLiteral("impresión de la cuenta para llevar - ok"));
        } else {
            dm_.escribeBitacora(QStringLiteral("no se imprime ticket de la cuenta para llevar - ok"));
        }
    } else if (conRecibo) {
        imprimeRecibo(folio, mesa, pagos);
    }
    lista_.seleccion.folio = 0;
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Pagado;
}

void ComandosPago::devuelve()
{
    // After the message: under the note, the connection is opened again
    // when the server had stopped answering and the check owed back is
    // given back; then the open checks are shown again. A server that still
    // does not answer is tried once: its own message (the seconds that try
    // waited) ends the command, and the open checks stay as they were until
    // their next refresh.
    std::optional<QString> falla;
    {
        NotaTrabajo nota(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
        try {
            nota.corre([&] {
                dm_.conectaSiPerdida();
                dm_.devuelvePendientes();
            });
        } catch (const std::exception &e) {
            falla = textoError(e);
        }
    }
    if (falla) {
        preguntas_.muestraMensaje(mensaje::kError, *falla, true);
        return;
    }
    marco_.cambiaPantalla(pantalla::kCuentas);
}

void ComandosPago::imprimeRecibo(int folio, const QString &mesa, const QString &pagos)
{
    const QString cuerpo = encabezadoRecibo(dm_.nombreSucursal, dm_.fechaOperacion.date(), mesa, folio) + pagos;
    ImpresionTicket(dm_, preguntas_).imprimeTicket(dm_.idSucursal, idDatosTicket(dm_), folio, cuerpo, true);
    dm_.escribeBitacora(QStringLiteral("impresión del recibo de pago - ok"));
}

ComandosPago::Resultado ComandosPago::aPagar()
{
    if (!dm_.terminalCaja)
        return Resultado::Nada;
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea pagar la cuenta seleccionada en efectivo?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    // The check answered for, read before the database is asked (the
    // list is in memory): a failure is logged with its folio.
    const FilaCuenta *seleccionada = lista_.cuentaActual();
    const int folio = seleccionada ? seleccionada->folio : 0;
    const QString mesa = seleccionada ? seleccionada->mesa.left(8) : QString();
    std::optional<Devolucion> devolucion;
    ServicioPago servicio(dm_);
    std::optional<CabeceraPago> cab;
    ParametrosPago par;
    int idEfectivo = 0;
    Ocupado ocupado(marco_.ocupacion);
    try {
        QString valor;
        {
            NotaTrabajo nota(marco_, kPreparando);
            valor = nota.corre([&] { return dm_.valorParametro(0, QStringLiteral("ID_FP_EFECTIVO")).trimmed(); });
        }
        bool numero = false;
        idEfectivo = valor.toInt(&numero);
        if (!numero) {
            preguntas_.muestraMensaje(
                mensaje::kError,
                QStringLiteral("No se ha definido la forma de pago EFECTIVO en los parámetros del sistema!"), false);
            return Resultado::Detenido;
        }
        if (idEfectivo == 0) {
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("El valor del parámetro para la forma de pago EFECTIVO es cero!"),
                                      false);
            return Resultado::Detenido;
        }
        if (!seleccionada)
            return Resultado::Nada;
        lista_.seleccion.folio = folio;
        const int sucursal = dm_.idSucursal;
        if (!previas(folio, mesa, false, [&] { par = leeParametros(dm_, sucursal); }))
            return Resultado::Detenido;
        devolucion.emplace(dm_, folio);
        NotaTrabajo nota(marco_, kPreparando);
        cab = nota.corre([&] { return servicio.cabecera(sucursal, folio); });
    } catch (const std::exception &e) {
        falla(folio, e, devolucion);
        throw;
    }
    if (!cab)
        return Resultado::Detenido;
    const int sucursal = dm_.idSucursal;

    EntradaPago efectivo;
    efectivo.forma.idFp = idEfectivo;
    efectivo.forma.descripcion = QStringLiteral("EFECTIVO");
    efectivo.importe = cab->aPagar();
    efectivo.importeMn = cab->aPagar();
    RegistroPago r;
    r.sucursal = sucursal;
    r.folio = folio;
    r.pagos = {efectivo};
    r.propina = cab->propina;
    r.fecha = dm_.fechaOperacion.date();
    r.hora = plat::Clock::time();
    r.idCajero = dm_.idCajero;
    r.cajero = dm_.nombreCajero;
    r.turno = dm_.turno;
    if (!escribePago(dm_, preguntas_, marco_, servicio, r, *devolucion)) {
        devuelve();
        return Resultado::Detenido;
    }
    // The drawer as soon as the payment is recorded, before the receipt,
    // so that a receipt that cannot be printed never keeps it shut.
    entregaPago(dm_, preguntas_, par.abrirCajon, Moneda());
    if (par.ticketPago)
        imprimeRecibo(folio, mesa, textoPagos(r.pagos, Moneda()));
    lista_.seleccion.folio = 0;
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Pagado;
}

ComandosPago::Resultado ComandosPago::aCambiarFP()
{
    if (!dm_.terminalCaja)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kCambiarFormaPago)
                         .anotaSinDerecho(QStringLiteral("1110-sin acceso para cambiar forma de pago - error"))
                         .anotaAutorizado(QStringLiteral("1110-autoriza cambiar forma de pago: "),
                                          QStringLiteral(" "), QStringLiteral(" - Ok"))))
        return Resultado::Detenido;
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), false, true);
    bool numero = false;
    const int folio = texto.trimmed().toInt(&numero);
    if (!numero || folio <= 0)
        return Resultado::Nada;
    lista_.seleccion.folio = folio;
    const int sucursal = dm_.idSucursal;
    ServicioPago servicio(dm_);

    // The whole change is one unit on trCaptura: the claim of the paid
    // check, the dialog, the rewrite. Cancelled or refused, it is rolled
    // back and nothing changes.
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // The claim waits for a terminal that holds the check (a day cut holds
    // them all): the note is up from the start.
    const bool tomada = [&] {
        NotaTrabajo nota(marco_, QStringLiteral("Tomando la cuenta %1, espere un momento...").arg(folio));
        return nota.corre([&] { return servicio.bloqueaPagada(sucursal, folio); });
    }();
    if (!tomada) {
        const std::optional<CabeceraPago> visto = servicio.cabecera(sucursal, folio);
        QString aviso = QStringLiteral("La cuenta aún está activa!");
        if (!visto)
            aviso = QStringLiteral("No se encontró el número de folio!");
        else if (visto->estado == QString(estado_cuenta::kCancelada))
            aviso = QStringLiteral("La cuenta fué cancelada!");
        preguntas_.muestraMensaje(mensaje::kAviso, aviso, true);
        return Resultado::Detenido;
    }
    const std::optional<CabeceraPago> cab = servicio.cabecera(sucursal, folio);
    if (!cab)
        return Resultado::Detenido;
    const int idCliente = cab->idCliente;
    ParametrosPago par;
    std::optional<CreditoCliente> credito;
    bool conCredito = false;
    {
        fb::UnidadTrabajo lectura(dm_.trFlash);
        par = leeParametros(dm_, sucursal);
        conCredito = idCliente > 0 && par.clientesCredito;
        if (conCredito)
            credito = servicio.credito(idCliente);
        lectura.confirma();
    }
    const std::optional<CuentaPorCobrar> cxc = servicio.cuentaPorCobrar(sucursal, folio);

    EntradaPagaCta in;
    in.mesa = cab->mesa;
    in.folio = QString::number(folio);
    in.cliente = cab->cliente;
    in.total = cab->total;
    in.porcentDescto = cab->porcentDescto;
    in.porcentCargo = cab->porcentCargo;
    in.propina = cab->propina;
    fijaCredito(in, conCredito, credito);
    in.idFpCredito = par.idFpCredito;
    in.creditoConAbonos = cxc && cxc->conAbonos();
    in.modoCambioFP = true;
    // The tip label and the ticket box stay as the dialog's last payment
    // left them (nothing is printed here).
    in.propinaVisible = ultimo_.propinaVisible;
    in.ticketVisible = ultimo_.ticketVisible;
    in.ticketMarcado = ultimo_.ticketMarcado;
    in.tecladoPantalla = dm_.tecladoPantalla;
    in.entradas = servicio.formasPagoCuenta(sucursal, folio);

    PagaCta logica(dm_, preguntas_, in);
    const bool pagado = dialogo_(logica);
    ultimo_.ticketMarcado = logica.ticket;
    if (!pagado)
        return Resultado::Cancelado;
    const ResultadoPagaCta res = logica.resultado();
    CambioPago c;
    c.sucursal = sucursal;
    c.folio = folio;
    c.pagos = res.aplicadas;
    c.propina = res.propina;
    c.idFpCredito = in.idFpCredito;
    c.idCliente = cab->idCliente;
    c.usaCredito = conCredito && credito.has_value();
    c.fecha = dm_.fechaOperacion.date();
    c.diasCredito = par.diasCredito;
    std::optional<NotaTrabajo> guardando(std::in_place, marco_,
                                         QStringLiteral("Registrando el pago, espere un momento..."));
    if (guardando->corre([&] { return servicio.cambiaPagos(c); }) == ServicioPago::ResultadoCambio::CxcConAbonos) {
        guardando.reset();
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta por cobrar de esta cuenta ya tiene abonos, no se puede "
                                                 "cambiar su importe!"),
                                  false);
        return Resultado::Detenido;
    }
    guardando->corre([&] { unidad.confirma(); });
    guardando.reset();
    dm_.escribeBitacora(QStringLiteral("cambio de forma de pago del folio:") + QString::number(folio) +
                        QStringLiteral(" - ok"));
    entregaPago(dm_, preguntas_, par.abrirCajon, res.saldo);
    return Resultado::Pagado;
}

} // namespace vendaro
