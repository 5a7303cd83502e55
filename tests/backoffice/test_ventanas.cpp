// One walk-through of the real back-office windows (offscreen): a manager
// signs in and keeps a simple catalog; the child's mnemonic wins over the menu's.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/app/Tppal.h"
#include "backoffice/catalogs/TfmCartas.h"
#include "backoffice/catalogs/TfmOpciones.h"
#include "backoffice/catalogs/TfmProductos.h"
#include "backoffice/catalogs/TfmSimples.h"
#include "backoffice/catalogs/TfmParametros.h"
#include "backoffice/catalogs/TfmSucursales.h"
#include "backoffice/inventory/TfmRecetas.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vendaroad {
namespace {

class VentanasTest : public BackOffice {};

TEST_F(VentanasTest, AManagerSignsInAndKeepsTheWorkAreas)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ASSERT_TRUE(ppal.inicia());
    auto *acceso = ppal.findChild<TfmAcceso *>();
    ASSERT_NE(acceso, nullptr);
    acceso->edUsuario()->setText(QStringLiteral("admin"));
    acceso->edContrasena()->setText(QStringLiteral("admin"));
    QTest::keyClick(acceso->edContrasena(), Qt::Key_Return);
    EXPECT_EQ(ppal.panel(0)->text(), QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_TRUE(avisos.mostrados.isEmpty());

    ppal.accion(QStringLiteral("catAreas"))->trigger();
    auto *areas = ppal.findChild<TfmAreas *>();
    ASSERT_NE(areas, nullptr);
    QTest::qWait(0);
    areas->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(areas->enRegistro());
    static_cast<QLineEdit *>(areas->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("JARDÍN"));
    // Alt+G is the child's "&Guardar"; Alt+C would be the menu's "&Cambiar de usuario" and the child's "&Cancelar".
    QTest::keyClick(areas->editor(QStringLiteral("descripcion")), Qt::Key_G, Qt::AltModifier);
    EXPECT_FALSE(areas->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    areas->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    QTest::keyClick(areas->editor(QStringLiteral("descripcion")), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(areas->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty()); // no "Cambiar usuario" question

    // Another window closes the areas window, which commits its work.
    const QPointer<TfmAreas> cerrada(areas);
    ppal.accion(QStringLiteral("catUnidades"))->trigger();
    EXPECT_TRUE(cerrada.isNull() || !cerrada->isVisible());
    EXPECT_NE(ppal.findChild<TfmUnidades *>(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 9 and descripcion = 'JARDÍN'")).toInt(), 1);
}

// The list's headings of a catalog window opened from the main window.
QStringList titulosLista(Tppal &ppal, const char *accion)
{
    ppal.accion(QString::fromLatin1(accion))->trigger();
    QTest::qWait(0);
    QStringList titulos;
    if (auto *lista = ppal.area()->activeSubWindow()->widget()->findChild<QTableView *>(QStringLiteral("grLista")))
        for (int c = 0; c < lista->model()->columnCount(); ++c)
            titulos << lista->model()->headerData(c, Qt::Horizontal).toString().replace(u'\n', u' ');
    return titulos;
}

TEST_F(VentanasTest, TheWorkAreasListIsHeadedAsTheOtherCatalogs)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    EXPECT_EQ(titulosLista(ppal, "catUnidades").join(u'|').toStdString(), "Id|Descripción|Observaciones");
    EXPECT_EQ(titulosLista(ppal, "catAreas").join(u'|').toStdString(), "Id|Descripción|Observaciones");
}

TEST_F(VentanasTest, CatalogListsShowDatesAsTheirRecordPagesDo)
{
    ejecuta(QStringLiteral("update t_facturas_folios set fecha_aprobacion = '2026-03-02 09:30:00', "
                           "fecha_fin = '2028-03-02' where id_folios = 1"));
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = '2026-12-13' where id_sucursal = 1"));
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    struct Caso {
        const char *accion, *columna, *texto;
    };
    for (const Caso &c : {Caso{"catFactFolios", "Fecha de aprobación", "02/03/2026 09:30"},
                          Caso{"catFactFolios", "Fecha final", "02/03/2028"},
                          Caso{"catSucursales", "Fecha", "13/12/2026"}}) {
        SCOPED_TRACE(c.columna);
        const int columna = int(titulosLista(ppal, c.accion).indexOf(QString::fromUtf8(c.columna)));
        ASSERT_GE(columna, 0);
        auto *lista = ppal.area()->activeSubWindow()->widget()->findChild<QTableView *>(QStringLiteral("grLista"));
        EXPECT_EQ(lista->model()->index(0, columna).data().toString().toStdString(), c.texto);
    }
}

TEST_F(VentanasTest, ARefusedCommandLeavesNoChildOpen)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catClientes"))->trigger();
    QTest::qWait(0);
    ASSERT_NE(ppal.findChild<TfmClientes *>(), nullptr);
    firma(2);
    ppal.accion(QStringLiteral("catSucursales"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ppal.findChild<TfmClientes *>(), nullptr);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5200 - Acceso denegado...!")});
}

TEST_F(VentanasTest, AManagerKeepsMenusOptionsBranchesAndParametersInTheRealWindows)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    const auto abre = [&](const char *accion) {
        ppal.accion(QString::fromLatin1(accion))->trigger();
        QTest::qWait(0);
    };
    const auto boton = [](QWidget *w, const char *nombre) { return w->findChild<QAbstractButton *>(QString::fromLatin1(nombre)); };

    // A menu from the navigator, a section under it from the record page.
    abre("catCartasSecciones");
    auto *cartas = ppal.findChild<TfmCartas *>();
    ASSERT_NE(cartas, nullptr);
    boton(cartas, "navInsertar")->click();
    QTableWidget *grCartas = cartas->grCartas();
    ASSERT_EQ(grCartas->rowCount(), 2);
    grCartas->item(1, 1)->setText(QStringLiteral("CARTA DE NOCHE"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 7")).toInt(), 1); // pending
    boton(cartas, "btAgregar")->click();
    cartas->edNombre()->setText(QStringLiteral("CENAS"));
    boton(cartas, "btGuardar")->click();
    ASSERT_EQ(cartas->tvSecciones()->topLevelItemCount(), 1);
    EXPECT_EQ(cartas->tvSecciones()->topLevelItem(0)->text(0), QStringLiteral("CENAS"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_secciones_carta s join t_catalogos c on c.id_catalogo = 7 "
                                   "and c.id = s.id_carta where c.descripcion = 'CARTA DE NOCHE'")).toInt(), 1);

    // An option made and assigned on the products window's options page.
    abre("catProductos");
    auto *productos = ppal.findChild<TfmProductos *>();
    ASSERT_NE(productos, nullptr);
    productos->grLista()->setCurrentIndex(productos->grLista()->model()->index(0, 0));
    boton(productos, "btOpciones")->click();
    QTableWidget *grOpciones = productos->paginaOpciones()->grOpciones();
    ASSERT_GT(grOpciones->rowCount(), 0);
    grOpciones->item(0, 0)->setCheckState(Qt::Checked);
    grOpciones->item(0, 3)->setText(QStringLiteral("12.50"));
    boton(productos, "btGuardarOpciones")->click();
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QStringLiteral("; ")).toStdString();
    // The first product listed (CAFÉ AMERICANO) gets the first option by name (BIEN COCIDO).
    EXPECT_EQ(valor(QStringLiteral("select precio from t_opcion_gpo_prod where op_gpo_prod = 1 and id_gpo_prod = 18 "
                                   "and id_opcion = 7")).toDouble(), 12.5);

    // A new branch, saved with its copy of branch 1's parameters (a new
    // numbering series needs no right the programs' own user lacks).
    abre("catSucursales");
    auto *sucursales = ppal.findChild<TfmSucursales *>();
    ASSERT_NE(sucursales, nullptr);
    boton(sucursales, "btAgregar")->click();
    ASSERT_TRUE(sucursales->enRegistro());
    static_cast<QLineEdit *>(sucursales->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("SUCURSAL NORTE"));
    auto *datos = static_cast<QComboBox *>(sucursales->editor(QStringLiteral("id_datos_generales")));
    datos->setCurrentIndex(datos->findData(1));
    boton(sucursales, "btGuardar")->click();
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QStringLiteral("; ")).toStdString();
    EXPECT_FALSE(sucursales->enRegistro());
    const int nueva = valor(QStringLiteral("select id_sucursal from t_sucursales where descripcion = 'SUCURSAL NORTE'")).toInt();
    EXPECT_GT(nueva, 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_parametros where tipo = :s"), {{"s", nueva}}).toInt(),
              valor(QStringLiteral("select count(*) from t_parametros where tipo = 1")).toInt());

    // A branch ticks a payment method with its discount.
    sucursales->grLista()->setCurrentIndex(sucursales->grLista()->model()->index(0, 0));
    ejecuta(QStringLiteral("delete from t_sucursal_fp where id_sucursal = 1 and id_fp = 3"));
    boton(sucursales, "btFormasPago")->click();
    QTableWidget *grFp = sucursales->grFormasPago();
    ASSERT_EQ(grFp->rowCount(), 4);
    EXPECT_EQ(grFp->item(2, 3)->checkState(), Qt::Unchecked);
    grFp->item(2, 3)->setCheckState(Qt::Checked);
    grFp->item(2, 1)->setText(QStringLiteral("5"));
    boton(sucursales, "btRegresar")->click();
    EXPECT_FALSE(sucursales->enRegistro());

    // A check-box parameter, closed by the frame's close box: asked, kept.
    abre("Parametros");
    auto *parametros = ppal.findChild<TfmParametros *>();
    ASSERT_NE(parametros, nullptr);
    EXPECT_EQ(valor(QStringLiteral("select porcent_descto from t_sucursal_fp where id_sucursal = 1 and id_fp = 3")).toDouble(), 5.0);
    auto *existencias = parametros->findChild<QCheckBox *>(QStringLiteral("ed_EXIST_NEG"));
    ASSERT_NE(existencias, nullptr);
    EXPECT_FALSE(existencias->isChecked());
    existencias->click();
    avisos.mostrados.clear();
    avisos.responde(comun::kSi);
    ppal.area()->activeSubWindow()->close();
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea guardar los cambios realizados?")});
    EXPECT_EQ(valor(QStringLiteral("select valor from t_parametros where tipo = 0 and nombre = 'EXIST_NEG'")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(cat->trCatalogos.active());
}

TEST_F(VentanasTest, AUnitThatArticlesBuyInIsKeptWithWhereItIsUsed)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catUnidades"))->trigger();
    QTest::qWait(0);
    auto *unidades = ppal.findChild<TfmUnidades *>();
    ASSERT_NE(unidades, nullptr);
    QAbstractItemModel *lista = unidades->grLista()->model();
    int kilogramo = -1;
    for (int i = 0; i < lista->rowCount(); ++i)
        if (lista->index(i, 1).data().toString() == QLatin1String("KILOGRAMO"))
            kilogramo = i;
    ASSERT_GE(kilogramo, 0);
    unidades->grLista()->setCurrentIndex(lista->index(kilogramo, 0));
    avisos.responde(comun::kSi);
    unidades->findChild<QPushButton *>(QStringLiteral("btBorrar"))->click();
    // Formerly asked and deleted: six articles were left without a purchase unit.
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Error"));
    EXPECT_EQ(avisos.mostrados.front().texto, QStringLiteral("La unidad está asignada a 6 artículos y no puede eliminarse!"));
    EXPECT_EQ(lista->index(kilogramo, 1).data().toString(), QStringLiteral("KILOGRAMO"));
    ppal.area()->activeSubWindow()->close();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 2 and id = 2")).toInt(), 1);
}

// A product's price box takes only an amount: what cannot be one ("1e9",
// letters) is not typed in, so no price is stored empty behind the
// no-price question; an amount is stored as typed.
TEST_F(VentanasTest, TheProductPriceBoxTakesOnlyAnAmount)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catProductos"))->trigger();
    QTest::qWait(0);
    auto *productos = ppal.findChild<TfmProductos *>();
    ASSERT_NE(productos, nullptr);
    productos->grLista()->setCurrentIndex(productos->grLista()->model()->index(0, 0));
    productos->findChild<QPushButton *>(QStringLiteral("btModificar"))->click();
    ASSERT_TRUE(productos->enRegistro());
    auto *precio = static_cast<QLineEdit *>(productos->editor(QStringLiteral("precio")));
    const std::pair<const char *, const char *> casos[] = {{"1e9", "19"}, {"doce", ""}, {"12a", "12"}};
    for (const auto &[escrito, queda] : casos) {
        SCOPED_TRACE(escrito);
        precio->clear();
        QTest::keyClicks(precio, QString::fromLatin1(escrito));
        EXPECT_EQ(precio->text(), QString::fromLatin1(queda));
    }
    precio->clear();
    QTest::keyClicks(precio, QStringLiteral("$1,250.5"));
    EXPECT_EQ(precio->text(), QStringLiteral("$1,250.5"));
    productos->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QStringLiteral("; ")).toStdString();
    const QString descripcion = static_cast<QLineEdit *>(productos->editor(QStringLiteral("descripcion")))->text();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select precio from t_productos where descripcion = :d"), {{"d", descripcion}})
                         .toDouble(),
                     1250.5);
}

