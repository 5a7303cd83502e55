// Returns: the quantity given back, refused quantities, paying again, the
// total return, abandoning with Esc, the remote marks and the receivable of
// the folio.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/shell/data/Codigos.h"

namespace vendaro {

// Fixture that drives returns through ventas by queuing the prompt's answers before each call that
// asks.
class DevolucionTest : public VentasBase {
protected:
    // F7 on a folio.
    void devuelveFolio(int folio)
    {
        // Queued first, since devolucion() asks for the folio.
        preguntas->guion().respondeTexto(QString::number(folio));
        ventas->devolucion();
    }
    // A double-click on a row asks how many units to give back; the queued text answers it.
    void devuelve(int fila, const QString &cantidad)
    {
        preguntas->guion().respondeTexto(cantidad);
        ventas->dobleClic(fila);
    }
    QVariant det(int folio, const QString &columna)
    {
        // The column comes from the test's own fixed names.
        return valor(QStringLiteral("select ") + columna +
                         QStringLiteral(" from t_cuentas_det where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}});
    }
    // Number of payment rows stored for the folio.
    int pagos(int folio)
    {
        return valor(QStringLiteral("select count(*) from t_cuentas_fp where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}})
            .toInt();
    }
};

TEST_F(DevolucionTest, APartialReturnTakesBackItsQuantityAndStockWhenPaidAgain)
{
    // Five units paid with 100 by method 1, which is 20 each.
    const int folio = ventaPagada(5, {{1, 100}});
    const double stock = existencia(kRefresco);
    devuelveFolio(folio);
    ASSERT_TRUE(ventas->modoDevolucion());
    // Giving back 2 of 5 leaves 3 units on the line, and the total becomes 3 × 20 = 60.
    devuelve(0, QStringLiteral("2"));
    EXPECT_EQ(ventas->lineas()[0].cantidad, Cantidad::entera(3));
    EXPECT_EQ(ventas->total(), Moneda::pesos(60));
    // Giving back 4 more is refused, and the line stays at 3.
    devuelve(0, QStringLiteral("4"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("La cantidad de devolución no debe ser mayor a la cantidad vendida!"));
    EXPECT_EQ(ventas->lineas()[0].cantidad, Cantidad::entera(3));
    // Nothing is stored, stock included, before F11.
    EXPECT_DOUBLE_EQ(existencia(kRefresco), stock);
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("cantidad")).toDouble(), 5.0);

    // Paying the new 60 is what stores the return.
    caja->dialogos.respondePago(pagaCon({{1, 60}}));
    ventas->pagar();
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("cantidad")).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("cantidad_cancelada")).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("importe")).toDouble(), 60.0);
    // The detail line is marked P.
    EXPECT_EQ(det(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("P"));
    EXPECT_DOUBLE_EQ(enc(folio, QStringLiteral("total")).toDouble(), 60.0);
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    EXPECT_EQ(pagos(folio), 1);
    // 2 units × 24 = 48 back into stock; a one-unit sale takes 24 off in the Esc test.
    EXPECT_DOUBLE_EQ(existencia(kRefresco), stock + 48.0);
    // The branch's return counter has moved.
    EXPECT_GT(valor(QStringLiteral("select suc_mov_dev from t_sucursales where id_sucursal = 1")).toInt(), 0);
    EXPECT_FALSE(ventas->modoDevolucion());
    EXPECT_TRUE(bitacora().contains(QStringLiteral("con autorización para devolucion de articulos - ok")));
    sinTransacciones(*dm);
}

// A sale by amount (50 at 18.00: 2.77777778 units) moves stock by one
// rounding: the movement line's new stock is the stock row's, and the
// "2.78" the line shows is returned whole, giving back what was taken.
TEST_F(DevolucionTest, ASaleByAmountMovesStockAndIsReturnedByOneRounding)
{
    // At 18.00, 50 of money is 50 / 18 = 2.7777… units.
    ejecuta(QStringLiteral("update t_productos set precio = 18 where id_producto = :p"), {{"p", kRefresco}});
    const double stock = existencia(kRefresco);
    ventas->codigoTexto = QStringLiteral("50");
    // The 50 in the code box becomes an amount rather than a quantity, and the next code is sold
    // by that amount.
    ventas->teclaImporte();
    teclea(*ventas, QString::number(kRefresco));
    caja->dialogos.respondePago(pagaCon({{1, 50}}));
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc where id_sucursal = 1")).toInt();
    ASSERT_GT(folio, 0);
    const double porciones =
        valor(QStringLiteral("select porciones from t_articulos where id_articulo = :a"), {{"a", kRefresco}}).toDouble();
    auto lineaNueva = [&] {
        return valor(QStringLiteral("select first 1 exist_nva from t_mov_det where id_art = :a and id_alm = 1 "
                                    "order by mov desc, partida desc"),
                     {{"a", kRefresco}})
            .toDouble();
    };
    // The latest movement line's new stock, in units, times porciones equals the stock row.
    EXPECT_NEAR(lineaNueva() * porciones, existencia(kRefresco), 1e-6);
    // 2.7777… × 24 = 66.666…, taken off as 66.67.
    EXPECT_NEAR(existencia(kRefresco), stock - 66.67, 1e-6);

    devuelveFolio(folio);
    ASSERT_TRUE(ventas->modoDevolucion());
    // 2.79 is more than the 2.78 the line shows, so it is refused.
    devuelve(0, QStringLiteral("2.79"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("La cantidad de devolución no debe ser mayor a la cantidad vendida!"));
    // 2.78 takes the line to zero and gives back the same 66.67, so stock returns exactly to where
    // it started.
    devuelve(0, QStringLiteral("2.78"));
    EXPECT_EQ(ventas->lineas()[0].cantidad, Cantidad());
    // No payment answer is queued: the line stands at zero.
    ventas->pagar();
    EXPECT_NEAR(existencia(kRefresco), stock, 1e-6);
    EXPECT_NEAR(lineaNueva() * porciones, existencia(kRefresco), 1e-6);
}

TEST_F(DevolucionTest, AZeroNegativeOrTextQuantityChangesNothing)
{
    const int folio = ventaPagada(5, {{1, 100}});
    devuelveFolio(folio);
    // Zero, negative, non-numeric and zero-with-decimals answers each give the same refusal,
    // leaving quantity, cancelled amount and total as they were.
    for (const char *q : {"0", "-1", "abc", "0.0"}) {
        SCOPED_TRACE(q);
        devuelve(0, QString::fromLatin1(q));
        EXPECT_EQ(mensajes().last(), QStringLiteral("La cantidad de devolución debe ser un número mayor a cero!"));
        EXPECT_EQ(ventas->lineas()[0].cantidad, Cantidad::entera(5));
        EXPECT_EQ(ventas->lineas()[0].cancelada, Cantidad());
        EXPECT_EQ(ventas->total(), Moneda::pesos(100));
    }
}

TEST_F(DevolucionTest, ATotalReturnCancelsTheSaleAndGivesItsCreditBack)
{
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Paid with method 4, which puts the 20 on the client's credit.
    caja->dialogos.respondePago(pagaCon({{4, 20}}));
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc")).toInt();
    ASSERT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 20.0);
    const double stock = existencia(kRefresco);

    // Stored as paid on another day and turn by another cashier: nothing
    // of that changes, since nothing is printed.
    ejecuta(QStringLiteral("update t_cuentas_enc set fecha = :d, turno = 2, id_cajero = 9, cajero = 'OTRO' "
                           "where folio = :f"),
            {{"d", kHoy.addDays(-1)}, {"f", folio}});
    devuelveFolio(folio);
    EXPECT_EQ(ventas->estatus, QStringLiteral("Devolución de Venta a: JUAN PÉREZ"));
    // Returning the only unit empties the sale, so paying it cancels the folio.
    devuelve(0, QStringLiteral("1"));
    ventas->pagar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("Se ha cencalado la venta por devolución total!"));
    // The folio is cancelled and authorised by the current user, with total 0, no payments, its
    // receivable deleted, the 20 of credit given back and 24 back in stock.
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("X"));
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 1);
    EXPECT_EQ(enc(folio, QStringLiteral("fecha")).toDate(), kHoy.addDays(-1));
    EXPECT_EQ(enc(folio, QStringLiteral("turno")).toInt(), 2);
    EXPECT_EQ(enc(folio, QStringLiteral("cajero")).toString(), QStringLiteral("OTRO"));
    EXPECT_EQ(enc(folio, QStringLiteral("id_autoriza_cancelacion")).toInt(), dm->idUsuario);
    EXPECT_DOUBLE_EQ(enc(folio, QStringLiteral("total")).toDouble(), 0.0);
    EXPECT_EQ(pagos(folio), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_cxc where folio = :f"), {{"f", folio}}).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 0.0);
    EXPECT_EQ(det(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("X"));
    EXPECT_DOUBLE_EQ(existencia(kRefresco), stock + 24.0);
    EXPECT_FALSE(ventas->modoDevolucion());
    // The screen is left with no folio and no client.
    EXPECT_EQ(ventas->folio(), 0);
    EXPECT_EQ(ventas->idCliente(), 0);
    sinTransacciones(*dm);
}

TEST_F(DevolucionTest, PayingAReturnAgainOnCreditKeepsOneReceivableAndCountsCreditOnce)
{
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    // A quantity of 3 for the next code: 60 on credit.
    ventas->codigoTexto = QStringLiteral("3");
    ventas->teclaCantidad();
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{4, 60}}));
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc")).toInt();

    devuelveFolio(folio);
    devuelve(0, QStringLiteral("1"));
    // After one unit comes back, the remaining 40 goes on credit again.
    caja->dialogos.respondePago(pagaCon({{4, 40}}));
    ventas->pagar();
    // Paying again replaces the receivable, so there is one for 40, and the used credit is 40, not
    // 60 + 40.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_cxc where folio = :f"), {{"f", folio}}).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_original from t_cuentas_cxc where folio = :f"), {{"f", folio}})
                         .toDouble(),
                     40.0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 40.0);
}

