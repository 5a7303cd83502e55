/*
 * Runs poppler's pdftotext and pdftoppm on a PDF file and reads back its text, the box of each
 * word and its pages as grey images, for checks on what a report prints. The word boxes from
 * palabrasPdf and the images from paginasPgm share the page numbering from 1 and meet through
 * kEscala: a point is two pixels at 144 dpi, so a box in points doubled gives the pixels to look
 * for ink in. Each call runs the tools again on the file; none of the results are kept between
 * calls.
 */
#include "tests/support/Pdf.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace testdb {

namespace {

// Runs pdftotext with the given arguments and returns its standard output; a timeout after 60 s or
// a non-zero exit is recorded as a test failure (with the tool's error text), and whatever output
// there was is still returned.
QByteArray corre(const QStringList &argumentos)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), argumentos);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

} // namespace

QString textoPdf(const QString &ruta)
{
    return QString::fromUtf8(corre({QStringLiteral("-layout"), ruta, QStringLiteral("-")}));
}

// Searches each line from where the previous piece ended, so the pieces must come in order and
// cannot overlap: {"Total", "12"} holds in "Total ....  12" but not in "12  Total".
bool hayLinea(const QString &texto, const QStringList &piezas)
{
    for (const QString &linea : texto.split(u'\n')) {
        qsizetype desde = 0;
        bool todas = true;
        for (const QString &p : piezas) {
            desde = linea.indexOf(p, desde);
            if (desde < 0) {
                todas = false;
                break;
            }
            desde += p.size();
        }
        if (todas)
            return true;
    }
    return false;
}

PalabrasPdf palabrasPdf(const QString &ruta)
{
    // -bbox writes XHTML: <page width= height=> holding <word xMin= ...>text</word>.
    QXmlStreamReader xml(corre({QStringLiteral("-bbox"), ruta, QStringLiteral("-")}));
    // The size is overwritten at each page element, so it ends as the last page's size.
    PalabrasPdf r;
    int pagina = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"page") {
            // Words found before any page element would keep page 0.
            ++pagina;
            r.ancho = a.value(QLatin1String("width")).toDouble();
            r.alto = a.value(QLatin1String("height")).toDouble();
        } else if (xml.name() == u"word") {
            PalabraPdf p;
            p.pagina = pagina;
            p.xMin = a.value(QLatin1String("xMin")).toDouble();
            p.yMin = a.value(QLatin1String("yMin")).toDouble();
            p.xMax = a.value(QLatin1String("xMax")).toDouble();
            p.yMax = a.value(QLatin1String("yMax")).toDouble();
            p.texto = xml.readElementText();
            r.palabras.push_back(p);
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return r;
}

namespace {

// A page rendered in grey levels (pdftoppm's PGM), one byte per pixel.
struct Imagen {
    int ancho = 0, alto = 0;
    QByteArray pixeles;
    bool tinta(int x, int y) const
    {
        // A pixel is ink when it is darker than grey level 160 of 255; a point outside the image
        // is never ink, so the scans may run past the page edges.
        return x >= 0 && y >= 0 && x < ancho && y < alto && quint8(pixeles[qsizetype(y) * ancho + x]) < 160;
    }
};

Imagen leePgm(const QString &ruta)
{
    QFile f(ruta);
    Imagen im;
    if (!f.open(QIODevice::ReadOnly))
        return im;
    const QByteArray d = f.readAll();
    // "P5" width height 255, each separated by white space, then the bytes.
    QList<QByteArray> campos;
    qsizetype i = 0;
    while (campos.size() < 4 && i < d.size()) {
        while (i < d.size() && QChar::isSpace(uchar(d[i])))
            ++i;
        const qsizetype inicio = i;
        while (i < d.size() && !QChar::isSpace(uchar(d[i])))
            ++i;
        campos << d.mid(inicio, i - inicio);
    }
    // A file that cannot be read or is not binary greyscale ("P5") gives an empty image, which has
    // no ink anywhere.
    if (campos.size() < 4 || campos[0] != "P5")
        return im;
    im.ancho = campos[1].toInt();
    im.alto = campos[2].toInt();
    // Skips the single whitespace byte that ends the header; the pixels follow it.
    im.pixeles = d.mid(i + 1);
    return im;
}

} // namespace

namespace {

// The pages of the file rendered at two pixels per point, by page number.
std::map<int, Imagen> paginasPgm(const QString &ruta)
{
    QTemporaryDir dir;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("144"), QStringLiteral("-gray"), ruta,
                                         dir.filePath(QStringLiteral("p"))});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    std::map<int, Imagen> paginas;
    // pdftoppm names each page p-<number>.pgm; the page is read from the number after the last
    // dash, so a zero-padded "p-01" still reads as page 1.
    for (const QFileInfo &f : QDir(dir.path()).entryInfoList({QStringLiteral("p-*.pgm")}))
        paginas[f.completeBaseName().section(u'-', -1).toInt()] = leePgm(f.filePath());
    return paginas;
}

} // namespace

