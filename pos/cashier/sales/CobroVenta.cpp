/*
 * Drives the counter sale on screen: cancelling it, loading a saved or paid check by folio, paying
 * it, saving it as a pending route sale, reprinting a ticket and starting a return. Actions that
 * need a supervisor ask first and keep the supervisor in autoriza_, so that operacion() stamps
 * them on the stored OperacionVenta. A store rejection (RechazoVenta) is shown. The finished or
 * failed sale is cleared with VentaEnPantalla::termina, and the status returns to "...". guarda
 * wraps the store so the caller's updating callback brackets local stock moves.
 */
#include "pos/cashier/sales/CobroVenta.h"

#include "platform/ondoseguridad/Respuestas.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/Ticket.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "platform/print/TextoRollo.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

const QString kPuntos = QStringLiteral("...");

// A line of the payments block: the method and its amount, never run
// together.
QString renglon(const QString &izquierda, const QString &derecha)
{
    return plat::lineaImporte(izquierda, derecha);
}

QString formato(Moneda m)
{
    return m.redondeada().texto();
}

} // namespace

void VentaEnPantalla::recalcula()
{
    // Cancelled and returned lines carry a zero amount, so the total counts only what is still
    // sold.
    total = Moneda();
    for (const LineaVenta &l : lineas)
        total += l.importe;
}

void VentaEnPantalla::termina()
{
    lineas.clear();
    borradas.clear();
    // Every flag is cleared, so the next action starts from a new, empty sale.
    enVenta = devolucion = cargada = false;
    total = Moneda();
    folio = 0;
    idCliente = 0;
    cliente.clear();
}

CobroVenta::CobroVenta(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Intercambio &intercambio,
                       VentaEnPantalla &venta, QString &estatus, std::function<void(bool)> actualizando)
    : dm_(dm), preguntas_(preguntas), dialogos_(dialogos), intercambio_(intercambio), v_(venta), estatus_(estatus),
      actualizando_(std::move(actualizando)), servicio_(dm)
{
}

ServicioVentas::Movimientos CobroVenta::guarda(const OperacionVenta &op)
{
    // Without local stock moves, or with no callback, the store runs without the bracket.
    if (!op.movimientosLocales || !actualizando_)
        return servicio_.guarda(op);
    // The code box says so while the stock moves, and comes back however
    // the store ends.
    struct Fin {
        const std::function<void(bool)> &actualizando;
        // Fin refers to the member callback, which outlives it; its destructor runs on return and
        // on a thrown RechazoVenta alike.
        ~Fin() { actualizando(false); }
    };
    actualizando_(true);
    const Fin fin{actualizando_};
    return servicio_.guarda(op);
}

CobroVenta::Resultado CobroVenta::cancelaVenta()
{
    // A sale never stored is only dropped from the screen, without asking for a right.
    if (v_.cargada) {
        const std::optional<Supervisor> s =
            pideDerecho(dm_, preguntas_,
                        PeticionDerecho(proceso::kCancelarCuenta)
                            .soloIdPositivo()
                            .anotaConDerecho(QStringLiteral("con autorización para cancelar cuentas - ok"))
                            .anotaDenegado(QStringLiteral("1108-sin acceso para cancelar la venta - error"))
                            .anotaAutorizado(QStringLiteral("cancelación de la cuenta autorizado:")));
        if (!s)
            return Resultado::Nada;
        autoriza_ = *s;
        for (LineaVenta &l : v_.lineas) {
            // Each line's quantity moves into its cancelled quantity in scaled units. 3 sold with
            // 1 already cancelled becomes 0 sold and 4 cancelled, amount 0.
            l.cancelada = Cantidad::desdeEscalado(l.cancelada.escalado() + l.cantidad.escalado());
            l.cantidad = Cantidad();
            l.importe = Moneda();
            l.estado = estado_linea::kCancelada;
        }
        OperacionVenta op = operacion(estado_cuenta::kCancelada);
        // v_.total is not recalculated after zeroing the lines, so the stored total is set here.
        op.total = Moneda();
        try {
            servicio_.guarda(op);
        } catch (const RechazoVenta &r) {
            preguntas_.muestraMensaje(mensaje::kError, r.mensaje(), false);
        }
        // The supervisor is reset so that later operations do not carry this authorisation.
        autoriza_ = Supervisor();
    }
    v_.termina();
    estatus_ = kPuntos;
    return Resultado::Hecho;
}


