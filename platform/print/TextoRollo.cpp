/*
 * Lays out roll-paper text in fixed columns and turns it into printer bytes. Free text is wrapped
 * line by line: ordinary lines word by word, and lines carrying the figure mark that lineaImporte
 * inserts with their figure kept whole at the edge. A TextoRollo collects finished lines; a row of
 * cells first gets its columns and figure positions from reparte, and acomoda then draws its
 * lines. bytes() puts the code-page command first and encodes each line in PC850, and rpComanda
 * builds a kitchen order from these pieces.
 */
#include "platform/print/TextoRollo.h"

#include <QHash>

#include <algorithm>
#include <cstdlib>

namespace plat {

namespace {

// The non-ASCII characters of PC850 a Spanish text may hold.
const QHash<char16_t, char> &tablaPc850()
{
    // A character missing here prints as '?', and one outside the Basic Multilingual Plane gives
    // two, since each surrogate half is looked up alone.
    static const QHash<char16_t, char> tabla = {
        {u'Ç', char(0x80)}, {u'ü', char(0x81)}, {u'é', char(0x82)}, {u'â', char(0x83)}, {u'ä', char(0x84)},
        {u'à', char(0x85)}, {u'å', char(0x86)}, {u'ç', char(0x87)}, {u'ê', char(0x88)}, {u'ë', char(0x89)},
        {u'è', char(0x8A)}, {u'ï', char(0x8B)}, {u'î', char(0x8C)}, {u'ì', char(0x8D)}, {u'Ä', char(0x8E)},
        {u'Å', char(0x8F)}, {u'É', char(0x90)}, {u'ô', char(0x93)}, {u'ö', char(0x94)}, {u'ò', char(0x95)},
        {u'û', char(0x96)}, {u'ù', char(0x97)}, {u'Ö', char(0x99)}, {u'Ü', char(0x9A)}, {u'£', char(0x9C)},
        {u'á', char(0xA0)}, {u'í', char(0xA1)}, {u'ó', char(0xA2)}, {u'ú', char(0xA3)}, {u'ñ', char(0xA4)},
        {u'Ñ', char(0xA5)}, {u'ª', char(0xA6)}, {u'º', char(0xA7)}, {u'¿', char(0xA8)}, {u'¡', char(0xAD)},
        {u'«', char(0xAE)}, {u'»', char(0xAF)}, {u'Á', char(0xB5)}, {u'Â', char(0xB6)}, {u'À', char(0xB7)},
        {u'¢', char(0xBD)}, {u'¥', char(0xBE)}, {u'Ê', char(0xD2)}, {u'Ë', char(0xD3)}, {u'È', char(0xD4)},
        {u'Í', char(0xD6)}, {u'Î', char(0xD7)}, {u'Ï', char(0xD8)}, {u'Ì', char(0xDE)}, {u'Ó', char(0xE0)},
        {u'Ô', char(0xE2)}, {u'Ò', char(0xE3)}, {u'Ú', char(0xE9)}, {u'Û', char(0xEA)}, {u'Ù', char(0xEB)},
        {u'´', char(0xEF)}, {u'°', char(0xF8)}, {u'·', char(0xFA)}, {u'±', char(0xF1)}, {u'×', char(0x9E)},
    };
    return tabla;
}

bool esControl(char16_t u)
{
    // C0 controls, DEL and the C1 range; printable letters such as 'ñ' lie above 0x9F and pass.
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

// Right-trims a line.
QString sinFinal(QString linea)
{
    qsizetype n = linea.size();
    while (n > 0 && linea.at(n - 1) == u' ')
        --n;
    linea.truncate(n);
    return linea;
}

// One line of the text (no line breaks inside) wrapped to the width. The
// spaces between words on one line are kept as written; a wrapped line
// starts at its first word.
void parteLinea(const QString &linea, int ancho, QStringList &salida)
{
    // Example with ancho 5 and "ab cd ef": "ab" fits and " cd" makes "ab cd" (5 columns). " ef"
    // would make 8, so "ab cd" is output and "ef" starts the next line.
    QString actual;
    qsizetype i = 0;
    const qsizetype n = linea.size();
    bool alguna = false;
    while (i < n) {
        const qsizetype inicioHueco = i;
        while (i < n && linea.at(i) == u' ')
            ++i;
        if (i >= n)
            break;
        const QString hueco = linea.mid(inicioHueco, i - inicioHueco);
        const qsizetype inicioPalabra = i;
        while (i < n && linea.at(i) != u' ')
            ++i;
        QString palabra = linea.mid(inicioPalabra, i - inicioPalabra);
        alguna = true;
        // Blanks before the first word are kept only while nothing has been output, so an indented
        // first line stays indented; a line started by wrapping gets none.
        const QString separador = actual.isEmpty() ? (salida.isEmpty() || !alguna ? hueco : QString()) : hueco;
        if (actual.size() + separador.size() + palabra.size() <= ancho) {
            actual += separador + palabra;
            continue;
        }
        if (!actual.isEmpty())
            salida << actual;
        actual.clear();
        // A word wider than the whole width is cut into width-sized pieces, and the last piece
        // stays open for the next words: ancho 4 and "abcdefghij" give "abcd", "efgh", then "ij"
        // goes on.
        while (palabra.size() > ancho) {
            salida << palabra.left(ancho);
            palabra = palabra.mid(ancho);
        }
        actual = palabra;
    }
    // An empty or all-blank line still yields one empty line, so the text's blank lines survive
    // unless the caller drops them.
    if (!actual.isEmpty() || !alguna)
        salida << actual;
}

// A rule: nothing but hyphens.
bool esRegla(const QString &linea)
{
    return !linea.isEmpty() && std::all_of(linea.begin(), linea.end(), [](QChar c) { return c == u'-'; });
}

// A line with its figure marked: as written when it fits the width;
// otherwise the figure ends the line and the text wraps before it.
void parteLineaCifra(const QString &texto, const QString &cifra, int ancho, QStringList &salida)
{
    const QString izquierda = limpiaTexto(texto);
    const QString derecha = limpiaTexto(cifra);
    // The test uses the cleaned halves joined without the mark, ignoring trailing blanks; a line
    // that fits is wrapped like any other and keeps its spacing.
    if (sinFinal(izquierda + derecha).size() <= ancho) {
        parteLinea(izquierda + derecha, ancho, salida);
        return;
    }
    // Otherwise the figure, stripped of its padding, becomes a Cifra cell ending at the last
    // column. The full-width text is wrapped by acomoda into the room reparte leaves before it.
    const QString figura = derecha.trimmed();
    const int anchoFigura = int(figura.size());
    salida << TextoRollo(ancho).acomoda(
        {{0, ancho, sinFinal(izquierda), TextoRollo::Alineacion::Izquierda},
         {ancho - anchoFigura, anchoFigura, figura, TextoRollo::Alineacion::Cifra}});
}

} // namespace

QString lineaImporte(const QString &texto, const QString &importe)
{
    QString cifra = importe;
    // Commas are dropped before padding: "1,234,567.00" (12 characters) keeps them, while
    // "12,345,678.00" (13) becomes "12345678.00".
    if (cifra.size() > 12)
        cifra.remove(u',');
    QString izquierda = limpiaTexto(texto).leftJustified(20, u' ');
    const QString derecha = limpiaTexto(cifra).rightJustified(12, u' ');
    // A 20-character text and a 12-character amount have no blank between them, so one is added;
    // the mark goes after it, leaving the figure part only the padded amount.
    if (!izquierda.endsWith(u' ') && !derecha.startsWith(u' '))
        izquierda += u' ';
    return izquierda + kMarcaCifra + derecha;
}

QString cantidadRollo(Cantidad cantidad)
{
    // Thousandths, rounded half away from zero, then the zeros that carry
    // nothing dropped.
    const qint64 paso = Cantidad::kEscala / 1000;
    const qint64 v = cantidad.escalado();
    // Half a thousandth rounds away from zero: 1.2345 gives 1235 thousandths, and -1.2345 gives
    // -1235.
    const qint64 milesimas = (v >= 0 ? v + paso / 2 : v - paso / 2) / paso;
    QString t = QString::number(std::abs(milesimas) / 1000);
    int fraccion = int(std::abs(milesimas) % 1000);
    // 1500 thousandths print "1.5", because the padded fraction "500" is chopped to "5"; 2000
    // print "2".
    if (fraccion != 0) {
        QString f = QStringLiteral("%1").arg(fraccion, 3, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        t += u'.' + f;
    }
    // The sign comes from the rounded value, so -0.0004 prints "0", not "-0".
    return milesimas < 0 ? u'-' + t : t;
}

QByteArray seleccionaPaginaCodigos()
{
    return QByteArray("\x1B\x74\x02", 3);
}

QByteArray codificaPc850(const QString &texto)
{
    QByteArray salida;
    salida.reserve(texto.size());
    const auto &tabla = tablaPc850();
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // Bytes below 0x80 pass unchanged, control characters included, so callers must clean the
        // text first.
        if (u < 0x80)
            salida.append(char(u));
        else
            salida.append(tabla.value(u, '?'));
    }
    return salida;
}

QString limpiaTexto(const QString &texto)
{
    QString salida;
    salida.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // kMarcaCifra is a C0 control, so cleaning removes it; a line's mark has to be found
        // before the line is cleaned.
        if (u == u'\r' || u == u'\n' || u == u'\t')
            salida.append(u' ');
        else if (!esControl(u))
            salida.append(c);
    }
    return salida;
}

QStringList partePalabras(const QString &texto, int ancho, bool quitaVacias)
{
    QStringList salida;
    // A width of zero or less yields no lines, so a cell squeezed to zero columns prints nothing.
    if (ancho <= 0)
        return salida;
    QString unificado = texto;
    // "\r\n" is collapsed first so that it counts as one break, not two.
    unificado.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    unificado.replace(u'\r', u'\n');
    const QStringList lineas = unificado.split(u'\n');
    for (const QString &linea : lineas) {
        QStringList partes;
        // Only the first mark counts; any later mark is stripped when parteLineaCifra cleans the
        // figure part.
        const qsizetype marca = linea.indexOf(kMarcaCifra);
        const QString limpia = marca < 0 ? limpiaTexto(linea) : QString();
        if (marca >= 0)
            parteLineaCifra(linea.left(marca), linea.mid(marca + 1), ancho, partes);
        else if (esRegla(limpia) && limpia.size() > ancho)
            partes << limpia.left(ancho);
        else
            parteLinea(limpia, ancho, partes);
        for (const QString &p : partes) {
            const QString limpia = sinFinal(p);
            if (quitaVacias && limpia.isEmpty())
                continue;
            salida << limpia;
        }
    }
    return salida;
}

TextoRollo::TextoRollo(int columnas) : columnas_(std::max(1, columnas)) {}

void TextoRollo::banda(const QStringList &lineas, int altoMinimo, int primeraLinea)
{
    int escritas = 0;
    // The leading empty lines count toward altoMinimo. With altoMinimo 3 and primeraLinea 1, two
    // text lines make exactly three lines, and one text line gets one padding line after it.
    for (int i = 0; i < primeraLinea; ++i, ++escritas)
        lineas_ << QString();
    for (const QString &l : lineas) {
        // Lines are cut to the columns, not wrapped; anything that needs wrapping goes through
        // partePalabras first.
        lineas_ << sinFinal(limpiaTexto(l).left(columnas_));
        ++escritas;
    }
    for (; escritas < altoMinimo; ++escritas)
        lineas_ << QString();
}

void TextoRollo::parrafo(const QString &texto, bool quitaVacias, int altoMinimo, int primeraLinea)
{
    banda(partePalabras(texto, columnas_, quitaVacias), altoMinimo, primeraLinea);
}

TextoRollo::Reparto TextoRollo::reparte(const std::vector<Celda> &celdas) const
{
    const size_t n = celdas.size();
    Reparto r{std::vector<int>(n), std::vector<int>(n), std::vector<int>(n, 0), std::vector<QString>(n)};
    auto &[desde, fin, inicio, textos] = r;
    for (size_t k = 0; k < n; ++k) {
        desde[k] = std::clamp(celdas[k].desde, 0, columnas_);
        fin[k] = desde[k] + std::max(0, std::min(celdas[k].ancho, columnas_ - desde[k]));
        textos[k] = limpiaTexto(celdas[k].texto);
    }
    // The figures first, from the right: each ends where its columns end or
    // a blank before the figure to its right, whichever comes first.
    std::vector<size_t> cifras;
    for (size_t k = 0; k < n; ++k)
        if (celdas[k].alineacion == Alineacion::Cifra)
            cifras.push_back(k);
    // The sort is stable, so two figures starting in the same column keep their order in the row.
    std::stable_sort(cifras.begin(), cifras.end(), [&](size_t a, size_t b) { return desde[a] > desde[b]; });
    int tope = columnas_ + 1;
    for (size_t k : cifras) {
        fin[k] = std::max(0, std::min(fin[k], tope - 1));
        if (textos[k].size() > fin[k] - desde[k])
            textos[k].remove(u',');
        // A figure still too wide after dropping commas starts left of its own desde, over its
        // neighbour's columns. On 40 columns, a figure at 30 width 10 holding "1,234,567.00"
        // becomes "1234567.00" at 30..40, and a figure "5.00" at 20 width 10 then ends at 29 and
        // starts at 25.
        inicio[k] = std::max(0, fin[k] - int(textos[k].size()));
        tope = inicio[k];
    }
    // The texts end a blank before the first figure placed after them.
    for (size_t k = 0; k < n; ++k) {
        if (celdas[k].alineacion == Alineacion::Cifra)
            continue;
        // Only figures starting at or after the text's start limit it; in that example a
        // full-width text from column 0 ends at 24, a blank before "5.00".
        for (size_t c : cifras)
            if (desde[c] >= desde[k])
                fin[k] = std::min(fin[k], inicio[c] - 1);
        fin[k] = std::max(fin[k], desde[k]);
    }
    return r;
}

QStringList TextoRollo::acomoda(const std::vector<Celda> &celdas) const
{
    const size_t n = celdas.size();
    const auto [desde, fin, inicio, textos] = reparte(celdas);
    std::vector<QStringList> partes(n);
    // alto starts at 1, so a row whose cells yield no lines still gives one blank line.
    qsizetype alto = 1;
    for (size_t k = 0; k < n; ++k) {
        const int ancho = fin[k] - desde[k];
        QStringList &p = partes[k];
        if (celdas[k].alineacion == Alineacion::Cifra) {
            p << textos[k];
        } else if (celdas[k].alineacion == Alineacion::Derecha) {
            // "ab" right aligned in 6 columns becomes four blanks then "ab".
            const QString t = textos[k].left(ancho);
            p << QString(ancho - t.size(), u' ') + t;
        } else if (celdas[k].alineacion == Alineacion::Corte) {
            p << textos[k].left(ancho);
        } else {
            p = partePalabras(textos[k], ancho, true);
        }
        alto = std::max(alto, p.size());
    }
    QStringList salida;
    for (qsizetype i = 0; i < alto; ++i) {
        QString linea(columnas_, u' ');
        // Texts first, figures over them: a figure is never covered.
        for (const bool cifra : {false, true}) {
            for (size_t k = 0; k < n; ++k) {
                if ((celdas[k].alineacion == Alineacion::Cifra) != cifra || i >= partes[k].size())
                    continue;
                const int en = cifra ? inicio[k] : desde[k];
                const QString &t = partes[k].at(i);
                // en is at most columnas_, because desde is clamped and inicio is never negative,
                // so the piece is clipped at the page edge.
                linea.replace(en, std::min<qsizetype>(t.size(), columnas_ - en), t.left(columnas_ - en));
            }
        }
        salida << sinFinal(linea);
    }
    return salida;
}

void TextoRollo::renglon(const std::vector<Celda> &celdas)
{
    lineas_ << acomoda(celdas);
}

void TextoRollo::renglonEntero(const std::vector<Celda> &celdas)
{
    const Reparto r = reparte(celdas);
    // The first text, from the left, that the figures leave short of room.
    int corte = -1;
    for (size_t k = 0; k < celdas.size(); ++k) {
        const Celda &c = celdas[k];
        if (c.alineacion == Alineacion::Cifra)
            continue;
        // A Derecha or Corte text needs its whole length and an Izquierda text its longest word,
        // capped at its own columns on the page.
        qsizetype necesita = r.textos[k].size();
        if (c.alineacion == Alineacion::Izquierda) {
            necesita = 0;
            for (const QString &palabra : r.textos[k].split(u' ', Qt::SkipEmptyParts))
                necesita = std::max(necesita, palabra.size());
        }
        const int propias = std::max(0, std::min(c.ancho, columnas_ - r.desde[k]));
        // A text from column 0 whose longest word is 12 characters, squeezed by a figure to 9
        // columns, sets corte to 0; the leftmost such text wins.
        if (std::min<qsizetype>(necesita, propias) > r.fin[k] - r.desde[k] && (corte < 0 || r.desde[k] < corte))
            corte = r.desde[k];
    }
    if (corte < 0) {
        lineas_ << acomoda(celdas);
        return;
    }
    std::vector<Celda> arriba, abajo;
    for (size_t k = 0; k < celdas.size(); ++k)
        (celdas[k].alineacion == Alineacion::Cifra && r.desde[k] > corte ? abajo : arriba).push_back(celdas[k]);
    lineas_ << acomoda(arriba) << acomoda(abajo);
}

void TextoRollo::regla()
{
    lineas_ << QString(columnas_, u'-');
}

void TextoRollo::lineaVacia()
{
    lineas_ << QString();
}

QByteArray TextoRollo::bytes() const
{
    // The code-page selection is the one command of the text itself; a
    // control character that reached a line is dropped here, the last step
    // before the printer, so that no text becomes a printer command.
    QByteArray salida = seleccionaPaginaCodigos();
    for (const QString &l : lineas_) {
        salida += codificaPc850(limpiaTexto(l));
        salida += '\n';
    }
    return salida;
}

TextoRollo rpComanda(const DocumentoComanda &comanda, int columnas)
{
    // Rolls narrower than 40 columns give the quantity 3 columns and start the description at
    // column 4; wider ones use 4 and 5.
    const bool angosta = columnas < kColumnas80mm;
    TextoRollo t(columnas);
    // Title: from the second line, empty lines dropped.
    t.banda(partePalabras(comanda.encabezado, columnas, true), 3, 1);
    t.regla();
    const int anchoCant = angosta ? 3 : 4;
    const int desdeTextoFijo = angosta ? 4 : 5;
    bool primero = true;
    int tiempoActual = 0;
    for (const RenglonComanda &r : comanda.renglones) {
        // tiempoActual follows every row, courses at 0 included, so courses 2, 0, 2 print the
        // heading for course 2 twice.
        if ((primero || r.tiempo != tiempoActual) && r.tiempo > 0) {
            t.renglon({{desdeTextoFijo, columnas - desdeTextoFijo,
                        QStringLiteral("---------- Tiempo ") + QString::number(r.tiempo) + QStringLiteral(" ---"),
                        TextoRollo::Alineacion::Izquierda}});
        }
        primero = false;
        tiempoActual = r.tiempo;
        // A quantity wider than its column is printed whole and moves the
        // description over, a blank after it.
        const QString cantidad = r.cantidad > Cantidad() ? cantidadRollo(r.cantidad) : QStringLiteral("*");
        const int ancho = std::max(anchoCant, int(cantidad.size()));
        // On 31 columns "12.5" is 4 wide, so the description starts at 5 instead of 4; on 40
        // columns "1.125" starts it at 6.
        const int desdeTexto = std::max(desdeTextoFijo, ancho + 1);
        t.renglon({{0, ancho, cantidad, TextoRollo::Alineacion::Cifra},
                   {desdeTexto, columnas - desdeTexto, limpiaTexto(r.descripcion), TextoRollo::Alineacion::Izquierda}});
    }
    // Foot: from the second line; its empty lines are the paper feed.
    t.parrafo(comanda.pie, false, 3, 1);
    return t;
}

} // namespace plat
