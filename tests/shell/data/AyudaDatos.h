// Shared fixture of the data module's and the area services' tests: a fresh
// copy of the demo databases, a data module connected to the main one, and
// statements on the test's own connections to set up and read back.
#pragma once

#include "pos/shell/data/Tdm.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

namespace vendaro {

class BaseDatos : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = testdb::freshCopy();
        testdb::configure(dm.dbBDD_VD, files.main);
        testdb::configure(dm.dbBDD_SEG, files.seg);
        dm.dbBDD_VD.connect();
        dm.fijaCarpetaTrabajo(files.dir);
        dm.idSucursal = 1;
    }

    // The data module's security connection, for the services that read it.
    void conectaSeguridad()
    {
        if (!dm.dbBDD_SEG.connected())
            dm.dbBDD_SEG.connect();
    }

    // A statement on the test's own connection to the main database,
    // committed at once.
    void ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {})
    {
        if (!db_.connected()) {
            testdb::configure(db_, files.main);
            db_.connect();
        }
        fb::Transaction tr(db_);
        fb::exec(tr, sql, params);
        tr.commit();
    }

    // No transaction of the data module is left running.
    void sinTransacciones()
    {
        for (fb::Transaction *tr : {&dm.trCaptura, &dm.trConsultas, &dm.trFlash, &dm.trSeg})
            EXPECT_FALSE(tr->active()) << tr->name().toStdString();
    }

    testdb::Files files;
    Tdm dm;

private:
    fb::Database db_;
};

} // namespace vendaro
