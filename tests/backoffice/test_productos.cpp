// The groups and products windows' logic on a real database: no group made
// its own ancestor, the delete guards, the zero-price question, and the
// option editor, whose save is one unit that a failure leaves untouched.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Productos.h"

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;
using RO = EditorOpciones::Resultado;

// Helpers that find a row in a catalog window's loaded rows or in the option editor, and read a
// group's stored parent straight from the database.
class ProductosTest : public BackOffice {
protected:
    // Returns the index of the first loaded row whose column equals v, or -1 when no row matches.
    int fila(const Catalogo &c, const QString &columna, const QVariant &v)
    {
        for (size_t i = 0; i < c.filas().size(); ++i)
            if (c.filas()[i].value(columna) == v)
                return int(i);
        return -1;
    }
    // Looks the option up by idOpcion. On a miss it records a test failure and returns the first
    // row, so the caller still gets a reference and the test can go on.
    FilaOpcion &opcion(EditorOpciones &e, int id)
    {
        for (FilaOpcion &f : e.filas())
            if (f.idOpcion == id)
                return f;
        ADD_FAILURE() << "no option " << id;
        return e.filas().front();
    }
    // Groups are rows of catalog 1 in t_catalogos, and num_1 holds the parent group's id.
    int padreDe(int grupo)
    {
        return valor(QStringLiteral("select num_1 from t_catalogos where id_catalogo = 1 and id = :id"), {{"id", grupo}}).toInt();
    }
};

TEST_F(ProductosTest, AGroupIsNeverMadeItsOwnAncestor)
{
    Grupos g(*cat);
    g.alMostrar();
    // agregar opens the record page (Registro). A guardar that succeeds returns to the list
    // (Lista).
    ASSERT_EQ(g.agregar(), R::Registro);
    g.fijaValor(QStringLiteral("descripcion"), QStringLiteral("TACOS"));
    g.fijaValor(QStringLiteral("num_1"), 10); // under ENTRADAS, under ALIMENTOS
    ASSERT_EQ(g.guardar(), R::Lista);
    const int tacos = g.registro().valor(QStringLiteral("id")).toInt();
    struct Caso { const char *nombre; int grupo; int padre; };
    // The three cycles: 10 under itself; 10 under TACOS, whose parent is 10; and 1 under TACOS,
    // whose chain runs TACOS, 10, 1.
    const Caso casos[] = {
        {"its own parent", 10, 10},
        {"its child's child", 10, tacos},
        {"a top-level group under its grandchild", 1, tacos},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        // Messages are cleared for each case, so each case checks only its own refusal.
        avisos.mostrados.clear();
        const int antes = padreDe(k.grupo);
        ASSERT_EQ(g.modificar(fila(g, QStringLiteral("id"), k.grupo)), R::Registro);
        g.fijaValor(QStringLiteral("num_1"), k.padre);
        // A refused save returns Nada and stays on the record page. After cancelar, the stored
        // parent is the one read before the edit.
        EXPECT_EQ(g.guardar(), R::Nada);
        EXPECT_TRUE(g.enRegistro());
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(kGrupoCiclico)});
        g.cancelar();
        EXPECT_EQ(padreDe(k.grupo), antes);
    }
    // Another parent is fine; an empty parent becomes a top-level group.
    ASSERT_EQ(g.modificar(fila(g, QStringLiteral("id"), tacos)), R::Registro);
    // 11 is outside TACOS's own subtree, so the same check accepts it.
    g.fijaValor(QStringLiteral("num_1"), 11);
    EXPECT_EQ(g.guardar(), R::Lista);
    EXPECT_EQ(padreDe(tacos), 11);
    g.cerrar();
    // After closing, no transaction is left open on trCatalogos.
    EXPECT_FALSE(cat->trCatalogos.active());
}

TEST_F(ProductosTest, ATopLevelGroupAndASubGroupInUseAreKeptAndAnUnusedOneIsDeleted)
{
    // SOPAS (id 50) sits under group 1 and has no products, so it is the one deletable group.
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 50, 'SOPAS', 1)"));
    Grupos g(*cat);
    g.alMostrar();
    // Group 1 is refused as internal and only a message is shown. The Yes for the next question is
    // set only after this.
    EXPECT_EQ(g.borrar(fila(g, QStringLiteral("id"), 1)), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("No se puede eliminar el grupo seleccionado, es interno del sistema!")});
    avisos.mostrados.clear();
    avisos.responde(comun::kSi);
    // Formerly deleted, leaving GUACAMOLE and three more products without a group.
    EXPECT_EQ(g.borrar(fila(g, QStringLiteral("id"), 10)), R::Nada);
    // The message states how many products group 10 holds, here 4. The Yes answer set above does
    // not override it.
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El grupo está asignado a 4 productos y no puede eliminarse!")});
    avisos.responde(comun::kSi);
    EXPECT_EQ(g.borrar(fila(g, QStringLiteral("id"), 50)), R::Lista);
    // A count of 2 means only 50 was removed, while 1 and 10 remain.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 1 and id in (1, 10, 50)")).toInt(), 2);
}

