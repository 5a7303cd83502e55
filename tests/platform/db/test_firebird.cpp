// Round trips and transaction behaviour of our Firebird layer, on a real
// database (embedded engine, or the server named by VENDARO_TEST_SERVER).
#include "tests/support/Relevo.h"
#include "tests/support/TestDb.h"
#include "platform/db/UnidadTrabajo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <functional>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

using fb::Database;
using fb::Query;
using fb::Transaction;

namespace {

// The fixture gives each test a fresh file. SetUp passes db and the table's DDL to
// testdb::baseVacia and keeps the returned path. Tests use that path to open a second connection,
// to run isql, or to build the file name they expect in messages.
class FirebirdLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The columns cover each kind of value the round-trip test sends: plain text, a text blob
        // and a binary blob, a date, a time, a timestamp, a double, a numeric(18,8), a smallint
        // and a char(1). letra's width of one is what the length tests rely on.
        path = testdb::baseVacia(db, "create table t_prueba (id integer not null primary key, texto varchar(40), "
                                     "memo blob sub_type text, foto blob sub_type binary, fecha date, hora time, "
                                     "momento timestamp, importe double precision, cantidad numeric(18,8), "
                                     "chico smallint, letra char(1))");
    }
    // The file of this test's database, as returned by baseVacia; QFileInfo(path).fileName() is
    // the name the expected user messages carry.
    QString path;
    Database db{"prueba"};
};

// Every column type goes in through named parameters and must come back equal, and a row with only
// its key set must come back null in every other column.
TEST_F(FirebirdLayer, ValuesRoundTripWithNamedParameters)
{
    Transaction tr(db, "trCaptura");
    // The text mixes accented letters, the euro sign and curly quotes, so any loss in the
    // character conversion shows as a mismatch.
    const QString texto = QStringLiteral("Niño, café €5 ‘ok’");
    const QString memo = QStringLiteral("Sin cebolla;\r\nbien cocido — ñandú");
    QByteArray foto;
    // char(i * 7) keeps only the low 8 bits, so the 100000 bytes run through many values: i = 37
    // gives 259, stored as byte 3.
    for (int i = 0; i < 100000; ++i)
        foto.append(char(i * 7));
    const QDate fecha(2026, 12, 12);
    // The 120 ms part checks that fractions of a second survive the trip, not just whole seconds.
    const QTime hora(23, 59, 58, 120);
    const QDateTime momento(fecha, QTime(7, 5, 3));

    Query ins(tr, "insert into t_prueba (id, texto, memo, foto, fecha, hora, momento, importe, cantidad, chico, letra) "
                  "values (:id, :texto, :memo, :foto, :fecha, :hora, :momento, :importe, :cantidad, :chico, :letra)");
    // 0.33333333 has eight decimals, exactly what numeric(18,8) holds, which is why reading it
    // back only needs a 1e-12 tolerance.
    ins.bind({{"id", 1}, {"texto", texto}, {"memo", memo}, {"foto", foto}, {"fecha", fecha}, {"hora", hora},
              {"momento", momento}, {"importe", 1234.56}, {"cantidad", 0.33333333}, {"chico", 3},
              {"letra", QStringLiteral("B")}});
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // A row with nulls everywhere but the key.
    ins.clearParams();
    ins.setParam("id", 2);
    ins.execute();
    // tr is used again after its commit without an explicit start; the select that follows runs on
    // it as is.
    tr.commit();

    // The text writes :ID, setParam says "id", and columns are read as "TEXTO" and "memo": the
    // test expects names to match without regard to case.
    Query q(tr, "select * from t_prueba where id = :ID order by id");
    q.setParam("id", 1);
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("TEXTO"), texto);
    EXPECT_EQ(q.text("memo"), memo);
    EXPECT_EQ(q.value("foto").toByteArray(), foto);
    EXPECT_EQ(q.value("fecha").toDate(), fecha);
    EXPECT_EQ(q.value("hora").toTime(), hora);
    EXPECT_EQ(q.value("momento").toDateTime(), momento);
    EXPECT_DOUBLE_EQ(q.number("importe"), 1234.56);
    EXPECT_NEAR(q.number("cantidad"), 0.33333333, 1e-12);
    EXPECT_EQ(q.integer("chico"), 3);
    EXPECT_EQ(q.text("letra"), QStringLiteral("B"));
    // A second next() must report no row, since the key makes id 1 unique.
    EXPECT_FALSE(q.next());

    // The same Query runs again with a new value and no new text; the earlier result is replaced.
    q.setParam("id", 2);
    q.execute();
    ASSERT_TRUE(q.next());
    for (const char *col : {"texto", "memo", "foto", "fecha", "hora", "momento", "importe", "cantidad", "chico"})
        EXPECT_TRUE(q.isNull(col)) << col;
    tr.commit();
}

