// Supervisor authorisation: who authorised comes back to the caller, the
// signed-in user stays, and every refusal comes back as nobody (-1). Over
// it, the one routine every command asks a right through: who allowed it,
// the refusal message and the command's own log lines.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/TfmAutoriza.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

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

// Without a window manager the frame's own close control is the close box:
// on a touch terminal a touch on it ends the dialog with nobody authorised
// and asks for no keyboard; it sits whole on the heading strip, touch-sized.
TEST_F(AutorizaTest, ATouchOnTheFramesCloseEndsItWithoutAnAnswer)
{
    dm->tecladoPantalla = true;
    TfmAutoriza fm(*dm, *preguntas, nullptr);
    fm.logica().fijaProceso(Proceso);
    bool visto = false;
    QTimer::singleShot(0, &fm, [&] {
        auto *cierre = fm.findChild<QAbstractButton *>(QStringLiteral("marcoCerrar"));
        visto = cierre && cierre->isVisible();
        if (!visto) {
            fm.close();
            return;
        }
        const auto *tira = fm.findChild<QWidget *>(QStringLiteral("encabezado"));
        ASSERT_TRUE(tira);
        const QRect enDialogo(cierre->mapTo(&fm, QPoint()), cierre->size());
        EXPECT_TRUE(QRect(tira->mapTo(&fm, QPoint()), tira->size()).contains(enDialogo))
            << enDialogo.x() << "," << enDialogo.y();
        EXPECT_GE(cierre->height(), 40);
        EXPECT_GE(cierre->width(), 60);
        QTest::mouseClick(cierre, Qt::LeftButton);
    });
    fm.exec();
    EXPECT_TRUE(visto) << "no close control on the frame";
    EXPECT_FALSE(fm.isVisible());
    EXPECT_EQ(fm.logica().supervisor().id, -1);
    EXPECT_TRUE(preguntas->guion().preguntas().isEmpty());
}

TEST_F(AutorizaTest, RefusedRightShowsItsCodeInTheMessage)
{
    EXPECT_EQ(accesoDenegado(1102), QStringLiteral("1102 - Acceso denegado!"));
    EXPECT_EQ(accesoDenegado(5002), QStringLiteral("5002 - Acceso denegado!"));
}

// Each way a command asks for a right: the user's own right, a refusal
// with or without the supervisor's dialog, a supervisor who allows it or
// not; who allowed it, the message shown and the log lines written.
TEST_F(AutorizaTest, ARightComesFromTheUserOrASupervisorWithItsMessageAndLogLines)
{
    // A user whose key is 0, with the administrator's profile and password:
    // the sales screens take that key as nobody.
    ejecutaSeg(QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD) "
                              "select ID_SISTEMA, 0, 'CERO', 'USUARIO CERO', ID_PERFIL, PWD from USUARIOS "
                              "where ID_SISTEMA = 9 and USUARIO = 'ADMIN'"));
    enum class Dialogo { NoSeAbre, Admin, Mesero, Cero, Cierra };
    struct Caso {
        const char *nombre;
        bool conDerecho;     // the signed-in profile holds the process
        bool supervisor;     // the command lets a supervisor allow it
        bool teclas;         // the refusal message takes Space/Enter/S
        bool soloIdPositivo; // a supervisor key of 0 is nobody
        Dialogo dialogo;
        int autoriza;        // who allowed it; -1: nobody
        QString quien;
        QStringList lineas;
    };
    const QString sin = QStringLiteral("1102-sin acceso - error");
    const QString negado = QStringLiteral("1102-negado - error");
    const Caso casos[] = {
        {"own right", true, true, false, false, Dialogo::NoSeAbre, idUsuario(kMesero.nombre),
         QStringLiteral("Mesero"), {QStringLiteral("con derecho - ok")}},
        {"own right, no supervisor offered", true, false, false, false, Dialogo::NoSeAbre,
         idUsuario(kMesero.nombre), QStringLiteral("Mesero"), {QStringLiteral("con derecho - ok")}},
        {"refused, no supervisor offered", false, false, true, false, Dialogo::NoSeAbre, -1, {}, {negado}},
        {"a supervisor allows it", false, true, false, false, Dialogo::Admin, idUsuario(kAdmin.nombre),
         QStringLiteral("ADMINISTRADOR DEL SISTEMA"),
         {sin, QStringLiteral("autorizado:1 ADMINISTRADOR DEL SISTEMA - Ok")}},
        {"the supervisor lacks it", false, true, false, false, Dialogo::Mesero, -1, {}, {sin, negado}},
        {"the dialog is closed", false, true, false, false, Dialogo::Cierra, -1, {}, {sin, negado}},
        {"a supervisor whose key is 0", false, true, false, false, Dialogo::Cero, 0, QStringLiteral("USUARIO CERO"),
         {sin, QStringLiteral("autorizado:0 USUARIO CERO - Ok")}},
        {"a key of 0 where only positive keys count", false, true, false, true, Dialogo::Cero, -1, {}, {sin, negado}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        permiso(kMesero.perfil, Proceso, c.conDerecho);
        switch (c.dialogo) {
        case Dialogo::NoSeAbre:
            break;
        case Dialogo::Admin:
            preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
            break;
        case Dialogo::Mesero:
            preguntas->respondeAutoriza(kMesero.nombre, kMesero.clave);
            break;
        case Dialogo::Cero:
            preguntas->respondeAutoriza(QStringLiteral("CERO"), kAdmin.clave);
            break;
        case Dialogo::Cierra:
            preguntas->cierraAutoriza();
            break;
        }
        if (c.autoriza == -1)
            preguntas->guion().respondeMensaje(u'A');
        PeticionDerecho peticion(Proceso);
        peticion.anotaConDerecho(QStringLiteral("con derecho - ok"))
            .anotaSinDerecho(sin)
            .anotaDenegado(negado)
            .anotaAutorizado(QStringLiteral("autorizado:"), QStringLiteral(" "), QStringLiteral(" - Ok"));
        if (!c.supervisor)
            peticion.sinSupervisor();
        if (c.teclas)
            peticion.conTeclas();
        if (c.soloIdPositivo)
            peticion.soloIdPositivo();
        const qsizetype mensajesAntes = mensajes().size(), lineasAntes = bitacora().size();

        const std::optional<Supervisor> s = pideDerecho(*dm, *preguntas, peticion);

        EXPECT_EQ(s.has_value(), c.autoriza != -1);
        if (s) {
            EXPECT_EQ(s->id, c.autoriza);
            EXPECT_EQ(s->nombre, c.quien);
            EXPECT_EQ(s->proceso, Proceso);
        }
        const QStringList mostrados = mensajes().mid(mensajesAntes);
        if (c.autoriza == -1) {
            EXPECT_EQ(mostrados, QStringList{QStringLiteral("1102 - Acceso denegado!")});
            EXPECT_EQ(preguntas->guion().ultima().tipo, mensaje::kError);
            EXPECT_EQ(preguntas->guion().ultima().teclas, c.teclas);
        } else {
            EXPECT_TRUE(mostrados.isEmpty());
        }
        EXPECT_EQ(bitacora().mid(lineasAntes), c.lineas);
        // The dialog was asked exactly when scripted; the user stays.
        EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(u'|').toStdString();
        EXPECT_EQ(preguntas->guion().pendientes(), 0);
        EXPECT_EQ(dm->idUsuario, idUsuario(kMesero.nombre));
    }
}

} // namespace vendaro
