// The customer's paper: the check ticket (the company header, the check's
// lines, the totals block and a footer) and the payment receipt (the
// caller's text closed by a receipt title), laid out on roll paper of 40
// columns, or 31 on a 57 mm printer when the branch's TICKET_33 is "1", and
// sent to the default printer followed by a paper cut. Amounts print to the
// cent. Texts from the database go to the printer without control bytes.
#pragma once

#include "platform/db/Firebird.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/data/ServicioTicket.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// The branch's ticket parameters.
struct OpcionesTicket {
    bool angosto = false;       // TICKET_33: 31 columns
    bool propinaAlPie = false;  // PROPINA_AL_PIE
    bool muestraPropina = false; // MUESTRA_PROPINA
    QString textoPropina;       // TEXTO_PROPINA
};

// The totals block: one label and one amount a line, and what goes to the
// end of the footer (the tip at the foot), empty when nothing does.
struct TotalesTicket {
    QStringList etiquetas;
    QStringList importes;
    QString alPie;
};

// The totals of a check as its ticket shows them: discount and charge from
// the percentages, the subtotal without taxes when they are itemised, the
// tip in the block, at the foot or left to be written in by hand.
TotalesTicket totalesTicket(const CuentaTicket &c, const OpcionesTicket &o);

// A ticket ready to lay out.
struct DocumentoTicket {
    QString encabezado; // company header, "\r" between lines
    CuentaTicket cuenta;
    std::vector<LineaTicket> lineas;
    TotalesTicket totales;
    QString pie;        // footer, "\r" between lines; its empty lines are the feed
};

// The check ticket's layout on 40 or 31 columns.
plat::TextoRollo rpTicket(const DocumentoTicket &d, int columnas);
// The payment receipt's layout: a blank title line and the text.
plat::TextoRollo rpTicketPago(const QString &pie, int columnas);

class ImpresionTicket {
public:
    // How a print ended.
    enum class Resultado {
        Impreso,      // the printer took the ticket; the paper was cut
        NoEncontrado, // the check is not among the date's open, saved or paid ones
        NoImpreso,    // the printer took nothing (no cut then)
    };

    ImpresionTicket(Tdm &dm, PreguntasFrente &preguntas);

    // The check and its lines are read in `tr` (a unit of the caller that
    // holds the print marks, not committed yet) instead of trConsultas.
    void leeEn(fb::Transaction &tr) { lectura_ = &tr; }

    // Prints the ticket (or, with `recibo`, the payment receipt) of the
    // check `folio` of the branch's operating date, with `extra` opening the
    // footer (the receipt's body), then cuts the paper. A check that is not
    // found and a printer that takes nothing are told to the user (and the
    // latter logged). Database errors are thrown.
    Resultado imprime(int sucursal, int idDatos, int folio, const QString &extra, bool recibo);
    // The same, true only when the ticket printed.
    bool imprimeTicket(int sucursal, int idDatos, int folio, const QString &extra, bool recibo)
    {
        return imprime(sucursal, idDatos, folio, extra, recibo) == Resultado::Impreso;
    }

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    fb::Transaction *lectura_ = nullptr;
};

} // namespace vendaro