// The values travel apart from the statement, so the quotes and the comment marker in the text
// cannot change what runs.
TEST_F(FirebirdLayer, ParametersAreNeverPartOfTheStatementText)
{
    Transaction tr(db);
    // A value that would break a pasted statement, and a name used twice.
    const QString nasty = QStringLiteral("O'Hara'); delete from t_prueba; --");
    fb::exec(tr, "insert into t_prueba (id, texto) values (:id, :t)", {{"id", 1}, {"t", nasty}});
    fb::exec(tr, "insert into t_prueba (id, texto) values (:id, :t)", {{"id", 2}, {"t", "x"}});
    // :t appears twice but is bound once; both places take the same value. A count of 1 shows that
    // the text was stored as written and matched, and that the other row survived.
    const auto row = fb::selectOne(tr, "select count(*), max(texto) from t_prueba where texto = :t or texto = :t || ''",
                                   {{"t", nasty}});
    // selectOne returns the single row as a list of its column values, here count and max.
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toInt(), 1);
    EXPECT_EQ(row[1].toString(), nasty);
    // ':name' inside a literal or comment is text, not a parameter.
    Query q(tr, "select ':no' as a /* :tampoco */ from rdb$database -- :nada\n where 1 = :uno");
    // Only the name outside the quoted literal, the block comment and the line comment counts as a
    // parameter.
    EXPECT_EQ(q.paramNames(), QStringList{"uno"});
    tr.rollback();
}

// Each refused insert throws fb::Error, and the later inserts still run on the same transaction.
TEST_F(FirebirdLayer, TextLongerThanTheColumnIsRefusedByTheDatabase)
{
    // Nothing is cut silently: a text that does not fit is refused.
    Transaction tr(db);
    // letra is char(1), so two letters are refused.
    EXPECT_THROW(fb::exec(tr, "insert into t_prueba (id, letra) values (1, :l)", {{"l", "AB"}}), fb::Error);
    // Exactly 40 characters fill varchar(40) and are accepted; 41 in the next statement are
    // refused.
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, :t)", {{"t", QString(40, QChar(u'x'))}});
    EXPECT_THROW(fb::exec(tr, "insert into t_prueba (id, texto) values (2, :t)", {{"t", QString(41, QChar(u'x'))}}),
                 fb::Error);
    tr.rollback();
}

// tr stays usable after the failed select: the insert that follows runs on it.
TEST_F(FirebirdLayer, ErrorsCarryFirebirdsMessage)
{
    Transaction tr(db);
    try {
        fb::exec(tr, "select * from tabla_que_no_existe");
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("TABLA_QUE_NO_EXISTE")) << e.message().toStdString();
        // The error also carries the engine's numeric SQL code, read by sqlCode().
        EXPECT_EQ(e.sqlCode(), -204);
    }
    fb::exec(tr, "insert into t_prueba (id) values (1)");
    try {
        // The same key a second time breaks the primary key, which the error reports through
        // isDuplicateKey().
        fb::exec(tr, "insert into t_prueba (id) values (1)");
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
    }
    tr.rollback();
}

// Two named transactions share db. commitRetaining saves captura's row but leaves captura active,
// and rollback ends it.
TEST_F(FirebirdLayer, SeveralTransactionsOnOneConnectionAndCommitRetaining)
{
    Transaction captura(db, "trCaptura"), flash(db, "trFlash");
    fb::exec(captura, "insert into t_prueba (id, texto) values (1, 'pendiente')");
    fb::exec(flash, "insert into t_prueba (id, texto) values (2, 'al momento')");
    flash.commit();
    // Read committed: trFlash does not see trCaptura's uncommitted row.
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 1);
    // After commitRetaining captura's row is saved and flash's next read counts 2, while captura
    // stays active for more work.
    captura.commitRetaining();
    EXPECT_TRUE(captura.active());
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 2);
    // This delete is undone by the rollback, so flash still counts 2.
    fb::exec(captura, "delete from t_prueba");
    captura.rollback();
    EXPECT_FALSE(captura.active());
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 2);
    flash.commit();
}

// Two connections update the same row. The second waits for the first's lock until its bound wait
// ends, then fails with a lock conflict.
TEST_F(FirebirdLayer, LockConflictEndsAfterTheBoundedWait)
{
    {
        // The row is committed first so that both updates hit an existing row and contend for its
        // lock.
        Transaction tr(db);
        fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'a')");
        tr.commit();
    }
    // A second Database on the same file stands for another terminal; configureAdmin sets it up
    // with path.
    Database other("otra terminal");
    testdb::configureAdmin(other, path);
    other.connect();
    // The third argument is the lock wait in seconds, as the later test's kEspera comment says;
    // both transactions wait 2 seconds.
    Transaction first(db, "t1", 2), second(other, "t2", 2);
    fb::exec(first, "update t_prueba set texto = 'uno' where id = 1");
    QElapsedTimer timer;
    timer.start();
    try {
        fb::exec(second, "update t_prueba set texto = 'dos' where id = 1");
        FAIL() << "the second update should not pass";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    }
    // The bounds are loose. Above 0.9 s shows the update waited rather than failing at once, and
    // under 15 s shows the wait ended.
    EXPECT_GE(timer.elapsed(), 900); // it did wait for the other terminal
    EXPECT_LT(timer.elapsed(), 15000);
    // Both are rolled back so the lock and the changes do not outlive the test.
    first.rollback();
    second.rollback();
}

