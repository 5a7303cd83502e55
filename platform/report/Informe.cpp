// The page-report layer: the layout pass turns the rows into a list of bands
// (group header, detail, group footer, summary) with their heights in device
// pixels and cuts it into pages; drawing a page walks only that page's bands.
#include "platform/report/Informe.h"

#include "platform/Clock.h"
#include "platform/Moneda.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cmath>
#include <optional>

namespace plat {

namespace {

constexpr double kMmPulgada = 25.4;
constexpr double kRellenoMm = 1.0;   // space inside a cell at left and right
constexpr double kRayaMm = 0.2;      // thin rule
constexpr double kRayaGruesaMm = 0.4;
const QColor kSombraGrupo(232, 232, 232);
const QColor kSombraEncabezado(245, 245, 245);
const QColor kGris(90, 90, 90);

// A sum under a column: the kind of the column decides which part is used.
struct Suma {
    Moneda dinero;
    qint64 cantidad = 0;   // Cantidad::escalado
    qint64 entero = 0;
};

enum class TipoBanda { Encabezado, Detalle, Pie, Resumen };

struct Banda {
    TipoBanda tipo;
    int nivel = 0;      // group level for Encabezado and Pie
    int fila = 0;       // the row shown (the group's first row for Encabezado and Pie)
    int totales = -1;   // index in Datos::totales for Pie and Resumen
    int cuenta = 0;     // rows counted for Pie and Resumen
    double alto = 0;
    int fin = -1;       // Encabezado: one past the group's last band (its footer)
    bool marco = false; // Detalle: drawn in a frame
};

struct Pagina {
    int primera = 0;   // first band
    int fin = 0;       // one past the last band
    // The groups whose header is drawn again at the top: (level, first row).
    std::vector<std::pair<int, int>> repetidos;
};

QFont fuente(double puntos, bool negrita = false)
{
    QFont f;
    f.setFamilies({QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QFont fuenteFija(double puntos)
{
    QFont f;
    f.setFamilies(
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setPointSizeF(puntos);
    return f;
}

QString agrupa(const QString &digitos)
{
    QString r;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += u',';
        r += digitos[i];
    }
    return r;
}

QString textoEntero(qint64 v)
{
    const QString digitos = QString::number(v < 0 ? -(quint64)v : (quint64)v);
    return (v < 0 ? QStringLiteral("-") : QString()) + agrupa(digitos);
}

// A quantity with `decimales` decimals, rounded half away from zero.
QString textoCantidad(qint64 escalado, int decimales)
{
    decimales = std::clamp(decimales, 0, 8);
    qint64 divisor = 1;
    for (int i = decimales; i < 8; ++i)
        divisor *= 10;
    const bool negativo = escalado < 0;
    const quint64 a = negativo ? quint64(0) - quint64(escalado) : quint64(escalado);
    const quint64 q = (a + quint64(divisor) / 2) / quint64(divisor);
    quint64 uno = 1;
    for (int i = 0; i < decimales; ++i)
        uno *= 10;
    QString r = agrupa(QString::number(q / uno));
    if (decimales > 0)
        r += u'.' + QString::number(q % uno).rightJustified(decimales, u'0');
    return (negativo && q != 0 ? QStringLiteral("-") : QString()) + r;
}

// The columns whose figures a footer writes: its sums, then its averages.
std::vector<int> cifrasPie(const std::vector<int> &suma, const std::vector<int> &promedio)
{
    std::vector<int> r = suma;
    r.insert(r.end(), promedio.begin(), promedio.end());
    return r;
}

// The sums of `columnas` turned into their averages over `cuenta` rows,
// rounded half away from zero as the column then writes them.
void promedia(std::vector<Suma> &sumas, const std::vector<int> &columnas, int cuenta)
{
    if (cuenta <= 0)
        return;
    const auto divide = [cuenta](qint64 v) {
        const qint64 q = v / cuenta, r = v % cuenta;
        return q + (2 * (r < 0 ? -r : r) >= cuenta ? (v < 0 ? -1 : 1) : 0);
    };
    for (int c : columnas) {
        if (c < 0 || c >= int(sumas.size()))
            continue;
        Suma &t = sumas[size_t(c)];
        t.cantidad = divide(t.cantidad);
        t.entero = divide(t.entero);
        t.dinero = Moneda::desdeDiezmilesimos(divide(t.dinero.diezmilesimos()));
    }
}

bool esNumerica(FormatoColumna f)
{
    return f == FormatoColumna::Entero || f == FormatoColumna::Moneda || f == FormatoColumna::Cantidad ||
           f == FormatoColumna::Clave;
}

Qt::Alignment alineacion(Alineacion a, bool numerica)
{
    switch (a) {
    case Alineacion::Izquierda: return Qt::AlignLeft;
    case Alineacion::Centro: return Qt::AlignHCenter;
    case Alineacion::Derecha: return Qt::AlignRight;
    case Alineacion::Automatica: break;
    }
    return numerica ? Qt::AlignRight : Qt::AlignLeft;
}

Qt::Alignment alineacion(const ColumnaInforme &c)
{
    return alineacion(c.alineacion, esNumerica(c.formato));
}

// The amount through a pattern "positive;negative" in which "#,0.00" stands
// for the amount without its sign; a pattern without a negative part puts
// '-' in front of the positive one.
QString conMascara(const QString &mascara, const Moneda &importe)
{
    const Moneda m = importe.redondeada();
    if (mascara.isEmpty())
        return m.texto(Moneda::Formato::Miles);
    static const QString kCifra = QStringLiteral("#,0.00");
    const QString cifra = m.abs().texto(Moneda::Formato::Miles);
    const QStringList partes = mascara.split(u';');
    if (!m.esNegativo())
        return QString(partes[0]).replace(kCifra, cifra);
    if (partes.size() > 1)
        return QString(partes[1]).replace(kCifra, cifra);
    return u'-' + QString(partes[0]).replace(kCifra, cifra);
}

QString textoCelda(const ColumnaInforme &c, const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (c.formato) {
    case FormatoColumna::Texto: return v.toString();
    case FormatoColumna::Entero: return textoEntero(v.toLongLong());
    case FormatoColumna::Clave: {
        bool numero = false;
        const qint64 n = v.toLongLong(&numero);
        return numero ? QString::number(n) : v.toString().trimmed();
    }
    case FormatoColumna::Moneda:
    case FormatoColumna::Cantidad:
        // A cell that is not a number is shown as it is; only a sum refuses it.
        try {
            return c.formato == FormatoColumna::Moneda
                ? conMascara(c.mascara, Moneda::desdeVariant(v))
                : textoCantidad(Cantidad::desdeVariant(v).escalado(), c.decimales);
        } catch (const ErrorImporte &) {
            return v.toString();
        }
    case FormatoColumna::Fecha:
        if (v.typeId() == QMetaType::QDate)
            return v.toDate().toString(c.formatoFecha);
        if (v.typeId() == QMetaType::QDateTime)
            return v.toDateTime().toString(c.formatoFecha);
        return v.toString();
    }
    return v.toString();
}

QString textoSuma(const ColumnaInforme &c, const Suma &s)
{
    switch (c.formato) {
    case FormatoColumna::Entero: return textoEntero(s.entero);
    case FormatoColumna::Moneda: return conMascara(c.mascaraSuma.isEmpty() ? c.mascara : c.mascaraSuma, s.dinero);
    case FormatoColumna::Cantidad: return textoCantidad(s.cantidad, c.decimales);
    default: return {};
    }
}

// The text as it fits a width in the painter's font: each line whole, or
// shortened with "…" where it does not fit, so that a cut is seen on the
// paper and nothing is left hidden under a clip.
QString acorta(QPainter &p, const QString &texto, double ancho)
{
    const QFontMetricsF fm(p.font(), p.device());
    QStringList lineas = texto.split(u'\n');
    for (QString &l : lineas)
        if (fm.horizontalAdvance(l) > ancho)
            l = fm.elidedText(l, Qt::ElideRight, ancho);
    return lineas.join(u'\n');
}

QVariant valor(const FilaInforme &fila, int columna)
{
    return columna >= 0 && columna < int(fila.size()) ? fila[size_t(columna)] : QVariant();
}

} // namespace

struct MaquetaInforme::Datos {
    const Informe &inf;
    double ancho = 0, alto = 0, ppmm = 1;
    QFont fTitulo, fSub, fTexto, fNegrita, fChica, fFija;
    double lTexto = 0, lNegrita = 0, lChica = 0, lFija = 0;
    std::optional<QFontMetricsF> fmTexto;   // at the device's resolution
    std::vector<double> x, w;       // columns
    // The fields of each group laid out as a line of fields.
    std::vector<std::vector<double>> xCampo, wCampo;
    double hTitulo = 0, hColumnas = 0, hPie = 0;
    QDateTime impreso;
    std::vector<Banda> bandas;
    std::vector<std::vector<Suma>> totales;
    std::vector<Pagina> paginas;

    // The size of the lines' type: the report's own, or less when its
    // columns do not fit the page at that size.
    double puntos;

    Datos(const Informe &i, double p) : inf(i), puntos(p) {}

    double mm(double v) const { return v * ppmm; }
    // How a text wraps in a width: at word boundaries, or anywhere when one
    // of its words alone is wider, so that nothing runs past its cell.
    int ajuste(const QString &texto, double ancho) const
    {
        for (const QString &palabra : texto.split(u' ', Qt::SkipEmptyParts))
            if (fmTexto->horizontalAdvance(palabra) > ancho)
                return Qt::TextWrapAnywhere;
        return Qt::TextWordWrap;
    }
    double relleno() const { return mm(kRellenoMm); }

    QString tituloGrupo(int nivel, int fila) const
    {
        const GrupoInforme &g = inf.grupos[size_t(nivel)];
        const FilaInforme &f = inf.filas[size_t(fila)];
        return g.titulo ? g.titulo(f) : valor(f, g.columnaClave).toString();
    }
    bool tienePie(const GrupoInforme &g) const
    {
        return bool(g.pie) || !g.columnasSuma.empty() || !g.columnasPromedio.empty();
    }
    double altoPie() const { return lNegrita * 1.6; }
    double arriba() const { return hTitulo + (inf.columnasEnPagina ? hColumnas : 0); }
    // The frame's inset, so that its rule stays inside the printable area.
    double bordeMarco() const { return mm(kRayaMm) / 2; }
    // Room above a framed header, so that it stands apart from the band above.
    double separacion(const GrupoInforme &g) const { return g.marco ? mm(1.2) : 0; }

    void mide(const QPaintDevice &dispositivo);
    // A group header without the column captions under it, and with them.
    double altoCabeza(int nivel, int fila) const;
    double altoEncabezado(int nivel, int fila) const;
    double altoDetalle(const FilaInforme &fila, bool marco) const;
    void arma();
    // The columns' widths from their headings, values and sums.
    // False when even the least the columns need does not fit the page.
    bool anchos(const QPaintDevice &dispositivo);
    void pagina();

    // A detail line's cell texts and the cells each one takes.
    struct Celdas {
        std::vector<QString> textos;
        std::vector<int> desde, hasta;
    };
    Celdas celdas(const FilaInforme &fila) const;
    // The room inside the cells from `desde` to `hasta`.
    double tramo(int desde, int hasta) const { return x[size_t(hasta)] + w[size_t(hasta)] - x[size_t(desde)] - 2 * relleno(); }
    // True when a cell's text is wrapped over more lines in its room: its
    // column wraps, or it is a text longer than the room (one line may use
    // the cells' inner margin).
    bool envuelve(const ColumnaInforme &c, const QString &t, double ancho) const
    {
        if (c.ajusta)
            return true;
        if (c.formato != FormatoColumna::Texto)
            return false;
        for (const QString &linea : t.split(u'\n'))
            if (fmTexto->horizontalAdvance(linea) > ancho + relleno())
                return true;
        return false;
    }

    // The cells each one-line text of a band takes: its own column and as
    // many empty cells beside it as it needs (to the right, or to the left
    // when it is right-aligned), each cell taken once; in a detail line a
    // column that wraps keeps to itself. [desde, hasta] per column.
    void tramos(const std::vector<QString> &textos, const QFontMetricsF &fm, bool detalle, std::vector<int> &desde,
                std::vector<int> &hasta) const;
    void dibujaTitulo(QPainter &p) const;
    double dibujaColumnas(QPainter &p, double y) const;
    void dibujaEncabezadoGrupo(QPainter &p, double y, int nivel, int fila) const;
    void dibujaCampos(QPainter &p, double y, double alto, int nivel, int fila) const;
    void dibujaDetalle(QPainter &p, double y, const Banda &b) const;
    void dibujaPiePagina(QPainter &p, int indice, int total) const;
    void dibujaSumas(QPainter &p, double y, double alto, const QString &etiqueta,
                     const std::vector<int> &columnas, const std::vector<Suma> &sumas, bool rayaCompleta) const;
    void dibujaBanda(QPainter &p, double y, const Banda &b) const;
};

void MaquetaInforme::Datos::mide(const QPaintDevice &dispositivo)
{
    ppmm = dispositivo.logicalDpiY() / kMmPulgada;
    ancho = dispositivo.width();
    alto = dispositivo.height();
    fTitulo = fuente(inf.puntosTitulo, true);
    fSub = fuente(inf.puntosTexto + 2);
    fTexto = fuente(puntos);
    fNegrita = fuente(puntos, true);
    fChica = fuente(std::max(puntos - 1, 5.0));
    fFija = fuenteFija(puntos);
    auto *d = const_cast<QPaintDevice *>(&dispositivo);
    fmTexto.emplace(fTexto, d);
    lTexto = fmTexto->height();
    lNegrita = QFontMetricsF(fNegrita, d).height();
    lChica = QFontMetricsF(fChica, d).height();
    lFija = QFontMetricsF(fFija, d).height();

    // A group's fields share the width inside its frame in proportion to
    // their widths.
    for (const GrupoInforme &g : inf.grupos) {
        double suma = 0;
        for (const CampoGrupo &c : g.campos)
            suma += std::max(c.ancho, 0.0);
        const double util = ancho - 2 * mm(kRayaMm);
        double xc = mm(kRayaMm);
        xCampo.emplace_back();
        wCampo.emplace_back();
        for (const CampoGrupo &c : g.campos) {
            const double wc = suma > 0 ? util * std::max(c.ancho, 0.0) / suma : 0;
            xCampo.back().push_back(xc);
            wCampo.back().push_back(wc);
            xc += wc;
        }
    }

    const double izquierda = QFontMetricsF(fTitulo, d).height() + inf.subtitulos.size() * QFontMetricsF(fSub, d).height();
    const double derecha =
        (inf.fechas.isEmpty() ? 0 : QFontMetricsF(fSub, d).height() * double(inf.fechas.count(u'\n') + 1)) + lChica;
    hTitulo = std::max(izquierda, derecha) + mm(2);
    int lineas = 1;
    for (const auto &c : inf.columnas)
        lineas = std::max(lineas, int(c.titulo.count(u'\n')) + 1);
    hColumnas = lineas * lNegrita + mm(1.6);
    hPie = lChica + mm(3) + (inf.piePagina.isEmpty() ? 0 : inf.piePagina.size() * lTexto + mm(2));
    impreso = inf.impreso.isValid() ? inf.impreso : Clock::now();
}

double MaquetaInforme::Datos::altoCabeza(int nivel, int fila) const
{
    const GrupoInforme &g = inf.grupos[size_t(nivel)];
    if (g.campos.empty()) // a '\n' in the title makes another line
        return separacion(g) + lNegrita * (1.5 + double(tituloGrupo(nivel, fila).count(u'\n')));
    // Captions in one line over the values, each value wrapped in its field.
    const FilaInforme &f = inf.filas[size_t(fila)];
    double valores = lTexto;
    for (size_t i = 0; i < g.campos.size(); ++i) {
        const CampoGrupo &c = g.campos[i];
        const QString t = c.valor ? c.valor(f) : QString();
        if (t.isEmpty())
            continue;
        const double wi = std::max(wCampo[size_t(nivel)][i] - 2 * relleno(), 1.0);
        valores = std::max(valores,
                           fmTexto->boundingRect(QRectF(0, 0, wi, 1e9), ajuste(t, wi) | Qt::AlignLeft | Qt::AlignTop, t)
                               .height());
    }
    return separacion(g) + lChica + valores + mm(1.8);
}

double MaquetaInforme::Datos::altoEncabezado(int nivel, int fila) const
{
    return altoCabeza(nivel, fila) + (inf.grupos[size_t(nivel)].columnas ? hColumnas : 0);
}

MaquetaInforme::Datos::Celdas MaquetaInforme::Datos::celdas(const FilaInforme &fila) const
{
    const size_t n = inf.columnas.size();
    Celdas c;
    c.textos.resize(n);
    for (size_t i = 0; i < n; ++i)
        c.textos[i] = textoCelda(inf.columnas[i], valor(fila, int(i)));
    tramos(c.textos, *fmTexto, true, c.desde, c.hasta);
    return c;
}

double MaquetaInforme::Datos::altoDetalle(const FilaInforme &fila, bool marco) const
{
    double lineas = lTexto;
    const Celdas c = celdas(fila);
    for (size_t i = 0; i < inf.columnas.size(); ++i) {
        const QString &t = c.textos[i];
        if (t.isEmpty())
            continue;
        const double wi = std::max(tramo(c.desde[i], c.hasta[i]), 1.0);
        if (!envuelve(inf.columnas[i], t, wi))
            continue;
        const QRectF r = fmTexto->boundingRect(QRectF(0, 0, wi, 1e9), ajuste(t, wi) | Qt::AlignLeft | Qt::AlignTop, t);
        lineas = std::max(lineas, r.height());
    }
    return lineas + mm(marco ? 1.8 : 0.8);
}

bool MaquetaInforme::Datos::anchos(const QPaintDevice &dispositivo)
{
    const size_t n = inf.columnas.size();
    const QFontMetricsF fmNegrita(fNegrita, const_cast<QPaintDevice *>(&dispositivo));
    const double margen = 2 * relleno() + mm(0.5);
    // What each column needs on one line, and the least it can do with:
    // a text column down to its longest word, anything else its whole
    // width. A heading is never cut, nor run into the next one.
    std::vector<double> natural(n, 0.0), minimo(n, 0.0);
    const auto necesita = [&](size_t i, double largo, double palabra) {
        natural[i] = std::max(natural[i], largo + margen);
        minimo[i] = std::max(minimo[i], palabra + margen);
    };
    const auto esTexto = [&](size_t i) { return inf.columnas[i].formato == FormatoColumna::Texto; };
    for (size_t i = 0; i < n; ++i)
        for (const QString &linea : inf.columnas[i].titulo.split(u'\n', Qt::SkipEmptyParts)) {
            const double l = fmNegrita.horizontalAdvance(linea);
            necesita(i, l, l);
        }
    std::vector<QString> textos(n);
    for (const FilaInforme &fila : inf.filas) {
        for (size_t i = 0; i < n; ++i)
            textos[i] = textoCelda(inf.columnas[i], valor(fila, int(i)));
        for (size_t i = 0; i < n; ++i) {
            const ColumnaInforme &c = inf.columnas[i];
            const QString &t = textos[i];
            if (t.isEmpty())
                continue;
            // A one-line text beside an empty cell runs on over it: its room
            // is found when the line is laid out, not in its own column.
            if (esTexto(i) && !c.ajusta) {
                const int vecino = (alineacion(c) & Qt::AlignRight) ? int(i) - 1 : int(i) + 1;
                if (vecino >= 0 && vecino < int(n) && textos[size_t(vecino)].isEmpty())
                    continue;
            }
            double largo = 0, palabra = 0;
            for (const QString &linea : t.split(u'\n'))
                largo = std::max(largo, fmTexto->horizontalAdvance(linea));
            if (esTexto(i)) {
                for (const QString &linea : t.split(u'\n'))
                    for (const QString &p : linea.split(u' ', Qt::SkipEmptyParts))
                        palabra = std::max(palabra, fmTexto->horizontalAdvance(p));
            } else {
                palabra = largo;
            }
            necesita(i, largo, palabra);
        }
    }
    // The sums, in bold, under their columns.
    for (const Banda &b : bandas) {
        if (b.tipo != TipoBanda::Pie && b.tipo != TipoBanda::Resumen)
            continue;
        const std::vector<int> columnas =
            b.tipo == TipoBanda::Pie
                ? cifrasPie(inf.grupos[size_t(b.nivel)].columnasSuma, inf.grupos[size_t(b.nivel)].columnasPromedio)
                : cifrasPie(inf.resumen.columnasSuma, inf.resumen.columnasPromedio);
        for (int c : columnas)
            if (c >= 0 && c < int(n)) {
                const double l =
                    fmNegrita.horizontalAdvance(textoSuma(inf.columnas[size_t(c)], totales[size_t(b.totales)][size_t(c)]));
                necesita(size_t(c), l, l);
            }
    }

    // Room to spare is shared in proportion to the columns' weights. When
    // the page is short, the widest text columns give up room first, down
    // to a width that the page can give every text column wider than it
    // (none below its least: their texts wrap between words), so that short
    // texts stay on one line; the other columns keep their width. When even
    // that does not fit, every column takes its least, scaled to the page.
    double total = 0, peso = 0, fijo = 0, natTexto = 0, minTexto = 0;
    for (size_t i = 0; i < n; ++i) {
        total += natural[i];
        peso += std::max(inf.columnas[i].ancho, 0.0);
        if (esTexto(i)) {
            natTexto += natural[i];
            minTexto += minimo[i];
        } else {
            fijo += natural[i];
        }
    }
    w.assign(n, 0.0);
    const bool cabe = total <= ancho || ancho - fijo >= minTexto;
    if (total <= ancho) {
        for (size_t i = 0; i < n; ++i)
            w[i] = natural[i] + (ancho - total) * (peso > 0 ? std::max(inf.columnas[i].ancho, 0.0) / peso : 1.0 / double(n));
    } else if (ancho - fijo >= minTexto) {
        const auto recorta = [&](size_t i, double tope) { return std::max(minimo[i], std::min(natural[i], tope)); };
        double bajo = 0, alto = 0;
        for (size_t i = 0; i < n; ++i)
            alto = std::max(alto, natural[i]);
        for (int paso = 0; paso < 60; ++paso) {
            const double tope = (bajo + alto) / 2;
            double suma = fijo;
            for (size_t i = 0; i < n; ++i)
                if (esTexto(i))
                    suma += recorta(i, tope);
            (suma > ancho ? alto : bajo) = tope;
        }
        for (size_t i = 0; i < n; ++i)
            w[i] = esTexto(i) ? recorta(i, bajo) : natural[i];
    } else {
        for (size_t i = 0; i < n; ++i)
            w[i] = (esTexto(i) ? minimo[i] : natural[i]) * ancho / (fijo + minTexto);
    }
    x.assign(n, 0.0);
    for (size_t i = 1; i < n; ++i)
        x[i] = x[i - 1] + w[i - 1];

    // A group's fields: each as wide as its caption and the longest word of
    // its values, the room left shared in proportion to their widths (in
    // proportion alone when they do not fit).
    for (size_t g = 0; g < inf.grupos.size(); ++g) {
        const std::vector<CampoGrupo> &campos = inf.grupos[g].campos;
        if (campos.empty())
            continue;
        const QFontMetricsF fmChica(fChica, const_cast<QPaintDevice *>(&dispositivo));
        std::vector<double> menos(campos.size(), 0.0);
        for (size_t k = 0; k < campos.size(); ++k)
            menos[k] = fmChica.horizontalAdvance(campos[k].titulo);
        for (const Banda &b : bandas)
            if (b.tipo == TipoBanda::Encabezado && b.nivel == int(g))
                for (size_t k = 0; k < campos.size(); ++k)
                    if (campos[k].valor)
                        for (const QString &p : campos[k].valor(inf.filas[size_t(b.fila)]).split(u' ', Qt::SkipEmptyParts))
                            menos[k] = std::max(menos[k], fmTexto->horizontalAdvance(p));
        double suma = 0, peso = 0;
        for (size_t k = 0; k < campos.size(); ++k) {
            menos[k] += 2 * relleno() + mm(0.3);
            suma += menos[k];
            peso += std::max(campos[k].ancho, 0.0);
        }
        const double util = ancho - 2 * mm(kRayaMm);
        if (suma > util || peso <= 0)
            continue;
        double xc = mm(kRayaMm);
        for (size_t k = 0; k < campos.size(); ++k) {
            const double wc = menos[k] + (util - suma) * std::max(campos[k].ancho, 0.0) / peso;
            xCampo[g][k] = xc;
            wCampo[g][k] = wc;
            xc += wc;
        }
    }
    return cabe;
}

void MaquetaInforme::Datos::arma()
{
    const int niveles = int(inf.grupos.size());
    std::vector<int> inicio(size_t(niveles), -1), cuenta(size_t(niveles), 0), cabeza(size_t(niveles), -1);
    std::vector<std::vector<Suma>> acumulado(size_t(niveles) + 1, std::vector<Suma>(inf.columnas.size()));
    int cuentaTotal = 0;

    auto cierra = [&](int nivel) {
        const GrupoInforme &g = inf.grupos[size_t(nivel)];
        if (tienePie(g)) {
            totales.push_back(acumulado[size_t(nivel)]);
            promedia(totales.back(), g.columnasPromedio, cuenta[size_t(nivel)]);
            bandas.push_back({TipoBanda::Pie, nivel, inicio[size_t(nivel)], int(totales.size()) - 1,
                              cuenta[size_t(nivel)], altoPie()});
        }
        bandas[size_t(cabeza[size_t(nivel)])].fin = int(bandas.size());
    };
    auto abre = [&](int nivel, int fila) {
        inicio[size_t(nivel)] = fila;
        cuenta[size_t(nivel)] = 0;
        acumulado[size_t(nivel)].assign(inf.columnas.size(), Suma{});
        cabeza[size_t(nivel)] = int(bandas.size());
        bandas.push_back({TipoBanda::Encabezado, nivel, fila, -1, 0, altoEncabezado(nivel, fila)});
    };
    auto suma = [&](std::vector<Suma> &s, const std::vector<int> &columnas, const FilaInforme &fila) {
        for (int c : columnas) {
            if (c < 0 || c >= int(inf.columnas.size()))
                continue;
            const QVariant v = valor(fila, c);
            Suma &t = s[size_t(c)];
            switch (inf.columnas[size_t(c)].formato) {
            case FormatoColumna::Entero: t.entero += v.toLongLong(); break;
            case FormatoColumna::Moneda: t.dinero += Moneda::desdeVariant(v); break;
            case FormatoColumna::Cantidad: t.cantidad += Cantidad::desdeVariant(v).escalado(); break;
            default: break;
            }
        }
    };

    for (int i = 0; i < int(inf.filas.size()); ++i) {
        const FilaInforme &fila = inf.filas[size_t(i)];
        int cambia = i == 0 ? 0 : niveles;
        for (int n = 0; i > 0 && n < niveles; ++n) {
            const int k = inf.grupos[size_t(n)].columnaClave;
            if (valor(fila, k) != valor(inf.filas[size_t(i - 1)], k)) {
                cambia = n;
                break;
            }
        }
        if (i > 0)
            for (int n = niveles - 1; n >= cambia; --n)
                cierra(n);
        for (int n = cambia; n < niveles; ++n)
            abre(n, i);
        const bool marco = inf.enmarca && inf.enmarca(fila);
        // Its height is known once the columns' widths are (Datos::anchos).
        bandas.push_back({TipoBanda::Detalle, 0, i, -1, 0, 0, -1, marco});
        for (int n = 0; n < niveles; ++n) {
            ++cuenta[size_t(n)];
            suma(acumulado[size_t(n)], inf.grupos[size_t(n)].columnasSuma, fila);
            suma(acumulado[size_t(n)], inf.grupos[size_t(n)].columnasPromedio, fila);
        }
        ++cuentaTotal;
        suma(acumulado[size_t(niveles)], inf.resumen.columnasSuma, fila);
        suma(acumulado[size_t(niveles)], inf.resumen.columnasPromedio, fila);
    }
    if (!inf.filas.empty())
        for (int n = niveles - 1; n >= 0; --n)
            cierra(n);
    const ResumenInforme &r = inf.resumen;
    const bool cifras = !r.columnasSuma.empty() || !r.columnasPromedio.empty();
    if (r.texto || cifras || !r.notas.isEmpty()) {
        totales.push_back(acumulado[size_t(niveles)]);
        promedia(totales.back(), r.columnasPromedio, cuentaTotal);
        const double hSumas = (r.texto || cifras) ? lNegrita * 1.8 : 0;
        bandas.push_back({TipoBanda::Resumen, 0, 0, int(totales.size()) - 1, cuentaTotal,
                          hSumas + r.notas.size() * (r.notasFijas ? lFija : lTexto) + (r.notas.isEmpty() ? 0 : mm(2)) +
                              (r.marco ? mm(1.8) : 0)});
    }
}

void MaquetaInforme::Datos::pagina()
{
    const double inicio = arriba();
    const double abajo = alto - hPie;
    const int n = int(bandas.size());
    std::vector<int> abiertos(inf.grupos.size(), -1);
    // Heights of the bands before each one, so a group's height is a difference.
    std::vector<double> antes(size_t(n) + 1, 0);
    for (int b = 0; b < n; ++b)
        antes[size_t(b) + 1] = antes[size_t(b)] + bandas[size_t(b)].alto;

    // The open groups whose header a page starting at this band repeats.
    const auto repetidos = [&](const Banda &banda) {
        int hasta = int(abiertos.size());
        if (banda.tipo == TipoBanda::Encabezado)
            hasta = banda.nivel;
        else if (banda.tipo == TipoBanda::Pie)
            hasta = banda.nivel + 1;
        else if (banda.tipo == TipoBanda::Resumen)
            hasta = 0;
        std::vector<std::pair<int, int>> r;
        for (int g = 0; g < hasta; ++g)
            if (abiertos[size_t(g)] >= 0 && inf.grupos[size_t(g)].repite)
                r.emplace_back(g, abiertos[size_t(g)]);
        return r;
    };
    const auto altoRepetidos = [&](const std::vector<std::pair<int, int>> &r) {
        double h = 0;
        for (const auto &[nivel, fila] : r)
            h += altoEncabezado(nivel, fila);
        return h;
    };
    // What must fit below a band for it to stay on this page: a group header
    // never ends a page (it goes with the headers and the line under it); when
    // `juntos` is true, a group kept together goes whole, and a group's last
    // line goes with the footers and the summary after it, so that a total
    // never starts a page on its own.
    const auto necesita = [&](int b, bool juntos) {
        double h = 0;
        for (int s = b; s < n; ++s) {
            const Banda &x = bandas[size_t(s)];
            if (juntos && x.tipo == TipoBanda::Encabezado && inf.grupos[size_t(x.nivel)].juntos)
                return h + antes[size_t(x.fin)] - antes[size_t(s)];
            h += x.alto;
            if (x.tipo == TipoBanda::Encabezado)
                continue;
            if (juntos && x.tipo == TipoBanda::Detalle)
                for (int t = s + 1;
                     t < n && (bandas[size_t(t)].tipo == TipoBanda::Pie || bandas[size_t(t)].tipo == TipoBanda::Resumen);
                     ++t)
                    h += bandas[size_t(t)].alto;
            break;
        }
        return h;
    };

    Pagina actual;
    double y = inicio;
    for (int b = 0; b < n; ++b) {
        const Banda &banda = bandas[size_t(b)];
        const std::vector<std::pair<int, int>> repite = repetidos(banda);
        // A kept group that would not fit even on a page of its own is split.
        double falta = necesita(b, true);
        if (falta > abajo - inicio - altoRepetidos(repite))
            falta = necesita(b, false);
        if (y + falta > abajo && b > actual.primera) {
            actual.fin = b;
            paginas.push_back(actual);
            actual = Pagina{};
            actual.primera = b;
            actual.repetidos = repite;
            y = inicio + altoRepetidos(repite);
        }
        if (banda.tipo == TipoBanda::Encabezado) {
            abiertos[size_t(banda.nivel)] = banda.fila;
            std::fill(abiertos.begin() + banda.nivel + 1, abiertos.end(), -1);
        } else if (banda.tipo == TipoBanda::Pie) {
            std::fill(abiertos.begin() + banda.nivel, abiertos.end(), -1);
        } else if (banda.tipo == TipoBanda::Resumen) {
            std::fill(abiertos.begin(), abiertos.end(), -1);
        }
        y += banda.alto;
    }
    actual.fin = n;
    paginas.push_back(actual);
}

void MaquetaInforme::Datos::dibujaTitulo(QPainter &p) const
{
    p.setPen(Qt::black);
    p.setFont(fTitulo);
    const double lTitulo = QFontMetricsF(fTitulo, p.device()).height();
    const double lSub = QFontMetricsF(fSub, p.device()).height();
    const double anchoIzq = ancho * 0.68;
    p.drawText(QRectF(0, 0, anchoIzq, lTitulo), Qt::AlignLeft | Qt::AlignVCenter, acorta(p, inf.titulo, anchoIzq));
    p.setFont(fSub);
    double y = lTitulo;
    for (const QString &s : inf.subtitulos) {
        p.drawText(QRectF(0, y, anchoIzq, lSub), Qt::AlignLeft | Qt::AlignVCenter, acorta(p, s, anchoIzq));
        y += lSub;
    }
    const double xDer = ancho * 0.5;
    double yd = 0;
    if (!inf.fechas.isEmpty()) {
        p.setFont(fuente(inf.puntosTexto + 2, true));
        for (const QString &linea : inf.fechas.split(u'\n')) {
            p.drawText(QRectF(xDer, yd, ancho - xDer, lSub), Qt::AlignRight | Qt::AlignVCenter,
                       acorta(p, linea, ancho - xDer));
            yd += lSub;
        }
    }
    p.setFont(fChica);
    p.setPen(kGris);
    p.drawText(QRectF(xDer, yd, ancho - xDer, lChica), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Impreso: ") + impreso.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    p.setPen(Qt::black);
}

void MaquetaInforme::Datos::tramos(const std::vector<QString> &textos, const QFontMetricsF &fm, bool detalle,
                                    std::vector<int> &desde, std::vector<int> &hasta) const
{
    const int n = int(textos.size());
    desde.resize(size_t(n));
    hasta.resize(size_t(n));
    std::vector<bool> ocupada(static_cast<size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        desde[size_t(i)] = hasta[size_t(i)] = i;
        ocupada[size_t(i)] = !textos[size_t(i)].isEmpty();
    }
    const auto cabe = [&](int i) {
        double largo = 0;
        for (const QString &linea : textos[size_t(i)].split(u'\n'))
            largo = std::max(largo, fm.horizontalAdvance(linea));
        const size_t a = size_t(desde[size_t(i)]), b = size_t(hasta[size_t(i)]);
        return largo <= x[b] + w[b] - x[a] - 2 * relleno();
    };
    const auto extiende = [&](int i, bool derecha) {
        const ColumnaInforme &c = inf.columnas[size_t(i)];
        return !textos[size_t(i)].isEmpty() && !(detalle && c.ajusta) &&
               bool(alineacion(c) & Qt::AlignRight) == derecha;
    };
    for (int i = 0; i < n; ++i)
        if (extiende(i, false))
            while (!cabe(i) && hasta[size_t(i)] + 1 < n && !ocupada[size_t(hasta[size_t(i)] + 1)])
                ocupada[size_t(++hasta[size_t(i)])] = true;
    for (int i = n - 1; i >= 0; --i)
        if (extiende(i, true))
            while (!cabe(i) && desde[size_t(i)] > 0 && !ocupada[size_t(desde[size_t(i)] - 1)])
                ocupada[size_t(--desde[size_t(i)])] = true;
}

double MaquetaInforme::Datos::dibujaColumnas(QPainter &p, double y) const
{
    const QRectF banda(0, y + mm(0.4), ancho, hColumnas - mm(0.8));
    p.fillRect(banda, kSombraEncabezado);
    p.setPen(QPen(Qt::black, mm(kRayaGruesaMm)));
    p.drawLine(QPointF(0, banda.top()), QPointF(ancho, banda.top()));
    p.drawLine(QPointF(0, banda.bottom()), QPointF(ancho, banda.bottom()));
    p.setFont(fNegrita);
    // A caption wider than its column runs on over the empty captions beside it.
    std::vector<QString> titulos;
    for (const ColumnaInforme &c : inf.columnas)
        titulos.push_back(c.titulo);
    std::vector<int> desde, hasta;
    tramos(titulos, QFontMetricsF(fNegrita, p.device()), false, desde, hasta);
    for (size_t i = 0; i < inf.columnas.size(); ++i) {
        const double x0 = x[size_t(desde[i])], x1 = x[size_t(hasta[i])] + w[size_t(hasta[i])];
        const QRectF r(x0 + relleno(), banda.top() + mm(0.4), x1 - x0 - 2 * relleno(), banda.height() - mm(0.8));
        p.drawText(r, alineacion(inf.columnas[i]) | Qt::AlignBottom | Qt::TextDontClip,
                   acorta(p, titulos[i], r.width() + relleno()));
    }
    return y + hColumnas;
}

void MaquetaInforme::Datos::dibujaEncabezadoGrupo(QPainter &p, double y, int nivel, int fila) const
{
    const GrupoInforme &g = inf.grupos[size_t(nivel)];
    const double h = altoCabeza(nivel, fila) - separacion(g);
    y += separacion(g);
    if (!g.campos.empty()) {
        dibujaCampos(p, y, h, nivel, fila);
    } else {
        const double sangria = mm(3) * nivel;
        if (nivel == 0)
            p.fillRect(QRectF(0, y + mm(0.3), ancho, h - mm(0.6)), kSombraGrupo);
        else if (!g.marco) {
            p.setPen(QPen(kGris, mm(kRayaMm)));
            p.drawLine(QPointF(sangria, y + h - mm(0.3)), QPointF(ancho, y + h - mm(0.3)));
        }
        p.setPen(Qt::black);
        p.setFont(fNegrita);
        const double wt = ancho - sangria - 2 * relleno();
        p.drawText(QRectF(sangria + relleno(), y, wt, h), Qt::AlignLeft | Qt::AlignVCenter,
                   acorta(p, tituloGrupo(nivel, fila), wt));
    }
    if (g.marco) {
        p.setPen(QPen(Qt::black, mm(kRayaMm)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(bordeMarco(), y + mm(0.3), ancho - 2 * bordeMarco(), h - mm(0.6)));
    }
    if (g.columnas)
        dibujaColumnas(p, y + h);
}

void MaquetaInforme::Datos::dibujaCampos(QPainter &p, double y, double alto, int nivel, int fila) const
{
    const GrupoInforme &g = inf.grupos[size_t(nivel)];
    const FilaInforme &f = inf.filas[size_t(fila)];
    const double yTitulo = y + mm(0.7);
    const double yValor = yTitulo + lChica;
    for (size_t i = 0; i < g.campos.size(); ++i) {
        const CampoGrupo &c = g.campos[i];
        const Qt::Alignment al = alineacion(c.alineacion, false);
        const double xi = xCampo[size_t(nivel)][i] + relleno();
        const double wi = std::max(wCampo[size_t(nivel)][i] - 2 * relleno(), 1.0);
        p.setPen(kGris);
        p.setFont(fChica);
        p.drawText(QRectF(xi, yTitulo, wi, lChica), al | Qt::AlignVCenter | Qt::TextSingleLine,
                   acorta(p, c.titulo, wi));
        p.setPen(Qt::black);
        p.setFont(fTexto);
        const QString t = c.valor ? c.valor(f) : QString();
        p.drawText(QRectF(xi, yValor, wi, y + alto - yValor), al | Qt::AlignTop | ajuste(t, wi), t);
    }
}

void MaquetaInforme::Datos::dibujaDetalle(QPainter &p, double y, const Banda &b) const
{
    const int n = int(inf.columnas.size());
    const Celdas celda = celdas(inf.filas[size_t(b.fila)]);
    const std::vector<QString> &textos = celda.textos;
    const std::vector<int> &desde = celda.desde, &hasta = celda.hasta;

    const double arriba = y + mm(b.marco ? 0.9 : 0.4);
    p.setPen(Qt::black);
    p.setFont(fTexto);
    for (int i = 0; i < n; ++i) {
        const ColumnaInforme &c = inf.columnas[size_t(i)];
        const QString &t = textos[size_t(i)];
        if (t.isEmpty())
            continue;
        const double x0 = x[size_t(desde[size_t(i)])];
        const double x1 = x[size_t(hasta[size_t(i)])] + w[size_t(hasta[size_t(i)])];
        const QRectF r(x0 + relleno(), arriba, x1 - x0 - 2 * relleno(), y + b.alto - arriba);
        if (envuelve(c, t, r.width()))
            p.drawText(r, alineacion(c) | Qt::AlignTop | ajuste(t, r.width()), t);
        else // one line, shortened where its cells end (it may use their inner margin)
            p.drawText(r, alineacion(c) | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                       acorta(p, t, r.width() + relleno()));
    }
    if (b.marco) {
        p.setPen(QPen(Qt::black, mm(kRayaMm)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(bordeMarco(), y + mm(0.3), ancho - 2 * bordeMarco(), b.alto - mm(0.6)));
    }
}

void MaquetaInforme::Datos::dibujaSumas(QPainter &p, double y, double alto, const QString &etiqueta,
                                        const std::vector<int> &columnas, const std::vector<Suma> &sumas,
                                        bool rayaCompleta) const
{
    double finEtiqueta = ancho;
    for (int c : columnas)
        if (c >= 0 && c < int(inf.columnas.size()))
            finEtiqueta = std::min(finEtiqueta, x[size_t(c)]);
    p.setPen(QPen(Qt::black, mm(rayaCompleta ? kRayaGruesaMm : kRayaMm)));
    if (rayaCompleta)
        p.drawLine(QPointF(0, y + mm(0.4)), QPointF(ancho, y + mm(0.4)));
    p.setFont(fNegrita);
    const QRectF fila(0, y + mm(0.6), ancho, alto - mm(0.6));
    const double wEtiqueta = std::max(finEtiqueta - 2 * relleno(), 0.0);
    p.drawText(QRectF(relleno(), fila.top(), wEtiqueta, fila.height()), Qt::AlignLeft | Qt::AlignVCenter,
               acorta(p, etiqueta, wEtiqueta));
    for (int c : columnas) {
        if (c < 0 || c >= int(inf.columnas.size()))
            continue;
        const size_t i = size_t(c);
        if (!rayaCompleta)
            p.drawLine(QPointF(x[i] + relleno(), y + mm(0.4)), QPointF(x[i] + w[i] - relleno(), y + mm(0.4)));
        const double wi = w[i] - 2 * relleno();
        p.drawText(QRectF(x[i] + relleno(), fila.top(), wi, fila.height()),
                   alineacion(inf.columnas[i]) | Qt::AlignVCenter, acorta(p, textoSuma(inf.columnas[i], sumas[i]), wi));
    }
}

void MaquetaInforme::Datos::dibujaBanda(QPainter &p, double y, const Banda &b) const
{
    switch (b.tipo) {
    case TipoBanda::Encabezado: dibujaEncabezadoGrupo(p, y, b.nivel, b.fila); break;
    case TipoBanda::Detalle: dibujaDetalle(p, y, b); break;
    case TipoBanda::Pie: {
        const GrupoInforme &g = inf.grupos[size_t(b.nivel)];
        const QString etiqueta = g.pie ? g.pie(inf.filas[size_t(b.fila)], b.cuenta)
                                       : QStringLiteral("Total ") + tituloGrupo(b.nivel, b.fila);
        dibujaSumas(p, y, b.alto, etiqueta, cifrasPie(g.columnasSuma, g.columnasPromedio), totales[size_t(b.totales)],
                    false);
        break;
    }
    case TipoBanda::Resumen: {
        const ResumenInforme &r = inf.resumen;
        double yn = y;
        if (r.texto || !r.columnasSuma.empty() || !r.columnasPromedio.empty()) {
            const double h = lNegrita * 1.8;
            dibujaSumas(p, y, h, r.texto ? r.texto(b.cuenta) : QString(),
                        cifrasPie(r.columnasSuma, r.columnasPromedio), totales[size_t(b.totales)], true);
            yn += h;
        }
        if (!r.notas.isEmpty())
            yn += mm(2);
        p.setFont(r.notasFijas ? fFija : fTexto);
        p.setPen(Qt::black);
        const double l = r.notasFijas ? lFija : lTexto;
        for (const QString &nota : r.notas) {
            p.drawText(QRectF(relleno(), yn, ancho - 2 * relleno(), l), Qt::AlignLeft | Qt::AlignVCenter,
                       acorta(p, nota, ancho - 2 * relleno()));
            yn += l;
        }
        if (r.marco) {
            p.setPen(QPen(Qt::black, mm(kRayaMm)));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(bordeMarco(), y + mm(0.3), ancho - 2 * bordeMarco(), b.alto - mm(0.6)));
        }
        break;
    }
    }
}

MaquetaInforme::MaquetaInforme(const Informe &informe, const QPaintDevice &dispositivo)
{
    // A report whose columns do not fit the page at its type size is set
    // in smaller type, half a point at a time down to six points, before
    // any text of it is shortened.
    constexpr double kPuntosMinimos = 6;
    for (double puntos = informe.puntosTexto;; puntos -= 0.5) {
        d_ = std::make_unique<Datos>(informe, puntos);
        d_->mide(dispositivo);
        d_->arma();
        if (d_->anchos(dispositivo) || puntos - 0.5 < kPuntosMinimos)
            break;
    }
    for (Banda &b : d_->bandas) {
        if (b.tipo == TipoBanda::Detalle)
            b.alto = d_->altoDetalle(d_->inf.filas[size_t(b.fila)], b.marco);
        else if (b.tipo == TipoBanda::Encabezado) // its fields' widths are known now
            b.alto = d_->altoEncabezado(b.nivel, b.fila);
    }
    d_->pagina();
}

MaquetaInforme::~MaquetaInforme() = default;

int MaquetaInforme::paginas() const
{
    return int(d_->paginas.size());
}

void MaquetaInforme::Datos::dibujaPiePagina(QPainter &p, int indice, int total) const
{
    double y = alto - hPie;
    p.setPen(Qt::black);
    if (!inf.piePagina.isEmpty()) {
        y += mm(1);
        p.setFont(fTexto);
        for (const QString &linea : inf.piePagina) {
            p.drawText(QRectF(0, y, ancho, lTexto), Qt::AlignHCenter | Qt::AlignVCenter, acorta(p, linea, ancho));
            y += lTexto;
        }
        y += mm(1);
    }
    p.setPen(QPen(Qt::black, mm(kRayaMm)));
    p.drawLine(QPointF(0, y + mm(1)), QPointF(ancho, y + mm(1)));
    p.setFont(fChica);
    const QRectF r(0, y + mm(1.5), ancho, lChica);
    p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, inf.identificacion);
    p.drawText(r, Qt::AlignRight | Qt::AlignVCenter, inf.formatoPagina.arg(indice + 1).arg(total));
}

void MaquetaInforme::dibujaPagina(QPainter &p, int indice) const
{
    const Datos &d = *d_;
    const Pagina &pg = d.paginas.at(size_t(indice));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    d.dibujaTitulo(p);
    double y = d.hTitulo;
    if (d.inf.columnasEnPagina)
        y = d.dibujaColumnas(p, y);
    for (const auto &[nivel, fila] : pg.repetidos) {
        d.dibujaEncabezadoGrupo(p, y, nivel, fila);
        y += d.altoEncabezado(nivel, fila);
    }
    for (int b = pg.primera; b < pg.fin; ++b) {
        d.dibujaBanda(p, y, d.bandas[size_t(b)]);
        y += d.bandas[size_t(b)].alto;
    }
    d.dibujaPiePagina(p, indice, paginas());
    p.restore();
}

void Informe::leeFilas(const std::function<bool(FilaInforme &)> &siguiente)
{
    FilaInforme fila;
    while (siguiente(fila)) {
        filas.push_back(std::move(fila));
        fila = FilaInforme{};
    }
}

QPageLayout Informe::pagina() const
{
    return QPageLayout(QPageSize(QPageSize::Letter), orientacion, QMarginsF(margenMm, margenMm, margenMm, margenMm),
                       QPageLayout::Millimeter);
}

bool dibujaInforme(const Informe &informe, QPagedPaintDevice &dispositivo, const ProgresoInforme &progreso)
{
    // Laid out before painting starts, so that a bad amount leaves no page begun.
    const MaquetaInforme maqueta(informe, dispositivo);
    QPainter p;
    if (!p.begin(&dispositivo))
        return false;
    const int n = maqueta.paginas();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && !dispositivo.newPage())
            return false;
        maqueta.dibujaPagina(p, i);
        if (progreso && !progreso(i + 1, n))
            return false;
    }
    return p.end();
}

bool escribePdf(const Informe &informe, const QString &ruta, const ProgresoInforme &progreso)
{
    bool listo = false;
    try {
        QPdfWriter pdf(ruta);
        pdf.setResolution(600);
        pdf.setTitle(informe.titulo);
        pdf.setCreator(QStringLiteral("Vendaro"));
        pdf.setPageLayout(informe.pagina());
        listo = dibujaInforme(informe, pdf, progreso);
    } catch (...) {
        QFile::remove(ruta);
        throw;
    }
    if (!listo)
        QFile::remove(ruta);
    return listo;
}

} // namespace plat
