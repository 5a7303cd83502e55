/*
 * Prints checks in three ways: a direct print of the listed check, a print through the options
 * dialog (ImprimeCta), and a cashier's re-print of a paid check by folio; the same dialog also
 * closes a to-go sale through the callbacks it is given. The list commands go through inicia,
 * which claims the check with BloqueoCuenta, reads its current header and asks for the print or
 * re-print right, guarded by a Devolucion that gives the check back on any exit before it is
 * handed on. Every print of a header goes through imprimeConMarca, which writes the print marks in
 * a trCaptura unit and commits them only when the ticket printed. The busy mark of
 * marco_.ocupacion is kept by a command that opens the dialog, and the dialog's confirma or
 * cancela releases it and shows the checks screen.
 */
#include "pos/checks/ImprimeCuenta.h"

#include "pos/checks/Guardas.h"
#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/print/Impresora.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/ComandosMesa.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/Ticket.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// 1112: a re-print, a supervisor may allow it.
bool permisoReimpresion(Tdm &dm, PreguntasFrente &preguntas)
{
    // pideDerecho yields a value only when the right was granted, by the user or by a supervisor
    // as the log texts record; only that presence matters here.
    return pideDerecho(dm, preguntas,
                       PeticionDerecho(proceso::kReimprimirCuenta)
                           .anotaSinDerecho(QStringLiteral("1112-sin acceso para re-imprimir cuentas - error"))
                           .anotaAutorizado(QStringLiteral("1112-autoriza re-imprimir cuentas: "), QStringLiteral(" "),
                                            QStringLiteral("- Ok")))
        .has_value();
}

// The printer's pause before a check's ticket and its paper cut.
constexpr int kPausaTicketMs = 250;

// The callers act on the outcome: Tomada means another terminal changed the check, so it is not
// given back; NoImpresa leaves the check to be given back.
enum class Impresion {
    Tomada,    // the check is no longer in the state claimed: nothing written
    Impresa,   // printed, the marks committed (also when the ticket's own "not found" was shown)
    NoImpresa, // the printer took nothing: the marks rolled back
};

// A confirmed print: the header's marks are written in a unit of trCaptura
// that commits only once the ticket is printed, and the ticket is read in
// that unit, so it shows the count, options and percentages being written.
// A ticket that did not print leaves the header as it was before the print
// (the caller gives the check back). A check the ticket does not find among
// the day's keeps its marks.
Impresion imprimeConMarca(Tdm &dm, PreguntasFrente &preguntas, const MarcaImpresion &m, const QString &extra)
{
    // Every return before confirma, and any exception from marking or printing, leaves the unit
    // without confirma, so the marks are not committed.
    fb::UnidadTrabajo unidad(dm.trCaptura);
    // False means nothing was written because the check is no longer in the claimed state; nothing
    // is printed then.
    if (!ServicioTicket(dm).marcaImpresa(m))
        return Impresion::Tomada;
    plat::pausaImpresion(kPausaTicketMs);
    ImpresionTicket ticket(dm, preguntas);
    ticket.leeEn(dm.trCaptura);
    // Only NoImpreso rolls back; any other ticket result, including its own "not found", commits
    // the marks.
    if (ticket.imprime(dm.idSucursal, idDatosTicket(dm), m.folio, extra, false) ==
        ImpresionTicket::Resultado::NoImpreso)
        return Impresion::NoImpresa;
    unidad.confirma();
    return Impresion::Impresa;
}

} // namespace

// Uses the first logo row's id when it is positive; with no logo rows, or a first id of 0 or
// below, the branch's general data id is asked for.
int idDatosTicket(Tdm &dm)
{
    if (!dm.mdLogo.empty() && dm.mdLogo.front().id > 0)
        return dm.mdLogo.front().id;
    return ServicioTicket(dm).idDatosGenerales(dm.idSucursal);
}