// The one procedure is run as executable, with its outputs read straight off the Query, and as
// selectable, through the suspend in its body.
TEST_F(FirebirdLayer, ExecutableAndSelectableProcedures)
{
    Transaction tr(db);
    fb::exec(tr, "create procedure sp_doble (e_x integer) returns (s_x integer, s_texto varchar(10)) as "
                 "begin s_x = e_x * 2; s_texto = 'año'; suspend; end");
    // The create is committed before the procedure is used.
    tr.commit();
    Query ex(tr, "execute procedure sp_doble(:x)");
    ex.setParam("x", 21);
    ex.execute();
    // With execute procedure the outputs are read without calling next(), and the output names
    // match without regard to case.
    EXPECT_EQ(ex.integer("S_X"), 42);
    EXPECT_EQ(ex.text("s_texto"), QStringLiteral("año"));
    Query sel(tr, "select s_x from sp_doble(:x)");
    sel.setParam("x", 5);
    // fetchAll runs the query and returns every row as a list of column values; suspend runs once
    // here, so there is one row: 5 * 2 = 10.
    const auto rows = sel.fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 10);
    tr.commit();
}

// A query's rows load into fb::ResultModel for a grid. A header set beforehand replaces the
// column's name, and the others show the name the engine reports.
TEST_F(FirebirdLayer, ModelServesGrids)
{
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'uno')");
    fb::exec(tr, "insert into t_prueba (id, texto) values (2, 'dos')");
    Query q(tr, "select id, texto from t_prueba order by id");
    fb::ResultModel model;
    // setHeader comes before load, and the test expects load to keep the header for column 1.
    model.setHeader(1, QStringLiteral("Descripción"));
    model.load(q);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    // Column 0 has no header of its own, so it shows the field name in capitals as the engine
    // reports it.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    // value takes the row index and the column name: row 1 is the second row by id, 'dos'.
    EXPECT_EQ(model.value(1, "texto").toString(), QStringLiteral("dos"));
    tr.rollback();
}

TEST_F(FirebirdLayer, AnotherProgramOpensTheSameFileAtTheSameTime)
{
    // A server is shared by all its clients, so this only checks the embedded engine, where two
    // processes open the file themselves.
    if (!testdb::server().isEmpty())
        GTEST_SKIP() << "the server shares its files by itself";
    // Our connection stays open while isql, another process on the embedded
    // engine, reads and writes the same file.
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'nuestra')");
    tr.commit();
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    // isql-fb gets the same user as db and the file's path, so it opens the same database while db
    // is still connected.
    isql.start("isql-fb", {"-q", "-user", db.user(), path});
    ASSERT_TRUE(isql.waitForStarted());
    // isql's insert is committed inside its own session so that our transaction can see it.
    isql.write("insert into t_prueba (id, texto) values (2, 'de isql'); commit;\n"
               "select count(*) from t_prueba;\n");
    // Closing its input ends the script, and without that isql would wait for more statements and
    // never finish.
    isql.closeWriteChannel();
    // The 60 s bound keeps a hung isql from stalling the run.
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(isql.readAll());
    // MergedChannels puts isql's errors in the same output, so a failed statement shows up here.
    EXPECT_FALSE(out.contains("Statement failed")) << out.toStdString();
    // The row isql committed is visible on our connection, next to ours: 2 rows.
    EXPECT_EQ(fb::selectOne(tr, "select count(*) from t_prueba")[0].toInt(), 2);
    tr.commit();
}

// A Query prepared on one connection must run again after the connection is closed and reopened.
TEST_F(FirebirdLayer, AStatementPreparedBeforeAReconnectRunsAgain)
{
    // The front signs a user in by closing and opening the connection, while
    // its screens keep their prepared statements.
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'uno')");
    tr.commit();
    Query q(tr, "select texto from t_prueba where id = :id");
    q.setParam("id", 1);
    q.execute();
    ASSERT_TRUE(q.next());
    // The cursor is closed and the transaction committed so that nothing is pending when the
    // connection closes.
    q.close();
    tr.commit();

    db.disconnect();
    db.connect();
    // The reconnect leaves q unprepared; execute prepares it again on the new connection.
    EXPECT_FALSE(q.prepared());
    q.execute();
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.text("texto"), QStringLiteral("uno"));
    q.close();
    tr.commit();
}

