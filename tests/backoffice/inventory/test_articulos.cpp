// Articles with their initial capture, the article search, and the
// warehouse, supplier and tax-rate catalogs on a real database.
#include "tests/backoffice/inventory/Inventario.h"

#include "backoffice/inventory/Catalogos.h"

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;

// Fixture for the article window, with a helper that fills a whole record and a helper that looks
// an article up by its description.
class ArticulosTest : public Inventario {
protected:
    // An article typed whole on the record page, with a capture.
    void llena(Articulos &a, const char *nombre, const QString &cantidad = QStringLiteral("0"),
               const QString &costo = QStringLiteral("0"))
    {
        // With porciones 4 and maximo 5, the stored maximum comes to 5 × 4 = 20 portions, and a
        // capture of 5 units comes to 20 portions.
        a.fijaValor(QStringLiteral("descripcion"), QString::fromUtf8(nombre));
        a.fijaValor(QStringLiteral("id_almacen"), 1);
        a.fijaValor(QStringLiteral("id_grupo"), 30);
        a.fijaValor(QStringLiteral("id_unidad"), 2);
        a.fijaValor(QStringLiteral("porciones"), 4.0);
        a.fijaValor(QStringLiteral("id_unidad_porc"), 3);
        a.fijaValor(QStringLiteral("id_porcent_imptos"), 1);
        a.fijaValor(QStringLiteral("reorden"), 2.0);
        a.fijaValor(QStringLiteral("maximo"), 5.0);
        a.fijaValor(QStringLiteral("precio_venta_1"), 12.5);
        a.cantidadCaptura = cantidad;
        a.costoCaptura = costo;
    }
    int id(const char *nombre)
    {
        // An unknown description gives a null value, which toInt turns into 0; the failed-save
        // test relies on this.
        return valor(QStringLiteral("select id_articulo from t_articulos where descripcion = :d"),
                     {{"d", QString::fromUtf8(nombre)}}).toInt();
    }
};

TEST_F(ArticulosTest, TwoArticlesCapturedInOneOpeningShareOneMovementWithShrinkageOnTheStock)
{
    Articulos a(*cat);
    a.alMostrar();
    // Adding an article opens the record page with the initial capture fields shown.
    ASSERT_EQ(a.agregarArticulo(), R::Registro);
    EXPECT_TRUE(a.capturaVisible);
    llena(a, "ACEITE", QStringLiteral("5"), QStringLiteral("20"));
    a.fijaValor(QStringLiteral("porcent_merma"), 10.0);
    ASSERT_EQ(a.guardar(), R::Lista);
    ASSERT_EQ(a.agregarArticulo(), R::Registro);
    llena(a, "SAL", QStringLiteral("1"), QStringLiteral("8"));
    ASSERT_EQ(a.guardar(), R::Lista);
    const int aceite = id("ACEITE"), sal = id("SAL");
    ASSERT_GT(aceite, 0);
    // The first capture saved in this opening starts the movement, and the second save adds its
    // line to that same movement.
    const int mov = a.movCapturaInicial;
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), 2);
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_enc where mov = :m"), {{"m", mov}}).toString(),
              QStringLiteral("Captura inicial"));
    // 5 × 20 and 1 × 8 at 16 %.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe_total from t_mov_enc where mov = :m"), {{"m", mov}}).toDouble(), 125.28);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select cant from t_mov_det where mov = :m and partida = 1"), {{"m", mov}}).toDouble(), 5);
    EXPECT_DOUBLE_EQ(existencia(1, aceite).toDouble(), 18); // 20 portions less 10 %
    // Each unit costs 20 and has 4 portions, so the average cost is 5 per portion.
    EXPECT_DOUBLE_EQ(existencia(1, aceite, "costo_promedio").toDouble(), 5);
    EXPECT_DOUBLE_EQ(existencia(1, aceite, "maximo").toDouble(), 20);
    // 1 unit × 4 portions, with no shrinkage on SAL.
    EXPECT_DOUBLE_EQ(existencia(1, sal).toDouble(), 4);
    // Barcode and prices by default.
    EXPECT_EQ(valor(QStringLiteral("select codigo_barras from t_articulos where id_articulo = :a"), {{"a", aceite}}).toString(),
              QString::number(aceite));
    // A price level left empty takes price 1, which is 12.5.
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select precio_venta_3 from t_articulos where id_articulo = :a"), {{"a", aceite}}).toDouble(), 12.5);
    a.cerrar();
    // Another opening starts another movement.
    Articulos b(*cat);
    b.alMostrar();
    // A new window starts with no capture movement; its first capture opens a new one.
    EXPECT_EQ(b.movCapturaInicial, 0);
}

