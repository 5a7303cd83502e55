/*
 * Holds the logic behind the payment dialog, apart from its window. The constructor copies the
 * offered payment methods and ends the list with a separator row. The caller then calls alMostrar
 * before anything else, and routes taps and typed amounts and references to toque, escribeImporte,
 * escribeReferencia, selFormaPago, borrarFP and fijaPropina. Each applied entry, counted in
 * national currency, lowers the running balance saldo_, which is what was delivered minus the
 * total to pay. paga or cancela closes the dialog, and resultado hands the applied entries, tip,
 * balance and change to the caller. entregaPago opens the drawer and announces the change, and is
 * meant for the caller once its write has committed.
 */
#include "pos/checks/payment/PagaCta.h"

#include "platform/ondoseguridad/Respuestas.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// Over-tendering up to ten cents is taken as exact, and a balance of ten
// cents still missing counts as paid.
const Moneda kTolerancia = Moneda::desdeCentavos(10);
// Change up to fifty cents is not announced.
const Moneda kCambioAviso = Moneda::desdeCentavos(50);

QString pesos(Moneda m)
{
    return m.texto(Moneda::Formato::Pesos);
}

} // namespace

Moneda EntradaPago::nacional() const
{
    // Converts the typed amount to national currency by the method's exchange rate; an entry with
    // no amount counts as zero.
    return importe ? importe->por(forma.tipoCambio) : Moneda();
}

QString textoCredito(Moneda asignado, Moneda disponible)
{
    return QStringLiteral("crédito: ") + pesos(asignado) + QStringLiteral("  disponible: ") + pesos(disponible);
}

PagaCta::PagaCta(Tdm &dm, PreguntasFrente &preguntas, EntradaPagaCta entrada)
    : dm_(dm), preguntas_(preguntas), entrada_(std::move(entrada))
{
    entradas_ = entrada_.entradas;
    // Appends a separator only when the list does not already end with one, so two never stack.
    if (entradas_.empty() || !entradas_.back().forma.separador()) {
        EntradaPago sep;
        sep.forma.idFp = kIdFpSeparador;
        sep.forma.descripcion = QStringLiteral("-----");
        entradas_.push_back(sep);
    }
    ticket = entrada_.ticketMarcado;
    propina_ = entrada_.propina;
    // When changing the methods of a paid check, the credit it already used is remembered so that
    // creditoDisponible can give it back.
    if (entrada_.modoCambioFP)
        for (const EntradaPago &e : entradas_)
            if (esCredito(e))
                creditoInicial_ += e.importeMn;
}

Moneda PagaCta::creditoDisponible() const
{
    if (!entrada_.modoCambioFP)
        return entrada_.creditoDisponible;
    Moneda usado;
    for (const EntradaPago &e : entradas_)
        if (esCredito(e))
            usado += e.importeMn;
    // Example: 500 available, 200 already on the check, 300 now on credit rows gives 500 + 200 -
    // 300 = 400.
    return entrada_.creditoDisponible + creditoInicial_ - usado;
}

QString PagaCta::textoCredito() const
{
    if (!entrada_.modoCambioFP)
        return entrada_.textoCredito;
    return vendaro::textoCredito(entrada_.creditoAsignado, creditoDisponible());
}

void PagaCta::alMostrar()
{
    pagado_ = false;
    referenciasCompletas_ = true;
    actual = 0;
    // The ticket box only starts checked when it is also shown.
    ticket = entrada_.ticketVisible && entrada_.ticketMarcado;
    descuento_ = entrada_.total.porcentaje(entrada_.porcentDescto);
    cargo_ = entrada_.total.porcentaje(entrada_.porcentCargo);
    // Example: total 1000 with 10% discount (100), no surcharge and 50 tip gives 1000 - 100 + 0 +
    // 50 = 950.
    totalPagar_ = entrada_.total - descuento_ + cargo_ + propina_;
    // In change mode the balance opens at zero instead of being counted from the loaded entries;
    // the next recount counts them.
    if (entrada_.modoCambioFP) {
        saldo_ = Moneda();
    } else {
        Moneda entregado;
        for (const EntradaPago &e : entradas_)
            if (e.aplicada())
                entregado += e.nacional();
        saldo_ = entregado - totalPagar_;
    }
    propinaHabilitada_ = entrada_.propinaVisible;
}

