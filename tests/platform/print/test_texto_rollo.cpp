// The roll-paper text layer: wrapping, code page, cleaning, and the
// kitchen-order layout byte for byte on both roll widths.
#include "platform/print/TextoRollo.h"

#include <gtest/gtest.h>

using namespace plat;

// Each case runs partePalabras on one text with a width and the flag for dropping empty lines.
// "uno dos" fills 7 columns exactly, so "tres" moves down. A 10-letter word at width 4 is cut into
// 4 + 4 + 2. A lone "\r" breaks a line, while "\r\n" counts as one break. Trailing spaces go, and
// an empty text still yields one empty line.
TEST(TextoRollo, WrapsWordsAndSplitsWordsLongerThanTheWidth)
{
    struct Caso {
        const char *texto;
        int ancho;
        // When true, the empty line between two consecutive breaks is dropped; the two "a\r\rb"
        // cases differ only in this flag.
        bool quitaVacias;
        QStringList esperado;
    };
    const Caso casos[] = {
        {"uno dos tres", 7, true, {"uno dos", "tres"}},
        {"abcdefghij", 4, true, {"abcd", "efgh", "ij"}},
        {"a\r\rb", 10, true, {"a", "b"}},
        {"a\r\rb", 10, false, {"a", "", "b"}},
        {"a\r\nb  ", 10, false, {"a", "b"}},
        {"", 10, false, {""}},
    };
    for (const Caso &c : casos) {
        // The loop runs every case inside one test, so the trace names the input of the case that
        // failed.
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(partePalabras(QString::fromUtf8(c.texto), c.ancho, c.quitaVacias), c.esperado);
    }
}

TEST(TextoRollo, SpanishLettersAreWrittenInTheSelectedCodePage)
{
    // Each character in gives one byte out, in the same order as the letters, for the inverted
    // marks and the accented and tilde letters alike.
    EXPECT_EQ(codificaPc850(QStringLiteral("Ñandú ¿Sí? ¡Jamón! Pingüino É")),
              QByteArray("\xA5" "and\xA3 \xA8S\xA1? \xADJam\xA2n! Ping\x81ino \x90"));
    // A character outside the code page becomes a single "?", so the line keeps its length.
    EXPECT_EQ(codificaPc850(QStringLiteral("€")), QByteArray("?"));
    TextoRollo t(10);
    t.parrafo(QStringLiteral("año"), true);
    // Seven bytes in all: the three-byte code-page selection that opens the output, then one byte
    // for each letter of "año" and one for the newline.
    EXPECT_EQ(t.bytes(), QByteArray("\x1B\x74\x02" "a\xA4o\n", 7));
}

TEST(TextoRollo, ControlBytesFromUsersNeverReachThePrinter)
{
    const QString sucio = QStringLiteral("sin\x1B\x40 sal\ttomate\r\ncebolla") + QChar(0x9B) + QChar(0x7F);
    // The escape is dropped but the printable "@" after it stays. The tab becomes one space, and
    // "\r" and "\n" become one space each, hence the two before "cebolla". U+009B and DEL vanish.
    EXPECT_EQ(limpiaTexto(sucio), QStringLiteral("sin@ sal tomate  cebolla"));
    DocumentoComanda d;
    d.renglones.push_back({0, Cantidad::entera(1), QStringLiteral("Sopa\x1B\x69")});
    // Counting escapes over the whole order checks that rpComanda cleans item text too, and not
    // only that limpiaTexto does when called directly.
    const QByteArray bytes = rpComanda(d, kColumnas80mm).bytes();
    EXPECT_EQ(bytes.count('\x1B'), 1); // only the code-page selection
}

