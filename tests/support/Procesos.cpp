/*
 * Runs a program of the suite as a process and watches it from a test: inicia starts it, espera
 * polls a condition while it lives, conexionesDe counts its database attachments through the
 * engine's monitoring table, and terminaCon ends it with a signal. salida gathers its output for
 * failure messages, and textoPdf reads a PDF it wrote.
 */
#include "tests/support/Procesos.h"

#include "tests/support/TestDb.h"


#include <csignal>
#include <stdexcept>

namespace testproc {

namespace {

// Attachments of the process, without the engine's own (cache writer,
// garbage collector) and without the one asking.
const QString kConexionesDe = QStringLiteral(
    "select count(*) from mon$attachments "
    "where coalesce(mon$system_flag, 0) = 0 and mon$attachment_id <> current_connection "
    "and (mon$remote_pid = :pid or mon$server_pid = :pid)");

} // namespace

void inicia(QProcess &proceso, const QString &programa, const QStringList &argumentos, const QString &carpeta)
{
    proceso.setWorkingDirectory(carpeta);
    proceso.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
    proceso.start(programa, argumentos);
    // Waits up to 30 s for the process to start.
    if (!proceso.waitForStarted(30000))
        throw std::runtime_error(("no arrancó " + programa + ": " + proceso.errorString()).toStdString());
}

int conexionesDe(const QString &ruta, qint64 pid)
{
    fb::Database db;
    testdb::configure(db, ruta);
    db.connect();
    int n = 0;
    {
        fb::Transaction tr(db);
        // A read-only transaction that is committed right after the count, so the test's own
        // connection holds nothing when it disconnects.
        tr.setReadOnly(true);
        // The same pid parameter fills both columns, so the count covers a client process over a
        // server and an embedded engine inside the program.
        n = fb::selectOne(tr, kConexionesDe, {{QStringLiteral("pid"), pid}}).value(0).toInt();
        tr.commit();
    }
    db.disconnect();
    return n;
}

bool espera(QProcess &proceso, const std::function<bool()> &listo, int segundos)
{
    // Five tries a second: 90 s gives 450 tries. waitForFinished(200) serves as the pause between
    // tries and returns true as soon as the process ends, which stops the wait with false.
    for (int i = 0; i < segundos * 5; ++i) {
        if (listo())
            return true;
        if (proceso.state() == QProcess::NotRunning || proceso.waitForFinished(200))
            return false;
    }
    // One last check after the time is up.
    return listo();
}

bool terminaCon(QProcess &proceso, int senal, int segundos)
{
    ::kill(pid_t(proceso.processId()), senal);
    // Waits at most the given seconds, in milliseconds; false when the process is still running
    // then.
    return proceso.waitForFinished(segundos * 1000);
}

std::string salida(QProcess &proceso)
{
    return (proceso.readAllStandardOutput() + proceso.readAllStandardError()).toStdString();
}

QString textoPdf(const QString &ruta)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace testproc
