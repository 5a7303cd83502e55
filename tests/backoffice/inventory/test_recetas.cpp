// Recipes and kits on a real database (the known inventory of
// cargaExistencias: 501 ARROZ in grams, 503 SALSA a kit of 4 portions):
// quantities as stored for plain articles and kits on every path, summing an
// article already in the recipe, the kit that may not be its own line, and
// nothing committed before the window closes.
#include "tests/backoffice/inventory/Inventario.h"

#include "backoffice/inventory/Recetas.h"
#include "backoffice/inventory/data/Cantidades.h"

namespace vendaroad {
namespace {

using R = Recetas::Resultado;

class RecetasTest : public Inventario {
protected:
    void SetUp() override
    {
        Inventario::SetUp();
        // Loads the known inventory the header of this file describes.
        cargaExistencias();
        // Profile 1 holds the codes that profile 2 lacks, as the denial test at the end shows.
        firma(1);
        svcRec = std::make_unique<ServicioRecetas>(*cat);
    }
    void TearDown() override
    {
        // svcRec was built from *cat, so it is released before the base tears down.
        svcRec.reset();
        Inventario::TearDown();
    }
    std::unique_ptr<Recetas> ventana(bool kits, int idPropietario)
    {
        auto r = std::make_unique<Recetas>(*svcRec, busca, kits);
        // Loads the list of owners before one is picked by its id. If no row has that id, no owner
        // is picked.
        r->alMostrar();
        for (size_t i = 0; i < r->lista().size(); ++i)
            if (r->lista()[i].id == idPropietario)
                r->cambiaPropietario(int(i));
        // Sets the discharge warehouse that agregar requires.
        r->almacen = 1;
        return r;
    }
    R agrega(Recetas &r, const char *codigo, const char *cantidad)
    {
        r.codigo = QString::fromLatin1(codigo);
        const R encontrado = r.localizaArt();
        // When the article is not found, the quantity is never typed and agregar is not called.
        if (encontrado != R::FocoCantidad)
            return encontrado;
        r.cantidad = QString::fromLatin1(cantidad);
        return r.agregar();
    }
    // cantidad and sub_receta of a line, as committed or in the test's view.
    QVariant linea(int suc, int prod, int art, int opcion, int es, const char *col = "cantidad")
    {
        // Reads null while the line is not committed or does not exist. es picks es_producto, 1 in
        // the recipes window and 0 in the kits one.
        return valor(QStringLiteral("select %1 from t_recetas where id_suc = :s and id_prod = :p and id_art = :a "
                                    "and prod_opcion = :o and es_producto = :e")
                         .arg(QString::fromLatin1(col)),
                     {{"s", suc}, {"p", prod}, {"a", art}, {"o", opcion}, {"e", es}});
    }