// Work left pending when the connection goes is lost, and tr tells so instead of quietly starting
// afresh.
TEST_F(FirebirdLayer, ATransactionOfAClosedConnectionIsNotReused)
{
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'pendiente')");
    // The engine will not close a connection with work pending.
    EXPECT_THROW(db.disconnect(), fb::Error);
    EXPECT_FALSE(db.connected());
    db.connect();
    // tr belonged to the closed connection, so it is not active after the reconnect.
    EXPECT_FALSE(tr.active());
    try {
        // The commit fails with a message that the pending work was not saved; tr does not carry
        // it over to the new connection.
        tr.commit();
        FAIL() << "what was pending cannot be saved";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no se guardó"))) << e.message().toStdString();
    }
    // The next statement starts tr on the new connection and finds no rows, so the lost insert
    // never reached the table.
    EXPECT_EQ(fb::selectOne(tr, "select count(*) from t_prueba")[0].toInt(), 0);
    EXPECT_TRUE(tr.active());
    tr.commit();
}

// Each text that is too long for its target is refused with a message meant for the user. A blob
// column takes any length.
TEST_F(FirebirdLayer, TextTooLongForItsParameterIsRefusedNeverCut)
{
    Transaction tr(db);
    // 65,540 bytes: a 16-bit length would have sent 4 of them.
    const QString largo(65540, QChar(u'x'));
    try {
        fb::exec(tr, "insert into t_prueba (id, texto) values (1, :t)", {{"t", largo}});
        FAIL() << "the text does not fit its column";
    } catch (const fb::Error &e) {
        // The message speaks of a value longer than what fits. The two negative checks show that
        // it names neither the column nor the parameter t.
        EXPECT_TRUE(e.message().contains(QStringLiteral("más largo de lo que cabe"))) << e.message().toStdString();
        // The user reads it: it names no column nor parameter.
        EXPECT_FALSE(e.message().contains(QStringLiteral("texto para"))) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains(QStringLiteral(" t "))) << e.message().toStdString();
    }
    // A parameter that is not text takes at most what a VARCHAR holds.
    EXPECT_THROW(fb::exec(tr, "insert into t_prueba (id, importe) values (2, :i)", {{"i", QString(70000, u'1')}}),
                 fb::Error);
    // Neither refused insert left a row.
    EXPECT_EQ(fb::selectOne(tr, "select count(*) from t_prueba")[0].toInt(), 0);
    // A blob column takes it whole; trailing blanks beyond a size are dropped.
    fb::exec(tr, "insert into t_prueba (id, memo, letra) values (3, :m, :l)", {{"m", largo}, {"l", "A   "}});
    const auto fila = fb::selectOne(tr, "select memo, letra from t_prueba where id = 3");
    EXPECT_EQ(fila.value(0).toString(), largo);
    EXPECT_EQ(fila.value(1).toString(), QStringLiteral("A"));
    tr.rollback();
}

// Dates and times that are null or out of range, such as February 30, hour 25 or month 13, must be
// stored as null rather than refused or stored wrong.
TEST_F(FirebirdLayer, InvalidDatesAndTimesAreStoredAsNull)
{
    struct Caso {
        const char *columna;
        QVariant valor;
    };
    const Caso casos[] = {
        {"fecha", QDate()},
        {"fecha", QDate(2026, 2, 30)},
        {"hora", QTime()},
        {"hora", QTime(25, 0)},
        {"momento", QDateTime()},
        {"momento", QDateTime(QDate(2026, 13, 1), QTime(10, 0))},
    };
    Transaction tr(db);
    int id = 0;
    for (const Caso &c : casos) {
        // Each failure reports the column and the value it came from.
        SCOPED_TRACE(std::string(c.columna) + " " + c.valor.toString().toStdString());
        // Each case gets its own row, ids 1 to 6, so every select reads only that case's value.
        ++id;
        // The column comes from the fixed list above.
        fb::exec(tr, QStringLiteral("insert into t_prueba (id, %1) values (:id, :v)").arg(c.columna),
                 {{"id", id}, {"v", c.valor}});
        // The value is read back by the same id and must be null.
        EXPECT_TRUE(fb::selectOne(tr, QStringLiteral("select %1 from t_prueba where id = :id").arg(c.columna),
                                  {{"id", id}})[0]
                        .isNull());
    }
    tr.rollback();
}

