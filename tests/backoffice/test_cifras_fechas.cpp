// The catalogs' amount and date boxes (offscreen): an amount shows and keeps
// the decimals it is stored with, a save writes back no figure the user did
// not touch, and a date typed is the date stored or is refused by its name.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmBase.h"
#include "backoffice/catalogs/TfmProductos.h"
#include "backoffice/catalogs/TfmSimples.h"
#include "backoffice/catalogs/TfmSucursales.h"
#include "backoffice/data/Cifras.h"
#include "backoffice/inventory/TfmInformesInv.h"
#include "backoffice/inventory/TfmInventario.h"
#include "backoffice/inventory/TfmRecetas.h"
#include "backoffice/reports/TfmInformes.h"
#include "platform/Clock.h"

#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

namespace vendaroad {
namespace {

class CifrasFechasTest : public BackOffice {
protected:
    // The window shown, kept by the test.
    template <typename T>
    std::unique_ptr<T> abre()
    {
        // Every window is built on `*cat`, the fixture's catalog object, which all windows the
        // test opens share.
        auto w = std::make_unique<T>(*cat);
        // With WA_DeleteOnClose off, close() only hides the window, so the returned unique_ptr
        // stays its only owner. With the attribute on, close() would schedule a delete of an
        // object the unique_ptr deletes again.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        w->show();
        // A zero wait runs the event loop once, so show events and any work the window queues on
        // showing are handled before the test reads its widgets.
        QTest::qWait(0);
        return w;
    }

    // Moves the list to the row whose first column reads `clave` and opens it.
    static void modifica(TfmCatBase &w, const QString &clave)
    {
        QAbstractItemModel *m = w.grLista()->model();
        // The loop does not stop at a match, so the last row whose first column equals `clave` is
        // the one used. If no row matches, fila stays -1.
        int fila = -1;
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == clave)
                fila = i;
        // A fatal assertion inside this void helper returns only from the helper. The calling test
        // goes on, with the failure recorded.
        ASSERT_GE(fila, 0) << clave.toStdString();
        w.grLista()->setCurrentIndex(m->index(fila, 0));
        // btModificar acts on the current index, so it has to be pressed after setCurrentIndex and
        // not before.
        w.findChild<QPushButton *>(QStringLiteral("btModificar"))->click();
        ASSERT_TRUE(w.enRegistro());
    }

    // Callers tell whether the save went through by checking enRegistro afterwards: false means
    // the record was written and closed.
    static void guarda(TfmCatBase &w) { w.findChild<QPushButton *>(QStringLiteral("btGuardar"))->click(); }

    static QLineEdit *caja(TfmCatBase &w, const char *columna)
    {
        // The editor is looked up by its column name. The cast takes it as a QLineEdit, for the
        // text and amount columns the tests pass.
        return static_cast<QLineEdit *>(w.editor(QString::fromLatin1(columna)));
    }

    static CajaFecha *fecha(TfmCatBase &w, const char *columna)
    {
        // Same lookup as caja, but for date columns, whose editor the tests use as a CajaFecha.
        return static_cast<CajaFecha *>(w.editor(QString::fromLatin1(columna)));
    }

    // The cell of the window's grid `grid` in column `columna`, on the row
    // whose column `porColumna` reads `clave` (nullptr when none does).
    static QTableWidgetItem *celda(const QWidget &w, const char *grid, int porColumna, const QString &clave,
                                   int columna)
    {
        // If the grid is not found, g is null and the loop never runs, so the result is nullptr.
        // Otherwise the first matching row wins, and the returned item can itself be null if that
        // row has no item in `columna`.
        const auto *g = w.findChild<QTableWidget *>(QString::fromLatin1(grid));
        for (int i = 0; g && i < g->rowCount(); ++i)
            if (g->item(i, porColumna) && g->item(i, porColumna)->text() == clave)
                return g->item(i, columna);
        return nullptr;
    }

    // The products window on the options page of product 7.
    std::unique_ptr<TfmCatBase> opcionesDel7()
    {
        // This repeats modifica's search but with no assertion and no edit mode. If product 7 is
        // not listed, btOpciones acts on whatever row is current.
        auto w = abre<TfmProductos>();
        QAbstractItemModel *m = w->grLista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == QStringLiteral("7"))
                w->grLista()->setCurrentIndex(m->index(i, 0));
        w->findChild<QPushButton *>(QStringLiteral("btOpciones"))->click();
        return w;
    }

