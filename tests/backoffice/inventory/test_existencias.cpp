// The inventory's checking side on a real database: the report procedures
// over a small known data set (rows and totals worked out by hand below),
// the physical count in both directions, the period closing, and the
// selection window's closing that must leave the shared connection alone.
#include "tests/backoffice/inventory/Inventario.h"

#include "backoffice/inventory/InvFisico.h"
#include "backoffice/inventory/data/ServicioRecetas.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "platform/Clock.h"

#include <set>

namespace vendaroad {
namespace {

// Parses a quantity from text, so the expectations read like the figures in the fixture's comment.
plat::Cantidad q(const char *t)
{
    return cant::desdeTexto(QString::fromLatin1(t));
}

// Dereferences the parsed amount without checking it, so only well-formed literals should be
// passed.
plat::Moneda pesos(const char *t)
{
    return *plat::Moneda::desdeTexto(QString::fromLatin1(t));
}

class ExistenciasTest : public Inventario {
protected:
    void SetUp() override
    {
        Inventario::SetUp();
        // The report service is created after the base fixture, and then the known inventory
        // replaces the seeded one.
        svcEx = std::make_unique<ServicioExistencias>(*cat);
        cargaExistencias();
    }
    void TearDown() override
    {
        // The report service is released before the base fixture tears down the service and
        // catalog it was built on.
        svcEx.reset();
        Inventario::TearDown();
    }