TEST(TextoRollo, KitchenOrderOnFortyColumns)
{
    DocumentoComanda d;
    // Header lines are split on "\r". Its empty line is dropped in the output, while the footer's
    // empty line below is kept.
    d.encabezado = QStringLiteral("Sucursal Centro\r09/mar/24 - 09:15 pm\rfolio: 12  comanda: 7\rmesa: 5\r"
                                  "mesero: 3-Ana Peña\r\r** sin prisa");
    d.pie = QStringLiteral("----------------------------------------\rCliente: Juan\r\r.");
    d.renglones = {
        {0, Cantidad::entera(2), QStringLiteral("Agua de jamaica")},
        {0, Cantidad(), QStringLiteral("SIN hielo")},
        {1, Cantidad::entera(1), QStringLiteral("Sopa de tortilla con aguacate y chicharrón extra")},
        {1, Cantidad(), QStringLiteral("bien caliente")},
        {2, Cantidad::desdeDouble(1.5), QStringLiteral("Arrachera")},
    };
    // A blank line opens the order and a 40-dash rule closes the header. Quantities sit
    // right-aligned in four columns plus a space, so text starts at column 5 and wraps with that
    // indent: the line through "y" takes 36 columns, and adding "chicharrón" would need 47. Lines
    // without a quantity show "*". Course 0 gets no heading, while courses 1 and 2 each get a
    // "Tiempo" heading before their first line. A blank line precedes the footer.
    const QByteArray esperado = QByteArray("\x1B\x74\x02", 3) +
                                "\n"
                                "Sucursal Centro\n"
                                "09/mar/24 - 09:15 pm\n"
                                "folio: 12  comanda: 7\n"
                                "mesa: 5\n"
                                "mesero: 3-Ana Pe\xA4" "a\n"
                                "** sin prisa\n"
                                "----------------------------------------\n"
                                "   2 Agua de jamaica\n"
                                "   * SIN hielo\n"
                                "     ---------- Tiempo 1 ---\n"
                                "   1 Sopa de tortilla con aguacate y\n"
                                "     chicharr\xA2n extra\n"
                                "   * bien caliente\n"
                                "     ---------- Tiempo 2 ---\n"
                                " 1.5 Arrachera\n"
                                "\n"
                                "----------------------------------------\n"
                                "Cliente: Juan\n"
                                "\n"
                                ".\n";
    EXPECT_EQ(rpComanda(d, kColumnas80mm).bytes(), esperado);
}

TEST(TextoRollo, KitchenOrderOnThirtyOneColumns)
{
    DocumentoComanda d;
    d.encabezado = QStringLiteral("Sucursal\rmesa: 5");
    d.pie = QStringLiteral("-------------------------------\r.");
    d.renglones = {
        {3, Cantidad::entera(12), QStringLiteral("Tacos al pastor con piña y cilantro")},
        {3, Cantidad(), QStringLiteral("SIN cebolla")},
    };
    // On 31 columns the quantity takes three columns, so text starts at column 4. "cilantro" wraps
    // because the line would need 39 columns against 31. The rule shrinks to 31 dashes, and course
    // 3 gets its heading even though it comes first.
    const QByteArray esperado = QByteArray("\x1B\x74\x02", 3) +
                                "\n"
                                "Sucursal\n"
                                "mesa: 5\n"
                                "-------------------------------\n"
                                "    ---------- Tiempo 3 ---\n"
                                " 12 Tacos al pastor con pi\xA4" "a y\n"
                                "    cilantro\n"
                                "  * SIN cebolla\n"
                                "\n"
                                "-------------------------------\n"
                                ".\n";
    EXPECT_EQ(rpComanda(d, kColumnas57mm).bytes(), esperado);
}

