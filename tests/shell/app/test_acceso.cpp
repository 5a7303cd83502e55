// Sign-in: the security library's answers, the process that decides where
// the sign-in leads, the log lines, and what every showing drops.
#include "pos/shell/app/Acceso.h"
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/Settings.h"
#include "pos/shell/app/TfmAcceso.h"
#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QLineEdit>
#include <QTest>

namespace vendaro {

// Each test gets a fresh Acceso built over the connected dm, the scripted questions and the frame
// double; TearDown drops it before the base fixture's own teardown runs.
class AccesoTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        conectaDm();
        acceso = std::make_unique<Acceso>(*dm, *preguntas, *marco);
    }
    void TearDown() override
    {
        acceso.reset();
        FrenteBase::TearDown();
    }
    std::unique_ptr<Acceso> acceso;
};

TEST_F(AccesoTest, AnswersOfTheSecurityLibrary)
{
    struct Caso {
        QString usuario, clave;
        Acceso::Resultado resultado;
        QString mensaje;
    };
    // An unknown name leads back to the user field, and a known name with a wrong password leads
    // to the password field; an empty name does nothing and shows nothing.
    const Caso casos[] = {
        {QStringLiteral("NADIE"), QStringLiteral("1111"), Acceso::Resultado::FocoUsuario,
         QStringLiteral("No se encontró usuario con ese nombre!")},
        {QStringLiteral("CAJERO"), QStringLiteral("9999"), Acceso::Resultado::FocoContrasena,
         QStringLiteral("Contraseña incorrecta, Favor de intentar de nuevo!")},
        {QString(), QStringLiteral("1111"), Acceso::Resultado::Nada, QString()},
    };
    preguntas->guion().setAceptaAvisos(true);
    acceso->setBanderaInicio(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.usuario.toStdString());
        // Counting the messages first lets each case compare only what its own attempt showed.
        const int antes = int(mensajes().size());
        EXPECT_EQ(acceso->entrar(c.usuario, c.clave), c.resultado);
        const QStringList nuevos = mensajes().mid(antes);
        EXPECT_EQ(nuevos, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        if (!c.mensaje.isEmpty()) {
            // Each refusal is shown as an error message of type 'E' with teclas set.
            EXPECT_EQ(preguntas->guion().ultima().tipo, u'E');
            EXPECT_TRUE(preguntas->guion().ultima().teclas);
        }
        // A refused sign-in opens no screen and leaves the working context without a user.
        EXPECT_TRUE(marco->pantallas.empty());
        EXPECT_EQ(dm->idUsuario, 0);
    }
    // None of these failures writes a log line.
    EXPECT_TRUE(bitacora().isEmpty());
}

TEST_F(AccesoTest, StartFlagChecks1001AndLeadsToStartOfOperations)
{
    acceso->setBanderaInicio(true);
    // A lower-case name and password sign in like the upper-case ones.
    EXPECT_EQ(acceso->entrar(QStringLiteral("cajero"), QStringLiteral("1111")), Acceso::Resultado::Cambio);
    // With the start flag on, the sign-in leads to screen 0 and loads the cashier's key, profile
    // and name into dm.
    EXPECT_EQ(marco->pantallas, std::vector<int>{0});
    EXPECT_EQ(dm->idUsuario, idUsuario(kCajero.nombre));
    EXPECT_EQ(dm->idPerfil, kCajero.perfil);
    EXPECT_FALSE(dm->nombreUsuario.isEmpty());
    EXPECT_EQ(dm->datoUsuario4, kCajero.nombre);
    EXPECT_TRUE(mensajes().isEmpty());
    // The 1001 check passed, so its single log line ends in ok.
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("1001-iniciando el programa - ok")});
}

TEST_F(AccesoTest, RefusedProcessesKeepTheUserAndTheFields)
{
    struct Caso {
        bool inicio;
        int proceso;
        QString mensaje, linea;
    };
    // With the start flag on, process 1001 is checked, and with it off 1101 is checked; each
    // refusal shows its code's message and writes its own error line.
    const Caso casos[] = {
        {true, 1001, QStringLiteral("1001 - El usuario no tiene permitido abrir el programa!"),
         QStringLiteral("1001-sin acceso al programa - error")},
        {false, 1101, QStringLiteral("1101 - El usuario no tiene acceso a las cuentas!"),
         QStringLiteral("1101-sin acceso a las cuentas - error")},
    };
    preguntas->guion().setAceptaAvisos(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.proceso);
        // The waiter's profile loses the right that this case checks.
        permiso(kMesero.perfil, c.proceso, false);
        acceso->setBanderaInicio(c.inicio);
        // The result is the user field even though the password was right.
        EXPECT_EQ(acceso->entrar(QStringLiteral("mesero"), kMesero.clave), Acceso::Resultado::FocoUsuario);
        EXPECT_EQ(mensajes().last(), c.mensaje);
        EXPECT_EQ(bitacora().last(), c.linea);
        // The refused user is already in the working context.
        EXPECT_EQ(dm->idUsuario, idUsuario(kMesero.nombre));
        EXPECT_EQ(dm->idPerfil, kMesero.perfil);
    }
    // No case opens a screen.
    EXPECT_TRUE(marco->pantallas.empty());
}