// If load fails, the grid must be left empty with columns and rows at 0, with exactly one pair of
// reset signals, and usable again.
TEST_F(FirebirdLayer, AFailedLoadLeavesTheGridEmptyWithItsResetFinished)
{
    Transaction tr(db);
    // sp_falla returns one row and then divides by zero, so its error comes while rows are
    // fetched. The unknown table fails before any row.
    fb::exec(tr, "create procedure sp_falla returns (x integer) as "
                 "declare cero integer = 0; begin x = 1; suspend; x = 1 / cero; suspend; end");
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'uno')");
    tr.commit();
    const char *fallidas[] = {"select id from tabla_que_no_existe", "select x from sp_falla"};
    for (const char *sql : fallidas) {
        SCOPED_TRACE(sql);
        fb::ResultModel model;
        Query bien(tr, "select id, texto from t_prueba");
        model.load(bien);
        // Each round starts from a grid holding one good row, so emptying it is visible.
        ASSERT_EQ(model.rowCount(), 1);
        int empezados = 0, terminados = 0;
        // The counters show that each begin of reset is matched by its end even when load throws.
        QObject::connect(&model, &QAbstractItemModel::modelAboutToBeReset, [&] { ++empezados; });
        QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++terminados; });
        Query mala(tr, sql);
        // load throws the fb::Error through, and by then begin and end were each signalled once.
        EXPECT_THROW(model.load(mala), fb::Error);
        EXPECT_EQ(empezados, 1);
        EXPECT_EQ(terminados, 1);
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_EQ(model.columnCount(), 0);
        // The grid loads again afterwards.
        model.load(bien);
        EXPECT_EQ(model.rowCount(), 1);
        EXPECT_EQ(terminados, 2);
    }
    tr.rollback();
}

// When a procedure raises an exception, fb::Error's message is exactly that exception's text,
// accents and values filled in included.
TEST_F(FirebirdLayer, ARefusalOfTheDatabaseShowsOnlyItsOwnMessage)
{
    Transaction tr(db);
    fb::exec(tr, QStringLiteral("create exception e_prueba 'No se puede: año €5, según la regla'"));
    // @1 and @2 are filled by the USING values of the procedure's third case.
    fb::exec(tr, QStringLiteral("create exception e_con_datos 'La clave @1 ya es de la sucursal @2'"));
    tr.commit();
    // Mode 1 raises the stored text and mode 3 fills in e_modo and 'Ñuñoa'. Any other mode builds
    // its text at run time: mode 2 gives "Otra razón (2)".
    fb::exec(tr, QStringLiteral("create procedure sp_niega (e_modo integer) as begin "
                                "if (e_modo = 1) then exception e_prueba; "
                                "if (e_modo = 3) then exception e_con_datos using (e_modo, 'Ñuñoa'); "
                                "exception e_prueba 'Otra razón (' || e_modo || ')'; end"));
    tr.commit();
    const std::pair<int, QString> casos[] = {{1, QStringLiteral("No se puede: año €5, según la regla")},
                                             {2, QStringLiteral("Otra razón (2)")},
                                             {3, QStringLiteral("La clave 3 ya es de la sucursal Ñuñoa")}};
    for (const auto &[modo, mensaje] : casos) {
        SCOPED_TRACE(modo);
        try {
            fb::exec(tr, "execute procedure sp_niega(:m)", {{"m", modo}});
            FAIL() << "the procedure refuses";
        } catch (const fb::Error &e) {
            // An exact match, so nothing may be added in front of or behind the procedure's own
            // text.
            EXPECT_EQ(e.message(), mensaje);
        }
    }
    tr.rollback();
}