TEST_F(VentanasTest, TheBranchsDateAndLastFoliosShowAsReadOnlyAndTheFocusPassesThemBy)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catSucursales"))->trigger();
    QTest::qWait(0);
    auto *sucursales = ppal.findChild<TfmSucursales *>();
    ASSERT_NE(sucursales, nullptr);
    sucursales->grLista()->setCurrentIndex(sucursales->grLista()->model()->index(0, 0));
    sucursales->findChild<QPushButton *>(QStringLiteral("btModificar"))->click();
    ASSERT_TRUE(sucursales->enRegistro());
    // Formerly white, focusable editors with a calendar button, as if they could be typed in.
    for (const char *c : {"id_sucursal", "fecha_operacion", "turno_operacion", "folio_cuentas", "folio_cortes",
                          "corte_caja", "corte_turno"}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(sucursales->editor(QString::fromLatin1(c))->isEnabled());
    }
    for (const char *c : {"descripcion", "efectivo_inicial", "efectivo_maximo", "id_datos_generales"}) {
        SCOPED_TRACE(c);
        EXPECT_TRUE(sucursales->editor(QString::fromLatin1(c))->isEnabled());
    }
    // Enter goes from the name to the first row that can be typed in.
    QWidget *nombre = sucursales->editor(QStringLiteral("descripcion"));
    nombre->setFocus();
    QTest::keyClick(nombre, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), sucursales->editor(QStringLiteral("efectivo_inicial")));
}

