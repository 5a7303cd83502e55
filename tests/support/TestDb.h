// Test databases: the two database files are created from db/ once per test
// binary (with the demo data), and each test gets its own copy, so every test
// starts clean and fast.
#pragma once

#include "platform/db/Firebird.h"

#include <QMap>
#include <QString>

namespace testdb {

struct Files {
    QString dir;  // the test's own folder (ends with '/')
    QString main; // BDD_VD.FDB
    QString seg;  // BDD_SEG.FDB
};

// The checkout's root folder (VENDARO_SOURCE_DIR, set by CTest).
QString sourceDir();

// A fresh copy of both databases in a new folder of its own.
Files freshCopy(bool demo = true);

// A new empty folder of the test's own (ends with '/'), reachable by a server.
QString newFolder();

// Server named by VENDARO_TEST_SERVER ("" = embedded engine), with the user
// and password of VENDARO_TEST_DB_USER / VENDARO_TEST_DB_PASSWORD.
QString server();

// Points a connection at a file with the test settings (does not connect).
void configure(fb::Database &db, const QString &path);

// Writes the per-PC settings (groups Vendaro and Seguridad) into the
// settings file under XDG_CONFIG_HOME, which the fixture points at the
// test's folder. Values not given are left absent.
void writeSettings(const Files &f, const QMap<QString, QString> &vendaro = {});

// Creates an empty database file in a new folder, connects `db` to it and
// runs the given table definition; returns the file's path.
QString baseVacia(fb::Database &db, const QString &tabla);

// The first column of the first row of a query, read in a transaction of its
// own on the test's connection (connected when it is not); null when none.
QVariant valor(fb::Database &db, const QString &sql,
               std::initializer_list<std::pair<QString, QVariant>> params = {});
// Runs one statement in a transaction of its own and commits it.
void ejecuta(fb::Database &db, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params = {});

} // namespace testdb
