// Start-up of the front through its main window: the per-PC settings, the
// cashier and the waiter paths, and the settings that stop it.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Programa.h"
#include "platform/Settings.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/app/Version.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSettings>

namespace vendaro {

// The helpers write the per-PC settings file by hand, set the branch's cut flags, shift, date and
// cashier, and give the test folder that serves as every path.
class ArranqueTest : public ProgramaBase {
protected:
    // The settings file written by hand.
    void archivoAjustes(const QByteArray &contenido)
    {
        // The file is config/Lumtra/BDD.conf under the test folder; the folder is created first
        // because QFile does not create directories.
        const QString cfg = files.dir + QStringLiteral("config/Lumtra");
        QDir().mkpath(cfg);
        QFile f(cfg + QStringLiteral("/BDD.conf"));
        // An ASSERT inside this helper only leaves the helper; the fatal failure is still recorded
        // for the test.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    void sucursal(int corteCaja, int corteTurno)
    {
        // Shift 2, the fixed date and the demo cashier are what the waiter test expects to read
        // back; corte_caja and corte_turno decide whether the day counts as open.
        ejecuta(QStringLiteral("update t_sucursales set corte_caja = :cc, corte_turno = :ct, turno_operacion = 2, "
                               "fecha_operacion = '2026-03-10', id_cajero = :caj where id_sucursal = 1"),
                {{"cc", corteCaja}, {"ct", corteTurno}, {"caj", idUsuario(kCajero.nombre)}});
    }
    QString ruta() const { return files.dir; }
};

TEST_F(ArranqueTest, EmptyKeyStartsACashierTerminal)
{
    // The Vendaro section is present but empty; Seguridad points at the test folder.
    archivoAjustes("[Vendaro]\n\n[Seguridad]\nruta=" + ruta().toUtf8() + "\n");
    arranca();
    Tdm &d = *programa->dm;
    EXPECT_TRUE(guion->guion().mensajes().isEmpty());
    EXPECT_FALSE(padre->cerrado());
    // Every switch and id takes its default: screen keyboard on, branch and area 0, no print
    // place, no point-of-sale operation, and a window that can't be dragged.
    EXPECT_TRUE(d.tecladoPantalla);
    EXPECT_EQ(d.idSucursal, 0);
    EXPECT_EQ(d.idArea, 0);
    EXPECT_TRUE(d.lugarImpresion.isEmpty());
    EXPECT_FALSE(d.estado.operacionPdv);
    EXPECT_FALSE(padre->arrastrable());
    EXPECT_EQ(d.dbBDD_VD.path(), QStringLiteral("BDD_VD.FDB"));
    EXPECT_EQ(d.escCorte, QByteArray("\x1bi"));
    TfmAcceso *acceso = padre->acceso();
    ASSERT_TRUE(acceso);
    EXPECT_TRUE(acceso->isVisible());
    EXPECT_TRUE(acceso->logica().banderaInicio());
    EXPECT_FALSE(acceso->fbtnCerrar->isHidden());
    EXPECT_EQ(acceso->lbVersion->text(), QStringLiteral("Versión ") + leeVersion(QStringLiteral("FileVersion")));
    EXPECT_EQ(acceso->lbNombre->text(), QStringLiteral("VENDARO\n\nsoftware punto de venta"));
}

TEST_F(ArranqueTest, SwitchesReadExactly)
{
    struct Caso {
        QByteArray ajustes;
        bool teclado, pdv, arrastre;
        int sucursal, area;
    };
    // Only 0 and 1 change a switch: 'no', 'si' and 'S' leave the defaults, so the keyboard stays
    // on and the others stay off. Empty or blank ids read as 0, the spaces around ' 7 ' are
    // trimmed, and 2147483647 is the largest id accepted.
    const Caso casos[] = {
        {"teclado_pantalla=0\nid_sucursal=1\narea_trabajo=2\nmover_pantalla=1\noperacion_pdv=1\n", false, true, true,
         1, 2},
        {"teclado_pantalla=no\nid_sucursal=\narea_trabajo= \nmover_pantalla=si\noperacion_pdv=S\n", true, false,
         false, 0, 0},
        {"id_sucursal= 7 \narea_trabajo=2147483647\n", true, false, false, 7, 2147483647},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.ajustes.toStdString());
        archivoAjustes("[Vendaro]\nruta=" + ruta().toUtf8() + "\n" + c.ajustes + "[Seguridad]\nruta=" +
                       ruta().toUtf8() + "\n");
        arranca();
        EXPECT_EQ(programa->dm->tecladoPantalla, c.teclado);
        EXPECT_EQ(programa->dm->estado.operacionPdv, c.pdv);
        EXPECT_EQ(padre->arrastrable(), c.arrastre);
        EXPECT_EQ(programa->dm->idSucursal, c.sucursal);
        EXPECT_EQ(programa->dm->idArea, c.area);
        // The program is destroyed and procesaEventos runs before the next case rewrites the file
        // and starts again.
        programa.reset();
        procesaEventos();
    }
}

TEST_F(ArranqueTest, MissingKeyOrWrongValueEndsTheProgram)
{
    // An id that is not a whole number of 0 or more names its value, its key
    // and the file.
    const QString archivo = files.dir + QStringLiteral("config/Lumtra/BDD.conf");
    auto invalido = [&](const QString &valor, const QString &clave) {
        return QStringLiteral("El valor \"%1\" de \"%2\" en la clave \"Vendaro\" del archivo de configuración %3 "
                              "no es válido: debe ser un número entero de 0 a 2147483647.")
            .arg(valor, clave, archivo);
    };
    // A missing Vendaro or Seguridad section means no data. QSettings reads '/x/, /y/' as a list,
    // so ruta is not a text. Letters, a minus sign, a fraction, a 20-digit number and 2147483648,
    // one past the largest int, are all refused.
    const std::pair<QByteArray, QString> casos[] = {
        {"[Seguridad]\nruta=/x/\n", QStringLiteral("No se encontraron datos en el registro del sistema!")},
        {"[Vendaro]\nruta=/x/\n", QStringLiteral("No se encontraron datos en el registro del sistema!")},
        {"[Vendaro]\nruta=/x/, /y/\n[Seguridad]\nruta=/x/\n",
         QStringLiteral("El valor \"ruta\" de la clave \"Vendaro\" del registro del sistema no es un texto.")},
        {"[Vendaro]\nid_sucursal=abc\n[Seguridad]\nruta=/x/\n", invalido("abc", "id_sucursal")},
        {"[Vendaro]\nid_sucursal=-5\n[Seguridad]\nruta=/x/\n", invalido("-5", "id_sucursal")},
        {"[Vendaro]\nid_sucursal=1.5\n[Seguridad]\nruta=/x/\n", invalido("1.5", "id_sucursal")},
        {"[Vendaro]\narea_trabajo=99999999999999999999\n[Seguridad]\nruta=/x/\n",
         invalido("99999999999999999999", "area_trabajo")},
        {"[Vendaro]\narea_trabajo=2147483648\n[Seguridad]\nruta=/x/\n", invalido("2147483648", "area_trabajo")},
    };
    for (const auto &[ajustes, mensaje] : casos) {
        SCOPED_TRACE(ajustes.toStdString());
        archivoAjustes(ajustes);
        arranca();
        // Each case shows exactly one error message with teclas set, closes the frame and never
        // creates the sign-in window.
        EXPECT_EQ(guion->guion().mensajes(), QStringList{mensaje});
        EXPECT_EQ(guion->guion().ultima().tipo, u'E');
        EXPECT_TRUE(guion->guion().ultima().teclas);
        EXPECT_TRUE(padre->cerrado());
        EXPECT_FALSE(padre->acceso());
        programa.reset();
        procesaEventos();
    }
}

TEST_F(ArranqueTest, WaiterTerminalWithAnOpenDayLoadsIt)
{
    // With both cut flags at 0 the day is open, so the waiter terminal loads its date, shift and
    // cashier.
    sucursal(0, 0);
    testdb::writeSettings(files, {{QStringLiteral("terminal_meseros"), QStringLiteral("1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("nombre_terminal"), QStringLiteral("T1")}});
    arranca();
    Tdm &d = *programa->dm;
    EXPECT_TRUE(guion->guion().mensajes().isEmpty()) << guion->guion().mensajes().join(',').toStdString();
    // terminal_meseros=1 makes this a waiter terminal rather than a cashier one.
    EXPECT_FALSE(d.terminalCaja);
    EXPECT_EQ(d.idCajero, idUsuario(kCajero.nombre));
    EXPECT_EQ(d.nombreCajero, QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(d.nombreSucursal, QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(d.fechaOperacion.date(), QDate(2026, 3, 10));
    EXPECT_EQ(d.turno, 2);
    EXPECT_EQ(d.nombreTurno, QStringLiteral("Vespertino"));
    EXPECT_EQ(d.idCarta, 1);
    EXPECT_EQ(d.tiempoEsperaTM, 5);
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("TERMINAL DE MESERO"));
    // A waiter terminal hides both pay buttons.
    EXPECT_TRUE(padre->boton(QStringLiteral("fbtnPagar"))->isHidden());
    EXPECT_TRUE(padre->boton(QStringLiteral("fbtnPagarOp"))->isHidden());
    TfmAcceso *acceso = padre->acceso();
    ASSERT_TRUE(acceso);
    EXPECT_TRUE(acceso->isVisible());
    // The start flag is off, so signing in checks 1101 rather than 1001, and the close button is
    // hidden.
    EXPECT_FALSE(acceso->logica().banderaInicio());
    EXPECT_TRUE(acceso->fbtnCerrar->isHidden());
    EXPECT_EQ(acceso->lbNombre->text(), QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("inicia TERMINAL DE MESERO - ok")});
}

TEST_F(ArranqueTest, WaiterTerminalWithTheDayCutSignsInLikeACashier)
{
    // With both cut flags at 1 the day is cut, so the waiter terminal signs in like a cashier:
    // start flag on, the generic title and no cashier loaded.
    sucursal(1, 1);
    testdb::writeSettings(files, {{QStringLiteral("terminal_meseros"), QStringLiteral("1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")}});
    arranca();
    TfmAcceso *acceso = padre->acceso();
    ASSERT_TRUE(acceso);
    EXPECT_TRUE(acceso->logica().banderaInicio());
    EXPECT_FALSE(acceso->fbtnCerrar->isHidden());
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("Vendaro"));
    EXPECT_EQ(programa->dm->idCajero, 0);
}

} // namespace vendaro
