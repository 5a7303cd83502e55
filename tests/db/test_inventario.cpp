// Stock procedures and views: movements and stock in portions, the period
// closing, the products refreshed from the articles, and what the views give.
#include "tests/db/Comun.h"

#include <QDate>

#include <mutex>
#include <thread>

using dbt::entero;
using dbt::filas;
using dbt::numero;
using dbt::paso;

namespace {

// The tests take the demo's warehouse year to be the current year, so every stock and period query
// built with this value points at the rows the demo created.
int anioEnUso()
{
    return QDate::currentDate().year(); // the demo's ANIO_ALMACEN
}

// One SP_GENERA_MOVTOS call in a transaction of its own, committed at once.
int movto(fb::Database &db, int movimiento, int almacen, int articulo, double cantidad, int tipo,
          const QString &referencia = QStringLiteral("prueba"))
{
    // Movement 0 makes the procedure open a new movement, and any other number adds a line to that
    // movement; the call returns the movement's number. The tests use type 1 for an entry and type
    // 2 for an exit, and the date is always today.
    return entero(db,
                  "execute procedure SP_GENERA_MOVTOS(:m, :a, :f, :art, :c, :t, :r)",
                  {{"m", movimiento},
                   {"a", almacen},
                   {"f", QDate::currentDate()},
                   {"art", articulo},
                   {"c", cantidad},
                   {"t", tipo},
                   {"r", referencia}});
}

// Stock in portions of the demo's warehouse period (period 1).
double existencia(fb::Database &db, int almacen, int articulo, int periodo = 1)
{
    // The default period is 1 because SetUp moves every stock row there; without that, this query
    // would find no row.
    return numero(db,
                  "select existencia from t_existencias where periodo = :p and anio = :y and id_alm = :a "
                  "and id_art = :art",
                  {{"p", periodo}, {"y", anioEnUso()}, {"a", almacen}, {"art", articulo}});
}

} // namespace

// The procedures are checked from January, the period the counts below start
// in and close into February: the demo's period and stock are moved there.
class Inventario : public dbt::BaseDemo {
protected:
    void SetUp() override
    {
        dbt::BaseDemo::SetUp();
        // Both updates are needed together: the parameter alone would leave the stock rows in
        // another period, and the rows alone would leave the procedures posting elsewhere.
        dbt::paso(*db, "update t_parametros set valor = '1' where nombre = 'PERIODO_ALMACEN'");
        dbt::paso(*db, "update t_existencias set periodo = 1");
    }
};

TEST_F(Inventario, RedondeoAPar)
{
    // Each case pairs an input with its result rounded to two decimals, halves going to the even
    // digit: 2.345 gives 2.34 and 2.355 gives 2.36, 0.125 gives 0.12 and 0.135 gives 0.14, and
    // negatives mirror positives.
    const struct {
        double valor, esperado;
    } casos[] = {{0.999, 1.0}, {2.345, 2.34}, {2.355, 2.36}, {0.125, 0.12}, {0.135, 0.14},
                 {7.0, 7.0},   {1.004, 1.0},  {1.006, 1.01}, {-2.345, -2.34}};
    // The streamed value names the failing case, because the expected value alone does not show
    // which input produced it.
    for (const auto &c : casos)
        EXPECT_DOUBLE_EQ(numero(*db, "select f_redondeo_par(:v, 2) from rdb$database", {{"v", c.valor}}), c.esperado)
            << c.valor;
}

