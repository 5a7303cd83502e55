// The invoice layout: its text form, its checks, the built-in design and
// its drawing on a page, a PDF file or the print preview.
#include "pos/cashier/invoicing/FormatoFactura.h"

#include "platform/Moneda.h"

#include <QFile>
#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace vendaro {

namespace {

// It must be the first line that is neither blank nor a # comment. leeFormato compares it after
// trimming.
const QByteArray kCabecera = "formato-factura 1";
// This limits the length of each value after its "=", as it stands once quotes and escapes are
// resolved.
constexpr int kTextoMaximo = 500;
// The bound applies to ancho and alto as well as x and y, so each is checked on its own against
// 300.
constexpr double kPosicionMaxima = 300; // mm, past the letter page's edges
// Only these family names are accepted for fuente when reading.
const QStringList kFuentes = {QStringLiteral("Helvetica"), QStringLiteral("Times"), QStringLiteral("Courier")};

// This word starts each line of the file, and tipoDe maps it back, so both must keep the same
// words. The return after the switch covers values outside the enum.
const char *nombreTipo(TipoElemento t)
{
    switch (t) {
    case TipoElemento::Texto: return "texto";
    case TipoElemento::Campo: return "campo";
    case TipoElemento::Imagen: return "imagen";
    case TipoElemento::Linea: return "linea";
    case TipoElemento::Marco: return "marco";
    }
    return "texto";
}

// An unknown first word gives nothing, and leeFormato then rejects the whole file.
std::optional<TipoElemento> tipoDe(const QString &nombre)
{
    for (TipoElemento t : {TipoElemento::Texto, TipoElemento::Campo, TipoElemento::Imagen, TipoElemento::Linea,
                           TipoElemento::Marco})
        if (nombre == QLatin1String(nombreTipo(t)))
            return t;
    return std::nullopt;
}

// The keys each kind accepts.
QStringList clavesDe(TipoElemento t)
{
    // Every kind accepts the placement keys and visible. For a Campo, texto is the text before the
    // value. Linea and Marco accept grosor, and Imagen accepts only campo.
    QStringList comunes = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("ancho"), QStringLiteral("alto"),
                           QStringLiteral("visible")};
    switch (t) {
    case TipoElemento::Texto:
        return comunes + QStringList{"texto", "fuente", "puntos", "negrita", "alinea"};
    case TipoElemento::Campo:
        return comunes + QStringList{"campo", "texto", "despues", "fuente", "puntos", "negrita", "alinea", "dinero"};
    case TipoElemento::Imagen:
        return comunes + QStringList{"campo"};
    case TipoElemento::Linea:
    case TipoElemento::Marco:
        return comunes + QStringList{"grosor"};
    }
    return comunes;
}

QString numero(double v)
{
    return QString::number(v, 'f', 2).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

// This is the inverse of partes: a quote or backslash gets a backslash before it and a newline
// becomes \n, so a"b is written as "a\"b".
QString citado(const QString &t)
{
    QString out = QStringLiteral("\"");
    for (QChar c : t) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        if (c == u'\n') {
            out += QStringLiteral("\\n");
            continue;
        }
        out += c;
    }
    return out + u'"';
}

// The words of one line: bare words and "quoted" texts (with \" \\ \n);
// nothing when a quote is not closed.
std::optional<QStringList> partes(const QString &linea)
{
    // A quote may open in the middle of a word, so texto="a b" stays a single word, texto=a b, and
    // keeps its inner space.
    QStringList out;
    QString actual;
    bool hay = false, comillas = false;
    for (qsizetype i = 0; i < linea.size(); ++i) {
        const QChar c = linea[i];
        if (comillas) {
            if (c == u'\\' && i + 1 < linea.size()) {
                const QChar s = linea[++i];
                actual += s == u'n' ? QChar(u'\n') : s;
            } else if (c == u'"') {
                comillas = false;
            } else {
                actual += c;
            }
        } else if (c == u'"') {
            comillas = true;
            // This is set on the opening quote so that "" still yields an empty word, such as
            // texto= for texto="".
            hay = true;
        } else if (c == u' ' || c == u'\t') {
            if (hay)
                out << actual;
            actual.clear();
            hay = false;
        } else {
            actual += c;
            hay = true;
        }
    }
    // An unclosed quote rejects the line, and leeFormato then rejects the whole file.
    if (comillas)
        return std::nullopt;
    if (hay)
        out << actual;
    return out;
}

// Both bounds are inclusive. Text that is not a number, NaN and infinity are all rejected.
std::optional<double> medida(const QString &v, double minimo, double maximo)
{
    bool ok = false;
    const double d = v.toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < minimo || d > maximo)
        return std::nullopt;
    return d;
}

