// The page-report layer: a grouped report written to PDF and read back with
// poppler's pdftotext/pdfinfo, as the user would see it printed: the page
// count and "pag. N de M", the column heads on every page, group and grand
// totals, Spanish accents, progress and cancellation.
#include "platform/report/Informe.h"

#include "platform/Moneda.h"
#include "platform/report/VistaPrevia.h"
#include "tests/support/Pdf.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace plat {
namespace {

// The output of a poppler tool run on the file.
QString corre(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    // ASSERT macros cannot be used in a function that returns a value, so failures here are
    // recorded with EXPECT and the output, possibly empty, is still returned. A run longer than 60
    // s counts as a failure.
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    // The tool's error output goes into the failure message.
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoPagina(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    // "-layout" keeps a row's columns on one line of text. "-f" and "-l" with the same number
    // limit the output to that page, and "-" writes to standard output.
    return corre(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, pdf, "-"});
}

int cuentaPaginas(const QString &pdf)
{
    const QString info = corre(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &linea : info.split(u'\n'))
        if (linea.startsWith(QStringLiteral("Pages:")))
            return linea.mid(6).trimmed().toInt();
    // With no "Pages:" line, -1 makes any page-count expectation fail.
    return -1;
}

using testdb::hayLinea;
using testdb::palabrasPdf;

// Sales by area (outer group) and product group (inner group): 125 rows.
// Columns: Código, Descripción (wraps), Fecha, Cantidad, Importe; hidden
// values 5 (area) and 6 (group).
Informe ventas()
{
    Informe inf;
    inf.titulo = QStringLiteral("Catálogo de productos vendidos");
    inf.subtitulos = {QStringLiteral("Compañía Restaurantera Año Nuevo"), QStringLiteral("Sucursal Peñasco")};
    inf.fechas = QStringLiteral("Del 01/12/2026 al 07/12/2026");
    inf.identificacion = QStringLiteral("prodVend.prt");
    // A fixed print time keeps the "Impreso:" line the same on every run.
    inf.impreso = QDateTime(QDate(2026, 12, 7), QTime(18, 30));
    // Each column is heading, weight and format; Descripción adds its alignment and the flag that
    // lets it wrap.
    inf.columnas = {
        {QStringLiteral("Código"), 18, FormatoColumna::Entero},
        {QStringLiteral("Descripción"), 80, FormatoColumna::Texto, Alineacion::Automatica, true},
        {QStringLiteral("Fecha"), 22, FormatoColumna::Fecha},
        {QStringLiteral("Cantidad"), 20, FormatoColumna::Cantidad},
        {QStringLiteral("Importe"), 28, FormatoColumna::Moneda},
    };
    GrupoInforme area;
    area.columnaClave = 5;
    // Group keys and texts read the hidden values 5 and 6, which have no column of their own.
    area.titulo = [](const FilaInforme &f) { return QStringLiteral("Área: ") + f[5].toString(); };
    // The footer receives the group's row count n, giving "70 líneas" for Cocina (30 + 40).
    area.pie = [](const FilaInforme &f, int n) {
        return QStringLiteral("TOTAL %1 (%2 líneas)").arg(f[5].toString()).arg(n);
    };
    // The area sums both quantity and amount, while the product group sums only the amount,
    // matching the footers checked in GroupFootersAndTheSummaryCarryExactTotals.
    area.columnasSuma = {3, 4};
    GrupoInforme grupo;
    grupo.columnaClave = 6;
    grupo.pie = [](const FilaInforme &f, int) { return QStringLiteral("Total ") + f[6].toString(); };
    grupo.columnasSuma = {4};
    inf.grupos = {area, grupo};
    inf.resumen.texto = [](int n) { return QStringLiteral("Venta total (%1 líneas)").arg(n); };
    inf.resumen.columnasSuma = {3, 4};
    inf.resumen.notas = {QStringLiteral("RESUMEN FORMAS DE PAGO"), QStringLiteral("Efectivo  9,492.50")};

    struct Tramo {
        const char *area, *grupo, *producto;
        int filas;
        double precio;
    };
    // 30 + 40 + 30 + 25 = 125 rows. Every quantity is 1, so each quantity sum equals its row
    // count.
    const Tramo tramos[] = {
        {"Cocina", "Entradas", "Sopa de tortilla", 30, 45.50},
        {"Cocina", "Platos fuertes", "Filete a la tampiqueña", 40, 120.75},
        {"Barra", "Bebidas", "Piña colada con limón", 30, 35.00},
        {"Barra", "Coctelería", "Margarita", 25, 89.90},
    };
    // Codes run up from 100 and dates cycle over the first seven days, so the row at index 1 is
    // code 101 on 02/12/2026, as checked below.
    int codigo = 100;
    for (const Tramo &t : tramos)
        for (int i = 0; i < t.filas; ++i)
            inf.filas.push_back({codigo++, QString::fromUtf8(t.producto), QDate(2026, 12, 1 + i % 7), 1.0, t.precio,
                                 QString::fromUtf8(t.area), QString::fromUtf8(t.grupo)});
    // One description is made long enough to wrap inside its column.
    inf.filas[3][1] = QStringLiteral("Sopa de tortilla con aguacate, queso fresco, crema y chile pasilla frito "
                                     "servida en cazuela de barro con totopos al lado");
    return inf;
}

class InformePdf : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    // ruta_ is initialized from dir_, which works because dir_ is declared first and is therefore
    // constructed first.
    QString ruta_ = dir_.filePath(QStringLiteral("ventas.pdf"));
};

