// The layouts of the product reports.
#include "backoffice/reports/DisenosComun.h"

namespace vendaroad::disenos {

// "PRODUCTOS VENDIDOS (POPULARIDAD)": per sub-group.
plat::Informe prodVend(const Informe &inf)
{
    plat::Informe r = base(inf);
    // Eight columns. Cell 8 holds the "group/subgroup" key and cell 9 the sub-group title.
    r.columnas = {col("", 12, F::Clave), col("Producto", 60), cant("Cantidad", 18), col("Precio U", 20, F::Moneda),
                  col("Costo U", 20, F::Moneda), cant("%Utilidad", 18), col("Importe Vta", 22, F::Moneda),
                  col("Utilidad", 22, F::Moneda)};
    const Filas &f = inf.filas;
    // "utilidad" fills the %Utilidad column (5), and "util" fills the Utilidad amount column (7).
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto")),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                           f.valor(i, QStringLiteral("costo")), f.valor(i, QStringLiteral("utilidad")),
                           f.valor(i, QStringLiteral("importe")), f.valor(i, QStringLiteral("util")),
                           f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo")),
                           f.valor(i, QStringLiteral("subgrupo"))});
    // Each footer: the sums of quantity, amount and profit and the average
    // "%Utilidad" under their own columns, whose widths are made for them,
    // so that no figure is ever shortened.
    GrupoInforme g;
    // Keying on group and sub-group together keeps two sub-groups apart when they share an id but
    // sit in different groups.
    g.columnaClave = 8;
    g.titulo = [](const FilaInforme &x) { return x[9].toString(); };
    g.columnasSuma = {2, 6, 7};
    g.columnasPromedio = {5};
    r.grupos = {g};
    // The summary uses the same sums and average as each group footer, taken over all rows.
    r.resumen.texto = texto(QStringLiteral("Total artículos"));
    r.resumen.columnasSuma = {2, 6, 7};
    r.resumen.columnasPromedio = {5};
    return r;
}

// "PRODUCTOS POR MESERO": per sub-group and product, the waiters.
plat::Informe prodMese(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Mesero", 80), cant("Cantidad", 22), col("Importe", 26, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString sub = f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo"));
        // Cells 3 and 4 hold the sub-group key and title. Cells 5 and 6 hold the product key and
        // its "id name @ price" title.
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("importe")), sub,
                           f.valor(i, QStringLiteral("subgrupo")),
                           sub + QLatin1Char('/') + f.texto(i, QStringLiteral("id_producto")) + QLatin1Char('/') +
                               f.texto(i, QStringLiteral("precio")),
                           f.texto(i, QStringLiteral("id_producto")) + QLatin1Char(' ') + f.texto(i, QStringLiteral("producto")) +
                               QStringLiteral(" @ ") + formatoImporte(f.moneda(i, QStringLiteral("precio")))});
    }
    GrupoInforme g;
    g.columnaClave = 3;
    g.titulo = [](const FilaInforme &x) { return x[4].toString(); };
    GrupoInforme p;
    // The product key carries sub-group, product and price. The same product sold at two prices
    // therefore forms two groups, each summed on its own.
    p.columnaClave = 5;
    p.titulo = [](const FilaInforme &x) { return x[6].toString(); };
    p.columnasSuma = {1, 2};
    p.repite = false;
    // Sub-group is the outer level and product the inner one; only the inner level sums quantity
    // and amount.
    r.grupos = {g, p};
    return r;
}

// "PRODUCTOS VENDIDOS (POPULARIDAD)" per work area and sub-group.
plat::Informe prodArea(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("", 12, F::Clave), col("Producto", 70), cant("Cantidad", 20), col("Precio", 22, F::Moneda),
                  col("Importe", 24, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString area = f.texto(i, QStringLiteral("id_area"));
        // Cells 5 and 6 hold the area key and the area title, which is drawn with a line of 40
        // dashes under it. Cells 7 and 8 hold the sub-group key and title.
        r.filas.push_back({f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto")),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("precio")),
                           f.valor(i, QStringLiteral("importe")), area,
                           f.texto(i, QStringLiteral("area")) + QLatin1Char('\n') + QString(40, QLatin1Char('-')),
                           area + QLatin1Char('/') + f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') +
                               f.texto(i, QStringLiteral("id_subgrupo")),
                           f.valor(i, QStringLiteral("subgrupo"))});
    }
    GrupoInforme a;
    a.columnaClave = 5;
    a.titulo = [](const FilaInforme &x) { return x[6].toString(); };
    GrupoInforme g;
    // The sub-group key starts with the area, so a sub-group begins again inside each area. Only
    // this inner level sums quantity and amount.
    g.columnaClave = 7;
    g.titulo = [](const FilaInforme &x) { return x[8].toString(); };
    g.columnasSuma = {2, 4};
    r.grupos = {a, g};
    return r;
}