TEST_F(ArticulosTest, ACaptureWithoutQuantityWritesNoMovementAndNoStock)
{
    const int movs = valor(QStringLiteral("select count(*) from t_mov_enc")).toInt();
    Articulos a(*cat);
    a.alMostrar();
    a.agregarArticulo();
    llena(a, "PIMIENTA");
    ASSERT_EQ(a.guardar(), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_enc")).toInt(), movs);
    EXPECT_TRUE(existencia(1, id("PIMIENTA")).isNull());
}

TEST_F(ArticulosTest, TheArticleAndItsCaptureAreOneUnitOfWork)
{
    // Short lock timeouts let the save that meets a locked row fail quickly instead of waiting.
    dm->trMovimientos.setLockTimeout(1);
    cat->trCatalogos.setLockTimeout(1);
    Articulos a(*cat);
    a.alMostrar();
    // The capture movement's header is held by another terminal: the save fails whole.
    a.agregarArticulo();
    llena(a, "ACEITE", QStringLiteral("1"), QStringLiteral("10"));
    ASSERT_EQ(a.guardar(), R::Lista);
    const int mov = a.movCapturaInicial;
    a.agregarArticulo();
    llena(a, "VINAGRE", QStringLiteral("2"), QStringLiteral("10"));
    {
        fb::Transaction otra(db, QStringLiteral("otra"));
        otra.start();
        // This no-op update locks the capture header inside the uncommitted transaction "otra".
        fb::exec(otra, QStringLiteral("update t_mov_enc set estatus = estatus where mov = :m"), {{"m", mov}});
        EXPECT_EQ(a.guardar(), R::Nada);
        otra.rollback();
    }
    // After the failure the window stays on the record, no VINAGRE row exists, and the movement
    // still has only its one line: the article and its capture fail together.
    EXPECT_TRUE(a.enRegistro());
    EXPECT_EQ(id("VINAGRE"), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), 1);
    // Saved again, once.
    ASSERT_EQ(a.guardar(), R::Lista);
    const int vinagre = id("VINAGRE");
    EXPECT_GT(vinagre, 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_det where mov = :m"), {{"m", mov}}).toInt(), 2);
    // 2 units × 4 portions = 8.
    EXPECT_DOUBLE_EQ(existencia(1, vinagre).toDouble(), 8);
}

TEST_F(ArticulosTest, ACaptureAddsToAStockRowThatIsAlreadyThere)
{
    // The front sold the new article before the capture was saved.
    const int siguiente = valor(QStringLiteral("select coalesce(max(id_articulo), 0) + 1 from t_articulos")).toInt();
    // The stock row already stands at −4, with 4 out in the period, under the id the next article
    // will get.
    ejecuta(QStringLiteral(
        "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, ent_periodo, sal_periodo) "
        "select s_periodo, s_anio, 1, :a, -4, 0, 0, 4 from sp_periodo_almacen"), {{"a", siguiente}});
    Articulos a(*cat);
    a.alMostrar();
    a.agregarArticulo();
    llena(a, "ACEITE", QStringLiteral("3"), QStringLiteral("8"));
    ASSERT_EQ(a.guardar(), R::Lista);
    ASSERT_EQ(id("ACEITE"), siguiente);
    // −4 + 3 units × 4 portions = 8. The outgoing 4 stays in sal_periodo.
    EXPECT_DOUBLE_EQ(existencia(1, siguiente).toDouble(), 8);
    EXPECT_DOUBLE_EQ(existencia(1, siguiente, "sal_periodo").toDouble(), 4);
    // A cost of 8 per unit over 4 portions gives 2 per portion.
    EXPECT_DOUBLE_EQ(existencia(1, siguiente, "costo_promedio").toDouble(), 2);
}

TEST_F(ArticulosTest, RequiredFieldsAndPortionsOfOne)
{
    Articulos a(*cat);
    a.alMostrar();
    a.agregarArticulo();
    llena(a, "ACEITE");
    // A tax rate of 0 counts as not chosen, so the required-fields warning is shown.
    a.fijaValor(QStringLiteral("id_porcent_imptos"), 0);
    EXPECT_EQ(a.guardar(), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Los campos con (*) son requeridos!")});
    a.fijaValor(QStringLiteral("id_porcent_imptos"), 2);
    // When porciones is left null, the article is saved with 1.
    a.fijaValor(QStringLiteral("porciones"), QVariant());
    ASSERT_EQ(a.guardar(), R::Lista);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select porciones from t_articulos where descripcion = 'ACEITE'")).toDouble(), 1);
}

TEST_F(ArticulosTest, ModifyingTheMaximumUpdatesTheEntryWarehouseRowOfThePeriodOnly)
{
    // Warehouse 2 gets its own row for article 200, with a maximum of 7.
    ejecuta(QStringLiteral(
        "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, maximo) "
        "select s_periodo, s_anio, 2, 200, 0, 7 from sp_periodo_almacen"));
    Articulos a(*cat);
    a.alMostrar();
    ASSERT_EQ(a.modificarArticulo(a.filaDe(200)), R::Registro);
    // Modifying an article does not show the initial capture.
    EXPECT_FALSE(a.capturaVisible);
    a.fijaValor(QStringLiteral("maximo"), 9.0);
    ASSERT_EQ(a.guardar(), R::Lista);
    // 9 units × 10 portions = 90 in warehouse 1, while warehouse 2 keeps its 7.
    EXPECT_DOUBLE_EQ(existencia(1, 200, "maximo").toDouble(), 90);
    EXPECT_DOUBLE_EQ(existencia(2, 200, "maximo").toDouble(), 7);
}

TEST_F(ArticulosTest, AnArticleWithMovementsIsNeverDeleted)
{
    // This gives article 200 a movement, so it must not be deleted.
    ejecuta(QStringLiteral("execute procedure sp_genera_movtos(0, 1, current_date, 200, 1, 2, 'VENTA')"));
    // An article of nothing else: no movement, recipe, kit line or stock.
    ejecuta(QStringLiteral("insert into t_articulos (id_articulo, descripcion, id_grupo, id_unidad) values (310, 'CANELA', 30, 3)"));
    Articulos a(*cat);
    a.alMostrar();
    EXPECT_EQ(a.borrar(a.filaDe(200)), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El artículo ya ha tenido movimientos y no puede ni debe eliminarse!")});
    avisos.mostrados.clear();
    // This answers yes to the delete confirmation.
    avisos.responde(comun::kSi);
    EXPECT_EQ(a.borrar(a.filaDe(310)), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_articulos where id_articulo = 310")).toInt(), 0);
}

TEST_F(ArticulosTest, TheSearchTakesQuotesAndWildcardsAsTyped)
{
    ejecuta(QStringLiteral("insert into t_articulos (id_articulo, descripcion, id_grupo) values (301, 'CAFE O''HARA', 34)"));
    ejecuta(QStringLiteral("insert into t_articulos (id_articulo, descripcion, id_grupo) values (302, 'JUGO 100% NARANJA', 30)"));
    ejecuta(QStringLiteral("insert into t_articulos (id_articulo, descripcion, id_grupo) values (303, 'JUGO 1000 NARANJA', 30)"));
    ArtBuscar b(*svc);
    struct Caso { const char *texto; std::vector<int> ids; };
    // Quotes and wildcard characters are matched as literal text: "100%" does not match 303's
    // "1000", "0_N" matches nothing because the underscore is not a wildcard, and the
    // injection-like text finds nothing. The lowercase cases also find uppercase descriptions.
    const Caso casos[] = {
        {"o'hara", {301}},
        {"' or 1=1 --", {}},
        {"100%", {302}},
        {"0_N", {}},
        {"naranja", {302, 303}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.texto);
        b.referencia = QString::fromUtf8(c.texto);
        b.buscarAlMostrar = true;
        b.alMostrar();
        std::vector<int> ids;
        for (const auto &a : b.resultado())
            ids.push_back(a.id);
        // The order of the search results is not under test, so the ids are sorted before
        // comparing.
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, c.ids);
    }
    b.referencia = QStringLiteral("hara");
    ASSERT_EQ(b.buscar(), ArtBuscar::Resultado::FocoLista);
    EXPECT_EQ(b.elegir(0), ArtBuscar::Resultado::Cierra);
    EXPECT_EQ(b.idArticuloElegido, 301);
    // Article 301 was inserted in group 34, and choosing it reports esSubreceta as 1.
    EXPECT_EQ(b.esSubreceta, 1);
}

TEST_F(ArticulosTest, TheInventoryCatalogsRequireTheirFieldsAndCommitAsTheirWindowsSay)
{
    Impuestos imp(*cat);
    imp.alMostrar();
    imp.agregar();
    imp.fijaValor(QStringLiteral("descripcion"), QStringLiteral("IEPS"));
    imp.fijaValor(QStringLiteral("num_1"), QVariant());
    EXPECT_EQ(imp.guardar(), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Los campos con (*) son requeridos!")});
    imp.fijaValor(QStringLiteral("num_1"), 26.5);
    ASSERT_EQ(imp.guardar(), R::Lista);
    // Saving the tax rate is not yet visible on the test's connection; it shows up only after
    // cerrar.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 13 and descripcion = 'IEPS'")).toInt(), 0);
    imp.cerrar();
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select num_1 from t_catalogos where id_catalogo = 13 and descripcion = 'IEPS'")).toDouble(), 26.5);

    Almacenes alm(*cat);
    alm.alMostrar();
    alm.agregar();
    alm.fijaValor(QStringLiteral("descripcion"), QStringLiteral("BODEGA"));
    alm.fijaValor(QStringLiteral("num_1"), 1);
    ASSERT_EQ(alm.guardar(), R::Lista);
    alm.cerrar();
    // BODEGA, saved with num_1 = 1, is left out of almacenes(true), and almacenes(false) holds
    // three more entries than that list.
    const auto principales = svc->almacenes(true);
    EXPECT_TRUE(std::none_of(principales.begin(), principales.end(),
                             [](const auto &p) { return p.second == QLatin1String("BODEGA"); }));
    EXPECT_EQ(svc->almacenes(false).size(), principales.size() + 3);

    // A supplier of no movement and no stock row; deleting it is committed at once.
    ejecuta(QStringLiteral("insert into t_proveedores (id_prov, nombre) values (3, 'ABARROTES LUNA')"));
    Proveedores prov(*cat);
    prov.alMostrar();
    avisos.responde(comun::kSi);
    // Row 2 of the supplier list is deleted, and the delete is seen at once on the test's
    // connection.
    ASSERT_EQ(prov.borrar(2), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_proveedores where id_prov = 3")).toInt(), 0);
}

} // namespace
} // namespace vendaroad
