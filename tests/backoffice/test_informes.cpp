// The sales-history reports: every report's totals over a small known set
// of closed days, "Todas" over two branches, the payment summary, the group
// filter, the selection rules of the window's logic, a refused code, and
// closing without touching the shared connection.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/reports/Informes.h"
#include "platform/Clock.h"

namespace vendaroad {
namespace {

// kDia is both ends of every range built by rango: the one closed day in the history that SetUp
// loads.
const QDate kDia = kDiaHistoria;

plat::Moneda pesos(double v)
{
    // This shorthand lets the expected figures be written as plain numbers and compared against
    // Moneda sums exactly.
    return plat::Moneda::desdeDouble(v);
}

class InformesTest : public BackOffice {
protected:
    void SetUp() override
    {
        BackOffice::SetUp();
        // The fixed time shows up in the results: desde defaults to 10/03/2026, and the report id
        // ends "10/mar/26 05:05 pm".
        plat::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(17, 5)));
        cargaHistoria();
    }
    void TearDown() override
    {
        // The clock is reset before the base TearDown, so no later test sees the fixed time.
        plat::Clock::set({});
        BackOffice::TearDown();
    }

    // These are branches ini through fin over the single day kDia. rango(1, 1) covers branch 1
    // only, and rango(1, 2) covers both branches.
    Rango rango(int ini, int fin) const { return {ini, fin, kDia, kDia}; }
};

// Each case gives a report variant, the column it sums, the expected peso sum and the expected
// number of rows.
struct CasoTotal {
    Variante variante;
    const char *columna;
    double esperado;
    std::size_t filas;
};

TEST_F(InformesTest, EveryReportSumsTheKnownDayOfOneBranch)
{
    ServicioInformes s(*dm);
    const CasoTotal casos[] = {
        {Variante::Ingresos, "total", 300, 1},
        {Variante::Ingresos, "desctos", 10, 1},
        {Variante::Ingresos, "propinas", 20, 1},
        {Variante::Ingresos, "subtot", 250, 1},
        {Variante::Ingresos, "imptos", 40, 1},
        {Variante::CtasDia, "total", 300, 4}, // the cancelled check has no payment line 1
        {Variante::CtasDia, "descto", 10, 4},
        {Variante::CtasDia, "propina", 20, 4},
        {Variante::CtasDia, "importe", 310, 4},
        {Variante::CtasDet, "importe", 300, 4},
        {Variante::VtasMese, "subtotal", 300, 2},
        {Variante::VtasMese, "descuentos", 10, 2},
        {Variante::VtasMese, "cargos", 0, 2},
        {Variante::VtasMese, "propina", 20, 2},
        {Variante::CtasCancel, "total", 50, 1},
        {Variante::MovCaja, "entradas", 500, 2},
        {Variante::MovCaja, "salidas", -100, 2},
        {Variante::CtasCte, "total", 90, 1},
        {Variante::CtasCteFP, "total", 90, 1},
        {Variante::ProdVend, "importe", 300, 4},
        {Variante::ProdVend, "util", 80 + 26 + 68 - 12, 4}, // the courtesy loses its cost
        {Variante::ProdMese, "importe", 300, 4},
        {Variante::ProdArea, "importe", 300, 4},
        {Variante::ProdMeseG, "importe", 300, 4},
    };
    for (const CasoTotal &c : casos) {
        SCOPED_TRACE(std::string(c.columna) + " of variant " + std::to_string(int(c.variante)));
        // A fresh Consulta for each case, so no option set for one case carries into the next.
        Consulta q;
        q.variante = c.variante;
        q.rango = rango(1, 1);
        // filas returns an empty optional when the read does not complete, as
        // ALongReportCanBeStopped shows when it is stopped.
        const std::optional<Filas> f = s.filas(q);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->size(), c.filas);
        EXPECT_EQ(f->suma(QString::fromLatin1(c.columna)), pesos(c.esperado));
    }
    // The reads ran inside trInformes. The service is expected to end that transaction after each
    // read.
    EXPECT_FALSE(dm->trInformes.active());
}

