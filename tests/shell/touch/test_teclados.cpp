/*
 * Tests the two touch keyboards, TfrmTecladoNum and TfrmTecladoAlfa, through their TfrmTeclado
 * base. It checks which physical and touch keys each one accepts, when Return and Escape close it,
 * masked echo, modal `pideTexto`, key layout, and fitting to the screen. Each case builds a
 * keyboard with `crea` and calls `preparaPeticion` before `show`. It then types through `teclea`
 * or taps through `tocaTecla`, and reads `texto()` and visibility.
 */
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/touch/Eventos.h"
#include "pos/shell/touch/Teclados.h"

#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

namespace vendaro {

namespace {

// Returns either keyboard as its base type, so one table can cover both by a flag.
std::unique_ptr<TfrmTeclado> crea(bool numerico)
{
    if (numerico)
        return std::make_unique<TfrmTecladoNum>();
    return std::make_unique<TfrmTecladoAlfa>();
}

// Taps the keyboard's own touch key with that caption.
void tocaTecla(TfrmTeclado &t, const QString &caption)
{
    // A null result means the layout has no key with that caption; the assertion names the
    // caption.
    TDsFancyButton *b = t.boton(caption);
    ASSERT_NE(b, nullptr) << caption.toStdString();
    eventos::toca(b);
}

// A physical key: its code and the text it types.
struct Tecla {
    int codigo;
    const char *texto;
};

void teclea(TfrmTeclado &t, const Tecla &k)
{
    // Builds the key event by hand so code and text can differ, e.g. `Key_A` typing "A" as with
    // Shift. It is delivered synchronously to the keyboard itself.
    QKeyEvent e(QEvent::KeyPress, k.codigo, Qt::NoModifier, QString::fromUtf8(k.texto));
    QCoreApplication::sendEvent(&t, &e);
}

} // namespace

// The numeric keypad takes digits, '-' and '.', and drops letters, space and '/'. The alphanumeric
// keyboard takes letters of either case, space, digits, '%', ',' and '/', but drops a physical
// 'ñ', '*', 'é' and F5. On both, Return on an empty display stays open unless empty is allowed,
// and Escape empties the display and closes.
TEST(Teclados, PhysicalKeysTable)
{
    const struct {
        bool numerico;
        bool permiteVacio;
        const char *antes;
        Tecla tecla;
        const char *despues;
        bool cierra;
    } tabla[] = {
        {true, false, "", {Qt::Key_5, "5"}, "5", false},
        {true, false, "1", {Qt::Key_Minus, "-"}, "1-", false},
        {true, false, "1", {Qt::Key_Period, "."}, "1.", false},
        {true, false, "1", {Qt::Key_A, "a"}, "1", false},
        {true, false, "1", {Qt::Key_Space, " "}, "1", false},
        {true, false, "1", {Qt::Key_Slash, "/"}, "1", false},
        {true, false, "12", {Qt::Key_Backspace, ""}, "1", false},
        {true, false, "1", {Qt::Key_Backspace, ""}, "", false},
        {true, false, "", {Qt::Key_Return, "\r"}, "", false},
        {true, false, "", {Qt::Key_Enter, "\r"}, "", false},
        {true, true, "", {Qt::Key_Return, "\r"}, "", true},
        {true, false, "7", {Qt::Key_Return, "\r"}, "7", true},
        {true, false, "12", {Qt::Key_Escape, "\x1b"}, "", true},
        {false, false, "", {Qt::Key_A, "a"}, "a", false},
        {false, false, "", {Qt::Key_A, "A"}, "A", false},
        {false, false, "", {Qt::Key_Ntilde, "ñ"}, "", false},
        {false, false, "", {Qt::Key_Ntilde, "Ñ"}, "", false},
        {false, false, "x", {Qt::Key_Space, " "}, "x ", false},
        {false, false, "", {Qt::Key_Percent, "%"}, "%", false},
        {false, false, "", {Qt::Key_Comma, ","}, ",", false},
        {false, false, "", {Qt::Key_Slash, "/"}, "/", false},
        {false, false, "", {Qt::Key_9, "9"}, "9", false},
        {false, false, "", {Qt::Key_Asterisk, "*"}, "", false},
        {false, false, "", {Qt::Key_Eacute, "é"}, "", false},
        {false, false, "", {Qt::Key_F5, ""}, "", false},
        {false, false, "ab", {Qt::Key_Backspace, ""}, "a", false},
        {false, false, "", {Qt::Key_Return, "\r"}, "", false},
        {false, true, "", {Qt::Key_Enter, "\r"}, "", true},
        {false, false, "Mesa", {Qt::Key_Escape, "\x1b"}, "", true},
    };
    for (const auto &c : tabla) {
        SCOPED_TRACE(QStringLiteral("%1 vacío=%2 \"%3\" + %4")
                         .arg(c.numerico ? "num" : "alfa")
                         .arg(c.permiteVacio)
                         .arg(QString::fromUtf8(c.antes))
                         .arg(c.tecla.codigo, 0, 16)
                         .toStdString());
        auto t = crea(c.numerico);
        t->preparaPeticion(false, QStringLiteral("Dato:"), c.permiteVacio);
        t->show();
        // The starting text is entered through `pulsaBoton`, one character at a time, before the
        // key under test.
        for (QChar ch : QString::fromUtf8(c.antes))
            t->pulsaBoton(QString(ch));
        teclea(*t, c.tecla);
        EXPECT_EQ(t->texto(), QString::fromUtf8(c.despues));
        EXPECT_EQ(t->isVisible(), !c.cierra);
    }
}

TEST(Teclados, TouchKeys)
{
    const struct {
        bool numerico;
        const char *teclas; // captions separated by '|'
        const char *despues;
        bool cierra;
    } tabla[] = {
        {true, "1|2|.|5", "12.5", false},
        {true, "0|0", "00", false},
        {true, "Intro", "", true},           // closes on an empty display
        {true, "4|2|Intro", "42", true},
        {true, "4|2|ESC", "", true},
        {true, "9|<-", "", false},           // one character: the display empties
        {true, "<-", "", false},
        {true, "9|8|7|<-", "98", false},
        {false, "Ñ", "Ñ", false},
        {false, "M|E|S|A| |1", "MESA 1", false},
        {false, "/|%|,|.|-", "/%,.-", false},
        {false, "A|<-", "", false},
        {false, "Intro", "", true},
        {false, "L|L|ESC", "", true},
    };
    for (const auto &c : tabla) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.numerico ? "num" : "alfa", QString::fromUtf8(c.teclas)).toStdString());
        auto t = crea(c.numerico);
        t->preparaPeticion(false, QStringLiteral("Dato:"), false);
        t->show();
        // Captions are split on '|'; a single space is the alphanumeric space bar. Unlike the
        // physical key, the touch key "Ñ" is accepted.
        for (const QString &k : QString::fromUtf8(c.teclas).split(QLatin1Char('|')))
            tocaTecla(*t, k);
        EXPECT_EQ(t->texto(), QString::fromUtf8(c.despues));
        EXPECT_EQ(t->isVisible(), !c.cierra);
    }
}

