// The page-report layer: a grouped report written to PDF and read back with
// poppler's pdftotext/pdfinfo, as the user would see it printed: the page
// count and "pag. N de M", the column heads on every page, group and grand
// totals, Spanish accents, progress and cancellation.
#include "platform/report/Informe.h"

#include "platform/Moneda.h"
#include "platform/report/VistaPrevia.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace plat {
namespace {

// The output of a poppler tool run on the file.
QString corre(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    EXPECT_TRUE(p.waitForFinished(60000)) << programa.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << programa.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoPagina(const QString &pdf, int pagina)
{
    const QString n = QString::number(pagina);
    return corre(QStringLiteral("pdftotext"), {"-layout", "-f", n, "-l", n, pdf, "-"});
}

int cuentaPaginas(const QString &pdf)
{
    const QString info = corre(QStringLiteral("pdfinfo"), {pdf});
    for (const QString &linea : info.split(u'\n'))
        if (linea.startsWith(QStringLiteral("Pages:")))
            return linea.mid(6).trimmed().toInt();
    return -1;
}

// True when one line of the text holds every piece, in that order.
bool hayLinea(const QString &texto, const QStringList &piezas)
{
    for (const QString &linea : texto.split(u'\n')) {
        qsizetype desde = 0;
        bool todas = true;
        for (const QString &p : piezas) {
            desde = linea.indexOf(p, desde);
            if (desde < 0) {
                todas = false;
                break;
            }
            desde += p.size();
        }
        if (todas)
            return true;
    }
    return false;
}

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
    inf.impreso = QDateTime(QDate(2026, 12, 7), QTime(18, 30));
    inf.columnas = {
        {QStringLiteral("Código"), 18, FormatoColumna::Entero},
        {QStringLiteral("Descripción"), 80, FormatoColumna::Texto, Alineacion::Automatica, true},
        {QStringLiteral("Fecha"), 22, FormatoColumna::Fecha},
        {QStringLiteral("Cantidad"), 20, FormatoColumna::Cantidad},
        {QStringLiteral("Importe"), 28, FormatoColumna::Moneda},
    };
    GrupoInforme area;
    area.columnaClave = 5;
    area.titulo = [](const FilaInforme &f) { return QStringLiteral("Área: ") + f[5].toString(); };
    area.pie = [](const FilaInforme &f, int n) {
        return QStringLiteral("TOTAL %1 (%2 líneas)").arg(f[5].toString()).arg(n);
    };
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
    const Tramo tramos[] = {
        {"Cocina", "Entradas", "Sopa de tortilla", 30, 45.50},
        {"Cocina", "Platos fuertes", "Filete a la tampiqueña", 40, 120.75},
        {"Barra", "Bebidas", "Piña colada con limón", 30, 35.00},
        {"Barra", "Coctelería", "Margarita", 25, 89.90},
    };
    int codigo = 100;
    for (const Tramo &t : tramos)
        for (int i = 0; i < t.filas; ++i)
            inf.filas.push_back({codigo++, QString::fromUtf8(t.producto), QDate(2026, 12, 1 + i % 7), 1.0, t.precio,
                                 QString::fromUtf8(t.area), QString::fromUtf8(t.grupo)});
    inf.filas[3][1] = QStringLiteral("Sopa de tortilla con aguacate, queso fresco, crema y chile pasilla frito "
                                     "servida en cazuela de barro con totopos al lado");
    return inf;
}

class InformePdf : public ::testing::Test {
protected:
    QTemporaryDir dir_;
    QString ruta_ = dir_.filePath(QStringLiteral("ventas.pdf"));
};

TEST_F(InformePdf, AGroupedReportOfThreePagesNumbersEveryPageAndRepeatsItsHeads)
{
    std::vector<std::pair<int, int>> avance;
    ASSERT_TRUE(escribePdf(ventas(), ruta_, [&](int p, int n) {
        avance.emplace_back(p, n);
        return true;
    }));

    ASSERT_EQ(cuentaPaginas(ruta_), 3);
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
    const QString texto = corre(QStringLiteral("pdftotext"), {"-layout", ruta_, "-"});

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
    EXPECT_FALSE(escribePdf(ventas(), ruta_, [&](int, int) {
        ++llamadas;
        return false;
    }));
    EXPECT_EQ(llamadas, 1);
    EXPECT_FALSE(QFile::exists(ruta_));
}

TEST_F(InformePdf, ALandscapeReportIsWrittenOnLetterPaperTurned)
{
    Informe inf = ventas();
    inf.orientacion = QPageLayout::Landscape;
    ASSERT_TRUE(escribePdf(inf, ruta_));
    EXPECT_TRUE(corre(QStringLiteral("pdfinfo"), {ruta_}).contains(QStringLiteral("792 x 612 pts (letter)")));
}

TEST_F(InformePdf, APrinterGetsTheSamePages)
{
    QPrinter impresora(QPrinter::HighResolution);
    impresora.setOutputFormat(QPrinter::PdfFormat);
    impresora.setOutputFileName(ruta_);
    ASSERT_TRUE(imprime(ventas(), impresora));
    ASSERT_EQ(cuentaPaginas(ruta_), 3);
    EXPECT_TRUE(textoPagina(ruta_, 3).contains(QStringLiteral("pag. 3 de 3")));
}

TEST_F(InformePdf, AFileThatCannotBeWrittenGivesFalse)
{
    EXPECT_FALSE(escribePdf(ventas(), dir_.filePath(QStringLiteral("no/existe/ventas.pdf"))));
}

TEST_F(InformePdf, ASummedAmountThatIsNotANumberThrowsAndWritesNothing)
{
    Informe inf = ventas();
    inf.filas[10][4] = QStringLiteral("doce");
    EXPECT_THROW(escribePdf(inf, ruta_), ErrorImporte);
    EXPECT_FALSE(QFile::exists(ruta_));
}

TEST(Informe, ThePreviewShowsEveryPageModally)
{
    int paginas = -1;
    QString titulo;
    int intentos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        auto *vista = qobject_cast<VistaPrevia *>(QApplication::activeModalWidget());
        if (!vista)
            return;
        auto *hoja = vista->findChild<QPrintPreviewWidget *>();
        paginas = hoja ? hoja->pageCount() : -1;
        titulo = vista->windowTitle();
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
    inf.columnas = {{QStringLiteral("Turno"), 2}, {QStringLiteral("Folio"), 2, FormatoColumna::Entero},
                    {QStringLiteral("Edo"), 1}, {QStringLiteral("Mesa"), 2}, {QStringLiteral("Mesero"), 200}};
    inf.filas = {{QStringLiteral("1"), 15, QStringLiteral("C"), QStringLiteral("M1"),
                  QStringLiteral("3 MESERO DE DEMOSTRACIÓN")}};
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("cajeros.pdf"));
    ASSERT_TRUE(escribePdf(inf, ruta));
    const QString texto = textoPagina(ruta, 1);
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Turno +Folio +Edo +Mesa +Mesero")))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1 +15 +C +M1 +3 MESERO")))) << texto.toStdString();
}

TEST(Informe, AnEmptyReportStillHasOnePageWithItsHeadsAndZeroTotals)
{
    Informe inf = ventas();
    inf.filas.clear();
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("vacio.pdf"));
    ASSERT_TRUE(escribePdf(inf, ruta));
    EXPECT_EQ(cuentaPaginas(ruta), 1);
    const QString texto = textoPagina(ruta, 1);
    EXPECT_TRUE(texto.contains(QStringLiteral("pag. 1 de 1")));
    EXPECT_TRUE(hayLinea(texto, {"Venta total (0 líneas)", "0.00", "0.00"}));
}

} // namespace
} // namespace plat
