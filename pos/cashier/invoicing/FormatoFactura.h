// The invoice layout: a letter page of items (fixed text, field, picture,
// line, frame) placed in millimetres, with font, alignment and money format,
// kept in a text file of our own ("factura.prt", "facturaCBB.prt" in the
// working folder; docs/invoice-layout.md describes it). The file can be
// edited by the cashier, so reading it accepts only the known item kinds,
// keys and fields: no expression, script or path, and at most
// kTamanoMaximo bytes and kElementosMaximos items. Fields come only from the
// invoice, the customer and the company.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;

namespace vendaro {

enum class TipoElemento { Texto, Campo, Imagen, Linea, Marco };
enum class AlineaElemento { Izquierda, Centro, Derecha };

struct ElementoFactura {
    TipoElemento tipo = TipoElemento::Texto;
    double x = 0, y = 0, ancho = 40, alto = 5; // mm from the page's top left
    QString texto;   // Texto: the text; Campo: text before the value
    QString campo;   // Campo: a name of camposFactura(); Imagen: "logo" or "cbb"
    QString despues; // Campo: text after the value
    QString fuente = QStringLiteral("Helvetica");
    double puntos = 9;
    bool negrita = false;
    AlineaElemento alinea = AlineaElemento::Izquierda;
    bool dinero = false;  // Campo: the value as "#,0.00"
    bool visible = true;  // laid out but not printed when false
    double grosor = 0.3;  // Linea and Marco, mm
    bool operator==(const ElementoFactura &) const = default;
};

struct FormatoFactura {
    std::vector<ElementoFactura> elementos;
    bool operator==(const FormatoFactura &) const = default;
};

inline constexpr qint64 kTamanoMaximo = 64 * 1024;
inline constexpr int kElementosMaximos = 400;
// The letter page in millimetres.
inline constexpr double kAnchoCarta = 215.9;
inline constexpr double kAltoCarta = 279.4;

// The fields a layout may name, in the order the designer lists them.
const QStringList &camposFactura();
// The pictures a layout may name.
const QStringList &imagenesFactura();

// The layout as text (what a file holds).
QByteArray escribeFormato(const FormatoFactura &formato);
// The layout read from text; nothing when the text is not a valid layout
// (unknown kind, key or field, a bad number, too long, too many items).
std::optional<FormatoFactura> leeFormato(const QByteArray &texto);

// The layout file read; nothing when it is missing, too large or not valid.
std::optional<FormatoFactura> cargaFormato(const QString &ruta);
// Writes the file atomically (a full new file replaces the old one, or the
// old one stays). False when it could not be written.
bool guardaFormato(const FormatoFactura &formato, const QString &ruta);

// The built-in design of the invoice, with its fixed texts.
FormatoFactura formatoPredeterminado();

// The values one invoice prints: the texts by field name and the pictures.
struct ValoresFactura {
    QHash<QString, QString> campos;
    QHash<QString, QImage> imagenes;
};

// Draws the page with the painter's origin at the page's top left, at
// `puntosPorMm` device pixels per millimetre. Without values (the designer)
// fields are drawn as their names between braces.
void dibujaFactura(QPainter &pintor, const FormatoFactura &formato, const ValoresFactura *valores,
                   double puntosPorMm);

// Writes one invoice page as a PDF file; false when it cannot be written.
bool escribePdfFactura(const FormatoFactura &formato, const ValoresFactura &valores, const QString &ruta);

// The printer of IMPRESORA_FACT: an empty value, or the "E" the parameter
// service gives for an empty one, means the default printer (empty name).
QString impresoraFactura(const QString &valorParametro);

} // namespace vendaro
