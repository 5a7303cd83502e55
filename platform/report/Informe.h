// Page reports: lists, catalogs and back-office reports drawn with QPainter on
// letter paper, previewed, printed or written to PDF. This file (the report,
// its layout and the PDF) holds no widget, so logic builds its reports here;
// the preview and printing are VistaPrevia.h, on the windows' side.
//
// A report is a plain definition (`plat::Informe`): a title band (title,
// company or branch lines, dates, printed date and time), the columns, the
// groups (outer first) with their headers and footers of totals, a summary
// of grand totals, a page footer ("[ident]" at the left, "pag. N de M" at the
// right) and the rows, each a vector of values in column order. Pages are laid
// out in a first pass against the device (so "de M" is known) and then drawn
// one at a time; no page is kept as a picture.
//
//     plat::Informe inf;
//     inf.titulo = "PRODUCTOS VENDIDOS (POPULARIDAD)";
//     inf.subtitulos = {empresa};
//     inf.fechas = "Del 01/12/2026 al 07/12/2026";
//     inf.identificacion = "prodVend.prt";
//     inf.columnas = {
//         {"Producto", 80},                                   // text
//         {"Cantidad", 25, plat::FormatoColumna::Cantidad},
//         {"Importe", 30, plat::FormatoColumna::Moneda},
//     };
//     plat::GrupoInforme gpo;
//     gpo.columnaClave = 3;                                   // a hidden key column is fine
//     gpo.titulo = [](const plat::FilaInforme &f) { return f[4].toString(); };
//     gpo.pie = [](const plat::FilaInforme &f, int) { return "TOTAL " + f[4].toString(); };
//     gpo.columnasSuma = {1, 2};
//     inf.grupos = {gpo};
//     inf.resumen.texto = [](int) { return QStringLiteral("Venta total"); };
//     inf.resumen.columnasSuma = {1, 2};
//     inf.filas = ...;                                        // or inf.leeFilas(callback)
//     plat::muestraVistaPrevia(inf, this);                    // or escribePdf; VistaPrevia.h: imprime
//
// Rows may hold more values than there are columns: the extra ones serve as
// group keys and titles. Money and quantity columns are summed exactly
// (`plat::Moneda`, `plat::Cantidad`) and written as "1,234.50"; folios and
// codes are plain numbers ("1501"). Columns are as wide as their contents
// need within the page. A text that does not fit its column runs on over
// the empty cells beside it (to the right, or to the left when it is
// right-aligned), and wraps between words where it still does not fit; only
// what the page cannot hold at all (a word wider than the page's room) is
// shortened with "…", so no part of a text is left hidden under a clip.
//
// A group may be laid out as a framed line of captioned fields with the
// heads of its own lines under it, and kept together on one page; a report
// may frame chosen rows and its summary, and print lines of its own (a
// signature) in every page footer. A group footer or the summary never
// starts a page on its own: when it does not fit under the last line it
// totals, that line goes to the next page with it.
#pragma once

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