// Only the lowercase words "si" and "no" are accepted.
std::optional<bool> siNo(const QString &v)
{
    if (v == QLatin1String("si"))
        return true;
    if (v == QLatin1String("no"))
        return false;
    return std::nullopt;
}

// escribeFormato calls this only for non-left alignment, yet leeFormato still accepts "izquierda".
QString textoAlinea(AlineaElemento a)
{
    return a == AlineaElemento::Centro ? QStringLiteral("centro")
         : a == AlineaElemento::Derecha ? QStringLiteral("derecha")
                                        : QStringLiteral("izquierda");
}

} // namespace

// These names must match the keys Facturacion::valores inserts. A listed name that is not filled
// prints as empty text.
const QStringList &camposFactura()
{
    static const QStringList campos = {
        "fecha",
        "factura.FOLIO", "factura.CONSEC", "factura.SUBTOTAL", "factura.DESCTO", "factura.IMPTOS",
        "factura.PROPINA", "factura.TOTAL", "factura.TOTAL_LETRA", "factura.FORMA_PAGO", "factura.FOLIO_FACT",
        "factura.REFERENCIA_FP",
        "cliente.NOMBRE_COMPLETO", "cliente.DOMICILIO", "cliente.CIUDAD_EDO", "cliente.CP", "cliente.RFC",
        "cliente.TELEFONO",
        "empresa.nombre", "empresa.calle_num", "empresa.colonia", "empresa.ciudad", "empresa.estado", "empresa.cp",
        "empresa.tel_1", "empresa.tel_2", "empresa.telefonos", "empresa.lugar", "empresa.rfc",
        "empresa.num_aprobacion", "empresa.fecha_aprobacion", "empresa.folio_ini", "empresa.folio_fin",
    };
    return campos;
}

const QStringList &imagenesFactura()
{
    static const QStringList imagenes = {QStringLiteral("logo"), QStringLiteral("cbb")};
    return imagenes;
}

// Each element takes one line with its keys in a fixed order. Values equal to the ElementoFactura
// defaults are left out: visible, negrita, dinero, left alignment, and an empty despues or Campo
// texto. leeFormato reads the result back only if every value stays within its ranges and lists.
QByteArray escribeFormato(const FormatoFactura &formato)
{
    QString out = QStringLiteral("# Formato de factura (docs/invoice-layout.md)\n") + QString::fromLatin1(kCabecera) +
                  u'\n';
    for (const ElementoFactura &e : formato.elementos) {
        QStringList w{QString::fromLatin1(nombreTipo(e.tipo)),
                      QStringLiteral("x=") + numero(e.x), QStringLiteral("y=") + numero(e.y),
                      QStringLiteral("ancho=") + numero(e.ancho), QStringLiteral("alto=") + numero(e.alto)};
        if (!e.visible)
            w << QStringLiteral("visible=no");
        switch (e.tipo) {
        case TipoElemento::Campo:
            w << QStringLiteral("campo=") + e.campo;
            if (!e.despues.isEmpty())
                w << QStringLiteral("despues=") + citado(e.despues);
            if (e.dinero)
                w << QStringLiteral("dinero=si");
            // Campo goes on to write the same text keys as Texto.
            [[fallthrough]];
        case TipoElemento::Texto:
            // A Texto line always carries texto=, even empty. A Campo line carries it only when
            // there is a prefix.
            if (!e.texto.isEmpty() || e.tipo == TipoElemento::Texto)
                w << QStringLiteral("texto=") + citado(e.texto);
            w << QStringLiteral("fuente=") + e.fuente << QStringLiteral("puntos=") + numero(e.puntos);
            if (e.negrita)
                w << QStringLiteral("negrita=si");
            if (e.alinea != AlineaElemento::Izquierda)
                w << QStringLiteral("alinea=") + textoAlinea(e.alinea);
            break;
        case TipoElemento::Imagen:
            w << QStringLiteral("campo=") + e.campo;
            break;
        case TipoElemento::Linea:
        case TipoElemento::Marco:
            w << QStringLiteral("grosor=") + numero(e.grosor);
            break;
        }
        out += w.join(u' ') + u'\n';
    }
    return out.toUtf8();
}