    std::unique_ptr<ServicioRecetas> svcRec;
};

TEST_F(RecetasTest, QuantitiesAreStoredInPortionsOrAsAShareOfAKitOnEveryPath)
{
    struct Caso {
        const char *nombre;
        int producto;
        const char *codigo; // empty: chosen in the search
        int elegido;
        const char *cantidad;
        int articulo;
        double guardada;
        int subReceta;
    };
    const Caso casos[] = {
        {"plain article typed", 2, "501", 0, "250", 501, 250, 0},
        {"kit typed by code", 3, "503", 0, "2", 503, 0.5, 1},
        {"kit chosen in the search", 4, "", 503, "2", 503, 0.5, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto r = ventana(false, c.producto);
        // A non-empty code is typed. The empty one goes through the search instead.
        if (*c.codigo) {
            ASSERT_EQ(agrega(*r, c.codigo, c.cantidad), R::FocoCodigo) << avisos.textos().join(QLatin1Char('|')).toStdString();
        } else {
            busca.respuesta = ArticuloEncontrado{c.elegido, QStringLiteral("SALSA"), true};
            ASSERT_EQ(r->buscaArticulo(), R::FocoCantidad);
            EXPECT_TRUE(r->subreceta);
            EXPECT_EQ(r->etiqueta, QStringLiteral("SALSA (4 porciones)"));
            r->cantidad = QString::fromLatin1(c.cantidad);
            ASSERT_EQ(r->agregar(), R::FocoCodigo);
        }
        // Closing the window is what commits, so the reads below see the line.
        r->cerrar();
        // A plain article keeps the 250 g typed. A kit of 4 portions keeps 2 typed portions as 2 /
        // 4 = 0.5.
        EXPECT_DOUBLE_EQ(linea(1, c.producto, c.articulo, 0, 1).toDouble(), c.guardada);
        EXPECT_EQ(linea(1, c.producto, c.articulo, 0, 1, "sub_receta").toInt(), c.subReceta);
    }
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

TEST_F(RecetasTest, AnArticleAlreadyInTheRecipeIsSummedOnlyOnYes)
{
    // Product 1 already holds 200 g of ARROZ.
    auto r = ventana(false, 1); // 200 g ARROZ already
    avisos.responde(comun::kNo);
    // Answering no adds nothing and keeps the 200 g.
    EXPECT_EQ(agrega(*r, "501", "50"), R::Nada);
    avisos.responde(comun::kSi);
    EXPECT_EQ(agrega(*r, "501", "50"), R::FocoCodigo);
    EXPECT_EQ(avisos.textos(), QStringList(2, QStringLiteral("El artículo ya está asignado en la receta.\rDesea sumar la nueva cantidad?")));
    r->cerrar();
    // The yes sums the new amount: 200 + 50.
    EXPECT_DOUBLE_EQ(linea(1, 1, 501, 0, 1).toDouble(), 250);
}

TEST_F(RecetasTest, TheKitsWindowRefusesAKitAsItsOwnLineButTakesAnotherKitByCode)
{
    ejecuta(QStringLiteral("insert into t_articulos values (505, 'ADEREZO', 34, 7, 2, 1, 2, 0, '505', 1, 0, 0, 0, 1, 1, 1)"));
    // The kits window, opened with kit 503 SALSA as its owner.
    auto r = ventana(true, 503);
    EXPECT_EQ(r->nombrePropietario(), QStringLiteral("SALSA"));
    // The kit itself is refused with a message, and focus goes back to the code.
    EXPECT_EQ(agrega(*r, "503", "1"), R::FocoCodigo);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Un kit no puede ser artículo de sí mismo, favor de seleccionar otro artículo!")});
    // 505 was inserted as another kit, and by code it is taken.
    EXPECT_EQ(agrega(*r, "505", "3"), R::FocoCodigo);
    // The search refuses a kit.
    avisos.mostrados.clear();
    busca.respuesta = ArticuloEncontrado{505, QStringLiteral("ADEREZO"), true};
    EXPECT_EQ(r->buscaArticulo(), R::FocoCodigo);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No puede utilizar otra sub-receta, favor de seleccionar un artículo!")});
    r->cerrar();
    EXPECT_TRUE(linea(1, 503, 503, 0, 0).isNull());
    // In the kits window a kit is stored as typed, not divided by its portions.
    EXPECT_DOUBLE_EQ(linea(1, 503, 505, 0, 0).toDouble(), 3); // as typed
    EXPECT_EQ(linea(1, 503, 505, 0, 0, "sub_receta").toInt(), 1);
}

TEST_F(RecetasTest, EachBranchHasItsOwnRecipeAndNothingIsCommittedBeforeClosing)
{
    ejecuta(QStringLiteral("insert into t_sucursales (id_sucursal, descripcion) values (2, 'NORTE')"));
    auto r = ventana(false, 1);
    // Branch 2 starts with an empty recipe for the same product.
    r->cambiaSucursal(2);
    EXPECT_TRUE(r->lineas().empty());
    EXPECT_EQ(agrega(*r, "501", "80"), R::FocoCodigo);
    EXPECT_TRUE(linea(2, 1, 501, 0, 1).isNull()); // not committed yet
    r->cerrar();
    EXPECT_DOUBLE_EQ(linea(2, 1, 501, 0, 1).toDouble(), 80);
    // Branch 1 keeps its own 200 g.
    EXPECT_DOUBLE_EQ(linea(1, 1, 501, 0, 1).toDouble(), 200);
    EXPECT_FALSE(cat->trCatalogos.active());
}

TEST_F(RecetasTest, TheChecksOfAddingComeInOrder)
{
    struct Caso {
        const char *nombre;
        bool sinSucursal, sinAlmacen, sinArticulo;
        const char *cantidad;
        const char *mensaje;
    };
    // Each case leaves one more field valid than the one before, so the first check still failing
    // is the one whose message shows.
    const Caso casos[] = {
        {"branch", true, true, true, "0", "Debe seleccionar una sucursal!"},
        {"warehouse", false, true, true, "0", "Debe seleccionar el almacén de descarga!"},
        {"article", false, false, true, "0", "No ha seleccionado un artículo para agregar!"},
        {"quantity", false, false, false, "0", "Debe asignar cantidad!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        avisos.mostrados.clear();
        auto r = ventana(false, 2);
        r->codigo = QStringLiteral("501");
        if (!c.sinArticulo)
            r->localizaArt();
        if (c.sinSucursal)
            r->sucursal.reset();
        if (c.sinAlmacen)
            r->almacen = 0;
        r->cantidad = QString::fromLatin1(c.cantidad);
        const size_t antes = r->lineas().size();
        r->agregar();
        EXPECT_EQ(r->lineas().size(), antes);
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(c.mensaje)});
        // Closes each window, so no case carries anything into the next.
        r->cerrar();
    }
    // An unknown number, and a profile without the code.
    avisos.mostrados.clear();
    auto r = ventana(false, 2);
    r->codigo = QStringLiteral("99999");
    EXPECT_EQ(r->localizaArt(), R::FocoCodigo);
    // Profile 2 lacks the code, so agregar is denied before any other check runs.
    firma(2);
    EXPECT_EQ(r->agregar(), R::Nada);
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("No se encontró artículo con ese código!"),
                                            QStringLiteral("10601 - Acceso denegado...!")}));
    r->cerrar();
}

