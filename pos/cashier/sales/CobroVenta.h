// Ending a counter sale: F11 pays it (or saves a route sale unpaid, or with
// no sale loads a saved one by folio), Esc cancels it (a saved sale with
// process 1108), F10 re-prints a ticket and F7 loads a paid folio for a
// return. Each store is one unit of work (ServicioVentas::guarda); every
// parameter is read before it, so a failure leaves the sale on screen and
// nothing written. A payment opens the cash drawer and announces the change
// only once it is stored.
#pragma once

#include "pos/cashier/exchange/Intercambio.h"
#include "pos/cashier/sales/VentaEnPantalla.h"
#include "pos/cashier/sales/data/ServicioVentas.h"

#include <functional>

namespace vendaro {

class PreguntasFrente;
class PreguntasVentas;
class Tdm;

class CobroVenta {
public:
    using Resultado = ResultadoVenta;

    // `estatus` is the screen's status line; `actualizando` is told true
    // before the local stock movements of a store run and false after.
    CobroVenta(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Intercambio &intercambio,
               VentaEnPantalla &venta, QString &estatus, std::function<void(bool)> actualizando = {});

    Resultado pagar();          // F11
    Resultado pagaVenta();
    Resultado guardaVenta();
    Resultado cancelaVenta();   // Esc's confirmed cancel
    Resultado reimprimeTicket(); // F10
    Resultado devolucion();     // F7

private:
    Resultado buscaFolio(bool pendiente);
    void terminaFolio(QChar tipo, const QString &texto);
    OperacionVenta operacion(QChar estadoFinal);
    bool imprime(int folio, const QString &extra);
    ServicioVentas::Movimientos guarda(const OperacionVenta &op);
    bool local() const { return intercambio_.ajustes().servidorLocal; }

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    PreguntasVentas &dialogos_;
    Intercambio &intercambio_;
    VentaEnPantalla &v_;
    QString &estatus_;
    std::function<void(bool)> actualizando_;
    ServicioVentas servicio_;
    // Who allowed the last step of the sale (paying, cancelling, a return):
    // recorded on a cancelled sale and on its cancelled lines.
    Supervisor autoriza_;
};

} // namespace vendaro
