// Start-up of the front against the per-PC settings and a real demo database.
#include "pos/shell/data/Arranque.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>

namespace vendaro {

namespace {

// Stands in for the start-up window. Each override records what Arranque asked of it, so tests can
// check the calls, the last message and the flags. arrastrable starts true so that a call to
// fijaArrastre(false) shows.
struct VentanaFalsa : VentanaArranque {
    QStringList llamadas;
    QString mensaje;
    bool inicio = false, mesero = false, cerrarOculto = false, cerrado = false, arrastrable = true;
    QString version;
    void muestraMenuPrincipal() override { llamadas << "menu"; }
    void fijaArrastre(bool a) override { arrastrable = a; }
    QChar muestraMensaje(QChar tipo, const QString &texto, bool) override
    {
        // The type and text are kept as one string, such as E:..., and every question gets the
        // answer 'A'.
        mensaje = QString(tipo) + ":" + texto;
        return u'A';
    }
    void cierraPrograma() override { cerrado = true; }
    void creaAcceso() override { llamadas << "acceso"; }
    void fijaBanderaInicio(bool i) override { inicio = i; }
    void modoMesero() override { mesero = true; }
    void ocultaCerrarAcceso() override { cerrarOculto = true; }
    void muestraAcceso(const QString &v) override { version = v; }
};

class StartUp : public ::testing::Test {
protected:
    // Each test starts from a fresh copy of the demo databases, with the data module pointed at
    // its folder. soloRutas writes the per-PC settings before Arranque runs.
    void SetUp() override
    {
        files = testdb::freshCopy();
        dm.fijaCarpetaTrabajo(files.dir);
    }
    // Settings with only the database folders: everything else absent.
    void soloRutas(const QMap<QString, QString> &extra = {}) { testdb::writeSettings(files, extra); }
    testdb::Files files;
    Tdm dm;
    VentanaFalsa v;
};

TEST_F(StartUp, AbsentValuesGiveACashierTerminalWithKeyboards)
{
    // With only the database folders set, start-up succeeds as a cashier terminal: the start flag
    // is set, waiter mode is off, the window can't be dragged, the keyboard is on, the ids are
    // zero and there is no printing place.
    soloRutas();
    Arranque a(dm, v);
    ASSERT_TRUE(a.ejecuta("1.0.0"));
    EXPECT_TRUE(v.inicio);
    EXPECT_FALSE(v.mesero);
    EXPECT_FALSE(v.arrastrable);
    EXPECT_TRUE(dm.tecladoPantalla);
    EXPECT_EQ(dm.idSucursal, 0);
    EXPECT_EQ(dm.idArea, 0);
    EXPECT_EQ(dm.lugarImpresion, "");
    EXPECT_EQ(v.version, "Versión 1.0.0");
    EXPECT_FALSE(dm.dbBDD_VD.connected()) << "a cashier terminal connects at sign-in";
    // Both database paths are formed from the copied folder.
    EXPECT_EQ(dm.dbBDD_VD.path(), files.dir + "BDD_VD.FDB");
    EXPECT_EQ(dm.dbBDD_SEG.path(), files.dir + "BDD_SEG.FDB");
    // The logo list holds one default entry with id -1.
    ASSERT_EQ(dm.mdLogo.size(), 1u);
    EXPECT_EQ(dm.mdLogo[0].id, -1);
    EXPECT_EQ(dm.mdLogo[0].nombre, "VENDARO\r\n\r\nsoftware punto de venta");
    // The printer control strings, the zero byte included.
    EXPECT_EQ(dm.escCorte, QByteArray("\x1b\x69", 2));
    EXPECT_EQ(dm.escCajon, QByteArray("\x1bp0dd", 5));
    EXPECT_EQ(dm.escNormal, QByteArray("\x1b\x21\x00", 3));
    EXPECT_EQ(dm.escDobleAlto, QByteArray("\x1b\x21\x10", 3));
}

TEST_F(StartUp, SwitchesAreComparedExactly)
{
    struct Caso {
        QString teclado;
        bool encendido;
    };
    // Only the exact text 0 turns the keyboard off, while no, 1 and empty leave it on. In every
    // round an empty id_sucursal gives 0, mover_pantalla 1 keeps the window draggable, and the
    // printing place is upper-cased.
    for (const Caso &c : {Caso{"0", false}, Caso{"no", true}, Caso{"1", true}, Caso{"", true}}) {
        soloRutas({{"teclado_pantalla", c.teclado}, {"id_sucursal", ""}, {"mover_pantalla", "1"},
                   {"lugar_impresion", "cocina"}});
        // A fresh data module and window per round, so nothing carries over from the previous
        // settings.
        Tdm local;
        VentanaFalsa vf;
        ASSERT_TRUE(Arranque(local, vf).ejecuta("1"));
        EXPECT_EQ(local.tecladoPantalla, c.encendido) << c.teclado.toStdString();
        EXPECT_EQ(local.idSucursal, 0);
        EXPECT_TRUE(vf.arrastrable);
        EXPECT_EQ(local.lugarImpresion, "COCINA");
    }
}

TEST_F(StartUp, AMissingKeyEndsTheProgram)
{
    // Removing either group, Vendaro or Seguridad, makes start-up return false, show the registry
    // error and close the program.
    for (const char *grupo : {"Vendaro", "Seguridad"}) {
        soloRutas();
        {
            // The settings object lives in its own scope, so the removal is written out by its
            // destructor before Arranque reads the settings.
            QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumtra", "BDD");
            s.remove(grupo);
        }
        VentanaFalsa vf;
        Tdm local;
        EXPECT_FALSE(Arranque(local, vf).ejecuta("1"));
        EXPECT_EQ(vf.mensaje, "E:No se encontraron datos en el registro del sistema!");
        EXPECT_TRUE(vf.cerrado);
    }
}

TEST_F(StartUp, AValueOfTheWrongTypeStopsWithAClearMessage)
{
    soloRutas();
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumtra", "BDD");
        // A string list where a folder is expected stops start-up with an E: message that names
        // the key ruta, and the program closes.
        s.setValue("Vendaro/ruta", QStringList{"a", "b"});
    }
    EXPECT_FALSE(Arranque(dm, v).ejecuta("1"));
    EXPECT_TRUE(v.mensaje.startsWith("E:")) << v.mensaje.toStdString();
    EXPECT_TRUE(v.mensaje.contains("ruta"));
    EXPECT_TRUE(v.cerrado);
}

TEST_F(StartUp, WaiterTerminalWithAClosedDayShowsTheStartPath)
{
    // The demo data has no open day on the branch, so this waiter terminal follows the normal
    // start path and keeps the sign-in close button.
    soloRutas({{"terminal_meseros", "1"}, {"id_sucursal", "1"}});
    ASSERT_TRUE(Arranque(dm, v).ejecuta("1"));
    EXPECT_TRUE(v.inicio);
    EXPECT_FALSE(v.mesero);
    EXPECT_FALSE(v.cerrarOculto);
}

TEST_F(StartUp, WaiterTerminalLoadsTheOpenDayFromTheBranch)
{
    {
        fb::Database db;
        testdb::configure(db, files.main);
        db.connect();
        fb::Transaction tr(db);
        // Opens a day on branch 1 (date, shift 2, no cuts, cashier 2, menu 1) through a separate
        // connection. It is committed before Arranque reads it.
        fb::exec(tr, "update t_sucursales set fecha_operacion = '2026-03-02', turno_operacion = 2, corte_caja = 0, "
                     "corte_turno = 0, id_cajero = 2, id_carta_uso = 1 where id_sucursal = 1");
        tr.commit();
    }
    soloRutas({{"terminal_meseros", "1"}, {"id_sucursal", "1"}, {"nombre_terminal", "MESA1"}});
    ASSERT_TRUE(Arranque(dm, v).ejecuta("1"));
    // The start path is skipped for waiter mode, and the close button is hidden. The data module
    // takes the branch's cashier, date, shift (2 reads as Vespertino) and menu, and leaves no
    // query or security transaction running.
    EXPECT_FALSE(v.inicio);
    EXPECT_TRUE(v.mesero);
    EXPECT_TRUE(v.cerrarOculto);
    EXPECT_FALSE(dm.terminalCaja);
    EXPECT_EQ(dm.idCajero, 2);
    EXPECT_FALSE(dm.nombreCajero.isEmpty());
    EXPECT_EQ(dm.fechaOperacion.date(), QDate(2026, 3, 2));
    EXPECT_EQ(dm.turno, 2);
    EXPECT_EQ(dm.nombreTurno, "Vespertino");
    EXPECT_EQ(dm.idCarta, 1);
    EXPECT_GE(dm.tiempoEsperaTM, 1);
    EXPECT_FALSE(dm.trConsultas.active());
    EXPECT_FALSE(dm.trSeg.active());
    // Start-up also writes to the terminal's log, with user 0 and an empty name because no one has
    // signed in yet.
    QFile log(files.dir + "monitorVd_MESA1.LOG");
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linea = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(linea.startsWith("1,MESA1,"));
    EXPECT_TRUE(linea.endsWith(",0,,inicia TERMINAL DE MESERO - ok\r\n")) << linea.toStdString();
}

} // namespace

} // namespace vendaro