// Every window reads its data as it opens: a window that cannot read it
// (a revoked SELECT; on the embedded engine a user without rights) says
// why, naming the database by its file, and closes instead of staying with
// empty lists whose "Guardar" would save nothing.
TEST_F(VentanasTest, AWindowWhoseDataCannotBeReadClosesAfterItsMessage)
{
    QString usuario = QStringLiteral("NADIE");
    dm->cierra();
    if (testdb::server().isEmpty()) {
        dm->dbBDD_VD.setUser(usuario);
    } else {
        if (qEnvironmentVariableIsEmpty("VENDARO_TEST_ADMIN_USER"))
            GTEST_SKIP() << "revoking the program's rights needs the server's administrator";
        usuario = testdb::programUser().toUpper();
        for (const char *tabla : {"T_CATALOGOS", "T_PARAMETROS", "T_SUCURSALES"})
            testdb::ejecutaAdmin(files.main,
                                 QStringLiteral("revoke select on %1 from %2").arg(QString::fromLatin1(tabla), usuario));
    }
    dm->conecta();
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    // A simple catalog, the parameters, one that reads its pick lists as it
    // is made, the menus, the recipes, the stock movements and the sales and
    // inventory reports.
    for (const char *accion : {"catAreas", "Parametros", "catLugaresImp", "catCartasSecciones", "catRecetas",
                               "movEntradas", "repProductos", "repKardexArt"}) {
        SCOPED_TRACE(accion);
        avisos.mostrados.clear();
        ppal.accion(QString::fromLatin1(accion))->trigger();
        QTest::qWait(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(avisos.mostrados.size(), 1) << avisos.textos().join(u'|').toStdString();
        const QString texto = avisos.mostrados.front().texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("El usuario %1 no tiene permiso SELECT sobre ").arg(usuario)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral(" en la base de datos BDD_VD.FDB."))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("dbBDD_VD"))) << texto.toStdString();
        int abiertas = 0;
        for (QMdiSubWindow *s : ppal.area()->subWindowList())
            abiertas += s->isVisible() ? 1 : 0;
        EXPECT_EQ(abiertas, 0);
    }
}

