// db/upgrade-database.sh: a main database made by an earlier version of the
// suite, upgraded, has the schema of a database made now, and a second run
// changes nothing; what this version refuses in the data stops it before it
// changes anything, in words. The earlier versions' db/ folders are read from the
// repository's history, so the test needs the checkout's git history.
#include "tests/db/Comun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Versions whose databases the upgrade must bring up to date: the one before
// checks had an owner (bloqueo_conexion) and the one before this release.
const char *const kVersiones[] = {"8de9050", "227ebc2"};

QString bash() { return QStringLiteral("bash"); }

// The schema as isql extracts it, without the lines that name the file.
QString esquema(const QString &archivo)
{
    const dbt::Resultado r = dbt::ejecuta(QStringLiteral("isql-fb"), {QStringLiteral("-x"), archivo});
    EXPECT_EQ(r.codigo, 0) << r.salida.toStdString();
    QStringList lineas;
    for (const QString &l : r.salida.split(QLatin1Char('\n'))) {
        if (l.startsWith(QLatin1String("/*")) || l.contains(QLatin1String("CREATE DATABASE"), Qt::CaseInsensitive))
            continue;
        lineas << l;
    }
    return lineas.join(QLatin1Char('\n'));
}

// The db/ folder of a version, written out of the history into a folder of
// the test's; empty when the history does not have it.
QString dbDeVersion(const QString &version)
{
    const QString carpeta = testdb::newFolder() + version;
    QDir().mkpath(carpeta);
    const dbt::Resultado r = dbt::ejecuta(
        bash(), {QStringLiteral("-c"), QStringLiteral("git -C \"$1\" archive \"$2\" db | tar -x -C \"$3\""), bash(),
                 testdb::sourceDir(), version, carpeta});
    if (r.codigo != 0 || !QFileInfo::exists(carpeta + QStringLiteral("/db/create-databases.sh")))
        return {};
    return carpeta + QStringLiteral("/db");
}

} // namespace

