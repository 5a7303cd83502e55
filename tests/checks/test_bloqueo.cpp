// The check lock between terminals: two terminals claiming one check at the
// same moment, a claim meeting a row another transaction holds, the
// supervisor's takeover of a blocked check, and the states that stop a
// command (paid, cancelled, a saved counter sale).
#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/Guardas.h"
#include "platform/db/UnidadTrabajo.h"
#include "tests/checks/AyudaCuentas.h"

#include <QFile>

#include <latch>
#include <thread>

namespace vendaro {

class BloqueoTest : public CuentasBase {};

TEST_F(BloqueoTest, TwoTerminalsClaimingOneCheckAtOnceExactlyOneWins)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    auto otra = segunda();
    const QString pregunta = textosBloqueo(ComandoCuenta::Captura).pregunta;
    constexpr int kRondas = 25;
    int ganadasPrimera = 0, ganadasSegunda = 0;
    for (int ronda = 0; ronda < kRondas; ++ronda) {
        SCOPED_TRACE(ronda);
        ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'A' where folio = 1"));
        // The terminal that loses is asked about the blocked check and answers "No".
        preguntas->guion().respondeMensaje(respuesta::kNo);
        otra->preguntas->guion().respondeMensaje(respuesta::kNo);
        const int antes1 = preguntas->guion().preguntas().size();
        const int antes2 = otra->preguntas->guion().preguntas().size();

        BloqueoCuenta::Resultado r1{}, r2{};
        std::latch salida(2);
        std::thread t([&] {
            salida.arrive_and_wait();
            r2 = BloqueoCuenta(*otra->dm, *otra->preguntas, *otra->marco).toma(1, ComandoCuenta::Captura);
        });
        salida.arrive_and_wait();
        r1 = BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Captura);
        t.join();

        const bool gana1 = r1 == BloqueoCuenta::Resultado::Tomada;
        const bool gana2 = r2 == BloqueoCuenta::Resultado::Tomada;
        ASSERT_NE(gana1, gana2) << "exactly one terminal holds the check";
        ganadasPrimera += gana1;
        ganadasSegunda += gana2;
        // The loser was asked 2.102's question; the winner asked nothing.
        PreguntasFrenteGuion &perdedor = gana1 ? *otra->preguntas : *preguntas;
        PreguntasFrenteGuion &ganador = gana1 ? *preguntas : *otra->preguntas;
        const int antesPerdedor = gana1 ? antes2 : antes1;
        const int antesGanador = gana1 ? antes1 : antes2;
        ASSERT_EQ(perdedor.guion().preguntas().size(), antesPerdedor + 1);
        EXPECT_EQ(perdedor.guion().ultima().texto, pregunta);
        EXPECT_EQ(ganador.guion().preguntas().size(), antesGanador);
        // The winner's unused "No" is dropped before the next round.
        ganador.guion().muestraMensaje(mensaje::kPregunta, QStringLiteral("descarta"), false);
        EXPECT_EQ(estado(1), QStringLiteral("B"));
        EXPECT_FALSE(dm->trFlash.active());
        EXPECT_FALSE(otra->dm->trFlash.active());
    }
    EXPECT_EQ(ganadasPrimera + ganadasSegunda, kRondas);
}

TEST_F(BloqueoTest, ASupervisorTakesOverABlockedCheckAndAWaiterCannot)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4"), .estado = QStringLiteral("B")});
    // The waiter's own profile lacks 1102: refused, the check stays blocked.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    preguntas->respondeAutoriza(kMesero.nombre, kMesero.clave);
    EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Captura), BloqueoCuenta::Resultado::Detenida);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1102 - La cuenta no se ha desbloqueado, acceso denegado!"));
    EXPECT_EQ(estado(1), QStringLiteral("B"));

    // "No" leaves it as it is.
    preguntas->guion().respondeMensaje(respuesta::kNo);
    EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Pago), BloqueoCuenta::Resultado::Detenida);
    EXPECT_TRUE(mensajes().last().endsWith(QStringLiteral("continuar con el proceso de pago?")));

    // The administrator's authorisation claims it for this terminal.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
    EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Captura), BloqueoCuenta::Resultado::Tomada);
    EXPECT_EQ(estado(1), QStringLiteral("B"));
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("1102-sin acceso para desbloquear - error"),
                                       QStringLiteral("mesa bloqueada por otra terminal - error"),
                                       QStringLiteral("la mesa ha sido desbloqueada:1-ADMINISTRADOR DEL SISTEMA")}));
    EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(',').toStdString();
}

