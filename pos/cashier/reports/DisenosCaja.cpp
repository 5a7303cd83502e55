// The cashier reports' layouts. Ticket columns are counted from 0, the end
// exclusive; amounts are "#,0.00" with a leading '-' when negative.
#include "pos/cashier/reports/DisenosCaja.h"

#include <QLocale>

#include <algorithm>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;
using plat::TextoRollo;
using Celda = plat::TextoRollo::Celda;

namespace {

constexpr auto kDer = TextoRollo::Alineacion::Derecha;

Celda izq(int desde, int hasta, const QString &texto)
{
    return Celda{desde, hasta - desde, plat::limpiaTexto(texto), TextoRollo::Alineacion::Izquierda};
}

Celda der(int desde, int hasta, const QString &texto)
{
    return Celda{desde, hasta - desde, plat::limpiaTexto(texto), kDer};
}

// The text on one line in the columns desde..hasta, cut where they end
// (or where a figure that needs the room begins).
Celda corta(int desde, int hasta, const QString &texto)
{
    return Celda{desde, hasta - desde, texto, TextoRollo::Alineacion::Corte};
}

// A figure (an amount, a count, a folio) right aligned to end at `hasta`:
// printed whole, a blank from its neighbours.
Celda cifra(int desde, int hasta, const QString &texto)
{
    return Celda{desde, hasta - desde, texto, TextoRollo::Alineacion::Cifra};
}

// The text centred in the columns desde..hasta (a longer one is cut).
Celda centro(int desde, int hasta, const QString &texto)
{
    const int ancho = hasta - desde;
    const QString t = texto.left(ancho);
    const int izquierda = (ancho - int(t.size())) / 2;
    return Celda{desde + izquierda, int(t.size()), t, TextoRollo::Alineacion::Corte};
}

Celda raya(int desde, int hasta)
{
    return Celda{desde, hasta - desde, QString(hasta - desde, u'-'), TextoRollo::Alineacion::Izquierda};
}

QString dinero(Moneda m)
{
    return m.texto(Moneda::Formato::Miles);
}

// The page header: a blank line, the heading lines, a blank line.
void encabeza(TextoRollo &t, const QString &encabezado)
{
    t.lineaVacia();
    for (const QString &l : encabezado.split(u'\n'))
        t.parrafo(l, false);
    t.lineaVacia();
}

// The last band: its last line is a single ".".
void termina(TextoRollo &t)
{
    t.lineaVacia();
    t.banda({QStringLiteral(".")});
}

Cantidad suma(Cantidad a, Cantidad b)
{
    return Cantidad::desdeEscalado(a.escalado() + b.escalado());
}

} // namespace

