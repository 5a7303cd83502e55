// Entering the payment methods of an amount to pay: the amount or the
// reference typed for an entry, then the method applied with its rules
// (authorisation 1107, reference, the credit method, change and a ten-cent
// tolerance). The receivables dialog and the sale's payment page share it.
// Amounts are compared in cents.
#pragma once

#include "pos/cashier/sales/data/ServicioVentas.h"

#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class CapturaPagos {
public:
    CapturaPagos(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

    // Starts the entry of `total` over the methods; every entry empty. With
    // `credito` the credit method is taken up to the credit available;
    // without, it is refused.
    void inicia(Moneda total, std::vector<FormaPagoVenta> formas, std::optional<CreditoCliente> credito = {});
    // Every entry emptied, the whole total owed again.
    void vaciaTodo();

    // A cell: the amount or the reference typed, then the method applied.
    void capturaImporte(int entrada);
    void capturaReferencia(int entrada);
    // Applies an entry (Enter).
    void selFormaPago(int entrada);

    // The balance covered; otherwise false with the "Faltan" message.
    bool cubierto();
    // The change of the entries: tendered × rate − national amount.
    Moneda cambio() const;

    std::vector<FormaPagoVenta> formas;
    Moneda total;
    Moneda saldo; // negative: still owed; positive: change

private:
    void vacia(FormaPagoVenta &f);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    std::optional<CreditoCliente> credito_;
};

} // namespace vendaro
