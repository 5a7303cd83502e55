/*
 * Prepares each security test. It fills in the source and Firebird locations only when the
 * environment does not already set them, takes a fresh copy of the databases and writes the
 * settings for it, starts Firebird, connects db to the security copy, and installs the scripted
 * message boxes; TearDown removes them and disconnects. The query helpers all go through testdb on
 * that one connection, while ejecutaVentas opens a short-lived second connection to the main
 * database.
 */
#include "tests/security/Ayuda.h"

#include <QApplication>

namespace seguridad {

void SeguridadBase::SetUp()
{
    if (qEnvironmentVariableIsEmpty("VENDARO_SOURCE_DIR"))
        qputenv("VENDARO_SOURCE_DIR", VENDARO_SOURCE_DEFAULT);
    if (qEnvironmentVariableIsEmpty("FIREBIRD"))
        qputenv("FIREBIRD", VENDARO_FB_ROOT_DEFAULT);
    files = testdb::freshCopy();
    testdb::writeSettings(files);
    fb::initEnvironment();
    testdb::configure(db, files.seg);
    db.connect();
    fijaAvisos(&avisos);
}

void SeguridadBase::TearDown()
{
    comun::fijaAvisos(nullptr);
    if (db.connected())
        db.disconnect();
}

QVariant SeguridadBase::valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return testdb::valor(db, sql, params);
}

qint64 SeguridadBase::cuenta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return valor(sql, params).toLongLong();
}

void SeguridadBase::ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    testdb::ejecuta(db, sql, params);
}

void SeguridadBase::ejecutaVentas(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    fb::Database ventas(QStringLiteral("dbPruebaVentas"));
    testdb::configure(ventas, files.main);
    testdb::ejecuta(ventas, sql, params);
    ventas.disconnect();
}

void asegura_aplicacion()
{
    // QApplication keeps references to argc and argv for as long as it lives, so they are static;
    // the application is created once per process and never deleted.
    static int argc = 1;
    static char nombre[] = "test_security";
    static char *argv[] = {nombre, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

} // namespace seguridad