TEST_F(DevolucionTest, AReturnOnAPartlyPaidReceivableIsRefused)
{
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{4, 20}}));
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc")).toInt();
    // Any amount already paid on the folio's receivable makes F7 refuse the folio before return
    // mode starts.
    ejecuta(QStringLiteral("update t_cuentas_cxc set importe_pagado = 5 where folio = :f"), {{"f", folio}});
    devuelveFolio(folio);
    EXPECT_TRUE(mensajes().last().contains(QStringLiteral("ya tiene pagos")));
    EXPECT_FALSE(ventas->modoDevolucion());
    EXPECT_FALSE(ventas->enVenta());
}

TEST_F(DevolucionTest, EscapeAbandonsTheReturnAndLeavesStockAndLinesUntouched)
{
    const int folio = ventaPagada(5, {{1, 100}});
    const double stock = existencia(kRefresco);
    devuelveFolio(folio);
    devuelve(0, QStringLiteral("2"));
    preguntas->guion().respondeMensaje(respuesta::kSi); // "Desea cancelar el proceso de devolución?"
    ventas->escape();
    EXPECT_EQ(ventas->estatus, QStringLiteral("Proceso de devolución cancelado!"));
    EXPECT_FALSE(ventas->modoDevolucion());
    EXPECT_FALSE(ventas->enVenta());
    EXPECT_DOUBLE_EQ(existencia(kRefresco), stock);
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("cantidad")).toDouble(), 5.0);
    // A later payment commits nothing of it either.
    ventaPagada(1, {{1, 20}});
    // Only the new one-unit sale moved stock (24); the abandoned return left the old folio at 5.
    EXPECT_DOUBLE_EQ(existencia(kRefresco), stock - 24.0);
    EXPECT_DOUBLE_EQ(det(folio, QStringLiteral("cantidad")).toDouble(), 5.0);
}