TEST_F(InformePdf, AGroupedReportOfThreePagesNumbersEveryPageAndRepeatsItsHeads)
{
    std::vector<std::pair<int, int>> avance;
    // The callback receives the page being written and the page total, and returns true to go on.
    ASSERT_TRUE(escribePdf(ventas(), ruta_, [&](int p, int n) {
        avance.emplace_back(p, n);
        return true;
    }));

    ASSERT_EQ(cuentaPaginas(ruta_), 3);
    // One call per page, with the total already known when the first page is reported.
    EXPECT_EQ(avance, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const QString texto = textoPagina(ruta_, p);
        EXPECT_TRUE(texto.contains(QStringLiteral("pag. %1 de 3").arg(p)));
        EXPECT_TRUE(hayLinea(texto, {"Código", "Descripción", "Fecha", "Cantidad", "Importe"}));
        EXPECT_TRUE(texto.contains(QStringLiteral("Catálogo de productos vendidos")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Compañía Restaurantera Año Nuevo")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Impreso: 07/12/2026 18:30")));
        EXPECT_TRUE(texto.contains(QStringLiteral("prodVend.prt")));
        // Every page sits inside an area, so its heading is there, repeated when needed.
        EXPECT_TRUE(texto.contains(QStringLiteral("Área: Cocina")) || texto.contains(QStringLiteral("Área: Barra")));
    }
}

TEST_F(InformePdf, GroupFootersAndTheSummaryCarryExactTotals)
{
    ASSERT_TRUE(escribePdf(ventas(), ruta_));
    // The whole document is read at once, since group footers can fall on any page.
    const QString texto = corre(QStringLiteral("pdftotext"), {"-layout", ruta_, "-"});

    // Entradas 30 × 45.50 = 1,365.00 and Platos fuertes 40 × 120.75 = 4,830.00 give Cocina
    // 6,195.00 over 70 rows. Bebidas 30 × 35.00 = 1,050.00 and Coctelería 25 × 89.90 = 2,247.50
    // give Barra 3,297.50 over 55 rows. Together they make 9,492.50 over 125 rows.
    const struct {
        QStringList linea;
    } casos[] = {
        {{"Total Entradas", "1,365.00"}},
        {{"Total Platos fuertes", "4,830.00"}},
        {{"TOTAL Cocina (70 líneas)", "70.00", "6,195.00"}},
        {{"Total Bebidas", "1,050.00"}},
        {{"Total Coctelería", "2,247.50"}},
        {{"TOTAL Barra (55 líneas)", "55.00", "3,297.50"}},
        {{"Venta total (125 líneas)", "125.00", "9,492.50"}},
        {{"101", "Sopa de tortilla", "02/12/2026", "1.00", "45.50"}},
        {{"RESUMEN FORMAS DE PAGO"}},
    };
    for (const auto &c : casos) {
        // Joining the expected words names the failing line in the output.
        SCOPED_TRACE(c.linea.join(" | ").toStdString());
        EXPECT_TRUE(hayLinea(texto, c.linea));
    }
    // Accents survive, and a wrapped description is printed whole.
    EXPECT_TRUE(texto.contains(QStringLiteral("Piña colada con limón")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Filete a la tampiqueña")));
    EXPECT_TRUE(texto.contains(QStringLiteral("totopos al lado")));
}

TEST_F(InformePdf, CancellingAfterTheFirstPageLeavesNoFile)
{
    int llamadas = 0;
    // Returning false after the first page stops the writing.
    EXPECT_FALSE(escribePdf(ventas(), ruta_, [&](int, int) {
        ++llamadas;
        return false;
    }));
    // The callback ran only once, and no partial file is left behind.
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(QFile::exists(ruta_));
}

TEST_F(InformePdf, ALandscapeReportIsWrittenOnLetterPaperTurned)
{
    Informe inf = ventas();
    inf.orientacion = QPageLayout::Landscape;
    ASSERT_TRUE(escribePdf(inf, ruta_));
    // 792 by 612 points is a letter sheet (612 by 792) turned on its side.
    EXPECT_TRUE(corre(QStringLiteral("pdfinfo"), {ruta_}).contains(QStringLiteral("792 x 612 pts (letter)")));
}

TEST_F(InformePdf, APrinterGetsTheSamePages)
{
    // A QPrinter set to PDF output lets the printed pages be counted and read just like
    // escribePdf's.
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta_);
    ASSERT_TRUE(imprime(ventas(), impresora));
    ASSERT_EQ(cuentaPaginas(ruta_), 3);
    EXPECT_TRUE(textoPagina(ruta_, 3).contains(QStringLiteral("pag. 3 de 3")));
}

TEST_F(InformePdf, AFileThatCannotBeWrittenGivesFalse)
{
    // The "no/existe" directories are never created inside the temporary directory, so the file
    // cannot be opened.
    EXPECT_FALSE(escribePdf(ventas(), dir_.filePath(QStringLiteral("no/existe/ventas.pdf"))));
}

TEST_F(InformePdf, ASummedAmountThatIsNotANumberThrowsAndWritesNothing)
{
    Informe inf = ventas();
    // Column 4 is summed by both groups and by the summary. A text there must throw ErrorImporte
    // rather than print a wrong total, and no file may remain.
    inf.filas[10][4] = QStringLiteral("doce");
    EXPECT_THROW(escribePdf(inf, ruta_), ErrorImporte);
    EXPECT_FALSE(QFile::exists(ruta_));
}

// Opens the report's preview, presses "Imprimir" and hands the print dialog
// to `enDialogo`, which accepts or rejects it; then the preview is closed.
void imprimeDesdeVista(const Informe &informe, const std::function<void(QPrintDialog &)> &enDialogo)
{
    // pulsado records that "Imprimir" was clicked and visto that the dialog was handed over, so
    // each happens once however often the timer fires.
    bool pulsado = false, visto = false;
    QTimer reloj;
    // The timer polls every 20 ms and keeps firing inside the modal loops, because
    // muestraVistaPrevia does not return until the preview is closed.
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QPrintDialog *>(w); d && d->isVisible() && !visto) {
                visto = true;
                enDialogo(*d);
                return;
            }
        auto *vista = qobject_cast<VistaPrevia *>(QApplication::activeModalWidget());
        if (!vista)
            return;
        if (!pulsado) {
            pulsado = true;
            // Queued: the dialog runs its own loop, in which this timer
            // must fire again.
            QTimer::singleShot(0, vista->btImprimir, &QPushButton::click);
        } else if (visto) {
            // Once the dialog has been handled, closing the preview lets muestraVistaPrevia
            // return, and with it this helper.
            vista->reject();
        }
    });
    reloj.start(20);
    muestraVistaPrevia(informe, nullptr);
    // If the click never led to a dialog, this message names the failure.
    EXPECT_TRUE(visto) << "the print dialog was not shown";
}

