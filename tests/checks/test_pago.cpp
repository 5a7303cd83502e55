// Paying a check on a cashier terminal: "Pagar" through the payment dialog
// (cash with change, card with its reference, dollars, credit within and
// over the limit, several methods), its refusals, a cancel, a failing write,
// "Efectivo", the receipt and the drawer kick byte for byte, and two
// terminals meeting on one check or one customer's credit.
#include "tests/checks/AyudaPago.h"

#include "pos/checks/Cuentas.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/checks/data/ServicioPago.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"
#include "tests/support/Relevo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRegularExpression>

#include <chrono>
#include <thread>

namespace vendaro {

// Fixture for the payment commands. The scripted cashier (`cajero`), the scripted questions and
// the database helpers come from PagoBase. Each test drives `pago` against checks it creates
// itself.
class PagoTest : public PagoBase {};

TEST_F(PagoTest, CashWithChangeWritesOneRowClosesTheCheckAndPrintsTheReceipt)
{
    // Both parameters are set to 1 and the receipt is then found in the printer spool under
    // "Comprobante de pago". The whole receipt is compared below.
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    parametro(1, QStringLiteral("LINEAS_TICKET"), QStringLiteral("1"));
    // Check 10 totals 270.00 and is marked printed, since an unprinted check is refused (see the
    // refusals test). Tendering 300 in cash leaves 30.00 change.
    cuentaImpresa(10, 270.0);
    selecciona(10);
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // A payment row reads as method:tendered:counted. In these tests cash comes out as 1 and
    // credit as 4. Here 300 is tendered and 270 counted against the check, and the 30 difference
    // is the change told below.
    EXPECT_EQ(pagos(10), QStringList{QStringLiteral("1:300.00:270.00")});
    EXPECT_EQ(estado(10), QStringLiteral("C"));
    // The header gets this terminal's cashier id and name, its shift and its business date. "C"
    // above is the paid state.
    EXPECT_EQ(valor(QStringLiteral("select id_cajero || '-' || cajero || '-' || turno || '-' || fecha from t_cuentas_enc "
                                   "where folio = 10")),
              QVariant(QStringLiteral("2-CAJERO-1-2026-03-10")));
    // hora_pago is only checked for being set, since the time the test runs at is not fixed.
    EXPECT_FALSE(valor(QStringLiteral("select hora_pago from t_cuentas_enc where folio = 10")).isNull());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Cambio: $30.00")});
    // After paying, the list selection is cleared, the check's occupation on the frame is released
    // and the frame ends on the checks screen.
    EXPECT_EQ(lista->seleccion.folio, 0);
    EXPECT_FALSE(marco->ocupacion.activa());
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCuentas));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("cuenta pagada - ok")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión del recibo de pago - ok")));

    // The drawer opens once the payment is written, then the receipt and its cut.
    const QList<QByteArray> cajon = trabajos(QStringLiteral("Apertura de cajon"));
    // Exactly one drawer job is expected. A second one would mean the drawer was kicked again, for
    // example by a control byte inside printed text, which the next test guards against.
    ASSERT_EQ(cajon.size(), 1);
    EXPECT_EQ(cajon[0], QByteArray("\x1bp0dd"));
    const QList<QByteArray> recibos = trabajos(QStringLiteral("Comprobante de pago"));
    ASSERT_EQ(recibos.size(), 1);
    // The whole receipt is compared as one string, so any change of spacing, order or wording
    // fails here.
    EXPECT_EQ(recibos[0].toStdString(), rollo({QString(), QString(),
                                               QStringLiteral("Sucursal: SUCURSAL CENTRO"),
                                               QStringLiteral("Fecha: 10/mar/26"),
                                               QStringLiteral("Mesa: 10             Folio: 10"),
                                               QStringLiteral("--------------------------------"),
                                               QStringLiteral("Formas de pago:"),
                                               QStringLiteral("EFECTIVO                  300.00"),
                                               QStringLiteral("SU CAMBIO                  30.00"),
                                               QString(), QString(),
                                               QStringLiteral("      *** Comprobante de pago ***"),
                                               QString(), QString(), QStringLiteral("."), QString()})
                                             .toStdString());
}

TEST_F(PagoTest, PrinterCommandsInTheBranchAndMethodNamesReachTheReceiptAsPlainText)
{
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // A drawer kick (ESC p 0) and a paper cut (GS V 1) in the names.
    ejecuta(QStringLiteral("update t_formas_pago set descripcion = :d where id_fp = :id"),
            {{"d", QStringLiteral("EFECTIVO\x1bp0\x1dV1")}, {"id", kFpEfectivo}});
    // Both the method name and the branch name carry the bytes. The receipt drops the ESC and GS
    // bytes themselves but keeps the letters after them, so the branch prints as "CENTROp0V1".
    dm->nombreSucursal = QStringLiteral("CENTRO\x1bp0\x1dV1");
    cuentaImpresa(10, 270.0);
    selecciona(10);
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);

    // The drawer opens once, from the program itself.
    EXPECT_EQ(trabajos(QStringLiteral("Apertura de cajon")), QList<QByteArray>{QByteArray("\x1bp0dd")});
    const QList<QByteArray> recibos = trabajos(QStringLiteral("Comprobante de pago"));
    ASSERT_EQ(recibos.size(), 1);
    EXPECT_EQ(recibos[0].count('\x1b'), 1) << recibos[0].toStdString(); // the code page only
    EXPECT_FALSE(recibos[0].contains('\x1d')) << recibos[0].toStdString();
    // The cleaned names still fill the same line width as in the first test, with the amount kept
    // at the right edge.
    EXPECT_TRUE(recibos[0].contains("Sucursal: CENTROp0V1\n"));
    EXPECT_TRUE(recibos[0].contains("EFECTIVOp0V1              300.00\n"));
}

// A spool folder that prints nothing but the drawer kick.
class SoloCajon : public plat::ImpresoraCarpeta {
public:
    using plat::ImpresoraCarpeta::ImpresoraCarpeta;
    // Refuses every document except the drawer kick by returning false. The receipt print
    // therefore fails, while the drawer job still reaches the spool folder through the base class.
    bool enviaImpresora(const QString &impresora, const QByteArray &datos, const QString &documento) override
    {
        if (documento != QStringLiteral("Apertura de cajon"))
            return false;
        return plat::ImpresoraCarpeta::enviaImpresora(impresora, datos, documento);
    }
};

TEST_F(PagoTest, AReceiptPrinterThatFailsStillLeavesTheDrawerOpenAndTheChangeShown)
{
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // Installs the failing folder printer on the fixture's spool folder, so `trabajos` still sees
    // the drawer job.
    plat::setBackend(std::make_unique<SoloCajon>(spool, QStringLiteral("CAJA")));
    cuentaImpresa(11, 270.0);
    selecciona(11);
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    // The check still ends paid even though the receipt cannot print: a print failure does not
    // undo the payment.
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    EXPECT_EQ(estado(11), QStringLiteral("C"));
    EXPECT_EQ(trabajos(QStringLiteral("Apertura de cajon")).size(), 1);
    ASSERT_FALSE(mensajes().isEmpty());
    // The change message comes first, before the receipt failure is told, so the cashier sees the
    // change even when the printer fails.
    EXPECT_EQ(mensajes().first(), QStringLiteral("Cambio: $30.00"));
    EXPECT_GE(mensajes().size(), 2) << "the failed receipt is told too";
}

