// A terminal that dies while it sends an order: killed at each point of the
// send, the database holds either the whole order or none of it, and never
// a header whose total differs from its lines.
#include "tests/checks/AyudaCuentas.h"
#include "tests/support/Procesos.h"

#include <QProcess>
#include <QThread>

#include <csignal>

namespace vendaro {

class EnvioChoqueTest : public CuentasBase {
protected:
    int cuenta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> p = {})
    {
        return valor(sql, p).toInt();
    }
};

TEST_F(EnvioChoqueTest, KilledAtAnyPointTheOrderIsWholeOrAbsent)
{
    const int lineasAntes = cuenta(QStringLiteral("select count(*) from t_cuentas_det"));
    const int opcionesAntes = cuenta(QStringLiteral("select count(*) from t_cuentas_det_op"));
    int lineasEsperadas = lineasAntes, opcionesEsperadas = opcionesAntes;
    // 0: no crash at all.
    for (int paso = 0; paso <= 7; ++paso) {
        SCOPED_TRACE(paso);
        const QString mesa = QStringLiteral("C%1").arg(paso);
        QProcess hijo;
        testproc::inicia(hijo, QStringLiteral(VENDARO_ENVIO_HIJO),
                         {files.dir, files.main, files.seg, mesa, QString::number(dm->idUsuario), QString::number(paso)},
                         files.dir);
        ASSERT_TRUE(hijo.waitForFinished(120000)) << testproc::salida(hijo);
        if (paso == 0) {
            EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << testproc::salida(hijo);
            EXPECT_EQ(hijo.exitCode(), 0) << testproc::salida(hijo);
        } else {
            EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit) << testproc::salida(hijo);
        }
        // The embedded engine finds the dead process's transaction at its
        // next deadlock scan; until then a reader may wait for it.
        bool legible = false;
        for (int intento = 0; intento < 60 && !legible; ++intento) {
            try {
                cuenta(QStringLiteral("select count(*) from t_cuentas_det"));
                legible = true;
            } catch (const fb::Error &) {
                QThread::sleep(1);
            }
        }
        ASSERT_TRUE(legible);
        const bool guardado = paso == 0 || paso >= 5;
        const int cuentas = cuentasDeMesa(mesa);
        if (guardado) {
            ASSERT_EQ(cuentas, 1);
            const int folio = valor(QStringLiteral("select folio from t_cuentas_enc where mesa = :m"), {{"m", mesa}}).toInt();
            EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_det where folio = :f"), {{"f", folio}}), 3);
            EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_det_op where folio = :f"), {{"f", folio}}), 1);
            EXPECT_EQ(estado(folio), QStringLiteral("A"));
            lineasEsperadas += 3;
            opcionesEsperadas += 1;
        } else {
            EXPECT_EQ(cuentas, 0);
        }
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_det")), lineasEsperadas);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_det_op")), opcionesEsperadas);
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_enc e where e.total <> (select coalesce(sum(d.importe), 0) "
                                        "from t_cuentas_det d where d.id_sucursal = e.id_sucursal and d.folio = e.folio "
                                        "and d.cantidad > 0) and e.mesa starting with 'C'")),
                  0);
    }
}

} // namespace vendaro
