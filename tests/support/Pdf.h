// The text of a PDF file as poppler's pdftotext lays it out (-layout), and
// where each word stands on its page (-bbox), for tests that check what a
// page report prints and that it prints it inside the page.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace testdb {

// The whole file's text; empty (and a test failure) when pdftotext fails.
QString textoPdf(const QString &ruta);

// True when one line of the text holds every piece, in that order.
bool hayLinea(const QString &texto, const QStringList &piezas);

// A word as poppler finds it on a page: its box in points from the page's
// top left corner.
struct PalabraPdf {
    int pagina = 0; // from 1
    QString texto;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};

// Every word of the file with its box, and the size of its pages in points.
struct PalabrasPdf {
    double ancho = 0, alto = 0;
    std::vector<PalabraPdf> palabras;
};
PalabrasPdf palabrasPdf(const QString &ruta);

// The words not seen whole on their page, though their text is in the
// file: one whose first or last letter leaves no ink on the rendered page
// (cut by a clip or drawn off the page), or whose box runs over another
// word's (a cut text running under its neighbour).
std::vector<PalabraPdf> palabrasCortadas(const QString &ruta);

// The words of the file that are a piece of a word of `nombres` without
// being one of them (a name broken inside a word, "ADMINISTR" "ADOR"), and
// those shortened with "…". Pieces of one letter are not told apart from
// a state's letter, so they are left out.
QStringList palabrasPartidas(const QString &ruta, const QStringList &nombres);

// True when the first word of the file with that text is drawn inside a
// frame: a rule above and one below it (within three lines) across its
// width, and one at each side of it across its height: a framed line or
// band, not a table's rules.
bool enmarcada(const QString &ruta, const QString &palabra);

} // namespace testdb