TEST_F(InformesTest, QuantityReportsCountTheLinesOfTheDay)
{
    ServicioInformes s(*dm);
    const struct {
        Variante variante;
        const char *columna;
        qint64 esperado;
    } casos[] = {
        {Variante::ProdVend, "cantidad", 6},
        {Variante::ProdCort, "cantidad", 1},
        {Variante::ProdCancel, "cantidad_cancelada", 1},
        {Variante::VtasMese, "cuentas", 2},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.columna);
        Consulta q;
        q.variante = c.variante;
        q.rango = rango(1, 1);
        const auto f = s.filas(q);
        ASSERT_TRUE(f);
        // Quantities are compared as whole Cantidad values: 6 products sold, 1 courtesy, 1
        // cancelled and 2 checks.
        EXPECT_EQ(f->sumaCantidad(QString::fromLatin1(c.columna)), plat::Cantidad::entera(c.esperado));
    }
}

TEST_F(InformesTest, TheCashierReportSplitsSalesAndShowsCancelledChecksWithoutAmounts)
{
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::Cajeros;
    q.rango = rango(1, 1);
    q.desglosaImptos = true;
    const auto f = s.filas(q);
    ASSERT_TRUE(f);
    ASSERT_EQ(f->size(), 4u); // two payments, one, and the cancelled check's own row
    // totalesPorCuenta is expected to take each column once per check, not once per row. Summing
    // the rows instead would count a check paid two ways twice.
    const Totales t = totalesPorCuenta(*f, {QStringLiteral("s_alim"), QStringLiteral("s_bebi"),
                                            QStringLiteral("s_otro"), QStringLiteral("s_desctos"),
                                            QStringLiteral("s_imptos"), QStringLiteral("s_total"),
                                            QStringLiteral("s_propina"), QStringLiteral("s_comensales")});
    EXPECT_EQ(t.at(QStringLiteral("s_alim")), pesos(250));
    EXPECT_EQ(t.at(QStringLiteral("s_bebi")), pesos(50));
    EXPECT_EQ(t.at(QStringLiteral("s_otro")), pesos(0));
    EXPECT_EQ(t.at(QStringLiteral("s_desctos")), pesos(10));
    EXPECT_EQ(t.at(QStringLiteral("s_imptos")), pesos(40));
    EXPECT_EQ(t.at(QStringLiteral("s_total")), pesos(290));
    EXPECT_EQ(t.at(QStringLiteral("s_propina")), pesos(20));
    // Two diners on each check: the cancelled check's count none, as in the cut.
    EXPECT_EQ(t.at(QStringLiteral("s_comensales")), pesos(4));
    // Summed over all four rows, s_importe gives 310, against the per-check s_total of 290.
    EXPECT_EQ(f->suma(QStringLiteral("s_importe")), pesos(310));
    q.desglosaImptos = false;
    EXPECT_EQ(s.filas(q)->suma(QStringLiteral("s_imptos")), pesos(0));
}

TEST_F(InformesTest, ThePaymentLinesOfTheChecksReportAreThePesosApplied)
{
    // Check 2 (90.00) paid with 100.00 cash handed over: 10.00 went back as
    // change. Its line, the cashier's total and the summary say 90.00.
    ejecuta(QStringLiteral("update t_cuentas_fp_h set importe = 100 where id_sucursal = 1 and folio = 2"));
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::CtasDia;
    q.rango = rango(1, 1);
    const auto f = s.filas(q);
    ASSERT_TRUE(f);
    plat::Moneda cheque2;
    // Every row of folio 2 is summed, so the check's payment total is 90 and not the 100 handed
    // over.
    for (std::size_t i = 0; i < f->size(); ++i)
        if (f->valor(i, QStringLiteral("folio")).toInt() == 2)
            cheque2 += f->moneda(i, QStringLiteral("importe"));
    EXPECT_EQ(cheque2, pesos(90));
    EXPECT_EQ(f->suma(QStringLiteral("importe")), pesos(310));
    plat::Moneda resumen;
    // The payment summary's lines together are expected to equal the report's importe column, 310.
    for (const SumaFormaPago &fp : s.sumasFormasPago(q.rango))
        resumen += fp.importe;
    EXPECT_EQ(f->suma(QStringLiteral("importe")), resumen);
}