TEST_F(ProductosTest, AProductEverSoldIsKeptAndItsDeleteAsksForCode5401)
{
    // Product 2 is sold only in the history table t_cuentas_det_h, and product 3 only in
    // t_cuentas_det. Both must block a delete.
    ejecuta(QStringLiteral("insert into t_cuentas_det_h (id_sucursal, folio, comanda, partida, id_producto) values (1, 1, 1, 1, 2)"));
    ejecuta(QStringLiteral("insert into t_cuentas_det (id_sucursal, folio, comanda, partida, id_producto) values (1, 2, 1, 1, 3)"));
    // A product of nothing else: not in a menu, without recipe or options.
    ejecuta(QStringLiteral("insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, id_lugar_impresion) "
                           "values (60, 'TAMAL', 10, 1, 1)"));
    Productos p(*cat);
    p.alMostrar();
    for (int vendido : {2, 3}) {
        SCOPED_TRACE(vendido);
        avisos.mostrados.clear();
        EXPECT_EQ(p.borrar(fila(p, QStringLiteral("id_producto"), vendido)), R::Nada);
        EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El producto ya ha tenido movimientos y no puede ni debe eliminarse!")});
    }
    // The refused deletes leave no transaction open on trFlash.
    EXPECT_FALSE(cat->trFlash.active());
    // The profile without 5401 is refused even with 5403; with it, asked.
    ejecutaSeg(QStringLiteral("delete from permisos where id_perfil = 1 and id_proceso = 5401"));
    avisos.mostrados.clear();
    // Without 5401 the delete of the unused TAMAL is refused with that code's message.
    EXPECT_EQ(p.borrar(fila(p, QStringLiteral("id_producto"), 60)), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5401 - Acceso denegado...!")});
    ejecutaSeg(QStringLiteral("insert into permisos (id_sistema, id_perfil, id_proceso) values (9, 1, 5401)"));
    // With 5401 restored and 5403 removed, the delete asks and succeeds on Yes, so 5403 is not
    // needed. A count of 2 means the sold products 2 and 3 remain.
    ejecutaSeg(QStringLiteral("delete from permisos where id_perfil = 1 and id_proceso = 5403"));
    avisos.responde(comun::kSi);
    EXPECT_EQ(p.borrar(fila(p, QStringLiteral("id_producto"), 60)), R::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_productos where id_producto in (60, 2, 3)")).toInt(), 2);
}

TEST_F(ProductosTest, AProductWithoutPriceIsSavedOnlyAfterYes)
{
    Productos p(*cat);
    p.alMostrar();
    ASSERT_EQ(p.agregar(), R::Registro);
    p.fijaValor(QStringLiteral("descripcion"), QStringLiteral("AGUA DEL DÍA"));
    // With only the description set, the required-fields message is shown and no price question is
    // asked.
    EXPECT_EQ(p.guardar(), R::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Los campos con (*) son requeridos!")});
    p.fijaValor(QStringLiteral("id_grupo"), 20);
    p.fijaValor(QStringLiteral("id_tipo"), 1);
    p.fijaValor(QStringLiteral("id_lugar_impresion"), 2);
    // Once the required fields are filled, the missing price asks a question. No keeps the record
    // page open, and Yes saves.
    avisos.responde(comun::kNo);
    EXPECT_EQ(p.guardar(), R::Nada);
    avisos.responde(comun::kSi);
    EXPECT_EQ(p.guardar(), R::Lista);
    EXPECT_EQ(avisos.textos().last(), QStringLiteral("No se asignó precio al producto, desea continuar?"));
    EXPECT_GE(fila(p, QStringLiteral("descripcion"), QStringLiteral("AGUA DEL DÍA")), 0);
    p.cerrar();
    // The saved row holds 0 for price, cost and requiere_nota.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_productos where descripcion = 'AGUA DEL DÍA' and precio = 0 "
                                   "and costo = 0 and requiere_nota = 0")).toInt(), 1);
    EXPECT_FALSE(cat->trCatalogos.active());
}