// "Imprimir a archivo (PDF)" chosen in the print dialog.
void eligeArchivo(QPrintDialog &d, const QString &ruta)
{
    // The dialog's widgets are found by object name, and the last entry of its printer list is
    // taken as printing to a file.
    auto *impresoras = d.findChild<QComboBox *>(QStringLiteral("printers"));
    // An ASSERT here returns from this helper only; the failure is still recorded for the test.
    ASSERT_NE(impresoras, nullptr);
    impresoras->setCurrentIndex(impresoras->count() - 1);
    auto *archivo = d.findChild<QLineEdit *>(QStringLiteral("filename"));
    ASSERT_NE(archivo, nullptr);
    archivo->setText(ruta);
}

TEST_F(InformePdf, PrintingToAFileFromThePrintDialogKeepsLetterAndThePreviewsMargins)
{
    imprimeDesdeVista(ventas(), [this](QPrintDialog &d) {
        eligeArchivo(d, ruta_);
        // What the dialog leaves when the system's default printer is a
        // receipt queue: A4 with the roll's narrow margins. Without such a
        // queue, the same page is put here as the dialog would.
        QPrinter *p = d.printer();
        // Only a letter page is replaced, by A4 with 3.53 mm margins. Either way the report is
        // offered a page and margins different from its own.
        if (p->pageLayout().pageSize().id() == QPageSize::Letter)
            p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(3.53, 3.53, 3.53, 3.53), QPageLayout::Millimeter));
        d.accept();
    });
    const testdb::PalabrasPdf pdf = palabrasPdf(ruta_);
    // A letter-sized PDF shows that the report kept its own page over the dialog's A4.
    EXPECT_DOUBLE_EQ(pdf.ancho, 612); // letter: 8.5 by 11 inches
    EXPECT_DOUBLE_EQ(pdf.alto, 792);
    ASSERT_FALSE(pdf.palabras.empty());
    // Each bound starts at the opposite edge, so the loop narrows it to the outermost words.
    double izquierda = pdf.ancho, derecha = 0, arriba = pdf.alto, abajo = 0;
    for (const testdb::PalabraPdf &p : pdf.palabras) {
        izquierda = std::min(izquierda, p.xMin);
        derecha = std::max(derecha, p.xMax);
        arriba = std::min(arriba, p.yMin);
        abajo = std::max(abajo, p.yMax);
    }
    // 10 mm are 28.3 points: nothing nearer the edges than that.
    const double margen = 10 / 25.4 * 72 - 1;
    EXPECT_GE(izquierda, margen);
    EXPECT_GE(arriba, margen);
    EXPECT_LE(derecha, pdf.ancho - margen);
    EXPECT_LE(abajo, pdf.alto - margen);
}

