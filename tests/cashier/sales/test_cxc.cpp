// Paying receivables: the list, the methods with their rules, the payment
// stored as a "PAGO_CXC" check, the receivable paid and the credit given
// back; refusals that write nothing.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/cashier/sales/CuentasCxc.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/app/Errores.h"

#include <chrono>
#include <thread>

namespace vendaro {

// Fixture with one unpaid receivable, folio 500 of client 1 for 100.00, and the client's used
// credit set to that same 100, so a full payment should bring credit_utilizado back to 0; logica
// is created only after this data is written.
class CxcTest : public VentasBase {
protected:
    void SetUp() override
    {
        VentasBase::SetUp();
        cxc(500, 1, 100.0);
        ejecuta(QStringLiteral("update t_clientes set credito_utilizado = 100 where id_cliente = 1"));
        logica = std::make_unique<CuentasCxc>(*dm, *preguntas);
    }
    void TearDown() override
    {
        // Released before the base tear-down runs, since it was built over the base's dm and
        // preguntas.
        logica.reset();
        VentasBase::TearDown();
    }
    // Inserts an unpaid receivable for branch 1, dated three days before kHoy and due 27 days
    // after it; pagado defaults to 0, so the whole importe is owed.
    void cxc(int folio, int cliente, double importe, double pagado = 0)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                               "importe_pagado, fecha_vencimiento, pagada) values (1, :f, :d, :c, :i, :p, :v, 0)"),
                {{"f", folio}, {"d", kHoy.addDays(-3)}, {"c", cliente}, {"i", importe}, {"p", pagado},
                 {"v", kHoy.addDays(27)}});
    }
    // Maps a payment-method id to its index in pagos.formas, which is what capturaImporte and
    // capturaReferencia take; -1 when the method is not offered.
    int entrada(int idFp)
    {
        for (size_t i = 0; i < logica->pagos.formas.size(); ++i)
            if (logica->pagos.formas[i].idFp == idFp)
                return int(i);
        return -1;
    }
    // The text is queued as the prompt's answer before capturaImporte asks, so this acts as the
    // cashier typing the amount for that method.
    void importe(int idFp, const QString &texto)
    {
        preguntas->guion().respondeTexto(texto);
        logica->pagos.capturaImporte(entrada(idFp));
    }
    // True only when the list opens, is shown, and the first receivable's payment page opens with
    // Hecho; tests that need another receivable or a refusal call these steps themselves.
    bool abre()
    {
        if (!logica->abre())
            return false;
        logica->alMostrar();
        return logica->pagar(0) == CuentasCxc::Resultado::Hecho;
    }
    std::unique_ptr<CuentasCxc> logica;
};

