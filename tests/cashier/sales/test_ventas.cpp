// Counter sales on one terminal: entering lines, prices, paying, saving,
// cancelling, loading a saved sale and re-printing; what the database holds
// afterwards, read on the test's own connection.
#include "tests/cashier/sales/AyudaVentas.h"

#include "platform/print/TextoRollo.h"
#include "pos/cashier/invoicing/Facturacion.h"
#include "pos/cashier/sales/CuentasCxc.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"

#include <functional>
#include <vector>

namespace vendaro {

class VentasTest : public VentasBase {};

TEST_F(VentasTest, EveryStatementOfTheServicePreparesAgainstTheSchema)
{
    // Each statement that ServicioVentas lists is only prepared, never executed, on the read
    // transaction, so a table or column the schema lacks fails here with its SQL printed beside
    // the failure.
    for (const QString &sql : ServicioVentas::sentencias()) {
        fb::Query q(dm->trConsultas, sql);
        EXPECT_NO_THROW(q.prepare()) << sql.toStdString();
    }
    // Preparing can leave trConsultas active, so it is rolled back only when it is, and the test
    // ends with no transaction open on the terminal's connection.
    if (dm->trConsultas.active())
        dm->trConsultas.rollback();
}

TEST_F(VentasTest, NewSaleAndReceivablePaymentChecksCarryTheBranchTaxRate)
{
    // Branch 1's tax rate is set before anything is stored, so the paid sale, the saved sale and
    // the receivable payment below all read 16 when their headers are written.
    parametro(1, QStringLiteral("PORCENT_IMPTOS"), QStringLiteral("16"));
    // At 20.00 a unit, 5.8 units come to the 116.00 tendered in method 1, so the payment covers
    // the total exactly.
    const int pagada = ventaPagada(5.8, {{1, 116}}); // 116.00
    const int guardada = ventaGuardada(1, 2);
    // An unpaid receivable of 80.00 under folio 700, dated and due today, which the receivable
    // window below pays in full.
    ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                           "importe_pagado, fecha_vencimiento, pagada) values (1, 700, :d, 1, 80, 0, :d, 0)"),
            {{"d", kHoy}});
    // The receivable window is opened, shown, its row 0 taken for payment, 80 answered to the
    // scripted amount prompt, captured into payment row 0 and accepted, which stores a PAGO_CXC
    // check.
    CuentasCxc cxc(*dm, *preguntas);
    ASSERT_TRUE(cxc.abre());
    cxc.alMostrar();
    cxc.pagar(0);
    preguntas->guion().respondeTexto(QStringLiteral("80"));
    cxc.pagos.capturaImporte(0);
    cxc.aceptar();
    // The receivable payment's check is found by its mesa marker, because its folio is handed out
    // by the service and is not known to the test.
    const int pagoCxc = valor(QStringLiteral("select folio from t_cuentas_enc where mesa = 'PAGO_CXC'")).toInt();
    for (int folio : {pagada, guardada, pagoCxc}) {
        SCOPED_TRACE(folio);
        ASSERT_GT(folio, 0);
        // impuestos holds the rate itself, 16, not an amount, for each of the three checks.
        EXPECT_DOUBLE_EQ(enc(folio, QStringLiteral("impuestos")).toDouble(), 16.0);
    }

    // Invoiced, the paid sale's 116.00 is 100.00 plus 16.00 of tax.
    Facturacion factura(*dm, *preguntas);
    // The invoicing window loads the paid folio and accepts it with payment form 1, which is
    // expected to produce exactly one invoice.
    factura.alMostrar();
    factura.folio = QString::number(pagada);
    factura.cargaFolio();
    factura.formaPago = 1;
    factura.aceptar();
    ASSERT_EQ(factura.facturas.size(), 1u) << mensajes().join(u'|').toStdString();
    // Prices include tax: 116.00 / 1.16 = 100.00 subtotal, and 116.00 − 100.00 = 16.00 of tax.
    EXPECT_EQ(factura.facturas[0].subtotal, Moneda::pesos(100));
    EXPECT_EQ(factura.facturas[0].imptos, Moneda::pesos(16));
    EXPECT_EQ(factura.facturas[0].total, Moneda::pesos(116));
}

TEST_F(VentasTest, QuantityAndAmountKeysShapeTheNextLine)
{
    // The quantity key moves the typed 3 out of the code box into the quantity, so the next
    // product entered becomes a line of 3.
    ventas->codigoTexto = QStringLiteral("3");
    ventas->teclaCantidad();
    EXPECT_EQ(ventas->cantidadTexto, QStringLiteral("3"));
    // Three units at 20.00 give the first line's 60.00.
    teclea(*ventas, QStringLiteral("2001"));
    // The amount key makes the next line sold by amount: 50.00 over the product's 20.00 price
    // gives 2.5 units.
    ventas->codigoTexto = QStringLiteral("50");
    ventas->teclaImporte();
    teclea(*ventas, QString::number(kRefresco));
    ASSERT_EQ(ventas->lineas().size(), 2u);
    EXPECT_EQ(ventas->lineas()[0].cantidad, Cantidad::entera(3));
    EXPECT_EQ(ventas->lineas()[0].importe, Moneda::pesos(60));
    EXPECT_EQ(ventas->lineas()[1].cantidad, Cantidad::desdeDouble(2.5));
    EXPECT_EQ(ventas->lineas()[1].importe, Moneda::pesos(50));
    // 60.00 + 50.00 = 110.00.
    EXPECT_EQ(ventas->total(), Moneda::pesos(110));
    // With no customer chosen the line is a local one and stays in the kViva state.
    EXPECT_EQ(ventas->lineas()[0].estado, estado_linea::kViva); // local, no customer
    // Nothing of the sale is in the database while it is on screen.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where id_sucursal = 1")).toInt(), 0);
}