void CobroVenta::terminaFolio(QChar tipo, const QString &texto)
{
    preguntas_.muestraMensaje(tipo, texto, false);
    v_.termina();
    estatus_ = kPuntos;
}

CobroVenta::Resultado CobroVenta::buscaFolio(bool pendiente)
{
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), true, true).trimmed();
    bool ok = false;
    const int folio = t.toInt(&ok);
    // An empty or non-numeric folio silently ends return mode and leaves the screen's lines as
    // they were.
    if (t.isEmpty() || !ok) {
        v_.devolucion = false;
        estatus_ = kPuntos;
        return Resultado::Hecho;
    }
    const auto v = servicio_.cargaFolio(folio);
    if (!v) {
        terminaFolio(mensaje::kError, QStringLiteral("No se encontró el folio ") + t + QStringLiteral("Favor de verificar!"));
        return Resultado::Hecho;
    }
    if (v->estado == estado_cuenta::kCancelada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio tiene estatus \"Cancelado\"!"));
        return Resultado::Hecho;
    }
    // Paying outside a return loads only checks saved at the counter as pending. A return loads
    // only paid checks, and refuses one whose receivable already has payments.
    if (pendiente && !v_.devolucion && v->estado != estado_cuenta::kMostradorGuardada) {
        terminaFolio(mensaje::kInformacion,
                     QStringLiteral("El folio %1 no está pendiente de pagar!").arg(folio));
        return Resultado::Hecho;
    }
    if (v_.devolucion && v->estado == estado_cuenta::kMostradorGuardada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio %1 está pendiente de pago!").arg(folio));
        return Resultado::Hecho;
    }
    if (v_.devolucion && v->estado != estado_cuenta::kPagada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio %1 no está pagado!").arg(folio));
        return Resultado::Hecho;
    }
    if (v_.devolucion && servicio_.cxcAbonada(folio)) {
        terminaFolio(mensaje::kError,
                     QStringLiteral("La cuenta por cobrar del folio %1 ya tiene pagos; no se puede hacer la "
                                    "devolución!")
                         .arg(folio));
        return Resultado::Hecho;
    }
    // The loaded check replaces the screen sale. cargada makes operacion update its header instead
    // of creating one, and vecesCargadas carries the check's print count.
    v_.folio = folio;
    v_.lineas = v->lineas;
    v_.borradas.clear();
    v_.enVenta = true;
    v_.cargada = true;
    v_.estadoCargado = v->estado;
    v_.vecesCargadas = v->vecesImpresa;
    v_.recalcula();
    v_.idCliente = v->idCliente;
    v_.cliente = v->cliente;
    // The status names the customer only for a customer sale; otherwise the status already set
    // stays.
    if (v_.idCliente != 0)
        estatus_ = (v_.devolucion ? QStringLiteral("Devolución de Venta a: ") : QStringLiteral("... Venta a: ")) +
                  v_.cliente;
    return Resultado::Hecho;
}

OperacionVenta CobroVenta::operacion(QChar estadoFinal)
{
    OperacionVenta op;
    op.folio = v_.folio;
    op.encabezadoNuevo = !v_.cargada;
    // A new header takes the branch's tax rate, as every new check does.
    if (op.encabezadoNuevo)
        op.impuestos = dm_.porcentImpuestos();
    op.estadoCargado = v_.estadoCargado;
    op.vecesCargadas = v_.vecesCargadas;
    op.estadoFinal = estadoFinal;
    // A sale with a customer goes on table VTA.RUTA, one without goes on MOSTRADR; guardaVenta
    // always uses VTA.RUTA.
    op.mesa = v_.idCliente != 0 ? QStringLiteral("VTA.RUTA") : QStringLiteral("MOSTRADR");
    op.total = v_.total;
    op.idCliente = v_.idCliente;
    op.cliente = v_.cliente;
    // The cashier is the waiter of a counter sale.
    op.idMesero = dm_.idCajero;
    op.mesero = dm_.nombreCajero;
    op.lineas = v_.lineas;
    op.borradas = v_.borradas;
    op.devolucion = v_.devolucion;
    // The last supervisor granted, or a default Supervisor when none was asked since the reset.
    op.idAutoriza = autoriza_.id;
    op.autoriza = autoriza_.nombre;
    return op;
}

