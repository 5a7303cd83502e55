// The sale on the counter-sales screen, shared by the entry of its lines
// (Ventas) and its payment, saving, cancelling, loading and returns
// (CobroVenta): the lines in memory, the stored lines deleted, the mode, what
// the loaded header looked like, and the folio and customer the sale is for.
#pragma once

#include "pos/cashier/sales/data/ServicioVentas.h"
#include "pos/shell/data/Supervisor.h"

#include <QChar>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// What a user action of the counter-sales screen tells the window.
enum class ResultadoVenta {
    Nada,   // nothing changed, or a refusal with its message
    Hecho,  // the screen changed
    Salir,  // the main window's exit action follows
    Cerrar, // the settings are bad: the screen closes (message shown)
};

struct VentaEnPantalla {
    std::vector<LineaVenta> lineas;
    std::vector<std::pair<int, int>> borradas; // (comanda, partida) of stored lines deleted
    bool enVenta = false;
    bool devolucion = false;
    bool cargada = false; // the header is stored (a loaded folio)
    QChar estadoCargado;
    int vecesCargadas = 0;
    Moneda total;
    int folio = 0;     // 0 until the sale is loaded or first stored
    int idCliente = 0; // 0: no customer (a counter sale); else a route sale
    QString cliente;

    void recalcula();
    // The sale is gone from the screen: no line, no folio, no customer.
    void termina();
};

} // namespace vendaro
