/*
 * Implements a button painted entirely by hand. TDsEffect and TDsGlyph hold the settings and emit
 * changed, which repaints unless loading. paintEvent splits the picture strip into images, paints
 * the frame (gradient, or pressed), measures the caption, places picture and caption, and draws
 * them, then shrinks a button above TamanoMaximo. Pointer events test points against shapeRegion
 * and set m_estado, which picks the strip image; a release inside emits clicked. A mnemonic in the
 * caption creates a QShortcut that also emits clicked.
 */
#include "pos/shell/touch/DsFancyButton.h"

#include "pos/shell/touch/ColoresSistema.h"
#include "pos/shell/touch/Regiones.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcut>
#include <algorithm>

namespace vendaro {

// ---------------------------------------------------------------- TDsEffect

TDsEffect::TDsEffect(QObject *parent) : QObject(parent), m_faceColor(colores::caraBoton()) {}

void TDsEffect::setFaceColor(const QColor &c)
{
    // Equal values return early, so no signal and no repaint.
    if (c == m_faceColor)
        return;
    m_faceColor = c;
    emit changed();
}

void TDsEffect::setFrameColor(const QColor &c)
{
    if (c == m_frameColor)
        return;
    m_frameColor = c;
    emit changed();
}

void TDsEffect::setFrameStyle(TFrameStyle s)
{
    if (s == m_frameStyle)
        return;
    m_frameStyle = s;
    emit changed();
}

void TDsEffect::setFrameWidth(int w)
{
    if (w == m_frameWidth)
        return;
    // The test runs before the clamp: setting 20 stores 14, setting 2 stores 3, and setting 20
    // again when 14 is stored still emits.
    m_frameWidth = std::clamp(w, 3, 14);
    emit changed();
}

void TDsEffect::setHoverColor(const QColor &c)
{
    if (c == m_hoverColor)
        return;
    m_hoverColor = c;
    emit changed();
}

void TDsEffect::setShape(TBtnShape s)
{
    if (s == m_shape)
        return;
    m_shape = s;
    emit changed();
}

void TDsEffect::setCornerRadius(int r)
{
    if (r == m_cornerRadius)
        return;
    // Clamped to the maximum button size, so setting 300 stores 145.
    m_cornerRadius = std::clamp(r, 0, TDsFancyButton::TamanoMaximo);
    emit changed();
}

void TDsEffect::setTextStyle(TTextStyle s)
{
    if (s == m_textStyle)
        return;
    m_textStyle = s;
    emit changed();
}

void TDsEffect::assign(const TDsEffect &otro)
{
    {
        // Going through the setters applies their clamps. With signals blocked, only the emit
        // after the block reaches the button.
        const QSignalBlocker bloqueo(this);
        setFaceColor(otro.faceColor());
        setFrameColor(otro.frameColor());
        setFrameStyle(otro.frameStyle());
        setFrameWidth(otro.frameWidth());
        setHoverColor(otro.hoverColor());
        setShape(otro.shape());
        setCornerRadius(otro.cornerRadius());
        setTextStyle(otro.textStyle());
    }
    emit changed();
}

// ----------------------------------------------------------------- TDsGlyph

TDsGlyph::TDsGlyph(QObject *parent) : QObject(parent) {}

void TDsGlyph::setGlyph(const QImage &imagen)
{
    // A deep copy, so later changes to the caller's image do not reach the button.
    m_glyph = imagen.copy();
    emit changed();
}

void TDsGlyph::setLayout(TBmpLayout l)
{
    if (l == m_layout)
        return;
    m_layout = l;
    emit changed();
}

void TDsGlyph::setNumber(quint8 n)
{
    if (n == m_number)
        return;
    // 0 becomes 1 and 7 becomes 4, keeping at most one image per state.
    m_number = n == 0 ? 1 : std::min<quint8>(n, 4);
    emit changed();
}

void TDsGlyph::setDistance(int d)
{
    if (d == m_distance)
        return;
    // Zero and negative gaps both become 0.
    m_distance = d < 1 ? 0 : d;
    emit changed();
}

void TDsGlyph::assign(const TDsGlyph &otro)
{
    {
        const QSignalBlocker bloqueo(this);
        setGlyph(otro.glyph());
        setLayout(otro.layout());
        setNumber(otro.number());
        setDistance(otro.distance());
    }
    emit changed();
}

// ----------------------------------------------------------- TDsFancyButton

TDsFancyButton::TDsFancyButton(QWidget *parent)
    : QWidget(parent), m_effects(new TDsEffect(this)), m_glyphs(new TDsGlyph(this))
{
    connect(m_effects, &TDsEffect::changed, this, &TDsFancyButton::alCambiarAjustes);
    connect(m_glyphs, &TDsGlyph::changed, this, &TDsFancyButton::alCambiarAjustes);
    // Tracking delivers moves with no button held, which drives the hover state.
    setMouseTracking(true);
    // Without focus, the keyboard reaches the button only through the caption's accelerator.
    setFocusPolicy(Qt::NoFocus);
    resize(97, 25);
}

TDsFancyButton::TDsFancyButton(const QString &caption, QWidget *parent) : TDsFancyButton(parent)
{
    setCaption(caption);
}

TDsFancyButton::~TDsFancyButton() = default;

void TDsFancyButton::setCaption(const QString &texto)
{
    if (texto == m_caption)
        return;
    m_caption = texto;
    actualizaAcelerador();
    update();
}

void TDsFancyButton::setFontColor(const QColor &c)
{
    if (c == m_fontColor)
        return;
    m_fontColor = c;
    update();
}

void TDsFancyButton::endLoad()
{
    m_cargando = false;
    update();
}

void TDsFancyButton::alCambiarAjustes()
{
    if (!m_cargando)
        update();
}

void TDsFancyButton::actualizaAcelerador()
{
    // A caption such as "&Cobrar" gives Alt+C; a caption without an ampersand gives an empty
    // sequence.
    const QKeySequence tecla = QKeySequence::mnemonic(m_caption);
    if (tecla.isEmpty()) {
        // Dropping the shortcut when the caption loses its mnemonic stops the old key from still
        // firing.
        delete m_acelerador;
        m_acelerador = nullptr;
        return;
    }
    if (!m_acelerador) {
        m_acelerador = new QShortcut(this);
        // The key works anywhere in the button's window.
        m_acelerador->setContext(Qt::WindowShortcut);
        connect(m_acelerador, &QShortcut::activated, this, &TDsFancyButton::alAcelerador);
    }
    m_acelerador->setKey(tecla);
}

void TDsFancyButton::alAcelerador()
{
    // A disabled button ignores its accelerator.
    if (isEnabled())
        emit clicked();
}

int TDsFancyButton::anchoForma() const
{
    // Corner ellipse size of the capsule and the rounded rectangle.
    if (m_effects->shape() == TBtnShape::btnCapsule)
        return std::min(width(), height());
    return 2 * m_effects->cornerRadius();
}

QRegion TDsFancyButton::shapeRegion() const
{
    const int w = width(), h = height();
    // The oval fills the whole widget rectangle and ignores the corner size.
    if (m_effects->shape() == TBtnShape::btnOval)
        return regiones::elipse(0, 0, w, h);
    const int r = anchoForma();
    return regiones::rectanguloRedondeado(0, 0, w, h, r, r);
}

bool TDsFancyButton::insideShape(const QPoint &p) const
{
    return shapeRegion().contains(p);
}

int TDsFancyButton::imageIndexForState(int estado)
{
    // States 1..4 map to images: up 0, disabled 1, pressed 2, over 3. Any other value shows image
    // 0.
    switch (estado) {
    case EstadoInactivo: return 1;
    case EstadoPresionado: return 2;
    case EstadoEncima: return 3;
    default: return 0;
    }
}

QColor TDsFancyButton::captionColor() const
{
    // Disabled text takes the face colour under the shadowed style and the shadow colour
    // otherwise.
    if (!isEnabled())
        return m_effects->textStyle() == TTextStyle::txShadowed ? colores::caraBoton()
                                                                : colores::sombraBoton();
    if (m_dentro && !m_presionado)
        return m_effects->hoverColor();
    return m_fontColor;
}

// -------------------------------------------------------------------- paint

namespace {
void rellena(QPainter &p, const QRegion &region, const QColor &color)
{
    // Iterating a QRegion yields its rectangles; filling each paints the whole shape.
    for (const QRect &r : region)
        p.fillRect(r, color);
}
} // namespace

void TDsFancyButton::pintaMarcoDegradado(QPainter &p)
{
    const int w = width(), h = height();
    const int f = m_effects->frameWidth();
    const bool oval = m_effects->shape() == TBtnShape::btnOval;
    const int r = anchoForma();
    // Ring a runs from the frame colour at a=0 towards the face colour. With width 4, ring 3 takes
    // √15/4 ≈ 0.97 of the way. Each ring is inset one pixel more and overpaints the previous one,
    // leaving a one-pixel band of each.
    for (int a = 0; a < f; ++a) {
        const QColor color = colores::colorAnillo(m_effects->faceColor(), m_effects->frameColor(), f, a);
        QRegion anillo;
        if (oval)
            anillo = regiones::elipse(a, a, w - a + 1, h - a + 1);
        else if (r - 2 * a <= 0)
            anillo = regiones::rectangulo(a, a, w - a, h - a);
        else
            anillo = regiones::rectanguloRedondeado(a, a, w - a + 1, h - a + 1, r - 2 * a, r - 2 * a);
        rellena(p, anillo, color);
    }
}

void TDsFancyButton::pintaPresionado(QPainter &p)
{
    const int w = width(), h = height();
    const QColor cara = m_effects->faceColor();
    const QColor marco = m_effects->frameColor();
    const int r = anchoForma();
    QRegion region;
    if (m_effects->shape() == TBtnShape::btnOval)
        region = regiones::elipse(1, 1, w - 2, h - 2);
    else if (r < 1)
        region = regiones::rectangulo(1, 1, w - 3, h - 3);
    else
        region = regiones::rectanguloRedondeado(1, 1, w - 2, h - 2, r - 2, r - 2);
    // Four fills of the same shape at offsets 0, 1, 3 and 2. Each later fill covers most of the
    // earlier ones, leaving a black top-left edge, a dark band, a highlight at the bottom right
    // and a light face. For example, a 40% mix of 240 and 128 gives 195.
    rellena(p, region, Qt::black);
    region.translate(1, 1);
    rellena(p, region, colores::mezcla(cara, marco, 40));
    region.translate(2, 2);
    rellena(p, region, colores::luzBoton());
    region.translate(-1, -1);
    rellena(p, region, colores::mezcla(cara, marco, 15));
}

void TDsFancyButton::calculaPosiciones(const QSize &texto)
{
    const int W = width(), H = height();
    const int w = m_anchoImagen;
    // The picture height counts only when there is a picture to draw.
    const int h = m_anchoImagen > 0 ? m_glyphs->glyph().height() : 0;
    const int d = m_glyphs->distance();
    const int tw = texto.width(), th = texto.height();
    auto centradoX = [&] { return w < W ? (W - w) / 2 : 0; };
    auto centradoY = [&] { return h < H ? (H - h) / 2 : 0; };
    // Picture, gap and caption are centred as one group and start at 0 when wider than the button.
    // For W=97, w=16, d=4, tw=40: px=18 and cx=38.
    auto juntosX = [&] { return w + d + tw < W ? (W - (w + d + tw)) / 2 : 0; };

    int px = 0, py = 0, cx = 0, cy = 0;
    switch (m_glyphs->layout()) {
    case TBmpLayout::lyLeft:
        px = juntosX();
        py = centradoY();
        cx = d + px + w;
        cy = (H - th) / 2;
        break;
    case TBmpLayout::lyTop:
        px = centradoX();
        py = h + d + th < H ? (H - (h + d + th)) / 2 : 0;
        cx = (W - tw) / 2;
        cy = d + h + py;
        break;
    case TBmpLayout::lyRight:
        // Mirrors lyLeft with the same numbers: px=63 and the caption at 19.
        px = W - juntosX() - w;
        py = centradoY();
        cx = px - tw - d;
        cy = (H - th) / 2;
        break;
    case TBmpLayout::lyBottom: {
        px = centradoX();
        // b is the margin below the picture; the caption sits above the picture, separated by the
        // gap.
        const int b = h + d + th < H ? (H - h - d - th) / 2 : 0;
        py = H - h - b;
        cx = (W - tw) / 2;
        cy = H - h - b - d - th;
        break;
    }
    // Both are centred independently, so the caption overlaps the picture.
    case TBmpLayout::lyCenter:
        px = centradoX();
        py = centradoY();
        cx = (W - tw) / 2;
        cy = (H - th) / 2;
        break;
    }
    m_posImagen = {px, py};
    m_posTexto = {cx, cy};
}

void TDsFancyButton::pintaImagen(QPainter &p)
{
    const QImage &tira = m_glyphs->glyph();
    // A strip with fewer images than the state number falls back to the up state. With one image,
    // hover shows image 0. This also changes m_estado itself.
    if (m_glyphs->number() < m_estado)
        m_estado = EstadoArriba;
    const int indice = imageIndexForState(m_estado);
    const int w = m_anchoImagen, h = tira.height();
    // The bottom-left pixel of the whole strip sets the transparent colour for every image.
    m_colorTransparente = tira.pixelColor(0, h - 1);

    QImage imagen = tira.copy(indice * w, 0, w, h).convertToFormat(QImage::Format_ARGB32);
    const QRgb transparente = m_colorTransparente.rgb();
    for (int y = 0; y < imagen.height(); ++y) {
        auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x)
            if ((fila[x] | 0xff000000u) == (transparente | 0xff000000u))
                fila[x] = 0;
    }
    QPoint destino = m_posImagen;
    // A pressed button shifts its picture one pixel down and right.
    if (m_presionado)
        destino += QPoint(1, 1);
    p.drawImage(destino, imagen);
    m_ultimoIndice = indice;
}