    std::unique_ptr<ServicioExistencias> svcEx;
};

TEST_F(ExistenciasTest, EveryFixedStatementIsPreparedAgainstTheSchema)
{
    // Each fixed statement is only prepared, never executed, inside a transaction that is rolled
    // back.
    fb::Transaction tr(db);
    for (const QString &sql : sentenciasExistencias() + sentenciasRecetas()) {
        SCOPED_TRACE(sql.toStdString());
        fb::Query q(tr, sql);
        EXPECT_NO_THROW(q.prepare());
    }
    tr.rollback();
}

TEST_F(ExistenciasTest, TheStockReportGivesTheRowsAndCostOfEachChoice)
{
    struct Caso {
        const char *nombre;
        int alm, gpo, art;
        std::vector<int> articulos; // in the report's order
        const char *costoTotal;
    };
    // Costs per case: everything 30 + 1000 + 15 = 1045; warehouse 1 gives 30 + 1000; group 31 has
    // only RES at 1000; article 501 is 30 in GENERAL plus 15 in COCINA = 45; warehouse 3 has no
    // rows.
    const Caso casos[] = {
        {"everything", 0, 0, 0, {501, 502, 501}, "1045"},
        {"one warehouse", 1, 0, 0, {501, 502}, "1030"},
        {"one group", 0, 31, 0, {502}, "1000"},
        {"one article", 0, 0, 501, {501, 501}, "45"},
        {"nothing there", 3, 0, 0, {}, "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto filas = svcEx->existencias(c.alm, c.gpo, c.art);
        std::vector<int> arts;
        plat::Moneda total;
        for (const FilaExistencia &f : filas) {
            arts.push_back(f.idArt);
            total += f.costoTotal;
        }
        EXPECT_EQ(arts, c.articulos);
        EXPECT_EQ(total, pesos(c.costoTotal));
    }
    const FilaExistencia f = svcEx->existencias(1, 0, 501).front();
    EXPECT_EQ(f.almacen, QStringLiteral("ALMACÉN GENERAL"));
    EXPECT_EQ(f.grupo, QStringLiteral("ABARROTES"));
    EXPECT_EQ(f.existIni, q("1000"));
    EXPECT_EQ(f.entradas, q("800"));
    EXPECT_EQ(f.salidas, q("300"));
    EXPECT_EQ(f.existencia, q("1500"));
    // 1500 portions / 1000 portions per kilogram = 1.5.
    EXPECT_EQ(f.unidades, q("1.5"));
    EXPECT_EQ(f.unidadPorcion, QStringLiteral("GRAMO"));
    EXPECT_EQ(f.unidadCompra, QStringLiteral("KILOGRAMO"));
    EXPECT_EQ(f.costoActual, pesos("0.02"));
    // The report must not leave its transaction open.
    EXPECT_FALSE(dm->trInformes.active());
}

TEST_F(ExistenciasTest, TheKardexListsSavedLinesOfTheDatesInEveryWarehouse)
{
    struct Caso {
        const char *nombre;
        int art;
        QDate desde, hasta;
        std::vector<int> movs;
        const char *imptos, *total;
    };
    // Taxes are worked out from the lines: 0.8 × 20 × 16 % = 2.56 and 0.3 × 20 × 16 % = 0.96,
    // together 3.52. Totals: 18.56 + 6.96 = 25.52. RES is at 0 %, so 2 × 20 = 40 with no tax. No
    // case returns movement 0.
    const Caso casos[] = {
        {"March, every article", 0, {2026, 3, 1}, {2026, 3, 31}, {9001, 9002}, "3.52", "25.52"},
        {"one day", 0, {2026, 3, 5}, {2026, 3, 5}, {9002}, "0.96", "6.96"},
        {"one article", 502, {2026, 3, 1}, {2026, 4, 30}, {9003}, "0", "40"},
        {"no dates with movements", 0, {2025, 1, 1}, {2025, 12, 31}, {}, "0", "0"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        std::vector<int> movs;
        plat::Moneda imptos, total;
        for (const FilaKardex &f : svcEx->kardex(0, c.art, c.desde, c.hasta)) {
            movs.push_back(f.mov);
            imptos += f.imptos;
            total += f.total;
        }
        EXPECT_EQ(movs, c.movs);
        EXPECT_EQ(imptos, pesos(c.imptos));
        EXPECT_EQ(total, pesos(c.total));
    }
    const auto filas = svcEx->kardex(0, 501, {2026, 3, 1}, {2026, 3, 31});
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].tipo, QStringLiteral("Entrada"));
    EXPECT_EQ(filas[1].tipo, QStringLiteral("Salida"));
    // The stock before and after, as stored on the exit line of 9002.
    EXPECT_EQ(filas[1].existIni, q("1.5"));
    EXPECT_EQ(filas[1].existNva, q("1.2"));
}

TEST_F(ExistenciasTest, TheKardexOfEveryArticleNamesEachLinesArticleAndWarehouseAsTheOneArticleKardexDoes)
{
    const auto todas = svcEx->kardex(0, 0, {2026, 1, 1}, {2026, 12, 31});
    ASSERT_GE(todas.size(), 3u);
    std::set<int> articulos;
    // Rows of the every-article kardex come in ascending article number, and each one names its
    // article and warehouse.
    for (std::size_t i = 0; i < todas.size(); ++i) {
        const FilaKardex &f = todas[i];
        SCOPED_TRACE(f.mov);
        if (i > 0) {
            EXPECT_LE(todas[i - 1].idArt, f.idArt) << "grouped by article number";
        }
        EXPECT_FALSE(f.articulo.isEmpty());
        EXPECT_FALSE(f.almacen.isEmpty());
        articulos.insert(f.idArt);
    }
    ASSERT_GE(articulos.size(), 2u);
    // For each article, its rows in the full kardex must match the one-article kardex in count,
    // order and fields.
    for (int art : articulos) {
        std::vector<FilaKardex> delArticulo;
        for (const FilaKardex &f : todas)
            if (f.idArt == art)
                delArticulo.push_back(f);
        const auto solo = svcEx->kardex(0, art, {2026, 1, 1}, {2026, 12, 31});
        ASSERT_EQ(solo.size(), delArticulo.size()) << art;
        for (std::size_t i = 0; i < solo.size(); ++i) {
            EXPECT_EQ(delArticulo[i].mov, solo[i].mov);
            EXPECT_EQ(delArticulo[i].articulo, solo[i].articulo);
            EXPECT_EQ(delArticulo[i].almacen, solo[i].almacen);
            EXPECT_EQ(delArticulo[i].tipo, solo[i].tipo);
            EXPECT_EQ(delArticulo[i].referencia, solo[i].referencia);
        }
    }
}

TEST_F(ExistenciasTest, ThePurchaseSuggestionListsStockAtOrBelowItsReorderLevel)
{
    // Only stock at or below its reorder level is listed. ARROZ qualifies in both warehouses (1500
    // ≤ 2000 and 500 ≤ 2000), while RES has 4000 against a level of 1000 and is left out.
    const auto filas = svcEx->reorden(0, 0, 0);
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0].idAlm, 1);
    EXPECT_EQ(filas[0].existencia, q("1.5"));
    EXPECT_EQ(filas[0].requerido, q("8.5")); // (10000 - 1500) / 1000
    EXPECT_EQ(filas[1].idAlm, 2);
    EXPECT_EQ(filas[1].requerido, q("9.5")); // (10000 - 500) / 1000
    EXPECT_EQ(filas[0].unidad, QStringLiteral("KILOGRAMO"));
    EXPECT_EQ(filas[0].unidadDesc, QStringLiteral("x 1000 GRAMO"));
}

