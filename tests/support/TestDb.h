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

// The database user the programs work as (VENDARO_TEST_DB_USER; empty: the
// databases' owners). A user other than SYSDBA gets the rights of
// db/grant-program-user.sh on every test database, as an installation gives
// them to the programs' own user.
QString programUser();

// Points a connection at a file with the test settings (does not connect):
// the programs' user, as the programs connect.
void configure(fb::Database &db, const QString &path);

// The same as the administrator (VENDARO_TEST_ADMIN_USER and _PASSWORD;
// the programs' user when not set), for a test's own steps that no program
// takes: creating a database, changing its tables or procedures.
void configureAdmin(fb::Database &db, const QString &path);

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
// The same on a connection of the administrator's own to the file `path`,
// for a test's own step that no program takes (changing tables or
// triggers, shutting connections).
void ejecutaAdmin(const QString &path, const QString &sql,
                  std::initializer_list<std::pair<QString, QVariant>> params = {});

} // namespace testdb
