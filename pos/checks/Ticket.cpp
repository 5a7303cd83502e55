#include "pos/checks/Ticket.h"

#include "platform/Clock.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/Version.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

using plat::TextoRollo;
using Al = TextoRollo::Alineacion;

// The fixed pieces of the two widths.
struct Piezas {
    int columnas;
    QString reglaCorta;
    QString gracias;
    QString reglaLarga;
    QString tituloRecibo;
    int anchoEtiquetaPie; // the tip lines at the foot: label, then 12 for the amount
    // Column ranges: start and width.
    int mesaAncho, folioDesde, folioAncho;
    int descAncho, importeDesde, importeAncho;
    int totalesDesde, totalesAncho;
    QString impresiones; // before the print count
};

const Piezas &piezas(bool angosto)
{
    static const Piezas ancho{plat::kColumnas80mm,
                              QStringLiteral("                  ----"),
                              QStringLiteral("   *** Gracias por su preferencia ***"),
                              QString(40, u'-'),
                              QStringLiteral("      *** Comprobante de pago ***"),
                              27,
                              20, 21, 19,
                              27, 28, 12,
                              26, 14,
                              QStringLiteral("Num.Impresion: ")};
    // The long rule is one hyphen wider than the 31-column paper, as the
    // layout has always written it; the roll cuts a rule to its width, so
    // that no lone hyphen prints on the line after it.
    static const Piezas angostoP{plat::kColumnas57mm,
                                 QStringLiteral("             -----"),
                                 QStringLiteral(" *Gracias por su preferencia*"),
                                 QString(32, u'-'),
                                 QStringLiteral(" *** Comprobante de pago *** "),
                                 18,
                                 16, 16, 15,
                                 23, 23, 8,
                                 21, 10,
                                 QStringLiteral("Impresion #")};
    return angosto ? angostoP : ancho;
}

// A text of several lines from the database: its line breaks become "\r"
// and every other control character is removed.
QString lineasLimpias(const QString &texto)
{
    QString t = texto;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    QStringList partes = t.split(u'\n');
    for (QString &p : partes)
        p = plat::limpiaTexto(p);
    return partes.join(u'\r');
}

// A tip line at the foot: the label right aligned in its columns and the
// amount in 12, a blank between them whatever their length; an amount
// wider than 12 drops its thousands separators. A label too long for the
// roll wraps in the columns before the amount, which keeps the roll's
// edge on the label's first line.
QString lineaPie(const QString &etiqueta, const Piezas &p, const QString &importe)
{
    QString cifra = importe;
    if (cifra.size() > 12)
        cifra.remove(u',');
    QString izquierda = plat::alineaDerecha(etiqueta, p.anchoEtiquetaPie);
    const QString derecha = plat::alineaDerecha(cifra, 12);
    if (!derecha.startsWith(u' '))
        izquierda += u' ';
    if (izquierda.size() + derecha.size() <= p.columnas)
        return izquierda + derecha;
    const int ancho = int(cifra.size());
    return TextoRollo(p.columnas)
        .acomoda({{0, p.columnas, etiqueta, Al::Izquierda}, {p.columnas - ancho, ancho, cifra, Al::Cifra}})
        .join(u'\r');
}

// The advertising lines: the product and its version from this program's
// version block, and the product's web address. A build without a version
// block prints no advertising rather than no ticket.
QString publicidad()
{
    try {
        return QStringLiteral("\r\r") + leeVersion(QStringLiteral("ProductName")) + QStringLiteral(" v") +
               leeVersion(QStringLiteral("FileVersion")) + QStringLiteral("\rwww.vendaro.mx\r");
    } catch (const ErrorVersion &) {
        return QString();
    }
}

} // namespace

