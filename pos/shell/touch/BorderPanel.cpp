/*
 * Paints a panel with its own background and centred caption and, when flat, a two-pixel outline
 * whose look depends on focus, pointer and the activate flag. Title settings live in a TTitle the
 * panel owns. Its changed signal runs paintTitle, which places the TFakeCaption child across the
 * top of the contents rectangle or hides it. That child's paint calls back into paintTitleStrip.
 * Between beginLoad and endLoad, flat and border changes skip their redraw.
 */
#include "pos/shell/touch/BorderPanel.h"

#include "pos/shell/touch/ColoresSistema.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

namespace vendaro {

namespace {
constexpr int VersionMayor = 0;
constexpr int VersionMenor = 0;

// Height of a small window caption on this system.
int altoTituloPequeno()
{
    // Follows the current style. The constructor uses it for both the title height (one more than
    // this) and the panel's first height.
    return QApplication::style()->pixelMetric(QStyle::PM_TitleBarHeight);
}
} // namespace

// -------------------------------------------------------------------- TTitle

TTitle::TTitle(QObject *parent) : QObject(parent) {}

void TTitle::setCaption(const QString &texto)
{
    m_caption = texto;
    emit changed();
}

void TTitle::setBGColor(const QColor &c)
{
    m_bgColor = c;
    emit changed();
}

void TTitle::setTextColor(const QColor &c)
{
    m_textColor = c;
    emit changed();
}

void TTitle::assign(const TTitle &otro)
{
    {
        // The blocker drops the changed signals for the duration of this block, and the single
        // emit after it makes the owner repaint once.
        const QSignalBlocker bloqueo(this);
        m_caption = otro.m_caption;
        m_bgColor = otro.m_bgColor;
        m_textColor = otro.m_textColor;
    }
    emit changed();
}

// -------------------------------------------------------------- TFakeCaption

TFakeCaption::TFakeCaption(TBorderPanel *panel) : QWidget(panel), m_panel(panel) {}

void TFakeCaption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The strip draws nothing itself. The panel paints with its own settings and font, over the
    // strip's width.
    m_panel->paintTitleStrip(p, width());
}

// -------------------------------------------------------------- TBorderPanel

TBorderPanel::TBorderPanel(QWidget *parent)
    : QWidget(parent),
      m_title(new TTitle(this)),
      m_tira(new TFakeCaption(this)),
      m_borderColor(colores::sombraBoton()),
      m_color(colores::caraBoton()),
      m_altoTitulo(altoTituloPequeno() + 1)
{
    connect(m_title, &TTitle::changed, this, &TBorderPanel::alCambiarTitulo);
    // Margins equal to the border width keep children and the title strip inside the outline
    // rings.
    setContentsMargins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
    resize(185, altoTituloPequeno() + 49);
    // m_showTitle starts false, so this first call hides the strip.
    paintTitle();
}

QString TBorderPanel::version() const
{
    return QString::asprintf("%d.%d", VersionMayor, VersionMenor);
}

void TBorderPanel::setTitle(const TTitle &ajustes)
{
    // The panel keeps its own settings object and copies the values.
    if (&ajustes != m_title)
        m_title->assign(ajustes);
    paintTitle();
    update();
}

void TBorderPanel::alCambiarTitulo()
{
    paintTitle();
    m_tira->update();
    update();
}

void TBorderPanel::setActivate(bool v)
{
    if (v == m_activate)
        return;
    m_activate = v;
    update();
}

void TBorderPanel::setBorderColor(const QColor &c)
{
    if (c == m_borderColor)
        return;
    m_borderColor = c;
    // Only the flat outline uses this colour, so other panels need no redraw.
    if (m_flat)
        update();
}

void TBorderPanel::setFlat(bool v)
{
    if (v == m_flat)
        return;
    m_flat = v;
    if (!m_cargando)
        update();
}

void TBorderPanel::setShowBorder(bool v)
{
    if (v == m_showBorder)
        return;
    m_showBorder = v;
    if (!m_cargando)
        update();
}

void TBorderPanel::setShowTitle(bool v)
{
    m_showTitle = v;
    paintTitle();
    update();
}