// "PRODUCTOS DE CORTESIA" and "CANCELACION DE PRODUCTOS": per branch.
plat::Informe prodCortCancel(const Informe &inf, bool cancelados)
{
    plat::Informe r = base(inf);
    // The only difference between the courtesy and cancelled reports is which quantity field is
    // shown and summed.
    const QString columna = cancelados ? QStringLiteral("cantidad_cancelada") : QStringLiteral("cantidad");
    r.columnas = {col("Fecha", 16, F::Fecha), col("Folio", 14, F::Clave), col("Producto", 60), cant("Cantidad", 18),
                  col("Mesero", 36), col("Autorizado por", 36)};
    const Filas &f = inf.filas;
    // Each branch's footer: the cancellations its sum, the courtesies the
    // running sum from the first branch on.
    std::map<QString, qint64> sumas;
    // The running total is kept in scaled integer units, so adding quantities does not collect
    // rounding error.
    qint64 corrida = 0;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QString suc = f.texto(i, QStringLiteral("id_sucursal"));
        // For cancelled products each branch holds its own sum. For courtesies each branch holds
        // the running total at its last row. For example, branch A with 2 and 3 and then branch B
        // with 5 gives A=5 and B=5 for cancelled, but A=5 and B=10 for courtesies.
        corrida += f.cantidad(i, columna).escalado();
        if (cancelados)
            sumas[suc] += f.cantidad(i, columna).escalado();
        else
            sumas[suc] = corrida;
        // The Autorizado por cell stays empty when there is no authorizer id, so no bare separator
        // is printed.
        r.filas.push_back(
            {f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("folio")),
             idNombre(f.valor(i, QStringLiteral("id_producto")), f.valor(i, QStringLiteral("producto"))),
             f.valor(i, columna), idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
             f.valor(i, QStringLiteral("id_autoriza_cancelacion")).isNull()
                 ? QVariant()
                 : QVariant(idNombre(f.valor(i, QStringLiteral("id_autoriza_cancelacion")),
                                     f.valor(i, QStringLiteral("autoriza_cancelacion")))),
             suc,
             QStringLiteral("Sucursal:  ") + idNombre(f.valor(i, QStringLiteral("id_sucursal")),
                                                     f.valor(i, QStringLiteral("sucursal")), QStringLiteral("  "))});
    }
    GrupoInforme g;
    g.columnaClave = 6;
    g.titulo = [](const FilaInforme &x) { return x[7].toString(); };
    const QString cola = cancelados ? QStringLiteral(" productos cancelados") : QStringLiteral(" productos de cortesía");
    g.pie = [sumas, cola](const FilaInforme &x, int) {
        // Every branch key in the rows went into sumas, so at() finds it; the value is turned back
        // into a quantity.
        const double n = plat::Cantidad::desdeEscalado(sumas.at(x[6].toString())).aDouble();
        // Whole values print with no decimals and the rest with two. For example, 5 gives "Total 5
        // …" and 2.5 gives "Total 2.50 …".
        return QStringLiteral("Total ") + QString::number(n, 'f', n == qint64(n) ? 0 : 2) + cola;
    };
    r.grupos = {g};
    return r;
}

// "PRODUCTOS POR MESERO" per product group.
plat::Informe prodMeseG(const Informe &inf)
{
    plat::Informe r = base(inf);
    // Same three columns as prodMese, but with only one group level and no product level.
    r.columnas = {col("Mesero", 80), cant("Cantidad", 22), col("Importe", 26, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i)
        r.filas.push_back({idNombre(f.valor(i, QStringLiteral("id_mesero")), f.valor(i, QStringLiteral("mesero"))),
                           f.valor(i, QStringLiteral("cantidad")), f.valor(i, QStringLiteral("importe")),
                           f.texto(i, QStringLiteral("id_grupo")) + QLatin1Char('/') + f.texto(i, QStringLiteral("id_subgrupo")),
                           QStringLiteral("Grupo de productos: ") + f.texto(i, QStringLiteral("subgrupo"))});
    GrupoInforme g;
    // The key joins group and sub-group, and the title puts "Grupo de productos: " before the
    // sub-group's name; quantity and amount are summed per group.
    g.columnaClave = 3;
    g.titulo = [](const FilaInforme &x) { return x[4].toString(); };
    g.columnasSuma = {1, 2};
    r.grupos = {g};
    return r;
}

} // namespace vendaroad::disenos