// Where the machine has a raw receipt queue (CI's CUPS), made the system's
// default for this program as a till's would be.
TEST(Informe, ThePrintDialogProposesAPagePrinterInsteadOfTheReceiptQueue)
{
    const QByteArray cola = qgetenv("VENDARO_CUPS_QUEUE");
    // The test is skipped where the environment names no raw queue.
    if (cola.isEmpty())
        GTEST_SKIP() << "no CUPS raw queue (VENDARO_CUPS_QUEUE)";
    const QByteArray antes = qgetenv("PRINTER");
    // Setting PRINTER to the queue makes it the default for this process.
    qputenv("PRINTER", cola);
    QString propuesta;
    imprimeDesdeVista(ventas(), [&](QPrintDialog &d) {
        if (auto *impresoras = d.findChild<QComboBox *>(QStringLiteral("printers")))
            propuesta = impresoras->currentText();
        // Rejecting the dialog prints nothing; only the proposed printer name is read.
        d.reject();
    });
    // A PRINTER that was unset is unset again; any other prior value is put back.
    if (antes.isNull())
        qunsetenv("PRINTER");
    else
        qputenv("PRINTER", antes);
    EXPECT_FALSE(propuesta.isEmpty());
    // The dialog must propose some printer, and not the receipt queue.
    EXPECT_NE(propuesta, QString::fromUtf8(cola));
}

TEST(Informe, APageReportIsProposedToAPrinterThatTakesSheets)
{
    // As the cases use them, the first flag marks the system default and the second a printer that
    // takes sheets.
    const ImpresoraDisponible rollo{QStringLiteral("tickets"), true, false};
    const ImpresoraDisponible cocina{QStringLiteral("cocina"), false, false};
    const ImpresoraDisponible oficina{QStringLiteral("oficina"), false, true};
    const ImpresoraDisponible laser{QStringLiteral("laser"), true, true};
    const struct {
        const char *caso;
        QString actual;
        std::vector<ImpresoraDisponible> impresoras;
        QString propuesta;
    } casos[] = {
        {"the default is a receipt queue", QString(), {rollo, oficina}, QStringLiteral("oficina")},
        {"the chosen one is a receipt queue", QStringLiteral("tickets"), {rollo, cocina, oficina},
         QStringLiteral("oficina")},
        {"the default takes sheets", QString(), {oficina, laser}, QStringLiteral("laser")},
        {"the chosen one takes sheets", QStringLiteral("oficina"), {laser, oficina}, QStringLiteral("oficina")},
        {"only receipt queues: a PDF file", QStringLiteral("tickets"), {rollo, cocina}, QString()},
        {"no printer at all: a PDF file", QString(), {}, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(propuestaImpresora(c.actual, c.impresoras), c.propuesta);
    }
}

TEST(Informe, ThePreviewShowsEveryPageModally)
{
    int paginas = -1;
    QString titulo;
    int intentos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        // activeModalWidget is the preview only while the preview's loop is running.
        auto *vista = qobject_cast<VistaPrevia *>(QApplication::activeModalWidget());
        if (!vista)
            return;
        auto *hoja = vista->findChild<QPrintPreviewWidget *>();
        paginas = hoja ? hoja->pageCount() : -1;
        titulo = vista->windowTitle();
        // Pages may be rendered after the preview opens, so the count is read again until it is
        // positive or about 100 ticks (2 s) have passed, then the preview is closed.
        if (paginas > 0 || ++intentos > 100)
            vista->reject();
    });
    reloj.start(20);
    muestraVistaPrevia(ventas());
    EXPECT_EQ(paginas, 3);
    EXPECT_EQ(titulo, QStringLiteral("Catálogo de productos vendidos"));
}

TEST(Informe, AColumnNarrowerThanItsHeadingTakesTheHeadingsWidth)
{
    // Narrow columns beside a wide one: each heading whole and apart.
    Informe inf;
    inf.titulo = QStringLiteral("Reporte de cajeros");
    // Weights of 2, 2, 1 and 2 against 200 would leave the narrow columns far thinner than their
    // headings.
    inf.columnas = {{QStringLiteral("Turno"), 2}, {QStringLiteral("Folio"), 2, FormatoColumna::Entero},
                    {QStringLiteral("Edo"), 1}, {QStringLiteral("Mesa"), 2}, {QStringLiteral("Mesero"), 200}};
    inf.filas = {{QStringLiteral("1"), 15, QStringLiteral("C"), QStringLiteral("M1"),
                  QStringLiteral("3 MESERO DE DEMOSTRACIÓN")}};
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cajeros.pdf"));
    ASSERT_TRUE(escribePdf(inf, ruta));
    const QString texto = textoPagina(ruta, 1);
    // " +" requires at least one space between each pair of headings and each pair of values, so
    // none may run together.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Turno +Folio +Edo +Mesa +Mesero")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1 +15 +C +M1 +3 MESERO")))) << texto.toStdString();
}