void TBorderPanel::setColor(const QColor &c)
{
    m_color = c;
    update();
}

void TBorderPanel::setCaption(const QString &texto)
{
    m_caption = texto;
    update();
}

void TBorderPanel::setBorderWidth(int ancho)
{
    // A negative width becomes 0. The margins and the strip move with it.
    m_borderWidth = std::max(0, ancho);
    setContentsMargins(m_borderWidth, m_borderWidth, m_borderWidth, m_borderWidth);
    paintTitle();
    update();
}

void TBorderPanel::endLoad()
{
    m_cargando = false;
    update();
}

bool TBorderPanel::showsSunkenEdge() const
{
    // Focus or the pointer alone is not enough; activate must also be set.
    return (hasFocus() || m_dentro) && m_activate;
}

void TBorderPanel::paintTitle()
{
    const QRect area = contentsRect();
    if (!m_showTitle) {
        m_tira->setGeometry(area.left(), area.top(), area.width(), 0);
        m_tira->hide();
    } else {
        // The strip takes the full contents width and the title height from the top-left of the
        // contents.
        m_tira->setGeometry(area.left(), area.top(), area.width(), m_altoTitulo);
        m_tira->show();
        // Raised above the panel's other children so they cannot cover it.
        m_tira->raise();
    }
    m_tira->update();
}

void TBorderPanel::paintTitleStrip(QPainter &p, int ancho)
{
    if (!m_showTitle)
        return;
    // The rectangle (1, 1, W - 5, height - 2): pixels 1 .. W-6, 1 .. height-3.
    const QRect fondo(1, 1, ancho - 6, m_altoTitulo - 3);
    p.fillRect(fondo, m_title->bgColor());
    p.setPen(m_title->textColor());
    p.setFont(font());
    // Baseline 2 pixels plus the ascent, so the glyph tops sit about 2 pixels below the strip's
    // top.
    const int base = 2 + p.fontMetrics().ascent();
    p.drawText(5, base, m_title->caption());
}

void TBorderPanel::pintaBordePlano(QPainter &p)
{
    const int w = width(), h = height();
    // Outlines of (l, t, r, b): pixels l .. r-1, t .. b-1.
    auto marco = [&](int l, int t, int r, int b, const QColor &color) {
        p.setPen(QPen(color, 1));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    };
    // Both rings first take the panel colour, as a base for the state drawn next.
    marco(0, 0, w, h, m_color);
    marco(1, 1, w - 1, h - 1, m_color);
    // Sunken: the outer ring is shadow at top and left and highlight at bottom and right; the
    // inner ring is the button face.
    if (showsSunkenEdge()) {
        // Sunken outer edge: shadow on top and left, highlight on bottom and right.
        p.setPen(colores::sombraBoton());
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(colores::luzBoton());
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        marco(1, 1, w - 1, h - 1, colores::caraBoton());
    } else if (m_showBorder) {
        // Only the outer ring takes the border colour; the inner ring keeps the panel colour drawn
        // above.
        marco(0, 0, w, h, m_borderColor);
    } else {
        marco(0, 0, w, h, m_color);
        marco(1, 1, w - 1, h - 1, m_color);
    }
}

void TBorderPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_color);
    // The default caption of one space trims to empty, so nothing is drawn.
    if (!m_caption.trimmed().isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    // A panel that is not flat draws no outline at all.
    if (m_flat)
        pintaBordePlano(p);
}

void TBorderPanel::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    // The strip's width follows the contents width.
    paintTitle();
}

void TBorderPanel::enterEvent(QEnterEvent *e)
{
    QWidget::enterEvent(e);
    m_dentro = true;
    // The pointer changes the drawing only when both flat and activate are set.
    if (m_flat && m_activate)
        update();
}

void TBorderPanel::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    m_dentro = false;
    if (m_flat && m_activate)
        update();
}

void TBorderPanel::focusInEvent(QFocusEvent *e)
{
    QWidget::focusInEvent(e);
    // Focus is part of showsSunkenEdge, so every focus change repaints.
    update();
}

void TBorderPanel::focusOutEvent(QFocusEvent *e)
{
    QWidget::focusOutEvent(e);
    update();
}

} // namespace vendaro
