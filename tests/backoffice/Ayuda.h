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

#include <QDate>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace vendaroad {

// The index of the first row whose `columna` holds `valor` (-1 when none).
inline int filaDe(const std::vector<QVariantMap> &filas, const QString &columna, const QVariant &valor)
{
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].value(columna) == valor)
            return int(i);
    return -1;
}

// The day of the known sales history (BackOffice::cargaHistoria).
inline const QDate kDiaHistoria{2026, 3, 2};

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

    // A small known set of closed days for the sales-history reports.
    // Branch 1, day kDiaHistoria:
    //   check 1 paid, total 200 (2 tacos 150 + 2 sodas 50), tip 20, paid 120
    //     cash + 100 card; null discount percentage; an option on the tacos;
    //   check 2 paid, total 100, 10% discount, customer 1, paid 90 cash, and a
    //     courtesy flan (price 0);
    //   check 3 cancelled, total 50, its line cancelled.
    //   Cash movements: +500 and -100.
    // Branch 2, same day: check 1 (the same folio number) paid, total 80, tip
    // 5, paid 80 cash; cash movement +30.
    void cargaHistoria();

    testdb::Files files;
    comun::AvisosGuion avisos;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<TdmCat> cat;
    fb::Database db{QStringLiteral("dbPrueba")};
    fb::Database dbSeg{QStringLiteral("dbPruebaSeg")};
};

} // namespace vendaroad