TEST_F(InformePdf, ColumnsTakeTheWidthTheirContentsNeedAndCodesArePlainNumbers)
{
    // The weights would give the table, the waiter and the amount a few
    // millimetres each, beside a notes column with room to spare.
    Informe inf;
    inf.titulo = QStringLiteral("Cuentas");
    // A Clave column prints its number as a plain code, so "1501" is expected and "1,501" must not
    // appear.
    inf.columnas = {{QStringLiteral("Folio"), 5, FormatoColumna::Clave},
                    {QStringLiteral("Mesa"), 2},
                    {QStringLiteral("Mesero"), 2},
                    {QStringLiteral("Importe"), 2, FormatoColumna::Moneda},
                    {QStringLiteral("Notas"), 100, FormatoColumna::Texto, Alineacion::Automatica, true}};
    inf.resumen.texto = [](int) { return QStringLiteral("Total"); };
    inf.resumen.columnasSuma = {3};
    // The second row gives its folio as text and its note as a null value; the null prints as an
    // empty cell.
    inf.filas = {{1501, QStringLiteral("MOSTRADOR"), QStringLiteral("3 MESERO DE DEMOSTRACION"), 9999999.99,
                  QStringLiteral("sin cebolla")},
                 {QStringLiteral("12"), QStringLiteral("PAGO_CXC"), QStringLiteral("1 ADMINISTRADOR DEL SISTEMA"), 0.0,
                  QVariant()}};
    ASSERT_TRUE(escribePdf(inf, ruta_));
    const QString texto = testdb::textoPdf(ruta_);
    EXPECT_TRUE(hayLinea(texto, {"1501", "MOSTRADOR", "3 MESERO DE DEMOSTRACION", "9,999,999.99", "sin cebolla"}))
        << texto.toStdString();
    EXPECT_TRUE(hayLinea(texto, {"12", "PAGO_CXC", "1 ADMINISTRADOR DEL SISTEMA", "0.00"}));
    // 9,999,999.99 + 0.00 leaves the sum at 9,999,999.99.
    EXPECT_TRUE(hayLinea(texto, {"Total", "9,999,999.99"}));
    // No text may be shortened with an ellipsis.
    EXPECT_FALSE(texto.contains(QStringLiteral("…")));
    EXPECT_FALSE(texto.contains(QStringLiteral("1,501")));
    // Every word the helper reports as cut fails the test by name.
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta_))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

TEST_F(InformePdf, WhenThePageIsShortTextsBreakOnlyBetweenWordsAndAmountsStayWhole)
{
    // Six amounts of 9,999,999.99 leave the two names less than a line:
    // one column that wraps, one that writes a line and must wrap too.
    Informe inf;
    inf.titulo = QStringLiteral("Cajeros");
    // Each name weighs 1 against 20 for each of the six amounts.
    inf.columnas = {{QStringLiteral("Mesero"), 1, FormatoColumna::Texto, Alineacion::Automatica, true},
                    {QStringLiteral("Cajero"), 1}};
    for (int i = 0; i < 6; ++i)
        inf.columnas.push_back({QStringLiteral("Total %1").arg(i), 20, FormatoColumna::Moneda});
    FilaInforme fila{QStringLiteral("1 ADMINISTRADOR DEL SISTEMA"), QStringLiteral("2 CAJERO DE DEMOSTRACION CENTRO")};
    for (int i = 0; i < 6; ++i)
        fila.push_back(9999999.99);
    inf.filas = {fila};
    ASSERT_TRUE(escribePdf(inf, ruta_));
    const QString texto = testdb::textoPdf(ruta_);
    EXPECT_FALSE(texto.contains(QStringLiteral("…")));
    std::map<QString, int> palabras;
    for (const testdb::PalabraPdf &w : palabrasPdf(ruta_).palabras)
        ++palabras[w.texto];
    for (const char *p : {"ADMINISTRADOR", "SISTEMA", "CAJERO", "DEMOSTRACION", "CENTRO"})
        EXPECT_EQ(palabras[QString::fromLatin1(p)], 1) << p << "\n" << texto.toStdString();
    // No summary is defined, so exactly the row's six figures appear.
    EXPECT_EQ(palabras[QStringLiteral("9,999,999.99")], 6);
    // Neither name fits one line beside the amounts.
    EXPECT_FALSE(hayLinea(texto, {"ADMINISTRADOR DEL SISTEMA"}));
    EXPECT_FALSE(hayLinea(texto, {"CAJERO DE DEMOSTRACION CENTRO"}));
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta_))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

