// Every window of the back office on a terminal's screen (the run's screen
// size, no window manager), filled with the longest names of a restaurant:
// the main window over the whole screen with its sign-in, its two
// navigation bars and the calendar (in Spanish, closed by its own button),
// every catalog on its list and record pages, the movements, recipes and
// report windows (each with the side menus hidden and beside each side menu
// that lists it), a catalog list after a delete, a report's preview and its
// PDF file dialog, and a message box. Each lies inside the screen with every
// text whole, and is saved as a picture in the build folder.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/app/Tppal.h"
#include "common/Idioma.h"
#include "platform/Settings.h"
#include "platform/report/VistaPrevia.h"
#include "tests/support/Pantallas.h"
#include "common/AvisosQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDialog>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolBox>
#include <QTreeWidget>
#include <QWidgetAction>

#include <functional>

namespace vendaroad {
namespace {

class PantallasBackOffice : public BackOffice {
protected:
    void SetUp() override
    {
        BackOffice::SetUp();
        comun::cargaTraducciones();
        // The longest names a restaurant gives its company, branches and
        // catalogs.
        ejecuta(QStringLiteral("update t_datos_generales set nombre = "
                               "'COMPAÑÍA RESTAURANTERA DEL SURESTE S.A. DE C.V.'"));
        ejecuta(QStringLiteral("update t_sucursales set descripcion = 'SUCURSAL CENTRO HISTÓRICO'"));
        cargaHistoria();
    }

    // Checks the main window as the screen shows it now and saves it.
    void revisa(const QString &nombre, QWidget *ventana)
    {
        SCOPED_TRACE(nombre.toStdString());
        QCoreApplication::processEvents();
        const QStringList fallos = pantallas::revisa(ventana, reglas);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
        pantallas::captura(QStringLiteral("backoffice"), nombre);
    }

