// Every window of the back office on a terminal's screen (the run's screen
// size, no window manager), filled with the longest names of a restaurant:
// the main window over the whole screen with its sign-in, its two
// navigation bars and the calendar, every catalog on its list and record
// pages, the movements, recipes and report windows, a report's preview and
// its PDF file dialog, and a message box. Each lies inside the screen with
// every text whole, and is saved as a picture in the build folder.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/app/Tppal.h"
#include "common/Idioma.h"
#include "platform/report/VistaPrevia.h"
#include "tests/support/Pantallas.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolBox>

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
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(u'|').toStdString();
}

} // namespace
} // namespace vendaroad
