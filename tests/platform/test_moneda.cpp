// The fixed-point money type: exact sums and comparisons where doubles fail,
// the one rounding to cents, the conversions at the column and the field, and
// the text forms of the screens and tickets.
#include "platform/Moneda.h"

#include <QDate>

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

namespace plat {
// Google Test finds this PrintTo in the type's own namespace, so a failed comparison prints the
// raw count of ten-thousandths: 1.5 shows as 15000/10000.
void PrintTo(const Moneda &m, std::ostream *os)
{
    *os << m.diezmilesimos() << "/10000";
}
} // namespace plat

using plat::Cantidad;
using plat::ErrorImporte;
using plat::Moneda;

namespace {

Moneda m(double valor)
{
    // Builds through desdeDouble, so these cases show a double such as 0.1 arriving at its exact
    // four-decimal value.
    return Moneda::desdeDouble(valor);
}

Moneda t(const char *texto)
{
    // Parses as the screens do; a literal that fails to parse is reported with its text, and
    // value_or yields a default amount so the case carries on instead of throwing.
    const auto v = Moneda::desdeTexto(QString::fromUtf8(texto));
    EXPECT_TRUE(v.has_value()) << texto;
    return v.value_or(Moneda());
}

} // namespace

TEST(Moneda, SumsThatDoublesGetWrongAreExact)
{
    EXPECT_NE(0.1 + 0.2, 0.3); // the trap itself
    EXPECT_EQ(m(0.1) + m(0.2), m(0.3));
    EXPECT_EQ(t("0.1") + t("0.2"), t("0.3"));

    // 33.33 × 3 is exactly 99.99, and one cent more is exactly 100 whole pesos.
    EXPECT_EQ(m(33.33) * 3 + m(0.01), Moneda::pesos(100));
    EXPECT_EQ(m(33.33) + m(33.33) + m(33.33) + t("0.01"), t("100.00"));

    // Paying 100.00 in ten payments of 10.00 leaves exactly nothing.
    Moneda faltan = t("100.00");
    // Ten subtractions of 100000 ten-thousandths from 1000000 reach exactly 0, and the text form
    // shows no stray minus sign.
    for (int i = 0; i < 10; ++i)
        faltan -= m(10.00);
    EXPECT_TRUE(faltan.esCero());
    EXPECT_EQ(faltan.texto(), "0.00");

    // A total of 1.5 × 33.33 is 49.995, which rounds to 50.00 (as a double it
    // is 49.99499... and would round to 49.99); paying the rounded total
    // leaves exactly nothing.
    const Moneda total = m(33.33) * Cantidad::desdeDouble(1.5);
    // 333300 ten-thousandths × 1.5 = 499950, which is 49.9950 held exactly.
    EXPECT_EQ(total.diezmilesimos(), 499950);
    EXPECT_EQ(total.redondeada(), t("50.00"));
    EXPECT_TRUE((total.redondeada() - t("50")).esCero());
}

TEST(Moneda, AToleranceComparesExactly)
{
    // Paid 0.70 of 0.80 with a tolerance of -0.10: exactly at the limit.
    EXPECT_LT(0.7 - 0.8, -0.1); // as doubles the payment would be refused
    // The tolerance goes through the column conversion from a double; -0.10 becomes -1000, and
    // 7000 - 8000 is also -1000, so the payment sits exactly on the limit while one cent less
    // (-1100) falls below it.
    const Moneda tolerancia = Moneda::desdeVariant(QVariant(-0.10));
    const Moneda diferencia = m(0.70) - m(0.80);
    EXPECT_EQ(diferencia, tolerancia);
    EXPECT_GE(diferencia, tolerancia);
    EXPECT_LT(diferencia - Moneda::desdeCentavos(1), tolerancia);
}

TEST(Moneda, RoundsToCentsHalfAwayFromZero)
{
    // Cents are taken half away from zero from the exact value: 2.6650 is 266.5 cents, so it gives
    // 267; 999.9950 is 99999.5 cents, so it gives 100000.
    const struct {
        const char *importe;
        qint64 centavos;
    } casos[] = {
        {"0.005", 1},     {"0.0049", 0},     {"-0.005", -1},   {"-0.0049", 0},
        {"2.675", 268},   {"2.665", 267},    {"999.995", 100000},
        {"1.23455", 123}, // held as 1.2346: never rounded twice into 1.24
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.importe);
        EXPECT_EQ(t(c.importe).centavos(), c.centavos);
        // centavos() and redondeada() must agree on every case.
        EXPECT_EQ(t(c.importe).redondeada(), Moneda::desdeCentavos(c.centavos));
    }
    EXPECT_EQ(m(2.675).centavos(), 268); // the double 2.67499... is held as 2.6750
}

