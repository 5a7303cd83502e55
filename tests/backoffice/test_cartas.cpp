// The menus window's logic on a real database: a menu built with nested
// sections and products reads back as the front's capture screen lists it,
// sections never become their own ancestors, and a menu's delete is one
// unit that a failure leaves whole.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Cartas.h"
#include "pos/checks/data/ServicioCaptura.h"

#include <functional>

namespace vendaroad {
namespace {

using R = Cartas::Resultado;

class CartasTest : public BackOffice {
protected:
    // Adds a section to the focused menu through the record page.
    int agregaSeccion(Cartas &c, const QString &nombre, int padre, int posicion, int activo = 1)
    {
        EXPECT_EQ(c.agregar(), R::Registro);
        c.seccion().descripcion = nombre;
        c.seccion().idSeccionPadre = padre;
        c.seccion().posicion = posicion;
        c.seccion().activo = activo;
        EXPECT_EQ(c.guardar(), R::Arbol);
        return c.seccion().idSeccion;
    }
    int filaDe(const std::vector<ProductoCarta> &l, int idProducto)
    {
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].idProducto == idProducto)
                return int(i);
        return -1;
    }
    // The menu as the front's capture screen walks it (its capture
    // service): the active sections under a parent by position, and a
    // section's products.
    QStringList comoElFrente(int carta)
    {
        vendaro::Tdm frente;
        testdb::configure(frente.dbBDD_VD, files.main);
        frente.dbBDD_VD.connect();
        frente.idCarta = carta;
        vendaro::ServicioCaptura captura(frente);
        QStringList r;
        std::function<void(int, int)> baja = [&](int padre, int nivel) {
            for (const vendaro::SeccionCarta &s : captura.secciones(padre)) {
                r << QString(nivel * 2, QLatin1Char(' ')) + s.descripcion;
                baja(s.id, nivel + 1);
                for (const vendaro::ProductoCarta &p : captura.productos(s.id))
                    r << QString(nivel * 2 + 2, QLatin1Char('-')) + p.descripcion;
            }
        };
        baja(0, 0);
        return r;
    }
};

TEST_F(CartasTest, ANewMenuShowsNoSectionsUntilCancelledBackToTheSelectedOne)
{
    Cartas c(*cat);
    c.alMostrar();
    ASSERT_FALSE(c.arbol().empty()); // the demo's menu and its sections
    const size_t secciones = c.arbol().size();
    ASSERT_EQ(c.agregaCarta(), R::Lista);
    EXPECT_TRUE(c.arbol().empty());
    ASSERT_EQ(c.cancelaCarta(), R::Lista);
    EXPECT_EQ(c.arbol().size(), secciones);
}

