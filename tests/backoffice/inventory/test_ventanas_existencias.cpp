// The inventory's checking side driven for real (offscreen): a manager
// prepares a count from the main window, types a counted quantity and
// applies it, closes the selection window under the open count, and closes
// the period; and each report's PDF holds its rows and totals.
#include "tests/backoffice/inventory/Inventario.h"

#include "backoffice/app/Tppal.h"
#include "backoffice/inventory/InformesExistencias.h"
#include "backoffice/inventory/TfmInformesInv.h"
#include "backoffice/inventory/TfmRecetas.h"
#include "common/Idioma.h"
#include "platform/Clock.h"
#include "tests/support/Pdf.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace vendaroad {
namespace {

// Adds to the Inventario fixture a stock service, a report header and a temporary folder that
// holds the PDFs each test writes.
class VentanasExistenciasTest : public Inventario {
protected:
    void SetUp() override
    {
        // The base setup runs first, so that *cat exists for the stock service below.
        Inventario::SetUp();
        cargaExistencias();
        firma(1);
        svcEx = std::make_unique<ServicioExistencias>(*cat);
        // The header's fixed moment, 10 March 2026 at 17:30, is the reason the expected footers
        // read "10/mar/2026 05:30 pm".
        cab = {QStringLiteral("RESTAURANTE LA CAZUELA"), QDateTime(QDate(2026, 3, 10), QTime(17, 30))};
    }
    void TearDown() override
    {
        // The service built from *cat is dropped before the base fixture tears its own state down.
        svcEx.reset();
        Inventario::TearDown();
    }
    // The report's text as printed.
    QString pdf(const plat::Informe &inf)
    {
        // Every call writes to the same file, so each report's text replaces the previous one.
        const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
        EXPECT_TRUE(plat::escribePdf(inf, ruta));
        // simplified() turns line breaks and runs of spaces into single spaces, so an expected
        // fragment can cross columns and lines of the printed page.
        return testdb::textoPdf(ruta).simplified();
    }