TEST_F(InformesTest, CustomerReportsCarryTheProductsAndPaymentsOfTheCheck)
{
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::CtasCte;
    q.rango = rango(1, 1);
    const auto f = s.filas(q);
    ASSERT_EQ(f->size(), 1u);
    // The check's products are expected joined into one text, each with its quantity.
    EXPECT_EQ(f->texto(0, QStringLiteral("productos")), QStringLiteral("1 ENCHILADAS VERDES, 1 FLAN NAPOLITANO"));
    EXPECT_EQ(f->texto(0, QStringLiteral("domicilio")), QStringLiteral("CALLE REFORMA 45 REFORMA"));
    q.variante = Variante::CtasCteFP;
    EXPECT_EQ(s.filas(q)->texto(0, QStringLiteral("forma_pago")), QStringLiteral("EFECTIVO"));
}

TEST_F(InformesTest, TheDetailReportReadsTheOptionsOfTheRangeAtOnce)
{
    ServicioInformes s(*dm);
    const auto op = s.opciones(rango(1, 1));
    ASSERT_TRUE(op);
    ASSERT_EQ(op->size(), 1u);
    // One line of the range has options, and its key maps to the list of option texts.
    EXPECT_EQ(op->at(LlaveLinea(1, 1, 100, 1)), QStringList{QStringLiteral("SIN CEBOLLA")});
}

TEST_F(InformesTest, TodasCoversEveryBranchAndCountsEachBranchsFolioApart)
{
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::VtasMese;
    // Both branches, one day.
    q.rango = rango(1, 2);
    auto f = s.filas(q);
    ASSERT_EQ(f->size(), 2u);
    // LUIS served folio 1 in both branches: two checks, not one.
    EXPECT_EQ(f->texto(0, QStringLiteral("mesero")), QStringLiteral("LUIS"));
    // The same folio in two branches is counted as two checks.
    EXPECT_EQ(f->entero(0, QStringLiteral("cuentas")), 2);
    EXPECT_EQ(f->suma(QStringLiteral("subtotal")), pesos(380));

    // Cash movements of both branches.
    q.variante = Variante::MovCaja;
    f = s.filas(q);
    EXPECT_EQ(f->size(), 3u);
    EXPECT_EQ(f->suma(QStringLiteral("entradas")), pesos(530));

    // Checks are told apart by (branch, folio).
    q.variante = Variante::CtasDia;
    f = s.filas(q);
    const Totales t = totalesPorCuenta(*f, {QStringLiteral("total")});
    EXPECT_EQ(t.at(QStringLiteral("total")), pesos(380));
    // cuentasDistintas counts (branch, folio) pairs, giving four distinct checks.
    EXPECT_EQ(cuentasDistintas(*f), 4);
}

TEST_F(InformesTest, ThePaymentSummaryTakesTheTipsOfTheSelectedBranchesOffCash)
{
    dm->tipoInforme = 1;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    inf.marcaTodas(true);
    // Listo is expected since a date and "Todas" are both given on this page.
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    // Cash 120 + 90 + 80 less the tips 20 + 5 of both branches; card 100.
    const QString esperado = QStringLiteral("EFECTIVO $").rightJustified(50) + QStringLiteral("265.00\n").rightJustified(25) +
                             QStringLiteral("TARJETA DE CRÉDITO O DÉBITO $").rightJustified(50) +
                             QStringLiteral("100.00\n").rightJustified(25);
    EXPECT_EQ(inf.informe.resumFp, esperado);
    // The range text uses the day's date twice, since hasta follows desde on this page.
    EXPECT_EQ(inf.informe.fecha, QStringLiteral("02/mar/26 al 02/mar/26"));
    EXPECT_EQ(inf.informe.ident, QStringLiteral("\"Vendaro\" - histCtasFP.prt 10/mar/26 05:05 pm"));
}

TEST_F(InformesTest, TheIncomeSummaryEndsWithItsTotal)
{
    dm->tipoInforme = 0;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    inf.eligeIngre(1);
    inf.mostrarPropinas = false;
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    EXPECT_TRUE(inf.informe.resumFp.endsWith(QStringLiteral("Total formas de pago $").rightJustified(50) +
                                             QStringLiteral("290.00\n").rightJustified(25)));
    // The file name carries the option chosen with eligeIngre(1).
    EXPECT_EQ(inf.informe.archivo, QStringLiteral("resumIngresos1.prt"));
}

