// Start of operations: the fields by the branch's cut flags, the checks of
// "Iniciar", the opening through SP_INI_FIN and the way on.
#include "tests/shell/app/Ayuda.h"
#include "platform/Clock.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/InicioOperaciones.h"

#include <chrono>
#include <thread>

namespace vendaro {

namespace {
// The fixed operating day. SetUp sets the platform clock to 9:30 on it, so "today" in the code
// under test is always this date.
const QDate kHoy(2026, 3, 10);
}

// Fixture that signs in as the demo cashier on branch 1 and builds an InicioOperaciones over the
// data module, the question double and the frame double. Tests reshape branch 1 through the
// helpers, then call alMostrar and iniciar.
class InicioTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        plat::Clock::set(QDateTime(kHoy, QTime(9, 30)));
        conectaDm();
        dm->idSucursal = 1;
        dm->idUsuario = idUsuario(kCajero.nombre);
        dm->idPerfil = kCajero.perfil;
        dm->nombreUsuario = QStringLiteral("CAJERO DE DEMOSTRACIÓN");
        inicio = std::make_unique<InicioOperaciones>(*dm, *preguntas, *marco);
    }
    void TearDown() override
    {
        // The screen logic holds references to the data module and the doubles, so it is destroyed
        // before the base TearDown tears those down.
        inicio.reset();
        FrenteBase::TearDown();
    }

    // The state of branch 1.
    void sucursal(int corteCaja, int corteTurno, const QDate &fecha, int turno, int cajero = 0)
    {
        // Both cut flags at 1 make the screen open a new day with every field editable. Both at 0
        // is a running day that is taken over. The cashier defaults to 0.
        ejecuta(QStringLiteral("update t_sucursales set corte_caja = :cc, corte_turno = :ct, fecha_operacion = :f, "
                               "turno_operacion = :t, id_cajero = :caj where id_sucursal = 1"),
                {{"cc", corteCaja}, {"ct", corteTurno}, {"f", fecha}, {"t", turno}, {"caj", cajero}});
    }
    QVariant columna(const QString &nombre)
    {
        // The column name is pasted into the statement text rather than bound, so callers pass
        // only fixed column names.
        return valor(QStringLiteral("select %1 from t_sucursales where id_sucursal = 1").arg(nombre));
    }
    void cuenta(int sucursal, int folio, const QDate &fecha, int turno, bool historia = false)
    {
        // With historia set, the check goes into t_cuentas_enc_h, whose dates count as already
        // worked. Otherwise it goes into the open-check table, whose turns count as worked.
        ejecuta(QStringLiteral("insert into %1 (id_sucursal, folio, fecha, turno, estado_actual, id_area) "
                               "values (:s, :f, :fecha, :t, 'P', 1)")
                    .arg(historia ? QStringLiteral("t_cuentas_enc_h") : QStringLiteral("t_cuentas_enc")),
                {{"s", sucursal}, {"f", folio}, {"fecha", fecha}, {"t", turno}});
    }
    void otraSucursal(int corte)
    {
        // Branch 2 gets both cut flags set to corte. Tests put the terminal on branch 2 to show
        // that the checks use the branch chosen on the screen.
        ejecuta(QStringLiteral("insert into t_sucursales (id_sucursal, descripcion, fecha_operacion, turno_operacion, "
                               "corte_caja, corte_turno, id_cajero, id_carta_uso, id_datos_generales) "
                               "values (2, 'SUCURSAL NORTE', :f, 1, :c, :c, 0, 0, 1)"),
                {{"f", kHoy}, {"c", corte}});
    }

    std::unique_ptr<InicioOperaciones> inicio;
};