TEST_F(DevolucionTest, RemoteMarksOfAReturnSurviveItsPayment)
{
    // With no point-of-sale branch set, the screen reads its settings and runs in remote mode.
    dm->estado.sucursalPdv = 0;
    escribeAjustes(QStringLiteral("10.0.0.5"));
    ventas->alMostrar(ruta);
    ASSERT_FALSE(caja->intercambio->ajustes().servidorLocal);
    teclea(*ventas, QStringLiteral("2001"));
    teclea(*ventas, QString::number(kSalsa));
    caja->dialogos.respondePago(pagaCon({{1, 70}}));
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc")).toInt();
    // Both lines are stored with the N mark.
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual) from t_cuentas_det where folio = :f"), {{"f", folio}})
                  .toString(),
              QStringLiteral("N,N"));
    // The drink's sale movement was uploaded meanwhile.
    ejecuta(QStringLiteral("update t_cuentas_det set estado_actual = 'P' where folio = :f and id_producto = :p"),
            {{"f", folio}, {"p", kRefresco}});
    devuelveFolio(folio);
    devuelve(0, QStringLiteral("1"));
    devuelve(1, QStringLiteral("1"));
    ventas->pagar();
    // Marks joined with no separator in product order: after the return, a line that had been
    // marked P gets a different letter from one still at N.
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual, '') from (select estado_actual from t_cuentas_det "
                                   "where folio = :f order by id_producto)"),
                    {{"f", folio}})
                  .toString(),
              QStringLiteral("AD"));
}

} // namespace vendaro