namespace plat {

using FilaInforme = std::vector<QVariant>;

// How a column writes its value. Entero: "1,234"; Moneda: "1,234.50" (rounded
// to cents); Cantidad: grouped with `decimales` decimals; Fecha: a QDate or
// QDateTime as `formatoFecha`; Clave: a folio or a code, a plain number
// ("1501") to the right, never summed. A null value is written as nothing.
enum class FormatoColumna { Texto, Entero, Moneda, Cantidad, Fecha, Clave };

// Automatica: numbers to the right, text and dates to the left.
enum class Alineacion { Automatica, Izquierda, Centro, Derecha };

struct ColumnaInforme {
    // A '\n' makes a two-line heading ("Existencia\nInicial").
    QString titulo;
    // A weight, not a width: each column takes the width its heading, its
    // values and its sums need, and the room the page has left is shared in
    // proportion to these weights (a column of weight 0 takes none). When
    // the page is too narrow the text columns give up room, wrapping their
    // texts between words, down to their longest word; numbers, dates and
    // codes keep their width. A report whose columns do not fit even so is
    // set in smaller type, down to 6 points.
    double ancho = 20;
    FormatoColumna formato = FormatoColumna::Texto;
    Alineacion alineacion = Alineacion::Automatica;
    // Long text wraps over more lines (the row grows) within the column. A
    // text column without it writes its text on one line, running on over
    // the empty cells beside it, and wraps it between words (the row grows)
    // only when even that room is short.
    bool ajusta = false;
    int decimales = 2;                       // Cantidad
    QString formatoFecha = QStringLiteral("dd/MM/yyyy");
    // Moneda: what is written around the amount, as a positive and a
    // negative pattern where "#,0.00" stands for the amount
    // ("$#,0.00;-$#,0.00", "#,0.00;(#,0.00)"); empty: "1,234.50", "-1,234.50".
    QString mascara = QString();
    // The same for the column's sums; empty: as `mascara`.
    QString mascaraSuma = QString();
};

// A field of a group header laid out as a line of fields: its caption over
// its value. The fields share the printable width in proportion to their
// widths; a value too long for its field wraps (the header grows), so every
// field stays on the page.
struct CampoGrupo {
    QString titulo;
    double ancho = 20;
    std::function<QString(const FilaInforme &)> valor;
    Alineacion alineacion = Alineacion::Izquierda;
};

// A group: its rows share the value of `columnaClave`. The header shows
// `titulo` (default: the key's text; a '\n' starts another line) and, with
// `repite`, is drawn again at the top of every page that starts inside the
// group. The footer (shown when `pie` is set or there are sums) writes
// `pie(first row, row count)` at the left and the sums of `columnasSuma`
// (Entero, Moneda or Cantidad columns) under their columns, and the
// averages of `columnasPromedio` over the group's rows under theirs, each
// written as its column writes its figures (a column is summed or averaged,
// not both): a figure of a footer stands in a column whose width is made
// for it, so it is never shortened.
struct GrupoInforme {
    int columnaClave = 0;
    std::function<QString(const FilaInforme &)> titulo;
    std::function<QString(const FilaInforme &, int cuenta)> pie;
    std::vector<int> columnasSuma;
    std::vector<int> columnasPromedio;
    bool repite = true;
    // The header shows these fields of the group's first row (caption over
    // value) instead of the title.
    std::vector<CampoGrupo> campos;
    // The header is drawn in a frame.
    bool marco = false;
    // The column captions are drawn again under the header: each group
    // carries the heads of its own lines.
    bool columnas = false;
    // Kept together: a group that does not fit in what is left of the page
    // starts on the next one; a group taller than a page is split as usual.
    bool juntos = false;
};

// The report's last band: `texto(row count)`, the sums of `columnasSuma` and
// the averages of `columnasPromedio` over every row, then the free lines of
// `notas` (a payment-method summary).
struct ResumenInforme {
    std::function<QString(int cuenta)> texto;
    std::vector<int> columnasSuma;
    std::vector<int> columnasPromedio;
    QStringList notas;
    // The notes are set in a fixed-width font with their spaces kept, for
    // texts aligned in columns of characters.
    bool notasFijas = false;
    // The band is drawn in a frame (totals set apart from the lines above).
    bool marco = false;
};

struct Informe {
    QString titulo;
    QStringList subtitulos;                  // company, branch: under the title
    QString fechas;                          // at the right of the title; a '\n' starts another line
    QString identificacion;                  // page footer, left
    QString formatoPagina = QStringLiteral("pag. %1 de %2");
    // Lines of the report's own, centred in every page footer above the
    // identification (an empty line leaves room, as for a signature).
    QStringList piePagina;
    // The printed date and time at the top right; invalid takes plat::Clock.
    QDateTime impreso;

    QPageLayout::Orientation orientacion = QPageLayout::Portrait;
    double margenMm = 10;
    double puntosTitulo = 16;
    double puntosTexto = 8;

    std::vector<ColumnaInforme> columnas;
    // The column captions under the title of every page; off when the
    // groups carry them (GrupoInforme::columnas).
    bool columnasEnPagina = true;
    // The rows drawn in a frame (a check's own line above its payments).
    std::function<bool(const FilaInforme &)> enmarca;
    std::vector<GrupoInforme> grupos;        // outer group first
    ResumenInforme resumen;
    std::vector<FilaInforme> filas;

    // Appends the rows that `siguiente` gives until it returns false (a query
    // read to its end).
    void leeFilas(const std::function<bool(FilaInforme &)> &siguiente);
    // Letter paper in the report's orientation and margins.
    QPageLayout pagina() const;
};

// Called after each page is drawn with its number (from 1) and the page
// count; returning false cancels the rest.
using ProgresoInforme = std::function<bool(int pagina, int paginas)>;

// A report laid out for one device: the pages are known, each one is drawn on
// demand. It reads the rows from `informe`, which must outlive it. Throws
// plat::ErrorImporte when a summed money or quantity cell is not a number (a
// cell that is only shown is written as it is); so do the functions below.
class MaquetaInforme {
public:
    // Lays the report out for the device's printable area and resolution.
    MaquetaInforme(const Informe &informe, const QPaintDevice &dispositivo);
    ~MaquetaInforme();
    MaquetaInforme(const MaquetaInforme &) = delete;
    MaquetaInforme &operator=(const MaquetaInforme &) = delete;

    int paginas() const;
    // Draws page `indice` (from 0) with the painter's origin at the top left
    // of the printable area.
    void dibujaPagina(QPainter &pintor, int indice) const;

private:
    struct Datos;
    std::unique_ptr<Datos> d_;
};

// Draws every page on a device already set up (a QPdfWriter or QPrinter, its
// page layout as set: escribePdf, imprime and the preview set the report's
// own), page after page. False when the progress callback cancelled or the
// device cannot be painted.
bool dibujaInforme(const Informe &informe, QPagedPaintDevice &dispositivo,
                   const ProgresoInforme &progreso = {});

// Writes the report as a PDF file. False when cancelled or the file cannot be
// written; a cancelled or failed file is removed.
bool escribePdf(const Informe &informe, const QString &ruta, const ProgresoInforme &progreso = {});

} // namespace plat