TEST_F(CxcTest, AReceivableIsPaidInTwoMethodsAndLeavesAPaidCheck)
{
    ASSERT_TRUE(abre());
    EXPECT_EQ(logica->totalTexto(), QStringLiteral("$100.00"));
    // The page opens with no change, in red, and shows the balance once a
    // method is applied, always as money.
    EXPECT_EQ(logica->cambioTexto(), QStringLiteral("$0.00"));
    EXPECT_TRUE(logica->cambioEnRojo());
    // 60 applied to 100 leaves saldo at -40: a negative balance is the part still owed, shown with
    // a minus sign and still in red.
    importe(1, QStringLiteral("60"));
    EXPECT_EQ(logica->pagos.saldo, Moneda::pesos(-40));
    EXPECT_EQ(logica->cambioTexto().toStdString(), "-$40.00");
    EXPECT_TRUE(logica->cambioEnRojo());
    logica->pagos.formas[entrada(2)].observaciones = QStringLiteral("AUT-1234");
    importe(2, QStringLiteral("50")); // the card gives no change
    // 50 by card on a 40 balance would give 10 back, so the amount is refused and the card entry
    // stays empty.
    EXPECT_EQ(mensajes().last(), QStringLiteral("La forma de pago seleccionada no permite dar cambio!"));
    EXPECT_FALSE(logica->pagos.formas[entrada(2)].importeMn.has_value());
    // The queued text answers the reference prompt, and capturaReferencia then fills the card with
    // exactly the 40 still owed.
    preguntas->guion().respondeTexto(QStringLiteral("AUT-1234"));
    logica->pagos.capturaReferencia(entrada(2)); // the whole balance, with its reference
    EXPECT_EQ(logica->pagos.formas[entrada(2)].importeMn, Moneda::pesos(40));
    EXPECT_EQ(logica->pagos.saldo, Moneda());
    EXPECT_EQ(logica->cambioTexto().toStdString(), "$0.00");
    EXPECT_FALSE(logica->cambioEnRojo());
    logica->aceptar();

    // The payment is stored as a check whose mesa is PAGO_CXC; a folio of 0 means nothing was
    // written, and the messages are printed to show why.
    const int folio = valor(QStringLiteral("select folio from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt();
    ASSERT_GT(folio, 0) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc(folio, QStringLiteral("folio_origen")).toInt(), 500);
    EXPECT_EQ(enc(folio, QStringLiteral("observaciones")).toString(), QStringLiteral("Folio=500,Fecha=07/mar/2026"));
    EXPECT_EQ(valor(QStringLiteral("select id_producto || '|' || nota from t_cuentas_det where folio = :f"), {{"f", folio}})
                  .toString(),
              QStringLiteral("900|FOLIO CXC=500"));
    // One payment row per method in partida order, as method:amount:reference: cash 60 with no
    // reference, then the card's 40 with its authorisation.
    EXPECT_EQ(valor(QStringLiteral("select list(id_fp || ':' || cast(importe_mn as integer) || ':' || "
                                   "coalesce(observaciones, '')) from (select * from t_cuentas_fp where folio = :f "
                                   "order by partida)"),
                    {{"f", folio}})
                  .toString(),
              QStringLiteral("1:60:,2:40:AUT-1234"));
    // The receivable is marked paid and its 100 is taken off the client's used credit, 100 - 100 =
    // 0; the list empties and the page returns to the list.
    EXPECT_EQ(valor(QStringLiteral("select pagada from t_cuentas_cxc where folio = 500")).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 0.0);
    EXPECT_TRUE(logica->cuentas.empty());
    EXPECT_FALSE(logica->paginaPago);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("Cuenta para pago de una CXC creada - ok")));
    sinTransacciones(*dm);
}

TEST_F(CxcTest, PrinterCommandsInAMethodNameReachTheReceiptAsPlainText)
{
    // With TICKET_PAGO on, a payment receipt is produced, which tickets() returns.
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // A drawer kick (ESC p 0) and a paper cut (GS V 1) in the name.
    ejecuta(QStringLiteral("update t_formas_pago set descripcion = :d where id_fp = 1"),
            {{"d", QStringLiteral("EFECTIVO\x1bp0\x1dV1")}});
    ASSERT_TRUE(abre());
    importe(1, QStringLiteral("100"));
    logica->aceptar();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1) << mensajes().join(u'|').toStdString();
    // Of the ESC bytes, only the receipt's own code-page one is left; the name's ESC and GS are
    // dropped.
    EXPECT_EQ(t.first().count('\x1b'), 1) << t.first().toStdString(); // the code page only
    EXPECT_FALSE(t.first().contains('\x1d')) << t.first().toStdString();
    // The control bytes go and their letters stay, so the name prints as EFECTIVOp0V1, padded
    // before the 100.00.
    EXPECT_TRUE(t.first().contains("\nEFECTIVOp0V1              100.00\n")) << t.first().toStdString();
}

// Another terminal pays the receivable while this one writes its payment
// (the other write held uncommitted, committed a moment later): this
// payment meets the lock and writes nothing, and the list is read again at
// once, so that the receivable paid there is no longer offered as unpaid.
TEST_F(CxcTest, AReceivablePaidOnAnotherTerminalMeanwhileLeavesTheListAfterTheLockError)
{
    // A second terminal with its own dm and connection to the same database.
    auto t2 = segundaCaja();
    ASSERT_TRUE(abre());
    importe(1, QStringLiteral("100"));
    // The other terminal's update runs inside its trCaptura and is not committed, so it keeps the
    // receivable's row locked.
    fb::exec(t2->dm->trCaptura, QStringLiteral("update t_cuentas_cxc set importe_pagado = importe_original, pagada = 1 "
                                               "where id_sucursal = 1 and folio = 500"));
    fb::Transaction &otra = t2->dm->trCaptura;
    // The commit waits 1.5 s on another thread, long enough for this terminal's aceptar to reach
    // the locked row first.
    std::thread confirma([&otra] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        otra.commit();
    });
    // aceptar is expected to fail inside protege with the record-in-use message.
    EXPECT_FALSE(protege(*preguntas, [&] { logica->aceptar(); }));
    // Joined before the checks, so the other terminal's commit is done when the list is read
    // again.
    confirma.join();
    EXPECT_EQ(mensajes().last(), QString::fromUtf8(fb::kRegistroEnUso));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt(), 0);
    EXPECT_TRUE(logica->cuentas.empty()) << "the receivable paid on the other terminal is no longer listed";
    EXPECT_FALSE(logica->paginaPago);
    sinTransacciones(*dm);
}