// Engine messages keep their accents, both in file paths and in names of database objects.
TEST_F(FirebirdLayer, EngineMessagesKeepTheirAccents)
{
    // A file that is not a database, in a folder with accents: the engine
    // names the path in the system's character set.
    const QString carpeta = testdb::newFolder() + QStringLiteral("ñandú/");
    ASSERT_TRUE(QDir().mkpath(carpeta));
    // Others may read and enter the folder, and the file is given read and write for others as
    // well.
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                       QFileDevice::ReadOther | QFileDevice::ExeOther);
    {
        QFile f(carpeta + QStringLiteral("x.fdb"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A hundred bytes of 'x' cannot be a database, so connect must fail and name the file.
        f.write(QByteArray(100, 'x'));
        f.setPermissions(f.permissions() | QFileDevice::ReadOther | QFileDevice::WriteOther);
    }
    Database mala("mala");
    testdb::configure(mala, carpeta + QStringLiteral("x.fdb"));
    try {
        mala.connect();
        FAIL() << "not a database";
    } catch (const fb::Error &e) {
        // The path in the message must keep ñ and ú.
        EXPECT_TRUE(e.message().contains(QStringLiteral("ñandú/x.fdb"))) << e.message().toStdString();
    }
    // Names of the database come in the connection's character set.
    Transaction tr(db);
    try {
        // The name is quoted so the engine keeps it as written, accents and capitals, in its
        // message.
        fb::exec(tr, QStringLiteral("select * from \"TABLA_ÑANDÚ\""));
        FAIL() << "no such table";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TABLA_ÑANDÚ"))) << e.message().toStdString();
    }
    tr.rollback();
}

// Through the relay, a server that stops answering during prepare, fetch, commit, connect or
// disconnect must end each call within a bound, not hang.
TEST_F(FirebirdLayer, AServerThatStopsAnsweringEndsTheCallWithAClearMessage)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    // The relay sits in front of the server's port; setServer sends lejos through it, so detiene
    // can cut the server off from this connection only.
    testdb::Relevo proxy(testdb::Relevo::puertoDelServidor());
    Database lejos("remota");
    testdb::configureAdmin(lejos, path);
    lejos.setServer(proxy.servidor());
    // The limits below are derived from it: with 2 s each stalled step must end under (2 + 5) *
    // 1000 = 7000 ms.
    constexpr int kEspera = 2; // the transaction's lock wait, in seconds
    Transaction tr(lejos, "trLejos", kEspera);
    Query cuenta(tr, "select count(*) from t_prueba where id > :id");
    cuenta.setParam("id", 0);

    struct Paso {
        const char *nombre;
        std::function<void()> antes; // while the server still answers
        std::function<void()> paso;  // once it stopped
    };
    const Paso pasos[] = {
        {"prepare", [] {}, [&] { fb::selectOne(tr, "select max(id) from t_prueba"); }},
        // The client sends a select's execution with its first fetch.
        {"execute and fetch", [&] { cuenta.prepare(); }, [&] {
             cuenta.execute();
             cuenta.next();
         }},
        {"commit", [&] { fb::exec(tr, "insert into t_prueba (id) values (1)"); }, [&] { tr.commit(); }},
    };
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nombre);
        proxy.detiene(false);
        // The earlier step left lejos disconnected, so each round connects again before it starts.
        if (!lejos.connected())
            lejos.connect();
        // What was made on an earlier connection works on this one.
        cuenta.execute();
        ASSERT_TRUE(cuenta.next());
        cuenta.close();
        p.antes();
        proxy.detiene(true);
        QElapsedTimer reloj;
        reloj.start();
        try {
            p.paso();
            FAIL() << "the server no longer answers";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.isNoResponse()) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("no responde"))) << e.message().toStdString();
        }
        // The call ends within the lock wait plus 5 seconds rather than waiting without end.
        EXPECT_LT(reloj.elapsed(), (kEspera + 5) * 1000);
        // A call with no answer drops both the connection and the transaction.
        EXPECT_FALSE(lejos.connected());
        EXPECT_FALSE(tr.active());
    }

    // Nor does connecting to it wait without end.
    proxy.detiene(true);
    QElapsedTimer espera;
    espera.start();
    try {
        lejos.connect();
        FAIL() << "the server no longer answers";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("no responde"))) << e.message().toStdString();
    }
    // Connecting to a server that does not answer gives up in under 10 s.
    EXPECT_LT(espera.elapsed(), 10000);

    // Closing a connection to a server that stopped answering is quiet too.
    proxy.detiene(false);
    // The connection opened here is then closed while the server does not answer, and must close
    // quietly and quickly.
    lejos.connect();
    EXPECT_EQ(fb::selectOne(tr, "select count(*) from t_prueba")[0].toInt(), 0);
    tr.commit();
    proxy.detiene(true);
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_NO_THROW(lejos.disconnect());
    EXPECT_LT(reloj.elapsed(), 5000);
    EXPECT_FALSE(lejos.connected());
}