TotalesTicket totalesTicket(const CuentaTicket &c, const OpcionesTicket &o)
{
    TotalesTicket t;
    const Moneda d = c.total.porcentaje(Cantidad::desdeDouble(c.porcentDescto));
    const Moneda cargo = c.total.porcentaje(Cantidad::desdeDouble(c.porcentCargo));
    const Moneda s = c.desglosarImptos ? c.total.entre(Cantidad::desdeDouble(c.impuestos / 100.0 + 1.0)) : c.total;
    const bool detalle = !d.esCero() || !cargo.esCero() || c.desglosarImptos;
    auto linea = [&t](const QString &etiqueta, const QString &importe) {
        t.etiquetas << etiqueta;
        t.importes << importe;
    };
    // The first amount is the tip-inclusive total unless the tip is shown
    // on its own (in the block or at the foot).
    linea(detalle ? QStringLiteral("SubTotal $") : QStringLiteral("Total $"),
          (o.propinaAlPie || o.muestraPropina ? s : c.total + c.propina).texto());
    if (c.desglosarImptos)
        linea(QStringLiteral("Impuestos $"), s.porcentaje(Cantidad::desdeDouble(c.impuestos)).texto());
    if (d > Moneda())
        linea(QStringLiteral("Descuento $"), d.texto());
    if (cargo > Moneda())
        linea(QStringLiteral("Cargos $"), cargo.texto());
    const Moneda aPagar = c.total - d + cargo;
    if (detalle)
        linea(QStringLiteral("Total $"), aPagar.texto());
    const QString textoPropina = plat::limpiaTexto(o.textoPropina);
    if (o.muestraPropina) {
        if (c.imprimirPropina) {
            linea(textoPropina + QStringLiteral(" $"), c.propina.texto());
            linea(QStringLiteral("Total a pagar $"), (aPagar + c.propina).texto());
        } else {
            linea(textoPropina + QStringLiteral(" $"), QStringLiteral("__________"));
            linea(QStringLiteral("Total a pagar $"), QStringLiteral("__________"));
        }
    } else if (c.imprimirPropina && o.propinaAlPie) {
        const Piezas &p = piezas(o.angosto);
        t.alPie = QStringLiteral(".\r") + p.reglaLarga + u'\r' +
                  lineaPie(textoPropina + QStringLiteral(" $"), p, c.propina.texto()) + u'\r' +
                  lineaPie(QStringLiteral("Total a pagar $"), p, (aPagar + c.propina).texto());
    }
    return t;
}

TextoRollo rpTicket(const DocumentoTicket &d, int columnas)
{
    const Piezas &p = piezas(columnas < plat::kColumnas80mm);
    TextoRollo t(columnas);
    // Title: the company header between two blank lines.
    t.banda(plat::partePalabras(d.encabezado, columnas, true), 1, 1);
    t.lineaVacia();
    // Detail header.
    const CuentaTicket &c = d.cuenta;
    const QString mesa = plat::limpiaTexto(c.mesa);
    QString primero = QStringLiteral("Mesa: ") + mesa;
    QString personas = QStringLiteral("Personas: ") + QString::number(c.comensales);
    QString mesero = QStringLiteral("Mesero: ") + QString::number(c.idMesero) + u'-' + plat::limpiaTexto(c.mesero);
    if (mesa == QStringLiteral("MOSTRADR") || mesa == QStringLiteral("VTA.RUTA")) {
        primero = mesa == QStringLiteral("MOSTRADR") ? QStringLiteral("Venta: ") + mesa : mesa;
        personas.clear();
        mesero.clear();
    }
    t.lineaVacia();
    t.renglon({{0, p.mesaAncho, primero, Al::Izquierda},
               {p.folioDesde, p.folioAncho, QStringLiteral("Folio: ") + QString::number(c.folio), Al::Derecha}});
    t.renglon({{0, p.mesaAncho, personas, Al::Izquierda},
               {p.folioDesde, p.folioAncho, p.impresiones + QString::number(c.vecesImpresa), Al::Derecha}});
    t.renglon({{0, columnas, mesero, Al::Izquierda}});
    t.regla();
    // Detail: a line per product and price; a quantity other than 1 adds
    // the quantity at the unit price below the description.
    for (const LineaTicket &l : d.lineas) {
        t.renglon({{0, p.descAncho, plat::limpiaTexto(l.descripcion), Al::Izquierda},
                   {p.importeDesde, p.importeAncho, l.importe.texto(), Al::Cifra}});
        if (l.cantidad != Cantidad::entera(1))
            t.parrafo(QStringLiteral("     ") + plat::cantidadRollo(l.cantidad) + QStringLiteral(" @ ") +
                          l.precio.texto(),
                      true);
    }
    // Detail footer: a short rule over the amounts, the totals, a blank line.
    t.banda({QString(p.totalesDesde, u' ') + QString(p.totalesAncho, u'-')});
    for (qsizetype i = 0; i < d.totales.etiquetas.size(); ++i)
        t.renglon({{0, p.totalesDesde, d.totales.etiquetas.at(i), Al::Derecha},
                   {p.totalesDesde, p.totalesAncho, d.totales.importes.value(i), Al::Cifra}});
    t.lineaVacia();
    // Summary: the footer between two blank lines; its empty lines are kept.
    t.parrafo(d.pie, false, 1, 1);
    t.lineaVacia();
    return t;
}

TextoRollo rpTicketPago(const QString &pie, int columnas)
{
    TextoRollo t(columnas);
    t.lineaVacia();
    t.parrafo(pie, false, 1, 1);
    t.lineaVacia();
    return t;
}