TEST_F(VentasTest, ABarCodeWinsOverTheProductIdItSpells)
{
    // Salsa gets the bar code "7", so typing "7" could mean either that bar code or product id 7;
    // the test expects the bar code to be looked up first.
    ejecuta(QStringLiteral("update t_productos set codigo_barras = '7' where id_producto = :p"), {{"p", kSalsa}});
    teclea(*ventas, QStringLiteral("7"));
    ASSERT_EQ(ventas->lineas().size(), 1u);
    EXPECT_EQ(ventas->lineas()[0].idProducto, kSalsa);
    // A code that is neither a bar code nor a product id adds nothing and leaves the single line
    // as it was.
    teclea(*ventas, QStringLiteral("99999"));
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró artículo con ese código!"));
    EXPECT_EQ(ventas->lineas().size(), 1u);
}

TEST_F(VentasTest, NegativeQuantitiesFreeAmountsAndDiscountsAbove100AreRefused)
{
    // Each case has a name for SCOPED_TRACE, the keystrokes that should be refused, and the exact
    // message expected last.
    struct Caso {
        const char *nombre;
        std::function<void()> accion;
        QString mensaje;
    } casos[] = {
        {"-3*", [&] { ventas->codigoTexto = QStringLiteral("-3"); ventas->teclaCantidad(); },
         QStringLiteral("La cantidad debe ser mayor a cero!")},
        {"50/ on a price of 0", [&] { ventas->codigoTexto = QStringLiteral("50"); ventas->teclaImporte(); teclea(*ventas, QStringLiteral("900")); },
         QStringLiteral("El artículo no tiene precio: no se puede vender por importe!")},
        {"discount 150", [&] {
             // mostrarPrecios makes the price dialog open for the typed product; the scripted
             // answer asks for a 150% discount, and the flag is cleared afterwards so later cases
             // do not open the dialog.
             ventas->mostrarPrecios = true;
             caja->dialogos.respondePrecios([](Precios &p) { p.descuento(); p.textoDescuento = QStringLiteral("150"); return p.aceptar(); });
             teclea(*ventas, QStringLiteral("2001"));
             ventas->mostrarPrecios = false;
         },
         QStringLiteral("El descuento y el cargo deben ser porcentajes de 0 a 100!")},
    };
    // The cases run one after another on the same screen, so each one also checks that the
    // previous refusal left no line and put the quantity back to "1".
    for (auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.accion();
        EXPECT_TRUE(ventas->lineas().empty());
        EXPECT_EQ(ventas->cantidadTexto, QStringLiteral("1"));
        ASSERT_FALSE(mensajes().isEmpty());
        EXPECT_EQ(mensajes().last(), c.mensaje);
    }
}

TEST_F(VentasTest, ThePriceDialogAppliesTheListAndOnlyTheDiscount)
{
    // With mostrarPrecios on, entering a product opens the price dialog, answered by the lambda
    // below.
    ventas->mostrarPrecios = true;
    caja->dialogos.respondePrecios([](Precios &p) {
        // The options are fixed-width text; option 1 is the wholesale list at 18.00.
        EXPECT_EQ(p.opcion[1], QStringLiteral("    18.00  Mayoreo           "));
        // List 1 is chosen, both the discount and charge boxes are enabled, and 10% and 5% are
        // typed into them.
        p.elegida = 1;
        p.descuento();
        p.cargo();
        p.textoDescuento = QStringLiteral("10");
        p.textoCargo = QStringLiteral("5");
        return p.aceptar();
    });
    teclea(*ventas, QStringLiteral("2001"));
    ASSERT_EQ(ventas->lineas().size(), 1u);
    // 18.00 less 10% is 16.20, that is 1620 centavos; the 5% charge is not applied to the price.
    EXPECT_EQ(ventas->lineas()[0].precio, Moneda::desdeCentavos(1620));
    // The line's note records the discount only.
    EXPECT_EQ(ventas->lineas()[0].nota, QStringLiteral("Descto 10%"));

    // Closed with Esc: no new line.
    caja->dialogos.respondePrecios([](Precios &) { return false; });
    // A dialog answer of false stands for Esc, so the product is not added.
    teclea(*ventas, QStringLiteral("2001"));
    EXPECT_EQ(ventas->lineas().size(), 1u);
}