bool CobroVenta::imprime(int folio, const QString &extra)
{
    // Returns whether the ticket printed; callers log only on true.
    return ImpresionTicket(dm_, preguntas_).imprimeTicket(dm_.idSucursal, idDatosTicket(dm_), folio, extra, false);
}

CobroVenta::Resultado CobroVenta::pagar()
{
    const std::optional<Supervisor> s =
        pideDerecho(dm_, preguntas_,
                    PeticionDerecho(proceso::kPagarCuenta)
                        .soloIdPositivo()
                        .anotaConDerecho(QStringLiteral("con autorización para pagar ventas - ok"))
                        .anotaDenegado(QStringLiteral("1106-sin acceso para pagar ventas - error"))
                        .anotaAutorizado(QStringLiteral("pagar ventas autorizado:")));
    if (!s)
        return Resultado::Nada;
    autoriza_ = *s;
    // With lines, a sale without a customer, or a return, is paid at once. A customer sale asks:
    // Yes pays now, No saves it pending, and any other answer does nothing.
    if (v_.enVenta && !v_.lineas.empty()) {
        if (v_.idCliente == 0 || v_.devolucion)
            return pagaVenta();
        const QChar r = preguntas_.muestraMensaje(mensaje::kPregunta,
                                                  QStringLiteral("Desea pagar la venta en este momento?"), false);
        if (r == respuesta::kSi)
            return pagaVenta();
        if (r == respuesta::kNo)
            return guardaVenta();
        return Resultado::Nada;
    }
    // An open sale with no lines cannot be paid. With no sale on screen, paying means loading a
    // pending folio.
    if (v_.enVenta)
        return Resultado::Nada;
    v_.devolucion = false;
    return buscaFolio(true);
}