ImpresionTicket::ImpresionTicket(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

ImpresionTicket::Resultado ImpresionTicket::imprime(int sucursal, int idDatos, int folio, const QString &extra,
                                                    bool recibo)
{
    ServicioTicket servicio(dm_);
    const std::optional<CuentaTicket> cuenta =
        servicio.cuentaTicket(sucursal, dm_.fechaOperacion.date(), folio, lectura_);
    if (!cuenta) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("No se encontró el número de folio!"), false);
        return Resultado::NoEncontrado;
    }
    auto parametro = [&](const char *nombre) { return dm_.valorParametro(sucursal, QString::fromLatin1(nombre)); };
    OpcionesTicket o;
    o.angosto = parametro("TICKET_33") == QStringLiteral("1");
    const Piezas &p = piezas(o.angosto);

    QString pie = extra + u'\r';
    if (!cuenta->observaciones.isEmpty())
        pie += QStringLiteral("** ") + plat::limpiaTexto(cuenta->observaciones) + QStringLiteral("\r\r\r");

    DocumentoTicket doc;
    if (recibo) {
        pie += u'\r' + p.tituloRecibo + u'\r';
    } else {
        const DatosEmpresa e = servicio.datosEmpresa(idDatos).value_or(DatosEmpresa{});
        auto l = [](const QString &t) { return plat::limpiaTexto(t); };
        QString cab = l(e.nombre) + u'\r' + l(e.calleNum) + u'\r' + l(e.colonia) + QStringLiteral(" CP ") + l(e.cp) +
                      u'\r' + l(e.ciudad) + QStringLiteral(", ") + l(e.estado) + u'\r';
        if (!e.tel1.isEmpty())
            cab += QStringLiteral("Tel.") + l(e.tel1);
        cab += e.tel2.isEmpty() ? QStringLiteral("\r") : QStringLiteral(", ") + l(e.tel2) + u'\r';
        if (!e.fax.isEmpty())
            cab += QStringLiteral("Fax.") + l(e.fax) + u'\r';
        if (!e.rfc.isEmpty())
            cab += QStringLiteral("RFC ") + l(e.rfc) + QStringLiteral("\r\r");
        for (const QString &a : {e.adicional1, e.adicional2, e.adicional3})
            if (!a.isEmpty())
                cab += l(a) + u'\r';
        doc.encabezado = cab;
        doc.lineas = servicio.lineasTicket(sucursal, folio, lectura_);

        pie += QStringLiteral("Fecha: ") + fechaCorta(dm_.fechaOperacion.date()) + u' ' +
               horaCorta(plat::Clock::time()) + QStringLiteral("\rSucursal: ") + l(dm_.nombreSucursal) +
               QStringLiteral("\rCajero: ") + QString::number(dm_.idCajero) + u'-' + l(dm_.nombreCajero) +
               QStringLiteral("\r\r") + p.reglaCorta + u'\r';
        for (const QString &n : {e.nota1, e.nota2})
            if (!n.isEmpty())
                pie += lineasLimpias(n) + u'\r' + p.reglaCorta + u'\r';
        if (!e.nota3.isEmpty())
            pie += lineasLimpias(e.nota3) + u'\r' + p.reglaCorta + QStringLiteral("\r\r");
        pie += p.gracias + u'\r';
        if (parametro("MUESTRA_PUBLICIDAD") == QStringLiteral("1"))
            pie += publicidad();

        o.propinaAlPie = parametro("PROPINA_AL_PIE") == QStringLiteral("1");
        o.muestraPropina = parametro("MUESTRA_PROPINA") == QStringLiteral("1");
        o.textoPropina = parametro("TEXTO_PROPINA");
        doc.cuenta = *cuenta;
        doc.totales = totalesTicket(*cuenta, o);
        pie += doc.totales.alPie;
    }
    // The feed: LINEAS_TICKET carriage returns and one more, then a dot so
    // that the feed is not trimmed.
    const int lineas = enteroO(parametro("LINEAS_TICKET"), 0) & 0xFF;
    pie += QString(lineas + 1, u'\r') + u'.';

    const int columnas = p.columnas;
    QByteArray datos;
    if (recibo) {
        datos = rpTicketPago(pie, columnas).bytes();
    } else {
        doc.pie = pie;
        datos = rpTicket(doc, columnas).bytes();
    }
    const QString impresora = plat::backend()->impresoraPredeterminada();
    const QString documento = recibo ? QStringLiteral("Comprobante de pago") : QStringLiteral("Ticket");
    if (!plat::enviaImpresora(impresora, datos, datos.size(), documento)) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("No se pudo imprimir el ticket, revise la impresora predeterminada!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("ticket no impreso folio:") + QString::number(folio) +
                            QStringLiteral(" - error"));
        return Resultado::NoImpreso;
    }
    plat::imprimeDirecto(control(dm_.escCorte, plat::notacionCorte), QStringLiteral("Corte de papel"), QString());
    return Resultado::Impreso;
}

} // namespace vendaro
