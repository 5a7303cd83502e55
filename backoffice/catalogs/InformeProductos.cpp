/*
 * Builds the products catalogue report from the product list rows. The report has a title, seven
 * visible columns, one grouping keyed on an eighth cell and a closing total. Each input map
 * becomes one report row whose cells follow the Columna order, with money values passed through
 * importe. Group titles and footers read the group name from that eighth cell, so the row layout
 * and the enum must stay in step.
 */
#include "backoffice/catalogs/InformeProductos.h"

#include "platform/Moneda.h"

namespace vendaroad {

namespace {

// The row's columns: the seven shown, then the group's name as the key.
enum Columna { kCodigo, kDescripcion, kPrecio1, kPrecio2, kPrecio3, kCosto, kLugar, kGrupo };

// A null amount stays null, so the cell shows empty rather than zero. Any other value goes through
// plat::Moneda and is stored as a double.
QVariant importe(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant::fromValue(plat::Moneda::desdeVariant(v).aDouble());
}

} // namespace

plat::Informe rpCatProductos(const std::vector<QVariantMap> &productos)
{
    using plat::FormatoColumna;
    plat::Informe inf;
    inf.titulo = QStringLiteral("Catálogo de productos");
    inf.puntosTitulo = 20;
    inf.identificacion = QStringLiteral("rpCatProductos.prt");
    inf.formatoPagina = QStringLiteral("%1 de %2");
    inf.columnas = {
        {QStringLiteral("Código"), 14, FormatoColumna::Clave},
        {QStringLiteral("Descripción"), 60, FormatoColumna::Texto, plat::Alineacion::Automatica, true},
        {QStringLiteral("Precio 1"), 18, FormatoColumna::Moneda},
        {QStringLiteral("Precio 2"), 18, FormatoColumna::Moneda},
        {QStringLiteral("Precio 3"), 18, FormatoColumna::Moneda},
        {QStringLiteral("Costo"), 18, FormatoColumna::Moneda},
        {QStringLiteral("Lugar de impresión"), 40},
    };
    plat::GrupoInforme grupo;
    // kGrupo is index 7, one past the seven entries in columnas, so the key cell has no column of
    // its own.
    grupo.columnaClave = kGrupo;
    grupo.titulo = [](const plat::FilaInforme &f) { return f[kGrupo].toString(); };
    grupo.pie = [](const plat::FilaInforme &f, int cuenta) {
        return QStringLiteral("Productos de %1: %2").arg(f[kGrupo].toString()).arg(cuenta);
    };
    inf.grupos = {grupo};
    inf.resumen.texto = [](int cuenta) { return QStringLiteral("Total de productos: %1").arg(cuenta); };
    // A key missing from the map gives a null QVariant, and importe keeps it null.
    for (const QVariantMap &p : productos)
        inf.filas.push_back({p.value(QStringLiteral("id_producto")), p.value(QStringLiteral("descripcion")),
                             importe(p.value(QStringLiteral("precio"))), importe(p.value(QStringLiteral("precio2"))),
                             importe(p.value(QStringLiteral("precio3"))), importe(p.value(QStringLiteral("costo"))),
                             p.value(QStringLiteral("lugar_impresion")), p.value(QStringLiteral("grupo"))});
    return inf;
}

} // namespace vendaroad