TEST_F(InformesTest, TheIncomeReportCountsEachCheckOnceWhateverMethodsPaidIt)
{
    // Turn 2: a check paid first by card, then cash; a check of total 0 at
    // rate 0 with a payment; a check without payments.
    const QString enc = QStringLiteral(
        "insert into t_cuentas_enc_h (id_sucursal, folio, fecha, turno, total, propina, porcent_descto, porcent_cargo, "
        "impuestos, estado_actual) values (1, :f, :d, 2, :t, :p, 0, 0, :i, 'C')");
    // Folio 4 totals 60 with a 6 tip and is paid 40 by card and 26 cash, which is the full 66.
    ejecuta(enc, {{"f", 4}, {"d", kDia}, {"t", 60.0}, {"p", 6.0}, {"i", 16.0}});
    ejecuta(enc, {{"f", 5}, {"d", kDia}, {"t", 0.0}, {"p", 0.0}, {"i", 0.0}});
    ejecuta(enc, {{"f", 6}, {"d", kDia}, {"t", 70.0}, {"p", 0.0}, {"i", 16.0}});
    const QString fp = QStringLiteral("insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, "
                                      "tipo_cambio, importe_mn) values (1, :f, :p, :fp, :i, 1, :i)");
    ejecuta(fp, {{"f", 4}, {"p", 1}, {"fp", 2}, {"i", 40.0}});
    ejecuta(fp, {{"f", 4}, {"p", 2}, {"fp", 1}, {"i", 26.0}});
    ejecuta(fp, {{"f", 5}, {"p", 1}, {"fp", 1}, {"i", 10.0}});

    ServicioInformes s(*dm);
    const std::optional<Ingresos> ing = s.ingresos(rango(1, 1));
    ASSERT_TRUE(ing);
    // Turn 2 is expected to give two rows: folio 5 with impuestos 0, and folio 4 with impuestos
    // 16, counted once at 60 despite its two payments. Folio 6, with no payments, adds nothing.
    const struct {
        int turno;
        double impuestos, total, propinas;
    } esperadas[] = {{1, 16, 300, 20}, {2, 0, 0, 0}, {2, 16, 60, 6}};
    ASSERT_EQ(ing->filas.size(), std::size(esperadas));
    for (std::size_t i = 0; i < std::size(esperadas); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ing->filas.entero(i, QStringLiteral("turno")), esperadas[i].turno);
        EXPECT_EQ(ing->filas.valor(i, QStringLiteral("impuestos")).toDouble(), esperadas[i].impuestos);
        EXPECT_EQ(ing->filas.moneda(i, QStringLiteral("total")), pesos(esperadas[i].total));
        EXPECT_EQ(ing->filas.moneda(i, QStringLiteral("propinas")), pesos(esperadas[i].propinas));
    }
    // The summary counts the payments of the checks with a total, as its own
    // query does: cash 120 + 90 + 26, card 100 + 40.
    const std::vector<SumaFormaPago> propia = s.sumasFormasPago(rango(1, 1));
    ASSERT_EQ(ing->formas.size(), 2u);
    ASSERT_EQ(propia.size(), 2u);
    // The income result's payment list has to match sumasFormasPago element by element, in the
    // same order.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(ing->formas[i].idFp, propia[i].idFp);
        EXPECT_EQ(ing->formas[i].descripcion, propia[i].descripcion);
        EXPECT_EQ(ing->formas[i].importe, propia[i].importe);
    }
    EXPECT_EQ(ing->formas[0].importe, pesos(236));
    EXPECT_EQ(ing->formas[1].importe, pesos(140));
    // Like filas, ingresos is expected to end trInformes once it has read.
    EXPECT_FALSE(dm->trInformes.active());
}