// All or nothing: one bad line, key or value rejects the whole layout, and no partial layout is
// returned.
std::optional<FormatoFactura> leeFormato(const QByteArray &texto)
{
    if (texto.size() > kTamanoMaximo)
        return std::nullopt;
    QString todo = QString::fromUtf8(texto);
    if (todo.startsWith(QChar(0xFEFF))) // a byte-order mark left by an editor
        todo.remove(0, 1);
    FormatoFactura f;
    bool cabecera = false;
    // Splitting on \n and chopping a trailing \r reads files with either line ending.
    for (QString linea : todo.split(u'\n')) {
        if (linea.endsWith(u'\r'))
            linea.chop(1);
        // Blank and # lines are skipped anywhere, including before the header.
        if (linea.trimmed().isEmpty() || linea.trimmed().startsWith(u'#'))
            continue;
        if (!cabecera) {
            if (linea.trimmed().toLatin1() != kCabecera)
                return std::nullopt;
            cabecera = true;
            continue;
        }
        const auto p = partes(linea);
        if (!p || p->isEmpty())
            return std::nullopt;
        const auto tipo = tipoDe(p->front());
        // The count is checked before the element is added: 400 elements pass, and a 401st line
        // rejects the file.
        if (!tipo || int(f.elementos.size()) >= kElementosMaximos)
            return std::nullopt;
        ElementoFactura e;
        e.tipo = *tipo;
        e.texto.clear();
        const QStringList claves = clavesDe(*tipo);
        QStringList vistas;
        // Keys not given keep the ElementoFactura defaults, for example ancho 40 and alto 5.
        for (qsizetype i = 1; i < p->size(); ++i) {
            const QString &par = p->at(i);
            const qsizetype igual = par.indexOf(u'=');
            // -1 means there is no "=", and 0 means the key is empty; either rejects the file.
            if (igual <= 0)
                return std::nullopt;
            const QString clave = par.left(igual);
            const QString valor = par.mid(igual + 1);
            // A repeated key rejects the file, and so does a key this kind does not accept.
            if (!claves.contains(clave) || vistas.contains(clave) || valor.size() > kTextoMaximo)
                return std::nullopt;
            vistas << clave;
            std::optional<double> n;
            std::optional<bool> b;
            if (clave == QLatin1String("x") || clave == QLatin1String("y") || clave == QLatin1String("ancho") ||
                clave == QLatin1String("alto")) {
                if (!(n = medida(valor, 0, kPosicionMaxima)))
                    return std::nullopt;
                (clave == QLatin1String("x") ? e.x : clave == QLatin1String("y") ? e.y
                                                   : clave == QLatin1String("ancho") ? e.ancho : e.alto) = *n;
            } else if (clave == QLatin1String("puntos")) {
                // The size in points must lie between 4 and 72, inclusive.
                if (!(n = medida(valor, 4, 72)))
                    return std::nullopt;
                e.puntos = *n;
            } else if (clave == QLatin1String("grosor")) {
                // The thickness in millimetres must lie between 0.05 and 5.
                if (!(n = medida(valor, 0.05, 5)))
                    return std::nullopt;
                e.grosor = *n;
            } else if (clave == QLatin1String("negrita") || clave == QLatin1String("dinero") ||
                       clave == QLatin1String("visible")) {
                if (!(b = siNo(valor)))
                    return std::nullopt;
                (clave == QLatin1String("negrita") ? e.negrita : clave == QLatin1String("dinero") ? e.dinero
                                                                                                 : e.visible) = *b;
            } else if (clave == QLatin1String("alinea")) {
                if (valor == QLatin1String("izquierda"))
                    e.alinea = AlineaElemento::Izquierda;
                else if (valor == QLatin1String("centro"))
                    e.alinea = AlineaElemento::Centro;
                else if (valor == QLatin1String("derecha"))
                    e.alinea = AlineaElemento::Derecha;
                else
                    return std::nullopt;
            } else if (clave == QLatin1String("fuente")) {
                if (!kFuentes.contains(valor))
                    return std::nullopt;
                e.fuente = valor;
            } else if (clave == QLatin1String("campo")) {
                // An Imagen may name only "logo" or "cbb"; a Campo must name an entry of
                // camposFactura().
                const QStringList &validos = *tipo == TipoElemento::Imagen ? imagenesFactura() : camposFactura();
                if (!validos.contains(valor))
                    return std::nullopt;
                e.campo = valor;
            } else if (clave == QLatin1String("texto")) {
                e.texto = valor;
            } else if (clave == QLatin1String("despues")) {
                e.despues = valor;
            }
        }
        // A Campo or Imagen element with no campo key has nothing to show and rejects the file.
        if ((*tipo == TipoElemento::Campo || *tipo == TipoElemento::Imagen) && e.campo.isEmpty())
            return std::nullopt;
        f.elementos.push_back(e);
    }
    // Text with only blanks and comments has no header and is rejected.
    if (!cabecera)
        return std::nullopt;
    return f;
}