int TDsFancyButton::banderasTexto() const
{
    // One line, unless the caption itself holds a line break (a long name
    // wrapped onto two lines by the window that sets it).
    const int lineas = m_caption.contains(QLatin1Char('\n')) ? 0 : int(Qt::TextSingleLine);
    return lineas | Qt::TextShowMnemonic;
}

void TDsFancyButton::pintaTexto(QPainter &p, const QSize &texto)
{
    if (m_caption.isEmpty())
        return;
    const QRect rect(m_posTexto, texto);
    const int banderas = Qt::AlignCenter | banderasTexto();
    auto escribe = [&](const QColor &color, int dx, int dy) {
        p.setPen(color);
        p.drawText(rect.translated(dx, dy), banderas, m_caption);
    };
    const bool pr = m_presionado;
    switch (m_effects->textStyle()) {
    // The relief is drawn first, offset from the caption, and the caption is drawn over it.
    // Pressing shifts both by one pixel: lowered goes from +1/0 to +2/+1.
    case TTextStyle::txLowered:
        escribe(colores::luzBoton(), pr ? 2 : 1, pr ? 2 : 1);
        break;
    case TTextStyle::txRaised:
        escribe(colores::luzBoton(), pr ? 0 : -1, pr ? 0 : -1);
        break;
    case TTextStyle::txShadowed:
        escribe(colores::sombraBoton(), pr ? 3 : 2, pr ? 3 : 2);
        break;
    case TTextStyle::txNone:
        break;
    }
    escribe(captionColor(), pr ? 1 : 0, pr ? 1 : 0);
}