void PagaCta::recuenta()
{
    Moneda entregado;
    referenciasCompletas_ = true;
    for (const EntradaPago &e : entradas_) {
        // Only what was applied is paid: a typed amount not applied is not
        // written by the caller, so it cannot count either.
        if (!e.aplicada())
            continue;
        entregado += e.nacional();
        // A method that needs a reference and got none keeps paga from closing, though the amount
        // still counts.
        if (e.forma.referencia && e.observaciones.trimmed().isEmpty())
            referenciasCompletas_ = false;
    }
    totalPagar_ = entrada_.total - descuento_ + cargo_ + propina_;
    saldo_ = entregado - totalPagar_;
}

bool PagaCta::escribeImporte(int fila, const QString &texto)
{
    // Rows outside the list, separators and applied entries take no edit, yet the edit is accepted
    // so the grid does not flag it.
    if (fila < 0 || fila >= int(entradas_.size()))
        return true;
    EntradaPago &e = entradas_[size_t(fila)];
    if (e.forma.separador() || e.aplicada())
        return true;
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        e.importe.reset();
        return true;
    }
    const std::optional<Moneda> m = Moneda::desdeTexto(t);
    // Only text that is not an amount is rejected; empty text clears the amount.
    if (!m)
        return false;
    e.importe = *m;
    return true;
}

bool PagaCta::escribeReferencia(int fila, const QString &texto)
{
    if (fila < 0 || fila >= int(entradas_.size()) || entradas_[size_t(fila)].forma.separador())
        return true;
    if (!referenciaGuardable(texto))
        return false;
    entradas_[size_t(fila)].observaciones = texto;
    return true;
}

bool PagaCta::referenciaGuardable(const QString &texto)
{
    const QString campo = QStringLiteral("Referencia");
    // Characters outside Windows-1252 are checked first, then the kMaxReferencia length; the first
    // reason found is the one shown.
    QString motivo = fb::mensajeFueraDeWin1252(campo, texto);
    if (motivo.isEmpty() && texto.size() > kMaxReferencia)
        motivo = QStringLiteral("El campo \"%1\" admite hasta %2 caracteres!").arg(campo).arg(kMaxReferencia);
    if (motivo.isEmpty())
        return true;
    preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
    return false;
}

bool PagaCta::esCredito(const EntradaPago &e) const
{
    // An unset credit method (0) makes no entry count as credit.
    return entrada_.idFpCredito != 0 && e.forma.idFp == entrada_.idFpCredito;
}

void PagaCta::limpia(EntradaPago &e)
{
    e.importe.reset();
    e.importeMn = Moneda();
    e.observaciones.clear();
}

void PagaCta::aplicaSaldo()
{
    recuenta();
    // The tip can be edited only while part of the bill is still owed.
    propinaHabilitada_ = entrada_.propinaVisible && saldo_ < Moneda();
}