TEST(Teclados, MaskedEchoStillReturnsTheText)
{
    for (bool numerico : {true, false}) {
        auto t = crea(numerico);
        // A masked request mixes a physical '4' and a tapped '7'. `texto` returns both digits,
        // while the display shows two characters that are neither.
        t->preparaPeticion(true, QStringLiteral("Contraseña:"), false);
        t->show();
        teclea(*t, {Qt::Key_4, "4"});
        tocaTecla(*t, QStringLiteral("7"));
        EXPECT_EQ(t->texto(), QStringLiteral("47"));
        EXPECT_EQ(t->textoMostrado().size(), 2);
        EXPECT_FALSE(t->textoMostrado().contains(QLatin1Char('4')));
        EXPECT_FALSE(t->textoMostrado().contains(QLatin1Char('7')));

        // A new unmasked request without `show` reveals "47": the display keeps its content until
        // showing empties it.
        t->preparaPeticion(false, QStringLiteral("Mesa:"), false);
        EXPECT_EQ(t->textoMostrado(), QStringLiteral("47"));
    }
}

TEST(Teclados, ShowingEmptiesTheDisplayAndTheKeypadDropsItsPrompt)
{
    TfrmTecladoNum num;
    num.preparaPeticion(false, QStringLiteral("Cantidad:"), false);
    num.show();
    EXPECT_EQ(num.mensaje(), QStringLiteral("Cantidad:"));
    tocaTecla(num, QStringLiteral("3"));
    tocaTecla(num, QStringLiteral("Intro"));
    EXPECT_EQ(num.texto(), QStringLiteral("3"));
    // After Intro the keypad clears its prompt, while the alphanumeric keyboard keeps "Nombre:".
    // Showing again empties either display.
    EXPECT_TRUE(num.mensaje().isEmpty());
    num.show();
    EXPECT_TRUE(num.texto().isEmpty());

    TfrmTecladoAlfa alfa;
    alfa.preparaPeticion(false, QStringLiteral("Nombre:"), false);
    alfa.show();
    tocaTecla(alfa, QStringLiteral("X"));
    tocaTecla(alfa, QStringLiteral("Intro"));
    EXPECT_EQ(alfa.mensaje(), QStringLiteral("Nombre:"));
    alfa.show();
    EXPECT_TRUE(alfa.texto().isEmpty());
}