    std::unique_ptr<ServicioExistencias> svcEx;
    CabeceraInv cab;
    QTemporaryDir dir;
};

TEST_F(VentanasExistenciasTest, TheReportsPdfsHoldTheirRowsAndTotals)
{
    struct Caso {
        const char *nombre;
        plat::Informe inf;
        QStringList textos;
    };
    // Each case builds a report from the service with zero filters and pairs it with fragments
    // that its printed text must contain; the count sheet alone is filtered to warehouse 1.
    const Caso casos[] = {
        {"stock", informeExistencias(svcEx->existencias(0, 0, 0), cab),
         {"Informe de Existencias", "RESTAURANTE LA CAZUELA", "A la fecha: 10/mar/2026",
          "\"Vendaro\" - Existencias.prt 10/mar/2026 05:30 pm", "Costo total ALMACÉN GENERAL 1,030.00", "Costo total COCINA 15.00",
          "Total 3 artículos Costo total 1,045.00", "1,500 GRAMO (1.5 KILOGRAMO", "pag. 1 de 1"}},
        {"kardex", informeKardex(svcEx->kardex(0, 0, {2026, 3, 1}, {2026, 3, 31}), cab),
         {"Kardex de artículos", "501 ARROZ", "01/03/26 9001", "Entrada", "Salida", "18.56", "6.96",
          "\"Vendaro\" - kardexArt.prt"}},
        {"purchase suggestion", informeReorden(svcEx->reorden(0, 0, 0), cab),
         {"Sugerecia de compra", "8.5", "9.5", "(KILOGRAMO x 1000", "Total 1 artículos", "Nombre y Firma",
          "\"Vendaro\" - reorden.prt 10/mar/2026 05:30 pm"}},
        {"recipe book", informeRecetas(svcEx->recetas(0, 0), cab),
         {"Composición de recetas", "Artículos (insumos)", "Almacén de descarga", "1 GUACAMOLE Costo: $16.50",
          "200 GRAMO", "2 porciones", "\"Vendaro\" - recetas.prt"}},
        {"count sheet", informeInvFisico(svcEx->conteo(FiltroConteo{1, std::nullopt, std::nullopt}), QStringLiteral("ALMACÉN GENERAL")),
         {"Captura de inventario físico", "Almacén: ALMACÉN GENERAL", "ABARROTES", "501 ARROZ KILOGRAMO 1.5 ___________",
          "rpInvFisico.prt", "1 de 1"}},
    };
    for (const Caso &c : casos) {
        // Names the case in any failure, since all five share one loop.
        SCOPED_TRACE(c.nombre);
        const QString texto = pdf(c.inf);
        for (const QString &t : c.textos)
            EXPECT_TRUE(texto.contains(t)) << t.toStdString() << "\n" << texto.toStdString();
    }
    // A report with no rows is still landscape, so the orientation does not depend on the data.
    EXPECT_EQ(informeExistencias({}, cab).orientacion, QPageLayout::Landscape);
}

TEST_F(VentanasExistenciasTest, UnderTheProgramsSpanishLocaleAmountsAndPlainNumbersKeepTheirForm)
{
    // setDefault is process-wide, so the default locale is saved here and restored at the end to
    // keep later tests unaffected.
    const QLocale antes;
    // Loading the translations switches the default locale to Spanish, as the month name checked
    // next confirms.
    comun::cargaTraducciones();
    EXPECT_EQ(QLocale().monthName(12), QStringLiteral("diciembre"));
    // Under that locale the report still prints "1,030.00" with a comma for thousands and a point
    // for decimals, and "mar" as the month.
    const QString texto = pdf(informeExistencias(svcEx->existencias(0, 0, 0), cab));
    for (const char *t : {"Costo total ALMACÉN GENERAL 1,030.00", "Total 3 artículos Costo total 1,045.00",
                          "1,500 GRAMO (1.5 KILOGRAMO", "A la fecha: 10/mar/2026"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    // What a grid writes by itself: a folio and a figure, without separators.
    const QStyledItemDelegate celda;
    // The delegate formats through the locale it is given, so "1234" with no separator is expected
    // only because the locale now in force adds no group separator to a plain number.
    EXPECT_EQ(celda.displayText(1234, QLocale()), QStringLiteral("1234"));
    EXPECT_EQ(celda.displayText(1234.5, QLocale()), QStringLiteral("1234.5"));
    // Restores the default locale captured at the start of the test.
    QLocale::setDefault(antes);
}

TEST_F(VentanasExistenciasTest, ThePurchaseSuggestionSignsEveryPageInItsFooter)
{
    // Enough articles in two warehouses for several pages.
    std::vector<FilaReorden> filas;
    // 150 rows: 80 in ALMACÉN GENERAL (i < 80) and 70 in COCINA, which is enough to fill at least
    // three pages.
    for (int i = 0; i < 150; ++i) {
        const bool general = i < 80;
        filas.push_back({general ? 1 : 2, general ? QStringLiteral("ALMACÉN GENERAL") : QStringLiteral("COCINA"),
                         500 + i, QStringLiteral("ARTÍCULO %1").arg(500 + i), plat::Cantidad::entera(1),
                         plat::Cantidad::entera(5), QDate(2026, 3, 1), QDate(2026, 3, 9), QStringLiteral("PROVEEDOR"),
                         QStringLiteral("KILOGRAMO"), QStringLiteral("x 1000")});
    }
    const QString ruta = dir.filePath(QStringLiteral("reorden.pdf"));
    ASSERT_TRUE(plat::escribePdf(informeReorden(filas, cab), ruta));
    // The extracted text marks each page break with a form feed, and SkipEmptyParts drops the
    // empty tail after the last one.
    const QStringList paginas = testdb::textoPdf(ruta).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_GE(paginas.size(), 3);
    for (int p = 0; p < paginas.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const QString &t = paginas[p];
        // Below the page's last article, above the identification.
        const qsizetype ultimo = t.lastIndexOf(QStringLiteral("ARTÍCULO"));
        const qsizetype autoriza =
            t.indexOf(QRegularExpression(QStringLiteral("^\\s*Autoriza\\s*$"), QRegularExpression::MultilineOption));
        const qsizetype firma = t.indexOf(QStringLiteral("Nombre y Firma"));
        ASSERT_GE(ultimo, 0);
        // The order checked on each page is last article, then "Autoriza", then "Nombre y Firma",
        // then the identification footer.
        EXPECT_GT(autoriza, ultimo);
        EXPECT_GT(firma, autoriza);
        EXPECT_LT(firma, t.indexOf(QStringLiteral("\"Vendaro\" - reorden.prt")));
        // Each page numbers itself against the real page count, for example "pag. 2 de 3".
        EXPECT_TRUE(t.contains(QStringLiteral("pag. %1 de %2").arg(p + 1).arg(paginas.size())));
    }
    // Any word the helper reports as cut by the layout fails the test.
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

TEST_F(VentanasExistenciasTest, ThePurchaseSuggestionsTotalIsNeverAloneOnItsLastPage)
{
    // Builds n articles, all in warehouse 1, so the whole report forms a single group with a
    // single total.
    const auto filas = [](int n) {
        std::vector<FilaReorden> f;
        for (int i = 0; i < n; ++i)
            f.push_back({1, QStringLiteral("ALMACÉN GENERAL"), 500 + i, QStringLiteral("ARTÍCULO %1").arg(500 + i),
                         plat::Cantidad::entera(1), plat::Cantidad::entera(5), QDate(2026, 3, 1), QDate(2026, 3, 9),
                         QStringLiteral("PROVEEDOR"), QStringLiteral("KILOGRAMO"), QStringLiteral("x 1000")});
        return f;
    };
    // The fewest articles that take a second page: the first page is full
    // and the warehouse's total does not fit under its last article.
    const QString ruta = dir.filePath(QStringLiteral("reorden.pdf"));
    // Searches upward for the smallest n whose layout needs more than one page. That n is the
    // point where the first page is full.
    int n = 1;
    for (; n < 200; ++n) {
        const plat::Informe inf = informeReorden(filas(n), cab);
        QPdfWriter hoja(ruta);
        // The layout is measured on a 600 dpi writer that uses the report's own page layout.
        hoja.setResolution(600);
        hoja.setPageLayout(inf.pagina());
        if (plat::MaquetaInforme(inf, hoja).paginas() > 1)
            break;
    }
    // Fails the test if no count below 200 ever reaches a second page.
    ASSERT_LT(n, 200);
    ASSERT_TRUE(plat::escribePdf(informeReorden(filas(n), cab), ruta));
    const QStringList paginas = testdb::textoPdf(ruta).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(paginas.size(), 2);
    // The last page holds the last article with the total, not the total alone.
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("ARTÍCULO %1").arg(500 + n - 1))) << paginas[1].toStdString();
    EXPECT_TRUE(paginas[1].contains(QStringLiteral("Total %1 artículos").arg(n))) << paginas[1].toStdString();
}

TEST_F(VentanasExistenciasTest, AManagerCountsStockClosesTheSelectionAndClosesThePeriod)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("movFisico"))->trigger();
    auto *sel = ppal.findChild<TfmInformesInv *>();
    ASSERT_NE(sel, nullptr);
    // Processing pending events with a zero wait lets the window finish what it queued when it was
    // shown, before its widgets are read.
    QTest::qWait(0);
    EXPECT_EQ(sel->findChild<QLabel *>(QStringLiteral("plTitulo"))->text(), QStringLiteral("Captura de inventario físico"));
    // "All warehouses" is disabled here, so a count always needs a single warehouse.
    EXPECT_FALSE(sel->findChild<QCheckBox *>(QStringLiteral("chkAlmTodos"))->isEnabled());
    auto *alm = sel->findChild<QComboBox *>(QStringLiteral("cbAlmacenes"));
    EXPECT_EQ(alm->currentText(), QStringLiteral("ALMACÉN GENERAL")); // first by name
    sel->findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
    // The count window that the selection opened when its report button was clicked.
    TfmInvFisico *conteo = sel->conteo();
    ASSERT_NE(conteo, nullptr);
    QTest::qWait(0);
    ASSERT_EQ(conteo->grConteo()->rowCount(), 2);
    EXPECT_EQ(conteo->grConteo()->item(0, 2)->text(), QStringLiteral("ARROZ"));
    // Column 4 holds the stock on record, column 5 the counted quantity and column 6 their
    // difference.
    EXPECT_EQ(conteo->grConteo()->item(0, 4)->text(), QStringLiteral("1.5"));
    conteo->grConteo()->item(0, 5)->setText(QStringLiteral("1.25"));
    // Editing the counted cell recomputes the difference at once: 1.25 − 1.5 = −0.25.
    EXPECT_EQ(conteo->grConteo()->item(0, 6)->text(), QStringLiteral("-0.25"));

