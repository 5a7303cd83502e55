// The branches and parameters windows' logic on a real database: a new
// branch and its copy of branch 1's parameters are one unit, a branch with
// checks is kept, a branch's delete takes its parameters in one unit, the
// payment-methods and menus pages, and the parameter edit kept on closing.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/catalogs/data/ServicioCartas.h"
#include "backoffice/catalogs/data/ServicioProductos.h"

#include <QDate>

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;

// Fixture over the shared back-office setup, adding lookups by branch id, a bound count query and
// a helper that saves a fresh branch through the window.
class SucursalesTest : public BackOffice {
protected:
    // Scans the window's rows for the one whose id_sucursal equals id and gives its index, or -1
    // when the branch is not listed.
    int fila(const Catalogo &c, int id)
    {
        for (size_t i = 0; i < c.filas().size(); ++i)
            if (c.filas()[i].value(QStringLiteral("id_sucursal")).toInt() == id)
                return int(i);
        return -1;
    }
    // Binds id to :id and reads the single value as an int, which suits the count(*) queries here.
    int cuenta(const QString &sql, int id) { return valor(sql, {{"id", id}}).toInt(); }
    // Adds a record, fills the description and company data 1, and expects the save to go through;
    // it then gives the key the saved record holds, which later steps use to find its row.
    int nuevaSucursal(Sucursales &s, const QString &nombre)
    {
        EXPECT_EQ(s.agregar(), R::Registro);
        s.fijaValor(QStringLiteral("descripcion"), nombre);
        s.fijaValor(QStringLiteral("id_datos_generales"), 1);
        EXPECT_EQ(s.guardar(), R::Lista);
        return s.registro().valor(QStringLiteral("id_sucursal")).toInt();
    }
};

TEST_F(SucursalesTest, ANewBranchAndItsCopyOfBranchOnesParametersAreOneUnit)
{
    // Branch parameters are stored with the branch key in tipo, so this counts one branch's
    // parameters; branch 1's count is the baseline a new branch's copy must match.
    const QString parametrosDe = QStringLiteral("select count(*) from t_parametros where tipo = :id");
    const int deLaUno = cuenta(parametrosDe, 1);
    // With no parameters on branch 1, the equal counts checked below would prove nothing.
    ASSERT_GT(deLaUno, 0);
    Sucursales s(*cat);
    s.alMostrar();
    ASSERT_EQ(s.agregar(), R::Registro);
    // A new record starts with today's operating date and shift, cash close and shift close all at
    // 1.
    EXPECT_EQ(s.valor(QStringLiteral("fecha_operacion")).toDate(), QDate::currentDate());
    EXPECT_EQ(s.valor(QStringLiteral("turno_operacion")).toInt(), 1);
    EXPECT_EQ(s.valor(QStringLiteral("corte_caja")).toInt(), 1);
    EXPECT_EQ(s.valor(QStringLiteral("corte_turno")).toInt(), 1);
    s.fijaValor(QStringLiteral("descripcion"), QString(120, QLatin1Char('N'))); // longer than the column
    s.fijaValor(QStringLiteral("id_datos_generales"), 1);
    // The over-long description makes the save fail: Nada, with exactly one warning shown.
    EXPECT_EQ(s.guardar(), R::Nada);
    ASSERT_EQ(avisos.mostrados.size(), 1);
    // The refused record still holds the key it was given, above branch 1's, so the leftover
    // parameters can be counted under it.
    const int id = s.valor(QStringLiteral("id_sucursal")).toInt();
    ASSERT_GT(id, 1);
    // The refused branch left no parameters behind, even once committed.
    cat->confirmaCatalogos(true);
    EXPECT_EQ(cuenta(parametrosDe, id), 0);
    // Saved again: one branch, one copy.
    s.fijaValor(QStringLiteral("descripcion"), QStringLiteral("SUCURSAL NORTE"));
    // The same record, now with a fitting description, saves under that key.
    ASSERT_EQ(s.guardar(), R::Lista);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursales where id_sucursal = :id"), id), 1);
    // The copy has as many rows as branch 1, and branch 1 itself lost or gained none.
    EXPECT_EQ(cuenta(parametrosDe, id), deLaUno);
    EXPECT_EQ(cuenta(parametrosDe, 1), deLaUno);
    // One copied value is checked by content, not only by count.
    EXPECT_EQ(valor(QStringLiteral("select valor from t_parametros where tipo = :id and nombre = 'TEXTO_PROPINA'"), {{"id", id}}).toString(),
              QStringLiteral("Propina sugerida"));
    // Closing the window leaves neither the catalogs transaction nor trFlash open.
    s.cerrar();
    EXPECT_FALSE(cat->trCatalogos.active());
    EXPECT_FALSE(cat->trFlash.active());
}

