/*
 * Tests printing through a process-wide backend. imprimeDirecto and enviaImpresora send a byte job
 * to whatever setBackend installed, and failures reach the hook set with setBitacoraImpresion
 * rather than the caller. The Carpeta fixture installs ImpresoraCarpeta, which writes each job as
 * a file in a spool folder. The file name holds a time stamp, a nine-digit number, the printer and
 * the title. The tests check bytes, order, permissions, name cleaning, the default printer and log
 * text. The ImpresoraCups tests check queue-name rules and the no-default path, and, when
 * environment variables name a queue, a raw job through a live scheduler.
 */
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/ImpresoraCups.h"

#include "platform/Clock.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace plat;

namespace {

// Holds all 256 byte values, so any translation of a byte or loss of the zero byte shows in the
// comparison.
QByteArray todosLosBytes()
{
    QByteArray datos;
    for (int i = 0; i < 256; ++i)
        datos.append(char(i));
    return datos;
}

// Returns empty when the file cannot be opened, so a missing job fails the comparison instead of
// throwing.
QByteArray leeArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A spool folder as the active backend, the failure hook recorded, and the
// clock frozen so that several jobs share one millisecond.
class Carpeta : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        spool = tmp.filePath(QStringLiteral("spool"));
        // The frozen clock gives every job the same time prefix, so only the numbered part after
        // it can keep same-millisecond jobs in order.
        Clock::set(QDateTime(QDate(2024, 3, 9), QTime(21, 15, 30, 250)));
        setBitacoraImpresion([this](const QString &t) { bitacora << t; });
        // Starts each test with no default printer.
        usa(QString());
    }
    void TearDown() override
    {
        // Backend, hook and clock are process-wide, so each is reset here, or the next test would
        // inherit them.
        setBackend(nullptr);
        setBitacoraImpresion({});
        Clock::set(QDateTime());
    }
    void usa(const QString &predeterminada)
    {
        setBackend(std::make_unique<ImpresoraCarpeta>(spool, predeterminada));
    }
    QStringList trabajos() const
    {
        // Files are sorted by name, and the tests take that order as job order. Hidden is included
        // so that a name starting with a dot would still be listed.
        return QDir(spool).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    }
    // An index past the end yields an empty name, which reads as an empty job.
    QByteArray trabajo(int i) const { return leeArchivo(QDir(spool).filePath(trabajos().value(i))); }

    QTemporaryDir tmp;
    QString spool;
    QStringList bitacora;
};

} // namespace

TEST_F(Carpeta, JobLandsByteForByteAndJobsKeepTheirOrder)
{
    const QByteArray normal = convierteEscapes(QStringLiteral("[#27][#33][#0]"));
    const QByteArray ticket = normal + todosLosBytes() + convierteEscapes(QStringLiteral("[#27][i]"));

    imprimeDirecto(ticket, QStringLiteral("Ticket"), QStringLiteral("CAJA"));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(enviaImpresora(QStringLiteral("COCINA"), QByteArray::number(i), 1 + (i >= 10)));
    imprimeDirecto(normal, QString(), QStringLiteral("COCINA"));

    const QStringList nombres = trabajos();
    ASSERT_EQ(nombres.size(), 14);
    EXPECT_EQ(trabajo(0), ticket);
    // The name begins with the frozen clock's date, time and milliseconds.
    EXPECT_TRUE(nombres.at(0).startsWith(QStringLiteral("20240309-211530-250-")));
    EXPECT_TRUE(nombres.at(0).endsWith(QStringLiteral("_CAJA_Ticket.prn"))) << nombres.at(0).toStdString();
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(trabajo(1 + i), QByteArray::number(i)) << "job " << i;
    EXPECT_EQ(trabajo(13), normal);
    // The three bytes from "[#27][#33][#0]", the zero byte included.
    EXPECT_EQ(trabajo(13).size(), 3);
    EXPECT_TRUE(bitacora.isEmpty());
}

// A ticket carries a customer's name and amounts: each job file is
// readable by its owner only, whatever the umask.
TEST_F(Carpeta, OnlyTheOwnerCanReadAJob)
{
    for (const mode_t mascara : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mascara);
        // A mask of 0 would leave a plain new file open to all, and 0277 would deny even the
        // owner's write. In every case the job must end with owner read and write only.
        const mode_t antes = ::umask(mascara);
        const bool enviado = enviaImpresora(QStringLiteral("CAJA"), QByteArray("GARCIA LOPEZ 150.00"), 19);
        ::umask(antes);
        ASSERT_TRUE(enviado);
        const QString ruta = QDir(spool).filePath(trabajos().last());
        // The User flags describe the running user, who owns the file here, so they are masked off
        // and only the owner, group and other bits are compared.
        EXPECT_EQ(QFile::permissions(ruta) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(leeArchivo(ruta), QByteArray("GARCIA LOPEZ 150.00"));
    }
}