TEST_F(VentasTest, TheDiscountBoxNeedsAProcessOrASupervisor)
{
    // The cashier's profile loses the percentage-discount process, so the dialog starts with the
    // discount box locked and the charge box open.
    permiso(kCajero.perfil, proceso::kDescuentoPorcentaje, false);
    Precios p(*dm, *preguntas);
    p.alMostrar();
    EXPECT_FALSE(p.descuentoHabilitado);
    EXPECT_TRUE(p.cargoHabilitado);
    // Closing the supervisor prompt without credentials keeps the box locked and reports 1104.
    preguntas->cierraAutoriza();
    p.descuento();
    EXPECT_FALSE(p.descuentoHabilitado);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1104 - Acceso denegado!"));
    // The administrator's credentials given at the prompt unlock the discount box.
    preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
    p.descuento();
    EXPECT_TRUE(p.descuentoHabilitado);
}

TEST_F(VentasTest, ALocalSaleIsPaidStoredAndMovesItsStockWithTheSameCommit)
{
    // With TICKET_PAGO set to 1 for branch 1, the payment below is expected to print exactly one
    // ticket.
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    const double antes = existencia(kRefresco);
    // Two units at 20.00 make a 40.00 total; 50.00 is tendered in method 1.
    const int folio = ventaPagada(2, {{1, 50}});
    ASSERT_GT(folio, 0) << mensajes().join(u'|').toStdString();
    // A paid sale with no customer is closed ("C") under the counter mesa MOSTRADR, printed once,
    // and every detail line is marked "P".
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc(folio, QStringLiteral("mesa")).toString(), QStringLiteral("MOSTRADR"));
    EXPECT_DOUBLE_EQ(enc(folio, QStringLiteral("total")).toDouble(), 40.0);
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual) from t_cuentas_det where id_sucursal = 1 and folio = :f"),
                    {{"f", folio}}).toString(), QStringLiteral("P"));
    // The payment row keeps the 50.00 tendered, not the 40.00 total.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_mn from t_cuentas_fp where id_sucursal = 1 and folio = :f"),
                           {{"f", folio}}).toDouble(), 50.0);
    // Two bottles out (24 portions each), under the movement kept for the branch.
    EXPECT_DOUBLE_EQ(existencia(kRefresco), antes - 48.0);
    // The branch keeps its open sale movement in suc_mov_vta, the terminal caches the same number
    // in estado.movtoVenta, and the movement's reference names the folio, the price and the time.
    const int movto = valor(QStringLiteral("select suc_mov_vta from t_sucursales where id_sucursal = 1")).toInt();
    EXPECT_GT(movto, 0);
    EXPECT_EQ(dm->estado.movtoVenta, movto);
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_enc where mov = :m"), {{"m", movto}}).toString(),
              QStringLiteral("Folio=%1, Precio=20 @ 01:00 pm").arg(folio));
    // Both the payment and its printing are logged as successful.
    EXPECT_TRUE(bitacora().contains(QStringLiteral("cuenta pagada - ok")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión de la cuenta pagada - ok")));
    // After payment the screen is empty again, with no folio held.
    EXPECT_FALSE(ventas->enVenta());
    EXPECT_EQ(ventas->folio(), 0);
    EXPECT_EQ(tickets().size(), 1);
    // Nothing is left open on the terminal's connection once the sale is stored.
    sinTransacciones(*dm);

    // A second sale adds to the same movement.
    ventaPagada(1, {{1, 20}});
    // The second sale reuses the branch's movement, and its one bottle takes 24 more portions: 48
    // + 24 = 72.
    EXPECT_EQ(valor(QStringLiteral("select suc_mov_vta from t_sucursales where id_sucursal = 1")).toInt(), movto);
    EXPECT_DOUBLE_EQ(existencia(kRefresco), antes - 72.0);
}

// What the code box shows when the window is asked to show the fields
// before a step that holds the screen, and what was stored by then.
struct Refresco {
    // Text in the code box at the moment the window was asked to refresh.
    QString codigo;
    // Whether the code box accepted input at that moment.
    bool habilitado = true;
    // Number of check headers stored when the refresh ran; −1 until read.
    int folios = -1;
};

TEST_F(VentasTest, TheCodeBoxSaysItIsUpdatingWhileLocalStockOrItemsAreUpdated)
{
    // Each refresh request appends a snapshot, reading the header count on the test's own
    // connection.
    std::vector<Refresco> vistos;
    ventas->fijaRefresco([&] {
        vistos.push_back({ventas->codigoTexto, ventas->codigoHabilitado,
                          valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt()});
    });
    // A paid sale: shown before its stock moves (nothing stored yet), and
    // shown again with the box given back once it is stored, before the
    // change is announced over the screen.
    const int folio = ventaPagada(2, {{1, 40}});
    ASSERT_GT(folio, 0);
    // A paid sale asks for exactly two refreshes: one before its stock moves and one after it is
    // stored.
    ASSERT_EQ(vistos.size(), 2u);
    EXPECT_EQ(vistos[0].codigo, QStringLiteral("Actualizando, favor de esperar..."));
    EXPECT_FALSE(vistos[0].habilitado);
    // The first refresh comes before anything is stored: no header exists yet while the box shows
    // the waiting text.
    EXPECT_EQ(vistos[0].folios, 0);
    EXPECT_TRUE(vistos[1].codigo.isEmpty());
    EXPECT_TRUE(vistos[1].habilitado);
    // The second comes after the commit, with one header stored and the box empty and enabled
    // again.
    EXPECT_EQ(vistos[1].folios, 1);
    EXPECT_TRUE(ventas->codigoHabilitado);
    EXPECT_TRUE(ventas->codigoTexto.isEmpty());

    // A total return moves the stock back in the same way.
    preguntas->guion().respondeTexto(QString::number(folio));
    // The paid folio is loaded for a return and its line is double-clicked with 2 answered,
    // returning both units, then the return is paid.
    ventas->devolucion();
    preguntas->guion().respondeTexto(QStringLiteral("2"));
    ventas->dobleClic(0);
    ventas->pagar();
    // The return asks for two more refreshes, locked first and enabled last, like the sale.
    ASSERT_EQ(vistos.size(), 4u);
    EXPECT_FALSE(vistos[2].habilitado);
    EXPECT_TRUE(vistos[3].habilitado);
    EXPECT_TRUE(ventas->codigoHabilitado);

    // "Actualizar" refreshes the items locally behind the same text, then
    // gives the box back empty, with quantity 1.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // The scripted yes answers the confirmation that "Actualizar" asks for.
    ventas->actualizar();
    // Updating the items asks for two refreshes, bringing the total to six.
    ASSERT_EQ(vistos.size(), 6u);
    EXPECT_EQ(vistos[4].codigo, QStringLiteral("Actualizando, favor de esperar..."));
    EXPECT_FALSE(vistos[4].habilitado);
    EXPECT_TRUE(ventas->codigoHabilitado);
    EXPECT_TRUE(ventas->codigoTexto.isEmpty());
    EXPECT_EQ(ventas->cantidadTexto, QStringLiteral("1"));
    // With no customer chosen, the status line is back to "...".
    EXPECT_EQ(ventas->estatus, QStringLiteral("..."));
    sinTransacciones(*dm);
}

// A kit line is in its article's portion unit (grams here, as the kits
// window labels it): selling kits takes that many portions per kit.
TEST_F(VentasTest, AKitMovesEachComponentByLineTimesComponentQuantity)
{
    // In salsa's recipe, article 108 goes up to 250 portions per kit, while article 109 stays at
    // 100.
    ejecuta(QStringLiteral("update t_recetas set cantidad = 250 where id_prod = :k and id_art = 108 and es_producto = 0"),
            {{"k", kSalsa}});
    const double tomate = existencia(108), chile = existencia(109);
    // A quantity of 3 is set before the kit is entered, so the line is 3 kits, paid with 150.00 in
    // method 1.
    ventas->codigoTexto = QStringLiteral("3");
    ventas->teclaCantidad();
    teclea(*ventas, QString::number(kSalsa));
    caja->dialogos.respondePago(pagaCon({{1, 150}}));
    ventas->pagar();
    // 3 × 250 g and 3 × 100 g; articles of 1000 g a purchase unit.
    EXPECT_NEAR(existencia(108), tomate - 750.0, 0.001);
    EXPECT_NEAR(existencia(109), chile - 300.0, 0.001);
    // The newest movement line for article 108 is in purchase units: 750 g / 1000 g = 0.75.
    EXPECT_NEAR(valor(QStringLiteral("select first 1 cant from t_mov_det where id_art = 108 order by mov desc, partida desc"))
                    .toDouble(),
                0.75, 1e-9);
}

TEST_F(VentasTest, TheSaleTicketCarriesPaymentsChangeAndCustomerByteForByte)
{
    // Ticket printing on payment is on, and customer 2 is attached to the sale before its single
    // 20.00 line is entered and paid with 50.00.
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    ventas->fijaCliente(2, QStringLiteral("MARÍA GARCÍA RUIZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{1, 50}}));
    ventas->pagar();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1) << mensajes().join(u'|').toStdString();
    // Every line of the printed ticket, in order, including the blank ones.
    const QStringList esperado{
        QString(),
        QStringLiteral("RESTAURANTE LA CAZUELA, S.A. DE C.V."),
        QStringLiteral("AV. JUÁREZ 123"),
        QStringLiteral("CENTRO CP 68000"),
        QStringLiteral("OAXACA DE JUÁREZ, OAXACA"),
        QStringLiteral("Tel.951 516 0000, 951 516 0001"),
        QStringLiteral("RFC RLC010101AB1"),
        QStringLiteral("COCINA OAXAQUEÑA TRADICIONAL"),
        QStringLiteral("ABIERTO DE 8:00 A 23:00"),
        QStringLiteral("¡GRACIAS POR SU VISITA!"),
        QString(),
        QString(),
        QStringLiteral("VTA.RUTA                        Folio: 1"),
        QStringLiteral("                        Num.Impresion: 1"),
        QString(),
        QString(40, u'-'),
        QStringLiteral("REFRESCO 355 ML                    20.00"),
        QStringLiteral("                          --------------"),
        QStringLiteral("                   Total $         20.00"),
        QStringLiteral("        Propina sugerida $    __________"),
        QStringLiteral("           Total a pagar $    __________"),
        QString(),
        QString(),
        QStringLiteral("Formas de pago:"),
        QStringLiteral("EFECTIVO                   50.00"),
        QStringLiteral("SU CAMBIO                   0.00"),
        QString(),
        QString(),
        QStringLiteral("Datos del cliente:"),
        QStringLiteral("MARÍA GARCÍA"),
        QStringLiteral("AV. INDEPENDENCIA 800"),
        QStringLiteral("CENTRO"),
        QStringLiteral("OAXACA DE JUÁREZ, OAXACA"),
        QStringLiteral("Tel.9515160200"),
        QString(),
        QString(),
        QStringLiteral("Fecha: 10/mar/26 01:00 pm"),
        QStringLiteral("Sucursal:"),
        QStringLiteral("Cajero: 2-CAJERO DE DEMOSTRACIÓN"),
        QString(),
        QStringLiteral("                  ----"),
        QStringLiteral("Precios en moneda nacional, IVA"),
        QStringLiteral("incluido."),
        QStringLiteral("                  ----"),
        QStringLiteral("Propina no incluida."),
        QStringLiteral("                  ----"),
        QStringLiteral("   *** Gracias por su preferencia ***"),
        QString(), QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("."),
        QString()};
    // The expected bytes start with the code-page selection, then each line encoded in PC850 and
    // ended by a newline; the printed ticket must equal them byte for byte.
    QByteArray bytes = plat::seleccionaPaginaCodigos();
    for (const QString &l : esperado)
        bytes += plat::codificaPc850(l) + '\n';
    EXPECT_EQ(t.first().toStdString(), bytes.toStdString());
}

TEST_F(VentasTest, PrinterCommandsInTheMethodAndCustomerReachTheSaleTicketAsPlainText)
{
    // Ticket printing on payment is on, so the payment below is expected to print one ticket.
    parametro(1, QStringLiteral("TICKET_PAGO"), QStringLiteral("1"));
    // A drawer kick (ESC p 0) and a paper cut (GS V 1) in the names.
    ejecuta(QStringLiteral("update t_formas_pago set descripcion = :d where id_fp = 1"),
            {{"d", QStringLiteral("EFECTIVO\x1bp0\x1dV1")}});
    // The same control sequence goes into customer 2's name and street, which the ticket prints
    // under the customer data.
    ejecuta(QStringLiteral("update t_clientes set nombre = :d, calle_num = :d where id_cliente = 2"),
            {{"d", QStringLiteral("MARIA\x1bp0\x1dV1")}});
    ventas->fijaCliente(2, QStringLiteral("MARIA"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{1, 50}}));
    ventas->pagar();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1) << mensajes().join(u'|').toStdString();
    // The only ESC left in the ticket is the one that selects the code page; no GS byte survives.
    EXPECT_EQ(t.first().count('\x1b'), 1) << t.first().toStdString(); // the code page only
    EXPECT_FALSE(t.first().contains('\x1d')) << t.first().toStdString();
    // The letters around the control bytes stay, so the method name is printed as plain text with
    // its amount still in place.
    EXPECT_TRUE(t.first().contains("\nEFECTIVOp0V1               50.00\n")) << t.first().toStdString();
    EXPECT_TRUE(t.first().contains("\nMARIAp0V1 GARC")) << t.first().toStdString();
}