TEST_F(ExistenciasTest, TheRecipeBookCostsPlainLinesAndKitShares)
{
    const auto filas = svcEx->recetas(0, 0);
    ASSERT_EQ(filas.size(), 2u); // kit lines are not recipes
    // 200 g x 0.02 + half a kit of (100 g x 0.25)
    for (const FilaReceta &f : filas) {
        EXPECT_EQ(f.idProd, 1);
        // 200 × 0.02 = 4, plus half of a kit costing 100 × 0.25 = 25, gives 16.50; every row
        // carries the whole product's cost.
        EXPECT_EQ(f.costo, pesos("16.50"));
    }
    EXPECT_EQ(filas[0].articulo, QStringLiteral("ARROZ"));
    EXPECT_EQ(filas[0].cant, q("200"));
    EXPECT_EQ(filas[0].unidad, QStringLiteral("GRAMO"));
    EXPECT_EQ(filas[1].articulo, QStringLiteral("SALSA"));
    EXPECT_EQ(filas[1].cant, q("2")); // half a kit of 4 portions
    EXPECT_EQ(filas[1].unidad, QStringLiteral("porciones"));
    // With a first argument of 2 there is no recipe to list.
    EXPECT_TRUE(svcEx->recetas(2, 0).empty());
}

TEST_F(ExistenciasTest, ACountMovesStockBothWaysInOneEntryAndOneExit)
{
    // The clock is fixed so the count's movements get a known date; it is reset at the end of the
    // test.
    plat::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(12, 0)));
    InformesInv sel(*svcEx, 2);
    sel.alMostrar();
    // For report kind 2 the all-warehouses choice is not offered, so a warehouse must be picked.
    EXPECT_FALSE(sel.almTodosActivo);
    sel.eligeAlmacen(1);
    ASSERT_EQ(sel.verInforme(), InformesInv::Resultado::Conteo);
    ASSERT_EQ(sel.conteo.size(), 2u); // ARROZ, RES; never the kit
    InvFisico conteo(*svcEx, 1, sel.nombreAlmacen, sel.conteo, QStringLiteral("ADMIN"));
    EXPECT_EQ(conteo.almacen(), QStringLiteral("ALMACÉN GENERAL"));
    conteo.fijaFisico(0, q("2"));    // ARROZ 1.5 -> 2: +0.5
    conteo.fijaFisico(1, q("3.75")); // RES 4 -> 3.75: -0.25
    // What the window shows after each step: the waiting title and the
    // disabled panel while posting, the window's own title back before the
    // closing message.
    QStringList titulos;
    // Records the title after each step, marked " [x]" while the panel is disabled.
    conteo.avance = [&] { titulos << conteo.titulo + (conteo.panelActivo ? QString() : QStringLiteral(" [x]")); };
    avisos.responde(comun::kSi);
    ASSERT_EQ(conteo.procesar(), InvFisico::Resultado::Aplicado) << avisos.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(titulos, (QStringList{QStringLiteral("Actualizando con el inventario físico, favor de esperar... [x]"),
                                    QStringLiteral("Actualizando con el inventario físico, favor de esperar... [x]"),
                                    QStringLiteral("Captura de inventario físico")}));
    conteo.avance = nullptr;
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("Se aplicarán los ajustes al inventario del sistema,Desea continuar?..."),
                                            QStringLiteral("Se ha realizado el ajuste de inventario físico con éxito!")}));
    // 2 kg and 3.75 kg, at 1000 portions per kilogram, give 2000 and 3750.
    EXPECT_DOUBLE_EQ(existencia(1, 501).toDouble(), 2000);
    EXPECT_DOUBLE_EQ(existencia(1, 502).toDouble(), 3750);
    ASSERT_NE(conteo.movEntrada, 0);
    ASSERT_NE(conteo.movSalida, 0);
    EXPECT_EQ(valor(QStringLiteral("select id_tipo_mov from t_mov_enc where mov = :m"), {{"m", conteo.movEntrada}}).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select id_tipo_mov from t_mov_enc where mov = :m"), {{"m", conteo.movSalida}}).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_enc where mov = :m"), {{"m", conteo.movSalida}}).toString(),
              QStringLiteral("Ajuste de inventario:ADMIN"));
    // The exit quantity is stored in units: 4 − 3.75 = 0.25.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select cant from t_mov_det where mov = :m"), {{"m", conteo.movSalida}}).toDouble(), 0.25);
    // Once posted, each row's adjustment is zero.
    for (const FilaConteo &f : conteo.filas())
        EXPECT_EQ(f.ajuste(), plat::Cantidad());
    // Applied again, nothing is left to post.
    avisos.responde(comun::kSi);
    // With every adjustment at zero, a second run posts no movement and leaves both ids at 0.
    ASSERT_EQ(conteo.procesar(), InvFisico::Resultado::Aplicado);
    EXPECT_EQ(conteo.movEntrada, 0);
    EXPECT_EQ(conteo.movSalida, 0);
    // Printing the count sheet needs 11402.
    EXPECT_TRUE(conteo.autorizaImpresion());
    // After signing in through firma(2), the same check fails and shows the denial.
    firma(2);
    avisos.mostrados.clear();
    EXPECT_FALSE(conteo.autorizaImpresion());
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("11402 - Acceso denegado...!")});
    conteo.salir();
    // Leaving the count window must not leave the catalog transaction open.
    EXPECT_FALSE(cat->trCatalogos.active());
    plat::Clock::set({});
}

