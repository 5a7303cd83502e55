// The cashier screen's logic on a real database: the cuts and their
// refusals, the daily interface file, cash movements, the drawer, the
// launchers with the back office's one-time ticket, the table-name release,
// the report choices; two terminals taking movement folios at once.
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/Boletos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"
#include "tests/cashier/functions/AyudaCaja.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <thread>

namespace vendaro {

// An empty subclass, so every test here gets the CajaBase setup (cashier signed in, spool printer,
// FuncCaja in caja) under one suite name.
class FuncCajaTest : public CajaBase {};

TEST_F(FuncCajaTest, TheDayCutIsRefusedWhileLinesHaveNotReachedTheHeadOffice)
{
    // A sale, a returned line and a return not yet sent.
    for (QChar estado : {u'N', u'D', u'A'}) {
        SCOPED_TRACE(QString(estado).toStdString());
        // The tables are emptied from payments to lines to headers before each state, so every
        // pass starts with exactly the one check that pagada creates.
        ejecuta(QStringLiteral("delete from t_cuentas_fp"));
        ejecuta(QStringLiteral("delete from t_cuentas_det"));
        ejecuta(QStringLiteral("delete from t_cuentas_enc"));
        // The line state is the only thing that changes between passes, and each of N, D and A
        // must block the day cut.
        pagada(1, 1, {{1, 100}}, 0, estado);
        preguntas->guion().setAceptaAvisos(true);
        EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Rechazado);
        EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("Existen productos vendidos que no han afectado el "
                                                                 "inventario,\nVerifique su conexión")));
        // The refused cut moved nothing out of the live lines table: the single line is still
        // there.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det")).toInt(), 1);
        EXPECT_FALSE(marco->cerrado);
    }
}

TEST_F(FuncCajaTest, TheDayCutIsRefusedWhileAChecksOfTheDayIsOpenBlockedOrSaved)
{
    // Headers in states A, B and R all count as open checks. The message ends by listing their
    // tables, here only 1.
    for (const char *estado : {"A", "B", "R"}) {
        SCOPED_TRACE(estado);
        ejecuta(QStringLiteral("delete from t_cuentas_enc"));
        cuenta({.folio = 5, .estado = QString::fromLatin1(estado)});
        EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Rechazado);
        EXPECT_EQ(mensajes().last(),
                  QStringLiteral("Aún existen cuentas abiertas!, deben cerrarse para continuar con el corte de caja!\n"
                                 "Mesas: 1"));
    }
    // All three refusals came before any cut was printed.
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());
}

TEST_F(FuncCajaTest, TheDayCutPrintsATurnThatHasOnlyCashMovements)
{
    // Turn 1 has a paid check of 100. Turn 2 has only a withdrawal of -40, so the cut must still
    // print a report for turn 2.
    pagada(1, 1, {{1, 100}});
    movimiento(1, 2, 3, -40);
    // Both scripted questions are answered Yes. The second is the "Verifique la información!"
    // check, so Yes lets the day close.
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Fin);
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    // One Corte_de_caja print per turn, in name order: the check's turn first, then the
    // movement-only turn.
    ASSERT_EQ(cortes.size(), 2);
    const QByteArray segundo = bytes(cortes[1]);
    EXPECT_TRUE(segundo.contains("Turno:  Vespertino"));
    EXPECT_TRUE(segundo.contains("\n  RETIRO PARCIAL                  -40.00\n"));
    // In the movement-only turn, the cashier's sales column shows 0.00 and the next column shows
    // the -40.00 movement.
    EXPECT_TRUE(segundo.contains("\n  Venta del cajero       0.00     -40.00\n"));
    EXPECT_TRUE(bytes(cortes[0]).contains("Fecha operaci"));
    // A single paper-cut print follows the two reports.
    EXPECT_EQ(impresos(QStringLiteral("Corte_de_papel")).size(), 1);
    EXPECT_TRUE(marco->cerrado);
    // Closing the day moved the one movement into t_mov_caja_h and set the branch's corte_caja
    // flag to 1.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja_h")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 1);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("corte de caja realizado - ok")));
}

TEST_F(FuncCajaTest, ADayWithoutChecksOrMovementsPrintsTheCurrentTurnHeadedFecha)
{
    // The report prints after the first Yes, but the second answer is No, so the cut returns Nada
    // and closes nothing.
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kNo);
    EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Nada);
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 1);
    // With no checks at all, the header shows the "Fecha:" label rather than the operation-date
    // label used on a day with checks.
    EXPECT_TRUE(bytes(cortes[0]).contains("\nFecha: 10/mar/26"));
    EXPECT_TRUE(bytes(cortes[0]).contains("Turno:  Matutino"));
    // "Verifique la información!" answered No: nothing closed.
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_FALSE(marco->cerrado);
}

TEST_F(FuncCajaTest, ADayWithCashMovementsAndNoCheckIsHeadedFecha)
{
    // Two movements in turns 1 and 2 with no check: an inflow of 500 and a withdrawal of -40.
    movimiento(1, 1, 2, 500);
    movimiento(2, 2, 3, -40);
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kNo);
    EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Nada);
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 2); // one per turn of the movements
    for (const QString &c : cortes) {
        SCOPED_TRACE(c.toStdString());
        EXPECT_TRUE(bytes(c).contains("\nFecha: 10/mar/26"));
        // Neither turn's report uses the "Fecha operaci…" label, which appears only when the day
        // has checks.
        EXPECT_FALSE(bytes(c).contains("Fecha operaci"));
    }
    EXPECT_TRUE(bytes(cortes[0]).contains("Turno:  Matutino"));
    EXPECT_TRUE(bytes(cortes[1]).contains("Turno:  Vespertino"));
}

