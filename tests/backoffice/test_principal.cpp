// The main window's logic: settings read when shown, the permission gate of
// every action, "Cambiar usuario", closing, and the launchers.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/Principal.h"
#include "platform/Lanzador.h"
#include "platform/Settings.h"
#include "platform/ondoseguridad/Boletos.h"

#include <QFile>

namespace vendaroad {
namespace {

// Records each call Principal makes on its frame as one text step in pasos, so the tests can
// compare the exact calls and their order without opening any window.
struct MarcoGuion : Marco {
    void cierraHija() override { pasos << QStringLiteral("cierraHija"); }
    // The step carries the action's nombre from defAccion, which lets the loop over acciones()
    // match each action to the window it opened.
    void abreVentana(Accion a) override { pasos << QStringLiteral("abre ") + QString::fromLatin1(defAccion(a).nombre); }
    void ocultaBarras() override { pasos << QStringLiteral("ocultaBarras"); }
    void entraSesion() override { pasos << QStringLiteral("entraSesion"); }
    void saleSesion() override { pasos << QStringLiteral("saleSesion"); }
    void cierraPrograma() override { pasos << QStringLiteral("cierraPrograma"); }
    QStringList pasos;
};

class PrincipalTest : public BackOffice {
protected:
    MarcoGuion marco;
};

TEST_F(PrincipalTest, AProfileWithoutTheCodeIsRefusedAfterTheChildIsClosed)
{
    firma(2); // the demo cashier holds no back-office code
    Principal p(*dm, marco);
    // Profile 2 lacks code 6300, yet the frame's only step is cierraHija: the open child is closed
    // before the refusal. The message is the code followed by "Acceso denegado...!", under the
    // title "Error".
    EXPECT_EQ(p.ejecuta(Accion::Areas), Principal::Resultado::Negada);
    EXPECT_EQ(marco.pasos, QStringList{QStringLiteral("cierraHija")});
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados.front().texto, QStringLiteral("6300 - Acceso denegado...!"));
    EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Error"));
}

TEST_F(PrincipalTest, EveryActionChecksItsOwnCode)
{
    firma(1);
    // Each action gets a fresh Principal and a cleared pasos, so the steps and the tipoMovto of
    // one action never carry over to the next.
    for (const DefAccion &d : acciones()) {
        SCOPED_TRACE(d.nombre);
        marco.pasos.clear();
        Principal p(*dm, marco);
        EXPECT_EQ(p.ejecuta(d.accion), Principal::Resultado::Abierta);
        // Uses last() because an action may record other steps, such as cierraHija, before its
        // window is opened.
        EXPECT_EQ(marco.pasos.last(), QStringLiteral("abre ") + QString::fromLatin1(d.nombre));
        // A negative tipoInforme or tipoMovto in the definition means the action sets none, so
        // only non-negative values are checked.
        if (d.tipoInforme >= 0) {
            EXPECT_EQ(dm->tipoInforme, d.tipoInforme);
        }
        if (d.tipoMovto >= 0) {
            EXPECT_EQ(p.tipoMovto, d.tipoMovto);
        }
    }
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    // Removing one permission refuses exactly that action.
    ejecutaSeg(QStringLiteral("delete from PERMISOS where ID_PERFIL = 1 and ID_PROCESO = 5400"));
    Principal p(*dm, marco);
    EXPECT_EQ(p.ejecuta(Accion::Productos), Principal::Resultado::Negada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5400 - Acceso denegado...!")});
}

TEST_F(PrincipalTest, ParametersHideTheBarsAndClosingChecksItsCodeFirst)
{
    firma(2);
    Principal p(*dm, marco);
    p.ejecuta(Accion::Parametros);
    // Parametros hides the bars before it closes the child.
    EXPECT_EQ(marco.pasos, (QStringList{QStringLiteral("ocultaBarras"), QStringLiteral("cierraHija")}));
    marco.pasos.clear();
    p.ejecuta(Accion::Cierre);
    // Unlike the refused Areas, Cierre for profile 2 records no step at all, not even cierraHija,
    // because its code is checked before anything else is done.
    EXPECT_TRUE(marco.pasos.isEmpty());
}

TEST_F(PrincipalTest, ShowingReadsTheSwitchesOfTheSettings)
{
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("punto_de_venta"), QStringLiteral("0"));
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("inventarios"), QStringLiteral("1"));
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("operacion_pdv"), QStringLiteral("1"));
    Principal p(*dm, marco);
    // With no arguments and an empty ticket the window opens without a user, so the user panel
    // shows the selection prompt. The switches come from the settings written just above, where
    // "0" is false and "1" is true.
    EXPECT_EQ(p.alMostrar({}, QString()), Principal::Inicio::Ventana);
    EXPECT_FALSE(p.opciones().puntoDeVenta);
    EXPECT_TRUE(p.opciones().inventarios);
    EXPECT_TRUE(p.opciones().operacionPdv);
    EXPECT_EQ(p.panelUsuario, QStringLiteral("Selección del usuario"));
    EXPECT_TRUE(p.panelVersion.startsWith(QStringLiteral("versión 1.")));
    // 5 March 2024 becomes weekday, two-digit day, month name and year: "martes, 05 de marzo de
    // 2024".
    EXPECT_EQ(fechaLarga(QDate(2024, 3, 5)), QStringLiteral("martes, 05 de marzo de 2024"));
}