TEST_F(InformesTest, TheBestSellersListAProductOncePerPriceAndCostAndAMissingCostReadsZero)
{
    // Tacos at 75.00 on check 2 as well: once with the cost of check 1's
    // tacos (35.00), once from older history without a cost, once at 0.
    const QString det = QStringLiteral(
        "insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
        "costo, estado_actual) values (2, 1, 101, :p, 5, 1, 75, 75, :costo, 'P')");
    // These add three taco lines on check 2 at 75: one costing 35, one with a null cost and one
    // costing 0.
    ejecuta(det, {{"p", 3}, {"costo", 35.0}});
    ejecuta(det, {{"p", 4}, {"costo", QVariant()}});
    ejecuta(det, {{"p", 5}, {"costo", 0.0}});
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::ProdVend;
    q.rango = rango(1, 1);
    const auto f = s.filas(q);
    ASSERT_TRUE(f);
    std::vector<std::pair<plat::Moneda, plat::Cantidad>> tacos; // cost, quantity
    for (std::size_t i = 0; i < f->size(); ++i)
        if (f->entero(i, QStringLiteral("id_producto")) == 5) {
            tacos.emplace_back(f->moneda(i, QStringLiteral("costo")), f->cantidad(i, QStringLiteral("cantidad")));
            // A null cost and a 0 cost end up in the same zero-cost row of quantity 2, so its
            // profit is 2 × 75 = 150.
            if (f->moneda(i, QStringLiteral("costo")) == plat::Moneda())
                EXPECT_EQ(f->moneda(i, QStringLiteral("util")), pesos(150));
        }
    // Sorting the (cost, quantity) pairs makes the comparison independent of row order.
    std::sort(tacos.begin(), tacos.end());
    // The 35 row has quantity 3: check 1's tacos plus the one added here, so check 1 contributed
    // 2.
    const decltype(tacos) esperados = {{pesos(0), plat::Cantidad::entera(2)}, {pesos(35), plat::Cantidad::entera(3)}};
    EXPECT_EQ(tacos, esperados);
}

TEST_F(InformesTest, ASubGroupFiltersByTheProductsGroupAndATopGroupByItsParent)
{
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    const struct {
        int grupo;
        double importe;
        std::size_t filas;
    } casos[] = {{11, 250, 2}, {1, 250, 3}, {2, 50, 1}, {12, 0, 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.grupo);
        inf.eligeGrupo(c.grupo);
        ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
        EXPECT_EQ(inf.informe.filas.size(), c.filas);
        EXPECT_EQ(inf.informe.filas.suma(QStringLiteral("importe")), pesos(c.importe));
    }
}

TEST_F(InformesTest, TheSelectionIsCheckedInItsOrder)
{
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.eligeSucursal(std::nullopt);
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Falta);
    inf.eligeSucursal(1);
    inf.cambiaDesde(QDate());
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Falta);
    inf.cambiaDesde(kDia);
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Falta); // no group and "Todos" unchecked
    // Option 3 needs no group, so the earlier group refusal no longer applies.
    inf.eligeProd(3); // courtesies take no group
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    inf.eligeProd(-1);
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Falta);
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("Debe seleccionar la sucursal de consulta!"),
                                            QStringLiteral("Debe seleccionar las fechas de consulta!"),
                                            QStringLiteral("Debe seleccionar el grupo de productos para la consulta!"),
                                            QStringLiteral("No ha seleccionado un informe para mostrar!")}));
}

TEST_F(InformesTest, ARefusedCodeShowsNothingElse)
{
    // After firma(2), code 6102 (report type 1, option 1, as in the codes table below) is refused.
    firma(2);
    dm->tipoInforme = 1;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.eligeCtas(1);
    inf.eligeSucursal(std::nullopt); // the refusal comes before the selection checks
    EXPECT_EQ(inf.verInforme(), Informes::Resultado::Negado);
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados.front().texto, QStringLiteral("6102 - Acceso denegado...!"));
    EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Error"));
}

TEST_F(InformesTest, EachReportTakesTheCodeOfItsOption)
{
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    // The row index is the report type and the position is the option. Codes repeat: options 0, 5
    // and 6 of type 1 all take 6101.
    const std::vector<std::vector<int>> codigos = {{6001, 6002},
                                                   {6101, 6102, 6103, 6104, 6105, 6101, 6101},
                                                   {6201, 6202, 6205, 6203, 6204, 6202}};
    for (int t = 0; t < 3; ++t)
        for (int o = 0; o < int(codigos[t].size()); ++o) {
            // The trace encodes type and option as two digits: 12 means type 1, option 2.
            SCOPED_TRACE(t * 10 + o);
            inf.tipo = t;
            (t == 0 ? inf.opcionIngre : t == 1 ? inf.opcionCtas : inf.opcionProd) = o;
            EXPECT_EQ(inf.codigo(), codigos[t][o]);
        }
}