TEST(Teclados, PideTextoRunsModallyAndReturnsTheDisplay)
{
    TfrmTecladoNum num;
    // The timer fires inside `pideTexto`'s modal loop; Return then closes it with "15".
    QTimer::singleShot(0, &num, [&] {
        teclea(num, {Qt::Key_1, "1"});
        teclea(num, {Qt::Key_5, "5"});
        teclea(num, {Qt::Key_Return, "\r"});
    });
    EXPECT_EQ(num.pideTexto(false, QStringLiteral("Personas:"), false), QStringLiteral("15"));

    TfrmTecladoAlfa alfa;
    QTimer::singleShot(0, &alfa, [&] {
        teclea(alfa, {Qt::Key_B, "b"});
        tocaTecla(alfa, QStringLiteral("ESC"));
    });
    // ESC returns an empty string even though 'b' was typed and empty input is allowed.
    EXPECT_EQ(alfa.pideTexto(false, QStringLiteral("Buscar:"), true), QString());
}

namespace {

// Captions row by row, each row from left to right, as laid out on screen.
QList<QStringList> filas(TfrmTeclado &t)
{
    // Sorting by (y, x) and starting a new row at each new y groups keys by their top edge. A
    // two-row key such as "Intro" is listed only on its top row.
    QList<TDsFancyButton *> botones = t.botones();
    std::sort(botones.begin(), botones.end(), [](auto *a, auto *b) {
        return std::pair(a->y(), a->x()) < std::pair(b->y(), b->x());
    });
    QList<QStringList> resultado;
    int y = -1;
    for (auto *b : botones) {
        if (b->y() != y) {
            resultado.append(QStringList());
            y = b->y();
        }
        resultado.last().append(b->caption());
    }
    return resultado;
}

void compruebaGeometria(TfrmTeclado &t)
{
    t.grab(); // a first paint applies the buttons' size limit
    const auto botones = t.botones();
    for (auto *b : botones) {
        SCOPED_TRACE(b->caption().toStdString());
        // Every key stays within `TamanoMaximo` on both sides, inside the keyboard, and clear of
        // every other key; the overlap check compares each pair twice.
        EXPECT_LE(b->width(), TDsFancyButton::TamanoMaximo);
        EXPECT_LE(b->height(), TDsFancyButton::TamanoMaximo);
        EXPECT_GE(b->height(), 60); // large enough for a finger
        EXPECT_TRUE(t.rect().contains(b->geometry()));
        for (auto *otro : botones) {
            if (otro != b) {
                EXPECT_FALSE(b->geometry().intersects(otro->geometry())) << otro->caption().toStdString();
            }
        }
    }
}

} // namespace

TEST(Teclados, NumericLayout)
{
    TfrmTecladoNum t;
    compruebaGeometria(t);
    const QList<QStringList> esperado = {
        {"1", "2", "3", "ESC"},
        {"4", "5", "6", "<-"},
        {"7", "8", "9", "Intro"},
        {"0", "."},
    };
    EXPECT_EQ(filas(t), esperado);
    // "Intro" is two rows high, "0" two columns wide.
    EXPECT_GT(t.boton("Intro")->geometry().bottom(), t.boton(".")->geometry().top());
    EXPECT_GT(t.boton("0")->geometry().right(), t.boton("8")->geometry().left());
}

TEST(Teclados, AlphanumericLayout)
{
    TfrmTecladoAlfa t;
    compruebaGeometria(t);
    const QList<QStringList> esperado = {
        {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "<-", "ESC"},
        {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "/", "%"},
        {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Ñ", "Intro"},
        {"Z", "X", "C", "V", "B", "N", "M", ",", ".", "-"},
        {" "},
    };
    EXPECT_EQ(filas(t), esperado);
}

// On a screen too small for it (800 × 600) the keyboard shrinks as a whole:
// it fits the screen and keeps its layout, with keys still large enough for
// a finger; where it fits it keeps its full size. Showing it fits it to its
// own (offscreen, 800 × 600) screen.
TEST(Teclados, FitTheScreen)
{
    for (bool numerico : {true, false}) {
        // 800 × 600 is too small and forces the keyboard to shrink; at 1024 × 768 it keeps its
        // full size, with key "1" at 70 × 70.
        for (const QRect disponible : {QRect(0, 0, 800, 600), QRect(0, 0, 1024, 768)}) {
            SCOPED_TRACE(testing::Message() << (numerico ? "num " : "alfa ") << disponible.width());
            auto t = crea(numerico);
            // The layout is captured before `acomoda` so the shrunken keyboard can be checked for
            // the same rows.
            const QList<QStringList> antes = filas(*t);
            t->acomoda(disponible);
            EXPECT_LE(t->width(), disponible.width());
            EXPECT_LE(t->height(), disponible.height());
            EXPECT_EQ(filas(*t), antes);
            compruebaGeometria(*t);
            if (disponible.width() == 1024) {
                EXPECT_EQ(t->boton(QStringLiteral("1"))->size(), QSize(70, 70));
            }
        }
        auto t = crea(numerico);
        // Plain `show`, without `acomoda`, must also keep the keyboard within its own screen's
        // available area.
        t->show();
        ASSERT_TRUE(t->screen());
        EXPECT_TRUE(t->screen()->availableGeometry().contains(t->geometry()));
    }
}

} // namespace vendaro