TEST_F(FuncCajaTest, AFailedInterfaceFileStopsTheDayCutBeforeTheDayCloses)
{
    pagada(1, 1, {{1, 100}});
    // The interface file is switched on, and its folder holds a directory under the day's file
    // name, so the file cannot be written there.
    parametro(1, QStringLiteral("ARCHIVO_INTERFAZ"), QStringLiteral("1"));
    const QString carpeta = files.dir + QStringLiteral("interfaz/");
    // A folder holds the file's name: the file cannot be put there.
    ASSERT_TRUE(QDir().mkpath(carpeta + QStringLiteral("venta_20260310.vi")));
    parametro(1, QStringLiteral("RUTA_INTERFAZ"), carpeta);
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    // The failure refuses the whole cut, even though both questions were answered Yes.
    EXPECT_EQ(caja->corteCaja(), FuncCaja::Resultado::Rechazado);
    // The message carries the full path the file was meant to have: the folder plus the day's file
    // name.
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se pudo crear el archivo de interfaz ") + carpeta +
                                     QStringLiteral("venta_20260310.vi\", verifique que la ruta sea válida!"));
    // Nothing closed: the branch is not marked cut, the check is still live, the frame is open and
    // the capture transaction has ended.
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 1);
    EXPECT_FALSE(marco->cerrado);
    EXPECT_FALSE(dm->trCaptura.active());
    // The working note (taking the day, then closing it) is gone before the
    // message shows.
    const QString nota = QStringLiteral("Realizando el corte de caja, espere un momento...");
    EXPECT_EQ(marco->trabajos, (QStringList{nota, QString(), nota, QString()}));
}

TEST_F(FuncCajaTest, TheDayCutWritesTheInterfaceFileWholeOrByArea)
{
    // Two checks of product 6 at 85 each. Folio 1 is in area 1 with quantity 2 (170); folio 2 is
    // moved to area 2 with quantity 1 (85). Folio 1's line also carries option 3.
    pagada(1, 1, {{1, 170}});
    pagada(2, 1, {{1, 85}});
    ejecuta(QStringLiteral("update t_cuentas_enc set id_area = 2 where folio = 2"));
    ejecuta(QStringLiteral("update t_cuentas_det set cantidad = 2, precio = 85 where folio = 1"));
    ejecuta(QStringLiteral("update t_cuentas_det set precio = 85 where folio = 2"));
    ejecuta(QStringLiteral("insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, "
                           "id_opcion, descripcion, con_sin) values (1, 1, 1, 1, 1, 1, 3, 'SIN CEBOLLA, SIN CHILE', 0)"));
    parametro(1, QStringLiteral("ARCHIVO_INTERFAZ"), QStringLiteral("1"));
    struct Caso {
        const char *separa;
        QByteArray esperado;
    };
    // With SEPARA_X_AREAS 0, the two lines of product 6 merge into quantity 3 and amount 255 (170
    // + 85). With 1, each area keeps its own line: 2 for 170, then 1 for 85. The option always
    // follows its line as its own row, with quantity 1, zero price and its id 3 in the last
    // column.
    const Caso casos[] = {
        {"0", "10/03/2026,6,ENCHILADAS VERDES,3,85.00,255.00,1,0,0\r\n"
              "10/03/2026,6,SIN CEBOLLA, SIN CHILE,1,0.00,0.00,1,0,3\r\n"},
        {"1", "10/03/2026,6,ENCHILADAS VERDES,2,85.00,170.00,1,0,0\r\n"
              "10/03/2026,6,SIN CEBOLLA, SIN CHILE,1,0.00,0.00,1,0,3\r\n"
              "10/03/2026,6,ENCHILADAS VERDES,1,85.00,85.00,1,0,0\r\n"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.separa);
        parametro(1, QStringLiteral("SEPARA_X_AREAS"), QString::fromLatin1(c.separa));
        // The file is made before the day closes: read it by answering No
        // is not possible, so each case runs the day cut on a fresh state.
        ejecuta(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1"));
        // The previous case's file is removed so the comparison reads only this case's output.
        QFile::remove(files.dir + QStringLiteral("venta_20260310.vi"));
        preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
        ASSERT_EQ(caja->corteCaja(), FuncCaja::Resultado::Fin);
        // RUTA_INTERFAZ is not set, so the file lands in the program folder, which SetUp set to
        // files.dir.
        EXPECT_EQ(bytes(files.dir + QStringLiteral("venta_20260310.vi")), c.esperado);
        // Back to live for the next case.
        for (const char *t : {"t_cuentas_enc", "t_cuentas_det", "t_cuentas_det_op", "t_cuentas_fp"}) {
            const QString tabla = QString::fromLatin1(t);
            // Rows are copied back from each _h history table and the history is emptied, so the
            // next case cuts the same live checks again.
            ejecuta(QStringLiteral("insert into ") + tabla + QStringLiteral(" select * from ") + tabla +
                    QStringLiteral("_h"));
            ejecuta(QStringLiteral("delete from ") + tabla + QStringLiteral("_h"));
        }
    }
}

TEST_F(FuncCajaTest, ATurnCutAsksAboutOpenChecksAndClosesTheTurn)
{
    // Folio 9 is an open check. Folio 1 is paid with two payments (100 and 50) and a tip of 10.
    cuenta({.folio = 9, .estado = QStringLiteral("A")});
    pagada(1, 1, {{1, 100}, {2, 50}}, 10);
    // Answering No to the open-checks question ends with Nada and prints nothing.
    preguntas->guion().respondeMensaje(respuesta::kNo);
    EXPECT_EQ(caja->corteTurno(), FuncCaja::Resultado::Nada);
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("Aún existen cuentas abiertas!, se asignarán al siguiente "
                                                             "cajero al iniciar el turno. \nDesea continuar")));
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());

    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(caja->corteTurno(), FuncCaja::Resultado::Fin);
    EXPECT_EQ(mensajes().last(), QStringLiteral("El corte de turno se ha realizado correctamente!"));
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_TRUE(bytes(cortes[0]).contains("Tipo:   Corte de turno"));
    // The tip is printed as a deduction of -10.00.
    EXPECT_TRUE(bytes(cortes[0]).contains("PROPINAS                          -10.00"));
    EXPECT_EQ(valor(QStringLiteral("select corte_turno from t_sucursales where id_sucursal = 1")).toInt(), 1);
    // Both checks, the open one included, remain in the live table after the turn cut.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 2);
    EXPECT_TRUE(marco->cerrado);
    // The closing showed that it was working, and the note went before the
    // final message; the paper cut came after the printer's pause.
    EXPECT_EQ(marco->trabajos,
              (QStringList{QStringLiteral("Realizando el corte de turno, espere un momento..."), QString()}));
    // Exactly one pause of 250 was recorded, between the report and the paper cut.
    EXPECT_EQ(pausas(), std::vector<int>{250});
}