TEST_F(PagoTest, SeveralMethodsWithCreditWriteRowsTheReceivableAndTheUsedCredit)
{
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // Check 11 totals 700.00 for customer 1. The used credit is read before paying so that only
    // this payment's effect is measured.
    cuentaImpresa(11, 700.0, 1);
    const double antes = creditoUsado(1);
    selecciona(11);
    cajero.usuario = [](PagaCta &p) {
        EXPECT_TRUE(p.entrada().creditoVisible);
        // With credit enabled the dialog shows the customer's limit and what is left. Nothing is
        // used yet, so both read 5,000.00.
        EXPECT_EQ(p.entrada().textoCredito, QStringLiteral("crédito: $5,000.00  disponible: $5,000.00"));
        aplicaForma(p, kFpCredito, QStringLiteral("300"));
        aplicaForma(p, kFpTarjeta, QStringLiteral("200"), QStringLiteral("VOUCHER 77"));
        aplicaForma(p, kFpDolares, QStringLiteral("10")); // 175.00
        // Credit 300, card 200 and dollars 175 make 675 of the 700. The 50 tendered in cash
        // therefore counts as 25.00 and leaves 25.00 change.
        aplicaForma(p, kFpEfectivo, QStringLiteral("50"));
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // The rows come out in method order (cash, card, dollars, credit), not in the order the
    // cashier applied them.
    EXPECT_EQ(pagos(11), (QStringList{QStringLiteral("1:50.00:25.00"), QStringLiteral("2:200.00:200.00"),
                                      QStringLiteral("3:10.00:175.00"), QStringLiteral("4:300.00:300.00")}));
    // The card reference typed in the dialog is stored in that row's observaciones; partida 2 is
    // the card row here.
    EXPECT_EQ(valor(QStringLiteral("select observaciones from t_cuentas_fp where folio = 11 and partida = 2")),
              QVariant(QStringLiteral("VOUCHER 77")));
    // Only the credit part becomes a receivable. It is for 300 with nothing paid, not settled, and
    // its due date falls after the business date.
    EXPECT_EQ(valor(QStringLiteral("select id_cliente || ':' || cast(importe_original as numeric(18,2)) || ':' || "
                                   "cast(importe_pagado as numeric(18,2)) || ':' || pagada || ':' || fecha || ':' || "
                                   "fecha_vencimiento from t_cuentas_cxc where id_sucursal = 1 and folio = 11"))
                  .toString(),
              QStringLiteral("1:300.00:0.00:0:2026-03-10:2026-04-09"));
    // The customer's used credit grows by exactly the credit row, 300, not by the check's 700.
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes + 300.0);
    // Four methods and the change: nothing of the receipt is cut.
    const QList<QByteArray> recibos = trabajos(QStringLiteral("Comprobante de pago"));
    ASSERT_EQ(recibos.size(), 1);
    EXPECT_TRUE(recibos[0].contains("SU CAMBIO                  25.00")) << recibos[0].toStdString();
}

TEST_F(PagoTest, CreditOverTheLimitIsCappedAndTheRestIsStillMissing)
{
    // A limit of 400 with 100 used leaves 300 available, less than the 500 check.
    ejecuta(QStringLiteral("update t_clientes set credito_asignado = 400, credito_utilizado = 100 where id_cliente = 1"));
    cuentaImpresa(12, 500.0, 1);
    selecciona(12);
    cajero.usuario = [](PagaCta &p) {
        // An empty amount asks for the whole remaining 500. It is capped at the 300 available,
        // which leaves 200 missing, and the empty cash entry then fills that.
        aplicaForma(p, kFpCredito, QString());
        EXPECT_EQ(p.saldo(), -Moneda::pesos(200));
        aplicaForma(p, kFpEfectivo, QString());
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // The cap is told to the cashier as the amount available.
    EXPECT_EQ(mensajes().first(), QStringLiteral("El crédito disponible del cliente es de $300.00"));
    EXPECT_EQ(pagos(12), (QStringList{QStringLiteral("1:200.00:200.00"), QStringLiteral("4:300.00:300.00")}));
    // Used credit ends at 100 + 300 = 400, exactly the limit.
    EXPECT_DOUBLE_EQ(creditoUsado(1), 400.0);
}

TEST_F(PagoTest, CreditOffAcceptsTheCreditMethodWithoutChecksAndLeavesTheCustomerAlone)
{
    // With CLIENTES_CREDITO at 0 the credit method is taken like any other: no limit check, no
    // credit text, and the customer's used credit is left untouched.
    parametro(1, QStringLiteral("CLIENTES_CREDITO"), QStringLiteral("0"));
    cuentaImpresa(13, 500.0, 2); // a customer without credit
    selecciona(13);
    cajero.usuario = [](PagaCta &p) {
        EXPECT_FALSE(p.entrada().creditoVisible);
        aplicaForma(p, kFpCredito, QString());
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // The receivable is still written, for the whole 500, under customer 2.
    EXPECT_EQ(valor(QStringLiteral("select id_cliente || ':' || cast(importe_original as numeric(18,2)) "
                                   "from t_cuentas_cxc where folio = 13"))
                  .toString(),
              QStringLiteral("2:500.00"));
    EXPECT_DOUBLE_EQ(creditoUsado(2), 0.0);
}

TEST_F(PagoTest, ATypedButNotAppliedAmountKeepsTheDialogOpen)
{
    cuentaImpresa(14, 300.0);
    selecciona(14);
    cajero.usuario = [](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("200"));
        // The 100 sits in the card's amount box without being applied. paga() then answers Nada,
        // so the dialog neither pays nor closes, and the 100 still missing from the 300 check is
        // told.
        p.escribeImporte(1, QStringLiteral("100")); // typed on the card, never applied
        EXPECT_EQ(p.paga(), PagaCta::Resultado::Nada);
    };
    // With `cajero.paga` false the dialog ends without paying, and the command reports Cancelado.
    cajero.paga = false;
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Cancelado);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("Faltan $100.00 para poder pagar la cuenta!")));
    EXPECT_TRUE(pagos(14).isEmpty());
    EXPECT_EQ(estado(14), QStringLiteral("A"));
}

TEST_F(PagoTest, RefusalsStopBeforeAnythingIsWritten)
{
    // Each case names itself for SCOPED_TRACE, breaks one precondition, and gives the single
    // message and the check state expected afterwards.
    struct Caso {
        const char *nombre;
        std::function<void()> prepara;
        const char *mensaje;
        const char *estadoFinal;
    } casos[] = {
        {"not printed", [this] { ejecuta(QStringLiteral("update t_cuentas_enc set impresa = 0 where folio = 20")); },
         "La cuenta no ha sido impresa!", "A"},
        {"without 1106", [this] { permiso(kCajero.perfil, proceso::kPagarCuenta, false); },
         "1106 - Acceso denegado!", "A"},
        {"payment rows already there",
         [this] {
             // A payment row already present makes the command treat the check as paid. It only
             // moves the header to "C" and never opens the dialog.
             ejecuta(QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                                      "importe_mn) values (1, 20, 1, 1, 100, 1, 100)"));
         },
         "La cuenta ya está pagada, ahora se actualizará el registro!", "C"},
    };
    // Every pass rebuilds check 20 from scratch and restores the 1106 right, so one case's change
    // cannot leak into the next.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(QStringLiteral("delete from t_cuentas_fp"));
        ejecuta(QStringLiteral("delete from t_cuentas_enc where folio = 20"));
        cuentaImpresa(20, 100.0);
        permiso(kCajero.perfil, proceso::kPagarCuenta, true);
        c.prepara();
        // A fresh question script that accepts warnings, so the refusal is recorded as the only
        // message.
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
        selecciona(20);
        cajero.veces = 0;
        cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QString()); };
        EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido);
        // veces stays 0 because the refusal comes before the dialog is shown.
        EXPECT_EQ(cajero.veces, 0);
        EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(estado(20), QString::fromLatin1(c.estadoFinal));
        // The occupation is released even on a refusal, so the check is not left held on the
        // frame.
        EXPECT_FALSE(marco->ocupacion.activa());
    }
}