TEST_F(Carpeta, LengthSendsOnlyThatManyBytes)
{
    const QByteArray datos("\x1bp0dd", 5);
    // Length 2 of the five bytes sends only the first two.
    ASSERT_TRUE(enviaImpresora(QStringLiteral("CAJA"), datos, 2, QStringLiteral("Apertura de cajon")));
    EXPECT_EQ(trabajo(0), QByteArray("\x1bp"));
    // A length beyond the data sends nothing and counts as a failure.
    EXPECT_FALSE(enviaImpresora(QStringLiteral("CAJA"), datos, 6, QStringLiteral("x")));
    EXPECT_FALSE(enviaImpresora(QStringLiteral("CAJA"), datos, -1, QStringLiteral("x")));
    EXPECT_EQ(trabajos().size(), 1);
    // Each refused length wrote one log line and no file.
    EXPECT_EQ(bitacora.size(), 2);
}

TEST_F(Carpeta, UnsafeNamesBecomeSafeFileNames)
{
    const QString nombres[] = {
        QStringLiteral("../../etc/passwd"), QStringLiteral("a/b\\c"), QStringLiteral(".."),
        QStringLiteral("COCINA 1"),         QStringLiteral("Baño;rm -rf *"), QString(1000, u'x'),
    };
    for (const QString &n : nombres)
        ASSERT_TRUE(enviaImpresora(n, QByteArray("x"), 1, n)) << n.toStdString();

    // Everything landed as plain files directly in the spool folder.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("spool")});
    EXPECT_EQ(QDir(spool).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    const QStringList archivos = trabajos();
    ASSERT_EQ(archivos.size(), 6);
    // Every part after the stamp must be 1 to 64 characters from letters, digits, '_' and '-', so
    // the 1000-character name is shortened.
    const QRegularExpression seguro(QStringLiteral("^[0-9]{8}-[0-9]{6}-[0-9]{3}-[0-9]{9}_[A-Za-z0-9_-]{1,64}_[A-Za-z0-9_-]{1,64}\\.prn$"));
    for (const QString &a : archivos)
        EXPECT_TRUE(seguro.match(a).hasMatch()) << a.toStdString();
    // Each '.', '/' and '\' becomes '_', so "../../etc/passwd" turns into six underscores plus
    // "etc_passwd". It appears twice, as printer and as title, each time after a '_' separator.
    // Files are sorted by name and share the stamp prefix, so index 0 is the first job sent.
    EXPECT_TRUE(archivos.at(0).endsWith(QStringLiteral("_______etc_passwd_______etc_passwd.prn")));
    // The space in "COCINA 1" becomes '_'. Index 3 is the fourth name sent.
    EXPECT_TRUE(archivos.at(3).endsWith(QStringLiteral("_COCINA_1_COCINA_1.prn")));
}

TEST_F(Carpeta, EmptyPrinterNameUsesTheDefaultOrPrintsNothing)
{
    // With no printer name and no default, nothing is written and the log line says "(sin
    // impresora)".
    imprimeDirecto(convierteEscapes(QStringLiteral("[#27][p][0][#100][#100]")),
                   QStringLiteral("Apertura de cajon"), QString());
    EXPECT_TRUE(trabajos().isEmpty());
    EXPECT_EQ(bitacora, QStringList{QStringLiteral("impresion fallida (sin impresora) Apertura de cajon - error")});

    usa(QStringLiteral("CAJA"));
    imprimeDirecto(QByteArray("\x1bi", 2), QStringLiteral("Corte de papel"), QString());
    ASSERT_EQ(trabajos().size(), 1);
    EXPECT_TRUE(trabajos().at(0).endsWith(QStringLiteral("_CAJA_Corte_de_papel.prn")));
    // The second job succeeded, so the log still holds only the first line.
    EXPECT_EQ(bitacora.size(), 1);
}

TEST_F(Carpeta, FailedJobReachesTheLogWithoutItsData)
{
    // The spool "folder" is a file: nothing can be written.
    QFile bloqueo(spool);
    // A file at the spool path makes every job write fail.
    ASSERT_TRUE(bloqueo.open(QIODevice::WriteOnly));
    bloqueo.close();

    EXPECT_FALSE(enviaImpresora(QStringLiteral("COCINA"), QByteArray("SECRETO"), 7,
                                QStringLiteral("Corte de papel")));
    // Worked value: '\r' and '\n' each become a space, giving two spaces. The empty title leaves a
    // second double space before "- error".
    imprimeDirecto(QByteArray("SECRETO"), QString(), QStringLiteral("BARRA\r\n1,2"));
    ASSERT_EQ(bitacora.size(), 2);
    EXPECT_EQ(bitacora.at(0), QStringLiteral("impresion fallida COCINA Corte de papel - error"));
    // A line break in a name cannot start a second log line.
    EXPECT_EQ(bitacora.at(1), QStringLiteral("impresion fallida BARRA  1,2  - error"));
    // Job bytes never appear in any log line.
    for (const QString &t : bitacora)
        EXPECT_FALSE(t.contains(QStringLiteral("SECRETO")));
}

TEST_F(Carpeta, HookThatThrowsDoesNotReachThePrintingCaller)
{
    // A throwing hook is contained inside the printing call.
    setBitacoraImpresion([](const QString &) { throw std::runtime_error("disco lleno"); });
    EXPECT_NO_THROW(imprimeDirecto(QByteArray("x"), QString(), QString()));
}

TEST(ImpresoraCups, RefusesNamesThatAreNotQueueNames)
{
    // Refused: empty, a space, '/', '?', '#', a quote, a line break, or 128 characters. 127
    // characters is accepted, as are '_', '-' and '@'.
    for (const QString &n : {QString(), QStringLiteral("a b"), QStringLiteral("../admin"),
                             QStringLiteral("x?y"), QStringLiteral("a#b"), QStringLiteral("a'b"),
                             QStringLiteral("l\nm"), QString(128, u'a')})
        EXPECT_FALSE(ImpresoraCups::nombreValido(n)) << n.toStdString();
    for (const QString &n : {QStringLiteral("vendaro_raw"), QStringLiteral("COCINA-1"),
                             QStringLiteral("Cocina@host"), QString(127, u'a')})
        EXPECT_TRUE(ImpresoraCups::nombreValido(n)) << n.toStdString();

    // A refused name never reaches the scheduler.
    ImpresoraCups cups;
    EXPECT_FALSE(cups.enviaImpresora(QStringLiteral("../admin"), QByteArray("x"), QString()));
    EXPECT_FALSE(cups.enviaImpresora(QString(), QByteArray("x"), QString()));
}

TEST(ImpresoraCups, EmptyNameWithoutDefaultPrintsNothing)
{
    auto cups = std::make_unique<ImpresoraCups>();
    // The test only holds without a default destination, so it is skipped on machines that have
    // one.
    if (!cups->impresoraPredeterminada().isEmpty())
        GTEST_SKIP() << "this machine has a default CUPS destination";
    QStringList bitacora;
    setBitacoraImpresion([&](const QString &t) { bitacora << t; });
    // The default was queried before ownership of the backend moves here.
    setBackend(std::move(cups));
    imprimeDirecto(convierteEscapes(QStringLiteral("[#27][i]")), QStringLiteral("Corte de papel"),
                   QString());
    setBackend(nullptr);
    setBitacoraImpresion({});
    EXPECT_EQ(bitacora, QStringList{QStringLiteral("impresion fallida (sin impresora) Corte de papel - error")});
}

// Needs a running CUPS scheduler with a raw queue whose device is a file
// (scripts/start-cups.sh prints both variables).
TEST(ImpresoraCups, RawJobArrivesUnchanged)
{
    const QString cola = qEnvironmentVariable("VENDARO_CUPS_QUEUE");
    const QString salida = qEnvironmentVariable("VENDARO_CUPS_OUTPUT");
    if (cola.isEmpty())
        GTEST_SKIP() << "VENDARO_CUPS_QUEUE is not set";
    ASSERT_FALSE(salida.isEmpty()) << "VENDARO_CUPS_OUTPUT is not set";

    // The queue may overwrite or append to its file: the new job is
    // recognised by a token of its own, so an earlier run cannot pass for it.
    const QByteArray antes = leeArchivo(salida);
    // A fresh UUID makes this job's bytes unique, so output left by an earlier run cannot match.
    const QByteArray datos = convierteEscapes(QStringLiteral("[#27][#33][#0]"))
                             + QUuid::createUuid().toByteArray() + todosLosBytes()
                             + convierteEscapes(QStringLiteral("[#27][i]"));

    QStringList bitacora;
    setBitacoraImpresion([&](const QString &t) { bitacora << t; });
    setBackend(std::make_unique<ImpresoraCups>());
    const bool aceptado = enviaImpresora(cola, datos, datos.size(), QStringLiteral("Corte de papel"));
    setBackend(nullptr);
    setBitacoraImpresion({});
    ASSERT_TRUE(aceptado);
    EXPECT_TRUE(bitacora.isEmpty());

    QByteArray ahora;
    QElapsedTimer reloj;
    reloj.start();
    bool llego = false;
    // The scheduler delivers on its own time, so the file is polled every 100 ms for up to 15
    // seconds.
    while (!llego && reloj.elapsed() < 15000) {
        ahora = leeArchivo(salida);
        // Either the queue replaced the file with exactly the job, or it appended the job after
        // the earlier content with an exact total size.
        llego = ahora == datos || (ahora.size() == antes.size() + datos.size()
                                   && ahora.startsWith(antes) && ahora.endsWith(datos));
        if (!llego)
            QThread::msleep(100);
    }
    EXPECT_TRUE(llego) << "output has " << ahora.size() << " bytes, job has " << datos.size();
}
