/*
 * Exercises TDsFancyButton through its public properties, pointer and key events, and rendered
 * pixels. Setters on the effects and glyph objects are checked for clamping and for emitting
 * changed once per actual change. Pointer events from Eventos.h drive the press, hover, leave and
 * disabled states. pinta renders the button over Fondo, so frame rings, the pressed look, glyph
 * strips and caption placement can be compared pixel by pixel with colours worked out from the
 * face and frame colours. Two tests also show a real window: one to see the shrink on screen, and
 * one for the Alt accelerator.
 */
#include "pos/shell/touch/ColoresSistema.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/touch/Eventos.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace vendaro {

using namespace eventos;

namespace {

// Fondo is a colour no test gives the button, so seeing it in a rendering means the button left
// that pixel unpainted.
const QColor Fondo(1, 2, 3); // what lies behind the button in a rendering

QImage pinta(QWidget &w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Fondo);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

QColor px(const QImage &img, int x, int y) { return img.pixelColor(x, y); }

std::string nombre(const QColor &c)
{
    return QStringLiteral("(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()).toStdString();
}

// Comparing colours as "(r,g,b)" strings makes a failure print both colours in readable form.
#define EXPECT_COLOR(actual, esperado) EXPECT_EQ(nombre(actual), nombre(esperado))

} // namespace

TEST(FancyButton, DefaultsAtCreation)
{
    TDsFancyButton b;
    EXPECT_EQ(b.size(), QSize(97, 25));
    EXPECT_TRUE(b.isEnabled());
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoArriba);
    EXPECT_FALSE(b.isPressed());
    const TDsEffect *e = b.fancyEffects();
    EXPECT_COLOR(e->faceColor(), colores::caraBoton());
    EXPECT_COLOR(e->frameColor(), QColor(128, 128, 128));
    EXPECT_EQ(e->frameStyle(), TFrameStyle::fmGradient);
    EXPECT_EQ(e->frameWidth(), 4);
    EXPECT_COLOR(e->hoverColor(), QColor(0, 0, 255));
    EXPECT_EQ(e->shape(), TBtnShape::btnRectangle);
    EXPECT_EQ(e->cornerRadius(), 6);
    EXPECT_EQ(e->textStyle(), TTextStyle::txLowered);
    const TDsGlyph *g = b.glyphs();
    EXPECT_TRUE(g->glyph().isNull());
    EXPECT_EQ(g->layout(), TBmpLayout::lyLeft);
    EXPECT_EQ(g->number(), 1);
    EXPECT_EQ(g->distance(), 0);
}

TEST(FancyButton, SettersClampAndNotify)
{
    struct Caso {
        const char *propiedad;
        int valor;
        int leido;
        bool notifica;
    };
    using Pon = std::function<void(TDsFancyButton &, int)>;
    using Lee = std::function<int(TDsFancyButton &)>;
    const Pon ancho = [](TDsFancyButton &b, int v) { b.fancyEffects()->setFrameWidth(v); };
    const Lee leeAncho = [](TDsFancyButton &b) { return b.fancyEffects()->frameWidth(); };
    const Pon radio = [](TDsFancyButton &b, int v) { b.fancyEffects()->setCornerRadius(v); };
    const Lee leeRadio = [](TDsFancyButton &b) { return b.fancyEffects()->cornerRadius(); };
    const Pon numero = [](TDsFancyButton &b, int v) { b.glyphs()->setNumber(quint8(v)); };
    const Lee leeNumero = [](TDsFancyButton &b) { return b.glyphs()->number(); };
    const Pon distancia = [](TDsFancyButton &b, int v) { b.glyphs()->setDistance(v); };
    const Lee leeDistancia = [](TDsFancyButton &b) { return b.glyphs()->distance(); };

    // Each row gives the value set, the value read back, and whether one changed signal is
    // expected. The rows show FrameWidth kept within 3 to 14, CornerRadius within 0 to 145, Number
    // within 1 to 4, and Distance at no less than 0. Setting the current default emits nothing.
    const struct {
        Caso caso;
        Pon pon;
        Lee lee;
    } tabla[] = {
        {{"FrameWidth", 1, 3, true}, ancho, leeAncho},
        {{"FrameWidth", 20, 14, true}, ancho, leeAncho},
        {{"FrameWidth", 3, 3, true}, ancho, leeAncho},
        {{"FrameWidth", 14, 14, true}, ancho, leeAncho},
        {{"FrameWidth", 4, 4, false}, ancho, leeAncho},          // the default: no change
        {{"CornerRadius", -5, 0, true}, radio, leeRadio},
        {{"CornerRadius", 300, 145, true}, radio, leeRadio},
        {{"CornerRadius", 145, 145, true}, radio, leeRadio},
        {{"CornerRadius", 0, 0, true}, radio, leeRadio},
        {{"CornerRadius", 6, 6, false}, radio, leeRadio},
        {{"Number", 0, 1, true}, numero, leeNumero},
        {{"Number", 9, 4, true}, numero, leeNumero},
        {{"Number", 4, 4, true}, numero, leeNumero},
        {{"Number", 1, 1, false}, numero, leeNumero},
        {{"Distance", -3, 0, true}, distancia, leeDistancia},
        {{"Distance", 1, 1, true}, distancia, leeDistancia},
        {{"Distance", 25, 25, true}, distancia, leeDistancia},
        {{"Distance", 0, 0, false}, distancia, leeDistancia},
    };
    for (const auto &fila : tabla) {
        SCOPED_TRACE(std::string(fila.caso.propiedad) + " = " + std::to_string(fila.caso.valor));
        TDsFancyButton b;
        QSignalSpy efectos(b.fancyEffects(), &TDsEffect::changed);
        QSignalSpy imagenes(b.glyphs(), &TDsGlyph::changed);
        fila.pon(b, fila.caso.valor);
        EXPECT_EQ(fila.lee(b), fila.caso.leido);
        // A fresh button per row means only this row's single setter call can be counted, on
        // either the effects or the glyph object.
        EXPECT_EQ(efectos.count() + imagenes.count(), fila.caso.notifica ? 1 : 0);
    }
}