TEST_F(InicioTest, DayCutOpensTheDayAndLeadsToOpenChecks)
{
    // Both flags at 1 with yesterday on turn 2: the screen offers yesterday's date, turn index 1
    // and the signed-in user as cashier.
    sucursal(1, 1, kHoy.addDays(-1), 2);
    // Both counters should be copied into dm->estado as soon as alMostrar runs.
    ejecuta(QStringLiteral("update t_sucursales set suc_mov_vta = 7, suc_mov_dev = 9 where id_sucursal = 1"));
    inicio->alMostrar();
    EXPECT_FALSE(marco->menuVisible);
    EXPECT_TRUE(dm->mdLogo.empty());
    EXPECT_EQ(inicio->textoSucursal(), QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_TRUE(inicio->fechaHabilitada && inicio->turnoHabilitado && inicio->cajeroHabilitado &&
                inicio->cartaHabilitada);
    EXPECT_EQ(inicio->fecha, kHoy.addDays(-1));
    EXPECT_EQ(inicio->turno, 1);
    EXPECT_EQ(inicio->cajero, dm->idUsuario); // the user who signed in
    EXPECT_EQ(inicio->textoCarta(), QStringLiteral("CARTA GENERAL"));
    EXPECT_EQ(dm->estado.movtoVenta, 7);
    EXPECT_EQ(dm->estado.movtoDevolucion, 9);
    // The waiter profile (PERFIL_MESERO) is not offered as cashier.
    for (const auto &c : inicio->cajeros)
        EXPECT_NE(c.clave, idUsuario(kMesero.nombre));
    // Four entries: the administrators and cashiers, each listed once by name and once by number.
    // The waiter is left out.
    EXPECT_EQ(inicio->cajeros.size(), 4u); // the administrators and cashiers, by name and by number

    // inicio->turno is a zero-based index, with -1 meaning none. Index 0 opens turn 1, as the
    // turno_operacion check below shows.
    inicio->fecha = kHoy;
    inicio->turno = 0;
    // The result is Cambio with no message shown. The frame goes to screen 1, with the title
    // "branch - CAJA" and one log line.
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(marco->pantallas, std::vector<int>{1});
    EXPECT_EQ(marco->titulo, QStringLiteral("SUCURSAL CENTRO - CAJA"));
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("inicia CAJA - ok")});

    // The day was opened through SP_INI_FIN and committed.
    EXPECT_EQ(columna(QStringLiteral("fecha_operacion")).toDate(), kHoy);
    EXPECT_EQ(columna(QStringLiteral("turno_operacion")).toInt(), 1);
    // Opening clears both cut flags and writes the chosen cashier. The transaction is committed
    // and no longer active.
    EXPECT_EQ(columna(QStringLiteral("corte_caja")).toInt(), 0);
    EXPECT_EQ(columna(QStringLiteral("corte_turno")).toInt(), 0);
    EXPECT_EQ(columna(QStringLiteral("id_cajero")).toInt(), dm->idUsuario);
    EXPECT_FALSE(dm->trCaptura.active());

    // The working context of the day.
    EXPECT_EQ(dm->idSucursal, 1);
    EXPECT_EQ(dm->nombreSucursal, QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(dm->fechaOperacion.date(), kHoy);
    EXPECT_EQ(dm->turno, 1);
    EXPECT_EQ(dm->nombreTurno, QStringLiteral("Matutino"));
    EXPECT_TRUE(dm->terminalCaja);
    EXPECT_EQ(dm->idCajero, dm->idUsuario);
    EXPECT_EQ(dm->nombreCajero, QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(dm->idCarta, 1);
    EXPECT_EQ(dm->idArea, 1); // the first area, since the terminal had none
    EXPECT_EQ(dm->idFolios, 1); // the demo branch invoices with its folio range (FACTURAS_CBB)
    EXPECT_EQ(dm->tiempoEsperaTM, 5);
    ASSERT_EQ(dm->mdLogo.size(), 1u);
    EXPECT_EQ(dm->mdLogo.front().nombre, QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(dm->mdLogo.front().id, 1);
    EXPECT_FALSE(dm->trConsultas.active());
    EXPECT_FALSE(dm->trSeg.active());
}

TEST_F(InicioTest, RunningDayIsTakenOverWithoutOpening)
{
    // A running day on turn 2 with the admin as cashier: nothing is editable, and the screen shows
    // turn index 1 and the branch's cashier.
    sucursal(0, 0, kHoy, 2, idUsuario(kAdmin.nombre));
    inicio->alMostrar();
    EXPECT_FALSE(inicio->fechaHabilitada || inicio->turnoHabilitado || inicio->cajeroHabilitado ||
                 inicio->cartaHabilitada);
    EXPECT_EQ(inicio->cajero, idUsuario(kAdmin.nombre)); // the branch's cashier
    EXPECT_EQ(inicio->turno, 1);
    // A change behind the screen's back shows whether SP_INI_FIN runs (it
    // would write the cashier shown).
    ejecuta(QStringLiteral("update t_sucursales set id_cajero = 0 where id_sucursal = 1"));
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_EQ(columna(QStringLiteral("id_cajero")).toInt(), 0);
    // The data module takes the turn and cashier read at alMostrar, so it holds the admin even
    // though the row now says 0.
    EXPECT_EQ(dm->turno, 2);
    EXPECT_EQ(dm->nombreTurno, QStringLiteral("Vespertino"));
    EXPECT_EQ(dm->idCajero, idUsuario(kAdmin.nombre));
    EXPECT_EQ(dm->nombreCajero, QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(marco->pantallas, std::vector<int>{1});
}

TEST_F(InicioTest, ControlBytesInTheBranchNameDoNotReachTheTitleBar)
{
    sucursal(0, 0, kHoy, 1, idUsuario(kAdmin.nombre));
    // The name mixes control bytes into its letters. The title keeps only the printable
    // characters, so "CENTROp0V" is followed by " - CAJA".
    ejecuta(QStringLiteral("update t_sucursales set descripcion = :d where id_sucursal = 1"),
            {{"d", QStringLiteral("CENTRO\x1bp0\x1d" "V\x07")}});
    inicio->alMostrar();
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_EQ(marco->titulo, QStringLiteral("CENTROp0V - CAJA"));
}

// Another terminal cuts or opens the day or the turn while this one shows
// the start screen: the opening, checked in its own write, writes nothing
// (nor is a running day taken over once it changed), says what changed and
// shows the branch as it is now. The other write is
// committed before "Iniciar", or held and committed while the opening waits
// for the branch's row.
TEST_F(InicioTest, AnOpeningAfterAnotherTerminalChangedTheDayWritesNothingAndSaysWhatChanged)
{
    // Each case sets the flags and date the screen first reads, the other terminal's statement,
    // whether that write stays uncommitted while iniciar runs, and the message expected before the
    // common ending.
    struct Caso {
        const char *nombre;
        int corteCaja, corteTurno; // what the screen shows (day 9 or 10, turn 2)
        QDate fecha;
        const char *otra;          // what the other terminal writes meanwhile
        bool retenida;             // held uncommitted while "Iniciar" waits for it
        const char *mensaje;
    };
    // The common ending of every expected message. The "\r" separates its two lines.
    const QString fin = QStringLiteral(" mientras se mostraba esta pantalla!\rNo se abrió el día ni el turno: revise "
                                       "los datos e inicie de nuevo.");
    const Caso casos[] = {
        {"the day was opened", 1, 1, kHoy.addDays(-1),
         "update t_sucursales set corte_caja = 0, corte_turno = 0, fecha_operacion = '2026-03-10', "
         "turno_operacion = 1, id_cajero = 0 where id_sucursal = 1",
         false, "Otra terminal abrió el día 10/03/2026, turno 1,"},
        {"the day was cut", 0, 1, kHoy,
         "update t_sucursales set corte_caja = 1 where id_sucursal = 1", false,
         "Otra terminal hizo el corte de caja del día 10/03/2026"},
        {"the turn was opened", 0, 1, kHoy,
         "update t_sucursales set corte_turno = 0, turno_operacion = 3, id_cajero = 0 where id_sucursal = 1", false,
         "Otra terminal abrió el turno 3 del día 10/03/2026"},
        {"the day cut held while the opening waits", 0, 1, kHoy,
         "update t_sucursales set corte_caja = 1 where id_sucursal = 1", true,
         "Otra terminal hizo el corte de caja del día 10/03/2026"},
        {"the day was opened and cut, reading as before but for the number of cuts", 1, 1, kHoy,
         "update t_sucursales set folio_cortes = coalesce(folio_cortes, 0) + 1 where id_sucursal = 1", false,
         "Otra terminal abrió el día 10/03/2026 y le hizo el corte de caja"},
        {"the running day was cut", 0, 0, kHoy,
         "update t_sucursales set corte_caja = 1, corte_turno = 1, folio_cortes = coalesce(folio_cortes, 0) + 1 "
         "where id_sucursal = 1",
         false, "Otra terminal hizo el corte de caja del día 10/03/2026"},
        {"the opening held while this one waits", 1, 1, kHoy.addDays(-1),
         "update t_sucursales set corte_caja = 0, corte_turno = 0, fecha_operacion = '2026-03-10', "
         "turno_operacion = 1, id_cajero = 0 where id_sucursal = 1",
         true, "Otra terminal abrió el día 10/03/2026, turno 1,"},
    };
    fb::Database otra(QStringLiteral("dbOtra"));
    testdb::configure(otra, files.main);
    otra.connect();
    fb::Transaction tr(otra, QStringLiteral("trOtra"), 5);
    // Warnings are accepted automatically, so iniciar runs through to its own result instead of
    // stopping at a question.
    preguntas->guion().setAceptaAvisos(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case resets branch 1 to its starting state on turn 2 and builds a new screen, so
        // alMostrar reads that state before the other terminal writes.
        sucursal(c.corteCaja, c.corteTurno, c.fecha, 2);
        inicio = std::make_unique<InicioOperaciones>(*dm, *preguntas, *marco);
        inicio->alMostrar();
        // The same cashier, date and turn are chosen in every case, so only the other terminal's
        // write differs between them.
        inicio->cajero = dm->idUsuario;
        inicio->fecha = kHoy;
        inicio->turno = 2;
        // The log length is taken here, so only the lines this case adds are compared.
        const int lineas = bitacora().size();
        tr.start();
        fb::exec(tr, QString::fromLatin1(c.otra));
        // A held write is committed by a thread after 1.5 s, while iniciar waits for the branch's
        // row. Otherwise it is committed at once, before iniciar. Joining afterwards keeps tr from
        // being used by two threads when the next case starts.
        std::thread confirma;
        if (c.retenida)
            confirma = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                tr.commit();
            });
        else
            tr.commit();
        // id_cajero is read before iniciar, so the comparison after it shows that iniciar wrote no
        // cashier.
        const QVariant cajero = columna(QStringLiteral("id_cajero"));
        InicioOperaciones::Resultado r{};
        // protege reports a thrown error as a message and returns false. The ASSERT then prints
        // that message and stops the test.
        const bool sinError = protege(*preguntas, [&] { r = inicio->iniciar(); });
        if (confirma.joinable())
            confirma.join();
        ASSERT_TRUE(sinError) << mensajes().last().toStdString();
        EXPECT_EQ(r, InicioOperaciones::Resultado::Detenido);
        EXPECT_EQ(mensajes().last(), QString::fromUtf8(c.mensaje) + fin);
        EXPECT_EQ(bitacora().mid(lineas),
                  QStringList{QStringLiteral("inicio de operaciones: la sucursal cambió en otra terminal - error")});
        // Nothing was written over the other terminal's day.
        EXPECT_EQ(columna(QStringLiteral("id_cajero")), cajero);
        EXPECT_TRUE(marco->pantallas.empty());
        EXPECT_FALSE(dm->trCaptura.active());
        // The screen shows the branch as it is now.
        EXPECT_EQ(inicio->fechaHabilitada, columna(QStringLiteral("corte_caja")).toInt() == 1);
    }
}

TEST_F(InicioTest, TurnCutRefusesATurnAlreadyWorked)
{
    // The day is running and the turn is cut, and a check already exists in branch 1 on turn 1
    // today, so turn 1 counts as worked.
    sucursal(0, 1, kHoy, 1);
    cuenta(1, 1, kHoy, 1);
    // The terminal held another branch (with its day running): the check
    // must look at branch 1, the one chosen on the screen.
    otraSucursal(0);
    dm->idSucursal = 2;
    inicio->alMostrar();
    // alMostrar loaded branch 2, and cambiaSucursal switches the screen to branch 1. Its day is
    // not cut, so the date is locked, but its turn is.
    inicio->cambiaSucursal(1);
    inicio->cajero = dm->idUsuario;
    EXPECT_FALSE(inicio->fechaHabilitada);
    EXPECT_TRUE(inicio->turnoHabilitado);
    preguntas->guion().setAceptaAvisos(true);
    inicio->turno = 0;
    // Index 0 is turn 1, the worked one, so iniciar returns FocoTurno and leaves dm on branch 2.
    // Index 1 then opens turn 2 and moves dm to branch 1.
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::FocoTurno);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Ya se trabajó con ese turno de operación!")});
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_EQ(dm->idSucursal, 2); // the screen is unchanged

    inicio->turno = 1;
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_EQ(columna(QStringLiteral("turno_operacion")).toInt(), 2);
    EXPECT_EQ(columna(QStringLiteral("corte_turno")).toInt(), 0);
    EXPECT_EQ(dm->idSucursal, 1);
}