// The print locations' list shows the per-terminal check box and the
// warehouse as the record page does, not as the numbers stored.
TEST_F(VentanasTest, ThePrintLocationsListShowsTheTerminalFlagAndTheWarehouseByName)
{
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) "
                           "values (4, 3, 'CAJA', 3, 1)"));
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    const QStringList titulos = titulosLista(ppal, "catLugaresImp");
    const int terminal = int(titulos.indexOf(QStringLiteral("Por terminal que envía")));
    const int almacen = int(titulos.indexOf(QStringLiteral("Almacen de descarga")));
    ASSERT_GE(terminal, 0);
    ASSERT_GE(almacen, 0);
    const QAbstractItemModel *m =
        ppal.area()->activeSubWindow()->widget()->findChild<QTableView *>(QStringLiteral("grLista"))->model();
    QStringList filas;
    for (int r = 0; r < m->rowCount(); ++r)
        filas << m->index(r, 1).data().toString() + u' ' + m->index(r, terminal).data().toString() + u' ' +
                     m->index(r, almacen).data().toString();
    EXPECT_EQ(filas.join(u'|').toStdString(), "COCINA No COCINA|BARRA No BARRA|CAJA Sí ALMACÉN GENERAL");
}

// The list and the recipe lines keep their grids' width on both tabs: the
// names take the room beside the figures, also for an option without a
// recipe (switching to "Opciones de productos" left heading-wide columns).
TEST_F(VentanasTest, TheRecipeListAndLinesFillTheirGridsOnBothTabs)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.resize(1024, 700);
    ppal.show();
    ppal.accion(QStringLiteral("catRecetas"))->trigger();
    QTest::qWait(0);
    auto *recetas = ppal.findChild<TfmRecetas *>();
    ASSERT_NE(recetas, nullptr);
    auto *lista = recetas->findChild<QTableWidget *>(QStringLiteral("grLista"));
    auto *lineas = recetas->findChild<QTableWidget *>(QStringLiteral("grLineas"));
    auto *pestanas = recetas->findChild<QTabBar *>(QStringLiteral("tcPestanas"));
    ASSERT_NE(lista, nullptr);
    ASSERT_NE(lineas, nullptr);
    ASSERT_NE(pestanas, nullptr);
    // Each tab, then its fifth product or option (QUESO EXTRA has a recipe).
    for (const int pestana : {0, 1, 0}) {
        for (const int fila : {-1, 4}) {
            SCOPED_TRACE(QStringLiteral("tab %1 row %2").arg(pestana).arg(fila).toStdString());
            if (fila < 0)
                pestanas->setCurrentIndex(pestana);
            else
                lista->setCurrentCell(fila, 1);
            QCoreApplication::processEvents();
            for (const QTableWidget *g : {lista, lineas})
                EXPECT_EQ(g->horizontalHeader()->length(), g->viewport()->width()) << g->objectName().toStdString();
            EXPECT_GT(lineas->columnWidth(0), lineas->columnWidth(1));
        }
    }
}

