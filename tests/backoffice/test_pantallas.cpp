// Every window of the back office on a terminal's screen (the run's screen
// size, no window manager), filled with the longest names of a restaurant:
// the main window over the whole screen with its sign-in, its two
// navigation bars and the calendar (in Spanish, closed by its own button),
// every catalog on its list and record pages, the movements, recipes and
// report windows, a report's preview and its PDF file dialog, and a message
// box. Each lies inside the screen with every text whole, and is saved as a
// picture in the build folder.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/app/Tppal.h"
#include "common/Idioma.h"
#include "platform/report/VistaPrevia.h"
#include "tests/support/Pantallas.h"
#include "common/AvisosQt.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTest>
#include <QToolBox>
#include <QTreeWidget>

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
    QStringList desplazan = {}; // grids that scroll sideways by design on an 800-pixel screen
};
const Ventana kVentanas[] = {
    {"Parametros"}, {"catDatosGenerales"}, {"catAreas"}, {"catMovCaja"}, {"catFormasPago"},
    // The list's company column gives way to the figures after it; eleven
    // columns scroll sideways on an 800-pixel screen.
    {"catSucursales", {QStringLiteral("grLista:8")}, {QStringLiteral("grLista")}},
    {"catUnidades"}, {"catGrupos"}, {"catLugaresImp"}, {"catProductos"}, {"catCartasSecciones"}, {"catClientes"},
    {"catFactFolios"}, {"repIngresos"}, {"repCuentas"}, {"repProductos"}, {"catAlmacenes"}, {"catProvee"},
    {"catImptos"},
    // Eleven columns: on an 800-pixel screen the list scrolls sideways.
    {"catArticulos", {}, {QStringLiteral("grLista")}},
    {"catRecetas"}, {"catSubrecetas"}, {"movEntradas"}, {"movSalidas"}, {"movTraspasos"}, {"movDirectos"},
    {"movFisico"}, {"repExistencias"}, {"repKardexArt"},
};

TEST_F(PantallasBackOffice, EveryWindowFitsTheScreenWithItsTextsWhole)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.muestraEnPantalla();
    ASSERT_TRUE(ppal.inicia());
    QCoreApplication::processEvents();
    EXPECT_EQ(ppal.frameGeometry(), pantallas::pantalla());
    revisa(QStringLiteral("acceso"), &ppal);
    auto *acceso = ppal.findChild<TfmAcceso *>();
    ASSERT_NE(acceso, nullptr);
    acceso->edUsuario()->setText(QStringLiteral("admin"));
    acceso->edContrasena()->setText(QStringLiteral("admin"));
    QTest::keyClick(acceso->edContrasena(), Qt::Key_Return);
    QCoreApplication::processEvents();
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

    for (const Ventana &v : kVentanas) {
        const QString accion = QString::fromLatin1(v.accion);
        ppal.accion(accion)->trigger();
        QTest::qWait(0);
        QMdiSubWindow *sub = ppal.area()->activeSubWindow();
        ASSERT_NE(sub, nullptr) << v.accion << avisos.textos().join(u'|').toStdString();
        reglas.recortanPorDiseno = v.recortan;
        reglas.desplazanPorDiseno = QStringList{QStringLiteral("vgRegistro")};
        if (pantallas::pantalla().width() < 1024)
            reglas.desplazanPorDiseno += v.desplazan;
        QWidget *hija = sub->widget();
        revisa(accion, &ppal);
        // Its record page on the first row, when it has one.
        auto *modificar = hija->findChild<QPushButton *>(QStringLiteral("btModificar"));
        if (modificar && modificar->isVisible() && modificar->isEnabled()) {
            modificar->click();
            QCoreApplication::processEvents();
            revisa(accion + QStringLiteral("-registro"), &ppal);
            if (auto *cancelar = hija->findChild<QPushButton *>(QStringLiteral("btCancelar")))
                if (cancelar->isVisible())
                    cancelar->click();
        }
        avisos.mostrados.clear();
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
    QWidget *cartas = abre("catCartasSecciones");
    auto *arbol = cartas->findChild<QTreeWidget *>();
    ASSERT_NE(arbol, nullptr);
    const QList<QTreeWidgetItem *> platos = arbol->findItems(QStringLiteral("PLATOS FUERTES"),
                                                              Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(platos.size(), 1);
    arbol->setCurrentItem(platos.first());
    pulsa(cartas, "btAsignar");
    revisa(QStringLiteral("catCartasSecciones-productos"), &ppal);
    pulsa(cartas, "btRegresar");
    pulsa(abre("catSucursales"), "btFormasPago");
    revisa(QStringLiteral("catSucursales-formas-pago"), &ppal);
    QWidget *productos = abre("catProductos");
    pulsa(productos, "btOpciones");
    revisa(QStringLiteral("catProductos-opciones"), &ppal);

    // The units list after a delete keeps its columns.
    QWidget *unidades = abre("catUnidades");
    auto *lista = unidades->findChild<QTableView *>(QStringLiteral("grLista"));
    ASSERT_NE(lista, nullptr);
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion) values (2, 99, 'CAJA CON 24 PIEZAS')"));
    abre("catUnidades");
    unidades = ppal.area()->activeSubWindow()->widget();
    lista = unidades->findChild<QTableView *>(QStringLiteral("grLista"));
    lista->setCurrentIndex(lista->model()->index(lista->model()->rowCount() - 1, 0));
    avisos.responde(comun::kSi);
    pulsa(unidades, "btBorrar");
    revisa(QStringLiteral("catUnidades-borrado"), &ppal);
    avisos.mostrados.clear();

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
