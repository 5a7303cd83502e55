// The shaped touch button of the front: a capsule, oval or rounded rectangle
// with a gradient frame, an optional picture taken from a strip of images and
// a caption with an optional relief. It reacts only to the pointer over its
// shape and to presses inside its shape.
#pragma once

#include <QColor>
#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRegion>
#include <QWidget>

class QShortcut;

namespace vendaro {

enum class TFrameStyle { fmNone, fmGradient };
enum class TBtnShape { btnCapsule, btnOval, btnRectangle };
enum class TTextStyle { txNone, txLowered, txRaised, txShadowed };
enum class TBmpLayout { lyLeft, lyTop, lyRight, lyBottom, lyCenter };

// Appearance settings of a button. Every change emits changed()
// (OnEffectChange), which the owning button turns into a repaint.
class TDsEffect : public QObject {
    Q_OBJECT
public:
    explicit TDsEffect(QObject *parent = nullptr);

    QColor faceColor() const { return m_faceColor; }
    QColor frameColor() const { return m_frameColor; }
    TFrameStyle frameStyle() const { return m_frameStyle; }
    int frameWidth() const { return m_frameWidth; }
    QColor hoverColor() const { return m_hoverColor; }
    TBtnShape shape() const { return m_shape; }
    int cornerRadius() const { return m_cornerRadius; }
    TTextStyle textStyle() const { return m_textStyle; }

    void setFaceColor(const QColor &c);
    void setFrameColor(const QColor &c);
    void setFrameStyle(TFrameStyle s);
    void setFrameWidth(int w);       // kept within 3 .. 14
    void setHoverColor(const QColor &c);
    void setShape(TBtnShape s);
    void setCornerRadius(int r);     // kept within 0 .. 145
    void setTextStyle(TTextStyle s);

    // Copies every setting of another object (one notification).
    void assign(const TDsEffect &otro);

signals:
    void changed(); // OnEffectChange

private:
    QColor m_faceColor;
    QColor m_frameColor{128, 128, 128};
    TFrameStyle m_frameStyle = TFrameStyle::fmGradient;
    int m_frameWidth = 4;
    QColor m_hoverColor{0, 0, 255};
    TBtnShape m_shape = TBtnShape::btnRectangle;
    int m_cornerRadius = 6;
    TTextStyle m_textStyle = TTextStyle::txLowered;
};

// Picture settings of a button: a horizontal strip of Number equal images
// (up, disabled, pressed, pointer over). Every change emits changed()
// (OnGlyphChange).
class TDsGlyph : public QObject {
    Q_OBJECT
public:
    explicit TDsGlyph(QObject *parent = nullptr);

    const QImage &glyph() const { return m_glyph; }
    TBmpLayout layout() const { return m_layout; }
    int number() const { return m_number; }
    int distance() const { return m_distance; }

    void setGlyph(const QImage &imagen);   // always copied
    void setLayout(TBmpLayout l);
    void setNumber(quint8 n);              // 0 becomes 1, above 4 becomes 4
    void setDistance(int d);               // below 1 becomes 0

    void assign(const TDsGlyph &otro);

signals:
    void changed(); // OnGlyphChange

private:
    QImage m_glyph;
    TBmpLayout m_layout = TBmpLayout::lyLeft;
    quint8 m_number = 1;
    int m_distance = 0;
};

class TDsFancyButton : public QWidget {
    Q_OBJECT
public:
    // Image states.
    enum { EstadoArriba = 1, EstadoInactivo = 2, EstadoPresionado = 3, EstadoEncima = 4 };
    // Paint makes a larger button shrink to this size.
    static constexpr int TamanoMaximo = 145;

    explicit TDsFancyButton(QWidget *parent = nullptr);
    TDsFancyButton(const QString &caption, QWidget *parent = nullptr);
    ~TDsFancyButton() override;

    QString caption() const { return m_caption; }
    void setCaption(const QString &texto);

    TDsEffect *fancyEffects() const { return m_effects; }
    TDsGlyph *glyphs() const { return m_glyphs; }

    // Colour of the caption's text (the font colour).
    QColor fontColor() const { return m_fontColor; }
    void setFontColor(const QColor &c);

    // While loading (a window setting up its buttons) setting changes do not
    // repaint; the end of loading repaints once.
    void beginLoad() { m_cargando = true; }
    void endLoad();
    bool isLoading() const { return m_cargando; }

    // The button's shape for its current size, and whether a point is in it.
    QRegion shapeRegion() const;
    bool insideShape(const QPoint &p) const;

    // State, exposed for the windows that host the button and for checks.
    int imageState() const { return m_estado; }
    bool isPressed() const { return m_presionado; }
    bool pointerInside() const { return m_dentro; }
    int pictureWidth() const { return m_anchoImagen; }
    QPoint picturePos() const { return m_posImagen; }
    QPoint captionPos() const { return m_posTexto; }
    QColor transparentColor() const { return m_colorTransparente; }
    // Image of the strip drawn by the last paint (-1: no picture drawn).
    int lastImageIndex() const { return m_ultimoIndice; }
    // Colour the caption is drawn in for the current state.
    QColor captionColor() const;

    // Image of the strip shown for an image state.
    static int imageIndexForState(int estado);

    QSize sizeHint() const override { return {97, 25}; }

signals:
    // OnClick: fires once per press released on the shape, or for the
    // caption's accelerator.
    void clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void changeEvent(QEvent *e) override;

private:
    // How the caption is laid out: on one line unless it holds a line break.
    int banderasTexto() const;

    void alCambiarAjustes();
    void actualizaAcelerador();
    void alAcelerador();
    void actualizaEncima(const QPoint &p);
    int anchoForma() const;
    void pintaMarcoDegradado(class QPainter &p);
    void pintaPresionado(class QPainter &p);
    void calculaPosiciones(const QSize &texto);
    void pintaImagen(class QPainter &p);
    void pintaTexto(class QPainter &p, const QSize &texto);

    QString m_caption;
    TDsEffect *m_effects;
    TDsGlyph *m_glyphs;
    QColor m_fontColor{Qt::black};
    QShortcut *m_acelerador = nullptr;
    bool m_cargando = false;

    int m_estado = EstadoArriba;
    bool m_dentro = false;
    bool m_presionado = false;
    int m_anchoImagen = 0;
    QPoint m_posImagen;
    QPoint m_posTexto;
    QColor m_colorTransparente;
    int m_ultimoIndice = -1;
};

} // namespace vendaro