// The server stops answering and comes back: the call that was cut says
// what became of its work, and the next action connects again by itself,
// with nothing of the cut work half there.
TEST_F(FirebirdLayer, AfterTheServerComesBackTheNextActionConnectsAgain)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    Database lejos("dbRemota");
    testdb::configureAdmin(lejos, path);
    lejos.setServer(relevo.servidor());
    lejos.connect();
    constexpr int kEspera = 1;
    Transaction tr(lejos, "trLejos", kEspera);
    // Rows are counted through the fixture's db, which does not pass through relevo and so is not
    // cut.
    auto filas = [&] { return testdb::valor(db, "select count(*) from t_prueba").toInt(); };
    // A second connection left idle through every stall: its link is dropped
    // under it, and its next action still works.
    Database quieta("dbQuieta");
    testdb::configureAdmin(quieta, path);
    quieta.setServer(relevo.servidor());
    quieta.connect();
    // trQuieta is only used after each cut, to show that an idle connection recovers too.
    Transaction trQuieta(quieta, "trQuieta", kEspera);

    struct Paso {
        const char *nombre;
        bool confirmando;           // the cut falls on the commit
        const char *destino;        // what the message says of the work
    };
    // The cut falls once on a third statement and once on the commit, and the message must tell
    // the user what became of the work.
    const Paso pasos[] = {
        {"a statement", false, "Lo que estaba pendiente no se guardó."},
        {"the commit", true, "No se sabe si el servidor alcanzó a guardar la operación"},
    };
    int id = 0;
    for (const Paso &p : pasos) {
        SCOPED_TRACE(p.nombre);
        // The baseline for checking, after the cut, that the two pending inserts are there whole
        // or not at all.
        const int antes = filas();
        fb::exec(tr, "insert into t_prueba (id) values (:id)", {{"id", ++id}});
        fb::exec(tr, "insert into t_prueba (id) values (:id)", {{"id", ++id}});
        relevo.detiene(true);
        try {
            if (p.confirmando)
                tr.commit();
            else
                fb::exec(tr, "insert into t_prueba (id) values (:id)", {{"id", ++id}});
            FAIL() << "the server no longer answers";
        } catch (const fb::Error &e) {
            EXPECT_TRUE(e.isNoResponse());
            // The message begins with the file's name, not the connection's.
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("La base de datos %1 no responde")
                                                   .arg(QFileInfo(path).fileName())))
                << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(p.destino))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("La siguiente operación se conecta de nuevo.")));
            // mensajeUsuario adds nothing to a message that is already meant for the user.
            EXPECT_EQ(fb::mensajeUsuario(e), e.message());
        }
        EXPECT_FALSE(lejos.connected());
        // lost() marks a connection that was cut rather than closed; it is clear again once the
        // connection is back.
        EXPECT_TRUE(lejos.lost());

        relevo.detiene(false);
        // No connect() in between: the next action connects.
        EXPECT_EQ(fb::selectOne(tr, "select count(*) from rdb$database")[0].toInt(), 1);
        tr.commit();
        EXPECT_TRUE(lejos.connected());
        EXPECT_FALSE(lejos.lost());
        // The cut work is there whole or not at all.
        const int despues = filas();
        // Only all or nothing is allowed: from 0 before, 0 or 2 after, never 1. The third insert
        // never counts.
        EXPECT_TRUE(despues == antes || despues == antes + 2) << antes << " -> " << despues;
        // The idle connection was cut under it too, and still answers with the same count.
        EXPECT_EQ(fb::selectOne(trQuieta, "select count(*) from t_prueba")[0].toInt(), despues);
        trQuieta.commit();
    }

    // A unit whose connection went away under it, with the error caught on
    // the way, does not commit what it did afterwards on the new connection.
    const int antes = filas();
    try {
        // The unit wraps tr. The inner catch swallows the cut, and the later insert runs on a new
        // connection, yet confirma must refuse.
        fb::UnidadTrabajo unidad(tr);
        fb::exec(tr, "insert into t_prueba (id) values (100)");
        relevo.detiene(true);
        try {
            fb::exec(tr, "insert into t_prueba (id) values (101)");
        } catch (const fb::Error &) {
        }
        relevo.detiene(false);
        fb::exec(tr, "insert into t_prueba (id) values (102)");
        // confirma throws the no-answer error saying nothing was saved, so neither 100 nor 102
        // reaches the table.
        unidad.confirma();
        FAIL() << "half of the unit was committed";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isNoResponse()) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("no se guardó"))) << e.message().toStdString();
    }
    EXPECT_FALSE(tr.active());
    EXPECT_EQ(filas(), antes);

    // A connection closed on purpose is not opened behind the program's back.
    lejos.disconnect();
    EXPECT_FALSE(lejos.lost());
    EXPECT_THROW(tr.start(), fb::Error);
    EXPECT_FALSE(lejos.connected());
}