TEST(UpgradeScript, BringsADatabaseOfAnEarlierVersionToTheSchemaOfANewOneAndASecondRunChangesNothing)
{
    if (!testdb::server().isEmpty())
        GTEST_SKIP() << "the upgrade script is run on files with the embedded engine";
    const QString nueva = testdb::newFolder();
    const dbt::Resultado creada =
        dbt::ejecuta(bash(), {testdb::sourceDir() + QStringLiteral("/db/create-databases.sh"), nueva});
    ASSERT_EQ(creada.codigo, 0) << creada.salida.toStdString();
    const QString esperado = esquema(nueva + QStringLiteral("BDD_VD.FDB"));
    ASSERT_FALSE(esperado.isEmpty());

    const QString script = testdb::sourceDir() + QStringLiteral("/db/upgrade-database.sh");
    for (const char *version : kVersiones) {
        SCOPED_TRACE(version);
        const QString db = dbDeVersion(QString::fromLatin1(version));
        if (db.isEmpty())
            GTEST_SKIP() << "the checkout has no history of version " << version;
        const QString dir = testdb::newFolder();
        const dbt::Resultado vieja = dbt::ejecuta(bash(), {db + QStringLiteral("/create-databases.sh"), dir,
                                                           QStringLiteral("--demo")});
        ASSERT_EQ(vieja.codigo, 0) << vieja.salida.toStdString();
        const QString archivo = dir + QStringLiteral("BDD_VD.FDB");

        // Two open checks of table 8, which those versions allowed and this
        // one does not, beside names that may repeat (counter sales) and a
        // table open once: the upgrade names the pair and stops before it
        // changes anything.
        {
            auto m = dbt::conectaAdmin(archivo);
            const QString alta = QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, mesa, "
                                                "estado_actual) values (1, :folio, current_date, :mesa, :estado)");
            dbt::paso(*m, alta, {{"folio", 7}, {"mesa", "8"}, {"estado", "B"}});
            dbt::paso(*m, alta, {{"folio", 3}, {"mesa", "8"}, {"estado", "A"}});
            dbt::paso(*m, alta, {{"folio", 4}, {"mesa", "TERRAZA"}, {"estado", "A"}});
            dbt::paso(*m, alta, {{"folio", 5}, {"mesa", "MOSTRADR"}, {"estado", "A"}});
            dbt::paso(*m, alta, {{"folio", 6}, {"mesa", "MOSTRADR"}, {"estado", "A"}});
        }
        const QString comoEra = esquema(archivo);
        const dbt::Resultado parada = dbt::ejecuta(bash(), {script, archivo, QStringLiteral("--demo")});
        EXPECT_EQ(parada.codigo, 1);
        EXPECT_TRUE(parada.salida.contains(
            QStringLiteral("la sucursal 1 tiene abierta más de una cuenta de la mesa \"8\" (folios 3, 7)")))
            << parada.salida.toStdString();
        EXPECT_TRUE(parada.salida.contains(QStringLiteral("vuelva a ejecutar este script")));
        EXPECT_FALSE(parada.salida.contains(QStringLiteral("MOSTRADR"))) << parada.salida.toStdString();
        EXPECT_FALSE(parada.salida.contains(QStringLiteral("TERRAZA"))) << parada.salida.toStdString();
        EXPECT_FALSE(parada.salida.contains(QStringLiteral("duplicate"))) << parada.salida.toStdString();
        EXPECT_EQ(esquema(archivo).toStdString(), comoEra.toStdString());
        {
            auto m = dbt::conectaAdmin(archivo);
            dbt::paso(*m, "update t_cuentas_enc set estado_actual = 'X' where id_sucursal = 1 and folio = 7");
        }

        const dbt::Resultado primera = dbt::ejecuta(bash(), {script, archivo, QStringLiteral("--demo")});
        ASSERT_EQ(primera.codigo, 0) << primera.salida.toStdString();
        const QString actualizado = esquema(archivo);
        EXPECT_EQ(actualizado.toStdString(), esperado.toStdString());

        const dbt::Resultado segunda = dbt::ejecuta(bash(), {script, archivo, QStringLiteral("--demo")});
        ASSERT_EQ(segunda.codigo, 0) << segunda.salida.toStdString();
        EXPECT_EQ(esquema(archivo).toStdString(), actualizado.toStdString());

        // The demo rows this version added are there once, and the demo data
        // kept as it was.
        auto m = dbt::conectaAdmin(archivo);
        EXPECT_EQ(dbt::entero(*m, "select count(*) from t_productos where id_producto = 110"), 1);
        EXPECT_EQ(dbt::entero(*m, "select count(*) from t_existencias where id_art = 110 and id_alm = 1"), 1);
        EXPECT_GT(dbt::entero(*m, "select count(*) from t_productos"), 20);
        EXPECT_EQ(dbt::entero(*m, "select sum(cantidad) from t_recetas where id_prod = 107 and sub_receta = 1"), 900);
    }
}

TEST(UpgradeScript, ShowsItsUseWithoutADatabaseAndRefusesAFileThatIsNotThere)
{
    const QString script = testdb::sourceDir() + QStringLiteral("/db/upgrade-database.sh");
    const dbt::Resultado sin = dbt::ejecuta(bash(), {script});
    EXPECT_EQ(sin.codigo, 2);
    EXPECT_TRUE(sin.salida.contains(QStringLiteral("uso:"))) << sin.salida.toStdString();
    const dbt::Resultado falta = dbt::ejecuta(bash(), {script, testdb::newFolder() + QStringLiteral("BDD_VD.FDB")});
    EXPECT_NE(falta.codigo, 0);
    EXPECT_TRUE(falta.salida.contains(QStringLiteral("no existe"))) << falta.salida.toStdString();
}
