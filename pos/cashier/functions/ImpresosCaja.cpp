/*
 * Builds the cashier's printed texts: a cash cut laid out on a TextoRollo of 40 or 31 columns, the
 * text of a cash-movement voucher, and the cut's heading. rpCorteCaja prints the heading first. It
 * then walks the rows, opening a cashier block with a heading and column titles each time the
 * cashier id changes. Each block closes with pieCajero, fed by subtotals added up alongside a
 * running total that resumen prints at the end. Cells sit in half-open column ranges, and the
 * names, descriptions and heading lines pass through limpiaTexto before printing.
 */
#include "pos/cashier/functions/ImpresosCaja.h"

#include "pos/checks/capture/EnvioPedido.h"

namespace vendaro {

namespace {

using Celda = plat::TextoRollo::Celda;
using Al = plat::TextoRollo::Alineacion;

// A text from column `desde`, cut where `hasta` or the next figure begins.
Celda texto(int desde, int hasta, const QString &t)
{
    // The width is hasta - desde, so texto(0, 14, …) gives a 14-column cell covering columns 0 to
    // 13.
    return Celda{desde, hasta - desde, t, Al::Izquierda};
}

// A text right aligned to end at column `hasta`.
Celda derecha(int desde, int hasta, const QString &t)
{
    return Celda{desde, hasta - desde, t, Al::Derecha};
}

// A figure right aligned to end at column `hasta`: never cut, a blank from
// its neighbours, its thousands separators dropped when it does not fit.
Celda cifra(int desde, int hasta, const QString &t)
{
    return Celda{desde, hasta - desde, t, Al::Cifra};
}

QString dinero(Moneda m)
{
    // A figure is rounded only when printed. Subtotals add the unrounded row values, so a subtotal
    // can differ from the sum of the rounded figures above it.
    return m.redondeada().texto(Moneda::Formato::Miles);
}

// One line of the cut, laid out by the roll's own rules for figures.
QString linea(const plat::TextoRollo &t, const std::vector<Celda> &celdas)
{
    // acomoda may give more than one line and only the first is kept; an empty result gives an
    // empty QString through QList::value.
    return t.acomoda(celdas).value(0);
}

// Positions of one of the two layouts: [desde, hasta) of each cell.
struct Columnas {
    // The paper width in characters; the cells of its layout must end at or before it.
    int ancho;
    int descHasta;           // detail description 0..descHasta
    int infoDesde, infoHasta; // detail info
    int impDesde, impHasta;   // detail amount
};

// On 40 columns: description 0..19, info 19..29 and amount 30..40, each figure 10 wide, with
// column 29 left blank between the figures.
constexpr Columnas k40{40, 19, 19, 29, 30, 40};
// On 31 columns: description 0..15, info 15..22 and amount 22..31, with no spare column, so the
// blank between the figures comes from the figure alignment.
constexpr Columnas k31{31, 15, 15, 22, 22, 31};

// Sums of the rows' figures: one instance per cashier block and one for the whole cut, both fed
// the same rows.
struct Totales {
    Moneda info, importe, propina, efectivo, entradas, salidas;
    int personas = 0;
    void suma(const FilaCorte &f)
    {
        info += f.info;
        importe += f.importe;
        propina += f.propina;
        efectivo += f.efectivo;
        entradas += f.entradas;
        salidas += f.salidas;
        personas += f.personas;
    }
};

// Closes one cashier's block with tips, the sale net of tips, cash in and out, and the cashier's
// cash, all from that block's subtotals.
void pieCajero(plat::TextoRollo &t, const Totales &s, bool angosto)
{
    const int w = angosto ? 31 : 40;
    QStringList l;
    l << linea(t, {texto(0, angosto ? 20 : 29, QStringLiteral("PROPINAS")),
                   cifra(angosto ? 20 : 29, w, u'-' + dinero(s.propina))});
    l << QString(w, u'-');
    // The narrow layout splits at 14/22/31; the wide one puts the label right-aligned in 1..18 and
    // the figures in 19..29 and 29..40.
    if (angosto)
        l << linea(t, {texto(0, 14, QStringLiteral("Venta cajero")), cifra(14, 22, dinero(s.info)),
                       cifra(22, 31, dinero(s.importe - s.propina))});
    else
        l << linea(t, {derecha(1, 18, QStringLiteral("Venta del cajero")), cifra(19, 29, dinero(s.info)),
                       cifra(29, 40, dinero(s.importe - s.propina))});
    l << linea(t, {derecha(1, 18, QStringLiteral("Entradas a caja")), cifra(angosto ? 20 : 29, w, dinero(s.entradas))});
    l << linea(t, {derecha(1, 18, QStringLiteral("Salidas de caja")), cifra(angosto ? 20 : 29, w, dinero(s.salidas))});
    l << QString();
    // Cash leaves out tips and adds salidas as stored: efectivo 1,000.00, entradas 200.00, salidas
    // 50.00 and propina 80.00 print 1,170.00.
    l << linea(t, {derecha(1, 18, QStringLiteral("Efectivo cajero")),
                   cifra(angosto ? 18 : 27, w, dinero(s.efectivo + s.entradas + s.salidas - s.propina))});
    t.banda(l, 9);
}

// The closing summary of the whole cut, built from the running total, ending with blank lines and
// a lone "." line.
void resumen(plat::TextoRollo &t, const Totales &s, bool angosto)
{
    const int w = angosto ? 31 : 40;
    QStringList l;
    l << QString(w, u'=');
    if (angosto)
        l << linea(t, {texto(0, 14, QStringLiteral("Venta total")), cifra(14, 22, dinero(s.info)),
                       cifra(22, 31, dinero(s.importe - s.propina))});
    else
        l << linea(t, {derecha(0, 18, QStringLiteral("Venta total")), cifra(19, 29, dinero(s.info)),
                       cifra(30, 40, dinero(s.importe - s.propina))});
    l << linea(t, {derecha(0, 18, QStringLiteral("Entradas a caja")), cifra(angosto ? 21 : 30, w, dinero(s.entradas))});
    l << linea(t, {derecha(0, 18, QStringLiteral("Salidas de caja")), cifra(angosto ? 21 : 30, w, dinero(s.salidas))});
    l << QString() << QString() << QString();
    l << linea(t, {derecha(0, 18, QStringLiteral("Total propinas")), cifra(18, 29, dinero(s.propina))});
    l << linea(t, {derecha(0, 18, QStringLiteral("Total personas")), cifra(18, 29, QString::number(s.personas))});
    l << QString(w, u'*');
    l << linea(t, {texto(0, angosto ? 20 : 28, angosto ? QStringLiteral("Efectivo en caja")
                                                       : QStringLiteral("Total efectivo en caja")),
                   cifra(angosto ? 20 : 28, w, dinero(s.efectivo + s.entradas + s.salidas - s.propina))});
    for (int i = 0; i < 7; ++i)
        l << QString();
    l << QStringLiteral(".");
    t.banda(l, 20);
}

} // namespace

// Rows are grouped only by consecutive idCajero, so they must arrive sorted by cashier; otherwise
// a cashier split into two runs gets two blocks and two footers. With no rows, only the title and
// a summary of zeros are printed.
plat::TextoRollo rpCorteCaja(const QString &encabezado, const std::vector<FilaCorte> &filas, int columnas)
{
    // Any column count other than kColumnas57mm selects the 40-column layout.
    const bool angosto = columnas == plat::kColumnas57mm;
    const Columnas &c = angosto ? k31 : k40;
    plat::TextoRollo t(c.ancho);

    // Title: the heading word-wrapped on its second line.
    QStringList titulo{QString()};
    QString limpio;
    // Each heading line is cleaned on its own so the breaks survive. chop then drops the break
    // added after the last line; an empty heading gives one empty line.
    for (const QString &l : encabezado.split(u'\n'))
        limpio += plat::limpiaTexto(l) + u'\n';
    limpio.chop(1);
    titulo << plat::partePalabras(limpio, c.ancho, false) << QString();
    t.banda(titulo, 3);

    Totales total;
    Totales sub;
    // abierto makes the first row open a block even when its idCajero is 0, the starting value of
    // cajero.
    bool abierto = false;
    int cajero = 0;
    for (const FilaCorte &f : filas) {
        if (!abierto || f.idCajero != cajero) {
            // The previous block's footer is printed with its subtotals before they are reset for
            // the new cashier.
            if (abierto)
                pieCajero(t, sub, angosto);
            sub = Totales{};
            cajero = f.idCajero;
            abierto = true;
            QStringList cab{QString()};
            cab << plat::partePalabras(QStringLiteral("Cajero:") + QString::number(f.idCajero) + u'-' +
                                           plat::limpiaTexto(f.cajero),
                                       c.ancho, false)
                << QString();
            t.banda(cab, 3);
            QStringList col;
            col << QString(c.ancho, u'-');
            if (angosto)
                col << linea(t, {texto(0, 14, QStringLiteral("Forma de pago")), texto(14, 24, QStringLiteral("Info")),
                                 texto(24, 31, QStringLiteral("Importe"))});
            else
                col << linea(t, {texto(2, 18, QStringLiteral("Forma de pago")),
                                 texto(18, 31, QStringLiteral("Informativo")), texto(31, 40, QStringLiteral("Importe"))});
            col << QString(c.ancho, u'-');
            t.banda(col, 3);
        }
        sub.suma(f);
        total.suma(f);
        // The description keeps to its columns: one line per row, cut where
        // the figures begin.
        const QString desc = (f.tipo == 1 ? QStringLiteral("  ") : QString()) + plat::limpiaTexto(f.descripcion);
        std::vector<Celda> d{Celda{0, c.descHasta, desc, Al::Corte}};
        // The info figure is printed only when positive. Zero or negative info leaves its columns
        // blank but is still added into the totals.
        if (f.info > Moneda())
            d.push_back(cifra(c.infoDesde, c.infoHasta, dinero(f.info)));
        d.push_back(cifra(c.impDesde, c.impHasta, dinero(f.importe)));
        t.banda({linea(t, d)});
    }
    // The last block has no following cashier change, so its footer is printed here.
    if (abierto)
        pieCajero(t, sub, angosto);
    resumen(t, total, angosto);
    return t;
}

QString textoComprobante(const DatosComprobante &d, bool angosto, int lineas)
{
    const QString n = QStringLiteral("\n");
    QString s;
    s += QStringLiteral("Folio: ") + QString::number(d.folio) + n;
    s += QStringLiteral("Sucursal: ") + QString::number(d.idSucursal) + u'-' + plat::limpiaTexto(d.nombreSucursal) + n;
    s += (angosto ? QStringLiteral("Fecha: ") : QStringLiteral("Fecha operación: ")) + fechaCorta(d.fecha) + u' ' +
         horaCorta(d.hora) + n;
    s += QStringLiteral("Turno: ") + plat::limpiaTexto(d.nombreTurno) + n + n;
    s += QStringLiteral("Cajero(a): ") + QString::number(d.idCajero) + QStringLiteral(" - ") +
         plat::limpiaTexto(d.nombreCajero) + n;
    s += QString(angosto ? 31 : 40, u'-') + n;
    s += plat::limpiaTexto(d.tipo) + n;
    const QString importe = QStringLiteral("$ ") + d.importe.abs().texto(Moneda::Formato::Miles);
    // On 31 columns the amount ends at the paper's edge, on the line of its
    // label.
    if (angosto)
        s += linea(plat::TextoRollo(plat::kColumnas57mm),
                   {texto(0, 9, QStringLiteral("Importe:")), cifra(9, plat::kColumnas57mm, importe)});
    else
        s += QStringLiteral("%1%2").arg(QStringLiteral("Importe: "), -20).arg(importe, 12);
    s += n + n;
    s += QStringLiteral("Referencia: ") + plat::limpiaTexto(d.referencia) + n + n + n;
    if (angosto) {
        const QString raya = QStringLiteral("    _____________________");
        s += raya + n + QStringLiteral("        Firma recibido") + n + n + n;
        s += raya + n + QStringLiteral("      Firma autorizacion");
    } else {
        const QString raya = QStringLiteral("     ______________________________");
        s += raya + n + QStringLiteral("             Firma recibido") + n + n + n;
        s += raya + n + QStringLiteral("           Firma autorizacion");
    }
    if (lineas >= 0)
        s += QString(lineas + 1, u'\n');
    s += u'.';
    // The voucher is laid out on 40 columns whatever the paper: on the
    // narrow one its names and reference wrap here, to its 31.
    if (angosto)
        s = plat::partePalabras(s, plat::kColumnas57mm, false).join(n);
    return s;
}

QString encabezadoCorte(int idSucursal, const QString &nombreSucursal, const QDate &fecha, const QTime &hora,
                        bool fechaOperacion, const QString &tipo, const QString &turno)
{
    return QStringLiteral("Sucursal: ") + QString::number(idSucursal) + u'-' + nombreSucursal + u'\n' +
           (fechaOperacion ? QStringLiteral("Fecha operación: ") : QStringLiteral("Fecha: ")) + fechaCorta(fecha) +
           u' ' + horaCorta(hora) + u'\n' + QStringLiteral("Tipo:   ") + tipo + u'\n' + QStringLiteral("Turno:  ") +
           turno;
}

} // namespace vendaro