// Returns an empty text when there is no customer (id 0 or below), when IMP_DATOS_CTE is not "1"
// or when no delivery data is found. Otherwise it builds lines ended by '\r', each optional part
// skipped when empty.
QString textoClienteImpresion(Tdm &dm, int idCliente)
{
    if (idCliente <= 0 || dm.valorParametro(dm.idSucursal, QStringLiteral("IMP_DATOS_CTE")) != QStringLiteral("1"))
        return QString();
    const std::optional<DatosEntrega> c = ServicioCaptura(dm).datosEntrega(idCliente);
    if (!c)
        return QString();
    auto l = [](const QString &t) { return plat::limpiaTexto(t); };
    QString t = QStringLiteral("\rDatos del cliente:\r") + l(c->nombre) + u' ' + l(c->aPaterno) + u' ' +
                l(c->aMaterno) + u'\r';
    if (!c->calleNum.isEmpty())
        t += l(c->calleNum) + u'\r';
    if (!c->colonia.isEmpty())
        t += l(c->colonia) + u'\r';
    // City and state share one line: both give "city, state\r", a city alone ends with the else
    // branch's '\r', and a state alone gives ", state\r".
    if (!c->ciudad.isEmpty())
        t += l(c->ciudad);
    if (!c->estado.isEmpty())
        t += QStringLiteral(", ") + l(c->estado) + u'\r';
    else if (!c->ciudad.isEmpty())
        t += u'\r';
    if (!c->telefono.isEmpty())
        t += QStringLiteral("Tel. ") + l(c->telefono) + u'\r';
    if (!c->observaciones.isEmpty())
        t += u'\r' + l(c->observaciones) + u'\r';
    return t;
}

// Same gate as textoClienteImpresion, but a fixed layout: every field is written even when empty,
// the maternal surname is left out, and the text ends with three line breaks.
QString textoClienteDialogo(Tdm &dm, int idCliente)
{
    if (idCliente <= 0 || dm.valorParametro(dm.idSucursal, QStringLiteral("IMP_DATOS_CTE")) != QStringLiteral("1"))
        return QString();
    const std::optional<DatosEntrega> c = ServicioCaptura(dm).datosEntrega(idCliente);
    if (!c)
        return QString();
    auto l = [](const QString &t) { return plat::limpiaTexto(t); };
    return QStringLiteral("\rDatos del cliente:\r") + l(c->nombre) + u' ' + l(c->aPaterno) + u'\r' + l(c->calleNum) +
           u'\r' + l(c->colonia) + u'\r' + l(c->ciudad) + QStringLiteral(", ") + l(c->estado) + u'\r' +
           QStringLiteral("Tel.") + l(c->telefono) + QStringLiteral("\r\r") + l(c->observaciones) +
           QStringLiteral("\r\r\r");
}

// Returns false when imprimeTicket answered false or when it threw, since protege then skips the
// assignment.
bool imprimeTicketEntrega(Tdm &dm, PreguntasFrente &preguntas, int folio, const QString &textoEntrega)
{
    // The order is stored already: an error here is shown and the send
    // still ends normally.
    bool impreso = false;
    protege(preguntas, [&] {
        impreso = ImpresionTicket(dm, preguntas).imprimeTicket(dm.idSucursal, idDatosTicket(dm), folio, textoEntrega,
                                                               false);
    });
    return impreso;
}

// ---------------------------------------------------------------- dialog

ImprimeCta::ImprimeCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, const CabeceraImpresion &cuenta)
    : dm_(dm), preguntas_(preguntas), marco_(marco), cuenta_(cuenta)
{
}

// The to-go form: cuenta_ stays default, and confirma runs `captura` while cancela runs `abandona`
// instead of printing or giving a check back.
ImprimeCta::ImprimeCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso &llevar,
                       std::function<void()> captura, std::function<void()> abandona)
    : dm_(dm), preguntas_(preguntas), marco_(marco), llevar_(&llevar), captura_(std::move(captura)),
      abandona_(std::move(abandona))
{
}

// A paid check's discount and charge are locked, and it is not given back on confirm or cancel.
bool ImprimeCta::pagada() const
{
    return cuenta_.estado == estado_cuenta::kPagada;
}

// Amount of the check's total for a percentage: a total of 200 at 10 gives 20.
Moneda ImprimeCta::importeDe(double porcentaje) const
{
    return cuenta_.total.porcentaje(Cantidad::desdeDouble(porcentaje));
}