// The text of the list's current row in a column (empty when none).
std::string actual(TfmCatBase *v, int columna)
{
    const QModelIndex i = v->grLista()->currentIndex();
    return i.isValid() ? v->grLista()->model()->index(i.row(), columna).data().toString().toStdString() : std::string();
}

// The list row whose column holds the text, made current.
void eligeFila(TfmCatBase *v, int columna, const QString &texto)
{
    const QAbstractItemModel *m = v->grLista()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->index(r, columna).data().toString() == texto) {
            v->grLista()->setCurrentIndex(m->index(r, 0));
            return;
        }
    ADD_FAILURE() << "no row " << texto.toStdString();
}

void eligeDato(QWidget *editor, const QVariant &dato)
{
    auto *c = static_cast<QComboBox *>(editor);
    c->setCurrentIndex(c->findData(dato));
}

// After "Guardar" the list shows the record just saved wherever the list's
// order put it, so the next "Modificar" or "Opciones" acts on it (the list
// kept the old position, which then held another record).
TEST_F(VentanasTest, AfterASaveTheListHighlightsTheSavedRecordInEveryCatalogWindow)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    struct Caso {
        const char *accion;
        std::function<void(TfmCatBase *)> edita; // from the list page to the record page, typed
        const char *esperado;                     // the current row's second column afterwards
    };
    const auto texto = [](TfmCatBase *v, const char *columna, const char *t) {
        static_cast<QLineEdit *>(v->editor(QString::fromLatin1(columna)))->setText(QString::fromUtf8(t));
    };
    const auto pulsa = [](TfmCatBase *v, const char *boton) {
        v->findChild<QPushButton *>(QString::fromLatin1(boton))->click();
    };
    const Caso casos[] = {
        {"catProductos",
         [&](TfmCatBase *v) {
             pulsa(v, "btAgregar");
             texto(v, "descripcion", "TACO W5");
             eligeDato(v->editor(QStringLiteral("id_grupo")), 10);
             eligeDato(v->editor(QStringLiteral("id_tipo")), 7);
             eligeDato(v->editor(QStringLiteral("id_lugar_impresion")), 1);
             texto(v, "precio", "70");
         },
         "TACO W5"},
        {"catLugaresImp",
         [&](TfmCatBase *v) {
             eligeFila(v, 1, QStringLiteral("COCINA"));
             pulsa(v, "btModificar");
             static_cast<QCheckBox *>(v->editor(QStringLiteral("id_catalogo")))->setChecked(true);
         },
         "COCINA"},
        {"catAreas",
         [&](TfmCatBase *v) {
             eligeFila(v, 1, QStringLiteral("BARRA"));
             pulsa(v, "btModificar");
             texto(v, "descripcion", "ZAGUÁN");
         },
         "ZAGUÁN"},
        {"catClientes",
         [&](TfmCatBase *v) {
             pulsa(v, "btAgregar");
             texto(v, "nombre", "ZOE");
         },
         "ZOE"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.accion);
        ppal.accion(QString::fromLatin1(c.accion))->trigger();
        QTest::qWait(0);
        auto *v = qobject_cast<TfmCatBase *>(ppal.area()->activeSubWindow()->widget());
        ASSERT_NE(v, nullptr);
        c.edita(v);
        ASSERT_TRUE(v->enRegistro());
        pulsa(v, "btGuardar");
        EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(u'|').toStdString();
        EXPECT_FALSE(v->enRegistro());
        EXPECT_EQ(actual(v, 1), c.esperado);
    }
    // The options of the products window are those of the product saved.
    ppal.accion(QStringLiteral("catProductos"))->trigger();
    QTest::qWait(0);
    auto *productos = ppal.findChild<TfmProductos *>();
    ASSERT_NE(productos, nullptr);
    productos->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    static_cast<QLineEdit *>(productos->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("TACO W6"));
    eligeDato(productos->editor(QStringLiteral("id_grupo")), 10);
    eligeDato(productos->editor(QStringLiteral("id_tipo")), 7);
    eligeDato(productos->editor(QStringLiteral("id_lugar_impresion")), 1);
    static_cast<QLineEdit *>(productos->editor(QStringLiteral("precio")))->setText(QStringLiteral("70"));
    productos->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    productos->findChild<QPushButton *>(QStringLiteral("btOpciones"))->click();
    EXPECT_EQ(productos->paginaOpciones()->findChild<QLabel *>(QStringLiteral("lbTitulo"))->text().toStdString(),
              "Seleccione las opciones para: TACO W6");
}

