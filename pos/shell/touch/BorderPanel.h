// A container panel with a thin flat border that can light up as a sunken edge
// while the panel has the focus or the pointer is over it, and an optional
// coloured title strip along its top.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QWidget>

namespace vendaro {

class TBorderPanel;

// Title strip settings; every change makes the owning panel repaint its title.
class TTitle : public QObject {
    Q_OBJECT
public:
    explicit TTitle(QObject *parent = nullptr);

    QString caption() const { return m_caption; }
    QColor bgColor() const { return m_bgColor; }
    QColor textColor() const { return m_textColor; }
    void setCaption(const QString &texto);
    void setBGColor(const QColor &c);
    void setTextColor(const QColor &c);

    void assign(const TTitle &otro);

signals:
    void changed();

private:
    QString m_caption;
    QColor m_bgColor{0, 128, 0};
    QColor m_textColor{Qt::white};
};

// The child strip along the panel's top; painting it paints the panel's title.
class TFakeCaption : public QWidget {
    Q_OBJECT
public:
    explicit TFakeCaption(TBorderPanel *panel);

protected:
    void paintEvent(QPaintEvent *e) override;

private:
    TBorderPanel *m_panel;
};

class TBorderPanel : public QWidget {
    Q_OBJECT
public:
    explicit TBorderPanel(QWidget *parent = nullptr);

    TTitle *title() const { return m_title; }
    void setTitle(const TTitle &ajustes);   // takes the given settings
    bool activate() const { return m_activate; }
    void setActivate(bool v);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &c);
    bool flat() const { return m_flat; }
    void setFlat(bool v);
    bool showBorder() const { return m_showBorder; }
    void setShowBorder(bool v);
    // Major and minor number of the control; writing has no effect.
    QString version() const;
    void setVersion(const QString &) {}
    bool showTitle() const { return m_showTitle; }
    void setShowTitle(bool v);

    // The panel's own colour (background) and caption, and the space between
    // its edge and its children.
    QColor color() const { return m_color; }
    void setColor(const QColor &c);
    QString caption() const { return m_caption; }
    void setCaption(const QString &texto);
    int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int ancho);

    // While loading, Flat and ShowBorder do not redraw; the end of loading
    // redraws once.
    void beginLoad() { m_cargando = true; }
    void endLoad();

    int titleHeight() const { return m_altoTitulo; }
    TFakeCaption *titleStrip() const { return m_tira; }
    bool pointerInside() const { return m_dentro; }
    // True when the sunken edge is drawn in the current state.
    bool showsSunkenEdge() const;

    // Title painter: sizes and shows or hides the title strip.
    void paintTitle();
    // Paints the title inside the strip.
    void paintTitleStrip(class QPainter &p, int ancho);

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void enterEvent(QEnterEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void pintaBordePlano(class QPainter &p);
    void alCambiarTitulo();

    TTitle *m_title;
    TFakeCaption *m_tira;
    bool m_activate = false;
    QColor m_borderColor;
    bool m_flat = true;
    bool m_showBorder = true;
    bool m_showTitle = false;
    QColor m_color;
    QString m_caption{" "};
    int m_borderWidth = 2;
    int m_altoTitulo;
    bool m_dentro = false;
    bool m_cargando = false;
};

} // namespace vendaro