TEST_F(ExistenciasTest, ACountStoppedByAnotherTerminalKeepsWhatItPostedAndPostsTheRestLater)
{
    // The filter is warehouse 1, with no group and no article.
    InvFisico conteo(*svcEx, 1, QStringLiteral("GENERAL"), svcEx->conteo(FiltroConteo{1, std::nullopt, std::nullopt}),
                     QStringLiteral("ADMIN"));
    ASSERT_EQ(conteo.filas().size(), 2u);
    conteo.fijaFisico(0, q("2"));    // ARROZ +0.5
    conteo.fijaFisico(1, q("3.75")); // RES -0.25
    // Another terminal holds the stock row of RES.
    fb::Transaction otro(db);
    // This no-op update holds RES's stock row in the uncommitted transaction "otro".
    fb::exec(otro, QStringLiteral("update t_existencias set existencia = existencia where id_alm = 1 and id_art = 502"));
    avisos.responde(comun::kSi);
    EXPECT_EQ(conteo.procesar(), InvFisico::Resultado::Error);
    ASSERT_EQ(avisos.textos().size(), 2);
    EXPECT_TRUE(avisos.textos()[1].startsWith(
        QStringLiteral("Error al realizar el ajuste de inventario físico, \rPor favor intente de nuevo!\rMensaje de error: ")));
    // Rolling back releases the row before the retry.
    otro.rollback();
    // The ARROZ entry was posted and stays at 2000, and its adjustment is cleared. RES stays at
    // 4000 and keeps its −0.25 for the next run, and the panel is enabled again.
    EXPECT_DOUBLE_EQ(existencia(1, 501).toDouble(), 2000);
    EXPECT_DOUBLE_EQ(existencia(1, 502).toDouble(), 4000);
    EXPECT_EQ(conteo.filas()[0].ajuste(), plat::Cantidad());
    EXPECT_EQ(conteo.filas()[1].ajuste(), q("-0.25"));
    EXPECT_TRUE(conteo.panelActivo);
    // Applied again, only the rest is posted.
    avisos.responde(comun::kSi);
    // Only the exit for RES is posted, so no entry movement is made.
    EXPECT_EQ(conteo.procesar(), InvFisico::Resultado::Aplicado);
    EXPECT_EQ(conteo.movEntrada, 0);
    EXPECT_NE(conteo.movSalida, 0);
    EXPECT_DOUBLE_EQ(existencia(1, 502).toDouble(), 3750);
    EXPECT_DOUBLE_EQ(existencia(1, 501).toDouble(), 2000);
}