QString textoCantidad(Cantidad cantidad)
{
    QString t = QString::number(double(qRound64(cantidad.aDouble() * 1000.0)) / 1000.0, 'f', 3);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

plat::Informe rpCtasDia(const std::vector<FilaCuentaDia> &filas, const QString &fecha, const QString &ident)
{
    plat::Informe inf;
    inf.titulo = QStringLiteral("Resumen de cuentas y su forma de pago");
    inf.fechas = fecha; // the date, and the turn on a line of its own
    inf.identificacion = QStringLiteral("ctasDia.prt ") + ident;
    inf.puntosTexto = 7;
    // The discounts are printed as "-" followed by the amount, a zero one as
    // "-0.00", and so are their sums.
    plat::ColumnaInforme desctos{QStringLiteral("Desctos."), 14, plat::FormatoColumna::Moneda};
    desctos.mascara = QStringLiteral("-#,0.00");
    // A payment's line leaves the check's columns empty: its customer runs
    // on over them from "Estado" on, and its method, in a column of no
    // width of its own, stands right-aligned against the amount over the
    // cells the customer leaves. A long waiter's name wraps between words.
    inf.columnas = {
        {QStringLiteral("Folio"), 9, plat::FormatoColumna::Clave},
        {QStringLiteral("Estado"), 9},
        {QStringLiteral("Mesa"), 20},
        {QStringLiteral("Mesero"), 23, plat::FormatoColumna::Texto, plat::Alineacion::Automatica, true},
        {QStringLiteral("Subtotal"), 15, plat::FormatoColumna::Moneda},
        desctos,
        {QStringLiteral("Cargos"), 13, plat::FormatoColumna::Moneda},
        {QStringLiteral("Total"), 15, plat::FormatoColumna::Moneda},
        {QStringLiteral("Propinas"), 14, plat::FormatoColumna::Moneda},
        {QString(), 0, plat::FormatoColumna::Texto, plat::Alineacion::Derecha},
        {QStringLiteral("Importe"), 15, plat::FormatoColumna::Moneda},
    };
    // The check's own line, framed, then one line per payment.
    inf.enmarca = [](const plat::FilaInforme &f) { return !f[0].isNull(); };
    plat::GrupoInforme cajero;
    cajero.columnaClave = 11;
    cajero.titulo = [](const plat::FilaInforme &f) { return f[12].toString(); };
    cajero.pie = [](const plat::FilaInforme &, int) { return QStringLiteral("Totales cajero"); };
    cajero.columnasSuma = {4, 5, 6, 7, 8, 10};
    inf.grupos = {cajero};
    inf.resumen.texto = [](int) { return QStringLiteral("Totales"); };
    inf.resumen.columnasSuma = {4, 5, 6, 7, 8, 10};

    for (const FilaCuentaDia &c : filas) {
        const QVariant idCajero = c.idCajero;
        const QString nombreCajero = QString::number(c.idCajero) + QStringLiteral(" - ") + c.cajero;
        // The check's amounts come with its first payment (or its only row).
        if (c.partida <= 1)
            inf.filas.push_back({
                QString::number(c.folio),
                c.estado,
                c.mesa,
                QString::number(c.idMesero) + u' ' + c.mesero,
                c.total.aDouble(),
                c.descto.aDouble(),
                c.cargo.aDouble(),
                (c.total - c.descto + c.cargo).aDouble(),
                c.propina.aDouble(),
                QVariant(),
                QVariant(),
                idCajero,
                nombreCajero,
            });
        if (c.partida <= 0)
            continue;
        QString fp = QString::number(c.idFp) + u'-' + c.formaPago;
        if (!c.referencia.isEmpty())
            fp += u' ' + c.referencia;
        plat::FilaInforme pago(11);
        if (c.idCliente > 0)
            pago[1] = c.cliente;
        pago[9] = fp;
        pago[10] = c.importe.aDouble();
        pago.push_back(idCajero);
        pago.push_back(nombreCajero);
        inf.filas.push_back(std::move(pago));
    }
    return inf;
}

plat::Informe rpMovCaja(const std::vector<FilaMovCaja> &filas, const QString &fecha, const QString &ident)
{
    plat::Informe inf;
    inf.titulo = QStringLiteral("Movimientos de caja");
    inf.fechas = fecha; // the date, and the turn on a line of its own
    inf.identificacion = QStringLiteral("movCaja.prt ") + ident;
    // The cashier's and the authoriser's whole names.
    inf.columnas = {
        {QStringLiteral("Folio"), 9, plat::FormatoColumna::Clave},
        {QStringLiteral("Hora"), 16},
        {QStringLiteral("Movimiento"), 28},
        {QStringLiteral("Importe"), 15, plat::FormatoColumna::Moneda},
        {QStringLiteral("Cajero"), 44, plat::FormatoColumna::Texto, plat::Alineacion::Automatica, true},
        {QStringLiteral("Autorización"), 44, plat::FormatoColumna::Texto, plat::Alineacion::Automatica, true},
        {QStringLiteral("Referencia"), 31, plat::FormatoColumna::Texto, plat::Alineacion::Izquierda, true},
    };
    Moneda entradas, salidas;
    for (const FilaMovCaja &m : filas) {
        const int h12 = m.hora.hour() % 12 == 0 ? 12 : m.hora.hour() % 12;
        const QString hora = m.hora.isValid()
            ? QStringLiteral("%1:%2 %3")
                  .arg(h12, 2, 10, QLatin1Char('0'))
                  .arg(m.hora.minute(), 2, 10, QLatin1Char('0'))
                  .arg(m.hora.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"))
            : QString();
        inf.filas.push_back({QString::number(m.folio), hora, m.descripcion, m.importe.aDouble(), m.cajero, m.autoriza, m.referencia});
        if (m.importe > Moneda())
            entradas += m.importe;
        else
            salidas += m.importe;
    }
    inf.resumen.notas = {QStringLiteral("Total entradas   ") + dinero(entradas),
                         QStringLiteral("Total salidas   ") + dinero(salidas)};
    inf.resumen.marco = true;
    return inf;
}

TextoRollo rpInfPropinas(const std::vector<FilaPropina> &filas, const QString &encabezado, int columnas)
{
    const bool angosto = columnas < plat::kColumnas80mm;
    TextoRollo t(angosto ? plat::kColumnas57mm : plat::kColumnas80mm);
    encabeza(t, encabezado);
    if (angosto)
        t.renglon({izq(0, 5, QStringLiteral("Folio")), izq(6, 12, QStringLiteral("Mesa")),
                   izq(13, 17, QStringLiteral("Pers")), centro(19, 25, QStringLiteral("Total")),
                   centro(26, 31, QStringLiteral("Prop"))});
    else
        t.renglon({izq(2, 7, QStringLiteral("Folio")), izq(8, 12, QStringLiteral("Mesa")),
                   izq(17, 21, QStringLiteral("Pers")), centro(23, 32, QStringLiteral("Total")),
                   centro(32, 40, QStringLiteral("Propinas"))});
    t.regla();
    for (size_t i = 0; i < filas.size();) {
        const FilaPropina &primera = filas[i];
        t.parrafo(QString::number(primera.idMesero) + u' ' + plat::limpiaTexto(primera.mesero), false);
        int comensales = 0;
        Moneda total, propina;
        for (; i < filas.size() && filas[i].idMesero == primera.idMesero; ++i) {
            const FilaPropina &f = filas[i];
            // The folio and the table keep whole: amounts that need their
            // room take the line below.
            if (angosto) {
                // A folio of five digits or more moves the table over, a
                // blank after it.
                const QString folio = QString::number(f.folio);
                const int mesa = std::max(5, int(folio.size()) + 1);
                t.renglonEntero({izq(0, mesa, folio), izq(mesa, mesa + 8, f.mesa),
                                 cifra(13, 16, QString::number(f.comensales)), cifra(16, 25, dinero(f.total)),
                                 cifra(25, 31, dinero(f.propina))});
            } else {
                t.renglonEntero({cifra(0, 6, QString::number(f.folio)), izq(7, 16, f.mesa),
                                 cifra(17, 21, QString::number(f.comensales)), cifra(21, 32, dinero(f.total)),
                                 cifra(32, 40, dinero(f.propina))});
            }
            comensales += f.comensales;
            total += f.total;
            propina += f.propina;
        }
        // "Total mesero" keeps whole: sums that need its room take the
        // line below.
        if (angosto) {
            t.renglon({raya(4, 31)});
            t.renglonEntero({corta(0, 13, QStringLiteral("Total mesero")),
                             cifra(13, 16, QString::number(comensales)), cifra(16, 25, dinero(total)),
                             cifra(25, 31, dinero(propina))});
        } else {
            t.renglon({raya(13, 40)});
            t.renglonEntero({corta(0, 13, QStringLiteral("Total mesero")),
                             cifra(17, 21, QString::number(comensales)), cifra(21, 32, dinero(total)),
                             cifra(32, 40, dinero(propina))});
        }
    }
    termina(t);
    return t;
}

TextoRollo rpPoolPropinas(const std::vector<FilaPool> &filas, const QString &encabezado, int columnas)
{
    const bool angosto = columnas < plat::kColumnas80mm;
    TextoRollo t(angosto ? plat::kColumnas57mm : plat::kColumnas80mm);
    encabeza(t, encabezado);
    if (angosto)
        t.renglon({izq(0, 6, QStringLiteral("Mesero")), centro(14, 26, QStringLiteral("Total venta")),
                   der(26, 31, QStringLiteral("Pool"))});
    else
        t.renglon({izq(0, 6, QStringLiteral("Mesero")), centro(18, 31, QStringLiteral("Total venta")),
                   centro(33, 40, QStringLiteral("Pool"))});
    t.regla();
    Moneda pool;
    for (const FilaPool &f : filas) {
        // One line per waiter, as the cut's rows: the name keeps to its
        // columns.
        const QString nombre = QString::number(f.idMesero) + u' ' + f.mesero;
        if (angosto)
            t.renglon({corta(0, 15, nombre), cifra(15, 24, dinero(f.total)), cifra(24, 31, dinero(f.pool))});
        else
            t.renglon({corta(0, 19, nombre), cifra(21, 31, dinero(f.total)), cifra(31, 40, dinero(f.pool))});
        pool += f.pool;
    }
    // "Total pool" keeps whole: a sum that needs its room takes the line
    // below.
    if (angosto) {
        t.renglon({raya(20, 31)});
        t.renglonEntero({centro(13, 24, QStringLiteral("Total pool")), cifra(24, 31, dinero(pool))});
    } else {
        t.renglon({raya(29, 40)});
        t.renglonEntero({centro(18, 29, QStringLiteral("Total pool")), cifra(29, 40, dinero(pool))});
    }
    termina(t);
    return t;
}

TextoRollo rpProdVend(const std::vector<FilaProductoVendido> &filas, const QString &encabezado, int columnas,
                      bool conImportes)
{
    const bool angosto = columnas < plat::kColumnas80mm;
    TextoRollo t(angosto ? plat::kColumnas57mm : plat::kColumnas80mm);
    encabeza(t, encabezado);
    // Where the totals stand: the text right-aligned up to `fin`, the sum
    // from `desde` to the edge.
    const int fin = angosto ? 20 : 28;
    const int desde = angosto ? 20 : 29;
    const int borde = t.columnas();
    auto pieTotal = [&](const QString &nombre, Moneda suma) {
        t.renglon({raya(desde, borde)});
        t.renglon({der(0, fin, QStringLiteral("TOTAL ") + nombre), cifra(desde, borde, dinero(suma))});
    };
    Moneda venta;
    for (size_t i = 0; i < filas.size();) {
        const FilaProductoVendido &area = filas[i];
        t.parrafo(conImportes ? QString::number(area.idArea) + u' ' + plat::limpiaTexto(area.area)
                              : plat::limpiaTexto(area.area),
                  false);
        Moneda sumaArea;
        while (i < filas.size() && filas[i].idArea == area.idArea) {
            const FilaProductoVendido &gpo = filas[i];
            t.renglon({izq(0, conImportes ? 26 : borde, gpo.gpo)});
            if (conImportes && angosto)
                t.renglon({izq(0, 11, QStringLiteral("Descripcion")), izq(17, 22, QStringLiteral("Cant.")),
                           der(22, 31, QStringLiteral("Importe"))});
            else if (conImportes)
                t.renglon({izq(0, 11, QStringLiteral("Descripcion")), der(21, 31, QStringLiteral("Cantidad")),
                           der(31, 40, QStringLiteral("Importe"))});
            else
                t.renglon({izq(0, 11, QStringLiteral("Descripcion")),
                           der(angosto ? 22 : 30, borde, QStringLiteral("Cantidad"))});
            t.regla();
            Moneda sumaGpo;
            for (; i < filas.size() && filas[i].idArea == area.idArea && filas[i].idGpo == gpo.idGpo; ++i) {
                const FilaProductoVendido &f = filas[i];
                const QString cant = textoCantidad(f.cantidad);
                if (conImportes && angosto)
                    t.renglon({izq(0, 17, f.descripcion), cifra(17, 22, cant), cifra(22, 31, dinero(f.importe))});
                else if (conImportes)
                    t.renglon({izq(1, 26, f.descripcion), cifra(26, 31, cant), cifra(31, 40, dinero(f.importe))});
                else if (angosto)
                    t.renglon({izq(1, 24, f.descripcion), cifra(24, 31, cant)});
                else
                    t.renglon({izq(0, 33, f.descripcion), cifra(33, 40, cant)});
                sumaGpo += f.importe;
            }
            if (conImportes)
                pieTotal(gpo.gpo, sumaGpo);
            sumaArea += sumaGpo;
        }
        if (conImportes)
            pieTotal(area.area, sumaArea);
        venta += sumaArea;
    }
    if (conImportes) {
        t.regla();
        t.renglon({der(0, fin, QStringLiteral("Venta total")), cifra(desde, borde, dinero(venta))});
    }
    termina(t);
    return t;
}

TextoRollo rpOpsCorte(const std::vector<FilaOpcion> &filas, const QString &encabezado)
{
    TextoRollo t(plat::kColumnas57mm);
    encabeza(t, encabezado);
    t.renglon({izq(0, 11, QStringLiteral("Descripcion")), der(22, 31, QStringLiteral("Cantidad"))});
    t.regla();
    for (const FilaOpcion &f : filas)
        t.renglon({izq(0, 25, f.opcion), cifra(25, 31, textoCantidad(f.cantidad))});
    termina(t);
    return t;
}

TextoRollo rpOpcionesCtas33(const std::vector<FilaOpcion> &filas, const QString &encabezado)
{
    TextoRollo t(plat::kColumnas57mm);
    t.lineaVacia();
    encabeza(t, encabezado);
    t.renglon({izq(0, 11, QStringLiteral("DESCRIPCION")), der(22, 31, QStringLiteral("CANTIDAD"))});
    t.regla();
    for (size_t i = 0; i < filas.size();) {
        const FilaOpcion &op = filas[i];
        t.renglon({izq(1, 31, op.opcion)});
        Cantidad total;
        for (; i < filas.size() && filas[i].idOpcion == op.idOpcion; ++i) {
            t.renglon({izq(0, 25, filas[i].producto), cifra(25, 31, textoCantidad(filas[i].cantidad))});
            total = suma(total, filas[i].cantidad);
        }
        t.renglon({cifra(10, 31, QStringLiteral("Total:  ") + textoCantidad(total))});
    }
    termina(t);
    return t;
}

} // namespace vendaro