CobroVenta::Resultado CobroVenta::pagaVenta()
{
    // A sale never stored takes its folio here, before the dialog, so an aborted payment keeps the
    // folio on screen.
    if (v_.folio == 0)
        v_.folio = servicio_.nuevoFolio();
    const int folio = v_.folio;
    // Every parameter is read before anything is written.
    const QString idFpCxc = dm_.valorParametro(0, QStringLiteral("ID_FP_CXC"));
    const bool clientesCredito = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CLIENTES_CREDITO")) == QStringLiteral("1");
    const bool ticketPago = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_PAGO")) == QStringLiteral("1");

    // A return whose lines were all given back leaves the total at 0.
    if (v_.devolucion && v_.total == Moneda()) {
        // Everything was given back: the sale is cancelled as a total return.
        OperacionVenta op = operacion(estado_cuenta::kCancelada);
        op.clientesCredito = clientesCredito;
        op.movimientosLocales = local();
        try {
            const auto movs = guarda(op);
            // Only a movement the store produced replaces the one kept in dm_.estado.
            if (movs.devolucion)
                dm_.estado.movtoDevolucion = movs.devolucion;
        } catch (const RechazoVenta &r) {
            terminaFolio(mensaje::kError, r.mensaje());
            return Resultado::Hecho;
        }
        const QString texto = QStringLiteral("Se ha cencalado la venta por devolución total!");
        preguntas_.muestraMensaje(mensaje::kInformacion, texto, false);
        v_.termina();
        estatus_ = texto;
        return Resultado::Hecho;
    }

    PagoVenta pago;
    pago.mesa = v_.idCliente != 0 ? QStringLiteral("VTA.RUTA") : QStringLiteral("MOSTRADR");
    pago.folio = folio;
    pago.cliente = v_.cliente;
    pago.idFpCredito = enteroO(idFpCxc, 0);
    // Any value other than "0", an empty one included, opens the drawer; the same rule decides
    // printing below.
    pago.abrirCajon = dm_.valorParametro(dm_.idSucursal, QStringLiteral("ABRIR_CAJON")) != QStringLiteral("0");
    pago.total = v_.total;
    pago.formas = servicio_.formasPago();
    // Credit is offered only for a customer sale when CLIENTES_CREDITO is "1".
    if (v_.idCliente != 0 && clientesCredito)
        pago.credito = servicio_.credito(v_.idCliente);
    pago.imprimir = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_VENTA")) != QStringLiteral("0");
    // A cancelled dialog is logged, and the sale stays on screen with its folio.
    if (!dialogos_.pagaVenta(pago)) {
        dm_.escribeBitacora(QStringLiteral("se abortó la operación de pago - ok"));
        return Resultado::Hecho;
    }
    const int fpCxc = enteroO(idFpCxc, -1);
    int dias = 0;
    // The receivable's term in days is read only when the credit method actually paid something;
    // otherwise it stays 0.
    for (const FormaPagoVenta &f : pago.formas)
        if (f.idFp == fpCxc && f.importeMn && *f.importeMn > Moneda())
            dias = enteroDe(dm_.valorParametro(0, QStringLiteral("TIEMPO_PAGO_CXC")));

    // Sale lines become live when stock moves locally, otherwise they are marked as not yet sent;
    // return lines keep their states.
    if (!v_.devolucion)
        for (LineaVenta &l : v_.lineas)
            l.estado = local() ? estado_linea::kViva : estado_linea::kVentaSinEnviar;
    OperacionVenta op = operacion(estado_cuenta::kPagada);
    op.pagando = true;
    op.pagos = pago.formas;
    op.idFpCxc = fpCxc;
    op.diasCxc = dias;
    op.clientesCredito = clientesCredito;
    op.movimientosLocales = local();
    try {
        const auto movs = guarda(op);
        if (movs.venta)
            dm_.estado.movtoVenta = movs.venta;
        if (movs.devolucion)
            dm_.estado.movtoDevolucion = movs.devolucion;
    } catch (const RechazoVenta &r) {
        terminaFolio(mensaje::kError, r.mensaje());
        return Resultado::Hecho;
    }
    dm_.escribeBitacora(QStringLiteral("cuenta pagada - ok"));

    // The change: what was tendered over what each method paid.
    Moneda cambio;
    QString lineasPago;
    // Each applied method prints its tendered amount. Its change is tendered × rate − national
    // amount, so 200 cash at rate 1 on 185.50 adds 14.50.
    for (const FormaPagoVenta &f : pago.formas) {
        if (!f.importeMn || *f.importeMn <= Moneda())
            continue;
        const Moneda importe = f.importe.value_or(*f.importeMn);
        lineasPago += renglon(f.descripcion, formato(importe)) + u'\r';
        cambio += importe * f.tipoCambio - *f.importeMn;
    }
    // Only a stored payment opens the drawer and announces the change.
    entregaPago(dm_, preguntas_, pago.abrirCajon, cambio);

    QString extra;
    // The payments block with the change goes on the ticket only when TICKET_PAGO is "1"; the
    // customer block is added for every customer sale.
    if (ticketPago)
        extra = QStringLiteral("Formas de pago:\r") + lineasPago +
                renglon(QStringLiteral("SU CAMBIO"), formato(cambio)) + QStringLiteral("\r\r");
    if (v_.idCliente != 0)
        extra += u'\r' + servicio_.bloqueCliente(v_.idCliente);
    // A failed print is not logged, and the sale ends either way.
    if (pago.imprimir && imprime(folio, extra))
        dm_.escribeBitacora(QStringLiteral("impresión de la cuenta pagada - ok"));
    else if (!pago.imprimir)
        dm_.escribeBitacora(QStringLiteral("no se imprime ticket de la cuenta pagada - ok"));
    v_.termina();
    estatus_ = kPuntos;
    return Resultado::Hecho;
}

