/*
 * Tests the log writer, which appends one comma-separated, CRLF-ended line per call to a file
 * named after the terminal. The line holds the context's four values, the date and time, and the
 * message. The fixture fixes the clock through plat::Clock so each timestamp is known, and gives
 * every test its own temporary folder. The helpers linea, fechaHora and nombreArchivo are also
 * checked on their own, and a failed write reaches the caller as BitacoraError.
 */
#include "pos/shell/bitacora/Bitacora.h"

#include "platform/Clock.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ostream>

namespace vendaro {

// Writes a QString to the stream as its UTF-8 text between double quotes, with the signature gtest
// uses for printing values.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace bitacora;

namespace {

// Reads the file whole. A missing or unopenable file yields an empty array, so a missing log fails
// the comparison instead of stopping the test.
QByteArray leeArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder. TearDown sets the clock back to a null QDateTime so no
// fixed time leaks into later tests.
class Bitacora : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(tmp.isValid()); }
    void TearDown() override { plat::Clock::set(QDateTime()); }
    // Fixes the clock at that local date and time. For example, a(2024, 1, 5, 9, 7, 3) makes the
    // next line carry 05/ene/2024 09:07:03 am.
    void a(int y, int m, int d, int h, int min, int s)
    {
        plat::Clock::set(QDateTime(QDate(y, m, d), QTime(h, min, s)));
    }
    QTemporaryDir tmp;
};

} // namespace

// The first call creates monitorVd_<terminal>.LOG in the given folder, and the second appends
// instead of rewriting, so both lines stay in order. The name field is written as UTF-8, with each
// accented letter taking two bytes.
TEST_F(Bitacora, FirstCallCreatesTheFileLaterCallsAppend)
{
    const BitacoraContexto ctx{3, QStringLiteral("CAJA1"), 7, QStringLiteral("José Pérez")};
    const QString ruta = tmp.filePath(QStringLiteral("monitorVd_CAJA1.LOG"));
    ASSERT_FALSE(QFile::exists(ruta));

    a(2024, 1, 5, 9, 7, 3);
    escribeBitacora(ctx, QStringLiteral("1001-iniciando el programa - ok"), tmp.path());
    EXPECT_EQ(leeArchivo(ruta),
              QByteArray("3,CAJA1,05/ene/2024 09:07:03 am,7,Jos\xC3\xA9 P\xC3\xA9rez,"
                         "1001-iniciando el programa - ok\r\n"));

    // At 23:59:59 the clock reads 11:59:59 pm, and December is written dic.
    a(2024, 12, 31, 23, 59, 59);
    escribeBitacora(ctx, QStringLiteral("cerrando programa - Ok"), tmp.path());
    EXPECT_EQ(leeArchivo(ruta),
              QByteArray("3,CAJA1,05/ene/2024 09:07:03 am,7,Jos\xC3\xA9 P\xC3\xA9rez,"
                         "1001-iniciando el programa - ok\r\n"
                         "3,CAJA1,31/dic/2024 11:59:59 pm,7,Jos\xC3\xA9 P\xC3\xA9rez,"
                         "cerrando programa - Ok\r\n"));
}

// The log holds the users' names: only its owner reads it, whatever the
// umask, and a log left readable by an older version is narrowed.
TEST_F(Bitacora, OnlyItsOwnerCanReadTheLog)
{
    const BitacoraContexto ctx{1, QStringLiteral("T1"), 7, QStringLiteral("ANA")};
    const QString ruta = tmp.filePath(QStringLiteral("monitorVd_T1.LOG"));
    const QFileDevice::Permissions soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Three umasks are tried: none, 022, and 0277, which would also clear the owner's write bit on
    // a new file. In every case the file must end owner read and write only, and both writes must
    // land (two newlines).
    for (const mode_t mascara : {mode_t(0), mode_t(022), mode_t(0277)}) {
        SCOPED_TRACE(mascara);
        QFile::remove(ruta);
        const mode_t antes = ::umask(mascara);
        escribeBitacora(ctx, QStringLiteral("primera - ok"), tmp.path());
        escribeBitacora(ctx, QStringLiteral("segunda - ok"), tmp.path());
        ::umask(antes);
        // ReadUser and WriteUser describe the current user rather than the file's mode bits, so
        // they are cleared before comparing with the owner-only set.
        EXPECT_EQ(QFile::permissions(ruta) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), soloDueno);
        EXPECT_EQ(leeArchivo(ruta).count('\n'), 2);
    }
    // A log left readable by group and others is narrowed back to owner-only by the next write.
    QFile::setPermissions(ruta, soloDueno | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    escribeBitacora(ctx, QStringLiteral("tercera - ok"), tmp.path());
    EXPECT_EQ(QFile::permissions(ruta) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), soloDueno);
}

// With no folder argument the log goes to the working directory, so the test switches into the
// temporary folder for the call.
TEST_F(Bitacora, WritesToTheWorkingFolderByDefault)
{
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.path()));
    a(2023, 6, 15, 12, 0, 0);
    // Before anyone signs in: user 0, empty name; an empty terminal name.
    EXPECT_NO_THROW(escribeBitacora(BitacoraContexto{1, {}, 0, {}}, QStringLiteral("1101-sin acceso a las cuentas - error")));
    // The working directory is restored before any check, so later tests run where they started.
    QDir::setCurrent(antes);
    // An empty terminal name gives the file name monitorVd_.LOG, and empty fields leave adjacent
    // commas in the line.
    EXPECT_EQ(leeArchivo(tmp.filePath(QStringLiteral("monitorVd_.LOG"))),
              QByteArray("1,,15/jun/2023 12:00:00 pm,0,,1101-sin acceso a las cuentas - error\r\n"));
}

