// Roll-paper texts: tickets, kitchen orders, slips and cuts are laid out in
// fixed columns (40 on an 80 mm roll, 31 on a 57 mm one) and turned into the
// bytes a receipt printer takes. The layer selects the printer's code page
// (PC850, which every ESC/POS printer has) and writes the Spanish letters in
// it, so that "ñ" and accents print. Every text a layout places here is
// cleaned on its way in (banda, parrafo, renglon, partePalabras) and once
// more when the bytes are made: a control byte in a name, a reference or a
// note never reaches the printer, where it would be a printer command (a
// drawer kick, a paper cut). The program's own control strings (cut,
// drawer, type size) are sent apart from these texts. Page reports are a
// separate layer (platform/report/Informe.h).
#pragma once

#include "platform/Moneda.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace plat {

// The columns of the two roll widths.
inline constexpr int kColumnas80mm = 40;
inline constexpr int kColumnas57mm = 31;

// ESC t 2: select character code table PC850.
QByteArray seleccionaPaginaCodigos();

// A text as the printer's code page bytes: ASCII as it is, the letters of
// PC850 (á é í ó ú ñ ü, their capitals, ¿ ¡ ° and the like) as their code,
// anything else as '?'. Control characters are not expected here (see
// limpiaTexto).
QByteArray codificaPc850(const QString &texto);

// A text from a user or the database, fit for one printed paragraph: every
// line break or tab becomes a space and every other control character
// (C0, DEL, C1) is removed.
QString limpiaTexto(const QString &texto);

// Where a line of a roll text has its figure (an amount) at the end: the
// text before the mark and the figure after it. A control character, so a
// cleaned text never holds it and it never reaches the printer.
inline constexpr char16_t kMarcaCifra = u'\x1F';

// The text cut into lines of at most `ancho` characters: the text's own
// line breaks ("\r", "\n" or "\r\n") start new lines, words move whole to
// the next line, a word longer than the width is split. Two kinds of line
// are kept together instead: a rule (nothing but hyphens) wider than the
// width is cut to it; a line with a figure mark (kMarcaCifra) that does not
// fit keeps its figure whole at the end of its first line, its text
// wrapped in the columns before it, a blank apart. Trailing spaces are
// dropped, and each line is cleaned as by limpiaTexto. With `quitaVacias`
// the empty lines are dropped.
QStringList partePalabras(const QString &texto, int ancho, bool quitaVacias);

// A roll text being laid out, line by line, of a fixed number of columns.
class TextoRollo {
public:
    explicit TextoRollo(int columnas);
    int columnas() const { return columnas_; }

    // Corte: left aligned on one line, cut where its columns end. Cifra: an
    // amount, a quantity or another number, right aligned and never cut
    // (see renglon).
    enum class Alineacion { Izquierda, Derecha, Cifra, Corte };
    // One cell of a row: the text placed from column `desde` in `ancho`
    // columns, word-wrapped (the row grows to its longest cell) unless it
    // is right aligned (then cut to the width) or a figure.
    struct Celda {
        int desde = 0;
        int ancho = 0;
        QString texto;
        Alineacion alineacion = Alineacion::Izquierda;
    };

    // A band: its lines start after `primeraLinea` empty lines, the band is
    // at least `altoMinimo` lines, and grows with the text.
    void banda(const QStringList &lineas, int altoMinimo = 1, int primeraLinea = 0);
    // A word-wrapped paragraph over the full width as a band.
    void parrafo(const QString &texto, bool quitaVacias, int altoMinimo = 1, int primeraLinea = 0);
    // A row of cells, one band as high as its tallest cell. A figure
    // (Alineacion::Cifra) is printed whole on the row's first line, with
    // at least one blank between it and its neighbours: it keeps the end of
    // its columns unless the figure to its right needs them; when it does
    // not fit the room it has it drops its thousands separators, and when
    // it still does not fit it takes columns from the text to its left,
    // never from another figure. Texts end a blank before the figures that
    // follow them.
    void renglon(const std::vector<Celda> &celdas);
    // A row whose texts keep their words whole: as renglon while the
    // figures leave every text the room it needs (its longest word, or the
    // whole of a text that is cut or right aligned, within its own
    // columns); otherwise the figures to the right of the first text short
    // of room go to a line of their own below, in their columns.
    void renglonEntero(const std::vector<Celda> &celdas);
    // The lines of such a row, without adding them to the text.
    QStringList acomoda(const std::vector<Celda> &celdas) const;
    // A rule of dashes over the full width.
    void regla();
    void lineaVacia();

    const QStringList &lineas() const { return lineas_; }
    // The printer's bytes: the code-page selection, then every line in
    // PC850 ended by a line feed.
    QByteArray bytes() const;

private:
    // Where the cells of a row go: each cell's columns, the column each
    // figure starts at, and the cleaned texts.
    struct Reparto {
        std::vector<int> desde, fin, inicio;
        std::vector<QString> textos;
    };
    Reparto reparte(const std::vector<Celda> &celdas) const;

    int columnas_;
    QStringList lineas_;
};

// One row of a kitchen order: the product (quantity above 0) or an option or
// note under it (quantity 0), with its course.
struct RenglonComanda {
    int tiempo = 0;
    Cantidad cantidad;
    QString descripcion;
};

// A kitchen order: the heading and foot texts ("\r" separates lines) and
// the rows already in order (course, then position).
struct DocumentoComanda {
    QString encabezado;
    QString pie;
    std::vector<RenglonComanda> renglones;
};

// A line of a payments block ("%-20s%12s"): the text in 20 columns and the
// amount right aligned in 12. An amount wider than 12 drops its thousands
// separators; a blank always stands between the text and the amount (a
// text of 20 or more pushes the amount to the right). The text is cleaned
// as by limpiaTexto. The amount is marked as the line's figure
// (kMarcaCifra): a roll narrower than the line prints the amount at its
// edge, on the line of the text (see partePalabras).
QString lineaImporte(const QString &texto, const QString &importe);

// A quantity as printed on the rolls: the decimals it has, up to three
// ("2", "1.5", "0.001"), rounded to the thousandth.
QString cantidadRollo(Cantidad cantidad);

// The kitchen-order layout on a roll of 40 or 31 columns: a blank line and
// the heading (word-wrapped, empty lines dropped), a rule, then the rows
// grouped by course (a course above 0 opens with "---------- Tiempo N ---"),
// each product with its quantity right aligned (a quantity wider than its
// column moves the description to the right) and each option or note
// marked "*", then a blank line and the foot (its empty lines kept: they
// are the paper feed).
TextoRollo rpComanda(const DocumentoComanda &comanda, int columnas);

} // namespace plat
