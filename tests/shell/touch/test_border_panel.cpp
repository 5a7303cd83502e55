/*
 * Checks TBorderPanel from outside: its default properties, a version that ignores writes, the
 * border and sunken edge it draws as the pointer enters and leaves, and a title strip that shows,
 * hides and copies new title settings. Each test renders the panel with pinta onto a
 * magenta-filled image and reads single pixels. Enter and leave events are sent straight to the
 * widget with entra and sale, so no window has to be shown.
 */
#include "pos/shell/touch/BorderPanel.h"
#include "pos/shell/touch/ColoresSistema.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QImage>
#include <gtest/gtest.h>

namespace vendaro {

namespace {

// The magenta fill shows through wherever the panel leaves a pixel unpainted.
QImage pinta(QWidget &w)
{
    QImage img(w.size(), QImage::Format_RGB32);
    img.fill(Qt::magenta);
    w.render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

void entra(QWidget &w)
{
    // The enter position (5, 5) lies inside the panel. Only the arrival of the event matters for
    // the sunken edge.
    QEnterEvent e(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&w, &e);
}

void sale(QWidget &w)
{
    QEvent e(QEvent::Leave);
    QCoreApplication::sendEvent(&w, &e);
}

} // namespace

TEST(BorderPanel, Defaults)
{
    TBorderPanel p;
    EXPECT_FALSE(p.activate());
    EXPECT_TRUE(p.flat());
    EXPECT_TRUE(p.showBorder());
    EXPECT_FALSE(p.showTitle());
    EXPECT_EQ(p.borderColor(), colores::sombraBoton());
    EXPECT_EQ(p.caption(), QStringLiteral(" "));
    EXPECT_EQ(p.borderWidth(), 2);
    EXPECT_TRUE(p.title()->caption().isEmpty());
    EXPECT_EQ(p.title()->bgColor(), QColor(0, 128, 0));
    EXPECT_EQ(p.title()->textColor(), QColor(Qt::white));
    // The default height is tied to the title height: titleHeight() − 1 + 49, so a title 20 high
    // would give 68.
    EXPECT_EQ(p.height(), p.titleHeight() - 1 + 49);
}

TEST(BorderPanel, VersionIsFixed)
{
    TBorderPanel p;
    EXPECT_EQ(p.version(), QStringLiteral("0.0"));
    // setVersion is accepted, but the value read back stays "0.0".
    p.setVersion(QStringLiteral("2.7"));
    EXPECT_EQ(p.version(), QStringLiteral("0.0"));
}

TEST(BorderPanel, SunkenEdgeOnlyWithActivate)
{
    const QColor borde(0, 0, 200), fondo(220, 220, 220);
    for (bool activa : {false, true}) {
        SCOPED_TRACE(activa);
        TBorderPanel p;
        p.resize(120, 80);
        p.setColor(fondo);
        p.setBorderColor(borde);
        p.setActivate(activa);

        QImage img = pinta(p);
        // On the 120 × 80 panel, the corners (0, 0) and (119, 79) lie on the outer ring, which
        // shows the border colour in both cases before the pointer enters.
        EXPECT_EQ(img.pixelColor(0, 0), borde);
        EXPECT_EQ(img.pixelColor(119, 79), borde);
        EXPECT_EQ(img.pixelColor(1, 40), fondo); // second ring erased to the panel colour

        entra(p);
        img = pinta(p);
        if (activa) {
            // With activate on, entering draws a sunken edge: shadow on the left, light on the
            // right and bottom, and the face colour on the second ring.
            EXPECT_EQ(img.pixelColor(0, 40), colores::sombraBoton());
            EXPECT_EQ(img.pixelColor(119, 40), colores::luzBoton());
            EXPECT_EQ(img.pixelColor(60, 79), colores::luzBoton());
            EXPECT_EQ(img.pixelColor(1, 40), colores::caraBoton());
        } else {
            EXPECT_FALSE(p.showsSunkenEdge());
            EXPECT_EQ(img.pixelColor(0, 40), borde);
            EXPECT_EQ(img.pixelColor(119, 40), borde);
        }
        sale(p);
        // Leaving restores the border colour on the left edge in both cases.
        EXPECT_EQ(pinta(p).pixelColor(0, 40), borde);
    }
}

TEST(BorderPanel, NoBorderPaintsThePanelColour)
{
    TBorderPanel p;
    p.resize(100, 60);
    p.setColor(QColor(10, 20, 30));
    p.setShowBorder(false);
    const QImage img = pinta(p);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(img.pixelColor(1, 30), QColor(10, 20, 30));
}

TEST(BorderPanel, TitleStripComesBack)
{
    TBorderPanel p;
    p.resize(200, 100);
    p.title()->setCaption(QStringLiteral("Productos"));
    p.title()->setBGColor(QColor(0, 0, 128));
    EXPECT_TRUE(p.titleStrip()->isHidden());

    p.setShowTitle(true);
    EXPECT_FALSE(p.titleStrip()->isHidden());
    EXPECT_EQ(p.titleStrip()->height(), p.titleHeight());
    // With the default border width of 2, the pixel (4, 4) lies inside the border on the title
    // strip, so it shows the title's background colour.
    EXPECT_EQ(pinta(p).pixelColor(p.borderWidth() + 2, p.borderWidth() + 2), QColor(0, 0, 128));

    p.setShowTitle(false);
    EXPECT_TRUE(p.titleStrip()->isHidden());
    // A hidden strip also has height 0, so it takes no room inside the panel.
    EXPECT_EQ(p.titleStrip()->height(), 0);

    p.setShowTitle(true);
    EXPECT_FALSE(p.titleStrip()->isHidden());
    EXPECT_EQ(p.titleStrip()->height(), p.titleHeight());

    // New settings are copied into the panel's own title.
    TTitle otro;
    otro.setBGColor(QColor(128, 0, 0));
    p.setTitle(otro);
    EXPECT_EQ(p.title()->bgColor(), QColor(128, 0, 0));
    EXPECT_EQ(pinta(p).pixelColor(p.borderWidth() + 2, p.borderWidth() + 2), QColor(128, 0, 0));
}

} // namespace vendaro
