// db/create-databases.sh: creates both databases, never overwrites a file,
// and fails loudly on an SQL error.
#include "tests/db/Comun.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

QString script()
{
    // The creation script inside the source tree under test, so each test runs the scripts being
    // built.
    return testdb::sourceDir() + QStringLiteral("/db/create-databases.sh");
}

// A server runs as another user: let it write the files the script made.
void abrePermisos(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                    QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
}

void copiaArbol(const QString &from, const QString &to)
{
    // Copies every file and folder under from into to, keeping the relative paths. With from
    // "/src/db", the file "/src/db/main/10.sql" becomes to + "/main/10.sql". A failed copy ends
    // only this helper and marks the test failed, and the caller goes on.
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString src = it.next();
        const QString dst = to + src.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(dst);
        else
            ASSERT_TRUE(QFile::copy(src, dst)) << dst.toStdString();
    }
}

} // namespace

TEST(ScriptDeCreacion, CreaAmbasBasesVaciasYNoSobrescribe)
{
    // The folder's path ends in a separator, since file names are appended to it directly.
    const QString dir = testdb::newFolder();
    const dbt::Resultado r = dbt::ejecuta(QStringLiteral("bash"), {script(), dir});
    ASSERT_EQ(r.codigo, 0) << r.salida.toStdString();
    const QString main = dir + QStringLiteral("BDD_VD.FDB");
    const QString seg = dir + QStringLiteral("BDD_SEG.FDB");
    ASSERT_TRUE(QFileInfo::exists(main));
    ASSERT_TRUE(QFileInfo::exists(seg));
    // Both files are opened up before any connection, so a server user can attach to them as well
    // as the embedded engine can.
    abrePermisos(main);
    abrePermisos(seg);

    // Without --demo the schema is there and the tables are empty.
    {
        auto m = dbt::conectaAdmin(main);
        EXPECT_EQ(dbt::entero(*m, "select count(*) from t_productos"), 0);
        EXPECT_EQ(dbt::entero(*m, "select count(*) from t_sucursales"), 0);
        auto s = dbt::conectaAdmin(seg);
        EXPECT_EQ(dbt::entero(*s, "select count(*) from USUARIOS"), 0);
    }

    // A second run refuses both files and leaves them as they were.
    const qint64 antes = QFileInfo(main).size();
    // The second run adds --demo. Had it written anything, the product count checked below would
    // no longer be 0.
    const dbt::Resultado otra = dbt::ejecuta(QStringLiteral("bash"), {script(), dir, QStringLiteral("--demo")});
    EXPECT_NE(otra.codigo, 0);
    EXPECT_TRUE(otra.salida.contains(QStringLiteral("ya existe"))) << otra.salida.toStdString();
    EXPECT_EQ(QFileInfo(main).size(), antes);
    auto m = dbt::conectaAdmin(main);
    EXPECT_EQ(dbt::entero(*m, "select count(*) from t_productos"), 0);
}

TEST(ScriptDeCreacion, UnArchivoExistenteBastaParaNoCrearNinguno)
{
    const QString dir = testdb::newFolder();
    // Only the security file exists beforehand, holding 23 bytes of plain text. The run must leave
    // it at exactly that size and must not create the main file either.
    QFile seg(dir + QStringLiteral("BDD_SEG.FDB"));
    ASSERT_TRUE(seg.open(QIODevice::WriteOnly));
    seg.write("no es una base de datos");
    seg.close();

    const dbt::Resultado r = dbt::ejecuta(QStringLiteral("bash"), {script(), dir});
    EXPECT_NE(r.codigo, 0);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("BDD_VD.FDB")));
    EXPECT_EQ(QFileInfo(dir + QStringLiteral("BDD_SEG.FDB")).size(), qint64(23));
}

TEST(ScriptDeCreacion, UnErrorDeSqlTerminaConFalloSinDejarArchivos)
{
    // A copy of db/ with one broken statement in the middle of the main
    // database's files.
    const QString copia = testdb::newFolder() + QStringLiteral("db");
    copiaArbol(testdb::sourceDir() + QStringLiteral("/db"), copia);
    QFile roto(copia + QStringLiteral("/main/45_roto.sql"));
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    // The type name is misspelt, so the statement fails. The script's output must carry the name,
    // in the upper case the test expects.
    roto.write("create table t_rota (id intger);\ncommit;\n");
    roto.close();

    const QString dir = testdb::newFolder();
    const dbt::Resultado r = dbt::ejecuta(QStringLiteral("bash"), {copia + QStringLiteral("/create-databases.sh"), dir});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.salida.contains(QStringLiteral("INTGER"))) << r.salida.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("BDD_VD.FDB")));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("BDD_SEG.FDB")));
}