TEST_F(PagoTest, CancellingLeavesNoPaymentRestoresTheCheckAndDiscardsTheTip)
{
    // Check 15 of 100.00 already has a 5.00 tip stored. The 20 typed in the dialog must not
    // replace it once the payment is cancelled.
    cuentaImpresa(15, 100.0, 0, 5.0);
    selecciona(15);
    cajero.usuario = [](PagaCta &p) {
        p.fijaPropina(QStringLiteral("20"));
        aplicaForma(p, kFpEfectivo, QString());
    };
    cajero.paga = false;
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Cancelado);
    EXPECT_TRUE(pagos(15).isEmpty());
    EXPECT_EQ(estado(15), QStringLiteral("A"));
    // Cancelling keeps the tip that was stored before the dialog opened.
    EXPECT_EQ(valor(QStringLiteral("select propina from t_cuentas_enc where folio = 15")).toDouble(), 5.0);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("se abortó la operación de pago - ok")));
    EXPECT_FALSE(marco->ocupacion.activa());
}

TEST_F(PagoTest, TheTipTypedInTheDialogIsPaidAndStored)
{
    cuentaImpresa(16, 100.0);
    selecciona(16);
    cajero.usuario = [](PagaCta &p) {
        p.fijaPropina(QStringLiteral("15"));
        aplicaForma(p, kFpEfectivo, QString());
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // The 15 tip is added to the 100 check, so the cash row is 115 both tendered and counted.
    EXPECT_EQ(pagos(16), QStringList{QStringLiteral("1:115.00:115.00")});
    EXPECT_EQ(valor(QStringLiteral("select propina from t_cuentas_enc where folio = 16")).toDouble(), 15.0);
}

TEST_F(PagoTest, AFailingWriteLeavesNothingHalfPaidAndOpensTheCheckAgain)
{
    // A credit check for customer 1, so the failed write can be seen to leave the used credit
    // alone.
    cuentaImpresa(17, 500.0, 1);
    const double antes = creditoUsado(1);
    // A receivable left under the same key makes the payment's insert fail.
    ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original) "
                           "values (1, 17, '2026-01-01', 1, 1)"));
    selecciona(17);
    // Cash of 200 leaves 300 for credit. The credit's receivable insert then collides with the row
    // inserted above, and the whole write fails.
    cajero.usuario = [](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("200"));
        aplicaForma(p, kFpCredito, QString());
    };
    // Nothing is half written: no payment rows, the check back to "A", the used credit as before,
    // no change told, no drawer, and the capture transaction closed.
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido);
    EXPECT_TRUE(pagos(17).isEmpty());
    EXPECT_EQ(estado(17), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("No se pudo registrar el pago, la cuenta sigue abierta!")));
    EXPECT_FALSE(mensajes().join(u'|').contains(QStringLiteral("Cambio: ")));
    EXPECT_TRUE(trabajos(QStringLiteral("Apertura de cajon")).isEmpty());
    EXPECT_FALSE(dm->trCaptura.active());
}

TEST_F(PagoTest, TakeAwayIsPaidWithoutPrintAndMarkedPrintedOnce)
{
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // A take-away check starts unprinted. Paying it prints the ticket, shown in the dialog with
    // the box ticked.
    cuenta({.folio = 18, .mesa = QStringLiteral("LLEVAR1"), .impresa = 0, .total = 85.0});
    cajero.usuario = [](PagaCta &p) {
        EXPECT_TRUE(p.entrada().ticketVisible);
        EXPECT_TRUE(p.ticket);
        aplicaForma(p, kFpEfectivo, QStringLiteral("100"));
    };
    // pagaLlevar takes the folio and the table name directly, without a list selection.
    ASSERT_EQ(pago->pagaLlevar(18, QStringLiteral("LLEVAR1")), ComandosPago::Resultado::Pagado);
    // impresa * 10 + veces_impresa packs two values into one number: 11 means marked printed (1)
    // and printed once (1).
    EXPECT_EQ(valor(QStringLiteral("select impresa * 10 + veces_impresa from t_cuentas_enc where folio = 18")).toInt(),
              11);
    EXPECT_EQ(estado(18), QStringLiteral("C"));
    const QList<QByteArray> tickets = trabajos(QStringLiteral("Ticket"));
    ASSERT_EQ(tickets.size(), 1);
    // The ticket carries the change: 100 tendered on an 85 check gives 15.00.
    EXPECT_TRUE(tickets[0].contains("SU CAMBIO                  15.00")) << tickets[0].toStdString();
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión de la cuenta para llevar - ok")));
}

TEST_F(PagoTest, EfectivoPaysTheWholeCheckInCash)
{
    // No dialog opens here. Efectivo asks one yes/no question, answered Si, then pays the whole
    // amount in a single cash row.
    cuenta({.folio = 19, .impresa = 1, .total = 200.0, .propina = 18.0, .descto = 10.0});
    selecciona(19);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    ASSERT_EQ(pago->aPagar(), ComandosPago::Resultado::Pagado);
    EXPECT_EQ(pagos(19), QStringList{QStringLiteral("1:198.00:198.00")});
    EXPECT_EQ(estado(19), QStringLiteral("C"));
    // veces at 0 shows the payment dialog was never opened.
    EXPECT_EQ(cajero.veces, 0);
    EXPECT_EQ(trabajos(QStringLiteral("Apertura de cajon")).size(), 1);
}

TEST_F(PagoTest, EfectivoRefusesAMissingOrZeroCashMethod)
{
    struct Caso {
        const char *valor;
        const char *mensaje;
    } casos[] = {
        {"X", "No se ha definido la forma de pago EFECTIVO en los parámetros del sistema!"},
        {"0", "El valor del parámetro para la forma de pago EFECTIVO es cero!"},
    };
    // Both cases use check 21. Nothing is written on a refusal, so it stays open for the next
    // case.
    cuentaImpresa(21, 100.0);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        // ID_FP_EFECTIVO names the cash method. "X" is not a number and "0" is zero; each gets its
        // own message, told after the confirmation question.
        parametro(0, QStringLiteral("ID_FP_EFECTIVO"), QString::fromLatin1(c.valor));
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
        preguntas->guion().respondeMensaje(respuesta::kSi);
        selecciona(21);
        EXPECT_EQ(pago->aPagar(), ComandosPago::Resultado::Detenido);
        EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("Desea pagar la cuenta seleccionada en efectivo?"),
                                           QString::fromUtf8(c.mensaje)}));
        EXPECT_TRUE(pagos(21).isEmpty());
        EXPECT_EQ(estado(21), QStringLiteral("A"));
    }
}

TEST_F(PagoTest, AWaiterTerminalPaysNothing)
{
    cuentaImpresa(22, 100.0);
    // comoMesero turns this terminal into a waiter's. For a waiter all three payment commands do
    // nothing and return Nada.
    comoMesero();
    selecciona(22);
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Nada);
    EXPECT_EQ(pago->aPagar(), ComandosPago::Resultado::Nada);
    EXPECT_EQ(pago->aCambiarFP(), ComandosPago::Resultado::Nada);
}

// Two terminals.