// Another transaction holds the check's row (a write left uncommitted): the
// claim waits once, with the working note up from the start, and answers
// that another terminal uses the record; nothing is claimed. Each attempt
// to write the claim is counted by a trigger on a sequence, which no
// rollback undoes.
TEST_F(BloqueoTest, AClaimMeetingAHeldRowWaitsOnceWithTheNoteAndSaysTheRecordIsInUse)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    testdb::ejecutaAdmin(files.main, QStringLiteral("create sequence g_intentos_reclamo"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("grant usage on sequence g_intentos_reclamo to public"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("create trigger tr_intentos_reclamo for t_cuentas_enc before "
                                                    "update as declare n bigint; begin if (new.estado_actual = "
                                                    "'B') then n = gen_id(g_intentos_reclamo, 1); end"));
    auto otra = segunda();
    fb::exec(otra->dm->trCaptura, QStringLiteral("update t_cuentas_enc set observaciones = 'retenida' where folio = 1"));
    dm->trFlash.setLockTimeout(1);
    marco->trabajos.clear();

    for (const ComandoCuenta comando : {ComandoCuenta::Captura, ComandoCuenta::Pago}) {
        SCOPED_TRACE(int(comando));
        testdb::ejecutaAdmin(files.main, QStringLiteral("alter sequence g_intentos_reclamo restart with 0"));
        EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, comando), BloqueoCuenta::Resultado::Detenida);
        EXPECT_EQ(valor(QStringLiteral("select gen_id(g_intentos_reclamo, 0) from rdb$database")).toInt(), 1)
            << "one lock wait, not one per try";
        EXPECT_EQ(mensajes().last(), QString::fromUtf8(fb::kRegistroEnUso));
        EXPECT_EQ(bitacora().last(), QStringLiteral("mesa bloqueada por otra terminal - error"));
        EXPECT_EQ(marco->trabajos,
                  (QStringList{QStringLiteral("Tomando la cuenta 1, espere un momento..."), QString()}));
        marco->trabajos.clear();
        EXPECT_FALSE(dm->trFlash.active());
    }
    otra->dm->trCaptura.rollback();
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 1")).isNull());

    // Once the other transaction ends, the same claim goes through.
    EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Captura),
              BloqueoCuenta::Resultado::Tomada);
    EXPECT_EQ(estado(1), QStringLiteral("B"));
    EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(',').toStdString();
}

