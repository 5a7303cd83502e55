// The security program ends when the system asks it to (SIGTERM, SIGINT,
// SIGHUP): an edit in progress is rolled back, never committed, and the
// built program run as a real process ends within five seconds without
// leaving its connection behind.
#include "tests/security/Ayuda.h"
#include "tests/support/Procesos.h"
#include "security/Seguridad.h"

#include <csignal>

namespace seguridad {

namespace {

const QString kUsuario3 = QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 3");

class SenalesSeguridad : public SeguridadBase {};

} // namespace

// A deletion waits in trSeg for the next save: the normal close commits it,
// the close on a signal drops it.
TEST_F(SenalesSeguridad, ASignalDropsThePendingEditWhereTheNormalCloseCommitsIt)
{
    struct Caso {
        const char *nombre;
        void (Seguridad::*cierre)();
        qint64 queda;
    };
    // The signal's case first: the normal close deletes the row for good.
    const Caso casos[] = {{"on a signal", &Seguridad::descarta, 1}, {"normal close", &Seguridad::cierra, 0}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        Seguridad seg(db, 9, preguntas);
        seg.abre();
        avisos.responde(comun::kSi);
        ASSERT_TRUE(seg.eliminaUsuario(3));
        (seg.*c.cierre)();
        EXPECT_FALSE(seg.trSeg().active());
        EXPECT_EQ(cuenta(kUsuario3), c.queda);
    }
}

// Once the engine has shut the connection down, dropping the edit says
// nothing and throws nothing.
TEST_F(SenalesSeguridad, DroppingTheEditOfAShutConnectionIsQuiet)
{
    fb::Database otra;
    testdb::configure(otra, files.seg);
    otra.connect();
    Seguridad seg(otra, 9, preguntas);
    seg.abre();
    avisos.responde(comun::kSi);
    ASSERT_TRUE(seg.eliminaUsuario(3));
    // The engine's way of shutting one attachment from outside (the
    // administrator's: a user sees only its own); the test's own stays.
    testdb::ejecutaAdmin(files.seg,
                         QStringLiteral("delete from mon$attachments where mon$attachment_id not in "
                                        "(current_connection, :propia) and mon$system_flag = 0"),
                         {{"propia", valor(QStringLiteral("select current_connection from rdb$database"))}});
    EXPECT_NO_THROW(seg.descarta());
    EXPECT_FALSE(seg.trSeg().active());
    try {
        otra.disconnect();
    } catch (const fb::Error &) {
        // Already shut.
    }
    EXPECT_EQ(cuenta(kUsuario3), 1);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea eliminar el registro seleccionado?")});
}

// Started with the system number, the program attaches to the security
// database and waits at its sign-in: each signal ends it there.
TEST_F(SenalesSeguridad, EachTerminationSignalEndsTheProgramWithinFiveSecondsWithoutAnAttachmentLeft)
{
    const std::pair<int, const char *> senales[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto &[senal, nombre] : senales) {
        SCOPED_TRACE(nombre);
        QProcess programa;
        testproc::inicia(programa, QStringLiteral(VENDARO_PROGRAMA), {QStringLiteral("9")}, files.dir);
        const qint64 pid = programa.processId();
        ASSERT_TRUE(testproc::espera(programa, [&] { return testproc::conexionesDe(files.seg, pid) > 0; }))
            << testproc::salida(programa);

        ASSERT_TRUE(testproc::terminaCon(programa, senal, 5)) << testproc::salida(programa);
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 128 + senal);
        EXPECT_EQ(testproc::conexionesDe(files.seg, pid), 0);
    }
}

} // namespace seguridad
