#include "backoffice/reports/Disenos.h"

#include "backoffice/reports/DisenosComun.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <map>

namespace vendaroad {

namespace disenos {

ColumnaInforme col(const char *titulo, double ancho, F formato, bool ajusta)
{
    ColumnaInforme c;
    c.titulo = QString::fromUtf8(titulo);
    c.ancho = ancho;
    c.formato = formato;
    c.ajusta = ajusta;
    if (formato == F::Fecha)
        c.formatoFecha = QStringLiteral("dd/MM/yy");
    return c;
}

ColumnaInforme cant(const char *titulo, double ancho)
{
    ColumnaInforme c = col(titulo, ancho, F::Cantidad);
    c.decimales = 2;
    return c;
}

// Id and name in one text.
QString idNombre(const QVariant &id, const QVariant &nombre, const QString &sep)
{
    return id.toString() + sep + nombre.toString();
}

QVariant neg(const plat::Moneda &m)
{
    return (-m).aVariant();
}

// The heading, period and footer every report shares.
plat::Informe base(const Informe &inf)
{
    plat::Informe r;
    r.titulo = inf.titulo;
    if (inf.variante != Variante::MovCaja)
        r.subtitulos = {inf.empresa};
    r.fechas = inf.fecha;
    r.identificacion = inf.ident.isEmpty() ? inf.pie : inf.ident;
    r.formatoPagina = QStringLiteral("%1 de %2");
    r.orientacion = inf.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.puntosTitulo = 13;
    return r;
}

QStringList resumen(const Informe &inf)
{
    QStringList n{QStringLiteral("RESUMEN FORMAS DE PAGO")};
    // The summary's fixed columns are for a fixed-width font; the page's
    // notes are set in the report's own font, so each line is written once
    // without its padding.
    for (const QString &l : inf.resumFp.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        n << l.simplified();
    return n;
}

std::function<QString(int)> texto(const QString &t)
{
    return [t](int) { return t; };
}

// "REPORTE DE CAJEROS": per cashier its checks, each followed by its
// payments; the check's amounts once per check.
plat::Informe cajeros(const Informe &inf)
{
    plat::Informe r = base(inf);
    r.columnas = {col("Turno", 9), col("Folio", 11, F::Entero), col("Edo", 6), col("Mesa", 9),
                  col("Mesero", 32, F::Texto, true), col("#Imp", 8, F::Entero), col("#Pers", 9, F::Entero),
                  col("Alimentos", 22, F::Moneda), col("Bebidas", 22, F::Moneda), col("Otros", 22, F::Moneda),
                  col("Desctos", 22, F::Moneda), col("Cargos", 22, F::Moneda), col("Imptos", 22, F::Moneda),
                  col("Total", 22, F::Moneda), col("Propinas", 22, F::Moneda), col("Pagos", 22, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QVariant cajero = f.valor(i, QStringLiteral("s_id_cajero"));
        const QString nombre = idNombre(cajero, f.valor(i, QStringLiteral("s_cajero")));
        if (otraCuenta(f, i)) {
            FilaInforme c{f.valor(i, QStringLiteral("s_turno")), f.valor(i, QStringLiteral("s_folio")),
                          f.valor(i, QStringLiteral("s_estado_actual")), f.valor(i, QStringLiteral("s_mesa")),
                          idNombre(f.valor(i, QStringLiteral("s_id_mesero")), f.valor(i, QStringLiteral("s_mesero"))),
                          f.valor(i, QStringLiteral("s_num_imp")), f.valor(i, QStringLiteral("s_comensales"))};
            for (const char *m : {"s_alim", "s_bebi", "s_otro", "s_desctos", "s_cargos", "s_imptos", "s_total",
                                  "s_propina"})
                c.push_back(f.valor(i, QString::fromLatin1(m)));
            c.push_back(QVariant());
            c.push_back(cajero);
            c.push_back(nombre);
            r.filas.push_back(std::move(c));
        }
        if (f.valor(i, QStringLiteral("s_id_fp")).isNull())
            continue;
        QString fp = idNombre(f.valor(i, QStringLiteral("s_id_fp")), f.valor(i, QStringLiteral("s_fp")));
        const QString obs = f.texto(i, QStringLiteral("s_observaciones")).trimmed();
        if (!obs.isEmpty())
            fp += QLatin1Char(' ') + obs;
        FilaInforme p(16);
        p[4] = QStringLiteral("    ") + fp;
        p[15] = f.valor(i, QStringLiteral("s_importe"));
        p.push_back(cajero);
        p.push_back(nombre);
        r.filas.push_back(std::move(p));
    }
    GrupoInforme g;
    g.columnaClave = 16;
    g.titulo = [](const FilaInforme &x) { return x[17].toString(); };
    g.pie = [](const FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    g.columnasSuma = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    r.grupos = {g};
    r.resumen.texto = texto(QStringLiteral("Totales"));
    r.resumen.columnasSuma = g.columnasSuma;
    r.resumen.notas = resumen(inf);
    return r;
}

// "RESUMEN DE INGRESOS POR DIA", with or without tips and total.
plat::Informe ingresos(const Informe &inf)
{
    plat::Informe r = base(inf);
    const bool prop = inf.conPropinas;
    r.columnas = {col("Fecha", 18, F::Fecha), col("Turno", 10, F::Entero), col("Venta Total", 22, F::Moneda),
                  col("Desctos", 18, F::Moneda), col("Cargos", 18, F::Moneda), col("Venta Neta", 22, F::Moneda)};
    if (prop) {
        r.columnas.push_back(col("Propinas", 18, F::Moneda));
        r.columnas.push_back(col("Total", 22, F::Moneda));
    }
    r.columnas.push_back(col("Subtotal", 22, F::Moneda));
    r.columnas.push_back(col("Imptos", 18, F::Moneda));
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const plat::Moneda neta = f.moneda(i, QStringLiteral("total")) - f.moneda(i, QStringLiteral("desctos")) +
                                  f.moneda(i, QStringLiteral("cargos"));
        FilaInforme x{f.valor(i, QStringLiteral("fecha")), f.valor(i, QStringLiteral("turno")),
                      f.valor(i, QStringLiteral("total")), f.valor(i, QStringLiteral("desctos")),
                      f.valor(i, QStringLiteral("cargos")), neta.aVariant()};
        if (prop) {
            x.push_back(f.valor(i, QStringLiteral("propinas")));
            x.push_back((neta + f.moneda(i, QStringLiteral("propinas"))).aVariant());
        }
        x.push_back(f.valor(i, QStringLiteral("subtot")));
        x.push_back(f.valor(i, QStringLiteral("imptos")));
        r.filas.push_back(std::move(x));
    }
    r.resumen.texto = texto(QStringLiteral("Totales"));
    for (int c = 2; c < int(r.columnas.size()); ++c)
        r.resumen.columnasSuma.push_back(c);
    r.resumen.notas = resumen(inf);
    return r;
}

} // namespace disenos

plat::Informe diseno(const Informe &inf)
{
    using namespace disenos;
    switch (inf.variante) {
    case Variante::Cajeros: return cajeros(inf);
    case Variante::Ingresos: return ingresos(inf);
    case Variante::CtasDia: return ctasDia(inf);
    case Variante::CtasDet: return ctasDet(inf);
    case Variante::VtasMese: return vtasMese(inf);
    case Variante::CtasCancel: return ctasCancel(inf);
    case Variante::MovCaja: return movCaja(inf);
    case Variante::CtasCte: return ctasCte(inf, false);
    case Variante::CtasCteFP: return ctasCte(inf, true);
    case Variante::ProdVend: return prodVend(inf);
    case Variante::ProdMese: return prodMese(inf);
    case Variante::ProdArea: return prodArea(inf);
    case Variante::ProdCort: return prodCortCancel(inf, false);
    case Variante::ProdCancel: return prodCortCancel(inf, true);
    case Variante::ProdMeseG: return prodMeseG(inf);
    }
    return base(inf);
}

void muestraVistaPrevia(const Informe &informe, QWidget *padre)
{
    plat::muestraVistaPrevia(diseno(informe), padre);
}


} // namespace vendaroad