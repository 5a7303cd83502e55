// The counter-sales module inside the front: the program-wide head-office
// exchange, the real price and payment dialogs, the counter-sales screen
// (screen 5) and the commands it brings to the checks module:
// "aPagarCxcExecute" (paying receivables, from any screen) and
// "reimprimeTicket" (the counter-sale ticket re-print, for the cashier
// screen).
#pragma once

#include "pos/cashier/exchange/Intercambio.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/shell/app/Programa.h"

#include <QObject>

#include <memory>

namespace vendaro {

class ModuloVentas : public QObject {
public:
    // `base` (the checks module's) with this module: the price dialog made
    // at its place in the program's order, and the module installed after
    // the modules before it.
    static ModulosFrente modulos(ModulosFrente base);
    static void instala(Programa &programa);
    // The module installed in this program; null when none is.
    static ModuloVentas *de(Programa &programa);

    explicit ModuloVentas(Programa &programa);
    ~ModuloVentas() override;

    Intercambio &intercambio() { return *intercambio_; }
    // "aPagarCxcExecute": the unpaid receivables dialog, then the sales or
    // the open-checks screen.
    void pagaCxc();
    // F10's re-print of a counter-sale ticket by folio, for the cashier
    // screen.
    void reimprimeTicket();

private:
    Programa &programa_;
    std::unique_ptr<Intercambio> intercambio_;
    std::unique_ptr<PreguntasVentas> dialogos_;
};

} // namespace vendaro