TEST(FancyButton, GlyphIsCopiedAndAlwaysNotifies)
{
    TDsFancyButton b;
    QSignalSpy spy(b.glyphs(), &TDsGlyph::changed);
    QImage original(8, 8, QImage::Format_RGB32);
    original.fill(Qt::red);
    // Setting the same image twice still emits twice, unlike the number setters above.
    b.glyphs()->setGlyph(original);
    b.glyphs()->setGlyph(original);
    EXPECT_EQ(spy.count(), 2);
    // Repainting the caller's image after setting it leaves the button's glyph red, so the button
    // holds its own copy.
    original.fill(Qt::green);
    EXPECT_EQ(b.glyphs()->glyph().pixelColor(0, 0), QColor(Qt::red));
}

TEST(FancyButton, ShrinksToTheMaximumAfterItsFirstPaint)
{
    // After the first paint, any side over 145 is cut to 145 and smaller sides stay as they are.
    // For example, 300 × 70 becomes 145 × 70.
    const struct { QSize antes, despues; } tabla[] = {
        {{200, 160}, {145, 145}},
        {{300, 70}, {145, 70}},
        {{70, 145}, {70, 145}},
        {{100, 30}, {100, 30}},
    };
    for (const auto &c : tabla) {
        TDsFancyButton b(QStringLiteral("Espacio"));
        b.resize(c.antes);
        EXPECT_EQ(b.size(), c.antes);
        pinta(b);
        EXPECT_EQ(b.size(), c.despues);
    }

    // The same on a window on screen.
    QWidget ventana;
    ventana.resize(400, 300);
    auto *b = new TDsFancyButton(QStringLiteral("Intro"), &ventana);
    b->setGeometry(10, 10, 70, 220);
    ventana.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ventana));
    // The paint on screen happens in the event loop after show, so the shrink is polled for up to
    // 2000 ms.
    EXPECT_TRUE(QTest::qWaitFor([b] { return b->height() <= 145; }, 2000));
    EXPECT_EQ(b->size(), QSize(70, 145));
}