PagaCta::Resultado PagaCta::selFormaPago()
{
    if (actual < 0 || actual >= int(entradas_.size()))
        return Resultado::Nada;
    EntradaPago &e = entradaActual();
    if (e.forma.separador() || e.aplicada())
        return Resultado::Nada;
    // An empty amount on a settled balance does nothing, and a negative amount is ignored without
    // a message.
    const bool vacio = !e.importe || e.importe->esCero();
    if (!vacio && e.importe->esNegativo())
        return Resultado::Nada;
    if (vacio && saldo_ >= Moneda())
        return Resultado::Nada;
    // A typed amount with nothing owed is cleared with a warning.
    if (saldo_ >= Moneda()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("No hay saldo pendiente para seleccionar la forma de pago!"), false);
        e.importe.reset();
        e.observaciones.clear();
        return Resultado::Cambio;
    }
    const Moneda falta = saldo_.abs();
    bool lleno = false; // filled with exactly what was missing
    if (vacio) {
        // Example: 150 owed on a method at rate 20 fills 7.50, which converts back to 150.
        e.importe = falta.entre(e.forma.tipoCambio);
        lleno = true;
    }

    // A method that needs authorization asks for the right each time it is applied; a refusal
    // clears the entry.
    if (e.forma.autorizacion && !pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kFormaPagoAutorizada))) {
        e.importe.reset();
        e.observaciones.clear();
        return Resultado::Cambio;
    }

    if (esCredito(e) && entrada_.creditoVisible) {
        const Moneda disponible = creditoDisponible();
        if (!entrada_.creditoActivo || disponible <= Moneda()) {
            preguntas_.muestraMensaje(mensaje::kInformacion,
                                      QStringLiteral("El cliente no tiene crédito activo ó disponible para utilizar "
                                                     "la forma de pago seleccionada!"),
                                      false);
            e.importe.reset();
            e.observaciones.clear();
            return Resultado::Cambio;
        }
        // An amount over the customer's available credit is cut down to it and then counts at its
        // converted value, not as the full balance.
        if (*e.importe > disponible) {
            preguntas_.muestraMensaje(mensaje::kInformacion,
                                      QStringLiteral("El crédito disponible del cliente es de ") + pesos(disponible),
                                      false);
            e.importe = disponible;
            lleno = false;
        }
    }

    const Moneda x = e.nacional();
    // Example: 150 owed and 160.05 tendered exceeds 150.10, so the method must give change; 150.08
    // would simply pay the 150.
    if (x > falta + kTolerancia) {
        if (!e.forma.darCambio) {
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("La forma de pago seleccionada no permite dar cambio!"), false);
            e.importe.reset();
            e.observaciones.clear();
            return Resultado::Importe;
        }
        e.importeMn = falta; // only what was owed; the rest is change
    } else {
        // A filled amount converted back may differ from the balance in the
        // fourth decimal: what was missing is what it pays.
        e.importeMn = lleno ? falta : x;
    }
    Resultado r = Resultado::Cambio;
    // The entry is applied even without its reference; Referencia tells the caller to move to that
    // field.
    if (e.forma.referencia && e.observaciones.trimmed().isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La forma de pago ") + e.forma.descripcion +
                                      QStringLiteral(" requiere de una referencia!"),
                                  false);
        r = Resultado::Referencia;
    }
    aplicaSaldo();
    return r;
}

PagaCta::Resultado PagaCta::toque(int fila, int columna)
{
    // Taps only act with the on-screen keyboard, and only on rows that exist.
    if (!entrada_.tecladoPantalla || fila < 0 || fila >= int(entradas_.size()))
        return Resultado::Nada;
    actual = fila;
    EntradaPago &e = entradaActual();
    switch (columna) {
    case kDescripcion:
        return selFormaPago();
    case kImporte: {
        if (e.forma.separador())
            return Resultado::Nada;
        const QString texto = preguntas_.pideTexto(false, QStringLiteral("Importe..."), true, true).trimmed();
        const std::optional<Moneda> valor = Moneda::desdeTexto(texto);
        if (!valor || *valor <= Moneda())
            return Resultado::Nada;
        // A new amount replaces the entry's earlier effect.
        e.importe = *valor;
        e.importeMn = Moneda();
        // The balance is recounted first so that selFormaPago measures the new amount against what
        // is owed without this entry's earlier share.
        aplicaSaldo();
        return selFormaPago();
    }
    case kReferencia: {
        if (e.forma.separador())
            return Resultado::Nada;
        const QString texto = preguntas_.pideTexto(false, QStringLiteral("Referencia..."), true, false);
        // Empty or rejected text leaves the earlier reference in place.
        if (texto.isEmpty() || !referenciaGuardable(texto))
            return Resultado::Nada;
        e.observaciones = texto;
        return Resultado::Cambio;
    }
    default:
        return Resultado::Nada;
    }
}

PagaCta::Resultado PagaCta::toquePropina()
{
    if (!entrada_.tecladoPantalla || !propinaHabilitada_)
        return Resultado::Nada;
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Propina..."), true, true).trimmed();
    if (texto.isEmpty())
        return Resultado::Nada;
    return fijaPropina(texto);
}