TEST_F(FuncCajaTest, ADayCutMeetingAnotherTerminalsLockShowsItIsWorkingAndEndsWithTheLockMessage)
{
    pagada(1, 1, {{1, 100}});
    // Another terminal holds the paid check (changing its payment methods).
    auto t2 = segunda(true);
    t2->dm->trCaptura.start();
    fb::exec(t2->dm->trCaptura, QStringLiteral("update t_cuentas_enc set folio = folio where id_sucursal = 1 and folio = 1"));
    // A lock timeout of 2 keeps the wait short. The elapsed-time check below allows 2000 ms for it
    // plus 8000 ms of margin.
    dm->trCaptura.setLockTimeout(2);
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);

    QElapsedTimer reloj;
    reloj.start();
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    // protege returns false because the cut ends on the lock error. The message shown is the
    // engine's record-in-use text, fb::kRegistroEnUso.
    EXPECT_FALSE(protege(*preguntas, [&] { r = caja->corteCaja(); }));
    const qint64 ms = reloj.elapsed();
    EXPECT_EQ(mensajes().last(), QString::fromUtf8(fb::kRegistroEnUso));
    EXPECT_LT(ms, 2000 + 8000) << "terminó con el mensaje tras la espera de bloqueo";
    // The note was shown once the last question was answered, and taken
    // away before the message.
    EXPECT_EQ(marco->trabajos,
              (QStringList{QStringLiteral("Realizando el corte de caja, espere un momento..."), QString()}));
    // The other terminal releases its lock before the checks confirm that nothing was cut, moved
    // or closed.
    t2->dm->trCaptura.rollback();
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 1);
    EXPECT_FALSE(marco->cerrado);
    EXPECT_FALSE(dm->trCaptura.active());
}

TEST_F(FuncCajaTest, ADayCutMeetingACashMovementBeingWrittenSaysSoWithinTheLockWaitAndPrintsNothing)
{
    pagada(1, 1, {{1, 240}});
    dm->trCaptura.setLockTimeout(2);
    auto t2 = segunda(true);
    // The branch's first movement makes its lock row; a later one finds it.
    for (const bool primero : {true, false}) {
        SCOPED_TRACE(primero ? "first movement of the branch" : "a later movement");
        // On the second pass sp_bloquea_caja has already made the branch's lock row, so the other
        // terminal's insert meets an existing row.
        if (!primero)
            ejecuta(QStringLiteral("execute procedure sp_bloquea_caja(1)"));
        t2->dm->trFlash.start();
        // The other terminal inserts a movement of 77 in its flash transaction and leaves it
        // uncommitted.
        fb::exec(t2->dm->trFlash,
                 QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, "
                                "id_cajero, cajero, id_autoriza, autoriza, referencia) values (1, 9001, :d, 1, "
                                "'10:00', 2, 77, 1, 'OTRA', 1, 'OTRA', '')"),
                 {{"d", kHoy}});
        preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
        FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
        // Neither the engine's own text nor the no-answer watchdog's.
        EXPECT_TRUE(protege(*preguntas, [&] { r = caja->corteCaja(); })) << mensajes().last().toStdString();
        // The cut is refused with its own message rather than failing, which is why protege
        // returned true.
        EXPECT_EQ(r, FuncCaja::Resultado::Rechazado);
        EXPECT_EQ(mensajes().last(), QStringLiteral("Otra terminal está registrando un movimiento de caja!\n"
                                                    "Intente de nuevo el corte de caja en un momento."));
        EXPECT_EQ(bitacora().count(QStringLiteral("corte de caja: otra terminal registra un movimiento de caja - error")),
                  primero ? 1 : 2);
        EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());
        EXPECT_FALSE(dm->trCaptura.active());
        // Rolling back the other movement lets the next pass set up its own.
        t2->dm->trFlash.rollback();
    }
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 1);
    EXPECT_FALSE(marco->cerrado);
}