TEST_F(PagoTest, TwoCashiersPayingOneCheckOnlyOnePaysTheOtherIsAskedAboutTheLock)
{
    cuentaImpresa(30, 100.0);
    // A second terminal on the same database. Its command object uses a default scripted cashier,
    // since its dialog is never reached here.
    auto t2 = segunda(true);
    ComandosPago pago2(*t2->dm, *t2->preguntas, *t2->marco, *t2->lista, CajeroGuion{}.dialogo());
    selecciona(30);
    t2->lista->refresca();
    ASSERT_TRUE(t2->lista->localizaFolio(30));
    ComandosPago::Resultado segundo = ComandosPago::Resultado::Nada;
    // The lambda runs inside the first cashier's dialog, while the first terminal holds the check,
    // so the second terminal finds it locked.
    cajero.usuario = [&](PagaCta &p) {
        // While this cashier is in the dialog the other one tries and says No.
        t2->preguntas->guion().respondeMensaje(respuesta::kNo);
        segundo = pago2.aPagarOp();
        aplicaForma(p, kFpEfectivo, QString());
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // Answering No to the lock question stops the second terminal, so only the first terminal's
    // row is written.
    EXPECT_EQ(segundo, ComandosPago::Resultado::Detenido);
    EXPECT_TRUE(t2->mensajes().first().startsWith(QStringLiteral("La mesa está bloqueada!")));
    EXPECT_TRUE(t2->mensajes().first().endsWith(QStringLiteral("el proceso de pago?")));
    EXPECT_EQ(pagos(30), QStringList{QStringLiteral("1:100.00:100.00")});
    EXPECT_EQ(estado(30), QStringLiteral("C"));
}

namespace {

// The fixture's frame, also noting when each working note was asked for
// (milliseconds since `inicia`).
class MarcoConReloj : public MarcoGuion {
public:
    using MarcoGuion::MarcoGuion;
    void indicaTrabajo(const QString &texto) override
    {
        // The test reads `momentos` at the index where it finds a note in `trabajos`. So a time is
        // pushed on every note, right after the base frame records it.
        MarcoGuion::indicaTrabajo(texto);
        // Notes given before inicia started the clock get -1.
        momentos.push_back(reloj.isValid() ? reloj.elapsed() : -1);
    }
    void inicia()
    {
        // Clears the base frame's records together with the times, so the indices keep matching
        // from the moment measuring starts.
        trabajos.clear();
        notasDePasos.clear();
        momentos.clear();
        reloj.start();
    }
    QElapsedTimer reloj;
    std::vector<qint64> momentos;
};

// The seconds a message states ("tras N segundos"); -1 when it states none.
int segundosDichos(const QString &m)
{
    // For a message ending "tras 12 segundos" this returns 12.
    const QRegularExpressionMatch x = QRegularExpression(QStringLiteral("tras (\\d+) segundos")).match(m);
    return x.hasMatch() ? x.captured(1).toInt() : -1;
}

} // namespace

// The server stops answering while the cashier is in the payment dialog:
// the write shows the working note from its first moment, the message comes
// as soon as the write was given up and states the seconds really waited,
// and the check is given back afterwards with the note up again. The server
// still not answering then, the one try to connect again is told with the
// seconds it waited (not added to another wait) and logged once.
TEST_F(PagoTest, APaymentWhileTheServerDoesNotAnswerShowsItIsWorkingAndTellsTheSecondsWaited)
{
    // Needs a real server reached through a relay the test can stop; without one the test is
    // skipped.
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    // The database and both transactions go through the relay, so stopping the relay stalls them
    // as if the server did not answer.
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura});
    cuentaImpresa(40, 270.0);
    selecciona(40);
    MarcoConReloj frame(*preguntas);
    ComandosPago pagoRelevo(*dm, *preguntas, frame, *lista, cajero.dialogo());
    // Inside the dialog the cash is applied, the relay stopped and the clock started. Every note
    // recorded from here on belongs to the stalled write.
    cajero.usuario = [&](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
        relevo.detiene(true);
        frame.inicia();
    };
    // The log lines written so far are counted so that only the lines this payment adds are
    // checked below.
    const int lineas = bitacora().size();
    EXPECT_EQ(pagoRelevo.aPagarOp(), ComandosPago::Resultado::Detenido);
    const qint64 total = frame.reloj.elapsed();
    relevo.detiene(false);

    ASSERT_EQ(mensajes().size(), 2) << mensajes().join(u'|').toStdString();
    const QString m = mensajes().first();
    EXPECT_TRUE(m.startsWith(QStringLiteral("No se pudo registrar el pago, la cuenta no se ha pagado!\rLa base de "
                                            "datos BDD_VD.FDB no responde")))
        << m.toStdString();
    const QString registrando = QStringLiteral("Registrando el pago, espere un momento...");
    const QString liberando = QStringLiteral("Liberando la cuenta, espere un momento...");
    // The write's note, then its removal (an empty note), then the give-back's note and its
    // removal.
    EXPECT_EQ(frame.trabajos, (QStringList{registrando, QString(), liberando, QString()}));
    EXPECT_FALSE(frame.notasDePasos.isEmpty());
    EXPECT_FALSE(frame.notasDePasos.contains(QString())) << frame.notasDePasos.join(u'|').toStdString();
    // The message was shown between the two notes: the second one marks it.
    const qsizetype i = frame.trabajos.indexOf(liberando);
    ASSERT_GE(i, 0);
    // The time the give-back note appeared, which is just after the first message was shown.
    const qint64 alMensaje = frame.momentos[size_t(i)];
    ASSERT_GE(segundosDichos(m), 0) << m.toStdString();
    // The stated seconds may differ from the measured time by at most 1.5 s. For example, "tras 10
    // segundos" passes for a note shown between 8,500 and 11,500 ms.
    EXPECT_LE(std::abs(segundosDichos(m) * 1000 - alMensaje), 1500) << m.toStdString() << " / " << alMensaje << " ms";
    // The try to connect again: from the second note to the end.
    const QString r = mensajes().last();
    EXPECT_TRUE(r.startsWith(QStringLiteral("El servidor de base de datos"))) << r.toStdString();
    ASSERT_GE(segundosDichos(r), 0) << r.toStdString();
    // The reconnect try runs from the give-back note to the end of the command. Its stated seconds
    // are compared with that span alone, not with the whole time.
    const qint64 reconexion = total - alMensaje;
    EXPECT_LE(std::abs(segundosDichos(r) * 1000 - reconexion), 1500) << r.toStdString() << " / " << reconexion << " ms";
    const QStringList nuevas = bitacora().mid(lineas);
    // Exactly one log line each for the failed write and for the failed reconnect.
    EXPECT_EQ(nuevas.filter(QStringLiteral("no se pudo registrar el pago del folio:40: ")).size(), 1);
    EXPECT_EQ(nuevas.filter(QStringLiteral("no se pudo conectar de nuevo con la base de datos: El servidor")).size(), 1)
        << nuevas.join(u'|').toStdString();
    EXPECT_TRUE(pagos(40).isEmpty());
}

