/*
 * Gives the database tests their shared steps. Connections are set up through testdb. paso and
 * filas each run one statement in a transaction of their own and commit it before returning, so
 * every later call sees what earlier calls wrote. numero and entero read through paso and give 0
 * when it returns no row. BaseDemo::SetUp gives each fixture test a fresh copy of the databases
 * and one connection to the main one.
 */
#include "tests/db/Comun.h"

#include <QProcess>

namespace dbt {

std::unique_ptr<fb::Database> conecta(const QString &path, const QString &nombre)
{
    auto db = std::make_unique<fb::Database>(nombre);
    testdb::configure(*db, path);
    db->connect();
    return db;
}

std::unique_ptr<fb::Database> conectaAdmin(const QString &path)
{
    auto db = std::make_unique<fb::Database>(QStringLiteral("administrador"));
    testdb::configureAdmin(*db, path);
    db->connect();
    return db;
}

QVector<QVariant> paso(fb::Database &db, const QString &sql, Params params)
{
    fb::Transaction tr(db, QStringLiteral("trFlash"));
    QVector<QVariant> row = fb::selectOne(tr, sql, params);
    tr.commit();
    return row;
}

std::vector<QVector<QVariant>> filas(fb::Database &db, const QString &sql, Params params)
{
    fb::Transaction tr(db, QStringLiteral("trConsultas"));
    fb::Query q(tr, sql);
    q.bind(params);
    q.execute();
    auto all = q.fetchAll();
    q.close();
    tr.commit();
    return all;
}

double numero(fb::Database &db, const QString &sql, Params params)
{
    const auto r = paso(db, sql, params);
    return r.isEmpty() ? 0.0 : r.at(0).toDouble();
}

int entero(fb::Database &db, const QString &sql, Params params)
{
    const auto r = paso(db, sql, params);
    return r.isEmpty() ? 0 : r.at(0).toInt();
}

fb::Error errorDe(const std::function<void()> &step)
{
    try {
        step();
    } catch (const fb::Error &e) {
        return e;
    }
    // Reached only when the step threw nothing. The test is marked failed, and an error with an
    // empty message is returned so the caller still gets a value to inspect.
    ADD_FAILURE() << "se esperaba un error de la base de datos";
    return fb::Error(QString());
}

void BaseDemo::SetUp()
{
    files = testdb::freshCopy(true);
    db = conecta(files.main);
}

Resultado ejecuta(const QString &programa, const QStringList &args, const QString &carpeta)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!carpeta.isEmpty())
        p.setWorkingDirectory(carpeta);
    p.start(programa, args);
    // 300000 ms is five minutes. A timeout or a crash both give code -1 below, whatever the
    // process printed.
    const bool termino = p.waitForFinished(300000);
    Resultado r;
    r.salida = QString::fromUtf8(p.readAll());
    r.codigo = termino && p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

} // namespace dbt