// Each text box of a customer holds what its column does: a longer text
// typed stops at the column's size, so the save stores what the box shows and
// no message names a column. A character the database's code page cannot
// keep is refused naming the field as its caption reads, and nothing is saved.
TEST_F(VentanasTest, ACustomersBoxesHoldWhatTheirColumnsDoAndRefuseWhatTheCodePageCannotKeep)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catClientes"))->trigger();
    QTest::qWait(0);
    auto *v = ppal.findChild<TfmClientes *>();
    ASSERT_NE(v, nullptr);
    v->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(v->enRegistro());
    const std::pair<const char *, int> columnas[] = {
        {"nombre", 40},  {"a_paterno", 40}, {"nacionalidad", 40}, {"rfc", 15},      {"curp", 18},
        {"correo_e", 100}, {"calle_num", 100}, {"entre_calles", 100}, {"colonia", 50}, {"cp", 5},
        {"telefono", 20}, {"fax", 20},       {"codigo_tarjeta", 40}};
    for (const auto &[columna, largo] : columnas) {
        SCOPED_TRACE(columna);
        auto *caja = qobject_cast<QLineEdit *>(v->editor(QString::fromLatin1(columna)));
        ASSERT_NE(caja, nullptr);
        QTest::keyClicks(caja, QString(largo + 3, u'7'));
        EXPECT_EQ(caja->text().size(), largo);
    }
    for (const char *columna : {"ciudad", "estado"}) {
        auto *lista = qobject_cast<QComboBox *>(v->editor(QString::fromLatin1(columna)));
        ASSERT_NE(lista, nullptr);
        QTest::keyClicks(lista->lineEdit(), QString(53, u'C'));
        EXPECT_EQ(lista->currentText().size(), 50) << columna;
    }
    v->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes where cp = '77777' and "
                                   "char_length(calle_num) = 100 and char_length(ciudad) = 50"))
                  .toInt(),
              1);

    const int antes = valor(QStringLiteral("select count(*) from t_clientes")).toInt();
    v->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    static_cast<QLineEdit *>(v->editor(QStringLiteral("nombre")))->setText(QStringLiteral("ZOE"));
    static_cast<QLineEdit *>(v->editor(QStringLiteral("colonia")))->setText(QStringLiteral("中 CENTRO 😀"));
    v->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.textos().join(u'|').toStdString(),
              "El campo \"Colonia\" tiene caracteres que no se pueden guardar: 中😀");
    EXPECT_TRUE(v->enRegistro());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_clientes")).toInt(), antes);
}