void TDsFancyButton::paintEvent(QPaintEvent *)
{
    {
        QPainter p(this);
        // The guard keeps the division from reaching zero.
        const int numero = std::max(1, m_glyphs->number());
        // A 64-pixel strip of 4 images gives 16-pixel pictures.
        m_anchoImagen = m_glyphs->glyph().isNull() ? 0 : m_glyphs->glyph().width() / numero;
        p.setFont(font());
        p.setBrush(Qt::NoBrush);

        if (m_effects->frameStyle() != TFrameStyle::fmNone) {
            if (m_presionado)
                pintaPresionado(p);
            else
                pintaMarcoDegradado(p);
        }

        // Measured with the same flags pintaTexto draws with, so the computed position matches the
        // drawn text.
        const QSize texto = m_caption.isEmpty() ? QSize(0, 0) : p.fontMetrics().size(banderasTexto(), m_caption);
        calculaPosiciones(texto);
        // Stays -1 when no picture is drawn this time.
        m_ultimoIndice = -1;
        if (m_anchoImagen > 0)
            pintaImagen(p);
        pintaTexto(p, texto);
    }
    // No touch button grows beyond the maximum size once it has been painted.
    if (width() > TamanoMaximo || height() > TamanoMaximo)
        resize(std::min(width(), TamanoMaximo), std::min(height(), TamanoMaximo));
}