TEST(FancyButton, CornerOutsideTheShapeIsNotAPress)
{
    // On a 100 × 60 button with radius 20, (2, 2) and (97, 57) fall in the cut-off corners. The
    // capsule and the oval round their ends without a radius, so (3, 3) and (5, 55) also fall
    // outside.
    const struct { TBtnShape forma; int radio; QPoint esquina; } tabla[] = {
        {TBtnShape::btnRectangle, 20, {2, 2}},
        {TBtnShape::btnRectangle, 20, {97, 57}},
        {TBtnShape::btnCapsule, 0, {3, 3}},
        {TBtnShape::btnOval, 0, {5, 55}},
    };
    for (const auto &c : tabla) {
        SCOPED_TRACE(int(c.forma));
        TDsFancyButton b;
        b.resize(100, 60);
        b.fancyEffects()->setShape(c.forma);
        b.fancyEffects()->setCornerRadius(c.radio);
        b.fancyEffects()->setFrameColor(QColor(30, 30, 30));
        b.fancyEffects()->setFaceColor(QColor(0, 100, 200));
        QSignalSpy clicks(&b, &TDsFancyButton::clicked);
        const QImage reposo = pinta(b);

        EXPECT_FALSE(b.insideShape(c.esquina));
        presiona(&b, c.esquina);
        EXPECT_FALSE(b.isPressed());
        EXPECT_NE(b.imageState(), TDsFancyButton::EstadoPresionado);
        // Comparing the whole image shows that a refused press changes nothing drawn.
        EXPECT_EQ(pinta(b), reposo); // no pressed look
        suelta(&b, c.esquina);
        EXPECT_EQ(clicks.count(), 0);

        // The middle of the same button is a press.
        presiona(&b, {50, 30});
        EXPECT_TRUE(b.isPressed());
        EXPECT_NE(pinta(b), reposo);
        suelta(&b, {50, 30});
        EXPECT_EQ(clicks.count(), 1);
    }
}

TEST(FancyButton, OneClickPerPress)
{
    TDsFancyButton b(QStringLiteral("Aceptar"));
    b.resize(120, 60);
    QSignalSpy clicks(&b, &TDsFancyButton::clicked);

    // A move first puts the pointer over the button, then a tap at the same point gives one click
    // and leaves the button unpressed.
    mueve(&b, {60, 30});
    toca(&b, {60, 30});
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(b.isPressed());

    // A tap with no move before it (a touch screen) counts as well, once.
    TDsFancyButton t(QStringLiteral("Aceptar"));
    t.resize(120, 60);
    QSignalSpy clicksT(&t, &TDsFancyButton::clicked);
    toca(&t, {60, 30});
    EXPECT_EQ(clicksT.count(), 1);

    // The right button neither presses nor clicks.
    presiona(&b, {60, 30}, Qt::RightButton);
    EXPECT_FALSE(b.isPressed());
    suelta(&b, {60, 30}, Qt::RightButton);
    EXPECT_EQ(clicks.count(), 1);

    // A release with no press before it in the shape does not click.
    mueve(&b, {1, 1});
    suelta(&b, {60, 30});
    EXPECT_EQ(clicks.count(), 1);
}

TEST(FancyButton, AcceleratorClicksOnceAndOnlyWhenEnabled)
{
    QWidget ventana;
    ventana.resize(300, 100);
    // The & in the caption makes Alt+A its accelerator.
    auto *b = new TDsFancyButton(QStringLiteral("&Aceptar"), &ventana);
    b->setGeometry(10, 10, 140, 60);
    QSignalSpy clicks(b, &TDsFancyButton::clicked);
    ventana.show();
    ventana.activateWindow();
    // The key events below only reach the button's shortcut once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));

    QTest::keyClick(&ventana, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
    b->setEnabled(false);
    QTest::keyClick(&ventana, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(clicks.count(), 1);
}

TEST(FancyButton, PointerStates)
{
    TDsFancyButton b;
    b.resize(100, 60);
    b.fancyEffects()->setCornerRadius(20);

    mueve(&b, {50, 30});
    EXPECT_TRUE(b.pointerInside());
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoEncima);
    EXPECT_EQ(b.captionColor(), b.fancyEffects()->hoverColor());

    mueve(&b, {1, 1}); // inside the rectangle, outside the shape
    EXPECT_FALSE(b.pointerInside());
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoArriba);

    presiona(&b, {50, 30});
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoPresionado);
    EXPECT_EQ(b.captionColor(), b.fontColor()); // no hover colour while pressed
    mueve(&b, {1, 1});                          // moves are ignored while pressed
    EXPECT_TRUE(b.isPressed());
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoPresionado);

    // Leaving clears both the press and the pointer flag, even in the middle of a press.
    QEvent sale(QEvent::Leave);
    QCoreApplication::sendEvent(&b, &sale);
    EXPECT_FALSE(b.isPressed());
    EXPECT_FALSE(b.pointerInside());
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoArriba);

    // Disabled wins over leave. Enabling again returns the button to the up state.
    b.setEnabled(false);
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoInactivo);
    QCoreApplication::sendEvent(&b, &sale);
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoInactivo);
    b.setEnabled(true);
    EXPECT_EQ(b.imageState(), TDsFancyButton::EstadoArriba);
}

