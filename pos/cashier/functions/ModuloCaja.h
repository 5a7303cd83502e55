// The cashier functions module inside the front: it registers screen 4
// ("Funciones de Caja") and wires its links to the program: the checks
// module's commands by name, the re-print of a paid check, the launcher of
// the other programs, and what the reports and invoicing parts give the
// screen (ExtrasCaja).
#pragma once

#include "pos/cashier/ExtrasCaja.h"

#include <functional>

namespace vendaro {

class FuncCaja;
class Programa;

struct ModuloCaja {
    // The installer to add to the program's modules after the checks
    // module: ModuloCuentas::modulos().agrega(ModuloCaja::instala()).
    // `extras` gives the report links and the invoicing tab; `ajusta`
    // (tests, the counter-sales re-print) sets more of each new screen's
    // logic.
    static std::function<void(Programa &)> instala(ExtrasCaja extras = {},
                                                    std::function<void(Programa &, FuncCaja &)> ajusta = {});
};

} // namespace vendaro