TEST_F(AccesoTest, WithoutStartFlag1101ConnectsAndLeadsToOpenChecks)
{
    // Both connections are dropped first, so the test shows that the 1101 path reconnects them.
    dm->dbBDD_VD.disconnect();
    dm->dbBDD_SEG.disconnect();
    permiso(kMesero.perfil, 1101, true);
    acceso->setBanderaInicio(false);
    EXPECT_EQ(acceso->entrar(QStringLiteral("MESERO"), kMesero.clave), Acceso::Resultado::Cambio);
    // Without the start flag the sign-in leads to screen 1.
    EXPECT_EQ(marco->pantallas, std::vector<int>{1});
    EXPECT_TRUE(dm->dbBDD_VD.connected());
    EXPECT_TRUE(dm->dbBDD_SEG.connected());
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("1101-acceso a la pantalla de cuentas - ok")});
}

// A valid Firebird file that is not this system's database (another
// program's) is refused at sign-in, before any screen, in Spanish, naming
// the file and what it lacks; the engine's own text goes to the activity
// log, and the connection is not left open.
TEST_F(AccesoTest, ADatabaseThatIsNotThisSystemsRefusesTheSignIn)
{
    // The engine's own error text is sent into dm's activity log with a ' - error' ending; the
    // hook is cleared after the attempt so later tests don't write through a lambda that holds
    // this fixture.
    fb::fijaBitacoraMotor([this](const QString &t) { dm->escribeBitacora(t + QStringLiteral(" - error")); });
    fb::Database otra(QStringLiteral("otra"));
    // A new Firebird file that holds only a clientes table: valid, but with no T_PARAMETROS.
    const QString ajena = testdb::baseVacia(otra, QStringLiteral("create table clientes (id integer)"));
    // The helper connection is closed and dm's BDD_VD is pointed at the other program's file
    // before signing in.
    otra.disconnect();
    dm->dbBDD_VD.disconnect();
    dm->dbBDD_VD.setPath(ajena);
    permiso(kMesero.perfil, 1101, true);
    acceso->setBanderaInicio(false);
    QString texto;
    // The refusal arrives as an fb::Error; if nothing is thrown, texto stays empty and the
    // comparison below fails.
    try {
        acceso->entrar(QStringLiteral("MESERO"), kMesero.clave);
    } catch (const fb::Error &e) {
        texto = textoError(e);
    }
    fb::fijaBitacoraMotor({});
    EXPECT_EQ(texto, QStringLiteral("La base de datos BDD_VD.FDB (archivo %1) no es de este sistema o es de una "
                                    "versión anterior: le falta la tabla T_PARAMETROS. Revise la ruta de la base de "
                                    "datos en la configuración o actualice la base de datos.")
                         .arg(dm->dbBDD_VD.connectionString()));
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_FALSE(dm->dbBDD_VD.connected());
    const QStringList log = bitacora();
    // ASSERT stops the test before front() could be read from an empty list.
    ASSERT_EQ(log.size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(log.front().startsWith(QStringLiteral("BDD_VD.FDB: "))) << log.front().toStdString();
    EXPECT_TRUE(log.front().contains(QStringLiteral("T_PARAMETROS"))) << log.front().toStdString();
}

TEST_F(AccesoTest, UnreachableSecurityDatabaseEndsTheProgram)
{
    // A security path under a folder that does not exist makes the security database unreachable.
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir + QStringLiteral("no_existe/"));
    // The scripted 'A' answers the single message, after which the sign-in returns Fin and the
    // frame is closed.
    preguntas->guion().respondeMensaje(u'A');
    EXPECT_EQ(acceso->entrar(QStringLiteral("CAJERO"), kCajero.clave), Acceso::Resultado::Fin);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No se tiene acceso a la base de datos de seguridad!\r"
                                                     "Pongase en contacto con el administrador del sistema.")});
    EXPECT_TRUE(marco->cerrado);
    EXPECT_TRUE(marco->pantallas.empty());
}

