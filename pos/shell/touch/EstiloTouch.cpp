/*
 * Applies the two house looks to a TDsFancyButton: a shared base of rectangle shape, white hover
 * and caption, one glyph and bold Arial, then the face, frame and corners of each look. Each look
 * sets its values between beginLoad and endLoad.
 */
#include "pos/shell/touch/EstiloTouch.h"

#include "pos/shell/touch/DsFancyButton.h"

#include <QFont>

namespace vendaro {

namespace estilo {

namespace {
// pixeles is the caption's pixel size: 24 for dialog buttons and 26 for keyboard keys.
void comun(TDsFancyButton *b, int pixeles)
{
    auto *e = b->fancyEffects();
    e->setShape(TBtnShape::btnRectangle);
    e->setTextStyle(TTextStyle::txNone);
    e->setHoverColor(Qt::white);
    b->glyphs()->setNumber(1);
    b->setFontColor(Qt::white);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles);
    f.setBold(true);
    b->setFont(f);
}
} // namespace

void botonDialogo(TDsFancyButton *b)
{
    b->beginLoad();
    comun(b, 24);
    auto *e = b->fancyEffects();
    e->setFaceColor(QColor(255, 0, 0));
    e->setFrameColor(QColor(128, 0, 0));
    e->setFrameWidth(3);
    e->setCornerRadius(0);
    b->endLoad();
}

void teclaTeclado(TDsFancyButton *b)
{
    b->beginLoad();
    comun(b, 26);
    auto *e = b->fancyEffects();
    e->setFaceColor(Qt::black);
    e->setFrameColor(QColor(192, 192, 192));
    e->setFrameWidth(6);
    e->setCornerRadius(2);
    b->endLoad();
}

} // namespace estilo

} // namespace vendaro