// "Efectivo" while the server does not answer: every step waits under the
// working note, which is gone when the message comes; the message states
// the seconds waited, and the log has one line for it.
TEST_F(PagoTest, AQuickCashPaymentOnAServerThatDoesNotAnswerWaitsUnderTheNoteAndIsLoggedOnce)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    // Efectivo also reads through trConsultas, so that transaction goes through the relay too.
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    cuentaImpresa(41, 200.0);
    selecciona(41);
    MarcoConReloj frame(*preguntas);
    ComandosPago pagoRelevo(*dm, *preguntas, frame, *lista, cajero.dialogo());
    preguntas->guion().respondeMensaje(respuesta::kSi);
    const int lineas = bitacora().size();
    // The relay is stopped before the command starts, so even the first step of Efectivo stalls.
    relevo.detiene(true);
    frame.inicia();
    EXPECT_FALSE(protege(*preguntas, [&] { pagoRelevo.aPagar(); }));
    const qint64 total = frame.reloj.elapsed();
    relevo.detiene(false);
    ASSERT_FALSE(mensajes().isEmpty());
    const QString m = mensajes().last();
    EXPECT_TRUE(m.startsWith(QStringLiteral("La base de datos BDD_VD.FDB no responde"))) << m.toStdString();
    ASSERT_FALSE(frame.trabajos.isEmpty());
    EXPECT_FALSE(frame.trabajos.first().isEmpty());
    // The last note is empty, meaning the note was removed before the message was shown.
    EXPECT_TRUE(frame.trabajos.last().isEmpty()) << "the note is gone before the message";
    EXPECT_FALSE(frame.notasDePasos.isEmpty());
    EXPECT_FALSE(frame.notasDePasos.contains(QString())) << frame.notasDePasos.join(u'|').toStdString();
    ASSERT_GE(segundosDichos(m), 0) << m.toStdString();
    // Here the stated seconds are compared with the whole command, since one message covers all of
    // its wait.
    EXPECT_LE(std::abs(segundosDichos(m) * 1000 - total), 1500) << m.toStdString() << " / " << total << " ms";
    // The new log lines hold a single " - error" line.
    EXPECT_EQ(bitacora().mid(lineas).filter(QStringLiteral(" - error")).size(), 1)
        << bitacora().mid(lineas).join(u'|').toStdString();
    EXPECT_TRUE(pagos(41).isEmpty());
    EXPECT_FALSE(marco->ocupacion.activa());
}

TEST_F(PagoTest, TheCashierWhosePaymentIsRefusedGetsNoDrawerAndNoChange)
{
    cuentaImpresa(35, 270.0);
    // The cashier profile loses the unlock right, so taking over the held check needs the
    // supervisor authorization answered below.
    permiso(kCajero.perfil, proceso::kDesbloquearCuenta, false);
    auto t2 = segunda(true);
    CajeroGuion cajero2;
    cajero2.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    ComandosPago pago2(*t2->dm, *t2->preguntas, *t2->marco, *t2->lista, cajero2.dialogo());
    selecciona(35);
    t2->lista->refresca();
    ASSERT_TRUE(t2->lista->localizaFolio(35));
    ComandosPago::Resultado segundo = ComandosPago::Resultado::Nada;
    // Starts at -1 so that a count never taken can be told apart from zero drawers.
    int cajonesDelSegundo = -1;
    cajero.usuario = [&](PagaCta &p) {
        // While this cashier is in the dialog the other one takes the check
        // over with a supervisor and pays it first.
        t2->preguntas->guion().respondeMensaje(respuesta::kSi);
        t2->preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
        segundo = pago2.aPagarOp();
        // Drawer jobs are counted right after the second terminal paid, before the first cashier
        // applies anything.
        cajonesDelSegundo = int(trabajos(QStringLiteral("Apertura de cajon")).size());
        aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
    };
    // The first cashier then presses Pagar on a check it no longer holds. It writes nothing, and
    // the 300/270 row checked below is the second terminal's.
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido);
    EXPECT_EQ(segundo, ComandosPago::Resultado::Pagado);
    // The winner: its drawer and its change; the loser: neither.
    EXPECT_EQ(cajonesDelSegundo, 1);
    EXPECT_TRUE(t2->mensajes().contains(QStringLiteral("Cambio: $30.00"))) << t2->mensajes().join(u'|').toStdString();
    // Still one drawer job at the end, so the first terminal opened none.
    EXPECT_EQ(trabajos(QStringLiteral("Apertura de cajon")).size(), 1);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La cuenta fue tomada por otra terminal, no se pagó!")});
    EXPECT_EQ(pagos(35), QStringList{QStringLiteral("1:300.00:270.00")});
    EXPECT_EQ(estado(35), QStringLiteral("C"));
}

// A supervisor gives the check to another terminal while this cashier is in
// the payment dialog; that terminal's payment is being written when this
// one presses "Pagar" (the two writes overlap), or it only holds the check.
// The former holder writes nothing, opens no drawer and never puts the
// check back: it stays the other terminal's, paid with its one row.
TEST_F(PagoTest, AfterATakeoverTheFormerHoldersPaymentNeverReopensOrPaysTheCheck)
{
    auto t2 = segunda(true);
    // Each pass takes a new folio (41, then 42), so the two cases never share a check.
    int folio = 40;
    for (const bool pagoRetenido : {true, false}) {
        SCOPED_TRACE(pagoRetenido);
        ++folio;
        cuentaImpresa(folio, 270.0);
        selecciona(folio);
        preguntas->guion() = PreguntasGuion();
        std::unique_ptr<TomaDeOtra> otra;
        cajero.usuario = [&](PagaCta &p) {
            // The other terminal is set up from inside the dialog, so the takeover happens while
            // this cashier holds the check. pagoRetenido picks whether its payment is still being
            // written or whether it only holds the check.
            otra = std::make_unique<TomaDeOtra>(*t2, folio, pagoRetenido, 270.0);
            aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
        };
        ComandosPago::Resultado r = ComandosPago::Resultado::Nada;
        EXPECT_TRUE(protege(*preguntas, [&] { r = pago->aPagarOp(); }));
        ASSERT_TRUE(otra);
        otra->junta();
        EXPECT_EQ(r, ComandosPago::Resultado::Detenido);
        EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La cuenta fue tomada por otra terminal, no se pagó!")});
        EXPECT_TRUE(trabajos(QStringLiteral("Apertura de cajon")).isEmpty());
        // With the payment held, the check ends paid by the other terminal's single 270 row,
        // stamped 12:34. Otherwise the check stays with the other terminal in state "B" and has no
        // row.
        if (pagoRetenido) {
            EXPECT_EQ(estado(folio), QStringLiteral("C"));
            EXPECT_EQ(pagos(folio), QStringList{QStringLiteral("1:270.00:270.00")});
            EXPECT_EQ(valor(QStringLiteral("select hora_pago from t_cuentas_enc where folio = :f"), {{"f", folio}})
                          .toTime(),
                      QTime(12, 34));
        } else {
            EXPECT_EQ(estado(folio), QStringLiteral("B")) << "still the other terminal's";
            EXPECT_TRUE(pagos(folio).isEmpty());
            EXPECT_TRUE(t2->dm->cuentaPropia(folio));
        }
        // Neither transaction of this terminal is left open after the refused payment.
        EXPECT_FALSE(dm->trCaptura.active());
        EXPECT_FALSE(dm->trFlash.active());
    }
}

