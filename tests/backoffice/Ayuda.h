// Shared fixture of the back-office tests: a fresh copy of the demo
// databases, the per-PC settings pointing at it, the back office's two data
// modules on it, a connection of the test's own to each database, and
// scripted message boxes.
#pragma once

#include "backoffice/data/Tdm.h"
#include "backoffice/data/TdmCat.h"
#include "common/Dialogos.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <memory>

namespace vendaroad {

class BackOffice : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs the data module in with a demo profile (1 administrator, 2 cashier).
    void firma(int idPerfil) { dm->idPerfil = idPerfil; dm->idUsuario = idPerfil; }

    // One value read or one statement run in a transaction of the test's own.
    QVariant valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    void ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    QVariant valorSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});
    void ejecutaSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});

    testdb::Files files;
    comun::AvisosGuion avisos;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmCat> cat;
    fb::Database db{QStringLiteral("dbPrueba")};
    fb::Database dbSeg{QStringLiteral("dbPruebaSeg")};
};

} // namespace vendaroad