// Fills the dialog fields; also called after each discount or charge change so the amounts shown
// follow the new percentages. The to-go path starts the sale's discount and charge at 0 and takes
// the tax and tip options from the branch parameters.
void ImprimeCta::alMostrar()
{
    if (paraLlevar()) {
        lbMesa = QStringLiteral("SERVICIO PARA LLEVAR");
        llevar_->descuentoLlevar = 0;
        llevar_->cargoLlevar = 0;
        edDescto.clear();
        edCargos.clear();
        chkImptos = dm_.valorParametro(dm_.idSucursal, QStringLiteral("DESGLOSAR_IMPTOS")) == QStringLiteral("1");
        chkPropina = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CALCULA_PROPINA")) == QStringLiteral("1");
        importesVisibles = false;
        opcionesHabilitadas = true;
        // Created once: showing the dialog again keeps the customer form and what was typed in it.
        if (!domicilio &&
            dm_.valorParametro(dm_.idSucursal, QStringLiteral("SERV_DOMICILIO")) == QStringLiteral("1"))
            domicilio = std::make_unique<ClienteDomicilio>(dm_, preguntas_);
        return;
    }
    chkImptos = cuenta_.desglosarImptos;
    chkPropina = cuenta_.imprimirPropina;
    lbMesa = QStringLiteral("Mesa: ") + cuenta_.mesa + QStringLiteral("     Folio: ") + QString::number(cuenta_.folio) +
             QStringLiteral("     Importe: ") + cuenta_.total.texto(Moneda::Formato::Pesos);
    // Discount, charge and print options can be changed on a cashier terminal, or on any terminal
    // when OPCIONES_IMPRE is "1".
    opcionesHabilitadas = dm_.terminalCaja ||
                          dm_.valorParametro(dm_.idSucursal, QStringLiteral("OPCIONES_IMPRE")) == QStringLiteral("1");
    edDescto = importeDe(cuenta_.porcentDescto).texto(Moneda::Formato::Plano);
    edCargos = importeDe(cuenta_.porcentCargo).texto(Moneda::Formato::Plano);
}

// Asks a percentage for the discount or the charge. An empty answer changes nothing; a value that
// is not a number or is negative is refused, and the discount may not pass 100 while the charge
// has no upper bound.
ImprimeCta::Resultado ImprimeCta::porcentaje(bool descuento)
{
    if (pagada()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta ya fue pagada, su descuento y su cargo no cambian!"), false);
        return Resultado::Rechazado;
    }
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(descuento ? proceso::kDescuentoPorcentaje : proceso::kCargoPorcentaje)))
        return Resultado::Rechazado;
    const QString texto = preguntas_.pideTexto(
        false, descuento ? QStringLiteral("Porcentaje de descuento...") : QStringLiteral("Porcentaje de cargo..."),
        false, true).trimmed();
    if (texto.isEmpty())
        return Resultado::Nada;
    const std::optional<Cantidad> valor = Cantidad::desdeTexto(texto);
    if (!valor) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El porcentaje indicado no es un número!"), false);
        return Resultado::Rechazado;
    }
    // The text is checked too: "-0" parses to zero, which is not below zero, so only the '-'
    // catches it.
    if (texto.contains(u'-') || *valor < Cantidad()) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El porcentaje no puede ser negativo!"), false);
        return Resultado::Rechazado;
    }
    // 100 is accepted (the whole total); 100.5 is refused.
    if (descuento && *valor > Cantidad::entera(100)) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El descuento no puede ser mayor al 100%!"), false);
        return Resultado::Rechazado;
    }
    // A to-go sale keeps the percentage in the sale, and the field shows the typed percentage
    // rather than an amount.
    if (paraLlevar()) {
        (descuento ? llevar_->descuentoLlevar : llevar_->cargoLlevar) = valor->aDouble();
        (descuento ? edDescto : edCargos) = texto;
        return Resultado::Cambio;
    }
    (descuento ? cuenta_.porcentDescto : cuenta_.porcentCargo) = valor->aDouble();
    alMostrar();
    return Resultado::Cambio;
}