TEST(TextoRollo, AFigureLineAndARuleKeepTogetherOnANarrowerRoll)
{
    struct Caso {
        const char *nombre;
        QString texto;
        int ancho;
        QStringList esperado;
    };
    // As the first case below shows, lineaImporte lays out a 32-column line: label on the left,
    // amount on the right.
    const QString efectivo = lineaImporte(QStringLiteral("EFECTIVO"), QStringLiteral("20.00"));
    const QString largo = lineaImporte(QStringLiteral("ADMINISTRADOR GENERAL DE LA SUCURSAL"), QStringLiteral("99,999,999.99"));
    // At 40 columns the 32-column line passes unchanged. At 31, one space goes so that "20.00"
    // ends at the edge. The long label keeps on the first line as many words as fit before the
    // amount (13 + 7 spaces + 11 = 31); the rest wrap below, and the amount loses its thousands
    // commas. A 32-dash rule is cut to 31 only where it does not fit, and "-- --" is not a rule,
    // so it wraps normally.
    const Caso casos[] = {
        {"a payment line as written where it fits", efectivo, 40, {"EFECTIVO                   20.00"}},
        {"its amount at the narrow roll's edge", efectivo, 31, {"EFECTIVO                  20.00"}},
        {"a long method wraps beside its amount", largo, 31,
         {"ADMINISTRADOR       99999999.99", "GENERAL DE LA", "SUCURSAL"}},
        {"a rule wider than the roll is cut to it", QString(32, u'-'), 31, {QString(31, u'-')}},
        {"a rule that fits is kept", QString(32, u'-'), 40, {QString(32, u'-')}},
        {"any other text wraps", QStringLiteral("-- --"), 3, {"--", "--"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The appended "\r." checks that this handling stays on its own line: the next line must
        // come through as a plain ".".
        EXPECT_EQ(partePalabras(c.texto + QStringLiteral("\r."), c.ancho, false), c.esperado + QStringList{"."});
    }
    // The mark never reaches the printer.
    TextoRollo t(kColumnas80mm);
    t.parrafo(efectivo, true);
    // After the code-page selection, the output is the same 32 characters as the first case, with
    // no extra byte.
    EXPECT_EQ(t.bytes(), QByteArray("\x1B\x74\x02" "EFECTIVO                   20.00\n"));
}

TEST(TextoRollo, AWholeRowMovesItsFiguresBelowWhenTheyNeedTheRoomOfItsTexts)
{
    // The five cells, given as start column, width, text and alignment, span columns 0 to 31, the
    // full width of the 57 mm roll.
    auto fila = [](const QString &total, const QString &propina) {
        using Al = TextoRollo::Alineacion;
        return std::vector<TextoRollo::Celda>{{0, 5, QStringLiteral("12"), Al::Izquierda},
                                              {5, 8, QStringLiteral("MOSTRADR"), Al::Izquierda},
                                              {13, 3, QStringLiteral("1"), Al::Cifra},
                                              {16, 9, total, Al::Cifra},
                                              {25, 6, propina, Al::Cifra}};
    };
    TextoRollo t(kColumnas57mm);
    t.renglonEntero(fila(QStringLiteral("250.00"), QStringLiteral("25.00")));
    // renglonEntero leaves exactly the lines that acomoda computes for the same cells on a fresh
    // object.
    EXPECT_EQ(t.lineas(), TextoRollo(kColumnas57mm).acomoda(fila(QStringLiteral("250.00"), QStringLiteral("25.00"))));
    // Each cell is padded to its width, with figures right-aligned: "  1" in 3, "   250.00" in 9,
    // " 25.00" in 6.
    EXPECT_EQ(t.lineas(), QStringList{"12   MOSTRADR  1   250.00 25.00"});
    TextoRollo grande(kColumnas57mm);
    grande.renglonEntero(fila(QStringLiteral("1,234,567.89"), QStringLiteral("123,456.78")));
    // "1,234,567.89" needs 12 columns against 9, so all figures go to a second line. There they
    // lose their commas and are single-spaced against the right edge (9 + 1 + 1 + 10 + 1 + 9 =
    // 31). The texts keep the first line, with no trailing padding.
    EXPECT_EQ(grande.lineas(), (QStringList{"12   MOSTRADR", "         1 1234567.89 123456.78"}));
}
