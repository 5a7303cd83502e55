/*
 * Builds the inventory's page reports as plain plat::Informe values and hands them to the platform
 * preview. informeCatalogoArticulos turns each catalog row into a report row, and
 * informeMovimiento combines one movement's header with its detail rows from the service. Both add
 * trailing values after the printed columns, which the group definition reads for its key and
 * heading. The imprime functions only create a ServicioInventario over the catalog, build the
 * report and preview it. Any fb::Error from reading the data therefore reaches the caller before
 * the preview is shown.
 */
#include "backoffice/inventory/InformesInventario.h"

#include "backoffice/data/Cifras.h"
#include "backoffice/inventory/Catalogos.h"
#include "backoffice/reports/Informes.h"
#include "platform/Clock.h"
#include "platform/report/VistaPrevia.h"

#include <QLocale>

namespace vendaroad {

namespace {

using plat::ColumnaInforme;
using plat::FormatoColumna;
using plat::Alineacion;

// One Spanish (Mexico) locale, built on first use and shared by every call, so MMM gives Spanish
// month abbreviations whatever the system locale is.
const QLocale &espanol()
{
    static const QLocale l(QLocale::Spanish, QLocale::Mexico);
    return l;
}

// Money text for the subtitle: plat::Moneda's Miles format behind a "$ " prefix.
QString dinero(plat::Moneda m)
{
    return QStringLiteral("$ ") + m.texto(plat::Moneda::Formato::Miles);
}


} // namespace

plat::Informe informeCatalogoArticulos(ServicioInventario &svc)
{
    plat::Informe inf;
    inf.titulo = QStringLiteral("Catálogo de artículos");
    inf.puntosTitulo = 20;
    inf.puntosTexto = 6;
    inf.identificacion = QStringLiteral("rpCatArticulos.prt");
    inf.formatoPagina = QStringLiteral("%1 de %2");
    // Nine printed columns, while each row below carries eleven values; the last two, group id and
    // group name, only feed the grouping.
    inf.columnas = {
        {QStringLiteral("Código"), 14, FormatoColumna::Clave},
        {QStringLiteral("Descripción"), 55, FormatoColumna::Texto, Alineacion::Automatica, true},
        {QStringLiteral("Unidad"), 20},
        {QStringLiteral("Porciones"), 28},
        {QStringLiteral("Precio1"), 16, FormatoColumna::Moneda},
        {QStringLiteral("Precio2"), 16, FormatoColumna::Moneda},
        {QStringLiteral("Precio3"), 16, FormatoColumna::Moneda},
        {QStringLiteral("U.Costo"), 16, FormatoColumna::Moneda},
        {QStringLiteral("Código de barras"), 30},
    };
    plat::GrupoInforme grupo;
    // The grouping keys on index 9 (id_grupo) of the rows built below and titles each group with
    // index 10 (grupo).
    grupo.columnaClave = 9;
    grupo.titulo = [](const plat::FilaInforme &f) { return f[10].toString(); };
    inf.grupos = {grupo};
    for (const QVariantMap &a : svc.cat.lista(defVArticulos())) {
        const auto v = [&a](const char *c) { return a.value(QString::fromLatin1(c)); };
        // Porciones joins the count, printed with up to ten significant digits, and the portion
        // unit; for example, 4 and "pza" give "4 pza".
        inf.filas.push_back({v("id_articulo"), v("descripcion"), v("unidad"),
                             QString::number(v("porciones").toDouble(), 'g', 10) + QLatin1Char(' ')
                                 + v("unidad_porcion").toString(),
                             v("precio_1"), v("precio_2"), v("precio_3"), v("ultimo_costo"), v("codigo_barras"),
                             v("id_grupo"), v("grupo")});
    }
    return inf;
}

plat::Informe informeMovimiento(ServicioInventario &svc, int mov, int tipo)
{
    // The header may be empty for an unknown movement; every use of enc below falls back to empty
    // text or zero money, so the report still builds.
    const auto enc = svc.encabezado(mov);
    // Kinds 1, 2 and 3 label the quantity column and the third subtitle; any other kind leaves
    // both empty.
    const QString tipoMov = tipo == 1   ? QStringLiteral("Entrada:")
                            : tipo == 2 ? QStringLiteral("Salida:")
                            : tipo == 3 ? QStringLiteral("Traspaso:")
                                        : QString();
    QString referencia;
    if (enc) {
        referencia = svc.nombreAlmacen(enc->idAlm);
        // A transfer names origin and destination, e.g. "Centro -> Norte".
        if (tipo == 3)
            referencia += QStringLiteral(" -> ") + svc.nombreAlmacen(enc->idAlmDest);
    }
    const QDateTime ahora = plat::Clock::now();
    plat::Informe inf;
    inf.titulo = QStringLiteral("Detalle de movimientos");
    inf.puntosTitulo = 20;
    inf.puntosTexto = 6;
    inf.impreso = ahora;
    const plat::Moneda imptos = enc ? enc->imptos : plat::Moneda();
    const plat::Moneda total = enc ? enc->total : plat::Moneda();
    // The third subtitle is trimmed, so an empty kind or warehouse leaves no stray space. The sum
    // line derives the subtotal as total minus taxes: total 116 and taxes 16 print a sub-total of
    // 100.
    inf.subtitulos = {svc.empresa(), QStringLiteral("Referencia: ") + (enc ? enc->referencia : QString()),
                      (tipoMov + QLatin1Char(' ') + referencia).trimmed(),
                      QStringLiteral("Sub-total %1     Impuestos %2     Total %3")
                          .arg(dinero(total - imptos), dinero(imptos), dinero(total))};
    // The movement's date goes in Spanish dd/MMM/yyyy, or is empty without a header.
    inf.fechas = QStringLiteral("Id movimiento %1   Fecha %2")
                     .arg(mov)
                     .arg(enc ? espanol().toString(enc->fecha, QStringLiteral("dd/MMM/yyyy")) : QString());
    // The time as "05:30 pm", not the locale's "p. m.".
    inf.identificacion = QStringLiteral("\"Vendaro\" - detalleMov.prt ")
                         + espanol().toString(ahora.date(), QStringLiteral("dd/MMM/yyyy")) + QLatin1Char(' ')
                         + horaCorta(ahora.time());
    // Seven printed columns; each row also carries the warehouse id and name at indexes 7 and 8
    // for the grouping.
    inf.columnas = {
        {QStringLiteral("Artículo"), 14, FormatoColumna::Clave},
        {QString(), 50, FormatoColumna::Texto, Alineacion::Automatica, true},
        {QStringLiteral("Existencia\nInicial"), 20, FormatoColumna::Texto, Alineacion::Derecha},
        {tipoMov, 18, FormatoColumna::Texto, Alineacion::Derecha},
        {QStringLiteral("Costo"), 20, FormatoColumna::Moneda},
        {QStringLiteral("Nueva\nExistencia"), 45},
        {QStringLiteral("Observaciones"), 40, FormatoColumna::Texto, Alineacion::Automatica, true},
    };
    plat::GrupoInforme grupo;
    // Rows are grouped by warehouse id, and each group is titled with the warehouse name.
    grupo.columnaClave = 7;
    grupo.titulo = [](const plat::FilaInforme &f) { return f[8].toString(); };
    // The footer counts the rows of its group.
    grupo.pie = [](const plat::FilaInforme &, int cuenta) {
        return QStringLiteral("Total %1 artículos").arg(cuenta);
    };
    inf.grupos = {grupo};
    // Quantities arrive as text from cifraCantidad, hence the explicit right alignment above. New
    // stock shows units and, in parentheses, the portion stock.
    for (const FilaMovDet &f : svc.movDet(mov, tipo))
        inf.filas.push_back({f.idArt, f.articulo, cifraCantidad(f.existIni), cifraCantidad(f.cant), f.costoTot.aVariant(),
                             QStringLiteral("%1 %2 (%3 %4)").arg(cifraCantidad(f.existNva), f.unidad,
                                                                 cifraCantidad(f.existPorc), f.unidadPorc),
                             f.referencia, f.idAlm, f.almacen});
    return inf;
}

void imprimeCatalogoArticulos(TdmCat &cat, QWidget *padre)
{
    // Each preview builds its own service over the catalog; nothing is kept between calls.
    ServicioInventario svc(cat);
    const plat::Informe inf = informeCatalogoArticulos(svc);
    plat::muestraVistaPrevia(inf, padre);
}

void imprimeMovimiento(TdmCat &cat, int mov, int tipo, QWidget *padre)
{
    ServicioInventario svc(cat);
    const plat::Informe inf = informeMovimiento(svc, mov, tipo);
    plat::muestraVistaPrevia(inf, padre);
}

} // namespace vendaroad
