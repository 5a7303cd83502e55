// The logic of the receivables dialog "Cuentas Cxc pendientes": the
// branch's unpaid receivables, and the payment of the chosen one with the
// branch's methods (credit excluded), stored as a paid check "PAGO_CXC"
// with its receipt. Amounts are compared in cents.
#pragma once

#include "pos/cashier/sales/CapturaPagos.h"
#include "pos/cashier/sales/data/ServicioVentas.h"

#include <QString>

#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class CuentasCxc {
public:
    enum class Resultado {
        Nada,
        Hecho,
        Cerrar, // the dialog closes
    };

    CuentasCxc(Tdm &dm, PreguntasFrente &preguntas);

    // aPagarCxcExecute's start: the list; false (with its message) when no
    // receivable is unpaid.
    bool abre();
    // Payment methods of the branch (the dialog's creation).
    void alMostrar();

    // "Pagar" on the selected row: the payment page.
    Resultado pagar(int fila);
    // The payment page's cells and Enter: pagos.capturaImporte,
    // pagos.capturaReferencia, pagos.selFormaPago.
    // "Cancelar": entries emptied, back to the list.
    Resultado cancelar();
    // "Aceptar": the balance covered, the payment written, then the drawer
    // opened, the change announced and the receipt printed; the list
    // again. A payment refused or failed opens no drawer, announces no
    // change and leaves the page emptied.
    Resultado aceptar();

    std::vector<CuentaCxc> cuentas;
    CapturaPagos pagos; // total: the pending amount (totalCxc); saldo: saldoCxc
    bool paginaPago = false;
    QString totalTexto() const;
    // "Cambio": 0 (red) until a method is applied, then the balance, red
    // while still owed.
    QString cambioTexto() const;
    bool cambioEnRojo() const;

private:
    bool pagoAplicado() const;

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    ServicioVentas servicio_;
    std::vector<FormaPagoVenta> formas_;
    int elegida_ = -1;
};

} // namespace vendaro