TEST(Moneda, ReadsWhatTheUserTypes)
{
    // Surrounding spaces are dropped but an inner space is refused; the sign may come before or
    // after the $; a comma followed by three digits groups thousands, while "12,5" reads as 12.5;
    // badly sized groups are refused; a fifth decimal rounds half away from zero; and
    // 99999999999999999 × 10000 is past the qint64 maximum of about 9.22e18, so it is refused.
    const struct {
        const char *texto;
        std::optional<qint64> diezmilesimos;
    } casos[] = {
        {"1,234.50", 12345000},   {"1234.5", 12345000},    {"$1,234.50", 12345000},
        {" 12 ", 120000},         {"-3.25", -32500},       {"-$3.25", -32500},
        {"$-3.25", -32500},       {".5", 5000},            {"5.", 50000},
        {"12,5", 125000},         {"1,234", 12340000},     {"1,234,567.891", 12345678910},
        {"1.23455", 12346},       {"-1.23455", -12346},    {"0", 0},
        {"", std::nullopt},       {"-", std::nullopt},     {".", std::nullopt},
        {"abc", std::nullopt},    {"1.2.3", std::nullopt}, {"12,34,567", std::nullopt},
        {"1,23.5", std::nullopt}, {"1 234", std::nullopt}, {"--1", std::nullopt},
        {"99999999999999999", std::nullopt},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const auto v = Moneda::desdeTexto(QString::fromUtf8(c.texto));
        // A mismatch in presence ends the test here, so the line below never dereferences an empty
        // optional.
        ASSERT_EQ(v.has_value(), c.diezmilesimos.has_value());
        if (v) {
            EXPECT_EQ(v->diezmilesimos(), *c.diezmilesimos);
        }
    }
    // Quantities parse plain numbers but refuse the currency sign.
    EXPECT_EQ(Cantidad::desdeTexto(QStringLiteral("1.5")), Cantidad::desdeDouble(1.5));
    EXPECT_FALSE(Cantidad::desdeTexto(QStringLiteral("$1.5")).has_value());
}

TEST(Moneda, WritesTheFormsOfScreensAndTickets)
{
    // Miles groups thousands, Pesos puts the $ after any minus, and Plano does not group. -0.004
    // rounds to zero and prints with no sign. enColumnas pads on the left; when the grouped form
    // is too wide it falls back to the plain form ("1234567.89" is 10 characters, so width 11 adds
    // one space), and a form wider than the width is returned whole.
    const struct {
        const char *importe;
        const char *miles, *pesos, *plano;
        int columnas;
        const char *columna; // Miles form in `columnas` columns
    } casos[] = {
        {"0", "0.00", "$0.00", "0.00", 6, "  0.00"},
        {"0.004", "0.00", "$0.00", "0.00", 4, "0.00"},
        {"-0.004", "0.00", "$0.00", "0.00", 5, " 0.00"},
        {"-0.005", "-0.01", "-$0.01", "-0.01", 6, " -0.01"},
        {"100", "100.00", "$100.00", "100.00", 10, "    100.00"},
        {"1234.5", "1,234.50", "$1,234.50", "1234.50", 10, "  1,234.50"},
        {"-1234.5", "-1,234.50", "-$1,234.50", "-1234.50", 9, "-1,234.50"},
        {"999.995", "1,000.00", "$1,000.00", "1000.00", 8, "1,000.00"},
        {"1234567.891", "1,234,567.89", "$1,234,567.89", "1234567.89", 11, " 1234567.89"}, // no room for ','
        {"1234567.891", "1,234,567.89", "$1,234,567.89", "1234567.89", 8, "1234567.89"},   // never cut
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.importe);
        const Moneda v = t(c.importe);
        EXPECT_EQ(v.texto(), QString::fromUtf8(c.miles));
        EXPECT_EQ(v.texto(Moneda::Formato::Pesos), QString::fromUtf8(c.pesos));
        EXPECT_EQ(v.texto(Moneda::Formato::Plano), QString::fromUtf8(c.plano));
        EXPECT_EQ(v.enColumnas(c.columnas), QString::fromUtf8(c.columna));
    }
    // "$1,234.50" is 9 characters, padded to 10.
    EXPECT_EQ(t("1234.5").enColumnas(10, Moneda::Formato::Pesos), " $1,234.50");
    EXPECT_EQ(plat::alineaDerecha(QStringLiteral("TOTAL"), 7), "  TOTAL");
}

