// Two sessions of the security program on one profile: a record that the
// other session holds past the lock wait reads as one clear message, and the
// save leaves nothing half-written.
#include "tests/security/Ayuda.h"
#include "security/Seguridad.h"

#include <QElapsedTimer>

namespace seguridad {

namespace {

// trSeg waits this long for another session's lock.
constexpr int kEsperaBloqueoMs = 5000;

class Bloqueo : public SeguridadBase {};

TEST_F(Bloqueo, PermissionHeldByAnotherSessionReadsAsOneClearMessageAndTheProfileIsNotHalfSaved)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    QVector<PermisoFila> grid = seg.cargaPermisos(2, false);
    auto tick = std::find_if(grid.begin(), grid.end(), [](const PermisoFila &f) { return f.asigna; });
    ASSERT_NE(tick, grid.end()) << "the demo's profile 2 holds some permission";
    const int proceso = tick->idProceso;
    const QString descripcion = valor(QStringLiteral("select DESCRIPCION from PERFILES where ID_PERFIL = 2")).toString();

    // The other session holds that permission row.
    fb::Database otra("otra sesión");
    testdb::configure(otra, files.seg);
    otra.connect();
    fb::Transaction trOtra(otra, "trSeg");
    fb::exec(trOtra, "update PERMISOS set ID_PROCESO = ID_PROCESO where ID_SISTEMA = 9 and ID_PERFIL = 2 "
                     "and ID_PROCESO = :p", {{"p", proceso}});

    // The save renames the profile first, then withdraws the held permission.
    tick->asigna = false;
    QElapsedTimer reloj;
    reloj.start();
    EXPECT_EQ(seg.guardaPerfil({QStringLiteral("2"), QStringLiteral("CAJA RENOMBRADA"), {}, grid}, false),
              Resultado::Rechazado);
    EXPECT_LT(reloj.elapsed(), kEsperaBloqueoMs + 3000);
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados[0].texto,
              QStringLiteral("Otra terminal está usando este registro. Intente de nuevo en un momento."));
    trOtra.rollback();

    // Read on the test's own transaction: the rename was undone with the rest.
    seg.cierra();
    EXPECT_EQ(valor(QStringLiteral("select DESCRIPCION from PERFILES where ID_PERFIL = 2")).toString(), descripcion);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 2 "
                                    "and ID_PROCESO = :p"),
                     {{QStringLiteral("p"), proceso}}),
              1);
}

} // namespace

} // namespace seguridad