TEST_F(RecetasTest, DeletingALineAsksFirst)
{
    auto r = ventana(false, 1);
    // Product 1 starts with two lines, the first being ARROZ 501.
    ASSERT_EQ(r->lineas().size(), 2u);
    avisos.responde(comun::kNo);
    // Answering no keeps the line.
    r->borraLinea(0);
    EXPECT_EQ(r->lineas().size(), 2u);
    avisos.responde(comun::kSi);
    r->borraLinea(0);
    EXPECT_EQ(r->lineas().size(), 1u);
    EXPECT_EQ(avisos.textos(), QStringList(2, QStringLiteral("Desea eliminar el registro selecconado?")));
    r->cerrar();
    // The deleted ARROZ line is gone once the window commits on closing.
    EXPECT_TRUE(linea(1, 1, 501, 0, 1).isNull());
}

TEST_F(RecetasTest, EachTabComesBackToTheProductOrOptionItHad)
{
    auto r = ventana(false, 1);
    ASSERT_GT(r->lista().size(), 3u);
    r->cambiaPropietario(3);
    const QString producto = r->nombrePropietario();
    // Each tab keeps its own selected owner. The option tab starts at 0.
    r->cambiaPestana(1);
    ASSERT_GT(r->lista().size(), 2u);
    EXPECT_EQ(r->propietario, 0);
    r->cambiaPropietario(2);
    const QString opcion = r->nombrePropietario();
    r->cambiaPestana(0);
    // Coming back restores the product picked before, and then the option.
    EXPECT_EQ(r->propietario, 3);
    EXPECT_EQ(r->nombrePropietario().toStdString(), producto.toStdString());
    r->cambiaPestana(1);
    EXPECT_EQ(r->propietario, 2);
    EXPECT_EQ(r->nombrePropietario().toStdString(), opcion.toStdString());
}

} // namespace
} // namespace vendaroad