// Asks an amount and stores it as a percentage of the total: a discount of 25 on a total of 250
// becomes 10. It uses the same rights as the percentage path; a to-go sale only takes percentages.
ImprimeCta::Resultado ImprimeCta::importe(bool descuento)
{
    if (paraLlevar())
        return Resultado::Nada; // only percentages for a check not captured yet
    if (pagada()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta ya fue pagada, su descuento y su cargo no cambian!"), false);
        return Resultado::Rechazado;
    }
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(descuento ? proceso::kDescuentoPorcentaje : proceso::kCargoPorcentaje)))
        return Resultado::Rechazado;
    const QString texto = preguntas_.pideTexto(
        false, descuento ? QStringLiteral("Importe del descuento...") : QStringLiteral("Importe del cargo..."), false,
        true).trimmed();
    // An empty answer redraws the fields from the stored percentages.
    if (texto.isEmpty()) {
        alMostrar();
        return Resultado::Nada;
    }
    const std::optional<Moneda> valor = Moneda::desdeTexto(texto);
    if (!valor) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El importe indicado no es un número!"), false);
        return Resultado::Rechazado;
    }
    if (texto.contains(u'-') || valor->esNegativo()) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El importe no puede ser negativo!"), false);
        return Resultado::Rechazado;
    }
    // A total of zero or below would divide by zero in the conversion below.
    if (cuenta_.total <= Moneda()) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("La cuenta no tiene importe, indique el descuento o el cargo en porcentaje!"),
                                  false);
        return Resultado::Rechazado;
    }
    // A discount equal to the total is allowed (100%); only more than the total is refused.
    if (descuento && *valor > cuenta_.total) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El descuento no puede ser mayor al 100%!"), false);
        return Resultado::Rechazado;
    }
    // The percentage is what is kept; the amount is derived from it.
    (descuento ? cuenta_.porcentDescto : cuenta_.porcentCargo) = valor->aDouble() / cuenta_.total.aDouble() * 100.0;
    alMostrar();
    return Resultado::Cambio;
}

// Accepts the dialog. A to-go sale passes its options and customer to the sale and runs the
// capture callback. A check is printed with its marks; after any printed, refused or taken outcome
// the busy mark is released and the list shown.
ImprimeCta::Resultado ImprimeCta::confirma()
{
    if (paraLlevar()) {
        // A customer form still open is accepted first.
        if (domicilio && !domicilio->listo())
            return Resultado::Nada;
        llevar_->desglosaImpLlevar = chkImptos;
        llevar_->imprimePropinaLlevar = chkPropina;
        if (domicilio && domicilio->cliente) {
            llevar_->idCliente = domicilio->cliente->id;
            llevar_->nombreCliente = domicilio->nombreCompleto();
        } else {
            // Without a customer from the form the sale goes to customer 0 under the generic name.
            llevar_->idCliente = 0;
            llevar_->nombreCliente = QStringLiteral("PUBLICO GENERAL");
        }
        captura_();
        return Resultado::Cerrar;
    }
    MarcaImpresion m;
    m.folio = cuenta_.folio;
    // A paid check keeps its paid state in the mark; any other check is marked blocked.
    m.visto = pagada() ? estado_cuenta::kPagada : estado_cuenta::kBloqueada;
    m.hora = plat::Clock::time();
    m.desglosarImptos = chkImptos;
    m.imprimirPropina = chkPropina;
    m.porcentDescto = cuenta_.porcentDescto;
    m.porcentCargo = cuenta_.porcentCargo;
    // A tip is computed only for an unpaid check with the tip option: a total of 500 with a 10%
    // discount leaves 450, and a PORCENT_PROPINA of 10 gives 45.
    if (chkPropina && !pagada()) {
        // The tip is on the total less the discount; the charge is not part of it.
        const QString texto = dm_.valorParametro(dm_.idSucursal, QStringLiteral("PORCENT_PROPINA"));
        const std::optional<Cantidad> porciento = Cantidad::desdeTexto(texto.trimmed());
        // The refusal comes before anything is written, so the dialog stays with the check.
        if (!porciento) {
            preguntas_.muestraMensaje(mensaje::kError,
                                      QStringLiteral("El parámetro PORCENT_PROPINA no es un número!"), false);
            return Resultado::Rechazado;
        }
        m.propina = (cuenta_.total - importeDe(cuenta_.porcentDescto)).porcentaje(*porciento);
    }
    const QString extra = textoClienteDialogo(dm_, cuenta_.idCliente);
    Impresion impresion = Impresion::NoImpresa;
    try {
        impresion = imprimeConMarca(dm_, preguntas_, m, extra);
    } catch (const std::exception &e) {
        // Nothing was written and the dialog stays with the check (printed
        // again or cancelled, which gives it back); the log tells what failed.
        dm_.escribeBitacora(QStringLiteral("no se pudo imprimir la cuenta folio:") + QString::number(cuenta_.folio) +
                            QStringLiteral(": ") + textoError(e).replace(u'\r', u' ') + QStringLiteral(" - error"));
        throw;
    }
    // A taken check is left as the other terminal has it, so there is no give-back on that branch.
    switch (impresion) {
    case Impresion::Tomada:
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta fue tomada por otra terminal, no se imprimió!"), false);
        dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        break;
    case Impresion::NoImpresa:
        // The check is as it was before the print, its lock given back
        // (only while this terminal still holds it).
        if (!pagada())
            liberaCuenta(dm_, cuenta_.folio);
        break;
    case Impresion::Impresa:
        dm_.escribeBitacora(QStringLiteral("se imprimió la cuenta - ok"));
        break;
    }
    // Releases the busy mark that aImprimeOp or reimprimeFolio kept for the dialog.
    marco_.ocupacion.libera();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Cerrar;
}

