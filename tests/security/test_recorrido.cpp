// The security program's main road through its real windows, as the
// installation runs it (against the server as the programs' own database
// user in the server run): the administrator signs in through the program's
// start, keeps a new user and the user's profile in the windows, and the new
// user's password is the one that signs in.
#include "tests/security/Ayuda.h"
#include "security/Inicio.h"
#include "security/Seguridad.h"
#include "security/Tmain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

namespace seguridad {

namespace {
class Recorrido : public SeguridadBase {
protected:
    void SetUp() override
    {
        asegura_aplicacion();
        SeguridadBase::SetUp();
        ejecuta(QStringLiteral("update or insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) "
                               "values (9, 1, 5002) matching (ID_SISTEMA, ID_PERFIL, ID_PROCESO)"));
    }
};
} // namespace

TEST_F(Recorrido, TheAdministratorSignsInAndKeepsANewUserInTheWindows)
{
    fb::Database dbSeg;
    preguntas.accesos = {Credenciales{QStringLiteral("admin"), QStringLiteral("admin")}};
    const auto o = inicia({QStringLiteral("9")}, dbSeg, preguntas);
    ASSERT_TRUE(o) << avisos.textos().join(QLatin1Char('|')).toStdString();
    {
        Seguridad seg(dbSeg, o->idSistema, preguntas);
        seg.abre();
        Tmain w(seg, o->muestraProcesos);
        w.show();
        w.usuarios().btNuevo->click();
        ASSERT_EQ(w.usuarios().paginas->currentIndex(), 1);
        w.findChild<QLineEdit *>(QStringLiteral("edUsuario"))->setText(QStringLiteral("recorrido"));
        w.findChild<QLineEdit *>(QStringLiteral("edDescripcionUsr"))->setText(QStringLiteral("USUARIO DEL RECORRIDO"));
        auto *perfil = w.findChild<QComboBox *>(QStringLiteral("cbPerfil"));
        perfil->setCurrentIndex(perfil->findData(2));
        ASSERT_GE(perfil->currentIndex(), 0);
        w.findChild<QLineEdit *>(QStringLiteral("edContrasena"))->setText(QStringLiteral("clave-larga"));
        preguntas.confirmaciones = {QStringLiteral("clave-larga")};
        w.usuarios().btGuardar->click();
        EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(w.usuarios().paginas->currentIndex(), 0);
        w.close();
    }
    dbSeg.disconnect();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and USUARIO = 'RECORRIDO' "
                                    "and ID_PERFIL = 2")),
              1);

    // The new cashier's password signs in; the cashier's profile has no
    // right to this program.
    avisos.mostrados.clear();
    preguntas.accesos = {Credenciales{QStringLiteral("recorrido"), QStringLiteral("clave-larga")}};
    EXPECT_FALSE(inicia({QStringLiteral("9")}, dbSeg, preguntas));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5002 - Acceso denegado!")});
}

} // namespace seguridad
