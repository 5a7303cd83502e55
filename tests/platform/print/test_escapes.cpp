/*
 * Tests the conversion of bracketed escape notation into printer bytes, and the word routines that
 * the conversion relies on. Inside convierteEscapes, brackets act as word delimiters. A word that
 * contains '#' has every '#' removed and becomes one byte, the low 8 bits of its number. Any other
 * word goes out as its characters in the printer code page. A code word that is not a number
 * throws ErrorConversion, which derives from std::invalid_argument. The word routines count,
 * locate and extract 1-based words between any characters of a delimiter set.
 */
#include "platform/print/Escapes.h"

#include <gtest/gtest.h>

using namespace plat;

namespace {

// Each value is narrowed to char, so expected bytes, zero among them, can be written as plain
// numbers.
QByteArray bytes(std::initializer_list<int> valores)
{
    QByteArray resultado;
    for (int v : valores)
        resultado.append(char(v));
    return resultado;
}

} // namespace

TEST(Escapes, ControlStringsGiveExactBytes)
{
    struct Caso {
        const char *notacion;
        QByteArray esperado;
    };
    EXPECT_STREQ(notacionCorte, "[#27][i]");
    EXPECT_STREQ(notacionCajon, "[#27][p][0][#100][#100]");
    EXPECT_STREQ(notacionDobleAlto, "[#27][#33][#16]");
    EXPECT_STREQ(notacionNormal, "[#27][#33][#0]");
    // Worked values: 300 keeps its low 8 bits as 44 (300 - 256), 256 becomes 0 and -1 becomes 255.
    // "[#2#7]" reads as 27 once both '#' are dropped.
    const Caso casos[] = {
        {notacionCorte, bytes({27, 105})},
        {notacionCajon, bytes({27, 112, 48, 100, 100})},
        {notacionDobleAlto, bytes({27, 33, 16})},
        {notacionNormal, bytes({27, 33, 0})},                   // the zero byte stays
        {"[#300]", bytes({44})},                                // low 8 bits
        {"[#256][#-1]", bytes({0, 255})},
        {"[#2#7]", bytes({27})},                                // every '#' removed
        {"[[a]]b", QByteArray("ab")},                           // empty words skipped
        {"hola[#10]", QByteArray("hola\n")},
        {"[Ñ]", bytes({0xD1})},                                 // printer code page
        {"", QByteArray()},
        {"[][]", QByteArray()},
    };
    for (const Caso &c : casos) {
        const QByteArray r = convierteEscapes(QString::fromUtf8(c.notacion));
        EXPECT_EQ(r, c.esperado) << c.notacion;
        // The size is checked apart from the content, so a dropped or added zero byte is reported
        // on its own.
        EXPECT_EQ(r.size(), c.esperado.size()) << c.notacion;
    }
}

TEST(Escapes, CodeWordThatIsNotANumberIsAConversionError)
{
    // Each of these is refused and never wrapped: an empty number, letters, an inner space, a
    // value too large, and hex notation.
    for (const char *t : {"[#]", "[#x]", "[#27][#1 2]", "[#99999999999]", "[#0x1B]"})
        EXPECT_THROW(convierteEscapes(QString::fromUtf8(t)), ErrorConversion) << t;
    // Also catchable as the standard conversion failure.
    EXPECT_THROW(convierteEscapes(QStringLiteral("[#a]")), std::invalid_argument);
}

TEST(Escapes, WordRoutines)
{
    const QString d = QStringLiteral("[]");
    const QString t = QStringLiteral("[[a]]b");
    // With '[' and ']' as delimiters, "[[a]]b" holds "a" and "b". Positions are 1-based ('a' is at
    // index 2, so 3; 'b' is at index 5, so 6). Word numbers below 1 or past the last give 0 or an
    // empty string.
    EXPECT_EQ(cuentaPalabras(t, d), 2);
    EXPECT_EQ(posPalabra(0, t, d), 0);
    EXPECT_EQ(posPalabra(-1, t, d), 0);
    EXPECT_EQ(posPalabra(1, t, d), 3);
    EXPECT_EQ(posPalabra(2, t, d), 6);
    EXPECT_EQ(posPalabra(3, t, d), 0);
    EXPECT_EQ(extraePalabra(1, t, d), QStringLiteral("a"));
    EXPECT_EQ(extraePalabra(2, t, d), QStringLiteral("b"));
    EXPECT_EQ(extraePalabra(3, t, d), QString());
    EXPECT_EQ(extraePalabra(0, t, d), QString());

    // A word at the very start, several delimiters, only delimiters, nothing.
    const QString s = QStringLiteral("uno, dos,,tres ");
    const QString sep = QStringLiteral(", ");
    EXPECT_EQ(cuentaPalabras(s, sep), 3);
    // "uno" starts at index 0, so its position is 1. "tres" starts at index 10, so its position is
    // 11. The trailing space adds no word, and neither does the double comma.
    EXPECT_EQ(posPalabra(1, s, sep), 1);
    EXPECT_EQ(posPalabra(3, s, sep), 11);
    EXPECT_EQ(extraePalabra(3, s, sep), QStringLiteral("tres"));
    EXPECT_EQ(cuentaPalabras(QStringLiteral("[]]["), d), 0);
    EXPECT_EQ(cuentaPalabras(QString(), d), 0);
    // An empty delimiter set leaves the whole text as one word.
    EXPECT_EQ(cuentaPalabras(QStringLiteral("abc"), QString()), 1);

    // Every occurrence is removed, not only the leading one, and text made only of that character
    // becomes empty.
    EXPECT_EQ(quitaCaracter(QStringLiteral("#2#7#"), u'#'), QStringLiteral("27"));
    EXPECT_EQ(quitaCaracter(QStringLiteral("###"), u'#'), QString());
    EXPECT_EQ(quitaCaracter(QStringLiteral("abc"), u'#'), QStringLiteral("abc"));
}
