// Every module of the front, joined in their order: the checks module, counter
// sales, and the cashier screen with the reports and invoicing it is given
// and the counter-sales re-print behind its "Re-imprimir folio pagado".
#pragma once

#include "pos/shell/app/Programa.h"

namespace vendaro {

ModulosFrente modulosDelFrente();

} // namespace vendaro