// fechaHora writes dd/mmm/yyyy hh:mm:ss with lower-case Spanish month abbreviations and a 12-hour
// clock. Hour 0 shows as 12 am, 12 as 12 pm, and 13 as 01 pm.
TEST_F(Bitacora, DateAndTimeFormat)
{
    struct Caso {
        QDateTime momento;
        const char *esperado;
    };
    const Caso casos[] = {
        {QDateTime(QDate(2024, 1, 5), QTime(9, 7, 3)), "05/ene/2024 09:07:03 am"},
        {QDateTime(QDate(2024, 2, 29), QTime(12, 0, 0)), "29/feb/2024 12:00:00 pm"},    // noon
        {QDateTime(QDate(2024, 3, 1), QTime(0, 0, 0)), "01/mar/2024 12:00:00 am"},      // midnight
        {QDateTime(QDate(2024, 4, 10), QTime(0, 59, 59)), "10/abr/2024 12:59:59 am"},
        {QDateTime(QDate(2024, 5, 11), QTime(11, 59, 59)), "11/may/2024 11:59:59 am"},
        {QDateTime(QDate(2024, 6, 12), QTime(12, 59, 59)), "12/jun/2024 12:59:59 pm"},
        {QDateTime(QDate(2024, 7, 13), QTime(13, 0, 0)), "13/jul/2024 01:00:00 pm"},
        {QDateTime(QDate(2024, 8, 14), QTime(21, 5, 9)), "14/ago/2024 09:05:09 pm"},    // evening
        {QDateTime(QDate(2024, 9, 15), QTime(23, 59, 59)), "15/sep/2024 11:59:59 pm"},
        {QDateTime(QDate(2024, 10, 16), QTime(6, 30, 0)), "16/oct/2024 06:30:00 am"},
        {QDateTime(QDate(2024, 11, 17), QTime(18, 0, 0)), "17/nov/2024 06:00:00 pm"},
        {QDateTime(QDate(2024, 12, 18), QTime(10, 0, 0)), "18/dic/2024 10:00:00 am"},
    };
    // The expected text doubles as the failure label, so a failing row names itself.
    for (const Caso &c : casos)
        EXPECT_EQ(fechaHora(c.momento), QString::fromLatin1(c.esperado)) << c.esperado;
}

TEST_F(Bitacora, OneCallIsAlwaysOneLine)
{
    // The terminal name holds CR and LF, and each becomes a space: MESERO\r\n9 is written MESERO
    // 9 with two spaces.
    const BitacoraContexto ctx{2, QStringLiteral("MESERO\r\n9"), 4, QStringLiteral("Ana")};
    const QDateTime momento(QDate(2024, 1, 5), QTime(20, 0, 0));
    // Commas are not escaped (a reader that splits on them sees more
    // fields); line breaks become spaces.
    EXPECT_EQ(linea(ctx, QStringLiteral("pago, efectivo\r\n0,2,x,1,y,forjado - ok"), momento),
              QByteArray("2,MESERO  9,05/ene/2024 08:00:00 pm,4,Ana,pago, efectivo  0,2,x,1,y,forjado - ok\r\n"));
}

TEST_F(Bitacora, TerminalNameCannotLeaveTheFolder)
{
    // nombreArchivo turns slashes and backslashes into underscores while keeping the dots, so
    // ../../tmp/x stays a plain name inside the folder.
    EXPECT_EQ(nombreArchivo(QStringLiteral("../../tmp/x")), QStringLiteral("monitorVd_.._.._tmp_x.LOG"));
    EXPECT_EQ(nombreArchivo(QStringLiteral("a\\b")), QStringLiteral("monitorVd_a_b.LOG"));

    a(2024, 1, 5, 9, 0, 0);
    const QString dentro = tmp.filePath(QStringLiteral("log"));
    ASSERT_TRUE(QDir().mkpath(dentro));
    // Through the real write, the file lands inside dentro, and the temporary folder above it
    // still holds only that subfolder.
    escribeBitacora(BitacoraContexto{1, QStringLiteral("../fuera"), 0, {}}, QStringLiteral("x"), dentro);
    EXPECT_EQ(QDir(dentro).entryList(QDir::Files), QStringList{QStringLiteral("monitorVd_.._fuera.LOG")});
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{QStringLiteral("log")});
    // The line itself keeps the terminal name as configured.
    EXPECT_TRUE(leeArchivo(QDir(dentro).filePath(QStringLiteral("monitorVd_.._fuera.LOG"))).startsWith("1,../fuera,"));
}

TEST_F(Bitacora, InputOutputErrorReachesTheCaller)
{
    a(2024, 1, 5, 9, 0, 0);
    const BitacoraContexto ctx{1, QStringLiteral("T1"), 0, {}};
    // A folder that does not exist makes the open fail, and the failure comes back as
    // BitacoraError.
    EXPECT_THROW(escribeBitacora(ctx, QStringLiteral("x"), tmp.filePath(QStringLiteral("no/existe"))), BitacoraError);
    // A folder where the log file should be.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("monitorVd_T1.LOG")));
    // A directory bearing the log file's exact name also makes the write fail.
    EXPECT_THROW(escribeBitacora(ctx, QStringLiteral("x"), tmp.path()), BitacoraError);
}

} // namespace vendaro