TEST_F(Inventario, SinMovimientoCreaUnoNuevoYConElNumeroAgregaPartidas)
{
    // Two calls with movement 0 must give two headers, and a third call with m1's number must add
    // a second line to m1 rather than open a new movement.
    const int m1 = movto(*db, 0, 1, 105, 1, 2);
    const int m2 = movto(*db, 0, 1, 105, 1, 2);
    EXPECT_NE(m1, m2) << "dos llamadas con 0 dan dos movimientos";
    EXPECT_EQ(movto(*db, m1, 1, 106, 2, 2), m1) << "con el número se agrega al mismo movimiento";

    EXPECT_EQ(entero(*db, "select count(*) from t_mov_enc"), 2);
    const auto lineas = filas(*db, "select partida, id_art, cant from t_mov_det where mov = :m order by partida",
                              {{"m", m1}});
    ASSERT_EQ(lineas.size(), 2u);
    // Line numbers within a movement start at 1 and follow the order of the calls.
    EXPECT_EQ(lineas[0].at(0).toInt(), 1);
    EXPECT_EQ(lineas[1].at(0).toInt(), 2);
    EXPECT_EQ(lineas[1].at(1).toInt(), 106);
    EXPECT_EQ(entero(*db, "select count(*) from t_mov_det where mov = :m", {{"m", m2}}), 1);

    // The header: an exit of the warehouse, closed, in the warehouse period.
    const auto enc = paso(*db, "select id_tipo_mov, estatus, id_alm, periodo, anio, fecha, referencia "
                               "from t_mov_enc where mov = :m",
                          {{"m", m1}});
    EXPECT_EQ(enc.at(0).toInt(), 2);
    EXPECT_EQ(enc.at(1).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc.at(2).toInt(), 1);
    EXPECT_EQ(enc.at(3).toInt(), 1);
    EXPECT_EQ(enc.at(4).toInt(), anioEnUso());
    EXPECT_EQ(enc.at(5).toDate(), QDate::currentDate());
    EXPECT_EQ(enc.at(6).toString(), QStringLiteral("prueba"));
    // Both exit headers are in the current period, so the period view lists both of them.
    EXPECT_EQ(entero(*db, "select count(*) from v_mov_periodo where id_tipo_mov = 2"), 2);

    // The movement numbers are those of the back office's series.
    EXPECT_EQ(entero(*db, "execute procedure SP_CAT_CONSECUTIVO('T_MOV_ENC', 0)"), m2 + 1);
}

