// The back office ended by a signal, run as a real process: signed in through
// a one-time ticket (so the embedded engine, which catches the signals too,
// is loaded), each termination signal ends it within five seconds without an
// attachment left.
#include "platform/ondoseguridad/Boletos.h"
#include "tests/backoffice/Ayuda.h"
#include "tests/support/Procesos.h"

#include <QProcess>

#include <csignal>

namespace vendaroad {

TEST_F(BackOffice, EachTerminationSignalEndsTheProgramWithinFiveSecondsWithoutAnAttachmentLeft)
{
    dm->cierra();
    const std::pair<int, const char *> senales[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto &[senal, nombre] : senales) {
        SCOPED_TRACE(nombre);
        qputenv(ondoseg::kVariableBoleto, ondoseg::emiteBoleto(9, 1).toUtf8());
        QProcess programa;
        testproc::inicia(programa, QStringLiteral(VENDARO_PROGRAMA),
                         {QStringLiteral("1"), QStringLiteral("ADMIN"), QStringLiteral("1")}, files.dir);
        qunsetenv(ondoseg::kVariableBoleto);
        const qint64 pid = programa.processId();
        // Signed in once its ticket is spent.
        ASSERT_TRUE(testproc::espera(programa, [&] { return valorSeg("select count(*) from BOLETOS").toInt() == 0; }))
            << testproc::salida(programa);

        ASSERT_TRUE(testproc::terminaCon(programa, senal, 5)) << testproc::salida(programa);
        EXPECT_EQ(programa.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(programa.exitCode(), 128 + senal);
        EXPECT_EQ(testproc::conexionesDe(files.main, pid), 0);
        EXPECT_EQ(testproc::conexionesDe(files.seg, pid), 0);
    }
}

} // namespace vendaroad