TEST_F(ProductosTest, TheOptionEditorCreatesAssignsRenamesAndRemoves)
{
    Productos p(*cat);
    p.alMostrar();
    // Holds the list row index of product 1, GUACAMOLE, not its id.
    const int guacamole = fila(p, QStringLiteral("id_producto"), 1);
    ASSERT_EQ(p.abrirOpciones(guacamole), RO::Opciones);
    EditorOpciones &e = p.opciones();
    EXPECT_EQ(e.titulo(), QStringLiteral("Seleccione las opciones para: GUACAMOLE"));
    ASSERT_EQ(e.nuevo(), RO::Opciones);
    // nuevo appends a row to the editor, and its idOpcion is the key the new option is saved
    // under.
    FilaOpcion &nueva = e.filas().back();
    const int clave = nueva.idOpcion;
    nueva.descripcion = QStringLiteral("TOTOPOS EXTRA");
    nueva.cantidad = plat::Cantidad::entera(2);
    nueva.precio = plat::Moneda::pesos(15);
    e.nuevo(); // left without a name: writes nothing
    // Setting selec to 1 assigns option 1 to the product. Changing option 2's description renames
    // that option in catalog 5.
    opcion(e, 1).selec = 1;
    opcion(e, 2).descripcion = QStringLiteral("CILANTRO PICADO");
    ASSERT_EQ(e.guardar(), RO::Lista);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 5")).toInt(), 10);
    // op_gpo_prod 1 marks an assignment to a product, while the group test below uses 0 for a
    // group. The price given in the editor, 15, is stored.
    EXPECT_EQ(valor(QStringLiteral("select precio from t_opcion_gpo_prod where op_gpo_prod = 1 and id_gpo_prod = 1 "
                                   "and id_opcion = :o and id_sucursal = 1"), {{"o", clave}}).toDouble(), 15.0);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_catalogos where id_catalogo = 5 and id = 2")).toString(),
              QStringLiteral("CILANTRO PICADO"));

    // Reopening reloads from the database, so the new option shows as selected with its saved
    // quantity.
    ASSERT_EQ(p.abrirOpciones(guacamole), RO::Opciones);
    EXPECT_EQ(opcion(e, clave).selec, 1);
    EXPECT_EQ(opcion(e, clave).cantidad, plat::Cantidad::entera(2));
    opcion(e, 1).selec = 0;
    ASSERT_EQ(e.guardar(), RO::Lista);
    // Unselecting option 1 leaves product 1 with a single assignment, the new option.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_opcion_gpo_prod where id_gpo_prod = 1 and op_gpo_prod = 1")).toInt(), 1);
    p.cerrar();
    EXPECT_FALSE(cat->trCatalogos.active());
}

TEST_F(ProductosTest, AnOptionSaveThatFailsLeavesEveryRowAsItWas)
{
    // An option given to ENTRADAS only, which its editor may delete.
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, 50, 'PICANTE', 0)"));
    // Assigns option 50 to group 10 at the group level (op_gpo_prod 0), with quantity 1 and price
    // 12.
    ejecuta(QStringLiteral("insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, precio) "
                           "values (0, 10, 50, 1, 1, 12)"));
    Grupos g(*cat);
    g.alMostrar();
    ASSERT_EQ(g.abrirOpciones(fila(g, QStringLiteral("id"), 10)), RO::Opciones);
    EditorOpciones &e = g.opciones();
    avisos.responde(comun::kSi);
    // borrar takes a row index, found here as the row's offset within filas(). Yes answers its
    // confirmation.
    ASSERT_EQ(e.borrar(int(&opcion(e, 50) - e.filas().data())), RO::Opciones);
    opcion(e, 3).selec = 1;
    e.nuevo();
    e.filas().back().descripcion = QString(150, QLatin1Char('X')); // longer than the column
    avisos.mostrados.clear();
    // The overlong name makes the save fail with one "Error" message, and the editor stays open.
    EXPECT_EQ(e.guardar(), RO::Nada);
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Error"));
    EXPECT_TRUE(e.abierto());
    // Closing on the options page asks; No drops the editing.
    avisos.responde(comun::kNo);
    g.cerrar();
    EXPECT_EQ(avisos.textos().last(), QStringLiteral("Desea guardar las opciones del grupo de productos?"));
    EXPECT_FALSE(cat->trCatalogos.active());
    EXPECT_FALSE(cat->trFlash.active());
    // The delete, the selection and the new row were written as one unit: option 50 and its
    // assignment still exist, and option 3 is not assigned to group 10.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 5 and id = 50")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_opcion_gpo_prod where id_gpo_prod = 10 and id_opcion = 50")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_opcion_gpo_prod where id_gpo_prod = 10 and id_opcion = 3")).toInt(), 0);
}

} // namespace
} // namespace vendaroad