    // The selection window closes under the open count.
    sel->parentWidget()->close();
    QTest::qWait(0);
    EXPECT_TRUE(dm->dbBDD_VD.connected());
    // Answers yes in advance to the confirmation that processing asks for, so notice 1 is the
    // result that follows.
    avisos.responde(comun::kSi);
    conteo->findChild<QPushButton *>(QStringLiteral("btProcesar"))->click();
    EXPECT_EQ(avisos.textos().value(1), QStringLiteral("Se ha realizado el ajuste de inventario físico con éxito!"))
        << avisos.textos().join(QLatin1Char('|')).toStdString();
    // 1.25 in the grid is stored as 1250, the same factor of 1000 shown by the stock report's
    // "1,500 GRAMO (1.5 KILOGRAMO".
    EXPECT_DOUBLE_EQ(existencia(1, 501).toDouble(), 1250);
    // After the adjustment, the stock on record equals the counted quantity, so the difference
    // drops to 0.
    EXPECT_EQ(conteo->grConteo()->item(0, 6)->text(), QStringLiteral("0"));
    conteo->findChild<QPushButton *>(QStringLiteral("btSalir"))->click();
    QTest::qWait(0);
    // Leaving the count must not leave the catalog transaction open.
    EXPECT_FALSE(cat->trCatalogos.active());