CobroVenta::Resultado CobroVenta::guardaVenta()
{
    if (v_.folio == 0)
        v_.folio = servicio_.nuevoFolio();
    const int folio = v_.folio;
    // No right is asked here; pagar already granted one. Every line is stored as pending at the
    // counter.
    for (LineaVenta &l : v_.lineas)
        l.estado = estado_linea::kMostradorGuardada;
    OperacionVenta op = operacion(estado_cuenta::kMostradorGuardada);
    op.mesa = QStringLiteral("VTA.RUTA");
    try {
        servicio_.guarda(op);
    } catch (const RechazoVenta &r) {
        terminaFolio(mensaje::kError, r.mensaje());
        return Resultado::Hecho;
    }
    dm_.escribeBitacora(QStringLiteral("cuenta guardada - ok"));
    const QString extra = v_.idCliente != 0 ? servicio_.bloqueCliente(v_.idCliente) : QString();
    // A saved sale always prints, whatever TICKET_VENTA says.
    if (imprime(folio, extra))
        dm_.escribeBitacora(QStringLiteral("impresión de la cuenta guardada - ok"));
    v_.termina();
    estatus_ = kPuntos;
    return Resultado::Hecho;
}

CobroVenta::Resultado CobroVenta::reimprimeTicket()
{
    // Refused during a sale, because a reprint clears the screen's folio and customer.
    if (v_.enVenta) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Termine o cancele la venta actual antes de reimprimir un ticket!"),
                                  false);
        return Resultado::Nada;
    }
    const std::optional<Supervisor> s =
        pideDerecho(dm_, preguntas_,
                    PeticionDerecho(proceso::kReimprimirCuenta)
                        .soloIdPositivo()
                        .anotaDenegado(QStringLiteral("1112-sin acceso para reimprimir ticket - error"))
                        .anotaAutorizado(QStringLiteral("reimprimir ticket autorizado:")));
    if (!s)
        return Resultado::Nada;
    autoriza_ = *s;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), true, true).trimmed();
    bool ok = false;
    const int folio = t.toInt(&ok);
    if (t.isEmpty() || !ok)
        return Resultado::Nada;
    const auto v = servicio_.cargaFolio(folio);
    // existeFolio decides whether the folio is found. If cargaFolio gives nothing for an existing
    // folio, the ticket prints without the customer block.
    if (!servicio_.existeFolio(folio)) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("No se encontró el folio ") + t + QStringLiteral("Favor de verificar!"),
                                  false);
        return Resultado::Hecho;
    }
    const int idCliente = v ? v->idCliente : 0;
    const QString extra = idCliente != 0 ? servicio_.bloqueCliente(idCliente) : QString();
    // Counted and committed first: the ticket prints the header's count.
    servicio_.cuentaImpresion(folio);
    if (imprime(folio, extra))
        dm_.escribeBitacora(QStringLiteral("re-impresión de la cuenta - ok"));
    // Only the folio and customer are cleared, since no sale was on screen.
    v_.folio = 0;
    v_.idCliente = 0;
    estatus_ = kPuntos;
    return Resultado::Hecho;
}

CobroVenta::Resultado CobroVenta::devolucion()
{
    // A return is refused while an exchange is busy or connected, unless stock moves locally.
    if ((intercambio_.ocupado() || intercambio_.conectado()) && !local()) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("En este momento se está actualizando el inventario,\r"
                                                 "Favor de intentar nuevamente!"),
                                  false);
        return Resultado::Nada;
    }
    if (v_.enVenta) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Termine o cancele la venta actual antes de hacer una devolución!"),
                                  false);
        return Resultado::Nada;
    }
    // No upload runs while the return is on screen (nor while the
    // supervisor is asked): the screen resumes them when the return ends.
    intercambio_.pausaEnvios();
    const std::optional<Supervisor> s =
        pideDerecho(dm_, preguntas_,
                    PeticionDerecho(proceso::kCancelarProductos)
                        .soloIdPositivo()
                        .anotaConDerecho(QStringLiteral("con autorización para devolucion de articulos - ok"))
                        .anotaDenegado(QStringLiteral("1202-sin acceso para devolucion de articulos - error"))
                        .anotaAutorizado(QStringLiteral("devolucion de articulos autorizado:")));
    if (!s)
        return Resultado::Nada;
    autoriza_ = *s;
    estatus_ = QStringLiteral("Devolución de artículo(s)!");
    // Return mode is set before buscaFolio, so the folio is checked against the return rules and
    // loaded as a return.
    v_.devolucion = true;
    return buscaFolio(false);
}

} // namespace vendaro