TEST_F(VentasTest, ARouteSaleIsSavedAndPaidLaterOnCredit)
{
    // A sale saved with a customer is stored as a route sale: state "R" under mesa VTA.RUTA, with
    // every line in "R" too.
    const int folio = ventaGuardada(1, 3);
    ASSERT_GT(folio, 0);
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("R"));
    EXPECT_EQ(enc(folio, QStringLiteral("mesa")).toString(), QStringLiteral("VTA.RUTA"));
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual) from t_cuentas_det where folio = :f"), {{"f", folio}})
                  .toString(),
              QStringLiteral("R"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("cuenta guardada - ok")));
    EXPECT_FALSE(ventas->enVenta());

    // F11 with no sale loads it by folio; then paid with the credit method.
    preguntas->guion().respondeTexto(QString::number(folio));
    // Pressing pay with no sale on screen asks for a folio and loads that saved sale.
    ventas->pagar();
    ASSERT_TRUE(ventas->enVenta());
    EXPECT_EQ(ventas->total(), Moneda::pesos(60));
    EXPECT_EQ(ventas->idCliente(), 1);
    EXPECT_EQ(ventas->estatus, QStringLiteral("... Venta a: JUAN PÉREZ"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Method 4 is the credit method; paying the 60.00 with it gives the dialog the customer's
    // credit, 5000.00 available.
    caja->dialogos.respondePago(pagaCon({{4, 60}}));
    ventas->pagar();
    ASSERT_TRUE(caja->dialogos.ultimoPago.credito.has_value());
    EXPECT_EQ(caja->dialogos.ultimoPago.credito->disponible, Moneda::pesos(5000));
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    // Printed once when saved and once more when paid.
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual) from t_cuentas_det where folio = :f"), {{"f", folio}})
                  .toString(),
              QStringLiteral("P"));
    // The credit payment opens a 60.00 receivable due 30 days from today and adds 60.00 to the
    // customer's used credit.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_original from t_cuentas_cxc where folio = :f"), {{"f", folio}})
                         .toDouble(),
                     60.0);
    EXPECT_EQ(valor(QStringLiteral("select fecha_vencimiento from t_cuentas_cxc where folio = :f"), {{"f", folio}})
                  .toDate(),
              kHoy.addDays(30));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(),
                     60.0);
    sinTransacciones(*dm);
}