    // The period closing.
    avisos.mostrados.clear();
    const int periodo = svc->periodo().periodo;
    avisos.responde(comun::kSi);
    ppal.accion(QStringLiteral("movCierre"))->trigger();
    EXPECT_EQ(avisos.textos().value(1), QStringLiteral("El cierre de periodo se ha realizado correctamente!"))
        << avisos.textos().join(QLatin1Char('|')).toStdString();
    // The period advances and wraps after 12: period 3 becomes 4, and period 12 becomes 1.
    EXPECT_EQ(svc->periodo().periodo, periodo % 12 + 1);
    // The closing carries the counted stock into the next period as its opening stock.
    EXPECT_DOUBLE_EQ(existencia(1, 501, "exist_ini").toDouble(), 1250);
}

// Quantities in purchase units show the decimals they have: an entry of
// 2.345 kg, a kit's discharge of 0.0005 kg and the stock they leave, in the
// kardex, the count's grid and its sheet, so that the columns add up.
TEST_F(VentanasExistenciasTest, InventoryQuantitiesShowTheDecimalsTheyHave)
{
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(0, 1, '2026-03-20', 501, 2.345, 1, 'ENTRADA')"));
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(0, 1, '2026-03-20', 501, 0.0005, 2, 'KIT')"));
    // Only the 20th, so the kardex holds just these two movements of article 501.
    const QString kardex = pdf(informeKardex(svcEx->kardex(0, 501, {2026, 3, 20}, {2026, 3, 20}), cab));
    // 1.5 kg before; 3.845 after the entry; 3.8445 after the discharge.
    for (const char *t : {"Entrada 1.5 2.345", "3.845 ENTRADA", "Salida 3.845 0.0005", "3.8445 KIT"})
        EXPECT_TRUE(kardex.contains(QString::fromUtf8(t))) << t << "\n" << kardex.toStdString();

    // The count sheet's rows for warehouse 1, now showing 3.8445 instead of 1.5.
    const auto filas = svcEx->conteo(FiltroConteo{1, std::nullopt, std::nullopt});
    EXPECT_TRUE(pdf(informeInvFisico(filas, QStringLiteral("ALMACÉN GENERAL")))
                    .contains(QStringLiteral("501 ARROZ KILOGRAMO 3.8445 ___________")));
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("movFisico"))->trigger();
    auto *sel = ppal.findChild<TfmInformesInv *>();
    ASSERT_NE(sel, nullptr);
    QTest::qWait(0);
    sel->findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
    TfmInvFisico *conteo = sel->conteo();
    ASSERT_NE(conteo, nullptr);
    EXPECT_EQ(conteo->grConteo()->item(0, 2)->text(), QStringLiteral("ARROZ"));
    EXPECT_EQ(conteo->grConteo()->item(0, 4)->text(), QStringLiteral("3.8445"));
    // The counted column starts filled with the stock on record.
    EXPECT_EQ(conteo->grConteo()->item(0, 5)->text(), QStringLiteral("3.8445"));
    conteo->grConteo()->item(0, 5)->setText(QStringLiteral("3.8"));
    // 3.8 − 3.8445 = −0.0445, keeping the four decimals of the stock.
    EXPECT_EQ(conteo->grConteo()->item(0, 6)->text(), QStringLiteral("-0.0445"));
}

