#include "tests/backoffice/inventory/Inventario.h"

namespace vendaroad {

void Inventario::SetUp()
{
    BackOffice::SetUp();
    svc = std::make_unique<ServicioInventario>(*cat);
    // An article of 10 portions per unit at the 16 % rate, with 5 units in
    // the general warehouse at 4 per portion.
    ejecuta(QStringLiteral("insert into t_articulos values (200, 'HARINA', 30, 2, 10, 3, 1, 0, '200', 1, 1, 2, 3, "
                           "10, 10, 10)"));
    ejecuta(QStringLiteral(
        "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, costo_inicial, "
        "costo_promedio, costo_actual, ent_periodo, sal_periodo, id_prov, minimo, maximo, reorden) "
        "select s_periodo, s_anio, 1, 200, 50, 50, 4, 5, 4, 0, 0, 1, 10, 30, 20 from sp_periodo_almacen"));
}

void Inventario::TearDown()
{
    svc.reset();
    BackOffice::TearDown();
}

QVariant Inventario::existencia(int alm, int art, const char *columna)
{
    return valor(QStringLiteral("select e.%1 from t_existencias e join sp_periodo_almacen p on p.s_periodo = e.periodo "
                                "and p.s_anio = e.anio where e.id_alm = :alm and e.id_art = :art")
                     .arg(QString::fromLatin1(columna)),
                 {{"alm", alm}, {"art", art}});
}

Movimientos::Resultado Inventario::linea(Movimientos &m, const QString &codigo, const QString &cantidad,
                                         const QString &costo)
{
    m.codigo = codigo;
    const auto r = m.localizaArt();
    if (r != Movimientos::Resultado::FocoCantidad)
        return r;
    m.cantidad = cantidad;
    if (!costo.isEmpty())
        m.costo = costo;
    return m.aplicar();
}

std::unique_ptr<Movimientos> Inventario::ventana(int tipo)
{
    auto m = std::make_unique<Movimientos>(*svc, busca, tipo);
    m->alMostrar();
    return m;
}

} // namespace vendaroad
