/*
 * Turns a report read by the logic into a platform page report and shows it. diseno picks one
 * builder per report variant, and muestraVistaPrevia hands the result to the platform preview.
 * Each builder starts from base for the shared heading, period and footer, then fills in columns,
 * rows, groups and summary. This file also holds the helpers every builder shares (column makers,
 * id-and-name joining, negated amounts, the payment-summary notes, fixed band texts) and the two
 * income layouts. In cajeros, rows carry extra cells past their visible columns, and the group
 * reads its key and title from those cells.
 */
#include "backoffice/reports/Disenos.h"

#include "backoffice/reports/DisenosComun.h"
#include "platform/report/VistaPrevia.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

#include <map>

namespace vendaroad {

namespace disenos {

// Every column starts as this plain cell. Only a date column gets a display pattern of its own, so
// a date prints as day/month/two-digit year.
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

// A quantity column is a Cantidad column set to two decimals; the other settings come from col.
ColumnaInforme cant(const char *titulo, double ancho)
{
    ColumnaInforme c = col(titulo, ancho, F::Cantidad);
    c.decimales = 2;
    return c;
}

ColumnaInforme pago()
{
    // No width of its own: the text runs left over the empty cells of the
    // payment's row and ends where the amount's column begins.
    ColumnaInforme c = col("", 0);
    c.alineacion = plat::Alineacion::Derecha;
    return c;
}

// Id and name in one text.
QString idNombre(const QVariant &id, const QVariant &nombre, const QString &sep)
{
    // Joins with a single space unless another separator is given; for example, id 7 and name
    // "Centro" give "7 Centro". A null id or name adds an empty part, but the separator is still
    // written.
    return id.toString() + sep + nombre.toString();
}

QVariant neg(const plat::Moneda &m)
{
    // Negates a copy and converts it to a cell, so the caller's amount is left as it was.
    return (-m).aVariant();
}

// The heading, period and footer every report shares.
plat::Informe base(const Informe &inf)
{
    // Sets the heading fields only; columns, rows and groups are left empty for each builder to
    // fill.
    plat::Informe r;
    r.titulo = inf.titulo;
    // The company line is left out only for the cash-movements report.
    if (inf.variante != Variante::MovCaja)
        r.subtitulos = {inf.empresa};
    r.fechas = inf.fecha;
    // The identification line falls back to the footer text when the report has no identification
    // of its own.
    r.identificacion = inf.ident.isEmpty() ? inf.pie : inf.ident;
    r.formatoPagina = QStringLiteral("%1 de %2");
    r.orientacion = inf.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait;
    r.puntosTitulo = 13;
    return r;
}

void resumen(const Informe &inf, plat::ResumenInforme &r)
{
    // The summary is laid out in columns of characters ("%50s%25s"), so it
    // is set in a fixed-width font with its spaces kept.
    r.notas = QStringList{QStringLiteral("RESUMEN FORMAS DE PAGO")};
    // Each non-empty line of the payment summary becomes one note under the heading note; blank
    // lines are dropped.
    r.notas << inf.resumFp.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.notasFijas = true;
}

std::function<QString(int)> texto(const QString &t)
{
    // The band's index is ignored, so every band built from this function shows the same text.
    return [t](int) { return t; };
}

// "REPORTE DE CAJEROS": per cashier its checks, each a framed line
// followed by its payments right-aligned; the check's amounts once per check.
plat::Informe cajeros(const Informe &inf)
{
    // Seventeen visible columns (0 to 16). Payment text sits at 15 and its amount at 16, while the
    // check's figures fill 5 to 14.
    plat::Informe r = base(inf);
    r.columnas = {col("Turno", 11), col("Folio", 12, F::Clave), col("Edo", 8), col("Mesa", 12),
                  col("Mesero", 27, F::Texto, true), col("#Imp", 10, F::Entero), col("#Pers", 11, F::Entero),
                  col("Alimentos", 19, F::Moneda), col("Bebidas", 19, F::Moneda), col("Otros", 19, F::Moneda),
                  col("Desctos", 19, F::Moneda), col("Cargos", 19, F::Moneda), col("Imptos", 19, F::Moneda),
                  col("Total", 19, F::Moneda), col("Propinas", 19, F::Moneda), pago(), col("Pagos", 19, F::Moneda)};
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        // The cashier id is written into every row, checks and payments alike, at cell 17. This
        // keeps a check and its payments inside the same cashier group.
        const QVariant cajero = f.valor(i, QStringLiteral("s_id_cajero"));
        const QString nombre = idNombre(cajero, f.valor(i, QStringLiteral("s_cajero")));
        // A source row can add two lines, its check line and its payment line. The check line is
        // added only when otraCuenta holds for row i, so a check's figures are written once even
        // when several payment rows share that check.
        if (otraCuenta(f, i)) {
            FilaInforme c{f.valor(i, QStringLiteral("s_turno")), f.valor(i, QStringLiteral("s_folio")),
                          f.valor(i, QStringLiteral("s_estado_actual")), f.valor(i, QStringLiteral("s_mesa")),
                          idNombre(f.valor(i, QStringLiteral("s_id_mesero")), f.valor(i, QStringLiteral("s_mesero"))),
                          f.valor(i, QStringLiteral("s_num_imp")), f.valor(i, QStringLiteral("s_comensales"))};
            for (const char *m : {"s_alim", "s_bebi", "s_otro", "s_desctos", "s_cargos", "s_imptos", "s_total",
                                  "s_propina"})
                c.push_back(f.valor(i, QString::fromLatin1(m)));
            // Cells 15 and 16 stay empty on the check line, because payment text and amount belong
            // only to the payment lines.
            c.push_back(QVariant());
            c.push_back(QVariant());
            c.push_back(cajero);
            c.push_back(nombre);
            r.filas.push_back(std::move(c));
        }
        // A row with no payment method adds no payment line.
        if (f.valor(i, QStringLiteral("s_id_fp")).isNull())
            continue;
        QString fp = idNombre(f.valor(i, QStringLiteral("s_id_fp")), f.valor(i, QStringLiteral("s_fp")));
        const QString obs = f.texto(i, QStringLiteral("s_observaciones")).trimmed();
        if (!obs.isEmpty())
            fp += QLatin1Char(' ') + obs;
        // Seventeen empty cells, so only the payment text and amount show, and the hidden cells 17
        // and 18 land right after them.
        FilaInforme p(17);
        p[15] = fp;
        p[16] = f.valor(i, QStringLiteral("s_importe"));
        p.push_back(cajero);
        p.push_back(nombre);
        r.filas.push_back(std::move(p));
    }
    // A check's own line is the one with its folio; its payments have none.
    r.enmarca = [](const FilaInforme &x) { return !x[1].isNull(); };
    GrupoInforme g;
    // The group key is the hidden cashier id at 17, and the title is the id-and-name text at 18.
    g.columnaClave = 17;
    g.titulo = [](const FilaInforme &x) { return x[18].toString(); };
    g.pie = [](const FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    // Column 5 (#Imp) is not summed, while #Pers, the money columns and Pagos are. Each check's
    // figures appear once, so the sums do not double them.
    g.columnasSuma = {6, 7, 8, 9, 10, 11, 12, 13, 14, 16};
    r.grupos = {g};
    r.resumen.texto = texto(QStringLiteral("Totales"));
    r.resumen.columnasSuma = g.columnasSuma;
    resumen(inf, r.resumen);
    return r;
}

// "RESUMEN DE INGRESOS POR DIA", with or without tips and total.
plat::Informe ingresos(const Informe &inf)
{
    plat::Informe r = base(inf);
    // With tips there are eleven columns; without them there are nine, and every later index moves
    // back by two.
    const bool prop = inf.conPropinas;
    r.columnas = {col("Fecha", 16, F::Fecha), col("Turno", 12, F::Entero), col("Venta Total", 22, F::Moneda),
                  col("Desctos", 18, F::Moneda), col("Cargos", 18, F::Moneda), col("Venta Neta", 22, F::Moneda)};
    if (prop) {
        r.columnas.push_back(col("Propinas", 18, F::Moneda));
        r.columnas.push_back(col("Total", 22, F::Moneda));
    }
    // An empty, untyped column that separates the net figures from subtotal and taxes; its row
    // cell is always empty.
    r.columnas.push_back(col("", 4)); // the separator
    r.columnas.push_back(col("Subtotal", 22, F::Moneda));
    r.columnas.push_back(col("Imptos", 18, F::Moneda));
    // The rows come per date, turn and tax rate; the report has one line
    // per date and turn.
    struct Linea {
        QVariant fecha, turno;
        plat::Moneda total, desctos, cargos, propinas, subtot, imptos;
    };
    std::vector<Linea> lineas;
    const Filas &f = inf.filas;
    for (std::size_t i = 0; i < f.size(); ++i) {
        const QVariant fecha = f.valor(i, QStringLiteral("fecha")), turno = f.valor(i, QStringLiteral("turno"));
        // Only consecutive rows with the same date and turn merge, so the rows must arrive ordered
        // by date and turn. If the same pair shows up again later, it starts a second line.
        if (lineas.empty() || lineas.back().fecha != fecha || lineas.back().turno != turno)
            lineas.push_back({fecha, turno, {}, {}, {}, {}, {}, {}});
        Linea &l = lineas.back();
        l.total += f.moneda(i, QStringLiteral("total"));
        l.desctos += f.moneda(i, QStringLiteral("desctos"));
        l.cargos += f.moneda(i, QStringLiteral("cargos"));
        l.propinas += f.moneda(i, QStringLiteral("propinas"));
        l.subtot += f.moneda(i, QStringLiteral("subtot"));
        l.imptos += f.moneda(i, QStringLiteral("imptos"));
    }
    for (const Linea &l : lineas) {
        // For example, total 100, discounts 10 and charges 5 give a net of 95; with tips of 12,
        // the Total column shows 107.
        const plat::Moneda neta = l.total - l.desctos + l.cargos;
        FilaInforme x{l.fecha, l.turno, l.total.aVariant(), l.desctos.aVariant(), l.cargos.aVariant(), neta.aVariant()};
        if (prop) {
            x.push_back(l.propinas.aVariant());
            x.push_back((neta + l.propinas).aVariant());
        }
        x.push_back(QVariant());
        x.push_back(l.subtot.aVariant());
        x.push_back(l.imptos.aVariant());
        r.filas.push_back(std::move(x));
    }
    r.resumen.texto = texto(QStringLiteral("Totales"));
    // The summary sums every money column from index 2 on. The date, the turn and the untyped
    // separator are skipped, so the indices stay right with or without the tip columns.
    for (int c = 2; c < int(r.columnas.size()); ++c)
        if (r.columnas[std::size_t(c)].formato == F::Moneda)
            r.resumen.columnasSuma.push_back(c);
    resumen(inf, r.resumen);
    return r;
}

} // namespace disenos

plat::Informe diseno(const Informe &inf)
{
    using namespace disenos;
    // Each report variant has one builder. The two check-and-customer variants share ctasCte, the
    // courtesy and cancelled product reports share prodCortCancel, and a flag picks between them.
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
    // A variant not named in the switch gets only the shared heading, with no columns or rows.
    return base(inf);
}

void muestraVistaPrevia(const Informe &informe, QWidget *padre)
{
    // The layout is rebuilt from the report each time the preview is shown.
    plat::muestraVistaPrevia(diseno(informe), padre);
}


} // namespace vendaroad