TEST_F(VentanasExistenciasTest, TheStockSelectionBuildsTheReportOfTheChoices)
{
    // Kind 0 opens the stock report, as the title checked below shows.
    TfmInformesInv sel(*cat, 0);
    // With soloPreparar set, the button builds the report and leaves it in ultimoInforme, which is
    // where the test reads it.
    sel.soloPreparar = true;
    sel.show();
    QTest::qWait(0);
    EXPECT_EQ(sel.findChild<QLabel *>(QStringLiteral("plTitulo"))->text(), QStringLiteral("Existencias"));
    auto *alm = sel.findChild<QComboBox *>(QStringLiteral("cbAlmacenes"));
    alm->setCurrentIndex(alm->findData(2));
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
    // choice would do.
    emit alm->activated(alm->currentIndex());
    // Choosing one warehouse clears its "All" box.
    EXPECT_FALSE(sel.findChild<QCheckBox *>(QStringLiteral("chkAlmTodos"))->isChecked());
    sel.findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
    ASSERT_NE(sel.ultimoInforme(), nullptr);
    // COCINA holds one article, ARROZ with code 501.
    ASSERT_EQ(sel.ultimoInforme()->filas.size(), 1u); // COCINA: ARROZ
    EXPECT_EQ(sel.ultimoInforme()->filas[0][0].toInt(), 501);
}