namespace {

// Strip of n images 10 × 10, image i filled with colorImagen(i); the strip's
// bottom-left pixel is magenta, the colour left out when drawn.
QColor colorImagen(int i)
{
    const QColor c[] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0)};
    return c[i];
}

QImage tira(int n)
{
    QImage img(10 * n, 10, QImage::Format_RGB32);
    for (int i = 0; i < n; ++i)
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x)
                img.setPixelColor(i * 10 + x, y, colorImagen(i));
    // Pixel (0, 9) belongs to image 0, so only image 0 shows the left-out pixel. The transparent
    // colour checked below is this magenta.
    img.setPixelColor(0, 9, QColor(255, 0, 255));
    return img;
}

} // namespace

TEST(FancyButton, ImageShownByState)
{
    // Image states reached through the button's own rules: up, disabled,
    // pressed, pointer over.
    const std::function<void(TDsFancyButton &)> aEstado[] = {
        [](TDsFancyButton &) {},
        [](TDsFancyButton &b) { b.setEnabled(false); },
        [](TDsFancyButton &b) { presiona(&b, {40, 30}); },
        [](TDsFancyButton &b) { mueve(&b, {40, 30}); },
    };
    // Each row gives the number of images in the strip and the image index expected for up,
    // disabled, pressed and over. With 2 images only disabled takes the second one, and with 1
    // image all four states share image 0.
    const struct { int imagenes; int indice[4]; } tabla[] = {
        {1, {0, 0, 0, 0}},
        {4, {0, 1, 2, 3}},
        {2, {0, 1, 0, 0}},
    };
    for (const auto &c : tabla) {
        for (int estado = 0; estado < 4; ++estado) {
            SCOPED_TRACE(QStringLiteral("%1 imágenes, estado %2").arg(c.imagenes).arg(estado + 1).toStdString());
            TDsFancyButton b;
            b.resize(80, 60);
            b.fancyEffects()->setFrameStyle(TFrameStyle::fmNone);
            b.glyphs()->setLayout(TBmpLayout::lyCenter);
            b.glyphs()->setGlyph(tira(c.imagenes));
            b.glyphs()->setNumber(quint8(c.imagenes));
            aEstado[estado](b);
            // Image states are numbered from 1 for up, hence estado + 1.
            EXPECT_EQ(b.imageState(), estado + 1);

            const QImage img = pinta(b);
            const int esperado = c.indice[estado];
            EXPECT_EQ(b.lastImageIndex(), esperado);
            EXPECT_EQ(b.pictureWidth(), 10);
            // (80 − 10) / 2 = 35 and (60 − 10) / 2 = 25 centre the 10 × 10 picture. While pressed,
            // the sampled point moves one pixel right and down, on both sides of the check.
            const QPoint pos = b.picturePos() + (b.isPressed() ? QPoint(1, 1) : QPoint());
            EXPECT_EQ(pos, QPoint(35, 25) + (b.isPressed() ? QPoint(1, 1) : QPoint()));
            EXPECT_COLOR(px(img, pos.x() + 5, pos.y() + 5), colorImagen(esperado));
            EXPECT_COLOR(b.transparentColor(), QColor(255, 0, 255));
            if (esperado == 0) { // the strip's bottom-left pixel is left out
                EXPECT_COLOR(px(img, pos.x(), pos.y() + 9), Fondo);
            }
        }
    }
}

TEST(FancyButton, DisabledCaptionUsesTheShadowColourNeverTheHover)
{
    // Counts exact matches. With antialiasing off the caption's pixels are exactly its colour, and
    // the yellow face and frame keep all other pixels apart from the colours counted.
    auto cuenta = [](const QImage &img, const QColor &c) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += img.pixelColor(x, y) == c;
        return n;
    };
    TDsFancyButton b(QStringLiteral("MMMM"));
    b.resize(140, 60);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(28);
    f.setBold(true);
    f.setStyleStrategy(QFont::NoAntialias);
    b.setFont(f);
    const QColor amarillo(255, 255, 0);
    b.fancyEffects()->setFaceColor(amarillo);
    b.fancyEffects()->setFrameColor(amarillo);
    b.fancyEffects()->setTextStyle(TTextStyle::txNone);
    b.fancyEffects()->setHoverColor(QColor(0, 0, 255));
    b.setFontColor(QColor(200, 0, 0));

    mueve(&b, {70, 30});
    QImage img = pinta(b);
    // Hovering paints the caption in the hover colour, so the red font colour must not appear at
    // all.
    EXPECT_GT(cuenta(img, QColor(0, 0, 255)), 20);
    EXPECT_EQ(cuenta(img, QColor(200, 0, 0)), 0);

    b.setEnabled(false);
    mueve(&b, {70, 30}); // not delivered to a disabled widget by Qt; sent anyway
    EXPECT_EQ(b.captionColor(), colores::sombraBoton());
    img = pinta(b);
    EXPECT_GT(cuenta(img, colores::sombraBoton()), 20);
    EXPECT_EQ(cuenta(img, QColor(0, 0, 255)), 0);
    EXPECT_EQ(cuenta(img, QColor(200, 0, 0)), 0);

    // With a shadowed text style, the disabled caption takes the face colour instead of the
    // shadow.
    b.fancyEffects()->setTextStyle(TTextStyle::txShadowed);
    EXPECT_EQ(b.captionColor(), colores::caraBoton());
}