// A record another back office saved meanwhile: the record page stays and
// shows it as it is now.
TEST_F(VentanasTest, ASaveRefusedForAnotherUsersChangeShowsTheRecordAsItIsNow)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catAreas"))->trigger();
    QTest::qWait(0);
    auto *areas = ppal.findChild<TfmAreas *>();
    ASSERT_NE(areas, nullptr);
    eligeFila(areas, 1, QStringLiteral("BARRA"));
    areas->findChild<QPushButton *>(QStringLiteral("btModificar"))->click();
    auto *descripcion = static_cast<QLineEdit *>(areas->editor(QStringLiteral("descripcion")));
    descripcion->setText(QStringLiteral("TERRAZA B"));
    ejecuta(QStringLiteral("update t_catalogos set descripcion = 'TERRAZA A' where id_catalogo = 9 and id = 3"));
    areas->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_TRUE(areas->enRegistro());
    EXPECT_EQ(descripcion->text().toStdString(), "TERRAZA A");
}

// A group just saved is offered at once as the parent of the next one.
TEST_F(VentanasTest, AGroupJustSavedIsOfferedAsParent)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catGrupos"))->trigger();
    QTest::qWait(0);
    auto *grupos = ppal.findChild<TfmGrupos *>();
    ASSERT_NE(grupos, nullptr);
    grupos->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    static_cast<QLineEdit *>(grupos->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("MARISCOS"));
    eligeDato(grupos->editor(QStringLiteral("num_1")), 1);
    grupos->findChild<QPushButton *>(QStringLiteral("btGuardar"))->click();
    ASSERT_FALSE(grupos->enRegistro());
    grupos->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    auto *padre = static_cast<QComboBox *>(grupos->editor(QStringLiteral("num_1")));
    EXPECT_GE(padre->findText(QStringLiteral("MARISCOS")), 0);
}

TEST_F(VentanasTest, ThePaymentMethodsListShowsTheSixFlags)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    EXPECT_EQ(titulosLista(ppal, "catFormasPago").join(u'|').toStdString(),
              "Id|Descripción|Permite dar cambio|Requiere autorización|Es sólo informativo|Es efectivo|"
              "Moneda extranjera|Requiere referencia|Tipo de cambio|sistema");
}

// The recipes list keeps the product each tab had, and a column width the
// user dragged, when it is filled again.
TEST_F(VentanasTest, TheRecipeListKeepsEachTabsRowAndAWidthTheUserDragged)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.resize(1024, 700);
    ppal.show();
    ppal.accion(QStringLiteral("catRecetas"))->trigger();
    QTest::qWait(0);
    auto *recetas = ppal.findChild<TfmRecetas *>();
    ASSERT_NE(recetas, nullptr);
    auto *lista = recetas->findChild<QTableWidget *>(QStringLiteral("grLista"));
    auto *pestanas = recetas->findChild<QTabBar *>(QStringLiteral("tcPestanas"));
    lista->setCurrentCell(3, 1);
    const QString producto = lista->item(3, 1)->text();
    // The user drags the first column wider.
    lista->horizontalHeader()->resizeSection(0, 90);
    pestanas->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->columnWidth(0), 90);
    pestanas->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(lista->currentRow(), 3);
    EXPECT_EQ(recetas->logica().nombrePropietario().toStdString(), producto.toStdString());
    EXPECT_EQ(lista->columnWidth(0), 90);
}

} // namespace
} // namespace vendaroad
