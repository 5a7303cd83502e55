// The security program cut from its server (a relay of the test's own that
// stalls and goes on): the action that was cut is refused with the message
// that says so, the deletion that was waiting for the next save is gone
// whole, and once the server answers again the next action works without a
// restart.
#include "tests/security/Ayuda.h"
#include "tests/support/Relevo.h"
#include "security/Seguridad.h"

namespace seguridad {

TEST_F(SeguridadBase, AfterTheServerComesBackTheNextActionWorksWithoutARestart)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    fb::Database lejos(QStringLiteral("dbBDD_SEG"));
    testdb::configure(lejos, files.seg);
    lejos.setServer(relevo.servidor());
    lejos.connect();
    Seguridad seg(lejos, 9, preguntas);
    seg.abre();
    const qsizetype usuarios = seg.usuarios().size();
    avisos.responde(comun::kSi);
    ASSERT_TRUE(seg.eliminaUsuario(3));

    relevo.detiene(true);
    try {
        seg.refresca();
        FAIL() << "the server no longer answers";
    } catch (const fb::Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("La base de datos BDD_SEG.FDB no responde")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QStringLiteral("Lo que estaba pendiente no se guardó.")));
    }

    relevo.detiene(false);
    seg.refresca();
    EXPECT_EQ(seg.usuarios().size(), usuarios) << "the deletion that waited was not kept";
    EdicionUsuario e;
    e.codigo = QString::number(seg.nuevoCodigoUsuario());
    e.usuario = QStringLiteral("TRAS_CORTE");
    e.descripcion = QStringLiteral("Usuario de prueba");
    e.idPerfil = 2;
    e.contrasena = QStringLiteral("x");
    preguntas.confirmaciones = {QStringLiteral("x")};
    EXPECT_EQ(seg.guardaUsuario(e, true), Resultado::Guardado) << avisos.textos().join(u'|').toStdString();
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where USUARIO = 'TRAS_CORTE'")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 3")), 1);
}

} // namespace seguridad
