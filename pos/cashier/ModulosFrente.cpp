#include "pos/cashier/ModulosFrente.h"

#include "pos/cashier/functions/FuncCaja.h"
#include "pos/cashier/functions/ModuloCaja.h"
#include "pos/cashier/invoicing/ArmaExtras.h"
#include "pos/cashier/sales/ModuloVentas.h"
#include "pos/checks/ModuloCuentas.h"

namespace vendaro {

ModulosFrente modulosDelFrente()
{
    ModulosFrente m = ModuloVentas::modulos(ModuloCuentas::modulos());
    m.agrega([](Programa &p) {
        // The reports and the invoicing page work on the program's own data
        // module and questions, which exist only now.
        ModuloCaja::instala(armaExtrasCaja(*p.dm, p.preguntas()), [](Programa &programa, FuncCaja &caja) {
            caja.reimprimeTicketPdv = [&programa] {
                if (ModuloVentas *v = ModuloVentas::de(programa))
                    v->reimprimeTicket();
            };
        })(p);
    });
    return m;
}

} // namespace vendaro