TEST_F(VentasTest, TheCustomerChosenWithF4IsTheSalesAndTheStatusLineNamesIt)
{
    // Cancelled: still a counter sale.
    preguntas->respondeBusca(QStringLiteral("JUAN"), -1);
    // A search answered with index −1 is cancelled, so the sale stays a counter sale with the
    // plain status line.
    ventas->buscaClientes();
    EXPECT_EQ(ventas->idCliente(), 0);
    EXPECT_EQ(ventas->estatus, QStringLiteral("..."));

    // Picking the first match makes customer 1 the sale's customer and names them in the status
    // line.
    preguntas->respondeBusca(QStringLiteral("JUAN"), 0);
    ventas->buscaClientes();
    EXPECT_EQ(ventas->idCliente(), 1);
    EXPECT_EQ(ventas->estatus, QStringLiteral("... Venta a: JUAN PÉREZ LÓPEZ"));
    teclea(*ventas, QStringLiteral("2001"));
    // Answering no to paying now makes pay save the sale instead.
    preguntas->guion().respondeMensaje(respuesta::kNo); // "Desea pagar la venta en este momento?"
    ventas->pagar();
    // The saved sale is taken as the branch's highest folio.
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc where id_sucursal = 1")).toInt();
    EXPECT_EQ(enc(folio, QStringLiteral("id_cliente || '|' || cliente || '|' || mesa")).toString(),
              QStringLiteral("1|JUAN PÉREZ LÓPEZ|VTA.RUTA"));
    // The cashier is stored in the waiter columns.
    EXPECT_EQ(enc(folio, QStringLiteral("id_mesero || '|' || mesero")).toString(),
              QString::number(dm->idCajero) + u'|' + dm->nombreCajero);
    // Once saved, the screen drops the customer.
    EXPECT_EQ(ventas->idCliente(), 0);

    // The exchange's status line comes back to the customer when it is over.
    preguntas->respondeBusca(QStringLiteral("MAR"), 0);
    ventas->buscaClientes();
    preguntas->guion().respondeMensaje(respuesta::kSi);
    ventas->actualizar();
    EXPECT_EQ(ventas->estatus, QStringLiteral("... Venta a: MARÍA GARCÍA RUIZ"));
    EXPECT_TRUE(preguntas->fallos().isEmpty()) << preguntas->fallos().join(u'|').toStdString();
}