// Another terminal's write holds the check's header, uncommitted, while a
// cash payment is written: nothing is paid, the message does not call the
// check open (its give-back met the same row), and the check stays this
// terminal's. Once the other write ends, paying again goes on without the
// question about a blocked check.
TEST_F(PagoTest, ACashPaymentThatMeetsAHeldRowIsNotCalledOpenAndIsPaidOnTheNextTry)
{
    // Lock waits of one second, so meeting the other terminal's held row fails quickly.
    dm->trCaptura.setLockTimeout(1);
    dm->trFlash.setLockTimeout(1);
    auto t2 = segunda(true);
    cuentaImpresa(50, 270.0);
    selecciona(50);
    cajero.usuario = [&](PagaCta &p) {
        // The other terminal updates the header without committing, so the row is held when this
        // terminal writes the payment and then tries to give the check back.
        fb::exec(t2->dm->trCaptura,
                 QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = 50"));
        aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
    };
    const int lineas = bitacora().size();
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_TRUE(mensajes().last().startsWith(QStringLiteral("No se pudo registrar el pago, la cuenta no se ha pagado!")))
        << mensajes().last().toStdString();
    // The message must not call the check open, since the give-back also met the held row.
    EXPECT_FALSE(mensajes().join(u'|').contains(QStringLiteral("sigue abierta")));
    EXPECT_EQ(bitacora().mid(lineas).filter(QStringLiteral("no se pudo registrar el pago del folio:50: ")).size(), 1);
    EXPECT_TRUE(trabajos(QStringLiteral("Apertura de cajon")).isEmpty());
    // The other terminal's write is released. The check is still "B" and still this terminal's own
    // claim.
    t2->dm->trCaptura.rollback();
    EXPECT_EQ(estado(50), QStringLiteral("B"));
    EXPECT_TRUE(dm->cuentaPropia(50)) << "held by this terminal, not by nobody";
    EXPECT_TRUE(pagos(50).isEmpty());

    preguntas->guion() = PreguntasGuion();
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    // The second try, with the row free, pays without the blocked-check question and clears the
    // claim's connection mark.
    selecciona(50);
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    EXPECT_TRUE(mensajes().filter(QStringLiteral("bloqueada")).isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(estado(50), QStringLiteral("C"));
    EXPECT_EQ(pagos(50), QStringList{QStringLiteral("1:300.00:270.00")});
    // A null bloqueo_conexion means no claim is left on the paid check.
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 50")).isNull());
    EXPECT_FALSE(dm->trCaptura.active());
    EXPECT_FALSE(dm->trFlash.active());
}

// The server stops answering while a payment is written (through the
// tests' relay): nothing is paid and the message says so. The claim is
// left under the terminal's lost connection; once the server answers
// again, paying at once takes the check back as this terminal's own,
// without the question about a blocked check, and pays it.
TEST_F(PagoTest, APaymentCutByTheServerIsPaidAtOnceWhenItAnswersAgain)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    cuentaImpresa(52, 270.0);
    selecciona(52);
    cajero.usuario = [&](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
        // Stopping the relay inside the dialog cuts the payment's write itself.
        relevo.detiene(true);
    };
    EXPECT_TRUE(protege(*preguntas, [&] { EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido); }));
    relevo.detiene(false);
    EXPECT_EQ(mensajes().filter(QStringLiteral("No se pudo registrar el pago, la cuenta no se ha pagado!")).size(), 1)
        << mensajes().join(u'|').toStdString();
    // The claim stays: state "B" under the lost connection, with no rows.
    EXPECT_EQ(estado(52), QStringLiteral("B"));
    EXPECT_TRUE(pagos(52).isEmpty());

    preguntas->guion() = PreguntasGuion();
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    // The check is selected and paid again right after the server answers. No question about a
    // blocked check comes, because the claim is taken as this terminal's.
    EXPECT_TRUE(protege(*preguntas, [&] {
        selecciona(52);
        EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    })) << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(mensajes().filter(QStringLiteral("bloqueada")).isEmpty()) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(estado(52), QStringLiteral("C"));
    EXPECT_EQ(pagos(52), QStringList{QStringLiteral("1:300.00:270.00")});
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 52")).isNull());
}

// The server stops answering while a payment is written; once it answers
// again another transaction holds the check's row (a write left
// uncommitted). The give-back owed since the cut meets the held row: it is
// not called another terminal's and stays owed, the check stays this
// terminal's (under its lost connection), and a payment tried meanwhile
// stops after one lock wait without the question about a blocked check.
// Once the row is free the open checks give the check back, and the next
// payment goes on without a supervisor.
TEST_F(PagoTest, AClaimLostWithTheServerWhoseRowIsThenHeldIsGivenBackOnceTheRowIsFree)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    cuentaImpresa(53, 270.0);
    selecciona(53);
    cajero.usuario = [&](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("300"));
        relevo.detiene(true);
    };
    EXPECT_TRUE(protege(*preguntas, [&] { EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido); }));
    relevo.detiene(false);
    // The connection mark the cut left behind. It must stay unchanged while the row is held.
    const QVariant perdida = valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 53"));
    ASSERT_FALSE(perdida.isNull());
    // debeDevolver true means this terminal still owes the check's give-back.
    EXPECT_TRUE(dm->debeDevolver(53));

    auto t2 = segunda(true);
    // A second terminal now holds the header row with an uncommitted update.
    fb::exec(t2->dm->trCaptura,
             QStringLiteral("update t_cuentas_enc set observaciones = 'OTRA' where id_sucursal = 1 and folio = 53"));
    Cuentas cuentas(*dm, *preguntas, *marco, *lista);
    const int lineas = bitacora().size();
    // Showing the open checks tries the owed give-back, which meets the held row. The mark stays,
    // the give-back stays owed, and the log gets one "in use" line rather than a takeover.
    EXPECT_EQ(cuentas.muestra(true), Cuentas::Resultado::Listo);
    EXPECT_EQ(estado(53), QStringLiteral("B"));
    EXPECT_EQ(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 53")), perdida);
    EXPECT_TRUE(dm->debeDevolver(53));
    QStringList nuevas = bitacora().mid(lineas);
    EXPECT_TRUE(nuevas.filter(QStringLiteral("tomada por otra terminal")).isEmpty()) << nuevas.join(u'|').toStdString();
    EXPECT_EQ(nuevas.filter(QStringLiteral("no se pudo liberar la cuenta folio:53 (Otra terminal está usando este "
                                           "registro"))
                  .size(),
              1)
        << nuevas.join(u'|').toStdString();

    // A payment meanwhile: the record is in use, and nobody is asked about
    // a blocked check.
    preguntas->guion() = PreguntasGuion();
    preguntas->guion().setAceptaAvisos(true);
    selecciona(53);
    // A payment tried now stops after one lock wait, with the record-in-use message alone.
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Detenido);
    EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(fb::kRegistroEnUso)});
    EXPECT_EQ(estado(53), QStringLiteral("B"));

    // With the row free, the next showing of the checks gives the check back: state "A", mark
    // cleared, nothing owed.
    t2->dm->trCaptura.rollback();
    EXPECT_EQ(cuentas.muestra(true), Cuentas::Resultado::Listo);
    EXPECT_EQ(estado(53), QStringLiteral("A"));
    EXPECT_TRUE(valor(QStringLiteral("select bloqueo_conexion from t_cuentas_enc where folio = 53")).isNull());
    EXPECT_FALSE(dm->debeDevolver(53));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("cuenta folio:53 devuelta - ok")));

    preguntas->guion() = PreguntasGuion();
    preguntas->guion().setAceptaAvisos(true);
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QStringLiteral("300")); };
    selecciona(53);
    // Paying goes through with no authorization asked (fallos is empty) and only the change
    // message shown.
    EXPECT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(u'|').toStdString();
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Cambio: $30.00")});
    EXPECT_EQ(estado(53), QStringLiteral("C"));
    EXPECT_EQ(pagos(53), QStringList{QStringLiteral("1:300.00:270.00")});
}

TEST_F(PagoTest, TwoTerminalsChargingOneCustomersCreditCountBothAmounts)
{
    // Two checks for the same customer, 300 and 200, paid on credit from two terminals.
    cuentaImpresa(31, 300.0, 1);
    cuentaImpresa(32, 200.0, 1);
    const double antes = creditoUsado(1);
    auto t2 = segunda(true);
    CajeroGuion cajero2;
    cajero2.usuario = [](PagaCta &p) { aplicaForma(p, kFpCredito, QString()); };
    ComandosPago pago2(*t2->dm, *t2->preguntas, *t2->marco, *t2->lista, cajero2.dialogo());
    t2->lista->refresca();
    ASSERT_TRUE(t2->lista->localizaFolio(32));
    selecciona(31);
    cajero.usuario = [&](PagaCta &p) {
        // The other terminal charges the same customer while this dialog,
        // which read the credit before, is still open.
        EXPECT_EQ(pago2.aPagarOp(), ComandosPago::Resultado::Pagado);
        aplicaForma(p, kFpCredito, QString());
    };
    ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
    // Both charges are counted: used credit grows by 300 + 200 = 500.
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes + 500.0);
}

