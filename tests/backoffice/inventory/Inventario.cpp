/*
 * Builds the inventory test fixture on top of the back-office one. SetUp creates the inventory
 * service over the catalog object and seeds article 200 with one stock row in the warehouse's
 * current period, and TearDown drops the service before the base teardown runs. The helpers read
 * one stock column of the current period, type a movement line into a window, open a movement
 * window wired to the scripted search, and replace the seeded data with a small inventory whose
 * figures the report tests check by hand.
 */
#include "tests/backoffice/inventory/Inventario.h"

namespace vendaroad {

void Inventario::SetUp()
{
    BackOffice::SetUp();
    // The service is built from *cat, so it can only be created once the base SetUp has run.
    svc = std::make_unique<ServicioInventario>(*cat);
    // An article of 10 portions per unit at the 16 % rate, with 5 units in
    // the general warehouse at 4 per portion.
    ejecuta(QStringLiteral("insert into t_articulos values (200, 'HARINA', 30, 2, 10, 3, 1, 0, '200', 1, 1, 2, 3, "
                           "10, 10, 10)"));
    // Selecting from sp_periodo_almacen takes the period and year from the database, so the row
    // always lands in the current period; 50 portions are 5 units of 10 portions each.
    ejecuta(QStringLiteral(
        "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, costo_inicial, "
        "costo_promedio, costo_actual, ent_periodo, sal_periodo, id_prov, minimo, maximo, reorden) "
        "select s_periodo, s_anio, 1, 200, 50, 50, 4, 5, 4, 0, 0, 1, 10, 30, 20 from sp_periodo_almacen"));
}

void Inventario::TearDown()
{
    // The service holds the catalog object, so it is released before the base teardown.
    svc.reset();
    BackOffice::TearDown();
}

QVariant Inventario::existencia(int alm, int art, const char *columna)
{
    // A column name cannot be a bound parameter, so it is spliced into the text with arg. The join
    // keeps only rows of the current period, so rows of other periods are never read.
    return valor(QStringLiteral("select e.%1 from t_existencias e join sp_periodo_almacen p on p.s_periodo = e.periodo "
                                "and p.s_anio = e.anio where e.id_alm = :alm and e.id_art = :art")
                     .arg(QString::fromLatin1(columna)),
                 {{"alm", alm}, {"art", art}});
}

Movimientos::Resultado Inventario::linea(Movimientos &m, const QString &codigo, const QString &cantidad,
                                         const QString &costo)
{
    m.codigo = codigo;
    // Any lookup result other than FocoCantidad is returned as it is, and the quantity and cost
    // are left unset.
    const auto r = m.localizaArt();
    if (r != Movimientos::Resultado::FocoCantidad)
        return r;
    m.cantidad = cantidad;
    // An empty cost leaves whatever cost the lookup put in the window.
    if (!costo.isEmpty())
        m.costo = costo;
    return m.aplicar();
}

std::unique_ptr<Movimientos> Inventario::ventana(int tipo)
{
    // The window shares svc and the scripted search, so a test steers its lookups through
    // busca.respuesta and reads what was asked from busca.pedidos.
    auto m = std::make_unique<Movimientos>(*svc, busca, tipo);
    m->alMostrar();
    return m;
}

void Inventario::cargaExistencias()
{
    // Rows that refer to articles or movements are deleted before the articles and headers they
    // name.
    for (const char *t : {"t_recetas", "t_mov_det", "t_mov_enc", "t_existencias", "t_articulos"})
        ejecuta(QStringLiteral("delete from ") + QString::fromLatin1(t));
    ejecuta(QStringLiteral("insert into t_articulos values (501, 'ARROZ', 30, 2, 1000, 3, 1, 0, '501', 1, 0, 2, 10, 1, 1, 1)"));
    ejecuta(QStringLiteral("insert into t_articulos values (502, 'RES', 31, 2, 1000, 3, 2, 0, '502', 1, 0, 1, 5, 1, 1, 1)"));
    ejecuta(QStringLiteral("insert into t_articulos values (503, 'SALSA', 34, 7, 4, 1, 2, 0, '503', 1, 0, 0, 0, 1, 1, 1)"));
    const auto stock = [this](int alm, int art, double e, double ini, double ent, double sal, double costo,
                              double reorden, double maximo) {
        ejecuta(QStringLiteral("insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, "
                               "costo_actual, costo_promedio, ent_periodo, sal_periodo, id_prov, reorden, maximo) "
                               "select s_periodo, s_anio, :alm, :art, :e, :ini, :c, :c, :ent, :sal, 1, :r, :m "
                               "from sp_periodo_almacen"),
                {{"alm", alm}, {"art", art}, {"e", e}, {"ini", ini}, {"ent", ent}, {"sal", sal}, {"c", costo},
                 {"r", reorden}, {"m", maximo}});
    };
    // Both cost columns get the same cost. 1500 on hand is 1000 at the start plus 800 in, less 300
    // out.
    stock(1, 501, 1500, 1000, 800, 300, 0.02, 2000, 10000);
    stock(1, 502, 4000, 4000, 0, 0, 0.25, 1000, 5000);
    stock(2, 501, 500, 0, 500, 0, 0.03, 2000, 10000);
    const auto mov = [this](int mov, const QDate &f, int tipo, int art, double ini, double c, double imp,
                            double importe, double nva) {
        ejecuta(QStringLiteral("insert into t_mov_enc (mov, fecha, periodo, anio, id_tipo_mov, id_alm, estatus) "
                               "values (:mov, :f, 1, 2026, :t, 1, 'C')"),
                {{"mov", mov}, {"f", f}, {"t", tipo}});
        ejecuta(QStringLiteral("insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, exist_ini, cant, "
                               "costo_unitario, importe_imptos, importe, exist_nva, referencia) "
                               "values (:mov, 1, :t, 1, :art, :ini, :c, 20, :imp, :importe, :nva, 'x')"),
                {{"mov", mov}, {"t", tipo}, {"art", art}, {"ini", ini}, {"c", c}, {"imp", imp},
                 {"importe", importe}, {"nva", nva}});
    };
    // Every header is in period 1 of 2026, warehouse 1, with status 'C', and every line is partida
    // 1 at a unit cost of 20. For 9001: 0.7 + 0.8 = 1.5 on hand afterwards, and 0.8 × 20 = 16 plus
    // 16 % gives 18.56. For 9002: 1.5 − 0.3 = 1.2, and 6 plus 16 % gives 6.96.
    mov(9001, {2026, 3, 1}, 1, 501, 0.7, 0.8, 3.2, 18.56, 1.5);
    mov(9002, {2026, 3, 5}, 2, 501, 1.5, 0.3, 3.2, 6.96, 1.2);
    mov(9003, {2026, 4, 1}, 1, 502, 2, 2, 0, 40, 4);
    // This line has no header row, and none of the kardex cases expects movement 0 to appear.
    ejecuta(QStringLiteral("insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, cant) "
                           "values (0, 1, 1, 1, 501, 99)"));
    ejecuta(QStringLiteral("insert into t_recetas values (1, 1, 501, 200, 1, 0, 1, 0)"));
    ejecuta(QStringLiteral("insert into t_recetas values (1, 1, 503, 0.5, 1, 0, 1, 1)"));
    ejecuta(QStringLiteral("insert into t_recetas values (1, 503, 502, 100, 1, 0, 0, 1)"));
}

} // namespace vendaroad