TEST_F(ExistenciasTest, AFloatingResidueInACountIsNoAdjustment)
{
    InvFisico conteo(*svcEx, 1, QStringLiteral("GENERAL"),
                     svcEx->conteo(FiltroConteo{1, std::nullopt, 501}), QStringLiteral("ADMIN"));
    ASSERT_EQ(conteo.filas().size(), 1u);
    // A difference of 0.00004 counts as no adjustment, so processing writes no movement header.
    conteo.fijaFisico(0, cant::suma(conteo.filas()[0].existencia, q("0.00004")));
    EXPECT_EQ(conteo.filas()[0].ajuste(), plat::Cantidad());
    const int movs = valor(QStringLiteral("select count(*) from t_mov_enc")).toInt();
    avisos.responde(comun::kSi);
    EXPECT_EQ(conteo.procesar(), InvFisico::Resultado::Aplicado);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc")).toInt(), movs);
}

TEST_F(ExistenciasTest, TheCountFilterBindsAGroupNameWithAQuote)
{
    // A group whose name contains a quote, holding only BOLILLO.
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 35, 'PAN D''ORO', 3)"));
    ejecuta(QStringLiteral("insert into t_articulos values (504, 'BOLILLO', 35, 1, 1, 1, 2, 0, '504', 1, 0, 0, 0, 1, 1, 1)"));
    InformesInv sel(*svcEx, 2);
    sel.alMostrar();
    sel.eligeAlmacen(1);
    sel.eligeGrupo(35);
    ASSERT_EQ(sel.verInforme(), InformesInv::Resultado::Conteo);
    ASSERT_EQ(sel.conteo.size(), 1u);
    EXPECT_EQ(sel.conteo[0].idArt, 504);
    // The group name is kept as typed, quote included, and the count still finds its article.
    EXPECT_EQ(*sel.filtro.grupo, QStringLiteral("PAN D'ORO"));
    // Article 501 is not in group 35, so group and article together match nothing.
    sel.eligeArticulo(501);
    ASSERT_EQ(sel.verInforme(), InformesInv::Resultado::Conteo);
    EXPECT_TRUE(sel.conteo.empty());
}

TEST_F(ExistenciasTest, TheSelectionChecksComeInOrder)
{
    struct Caso {
        const char *nombre;
        int tipo;
        bool sinArticulo, sinAlmacen, sinGrupo, sinFechas;
        const char *mensaje;
    };
    // The checks run in a fixed order: article, then warehouse, then group. Kind 1, the kardex,
    // skips warehouse and group and asks for dates.
    const Caso casos[] = {
        {"article", 0, true, true, true, false, "No ha seleccionado artículo!"},
        {"warehouse", 0, false, true, true, false, "No ha seleccionado almacén!"},
        {"group", 0, false, false, true, false, "No ha seleccionado grupo de artículos!"},
        {"kardex ignores warehouse and group", 1, false, true, true, true, "Debe seleccionar las fechas de consulta!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.mostrados.clear();
        InformesInv sel(*svcEx, c.tipo);
        sel.alMostrar();
        sel.artTodos = !c.sinArticulo;
        sel.almTodos = !c.sinAlmacen;
        sel.grupoTodos = !c.sinGrupo;
        EXPECT_NE(sel.verInforme(), InformesInv::Resultado::Existencias);
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(c.mensaje)});
    }
    InformesInv k(*svcEx, 1);
    k.alMostrar();
    // Moving the start date past the end date carries the end date along with it.
    k.cambiaDesde({2026, 3, 1});
    EXPECT_EQ(k.hasta, QDate(2026, 3, 1));
}

