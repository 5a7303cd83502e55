// Every window of the security program on a terminal's screen (the run's
// screen size, no window manager), filled with long names: the sign-in, the
// three tabs with their list and edit pages, the password confirmation and a
// message box. Each lies inside the screen with every text whole, and is
// saved as a picture in the build folder.
#include "common/Idioma.h"
#include "platform/Settings.h"
#include "security/Inicio.h"
#include "security/PreguntasVentanas.h"
#include "security/Seguridad.h"
#include "security/TfmAcceso.h"
#include "security/TfmPassConf.h"
#include "security/Tmain.h"
#include "tests/security/Ayuda.h"
#include "tests/support/Pantallas.h"
#include "common/AvisosQt.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <functional>

namespace seguridad {

namespace {

class PantallasSeguridad : public SeguridadBase {
protected:
    void SetUp() override
    {
        asegura_aplicacion();
        SeguridadBase::SetUp();
        comun::cargaTraducciones();
        // The longest names the security database holds in a restaurant.
        ejecuta(QStringLiteral("insert into PERFILES (ID_PERFIL, DESCRIPCION, OBSERVACIONES) values (4, "
                               "'SUPERVISOR DE PISO Y CAJA NOCTURNA', "
                               "'Autoriza descuentos, cancelaciones y cambios de forma de pago del turno')"));
        ejecuta(QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL) "
                               "values (9, 40, 'SUPERVISORNOCHE', 'MARÍA GUADALUPE HERNÁNDEZ DE LA FUENTE', 4)"));
    }

    // Checks the window as the screen shows it now and saves its picture.
    void revisa(const QString &nombre, QWidget *ventana)
    {
        SCOPED_TRACE(nombre.toStdString());
        QCoreApplication::processEvents();
        pantallas::Reglas reglas;
        // A profile's remarks (up to 255 characters) are shortened in the
        // list's last column; the edit page shows them whole.
        reglas.recortanPorDiseno = {QStringLiteral("grPerfiles:2")};
        const QStringList fallos = pantallas::revisa(ventana, reglas);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
        pantallas::captura(QStringLiteral("seguridad"), nombre);
    }
};

} // namespace

TEST_F(PantallasSeguridad, EveryWindowFitsTheScreenWithItsTextsWhole)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    Tmain principal(seg, true);
    // As the program shows it: over the whole screen.
    principal.setGeometry(pantallas::pantalla());
    principal.show();

    const char *const nombresPestanas[] = {"usuarios", "perfiles", "procesos"};
    for (int pestana = 0; pestana < principal.pcPrincipal()->count(); ++pestana) {
        principal.pcPrincipal()->setCurrentIndex(pestana);
        const Tmain::Pestana &p = pestana == 0 ? principal.usuarios()
                                               : (pestana == 1 ? principal.perfiles() : principal.procesos());
        const QString nombre = QString::fromLatin1(nombresPestanas[pestana]);
        revisa(nombre, &principal);
        // The longest record of the tab, opened for editing.
        p.lista->selectRow(pestana == 2 ? 0 : p.modelo->rowCount() - 1);
        p.btModificar->click();
        ASSERT_EQ(p.paginas->currentIndex(), 1);
        revisa(nombre + QStringLiteral("-edicion"), &principal);
        p.btCancelar->click();
    }

    // The password confirmation over the main window, and a message box.
    TfmPassConf confirma(&principal);
    confirma.show();
    revisa(QStringLiteral("confirmacion"), &confirma);
    confirma.close();
    EXPECT_TRUE(pantallas::conDialogo(
        [] {
            comun::instalaAvisosQt();
            comun::fijaAvisos(nullptr);
            comun::preguntaSiNo(QStringLiteral("Desea eliminar el registro seleccionado?"), QStringLiteral("Confirmar"));
        },
        [this](QWidget *caja) { revisa(QStringLiteral("mensaje"), caja); }));
    principal.close();

    // The sign-in, alone on the screen as the program starts.
    TfmAcceso acceso;
    acceso.edUsuario()->setText(QStringLiteral("SUPERVISORNOCHE"));
    acceso.show();
    revisa(QStringLiteral("acceso"), &acceso);
    acceso.close();
}

TEST_F(PantallasSeguridad, OnATouchTerminalTheSignInIsFingerSizedAndTypedOnTheOnScreenKeyboard)
{
    // The front's settings say whether this PC is a touch terminal.
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("teclado_pantalla"), QStringLiteral("0"));
    EXPECT_FALSE(tecladoEnPantalla());
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("teclado_pantalla"), QStringLiteral("1"));
    ASSERT_TRUE(tecladoEnPantalla());
    PreguntasVentanas ventanas;
    EXPECT_TRUE(ventanas.acceso()->tactil());

    // The sign-in with a scripted keyboard: every field touched asks it.
    TfmAcceso acceso;
    QStringList pedidos;
    QStringList respuestas;
    acceso.hazTactil([&](bool oculto, const QString &mensaje) {
        pedidos << (oculto ? QStringLiteral("*") : QString()) + mensaje;
        return respuestas.isEmpty() ? QString() : respuestas.takeFirst();
    });
    acceso.show();
    QCoreApplication::processEvents();
    pantallas::Reglas reglas;
    reglas.tactil = true;
    reglas.abreTeclado = [&](QWidget *, const std::function<void()> &toque) {
        const qsizetype antes = pedidos.size();
        toque();
        QCoreApplication::processEvents();
        return pedidos.size() > antes;
    };
    const QStringList fallos = pantallas::revisa(&acceso, reglas);
    EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
    pantallas::captura(QStringLiteral("seguridad"), QStringLiteral("acceso-tactil"));
    EXPECT_EQ(pedidos, (QStringList{QStringLiteral("Usuario..."), QStringLiteral("*Contraseña...")}));

    // The user typed on the keyboard, then the password: in.
    respuestas = {QStringLiteral("ADMIN"), QStringLiteral("admin")};
    QTest::mouseClick(acceso.edUsuario(), Qt::LeftButton);
    EXPECT_EQ(acceso.edUsuario()->text(), QStringLiteral("ADMIN"));
    QTest::mouseClick(acceso.edContrasena(), Qt::LeftButton);
    EXPECT_EQ(acceso.edContrasena()->text(), QStringLiteral("admin"));
    EXPECT_EQ(acceso.result(), int(QDialog::Accepted));
}

} // namespace seguridad