    // A catalog's record grid scrolls on a short screen, as every grid does.
    pantallas::Reglas reglas{false, {QStringLiteral("vgRegistro")}};
};

// Every window the menus open, by its action, with what it shortens or
// scrolls by design beyond the rules every window keeps.
struct Ventana {
    const char *accion;
    QStringList recortan = {};  // grid cells shortened by design
    QStringList desplazan = {}; // grids that scroll sideways by design where the
    int bajo = 0;               // child windows have less room than this (pixels)
};
// The room of the child windows, as `bajo`: less than kConMenu beside the
// side menu on an 800-pixel screen, less than kPantallaChica on an 800-pixel
// screen, less than kSinMenuGrande but on a 1024-pixel screen without the side
// menu.
constexpr int kConMenu = 700;
constexpr int kPantallaChica = 850;
constexpr int kSinMenuGrande = 1000;
const Ventana kVentanas[] = {
    {"Parametros"}, {"catDatosGenerales", {}, {QStringLiteral("grLista")}, kConMenu}, {"catAreas"}, {"catMovCaja"},
    {"catFormasPago", {}, {QStringLiteral("grLista")}, kConMenu},
    // The list's company column gives way to the figures after it; eleven
    // columns scroll sideways on an 800-pixel screen.
    {"catSucursales", {QStringLiteral("grLista:8")}, {QStringLiteral("grLista")}, kPantallaChica},
    {"catUnidades"}, {"catGrupos"}, {"catLugaresImp", {}, {QStringLiteral("grLista")}, kConMenu}, {"catProductos"},
    {"catCartasSecciones"}, {"catClientes", {}, {QStringLiteral("grLista")}, kConMenu}, {"catFactFolios"},
    {"repIngresos"}, {"repCuentas"}, {"repProductos"}, {"catAlmacenes"},
    {"catProvee", {}, {QStringLiteral("grLista")}, kConMenu}, {"catImptos"},
    // Eleven columns: with less room than a 1024-pixel screen gives, the list scrolls sideways.
    {"catArticulos", {}, {QStringLiteral("grLista")}, kSinMenuGrande},
    {"catRecetas"}, {"catSubrecetas"}, {"movEntradas"}, {"movSalidas"}, {"movTraspasos"}, {"movDirectos"},
    {"movFisico"}, {"repExistencias"}, {"repKardexArt"},
};

// The side menus ("PuntoVenta", "Inventarios") that list an action.
QStringList barrasDe(const Tppal &ppal, const QString &accion)
{
    QStringList barras;
    for (const QString &barra : {QStringLiteral("PuntoVenta"), QStringLiteral("Inventarios")}) {
        const auto *dock = ppal.findChild<QDockWidget *>(QStringLiteral("nb") + barra);
        for (const QListWidget *lista : dock->findChildren<QListWidget *>())
            for (int i = 0; i < lista->count(); ++i)
                if (lista->item(i)->data(Qt::UserRole).toString() == accion && !barras.contains(barra))
                    barras << barra;
    }
    return barras;
}

// Shows a side menu by its tool-bar button.
// Signs in on the main window's sign-in as the demo's administrator.
void entraComoAdmin(Tppal &ppal)
{
    auto *acceso = ppal.findChild<TfmAcceso *>();
    ASSERT_NE(acceso, nullptr);
    acceso->edUsuario()->setText(QStringLiteral("admin"));
    acceso->edContrasena()->setText(QStringLiteral("admin"));
    QTest::keyClick(acceso->edContrasena(), Qt::Key_Return);
    QCoreApplication::processEvents();
}

void muestraBarra(Tppal &ppal, const QString &barra)
{
    ppal.findChild<QAction *>(QStringLiteral("tb_") + barra)->trigger();
    QCoreApplication::processEvents();
}

// Every button of the tool bar is in sight on the screen, none behind the
// bar's "»" (on an 800-pixel screen "Calendario" and "Cerrar programa" were).
TEST_F(PantallasBackOffice, EveryToolBarButtonIsInSight)
{
    // Both menus' buttons shown, as the demo settings have them.
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("punto_de_venta"), QStringLiteral("1"));
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("inventarios"), QStringLiteral("1"));
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.muestraEnPantalla();
    ASSERT_TRUE(ppal.inicia());
    ASSERT_NO_FATAL_FAILURE(entraComoAdmin(ppal));
    auto *barra = ppal.findChild<QToolBar *>(QStringLiteral("tbHerramientas"));
    ASSERT_NE(barra, nullptr);
    ASSERT_TRUE(barra->isVisible());
    QStringList botones;
    for (QAction *a : barra->actions()) {
        if (!a->isVisible() || a->isSeparator() || qobject_cast<QWidgetAction *>(a))
            continue;
        botones << a->text();
        const QWidget *b = barra->widgetForAction(a);
        ASSERT_NE(b, nullptr) << a->text().toStdString();
        EXPECT_TRUE(b->isVisible()) << a->text().toStdString();
        EXPECT_TRUE(barra->rect().contains(b->geometry())) << a->text().toStdString();
        EXPECT_TRUE(ppal.rect().contains(QRect(b->mapTo(&ppal, QPoint(0, 0)), b->size()))) << a->text().toStdString();
    }
    EXPECT_EQ(botones.size(), 10) << botones.join(u'|').toStdString();
    const auto *extension = barra->findChild<QWidget *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(!extension || !extension->isVisible());
    pantallas::captura(QStringLiteral("backoffice"), QStringLiteral("barra-herramientas"));
}