TEST(Moneda, ConvertsAtTheColumnAndBack)
{
    // A null value reads as zero through desdeVariant, but opcional keeps it apart as no value.
    EXPECT_EQ(Moneda::desdeVariant(QVariant()), Moneda());
    EXPECT_FALSE(Moneda::opcional(QVariant()).has_value());
    EXPECT_EQ(Moneda::opcional(QVariant(12.5)), t("12.50"));
    // Integers of either width count as whole pesos, and a string is parsed like typed text. Text
    // that fails to parse, or a non-numeric type such as a date, throws ErrorImporte.
    EXPECT_EQ(Moneda::desdeVariant(QVariant(7)), Moneda::pesos(7));
    EXPECT_EQ(Moneda::desdeVariant(QVariant(qint64(7))), Moneda::pesos(7));
    EXPECT_EQ(Moneda::desdeVariant(QVariant(QStringLiteral("1,234.50"))), t("1234.5"));
    EXPECT_THROW(Moneda::desdeVariant(QVariant(QStringLiteral("x"))), ErrorImporte);
    EXPECT_THROW(Moneda::desdeVariant(QVariant(QDate(2024, 1, 1))), ErrorImporte);

    // Values are bound as doubles; four decimals survive the round trip back to the same
    // ten-thousandths.
    const QVariant enlazado = t("1234.5678").aVariant();
    EXPECT_EQ(enlazado.typeId(), QMetaType::Double);
    EXPECT_EQ(enlazado.toDouble(), 1234.5678);
    EXPECT_EQ(Moneda::desdeVariant(enlazado), t("1234.5678"));
    EXPECT_EQ(Cantidad::desdeVariant(QVariant(2)), Cantidad::entera(2));
}

TEST(Moneda, MultipliesByQuantitiesAndRates)
{
    const Cantidad dieciseis = Cantidad::entera(16);
    // 1000100 ten-thousandths × 16 / 100 = 160016, which is exactly 16.0016.
    EXPECT_EQ(t("100.01").porcentaje(dieciseis), t("16.0016"));
    EXPECT_EQ(t("10").por(Cantidad::desdeDouble(17.2345)), t("172.345"));
    EXPECT_EQ(t("172.345").entre(Cantidad::desdeDouble(17.2345)), t("10"));
    // Quotients are rounded to the nearest ten-thousandth with the sign kept symmetric: 10/3 gives
    // 3.3333, -10/3 gives -3.3333, and 20/-3 gives -6.6667 (from -6.66666…).
    EXPECT_EQ(t("10").entre(Cantidad::entera(3)), t("3.3333"));
    EXPECT_EQ(t("-10").entre(Cantidad::entera(3)), t("-3.3333"));
    EXPECT_EQ(t("20").entre(Cantidad::entera(-3)), t("-6.6667"));
    EXPECT_EQ(t("33.33") * Cantidad::desdeDouble(-1.5), t("-49.995"));
    // Dividing by a zero quantity throws instead of producing a value.
    EXPECT_THROW(t("1").entre(Cantidad()), ErrorImporte);
}

TEST(Moneda, RefusesWhatItCannotHold)
{
    // The amounts sit at the ends of qint64. One unit past either end throws, and so do negating
    // the minimum or taking its absolute value, because its magnitude is one more than the
    // maximum. Doubles that are too large, NaN, and whole pesos whose × 10000 overflows are
    // refused too.
    const Moneda maximo = Moneda::desdeDiezmilesimos(std::numeric_limits<qint64>::max());
    const Moneda minimo = Moneda::desdeDiezmilesimos(std::numeric_limits<qint64>::min());
    EXPECT_THROW(maximo + Moneda::desdeDiezmilesimos(1), ErrorImporte);
    EXPECT_THROW(minimo - Moneda::desdeDiezmilesimos(1), ErrorImporte);
    EXPECT_THROW(-minimo, ErrorImporte);
    EXPECT_THROW(minimo.abs(), ErrorImporte);
    EXPECT_THROW(maximo * 2, ErrorImporte);
    EXPECT_THROW(maximo.por(Cantidad::entera(2)), ErrorImporte);
    EXPECT_THROW(Moneda::desdeDouble(1e300), ErrorImporte);
    EXPECT_THROW(Moneda::desdeDouble(std::numeric_limits<double>::quiet_NaN()), ErrorImporte);
    EXPECT_THROW(Moneda::pesos(std::numeric_limits<qint64>::max()), ErrorImporte);

    // A failed sum leaves the amount as it was.
    Moneda a = maximo;
    EXPECT_THROW(a += Moneda::desdeDiezmilesimos(1), ErrorImporte);
    EXPECT_EQ(a, maximo);
    // -9223372036854775808 ten-thousandths is -922337203685477.5808, which rounds half away from
    // zero to .58 and is printed without grouping.
    EXPECT_EQ(minimo.texto(Moneda::Formato::Plano), "-922337203685477.58");
}