    // The branches window on the payment methods page of branch 1.
    std::unique_ptr<TfmCatBase> formasPagoDel1()
    {
        auto w = abre<TfmSucursales>();
        // The first listed row is taken as branch 1, the branch whose payment rows the tests
        // update.
        w->grLista()->setCurrentIndex(w->grLista()->model()->index(0, 0));
        w->findChild<QPushButton *>(QStringLiteral("btFormasPago"))->click();
        return w;
    }
};

// The tables expect amounts to carry at least two decimals and at most four, rounding anything
// finer: 12 gives "12.00" and 12.34567 gives "12.3457". Quantities carry no minimum and up to
// eight decimals: 2 gives "2" and 8/3 gives "2.66666667". Both use a thousands comma.
TEST_F(CifrasFechasTest, FiguresAreWrittenWithTheDecimalsTheyHold)
{
    const struct {
        double importe;
        const char *texto;
    } importes[] = {{12.345, "12.345"}, {12, "12.00"}, {1234.5, "1,234.50"}, {0.0125, "0.0125"}, {-3.1, "-3.10"},
                    {12.34567, "12.3457"}};
    for (const auto &c : importes) {
        // The trace prints the expected text with any failure, so a failing row can be told apart
        // from the others.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(cifraImporte(plat::Moneda::desdeDouble(c.importe)), QString::fromLatin1(c.texto));
    }
    const struct {
        double cantidad;
        const char *texto;
    } cantidades[] = {{2.345, "2.345"}, {0.0005, "0.0005"}, {12.3445, "12.3445"}, {2, "2"}, {1500.5, "1,500.5"},
                      {-0.33, "-0.33"}, {8.0 / 3, "2.66666667"}};
    for (const auto &c : cantidades) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(cifraCantidad(plat::Cantidad::desdeDouble(c.cantidad)), QString::fromLatin1(c.texto));
    }
}

// An amount box shows the amount as stored, and a save that did not touch
// it writes it back as it was, even with more decimals than the box takes.
TEST_F(CifrasFechasTest, AnAmountLeftAsShownIsSavedAsItWasRead)
{
    // Each case stores its value through `pon` with :v bound to `valor`, then opens its own fresh
    // window through the `ventana` factory.
    const struct {
        const char *caso;
        std::function<std::unique_ptr<TfmCatBase>()> ventana;
        const char *pon;     // the stored value set before the window opens
        const char *lee;     // the stored value read back
        const char *clave;   // the listed record's first column
        const char *columna; // the amount's box
        double valor;
        const char *texto;   // what the box shows
        const char *otra;    // a text box the user changes (nullptr: nothing)
    } casos[] = {
        {"product price", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmProductos>()); },
         "update t_productos set precio = :v where id_producto = 18",
         "select precio from t_productos where id_producto = 18", "18", "precio", 12.345, "12.345", "descripcion"},
        {"product price finer than the box", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmProductos>()); },
         "update t_productos set precio = :v where id_producto = 18",
         "select precio from t_productos where id_producto = 18", "18", "precio", 12.34567, "12.3457", "descripcion"},
        {"branch opening cash", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmSucursales>()); },
         "update t_sucursales_datos set efectivo_inicial = :v where id_sucursal = 1",
         "select efectivo_inicial from t_sucursales where id_sucursal = 1", "1", "efectivo_inicial", 12.345, "12.345",
         "descripcion"},
        {"tax rate", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmImpuestos>()); },
         "update t_catalogos set num_1 = :v where id_catalogo = 13 and id = 3",
         "select num_1 from t_catalogos where id_catalogo = 13 and id = 3", "3", "num_1", 12.345, "12.345", nullptr},
        {"article maximum", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmArticulos>()); },
         "update t_articulos set maximo = :v where id_articulo = 102",
         "select maximo from t_articulos where id_articulo = 102", "102", "maximo", 2.345, "2.345", nullptr},
        {"article sale price", [this] { return std::unique_ptr<TfmCatBase>(abre<TfmArticulos>()); },
         "update t_articulos set precio_venta_1 = :v where id_articulo = 102",
         "select precio_venta_1 from t_articulos where id_articulo = 102", "102", "precio_venta_1", 12.345, "12.345",
         "descripcion"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The value is written before the window is built, so the window loads it from the
        // database.
        ejecuta(QString::fromLatin1(c.pon), {{QStringLiteral("v"), c.valor}});
        // The window comes from a lambda so it is built only after this case's value has been
        // stored.
        const auto w = c.ventana();
        modifica(*w, QString::fromLatin1(c.clave));
        EXPECT_EQ(caja(*w, c.columna)->text(), QString::fromLatin1(c.texto));
        // Appending " X" to another box changes the record, so the save has something to write.
        // Without it, a save that wrote nothing would also leave the amount unchanged and pass.
        if (c.otra)
            caja(*w, c.otra)->setText(caja(*w, c.otra)->text() + QStringLiteral(" X"));
        guarda(*w);
        // The streamed text lists every warning shown, so a refused save says why it was refused.
        EXPECT_FALSE(w->enRegistro()) << avisos.textos().join(QLatin1Char('|')).toStdString();
        // EXPECT_DOUBLE_EQ is checked against the exact stored value, so a write of the displayed,
        // rounded figure fails here.
        EXPECT_DOUBLE_EQ(valor(QString::fromLatin1(c.lee)).toDouble(), c.valor);
        w->close();
    }
    // Warnings from every case build up in avisos and are checked once, after the loop.
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(CifrasFechasTest, AnAmountTypedWithThreeDecimalsIsListedAndShownWithThem)
{
    const auto w = abre<TfmProductos>();
    modifica(*w, QStringLiteral("18"));
    // Three decimals is within the four an amount box keeps, so 12.345 is expected unrounded in
    // the database, in the list and in the reopened box.
    caja(*w, "precio")->setText(QStringLiteral("12.345"));
    guarda(*w);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select precio from t_productos where id_producto = 18")).toDouble(), 12.345);
    QAbstractItemModel *m = w->grLista()->model();
    for (int i = 0; i < m->rowCount(); ++i) {
        if (m->index(i, 0).data().toString() == QStringLiteral("18")) {
            // Column 4 of the products list is where the price shows.
            EXPECT_EQ(m->index(i, 4).data().toString(), QStringLiteral("12.345"));
        }
    }
    modifica(*w, QStringLiteral("18"));
    EXPECT_EQ(caja(*w, "precio")->text(), QStringLiteral("12.345"));
}

