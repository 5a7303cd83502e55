// Supervisor authorisation: who authorised comes back to the caller, the
// signed-in user stays, and every refusal comes back as nobody (-1).
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/app/TfmAutoriza.h"

#include <QLineEdit>
#include <QTest>

namespace vendaro {

class AutorizaTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        conectaDm();
        dm->idUsuario = idUsuario(kMesero.nombre);
        dm->idPerfil = kMesero.perfil;
        dm->nombreUsuario = QStringLiteral("Mesero");
        permiso(kAdmin.perfil, Proceso, true);
        permiso(kMesero.perfil, Proceso, false);
    }
    static constexpr int Proceso = 1102;
};

TEST_F(AutorizaTest, Outcomes)
{
    struct Caso {
        const char *nombre;
        bool cierra;
        QString usuario, clave;
        bool autoriza;
        int procesoDespues;
        QString mensaje;
    };
    const Caso casos[] = {
        {"supervisor with the right", false, QStringLiteral("admin"), kAdmin.clave, true, Proceso, {}},
        {"valid user without it", false, kMesero.nombre, kMesero.clave, false, -1, {}},
        {"wrong password", false, kAdmin.nombre, QStringLiteral("nada"), false, Proceso,
         QStringLiteral("Contraseña incorrecta, Favor de intentar de nuevo!")},
        {"unknown user", false, QStringLiteral("NADIE"), QStringLiteral("1"), false, Proceso,
         QStringLiteral("No se encontró usuario con ese nombre!")},
        {"empty user", false, QString(), QString(), false, Proceso, {}},
        {"close box", true, {}, {}, false, Proceso, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const int antes = int(mensajes().size());
        if (c.cierra)
            preguntas->cierraAutoriza();
        else
            preguntas->respondeAutoriza(c.usuario, c.clave);
        if (!c.mensaje.isEmpty())
            preguntas->guion().respondeMensaje(u'A');
        const Supervisor s = preguntas->autoriza(Proceso);

        EXPECT_EQ(s.id, c.autoriza ? idUsuario(kAdmin.nombre) : -1);
        EXPECT_EQ(s.nombre.isEmpty(), !c.autoriza);
        EXPECT_EQ(s.proceso, c.procesoDespues);
        // Shown once, with Space/Enter/S not accepted.
        const QStringList nuevos = mensajes().mid(antes);
        EXPECT_EQ(nuevos, c.mensaje.isEmpty() ? QStringList() : QStringList{c.mensaje});
        if (!c.mensaje.isEmpty()) {
            EXPECT_FALSE(preguntas->guion().ultima().teclas);
        }
        // The signed-in user is never replaced.
        EXPECT_EQ(dm->idUsuario, idUsuario(kMesero.nombre));
        EXPECT_EQ(dm->idPerfil, kMesero.perfil);
    }
    EXPECT_TRUE(preguntas->fallos().isEmpty());
    EXPECT_TRUE(bitacora().isEmpty());
}

// The dialog itself: "Autorizar" closes it in every case; its close box
// leaves nobody authorised.
TEST_F(AutorizaTest, DialogClosesAfterEachAttempt)
{
    TfmAutoriza fm(*dm, *preguntas, nullptr);
    fm.logica().fijaProceso(Proceso);
    fm.show();
    EXPECT_EQ(fm.logica().supervisor().id, -1);
    fm.edUsuario->setText(QStringLiteral("admin"));
    fm.edContrasena->setText(kAdmin.clave);
    captura(&fm, QStringLiteral("autoriza"));
    QTest::keyClick(fm.edContrasena, Qt::Key_Return);
    EXPECT_FALSE(fm.isVisible());
    EXPECT_EQ(fm.logica().supervisor().id, idUsuario(kAdmin.nombre));

    fm.show();
    EXPECT_TRUE(fm.edUsuario->text().isEmpty());
    EXPECT_EQ(fm.logica().supervisor().id, -1);
    fm.close();
    EXPECT_FALSE(fm.isVisible());
    EXPECT_EQ(fm.logica().supervisor().id, -1);
}

} // namespace vendaro
