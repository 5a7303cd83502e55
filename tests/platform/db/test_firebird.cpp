// Round trips and transaction behaviour of our Firebird layer, on a real
// database (embedded engine, or the server named by VENDARO_TEST_SERVER).
#include "TestDb.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <chrono>

using fb::Database;
using fb::Query;
using fb::Transaction;

namespace {

class FirebirdLayer : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = testdb::newFolder() + QStringLiteral("BDD_VD.FDB");
        testdb::configure(db, path);
        db.create();
        Transaction ddl(db);
        fb::exec(ddl, "create table t_prueba (id integer not null primary key, texto varchar(40), "
                      "memo blob sub_type text, foto blob sub_type binary, fecha date, hora time, "
                      "momento timestamp, importe double precision, cantidad numeric(18,8), chico smallint, "
                      "letra char(1))");
        ddl.commit();
    }
    QString path;
    Database db{"prueba"};
};

TEST_F(FirebirdLayer, ValuesRoundTripWithNamedParameters)
{
    Transaction tr(db, "trCaptura");
    const QString texto = QStringLiteral("Niño, café €5 ‘ok’");
    const QString memo = QStringLiteral("Sin cebolla;\r\nbien cocido — ñandú");
    QByteArray foto;
    for (int i = 0; i < 100000; ++i)
        foto.append(char(i * 7));
    const QDate fecha(2026, 12, 12);
    const QTime hora(23, 59, 58, 120);
    const QDateTime momento(fecha, QTime(7, 5, 3));

    Query ins(tr, "insert into t_prueba (id, texto, memo, foto, fecha, hora, momento, importe, cantidad, chico, letra) "
                  "values (:id, :texto, :memo, :foto, :fecha, :hora, :momento, :importe, :cantidad, :chico, :letra)");
    ins.bind({{"id", 1}, {"texto", texto}, {"memo", memo}, {"foto", foto}, {"fecha", fecha}, {"hora", hora},
              {"momento", momento}, {"importe", 1234.56}, {"cantidad", 0.33333333}, {"chico", 3},
              {"letra", QStringLiteral("B")}});
    ins.execute();
    EXPECT_EQ(ins.rowsAffected(), 1);
    // A row with nulls everywhere but the key.
    ins.clearParams();
    ins.setParam("id", 2);
    ins.execute();
    tr.commit();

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
    EXPECT_FALSE(q.next());

    q.setParam("id", 2);
    q.execute();
    ASSERT_TRUE(q.next());
    for (const char *col : {"texto", "memo", "foto", "fecha", "hora", "momento", "importe", "cantidad", "chico"})
        EXPECT_TRUE(q.isNull(col)) << col;
    tr.commit();
}

TEST_F(FirebirdLayer, ParametersAreNeverPartOfTheStatementText)
{
    Transaction tr(db);
    // A value that would break a pasted statement, and a name used twice.
    const QString nasty = QStringLiteral("O'Hara'); delete from t_prueba; --");
    fb::exec(tr, "insert into t_prueba (id, texto) values (:id, :t)", {{"id", 1}, {"t", nasty}});
    fb::exec(tr, "insert into t_prueba (id, texto) values (:id, :t)", {{"id", 2}, {"t", "x"}});
    const auto row = fb::selectOne(tr, "select count(*), max(texto) from t_prueba where texto = :t or texto = :t || ''",
                                   {{"t", nasty}});
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[0].toInt(), 1);
    EXPECT_EQ(row[1].toString(), nasty);
    // ':name' inside a literal or comment is text, not a parameter.
    Query q(tr, "select ':no' as a /* :tampoco */ from rdb$database -- :nada\n where 1 = :uno");
    EXPECT_EQ(q.paramNames(), QStringList{"uno"});
    tr.rollback();
}

TEST_F(FirebirdLayer, TextLongerThanTheColumnIsRefusedByTheDatabase)
{
    // The engine, not the client, decides: nothing is cut silently.
    Transaction tr(db);
    EXPECT_THROW(fb::exec(tr, "insert into t_prueba (id, letra) values (1, :l)", {{"l", "AB"}}), fb::Error);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, :t)", {{"t", QString(40, QChar(u'x'))}});
    EXPECT_THROW(fb::exec(tr, "insert into t_prueba (id, texto) values (2, :t)", {{"t", QString(41, QChar(u'x'))}}),
                 fb::Error);
    tr.rollback();
}