TEST_F(PantallasBackOffice, EveryWindowFitsTheScreenWithItsTextsWhole)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.muestraEnPantalla();
    ASSERT_TRUE(ppal.inicia());
    QCoreApplication::processEvents();
    EXPECT_EQ(ppal.frameGeometry(), pantallas::pantalla());
    revisa(QStringLiteral("acceso"), &ppal);
    ASSERT_NO_FATAL_FAILURE(entraComoAdmin(ppal));
    EXPECT_EQ(ppal.frameGeometry(), pantallas::pantalla());
    revisa(QStringLiteral("principal"), &ppal);

    // The two navigation bars, each section open.
    for (const char *barra : {"PuntoVenta", "Inventarios"}) {
        ppal.findChild<QAction *>(QStringLiteral("tb_") + QString::fromLatin1(barra))->trigger();
        QCoreApplication::processEvents();
        for (QToolBox *secciones : ppal.findChildren<QToolBox *>()) {
            if (!secciones->isVisible())
                continue;
            for (int i = 0; i < secciones->count(); ++i) {
                secciones->setCurrentIndex(i);
                revisa(QStringLiteral("barra-%1-%2").arg(QString::fromLatin1(barra)).arg(i), &ppal);
            }
        }
    }
    ppal.ocultaBarras();

    // Each window with the side menus hidden and again beside each side menu
    // that lists it, where it has less room.
    for (const Ventana &v : kVentanas) {
        const QString accion = QString::fromLatin1(v.accion);
        for (const QString &barra : QStringList{QString()} + barrasDe(ppal, accion)) {
            const QString nombre = barra.isEmpty() ? accion : accion + QStringLiteral("-menu");
            if (barra.isEmpty())
                ppal.ocultaBarras();
            else
                muestraBarra(ppal, barra);
            ppal.accion(accion)->trigger();
            QTest::qWait(0);
            QMdiSubWindow *sub = ppal.area()->activeSubWindow();
            ASSERT_NE(sub, nullptr) << v.accion << avisos.textos().join(u'|').toStdString();
            reglas.recortanPorDiseno = v.recortan;
            reglas.desplazanPorDiseno = QStringList{QStringLiteral("vgRegistro")};
            if (ppal.area()->width() < v.bajo)
                reglas.desplazanPorDiseno += v.desplazan;
            QWidget *hija = sub->widget();
            revisa(nombre, &ppal);
            // Its record page on the first row, when it has one.
            auto *modificar = hija->findChild<QPushButton *>(QStringLiteral("btModificar"));
            if (modificar && modificar->isVisible() && modificar->isEnabled()) {
                modificar->click();
                QCoreApplication::processEvents();
                revisa(nombre + QStringLiteral("-registro"), &ppal);
                if (auto *cancelar = hija->findChild<QPushButton *>(QStringLiteral("btCancelar")))
                    if (cancelar->isVisible())
                        cancelar->click();
            }
            avisos.mostrados.clear();
        }
    }
    reglas.recortanPorDiseno.clear();
    reglas.desplazanPorDiseno = {QStringLiteral("vgRegistro")};

    // The products of a section, the branch's payment methods and a
    // product's options: the pages of their windows.
    const auto abre = [&](const char *accion) -> QWidget * {
        ppal.accion(QString::fromLatin1(accion))->trigger();
        QTest::qWait(0);
        QMdiSubWindow *sub = ppal.area()->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    };
    const auto pulsa = [](QWidget *w, const char *boton) {
        auto *b = w ? w->findChild<QAbstractButton *>(QString::fromLatin1(boton)) : nullptr;
        EXPECT_NE(b, nullptr) << boton;
        if (b)
            b->click();
        QCoreApplication::processEvents();
    };
    // With the side menu hidden and shown.
    for (const QString &barra : {QString(), QStringLiteral("PuntoVenta")}) {
        const QString menu = barra.isEmpty() ? QString() : QStringLiteral("-menu");
        if (barra.isEmpty())
            ppal.ocultaBarras();
        else
            muestraBarra(ppal, barra);
        QWidget *cartas = abre("catCartasSecciones");
        auto *arbol = cartas->findChild<QTreeWidget *>();
        ASSERT_NE(arbol, nullptr);
        const QList<QTreeWidgetItem *> platos = arbol->findItems(QStringLiteral("PLATOS FUERTES"),
                                                                  Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(platos.size(), 1);
        arbol->setCurrentItem(platos.first());
        pulsa(cartas, "btAsignar");
        // Beside the side menu on an 800-pixel screen the two product lists
        // scroll sideways to the prices.
        if (ppal.area()->width() < kConMenu)
            reglas.desplazanPorDiseno << QStringLiteral("grDisponibles") << QStringLiteral("grAsignados");
        revisa(QStringLiteral("catCartasSecciones-productos") + menu, &ppal);
        reglas.desplazanPorDiseno = {QStringLiteral("vgRegistro")};
        pulsa(cartas, "btRegresar");
        pulsa(abre("catSucursales"), "btFormasPago");
        revisa(QStringLiteral("catSucursales-formas-pago") + menu, &ppal);
        QWidget *productos = abre("catProductos");
        pulsa(productos, "btOpciones");
        revisa(QStringLiteral("catProductos-opciones") + menu, &ppal);
    }
    ppal.ocultaBarras();

    // A list read again after a delete keeps its columns across the grid,
    // as it had them when the window opened.
    struct Borrado {
        const char *accion, *insercion, *nombre;
    };
    muestraBarra(ppal, QStringLiteral("Inventarios"));
    for (const Borrado &b : {Borrado{"catUnidades",
                                     "insert into t_catalogos (id_catalogo, id, descripcion) values (2, 99, 'CAJA CON 24 PIEZAS')",
                                     "CAJA CON 24 PIEZAS"},
                             Borrado{"catImptos",
                                     "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (13, 99, 'IMPUESTO LOCAL', 3)",
                                     "IMPUESTO LOCAL"}}) {
        SCOPED_TRACE(b.accion);
        ejecuta(QString::fromUtf8(b.insercion));
        QWidget *ventana = abre(b.accion);
        ASSERT_NE(ventana, nullptr);
        auto *lista = ventana->findChild<QTableView *>(QStringLiteral("grLista"));
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->horizontalHeader()->length(), lista->viewport()->width());
        const QModelIndexList fila = lista->model()->match(lista->model()->index(0, 1), Qt::DisplayRole,
                                                           QString::fromUtf8(b.nombre), 1, Qt::MatchExactly);
        ASSERT_EQ(fila.size(), 1);
        lista->setCurrentIndex(fila.first());
        const int filas = lista->model()->rowCount();
        avisos.responde(comun::kSi);
        pulsa(ventana, "btBorrar");
        EXPECT_EQ(lista->model()->rowCount(), filas - 1);
        EXPECT_EQ(lista->horizontalHeader()->length(), lista->viewport()->width());
        revisa(QString::fromLatin1(b.accion) + QStringLiteral("-borrado"), &ppal);
        avisos.mostrados.clear();
    }
    ppal.ocultaBarras();

    // The calendar, a message box, the article search.
    ppal.accion(QStringLiteral("calendarioMes"))->trigger();
    QCoreApplication::processEvents();
    auto *calendario = ppal.findChild<QDialog *>(QStringLiteral("TfmCalendario"));
    ASSERT_NE(calendario, nullptr);
    revisa(QStringLiteral("calendario"), calendario);
    // In Spanish, and closed by its own button (there is no window manager's close box).
    const char *const meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio", "agosto",
                                 "septiembre", "octubre", "noviembre", "diciembre"};
    auto *mes = calendario->findChild<QAbstractButton *>(QStringLiteral("qt_calendar_monthbutton"));
    ASSERT_NE(mes, nullptr);
    EXPECT_EQ(mes->text(), QString::fromLatin1(meses[QDate::currentDate().month() - 1]));
    auto *cerrar = calendario->findChild<QPushButton *>(QStringLiteral("btCerrar"));
    ASSERT_NE(cerrar, nullptr);
    EXPECT_TRUE(cerrar->isVisible());
    cerrar->click();
    EXPECT_FALSE(calendario->isVisible());
    comun::instalaAvisosQt();
    comun::fijaAvisos(nullptr);
    EXPECT_TRUE(pantallas::conDialogo(
        [] { comun::preguntaSiNo(QStringLiteral("Desea eliminar el registro seleccionado?"), QStringLiteral("Confirmar")); },
        [&](QWidget *caja) { revisa(QStringLiteral("mensaje"), caja); }));
    EXPECT_TRUE(pantallas::conDialogo([&] { pulsa(abre("catArticulos"), "btBuscar"); },
                                      [&](QWidget *d) { revisa(QStringLiteral("busqueda-articulos"), d); }));

    // A sales report's preview and its PDF file dialog, in Spanish.
    QWidget *informes = abre("repCuentas");
    EXPECT_TRUE(pantallas::conDialogo([&] { pulsa(informes, "btInforme"); }, [&](QWidget *d) {
        auto *vista = qobject_cast<plat::VistaPrevia *>(d);
        ASSERT_NE(vista, nullptr);
        revisa(QStringLiteral("vista-previa"), d);
        EXPECT_TRUE(pantallas::conDialogo([&] { vista->btPdf->click(); }, [&](QWidget *f) {
            auto *archivo = qobject_cast<QFileDialog *>(f);
            ASSERT_NE(archivo, nullptr);
            EXPECT_EQ(archivo->findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(),
                      QStringLiteral("&Nombre de fichero:"));
            revisa(QStringLiteral("pdf"), f);
        }));
    }));
}

} // namespace
} // namespace vendaroad
