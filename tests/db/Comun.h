// Helpers of the database tests: connections to a test's own copy of the
// demo databases and short committed steps, as the programs run them.
#pragma once

#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dbt {

using Params = std::initializer_list<std::pair<QString, QVariant>>;

// A connected attachment to one of the test's files (embedded engine, or the
// server of VENDARO_TEST_SERVER).
std::unique_ptr<fb::Database> conecta(const QString &path, const QString &nombre = QStringLiteral("prueba"));
// The same as the administrator, for databases the test made itself.
std::unique_ptr<fb::Database> conectaAdmin(const QString &path);

// Runs one statement in a transaction of its own and commits it at once,
// as the programs' short steps do; returns the first row (or the outputs of
// "execute procedure").
QVector<QVariant> paso(fb::Database &db, const QString &sql, Params params = {});

// Every row of a query, read in a transaction of its own.
std::vector<QVector<QVariant>> filas(fb::Database &db, const QString &sql, Params params = {});

// First column of the first row as a number (0 when there is no row).
double numero(fb::Database &db, const QString &sql, Params params = {});
int entero(fb::Database &db, const QString &sql, Params params = {});

// What a script or program printed (output and errors together) and its
// exit code (-1 when it did not end by itself within five minutes).
struct Resultado {
    int codigo = -1;
    QString salida;
};
Resultado ejecuta(const QString &programa, const QStringList &args, const QString &carpeta = {});

// The database error a step raises; fails the test when it raises none.
fb::Error errorDe(const std::function<void()> &step);

// A test with its own copy of both demo databases and one connection to the
// main database.
class BaseDemo : public ::testing::Test {
protected:
    void SetUp() override;
    testdb::Files files;
    std::unique_ptr<fb::Database> db;
};

} // namespace dbt
