// The inventory windows driven for real (offscreen): a manager adds an
// article with its opening stock and records an entry with the keyboard,
// through the main window's commands; and the two reports' contents.
#include "tests/backoffice/inventory/Inventario.h"

#include "backoffice/app/Tppal.h"
#include "backoffice/inventory/InformesInventario.h"
#include "backoffice/inventory/TfmInventario.h"
#include "backoffice/inventory/TfmMovimientos.h"
#include "tests/support/Pdf.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

namespace vendaroad {
namespace {

// Uses the Inventario fixture exactly as it is.
class VentanasInventarioTest : public Inventario {};

TEST_F(VentanasInventarioTest, AManagerAddsAnArticleWithItsOpeningStock)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catArticulos"))->trigger();
    auto *art = ppal.findChild<TfmArticulos *>();
    ASSERT_NE(art, nullptr);
    QTest::qWait(0);
    // Adding switches the window into record mode and shows its capture box.
    art->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(art->enRegistro());
    EXPECT_TRUE(art->gbCaptura()->isVisible());
    static_cast<QLineEdit *>(art->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("CANELA"));
    // Picks an entry in a combo by its data id rather than by its position.
    const auto elige = [art](const char *columna, int id) {
        auto *c = static_cast<QComboBox *>(art->editor(QString::fromLatin1(columna)));
        c->setCurrentIndex(c->findData(id));
    };
    elige("id_almacen", 1);
    elige("id_grupo", 30);
    elige("id_unidad", 2);
    elige("id_unidad_porc", 3);
    elige("id_porcent_imptos", 1);
    static_cast<QLineEdit *>(art->editor(QStringLiteral("porciones")))->setText(QStringLiteral("1000"));
    static_cast<QLineEdit *>(art->editor(QStringLiteral("precio_venta_1")))->setText(QStringLiteral("5"));
    // Typed key by key so that Return, below, goes through the field's own key handling.
    QTest::keyClicks(art->edCantidad(), QStringLiteral("2"));
    QTest::keyClick(art->edCantidad(), Qt::Key_Return);
    // Return moves the focus to the cost field. The focus is only checked when the offscreen
    // window is active.
    EXPECT_TRUE(art->edCosto()->hasFocus() || !art->isActiveWindow());
    art->edCosto()->setText(QStringLiteral("150"));
    art->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    EXPECT_FALSE(art->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
    const int id = valor(QStringLiteral("select id_articulo from t_articulos where descripcion = 'CANELA'")).toInt();
    ASSERT_GT(id, 0);
    // 2 purchase units at 1000 portions each are stored as 2000.
    EXPECT_DOUBLE_EQ(existencia(1, id).toDouble(), 2000);
    // A cost of 150 spread over 1000 portions gives 0.15 per stored unit.
    EXPECT_DOUBLE_EQ(existencia(1, id, "costo_actual").toDouble(), 0.15);
}

TEST_F(VentanasInventarioTest, AManagerRecordsAnEntryWithTheKeyboard)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("movEntradas"))->trigger();
    auto *mov = ppal.findChild<TfmMovimientos *>();
    ASSERT_NE(mov, nullptr);
    QTest::qWait(0);
    // The entries command opens the logic with movement type 1.
    EXPECT_EQ(mov->logica().tipo(), 1);
    mov->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(mov->enRegistro());
    auto *codigo = mov->findChild<QLineEdit *>(QStringLiteral("edCodigo"));
    auto *cantidad = mov->findChild<QLineEdit *>(QStringLiteral("edCantidad"));
    auto *costo = mov->findChild<QLineEdit *>(QStringLiteral("edCosto"));
    QTest::keyClicks(codigo, QStringLiteral("200"));
    QTest::keyClick(codigo, Qt::Key_Return);
    // Return on code 200 looks up HARINA and shows its stock of 5.
    EXPECT_EQ(mov->findChild<QLineEdit *>(QStringLiteral("edExistencia"))->text(), QStringLiteral("5"));
    // "P" ticks "&Porciones": the stock shows in portions.
    QTest::keyClick(cantidad, Qt::Key_P);
    EXPECT_TRUE(mov->findChild<QCheckBox *>(QStringLiteral("chkPorciones"))->isChecked());
    // In portions the same stock reads 50, that is 5 × 10.
    EXPECT_EQ(mov->findChild<QLineEdit *>(QStringLiteral("edExistencia"))->text(), QStringLiteral("50"));
    // A second P unticks the box, so the quantity below is entered in purchase units.
    QTest::keyClick(cantidad, Qt::Key_P);
    cantidad->setText(QStringLiteral("3"));
    costo->setText(QStringLiteral("20"));
    QTest::keyClick(costo, Qt::Key_Return);
    auto *lineas = mov->findChild<QTableWidget *>(QStringLiteral("grLineas"));
    ASSERT_EQ(lineas->rowCount(), 1);
    EXPECT_EQ(lineas->item(0, 1)->text(), QStringLiteral("HARINA"));
    // 3 × 20 = 60, and the $69.60 shown equals 60 × 1.16.
    EXPECT_EQ(mov->findChild<QLineEdit *>(QStringLiteral("edTotal"))->text(), QStringLiteral("$69.60"));
    mov->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    EXPECT_FALSE(mov->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
    // 80 = (5 + 3) × 10: the stored stock counts portions.
    EXPECT_DOUBLE_EQ(existencia(1, 200).toDouble(), 80);
    EXPECT_GT(mov->findChild<QTableWidget *>(QStringLiteral("grLista"))->rowCount(), 0);
}

TEST_F(VentanasInventarioTest, TheReportsCarryTheirRowsAndTitles)
{
    // An article of four digits priced in millions.
    ejecuta(QStringLiteral("insert into t_articulos (id_articulo, descripcion, id_grupo, id_unidad, porciones, "
                           "id_unidad_porc, id_porcent_imptos, id_almacen, precio_venta_1) "
                           "select 1001, 'ACEITE DE OLIVA EXTRA VIRGEN', id_grupo, id_unidad, porciones, id_unidad_porc, "
                           "id_porcent_imptos, id_almacen, 9999999.99 from t_articulos where id_articulo = 200"));
    const plat::Informe catalogo = informeCatalogoArticulos(*svc);
    EXPECT_EQ(catalogo.titulo, QStringLiteral("Catálogo de artículos"));
    EXPECT_EQ(catalogo.identificacion, QStringLiteral("rpCatArticulos.prt"));
    // The catalog has one row per article, the new one included.
    EXPECT_EQ(int(catalogo.filas.size()), valor(QStringLiteral("select count(*) from t_articulos")).toInt());
    // Its code printed as a plain number, its price whole.
    const QString rutaCatalogo = testdb::newFolder() + QStringLiteral("articulos.pdf");
    ASSERT_TRUE(plat::escribePdf(catalogo, rutaCatalogo));
    const QString textoCatalogo = testdb::textoPdf(rutaCatalogo);
    // The code, the description and the price must appear together on a single printed line.
    EXPECT_TRUE(testdb::hayLinea(textoCatalogo, {"1001", "ACEITE DE OLIVA EXTRA VIRGEN", "9,999,999.99"}))
        << textoCatalogo.toStdString();
    // The code must print without a thousands separator, and nothing may be cut short with an
    // ellipsis.
    EXPECT_FALSE(textoCatalogo.contains(QStringLiteral("1,001")));
    EXPECT_FALSE(textoCatalogo.contains(QStringLiteral("…")));

    // A type-3 movement, printed below as a transfer from warehouse 1 to warehouse 2.
    auto m = ventana(3);
    m->agregar();
    m->enc.idAlm = 1;
    m->enc.idAlmDest = 2;
    m->enc.referencia = QStringLiteral("PEDIDO 7");
    // Entering article 200 with quantity 2 accepts the line and returns the focus to the code
    // field.
    ASSERT_EQ(linea(*m, QStringLiteral("200"), QStringLiteral("2")), Movimientos::Resultado::FocoCodigo);
    ASSERT_EQ(m->guardar(), Movimientos::Resultado::Lista);
    // The highest folio, which is the movement just saved.
    const int mov = valor(QStringLiteral("select max(mov) from t_mov_enc")).toInt();
    const plat::Informe det = informeMovimiento(*svc, mov, 3);
    EXPECT_EQ(det.titulo, QStringLiteral("Detalle de movimientos"));
    EXPECT_TRUE(det.subtitulos.contains(QStringLiteral("Referencia: PEDIDO 7")));
    EXPECT_TRUE(det.subtitulos.contains(QStringLiteral("Traspaso: ALMACÉN GENERAL -> COCINA")));
    // One line was entered, yet the report has two rows, while its group footer below counts 1
    // article.
    ASSERT_EQ(det.filas.size(), 2u);
    EXPECT_EQ(det.grupos.front().pie(det.filas.front(), 1), QStringLiteral("Total 1 artículos"));
    EXPECT_TRUE(det.identificacion.startsWith(QStringLiteral("\"Vendaro\" - detalleMov.prt ")));
    // The identification ends with the time in 12-hour form with am or pm.
    EXPECT_TRUE(det.identificacion.contains(QRegularExpression(QStringLiteral(" \\d\\d:\\d\\d [ap]m$"))))
        << det.identificacion.toStdString();
    // Laid out on a PDF: pages and a file.
    const QString pdf = testdb::newFolder() + QStringLiteral("mov.pdf");
    EXPECT_TRUE(plat::escribePdf(det, pdf));
}

} // namespace
} // namespace vendaroad

namespace vendaroad {
namespace {

TEST_F(VentanasInventarioTest, TheMainWindowOpensEachInventoryWindow)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    // Each command paired with the title that its window must show.
    struct Caso { const char *accion; const char *titulo; };
    const Caso casos[] = {
        {"catAlmacenes", "Almacenes"}, {"catProvee", "Proveedores"}, {"catImptos", "Impuestos"},
        {"catArticulos", "Artículos (insumos)"}, {"movEntradas", "Movimientos de entrada"},
        {"movSalidas", "Movimientos de salida"}, {"movTraspasos", "Movimientos de traspaso"},
        {"movDirectos", "Movimientos de entrada directa"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.accion);
        ppal.accion(QString::fromLatin1(c.accion))->trigger();
        // Delivers pending deferred deletions before the active subwindow is read.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Reads the title from whatever window the command left active.
        auto *titulo = ppal.area()->activeSubWindow()->widget()->findChild<QLabel *>(QStringLiteral("plTitulo"));
        ASSERT_NE(titulo, nullptr);
        EXPECT_EQ(titulo->text(), QString::fromUtf8(c.titulo));
    }
    // Opening all eight windows must raise no notice.
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

} // namespace
} // namespace vendaroad
