// The security library's kept connection: one attachment for the process,
// answers that follow what other connections commit, a connection closed by
// the server opened again once, settings that move to another database, and
// the close the programs call. Labelled for the server run as well.
#include "tests/security/Ayuda.h"
#include "platform/ondoseguridad/Boletos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/Settings.h"

namespace seguridad {

namespace {

class Enlace : public SeguridadBase {
protected:
    void TearDown() override
    {
        ondoseg::cierraConexion();
        SeguridadBase::TearDown();
    }

    // The security database's other attachments: only the library's, since
    // each test has a database of its own.
    qint64 ajenas()
    {
        return cuenta(QStringLiteral("select count(*) from MON$ATTACHMENTS where MON$ATTACHMENT_ID <> current_connection "
                                     "and MON$SYSTEM_FLAG = 0"));
    }
    qint64 idAjena()
    {
        return cuenta(QStringLiteral("select max(MON$ATTACHMENT_ID) from MON$ATTACHMENTS "
                                     "where MON$ATTACHMENT_ID <> current_connection and MON$SYSTEM_FLAG = 0"));
    }
    // What a server restart does to the library: its connection is closed
    // from the other side (by the administrator: the programs' user may not
    // close a connection).
    void cortaAjenas()
    {
        testdb::ejecutaAdmin(files.seg, QStringLiteral("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :id"),
                             {{QStringLiteral("id"), idAjena()}});
        ASSERT_EQ(ajenas(), 0);
    }
    void concede(int perfil, int proceso)
    {
        ejecuta(QStringLiteral("update or insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, :p, :c) "
                               "matching (ID_SISTEMA, ID_PERFIL, ID_PROCESO)"),
                {{QStringLiteral("p"), perfil}, {QStringLiteral("c"), proceso}});
    }
    void retira(int perfil, int proceso)
    {
        ejecuta(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = :p and ID_PROCESO = :c"),
                {{QStringLiteral("p"), perfil}, {QStringLiteral("c"), proceso}});
    }
};

QString entra(const QString &usuario, const QString &pwd)
{
    return ondoseg::validaUsuario(9, usuario, ondoseg::encripta(pwd));
}

} // namespace

TEST_F(Enlace, ChecksShareOneConnectionThatCloseDrops)
{
    concede(2, 1001);
    ASSERT_EQ(ajenas(), 0);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    ASSERT_EQ(ajenas(), 1);
    const qint64 primera = idAjena();
    EXPECT_EQ(ondoseg::extraer(entra(QStringLiteral("CAJERO"), QStringLiteral("1111")), 1), QStringLiteral("2"));
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    EXPECT_EQ(ajenas(), 1);
    EXPECT_EQ(idAjena(), primera);

    ondoseg::cierraConexion();
    EXPECT_EQ(ajenas(), 0);
    // Closing twice, or before any call, does no harm; the next call
    // connects again.
    ondoseg::cierraConexion();
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    EXPECT_EQ(ajenas(), 1);
}

TEST_F(Enlace, APermissionGrantedOrTakenAwayElsewhereCountsAtTheNextCheck)
{
    retira(2, 1001);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 0);
    concede(2, 1001);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    retira(2, 1001);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 0);

    // A user added, or given a new profile, elsewhere signs in as such.
    ejecuta(QStringLiteral("update USUARIOS set ID_PERFIL = 3 where ID_SISTEMA = 9 and USUARIO = 'CAJERO'"));
    EXPECT_EQ(ondoseg::extraer(entra(QStringLiteral("CAJERO"), QStringLiteral("1111")), 3), QStringLiteral("3"));
    ejecuta(QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD) "
                           "values (9, 78, 'NUEVO', 'NUEVO', 2, :p)"),
            {{QStringLiteral("p"), ondoseg::hashPassword(ondoseg::encripta(QStringLiteral("CLAVE")))}});
    EXPECT_EQ(ondoseg::extraer(entra(QStringLiteral("NUEVO"), QStringLiteral("CLAVE")), 1), QStringLiteral("78"));
    EXPECT_EQ(ajenas(), 1);
}

TEST_F(Enlace, AConnectionClosedByTheServerIsOpenedAgainAndTheCallAnswers)
{
    concede(2, 1001);
    const struct {
        const char *llamada;
        std::function<bool()> responde;
    } casos[] = {
        {"validaPermiso", [] { return ondoseg::validaPermiso(9, 2, 1001) == 1; }},
        {"validaUsuario",
         [] { return ondoseg::extraer(entra(QStringLiteral("CAJERO"), QStringLiteral("1111")), 1) == QStringLiteral("2"); }},
        {"emiteBoleto", [] { return !ondoseg::emiteBoleto(9, 2).isEmpty(); }},
        {"canjeaBoleto",
         [] {
             const QString boleto = ondoseg::emiteBoleto(9, 2);
             return !boleto.isEmpty() && ondoseg::extraer(ondoseg::canjeaBoleto(9, 2, boleto), 1) == QStringLiteral("2");
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.llamada);
        ASSERT_TRUE(ondoseg::validaPermiso(9, 2, 1001) == 1);
        const qint64 antes = idAjena();
        cortaAjenas();
        EXPECT_TRUE(c.responde());
        EXPECT_EQ(ajenas(), 1);
        EXPECT_NE(idAjena(), antes);
    }
}

TEST_F(Enlace, SettingsThatMoveToAnotherDatabaseAreFollowed)
{
    concede(2, 1001);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    ASSERT_EQ(ajenas(), 1);

    // Another copy, where profile 2 lacks 1001, in a settings folder of its own.
    const testdb::Files otra = testdb::freshCopy();
    {
        fb::Database db2;
        testdb::configure(db2, otra.seg);
        testdb::ejecuta(db2, QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 2 "
                                            "and ID_PROCESO = 1001"));
        db2.disconnect();
    }
    testdb::writeSettings(otra);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 0);
    EXPECT_EQ(ajenas(), 0) << "the first database is let go";

    // The same settings file rewritten with the first database's folder.
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    EXPECT_EQ(ajenas(), 1);

    // A folder without the database answers "not reachable", and the right
    // folder again answers.
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir + QStringLiteral("no-existe/"));
    EXPECT_EQ(ondoseg::clasificaFirma(entra(QStringLiteral("CAJERO"), QStringLiteral("1111"))),
              ondoseg::Firma::SinSeguridad);
    EXPECT_EQ(ajenas(), 0);
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
}

} // namespace seguridad