// A terminal stops with two checks still its own: one it was working on,
// and one whose give-back met a row another transaction held. Started again
// (the same terminal name and working folder, a new connection), the open
// checks give back the one it owed once the row is free, never calling it
// another terminal's, and its next command takes the other without the
// question about a blocked check. The check's state and holder are read back.
TEST_F(BloqueoTest, AfterARestartTheTerminalTakesBackItsOwnClaimsWithoutASupervisor)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    cuenta({.folio = 2, .mesa = QStringLiteral("7")});
    auto otra = segunda();
    const auto holder = [&](int folio) {
        return valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = :f"), {{"f", folio}});
    };
    const auto conexion = [](Tdm &d) {
        fb::UnidadTrabajo u(d.trFlash);
        const qint64 c = fb::selectOne(d.trFlash, QStringLiteral("select current_connection from rdb$database"))
                             .value(0)
                             .toLongLong();
        u.confirma();
        return c;
    };
    qint64 primera = 0;
    {
        Terminal antes(files, QStringLiteral("T1"), idUsuario(kCajero.nombre), kCajero.perfil,
                       QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
        antes.dm->trFlash.setLockTimeout(1);
        ASSERT_EQ(BloqueoCuenta(*antes.dm, *antes.preguntas, *antes.marco).toma(1, ComandoCuenta::Pago),
                  BloqueoCuenta::Resultado::Tomada);
        ASSERT_EQ(BloqueoCuenta(*antes.dm, *antes.preguntas, *antes.marco).toma(2, ComandoCuenta::Pago),
                  BloqueoCuenta::Resultado::Tomada);
        primera = conexion(*antes.dm);
        fb::exec(otra->dm->trCaptura, QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where folio = 2"));
        EXPECT_FALSE(liberaCuenta(*antes.dm, 2));
        // The program ends here, giving nothing back.
    }
    EXPECT_EQ(holder(1).toLongLong(), primera);
    EXPECT_EQ(holder(2).toLongLong(), primera);

    Terminal despues(files, QStringLiteral("T1"), idUsuario(kCajero.nombre), kCajero.perfil,
                     QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
    despues.dm->trFlash.setLockTimeout(1);
    const int lineas = bitacora().size();
    // The open checks shown while the row is still held: still owed.
    despues.dm->devuelvePendientes();
    EXPECT_EQ(estado(2), QStringLiteral("B"));
    EXPECT_EQ(holder(2).toLongLong(), primera);
    EXPECT_TRUE(despues.dm->debeDevolver(2));
    otra->dm->trCaptura.rollback();
    despues.dm->devuelvePendientes();
    EXPECT_EQ(estado(2), QStringLiteral("A"));
    EXPECT_TRUE(holder(2).isNull());
    EXPECT_FALSE(despues.dm->debeDevolver(2));
    const QStringList nuevas = bitacora().mid(lineas);
    EXPECT_TRUE(nuevas.filter(QStringLiteral("tomada por otra terminal")).isEmpty()) << nuevas.join(u'|').toStdString();
    EXPECT_TRUE(nuevas.contains(QStringLiteral("cuenta folio:2 devuelta - ok"))) << nuevas.join(u'|').toStdString();

    // The check it was working on: taken without a question.
    EXPECT_EQ(BloqueoCuenta(*despues.dm, *despues.preguntas, *despues.marco).toma(1, ComandoCuenta::Pago),
              BloqueoCuenta::Resultado::Tomada);
    EXPECT_TRUE(despues.preguntas->guion().preguntas().isEmpty())
        << despues.preguntas->guion().mensajes().join(u'|').toStdString();
    EXPECT_EQ(estado(1), QStringLiteral("B"));
    EXPECT_EQ(holder(1).toLongLong(), conexion(*despues.dm));
}

// A check this terminal owes back while its earlier connection, which holds
// it, is still listed by the server (that connection has not closed yet):
// the open checks try the retake once and leave the check owed, instead of
// trying it again and again while the screen waits; once that connection is
// gone, the next refresh gives the check back. The transactions that
// terminal's connection starts are counted by a trigger on a sequence.
TEST_F(BloqueoTest, AnOwedCheckOfAStillListedEarlierConnectionIsTriedOnceAndStaysOwed)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    auto antes = std::make_unique<Terminal>(files, QStringLiteral("T7"), idUsuario(kCajero.nombre), kCajero.perfil,
                                            QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
    ASSERT_EQ(BloqueoCuenta(*antes->dm, *antes->preguntas, *antes->marco).toma(1, ComandoCuenta::Pago),
              BloqueoCuenta::Resultado::Tomada);
    antes->dm->devuelveLuego(1);
    const QVariant primera = valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 1"));

    // Counted from the connections opened after the earlier one: the
    // terminal started again is the only one of them at work.
    testdb::ejecutaAdmin(files.main, QStringLiteral("create sequence g_transacciones"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("grant usage on sequence g_transacciones to public"));
    testdb::ejecutaAdmin(files.main, QStringLiteral("create trigger tr_transacciones on transaction start as "
                                                    "declare n bigint; begin if (current_connection > %1) then "
                                                    "n = gen_id(g_transacciones, 1); end")
                                         .arg(primera.toLongLong()));
    Terminal despues(files, QStringLiteral("T7"), idUsuario(kCajero.nombre), kCajero.perfil,
                     QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
    const auto transacciones = [&] {
        return valor(QStringLiteral("select gen_id(g_transacciones, 0) from rdb$database")).toLongLong();
    };
    // The first refresh also forgets the earlier connections that hold
    // nothing; the next one only tries the owed check again.
    despues.dm->devuelvePendientes();
    const qint64 antesDe = transacciones();
    despues.dm->devuelvePendientes();
    EXPECT_LE(transacciones() - antesDe, 2) << "the holder read and one try of the retake";
    EXPECT_TRUE(despues.dm->debeDevolver(1));
    EXPECT_EQ(estado(1), QStringLiteral("B"));
    EXPECT_EQ(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 1")), primera);

    antes.reset();
    despues.dm->devuelvePendientes();
    EXPECT_FALSE(despues.dm->debeDevolver(1));
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 1")).isNull());
}

// The terminal still holds the check (a give-back that could not be
// written), so a command takes it back without a question; when the
// command's own permission check then refuses, the check is given back as a
// step under the working note, which is gone when the command ends.
TEST_F(BloqueoTest, ACheckTakenBackAndRefusedByTheCommandIsGivenBackUnderTheNote)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    ASSERT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Captura),
              BloqueoCuenta::Resultado::Tomada);
    qsizetype pasosAlRechazo = -1;
    const auto rechaza = [&] {
        pasosAlRechazo = marco->notasDePasos.size();
        return false;
    };
    EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(1, ComandoCuenta::Pago, rechaza),
              BloqueoCuenta::Resultado::Detenida);
    EXPECT_EQ(estado(1), QStringLiteral("A"));
    ASSERT_GE(pasosAlRechazo, 0);
    ASSERT_EQ(marco->notasDePasos.size(), pasosAlRechazo + 1) << "the give-back is a step of its own";
    EXPECT_EQ(marco->notasDePasos.last(), QStringLiteral("Tomando la cuenta 1, espere un momento..."));
    EXPECT_TRUE(marco->trabajos.last().isEmpty());
    EXPECT_FALSE(dm->trFlash.active());
}

// The claims' file of a terminal that works on two databases: the lines of
// the other one stay as they were through every rewrite this database's
// claims make (its earlier connections forgotten, a claim, a give-back owed
// and then made), and the file is never removed while they are there.
TEST_F(BloqueoTest, TheClaimsFileKeepsTheLinesOfAnotherDatabase)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("4")});
    const QString archivo = files.dir + QStringLiteral("/reclamosVd_T7.txt");
    const QString base = dm->dbBDD_VD.connectionString();
    const QStringList otras = {QStringLiteral("conexion\t900001\totroservidor:/datos/OTRA.FDB"),
                               QStringLiteral("devolver\t1\t55\totroservidor:/datos/OTRA.FDB")};
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        // An earlier connection of this database that holds nothing: forgotten.
        f.write((otras.join(u'\n') + QStringLiteral("\nconexion\t900002\t") + base + u'\n').toUtf8());
    }
    const auto lineas = [&] {
        QFile f(archivo);
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
            return QStringList{QStringLiteral("(no file)")};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    };
    Terminal t(files, QStringLiteral("T7"), idUsuario(kCajero.nombre), kCajero.perfil,
               QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
    t.dm->trFlash.setLockTimeout(1);
    auto otra = segunda();
    struct Paso {
        const char *nombre;
        std::function<void()> haz;
        bool propias; // this database's own lines are in the file too
    };
    const std::vector<Paso> pasos = {
        {"earlier connections forgotten", [&] { t.dm->devuelvePendientes(); }, false},
        {"claim",
         [&] {
             ASSERT_EQ(BloqueoCuenta(*t.dm, *t.preguntas, *t.marco).toma(1, ComandoCuenta::Pago),
                       BloqueoCuenta::Resultado::Tomada);
         },
         true},
        {"give-back owed",
         [&] {
             fb::exec(otra->dm->trCaptura, QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' "
                                                          "where folio = 1"));
             EXPECT_FALSE(liberaCuenta(*t.dm, 1));
             otra->dm->trCaptura.rollback();
         },
         true},
        {"give-back made",
         [&] {
             t.dm->devuelvePendientes();
             EXPECT_EQ(estado(1), QStringLiteral("A"));
         },
         true},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nombre);
        p.haz();
        const QStringList l = lineas();
        EXPECT_EQ(l.filter(QStringLiteral("OTRA.FDB")), otras) << l.join(u'|').toStdString();
        EXPECT_EQ(l.size() > otras.size(), p.propias) << l.join(u'|').toStdString();
        EXPECT_TRUE(l.filter(QStringLiteral("900002")).isEmpty()) << l.join(u'|').toStdString();
    }
}