TEST_F(CartasTest, AMenuWithNestedSectionsReadsBackAsTheFrontShowsIt)
{
    Cartas c(*cat);
    c.alMostrar();
    ASSERT_EQ(c.agregaCarta(), R::Lista);
    EXPECT_EQ(c.nombreCarta(), QStringLiteral("[Nombre de carta]"));
    c.fijaNombreCarta(QStringLiteral("CARTA DE NOCHE"));
    ASSERT_EQ(c.guardaCarta(), R::Arbol);
    const int carta = *c.idCarta();
    EXPECT_TRUE(c.arbol().empty());

    const int cenas = agregaSeccion(c, QStringLiteral("CENAS"), 0, 2);
    const int bebidas = agregaSeccion(c, QStringLiteral("BEBIDAS"), 0, 1);
    const int tacos = agregaSeccion(c, QStringLiteral("TACOS"), cenas, 2);
    const int sopas = agregaSeccion(c, QStringLiteral("SOPAS"), cenas, 1);
    agregaSeccion(c, QStringLiteral("MEZCALES"), bebidas, 1, 0);
    // A section moved under a sibling created after it: its parent's key is
    // now larger than its own, which the tree once lost by looking parents up
    // by name in key order.
    ASSERT_EQ(c.modificar(cenas), R::Registro);
    c.seccion().idSeccionPadre = bebidas;
    ASSERT_EQ(c.guardar(), R::Arbol);

    ASSERT_EQ(c.asignarProductos(tacos), R::Productos);
    for (int producto : {3, 1, 2})
        EXPECT_EQ(c.coloca(filaDe(c.disponibles(), producto)), R::Productos);
    EXPECT_EQ(c.regresar(), R::Arbol);
    // Placements are committed with the next section save.
    agregaSeccion(c, QStringLiteral("POSTRES"), 0, 3);

    // The tree: children under their parents, in their positions; the
    // inactive section stays in it, marked.
    const auto &arbol = c.arbol();
    ASSERT_EQ(arbol.size(), 2u);
    EXPECT_EQ(arbol[0].descripcion, QStringLiteral("BEBIDAS"));
    EXPECT_EQ(arbol[1].descripcion, QStringLiteral("POSTRES"));
    ASSERT_EQ(arbol[0].hijos.size(), 2u);
    EXPECT_EQ(arbol[0].hijos[0].descripcion, QStringLiteral("MEZCALES"));
    EXPECT_FALSE(arbol[0].hijos[0].activo);
    EXPECT_EQ(arbol[0].hijos[1].descripcion, QStringLiteral("CENAS"));
    ASSERT_EQ(arbol[0].hijos[1].hijos.size(), 2u);
    EXPECT_EQ(arbol[0].hijos[1].hijos[0].idSeccion, sopas);
    EXPECT_EQ(arbol[0].hijos[1].hijos[1].idSeccion, tacos);

    // The front, on a connection of its own: active sections only.
    EXPECT_EQ(comoElFrente(carta),
              (QStringList{QStringLiteral("BEBIDAS"), QStringLiteral("  CENAS"), QStringLiteral("    SOPAS"),
                           QStringLiteral("    TACOS"), QStringLiteral("------QUESO FUNDIDO"),
                           QStringLiteral("------GUACAMOLE"), QStringLiteral("------SOPA DE TORTILLA"),
                           QStringLiteral("POSTRES")}));
    c.cerrar();
    EXPECT_FALSE(cat->trCatalogos.active());
    EXPECT_FALSE(cat->trFlash.active());
}

TEST_F(CartasTest, ASectionIsNeverMadeItsOwnAncestor)
{
    Cartas c(*cat);
    c.alMostrar();
    // The demo menu: ALIMENTOS (1) holds ENTRADAS (2); add a grandchild.
    ASSERT_EQ(c.idCarta(), 1);
    const int raiz = agregaSeccion(c, QStringLiteral("ANTOJITOS"), 0, 9);
    const int hijo = agregaSeccion(c, QStringLiteral("TAMALES"), raiz, 1);
    const int nieto = agregaSeccion(c, QStringLiteral("TAMALES DULCES"), hijo, 1);
    struct Caso { const char *nombre; int seccion; int padre; };
    const Caso casos[] = {
        {"its own parent", hijo, hijo},
        {"its child's child", raiz, hijo},
        {"its grandchild's child", raiz, nieto},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        avisos.mostrados.clear();
        ASSERT_EQ(c.modificar(k.seccion), R::Registro);
        const int antes = c.seccion().idSeccionPadre;
        c.seccion().idSeccionPadre = k.padre;
        EXPECT_EQ(c.guardar(), R::Nada);
        EXPECT_EQ(c.pagina(), Cartas::Pagina::Registro);
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(kPadreCiclico)});
        EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Advertencia"));
        EXPECT_EQ(c.cancelar(), R::Arbol);
        EXPECT_EQ(valor(QStringLiteral("select id_seccion_padre from t_secciones_carta where id_seccion = :s"),
                        {{"s", k.seccion}}).toInt(), antes);
    }
    // A parent holding products is refused as before; another branch is fine.
    ASSERT_EQ(c.modificar(nieto), R::Registro);
    c.seccion().idSeccionPadre = 2; // ENTRADAS holds products
    EXPECT_EQ(c.guardar(), R::Nada);
    EXPECT_EQ(avisos.textos().last(), QString::fromUtf8(kPadreConProductos));
    c.seccion().idSeccionPadre = raiz;
    EXPECT_EQ(c.guardar(), R::Arbol);
}

