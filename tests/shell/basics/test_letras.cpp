/*
 * Tests TLetras, which turns a Moneda amount into Spanish words, and totalLetra, which builds the
 * invoice text from them. A test sets the amount, the decimal separator and the form through
 * setEuros, and aLetras then returns the integer part in lower-case words. totalLetra upper-cases
 * those words and adds PESOS and the cents over 100 M.N. The cases pin the spacing as produced,
 * the masculine and feminine forms, the Demasiado grande limit, the errors for amounts past 32
 * bits or a separator that does not match, and the clock-dependent default of a new TLetras.
 */
#include "pos/shell/letras/Letras.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <ostream>

namespace vendaro {

// Writes a QString to the stream as its UTF-8 text between double quotes, with the signature gtest
// uses for printing values.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

#include <cmath>
#include <limits>

namespace {

// Builds the Moneda for a double amount. desdeDouble throws TLetras::ErrorConversion for values it
// cannot hold, such as 1e300 or NaN.
Moneda pesos(double valor)
{
    return Moneda::desdeDouble(valor);
}

// Returns the words for one amount in one form, with '.' as the separator. Passing true to
// setEuros gives the masculine words and false the feminine ones, so 200 reads doscientos or
// doscientas.
QString palabras(double valor, bool masculino)
{
    TLetras letras;
    letras.setEuros(masculino);
    letras.setSeparador(u'.');
    letras.setNumero(pesos(valor));
    return letras.aLetras();
}

} // namespace

TEST(Letras, AmountsInWordsAndInvoiceText)
{
    struct Caso {
        double importe;
        const char *masculino;
        // When femenino is null the feminine words equal the masculine ones, as for 9 or 100. When
        // factura is null the invoice text for that row is not checked.
        const char *femenino;     // nullptr: same as the masculine form
        const char *factura;      // nullptr: not checked
    };
    // Below one peso the words are empty, so the invoice text begins with a space before PESOS.
    // The amount 0.995 rounds to 1.00, giving un or una with 00 cents. Negative amounts read as
    // their absolute value, and from 1,000,000,000 up the words are Demasiado grande.
    const Caso casos[] = {
        {0, "", nullptr, " PESOS 00/100 M.N."},
        {0.99, "", nullptr, " PESOS 99/100 M.N."},
        {0.10, "", nullptr, " PESOS 10/100 M.N."},
        {0.995, "un", "una", "UN PESOS 00/100 M.N."},   // rounds into the next peso
        {1, "un", "una", "UN PESOS 00/100 M.N."},
        {9, "nueve", nullptr, nullptr},
        {10, "diez", nullptr, nullptr},
        {16, "dieciséis", nullptr, "DIECISÉIS PESOS 00/100 M.N."},
        {20, "veinte", nullptr, nullptr},
        {21, "veintiún", "veintiuna", "VEINTIÚN PESOS 00/100 M.N."},
        {22, "veintidós", nullptr, "VEINTIDÓS PESOS 00/100 M.N."},
        {23, "veintitrés", nullptr, "VEINTITRÉS PESOS 00/100 M.N."},
        {26, "veintiseis", nullptr, nullptr},
        {30, "treinta", nullptr, nullptr},
        {31, "treinta y un", "treinta y una", nullptr},
        {99, "noventa y nueve", nullptr, nullptr},
        {100, "cien", nullptr, "CIEN PESOS 00/100 M.N."},
        {101, "ciento un", "ciento una", nullptr},
        {115, "ciento quince", nullptr, nullptr},
        {200, "doscientos", "doscientas", nullptr},
        {201, "doscientos un", "doscientas una", nullptr},
        {300, "trescientos ", "trescientas ", nullptr},
        {450, "cuatrocientos cincuenta", "cuatrocientas cincuenta", nullptr},
        {500, "quinientos", "quinientas", nullptr},
        {555, "quinientos cincuenta y cinco", "quinientas cincuenta y cinco", nullptr},
        {600, "seiscientos ", "seiscientas ", nullptr},
        {700, "setecientos", "setecientas", nullptr},
        {721, "setecientos veintiún", "setecientas veintiuna", nullptr},
        {800, "ochocientos ", "ochocientas ", nullptr},
        {900, "novecientos ", "novecientas ", nullptr},
        {999, "novecientos noventa y nueve", "novecientas noventa y nueve", nullptr},
        {1000, "mil ", nullptr, "MIL  PESOS 00/100 M.N."},
        {1001, "mil un", "mil una", nullptr},
        {1234.50, "mil doscientos treinta y cuatro", "mil doscientas treinta y cuatro",
         "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N."},
        {2000, "dos mil ", nullptr, nullptr},
        {9999, "nueve mil novecientos noventa y nueve", "nueve mil novecientas noventa y nueve", nullptr},
        {21000, "veintiún mil ", "veintiuna mil ", nullptr},
        {45300, "cuarenta y cinco mil trescientos ", "cuarenta y cinco mil trescientas ", nullptr},
        {100000, "cien mil ", nullptr, nullptr},
        {201001, "doscientos un mil un", "doscientas una mil una", nullptr},
        {300000, "trescientos  mil ", "trescientas  mil ", nullptr},
        {1000000, "un millón ", nullptr, "UN MILLÓN  PESOS 00/100 M.N."},
        {1000001, "un millón un", "un millón una", nullptr},
        {1500000, "un millón quinientos mil ", "un millón quinientas mil ", nullptr},
        {2500000, "dos millones quinientos mil ", "dos millones quinientas mil ", nullptr},
        {21000000, "veintiún millones ", "veintiun millones ", nullptr},
        {31000000, "treinta y un millones ", nullptr, nullptr},
        {200000000, "doscientos millones ", nullptr, nullptr},
        {221000000, "doscientos veintiún millones ", "doscientos veintiun millones ", nullptr},
        {501000000, "quinientos un millones ", nullptr, nullptr},
        {999999999.99,
         "novecientos noventa y nueve millones novecientos noventa y nueve mil novecientos noventa y nueve",
         "novecientos noventa y nueve millones novecientas noventa y nueve mil novecientas noventa y nueve",
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE PESOS 99/100 M.N."},
        {1000000000, "Demasiado grande", nullptr, "DEMASIADO GRANDE PESOS 00/100 M.N."},
        {2147483647, "Demasiado grande", nullptr, nullptr},
        {-1234.5, "mil doscientos treinta y cuatro", "mil doscientas treinta y cuatro",
         "MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N."},
        {-0.10, "", nullptr, " PESOS 10/100 M.N."},
    };
    // Each row is checked in both forms, with the amount streamed as the failure label.
    for (const Caso &c : casos) {
        const QString masculino = QString::fromUtf8(c.masculino);
        const QString femenino = c.femenino ? QString::fromUtf8(c.femenino) : masculino;
        EXPECT_EQ(palabras(c.importe, true), masculino) << c.importe;
        EXPECT_EQ(palabras(c.importe, false), femenino) << c.importe << " feminine";
        if (c.factura) {
            TLetras cantLetra;
            // totalLetra gets its own TLetras with '.' as separator. For 1234.50 the result is MIL
            // DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.
            cantLetra.setSeparador(u'.');
            EXPECT_EQ(totalLetra(cantLetra, pesos(c.importe)), QString::fromUtf8(c.factura))
                << c.importe;
        }
    }
}

TEST(Letras, ReadingTheWordsLeavesTheAmountPositive)
{
    TLetras letras;
    letras.setSeparador(u'.');
    // desdeDiezmilesimos counts ten-thousandths, so -12345000 is -1234.5. Reading the words also
    // leaves numero() holding the positive amount.
    letras.setNumero(Moneda::desdeDiezmilesimos(-12345000));
    EXPECT_EQ(letras.aLetras(), QStringLiteral("mil doscientos treinta y cuatro"));
    EXPECT_EQ(letras.numero(), Moneda::desdeDiezmilesimos(12345000));
}

TEST(Letras, ConversionErrors)
{
    TLetras letras;
    letras.setSeparador(u'.');
    // Integer parts beyond 32 bits.
    for (qint64 v : {qint64(2147483648), qint64(9999999999), qint64(922337203685477)}) {
        letras.setNumero(Moneda::desdeDiezmilesimos(v * 10000));
        EXPECT_THROW(letras.aLetras(), TLetras::ErrorConversion) << v;
    }
    // The negation of the lowest qint64 does not fit in qint64, and this amount throws too.
    letras.setNumero(Moneda::desdeDiezmilesimos(std::numeric_limits<qint64>::min()));
    EXPECT_THROW(letras.aLetras(), TLetras::ErrorConversion);

    // The amount is formatted with '.', so another separator finds no
    // integer part, whatever the locale.
    TLetras coma;
    // A TLetras built with no separator set uses ','. Against the '.' in the amount, aLetras
    // throws std::invalid_argument, while totalLetra reports the same case as ErrorConversion.
    EXPECT_EQ(coma.separador(), QChar(u','));
    coma.setNumero(pesos(5));
    EXPECT_THROW(coma.aLetras(), std::invalid_argument);
    EXPECT_THROW(totalLetra(coma, pesos(5)), TLetras::ErrorConversion);

    EXPECT_THROW(Moneda::desdeDouble(1e300), TLetras::ErrorConversion);
    EXPECT_THROW(Moneda::desdeDouble(std::nan("")), TLetras::ErrorConversion);
}

TEST(Letras, DefaultsAtCreation)
{
    // The default of euros() changes at the first instant of 2002: one minute before it a new
    // TLetras has it false, and at midnight it has it true.
    plat::Clock::set(QDateTime(QDate(2001, 12, 31), QTime(23, 59)));
    EXPECT_FALSE(TLetras().euros());
    plat::Clock::set(QDateTime(QDate(2002, 1, 1), QTime(0, 0)));
    EXPECT_TRUE(TLetras().euros());
    // The clock is cleared so later tests do not run at the fixed time.
    plat::Clock::set(QDateTime());

    TLetras letras;
    // A new TLetras holds a default Moneda and ',' as its separator.
    EXPECT_EQ(letras.numero(), Moneda());
    EXPECT_EQ(letras.separador(), QChar(u','));
}

} // namespace vendaro
