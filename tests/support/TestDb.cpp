#include "tests/support/TestDb.h"

#include "platform/Settings.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QLockFile>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace testdb {

namespace {

// Everything a test binary creates lives under one folder, removed at exit.
QString workRoot()
{
    static std::unique_ptr<QTemporaryDir> root = [] {
        auto d = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vendaro-test-XXXXXX"));
        if (!d->isValid())
            throw std::runtime_error("no se pudo crear la carpeta temporal de pruebas");
        // A Firebird server (another user) must reach the copies.
        QFile::setPermissions(d->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther |
                                             QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                             QFileDevice::WriteGroup | QFileDevice::ExeGroup);
        return d;
    }();
    return root->path();
}

// The databases made from db/ are kept between test processes (CTest runs
// every case in a process of its own), keyed by a hash of every file under
// db/, so they are made once per change of the scripts. A lock file makes
// parallel processes wait for the first one.
QString dbHash()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    // How the copies are made counts too (they write without waiting for
    // the disk since this mark).
    h.addData(QByteArrayLiteral("escritura-asincrona"));
    QDirIterator it(sourceDir() + QStringLiteral("/db"), QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const QString &f : files) {
        QFile in(f);
        if (in.open(QIODevice::ReadOnly)) {
            h.addData(f.toUtf8());
            h.addData(in.readAll());
        }
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// The user that gets the programs' rights on the test databases: the
// programs' user, unless it is the administrator (who needs none).
QString grantee()
{
    const QString u = programUser().toUpper();
    return u == QStringLiteral("SYSDBA") ? QString() : u;
}

QString makeTemplate(bool demo)
{
    const QString base = QDir::tempPath() + QStringLiteral("/vendaro-plantillas/");
    QDir().mkpath(base);
    // Databases with a user's rights are kept apart from those without.
    const QString name = dbHash() + (demo ? QStringLiteral("-demo") : QStringLiteral("-vacia")) +
                         (grantee().isEmpty() ? QString() : QStringLiteral("-") + grantee());
    const QString dir = base + name + QStringLiteral("/");
    QLockFile lock(base + name + QStringLiteral(".lock"));
    // A lock left by a process that died is taken over (Qt checks that its
    // owner still runs); a live one that holds it for five minutes is stuck.
    lock.setStaleLockTime(5 * 60 * 1000);
    if (!lock.tryLock(6 * 60 * 1000))
        throw std::runtime_error("no se pudo tomar el candado de las bases de datos de prueba");
    if (QFile::exists(dir + QStringLiteral("listo")))
        return dir;
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args{sourceDir() + QStringLiteral("/db/create-databases.sh"), dir};
    if (demo)
        args << QStringLiteral("--demo");
    p.start(QStringLiteral("bash"), args);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(("db/create-databases.sh falló: " + QString::fromLocal8Bit(p.readAll()))
                                     .toStdString());
    // The copies are thrown away after each test and a test never outlives a
    // crash of the machine: they write without waiting for the disk, so that
    // a full parallel run does not queue every commit behind the others'
    // flushes (calls then took seconds and met the no-answer watchdog).
    for (const QString &archivo : {QStringLiteral("BDD_VD.FDB"), QStringLiteral("BDD_SEG.FDB")}) {
        QProcess w;
        w.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        w.setProcessEnvironment(env);
        w.start(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), dir + archivo});
        if (!w.waitForFinished(60000) || w.exitStatus() != QProcess::NormalExit || w.exitCode() != 0)
            throw std::runtime_error(("gfix -write async falló: " + QString::fromLocal8Bit(w.readAll())).toStdString());
    }
    if (!grantee().isEmpty()) {
        // The installation's own grant script, as SYSDBA on the embedded
        // engine (the files are made there), so every copy carries the rights.
        QProcess g;
        g.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ISC_USER"), QStringLiteral("SYSDBA"));
        env.remove(QStringLiteral("ISC_PASSWORD"));
        g.setProcessEnvironment(env);
        g.start(QStringLiteral("bash"), {sourceDir() + QStringLiteral("/db/grant-program-user.sh"), grantee(),
                                         dir + QStringLiteral("BDD_VD.FDB"), dir + QStringLiteral("BDD_SEG.FDB")});
        if (!g.waitForFinished(300000) || g.exitStatus() != QProcess::NormalExit || g.exitCode() != 0)
            throw std::runtime_error(("db/grant-program-user.sh falló: " + QString::fromLocal8Bit(g.readAll()))
                                         .toStdString());
    }
    QFile ready(dir + QStringLiteral("listo"));
    ready.open(QIODevice::WriteOnly);
    return dir;
}

void copyFile(const QString &from, const QString &to)
{
    if (!QFile::copy(from, to))
        throw std::runtime_error(("no se pudo copiar " + from + " a " + to).toStdString());
    QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                  QFileDevice::WriteOther | QFileDevice::ReadGroup | QFileDevice::WriteGroup);
}

} // namespace