// Leaves the dialog without printing. A to-go sale waits for an open customer form, then runs the
// abandon callback; an unpaid check is given back, while a paid one was never claimed by
// reimprimeFolio.
ImprimeCta::Resultado ImprimeCta::cancela()
{
    if (paraLlevar()) {
        if (domicilio && !domicilio->listo())
            return Resultado::Nada;
        abandona_();
        dm_.escribeBitacora(QStringLiteral("se abortó la venta para llevar - ok"));
        marco_.ocupacion.libera();
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Cerrar;
    }
    dm_.escribeBitacora(QStringLiteral("se abortó la operación de impresión - ok"));
    if (!pagada())
        liberaCuenta(dm_, cuenta_.folio);
    marco_.ocupacion.libera();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Cerrar;
}

// ---------------------------------------------------------------- commands

ComandosImpresion::ComandosImpresion(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista)
    : dm_(dm), preguntas_(preguntas), marco_(marco), lista_(lista)
{
}

ComandosImpresion::~ComandosImpresion() = default;

// Claims the selected check and decides whether it may be printed. On Dialogo the check is handed
// on to the caller, who must give it back; any other return leaves the guard to give it back.
ComandosImpresion::Resultado ComandosImpresion::inicia(CabeceraImpresion &cuenta)
{
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    // Set before the claim, so the selection follows the row whatever the outcome.
    lista_.seleccion.folio = fila->folio;
    const int folio = fila->folio;
    if (BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::Impresion) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion devolucion(dm_, folio);
    // Whether this is a re-print is decided on the header as it is now,
    // not on the list row, which may be older than another terminal's print.
    const std::optional<CabeceraImpresion> leido = ServicioTicket(dm_).encabezado(folio);
    // A header that cannot be read stops the command; the guard gives the check back.
    if (!leido)
        return Resultado::Detenido;
    cuenta = *leido;
    const QString mesa = cuenta.mesa;
    // A check printed before is a re-print, which a supervisor may allow; a first print needs the
    // user's own right, with no supervisor asked.
    if (cuenta.vecesImpresa > 0) {
        dm_.escribeBitacora(QStringLiteral("re-imprimir mesa ") + mesa + QStringLiteral(" folio:") +
                            QString::number(folio));
        if (!permisoReimpresion(dm_, preguntas_))
            return Resultado::Detenido;
    } else {
        dm_.escribeBitacora(QStringLiteral("imprimir mesa ") + mesa + QStringLiteral(" folio:") +
                            QString::number(folio));
        if (!pideDerecho(dm_, preguntas_,
                         PeticionDerecho(proceso::kImprimirCuenta)
                             .sinSupervisor()
                             .anotaDenegado(QStringLiteral("1103-sin acceso para imprimir cuentas - error"))))
            return Resultado::Detenido;
    }
    // From here the caller owns the give-back.
    devolucion.entrega();
    return Resultado::Dialogo;
}