TEST(ScriptDeCreacion, SinFirebirdLosTresScriptsUsanElMotorDeLaCompilacionJuntoAEllos)
{
    // Only with the embedded engine, since the scripts must use the engine copied below and no
    // server.
    if (!testdb::server().isEmpty())
        GTEST_SKIP() << "the scripts are run on files with the embedded engine";
    // A checkout of its own: db/ and build/firebird side by side, as the
    // scripts look for the engine when FIREBIRD is not set.
    const QString raiz = testdb::newFolder();
    copiaArbol(testdb::sourceDir() + QStringLiteral("/db"), raiz + QStringLiteral("db"));
    // The paths go in as $1 and $2, with "bash" as $0, so no path is quoted into the command text.
    // The engine folder named by FIREBIRD is copied to raiz/build/firebird.
    const dbt::Resultado motor = dbt::ejecuta(
        QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("mkdir -p \"$2/build\" && cp -a \"$1\" \"$2/build/firebird\""),
                                 QStringLiteral("bash"), qEnvironmentVariable("FIREBIRD"), raiz});
    ASSERT_EQ(motor.codigo, 0) << motor.salida.toStdString();

    const QString datos = raiz + QStringLiteral("datos");
    const QString main = datos + QStringLiteral("/BDD_VD.FDB");
    const QString seg = datos + QStringLiteral("/BDD_SEG.FDB");
    // Run in this order, each script working on files the one before made: the databases with demo
    // data, then their upgrade, then the grants for a program user.
    const struct {
        const char *script;
        QStringList args;
    } casos[] = {
        {"create-databases.sh", {datos, QStringLiteral("--demo")}},
        {"upgrade-database.sh", {main}},
        {"grant-program-user.sh", {QStringLiteral("PRUEBA"), main, seg}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.script);
        // env -u FIREBIRD removes the variable for the child, so the scripts can only find the
        // engine under build/ beside their db/ folder.
        QStringList args{QStringLiteral("-u"), QStringLiteral("FIREBIRD"), QStringLiteral("bash"),
                         raiz + QStringLiteral("db/") + QLatin1String(c.script)};
        args << c.args;
        const dbt::Resultado r = dbt::ejecuta(QStringLiteral("env"), args);
        ASSERT_EQ(r.codigo, 0) << r.salida.toStdString();
    }
    auto m = dbt::conectaAdmin(main);
    EXPECT_GT(dbt::entero(*m, "select count(*) from t_productos"), 20);
}

TEST(ScriptDeCreacion, SinCarpetaMuestraElUso)
{
    const dbt::Resultado r = dbt::ejecuta(QStringLiteral("bash"), {script()});
    EXPECT_NE(r.codigo, 0);
    EXPECT_TRUE(r.salida.contains(QStringLiteral("uso:"))) << r.salida.toStdString();
}

TEST(ScriptDePreparacion, WritesTheSettingsFileForItsOwnerOnly)
{
    const QString dir = testdb::newFolder();
    const QString archivo = dir + QStringLiteral("config/Lumtra/BDD.conf");
    // The settings go into the test's folder through XDG_CONFIG_HOME and VENDARO_DATA_DIR. umask
    // 022 would leave a new file readable by group and others unless the script narrows it. An
    // ASSERT inside the lambda returns only from the lambda.
    auto escribe = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir + QStringLiteral("config"));
        env.insert(QStringLiteral("VENDARO_DATA_DIR"), dir + QStringLiteral("datos"));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("umask 022 && source \"$1\" && write_settings"), QStringLiteral("bash"),
                 testdb::sourceDir() + QStringLiteral("/scripts/setup.sh")});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    };
    const auto soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

    // A new file...
    escribe();
    ASSERT_TRUE(QFile::exists(archivo));
    // 0x7077 keeps QFileDevice's owner, group and other flags and drops those for the current
    // user, so the check sees the file's own mode. Example: rw for the owner alone gives exactly
    // soloDueno.
    EXPECT_EQ(QFile::permissions(archivo) & 0x7077, soloDueno);

    // ...and one left readable by everybody by an older set-up, kept as it is.
    QFile::setPermissions(archivo, soloDueno | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    // The file has been made readable by group and others and gets an extra line. The second write
    // must take that access away again and keep the line.
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("clave_bd=secreta\n");
    f.close();
    escribe();
    EXPECT_EQ(QFile::permissions(archivo) & 0x7077, soloDueno);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("clave_bd=secreta"));
}
