// The front's data module on a real demo database: row defaults, key fillers
// and the services committed at once in trFlash.
#include "Tdm.h"
#include "TestDb.h"

#include "Clock.h"

#include <gtest/gtest.h>

namespace {

class DataModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        files = testdb::freshCopy();
        testdb::configure(dm.dbBDD_VD, files.main);
        testdb::configure(dm.dbBDD_SEG, files.seg);
        dm.dbBDD_VD.connect();
        dm.fijaCarpetaTrabajo(files.dir);
        dm.idSucursal = 1;
    }
    testdb::Files files;
    Tdm dm;
};

TEST(WorkingContext, StartsEmpty)
{
    Tdm dm;
    EXPECT_EQ(dm.idUsuario, 0);
    EXPECT_EQ(dm.idAutoriza, 0);
    EXPECT_EQ(dm.procesoAutoriza, 0);
    EXPECT_TRUE(dm.nombreUsuario.isEmpty());
    EXPECT_FALSE(dm.fechaOperacion.isValid());
    EXPECT_FALSE(dm.terminalCaja);
    EXPECT_FALSE(dm.tecladoPantalla);
    EXPECT_EQ(dm.cantidad, 0.0);
    EXPECT_TRUE(dm.escNormal.isEmpty());
    EXPECT_TRUE(dm.mdLogo.empty());
}

TEST_F(DataModule, SeatsGoRoundTheDinersAndTheOrderNumberIsTakenOnce)
{
    struct Caso {
        int comensales;
        std::vector<int> asientos;
    };
    for (const Caso &c : {Caso{3, {1, 2, 3, 1, 2}}, Caso{0, {1, 1, 1}}}) {
        dm.comanda = 0;
        dm.partida = 1;
        dm.comensal = 1;
        dm.comensales = quint8(c.comensales);
        dm.cantidad = 2.5;
        int comanda = -1;
        for (size_t i = 0; i < c.asientos.size(); ++i) {
            const LineaCuenta l = dm.nuevaLineaCuenta();
            EXPECT_EQ(l.comensal, c.asientos[i]) << "comensales " << c.comensales << " linea " << i;
            EXPECT_EQ(l.partida, int(i) + 1);
            EXPECT_EQ(l.cantidad, i == 0 ? 2.5 : 1.0);
            EXPECT_EQ(l.estado_actual, "P");
            if (i == 0)
                comanda = l.comanda;
            EXPECT_EQ(l.comanda, comanda) << "the order number is kept";
        }
        EXPECT_GT(comanda, 0);
        EXPECT_EQ(dm.comanda, comanda);
    }
    // A new order number was committed: another terminal gets the next one.
    const int antes = dm.comanda;
    dm.comanda = 0;
    EXPECT_NE(dm.nuevaLineaCuenta().comanda, antes);
}

TEST_F(DataModule, NewHeaderTakesTheBranchParametersOrTheTakeAwaySettings)
{
    plat::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(13, 30)));
    dm.fechaOperacion = QDateTime(QDate(2026, 5, 3), QTime());
    dm.turno = 2;
    dm.idArea = 1;
    dm.idCajero = 2;
    dm.nombreCajero = "CAJERO";
    EncabezadoCuenta e = dm.nuevoEncabezadoCuenta();
    EXPECT_EQ(e.fecha, QDate(2026, 5, 3));
    EXPECT_EQ(e.fecha_captura, QDate(2026, 5, 4));
    EXPECT_EQ(e.hora_inicio, QTime(13, 30));
    EXPECT_EQ(e.turno, 2);
    EXPECT_EQ(e.estado_actual, "A");
    EXPECT_EQ(e.cajero, "CAJERO");
    EXPECT_EQ(e.impuestos, dm.valorParametro(1, "PORCENT_IMPTOS").toDouble());
    EXPECT_TRUE(e.porcent_descto.isNull());

    dm.paraLlevar = true;
    dm.descuentoLlevar = 10;
    dm.desglosaImpLlevar = true;
    e = dm.nuevoEncabezadoCuenta();
    EXPECT_EQ(e.porcent_descto.toDouble(), 10.0);
    EXPECT_EQ(e.desglosar_imptos, 1);
    EXPECT_EQ(e.imprimir_propina, 0);
    plat::Clock::set({});
}

TEST_F(DataModule, ParameterValuesAndTheMissingMark)
{
    {
        fb::Transaction tr(dm.dbBDD_VD);
        fb::exec(tr, "update or insert into t_parametros (tipo, nombre, descripcion, valor, tipo_editor) "
                     "values (1, 'PRUEBA_VACIO', 'vacío', '', 1) matching (tipo, nombre)");
        tr.commit();
    }
    EXPECT_EQ(dm.valorParametro(1, "PRUEBA_VACIO"), "E");
    EXPECT_EQ(dm.valorParametro(1, "NO_EXISTE_ESTE"), "E");
    EXPECT_EQ(dm.valorParametro(0, "CARACTER_CAMBIO"), ".");
    EXPECT_FALSE(dm.trFlash.active()) << "committed at once";
}

