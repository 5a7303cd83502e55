// A cashier terminal that dies while it writes a payment: killed at each
// point of the write, the check is afterwards either paid with all its
// payment rows, its receivable and the customer's used credit, or still
// open with none of them.
#include "tests/checks/AyudaCuentas.h"
#include "tests/support/Procesos.h"

#include "pos/checks/data/ServicioCuentas.h"
#include "pos/checks/data/ServicioPago.h"
#include "pos/shell/data/Codigos.h"

#include <QProcess>
#include <QThread>

namespace vendaro {

class PagoChoqueTest : public CuentasBase {
protected:
    int cuenta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> p = {})
    {
        return valor(sql, p).toInt();
    }
};

TEST_F(PagoChoqueTest, KilledAtAnyPointTheCheckIsWhollyPaidOrUntouched)
{
    for (int p : {proceso::kPagarCuenta, proceso::kFormaPagoAutorizada})
        permiso(kCajero.perfil, p, true);
    double credito = valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble();
    // 0: no crash at all; 1-4 inside the unit of work; 5 after its commit.
    for (int paso = 0; paso <= 5; ++paso) {
        SCOPED_TRACE(paso);
        const int folio = 70 + paso;
        CuentasBase::cuenta({.folio = folio, .mesa = QString::number(folio), .impresa = 1, .total = 400.0});
        ejecuta(QStringLiteral("update t_cuentas_enc set id_cliente = 1 where folio = :f"), {{"f", folio}});
        QProcess hijo;
        testproc::inicia(hijo, QStringLiteral(VENDARO_PAGO_HIJO),
                         {files.dir, files.main, files.seg, QString::number(folio),
                          QString::number(idUsuario(kCajero.nombre)), QString::number(paso)},
                         files.dir);
        ASSERT_TRUE(hijo.waitForFinished(120000)) << testproc::salida(hijo);
        if (paso == 0) {
            EXPECT_EQ(hijo.exitStatus(), QProcess::NormalExit) << testproc::salida(hijo);
            EXPECT_EQ(hijo.exitCode(), 0) << testproc::salida(hijo);
        } else {
            EXPECT_EQ(hijo.exitStatus(), QProcess::CrashExit) << testproc::salida(hijo);
        }
        // The dead process's transaction is found at the engine's next scan;
        // until then a reader may wait for it, so every read is retried.
        int filas = -1, cxc = -1;
        double usado = 0.0;
        QString edo;
        bool legible = false;
        for (int intento = 0; intento < 60 && !legible; ++intento) {
            try {
                filas = cuenta(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", folio}});
                cxc = cuenta(QStringLiteral("select count(*) from t_cuentas_cxc where folio = :f"), {{"f", folio}});
                usado = valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble();
                edo = estado(folio);
                legible = true;
            } catch (const fb::Error &) {
                QThread::sleep(1);
            }
        }
        ASSERT_TRUE(legible);
        if (paso == 0 || paso == 5) {
            EXPECT_EQ(edo, QStringLiteral("C"));
            EXPECT_EQ(filas, 2);
            EXPECT_EQ(cxc, 1);
            EXPECT_DOUBLE_EQ(usado, credito + 300.0);
            credito = usado;
        } else {
            // Still open (held by the dead terminal until a supervisor frees it).
            EXPECT_TRUE(edo == QStringLiteral("A") || edo == QStringLiteral("B")) << edo.toStdString();
            EXPECT_EQ(filas, 0);
            EXPECT_EQ(cxc, 0);
            EXPECT_DOUBLE_EQ(usado, credito);
        }
    }
}

// The engine finds a killed terminal's transaction well within one lock
// wait: the check row it was writing is free for the next terminal at once,
// which writes it without waiting for the engine to drop the connection and
// without "record in use".
TEST_F(PagoChoqueTest, ACheckRowAKilledCashierWasWritingIsFreeForTheNextTerminalAtOnce)
{
    for (int p : {proceso::kPagarCuenta, proceso::kFormaPagoAutorizada})
        permiso(kCajero.perfil, p, true);
    const int folio = 80;
    CuentasBase::cuenta({.folio = folio, .mesa = QString::number(folio), .impresa = 1, .total = 400.0});
    ejecuta(QStringLiteral("update t_cuentas_enc set id_cliente = 1 where folio = :f"), {{"f", folio}});
    QProcess hijo;
    // Killed with the header written as paid and nothing committed.
    testproc::inicia(hijo, QStringLiteral(VENDARO_PAGO_HIJO),
                     {files.dir, files.main, files.seg, QString::number(folio),
                      QString::number(idUsuario(kCajero.nombre)), QString::number(int(PasoPago::EncabezadoCerrado))},
                     files.dir);
    ASSERT_TRUE(hijo.waitForFinished(120000)) << testproc::salida(hijo);
    ASSERT_EQ(hijo.exitStatus(), QProcess::CrashExit) << testproc::salida(hijo);

    // A supervisor's takeover of the dead terminal's claim writes the row.
    try {
        EXPECT_TRUE(ServicioCuentas(*dm).reclamaCuenta(folio, estado_cuenta::kBloqueada));
    } catch (const fb::Error &e) {
        FAIL() << e.message().toStdString();
    }
    EXPECT_EQ(estado(folio), QStringLiteral("B"));
    EXPECT_TRUE(dm->fijaEstadoCuenta(folio, estado_cuenta::kAbierta));
    EXPECT_EQ(estado(folio), QStringLiteral("A"));
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", folio}}), 0);
}

} // namespace vendaro