TEST_F(PrincipalTest, AMissingSettingsKeyEndsTheProgramWithItsMessage)
{
    QFile::remove(files.dir + QStringLiteral("config/Lumtra/BDD.conf"));
    Principal p(*dm, marco);
    EXPECT_EQ(p.alMostrar({}, QString()), Principal::Inicio::Termina);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No se encontraron datos en el registro del sistema!")});
}

TEST_F(PrincipalTest, ACommandLineWithATicketEntersSignedIn)
{
    // The profile is reset to 0 so that the check below shows the sign-in, not the fixture, set it
    // to 1.
    dm->idPerfil = 0;
    Principal p(*dm, marco);
    EXPECT_EQ(p.alMostrar({"1", "ADMIN", "3"}, ondoseg::emiteBoleto(9, 1)), Principal::Inicio::Firmado);
    EXPECT_EQ(marco.pasos, QStringList{QStringLiteral("entraSesion")});
    EXPECT_EQ(p.panelUsuario, QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_EQ(dm->idPerfil, 1);
}

TEST_F(PrincipalTest, ChangingUserAndClosingAskFirst)
{
    Principal p(*dm, marco);
    // responde sets the answer to the next question. No leaves the frame untouched, and Yes closes
    // the child and then leaves the session.
    avisos.responde(comun::kNo);
    p.cambiarUsuario();
    EXPECT_TRUE(marco.pasos.isEmpty());
    avisos.responde(comun::kSi);
    p.cambiarUsuario();
    EXPECT_EQ(marco.pasos, (QStringList{QStringLiteral("cierraHija"), QStringLiteral("saleSesion")}));
    // The profile stays until the next sign-in (the menus are disabled).
    EXPECT_EQ(dm->idPerfil, 1);
    marco.pasos.clear();
    avisos.responde(comun::kNo);
    // Each call asks once, whatever the answer, which is why the question list below holds four
    // entries. Only the Yes records cierraProgram.
    p.cerrarPrograma();
    avisos.responde(comun::kSi);
    p.cerrarPrograma();
    EXPECT_EQ(marco.pasos, QStringList{QStringLiteral("cierraPrograma")});
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("Desea cerrar la sesión para entrar con otro usuario?"),
                                            QStringLiteral("Desea cerrar la sesión para entrar con otro usuario?"),
                                            QStringLiteral("Desea cerrar este programa?"),
                                            QStringLiteral("Desea cerrar este programa?")}));
}

TEST_F(PrincipalTest, LaunchersUseAbsolutePathsAndReportAFailedStart)
{
    // Bare names, relative paths and folders in a name are never looked up.
    EXPECT_FALSE(plat::primeroExistente({QStringLiteral("sh"), QStringLiteral("bin/sh")}).encontrado());
    EXPECT_TRUE(plat::primeroExistente({QStringLiteral("sh"), QStringLiteral("/bin/sh")}).encontrado());
    // A name that holds folders is refused even when it is relative to the program's own folder.
    EXPECT_FALSE(plat::programaHermano(QStringLiteral("../security/OndoSeguridad")).encontrado());
    EXPECT_FALSE(plat::lanza(plat::Programa{QStringLiteral("sh")}, {}));
    // The test binary's folder has no security program: the start fails with a message.
    Principal p(*dm, marco);
    // A start that fails returns Nada and shows its one message instead of opening anything.
    EXPECT_EQ(p.seguridad(), Principal::Resultado::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No se pudo iniciar el programa de seguridad.")});
}

} // namespace
} // namespace vendaroad