TEST_F(InicioTest, DateAlreadyInHistoryOfTheChosenBranchIsRefused)
{
    sucursal(1, 1, kHoy, 1);
    otraSucursal(1);
    // Branch 1 has history on kHoy, which blocks that date. Branch 2 has history on the next day,
    // which must not block branch 1.
    cuenta(1, 10, kHoy, 1, true);
    cuenta(2, 11, kHoy.addDays(1), 1, true);
    dm->idSucursal = 2;
    inicio->alMostrar();
    inicio->cambiaSucursal(1);
    preguntas->guion().setAceptaAvisos(true);
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::FocoFecha);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Ya se trabajó con esa fecha de operación!")});
    EXPECT_FALSE(dm->trFlash.active());

    // Another branch's history does not block branch 1.
    inicio->fecha = kHoy.addDays(1);
    // The next day is not today, so the date question appears, and 'S' lets the opening go on.
    preguntas->guion().respondeMensaje(u'S');
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_EQ(columna(QStringLiteral("fecha_operacion")).toDate(), kHoy.addDays(1));
}

TEST_F(InicioTest, DateOtherThanTodayAsksFirst)
{
    const QString pregunta = QStringLiteral("La fecha de operación seleccionada no corresponde a la fecha actual del "
                                            "sistema.\rDesea continuar?");
    sucursal(1, 1, kHoy, 1);
    inicio->alMostrar();
    inicio->fecha = kHoy.addDays(1);
    // 'N' to the date question returns FocoFecha, writes nothing and changes no screen.
    preguntas->guion().respondeMensaje(u'N');
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::FocoFecha);
    EXPECT_EQ(columna(QStringLiteral("fecha_operacion")).toDate(), kHoy);
    EXPECT_TRUE(marco->pantallas.empty());

    // Escape goes on as "Si" does.
    preguntas->guion().respondeMensaje(u'X');
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    // The question was shown once for 'N' and once for 'X'. The opening went through on the second
    // one, writing the next day to the branch and to dm.
    EXPECT_EQ(mensajes(), (QStringList{pregunta, pregunta}));
    EXPECT_EQ(preguntas->guion().ultima().tipo, u'C');
    EXPECT_EQ(columna(QStringLiteral("fecha_operacion")).toDate(), kHoy.addDays(1));
    EXPECT_EQ(dm->fechaOperacion.date(), kHoy.addDays(1));
}