std::optional<FormatoFactura> cargaFormato(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    if (archivo.size() > kTamanoMaximo)
        return std::nullopt;
    // It reads at most one byte past the limit, so a file that grew after the size check still
    // fails leeFormato's size check.
    return leeFormato(archivo.read(kTamanoMaximo + 1));
}

bool guardaFormato(const FormatoFactura &formato, const QString &ruta)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return false;
    const QByteArray datos = escribeFormato(formato);
    // On a short write the temporary file is discarded and the old file stays. Otherwise commit()
    // replaces it in one step.
    if (archivo.write(datos) != datos.size()) {
        archivo.cancelWriting();
        return false;
    }
    return archivo.commit();
}

void dibujaFactura(QPainter &p, const FormatoFactura &formato, const ValoresFactura *valores, double ppm)
{
    // save and restore leave the caller's pen, brush and font as they were.
    p.save();
    for (const ElementoFactura &e : formato.elementos) {
        // Hidden elements are skipped only when printing; the designer draws them too.
        if (valores && !e.visible)
            continue;
        const QRectF r(e.x * ppm, e.y * ppm, e.ancho * ppm, e.alto * ppm);
        switch (e.tipo) {
        case TipoElemento::Texto:
        case TipoElemento::Campo: {
            QFont fuente(e.fuente);
            // Points to device pixels: 9 pt is 9/72 × 25.4 = 3.175 mm, which at 300 dpi (11.81 px
            // per mm) is 37.5 and rounds to 38. The size is never below 1.
            fuente.setPixelSize(qMax(1, qRound(e.puntos / 72.0 * 25.4 * ppm)));
            fuente.setBold(e.negrita);
            p.setFont(fuente);
            p.setPen(Qt::black);
            QString t = e.texto;
            if (e.tipo == TipoElemento::Campo) {
                QString valor = QStringLiteral("{") + e.campo + u'}';
                if (valores) {
                    // A field missing from the values prints as empty text.
                    valor = valores->campos.value(e.campo);
                    // A value that does not parse as money is printed unchanged.
                    if (e.dinero)
                        if (auto m = plat::Moneda::desdeTexto(valor))
                            valor = m->texto(plat::Moneda::Formato::Miles);
                }
                t += valor + e.despues;
            }
            const int alinea = (e.alinea == AlineaElemento::Centro ? Qt::AlignHCenter
                                : e.alinea == AlineaElemento::Derecha ? Qt::AlignRight
                                                                       : Qt::AlignLeft) |
                               Qt::AlignTop | Qt::TextWordWrap;
            p.drawText(r, alinea, t);
            break;
        }
        case TipoElemento::Imagen: {
            const QImage img = valores ? valores->imagenes.value(e.campo) : QImage();
            if (!img.isNull()) {
                // The picture keeps its aspect ratio and sits at the box's top-left corner, not
                // centred.
                const QSizeF s = QSizeF(img.size()).scaled(r.size(), Qt::KeepAspectRatio);
                p.drawImage(QRectF(r.topLeft(), s), img);
            } else if (!valores) {
                p.setPen(QPen(Qt::gray, 0, Qt::DashLine));
                p.drawRect(r);
                p.drawText(r, Qt::AlignCenter, u'[' + e.campo + u']');
            }
            break;
        }
        case TipoElemento::Linea:
            // The pen is at least one device pixel wide, so thin strokes stay visible.
            p.setPen(QPen(Qt::black, qMax(1.0, e.grosor * ppm)));
            // With alto 0 the line is horizontal across ancho. With alto above 0 it runs
            // diagonally to the box's bottom-right corner.
            p.drawLine(r.topLeft(), QPointF(r.right(), r.top() + (e.alto > 0 ? r.height() : 0)));
            break;
        case TipoElemento::Marco:
            p.setPen(QPen(Qt::black, qMax(1.0, e.grosor * ppm)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        }
    }
    p.restore();
}

bool escribePdfFactura(const FormatoFactura &formato, const ValoresFactura &valores, const QString &ruta)
{
    QPdfWriter pdf(ruta);
    // Zero margins put the painter's origin at the page corner, where the layout's millimetres
    // start. That is why 300 dpi is passed as 300/25.4 pixels per millimetre.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
    pdf.setResolution(300);
    QPainter p;
    if (!p.begin(&pdf))
        return false;
    dibujaFactura(p, formato, &valores, 300 / 25.4);
    return p.end();
}

QString impresoraFactura(const QString &valorParametro)
{
    const QString v = valorParametro.trimmed();
    // The value is trimmed first, so " E " also selects the default printer.
    return (v.isEmpty() || v == QLatin1String("E")) ? QString() : v;
}

} // namespace vendaro