TEST_F(DataModule, CheckStateServicesStayInTheirBranch)
{
    {
        fb::Transaction tr(dm.dbBDD_VD);
        for (int suc : {1, 2})
            fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                         "id_area) values (:s, 77, current_date, 1, 'M1', 0, 'A', 1)",
                     {{"s", suc}});
        tr.commit();
    }
    dm.fijaEstadoCuenta(77, 'B');
    EXPECT_EQ(dm.estadoCuenta(77), "B");
    EXPECT_EQ(dm.estadoCuenta(78), "");
    // The other branch's check with the same folio is untouched, and the
    // change is visible to another terminal at once.
    fb::Database otra("otra");
    testdb::configure(otra, files.main);
    otra.connect();
    fb::Transaction tr(otra);
    EXPECT_EQ(fb::selectOne(tr, "select estado_actual from t_cuentas_enc where id_sucursal = 2 and folio = 77")[0]
                  .toString(),
              "A");
    EXPECT_EQ(fb::selectOne(tr, "select estado_actual from t_cuentas_enc where id_sucursal = 1 and folio = 77")[0]
                  .toString(),
              "B");
    tr.commit();
}

TEST_F(DataModule, NumbersReservationsAndKeyFillers)
{
    const int a = dm.siguienteConsecutivo("T_CLIENTES", 0);
    const int b = dm.siguienteConsecutivo("T_CLIENTES", 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(dm.claveCliente(15), 15);
    EXPECT_GT(dm.claveCliente(-1), 0);
    EXPECT_GT(dm.claveCliente(0), 0);
    EXPECT_EQ(dm.claveProducto(3), 3);
    EXPECT_GT(dm.claveProducto(0), 0);

    EXPECT_LT(dm.registraMesa(1, "M9", false), 1);
    Tdm otra;
    testdb::configure(otra.dbBDD_VD, files.main);
    otra.dbBDD_VD.connect();
    EXPECT_GE(otra.registraMesa(1, "M9", false), 1) << "being created on the first terminal";
    dm.registraMesa(1, "M9", true);
    EXPECT_LT(otra.registraMesa(1, "M9", false), 1);
}

TEST_F(DataModule, EverySharedDatasetPreparesOnTheDatabase)
{
    // Column and table names of every fixed statement against the real schema.
    testdb::configure(dm.dbBDD_SEG, files.seg);
    dm.dbBDD_SEG.connect();
    int preparadas = 0;
    for (fb::Transaction *tr : {&dm.trCaptura, &dm.trConsultas, &dm.trFlash, &dm.trSeg}) {
        for (fb::Query *q : dm.datasetsDe(*tr)) {
            if (q->sql().isEmpty())
                continue; // free statements, set at run time
            EXPECT_NO_THROW(q->prepare()) << q->sql().toStdString();
            ++preparadas;
        }
    }
    EXPECT_GE(preparadas, 30);
}

TEST_F(DataModule, CalculatedFieldsAndKitchenOrderSorting)
{
    DatosCliente c{"Ana", "Pérez", "López", "Juárez 5", "Centro", "PUEBLA", "PUEBLA"};
    EXPECT_EQ(c.nombreCompleto(), "Ana Pérez López");
    EXPECT_EQ(c.domicilio(), "Juárez 5 Centro");
    EXPECT_EQ(c.ciudadEdo(), "PUEBLA, PUEBLA");

    Tdm local;
    EXPECT_EQ(local.totalLetra(1234.50), "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.");
    EXPECT_EQ(Tdm::importePendiente(100, 40), 60);
    local.agregaComanda({2, 1, 1, "b"});
    local.agregaComanda({1, 2, 1, "a2"});
    local.agregaComanda({1, 1, 1, "a1"});
    ASSERT_EQ(local.mdComanda.size(), 3u);
    EXPECT_EQ(local.mdComanda[0].descripcion, "a1");
    EXPECT_EQ(local.mdComanda[1].descripcion, "a2");
    EXPECT_EQ(local.mdComanda[2].descripcion, "b");
    const EntradaFormaPago fp = local.nuevaFormaPago();
    EXPECT_TRUE(fp.importe.isNull());
    EXPECT_TRUE(fp.importeMn.isNull());
    EXPECT_TRUE(fp.observaciones.isNull());
}

} // namespace