TEST_F(VentasTest, UsedCreditGrowsFromWhatIsStoredNotFromWhatWasRead)
{
    // Customer 1 starts with no used credit; the dialog's answer writes 100 on the test's
    // connection before paying 20.00 on credit.
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago([this](PagoVenta &p) {
        // Another terminal charges the customer while the dialog is open.
        ejecuta(QStringLiteral("update t_clientes set credito_utilizado = 100 where id_cliente = 1"));
        return pagaCon({{4, 20}})(p);
    });
    ventas->pagar();
    // 100 + 20 = 120: the sale adds to the stored value at the time it commits, not to the 0 it
    // read earlier.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(),
                     120.0);
}

TEST_F(VentasTest, TheChecksPaymentDialogIsLabelledForASaleAndItsEntriesComeBack)
{
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago([this](PagoVenta &p) {
        // The dialog's input for a counter sale with a customer: labelled "Venta" under mesa
        // VTA.RUTA, tip hidden, ticket and credit shown, with method 4 as the credit method.
        const EntradaPagaCta in = entradaPagaCta(p, false);
        EXPECT_EQ(in.etiquetaMesa, QStringLiteral("Venta"));
        EXPECT_EQ(in.mesa, QStringLiteral("VTA.RUTA"));
        EXPECT_FALSE(in.propinaVisible);
        EXPECT_TRUE(in.ticketVisible);
        EXPECT_TRUE(in.creditoVisible);
        EXPECT_EQ(in.idFpCredito, 4);
        EXPECT_EQ(in.entradas.size(), 4u); // the dialog adds its own separator
        PagaCta logica(*dm, *preguntas, in);
        logica.alMostrar();
        // Row 0 is cash; 50 is accepted as its amount, selected and paid, and the dialog's result
        // is copied back into the sale's payment.
        logica.actual = 0; // EFECTIVO
        EXPECT_TRUE(logica.escribeImporte(0, QStringLiteral("50")));
        logica.selFormaPago();
        logica.paga();
        tomaResultado(logica.resultado(), p);
        return logica.resultado().pagado;
    });
    ventas->pagar();
    const int folio = valor(QStringLiteral("select max(folio) from t_cuentas_enc")).toInt();
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
    // The payment row holds method 1, 50 tendered, and 20 in importe_mn, the share applied to the
    // 20.00 sale.
    EXPECT_EQ(valor(QStringLiteral("select id_fp || ':' || cast(importe as integer) || ':' || cast(importe_mn as integer) "
                                   "from t_cuentas_fp where folio = :f"),
                    {{"f", folio}})
                  .toString(),
              QStringLiteral("1:50:20"));
}

