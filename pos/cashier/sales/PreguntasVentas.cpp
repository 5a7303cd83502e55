/*
 * Translates between a sale's payment data and the checks' payment dialog. entradaPagaCta builds
 * the dialog's input from a PagoVenta, and tomaResultado copies the applied payments back. The two
 * sides match payment methods only by idFp.
 */
#include "pos/cashier/sales/PreguntasVentas.h"

namespace vendaro {

EntradaPagaCta entradaPagaCta(const PagoVenta &pago, bool tecladoPantalla)
{
    EntradaPagaCta in;
    in.etiquetaMesa = QStringLiteral("Venta");
    in.mesa = pago.mesa;
    in.folio = QString::number(pago.folio);
    in.cliente = pago.cliente;
    in.total = pago.total;
    in.propinaVisible = false;
    in.ticketVisible = true;
    in.ticketMarcado = pago.imprimir;
    in.creditoVisible = pago.credito.has_value();
    if (pago.credito) {
        in.textoCredito = textoCredito(pago.credito->asignado, pago.credito->disponible);
        in.creditoActivo = pago.credito->activo;
        in.creditoAsignado = pago.credito->asignado;
        in.creditoDisponible = pago.credito->disponible;
    }
    in.idFpCredito = pago.idFpCredito;
    in.tecladoPantalla = tecladoPantalla;
    for (const FormaPagoVenta &f : pago.formas) {
        if (f.separador())
            continue; // the dialog appends its own
        EntradaPago e;
        // Only each method's identity and rules are passed in; amounts start empty.
        e.forma = {f.idFp, f.descripcion, f.tipoCambio, f.autorizacion, f.referencia, f.darCambio};
        in.entradas.push_back(e);
    }
    return in;
}

void tomaResultado(const ResultadoPagaCta &r, PagoVenta &pago)
{
    // Every method is cleared first, so a method the cashier did not use ends with no amount.
    for (FormaPagoVenta &f : pago.formas) {
        f.importe.reset();
        f.importeMn.reset();
        f.observaciones.clear();
    }
    for (const EntradaPago &e : r.aplicadas) {
        for (FormaPagoVenta &f : pago.formas) {
            // Each applied entry fills the first method with its idFp that is still unfilled. Two
            // entries with the same idFp therefore go to two such methods in order, and an entry
            // with no free match is dropped.
            if (f.idFp != e.forma.idFp || f.importeMn)
                continue;
            // The tendered amount falls back to the national amount when the dialog gave none.
            f.importe = e.importe.value_or(e.importeMn);
            f.importeMn = e.importeMn;
            f.observaciones = e.observaciones;
            break;
        }
    }
    pago.imprimir = r.ticket;
}

} // namespace vendaro
