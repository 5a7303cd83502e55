// The front's data module on a real demo database: row defaults, key fillers
// and the services committed at once in trFlash.
#include "tests/shell/data/AyudaDatos.h"
#include "pos/shell/data/ServicioAcceso.h"
#include "pos/shell/data/ServicioBusqueda.h"
#include "pos/shell/data/ServicioInicio.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>


namespace vendaro {

namespace {

using DataModule = BaseDatos;

// A fresh Tdm built without any database connection has no user, date, terminal flags, escape
// sequences or logo, and its minimal-logo step is still pending.
TEST(WorkingContext, StartsEmpty)
{
    Tdm dm;
    EXPECT_EQ(dm.idUsuario, 0);
    EXPECT_TRUE(dm.logoMinimoPendiente);
    EXPECT_TRUE(dm.nombreUsuario.isEmpty());
    EXPECT_FALSE(dm.fechaOperacion.isValid());
    EXPECT_FALSE(dm.terminalCaja);
    EXPECT_FALSE(dm.tecladoPantalla);
    EXPECT_TRUE(dm.escNormal.isEmpty());
    EXPECT_TRUE(dm.mdLogo.empty());
    // The program-wide state belongs to the data module and starts afresh.
    EXPECT_FALSE(dm.estado.operacionPdv);
    EXPECT_EQ(dm.estado.sucursalPdv, 0);
    EXPECT_EQ(dm.estado.movtoVenta, 0);
    EXPECT_EQ(dm.estado.movtoDevolucion, 0);
}

TEST_F(DataModule, SeatsGoRoundTheDinersAndTheOrderNumberIsTakenOnce)
{
    struct Caso {
        int comensales;
        std::vector<int> asientos;
    };
    // With 3 diners the seats go 1, 2, 3 and then start again at 1. With 0 diners every line gets
    // seat 1.
    for (const Caso &c : {Caso{3, {1, 2, 3, 1, 2}}, Caso{0, {1, 1, 1}}}) {
        CuentaEnCurso cuenta;
        cuenta.comensales = c.comensales;
        // Only the first line takes the quantity set on cuenta.linea (2.5). Later lines take 1.0,
        // as checked inside the loop.
        cuenta.linea.cantidad = 2.5;
        int comanda = -1;
        for (size_t i = 0; i < c.asientos.size(); ++i) {
            const LineaCuenta l = dm.nuevaLineaCuenta(cuenta);
            EXPECT_EQ(l.comensal, c.asientos[i]) << "comensales " << c.comensales << " linea " << i;
            EXPECT_EQ(l.partida, int(i) + 1);
            EXPECT_EQ(l.cantidad, plat::Cantidad::desdeDouble(i == 0 ? 2.5 : 1.0));
            EXPECT_EQ(l.estado_actual, "P");
            if (i == 0)
                comanda = l.comanda;
            EXPECT_EQ(l.comanda, comanda) << "the order number is kept";
        }
        // The order number is positive and is copied back into cuenta.linea, which is how later
        // lines of the same account keep it.
        EXPECT_GT(comanda, 0);
        EXPECT_EQ(cuenta.linea.comanda, comanda);
    }
    // A new order number was committed: another terminal gets the next one.
    CuentaEnCurso primera, otra;
    // primera and otra are fresh accounts, so each asks for its own order number. They differ
    // because the first number was committed before the second was taken.
    const int antes = dm.nuevaLineaCuenta(primera).comanda;
    EXPECT_NE(dm.nuevaLineaCuenta(otra).comanda, antes);
}

TEST_F(DataModule, NewHeaderTakesTheBranchParametersOrTheTakeAwaySettings)
{
    // Clock::set fixes the current time so that the capture date and start time are known. It is
    // cleared at the end of the test so later tests see the real clock again.
    plat::Clock::set(QDateTime(QDate(2026, 5, 4), QTime(13, 30)));
    dm.fechaOperacion = QDateTime(QDate(2026, 5, 3), QTime());
    dm.turno = 2;
    CuentaEnCurso cuenta;
    cuenta.idArea = 1;
    dm.idCajero = 2;
    dm.nombreCajero = "CAJERO";
    EncabezadoCuenta e = dm.nuevoEncabezadoCuenta(cuenta);
    // fecha comes from the operating date (May 3), while fecha_captura and hora_inicio come from
    // the clock (May 4, 13:30).
    EXPECT_EQ(e.fecha, QDate(2026, 5, 3));
    EXPECT_EQ(e.fecha_captura, QDate(2026, 5, 4));
    EXPECT_EQ(e.hora_inicio, QTime(13, 30));
    EXPECT_EQ(e.turno, 2);
    EXPECT_EQ(e.estado_actual, "A");
    EXPECT_EQ(e.cajero, "CAJERO");
    // Off the take-away path, the tax rate is the PORCENT_IMPTOS parameter of type 1 and no
    // discount is set.
    EXPECT_EQ(e.impuestos, dm.valorParametro(1, "PORCENT_IMPTOS").toDouble());
    EXPECT_TRUE(e.porcent_descto.isNull());

    // The account's take-away settings replace those values: the 10 % discount and the breakdown
    // flag reach the header, and the tip is not printed.
    cuenta.paraLlevar = true;
    cuenta.descuentoLlevar = 10;
    cuenta.desglosaImpLlevar = true;
    e = dm.nuevoEncabezadoCuenta(cuenta);
    EXPECT_EQ(e.porcent_descto.toDouble(), 10.0);
    EXPECT_EQ(e.desglosar_imptos, 1);
    EXPECT_EQ(e.imprimir_propina, 0);
    plat::Clock::set({});
}

TEST_F(DataModule, ParameterValuesAndTheMissingMark)
{
    {
        fb::Transaction tr(dm.dbBDD_VD);
        // Update-or-insert matching on type and name makes the row exist with an empty value,
        // whether or not an earlier run left one there.
        fb::exec(tr, "update or insert into t_parametros (tipo, nombre, descripcion, valor, tipo_editor) "
                     "values (1, 'PRUEBA_VACIO', 'vacío', '', 1) matching (tipo, nombre)");
        tr.commit();
    }
    // An empty value and a name that does not exist both read back as the same mark, "E".
    EXPECT_EQ(dm.valorParametro(1, "PRUEBA_VACIO"), "E");
    EXPECT_EQ(dm.valorParametro(1, "NO_EXISTE_ESTE"), "E");
    EXPECT_EQ(dm.valorParametro(0, "CARACTER_CAMBIO"), ".");
    EXPECT_FALSE(dm.trFlash.active()) << "committed at once";
}

TEST_F(DataModule, CheckStateServicesStayInTheirBranch)
{
    {
        fb::Transaction tr(dm.dbBDD_VD);
        // Two checks share folio 77, one in branch 1 and one in branch 2, so the state change can
        // be seen to stay within one branch.
        for (int suc : {1, 2})
            fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                         "id_area) values (:s, 77, current_date, 1, 'M1', 0, 'A', 1)",
                     {{"s", suc}});
        tr.commit();
    }
    // fijaEstadoCuenta reports success. estadoCuenta of folio 78, which has no row, gives an empty
    // string.
    EXPECT_TRUE(dm.fijaEstadoCuenta(77, u'C'));
    EXPECT_EQ(dm.estadoCuenta(77), "C");
    EXPECT_EQ(dm.estadoCuenta(78), "");
    // The other branch's check with the same folio is untouched, and the
    // change is visible to another terminal at once.
    fb::Database otra("otra");
    // The second connection reads through its own transaction, so it can only see what
    // fijaEstadoCuenta has already committed.
    testdb::configure(otra, files.main);
    otra.connect();
    fb::Transaction tr(otra);
    EXPECT_EQ(fb::selectOne(tr, "select estado_actual from t_cuentas_enc where id_sucursal = 2 and folio = 77")[0]
                  .toString(),
              "A");
    EXPECT_EQ(fb::selectOne(tr, "select estado_actual from t_cuentas_enc where id_sucursal = 1 and folio = 77")[0]
                  .toString(),
              "C");
    tr.commit();
}

TEST_F(DataModule, NumbersReservationsAndKeyFillers)
{
    // Two calls for the same table and 0 must give different numbers.
    const int a = dm.siguienteConsecutivo("T_CLIENTES", 0);
    const int b = dm.siguienteConsecutivo("T_CLIENTES", 0);
    EXPECT_NE(a, b);
    // claveCliente keeps a positive key as it is and replaces a zero or negative one with a new
    // positive key.
    EXPECT_EQ(dm.claveCliente(15), 15);
    EXPECT_GT(dm.claveCliente(-1), 0);
    EXPECT_GT(dm.claveCliente(0), 0);

    // registraMesa returns less than 1 when it takes the name for this terminal, and 1 or more
    // when another terminal already holds it, as the second terminal's call shows.
    EXPECT_LT(dm.registraMesa(1, "M9", false), 1);
    Tdm otra;
    testdb::configure(otra.dbBDD_VD, files.main);
    otra.dbBDD_VD.connect();
    EXPECT_GE(otra.registraMesa(1, "M9", false), 1) << "being created on the first terminal";
    // Called with true by the terminal that holds the name, the reservation ends and the other
    // terminal can then take it.
    dm.registraMesa(1, "M9", true);
    EXPECT_LT(otra.registraMesa(1, "M9", false), 1);
}

// Releasing a name gives up only this terminal's reservation: a terminal
// that leaves never frees the same name another terminal is creating. The
// cashier's release frees it whoever holds it.
TEST_F(DataModule, AReleaseFreesOnlyThisTerminalsReservationTheCashiersAnyones)
{
    Tdm otra, tercera;
    for (Tdm *t : {&otra, &tercera}) {
        testdb::configure(t->dbBDD_VD, files.main);
        t->dbBDD_VD.connect();
    }
    ASSERT_LT(otra.registraMesa(1, "5", false), 1);
    // dm does not hold "5", so its call with true leaves the other terminal's reservation in
    // place.
    dm.registraMesa(1, "5", true);
    EXPECT_GE(tercera.registraMesa(1, "5", false), 1) << "still the other terminal's";
    // liberaReservaMesa frees the name whoever holds it, so the third terminal can take it next.
    dm.liberaReservaMesa(1, "5");
    EXPECT_LT(tercera.registraMesa(1, "5", false), 1) << "released by the cashier, now the third's";
    sinTransacciones();
}

// A terminal ending on a signal releases the names it reserved, and only
// those: another terminal's reservation stays.
TEST_F(DataModule, ATerminalReleasesOnlyTheTableNamesItReserved)
{
    Tdm otra;
    testdb::configure(otra.dbBDD_VD, files.main);
    otra.dbBDD_VD.connect();
    ASSERT_LT(dm.registraMesa(1, "M1", false), 1);
    ASSERT_LT(dm.registraMesa(1, "M2", false), 1);
    ASSERT_LT(otra.registraMesa(1, "M3", false), 1);
    // dm holds M1 and M2 and otra holds M3. Only dm's two names are freed.
    dm.liberaMesasPropias();
    sinTransacciones();
    EXPECT_LT(otra.registraMesa(1, "M1", false), 1) << "released";
    EXPECT_LT(otra.registraMesa(1, "M2", false), 1) << "released";
    EXPECT_GE(dm.registraMesa(1, "M3", false), 1) << "still the other terminal's";
    // After the disconnect, liberaMesasPropias must still not throw, so a terminal can call it
    // while ending even when its database is gone.
    dm.dbBDD_VD.disconnect();
    EXPECT_NO_THROW(dm.liberaMesasPropias());
}

TEST_F(DataModule, EverySharedDatasetPreparesOnTheDatabase)
{
    // Column and table names of every fixed statement against the real
    // schema: the shared lists of the data module and the statements of the
    // area services.
    testdb::configure(dm.dbBDD_SEG, files.seg);
    // trSeg works on the security database, which has to be connected before any statement on it
    // can be prepared.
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
    const std::pair<fb::Transaction *, QStringList> servicios[] = {
        {&dm.trConsultas, ServicioInicio::sentencias()},
        {&dm.trCaptura, ServicioBusqueda::sentencias()},
        {&dm.trSeg, ServicioAcceso::sentencias()},
    };
    for (const auto &[tr, sentencias] : servicios) {
        for (const QString &sql : sentencias) {
            fb::Query q(*tr, sql);
            EXPECT_NO_THROW(q.prepare()) << sql.toStdString();
            ++preparadas;
        }
    }
    // At least 15 statements must be prepared, so empty lists cannot let the test pass.
    EXPECT_GE(preparadas, 15);
}

TEST_F(DataModule, TheListsOfATransactionAreItsSharedListsInDeclaredOrder)
{
    // Only trConsultas keeps shared lists: the three qrCuentas queries, in declaration order.
    EXPECT_EQ(dm.datasetsDe(dm.trConsultas),
              (std::vector<fb::Query *>{&dm.qrCuentasEnc, &dm.qrCuentasDet, &dm.qrCuentasOp}));
    for (fb::Transaction *tr : {&dm.trCaptura, &dm.trFlash, &dm.trSeg})
        EXPECT_TRUE(dm.datasetsDe(*tr).empty()) << "no list is kept open on " << tr->name().toStdString();
}

TEST_F(DataModule, OpenChecksSummaryCountsTheBranchsOpenAndPayingChecks)
{
    {
        fb::Transaction tr(dm.dbBDD_VD);
        fb::exec(tr, "delete from t_cuentas_enc");
        struct Cuenta {
            int sucursal, folio;
            const char *estado;
            double total;
            int impresa;
        };
        // In branch 1, folio 1 is in state A, folio 2 in state B and printed, and folio 3 in state
        // P. Folio 4 belongs to branch 2.
        for (const Cuenta &c : {Cuenta{1, 1, "A", 100.25, 0}, Cuenta{1, 2, "B", 50, 1}, Cuenta{1, 3, "P", 999, 0},
                                Cuenta{2, 4, "A", 70, 0}})
            fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, propina, "
                         "porcent_descto, impresa, estado_actual, id_area) "
                         "values (:s, :f, current_date, 1, :m, :t, 5, 10, :i, :e, 1)",
                     {{"s", c.sucursal},
                      {"f", c.folio},
                      {"m", QStringLiteral("M%1").arg(c.folio)}, // one open check per table name
                      {"t", c.total},
                      {"i", c.impresa},
                      {"e", c.estado}});
        tr.commit();
    }
    const ResumenCuentas r = dm.resumenCuentas(1);
    // Only branch 1's checks in states A and B count. The P check of 999 and branch 2's check are
    // left out.
    EXPECT_EQ(r.cuentas, 2);
    // Every check with its tip and discount: 100.25 + 5 - 10 % and the
    // printed 50 + 5 - 10 %.
    EXPECT_EQ(r.importe, Moneda::desdeDouble(145.225));
    // A branch with no checks gives a zero count and an empty Moneda.
    EXPECT_EQ(dm.resumenCuentas(3).cuentas, 0);
    EXPECT_EQ(dm.resumenCuentas(3).importe, Moneda{});
    EXPECT_FALSE(dm.trFlash.active());
}