TEST_F(PagoTest, ACreditChargedWhileAnotherTerminalChargesTheSameCustomerWaitsAndCountsBoth)
{
    cuentaImpresa(33, 300.0, 1);
    const double antes = creditoUsado(1);
    selecciona(33);
    // The other terminal is in the middle of its own payment: its charge of
    // the same customer is written, not yet committed; it commits a moment
    // after this payment reached the customer's row.
    auto t2 = segunda(true);
    // The other terminal's uncommitted 200 charge holds the customer's row.
    fb::exec(t2->dm->trCaptura, QStringLiteral("update t_clientes set credito_utilizado = credito_utilizado + 200 "
                                               "where id_cliente = 1"));
    // The thread commits after 1.5 s, while this payment waits on the held customer row; the
    // payment then goes on and adds its 300.
    std::thread otra([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        t2->dm->trCaptura.commit();
    });
    cajero.usuario = [](PagaCta &p) { aplicaForma(p, kFpCredito, QString()); };
    ComandosPago::Resultado r = ComandosPago::Resultado::Nada;
    EXPECT_TRUE(protege(*preguntas, [&] { r = pago->aPagarOp(); }));
    // The thread is joined before the results are read, so the commit has happened and `t2`
    // outlives the thread that uses it.
    otra.join();
    EXPECT_EQ(r, ComandosPago::Resultado::Pagado) << mensajes().join(u'|').toStdString();
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes + 500.0);
    EXPECT_EQ(estado(33), QStringLiteral("C"));
}

// Changing the payment methods of a paid check.

class CambioFPTest : public PagoBase {
protected:
    // Check `folio` of `total` for customer 1 paid with `usuario`.
    void pagada(int folio, double total, std::function<void(PagaCta &)> usuario)
    {
        // Each check is for customer 1, so the changes' effects on the receivable and on the used
        // credit can be checked.
        cuentaImpresa(folio, total, 1);
        selecciona(folio);
        cajero.usuario = std::move(usuario);
        cajero.paga = true;
        ASSERT_EQ(pago->aPagarOp(), ComandosPago::Resultado::Pagado);
        // A fresh script that accepts warnings, so the change that follows starts with no leftover
        // answers.
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
    }
    // Runs the change on `folio` with `usuario` in the dialog.
    ComandosPago::Resultado cambia(int folio, std::function<void(PagaCta &)> usuario, bool paga = true)
    {
        // The folio answers the command's folio question before the dialog opens.
        preguntas->guion().respondeTexto(QString::number(folio));
        cajero.usuario = std::move(usuario);
        cajero.paga = paga;
        ComandosPago::Resultado r = ComandosPago::Resultado::Nada;
        EXPECT_TRUE(protege(*preguntas, [&] { r = pago->aCambiarFP(); }));
        return r;
    }
    // Clears the entry of a method (answering "Si").
    static void borra(PagaCta &p, int idFp)
    {
        // Picks the last entry of that method and clears it. The caller queues the "Si" answer to
        // the confirmation beforehand.
        for (int i = 0; i < int(p.entradas().size()); ++i)
            if (p.entradas()[size_t(i)].forma.idFp == idFp)
                p.actual = i;
        p.borrarFP();
    }
    QString cxc(int folio)
    {
        // Returns "original:paid" for the check's receivable; the cases expect an empty string
        // when there is no receivable.
        return valor(QStringLiteral("select cast(importe_original as numeric(18,2)) || ':' || "
                                    "cast(importe_pagado as numeric(18,2)) from t_cuentas_cxc "
                                    "where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}})
            .toString();
    }
};

TEST_F(CambioFPTest, CashChangedToCreditCreatesTheReceivableAndUsesCredit)
{
    pagada(40, 300.0, [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QString()); });
    const double antes = creditoUsado(1);
    const auto r = cambia(40, [&](PagaCta &p) {
        // In change mode the dialog opens balanced: the existing rows already cover the check, so
        // saldo is zero.
        EXPECT_TRUE(p.entrada().modoCambioFP);
        EXPECT_EQ(p.saldo(), Moneda());
        preguntas->guion().respondeMensaje(respuesta::kSi);
        borra(p, kFpEfectivo);
        aplicaForma(p, kFpCredito, QString());
    });
    EXPECT_EQ(r, ComandosPago::Resultado::Pagado);
    EXPECT_EQ(pagos(40), QStringList{QStringLiteral("4:300.00:300.00")});
    // The new credit row makes a receivable for the whole 300, with nothing paid.
    EXPECT_EQ(cxc(40), QStringLiteral("300.00:0.00"));
    EXPECT_EQ(valor(QStringLiteral("select fecha_vencimiento from t_cuentas_cxc where folio = 40")).toDate(),
              QDate(2026, 4, 9));
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes + 300.0);
    EXPECT_EQ(estado(40), QStringLiteral("C"));
    EXPECT_FALSE(dm->trCaptura.active());
    // No 1110 line in the log: the cashier had the change right, so no denial was logged.
    EXPECT_FALSE(bitacora().join(u'|').contains(QStringLiteral("1110-")));
}

TEST_F(CambioFPTest, CancellingAChangeLeavesEverythingAsItWas)
{
    // Paid on credit first, so the receivable of 300 and the raised used credit exist before the
    // change.
    pagada(41, 300.0, [](PagaCta &p) { aplicaForma(p, kFpCredito, QString()); });
    const double antes = creditoUsado(1);
    const auto r = cambia(
        41,
        [&](PagaCta &p) {
            preguntas->guion().respondeMensaje(respuesta::kSi);
            borra(p, kFpCredito);
            aplicaForma(p, kFpEfectivo, QString());
        },
        false);
    EXPECT_EQ(r, ComandosPago::Resultado::Cancelado);
    // After the cancel, the credit row, the receivable and the used credit are as before.
    EXPECT_EQ(pagos(41), QStringList{QStringLiteral("4:300.00:300.00")});
    EXPECT_EQ(cxc(41), QStringLiteral("300.00:0.00"));
    EXPECT_DOUBLE_EQ(creditoUsado(1), antes);
    EXPECT_FALSE(dm->trCaptura.active());
}