TEST_F(InformesTest, HastaFollowsDesdeAndTheIncomePageCoversOneBranch)
{
    dm->tipoInforme = 0;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    EXPECT_EQ(inf.titulo, QStringLiteral("Informes de ingresos diarios"));
    EXPECT_FALSE(inf.hastaHabilitada);
    EXPECT_FALSE(inf.todasHabilitada);
    // The default desde is today as fixed in SetUp.
    EXPECT_EQ(inf.desde, QDate(2026, 3, 10));
    inf.eligeIngre(1);
    EXPECT_TRUE(inf.hastaHabilitada);
    inf.cambiaDesde(kDia);
    EXPECT_EQ(inf.hasta, kDia);
    // A hasta three days later is set while option 1 is chosen. Going back to option 0 is expected
    // to reset it to desde.
    inf.cambiaHasta(kDia.addDays(3));
    inf.eligeIngre(0);
    EXPECT_EQ(inf.hasta, kDia);
    EXPECT_FALSE(inf.hastaHabilitada);
    inf.marcaTodas(true); // disabled on this page: still one branch
    EXPECT_EQ(inf.rango().sucFin, 1);
}

// Picking a group is expected to clear only "all groups", and picking a branch only "Todas".
TEST_F(InformesTest, EachLookUpUnchecksOnlyItsOwnBox)
{
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.marcaTodas(true);
    inf.marcaGposTodos(true);
    inf.eligeGrupo(11);
    EXPECT_TRUE(inf.todas);
    EXPECT_FALSE(inf.gposTodos);
    inf.marcaGposTodos(true);
    inf.eligeSucursal(1);
    EXPECT_FALSE(inf.todas);
    EXPECT_TRUE(inf.gposTodos);
}

TEST_F(InformesTest, CourtesiesAndCancellationsTakeNoGroup)
{
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    // Of options 0 to 5, only 3 and 4 disable the group. The title then gains "(No Disponible)",
    // and the two trailing spaces are part of the expected text.
    for (int o = 0; o < 6; ++o) {
        SCOPED_TRACE(o);
        inf.eligeProd(o);
        const bool sin = o == 3 || o == 4;
        EXPECT_EQ(inf.grupoHabilitado, !sin);
        EXPECT_EQ(inf.tituloGrupo, sin ? QStringLiteral("Grupo de productos (No Disponible)  ")
                                       : QStringLiteral("Grupo de productos  "));
    }
}

TEST_F(InformesTest, ClosingCommitsOnlyItsOwnTransaction)
{
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    // Both transactions are started, so the test can show that cierra ends only trInformes.
    dm->trInformes.start();
    dm->trMovimientos.start();
    inf.cierra();
    EXPECT_FALSE(dm->trInformes.active());
    EXPECT_TRUE(dm->trMovimientos.active());
    EXPECT_TRUE(dm->dbBDD_VD.connected());
    // trMovimientos is rolled back so it does not stay open after the test.
    dm->trMovimientos.rollback();
}

TEST_F(InformesTest, ALongReportCanBeStopped)
{
    // Enough lines for the reader to report its progress.
    ejecuta(QStringLiteral(
        "insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe) "
        "select 2, 1, 500, a.i * 40 + b.i, 1, 1, 1, 1 from "
        "(with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 39) "
        " select i from n) a cross join "
        "(with recursive n (i) as (select 0 from rdb$database union all select i + 1 from n where i < 39) "
        " select i from n) b where a.i * 40 + b.i < 1200"));
    ServicioInformes s(*dm);
    Consulta q;
    q.variante = Variante::CtasDet;
    q.rango = rango(1, 1);
    qint64 visto = 0;
    // The callback is first called at 500 rows. Returning false stops the read, and filas gives an
    // empty optional.
    EXPECT_FALSE(s.filas(q, [&](qint64 n) { visto = n; return false; }));
    EXPECT_EQ(visto, 500);
    EXPECT_FALSE(dm->trInformes.active());
    // A callback that returns true lets the read finish: 1200 added lines plus the day's 4 gives
    // 1204.
    EXPECT_EQ(s.filas(q, [](qint64) { return true; })->size(), 1204u);
}

} // namespace
} // namespace vendaroad
