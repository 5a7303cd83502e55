// Two counter-sales terminals meeting on one saved sale, one closed sale or
// one receivable: exactly one of them stores its work.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/cashier/sales/CuentasCxc.h"

#include <QDir>

#include <chrono>
#include <thread>

namespace vendaro {

class TerminalesTest : public VentasBase {
protected:
    // Drawer kicks spooled by both terminals (they share the spool folder).
    int cajones() const
    {
        return int(QDir(spool).entryList({QStringLiteral("*_Apertura_de_cajon.prn")}, QDir::Files).size());
    }
    static bool conCambio(const QStringList &mensajes)
    {
        return mensajes.join(u'|').contains(QStringLiteral("Cambio: "));
    }
};

namespace {

// The sale's payment dialog as the program shows it (the checks' dialog
// logic over the sale), where the cashier tenders `efectivo` in cash and
// presses "Pagar".
std::function<bool(PagoVenta &)> pagaEnEfectivo(Tdm &dm, PreguntasFrente &preguntas, const QString &efectivo)
{
    return [&dm, &preguntas, efectivo](PagoVenta &p) {
        PagaCta logica(dm, preguntas, entradaPagaCta(p, false));
        logica.alMostrar();
        logica.escribeImporte(0, efectivo);
        logica.actual = 0;
        logica.selFormaPago();
        const bool pagado = logica.paga() == PagaCta::Resultado::Cerrar;
        if (pagado)
            tomaResultado(logica.resultado(), p);
        return pagado;
    };
}

} // namespace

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
    caja->dialogos.respondePago(pagaEnEfectivo(*dm, *preguntas, QStringLiteral("50")));
    ventas->pagar();
    EXPECT_EQ(cajones(), 1);
    t2->preguntas->guion().respondeMensaje(respuesta::kSi);
    caja2.dialogos.respondePago(pagaEnEfectivo(*t2->dm, *t2->preguntas, QStringLiteral("50")));
    caja2.ventas->pagar();

    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", folio}}).toInt(), 1);
    EXPECT_TRUE(t2->mensajes().last().contains(QStringLiteral("fue modificado en otra terminal")));
    // Only the stored payment opened the drawer and told its change.
    EXPECT_EQ(cajones(), 1);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("Cambio: $10.00"))) << mensajes().join(u'|').toStdString();
    EXPECT_FALSE(conCambio(t2->mensajes())) << t2->mensajes().join(u'|').toStdString();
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
        p->guion().respondeTexto(QStringLiteral("100"));
        c->pagos.capturaImporte(0); // cash, 20.00 change
    }
    uno.aceptar();
    dos.aceptar();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_pagado from t_cuentas_cxc where folio = 700")).toDouble(), 80.0);
    EXPECT_TRUE(t2->mensajes().last().contains(QStringLiteral("ya fue pagada en otra terminal")));
    sinTransacciones(*t2->dm);
    // The winner got the drawer and its change; the refused one neither,
    // and its page shows no change any more.
    EXPECT_EQ(cajones(), 1);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("Cambio: $20.00"))) << mensajes().join(u'|').toStdString();
    EXPECT_FALSE(conCambio(t2->mensajes())) << t2->mensajes().join(u'|').toStdString();
    EXPECT_FALSE(dos.paginaPago);
    EXPECT_EQ(dos.cambioTexto(), QStringLiteral("$0.00"));
    // Nor did the refused payment spend a folio: the next one follows the
    // winner's.
    const int pagoCxc = valor(QStringLiteral("select folio from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt();
    EXPECT_EQ(ServicioVentas(*dm).nuevoFolio(), pagoCxc + 1);
}

// Two terminals with no sale movement of their own yet: the other one has
// started the branch's movement (its sale not committed yet) when this one
// sells. This sale waits for it and adds to that movement instead of
// starting one of its own over it, so the branch keeps one number and every
// line is under it.
TEST_F(TerminalesTest, TwoTerminalsStartingTheBranchsSaleMovementAtOnceShareOne)
{
    const int movimientos = valor(QStringLiteral("select count(*) from t_mov_enc")).toInt();
    auto t2 = segundaCaja();
    fb::Transaction &tr = t2->dm->trCaptura;
    tr.start();
    const int otro = fb::selectOne(tr, QStringLiteral("execute procedure SP_GENERA_MOVTOS(0, 1, :f, :a, 1, 2, "
                                                      "'Folio=9999, Precio=20 @ 01:00 pm')"),
                                   {{"f", kHoy}, {"a", kRefresco}})
                         .value(0)
                         .toInt();
    ASSERT_GT(otro, 0);
    fb::exec(tr, QStringLiteral("update t_sucursales_datos set suc_mov_vta = :m where id_sucursal = 1"),
             {{"m", otro}});
    std::thread confirma([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        tr.commit();
    });
    const int folio = ventaPagada(1, {{1, 20}});
    confirma.join();
    ASSERT_GT(folio, 0) << mensajes().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select suc_mov_vta from t_sucursales where id_sucursal = 1")).toInt(), otro);
    EXPECT_EQ(dm->estado.movtoVenta, otro);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc")).toInt(), movimientos + 1);
    sinTransacciones(*dm);
}

} // namespace vendaro