TEST_F(FirebirdLayer, ErrorsCarryFirebirdsMessage)
{
    Transaction tr(db);
    try {
        fb::exec(tr, "select * from tabla_que_no_existe");
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().contains("TABLA_QUE_NO_EXISTE")) << e.message().toStdString();
        EXPECT_EQ(e.sqlCode(), -204);
    }
    fb::exec(tr, "insert into t_prueba (id) values (1)");
    try {
        fb::exec(tr, "insert into t_prueba (id) values (1)");
        FAIL() << "no error";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
    }
    tr.rollback();
}

TEST_F(FirebirdLayer, SeveralTransactionsOnOneConnectionAndCommitRetaining)
{
    Transaction captura(db, "trCaptura"), flash(db, "trFlash");
    fb::exec(captura, "insert into t_prueba (id, texto) values (1, 'pendiente')");
    fb::exec(flash, "insert into t_prueba (id, texto) values (2, 'al momento')");
    flash.commit();
    // Read committed: trFlash does not see trCaptura's uncommitted row.
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 1);
    captura.commitRetaining();
    EXPECT_TRUE(captura.active());
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 2);
    fb::exec(captura, "delete from t_prueba");
    captura.rollback();
    EXPECT_FALSE(captura.active());
    EXPECT_EQ(fb::selectOne(flash, "select count(*) from t_prueba")[0].toInt(), 2);
    flash.commit();
}

TEST_F(FirebirdLayer, LockConflictEndsAfterTheBoundedWait)
{
    {
        Transaction tr(db);
        fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'a')");
        tr.commit();
    }
    Database other("otra terminal");
    testdb::configure(other, path);
    other.connect();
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
    EXPECT_GE(timer.elapsed(), 900); // it did wait for the other terminal
    EXPECT_LT(timer.elapsed(), 15000);
    first.rollback();
    second.rollback();
}

TEST_F(FirebirdLayer, ExecutableAndSelectableProcedures)
{
    Transaction tr(db);
    fb::exec(tr, "create procedure sp_doble (e_x integer) returns (s_x integer, s_texto varchar(10)) as "
                 "begin s_x = e_x * 2; s_texto = 'año'; suspend; end");
    tr.commit();
    Query ex(tr, "execute procedure sp_doble(:x)");
    ex.setParam("x", 21);
    ex.execute();
    EXPECT_EQ(ex.integer("S_X"), 42);
    EXPECT_EQ(ex.text("s_texto"), QStringLiteral("año"));
    Query sel(tr, "select s_x from sp_doble(:x)");
    sel.setParam("x", 5);
    const auto rows = sel.fetchAll();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].toInt(), 10);
    tr.commit();
}

TEST_F(FirebirdLayer, ModelServesGrids)
{
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'uno')");
    fb::exec(tr, "insert into t_prueba (id, texto) values (2, 'dos')");
    Query q(tr, "select id, texto from t_prueba order by id");
    fb::ResultModel model;
    model.setHeader(1, QStringLiteral("Descripción"));
    model.load(q);
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("ID"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Descripción"));
    EXPECT_EQ(model.value(1, "texto").toString(), QStringLiteral("dos"));
    tr.rollback();
}

TEST_F(FirebirdLayer, AnotherProgramOpensTheSameFileAtTheSameTime)
{
    if (!testdb::server().isEmpty())
        GTEST_SKIP() << "the server shares its files by itself";
    // Our connection stays open while isql, another process on the embedded
    // engine, reads and writes the same file.
    Transaction tr(db);
    fb::exec(tr, "insert into t_prueba (id, texto) values (1, 'nuestra')");
    tr.commit();
    QProcess isql;
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start("isql-fb", {"-q", "-user", db.user(), path});
    ASSERT_TRUE(isql.waitForStarted());
    isql.write("insert into t_prueba (id, texto) values (2, 'de isql'); commit;\n"
               "select count(*) from t_prueba;\n");
    isql.closeWriteChannel();
    ASSERT_TRUE(isql.waitForFinished(60000));
    const QString out = QString::fromLocal8Bit(isql.readAll());
    EXPECT_FALSE(out.contains("Statement failed")) << out.toStdString();
    EXPECT_EQ(fb::selectOne(tr, "select count(*) from t_prueba")[0].toInt(), 2);
    tr.commit();
}

TEST(Win1252, ConvertsTheWholeTable)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(fb::toWin1252(fb::fromWin1252(all)), all);
    EXPECT_EQ(fb::toWin1252(QStringLiteral("€ñÑáé")), QByteArray("\x80\xf1\xd1\xe1\xe9"));
    EXPECT_EQ(fb::toWin1252(QStringLiteral("漢")), QByteArray("?"));
}

} // namespace