// ---------------------------------------------------------- pointer, press

void TDsFancyButton::actualizaEncima(const QPoint &p)
{
    if (insideShape(p)) {
        m_dentro = true;
        if (m_estado != EstadoEncima) {
            m_estado = EstadoEncima;
            update();
        }
    } else {
        m_dentro = false;
        if (m_estado != EstadoArriba) {
            m_estado = EstadoArriba;
            update();
        }
    }
}

void TDsFancyButton::mouseMoveEvent(QMouseEvent *e)
{
    QWidget::mouseMoveEvent(e);
    // While pressed, moving does not change the state, so the button keeps its pressed look even
    // off the shape.
    if (m_presionado)
        return;
    actualizaEncima(e->position().toPoint());
}

void TDsFancyButton::mousePressEvent(QMouseEvent *e)
{
    QWidget::mousePressEvent(e);
    // A touch screen may press without moving there first: the press point
    // counts as where the pointer is.
    if (!m_presionado)
        actualizaEncima(e->position().toPoint());
    // Only a non-right press inside the shape starts a press.
    if (e->button() != Qt::RightButton && m_dentro) {
        m_presionado = true;
        m_estado = EstadoPresionado;
        update();
    }
}

void TDsFancyButton::mouseReleaseEvent(QMouseEvent *e)
{
    QWidget::mouseReleaseEvent(e);
    // A release off the shape, or a right-button release, fires nothing.
    if (e->button() == Qt::RightButton || !m_dentro)
        return;
    // Released before firing, so that a window opened by the click does not
    // leave the button drawn pressed behind it.
    m_presionado = false;
    update();
    emit clicked();
}

void TDsFancyButton::leaveEvent(QEvent *e)
{
    QWidget::leaveEvent(e);
    // Leaving cancels any press and returns to the up or disabled image.
    m_estado = isEnabled() ? EstadoArriba : EstadoInactivo;
    m_dentro = false;
    m_presionado = false;
    update();
}

void TDsFancyButton::changeEvent(QEvent *e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange) {
        // The disabled image comes from EstadoInactivo; enabling returns to up.
        m_estado = isEnabled() ? EstadoArriba : EstadoInactivo;
        update();
    } else if (e->type() == QEvent::FontChange) {
        // A new font changes the caption's size and positions.
        update();
    }
}

} // namespace vendaro