TEST_F(CartasTest, AMenuDeleteThatFailsLeavesEverythingAndOneThatSucceedsLeavesNothing)
{
    const auto cuenta = [this](const char *sql) { return valor(QString::fromLatin1(sql)).toInt(); };
    const int secciones = cuenta("select count(*) from t_secciones_carta where id_carta = 1");
    const int colocados = cuenta("select count(*) from t_prod_carta where id_carta = 1");
    ASSERT_GT(colocados, 0);
    ASSERT_EQ(cuenta("select count(*) from t_catalogos where id_catalogo = 8 and id = 1"), 1);

    // Another terminal holds a section of the menu.
    fb::Transaction otra(db, QStringLiteral("otra"));
    otra.start();
    fb::exec(otra, QStringLiteral("update t_secciones_carta set posicion = posicion where id_carta = 1 and id_seccion = 8"));
    cat->trCatalogos.setLockTimeout(1);

    Cartas c(*cat);
    c.alMostrar();
    avisos.responde(comun::kSi);
    EXPECT_THROW(c.borraCarta(), fb::Error);
    otra.rollback();
    // Nothing went: not the placements, not the branch's row, not a section.
    EXPECT_EQ(cuenta("select count(*) from t_prod_carta where id_carta = 1"), colocados);
    EXPECT_EQ(cuenta("select count(*) from t_catalogos where id_catalogo = 8 and id = 1"), 1);
    EXPECT_EQ(cuenta("select count(*) from t_secciones_carta where id_carta = 1"), secciones);
    EXPECT_EQ(cuenta("select count(*) from t_catalogos where id_catalogo = 7 and id = 1"), 1);
    EXPECT_FALSE(cat->trFlash.active());

    avisos.responde(comun::kSi);
    EXPECT_EQ(c.borraCarta(), R::Arbol);
    EXPECT_TRUE(c.cartas().empty());
    for (const char *sql : {"select count(*) from t_prod_carta where id_carta = 1",
                            "select count(*) from t_catalogos where id_catalogo = 8 and id = 1",
                            "select count(*) from t_secciones_carta where id_carta = 1",
                            "select count(*) from t_catalogos where id_catalogo = 7 and id = 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(cuenta(sql), 0);
    }
}

TEST_F(CartasTest, PlacedProductsTakeTheNextPositionsAndMoveOneAtATime)
{
    Cartas c(*cat);
    c.alMostrar();
    const int vacia = agregaSeccion(c, QStringLiteral("ESPECIALES"), 0, 5);
    ASSERT_EQ(c.asignarProductos(vacia), R::Productos);
    EXPECT_EQ(c.siguientePosicion(), 1);
    for (int producto : {1, 2, 3})
        c.coloca(filaDe(c.disponibles(), producto));
    c.coloca(filaDe(c.disponibles(), 2)); // already there: nothing changes
    EXPECT_EQ(c.siguientePosicion(), 4);
    const auto posicion = [&](int producto) { return c.asignados()[size_t(filaDe(c.asignados(), producto))].posicion; };
    EXPECT_EQ(posicion(1), 1);
    EXPECT_EQ(posicion(3), 3);
    c.subir(filaDe(c.asignados(), 1));
    EXPECT_EQ(posicion(1), 1);
    c.bajar(filaDe(c.asignados(), 1));
    EXPECT_EQ(posicion(1), 2);
    EXPECT_EQ(posicion(2), 2);
    c.quita(filaDe(c.asignados(), 3));
    EXPECT_EQ(c.asignados().size(), 2u);
    c.regresar();
    // A section with sub-sections takes no products; cancelling a section
    // undoes the placements still pending.
    EXPECT_EQ(c.asignarProductos(1), R::Nada);
    EXPECT_EQ(avisos.textos().last(),
              QStringLiteral("La sección seleccionada no puede contener productos porque tiene otras secciones asignadas!"));
    c.agregar();
    c.cancelar();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_prod_carta where id_seccion = :s"), {{"s", vacia}}).toInt(), 0);
}

} // namespace
} // namespace vendaroad