TEST_F(SucursalesTest, ABranchWithChecksLiveOrInHistoryIsKept)
{
    Sucursales s(*cat);
    s.alMostrar();
    const int norte = nuevaSucursal(s, QStringLiteral("NORTE"));
    // Each case inserts one check for the branch and gives the exact warning the refused delete
    // must show.
    struct Caso { const char *nombre; const char *sql; const char *texto; };
    const Caso casos[] = {
        // Formerly told it had movements on earlier dates.
        {"a live check", "insert into t_cuentas_enc (id_sucursal, folio, estado_actual) values (:id, 1, 'A')",
         "El registro no puede ser borrado porque tiene cuentas del día en curso!"},
        {"a check in history", "insert into t_cuentas_enc_h (id_sucursal, folio, estado_actual) values (:id, 2, 'C')",
         "El registro no puede ser borrado porque tiene movimientos en fechas anteriores!"},
    };
    // Order matters: the live check is removed at the end of its pass, but the history row is
    // never removed, so it must come last or it would still be present in the live case.
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        ejecuta(QString::fromLatin1(k.sql), {{"id", norte}});
        // Cleared each pass so that only this case's warning is compared.
        avisos.mostrados.clear();
        EXPECT_EQ(s.borrar(fila(s, norte)), R::Nada);
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(k.texto)});
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursales where id_sucursal = :id"), norte), 1);
        ejecuta(QStringLiteral("delete from t_cuentas_enc where id_sucursal = :id"), {{"id", norte}});
    }
}

TEST_F(SucursalesTest, ADeletedBranchTakesItsParametersInOneUnitAndKeepsItsOtherRows)
{
    Sucursales s(*cat);
    s.alMostrar();
    const int sur = nuevaSucursal(s, QStringLiteral("SUR"));
    // A payment-method row and a catalog 8 row point at the branch; the delete must leave both.
    ejecuta(QStringLiteral("insert into t_sucursal_fp (id_sucursal, id_fp) values (:id, 1)"), {{"id", sur}});
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, 1, '', :id, 0)"), {{"id", sur}});
    const QString parametros = QStringLiteral("select count(*) from t_parametros where tipo = :id");
    // The number of parameters the save copied, to be found intact after the failed delete.
    const int copiados = cuenta(parametros, sur);

    // Another terminal holds the branch row: the delete fails whole.
    fb::Transaction otra(db, QStringLiteral("otra"));
    otra.start();
    // The update changes nothing, but it holds the branch's data row in the other transaction
    // until the rollback.
    fb::exec(otra, QStringLiteral("update t_sucursales_datos set efectivo_maximo = efectivo_maximo where id_sucursal = :id"), {{"id", sur}});
    // A short lock timeout lets the blocked delete fail soon instead of waiting on the other
    // transaction.
    cat->trCatalogos.setLockTimeout(1);
    // Yes answers the delete confirmation, so the failure comes from the lock.
    avisos.responde(comun::kSi);
    EXPECT_EQ(s.borrar(fila(s, sur)), R::Nada);
    otra.rollback();
    cat->confirmaCatalogos(true);
    // Even after committing, the parameters are all there: their delete was undone together with
    // the failed branch delete.
    EXPECT_EQ(cuenta(parametros, sur), copiados);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursales where id_sucursal = :id"), sur), 1);

    avisos.responde(comun::kSi);
    // With the lock gone, the same delete succeeds and takes the branch and all its parameters.
    EXPECT_EQ(s.borrar(fila(s, sur)), R::Lista);
    EXPECT_EQ(cuenta(parametros, sur), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursales where id_sucursal = :id"), sur), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursal_fp where id_sucursal = :id"), sur), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 8 and num_1 = :id"), sur), 1);
    EXPECT_FALSE(cat->trFlash.active());
}

TEST_F(SucursalesTest, ThePaymentMethodsAndMenusPagesWriteTheTickedChoices)
{
    Sucursales s(*cat);
    s.alMostrar();
    const int norte = nuevaSucursal(s, QStringLiteral("NORTE"));
    // Branch 1's page is opened first, so the list checked next must be the second branch's alone
    // and not added onto the first.
    ASSERT_TRUE(s.abreFormasPago(fila(s, 1)));
    ASSERT_TRUE(s.abreFormasPago(fila(s, norte)));
    ASSERT_EQ(s.formasPago().size(), 4u); // each method once, the second branch's choices
    for (const auto &f : s.formasPago())
        EXPECT_EQ(f.seleccionado, 0);
    // The second entry is the method with id_fp 2, as the queries below read it; it is ticked with
    // a 10 percent discount.
    s.formasPago()[1].seleccionado = 1;
    s.formasPago()[1].porcentDescto = plat::Cantidad::entera(10);
    ASSERT_TRUE(s.regresa());
    // The menus page for the new branch lists a single menu.
    ASSERT_TRUE(s.abreCartas(fila(s, norte)));
    ASSERT_EQ(s.cartas().size(), 1u);
    s.cartas()[0].seleccionado = 1;
    ASSERT_TRUE(s.regresa());
    // Closing the window writes both pages' choices.
    s.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select porcent_descto from t_sucursal_fp where id_sucursal = :id and id_fp = 2"), {{"id", norte}}).toDouble(), 10.0);
    // Only the discount was set, so the charge stays 0.
    EXPECT_EQ(valor(QStringLiteral("select porcent_cargo from t_sucursal_fp where id_sucursal = :id and id_fp = 2"), {{"id", norte}}).toDouble(), 0.0);
    // Count 2 for menu 1: the new branch's row plus one that was there before.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 8 and id = 1")).toInt(), 2);

    // Reopening shows the tick read back from the database; unticking both must delete the rows
    // written above.
    s.alMostrar();
    ASSERT_TRUE(s.abreFormasPago(fila(s, norte)));
    EXPECT_EQ(s.formasPago()[1].seleccionado, 1);
    s.formasPago()[1].seleccionado = 0;
    ASSERT_TRUE(s.regresa());
    ASSERT_TRUE(s.abreCartas(fila(s, norte)));
    s.cartas()[0].seleccionado = 0;
    ASSERT_TRUE(s.regresa());
    s.cerrar();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_sucursal_fp where id_sucursal = :id"), norte), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 8 and num_1 = :id"), norte), 0);
}

