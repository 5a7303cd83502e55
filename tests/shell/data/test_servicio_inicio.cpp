// The start of operations' data service on the demo database: what each
// method returns, and that none leaves a transaction running.
#include "tests/shell/data/AyudaDatos.h"
#include "pos/shell/data/ServicioInicio.h"

namespace vendaro {

namespace {

// The fixture's data module dm comes from BaseDatos, and servicio is built on it. Each test
// therefore reads the demo data plus whatever it writes itself through ejecuta.
class ServicioInicioTest : public BaseDatos {
protected:
    ServicioInicio servicio{dm};
};

TEST_F(ServicioInicioTest, BranchesComeWithTheirOperatingStateById)
{
    // Branch 1 gets known operating values here, so each field read back below can be matched
    // against a number written in this statement.
    ejecuta("update t_sucursales set fecha_operacion = '2026-03-10', turno_operacion = 2, corte_caja = 0, "
            "corte_turno = 1, id_cajero = 2, suc_mov_vta = 7, suc_mov_dev = 9 where id_sucursal = 1");
    // A branch with id 0 is added so the order of the list shows. It must come first, ahead of the
    // demo's branch 1, so branches come sorted by id.
    ejecuta("insert into t_sucursales (id_sucursal, descripcion, id_datos_generales) values (0, 'ALMACÉN', 1)");
    const std::vector<DatosSucursal> lista = servicio.sucursales();
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].id, 0);
    const DatosSucursal &s = lista[1];
    EXPECT_EQ(s.id, 1);
    EXPECT_EQ(s.descripcion, "SUCURSAL CENTRO");
    EXPECT_EQ(s.fechaOperacion, QDate(2026, 3, 10));
    EXPECT_EQ(s.turnoOperacion, 2);
    EXPECT_EQ(s.corteCaja, 0);
    EXPECT_EQ(s.corteTurno, 1);
    EXPECT_EQ(s.idCajero, 2);
    // idCartaUso and idDatosGenerales are not written above, so the 1 expected for each is the
    // demo database's own value.
    EXPECT_EQ(s.idCartaUso, 1);
    EXPECT_EQ(s.idDatosGenerales, 1);
    EXPECT_EQ(s.sucMovVta, 7);
    EXPECT_EQ(s.sucMovDev, 9);
    sinTransacciones();
}

TEST_F(ServicioInicioTest, MenusOfABranchAreTiedByCatalogueEight)
{
    // Catalogue 7 holds the menus. A second menu with id 2 is added next to the demo's menu 1.
    ejecuta("insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (7, 2, 'CARTA NOCHE', 0)");
    // This catalogue 8 row links branch 2 to menu 2. Branch 3 has no such row, so its list comes
    // back empty below.
    ejecuta("insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, 2, '', 2, 0)");
    const std::vector<ClaveTexto> uno = servicio.cartas(1);
    ASSERT_EQ(uno.size(), 1u);
    EXPECT_EQ(uno[0].clave, 1);
    EXPECT_EQ(uno[0].texto, "CARTA GENERAL");
    const std::vector<ClaveTexto> dos = servicio.cartas(2);
    ASSERT_EQ(dos.size(), 1u);
    EXPECT_EQ(dos[0].texto, "CARTA NOCHE");
    EXPECT_TRUE(servicio.cartas(3).empty());
    sinTransacciones();
}

TEST_F(ServicioInicioTest, FirstAreaAndCompanyRowOrNone)
{
    // The demo database has area 1 and a company row 1. An unknown id such as 99 gives no value
    // rather than a default row.
    EXPECT_EQ(servicio.primeraArea(), 1);
    const std::optional<DatosGenerales> datos = servicio.datosGenerales(1);
    ASSERT_TRUE(datos.has_value());
    EXPECT_EQ(datos->id, 1);
    EXPECT_EQ(datos->idFolios, 1);
    EXPECT_FALSE(servicio.datosGenerales(99).has_value());

    // Deleting every catalogue 9 row leaves no area, and primeraArea then returns no value.
    ejecuta("delete from t_catalogos where id_catalogo = 9");
    EXPECT_FALSE(servicio.primeraArea().has_value());
    sinTransacciones();
}

TEST_F(ServicioInicioTest, WorkedDatesAndTurnsAreThoseOfTheBranch)
{
    const QDate dia(2026, 3, 10);
    // Branch 2's check goes into t_cuentas_enc_h and branch 1's into t_cuentas_enc. The
    // expectations below show that fechaTrabajada finds only the first table's row and ultimoTurno
    // only the second's.
    ejecuta("insert into t_cuentas_enc_h (id_sucursal, folio, fecha, turno, estado_actual, id_area) "
            "values (2, 1, '2026-03-10', 1, 'P', 1)");
    ejecuta("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, estado_actual, id_area) "
            "values (1, 2, '2026-03-10', 2, 'P', 1)");
    EXPECT_FALSE(servicio.fechaTrabajada(1, dia));
    EXPECT_TRUE(servicio.fechaTrabajada(2, dia));
    EXPECT_FALSE(servicio.fechaTrabajada(2, dia.addDays(1)));
    EXPECT_EQ(servicio.ultimoTurno(1, dia), 2);
    // With no check for that branch and day, ultimoTurno gives 0, the same as for branch 1 on the
    // day before.
    EXPECT_EQ(servicio.ultimoTurno(2, dia), 0);
    EXPECT_EQ(servicio.ultimoTurno(1, dia.addDays(-1)), 0);
    sinTransacciones();
}

TEST_F(ServicioInicioTest, OpeningADayCommitsTheBranchsNewState)
{
    const DatosSucursal antes = servicio.sucursales().front();
    // No value back means the new state was written. The turn and cashier read back are 2, and
    // both cuts restart at zero.
    EXPECT_FALSE(servicio.abreDia({1, QDate(2026, 3, 11), 2, 2, 1}, antes).has_value());
    sinTransacciones();
    const DatosSucursal s = servicio.sucursales().front();
    EXPECT_EQ(s.fechaOperacion, QDate(2026, 3, 11));
    EXPECT_EQ(s.turnoOperacion, 2);
    EXPECT_EQ(s.idCajero, 2);
    EXPECT_EQ(s.corteCaja, 0);
    EXPECT_EQ(s.corteTurno, 0);

    // Opened again from what was read before the first opening: nothing is
    // written and the branch as it is now comes back.
    const std::optional<DatosSucursal> ahora = servicio.abreDia({1, QDate(2026, 3, 12), 3, 1, 1}, antes);
    ASSERT_TRUE(ahora.has_value());
    EXPECT_EQ(ahora->fechaOperacion, QDate(2026, 3, 11));
    EXPECT_EQ(servicio.sucursales().front().fechaOperacion, QDate(2026, 3, 11));
    sinTransacciones();

    // A branch that does not exist is refused and nothing stays open.
    EXPECT_THROW(servicio.abreDia({42, QDate(2026, 3, 11), 1, 2, 1}, DatosSucursal{}), fb::Error);
    // The refusal comes as an fb::Error thrown from abreDia, and the check after it shows that no
    // transaction was left running.
    sinTransacciones();
}

} // namespace

} // namespace vendaro