// Prints the selected check at once, without the dialog: its current percentages, no tip, the tax
// and tip options left at MarcaImpresion's defaults, and the customer text in the spaced layout.
ComandosImpresion::Resultado ComandosImpresion::aImprime()
{
    if (lista_.filas().empty())
        return Resultado::Nada;
    // Held for the command only; the dialog commands call conserva so that the dialog can release
    // it.
    Ocupado ocupado(marco_.ocupacion);
    CabeceraImpresion cuenta;
    const Resultado r = inicia(cuenta);
    if (r != Resultado::Dialogo)
        return r;
    // A new guard takes over the check inicia handed on.
    Devolucion devolucion(dm_, cuenta.folio);
    MarcaImpresion m;
    m.folio = cuenta.folio;
    m.visto = estado_cuenta::kBloqueada;
    m.hora = plat::Clock::time();
    m.porcentDescto = cuenta.porcentDescto;
    m.porcentCargo = cuenta.porcentCargo;
    const QString extra = textoClienteImpresion(dm_, cuenta.idCliente);
    switch (imprimeConMarca(dm_, preguntas_, m, extra)) {
    case Impresion::Tomada:
        // Another terminal holds the check now, so the guard must not touch it.
        devolucion.entrega();
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta fue tomada por otra terminal, no se imprimió!"), false);
        dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        return Resultado::Detenido;
    case Impresion::NoImpresa:
        // The check is as it was before the print; the guard gives it back.
        return Resultado::Detenido;
    case Impresion::Impresa:
        break;
    }
    // The printed check stays with its new marks; the guard must not give it back.
    devolucion.entrega();
    dm_.escribeBitacora(QStringLiteral("se imprimió la cuenta - ok"));
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Impreso;
}

// Same start as aImprime, then opens the options dialog with the header read; the dialog's
// confirma or cancela gives the check back or releases it.
ComandosImpresion::Resultado ComandosImpresion::aImprimeOp()
{
    if (lista_.filas().empty())
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    CabeceraImpresion cuenta;
    const Resultado r = inicia(cuenta);
    if (r != Resultado::Dialogo)
        return r;
    // The dialog answers for the busy mark from here.
    ocupado.conserva();
    marco_.muestraMenuIzquierdo(false);
    dialogo = std::make_unique<ImprimeCta>(dm_, preguntas_, marco_, cuenta);
    dialogo->alMostrar();
    return Resultado::Dialogo;
}

// A cashier terminal's re-print of a paid check by folio. The re-print right is asked before the
// folio, and no claim is taken because a paid check is no longer worked on.
ComandosImpresion::Resultado ComandosImpresion::reimprimeFolio()
{
    if (!dm_.terminalCaja)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    if (!permisoReimpresion(dm_, preguntas_))
        return Resultado::Detenido;
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), false, true).trimmed();
    bool ok = false;
    const int folio = texto.toInt(&ok);
    // A non-numeric answer, 0 or a negative folio ends without a message.
    if (!ok || folio <= 0)
        return Resultado::Nada;
    lista_.seleccion.folio = folio;
    const std::optional<CabeceraImpresion> cuenta = ServicioTicket(dm_).encabezado(folio);
    // Only a paid check is re-printed here: an open, blocked or saved check
    // belongs to the terminals working on it.
    if (!cuenta) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("No se encontró el número de folio!"), false);
        return Resultado::Detenido;
    }
    if (cuenta->estado == estado_cuenta::kCancelada) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("La cuenta fué cancelada!"), false);
        return Resultado::Detenido;
    }
    if (cuenta->estado != estado_cuenta::kPagada) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("La cuenta aún está activa!"), false);
        return Resultado::Detenido;
    }
    // The dialog gets the paid header, so its confirma and cancela never give a check back.
    marco_.muestraMenuIzquierdo(false);
    dialogo = std::make_unique<ImprimeCta>(dm_, preguntas_, marco_, *cuenta);
    dialogo->alMostrar();
    ocupado.conserva();
    return Resultado::Dialogo;
}

} // namespace vendaro