TEST_F(BloqueoTest, PaidCancelledAndSavedCounterSalesStopTheCommandUntouched)
{
    struct Caso {
        const char *estado;
        ComandoCuenta comando;
        const char *mensaje;
        const char *bitacora;
    };
    const Caso casos[] = {
        {"C", ComandoCuenta::Captura, "La cuenta ya ha sido pagada en caja!", "cuenta pagada - error"},
        {"C", ComandoCuenta::Impresion, "La cuenta ya ha sido cerrada en caja!", "cuenta pagada - error"},
        {"X", ComandoCuenta::Captura, "La cuenta fué cancelada por otro usuario!", "cuenta cancelada - error"},
        {"R", ComandoCuenta::Captura, "La cuenta es una venta de mostrador guardada, se cobra en caja!",
         "venta de mostrador guardada - error"},
    };
    int folio = 10;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        cuenta({.folio = folio, .mesa = QString::number(folio), .estado = QString::fromLatin1(c.estado)});
        EXPECT_EQ(BloqueoCuenta(*dm, *preguntas, *marco).toma(folio, c.comando), BloqueoCuenta::Resultado::Detenida);
        EXPECT_EQ(mensajes().last(), QString::fromUtf8(c.mensaje));
        EXPECT_EQ(bitacora().last(), QString::fromUtf8(c.bitacora));
        EXPECT_EQ(estado(folio), QString::fromLatin1(c.estado)) << "never claimed, never reopened";
        ++folio;
    }
}

} // namespace vendaro