TEST(FancyButton, GradientFrameRings)
{
    // Frame 5 rings wide from (30, 30, 30) to the face (0, 100, 200):
    // ring a takes t = √(25 − (5 − a)²) ÷ 5 of the way, rounded half to even.
    const QColor anillos[] = {
        {30, 30, 30},   // a = 0, t = 0: the frame colour
        {12, 72, 132},  // a = 1, t = 0.6
        {6, 86, 166},   // a = 2, t = 0.8
        {3, 94, 186},   // a = 3, t = 0.9165
        {1, 99, 197},   // a = 4, t = 0.9798: fills the whole inside
    };
    TDsFancyButton b;
    b.resize(100, 50);
    b.fancyEffects()->setFrameWidth(5);
    // Radius 0 makes each ring a full rectangle, so the samples at x 50 and y 25 each hit exactly
    // one ring.
    b.fancyEffects()->setCornerRadius(0);
    b.fancyEffects()->setFaceColor(QColor(0, 100, 200));
    b.fancyEffects()->setFrameColor(QColor(30, 30, 30));
    const QImage img = pinta(b);
    for (int a = 0; a < 5; ++a) {
        SCOPED_TRACE(a);
        EXPECT_COLOR(px(img, 50, a), anillos[a]);
        EXPECT_COLOR(px(img, a, 25), anillos[a]);
        EXPECT_COLOR(px(img, 99 - a, 25), anillos[a]);
        EXPECT_COLOR(px(img, 50, 49 - a), anillos[a]);
    }
    EXPECT_COLOR(px(img, 50, 25), anillos[4]);
    EXPECT_COLOR(px(img, 0, 0), anillos[0]);

    // A rounded frame leaves the corner of the rectangle untouched.
    b.fancyEffects()->setCornerRadius(10);
    const QImage redondo = pinta(b);
    // With radius 10, the rectangle's corner is left at Fondo while the edge midpoint and the
    // inside keep their rings.
    EXPECT_COLOR(px(redondo, 0, 0), Fondo);
    EXPECT_COLOR(px(redondo, 50, 0), anillos[0]);
    EXPECT_COLOR(px(redondo, 50, 25), anillos[4]);
}

TEST(FancyButton, PressedLook)
{
    // Face (0, 100, 200), frame (30, 30, 30): the 40 % mix is (12, 72, 132);
    // the 15 % mix is (4.5, 89.5, 174.5) rounded half to even: (4, 90, 174).
    TDsFancyButton b;
    b.resize(100, 50);
    b.fancyEffects()->setCornerRadius(0);
    b.fancyEffects()->setFaceColor(QColor(0, 100, 200));
    b.fancyEffects()->setFrameColor(QColor(30, 30, 30));
    presiona(&b, {50, 25});
    ASSERT_TRUE(b.isPressed());
    const QImage img = pinta(b);
    const QColor mezcla40(12, 72, 132), mezcla15(4, 90, 174);
    // Reading inward from the left edge: column 0 stays background, column 1 is black, column 2
    // the 40 % mix, and from column 3 the 15 % mix fills the face. Column 99 and row 49 take the
    // light colour, and (99, 2) stays background.
    EXPECT_COLOR(px(img, 0, 25), Fondo);
    EXPECT_COLOR(px(img, 1, 25), Qt::black);
    EXPECT_COLOR(px(img, 50, 1), Qt::black);
    EXPECT_COLOR(px(img, 2, 25), mezcla40);
    EXPECT_COLOR(px(img, 50, 2), mezcla40);
    EXPECT_COLOR(px(img, 3, 25), mezcla15);
    EXPECT_COLOR(px(img, 50, 25), mezcla15);
    EXPECT_COLOR(px(img, 98, 25), mezcla15);
    EXPECT_COLOR(px(img, 99, 25), colores::luzBoton());
    EXPECT_COLOR(px(img, 50, 49), colores::luzBoton());
    EXPECT_COLOR(px(img, 99, 2), Fondo);

    // Released, the gradient frame is back.
    suelta(&b, {50, 25});
    // The frame is back to its default width of 4. Ring 1 takes t = √(16 − 9) ÷ 4 ≈ 0.661 of the
    // way: red 30 − 30 × 0.661 ≈ 10, green 30 + 70 × 0.661 ≈ 76, blue 30 + 170 × 0.661 ≈ 142.
    EXPECT_COLOR(px(pinta(b), 1, 25), QColor(10, 76, 142)); // ring 1 of 4
}

