// The check being worked on, as a value: the command that starts the work
// (a table, a take-away sale) builds it and hands it to the capture screen,
// which passes it to the send and to the row defaults of the data module.
// Nothing of it stays in the data module for the next command to find.
#pragma once

#include <QString>

namespace vendaro {

// The defaults of the next line of the order being captured: the order
// number (0 until the first line draws one), the line number, the seat, the
// course, the quantity and the note.
struct DefectosLinea {
    int comanda = 0;
    int partida = 1; // wide: an order may pass 255 lines
    int comensal = 1;
    int tiempo = 0;
    double cantidad = 1.0;
    QString nota;
};

struct CuentaEnCurso {
    int folio = 0;        // 0 while a new check has no number yet
    QString mesa;         // at most 8 characters
    bool nueva = false;   // a new check: its name reserved, no row yet
    int comensales = 0;
    int idCliente = 0;
    QString nombreCliente;
    int idMesero = 0;
    QString nombreMesero;
    QString observaciones; // a new check's remarks, printed on its first order
    int idArea = 0;
    // A take-away sale and the choices of its print-check dialog: the
    // discount and charge percentages and the ticket options.
    bool paraLlevar = false;
    double descuentoLlevar = 0.0, cargoLlevar = 0.0;
    bool desglosaImpLlevar = false, imprimePropinaLlevar = false;
    DefectosLinea linea;
};

} // namespace vendaro