TEST(Informe, AnEmptyReportStillHasOnePageWithItsHeadsAndZeroTotals)
{
    Informe inf = ventas();
    // Clearing the rows keeps the groups and the summary, which still prints with a count of 0 and
    // zero sums.
    inf.filas.clear();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("vacio.pdf"));
    ASSERT_TRUE(escribePdf(inf, ruta));
    EXPECT_EQ(cuentaPaginas(ruta), 1);
    const QString texto = textoPagina(ruta, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("pag. 1 de 1")));
    EXPECT_TRUE(hayLinea(texto, {"Venta total (0 líneas)", "0.00", "0.00"}));
}

// Checks of a day: a framed line of fields per check, the heads of its
// lines under it, its lines, kept together; `lineas` lines per check.
// Columns: Producto, Cantidad, Importe; hidden 3 the check, 4 the waiter.
Informe cuentas(int cuentas, int lineas, const QString &mesero = QStringLiteral("LUIS"))
{
    Informe inf;
    inf.titulo = QStringLiteral("DETALLE DE CUENTAS");
    inf.identificacion = QStringLiteral("ctasDet.rtm");
    inf.columnas = {{QStringLiteral("Productos"), 80}, {QStringLiteral("Cantidad"), 20, FormatoColumna::Cantidad},
                    {QStringLiteral("Importe"), 25, FormatoColumna::Moneda}};
    // Column heads are not printed at the top of each page; the group prints them under its framed
    // line instead, through g.columnas.
    inf.columnasEnPagina = false;
    GrupoInforme g;
    g.columnaClave = 3;
    // campo(k) builds a reader for hidden value k: 3 for the check and 4 for the waiter.
    const auto campo = [](int k) { return [k](const FilaInforme &f) { return f[size_t(k)].toString(); }; };
    g.campos = {{QStringLiteral("Folio"), 15, campo(3)},
                {QStringLiteral("Mesero"), 30, campo(4)},
                {QStringLiteral("Total"), 20, [](const FilaInforme &) { return QStringLiteral("$1,234,567.89"); },
                 Alineacion::Derecha},
                {QStringLiteral("Cargo"), 12, [](const FilaInforme &) { return QStringLiteral("$98,765.43"); },
                 Alineacion::Derecha}};
    g.marco = true;
    g.columnas = true;
    // The framed line, the heads under it and the check's lines stay on one page when they fit.
    g.juntos = true;
    g.pie = [](const FilaInforme &f, int) { return QStringLiteral("Importe del folio ") + f[3].toString(); };
    g.columnasSuma = {2};
    inf.grupos = {g};
    for (int c = 0; c < cuentas; ++c)
        for (int l = 0; l < lineas; ++l)
            inf.filas.push_back({QStringLiteral("Producto %1").arg(l + 1), 1.0, 10.0, 500 + c, mesero});
    return inf;
}

// The pages (from 1) on which a word appears.
std::set<int> paginasDe(const testdb::PalabrasPdf &p, const QString &palabra)
{
    std::set<int> r;
    for (const auto &w : p.palabras)
        if (w.texto == palabra)
            r.insert(w.pagina);
    return r;
}

TEST_F(InformePdf, ACheckKeptTogetherStartsOnTheNextPageAndOneTallerThanAPageIsSplit)
{
    // Checks of 12 lines: a page holds a few of them, never a part of one.
    ASSERT_TRUE(escribePdf(cuentas(8, 12), ruta_));
    const testdb::PalabrasPdf p = palabrasPdf(ruta_);
    ASSERT_GT(cuentaPaginas(ruta_), 1);
    for (int c = 0; c < 8; ++c) {
        SCOPED_TRACE(c);
        const std::set<int> folio = paginasDe(p, QString::number(500 + c));
        // A check kept together shows its number on exactly one page.
        EXPECT_EQ(folio.size(), 1u);
    }
    // Each product line of a check is on its check's page.
    std::map<int, int> lineasPorPagina;
    for (const auto &w : p.palabras)
        if (w.texto == QStringLiteral("Producto"))
            ++lineasPorPagina[w.pagina];
    for (const auto &[pagina, n] : lineasPorPagina)
        EXPECT_EQ(n % 12, 0) << "page " << pagina;

    // A check of 120 lines cannot fit one page: it runs on, its framed line
    // and the heads of its lines repeated on the next page.
    ASSERT_TRUE(escribePdf(cuentas(1, 120), ruta_));
    // 120 lines cannot fit one page, so the check must run onto a second one.
    ASSERT_GE(cuentaPaginas(ruta_), 2);
    const QString segunda = textoPagina(ruta_, 2);
    // The continuation page repeats the field names, their values and the line heads.
    EXPECT_TRUE(hayLinea(segunda, {"Folio", "Mesero", "Total", "Cargo"}));
    EXPECT_TRUE(hayLinea(segunda, {"500", "LUIS", "$1,234,567.89", "$98,765.43"}));
    EXPECT_TRUE(hayLinea(segunda, {"Productos", "Cantidad", "Importe"}));
}