TEST(FancyButton, FrameStyleNoneDrawsNoFrame)
{
    TDsFancyButton b;
    b.resize(100, 50);
    b.fancyEffects()->setFrameStyle(TFrameStyle::fmNone);
    const QImage img = pinta(b);
    // fmNone leaves even the face undrawn: the edge and the centre both show Fondo, and so does
    // column 1 while pressed.
    EXPECT_COLOR(px(img, 0, 25), Fondo);
    EXPECT_COLOR(px(img, 50, 25), Fondo);
    presiona(&b, {50, 25});
    EXPECT_COLOR(px(pinta(b), 1, 25), Fondo);
}

TEST(FancyButton, CaptionAndPictureLayouts)
{
    // Button 145 × 100, picture 20 × 10, distance 4; caption size from the font.
    const int W = 145, H = 100, w = 20, h = 10, d = 4;
    QImage imagen(w, h, QImage::Format_RGB32);
    imagen.fill(Qt::red);
    for (TBmpLayout ly : {TBmpLayout::lyLeft, TBmpLayout::lyTop, TBmpLayout::lyRight,
                          TBmpLayout::lyBottom, TBmpLayout::lyCenter}) {
        SCOPED_TRACE(int(ly));
        TDsFancyButton b(QStringLiteral("Mover"));
        b.resize(W, H);
        b.glyphs()->setGlyph(imagen);
        b.glyphs()->setDistance(d);
        b.glyphs()->setLayout(ly);
        pinta(b);
        const QSize t = QFontMetrics(b.font()).size(Qt::TextSingleLine, b.caption());
        const int tw = t.width(), th = t.height();
        // juntos is the left margin when picture, gap and caption are centred together. For a
        // caption 41 wide it is (145 − 65) / 2 = 40, putting the picture at 40 and the caption at
        // 40 + 20 + 4 = 64.
        const int juntos = (W - (w + d + tw)) / 2;
        QPoint imagenEsperada, textoEsperado;
        switch (ly) {
        case TBmpLayout::lyLeft:
            imagenEsperada = {juntos, (H - h) / 2};
            textoEsperado = {d + juntos + w, (H - th) / 2};
            break;
        case TBmpLayout::lyTop:
            imagenEsperada = {(W - w) / 2, (H - (h + d + th)) / 2};
            textoEsperado = {(W - tw) / 2, d + h + (H - (h + d + th)) / 2};
            break;
        case TBmpLayout::lyRight:
            imagenEsperada = {W - juntos - w, (H - h) / 2};
            // lyRight mirrors lyLeft: the picture ends juntos from the right edge, and the caption
            // ends d before the picture.
            textoEsperado = {W - juntos - w - tw - d, (H - th) / 2};
            break;
        case TBmpLayout::lyBottom: {
            // abajo is the margin below the group of picture, gap and caption when they are
            // centred vertically. The picture sits at the bottom and the caption above it.
            const int abajo = (H - h - d - th) / 2;
            imagenEsperada = {(W - w) / 2, H - h - abajo};
            textoEsperado = {(W - tw) / 2, H - h - abajo - d - th};
            break;
        }
        case TBmpLayout::lyCenter:
            imagenEsperada = {(W - w) / 2, (H - h) / 2};
            textoEsperado = {(W - tw) / 2, (H - th) / 2};
            break;
        }
        EXPECT_EQ(b.picturePos(), imagenEsperada);
        EXPECT_EQ(b.captionPos(), textoEsperado);
    }
}

} // namespace vendaro