TEST_F(VentanasExistenciasTest, ChoosingFromAListKeepsTheDatesAndBoxesTheUserSet)
{
    // The same by-hand emission of activated, so the window reacts to the choice as it would to
    // the user's.
    const auto elige = [](QComboBox *lista, int id) {
        lista->setCurrentIndex(lista->findData(id));
        emit lista->activated(lista->currentIndex());
    };
    // The kardex of March: "Hasta" set after "Desde" stays when an article is chosen.
    TfmInformesInv kardex(*cat, 1);
    kardex.soloPreparar = true;
    kardex.show();
    QTest::qWait(0);
    auto *desde = kardex.findChild<CajaFecha *>(QStringLiteral("deDesde"));
    auto *hasta = kardex.findChild<CajaFecha *>(QStringLiteral("deHasta"));
    desde->fijaFecha(QDate(2026, 3, 1));
    hasta->fijaFecha(QDate(2026, 3, 31));
    // Choosing an article must not reset the "Hasta" date that was set after "Desde".
    elige(kardex.findChild<QComboBox *>(QStringLiteral("cbArticulos")), 501);
    EXPECT_EQ(hasta->fecha(), QDate(2026, 3, 31));
    kardex.findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
    ASSERT_NE(kardex.ultimoInforme(), nullptr);
    QStringList movs;
    for (const plat::FilaInforme &f : kardex.ultimoInforme()->filas)
        movs << f[1].toString();
    // Article 501's two movements in March, in folio order.
    EXPECT_EQ(movs, QStringList({QStringLiteral("9001"), QStringLiteral("9002")}));

    // The stock report: a group "Todos" cleared stays cleared when a warehouse is chosen.
    TfmInformesInv exist(*cat, 0);
    exist.soloPreparar = true;
    exist.show();
    QTest::qWait(0);
    auto *gpoTodos = exist.findChild<QCheckBox *>(QStringLiteral("chkGpoTodos"));
    // Clearing the group box leaves no article group selected.
    gpoTodos->setChecked(false);
    elige(exist.findChild<QComboBox *>(QStringLiteral("cbAlmacenes")), 2);
    EXPECT_FALSE(gpoTodos->isChecked());
    exist.findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
    // With no group chosen, the report is refused with this single notice.
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No ha seleccionado grupo de artículos!")});
}

TEST_F(VentanasExistenciasTest, AManagerAddsAKitToARecipeByItsCodeWithTheKeyboard)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catRecetas"))->trigger();
    auto *rec = ppal.findChild<TfmRecetas *>();
    ASSERT_NE(rec, nullptr);
    QTest::qWait(0);
    auto *lista = rec->findChild<QTableWidget *>(QStringLiteral("grLista"));
    // Selects the row whose first column is "2", the product whose recipe gets the kit.
    for (int i = 0; i < lista->rowCount(); ++i)
        if (lista->item(i, 0)->text() == QStringLiteral("2"))
            lista->setCurrentCell(i, 1);
    auto *alm = rec->findChild<QComboBox *>(QStringLiteral("cbAlmacen"));
    alm->setCurrentIndex(alm->findData(1));
    auto *codigo = rec->findChild<QLineEdit *>(QStringLiteral("edCodigo"));
    auto *cantidad = rec->findChild<QLineEdit *>(QStringLiteral("edCantidad"));
    codigo->setText(QStringLiteral("503"));
    // Return on the code looks up article 503. Because it is a kit, the subrecipe box is ticked
    // and the label shows its portions.
    QTest::keyClick(codigo, Qt::Key_Return);
    EXPECT_TRUE(rec->findChild<QCheckBox *>(QStringLiteral("chkSubreceta"))->isChecked());
    EXPECT_EQ(rec->findChild<QLabel *>(QStringLiteral("lbArticulo"))->text(), QStringLiteral("SALSA (4 porciones)"));
    cantidad->setText(QStringLiteral("2"));
    // Return on the quantity adds the line: 2 portions of a 4-portion kit gives 2 ÷ 4 = 0.5 on the
    // grid.
    QTest::keyClick(cantidad, Qt::Key_Return);
    auto *lineas = rec->findChild<QTableWidget *>(QStringLiteral("grLineas"));
    ASSERT_EQ(lineas->rowCount(), 1) << avisos.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lineas->item(0, 1)->text(), QStringLiteral("0.5"));
    // Closing the subwindow is what leads to the row checked below being in the database.
    rec->parentWidget()->close();
    QTest::qWait(0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select cantidad from t_recetas where id_suc = 1 and id_prod = 2 and id_art = 503 "
                                          "and es_producto = 1")).toDouble(), 0.5);
    // Closing must not leave the catalog transaction open.
    EXPECT_FALSE(cat->trCatalogos.active());
}

} // namespace
} // namespace vendaroad