TEST_F(InformePdf, AFramedLineOfFieldsKeepsEveryFieldWholeInsideThePage)
{
    const QString largo = QStringLiteral("MAXIMILIANO DE LA SANTÍSIMA TRINIDAD HERNÁNDEZ Y FERNÁNDEZ DE CÓRDOBA");
    // The waiter's name is far wider than its field of weight 30.
    ASSERT_TRUE(escribePdf(cuentas(2, 3, largo), ruta_));
    const QString texto = testdb::textoPdf(ruta_);
    for (const char *t : {"Folio", "Mesero", "Total", "Cargo", "$1,234,567.89", "$98,765.43", "CÓRDOBA", "MAXIMILIANO"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    EXPECT_FALSE(texto.contains(QStringLiteral("…")));
    // Inside the printable area (10 mm margins), none cut or over another.
    const testdb::PalabrasPdf p = palabrasPdf(ruta_);
    // Half a point of tolerance below the 28.35 points of a 10 mm margin.
    const double margen = 10 / 25.4 * 72 - 0.5;
    for (const testdb::PalabraPdf &w : p.palabras) {
        SCOPED_TRACE(w.texto.toStdString());
        EXPECT_GE(w.xMin, margen);
        EXPECT_LE(w.xMax, p.ancho - margen);
    }
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta_))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

TEST_F(InformePdf, ATextRunsOnOverTheEmptyCellsBesideIt)
{
    // A check's framed line and a payment under it: the customer starts in
    // "Estado", the method is right-aligned against the amount's column.
    Informe inf;
    inf.titulo = QStringLiteral("Pagos");
    // The weights add up to 15 + 10 + 10 + 30 + 20 + 20 + 20 + 0 + 20 = 145. The unnamed column
    // has weight 0 and is right-aligned.
    inf.columnas = {{QStringLiteral("Folio"), 15, FormatoColumna::Entero},
                    {QStringLiteral("Estado"), 10},
                    {QStringLiteral("Mesa"), 10},
                    {QStringLiteral("Mesero"), 30},
                    {QStringLiteral("Subtotal"), 20, FormatoColumna::Moneda},
                    {QStringLiteral("Desctos."), 20, FormatoColumna::Moneda},
                    {QStringLiteral("Propinas"), 20, FormatoColumna::Moneda},
                    {QString(), 0, FormatoColumna::Texto, Alineacion::Derecha},
                    {QStringLiteral("Pagos"), 20, FormatoColumna::Moneda}};
    // A row is framed when its folio is not null: the check line is framed, the payment line under
    // it is not.
    inf.enmarca = [](const FilaInforme &f) { return !f[0].isNull(); };
    inf.filas = {{501, QStringLiteral("C"), QStringLiteral("5"), QStringLiteral("20 LUIS"), 120.0, 0.0, 12.0},
                 {QVariant(), QStringLiteral("JUAN PÉREZ LÓPEZ DE LA CRUZ"), QVariant(), QVariant(), QVariant(),
                  QVariant(), QVariant(), QStringLiteral("2-TARJETA DE CRÉDITO O DÉBITO 4321"), 52.0}};
    ASSERT_TRUE(escribePdf(inf, ruta_));
    EXPECT_TRUE(hayLinea(testdb::textoPdf(ruta_),
                         {"JUAN PÉREZ LÓPEZ DE LA CRUZ", "2-TARJETA DE CRÉDITO O DÉBITO 4321", "52.00"}));
    // Whole words, not cut: the customer runs right of "Estado", the method
    // ends where the amount's column begins and starts after the customer.
    const testdb::PalabrasPdf p = palabrasPdf(ruta_);
    const double margen = 10 / 25.4 * 72;
    std::map<QString, testdb::PalabraPdf> w;
    for (const auto &x : p.palabras)
        w[x.texto] = x;
    // The method's column has no width of its own: the text ends where the
    // tips' column does, before the amount.
    EXPECT_LT(w[QStringLiteral("4321")].xMax, w[QStringLiteral("52.00")].xMin);
    // The method's last word ends within half a point of the Propinas heading's right edge.
    EXPECT_NEAR(w[QStringLiteral("4321")].xMax, w[QStringLiteral("Propinas")].xMax, 0.5);
    EXPECT_LT(w[QStringLiteral("CRUZ")].xMax, w[QStringLiteral("2-TARJETA")].xMin);
    // Folio, Estado and Mesa take 35 of the 145 weight. "CRUZ" ends beyond that point, so the
    // customer runs over the empty Mesa cell while still stopping before the method.
    EXPECT_GT(w[QStringLiteral("CRUZ")].xMax, margen + (p.ancho - 2 * margen) * 35 / 145);
}

TEST_F(InformePdf, MasksWriteTheSymbolAndTheSignOfAmountsAndSums)
{
    Informe inf;
    inf.titulo = QStringLiteral("Importes");
    ColumnaInforme conSigno{QStringLiteral("Total"), 30, FormatoColumna::Moneda};
    // A mask has a positive and a negative section, split by ";".
    conSigno.mascara = QStringLiteral("$#,0.00;-$#,0.00");
    // mascaraSuma formats only the sum row, here with a space after "$".
    conSigno.mascaraSuma = QStringLiteral("$ #,0.00;-$ #,0.00");
    ColumnaInforme parentesis{QStringLiteral("Importe"), 30, FormatoColumna::Moneda};
    // This column has no sum mask, so its total uses this mask too: 150 − 2,000 = −1,850 prints as
    // "(1,850.00)".
    parentesis.mascara = QStringLiteral("#,0.00;(#,0.00)");
    inf.columnas = {{QStringLiteral("Producto"), 40}, conSigno, parentesis};
    inf.resumen.texto = [](int) { return QStringLiteral("Totales"); };
    inf.resumen.columnasSuma = {1, 2};
    inf.filas = {{QStringLiteral("Tacos"), 1234.5, 150.0}, {QStringLiteral("Devolución"), -50.0, -2000.0}};
    ASSERT_TRUE(escribePdf(inf, ruta_));
    const QString texto = testdb::textoPdf(ruta_);
    EXPECT_TRUE(hayLinea(texto, {"Tacos", "$1,234.50", "150.00"}));
    EXPECT_TRUE(hayLinea(texto, {"Devolución", "-$50.00", "(2,000.00)"}));
    // 1,234.50 − 50.00 = 1,184.50 is written under the sum mask.
    EXPECT_TRUE(hayLinea(texto, {"Totales", "$ 1,184.50", "(1,850.00)"})) << texto.toStdString();
}

TEST_F(InformePdf, EveryPageFooterCarriesTheReportsOwnLines)
{
    Informe inf = ventas();
    // Four footer lines, one of them empty, for every page.
    inf.piePagina = {QStringLiteral("Autoriza"), QString(), QStringLiteral("______________"),
                     QStringLiteral("Nombre y Firma")};
    ASSERT_TRUE(escribePdf(inf, ruta_));
    const int paginas = cuentaPaginas(ruta_);
    ASSERT_GE(paginas, 3);
    for (int p = 1; p <= paginas; ++p) {
        SCOPED_TRACE(p);
        const QString texto = textoPagina(ruta_, p);
        // pdftotext lays the page out top to bottom, so positions in the string compare
        // vertically.
        const qsizetype autoriza = texto.indexOf(QStringLiteral("Autoriza"));
        const qsizetype firma = texto.indexOf(QStringLiteral("Nombre y Firma"));
        const qsizetype pie = texto.indexOf(QStringLiteral("pag. %1 de %2").arg(p).arg(paginas));
        ASSERT_GE(autoriza, 0);
        EXPECT_LT(autoriza, firma);
        EXPECT_LT(firma, pie);
        // Below every line of the page's body.
        EXPECT_GT(autoriza, texto.lastIndexOf(QStringLiteral("Sopa de tortilla")));
    }
}

TEST_F(InformePdf, FixedWidthNotesKeepTheirColumns)
{
    Informe inf = ventas();
    // Keeping only three rows leaves the report short.
    inf.filas.resize(3);
    const auto linea = [](const char *texto, const char *importe) {
        // Every label ends at character 50 and every amount at character 74. With notasFijas,
        // these positions must line up on the page.
        return QString::fromUtf8(texto).rightJustified(50) + QString::fromLatin1(importe).rightJustified(24);
    };
    inf.resumen.notas = {QStringLiteral("RESUMEN FORMAS DE PAGO"), linea("EFECTIVO $", "399.50"),
                         linea("TARJETA DE CRÉDITO O DÉBITO $", "1,112.00"), linea("DÓLARES $", "7.00")};
    inf.resumen.notasFijas = true;
    ASSERT_TRUE(escribePdf(inf, ruta_));
    const testdb::PalabrasPdf p = palabrasPdf(ruta_);
    std::map<QString, double> fin;
    for (const auto &w : p.palabras)
        fin[w.texto] = w.xMax;
    // The dollar signs stand in one column, and so do the amounts' ends.
    EXPECT_NEAR(fin[QStringLiteral("399.50")], fin[QStringLiteral("1,112.00")], 0.5);
    EXPECT_NEAR(fin[QStringLiteral("399.50")], fin[QStringLiteral("7.00")], 0.5);
    double signos = -1;
    int n = 0;
    for (const auto &w : p.palabras)
        if (w.texto == QStringLiteral("$")) {
            if (signos < 0)
                signos = w.xMax;
            EXPECT_NEAR(w.xMax, signos, 0.5);
            ++n;
        }
    // One "$" per payment line, and no other "$" appears anywhere in this report.
    EXPECT_EQ(n, 3);
}

} // namespace
} // namespace plat