// A file that is not a database, a missing one and a missing privilege read
// in Spanish, naming the connection and the file or the object; the
// engine's own text goes to the log.
TEST_F(FirebirdLayer, TheEngineErrorsAUserCanActOnReadInSpanish)
{
    // The engine's own texts go to this list while the test runs. The hook is removed at the end,
    // since the lambda refers to this local list.
    QStringList bitacora;
    fb::fijaBitacoraMotor([&](const QString &t) { bitacora << t; });
    const QString carpeta = testdb::newFolder();
    // Files that are not databases: one larger than a database's header, and
    // two too short to hold one (empty, and a few bytes).
    auto basura = [&](const QString &nombre, qsizetype tamano) {
        QFile f(carpeta + nombre);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamano, 'x'));
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                         QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
        return carpeta + nombre;
    };
    // The texts name the database by its file, not by the connection's
    // name inside the program.
    auto noEsBase = [](const QString &archivo) {
        return QStringLiteral("No se pudo abrir la base de datos %1: el archivo %2 no es una base de datos "
                              "válida. Revise la ruta de la base de datos en la configuración.")
            .arg(QFileInfo(archivo).fileName(), archivo);
    };

    struct Caso {
        QString archivo;
        QString mensaje;
        const char *motor;
    };
    // Three files that are not databases, of 16384, 0 and 29 bytes. The engine reports the short
    // ones differently from the large one, as each case's log text shows.
    const QString grande = basura(QStringLiteral("BDD_VD.FDB"), 16384);
    const QString vacio = basura(QStringLiteral("VACIO.FDB"), 0);
    const QString corto = basura(QStringLiteral("CORTO.FDB"), 29);
    const Caso casos[] = {
        {grande, noEsBase(grande), "is not a valid database"},
        {vacio, noEsBase(vacio), "File size is less than expected"},
        {corto, noEsBase(corto), "File size is less than expected"},
        {carpeta + QStringLiteral("NO_ESTA.FDB"),
         QStringLiteral("No se pudo abrir la base de datos NO_ESTA.FDB: el archivo %1 no existe. Revise la ruta de "
                        "la base de datos en la configuración.")
             .arg(carpeta + QStringLiteral("NO_ESTA.FDB")),
         "I/O error"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.archivo.toStdString());
        bitacora.clear();
        Database mala("dbPrueba");
        testdb::configure(mala, c.archivo);
        try {
            mala.connect();
            FAIL() << "not a database";
        } catch (const fb::Error &e) {
            const QString archivo = QFileInfo(c.archivo).fileName();
            // database() gives only the file name, not the full path.
            EXPECT_EQ(e.database(), archivo);
            EXPECT_EQ(fb::mensajeUsuario(e), c.mensaje);
            // Exactly one log entry per failure, starting with the file name and ": " and holding
            // the engine's own words.
            ASSERT_EQ(bitacora.size(), 1);
            EXPECT_TRUE(bitacora.at(0).startsWith(archivo + QStringLiteral(": "))) << bitacora.at(0).toStdString();
            EXPECT_TRUE(bitacora.at(0).contains(QLatin1String(c.motor))) << bitacora.at(0).toStdString();
        }
    }

    // A user without rights on a table (the embedded engine takes the user
    // named; a server would need that user to exist).
    if (testdb::server().isEmpty()) {
        bitacora.clear();
        Database ajeno("dbPrueba");
        testdb::configure(ajeno, path);
        ajeno.setUser(QStringLiteral("NADIE"));
        ajeno.connect();
        Transaction tr(ajeno);
        try {
            fb::selectOne(tr, "select count(*) from t_prueba");
            FAIL() << "NADIE has no rights on T_PRUEBA";
        } catch (const fb::Error &e) {
            // The message names the user, the right, the table and the file, and tells the user
            // what to ask for.
            EXPECT_EQ(fb::mensajeUsuario(e),
                      QStringLiteral("El usuario NADIE no tiene permiso SELECT sobre la tabla T_PRUEBA en la base de "
                                     "datos %1. Pida al administrador de la base de datos que se lo conceda.")
                          .arg(QFileInfo(path).fileName()));
            ASSERT_EQ(bitacora.size(), 1);
            EXPECT_TRUE(bitacora.at(0).contains(QLatin1String("no permission"))) << bitacora.at(0).toStdString();
        }
        tr.rollback();
    }
    fb::fijaBitacoraMotor({});
}

// A table, column or procedure the database does not have (another
// program's database, or an earlier version's), met by any statement, reads
// as the sign-in's refusal does: the file and what it lacks, in Spanish;
// the engine's own text goes to the log.
TEST_F(FirebirdLayer, AnUnknownTableColumnOrProcedureNamesTheFileAndWhatItLacks)
{
    // Each unknown object gets the same message, naming the file, its path and what it lacks, with
    // one log entry from the engine.
    QStringList bitacora;
    fb::fijaBitacoraMotor([&](const QString &t) { bitacora << t; });
    const struct {
        const char *sql, *falta, *motor;
    } casos[] = {
        {"select count(*) from t_parametros", "la tabla T_PARAMETROS", "Table unknown"},
        {"select bloqueo_conexion from t_prueba", "la columna BLOQUEO_CONEXION", "Column unknown"},
        {"execute procedure sp_movto_sucursal", "el procedimiento SP_MOVTO_SUCURSAL", "Procedure unknown"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.sql);
        bitacora.clear();
        Transaction tr(db);
        try {
            // Preparation or execution may throw, so both are inside the try.
            Query q(tr, QString::fromLatin1(c.sql));
            q.execute();
            FAIL() << "the database has no such object";
        } catch (const fb::Error &e) {
            // The file name here is written out rather than taken from path, and
            // connectionString() supplies the full file.
            EXPECT_EQ(fb::mensajeUsuario(e),
                      QStringLiteral("La base de datos BDD_VD.FDB (archivo %1) no es de este sistema o es de una "
                                     "versión anterior: le falta %2. Revise la ruta de la base de datos en la "
                                     "configuración o actualice la base de datos.")
                          .arg(db.connectionString(), QString::fromLatin1(c.falta)));
            ASSERT_EQ(bitacora.size(), 1);
            EXPECT_TRUE(bitacora.at(0).contains(QLatin1String(c.motor))) << bitacora.at(0).toStdString();
        }
        tr.rollback();
    }
    fb::fijaBitacoraMotor({});
}

// The Windows-1252 conversion is checked over all 256 bytes and a few known characters.
TEST(Win1252, ConvertsTheWholeTable)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    // Bytes to text and back must give every one of the 256 values unchanged.
    EXPECT_EQ(fb::toWin1252(fb::fromWin1252(all)), all);
    EXPECT_EQ(fb::toWin1252(QStringLiteral("€ñÑáé")), QByteArray("\x80\xf1\xd1\xe1\xe9"));
    // A character the code page cannot hold becomes "?".
    EXPECT_EQ(fb::toWin1252(QStringLiteral("漢")), QByteArray("?"));
}

} // namespace