TEST_F(DataModule, TheDaysContextIsBoundToTheListsThatDependOnIt)
{
    dm.idSucursal = 1;
    dm.fechaOperacion = QDateTime(QDate(2026, 3, 10), QTime());
    {
        fb::Transaction tr(dm.dbBDD_VD);
        fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                     "id_area) values (1, 5, '2026-03-10', 1, 'M5', 0, 'B', 1)");
        fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                     "id_area) values (1, 6, '2026-03-09', 1, 'M6', 0, 'A', 1)");
        tr.commit();
    }
    // fijaListasDelDia binds branch 1 and March 10 to the shared lists without opening them.
    // Executing qrCuentasEnc then yields only M5, because M6 is dated March 9.
    dm.fijaListasDelDia();
    EXPECT_FALSE(dm.qrCuentasEnc.isOpen()) << "nothing is opened";
    dm.qrCuentasEnc.execute();
    QStringList mesas;
    while (dm.qrCuentasEnc.next())
        mesas << dm.qrCuentasEnc.text("mesa");
    dm.qrCuentasEnc.close();
    EXPECT_EQ(mesas, QStringList{"M5"});
    // The read ran on trConsultas, which is committed here so that no transaction stays open after
    // the test.
    dm.trConsultas.commit();
}

TEST_F(DataModule, CalculatedFieldsOfACustomerAndAnAmountInWords)
{
    DatosCliente c{"Ana", "Pérez", "López", "Juárez 5", "Centro", "PUEBLA", "PUEBLA"};
    // The full name joins the three name parts with spaces, domicilio joins street and
    // neighbourhood, and ciudadEdo joins city and state with a comma.
    EXPECT_EQ(c.nombreCompleto(), "Ana Pérez López");
    EXPECT_EQ(c.domicilio(), "Juárez 5 Centro");
    EXPECT_EQ(c.ciudadEdo(), "PUEBLA, PUEBLA");

    Tdm local;
    // totalLetra writes the whole pesos in words and the cents as 50/100, followed by M.N.
    EXPECT_EQ(local.totalLetra(1234.50), "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.");
}

} // namespace

} // namespace vendaro