TEST_F(ExistenciasTest, ClosingTheSelectionKeepsTheConnectionAndOtherTransactions)
{
    // Another window holds uncommitted work in trCatalogos.
    cat->iniciaCatalogos();
    fb::exec(cat->trCatalogos, QStringLiteral("update t_articulos set descripcion = 'ARROZ BLANCO' where id_articulo = 501"));
    InformesInv sel(*svcEx, 0);
    sel.alMostrar();
    ASSERT_EQ(sel.verInforme(), InformesInv::Resultado::Existencias);
    sel.cerrar();
    // Closing the selection leaves the connection up and the report transaction ended, but the
    // catalog work still pending.
    EXPECT_TRUE(dm->dbBDD_VD.connected());
    EXPECT_FALSE(dm->trInformes.active());
    ASSERT_TRUE(cat->trCatalogos.active());
    // The pending change is still there afterwards and becomes visible on the test's connection.
    cat->confirmaCatalogos(false);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_articulos where id_articulo = 501")).toString(),
              QStringLiteral("ARROZ BLANCO"));
}

TEST_F(ExistenciasTest, APeriodClosingCarriesStockAndRefusesASecondClosing)
{
    const Periodo antes = svc->periodo();
    int cerradas = 0;
    avisos.responde(comun::kSi);
    // The callback runs once for a closing that succeeds.
    ASSERT_EQ(cierraPeriodo(*svcEx, [&cerradas] { ++cerradas; }), ResultadoCierre::Cerrado);
    EXPECT_EQ(cerradas, 1);
    EXPECT_EQ(avisos.textos(),
              (QStringList{QStringLiteral("El periodo actual de trabajo en almacén es: \"%1\"\rDesea realizar el cierre de este periodo?")
                               .arg(nombreMes(antes.periodo)),
                           QStringLiteral("El cierre de periodo se ha realizado correctamente!")}));
    const Periodo despues = svc->periodo();
    // Period 12 wraps around to 1.
    EXPECT_EQ(despues.periodo, antes.periodo == 12 ? 1 : antes.periodo + 1);
    EXPECT_DOUBLE_EQ(existencia(1, 501).toDouble(), 1500);
    // The closing stock becomes the new starting stock, and the period's entries start again at 0.
    EXPECT_DOUBLE_EQ(existencia(1, 501, "exist_ini").toDouble(), 1500);
    EXPECT_DOUBLE_EQ(existencia(1, 501, "ent_periodo").toDouble(), 0);
    EXPECT_FALSE(dm->trMovimientos.active());
    // The closed period again is refused and nothing moves.
    EXPECT_THROW(svcEx->cierraPeriodo(antes.periodo), fb::Error);
    EXPECT_EQ(svc->periodo().periodo, despues.periodo);
    EXPECT_FALSE(dm->trMovimientos.active());
}

TEST_F(ExistenciasTest, AClosingQuestionShowsTheMonthAndNoChangesNothing)
{
    const struct {
        const char *valor;
        const char *mes;
    } casos[] = {{"3", "Marzo"}, {"12", "Diciembre"}, {"13", ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.valor);
        ejecuta(QStringLiteral("update t_parametros set valor = :v where nombre = 'PERIODO_ALMACEN'"), {{"v", c.valor}});
        avisos.mostrados.clear();
        avisos.responde(comun::kNo);
        bool cerrada = false;
        EXPECT_EQ(cierraPeriodo(*svcEx, [&cerrada] { cerrada = true; }), ResultadoCierre::No);
        EXPECT_FALSE(cerrada);
        EXPECT_EQ(avisos.textos().value(0), QStringLiteral("El periodo actual de trabajo en almacén es: \"%1\"\rDesea "
                                                           "realizar el cierre de este periodo?")
                                                .arg(QString::fromUtf8(c.mes)));
        // Answering no leaves the period parameter as it was.
        EXPECT_EQ(svc->periodo().periodo, QString::fromLatin1(c.valor).toInt());
    }
}

} // namespace
} // namespace vendaroad
