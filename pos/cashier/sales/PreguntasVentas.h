// The dialogs of counter sales that the sale logic asks through: the price
// dialog over its prepared logic and the payment dialog over the sale's
// payment data. The program shows the real windows; tests answer by script.
#pragma once

#include "pos/cashier/sales/data/ServicioVentas.h"
#include "pos/checks/payment/PagaCta.h"

#include <optional>
#include <vector>

namespace vendaro {

class Precios;

// What the payment dialog of a sale shows and gives back: the amount to
// pay, the branch's methods (filled in by the cashier), the customer's
// credit (none: the credit label hidden), and the print box.
struct PagoVenta {
    QString mesa;   // "MOSTRADR" or "VTA.RUTA"
    int folio = 0;
    QString cliente;
    Moneda total;
    std::vector<FormaPagoVenta> formas;
    std::optional<CreditoCliente> credito;
    int idFpCredito = 0;   // ID_FP_CXC: the method that leaves a receivable
    bool abrirCajon = true; // ABRIR_CAJON is not "0"
    bool imprimir = true;   // "Imprimir ticket de venta"
};

// What the checks' payment dialog is given for a sale: labelled "Venta",
// the tip hidden, the print box shown, the credit when there is one.
EntradaPagaCta entradaPagaCta(const PagoVenta &pago, bool tecladoPantalla);
// The dialog's applied entries back into the sale's methods (tendered,
// national amount, reference), and its print box.
void tomaResultado(const ResultadoPagaCta &r, PagoVenta &pago);

class PreguntasVentas {
public:
    virtual ~PreguntasVentas() = default;
    // The price dialog "Precio de venta", modal. True when "Aceptar" closed it.
    virtual bool precios(Precios &precios) = 0;
    // The payment dialog labelled for a sale (tip hidden), modal. True when
    // accepted with the balance covered; the entries hold the amounts.
    virtual bool pagaVenta(PagoVenta &pago) = 0;
};

} // namespace vendaro