PagaCta::Resultado PagaCta::fijaPropina(const QString &texto)
{
    // Empty text sets the tip to zero; bad or negative text shows a message and keeps the old tip.
    const QString t = texto.trimmed();
    Moneda valor;
    if (!t.isEmpty()) {
        const std::optional<Moneda> m = Moneda::desdeTexto(t);
        if (!m) {
            preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("La propina indicada no es un importe!"), false);
            return Resultado::Cambio;
        }
        if (m->esNegativo()) {
            preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("La propina no puede ser negativa!"), false);
            return Resultado::Cambio;
        }
        valor = *m;
    }
    propina_ = valor;
    recuenta();
    return Resultado::Cambio;
}

PagaCta::Resultado PagaCta::borrarFP()
{
    if (actual < 0 || actual >= int(entradas_.size()))
        return Resultado::Nada;
    EntradaPago &e = entradaActual();
    // Only an entry holding a positive amount is offered for clearing.
    if (!e.importe || *e.importe <= Moneda())
        return Resultado::Nada;
    if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                  QStringLiteral("Desea borrar el importe de la forma de pago seleccionada?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    // In change mode, an applied credit row whose receivable already has payments cannot be
    // cleared; other rows can.
    if (entrada_.modoCambioFP && esCredito(e) && e.aplicada() && entrada_.creditoConAbonos) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La cuenta por cobrar de esta cuenta ya tiene abonos, no se puede "
                                                 "borrar su importe!"),
                                  false);
        return Resultado::Nada;
    }
    limpia(e);
    aplicaSaldo();
    return Resultado::Cambio;
}

PagaCta::Resultado PagaCta::paga()
{
    if (!pagarHabilitado())
        return Resultado::Nada;
    recuenta();
    // Example: 0.10 still owed passes as paid, 0.11 stops with "Faltan".
    if (saldo_ < -kTolerancia) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Faltan ") + pesos(saldo_.abs()) +
                                      QStringLiteral(" para poder pagar la cuenta!"),
                                  false);
        return Resultado::Nada;
    }
    if (!referenciasCompletas_) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Falta capturar la referencia de una forma de pago!"),
                                  false);
        return Resultado::Referencia;
    }
    // The drawer and the change wait for the caller's write (entregaPago):
    // a payment refused there must open nothing and announce nothing.
    pagado_ = true;
    return Resultado::Cerrar;
}

void entregaPago(Tdm &dm, PreguntasFrente &preguntas, bool abrirCajon, Moneda cambio, std::optional<Moneda> avisoDesde)
{
    if (abrirCajon)
        plat::imprimeDirecto(control(dm.escCajon, plat::notacionCajon), QStringLiteral("Apertura de cajon"),
                             QString());
    // Change is announced only when strictly above the threshold; 0.50 stays silent by default,
    // while avisoDesde lets the caller set another threshold.
    if (cambio > avisoDesde.value_or(kCambioAviso))
        preguntas.muestraMensaje(mensaje::kInformacion, QStringLiteral("Cambio: ") + pesos(cambio), false);
}

PagaCta::Resultado PagaCta::cancela()
{
    // Cancelling restores the tip the dialog opened with, so resultado does not report an edited
    // one.
    propina_ = entrada_.propina;
    pagado_ = false;
    return Resultado::Cerrar;
}

ResultadoPagaCta PagaCta::resultado() const
{
    ResultadoPagaCta r;
    r.pagado = pagado_;
    r.propina = propina_;
    // A checked ticket box counts only while the box is shown.
    r.ticket = entrada_.ticketVisible && ticket;
    r.saldo = saldo_;
    for (const EntradaPago &e : entradas_) {
        if (!e.aplicada())
            continue;
        r.aplicadas.push_back(e);
        // Change is, per applied entry, the converted amount minus what it paid; example: 200
        // tendered for 150 owed adds 50.
        r.cambio += e.nacional() - e.importeMn;
    }
    return r;
}

} // namespace vendaro
