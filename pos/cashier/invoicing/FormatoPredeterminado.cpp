// The built-in invoice design: the letter page with the company, the
// customer, one item line, the totals with the amount in words, and the
// fiscal notes, with their fixed texts.
#include "pos/cashier/invoicing/FormatoFactura.h"

namespace vendaro {

namespace {

// Builds the built-in invoice format as one flat list of placed elements. texto makes a box
// holding fixed text, campo builds on texto to make a box bound to a named data field with an
// optional leading and trailing text, and figura makes a bare image, frame or line box.
// formatoPredeterminado appends these elements section by section into one FormatoFactura and
// returns it by value, so each call gives a fresh format that a caller may change. Each element
// carries its own x, y, width and height, and no element is placed relative to another.
ElementoFactura texto(double x, double y, double ancho, double alto, const QString &t, double puntos = 8,
                      bool negrita = false, AlineaElemento alinea = AlineaElemento::Izquierda)
{
    ElementoFactura e;
    e.tipo = TipoElemento::Texto;
    e.x = x, e.y = y, e.ancho = ancho, e.alto = alto;
    e.texto = t;
    e.puntos = puntos;
    e.negrita = negrita;
    e.alinea = alinea;
    return e;
}

// The parameter order differs from texto's: alignment comes before point size and bold here, so a
// call that copies arguments from a texto call must reorder them.
ElementoFactura campo(double x, double y, double ancho, double alto, const QString &c, const QString &antes = {},
                      const QString &despues = {}, bool dinero = false,
                      AlineaElemento alinea = AlineaElemento::Izquierda, double puntos = 8, bool negrita = false)
{
    // Starting from texto reuses its box, font and alignment setup, so the `antes` text is stored
    // in e.texto, and only the type is switched to Campo afterward.
    ElementoFactura e = texto(x, y, ancho, alto, antes, puntos, negrita, alinea);
    e.tipo = TipoElemento::Campo;
    e.campo = c;
    e.despues = despues;
    e.dinero = dinero;
    return e;
}

// Text, font and field are left at ElementoFactura's defaults; the two images below set campo
// afterward to name their data source.
ElementoFactura figura(TipoElemento tipo, double x, double y, double ancho, double alto)
{
    ElementoFactura e;
    e.tipo = tipo;
    e.x = x, e.y = y, e.ancho = ancho, e.alto = alto;
    return e;
}

} // namespace

// Each call builds a new list; the order of elements in f.elementos is exactly the order of the
// push_back calls below.
FormatoFactura formatoPredeterminado()
{
    using A = AlineaElemento;
    FormatoFactura f;
    auto &v = f.elementos;
    // Title area.
    ElementoFactura logo = figura(TipoElemento::Imagen, 12, 10, 35, 25);
    // An image takes its source from campo. The frame pushed at 163,8 with size 44 by 17 spans x
    // 163 to 207 and y 8 to 25, enclosing the FACTURA title (y 10 to 17) and the folio box (y 18
    // to 23), both at x 165 to 205.
    logo.campo = QStringLiteral("logo");
    v.push_back(logo);
    v.push_back(campo(50, 10, 110, 7, "empresa.nombre", {}, {}, false, A::Centro, 12, true));
    v.push_back(texto(165, 10, 40, 7, QStringLiteral("FACTURA"), 14, true, A::Centro));
    v.push_back(campo(50, 18, 110, 5, "empresa.rfc", QStringLiteral("RFC "), {}, false, A::Centro));
    v.push_back(campo(165, 18, 40, 5, "factura.FOLIO_FACT", QStringLiteral("Folio   "), {}, false, A::Centro, 10, true));
    v.push_back(figura(TipoElemento::Marco, 163, 8, 44, 17));
    v.push_back(campo(50, 23, 110, 5, "empresa.calle_num", {}, {}, false, A::Centro));
    v.push_back(campo(50, 27, 110, 5, "empresa.colonia", QStringLiteral(" Col."), {}, false, A::Centro));
    v.push_back(campo(50, 31, 110, 5, "empresa.cp", QStringLiteral("C.P."), {}, false, A::Centro));
    v.push_back(campo(50, 35, 110, 5, "empresa.lugar", {}, {}, false, A::Centro));
    v.push_back(campo(50, 39, 110, 5, "empresa.telefonos", {}, {}, false, A::Centro));
    v.push_back(texto(12, 45, 45, 5, QStringLiteral("Lugar de expedición"), 8, true));
    // This is the same empresa.lugar field shown in the header at y 35, repeated beside its label.
    v.push_back(campo(57, 45, 80, 5, "empresa.lugar"));
    v.push_back(texto(140, 45, 35, 5, QStringLiteral("Fecha de expedición"), 8, true));
    v.push_back(campo(175, 45, 30, 5, "fecha"));
    v.push_back(campo(12, 50, 120, 5, "empresa.num_aprobacion", QStringLiteral("NÚMERO DE APROBACIÓN SICOFI: ")));
    // The start and end folios sit in one row: the start box covers x 140 to 172, and the end box
    // begins exactly at 172 with the " AL " prefix, so the two read as one phrase.
    ElementoFactura folios = campo(140, 50, 32, 5, "empresa.folio_ini", QStringLiteral("FOLIOS DEL "));
    v.push_back(folios);
    v.push_back(campo(172, 50, 33, 5, "empresa.folio_fin", QStringLiteral(" AL ")));
    // Customer.
    v.push_back(figura(TipoElemento::Marco, 10, 57, 196, 30));
    v.push_back(texto(12, 58, 80, 5, QStringLiteral("DATOS DEL CLIENTE"), 9, true));
    v.push_back(texto(12, 64, 25, 5, QStringLiteral("NOMBRE"), 8, true));
    v.push_back(campo(40, 64, 160, 5, "cliente.NOMBRE_COMPLETO"));
    v.push_back(texto(12, 70, 25, 5, QStringLiteral("DOMICILIO"), 8, true));
    v.push_back(campo(40, 70, 160, 5, "cliente.DOMICILIO"));
    v.push_back(campo(40, 75, 30, 5, "cliente.CP", QStringLiteral("C.P.")));
    v.push_back(campo(72, 75, 128, 5, "cliente.CIUDAD_EDO"));
    v.push_back(texto(12, 80, 25, 5, QStringLiteral("R.F.C."), 8, true));
    v.push_back(campo(40, 80, 60, 5, "cliente.RFC"));
    // The item line.
    v.push_back(figura(TipoElemento::Marco, 10, 90, 196, 25));
    v.push_back(texto(12, 91, 20, 5, QStringLiteral("CÓDIGO"), 8, true));
    v.push_back(texto(33, 91, 20, 5, QStringLiteral("CANTIDAD"), 8, true));
    v.push_back(texto(55, 91, 25, 5, QStringLiteral("UNIDAD DE"), 8, true));
    v.push_back(texto(55, 95, 25, 5, QStringLiteral("MEDIDA"), 8, true));
    v.push_back(texto(82, 91, 60, 5, QStringLiteral("DESCRIPCIÓN"), 8, true));
    v.push_back(texto(145, 91, 28, 5, QStringLiteral("PRECIO"), 8, true, A::Derecha));
    v.push_back(texto(145, 95, 28, 5, QStringLiteral("UNITARIO"), 8, true, A::Derecha));
    v.push_back(texto(175, 91, 29, 5, QStringLiteral("IMPORTE"), 8, true, A::Derecha));
    // A zero-height line at y 101 separates the two-row column headers (y 91 and 95) from the
    // single item row at y 103.
    v.push_back(figura(TipoElemento::Linea, 10, 101, 196, 0));
    // The code, quantity, unit and description of the item are fixed texts; only the price and
    // amount columns read data.
    v.push_back(texto(12, 103, 20, 5, QStringLiteral("1020")));
    v.push_back(texto(33, 103, 20, 5, QStringLiteral("1")));
    v.push_back(texto(55, 103, 25, 5, QStringLiteral("No aplica")));
    v.push_back(texto(82, 103, 60, 5, QStringLiteral("Consumo de Alimentos")));
    // Both the unit price and the amount show factura.SUBTOTAL, which matches the fixed quantity
    // of "1".
    v.push_back(campo(145, 103, 28, 5, "factura.SUBTOTAL", {}, {}, true, A::Derecha));
    v.push_back(campo(175, 103, 29, 5, "factura.SUBTOTAL", {}, {}, true, A::Derecha));
    // Totals and the amount in words.
    v.push_back(texto(145, 118, 28, 5, QStringLiteral("Subtotal"), 8, true, A::Derecha));
    v.push_back(campo(175, 118, 29, 5, "factura.SUBTOTAL", {}, {}, true, A::Derecha));
    v.push_back(texto(145, 123, 28, 5, QStringLiteral("I.V.A."), 8, true, A::Derecha));
    v.push_back(campo(175, 123, 29, 5, "factura.IMPTOS", {}, {}, true, A::Derecha));
    // The tip amount sits under I.V.A. at y 128 with no label of its own and starts hidden. Making
    // it visible shows the bare amount.
    ElementoFactura propina = campo(175, 128, 29, 5, "factura.PROPINA", {}, {}, true, A::Derecha);
    propina.visible = false;
    v.push_back(propina);
    v.push_back(texto(145, 133, 28, 5, QStringLiteral("Total"), 9, true, A::Derecha));
    v.push_back(campo(175, 133, 29, 5, "factura.TOTAL", {}, {}, true, A::Derecha, 9, true));
    v.push_back(texto(12, 118, 120, 5, QStringLiteral("Importe con letra"), 8, true));
    // The box is two rows tall (height 10) and wraps the amount in words between "SON: (" and ")".
    v.push_back(campo(12, 123, 128, 10, "factura.TOTAL_LETRA", QStringLiteral("SON: ("), QStringLiteral(")")));
    // Fiscal notes and payment.
    v.push_back(campo(12, 145, 190, 10, "empresa.fecha_aprobacion",
                      QStringLiteral("La reproducción no autorizada de este comprobante constituye un delito en los "
                                     "términos de las disposiciones fiscales. Este comprobante tendrá una vigencia de "
                                     "dos años contados a partir de la fecha de aprobación de la asignación de folios, "
                                     "la cual es: "),
                      {}, false, A::Izquierda, 7));
    // The fiscal note before this one puts the whole legal sentence in the prefix, ending in "la
    // cual es: ", so the approval date field completes it. The cbb image, 30 by 30, sits left of
    // the regime and payment texts that start at x 50.
    ElementoFactura cbb = figura(TipoElemento::Imagen, 12, 158, 30, 30);
    cbb.campo = QStringLiteral("cbb");
    v.push_back(cbb);
    v.push_back(texto(50, 160, 150, 5, QStringLiteral("RÉGIMEN FISCAL: PERSONA MORAL DEL RÉGIMEN GENERAL"), 8, true));
    v.push_back(texto(50, 166, 30, 5, QStringLiteral("FORMA DE PAGO"), 8, true));
    v.push_back(campo(80, 166, 120, 5, "factura.FORMA_PAGO"));
    // The payment reference goes directly under the payment method at y 171 and shares its label.
    v.push_back(campo(80, 171, 120, 5, "factura.REFERENCIA_FP"));
    v.push_back(texto(50, 177, 150, 5, QStringLiteral("PAGO EN UNA SOLA EXHIBICIÓN"), 8, true));
    return f;
}

} // namespace vendaro
