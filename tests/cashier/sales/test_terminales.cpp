// Two counter-sales terminals meeting on one saved sale, one closed sale or
// one receivable: exactly one of them stores its work.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/cashier/sales/CuentasCxc.h"

namespace vendaro {

class TerminalesTest : public VentasBase {};

TEST_F(TerminalesTest, TwoTerminalsPayingOneSavedSaleOnlyOneSucceeds)
{
    const int folio = ventaGuardada(1, 2);
    auto t2 = segundaCaja();
    Mostrador caja2(*t2->dm, *t2->preguntas, *t2->marco, ruta);

    for (auto &[v, p] : {std::pair{ventas, preguntas.get()}, std::pair{caja2.ventas.get(), t2->preguntas.get()}}) {
        p->guion().respondeTexto(QString::number(folio));
        v->pagar();
        ASSERT_TRUE(v->enVenta());
    }
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{1, 40}}));
    ventas->pagar();
    t2->preguntas->guion().respondeMensaje(respuesta::kSi);
    caja2.dialogos.respondePago(pagaCon({{1, 40}}));
    caja2.ventas->pagar();

    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", folio}}).toInt(), 1);
    EXPECT_TRUE(t2->mensajes().last().contains(QStringLiteral("fue modificado en otra terminal")));
    EXPECT_FALSE(caja2.ventas->enVenta());
    sinTransacciones(*t2->dm);
}

TEST_F(TerminalesTest, TwoTerminalsReturningOneSaleOnlyOneSucceeds)
{
    const int folio = ventaPagada(4, {{1, 80}});
    auto t2 = segundaCaja();
    Mostrador caja2(*t2->dm, *t2->preguntas, *t2->marco, ruta);
    for (auto &[v, p] : {std::pair{ventas, preguntas.get()}, std::pair{caja2.ventas.get(), t2->preguntas.get()}}) {
        p->guion().respondeTexto(QString::number(folio));
        v->devolucion();
        p->guion().respondeTexto(QStringLiteral("1"));
        v->dobleClic(0);
    }
    caja->dialogos.respondePago(pagaCon({{1, 60}}));
    ventas->pagar();
    caja2.dialogos.respondePago(pagaCon({{1, 60}}));
    caja2.ventas->pagar();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select cantidad from t_cuentas_det where folio = :f"), {{"f", folio}}).toDouble(),
                     3.0);
    EXPECT_TRUE(t2->mensajes().last().contains(QStringLiteral("fue modificado en otra terminal")));
}

TEST_F(TerminalesTest, TwoTerminalsPayingOneReceivableOnlyOneSucceeds)
{
    ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                           "importe_pagado, fecha_vencimiento, pagada) values (1, 700, :d, 1, 80, 0, :d, 0)"),
            {{"d", kHoy}});
    auto t2 = segundaCaja();
    CuentasCxc uno(*dm, *preguntas), dos(*t2->dm, *t2->preguntas);
    for (auto &[c, p] : {std::pair{&uno, preguntas.get()}, std::pair{&dos, t2->preguntas.get()}}) {
        ASSERT_TRUE(c->abre());
        c->alMostrar();
        c->pagar(0);
        p->guion().respondeTexto(QStringLiteral("80"));
        c->pagos.capturaImporte(0); // cash
    }
    uno.aceptar();
    dos.aceptar();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_pagado from t_cuentas_cxc where folio = 700")).toDouble(), 80.0);
    EXPECT_TRUE(t2->mensajes().last().contains(QStringLiteral("ya fue pagada en otra terminal")));
    sinTransacciones(*t2->dm);
}

} // namespace vendaro