TEST_F(VentasTest, LoadingAFolioThatIsNotPendingIsRefused)
{
    // Three folios are refused in turn: one already paid, the same one once marked "X", and one
    // that does not exist; the screen never takes a sale.
    const int pagada = ventaPagada();
    preguntas->guion().respondeTexto(QString::number(pagada));
    ventas->pagar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("El folio %1 no está pendiente de pagar!").arg(pagada));
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'X' where folio = :f"), {{"f", pagada}});
    preguntas->guion().respondeTexto(QString::number(pagada));
    ventas->pagar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("El folio tiene estatus \"Cancelado\"!"));
    preguntas->guion().respondeTexto(QStringLiteral("777"));
    ventas->pagar();
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró el folio 777Favor de verificar!"));
    EXPECT_FALSE(ventas->enVenta());
}

TEST_F(VentasTest, ACancelledPaymentDialogStoresNothingAndKeepsTheFolio)
{
    teclea(*ventas, QStringLiteral("2001"));
    // With no scripted answer the dialog closes unanswered, which the fake dialogs count in
    // sinRespuesta.
    ventas->pagar(); // no scripted answer: the dialog is closed
    EXPECT_EQ(caja->dialogos.sinRespuesta, 1);
    // The folio is already reserved on screen, yet no header is stored and the abort is logged.
    const int folio = ventas->folio();
    EXPECT_GT(folio, 0);
    EXPECT_TRUE(ventas->enVenta());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where id_sucursal = 1")).toInt(), 0);
    EXPECT_TRUE(bitacora().contains(QStringLiteral("se abortó la operación de pago - ok")));
    // The second payment stores the sale under the same folio it was given the first time.
    caja->dialogos.respondePago(pagaCon({{1, 20}}));
    ventas->pagar();
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("C"));
}

TEST_F(VentasTest, ABadCreditTermRefusesThePaymentAndLeavesTheSaleOnScreen)
{
    // The credit term parameter is given a non-numeric value, so the credit payment below cannot
    // work out a due date.
    parametro(0, QStringLiteral("TIEMPO_PAGO_CXC"), QStringLiteral("treinta"));
    ventas->fijaCliente(1, QStringLiteral("JUAN PÉREZ"));
    teclea(*ventas, QStringLiteral("2001"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    caja->dialogos.respondePago(pagaCon({{4, 20}}));
    // protege returns false because pay ended in an error; the sale stays on screen and no check,
    // receivable or used credit is stored.
    EXPECT_FALSE(protege(*preguntas, [&] { ventas->pagar(); }));
    EXPECT_TRUE(ventas->enVenta());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where id_sucursal = 1")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_cxc")).toInt(), 0);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select credito_utilizado from t_clientes where id_cliente = 1")).toDouble(), 0.0);
    sinTransacciones(*dm);
}

// The day was cut on another terminal (committed, or held uncommitted while
// the sale waits for it): the sale is refused in its own transaction, told
// and logged, stays on screen, and nothing of it is stored.
TEST_F(VentasTest, ASaleOnADayCutMeanwhileIsRefusedToldAndLoggedAndStaysOnScreen)
{
    auto otra = segundaCaja();
    // Two rounds: the other terminal's cut is committed before paying, or committed by a thread
    // 500 ms after paying starts, while this sale waits on it.
    for (const bool retenida : {false, true}) {
        SCOPED_TRACE(retenida ? "cut held uncommitted" : "cut committed");
        // The branch's cut markers are reset so each round starts on an open day.
        ejecuta(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1"));
        ventas->codigoTexto = QStringLiteral("1");
        ventas->teclaCantidad();
        teclea(*ventas, QStringLiteral("2001"));
        caja->dialogos.respondePago(pagaCon({{1, 20}}));
        fb::Transaction &corte = otra->dm->trCaptura;
        // The cut runs in the second terminal's own capture transaction, apart from the sale's
        // connection.
        corte.start();
        fb::exec(corte, QStringLiteral("execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)"),
                 {{"f", dm->fechaOperacion.date()}});
        std::thread confirma;
        if (retenida)
            confirma = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                corte.commit();
            });
        else
            corte.commit();
        // Only log entries added from here on are searched, so the first round's entries cannot
        // satisfy the second round.
        const int antes = bitacora().size();
        const bool sinError = protege(*preguntas, [&] { ventas->pagar(); });
        // The thread is joined before the checks so the cut is committed in both rounds.
        if (confirma.joinable())
            confirma.join();
        EXPECT_FALSE(sinError);
        // The refusal names the operating date in dd/MM/yyyy and branch 1; the same text goes to
        // the log with " - error".
        const QString motivo = QStringLiteral("El día %1 de la sucursal 1 ya se cerró con el corte de caja, la venta "
                                              "no se registró!")
                                   .arg(dm->fechaOperacion.date().toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_TRUE(mensajes().last().contains(motivo)) << mensajes().last().toStdString();
        EXPECT_TRUE(bitacora().mid(antes).contains(QStringLiteral("venta no guardada: ") + motivo +
                                                   QStringLiteral(" - error")))
            << bitacora().mid(antes).join(u'|').toStdString();
        EXPECT_TRUE(ventas->enVenta());
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where id_sucursal = 1")).toInt(), 0);
        sinTransacciones(*dm);
    }
}

