/*
 * Turns the inventory services' rows into plat::Informe descriptions for preview. A shared heading
 * comes from base, and each report has its own column list. Each row is a vector whose first cells
 * fill the visible columns and whose extra trailing cells hold grouping keys and titles that no
 * column shows. Groups nest in the order listed, each keyed by one of those trailing cell indexes.
 * imprimeReorden and imprimeRecetas fetch the rows, with every service argument 0, and open the
 * preview.
 */
#include "backoffice/inventory/InformesExistencias.h"

#include "backoffice/data/Cifras.h"
#include "backoffice/reports/Disenos.h"
#include "backoffice/reports/Informes.h"
#include "platform/Clock.h"
#include "platform/report/VistaPrevia.h"

#include <QLocale>

namespace vendaroad {

namespace {

using plat::Alineacion;
using plat::ColumnaInforme;
using plat::FilaInforme;
using F = plat::FormatoColumna;

const QLocale &espanol()
{
    // Built once; a fixed Spanish (Mexico) locale keeps the month abbreviations the same whatever
    // the system locale.
    static const QLocale l(QLocale::Spanish, QLocale::Mexico);
    return l;
}

ColumnaInforme col(const char *titulo, double ancho, F formato = F::Texto, bool ajusta = false)
{
    ColumnaInforme c;
    c.titulo = QString::fromUtf8(titulo);
    c.ancho = ancho;
    c.formato = formato;
    c.ajusta = ajusta;
    return c;
}

ColumnaInforme fecha(const char *titulo, double ancho, const char *formato)
{
    ColumnaInforme c = col(titulo, ancho, F::Fecha);
    c.formatoFecha = QString::fromLatin1(formato);
    return c;
}

// A quantity column: each figure with the decimals it has (cifraCantidad),
// to the right like the other figures.
ColumnaInforme cantidad(const char *titulo, double ancho)
{
    ColumnaInforme c = col(titulo, ancho);
    c.alineacion = Alineacion::Derecha;
    return c;
}

// Wraps cifraCantidad so quantities enter a row as QVariant, each with its own decimals.
QVariant cifra(plat::Cantidad c)
{
    return cifraCantidad(c);
}

// The heading every report of this file carries: its title, the company,
// the date line and the footer's identification.
plat::Informe base(const char *titulo, const char *archivo, const char *fechaTexto, const CabeceraInv &c)
{
    plat::Informe inf;
    inf.titulo = QString::fromUtf8(titulo);
    inf.subtitulos = {c.empresa};
    inf.impreso = c.ahora;
    // The date is written day/abbreviated month/year with Spanish month names, after the report's
    // own label.
    inf.fechas = QString::fromUtf8(fechaTexto) + espanol().toString(c.ahora.date(), QStringLiteral("dd/MMM/yyyy"));
    // The time as "05:30 pm", not the locale's "p. m.".
    inf.identificacion = QStringLiteral("\"Vendaro\" - %1 ").arg(QString::fromLatin1(archivo))
                         + espanol().toString(c.ahora.date(), QStringLiteral("dd/MMM/yyyy")) + QLatin1Char(' ')
                         + horaCorta(c.ahora.time());
    // The body text is set at 7 points.
    inf.puntosTexto = 7;
    return inf;
}

} // namespace

CabeceraInv cabeceraInv(ServicioExistencias &svc)
{
    // The company and the clock are read once, so every page of one report shows the same time.
    return {svc.empresa(), plat::Clock::now()};
}

plat::Informe informeExistencias(const std::vector<FilaExistencia> &filas, const CabeceraInv &c)
{
    plat::Informe inf = base("Informe de Existencias", "Existencias.prt", "A la fecha: ", c);
    inf.orientacion = QPageLayout::Landscape;
    inf.puntosTitulo = 20;
    // Eleven visible columns take row cells 0 to 10. Cells 11 to 14 are hidden: warehouse id,
    // warehouse name, the "warehouse/group" key and the group name.
    inf.columnas = {col("Artículo", 16, F::Clave),
                    col("", 48, F::Texto, true),
                    cantidad("Existencia\nInicial", 20),
                    cantidad("Entradas", 18),
                    cantidad("Salidas", 18),
                    col("Costo \nUnitario", 18, F::Moneda),
                    col("Existencia", 60, F::Texto, true),
                    col("Costo Total", 22, F::Moneda),
                    fecha("Ultima\nEntrada", 18, "dd/MM/yy"),
                    fecha("Ultima\nSalida", 18, "dd/MM/yy"),
                    col("Proveedor", 40, F::Texto, true)};
    plat::GrupoInforme almacen;
    // Rows are grouped by warehouse id, titled and footed with its name, and Costo Total (cell 7)
    // is summed per warehouse.
    almacen.columnaClave = 11;
    almacen.titulo = [](const FilaInforme &f) { return f[12].toString(); };
    almacen.pie = [](const FilaInforme &f, int) { return QStringLiteral("Costo total ") + f[12].toString(); };
    almacen.columnasSuma = {7};
    plat::GrupoInforme grupo;
    // The key joins warehouse and group ids ("2/5"), so the same group under another warehouse
    // gets a different key.
    grupo.columnaClave = 13;
    grupo.titulo = [](const FilaInforme &f) { return f[14].toString(); };
    inf.grupos = {almacen, grupo};
    // The count passed in is shown as the number of articles, next to the grand total of cell 7.
    inf.resumen.texto = [](int n) { return QStringLiteral("Total %1 artículos          Costo total").arg(n); };
    inf.resumen.columnasSuma = {7};
    for (const FilaExistencia &f : filas)
        inf.filas.push_back({f.idArt, f.articulo, cifra(f.existIni), cifra(f.entradas), cifra(f.salidas),
                             f.costoActual.aVariant(),
                             QStringLiteral("%1 %2 (%3 %4)")
                                 .arg(cifraCantidad(f.existencia), f.unidadPorcion, cifraCantidad(f.unidades), f.unidadCompra),
                             f.costoTotal.aVariant(), f.fechaEnt, f.fechaSal, f.proveedor, f.idAlm, f.almacen,
                             QStringLiteral("%1/%2").arg(f.idAlm).arg(f.idGrupo), f.grupo});
    return inf;
}

plat::Informe informeKardex(const std::vector<FilaKardex> &filas, const CabeceraInv &c)
{
    plat::Informe inf = base("Kardex de artículos", "kardexArt.prt", "Fecha: ", c);
    // Row cells 0 to 10 fill these columns; cell 11, the article id, keys the group, and the title
    // joins it with the name in cell 12.
    inf.columnas = {fecha("Fecha", 14, "dd/MM/yy"),
                    col("Mov.", 10),
                    col("Almacén", 24, F::Texto, true),
                    col("Tipo", 13),
                    cantidad("Existencia\nInicial", 17),
                    cantidad("Cantidad", 15),
                    col("Costo", 15, F::Moneda),
                    col("Imptos.", 14, F::Moneda),
                    col("Importe", 17, F::Moneda),
                    cantidad("Existencia\nNueva", 17),
                    col("Referencia", 30, F::Texto, true)};
    plat::GrupoInforme articulo;
    articulo.columnaClave = 11;
    articulo.titulo = [](const FilaInforme &f) { return QStringLiteral("%1  %2").arg(f[11].toInt()).arg(f[12].toString()); };
    inf.grupos = {articulo};
    for (const FilaKardex &f : filas)
        inf.filas.push_back({f.fecha, QString::number(f.mov), f.almacen, f.tipo, cifra(f.existIni), cifra(f.cant),
                             f.costo.aVariant(), f.imptos.aVariant(), f.total.aVariant(), cifra(f.existNva),
                             f.referencia, f.idArt, f.articulo});
    return inf;
}

plat::Informe informeReorden(const std::vector<FilaReorden> &filas, const CabeceraInv &c)
{
    plat::Informe inf = base("Sugerecia de compra", "reorden.prt", "Fecha: ", c);
    inf.columnas = {col("Artículo", 16, F::Clave),
                    col("", 45, F::Texto, true),
                    cantidad("Existencia", 17),
                    fecha("Ultima \nEntrada", 17, "dd/MM/yyyy"),
                    fecha("Ultima \nSalida", 17, "dd/MM/yyyy"),
                    col("Proveedor", 35, F::Texto, true),
                    cantidad("Requerido", 17),
                    col("", 30, F::Texto, true),
                    col("Autorizado", 20)};
    plat::GrupoInforme almacen;
    // Grouped by warehouse id in cell 9 and titled with cell 10; the footer counts the rows of
    // each warehouse.
    almacen.columnaClave = 9;
    almacen.titulo = [](const FilaInforme &f) { return f[10].toString(); };
    almacen.pie = [](const FilaInforme &, int n) { return QStringLiteral("Total %1 artículos").arg(n); };
    inf.grupos = {almacen};
    // Every page carries the signature the suggestion is authorised with.
    inf.piePagina = {QStringLiteral("Autoriza"), QString(), QStringLiteral("________________________________"),
                     QStringLiteral("Nombre y Firma")};
    for (const FilaReorden &f : filas)
        inf.filas.push_back({f.idArt, f.articulo, cifra(f.existencia), f.fechaEnt, f.fechaSal, f.proveedor,
                             cifra(f.requerido), QStringLiteral("(%1 %2)").arg(f.unidad, f.unidadDesc),
                             QStringLiteral("[            ]"), f.idAlm, f.almacen});
    return inf;
}

plat::Informe informeRecetas(const std::vector<FilaReceta> &filas, const CabeceraInv &c)
{
    plat::Informe inf = base("Composición de recetas", "recetas.prt", "Fecha: ", c);
    // Cells 0 to 4 are visible; cells 5 to 10 hold the branch id and name, the product key, the
    // product id and name, and its cost for the group titles.
    inf.columnas = {col("", 12, F::Clave),
                    col("Artículos (insumos)", 70, F::Texto, true),
                    cantidad("Cantidad", 20),
                    col("", 25),
                    col("Almacén de descarga", 45, F::Texto, true)};
    plat::GrupoInforme sucursal;
    sucursal.columnaClave = 5;
    sucursal.titulo = [](const FilaInforme &f) { return f[6].toString(); };
    plat::GrupoInforme producto;
    producto.columnaClave = 7;
    producto.titulo = [](const FilaInforme &f) {
        // The title reads id, name and cost, the cost formatted in pesos.
        return QStringLiteral("%1  %2          Costo: %3")
            .arg(f[8].toInt())
            .arg(f[9].toString(), plat::Moneda::desdeVariant(f[10]).texto(plat::Moneda::Formato::Pesos));
    };
    inf.grupos = {sucursal, producto};
    for (const FilaReceta &f : filas)
        inf.filas.push_back({f.idArt, f.articulo, cifra(f.cant), f.unidad, f.almacen, f.idSuc, f.sucursal,
                             QStringLiteral("%1/%2/%3").arg(f.idSuc).arg(f.producto.startsWith(QStringLiteral("Opción")) ? 1 : 0).arg(f.idProd),
                             f.idProd, f.producto, f.costo.aVariant()});
    return inf;
}

plat::Informe informeInvFisico(const std::vector<FilaConteo> &filas, const QString &almacen)
{
    // The count sheet skips base: its own title, the warehouse as subtitle, pages shown as "n de
    // m", and a blank line to write the physical figure.
    plat::Informe inf;
    inf.titulo = QStringLiteral("Captura de inventario físico");
    inf.puntosTitulo = 20;
    inf.subtitulos = {QStringLiteral("Almacén: ") + almacen};
    inf.identificacion = QStringLiteral("rpInvFisico.prt");
    inf.formatoPagina = QStringLiteral("%1 de %2");
    inf.columnas = {col("Código", 15, F::Clave), col("Descripción", 70, F::Texto, true), col("Unidad", 30),
                    cantidad("Sistema", 22), col("Físico", 30)};
    plat::GrupoInforme grupo;
    // Rows are grouped by cell 5, the article's group; no title is set for it.
    grupo.columnaClave = 5;
    inf.grupos = {grupo};
    for (const FilaConteo &f : filas)
        inf.filas.push_back({f.idArt, f.articulo, f.unidad, cifra(f.existencia), QStringLiteral("___________"),
                             f.grupo});
    return inf;
}

void imprimeReorden(TdmCat &cat, QWidget *padre)
{
    // The service is built over the catalog module for this one report only.
    ServicioExistencias svc(cat);
    const plat::Informe inf = informeReorden(svc.reorden(0, 0, 0), cabeceraInv(svc));
    plat::muestraVistaPrevia(inf, padre);
}

void imprimeRecetas(TdmCat &cat, QWidget *padre)
{
    ServicioExistencias svc(cat);
    const plat::Informe inf = informeRecetas(svc.recetas(0, 0), cabeceraInv(svc));
    plat::muestraVistaPrevia(inf, padre);
}

} // namespace vendaroad