// The grids that edit figures: an option's price and a branch's payment
// percents show every decimal they hold and are not rewritten untouched;
// neither is an option's quantity the database holds none of.
TEST_F(CifrasFechasTest, AFigureOfAnEditableGridLeftAsShownIsSavedAsItWasRead)
{
    // A quantity the assignment never had (null, shown as 1) stays null.
    ejecuta(QStringLiteral("update t_opcion_gpo_prod set precio = 12.34567, cantidad = null where op_gpo_prod = 1 "
                           "and id_gpo_prod = 7 and id_opcion = 5"));
    {
        const auto w = abre<TfmProductos>();
        QAbstractItemModel *m = w->grLista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == QStringLiteral("7"))
                w->grLista()->setCurrentIndex(m->index(i, 0));
        w->findChild<QPushButton *>(QStringLiteral("btOpciones"))->click();
        // The options grid is looked up only after btOpciones has been pressed, because the
        // options page is entered through that button.
        auto *grid = w->findChild<QTableWidget *>(QStringLiteral("grOpciones"));
        ASSERT_NE(grid, nullptr);
        QStringList precios;
        for (int i = 0; i < grid->rowCount(); ++i)
            precios << grid->item(i, 3)->text();
        // Column 3 of the options grid holds the price. The stored 12.34567 is expected to show
        // with four decimals, as 12.3457.
        EXPECT_TRUE(precios.contains(QStringLiteral("12.3457"))) << precios.join(QLatin1Char(' ')).toStdString();
        // Nothing in the grid was touched before this save. The next checks prove it wrote back
        // neither the rounded price nor a 1 in place of the null quantity.
        w->findChild<QPushButton *>(QStringLiteral("btGuardarOpciones"))->click();
        EXPECT_DOUBLE_EQ(valor(QStringLiteral("select precio from t_opcion_gpo_prod where op_gpo_prod = 1 and "
                                              "id_gpo_prod = 7 and id_opcion = 5")).toDouble(),
                         12.34567);
        EXPECT_TRUE(valor(QStringLiteral("select cantidad from t_opcion_gpo_prod where op_gpo_prod = 1 and "
                                         "id_gpo_prod = 7 and id_opcion = 5")).isNull());
        w->close();
    }
    // 10.125 has three decimals, which a two-decimal display would round away.
    ejecuta(QStringLiteral("update t_sucursal_fp set porcent_descto = 10.125 where id_sucursal = 1 and id_fp = 2"));
    const auto w = abre<TfmSucursales>();
    w->grLista()->setCurrentIndex(w->grLista()->model()->index(0, 0));
    w->findChild<QPushButton *>(QStringLiteral("btFormasPago"))->click();
    auto *grid = w->findChild<QTableWidget *>(QStringLiteral("grFormasPago"));
    ASSERT_NE(grid, nullptr);
    QStringList descuentos;
    for (int i = 0; i < grid->rowCount(); ++i)
        descuentos << grid->item(i, 1)->text();
    EXPECT_TRUE(descuentos.contains(QStringLiteral("10.125"))) << descuentos.join(QLatin1Char(' ')).toStdString();
    // The stored value is read only after leaving the page and closing the window, so whatever
    // either step writes has already happened.
    w->findChild<QPushButton *>(QStringLiteral("btRegresar"))->click();
    w->close();
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("select porcent_descto from t_sucursal_fp where id_sucursal = 1 and id_fp = 2")).toDouble(),
        10.125);
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
}

