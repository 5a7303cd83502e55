// Sign-in of the back office: the sign-in window's answers, the command line
// and the one-time ticket that alone lets a command line sign a user in.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/Acceso.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/Boletos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QFile>

#include <functional>

namespace vendaroad {
namespace {

using R = Acceso::Resultado;
using A = Acceso::Arranque;

class AccesoTest : public BackOffice {
protected:
    void SetUp() override
    {
        BackOffice::SetUp();
        dm->idUsuario = dm->idPerfil = 0;
        dm->nombreUsuario.clear();
    }
};

TEST_F(AccesoTest, AManagerSignsInWithNameAndProfileFromTheSecurityDatabase)
{
    Acceso acceso(*dm);
    EXPECT_EQ(acceso.entrar(QStringLiteral("admin"), QStringLiteral("ADMIN")), R::Entrado);
    EXPECT_EQ(dm->idUsuario, 1);
    EXPECT_EQ(dm->idPerfil, 1);
    EXPECT_EQ(dm->nombreUsuario, QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

TEST_F(AccesoTest, RefusedSignInsTellWhyAndWhereTheFocusGoes)
{
    struct Caso { const char *usuario, *clave; R esperado; const char *texto; };
    const Caso casos[] = {
        {"", "x", R::FocoUsuario, "Debe proporcionar usuario!"},
        {"NADIE", "x", R::FocoUsuario, "El usuario proporcionado no es válido!"},
        {"ADMIN", "mala", R::FocoContrasena, "Contraseña incorrecta, Favor de intentar de nuevo!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        avisos.mostrados.clear();
        Acceso acceso(*dm);
        EXPECT_EQ(acceso.entrar(QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave)), c.esperado);
        ASSERT_EQ(avisos.mostrados.size(), 1);
        EXPECT_EQ(avisos.mostrados.front().texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(dm->idPerfil, 0);
    }
}

// The sign-in opens the main database, as the front's does: a file that is
// not a database refuses the sign-in (and the ticket) with its message,
// naming the database by its file, instead of a main window whose windows
// then fail one by one.
TEST_F(AccesoTest, AMainDatabaseThatCannotBeOpenedRefusesTheSignInWithItsMessage)
{
    const QString malo = testdb::newFolder() + QStringLiteral("BDD_VD.FDB");
    QFile f(malo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(16384, 'x'));
    f.close();
    const QString texto = QStringLiteral("No se pudo abrir la base de datos BDD_VD.FDB: el archivo %1 no es una base "
                                         "de datos válida. Revise la ruta de la base de datos en la configuración.")
                              .arg(malo);
    cat.reset();
    dm->cierra();
    dm->dbBDD_VD.setServer(QString());
    dm->dbBDD_VD.setPath(malo);
    struct Caso {
        const char *como;
        std::function<bool(Acceso &)> refusa;
    };
    const Caso casos[] = {
        {"the sign-in window", [](Acceso &a) { return a.entrar(QStringLiteral("admin"), QStringLiteral("admin")) == R::Nada; }},
        {"a ticket", [](Acceso &a) { return a.arranque({"1", "x", "1"}, ondoseg::emiteBoleto(9, 1)) == A::Ventana; }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.como);
        avisos.mostrados.clear();
        Acceso acceso(*dm);
        EXPECT_TRUE(c.refusa(acceso));
        EXPECT_EQ(avisos.textos(), QStringList{texto});
        EXPECT_EQ(dm->idPerfil, 0);
        EXPECT_FALSE(dm->dbBDD_VD.connected());
    }
}

// A valid Firebird file that is not this system's database (another
// program's, or one made by an earlier version, without the column it
// adds) is refused at sign-in in Spanish, naming the file and what it
// lacks, and the engine's own text goes to the log; nothing stays open.
TEST_F(AccesoTest, ADatabaseThatIsNotThisSystemsRefusesTheSignInNamingTheFileAndWhatItLacks)
{
    QStringList bitacora;
    fb::fijaBitacoraMotor([&](const QString &t) { bitacora << t; });
    fb::Database otra(QStringLiteral("otra"));
    const QString ajena = testdb::baseVacia(otra, QStringLiteral("create table clientes (id integer)"));
    otra.disconnect();
    cat.reset();
    dm->cierra();
    db.disconnect();
    // The version before this one: t_cuentas_enc without bloqueo_conexion.
    testdb::ejecutaAdmin(files.main, QStringLiteral("alter table t_cuentas_enc drop bloqueo_conexion"));
    const struct {
        QString archivo;
        const char *falta, *motor;
    } casos[] = {
        {ajena, "la tabla T_PARAMETROS", "T_PARAMETROS"},
        {files.main, "la columna T_CUENTAS_ENC.BLOQUEO_CONEXION", "BLOQUEO_CONEXION"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.falta);
        dm->dbBDD_VD.setPath(c.archivo);
        const QString texto = QStringLiteral("La base de datos BDD_VD.FDB (archivo %1) no es de este sistema o es de "
                                             "una versión anterior: le falta %2. Revise la ruta de la base de datos "
                                             "en la configuración o actualice la base de datos.")
                                  .arg(dm->dbBDD_VD.connectionString(), QString::fromUtf8(c.falta));
        avisos.mostrados.clear();
        bitacora.clear();
        Acceso acceso(*dm);
        EXPECT_EQ(acceso.entrar(QStringLiteral("admin"), QStringLiteral("admin")), R::Nada);
        EXPECT_EQ(acceso.arranque({"1", "x", "1"}, ondoseg::emiteBoleto(9, 1)), A::Ventana);
        EXPECT_EQ(avisos.textos(), QStringList({texto, texto})) << avisos.textos().join(QStringLiteral(" // ")).toStdString() << "\n" << texto.toStdString();
        EXPECT_EQ(dm->idPerfil, 0);
        EXPECT_FALSE(dm->dbBDD_VD.connected());
        ASSERT_FALSE(bitacora.isEmpty());
        EXPECT_TRUE(bitacora.front().startsWith(QStringLiteral("BDD_VD.FDB: "))) << bitacora.front().toStdString();
        EXPECT_TRUE(bitacora.front().contains(QString::fromUtf8(c.motor))) << bitacora.front().toStdString();
    }
    fb::fijaBitacoraMotor({});
}

// A security database that cannot be used ends the program with the
// message and, as the security program gives it, the file and the reason.
TEST_F(AccesoTest, ABrokenSecurityDatabaseIsReportedWithItsFileAndTheReason)
{
    dbSeg.disconnect();
    ondoseg::cierraConexion();
    QFile f(files.seg);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray(16384, 'x'));
    f.close();
    Acceso acceso(*dm);
    EXPECT_EQ(acceso.entrar(QStringLiteral("admin"), QStringLiteral("admin")), R::Fin);
    EXPECT_EQ(avisos.textos(),
              QStringList{QStringLiteral("No se tiene acceso a la base de datos de seguridad!\rPongase en contacto con "
                                         "el administrador del sistema.\rNo se pudo abrir la base de datos "
                                         "BDD_SEG.FDB: el archivo %1 no es una base de datos válida. Revise la ruta "
                                         "de la base de datos en la configuración.")
                              .arg(files.seg)});
    ondoseg::cierraConexion();
}

TEST_F(AccesoTest, ThreeArgumentsWithoutATicketShowTheSignInWindow)
{
    // Formerly "VendaroAd 1 x 1" was an administrator with no password.
    Acceso acceso(*dm);
    EXPECT_EQ(acceso.arranque({"1", "x", "1"}, QString()), A::Ventana);
    EXPECT_EQ(dm->idPerfil, 0);
    EXPECT_EQ(acceso.arranque({"1", "x"}, QString()), A::Ventana);
    EXPECT_EQ(acceso.arranque({"uno", "x", "1"}, QString()), A::Termina);
    EXPECT_EQ(acceso.arranque({"1", "x", "admin"}, QString()), A::Termina);
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

TEST_F(AccesoTest, AValidTicketSignsTheUserInWithTheProfileOfTheDatabase)
{
    const QString boleto = ondoseg::emiteBoleto(9, 2);
    ASSERT_EQ(boleto.size(), 64);
    // Only the hash is stored.
    EXPECT_EQ(valorSeg(QStringLiteral("select count(*) from BOLETOS where HASH_BOLETO = :b"), {{"b", boleto}}).toInt(), 0);
    EXPECT_EQ(valorSeg(QStringLiteral("select count(*) from BOLETOS where ID_USUARIO = 2")).toInt(), 1);

    Acceso acceso(*dm);
    // The profile typed on the command line (1, administrator) is ignored.
    EXPECT_EQ(acceso.arranque({"2", "CUALQUIERA", "1"}, boleto), A::Firmado);
    EXPECT_EQ(dm->idUsuario, 2);
    EXPECT_EQ(dm->idPerfil, 2);
    EXPECT_EQ(dm->nombreUsuario, QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(valorSeg(QStringLiteral("select count(*) from BOLETOS")).toInt(), 0);
}

TEST_F(AccesoTest, ATicketIsRedeemedOnlyOnce)
{
    const QString boleto = ondoseg::emiteBoleto(9, 1);
    EXPECT_FALSE(ondoseg::canjeaBoleto(9, 1, boleto).isEmpty());
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 1, boleto).isEmpty());
    Acceso acceso(*dm);
    EXPECT_EQ(acceso.arranque({"1", "x", "1"}, boleto), A::Ventana);
}

TEST_F(AccesoTest, ExpiredForgedAndForeignTicketsAreRefused)
{
    struct Caso { const char *nombre; int emitidoPara; int presentadoPor; bool vence; bool falso; };
    const Caso casos[] = {
        {"expired", 1, 1, true, false},
        {"forged", 1, 1, false, true},
        {"for another user", 2, 1, false, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        QString boleto = ondoseg::emiteBoleto(9, c.emitidoPara);
        ASSERT_FALSE(boleto.isEmpty());
        if (c.vence)
            ejecutaSeg(QStringLiteral("update BOLETOS set VENCE = dateadd(-1 second to current_timestamp)"));
        if (c.falso)
            boleto = QString(64, QLatin1Char('a'));
        EXPECT_TRUE(ondoseg::canjeaBoleto(9, c.presentadoPor, boleto).isEmpty());
        Acceso acceso(*dm);
        EXPECT_EQ(acceso.arranque({QString::number(c.presentadoPor), "x", "1"}, boleto), A::Ventana);
        EXPECT_EQ(dm->idPerfil, 0);
        ejecutaSeg(QStringLiteral("delete from BOLETOS"));
    }
    // A ticket presented for another user is spent all the same.
    const QString boleto = ondoseg::emiteBoleto(9, 2);
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 1, boleto).isEmpty());
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 2, boleto).isEmpty());
    // No ticket for a user the system does not have; malformed text refused.
    EXPECT_TRUE(ondoseg::emiteBoleto(9, 99).isEmpty());
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 1, QStringLiteral("'; delete from USUARIOS; --")).isEmpty());
}

TEST_F(AccesoTest, TwoProgramsRedeemingOneTicketGetItOnce)
{
    const QString boleto = ondoseg::emiteBoleto(9, 1);
    // The second redemption starts while the first one's delete is held
    // uncommitted by a transaction of the test's own.
    fb::Transaction tr(dbSeg);
    fb::exec(tr, QStringLiteral("delete from BOLETOS where ID_USUARIO = 1"));
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 1, boleto).isEmpty()); // waits, then finds it gone or in conflict
    tr.commit();
    EXPECT_TRUE(ondoseg::canjeaBoleto(9, 1, boleto).isEmpty());
}

} // namespace
} // namespace vendaroad
