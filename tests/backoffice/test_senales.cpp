// The back office ended by a signal, run as a real process: signed in through
// a one-time ticket (so the embedded engine, which catches the signals too,
// is loaded), each termination signal ends it within five seconds without an
// attachment left; and, driven through its standard input, it keeps on a
// signal what its catalog windows told the user was saved.
#include "platform/ondoseguridad/Boletos.h"
#include "tests/backoffice/Ayuda.h"
#include "tests/support/Procesos.h"

#include <QElapsedTimer>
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

namespace {

// Writes a command to the driven program and waits for its "LISTO"; returns
// what it printed on the way (its messages).
QStringList ordena(QProcess &programa, const QString &orden)
{
    programa.write((orden + QLatin1Char('\n')).toUtf8());
    QStringList lineas;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 60000 && programa.state() == QProcess::Running) {
        while (programa.canReadLine()) {
            const QString l = QString::fromUtf8(programa.readLine()).trimmed();
            if (l == QLatin1String("LISTO"))
                return lineas;
            lineas << l;
        }
        programa.waitForReadyRead(200);
    }
    ADD_FAILURE() << "no LISTO after " << orden.toStdString() << ": " << lineas.join(u'|').toStdString();
    return lineas;
}

} // namespace

TEST_F(BackOffice, ATerminationSignalKeepsWhatACatalogWindowSavedAndDropsTheRecordBeingTyped)
{
    dm->cierra();
    // Windows that keep their saves in the shared transaction until they close.
    const struct {
        const char *accion;
        int catalogo;
    } casos[] = {{"catAreas", 9}, {"catAlmacenes", 11}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.accion);
        qputenv(ondoseg::kVariableBoleto, ondoseg::emiteBoleto(9, 1).toUtf8());
        QProcess programa;
        testproc::inicia(programa, QStringLiteral(VENDARO_BACKOFFICE_HIJO),
                         {QStringLiteral("1"), QStringLiteral("ADMIN"), QStringLiteral("1")}, files.dir);
        qunsetenv(ondoseg::kVariableBoleto);
        EXPECT_EQ(ordena(programa, QStringLiteral("abre ") + QString::fromLatin1(caso.accion)), QStringList());
        EXPECT_EQ(ordena(programa, QStringLiteral("guarda GUARDADO ANTES DE LA SEÑAL")), QStringList());
        EXPECT_EQ(ordena(programa, QStringLiteral("escribe SIN GUARDAR")), QStringList());

        ASSERT_TRUE(testproc::terminaCon(programa, SIGTERM, 5)) << testproc::salida(programa);
        EXPECT_EQ(programa.exitCode(), 128 + SIGTERM);
        const auto cuenta = [&](const char *descripcion) {
            return valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = :c and descripcion = :d"),
                         {{"c", caso.catalogo}, {"d", QString::fromUtf8(descripcion)}})
                .toInt();
        };
        EXPECT_EQ(cuenta("GUARDADO ANTES DE LA SEÑAL"), 1);
        EXPECT_EQ(cuenta("SIN GUARDAR"), 0);
    }
}

} // namespace vendaroad