// Another terminal is storing a new check (its day taken, not committed):
// the day cut says so within its lock wait and prints nothing, and new
// checks wait for a cut once it has taken the day.
TEST_F(FuncCajaTest, ADayCutMeetingANewCheckBeingWrittenSaysSoAndPrintsNothing)
{
    pagada(1, 1, {{1, 240}});
    dm->trCaptura.setLockTimeout(2);
    auto t2 = segunda(true);
    t2->dm->trCaptura.start();
    // The other terminal takes the day through sp_toma_dia, as a new check would, and leaves it
    // uncommitted.
    fb::exec(t2->dm->trCaptura, QStringLiteral("execute procedure sp_toma_dia(1, :d, 'la cuenta')"), {{"d", kHoy}});
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    EXPECT_TRUE(protege(*preguntas, [&] { r = caja->corteCaja(); })) << mensajes().last().toStdString();
    EXPECT_EQ(r, FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Otra terminal está guardando una cuenta nueva!\n"
                                                "Intente de nuevo el corte de caja en un momento."));
    EXPECT_EQ(bitacora().last(), QStringLiteral("corte de caja: otra terminal guarda una cuenta nueva - error"));
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());
    EXPECT_FALSE(dm->trCaptura.active());
    t2->dm->trCaptura.rollback();

    // Once this terminal has taken the day, a new check of the other one
    // waits for the cut and is told it is under way.
    dm->trCaptura.start();
    // This terminal now takes the day inside its own capture transaction, standing in for a cut
    // that has begun.
    ASSERT_EQ(ServicioCaja(*dm).tomaDia(1), ServicioCaja::TomaDia::Tomada);
    // A short lock timeout makes the other terminal's attempt fail quickly instead of waiting for
    // this transaction.
    t2->dm->trCaptura.setLockTimeout(1);
    // The lambda returns the caught error, or an error with no message if the call did not throw,
    // so a missing refusal fails the message comparison.
    const fb::Error e = [&] {
        try {
            fb::exec(t2->dm->trCaptura, QStringLiteral("execute procedure sp_toma_dia(1, :d, 'la cuenta')"),
                     {{"d", kHoy}});
        } catch (const fb::Error &err) {
            return err;
        }
        return fb::Error(QString());
    }();
    // Both transactions are rolled back. The day was only taken, so corte_caja stays 0.
    t2->dm->trCaptura.rollback();
    dm->trCaptura.rollback();
    EXPECT_EQ(e.message(), QStringLiteral("Otra terminal está haciendo el corte de caja de la sucursal 1, la cuenta no "
                                          "se registró!"));
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
}

// Another terminal has taken the day for its cut and waits at "Verifique la
// información!": a movement applied meanwhile is refused after its lock wait
// with a message that says a cut is being made, alike on the branch's first
// movement (no lock row yet) and on a later one, and nothing is written or
// printed.
TEST_F(FuncCajaTest, ACashMovementMeetingADayCutBeingMadeSaysAnotherTerminalIsCuttingAlsoOnTheBranchsFirstMovement)
{
    pagada(1, 1, {{1, 100}});
    // There is no lock row at the start, so the first pass is the branch's first movement.
    ASSERT_EQ(valor(QStringLiteral("select count(*) from t_bloqueo_caja")).toInt(), 0);
    auto t2 = segunda(true);
    // The movement runs in trFlash, so this timeout bounds how long it waits on the other
    // terminal's cut.
    dm->trFlash.setLockTimeout(2);
    caja->alMostrar();
    QStringList mensajesVistos, bitacoras;
    for (const bool primero : {true, false}) {
        SCOPED_TRACE(primero ? "first movement of the branch" : "a later movement");
        t2->dm->trCaptura.start();
        // On each pass the other terminal takes the day and holds it until the rollback at the end
        // of the pass.
        ASSERT_EQ(ServicioCaja(*t2->dm).tomaDia(1), ServicioCaja::TomaDia::Tomada);
        // The log length is taken before the call, so only the lines this pass adds are joined.
        const int lineas = bitacora().size();
        // Type 2 with amount 10 is a valid movement that would be written if the day were free.
        caja->tipoMov = 2;
        caja->importeMov = QStringLiteral("10");
        FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
        EXPECT_TRUE(protege(*preguntas, [&] { r = caja->aplicaMovimiento(); })) << mensajes().last().toStdString();
        EXPECT_EQ(r, FuncCaja::Resultado::Rechazado);
        mensajesVistos << mensajes().last();
        bitacoras << bitacora().mid(lineas).join(u'|');
        t2->dm->trCaptura.rollback();
        EXPECT_FALSE(dm->trFlash.active());
    }
    EXPECT_EQ(mensajesVistos.at(0),
              QStringLiteral("Otra terminal está haciendo el corte de caja!\nEl movimiento de caja no se registró."));
    // Both passes must show the same message and the same log line, so a branch's first movement
    // is told the same thing as a later one.
    EXPECT_EQ(mensajesVistos.at(1), mensajesVistos.at(0));
    EXPECT_EQ(bitacoras.at(0), QStringLiteral("movimiento de caja: otra terminal hace el corte de caja - error"));
    EXPECT_EQ(bitacoras.at(1), bitacoras.at(0));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
    EXPECT_TRUE(impresos(QStringLiteral("Movimiento_de_caja")).isEmpty());
}

// The movement's wait for a day cut on another terminal is shown from its
// first moment: the working note goes up before the database is asked and
// is gone when the message comes.
TEST_F(FuncCajaTest, ACashMovementWaitingForADayCutShowsTheWorkingNoteFromTheStart)
{
    auto t2 = segunda(true);
    dm->trFlash.setLockTimeout(1);
    caja->alMostrar();
    t2->dm->trCaptura.start();
    ASSERT_EQ(ServicioCaja(*t2->dm).tomaDia(1), ServicioCaja::TomaDia::Tomada);
    caja->tipoMov = 2;
    caja->importeMov = QStringLiteral("10");
    // Notes recorded before the call are cleared, so only those from aplicaMovimiento are
    // compared.
    marco->trabajos.clear();
    EXPECT_TRUE(protege(*preguntas, [&] { caja->aplicaMovimiento(); }));
    t2->dm->trCaptura.rollback();
    EXPECT_EQ(marco->trabajos,
              (QStringList{QStringLiteral("Registrando el movimiento de caja, espere un momento..."), QString()}));
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("Otra terminal está haciendo el corte de caja!\nEl movimiento de caja no se registró."));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
}