TEST_F(AccesoTest, ShowingDropsConnectionsAndResetsTheAuthorisation)
{
    // A two-character value: only its first character, '*', becomes the change character.
    parametro(0, QStringLiteral("CARACTER_CAMBIO"), QStringLiteral("*#"));
    // Open transactions and an executed query give the showing something to drop.
    dm->trCaptura.start();
    dm->trConsultas.start();
    dm->trSeg.start();
    dm->qrCuentasEnc.execute();
    acceso->alMostrar();
    EXPECT_FALSE(marco->menuVisible);
    EXPECT_EQ(acceso->caracterCambio(), u'*');
    EXPECT_FALSE(dm->qrCuentasEnc.isOpen());
    EXPECT_FALSE(dm->dbBDD_VD.connected());
    EXPECT_FALSE(dm->dbBDD_SEG.connected());
    // The first showing after start loads the small logo.
    EXPECT_EQ(marco->logos, QStringList{QStringLiteral("vdImg/logo_min.jpg")});
    // The pending flag is cleared, so later showings load no logo again, as the second showing
    // checks.
    EXPECT_FALSE(dm->logoMinimoPendiente);

    // Without the parameter the change character is '.'; the logo stays.
    ejecuta(QStringLiteral("delete from t_parametros where nombre = 'CARACTER_CAMBIO'"));
    acceso->alMostrar();
    EXPECT_EQ(acceso->caracterCambio(), u'.');
    EXPECT_EQ(marco->logos.size(), 1);
}

// The window: Enter or the change character moves to the password and then
// signs in; with the keyboards on, a click asks the numeric keypad.
// The longest password the security program saves (50 characters) is typed
// whole into the sign-in window and signs in; a longer one is refused by
// name instead of being cut.
TEST_F(AccesoTest, AFiftyCharacterPasswordSignsInAndALongerOneIsRefusedWithAMessage)
{
    // Ten letters repeated five times: exactly 50 characters.
    const QString clave = QStringLiteral("ABCDEFGHIJ").repeated(5);
    // CAJERO's password is stored the way the security program saves it: encrypted, then hashed.
    ejecutaSeg(QStringLiteral("update USUARIOS set PWD = :pwd where ID_SISTEMA = 9 and USUARIO = 'CAJERO'"),
               {{QStringLiteral("pwd"), ondoseg::hashPassword(ondoseg::encripta(clave))}});
    TfmAcceso fm(*dm, *preguntas, *marco, nullptr);
    fm.logica().setBanderaInicio(true);
    fm.show();
    fm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fm));
    preguntas->guion().setAceptaAvisos(true);
    QTest::keyClicks(fm.edUsuario, QStringLiteral("cajero"));
    QTest::keyClick(fm.edUsuario, Qt::Key_Return);
    // One extra character makes 51; the field takes all of them, so the limit is enforced at
    // sign-in, not by the field.
    QTest::keyClicks(fm.edContrasena, clave + QStringLiteral("K"));
    EXPECT_EQ(fm.edContrasena->text().size(), 51);
    QTest::keyClick(fm.edContrasena, Qt::Key_Return);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La contraseña no puede tener más de 50 caracteres!")});
    // The over-long password opens no screen.
    EXPECT_TRUE(marco->pantallas.empty());
    fm.edContrasena->clear();
    // Lower-case letters still match the stored upper-case password.
    QTest::keyClicks(fm.edContrasena, clave.toLower());
    QTest::keyClick(fm.edContrasena, Qt::Key_Return);
    EXPECT_EQ(marco->pantallas, std::vector<int>{0});
    EXPECT_EQ(dm->idUsuario, 2);
}

TEST_F(AccesoTest, KeysAndTouchOfTheWindow)
{
    parametro(0, QStringLiteral("CARACTER_CAMBIO"), QStringLiteral("*"));
    TfmAcceso fm(*dm, *preguntas, *marco, nullptr);
    fm.logica().setBanderaInicio(true);
    fm.show();
    fm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&fm));
    QTest::keyClicks(fm.edUsuario, QStringLiteral("cajero"));
    QTest::keyClick(fm.edUsuario, Qt::Key_Return);
    // Enter in the user field moves the focus to the password.
    EXPECT_TRUE(fm.edContrasena->hasFocus());
    QTest::keyClicks(fm.edContrasena, QStringLiteral("1111"));
    // Typing the change character in the password field signs in as Enter would.
    QTest::keyClick(fm.edContrasena, '*');
    EXPECT_EQ(fm.edContrasena->text(), QStringLiteral("1111")); // the key is swallowed
    EXPECT_EQ(marco->pantallas, std::vector<int>{0});

    // With the screen keyboard on, a click on the password field asks the scripted questions for
    // text, and the answer '42' replaces the field's contents.
    dm->tecladoPantalla = true;
    preguntas->guion().respondeTexto(QStringLiteral("42"));
    QTest::mouseClick(fm.edContrasena, Qt::LeftButton);
    EXPECT_EQ(fm.edContrasena->text(), QStringLiteral("42"));
    const auto p = preguntas->guion().ultima();
    EXPECT_EQ(p.texto, QStringLiteral("Contraseña..."));
    EXPECT_TRUE(p.oculto);
    EXPECT_TRUE(p.numerico);
    // The keypad prompt asks for a hidden, numeric entry that may be left empty.
    EXPECT_TRUE(p.permiteVacio);
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

} // namespace vendaro
