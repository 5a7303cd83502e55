/*
 * Reads printer control strings in bracket notation. The word routines split a text on delimiter
 * characters. convierteEscapes takes the words between '[' and ']' and turns each one into bytes:
 * either one code byte or the word in WIN1252.
 */
#include "platform/print/Escapes.h"

#include "platform/db/Firebird.h"

namespace plat {

QString quitaCaracter(const QString &texto, QChar caracter)
{
    QString resultado = texto;
    resultado.remove(caracter);
    return resultado;
}

namespace {

// Start index (0-based) and length of word n (1-based); false when absent.
bool buscaPalabra(int n, const QString &texto, const QString &delimitadores,
                  qsizetype &inicio, qsizetype &largo)
{
    if (n < 1)
        return false;
    int cuenta = 0;
    qsizetype i = 0;
    const qsizetype total = texto.size();
    while (i < total) {
        // Runs of delimiters are skipped, so leading, trailing and repeated delimiters never make
        // an empty word.
        while (i < total && delimitadores.contains(texto.at(i)))
            ++i;
        if (i >= total)
            break;
        const qsizetype comienzo = i;
        while (i < total && !delimitadores.contains(texto.at(i)))
            ++i;
        if (++cuenta == n) {
            inicio = comienzo;
            largo = i - comienzo;
            return true;
        }
    }
    return false;
}

} // namespace

int cuentaPalabras(const QString &texto, const QString &delimitadores)
{
    int cuenta = 0;
    bool dentro = false;
    for (const QChar c : texto) {
        const bool delimitador = delimitadores.contains(c);
        // A word is counted where a non-delimiter follows a delimiter or the start. "[#27][i]"
        // with "[]" counts "#27" and "i", which gives 2.
        if (!delimitador && !dentro)
            ++cuenta;
        dentro = !delimitador;
    }
    return cuenta;
}

int posPalabra(int n, const QString &texto, const QString &delimitadores)
{
    qsizetype inicio = 0;
    qsizetype largo = 0;
    if (!buscaPalabra(n, texto, delimitadores, inicio, largo))
        return 0;
    // Converted to 1-based: word 2 of "[#27][i]" starts at index 6, so the answer is 7. The value
    // 0 stays free to mean "no such word".
    return int(inicio) + 1;
}

QString extraePalabra(int n, const QString &texto, const QString &delimitadores)
{
    qsizetype inicio = 0;
    qsizetype largo = 0;
    if (!buscaPalabra(n, texto, delimitadores, inicio, largo))
        return {};
    return texto.mid(inicio, largo);
}

namespace {

// A decimal integer with an optional sign and nothing else, in 32 bits.
int enteroDecimal(const QString &texto, const QString &palabra)
{
    const qsizetype digitos = (texto.startsWith(u'-') || texto.startsWith(u'+')) ? 1 : 0;
    // Only an optional sign followed by at least one digit passes, so a lone "-" or "2 7" is
    // refused here. After this check, toInt can fail only on a value outside 32 bits, such as
    // "99999999999".
    bool valido = texto.size() > digitos;
    for (qsizetype i = digitos; valido && i < texto.size(); ++i)
        valido = texto.at(i) >= u'0' && texto.at(i) <= u'9';
    bool ok = false;
    const int valor = valido ? texto.toInt(&ok, 10) : 0;
    if (!ok)
        throw ErrorConversion(QStringLiteral("'%1' no es un valor entero válido").arg(palabra));
    return valor;
}

} // namespace

QByteArray convierteEscapes(const QString &texto)
{
    static const QString corchetes = QStringLiteral("[]");
    QByteArray resultado;
    // Text outside the brackets is a word too, since '[' and ']' are only delimiters. "A[#27]"
    // gives "A" and then byte 27, while "[]" gives nothing.
    const int palabras = cuentaPalabras(texto, corchetes);
    for (int n = 1; n <= palabras; ++n) {
        const QString palabra = extraePalabra(n, texto, corchetes);
        if (palabra.contains(u'#')) {
            // Every '#' is removed first, so "##2#7" reads as 27, and an error names the word as
            // written. The mask keeps the low byte: -1 and 255 both give 0xFF, and 256 gives 0.
            const int codigo = enteroDecimal(quitaCaracter(palabra, u'#'), palabra);
            resultado.append(char(codigo & 0xFF));
        } else {
            resultado.append(fb::toWin1252(palabra));
        }
    }
    return resultado;
}

} // namespace plat