TEST_F(InicioTest, EmptyFieldsStopIniciar)
{
    sucursal(1, 1, kHoy, 1);
    struct Caso {
        // vacia clears or spoils one field after alMostrar has filled them all. mensaje is the
        // refusal expected for it.
        std::function<void(InicioOperaciones &)> vacia;
        QString mensaje;
    };
    const Caso casos[] = {
        {[](InicioOperaciones &i) { i.sucursal.reset(); }, QStringLiteral("Debe seleccionar la sucursal!")},
        {[](InicioOperaciones &i) { i.turno = -1; }, QStringLiteral("Debe seleccionar el turno de operación!")},
        {[](InicioOperaciones &i) { i.carta.reset(); }, QStringLiteral("No ha seleccionado una carta!")},
        {[](InicioOperaciones &i) { i.cajero.reset(); }, QStringLiteral("No ha seleccionado el cajero!")},
        // A cashier that is not in the list (the waiter) shows no text.
        {[&](InicioOperaciones &i) { i.cajero = idUsuario(kMesero.nombre); },
         QStringLiteral("No ha seleccionado el cajero!")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.mensaje.toStdString());
        inicio->alMostrar();
        c.vacia(*inicio);
        // The scripted answer and the type recorded for the message are both 'A'.
        preguntas->guion().respondeMensaje(u'A');
        EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Detenido);
        EXPECT_EQ(mensajes().last(), c.mensaje);
        EXPECT_EQ(preguntas->guion().ultima().tipo, u'A');
    }
    // None of the five cases opened anything: no screen was shown and the day's cut flag is still
    // 1.
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_EQ(columna(QStringLiteral("corte_caja")).toInt(), 1);
}