TEST_F(CambioFPTest, TheReceivableIsKeptReplacedGivenBackOrProtected)
{
    struct Caso {
        const char *nombre;
        const char *abonado;   // importe_pagado before the change
        const char *credito;   // the new credit amount ("" none)
        bool tactil;           // typed over on the touch keyboard instead of cleared first
        ComandosPago::Resultado resultado;
        const char *cxcFinal;  // "" none
        double creditoMovido;  // change of the used credit
    } casos[] = {
        {"same amount keeps the receivable", "0", "300", false, ComandosPago::Resultado::Pagado, "300.00:0.00", 0.0},
        {"another amount replaces the unpaid one", "0", "200", false, ComandosPago::Resultado::Pagado, "200.00:0.00",
         -100.0},
        {"no credit deletes it and gives the amount back", "0", "", false, ComandosPago::Resultado::Pagado, "", -300.0},
        {"a partly paid one cannot be cleared", "50", "", false, ComandosPago::Resultado::Pagado, "300.00:50.00", 0.0},
        {"a partly paid one refuses another amount", "50", "200", true, ComandosPago::Resultado::Detenido,
         "300.00:50.00", 0.0},
    };
    // Folios 51 to 55, one per case. Each case pays a fresh 300 credit check, sets the
    // receivable's paid part, then changes the methods. For example, 200 instead of 300 replaces
    // the receivable and lowers the used credit by 100.
    int folio = 50;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ++folio;
        // The touch keyboard is off while paying, so the first payment takes the plain path; the
        // case's own setting applies only to the change.
        dm->tecladoPantalla = false;
        pagada(folio, 300.0, [](PagaCta &p) { aplicaForma(p, kFpCredito, QString()); });
        // importe_pagado is set directly to stand for a partial payment of the receivable. With 50
        // paid, clearing keeps the receivable and moves no credit.
        ejecuta(QStringLiteral("update t_cuentas_cxc set importe_pagado = :a where folio = :f"),
                {{"a", QString::fromLatin1(c.abonado).toDouble()}, {"f", folio}});
        const double antes = creditoUsado(1);
        const QString credito = QString::fromLatin1(c.credito);
        dm->tecladoPantalla = c.tactil;
        const qsizetype cajones = trabajos(QStringLiteral("Apertura de cajon")).size();
        const auto r = cambia(folio, [&](PagaCta &p) {
            if (c.tactil) {
                preguntas->guion().respondeTexto(credito);
                // On the touch keyboard, tapping the amount cell at row kFpCredito - 1 asks for
                // the amount, which the script answers with the new credit.
                p.toque(kFpCredito - 1, PagaCta::kImporte);
            } else {
                preguntas->guion().respondeMensaje(respuesta::kSi);
                borra(p, kFpCredito);
                if (!credito.isEmpty())
                    aplicaForma(p, kFpCredito, credito);
            }
            // Whatever balance remains goes to cash, so the dialog can pay.
            aplicaForma(p, kFpEfectivo, QString());
        });
        EXPECT_EQ(r, c.resultado);
        EXPECT_EQ(cxc(folio), QString::fromLatin1(c.cxcFinal));
        EXPECT_DOUBLE_EQ(creditoUsado(1), antes + c.creditoMovido);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_cxc where folio = :f"), {{"f", folio}}).toInt(),
                  QString::fromLatin1(c.cxcFinal).isEmpty() ? 0 : 1);
        // A refused change leaves the original single credit row.
        if (c.resultado == ComandosPago::Resultado::Detenido) {
            EXPECT_EQ(pagos(folio), QStringList{QStringLiteral("4:300.00:300.00")});
        }
        // The drawer opens for a change that was written, never for a refused one.
        EXPECT_EQ(trabajos(QStringLiteral("Apertura de cajon")).size(),
                  cajones + (c.resultado == ComandosPago::Resultado::Pagado ? 1 : 0));
        EXPECT_FALSE(dm->trCaptura.active());
    }
}

TEST_F(CambioFPTest, TheChangeKeepsTheTicketBoxAsTheLastPaymentLeftIt)
{
    // Take-away check 43 is paid with the ticket box unticked.
    cuenta({.folio = 43, .mesa = QStringLiteral("LLEVAR1"), .impresa = 0, .total = 85.0});
    cajero.usuario = [](PagaCta &p) {
        p.ticket = false; // F10: no sale ticket
        aplicaForma(p, kFpEfectivo, QString());
    };
    ASSERT_EQ(pago->pagaLlevar(43, QStringLiteral("LLEVAR1")), ComandosPago::Resultado::Pagado);
    bool visible = false, marcado = true;
    // The change dialog is only inspected, then cancelled.
    cambia(43, [&](PagaCta &p) {
        visible = p.entrada().ticketVisible;
        marcado = p.ticket;
    }, false);
    EXPECT_TRUE(visible);
    // The box is shown and still unticked, as the last payment left it.
    EXPECT_FALSE(marcado);
}

TEST_F(CambioFPTest, OnlyAPaidCheckIsAccepted)
{
    struct Caso {
        const char *estado;
        const char *mensaje;
    } casos[] = {
        {"A", "La cuenta aún está activa!"},
        {"B", "La cuenta aún está activa!"},
        {"R", "La cuenta aún está activa!"},
        {"X", "La cuenta fué cancelada!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.estado);
        // Check 60 is recreated for each case in the state under test.
        ejecuta(QStringLiteral("delete from t_cuentas_enc where folio = 60"));
        cuenta({.folio = 60, .estado = QString::fromLatin1(c.estado), .impresa = 1});
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
        cajero.veces = 0;
        // Every state other than paid is refused before the dialog opens.
        EXPECT_EQ(cambia(60, {}), ComandosPago::Resultado::Detenido);
        EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        EXPECT_EQ(cajero.veces, 0);
        EXPECT_EQ(estado(60), QString::fromLatin1(c.estado));
    }
    preguntas->guion() = PreguntasGuion();
    preguntas->guion().setAceptaAvisos(true);
    // Folio 999 does not exist.
    EXPECT_EQ(cambia(999, {}), ComandosPago::Resultado::Detenido);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No se encontró el número de folio!")});
    // A zero, negative or empty folio makes the command quietly return Nada.
    for (const char *folio : {"0", "-3", ""}) {
        SCOPED_TRACE(folio);
        preguntas->guion().respondeTexto(QString::fromLatin1(folio));
        EXPECT_EQ(pago->aCambiarFP(), ComandosPago::Resultado::Nada);
    }
}

TEST_F(CambioFPTest, WithoutTheRightASupervisorMustAllowIt)
{
    permiso(kCajero.perfil, proceso::kCambiarFormaPago, false);
    // The supervisor authorization closes without an answer, so the missing 1110 right stops the
    // change.
    preguntas->cierraAutoriza();
    EXPECT_EQ(pago->aCambiarFP(), ComandosPago::Resultado::Detenido);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("1110 - Acceso denegado!")});
    EXPECT_TRUE(bitacora().contains(QStringLiteral("1110-sin acceso para cambiar forma de pago - error")));
    EXPECT_FALSE(marco->ocupacion.activa());
}

TEST_F(CambioFPTest, TwoTerminalsChangingOneCheckTheSecondGetsTheLockMessage)
{
    pagada(42, 100.0, [](PagaCta &p) { aplicaForma(p, kFpEfectivo, QString()); });
    auto t2 = segunda(true);
    // The second terminal's lock wait is 1 s, so its attempt on check 42 gives up quickly.
    t2->dm->trCaptura.setLockTimeout(1);
    ComandosPago pago2(*t2->dm, *t2->preguntas, *t2->marco, *t2->lista, CajeroGuion{}.dialogo());
    bool protegido = true;
    const auto r = cambia(42, [&](PagaCta &p) {
        t2->preguntas->guion().respondeTexto(QStringLiteral("42"));
        // Inside the first terminal's change dialog, the second terminal asks for check 42 while
        // it is held. The outcome of protege is kept for the check below.
        protegido = protege(*t2->preguntas, [&] { pago2.aCambiarFP(); });
        preguntas->guion().respondeMensaje(respuesta::kSi);
        borra(p, kFpEfectivo);
        aplicaForma(p, kFpTarjeta, QString(), QStringLiteral("REF"));
    });
    EXPECT_EQ(r, ComandosPago::Resultado::Pagado);
    EXPECT_FALSE(protegido);
    EXPECT_EQ(t2->mensajes().last(),
              QStringLiteral("Otra terminal está usando este registro. Intente de nuevo en un momento."));
    // The second terminal's wait for the check showed its note from the
    // start, and it was gone before the message.
    EXPECT_EQ(t2->marco->trabajos,
              (QStringList{QStringLiteral("Tomando la cuenta 42, espere un momento..."), QString()}));
    EXPECT_FALSE(t2->dm->trCaptura.active());
    // The change wrote a single card row for the whole 100.
    EXPECT_EQ(pagos(42), QStringList{QStringLiteral("2:100.00:100.00")});
}

} // namespace vendaro