TEST_F(Inventario, LaCantidadEsEnUnidadesDeCompraYLaExistenciaEnPorciones)
{
    // 2 boxes of 24 cola cans out of the general warehouse (240 cans at 12 each).
    const int m = movto(*db, 0, 1, 105, 2, 2);
    // Stock is kept in portions: 240 cans less 2 boxes × 24 leaves 192.
    EXPECT_DOUBLE_EQ(existencia(*db, 1, 105), 192.0);
    const auto l = paso(*db, "select exist_ini, cant, exist_nva, costo_unitario, importe_imptos, importe, id_alm, "
                             "id_tipo_mov from t_mov_det where mov = :m",
                        {{"m", m}});
    // The line works in purchase units: 10 boxes before, 2 moved, 8 after. The box cost of 288 is
    // 24 × 12, its tax is 288 × 0.16 = 46.08, and the line amount is 2 × 288 × 1.16 = 668.16.
    EXPECT_DOUBLE_EQ(l.at(0).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(l.at(1).toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(l.at(2).toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(l.at(3).toDouble(), 288.0) << "costo de una caja";
    EXPECT_NEAR(l.at(4).toDouble(), 46.08, 1e-9) << "IVA de una caja";
    EXPECT_NEAR(l.at(5).toDouble(), 668.16, 1e-9);
    EXPECT_EQ(l.at(6).toInt(), 1);
    EXPECT_EQ(l.at(7).toInt(), 2);
    const auto enc = paso(*db, "select importe_imptos, importe_total from t_mov_enc where mov = :m", {{"m", m}});
    // The header adds up its lines: tax 2 × 46.08 = 92.16, with the same total as the single line.
    EXPECT_NEAR(enc.at(0).toDouble(), 92.16, 1e-9);
    EXPECT_NEAR(enc.at(1).toDouble(), 668.16, 1e-9);
    const auto e = paso(*db, "select sal_periodo, ent_periodo, fecha_ult_sal, costo_actual from t_existencias "
                             "where periodo = 1 and anio = :y and id_alm = 1 and id_art = 105",
                        {{"y", anioEnUso()}});
    // Exits for the period are also counted in portions, 2 × 24 = 48.
    EXPECT_DOUBLE_EQ(e.at(0).toDouble(), 48.0);
    EXPECT_DOUBLE_EQ(e.at(1).toDouble(), 0.0);
    EXPECT_EQ(e.at(2).toDate(), QDate::currentDate());
    EXPECT_DOUBLE_EQ(e.at(3).toDouble(), 12.0) << "el costo no cambia";

    // v_inventario shows the same stock in purchase units.
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 105"), 8.0);
}

TEST_F(Inventario, UnTercioDeUnidadConTresPorcionesMueveUnaPorcion)
{
    // The new article has 3 portions per unit and no stock row in any warehouse.
    paso(*db, "insert into t_articulos (id_articulo, descripcion, id_grupo, id_unidad, porciones, id_unidad_porc, "
              "id_porcent_imptos, id_almacen, minimo, reorden, maximo) "
              "values (300, 'HUEVO (TERCIA)', 30, 1, 3, 1, 2, 1, 1, 2, 10)");
    // No stock row yet: the entry creates it.
    movto(*db, 0, 1, 300, 0.333, 1);
    // 0.333 × 3 = 0.999 portions, rounded to two decimals, gives 1.
    EXPECT_DOUBLE_EQ(existencia(*db, 1, 300), 1.0);
    const auto e = paso(*db, "select exist_ini, ent_periodo, minimo, reorden, maximo, fecha_ult_ent "
                             "from t_existencias where periodo = 1 and anio = :y and id_alm = 1 and id_art = 300",
                        {{"y", anioEnUso()}});
    EXPECT_DOUBLE_EQ(e.at(0).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(e.at(1).toDouble(), 1.0);
    // The limits are stored in portions: minimum 1, reorder 2 and maximum 10, each times 3.
    EXPECT_DOUBLE_EQ(e.at(2).toDouble(), 3.0);
    EXPECT_DOUBLE_EQ(e.at(3).toDouble(), 6.0);
    EXPECT_DOUBLE_EQ(e.at(4).toDouble(), 30.0);
    EXPECT_EQ(e.at(5).toDate(), QDate::currentDate());
    // An exit from a warehouse without the article's row goes negative.
    movto(*db, 0, 3, 300, 0.333, 2);
    // No stock row exists for article 300 in warehouse 3, so the exit of one portion creates the
    // row at −1 instead of being refused.
    EXPECT_DOUBLE_EQ(existencia(*db, 3, 300), -1.0);
}

TEST_F(Inventario, ElConteoFisicoPasaPorLaVistaYElProcedimiento)
{
    // The count window types the counted stock next to v_inventario's and
    // posts the difference: tortilla 20 kg recorded, 22.5 counted; aguacate
    // 10 recorded, 6.25 counted.
    const double tortilla = numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 101");
    const double aguacate = numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 102");
    EXPECT_DOUBLE_EQ(tortilla, 20.0);
    // The procedure refuses quantities of zero or less, so the difference is always posted as a
    // positive quantity, and the type picks the direction: tortilla gets an entry of 2.5 and
    // aguacate an exit of 10 − 6.25 = 3.75.
    const int entradas = movto(*db, 0, 1, 101, 22.5 - tortilla, 1, "Ajuste de inventario:ADMIN");
    const int salidas = movto(*db, 0, 1, 102, aguacate - 6.25, 2, "Ajuste de inventario:ADMIN");
    EXPECT_NE(entradas, salidas);
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 101"), 22.5);
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 102"), 6.25);
    // The view shows 22.5, while the table holds 22 500 portions at 1000 per kilogram.
    EXPECT_DOUBLE_EQ(existencia(*db, 1, 101), 22500.0);
}

TEST_F(Inventario, MovimientosQueSeRechazan)
{
    // This entry is the only movement that should survive; each case below reuses it or refers to
    // a missing one.
    const int entrada = movto(*db, 0, 1, 101, 1, 1);
    const struct {
        int movimiento, articulo;
        double cantidad;
        int tipo;
        const char *mensaje;
    } casos[] = {
        {entrada, 101, 1, 2, "es de otro tipo (1)"},
        {99999, 101, 1, 1, "No existe el movimiento de almac"},
        {0, 4242, 1, 1, "No existe el art"},
        {0, 101, 0, 1, "La cantidad del movimiento debe ser mayor que cero"},
        {0, 101, -1, 2, "La cantidad del movimiento debe ser mayor que cero"},
        {0, 101, 1, 3, "Tipo de movimiento no v"},
    };
    for (const auto &c : casos) {
        // errorDe runs the call and returns the error it raised, so the loop goes on after each
        // refusal.
        const fb::Error e = dbt::errorDe([&] { movto(*db, c.movimiento, 1, c.articulo, c.cantidad, c.tipo); });
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.mensaje))) << e.message().toStdString();
    }
    // No refused call left a header, a line or any stock behind: still one header, one line, and
    // 20 000 + 1000 portions of tortilla.
    EXPECT_EQ(entero(*db, "select count(*) from t_mov_enc"), 1);
    EXPECT_EQ(entero(*db, "select count(*) from t_mov_det"), 1);
    EXPECT_DOUBLE_EQ(existencia(*db, 1, 101), 21000.0);
}

TEST_F(Inventario, VariasTerminalesAgreganAlMismoMovimiento)
{
    // The counter-sales terminals of a branch share one sales movement.
    const int m = movto(*db, 0, 1, 105, 1, 2);
    // The threads add to the error list at the same time, so the mutex guards it.
    std::mutex mu;
    std::vector<std::string> errores;
    std::vector<std::thread> hilos;
    for (int h = 0; h < 4; ++h) {
        hilos.emplace_back([&, h] {
            try {
                // Each thread opens its own connection, named like a separate terminal, and adds
                // ten exit lines to the shared movement m.
                auto con = dbt::conecta(files.main, QStringLiteral("caja %1").arg(h));
                for (int i = 0; i < 10; ++i)
                    movto(*con, m, 1, 105, 1, 2);
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> lock(mu);
                errores.push_back(e.what());
            }
        });
    }
    // All threads must be joined before the counts are read; otherwise lines would still be
    // arriving.
    for (auto &t : hilos)
        t.join();
    EXPECT_TRUE(errores.empty()) << (errores.empty() ? "" : errores.front());
    // The first line plus 4 × 10 makes 41, and 41 distinct line numbers whose maximum is 41 means
    // none were repeated or skipped.
    EXPECT_EQ(entero(*db, "select count(distinct partida) from t_mov_det where mov = :m", {{"m", m}}), 41);
    EXPECT_EQ(entero(*db, "select max(partida) from t_mov_det where mov = :m", {{"m", m}}), 41);
    // The stock is 240 − 41 × 24 portions, negative, which the exits are allowed to reach, and the
    // total is 41 boxes × 288 × 1.16.
    EXPECT_DOUBLE_EQ(existencia(*db, 1, 105), 240.0 - 41 * 24);
    EXPECT_NEAR(numero(*db, "select importe_total from t_mov_enc where mov = :m", {{"m", m}}), 41 * 288 * 1.16, 1e-6);
}

TEST_F(Inventario, LasPartidasProvisionalesDeDosUsuariosNoChocan)
{
    // Two back offices type new movements: their lines carry movement 0
    // until each save renumbers them.
    auto otra = dbt::conecta(files.main, QStringLiteral("oficina 2"));
    // Both transactions stay open while the other one writes, which is what lets the provisional
    // lines overlap.
    fb::Transaction a(*db, QStringLiteral("trMovimientos"), 2);
    fb::Transaction b(*otra, QStringLiteral("trMovimientos"), 2);
    const QString linea = QStringLiteral("insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, cant) "
                                         "values (0, 1, 1, 1, :art, 1)");
    // Both sessions insert the same pair (0, 1) without either being refused.
    fb::exec(a, linea, {{"art", 101}});
    fb::exec(b, linea, {{"art", 102}});
    // Each update renumbers only its own session's line, as the article checks after the commits
    // show: 101 under 50 and 102 under 51.
    fb::exec(a, "update t_mov_det set mov = 50 where mov = 0 and partida = 1");
    fb::exec(b, "update t_mov_det set mov = 51 where mov = 0 and partida = 1");
    a.commit();
    b.commit();
    EXPECT_EQ(entero(*db, "select id_art from t_mov_det where mov = 50 and partida = 1"), 101);
    EXPECT_EQ(entero(*db, "select id_art from t_mov_det where mov = 51 and partida = 1"), 102);
    // A numbered movement keeps (mov, partida) unique.
    const fb::Error e = dbt::errorDe([&] {
        paso(*db, "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, cant) values (50, 1, 1, 1, 103, 1)");
    });
    EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
}

TEST_F(Inventario, CierreDePeriodoLlevaLaExistenciaAlSiguiente)
{
    // This exit lowers tortilla from 20 000 to 18 000 portions before the close.
    movto(*db, 0, 1, 101, 2, 2); // 20 kg -> 18 kg
    // Nonzero movement numbers are set on the branch so that the close can be seen resetting them.
    paso(*db, "update t_sucursales set suc_mov_vta = 7, suc_mov_dev = 8 where id_sucursal = 1");
    {
        fb::Transaction tr(*db, QStringLiteral("trMovimientos"));
        fb::exec(tr, "execute procedure SP_CIERRE_PERIOD0(:p)", {{"p", 1}});
        tr.commit();
    }
    EXPECT_EQ(entero(*db, "select cast(valor as smallint) from t_parametros where nombre = 'PERIODO_ALMACEN'"), 2);
    EXPECT_EQ(entero(*db, "select cast(valor as integer) from t_parametros where nombre = 'ANIO_ALMACEN'"), anioEnUso());
    const auto e = paso(*db, "select existencia, exist_ini, ent_periodo, sal_periodo, costo_inicial, costo_actual "
                             "from t_existencias where periodo = 2 and anio = :y and id_alm = 1 and id_art = 101",
                        {{"y", anioEnUso()}});
    // Asserting the size first makes sure the period 2 row exists before its columns are read.
    ASSERT_EQ(e.size(), 6);
    // The closing stock becomes both stock and opening stock of period 2, with entries and exits
    // at zero; the per-portion cost of 0.022 is carried over as both initial and current cost.
    EXPECT_DOUBLE_EQ(e.at(0).toDouble(), 18000.0);
    EXPECT_DOUBLE_EQ(e.at(1).toDouble(), 18000.0);
    EXPECT_DOUBLE_EQ(e.at(2).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(e.at(3).toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(e.at(4).toDouble(), 0.022);
    EXPECT_DOUBLE_EQ(e.at(5).toDouble(), 0.022);
    // Every stock row of period 1 gets a row in period 2.
    EXPECT_EQ(entero(*db, "select count(*) from t_existencias where periodo = 2"),
              entero(*db, "select count(*) from t_existencias where periodo = 1"));
    // The views follow the new period; new sales start new movements.
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 101"), 18.0);
    // The period view now shows period 2, which has no movements yet.
    EXPECT_EQ(entero(*db, "select count(*) from v_mov_periodo"), 0);
    EXPECT_EQ(entero(*db, "select suc_mov_vta + suc_mov_dev from t_sucursales where id_sucursal = 1"), 0);

    // The closed period cannot be closed again; nor a period out of range.
    for (int p : {1, 13, 0}) {
        const fb::Error err = dbt::errorDe([&] {
            fb::Transaction tr(*db, QStringLiteral("trMovimientos"));
            fb::exec(tr, "execute procedure SP_CIERRE_PERIOD0(:p)", {{"p", p}});
            tr.commit();
        });
        // Closing period 1 again, period 13 and period 0 are each refused with a message starting
        // with "El periodo".
        EXPECT_TRUE(err.message().contains(QStringLiteral("El periodo"))) << err.message().toStdString();
    }

    // December closes into January of the next year.
    paso(*db, "update t_parametros set valor = '12' where nombre = 'PERIODO_ALMACEN'");
    // Moving the period 2 rows to 12 puts the stock where the December close expects it.
    paso(*db, "update t_existencias set periodo = 12 where periodo = 2");
    paso(*db, "execute procedure SP_CIERRE_PERIOD0(12)");
    // After closing 12, the period returns to 1 and the year goes up by one; the view still shows
    // 18, so it follows the new period and year.
    EXPECT_EQ(entero(*db, "select cast(valor as smallint) from t_parametros where nombre = 'PERIODO_ALMACEN'"), 1);
    EXPECT_EQ(entero(*db, "select cast(valor as integer) from t_parametros where nombre = 'ANIO_ALMACEN'"),
              anioEnUso() + 1);
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from v_inventario where id_alm = 1 and id_art = 101"), 18.0);
}

TEST_F(Inventario, ActualizaProductosDesdeLosArticulos)
{
    // An article that is already a product keeps its number; the others are added.
    paso(*db, "insert into t_productos (id_producto, descripcion, precio, costo, id_lugar_impresion) "
              "values (105, 'NOMBRE VIEJO', 1, 1, 2)");
    // The argument is the warehouse whose stock is copied into the products.
    paso(*db, "execute procedure SP_ACTUALIZA_PRODUCTOS(1)");
    const auto p = paso(*db, "select descripcion, precio, precio2, existencia, costo, codigo_barras, id_tipo, "
                             "id_lugar_impresion from t_productos where id_producto = 105");
    // For the existing product 105, the description, prices, cost, barcode and type are taken from
    // the article, while its print place of 2 is kept.
    EXPECT_EQ(p.at(0).toString(), QStringLiteral("REFRESCO DE COLA 355 ML"));
    EXPECT_DOUBLE_EQ(p.at(1).toDouble(), 35.0);
    EXPECT_DOUBLE_EQ(p.at(2).toDouble(), 35.0);
    // 240 portions ÷ 24 per box = 10 boxes.
    EXPECT_DOUBLE_EQ(p.at(3).toDouble(), 10.0) << "cajas en el almacén 1";
    EXPECT_DOUBLE_EQ(p.at(4).toDouble(), 288.0);
    EXPECT_EQ(p.at(5).toString(), QStringLiteral("7501055300075"));
    EXPECT_EQ(p.at(6).toInt(), 6);
    EXPECT_EQ(p.at(7).toInt(), 2) << "el lugar de impresión de un producto existente se queda";
    // The nine articles from 101 to 109 are all products now, and a product added this way gets
    // print place 1.
    EXPECT_EQ(entero(*db, "select count(*) from t_productos where id_producto between 101 and 109"), 9);
    EXPECT_EQ(entero(*db, "select id_lugar_impresion from t_productos where id_producto = 101"), 1);
    // Stock of another warehouse; products that are not articles are left alone.
    paso(*db, "execute procedure SP_ACTUALIZA_PRODUCTOS(3)");
    // Refreshing from warehouse 3 replaces the stock with that warehouse's: 2 boxes of cola, and 0
    // for tortilla.
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from t_productos where id_producto = 105"), 2.0);
    EXPECT_DOUBLE_EQ(numero(*db, "select existencia from t_productos where id_producto = 101"), 0.0);
    // Product 1 is not an article, so neither refresh changed it.
    EXPECT_EQ(paso(*db, "select descripcion from t_productos where id_producto = 1").at(0).toString(),
              QStringLiteral("GUACAMOLE"));
}

TEST_F(Inventario, VistasDeLaCartaYElInventario)
{
    // Groups and sections name their parent, or the fixed names at the top.
    EXPECT_EQ(paso(*db, "select grupo_padre from v_grupos where id = 1").at(0).toString(), QStringLiteral("GRUPO INICIAL"));
    EXPECT_EQ(paso(*db, "select grupo_padre from v_grupos where id = 11").at(0).toString(), QStringLiteral("ALIMENTOS"));
    EXPECT_EQ(paso(*db, "select seccion_padre from v_secciones where id_seccion = 5").at(0).toString(), QStringLiteral("INICIO"));
    EXPECT_EQ(paso(*db, "select seccion_padre from v_secciones where id_seccion = 8").at(0).toString(), QStringLiteral("BEBIDAS"));
    // The view replaces the product's ids with the group, type and print place names.
    const auto prod = paso(*db, "select grupo, tipo, lugar_impresion from v_productos where id_producto = 21");
    EXPECT_EQ(prod.at(0).toString(), QStringLiteral("CERVEZAS"));
    EXPECT_EQ(prod.at(1).toString(), QStringLiteral("PIEZA"));
    EXPECT_EQ(prod.at(2).toString(), QStringLiteral("BARRA"));
    // Sales by top-level group, also for a deeper group.
    EXPECT_EQ(paso(*db, "select grupo from v_prod_gpo_padre where id_producto = 21").at(0).toString(), QStringLiteral("BEBIDAS"));
    // The new catalog row adds a group one level deeper, and product 22 is moved into it.
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 50, 'CERVEZAS ARTESANALES', 22)");
    paso(*db, "update t_productos set id_grupo = 50 where id_producto = 22");
    // The view still resolves product 22 to top-level group 2.
    EXPECT_EQ(entero(*db, "select id_grupo from v_prod_gpo_padre where id_producto = 22"), 2);
    // The view gives exactly one row per product, including products in deeper groups.
    EXPECT_EQ(entero(*db, "select count(*) from v_prod_gpo_padre"), entero(*db, "select count(*) from t_productos"));

    // Articles: a kit is discharged through its kit lines (0), a plain
    // article as itself (never 0).
    EXPECT_EQ(entero(*db, "select id_alm from v_articulos_vta where id_prod = 107"), 0);
    EXPECT_EQ(entero(*db, "select id_alm from v_articulos_vta where id_prod = 101"), 1);
    // The article is inserted with 0 portions and no warehouse; the view still gives it a nonzero
    // warehouse.
    paso(*db, "insert into t_articulos (id_articulo, descripcion, id_grupo, porciones) values (310, 'SIN ALMACEN', 30, 0)");
    EXPECT_NE(entero(*db, "select id_alm from v_articulos_vta where id_prod = 310"), 0);
    EXPECT_DOUBLE_EQ(numero(*db, "select porciones from t_articulos where id_articulo = 310"), 1.0)
        << "porciones 0 se guarda como 1";
    EXPECT_TRUE(filas(*db, "select id_alm from v_articulos_vta where id_prod = 1").empty()) << "no es artículo";

    // The last cost of a purchase unit; an article without stock rows can
    // still be counted in its entry warehouse, with 0.
    EXPECT_DOUBLE_EQ(numero(*db, "select ultimo_costo from v_articulos where id_articulo = 105"), 288.0);
    paso(*db, "insert into t_articulos (id_articulo, descripcion, id_grupo, id_unidad, porciones, id_almacen) "
              "values (311, 'SAL', 30, 2, 1000, 1)");
    // Article 311 has no stock row, yet the view gives it exactly one row, in its entry warehouse
    // 1, with 0 stock and its unit name.
    const auto sal = filas(*db, "select id_alm, existencia, unidad from v_inventario where id_art = 311");
    ASSERT_EQ(sal.size(), 1u);
    EXPECT_EQ(sal[0].at(0).toInt(), 1);
    EXPECT_DOUBLE_EQ(sal[0].at(1).toDouble(), 0.0);
    EXPECT_EQ(sal[0].at(2).toString(), QStringLiteral("KILOGRAMO"));
    EXPECT_TRUE(filas(*db, "select * from v_inventario where id_art = 107").empty()) << "los kits no se cuentan";
    // The count window filters the view by warehouse, group name and article.
    EXPECT_EQ(entero(*db, "select count(*) from v_inventario where ID_ALM = 1 AND GRUPO = 'ABARROTES' AND ID_ART = 101"), 1);
}
