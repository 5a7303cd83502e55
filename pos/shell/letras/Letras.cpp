/*
 * Spells the integer part of an amount in Spanish words, with masculine or feminine number forms,
 * and builds the invoice total line from it. Small helpers cover units, tens and hundreds. The
 * four- to six-digit helpers join two groups of three around "mil", and enLetras picks one of them
 * by digit count and adds the millions in front. TLetras::aLetras cuts the integer part out of the
 * formatted amount and hands it to enLetras; totalLetra sets the amount, calls aLetras and appends
 * the cents. A zero group can leave a trailing space, as in "trescientos ".
 */
#include "pos/shell/letras/Letras.h"

#include "platform/Clock.h"

namespace vendaro {

namespace {

// Takes n from 0 to 9 as an index into the table; only 1 changes with gender, "un" or "una".
QString unidades(int n, bool masculino)
{
    static const char *const palabras[10] = {"",     "un",   "dos",   "tres",  "cuatro",
                                             "cinco", "seis", "siete", "ocho", "nueve"};
    if (n == 1 && !masculino)
        return QStringLiteral("una");
    return QString::fromUtf8(palabras[n]);
}

// 0 to 99.
QString decenas(int n, bool masculino)
{
    static const char *const diez[10] = {"diez",    "once",      "doce",       "trece",
                                         "catorce", "quince",    "dieciséis",  "diecisiete",
                                         "dieciocho", "diecinueve"};
    static const char *const tens[10] = {"", "", "veinte", "treinta", "cuarenta",
                                         "cincuenta", "sesenta", "setenta", "ochenta", "noventa"};
    if (n < 10)
        return unidades(n, masculino);
    if (n < 20)
        return QString::fromUtf8(diez[n - 10]);
    // The twenties are one word: 24 gives "veinti" + "cuatro", and 21 gives "veintiún" or
    // "veintiuna".
    if (n < 30) {
        switch (n) {
        case 20: return QStringLiteral("veinte");
        case 21: return masculino ? QStringLiteral("veintiún") : QStringLiteral("veintiuna");
        case 22: return QStringLiteral("veintidós");
        case 23: return QStringLiteral("veintitrés");
        default: return QStringLiteral("veinti") + unidades(n % 10, masculino);
        }
    }
    // From 30 on, the tens word and the unit are joined by " y ": 45 gives "cuarenta y cinco".
    const QString decena = QString::fromUtf8(tens[n / 10]);
    if (n % 10 == 0)
        return decena;
    return decena + QStringLiteral(" y ") + unidades(n % 10, masculino);
}

// 0 to 999.
QString centenas(int n, bool masculino)
{
    if (n < 100)
        return decenas(n, masculino);
    // Only exactly 100 is "cien"; 101 to 199 take "ciento ", so 101 masculine gives "ciento un".
    if (n == 100)
        return QStringLiteral("cien");
    const int resto = n % 100;
    const int centena = n / 100;
    const QString os = masculino ? QStringLiteral("os") : QStringLiteral("as");
    if (centena == 1)
        return QStringLiteral("ciento ") + decenas(resto, masculino);
    if (n == 200)
        return QStringLiteral("doscient") + os;
    if (centena == 5)
        return resto == 0 ? QStringLiteral("quinient") + os
                          : QStringLiteral("quinient") + os + u' ' + decenas(resto, masculino);
    if (centena == 7)
        return resto == 0 ? QStringLiteral("setecient") + os
                          : QStringLiteral("setecient") + os + u' ' + decenas(resto, masculino);
    if (centena == 9)
        return QStringLiteral("novecient") + os + u' ' + decenas(resto, masculino);
    // The remaining hundreds are built from the digit's word: 250 gives "dos" + "cient" + "os" + "
    // cincuenta". A remainder of 0 leaves the trailing space, as in "trescientos ".
    return unidades(centena, masculino) + QStringLiteral("cient") + os + u' '
           + decenas(resto, masculino);
}

QString cuatroDigitos(int n, bool masculino)
{
    // From 1000 to 1999 "mil" takes no unit word; 2300 gives "dos mil trescientos ".
    if (n < 2000)
        return QStringLiteral("mil ") + centenas(n % 1000, masculino);
    return unidades(n / 1000, masculino) + QStringLiteral(" mil ") + centenas(n % 1000, masculino);
}

QString cincoDigitos(int n, bool masculino)
{
    return decenas(n / 1000, masculino) + QStringLiteral(" mil ") + centenas(n % 1000, masculino);
}

QString seisDigitos(int n, bool masculino)
{
    return centenas(n / 1000, masculino) + QStringLiteral(" mil ") + centenas(n % 1000, masculino);
}

// Any number below 1 000 000 by its own size.
QString hastaMillon(int n, bool masculino)
{
    if (n < 1000)
        return centenas(n, masculino);
    if (n < 10000)
        return cuatroDigitos(n, masculino);
    if (n < 100000)
        return cincoDigitos(n, masculino);
    return seisDigitos(n, masculino);
}

// Before " millones" a final "una" is shortened ("veintiuna" to "veintiun").
QString sinNaFinal(QString texto)
{
    if (texto.endsWith(QStringLiteral("na")))
        texto.chop(1);
    return texto;
}

int contarDigitos(int n)
{
    // Any n below 10, 0 included, counts as one digit; enLetras chooses its case by this count.
    int digitos = 1;
    while (n >= 10) {
        n /= 10;
        ++digitos;
    }
    return digitos;
}

QString enLetras(int n, bool masculino)
{
    const int millones = n / 1000000;
    const int resto = n % 1000000;
    // For 1234567 the count is 7, with millones 1 and resto 234567. This gives "un millón
    // doscientos treinta y cuatro mil quinientos sesenta y siete".
    switch (contarDigitos(n)) {
    case 1: return unidades(n, masculino);
    case 2: return decenas(n, masculino);
    case 3: return centenas(n, masculino);
    case 4: return cuatroDigitos(n, masculino);
    case 5: return cincoDigitos(n, masculino);
    case 6: return seisDigitos(n, masculino);
    case 7:
        if (n < 2000000)
            return QStringLiteral("un millón ") + hastaMillon(resto, masculino);
        return unidades(millones, masculino) + QStringLiteral(" millones ")
               + hastaMillon(resto, masculino);
    case 8:
        // The feminine tens lose their final "a" before "millones": 31 gives "treinta y un
        // millones".
        return sinNaFinal(decenas(millones, masculino)) + QStringLiteral(" millones ")
               + hastaMillon(resto, masculino);
    case 9: {
        // The hundreds of millions always take the masculine hundred.
        QString texto = centenas(millones, masculino);
        // With the feminine forms, 200 million gives "doscientas", and the first "as" becomes
        // "os".
        const qsizetype as = texto.indexOf(QStringLiteral("as"));
        if (!texto.startsWith(u' ') && as >= 0)
            texto.replace(as, 2, QStringLiteral("os"));
        return sinNaFinal(texto) + QStringLiteral(" millones ") + hastaMillon(resto, masculino);
    }
    default: return QStringLiteral("Demasiado grande");
    }
}

} // namespace

TLetras::TLetras() : euros_(plat::Clock::today().year() >= 2002) {}

QString TLetras::aLetras()
{
    // Stored back, so totalLetra then reads non-negative cents from numero().
    numero_ = numero_.abs();

    // The amount with two decimals and a point, whatever the locale.
    const QString formato = numero_.texto(Moneda::Formato::Plano);
    const qsizetype corte = formato.indexOf(separador_);
    // Takes the text before the first separador_; if the separator is not found, entero is empty
    // and the conversion below throws.
    const QString entero = corte < 0 ? QString() : formato.left(corte);

    bool digitos = !entero.isEmpty();
    for (const QChar c : entero)
        digitos = digitos && c >= u'0' && c <= u'9';
    bool ok = false;
    const int n = digitos ? entero.toInt(&ok, 10) : 0;
    if (!ok)
        throw ErrorConversion(QStringLiteral("'%1' no es un valor entero válido").arg(entero));
    return enLetras(n, euros_);
}

QString totalLetra(TLetras &cantLetra, Moneda total)
{
    cantLetra.setNumero(total);
    const QString palabras = cantLetra.aLetras();
    // Read after aLetras has made the amount absolute, so the value is 0 to 99 and is padded to
    // two digits: 5 gives "05".
    const qint64 centavos = cantLetra.numero().centavos() % 100;
    const QString texto = palabras + QStringLiteral(" pesos ")
                    + QStringLiteral("%1").arg(centavos, 2, 10, QLatin1Char('0'))
                    + QStringLiteral("/100 M.N.");
    // All in capitals, accented letters too: an invoice reads "DIECISÉIS".
    return texto.toUpper().left(150);
}

} // namespace vendaro