QStringList palabrasPartidas(const QString &ruta, const QStringList &nombres)
{
    QStringList enteras;
    for (const QString &n : nombres)
        enteras << n.split(u' ', Qt::SkipEmptyParts);
    QStringList r;
    for (const PalabraPdf &p : palabrasPdf(ruta).palabras) {
        // A word with an ellipsis is always reported, even when it is one of the names.
        if (p.texto.contains(u'…')) {
            r << p.texto;
            continue;
        }
        // Whole words of the names and one-letter pieces are skipped; "ADMINISTR" is kept because
        // it lies inside "ADMINISTRADOR" without being it.
        if (p.texto.size() < 2 || enteras.contains(p.texto))
            continue;
        for (const QString &e : enteras)
            if (e.contains(p.texto)) {
                r << p.texto;
                break;
            }
    }
    return r;
}

bool enmarcada(const QString &ruta, const QString &palabra)
{
    constexpr int kEscala = 2;
    const std::vector<PalabraPdf> palabras = palabrasPdf(ruta).palabras;
    const auto w = std::find_if(palabras.begin(), palabras.end(), [&](const PalabraPdf &x) { return x.texto == palabra; });
    if (w == palabras.end()) {
        ADD_FAILURE() << "no está: " << palabra.toStdString();
        return false;
    }
    const Imagen im = paginasPgm(ruta)[w->pagina];
    // Points to pixels: a box from x 100 pt to 130 pt covers pixels 200 to 260.
    const int x0 = int(w->xMin * kEscala), x1 = int(w->xMax * kEscala);
    const int y0 = int(w->yMin * kEscala), y1 = int(w->yMax * kEscala);
    // A rule is ink all along: a column of pixels across the word's height,
    // or a row across its width.
    const auto columna = [&](int x) {
        for (int y = y0; y <= y1; ++y)
            if (!im.tinta(x, y))
                return false;
        return true;
    };
    const auto fila = [&](int y) {
        for (int x = x0; x <= x1; ++x)
            if (!im.tinta(x, y))
                return false;
        return true;
    };
    bool izquierda = false, derecha = false, arriba = false, abajo = false;
    // The side rules are looked for as far as the page edge, while the top and bottom rules must
    // be near.
    for (int x = x0 - 1; x >= 0 && !izquierda; --x)
        izquierda = columna(x);
    for (int x = x1 + 1; x < im.ancho && !derecha; ++x)
        derecha = columna(x);
    // The rules above and below lie within three lines of the word (a
    // framed band may hold a few lines).
    const int cerca = 3 * (y1 - y0);
    for (int y = y0 - 1; y >= y0 - cerca && !arriba; --y)
        arriba = fila(y);
    for (int y = y1 + 1; y <= y1 + cerca && !abajo; ++y)
        abajo = fila(y);
    return izquierda && derecha && arriba && abajo;
}

std::vector<PalabraPdf> palabrasCortadas(const QString &ruta)
{
    constexpr double kEscala = 2; // 144 dpi: two pixels per point
    std::map<int, Imagen> paginas = paginasPgm(ruta);

    const std::vector<PalabraPdf> palabras = palabrasPdf(ruta).palabras;
    // Two boxes on one page overlap by more than half a point along both axes; boxes that only
    // touch do not count. Both words of an overlapping pair are reported.
    const auto encima = [](const PalabraPdf &a, const PalabraPdf &b) {
        return a.pagina == b.pagina && a.xMin < b.xMax - 0.5 && b.xMin < a.xMax - 0.5 && a.yMin < b.yMax - 0.5 &&
               b.yMin < a.yMax - 0.5;
    };
    std::vector<PalabraPdf> r;
    for (size_t i = 0; i < palabras.size(); ++i) {
        const PalabraPdf &w = palabras[i];
        const Imagen &im = paginas[w.pagina];
        // Ink in the box of a letter.
        const double letra = (w.xMax - w.xMin) / double(std::max<qsizetype>(w.texto.size(), 1));
        const auto tinta = [&](double desde, double hasta) {
            for (int y = int(w.yMin * kEscala); y <= int(w.yMax * kEscala); ++y)
                for (int x = int(desde * kEscala); x <= int(hasta * kEscala); ++x)
                    if (im.tinta(x, y))
                        return true;
            return false;
        };
        bool tapada = !tinta(w.xMin, w.xMin + letra * 0.9) || !tinta(w.xMax - letra * 0.9, w.xMax);
        for (size_t j = 0; !tapada && j < palabras.size(); ++j)
            tapada = j != i && encima(w, palabras[j]);
        if (tapada)
            r.push_back(w);
    }
    return r;
}

} // namespace testdb