TEST_F(SucursalesTest, TheParameterBeingEditedIsKeptWhenTheWindowClosesWithYes)
{
    // Reads branch 1's tip percentage as stored, outside the window.
    const auto propina = [this] {
        return valor(QStringLiteral("select valor from t_parametros where tipo = 1 and nombre = 'PORCENT_PROPINA'")).toString();
    };
    struct Caso { const char *nombre; int respuesta; const char *esperado; };
    const Caso casos[] = {{"Yes keeps it", comun::kSi, "15"}, {"No drops it", comun::kNo, "10"}};
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nombre);
        // Both cases start from '10', so Yes gives 15 and No leaves 10.
        ejecuta(QStringLiteral("update t_parametros set valor = '10' where tipo = 1 and nombre = 'PORCENT_PROPINA'"));
        avisos.mostrados.clear();
        Parametros p(*cat);
        p.alMostrar();
        // The window opens on the general parameters, tipo 0; the per-branch tab at index 0 shows
        // branch 1's, tipo 1.
        EXPECT_EQ(p.tipo(), 0);
        p.cambiaPestana(Parametros::Pestana::PorSucursal, 0);
        ASSERT_EQ(p.tipo(), 1);
        const auto filas = p.filas();
        int i = 0;
        // Finds the row by name, since its position in the list is not fixed.
        while (i < int(filas.size()) && filas[size_t(i)].nombre != QLatin1String("PORCENT_PROPINA"))
            ++i;
        ASSERT_LT(i, int(filas.size()));
        p.fijaValor(i, QStringLiteral("15"));
        avisos.responde(k.respuesta);
        // Closing with an unsaved edit asks once whether to save; the reply decides whether 15 is
        // written, and either way the transaction ends.
        p.alCerrar();
        EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea guardar los cambios realizados?")});
        EXPECT_FALSE(cat->trCatalogos.active());
        EXPECT_EQ(propina(), QString::fromLatin1(k.esperado));
    }
}

TEST_F(SucursalesTest, SavingAndCancellingTheParametersEndTheirTransaction)
{
    Parametros p(*cat);
    p.alMostrar();
    // The first general parameter is edited and then cancelled, so its stored value must not be X.
    p.fijaValor(0, QStringLiteral("X"));
    const QString nombre = p.filas()[0].nombre;
    EXPECT_EQ(p.cancelar(), Parametros::Resultado::Cerrar);
    EXPECT_NE(valor(QStringLiteral("select valor from t_parametros where tipo = 0 and nombre = :n"), {{"n", nombre}}).toString(), QStringLiteral("X"));
    Parametros q(*cat);
    q.alMostrar();
    q.fijaValor(0, QStringLiteral("X"));
    // Saving writes X and also closes the window.
    EXPECT_EQ(q.guardar(), Parametros::Resultado::Cerrar);
    q.alCerrar(); // the window's close after "Guardar" asks nothing
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    EXPECT_FALSE(cat->trCatalogos.active());
    EXPECT_EQ(valor(QStringLiteral("select valor from t_parametros where tipo = 0 and nombre = :n"), {{"n", nombre}}).toString(), QStringLiteral("X"));
    // A ticked box is stored as "1".
    EXPECT_EQ(Parametros::textoCheck(true), QStringLiteral("1"));
    // A day/month/year text is stored in year-month-day form: 31/12/2030 gives 2030-12-31.
    EXPECT_EQ(Parametros::textoFecha(QStringLiteral("31/12/2030")), QStringLiteral("2030-12-31"));
    // Text that is not a date gives today's date in the same form.
    EXPECT_EQ(Parametros::textoFecha(QStringLiteral("mañana")), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

TEST_F(SucursalesTest, EveryFixedStatementOfTheseWindowsPreparesAgainstTheSchema)
{
    // Only preparing, never executing, checks each statement against the schema; the rollback
    // keeps nothing.
    fb::Transaction tr(db);
    tr.start();
    for (const QString &sql : ServicioCartas::sentencias() + ServicioProductos::sentencias() + ServicioSucursales::sentencias()) {
        // Names the failing statement in the report.
        SCOPED_TRACE(sql.toStdString());
        fb::Query q(tr, sql);
        EXPECT_NO_THROW(q.prepare());
    }
    tr.rollback();
}

} // namespace
} // namespace vendaroad