TEST_F(FuncCajaTest, ACashMovementCommittedWhileTheDayCutWaitsIsPrintedAsItIsClosed)
{
    pagada(1, 1, {{1, 240}});
    // The lock row is created first, so the other terminal's insert below finds it already there.
    ejecuta(QStringLiteral("execute procedure sp_bloquea_caja(1)"));
    auto t2 = segunda(true);
    t2->dm->trFlash.start();
    // The other terminal adds a movement of 77 for this same cashier and leaves it uncommitted.
    fb::exec(t2->dm->trFlash,
             QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, "
                            "id_cajero, cajero, id_autoriza, autoriza, referencia) values (1, 9001, :d, 1, '10:00', "
                            "2, 77, :c, :nc, 1, 'OTRA', '')"),
             {{"d", kHoy}, {"c", dm->idCajero}, {"nc", dm->nombreCajero}});
    // The other terminal commits its movement while this one makes the cut.
    std::thread otra([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        t2->dm->trFlash.commit();
    });
    preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    const bool sinError = protege(*preguntas, [&] { r = caja->corteCaja(); });
    // The thread is joined before any ASSERT, so a failing assertion cannot leave it running while
    // t2 is destroyed.
    otra.join();
    ASSERT_TRUE(sinError) << mensajes().last().toStdString();
    EXPECT_EQ(r, FuncCaja::Resultado::Fin);

    // The printed summary against what went into history.
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 1);
    const QList<QByteArray> lineas = bytes(cortes[0]).split('\n');
    // Returns the last word of the last line whose trimmed text starts with the label, which is
    // the figure printed on that line.
    auto ultima = [&](const char *rotulo) {
        QString cifra;
        for (const QByteArray &l : lineas)
            if (l.trimmed().startsWith(rotulo))
                cifra = QString::fromLatin1(l.trimmed().split(' ').last());
        return cifra;
    };
    // Expected figures come from history: inflows are the positive movements, and cash is
    // cash-method payments plus all movements.
    const plat::Moneda entradas = plat::Moneda::desdeVariant(
        valor(QStringLiteral("select sum(importe) from t_mov_caja_h where importe > 0")));
    const plat::Moneda efectivo = plat::Moneda::desdeVariant(valor(QStringLiteral(
        "select (select sum(fp.importe_mn) from t_cuentas_fp_h fp join t_formas_pago f on f.id_fp = fp.id_fp "
        "         where f.es_efectivo = 1) + (select sum(importe) from t_mov_caja_h) from rdb$database")));
    // The committed 77 is the only inflow, so it must appear in the printed inflows.
    EXPECT_EQ(entradas, plat::Moneda::pesos(77));
    EXPECT_EQ(ultima("Entradas a caja"), entradas.texto(plat::Moneda::Formato::Miles));
    EXPECT_EQ(ultima("Total efectivo en caja"), efectivo.texto(plat::Moneda::Formato::Miles));
    // The live movements table is empty: the late movement went into history along with the rest.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
}