QString sourceDir()
{
    const QByteArray s = qgetenv("VENDARO_SOURCE_DIR");
    if (s.isEmpty())
        throw std::runtime_error("VENDARO_SOURCE_DIR no está definido");
    return QString::fromLocal8Bit(s);
}

QString newFolder()
{
    const QString dir = workRoot() + QStringLiteral("/") + QUuid::createUuid().toString(QUuid::WithoutBraces) +
                        QStringLiteral("/");
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                   QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    return dir;
}

Files freshCopy(bool demo)
{
    static std::mutex m;
    static QString templates[2];
    QString tpl;
    {
        std::lock_guard<std::mutex> lock(m);
        QString &t = templates[demo ? 1 : 0];
        if (t.isEmpty())
            t = makeTemplate(demo);
        tpl = t;
    }
    Files f;
    f.dir = newFolder();
    f.main = f.dir + QStringLiteral("BDD_VD.FDB");
    f.seg = f.dir + QStringLiteral("BDD_SEG.FDB");
    copyFile(tpl + QStringLiteral("BDD_VD.FDB"), f.main);
    copyFile(tpl + QStringLiteral("BDD_SEG.FDB"), f.seg);
    return f;
}

QString server()
{
    return qEnvironmentVariable("VENDARO_TEST_SERVER");
}

QString programUser()
{
    return qEnvironmentVariable("VENDARO_TEST_DB_USER");
}

namespace {

void configureAs(fb::Database &db, const QString &path, const QString &user, const QString &password)
{
    db.setPath(path);
    db.setServer(server());
    const bool seg = path.endsWith(QStringLiteral("BDD_SEG.FDB"), Qt::CaseInsensitive);
    db.setUser(user.isEmpty() ? (seg ? QStringLiteral("SYSDBA") : QStringLiteral("LUMTRA")) : user);
    db.setPassword(password);
}

} // namespace

void configure(fb::Database &db, const QString &path)
{
    configureAs(db, path, programUser(), qEnvironmentVariable("VENDARO_TEST_DB_PASSWORD"));
}

void configureAdmin(fb::Database &db, const QString &path)
{
    if (qEnvironmentVariableIsEmpty("VENDARO_TEST_ADMIN_USER"))
        configure(db, path);
    else
        configureAs(db, path, qEnvironmentVariable("VENDARO_TEST_ADMIN_USER"),
                    qEnvironmentVariable("VENDARO_TEST_ADMIN_PASSWORD"));
}

void writeSettings(const Files &f, const QMap<QString, QString> &vendaro)
{
    const QString cfg = f.dir + QStringLiteral("config");
    QDir().mkpath(cfg);
    qputenv("XDG_CONFIG_HOME", cfg.toLocal8Bit());
    // QSettings keeps the first folder it saw; point it at this test's.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, cfg);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, cfg);
    QFile::remove(cfg + QStringLiteral("/Lumtra/BDD.conf"));
    QMap<QString, QString> v = vendaro;
    if (!v.contains(QStringLiteral("ruta")))
        v.insert(QStringLiteral("ruta"), f.dir);
    if (!v.contains(QStringLiteral("servidor")))
        v.insert(QStringLiteral("servidor"), server());
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        plat::writeSetting(QStringLiteral("Vendaro"), it.key(), it.value());
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), f.dir);
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("servidor"), server());
    const QString user = qEnvironmentVariable("VENDARO_TEST_DB_USER");
    const QString pwd = qEnvironmentVariable("VENDARO_TEST_DB_PASSWORD");
    if (!user.isEmpty()) {
        plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("usuario_bd"), user);
        plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("usuario_bd"), user);
    }
    if (!pwd.isEmpty()) {
        plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("clave_bd"), pwd);
        plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("clave_bd"), pwd);
    }
}

QString baseVacia(fb::Database &db, const QString &tabla)
{
    const QString path = newFolder() + QStringLiteral("BDD_VD.FDB");
    configureAdmin(db, path);
    db.create();
    fb::Transaction ddl(db);
    fb::exec(ddl, tabla);
    ddl.commit();
    return path;
}

QVariant valor(fb::Database &db, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    if (!db.connected())
        db.connect();
    fb::Transaction tr(db);
    const QVector<QVariant> fila = fb::selectOne(tr, sql, params);
    tr.commit();
    return fila.value(0);
}

void ejecuta(fb::Database &db, const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    if (!db.connected())
        db.connect();
    fb::Transaction tr(db);
    fb::exec(tr, sql, params);
    tr.commit();
}

void ejecutaAdmin(const QString &path, const QString &sql,
                  std::initializer_list<std::pair<QString, QVariant>> params)
{
    fb::Database admin(QStringLiteral("administrador"));
    configureAdmin(admin, path);
    ejecuta(admin, sql, params);
    admin.disconnect();
}

} // namespace testdb