TEST_F(VentasTest, EscapeCancelsASavedSaleWith1108)
{
    const int folio = ventaGuardada();
    preguntas->guion().respondeTexto(QString::number(folio));
    ventas->pagar();
    ASSERT_TRUE(ventas->enVenta());
    // Deleting a line of a loaded saved sale only tells the cashier to use Esc to cancel the
    // ticket.
    ventas->eliminaLinea(0);
    EXPECT_EQ(mensajes().last(), QStringLiteral("Si desea cancelar el ticket, pulse la tecla [Esc]"));
    preguntas->guion().respondeMensaje(respuesta::kSi);
    // Esc with the scripted yes cancels the whole check: header and lines go to "X" and the
    // cancellation authorisation is logged.
    ventas->escape();
    EXPECT_EQ(enc(folio, QStringLiteral("estado_actual")).toString(), QStringLiteral("X"));
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 1); // nothing printed
    EXPECT_EQ(valor(QStringLiteral("select list(estado_actual) from t_cuentas_det where folio = :f"), {{"f", folio}})
                  .toString(),
              QStringLiteral("X"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("con autorización para cancelar cuentas - ok")));
    EXPECT_FALSE(ventas->enVenta());
}

TEST_F(VentasTest, ARePrintCountsFirstSoItsTicketShowsTheNewCount)
{
    const int folio = ventaPagada();
    const int impresos = tickets().size();
    // An unknown folio prints nothing and logs no re-print.
    preguntas->guion().respondeTexto(QStringLiteral("555"));
    ventas->reimprimeTicket();
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró el folio 555Favor de verificar!"));
    EXPECT_FALSE(bitacora().contains(QStringLiteral("re-impresión de la cuenta - ok")));

    preguntas->guion().respondeTexto(QString::number(folio));
    ventas->reimprimeTicket();
    // One more ticket is printed, and the count is raised before printing, so the new ticket
    // already shows 2.
    ASSERT_EQ(tickets().size(), impresos + 1);
    EXPECT_EQ(enc(folio, QStringLiteral("veces_impresa")).toInt(), 2);
    EXPECT_TRUE(tickets().last().contains("Num.Impresion: 2")) << tickets().last().toStdString();
    EXPECT_TRUE(bitacora().contains(QStringLiteral("re-impresión de la cuenta - ok")));
    sinTransacciones(*dm);
}

TEST_F(VentasTest, ReturnsRePrintsAndUpdatesWaitWhileASaleIsOnScreen)
{
    teclea(*ventas, QStringLiteral("2001"));
    // Each of these is refused while a line is on screen, answering Nada with exactly one message
    // and never entering return mode.
    const std::vector<std::function<Ventas::Resultado()>> acciones{
        [&] { return ventas->devolucion(); }, [&] { return ventas->reimprimeTicket(); },
        [&] { return ventas->actualizar(); }};
    for (const auto &accion : acciones) {
        const int antes = mensajes().size();
        EXPECT_EQ(accion(), Ventas::Resultado::Nada);
        EXPECT_EQ(mensajes().size(), antes + 1);
        EXPECT_FALSE(ventas->modoDevolucion());
    }
    // The sale on screen keeps its one line through all three refusals.
    EXPECT_EQ(ventas->lineas().size(), 1u);
    // The exchange itself knows: no item download starts under a sale.
    EXPECT_FALSE(caja->intercambio->motivoNoActualiza().isEmpty());
    // Once the sales screen is gone, the exchange has no reason left to hold back an item
    // download.
    caja->ventas.reset();
    ventas = nullptr;
    EXPECT_TRUE(caja->intercambio->motivoNoActualiza().isEmpty());
}

TEST_F(VentasTest, F6AsksFor1401LikeTheLogo)
{
    // Without the cashier-functions process, closing the supervisor prompt refuses F6 with 1401,
    // logs it, and opens no screen.
    permiso(kCajero.perfil, proceso::kFuncionesCajero, false);
    preguntas->cierraAutoriza();
    ventas->opciones();
    EXPECT_EQ(mensajes().last(), QStringLiteral("1401 - Acceso denegado!"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("1401-sin acceso para opciones de cajero - error")));
    EXPECT_TRUE(marco->pantallas.empty());

    // The administrator's credentials open the cashier functions screen once.
    preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
    ventas->opciones();
    ASSERT_EQ(marco->pantallas.size(), 1u);
    EXPECT_EQ(marco->pantallas.front(), pantalla::kFuncionesCaja);

    // Never with a sale on screen.
    marco->pantallas.clear();
    // With a line on screen, F6 opens nothing even though the administrator authorised it before.
    teclea(*ventas, QStringLiteral("2001"));
    ventas->opciones();
    EXPECT_TRUE(marco->pantallas.empty());
}

} // namespace vendaro