TEST_F(FuncCajaTest, AShiftCutInTheThirdTurnIsTheDayCut)
{
    dm->turno = 3;
    // Turn 3's turn cut is a day cut, so with the turn-cut permission removed it still reaches the
    // day-cut question. No ends it with Nada.
    permiso(kCajero.perfil, proceso::kCorteTurno, false);
    preguntas->guion().respondeMensaje(respuesta::kNo);
    EXPECT_EQ(caja->corteTurno(), FuncCaja::Resultado::Nada);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Se hará corte de caja!\nDesea continuar con esta operación?"));

    // Removing the day-cut permission and closing the authorization dialog refuses it with code
    // 1503.
    permiso(kCajero.perfil, proceso::kCorteCaja, false);
    preguntas->cierraAutoriza();
    EXPECT_EQ(caja->corteTurno(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1503 - Acceso denegado!"));
}

TEST_F(FuncCajaTest, APartialCutPrintsAndChangesNothing)
{
    pagada(1, 1, {{1, 100}});
    // A partial cut needs no scripted answers. It returns Hecho and prints one report.
    EXPECT_EQ(caja->corteParcial(), FuncCaja::Resultado::Hecho);
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 1);
    EXPECT_TRUE(bytes(cortes[0]).contains("Tipo:   Corte parcial"));
    // corte_turno stays 0 after the partial cut.
    EXPECT_EQ(valor(QStringLiteral("select corte_turno from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión de corte parcial - ok")));
    EXPECT_FALSE(marco->cerrado);

    // Without the partial-cut permission and with the authorization dialog closed, it is refused
    // with code 1501.
    permiso(kCajero.perfil, proceso::kCorteParcial, false);
    preguntas->cierraAutoriza();
    EXPECT_EQ(caja->corteParcial(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1501 - Acceso denegado!"));
}

TEST_F(FuncCajaTest, ACashMovementStoresTheReferenceAsTypedAndAnOutflowNegative)
{
    caja->alMostrar();
    caja->tipoMov = 3; // RETIRO PARCIAL, money out
    caja->importeMov = QStringLiteral("250");
    caja->referenciaMov = QStringLiteral("O'Hara'); drop --");
    // Success returns FocoTipo, and the fields are cleared below, ready for the next movement.
    EXPECT_EQ(caja->aplicaMovimiento(), FuncCaja::Resultado::FocoTipo);
    // An outflow type stores the typed amount negated: 250 becomes -250.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe from t_mov_caja")).toDouble(), -250.0);
    // The quotes, parenthesis and comment marks in the reference are stored and printed exactly as
    // typed.
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_caja")).toString(),
              QStringLiteral("O'Hara'); drop --"));
    // The cashier holds the permission, so the user is recorded as their own authoriser.
    EXPECT_EQ(valor(QStringLiteral("select id_autoriza from t_mov_caja")).toInt(), dm->idUsuario);
    EXPECT_EQ(valor(QStringLiteral("select fecha from t_mov_caja")).toDate(), kHoy);
    const QStringList vales = impresos(QStringLiteral("Movimiento_de_caja"));
    ASSERT_EQ(vales.size(), 1);
    // The printed slip shows the amount as typed, positive, even for an outflow.
    EXPECT_TRUE(bytes(vales[0]).contains("Importe:                $ 250.00\n"));
    EXPECT_TRUE(bytes(vales[0]).contains("Referencia: O'Hara'); drop --\n"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("movimiento de caja: RETIRO PARCIAL 250 - ok")));
    EXPECT_FALSE(caja->tipoMov);
    EXPECT_TRUE(caja->importeMov.isEmpty());
    EXPECT_TRUE(caja->referenciaMov.isEmpty());
    EXPECT_FALSE(dm->trFlash.active());
}

TEST_F(FuncCajaTest, AMovementOfAUserWithoutTheCodeRecordsTheSupervisor)
{
    // Movements are gated by the day-cut permission. Without it and with the dialog closed, the
    // refusal carries 1503 and nothing is written.
    permiso(kCajero.perfil, proceso::kCorteCaja, false);
    caja->alMostrar();
    caja->tipoMov = 1;
    caja->importeMov = QStringLiteral("100.5");
    preguntas->cierraAutoriza();
    EXPECT_EQ(caja->aplicaMovimiento(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1503 - Acceso denegado!"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);

    // A supervisor signing in lets the movement through and is recorded as the authoriser instead
    // of the cashier.
    preguntas->respondeAutoriza(QStringLiteral("admin"), QStringLiteral("admin"));
    caja->tipoMov = 1;
    EXPECT_EQ(caja->aplicaMovimiento(), FuncCaja::Resultado::FocoTipo);
    EXPECT_EQ(valor(QStringLiteral("select id_autoriza from t_mov_caja")).toInt(), idUsuario(kAdmin.nombre));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe from t_mov_caja")).toDouble(), 100.5);
}

TEST_F(FuncCajaTest, AMissingKindOrAmountOnlyMovesTheFocus)
{
    caja->alMostrar();
    // When fields are missing, focus goes to the first missing one, type then amount, without
    // writing anything or showing a message.
    EXPECT_EQ(caja->aplicaMovimiento(), FuncCaja::Resultado::FocoTipo);
    caja->tipoMov = 1;
    EXPECT_EQ(caja->aplicaMovimiento(), FuncCaja::Resultado::FocoImporte);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
    EXPECT_TRUE(mensajes().isEmpty());
    struct Caso {
        const char *texto;
        bool valido;
    };
    // At most two decimals, and a trailing dot is allowed. A sign, a thousands separator or a
    // missing leading digit is refused.
    for (const Caso &c : {Caso{"250", true}, Caso{"250.5", true}, Caso{"250.55", true}, Caso{"250.", true},
                          Caso{"250.555", false}, Caso{"-5", false}, Caso{"1,000", false}, Caso{".5", false}}) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(FuncCaja::importeValido(QString::fromLatin1(c.texto)), c.valido);
    }
}

TEST_F(FuncCajaTest, TwoTerminalsApplyingMovementsGetDifferentFolios)
{
    auto t2 = segunda(true);
    // The second terminal becomes its own cashier, as SetUp does for the first.
    t2->dm->idCajero = t2->dm->idUsuario;
    t2->dm->nombreCajero = t2->dm->nombreUsuario;
    FuncCaja otra(*t2->dm, *t2->preguntas, *t2->marco);
    caja->alMostrar();
    otra.alMostrar();
    for (FuncCaja *c : {caja.get(), &otra}) {
        c->tipoMov = 2;
        c->importeMov = QStringLiteral("10");
    }
    FuncCaja::Resultado r1{}, r2{};
    // Both terminals apply a movement at the same moment, one of them on a thread. Two distinct
    // folios show that each got its own.
    std::thread uno([&] { r1 = caja->aplicaMovimiento(); });
    r2 = otra.aplicaMovimiento();
    uno.join();
    EXPECT_EQ(r1, FuncCaja::Resultado::FocoTipo);
    EXPECT_EQ(r2, FuncCaja::Resultado::FocoTipo);
    EXPECT_EQ(valor(QStringLiteral("select count(distinct folio) from t_mov_caja")).toInt(), 2);
}

TEST_F(FuncCajaTest, ACashMovementAppliedAfterAnotherTerminalCutTheDayIsRefusedAndPrintsNothing)
{
    pagada(1, 1, {{1, 100}});
    // The other cashier terminal makes the day cut while this one still
    // shows the cashier screen of that day.
    auto t2 = segunda(true);
    t2->dm->idCajero = t2->dm->idUsuario;
    t2->dm->nombreCajero = t2->dm->nombreUsuario;
    FuncCaja otra(*t2->dm, *t2->preguntas, *t2->marco);
    // The other screen writes its files under the same program folder.
    otra.carpetaPrograma = files.dir;
    t2->preguntas->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    // The other terminal finishes the day cut before this one applies its movement.
    ASSERT_EQ(otra.corteCaja(), FuncCaja::Resultado::Fin);

    caja->alMostrar();
    caja->tipoMov = 1;
    caja->importeMov = QStringLiteral("500");
    // protege returns false: the refusal comes out as an error whose message names the closed day
    // and branch.
    EXPECT_FALSE(protege(*preguntas, [&] { caja->aplicaMovimiento(); }));
    EXPECT_EQ(mensajes().last(), QStringLiteral("El día 10/03/2026 de la sucursal 1 ya se cerró con el corte de caja, "
                                                "el movimiento de caja no se registró!"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
    EXPECT_TRUE(impresos(QStringLiteral("Movimiento_de_caja")).isEmpty());
    // The log line is that same message with " - error" appended.
    EXPECT_EQ(bitacora().last(), QStringLiteral("movimiento de caja: El día 10/03/2026 de la sucursal 1 ya se cerró "
                                                "con el corte de caja, el movimiento de caja no se registró! - error"));
    EXPECT_FALSE(dm->trFlash.active());
}

TEST_F(FuncCajaTest, TheDrawerOpensOnlyForTheDaysCashier)
{
    // The day's cashier signs in the dialog: the drawer opens.
    preguntas->respondeAutoriza(QStringLiteral("cajero"), QStringLiteral("1111"));
    // The day's cashier passes. The single drawer print is compared byte for byte, with an
    // explicit length of 5.
    EXPECT_EQ(caja->abreCajon(), FuncCaja::Resultado::Hecho);
    EXPECT_EQ(impresos(QStringLiteral("Apertura_de_cajon")).size(), 1);
    EXPECT_EQ(bytes(impresos(QStringLiteral("Apertura_de_cajon")).value(0)), QByteArray("\x1bp0dd", 5));

    // Another supervisor: refused, logged under his name.
    preguntas->respondeAutoriza(QStringLiteral("admin"), QStringLiteral("admin"));
    // A valid login that is not the day's cashier is still refused, with code 1106.
    EXPECT_EQ(caja->abreCajon(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1106 - Acceso denegado!"));
    EXPECT_TRUE(bitacora().last().endsWith(QStringLiteral(" - acceso a al apertura de cajón del dinero - error")));
    // Unlike the closed-dialog case below, this log line does not start with the code.
    EXPECT_FALSE(bitacora().last().startsWith(QStringLiteral("1106")));

    preguntas->cierraAutoriza();
    EXPECT_EQ(caja->abreCajon(), FuncCaja::Resultado::Rechazado);
    // With the dialog closed there is no user, so the log line starts with the code.
    EXPECT_EQ(bitacora().last(), QStringLiteral("1106-sin acceso a la apertura de cajón del dinero - error"));
    // Only the print from the first call exists.
    EXPECT_EQ(impresos(QStringLiteral("Apertura_de_cajon")).size(), 1);
}

TEST_F(FuncCajaTest, TheBackOfficeGetsAOneTimeTicketInItsEnvironmentNeverInItsArguments)
{
    QString programa;
    QStringList argumentos;
    QMap<QString, QString> entorno;
    // The launcher is replaced to capture the program, arguments and environment instead of
    // starting anything.
    caja->lanzador = [&](const QString &p, const QStringList &a, const QMap<QString, QString> &e) {
        programa = p;
        argumentos = a;
        entorno = e;
        return true;
    };
    EXPECT_EQ(caja->admin(), FuncCaja::Resultado::Hecho);
    EXPECT_EQ(programa, QStringLiteral("VendaroAd"));
    // The arguments are the user's id, the user's name and "2".
    EXPECT_EQ(argumentos, (QStringList{QString::number(dm->idUsuario), dm->nombreUsuario, QStringLiteral("2")}));
    const QString boleto = entorno.value(QString::fromLatin1(ondoseg::kVariableBoleto));
    // The ticket sits in the environment under kVariableBoleto, 64 characters long, and no
    // argument contains it.
    ASSERT_EQ(boleto.size(), 64);
    for (const QString &a : argumentos)
        EXPECT_FALSE(a.contains(boleto));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("abrir el programa administrador del sistema - ok")));
    // The back office redeems it once, for this user only.
    EXPECT_FALSE(ondoseg::canjeaBoleto(kSistemaFrente, dm->idUsuario, boleto).isEmpty());
    EXPECT_TRUE(ondoseg::canjeaBoleto(kSistemaFrente, dm->idUsuario, boleto).isEmpty());
}

TEST_F(FuncCajaTest, TheSecurityProgramStartsWithItsSystemNumberOrAnErrorIsShown)
{
    // With the permission granted, usuarios launches OndoSeguridad with the single argument "9".
    permiso(kCajero.perfil, proceso::kProgramaSeguridad, true);
    QStringList argumentos;
    QString programa;
    caja->lanzador = [&](const QString &p, const QStringList &a, const QMap<QString, QString> &) {
        programa = p;
        argumentos = a;
        return true;
    };
    EXPECT_EQ(caja->usuarios(), FuncCaja::Resultado::Hecho);
    EXPECT_EQ(programa, QStringLiteral("OndoSeguridad"));
    EXPECT_EQ(argumentos, QStringList{QStringLiteral("9")});

    // The real launcher: there is no such program beside the test binary.
    permiso(kCajero.perfil, proceso::kProgramaSeguridad, true);
    // lanzadorHermano looks for the program beside the test binary. It is not there, so usuarios
    // is refused with a message, and admin is refused the same way.
    caja->lanzador = lanzadorHermano();
    EXPECT_EQ(caja->usuarios(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se pudo iniciar el programa de seguridad (OndoSeguridad)!"));
    EXPECT_EQ(caja->admin(), FuncCaja::Resultado::Rechazado);

    // Without the permission and with no supervisor, code 5002 appears in both the message and the
    // log.
    permiso(kCajero.perfil, proceso::kProgramaSeguridad, false);
    preguntas->cierraAutoriza();
    EXPECT_EQ(caja->usuarios(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("5002 - Acceso denegado!"));
    EXPECT_EQ(bitacora().last(), QStringLiteral("5002-sin acceso al catálogo de usuarios del sistema - error"));
}

TEST_F(FuncCajaTest, ATableNameIsReleasedUnderItsFirstEightCharacters)
{
    // TERRAZA1 is registered for branch 1, and reservada confirms the name is held before the
    // release.
    dm->registraMesa(1, QStringLiteral("TERRAZA1"), false);
    ASSERT_TRUE(reservada(QStringLiteral("TERRAZA1")));
    // The typed name is longer than eight characters, so only its first eight, TERRAZA1, are used,
    // and that reservation is released.
    preguntas->guion().respondeTexto(QStringLiteral("TERRAZA12345"));
    EXPECT_EQ(caja->liberaMesa(), FuncCaja::Resultado::Hecho);
    EXPECT_FALSE(reservada(QStringLiteral("TERRAZA1")));
    // Text of only spaces releases nothing, shows no message and returns Nada.
    preguntas->guion().respondeTexto(QStringLiteral("   "));
    EXPECT_EQ(caja->liberaMesa(), FuncCaja::Resultado::Nada);
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(FuncCajaTest, ShowingFillsTheListsAndHidesInvoicingWithout1601)
{
    pagada(1, 1, {{1, 100}});
    caja->alMostrar();
    // The cashier label is the user's name after the "Cajero(a): " prefix.
    EXPECT_EQ(caja->plNombreCajero, QStringLiteral("Cajero(a): CAJERO DE DEMOSTRACIÓN"));
    EXPECT_TRUE(caja->facturacionVisible);
    EXPECT_FALSE(marco->menuVisible);
    // Four movement types load, the first being ENTRADA DE EFECTIVO. One waiter loads, id 3, the
    // one pagada puts on its check.
    ASSERT_EQ(caja->tiposMov.size(), 4u);
    EXPECT_EQ(caja->tiposMov.front().descripcion, QStringLiteral("ENTRADA DE EFECTIVO"));
    ASSERT_EQ(caja->meseros.size(), 1u);
    EXPECT_EQ(caja->meseros.front().id, 3);
    EXPECT_FALSE(caja->grupos.empty());
    // The query transaction is closed once the lists are loaded.
    EXPECT_FALSE(dm->trConsultas.active());

    // Removing the invoicing permission hides invoicing on the next show, without recording any
    // failure.
    permiso(kCajero.perfil, proceso::kFacturacion, false);
    caja->alMostrar();
    EXPECT_FALSE(caja->facturacionVisible);
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

TEST_F(FuncCajaTest, TheReportLinksHandTheChoicesToTheReportsAndTheReturnGoesBack)
{
    QString enlace;
    FiltrosInformes vistos;
    ExtrasCaja extras;
    // The reports hook records the link name and the filters it is given.
    extras.informe = [&](const QString &e, const FiltrosInformes &f) {
        enlace = e;
        vistos = f;
    };
    FuncCaja conInformes(*dm, *preguntas, *marco, extras);
    conInformes.eligeMesero(3);
    conInformes.eligeGrupo(std::nullopt);
    conInformes.informe(QStringLiteral("lbImprimir"));
    EXPECT_EQ(enlace, QStringLiteral("lbImprimir"));
    EXPECT_FALSE(vistos.todosMeseros);
    EXPECT_EQ(vistos.idMesero, 3);
    EXPECT_TRUE(vistos.todosGrupos);
    caja->informe(QStringLiteral("lbCtas")); // nothing given: nothing happens

    // regresar opens the checks screen, or the counter-sales screen when operacionPdv is set.
    EXPECT_EQ(caja->regresar(), FuncCaja::Resultado::Hecho);
    dm->estado.operacionPdv = true;
    EXPECT_EQ(caja->regresar(), FuncCaja::Resultado::Hecho);
    EXPECT_EQ(marco->pantallas, (std::vector<int>{pantalla::kCuentas, pantalla::kVentasMostrador}));

    // On a counter-sales front the re-print is the counter-sales hook's.
    int pdv = 0, folio = 0;
    // With operacionPdv on, reprime calls the counter-sales hook; with it off, the folio hook.
    // Each is called once.
    caja->reimprimeTicketPdv = [&] { ++pdv; };
    caja->reimprimeFolio = [&] { ++folio; };
    caja->reimprime();
    dm->estado.operacionPdv = false;
    caja->reimprime();
    EXPECT_EQ(pdv, 1);
    EXPECT_EQ(folio, 1);
}

} // namespace vendaro

namespace vendaro {

TEST_F(FuncCajaTest, EveryStatementOfTheServicePreparesAgainstTheSchema)
{
    // Each statement is only prepared, never executed, so the schema is checked without touching
    // data. The query transaction is rolled back afterwards.
    for (const QString &sql : ServicioCaja::sentencias()) {
        SCOPED_TRACE(sql.toStdString());
        fb::Query q(dm->trConsultas, sql);
        EXPECT_NO_THROW(q.prepare());
    }
    dm->trConsultas.rollback();
}

} // namespace vendaro

namespace vendaro {

TEST_F(FuncCajaTest, OnlyTicket33OneSelectsTheThirtyOneColumnCut)
{
    pagada(1, 1, {{1, 100}});
    struct Caso {
        const char *valor;
        int columnas;
    };
    // Only the exact text "1" selects 31 columns. "0", empty and "si" all give 40.
    for (const Caso &c : {Caso{"1", 31}, Caso{"0", 40}, Caso{"", 40}, Caso{"si", 40}}) {
        SCOPED_TRACE(c.valor);
        parametro(1, QStringLiteral("TICKET_33"), QString::fromLatin1(c.valor));
        // Earlier prints are removed so each case reads only its own cut.
        for (const QString &f : impresos(QStringLiteral("Corte_de_caja")))
            QFile::remove(f);
        ASSERT_EQ(caja->corteParcial(), FuncCaja::Resultado::Hecho);
        const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
        ASSERT_EQ(cortes.size(), 1);
        const QByteArray datos = bytes(cortes[0]);
        // A full line of '=' between newlines gives the ticket width: 31 or 40 characters.
        EXPECT_TRUE(datos.contains('\n' + QByteArray(c.columnas, '=') + '\n'));
    }
}

} // namespace vendaro