namespace vendaro {

TEST_F(DevolucionTest, AReturnHoldsTheUploadsAndKeepsItsStatusUntilItEnds)
{
    // Remote (this machine under another address than the local mode's),
    // an upload every second.
    dm->estado.sucursalPdv = 0;
    // Remote, with an upload every second.
    escribeAjustes(QStringLiteral("127.0.0.2"), QStringLiteral("utiliza_timer=1\ntiempo_timer=1\n"));
    ventas->alMostrar(ruta);
    Intercambio &envio = *caja->intercambio;
    ASSERT_FALSE(envio.ajustes().servidorLocal);
    ASSERT_TRUE(envio.envioProgramado());
    const int folio = ventaPagada(3, {{1, 60}});
    ASSERT_GT(folio, 0);
    const QString enDevolucion = QStringLiteral("Devolución de artículo(s)!");

    // The two ways a return ends, each run in turn on the same folio.
    struct Fin {
        const char *como;
        std::function<void()> termina;
    };
    const Fin fines[] = {
        {"abandoned with Esc",
         [&] {
             // Answers yes to the question Esc raises about leaving the return.
             preguntas->guion().respondeMensaje(u'S');
             ventas->escape();
         }},
        {"paid again",
         [&] {
             caja->dialogos.respondePago(pagaCon({{1, 40}}));
             ventas->pagar();
         }},
    };
    for (const Fin &f : fines) {
        SCOPED_TRACE(f.como);
        devuelveFolio(folio);
        ASSERT_TRUE(ventas->modoDevolucion());
        // Starting a return stops the scheduled upload, so no upload runs while the return is on
        // screen.
        EXPECT_FALSE(envio.envioProgramado());
        EXPECT_EQ(ventas->estatus.toStdString(), enDevolucion.toStdString());
        devuelve(0, QStringLiteral("1"));
        // What the upload timer does on its turn: nothing while the return
        // is on screen, its status stays.
        envio.enviaMovimientos();
        EXPECT_FALSE(envio.ocupado());
        EXPECT_EQ(ventas->estatus.toStdString(), enDevolucion.toStdString());
        EXPECT_FALSE(envio.envioProgramado());
        // Ending the return either way schedules the upload again.
        f.termina();
        EXPECT_FALSE(ventas->modoDevolucion());
        EXPECT_TRUE(envio.envioProgramado());
    }
    // A folio that is not there ends the return at once.
    devuelveFolio(folio + 100);
    EXPECT_FALSE(ventas->modoDevolucion());
    EXPECT_TRUE(envio.envioProgramado());
}

} // namespace vendaro