TEST_F(CxcTest, MethodRulesRefuseCreditCoveredBalancesAndMissingAmounts)
{
    ASSERT_TRUE(abre());
    // Method 4 is refused for a receivable payment.
    importe(4, QStringLiteral("10"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se puede utilizar esa forma de pago en esta operación!"));
    // With nothing applied, aceptar writes nothing and reports the whole 100.00 as missing.
    EXPECT_EQ(logica->aceptar(), CuentasCxc::Resultado::Nada);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Faltan $100.00 para poder pagar la cuenta!"));
    importe(1, QStringLiteral("99.995")); // rounds to the balance: nothing missing
    EXPECT_EQ(logica->pagos.saldo.redondeada(), Moneda());
    // Once the balance is covered, another method cannot be chosen.
    importe(3, QStringLiteral("1"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("No hay saldo pendiente para seleccionar la forma de pago!"));
}

TEST_F(CxcTest, ForeignCurrencyAndTheTenCentTolerance)
{
    // A second receivable, 175.00 for client 2, which pagar(1) opens.
    cxc(501, 2, 175.0);
    ASSERT_TRUE(logica->abre());
    logica->alMostrar();
    logica->pagar(1);
    importe(3, QStringLiteral("10")); // 10 × 17.50
    EXPECT_EQ(logica->pagos.formas[entrada(3)].importeMn, Moneda::pesos(175));
    EXPECT_EQ(logica->pagos.saldo, Moneda());

    // cancelar goes back to the list, and pagar(0) opens the 100.00 receivable on a new page with
    // no amounts.
    logica->cancelar();
    logica->pagar(0);
    EXPECT_EQ(logica->cambioTexto(), QStringLiteral("$0.00")); // a new payment page starts at 0 again
    preguntas->guion().respondeTexto(QStringLiteral("REF"));
    // The reference capture alone fills the card with the whole 100.
    logica->pagos.capturaReferencia(entrada(2));
    EXPECT_EQ(logica->pagos.formas[entrada(2)].importeMn, Moneda::pesos(100));
    logica->cancelar();
    logica->pagar(0);
    logica->pagos.formas[entrada(2)].observaciones = QStringLiteral("R");
    // 100.10 by card would be 0.10 over; within the ten-cent tolerance it is taken whole, leaving
    // saldo at +0.10, shown as $0.10 of change.
    importe(2, QStringLiteral("100.10")); // within ten cents: taken whole
    EXPECT_EQ(logica->pagos.formas[entrada(2)].importeMn, Moneda::desdeCentavos(10010));
    EXPECT_EQ(logica->pagos.saldo, Moneda::desdeCentavos(10));
    EXPECT_EQ(logica->cambioTexto().toStdString(), "$0.10");
}

TEST_F(CxcTest, ABadProductParameterWritesNothing)
{
    // A product id that is not a number makes aceptar fail; no header is written, the receivable
    // stays unpaid and the credit stays at 100.
    parametro(0, QStringLiteral("ID_PROD_PAGO_CXC"), QStringLiteral("pago"));
    ASSERT_TRUE(abre());
    importe(1, QStringLiteral("100"));
    EXPECT_FALSE(protege(*preguntas, [&] { logica->aceptar(); }));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select pagada from t_cuentas_cxc where folio = 500")).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 100.0);
    sinTransacciones(*dm);
}

TEST_F(CxcTest, NoUnpaidReceivableOpensNothing)
{
    // With every receivable paid, abre finds nothing, opens nothing and says so.
    ejecuta(QStringLiteral("update t_cuentas_cxc set pagada = 1"));
    EXPECT_FALSE(logica->abre());
    EXPECT_EQ(mensajes().last(), QStringLiteral("No hay cuentas Cxc pendientes de pago!"));
}

} // namespace vendaro
