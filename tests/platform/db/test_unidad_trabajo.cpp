// The unit of work of platform/db: what a confirmed, a failed and a nested
// unit leave in the database, read on a connection of the test's own.
#include "tests/support/TestDb.h"
#include "platform/db/UnidadTrabajo.h"

#include <gtest/gtest.h>
#include <ibase.h>

#include <stdexcept>

using fb::Database;
using fb::Transaction;
using fb::UnidadTrabajo;

namespace {

// db is the connection under test. otra is a second connection to the same database, which plays
// another terminal that sees only committed rows.
class UnidadTrabajoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is created with one table, and its path is kept so the second connection
        // can attach to it.
        path = testdb::baseVacia(db, "create table t_prueba (id integer not null primary key, texto varchar(40))");
        testdb::configureAdmin(otra, path);
        otra.connect();
    }

    void inserta(Transaction &t, int id) { fb::exec(t, "insert into t_prueba (id) values (:id)", {{"id", id}}); }

    // The ids that another terminal sees (committed rows only).
    QList<int> ids()
    {
        // Each call reads in a transaction of its own and commits it, so it sees exactly what was
        // committed by then.
        Transaction t(otra, "lectura");
        fb::Query q(t, "select id from t_prueba order by id");
        q.execute();
        QList<int> out;
        while (q.next())
            out << q.integer("id");
        t.commit();
        return out;
    }

    QString path;
    Database db{"prueba"};
    Database otra{"otra terminal"};
};

TEST_F(UnidadTrabajoTest, ConfirmedUnitCommitsTheTransactionItStarted)
{
    Transaction tr(db, "trFlash");
    {
        // tr is not active, so the unit starts it, is not nested, and owns the commit.
        UnidadTrabajo unidad(tr);
        EXPECT_TRUE(tr.active());
        EXPECT_FALSE(unidad.anidada());
        inserta(tr, 1);
        inserta(tr, 2);
        unidad.confirma();
        // Confirming an outer unit ends the transaction.
        EXPECT_FALSE(tr.active());
    }
    EXPECT_EQ(ids(), (QList<int>{1, 2}));
}

TEST_F(UnidadTrabajoTest, UnitLeftUnconfirmedOrByAnExceptionRollsBackAllOfItsWork)
{
    Transaction tr(db, "trFlash");
    {
        UnidadTrabajo unidad(tr);
        inserta(tr, 1);
    }
    // Leaving the scope without confirma rolled back and ended the transaction.
    EXPECT_FALSE(tr.active());
    try {
        UnidadTrabajo unidad(tr);
        inserta(tr, 2);
        inserta(tr, 2); // duplicate key: the first insert must not stay
        unidad.confirma();
        FAIL() << "the duplicate key should throw";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
    }
    // The destructor, run while the exception unwinds, rolled back the first insert of 2.
    EXPECT_FALSE(tr.active()) << "no transaction is left open";
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(UnidadTrabajoTest, NestedUnitUndoesOnlyItsOwnPartAndTheOuterCommitsTheRest)
{
    Transaction tr(db, "trFlash");
    {
        UnidadTrabajo externa(tr);
        inserta(tr, 1);
        {
            // tr is already active, so this unit is nested and its confirma does not commit.
            UnidadTrabajo confirmada(tr);
            EXPECT_TRUE(confirmada.anidada());
            inserta(tr, 2);
            confirmada.confirma();
        }
        EXPECT_TRUE(tr.active()) << "the commit is left to the outer unit";
        // Rows 1 and 2 are still uncommitted, so the other connection sees none.
        EXPECT_TRUE(ids().isEmpty());
        try {
            UnidadTrabajo fallida(tr);
            inserta(tr, 3);
            {
                UnidadTrabajo masAdentro(tr); // a second level, confirmed, goes with its parent
                inserta(tr, 4);
                masAdentro.confirma();
            }
            // The exception leaves fallida unconfirmed, so 3 and 4 are undone while 1 and 2 stay.
            // The outer unit then adds 5 and commits, giving 1, 2, 5.
            throw std::runtime_error("falla");
        } catch (const std::runtime_error &) {
        }
        inserta(tr, 5);
        externa.confirma();
    }
    EXPECT_FALSE(tr.active());
    EXPECT_EQ(ids(), (QList<int>{1, 2, 5}));
}

TEST_F(UnidadTrabajoTest, RetainingUnitCommitsAndKeepsTheTransactionRunning)
{
    Transaction tr(db, "trCaptura");
    {
        // With Retiene, confirma makes the work visible to otra but leaves tr running, so the test
        // commits tr itself.
        UnidadTrabajo unidad(tr, UnidadTrabajo::Cierre::Retiene);
        inserta(tr, 1);
        unidad.confirma();
    }
    EXPECT_TRUE(tr.active());
    EXPECT_EQ(ids(), QList<int>{1});
    tr.commit();
}

TEST_F(UnidadTrabajoTest, UnconfirmedUnitOnALostConnectionEndsWithoutThrowing)
{
    // One pass with tr idle, so the unit is outer, and one with tr already started, so the unit is
    // nested.
    for (bool anidada : {false, true}) {
        SCOPED_TRACE(anidada ? "nested" : "outer");
        Database perdida{"perdida"};
        testdb::configureAdmin(perdida, path);
        perdida.connect();
        Transaction tr(perdida, "trFlash");
        if (anidada)
            tr.start();
        // The connection's own id is read, then its attachment is deleted through otra, which cuts
        // the connection. The unconfirmed unit must then end without throwing.
        EXPECT_NO_THROW({
            UnidadTrabajo unidad(tr);
            EXPECT_EQ(unidad.anidada(), anidada);
            inserta(tr, 1);
            // Another session ends this connection while the unit runs.
            const int suya = fb::selectOne(tr, "select current_connection from rdb$database").value(0).toInt();
            Transaction corta(otra, "corta");
            fb::exec(corta, "delete from mon$attachments where mon$attachment_id = :id", {{"id", suya}});
            corta.commit();
        });
    }
    // Neither pass committed, so the table is still empty.
    EXPECT_TRUE(ids().isEmpty());
}

TEST(MensajeUsuario, LockConflictReadsAsTheRecordInUseAndOtherErrorsKeepTheirText)
{
    // Each of the four lock-related status codes gives the same user message, whatever the error
    // text.
    for (intptr_t codigo : {isc_lock_conflict, isc_update_conflict, isc_deadlock, isc_lock_timeout}) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(fb::mensajeUsuario(fb::Error(QStringLiteral("lock conflict on no wait transaction"), -913,
                                               {codigo})),
                  QStringLiteral("Otra terminal está usando este registro. Intente de nuevo en un momento."));
    }
    // A unique-key violation keeps its own text.
    EXPECT_EQ(fb::mensajeUsuario(fb::Error(QStringLiteral("violation of PRIMARY or UNIQUE KEY"), -803,
                                           {isc_unique_key_violation})),
              QStringLiteral("violation of PRIMARY or UNIQUE KEY"));
}

} // namespace