TEST_F(InicioTest, ModifCajeroZeroKeepsTheCashierFixed)
{
    sucursal(1, 1, kHoy, 1);
    // MODIF_CAJERO "0" on branch 1 locks the cashier even on a cut day, while the date and menu
    // stay editable.
    parametro(1, QStringLiteral("MODIF_CAJERO"), QStringLiteral("0"));
    inicio->alMostrar();
    EXPECT_TRUE(inicio->fechaHabilitada);
    EXPECT_FALSE(inicio->cajeroHabilitado);
    EXPECT_TRUE(inicio->cartaHabilitada);
}

TEST_F(InicioTest, CounterSalesHidesTheMenuAndLeadsToScreen5)
{
    sucursal(1, 1, kHoy, 1);
    // A counter-sales branch without menus: the hidden menu field must not
    // stop "Iniciar".
    ejecuta(QStringLiteral("delete from t_catalogos where id_catalogo = 8"));
    ejecuta(QStringLiteral("update t_sucursales set id_carta_uso = 0 where id_sucursal = 1"));
    dm->estado.operacionPdv = true;
    inicio->alMostrar();
    EXPECT_FALSE(inicio->cartaVisible);
    EXPECT_FALSE(inicio->terminalVisible);
    EXPECT_FALSE(inicio->carta.has_value());
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_TRUE(mensajes().isEmpty());
    // Counter sales leads to screen 5, logs "CAJA PDV" and leaves idCarta at 0.
    EXPECT_EQ(marco->pantallas, std::vector<int>{5});
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("inicia CAJA PDV - ok")});
    EXPECT_EQ(dm->idCarta, 0);
}

TEST_F(InicioTest, WaiterTerminalGoesBackToSignIn)
{
    sucursal(0, 0, kHoy, 1, idUsuario(kCajero.nombre));
    inicio->alMostrar();
    // On a running day, terminalMesero makes the terminal no cashier's. The frame is marked as a
    // waiter's and goes to screen 2.
    inicio->terminalMesero = true;
    EXPECT_EQ(inicio->iniciar(), InicioOperaciones::Resultado::Cambio);
    EXPECT_FALSE(dm->terminalCaja);
    EXPECT_TRUE(marco->mesero);
    EXPECT_EQ(marco->pantallas, std::vector<int>{2});
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("inicia TERMINAL DE MESERO - ok")});
}

} // namespace vendaro