// A birth date typed into a new customer, or over a date selected whole,
// is the date stored.
TEST_F(CifrasFechasTest, ATypedBirthDateIsTheDateStored)
{
    const auto w = abre<TfmClientes>();
    w->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(w->enRegistro());
    caja(*w, "nombre")->setText(QStringLiteral("PRUEBA FECHA"));
    CajaFecha *nacimiento = fecha(*w, "fecha_nacimiento");
    // keyClicks types the date one key at a time into the editor, so it goes through the same
    // input handling as a user's typing.
    QTest::keyClicks(nacimiento->editor(), QStringLiteral("15/03/1990"));
    EXPECT_EQ(nacimiento->editor()->text(), QStringLiteral("15/03/1990"));
    guarda(*w);
    EXPECT_FALSE(w->enRegistro());
    // The customer is found by the name set above, both for this read and for the reread after the
    // edit.
    const QString leer = QStringLiteral("select fecha_nacimiento from t_clientes where nombre = 'PRUEBA FECHA'");
    EXPECT_EQ(valor(leer).toDate(), QDate(1990, 3, 15));

    // The new customer's id, as text, is what modifica matches against the list's first column.
    const QString id = valor(QStringLiteral("select id_cliente from t_clientes where nombre = 'PRUEBA FECHA'")).toString();
    modifica(*w, id);
    nacimiento = fecha(*w, "fecha_nacimiento");
    EXPECT_EQ(nacimiento->editor()->text(), QStringLiteral("15/03/1990"));
    // Focus, then Ctrl+A, selects the whole date already shown, so the new date typed replaces it
    // instead of mixing with it.
    nacimiento->editor()->setFocus();
    QTest::keyClick(nacimiento->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(nacimiento->editor(), QStringLiteral("20/07/1991"));
    guarda(*w);
    EXPECT_EQ(valor(leer).toDate(), QDate(1991, 7, 20));
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
}

TEST_F(CifrasFechasTest, ADateThatIsNotWholeIsRefusedByItsFieldsName)
{
    const auto w = abre<TfmClientes>();
    w->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    caja(*w, "nombre")->setText(QStringLiteral("PRUEBA FECHA"));
    // One date that does not exist (31 February) and one with a two-digit year. Each is expected
    // to be refused.
    for (const char *texto : {"31/02/1990", "15/03/90"}) {
        SCOPED_TRACE(texto);
        // Warnings are cleared on each pass, so the size check counts only this text's refusal.
        avisos.mostrados.clear();
        CajaFecha *nacimiento = fecha(*w, "fecha_nacimiento");
        // Clearing first keeps the previous pass's text from mixing with this one.
        nacimiento->editor()->clear();
        QTest::keyClicks(nacimiento->editor(), QString::fromLatin1(texto));
        guarda(*w);
        // A refused save leaves the window still in the record, with the typed text in place for
        // the user to correct.
        EXPECT_TRUE(w->enRegistro());
        ASSERT_EQ(avisos.mostrados.size(), 1);
        EXPECT_TRUE(avisos.textos().at(0).contains(QStringLiteral("\"Fecha de nacimiento\"")))
            << avisos.textos().at(0).toStdString();
        // A count of 0 converts to false, so this checks that no customer row was written.
        EXPECT_FALSE(valor(QStringLiteral("select count(*) from t_clientes where nombre = 'PRUEBA FECHA'")).toBool());
    }
}

// A save refused (a question answered No, a row another terminal holds)
// leaves the window as the user typed it; a figure then typed back as it was
// shown is the figure saved, not the one typed before the refusal.
TEST_F(CifrasFechasTest, AFigureTypedBackAfterARefusedSaveIsTheOneSaved)
{
    // A short lock timeout lets the third case's save give up on the row held by the other
    // transaction instead of waiting for it.
    cat->trCatalogos.setLockTimeout(1);
    // The payment method's description is what celda matches in column 0 of the payment grid.
    const QString fp = valor(QStringLiteral("select descripcion from t_formas_pago where id_fp = 2")).toString();
    const struct {
        const char *caso;
        const char *pon; // the figure stored before the window opens (:v)
        const char *lee;
        double valor;
        const char *texto; // as the window shows it
        std::function<std::unique_ptr<TfmCatBase>()> abre;
        std::function<void(TfmCatBase &, const QString &)> escribe;
        std::function<void(TfmCatBase &)> rehusado; // a step that is refused
        std::function<void(TfmCatBase &)> guarda;
    } casos[] = {
        {"product price, the question on no price answered No",
         "update t_productos set precio = :v where id_producto = 19",
         "select precio from t_productos where id_producto = 19", 45.5, "45.50",
         [this] {
             auto w = std::unique_ptr<TfmCatBase>(abre<TfmProductos>());
             modifica(*w, QStringLiteral("19"));
             return w;
         },
         [](TfmCatBase &w, const QString &t) { caja(w, "precio")->setText(t); },
         [this](TfmCatBase &w) {
             // The answer is queued before the save, so the question about a product with no price
             // (raised by the typed 0) is answered No and the save is refused.
             avisos.responde(comun::kNo);
             guarda(w);
         },
         [](TfmCatBase &w) { guarda(w); }},
        {"option price, the option's deletion answered No",
         "update t_opcion_gpo_prod set precio = :v where op_gpo_prod = 1 and id_gpo_prod = 7 and id_opcion = 7",
         "select precio from t_opcion_gpo_prod where op_gpo_prod = 1 and id_gpo_prod = 7 and id_opcion = 7", 15,
         "15.00", [this] { return opcionesDel7(); },
         [](TfmCatBase &w, const QString &t) { celda(w, "grOpciones", 1, QStringLiteral("BIEN COCIDO"), 3)->setText(t); },
         [this](TfmCatBase &w) {
             // The row has to be current before the delete link is activated, because the deletion
             // works on the current item. The queued No then refuses it.
             QTableWidgetItem *c = celda(w, "grOpciones", 1, QStringLiteral("BIEN COCIDO"), 3);
             c->tableWidget()->setCurrentItem(c);
             avisos.responde(comun::kNo);
             emit w.findChild<QLabel *>(QStringLiteral("lbBorrar"))->linkActivated(QStringLiteral("borrar"));
         },
         [](TfmCatBase &w) { w.findChild<QPushButton *>(QStringLiteral("btGuardarOpciones"))->click(); }},
        {"payment percent, its row held by another terminal",
         "update t_sucursal_fp set porcent_descto = :v where id_sucursal = 1 and id_fp = 2",
         "select porcent_descto from t_sucursal_fp where id_sucursal = 1 and id_fp = 2", 10.125, "10.125",
         [this] { return formasPagoDel1(); },
         [fp](TfmCatBase &w, const QString &t) { celda(w, "grFormasPago", 0, fp, 1)->setText(t); },
         [this](TfmCatBase &w) {
             // This second transaction on the same database updates the same payment row and holds
             // it while btRegresar tries to save. It is rolled back only after the click, so the
             // refusal happens first.
             fb::Transaction otra(db, QStringLiteral("otra"));
             otra.start();
             fb::exec(otra, QStringLiteral("update t_sucursal_fp set porcent_cargo = 1 where id_sucursal = 1 and id_fp = 2"));
             w.findChild<QPushButton *>(QStringLiteral("btRegresar"))->click();
             otra.rollback();
         },
         [](TfmCatBase &w) { w.findChild<QPushButton *>(QStringLiteral("btRegresar"))->click(); }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        avisos.mostrados.clear();
        // Each pass stores its figure fresh, so an earlier case's save cannot affect this one.
        ejecuta(QString::fromLatin1(c.pon), {{QStringLiteral("v"), c.valor}});
        const auto w = c.abre();
        // "0" is typed first, as a figure different from the stored one, for the refused step to
        // act on.
        c.escribe(*w, QStringLiteral("0"));
        c.rehusado(*w);
        // Exactly one message is expected: the question answered No, or the refusal for the held
        // row.
        ASSERT_EQ(avisos.mostrados.size(), 1);
        c.escribe(*w, QString::fromLatin1(c.texto));
        c.guarda(*w);
        // The count stays at one, so the final save raised no further message.
        EXPECT_EQ(avisos.mostrados.size(), 1) << avisos.textos().join(QLatin1Char('|')).toStdString();
        w->close();
        EXPECT_DOUBLE_EQ(valor(QString::fromLatin1(c.lee)).toDouble(), c.valor);
    }
}

// A grid cell opened on the figure it shows takes it back with Enter: a
// quantity or a percent with its eight decimals, an option's price below 0.
TEST_F(CifrasFechasTest, AFigureCellTakesBackWithEnterTheFigureItShows)
{
    const struct {
        const char *caso;
        const char *pon;
        std::function<std::unique_ptr<QWidget>()> abre;
        const char *grid;
        int columna;
        const char *texto; // what the cell shows
    } casos[] = {
        {"option quantity",
         "update t_opcion_gpo_prod set cantidad = 2.66666667 where op_gpo_prod = 1 and id_gpo_prod = 7 and id_opcion = 7",
         [this] { return std::unique_ptr<QWidget>(opcionesDel7()); }, "grOpciones", 2, "2.66666667"},
        {"option price",
         "update t_opcion_gpo_prod set precio = -3.1 where op_gpo_prod = 1 and id_gpo_prod = 7 and id_opcion = 7",
         [this] { return std::unique_ptr<QWidget>(opcionesDel7()); }, "grOpciones", 3, "-3.10"},
        {"payment percent",
         "update t_sucursal_fp set porcent_cargo = 1.23456789 where id_sucursal = 1 and id_fp = 2",
         [this] { return std::unique_ptr<QWidget>(formasPagoDel1()); }, "grFormasPago", 2, "1.23456789"},
        {"recipe quantity",
         "update t_recetas set cantidad = 0.12345678 where id_suc = 1 and id_prod = 7 and id_art = 107",
         [this] {
             // The recipes window is built with its own arguments but shown the same way abre
             // shows a window: no delete on close, one event-loop pass.
             auto w = std::make_unique<TfmRecetas>(*cat, false, QStringLiteral("Recetas"));
             w->setAttribute(Qt::WA_DeleteOnClose, false);
             w->show();
             QTest::qWait(0);
             auto *lista = w->findChild<QTableWidget *>(QStringLiteral("grLista"));
             // The row whose first column reads 7 is made current. That loads its lines into
             // grLineas.
             for (int i = 0; i < lista->rowCount(); ++i)
                 if (lista->item(i, 0)->text() == QStringLiteral("7"))
                     lista->setCurrentCell(i, 1);
             return std::unique_ptr<QWidget>(std::move(w));
         },
         "grLineas", 1, "0.12345678"},
        {"physical count",
         "update t_existencias set existencia = 1234.56789 where id_art = 101", // in grams
         [this] {
             // The inventory reports window is built with 2 as its second argument. btInforme
             // fills the grConteo grid.
             auto w = std::make_unique<TfmInformesInv>(*cat, 2);
             w->setAttribute(Qt::WA_DeleteOnClose, false);
             w->show();
             QTest::qWait(0);
             w->findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
             return std::unique_ptr<QWidget>(std::move(w));
         },
         "grConteo", 5, "1.23456789"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ejecuta(QString::fromLatin1(c.pon));
        const auto w = c.abre();
        QTableWidget *grid = w->findChild<QTableWidget *>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        QTableWidgetItem *it = nullptr;
        QStringList textos;
        // The scan stops at the first cell that shows the expected text. textos keeps every text
        // seen, for the failure message.
        for (int i = 0; i < grid->rowCount() && !it; ++i) {
            textos << grid->item(i, c.columna)->text();
            if (textos.back() == QString::fromLatin1(c.texto))
                it = grid->item(i, c.columna);
        }
        ASSERT_NE(it, nullptr) << textos.join(QLatin1Char(' ')).toStdString();
        grid->setCurrentItem(it);
        // editItem opens the cell's editor, and indexWidget then returns that open editor for the
        // index.
        grid->editItem(it);
        QWidget *editor = grid->indexWidget(grid->indexFromItem(it));
        ASSERT_NE(editor, nullptr);
        // Return commits the editor's text to the cell and closes the editor.
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::qWait(0); // the cell takes the editor's text once the key is handled
        // A null index widget means the editor closed. The next line then checks that the text it
        // committed parses back to the same display.
        EXPECT_EQ(grid->indexWidget(grid->indexFromItem(it)), nullptr);
        EXPECT_EQ(it->text(), QString::fromLatin1(c.texto));
        w->close();
    }
}

// The kardex refused for a date that is not whole keeps the text typed, for
// the user to put right.
TEST_F(CifrasFechasTest, AKardexDateThatIsNotWholeStaysAsTypedAfterItsRefusal)
{
    TfmInformesInv w(*cat, 1);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // soloPreparar is set before the window is shown and before btInforme is pressed.
    w.soloPreparar = true;
    w.show();
    QTest::qWait(0);
    for (const char *nombre : {"deDesde", "deHasta"}) {
        SCOPED_TRACE(nombre);
        avisos.mostrados.clear();
        auto *caja = w.findChild<CajaFecha *>(QString::fromLatin1(nombre));
        // The box is cleared first so the typed text is the only text in it.
        caja->editor()->clear();
        QTest::keyClicks(caja->editor(), QStringLiteral("31/02/2026"));
        w.findChild<QPushButton *>(QStringLiteral("btInforme"))->click();
        // The only message expected is the missing-dates one; the invalid date does not get a
        // separate message.
        EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Debe seleccionar las fechas de consulta!")});
        EXPECT_EQ(caja->texto(), QStringLiteral("31/02/2026"));
        // A valid date is put back into the box, so on the next pass only the other box holds an
        // invalid date.
        caja->fijaFecha(QDate(2026, 3, 1));
    }
}

TEST_F(CifrasFechasTest, TheCalendarOpensOnTheBoxsDateOrOnToday)
{
    CajaFecha caja;
    caja.show();
    const auto abierto = [&caja] {
        // The button opens the calendar popup. The date read is the one the calendar opened on.
        caja.findChild<QToolButton *>(QStringLiteral("btCalendario"))->click();
        QCalendarWidget *c = caja.findChild<QCalendarWidget *>(QStringLiteral("calendario"));
        // If no calendar is found, a null QDate comes back, so the comparison fails instead of the
        // test crashing.
        const QDate d = c ? c->selectedDate() : QDate();
        if (c)
            c->window()->close();
        // The wait lets the popup's close be handled before the next open.
        QTest::qWait(0);
        return d;
    };
    // The clock is fixed so that "today" is 10 March 2026 for the box with no date. It is set back
    // with an empty value at the end, as TearDown in the reports tests also does.
    plat::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    EXPECT_EQ(abierto(), QDate(2026, 3, 10));
    caja.fijaFecha(QDate(1991, 7, 20));
    EXPECT_EQ(abierto(), QDate(1991, 7, 20));
    plat::Clock::set({});
}

// The reports' date boxes are the same box: a date typed over the whole
// text selected is the one taken.
TEST_F(CifrasFechasTest, ADateTypedOverAReportsDateIsTaken)
{
    // 2 is the type the reports tests use for the products page. It is set on dm before the window
    // is built from it.
    dm->tipoInforme = 2;
    TfmInformes w(*dm);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QTest::qWait(0);
    auto *desde = w.findChild<CajaFecha *>(QStringLiteral("cbDesde"));
    ASSERT_NE(desde, nullptr);
    desde->editor()->setFocus();
    QTest::keyClick(desde->editor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(desde->editor(), QStringLiteral("05/03/2026"));
    // fecha() returns the date the box parsed from its text, not just its displayed text.
    EXPECT_EQ(desde->fecha(), QDate(2026, 3, 5));
}

} // namespace
} // namespace vendaroad
