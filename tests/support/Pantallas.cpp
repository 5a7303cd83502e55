/*
 * Checks the layout of one window for a test, and also drives dialogs and saves screenshots.
 * revisa builds a throwaway Revision, whose ejecuta runs the checks in a set order and returns one
 * string per fault: the window against the primary screen, the dialog frame, each visible widget
 * of that same window dispatched by its kind, then overlaps among the widgets found whole, and
 * last a tap on each field that takes typing. Faults read as "ancestor/name 'text': what".
 * conDialogo polls on a timer while its opener runs, hands any new dialog to a callback and then
 * dismisses it. captura paints every visible top-level window onto one screen-sized image and
 * saves it as a PNG.
 */
#include "tests/support/Pantallas.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QKeyEvent>
#include <QPointer>
#include <QDir>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <cmath>

namespace pantallas {

namespace {

// A pixel of rounding either way is no fault.
constexpr int kHolgura = 1;

// Uses the object name unless it is empty or starts with "qt_", the prefix Qt gives its internal
// widgets; in that case the class name is used, so an unnamed push button reports as
// "QPushButton".
QString nombreDe(const QWidget *w)
{
    QString n = w->objectName();
    if (n.isEmpty() || n.startsWith(QLatin1String("qt_")))
        n = QString::fromLatin1(w->metaObject()->className());
    return n;
}

// Strips mnemonic markers. A literal "&&" is first parked as U+0001 so that removing single '&'
// leaves it alone, then it is restored as one '&'. For example, "Save && &Quit" becomes "Save \x1
// &Quit", then "Save \x1 Quit", then "Save & Quit". The input must not already hold U+0001.
QString sinMnemonico(QString t)
{
    t.replace(QLatin1String("&&"), QString(QChar(0x1)));
    t.remove(QLatin1Char('&'));
    t.replace(QChar(0x1), QLatin1Char('&'));
    return t;
}

// The size a text takes on one or more lines (never wrapped).
QSize tamanoTexto(const QFont &f, const QString &texto)
{
    // Width is the widest line. Height is one line height per line plus the leading between lines.
    // For example, 3 lines of height 15 with leading 2 give 45 + 4 = 49. An empty text counts as
    // one line of zero width.
    const QFontMetrics fm(f);
    const QStringList lineas = texto.split(QLatin1Char('\n'));
    int ancho = 0;
    for (const QString &l : lineas)
        ancho = std::max(ancho, fm.horizontalAdvance(l));
    return {ancho, fm.height() * int(lineas.size()) + fm.leading() * int(lineas.size() - 1)};
}

// One pass over one window. It gathers faults in fallos_ and the widgets shown whole in
// colocados_, so each instance is meant for a single ejecuta. The rules are held by reference and
// must outlive it.
class Revision {
public:
    Revision(const QWidget *ventana, const Reglas &reglas) : ventana_(ventana), reglas_(reglas) {}

    QStringList ejecuta()
    {
        // The window's rectangle in global coordinates must lie inside the primary screen. With no
        // primary screen the screen rectangle is null, and a null rectangle contains nothing, so
        // this fault is then always reported.
        const QRect enPantalla(ventana_->mapToGlobal(QPoint()), ventana_->size());
        if (!pantalla().contains(enPantalla))
            falla(ventana_, QStringLiteral("window %1 lies outside the screen %2").arg(texto(enPantalla), nombrePantalla()));
        revisaMarco();
        // The window itself is checked along with all of its descendants (findChildren searches
        // recursively). Hidden widgets and widgets that belong to another top-level window are
        // skipped.
        QList<const QWidget *> todos{ventana_};
        for (const QWidget *w : ventana_->findChildren<QWidget *>())
            todos << w;
        for (const QWidget *w : todos) {
            if (!w->isVisible() || w->window() != ventana_)
                continue;
            revisaUno(w);
        }
        // Must come after the per-widget loop, which is what fills colocados_. The keyboard taps
        // come last because tapping can change or delete widgets.
        revisaEncimados();
        revisaTeclados(todos);
        return fallos_;
    }

private:
    static QString texto(const QRect &r)
    {
        // Formats as "x,y wxh", e.g. "10,20 300x40".
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }

    // With no window manager a dialog draws its own frame and shows its
    // title (common/Marcos.h): in the frame's strip or in a heading strip
    // of its own.
    void revisaMarco()
    {
        // Only top-level dialogs are checked. The frame must be a direct child named
        // "marcoDialogo". The title counts as shown if a direct-child label "marcoTitulo" is
        // visible and holds exactly the window title, or if any visible descendant is named
        // "encabezado".
        if (!ventana_->isWindow() || ventana_->windowType() != Qt::Dialog)
            return;
        if (!ventana_->findChild<QWidget *>(QStringLiteral("marcoDialogo"), Qt::FindDirectChildrenOnly))
            falla(ventana_, QStringLiteral("dialog without a frame"));
        const auto *titulo = ventana_->findChild<QLabel *>(QStringLiteral("marcoTitulo"), Qt::FindDirectChildrenOnly);
        const auto *propio = ventana_->findChild<QWidget *>(QStringLiteral("encabezado"));
        const bool visto = (titulo && titulo->isVisible() && titulo->text() == ventana_->windowTitle())
            || (propio && propio->isVisible());
        if (!visto)
            falla(ventana_, QStringLiteral("dialog whose title is not shown"), ventana_->windowTitle());
    }

    void falla(const QWidget *w, const QString &que, const QString &textoWidget = {})
    {
        // Builds a line such as "panel/okButton 'Accept': text does not fit …". The widget text is
        // cut to 40 characters and left out entirely when empty.
        QString linea = nombrePadre(w) + nombreDe(w);
        if (!textoWidget.isEmpty())
            linea += QStringLiteral(" '") + textoWidget.left(40) + QLatin1Char('\'');
        fallos_ << linea + QStringLiteral(": ") + que;
    }

    // The nearest named ancestor, to tell apart widgets of one kind.
    QString nombrePadre(const QWidget *w) const
    {
        // The walk stops at the window, so the window's own name never becomes a prefix. Only the
        // nearest ancestor with a real name is used, followed by a slash, and a widget with none
        // gets no prefix.
        for (const QWidget *p = w->parentWidget(); p && p != ventana_; p = p->parentWidget())
            if (!p->objectName().isEmpty() && !p->objectName().startsWith(QLatin1String("qt_")))
                return p->objectName() + QLatin1Char('/');
        return {};
    }

    bool desplazaPorDiseno(const QWidget *area) const
    {
        // Accepts null, as a header's parent may not be an item view, and matches the area's
        // object name against the rule list.
        return area && reglas_.desplazanPorDiseno.contains(area->objectName());
    }

    // The part of the widget its ancestors show now, in the window's
    // coordinates. For reaching it (`alcanzable`), inside a scroll area that
    // scrolls by design what its contents hold can be scrolled to: only the
    // contents cut it (the scroll area itself is checked in its own place).
    QRect visible(const QWidget *w, bool alcanzable = false) const
    {
        // Starts from the widget's own rectangle and intersects it with each ancestor's rectangle
        // up to the window. In reach mode the walk stops at the viewport of a scroll area that
        // scrolls by design. For example, a button at y 800 inside contents 1000 px high, shown in
        // a 300 px viewport, is empty in normal mode but whole in reach mode.
        QRect r(w->mapTo(ventana_, QPoint()), w->size());
        for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
            const auto *area = p->parentWidget() ? qobject_cast<const QAbstractScrollArea *>(p->parentWidget())
                                                 : nullptr;
            if (alcanzable && area && area->viewport() == p && desplazaPorDiseno(area))
                break;
            r &= QRect(p->mapTo(ventana_, QPoint()), p->size());
            if (p == ventana_)
                break;
        }
        return r;
    }

    // Whether the widget is whole on the screen; otherwise one fault.
    bool revisaPosicion(const QWidget *w, const QString &t)
    {
        // Any clipping at all, even one pixel, is a fault here, since kHolgura is not applied.
        // Callers use the result to decide whether the widget joins the overlap check.
        const QRect todo(w->mapTo(ventana_, QPoint()), w->size());
        const QRect v = visible(w, true);
        if (v != todo) {
            falla(w, QStringLiteral("out of sight (shows %1 of %2)").arg(texto(v), texto(todo)), t);
            return false;
        }
        return true;
    }

    void revisaCabe(const QWidget *w, const QString &t, const QSize &necesita, const QRect &espacio)
    {
        // A fault only when the need exceeds the space by more than kHolgura on either axis: a 101
        // px text in 100 px passes, 102 px fails. Callers pass a height of 0 to check width alone.
        if (necesita.width() > espacio.width() + kHolgura || necesita.height() > espacio.height() + kHolgura)
            falla(w,
                  QStringLiteral("text does not fit (needs %1x%2 px, has %3x%4)")
                      .arg(necesita.width())
                      .arg(necesita.height())
                      .arg(espacio.width())
                      .arg(espacio.height()),
                  t);
    }

    static bool tamanoDeToque(const QSize &s)
    {
        // The shorter side is held to kToqueCorto and the longer side to kToqueLargo, so a control
        // may be wide or tall either way.
        return std::min(s.width(), s.height()) >= kToqueCorto && std::max(s.width(), s.height()) >= kToqueLargo;
    }

    bool toquePendiente(const QWidget *w) const
    {
        // A widget is exempt by its bare name or by "parent/name", the same form falla prints.
        return reglas_.toquePendiente.contains(nombreDe(w))
            || reglas_.toquePendiente.contains(nombrePadre(w) + nombreDe(w));
    }

    void revisaToque(const QWidget *w, const QString &t)
    {
        if (reglas_.tactil && !tamanoDeToque(w->size()))
            falla(w, QStringLiteral("too small for a finger (%1x%2 px)").arg(w->width()).arg(w->height()), t);
    }

    // A button a finger presses: the part that takes the press (a check box
    // or a radio button may take it only on its box and caption) and, for a
    // flat button, which draws no face, the part the eye finds: its text.
    void revisaToqueBoton(const QAbstractButton *b, const QString &t)
    {
        // The order matters. A button too small as a whole is reported by revisaToque before the
        // exemption list is consulted, so exemptions only waive the finer checks below.
        if (!reglas_.tactil)
            return;
        if (!tamanoDeToque(b->size()))
            return revisaToque(b, t);
        if (toquePendiente(b))
            return;
        if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
            // A check box or radio button is measured by the bounding box of the points where it
            // accepts a press, not by its widget size.
            const QRect zona = zonaQueTomaElToque(b);
            if (!tamanoDeToque(zona.size()))
                falla(b, QStringLiteral("takes a press only on %1x%2 px of its %3x%4")
                             .arg(zona.width()).arg(zona.height()).arg(b->width()).arg(b->height()), t);
            return;
        }
        const auto *p = qobject_cast<const QPushButton *>(b);
        if (p && p->isFlat() && !t.isEmpty()) {
            // An icon adds its width plus a 4 px gap. The part seen is the text plus icon, capped
            // at the button width, over the full button height.
            const int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
            const QSize visto(std::min(b->width(), tamanoTexto(b->font(), t).width() + icono), b->height());
            if (!tamanoDeToque(visto))
                falla(b, QStringLiteral("a flat button whose text, all a finger sees of it, is %1 px wide")
                             .arg(visto.width()), t);
        }
    }

    // A number box's arrows, as its style lays them out: each as large as
    // a finger on both sides (a box without arrows takes its value typed).
    void revisaFlechas(const QAbstractSpinBox *sb)
    {
        // Skipped when touch is off, the box has no arrows, or the box is exempt. The style option
        // copies the box's own settings so that the style returns the arrow rectangles it really
        // draws. Only the shorter side of each arrow is held to kToqueCorto.
        if (!reglas_.tactil || sb->buttonSymbols() == QAbstractSpinBox::NoButtons || toquePendiente(sb))
            return;
        QStyleOptionSpinBox op;
        op.initFrom(sb);
        op.rect = sb->rect();
        op.subControls = QStyle::SC_All;
        op.buttonSymbols = sb->buttonSymbols();
        op.frame = sb->hasFrame();
        for (const QStyle::SubControl flecha : {QStyle::SC_SpinBoxUp, QStyle::SC_SpinBoxDown}) {
            const QRect r = sb->style()->subControlRect(QStyle::CC_SpinBox, &op, flecha, sb);
            if (std::min(r.width(), r.height()) < kToqueCorto)
                falla(sb, QStringLiteral("%1 arrow too small for a finger (%2x%3 px)")
                              .arg(flecha == QStyle::SC_SpinBoxUp ? QStringLiteral("up") : QStringLiteral("down"))
                              .arg(r.width())
                              .arg(r.height()),
                      sb->text());
        }
    }

    // Asks the button itself, point by point, where it takes a press.
    static QRect zonaQueTomaElToque(const QAbstractButton *b)
    {
        // hitButton is protected. Naming it through a derived class is allowed, and the resulting
        // member pointer has QAbstractButton's type, so it can be called on any button and reaches
        // that button's own override through virtual dispatch.
        struct Acceso : QAbstractButton {
            static bool toca(const QAbstractButton *b, const QPoint &p)
            {
                return (b->*(&Acceso::hitButton))(p);
            }
        };
        // Every other pixel: the zone is a rectangle or close to one.
        constexpr int kPaso = 2;
        // Each hit adds a 2x2 cell, and the union of rectangles is their bounding box, so a zone
        // that is not rectangular reads as its bounding box. The last cell can run past the edge
        // (x 34 in a 35 px button gives a cell ending at 36), hence the final clip to the button.
        QRect zona;
        for (int y = 0; y < b->height(); y += kPaso)
            for (int x = 0; x < b->width(); x += kPaso)
                if (Acceso::toca(b, QPoint(x, y)))
                    zona |= QRect(x, y, kPaso, kPaso);
        return zona & b->rect();
    }

    void anota(const QWidget *w)
    {
        // Only widgets shown whole are recorded, and only recorded widgets take part in the
        // overlap check.
        colocados_ << w;
    }

    void revisaUno(const QWidget *w)
    {
        // A measurer from the rules gets first say. When it returns a measure, only that measure's
        // checks run and the built-in checks by kind are skipped.
        if (reglas_.medidor) {
            if (const std::optional<Medida> m = reglas_.medidor(w)) {
                if (revisaPosicion(w, m->texto))
                    anota(w);
                if (!m->texto.isEmpty())
                    revisaCabe(w, m->texto, tamanoTexto(m->fuente, sinMnemonico(m->texto)), m->espacio);
                if (m->tactil)
                    revisaToque(w, m->texto);
                return;
            }
        }
        // Order matters: QHeaderView must be tested before QAbstractItemView because a header is
        // an item view. A widget that matches no case is neither checked nor recorded.
        if (const auto *l = qobject_cast<const QLabel *>(w))
            return revisaEtiqueta(l);
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            return revisaBoton(b);
        if (const auto *e = qobject_cast<const QLineEdit *>(w))
            return revisaEdicion(e);
        if (const auto *c = qobject_cast<const QComboBox *>(w))
            return revisaLista(c);
        if (const auto *sb = qobject_cast<const QAbstractSpinBox *>(w)) {
            if (revisaPosicion(sb, sb->text()))
                anota(sb);
            // Position is always checked, but touch size and arrows only while the box can be
            // edited.
            if (sb->isEnabled() && !sb->isReadOnly()) {
                revisaToque(sb, sb->text());
                revisaFlechas(sb);
            }
            return;
        }
        if (const auto *g = qobject_cast<const QGroupBox *>(w)) {
            if (!g->title().isEmpty()) {
                const QString t = sinMnemonico(g->title());
                // A fixed 12 px is added to the title's advance. The height is 0, so only the
                // width is checked against the whole group box. Group boxes are never recorded for
                // overlap.
                revisaCabe(g, t, QSize(QFontMetrics(g->font()).horizontalAdvance(t) + 12, 0), g->rect());
            }
            return;
        }
        if (const auto *h = qobject_cast<const QHeaderView *>(w))
            return revisaEncabezado(h);
        if (const auto *v = qobject_cast<const QAbstractItemView *>(w))
            return revisaCeldas(v);
        if (const auto *tb = qobject_cast<const QTabBar *>(w))
            return revisaPestanas(tb);
        if (const auto *barra = qobject_cast<const QToolBar *>(w)) {
            // Qt shows this extension button when actions do not fit. Each visible one gives a
            // fault.
            for (const QToolButton *b : barra->findChildren<QToolButton *>(QStringLiteral("qt_toolbar_ext_button")))
                if (b->isVisible())
                    falla(barra, QStringLiteral("commands hidden behind the overflow button"));
            return;
        }
        if (const auto *menu = qobject_cast<const QMenuBar *>(w)) {
            for (const QToolButton *b : menu->findChildren<QToolButton *>(QStringLiteral("qt_menubar_ext_button")))
                if (b->isVisible())
                    falla(menu, QStringLiteral("menus hidden behind the overflow button"));
            return;
        }
        if (const auto *barra = qobject_cast<const QScrollBar *>(w))
            return revisaBarra(barra);
        if (const auto *area = qobject_cast<const QScrollArea *>(w)) {
            // The result is ignored, so scroll areas never join the overlap check. Showing either
            // scroll bar is a fault unless the area scrolls by design.
            revisaPosicion(area, {});
            if (!desplazaPorDiseno(area)
                && (area->horizontalScrollBar()->isVisible() || area->verticalScrollBar()->isVisible()))
                falla(area, QStringLiteral("needs scroll bars"));
            return;
        }
    }

    // A finger scrolls with a bar as wide as it (a grid or list scrolled
    // by other means shows none).
    void revisaBarra(const QScrollBar *b)
    {
        // A bar with no range has nothing to scroll, so it is skipped. Its thickness is the side
        // across its direction.
        if (!reglas_.tactil || toquePendiente(b) || b->maximum() == b->minimum())
            return;
        const int grueso = b->orientation() == Qt::Vertical ? b->width() : b->height();
        if (grueso < kToqueCorto)
            falla(b, QStringLiteral("scroll bar %1 px thick, too thin for a finger").arg(grueso));
    }

    void revisaEtiqueta(const QLabel *l)
    {
        if (l->text().isEmpty())
            return;
        QString t = l->text();
        // Rich text is Qt::RichText, or Qt::AutoText when Qt::mightBeRichText guesses markup.
        const bool rico = l->textFormat() == Qt::RichText
            || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(t));
        const int m = l->margin();
        const QRect espacio = l->contentsRect().adjusted(m, m, -m, -m);
        if (rico) {
            // The document is laid out with the label's font and no margin. When the label wraps,
            // its width is fixed to the space and idealWidth gives the widest laid-out line;
            // otherwise the natural size is used. The plain text then replaces t in reports.
            QTextDocument doc;
            doc.setDefaultFont(l->font());
            doc.setDocumentMargin(0);
            doc.setHtml(t);
            if (l->wordWrap())
                doc.setTextWidth(espacio.width());
            const QSize necesita(int(std::ceil(l->wordWrap() ? doc.idealWidth() : doc.size().width())),
                                 int(std::ceil(doc.size().height())));
            t = doc.toPlainText();
            if (revisaPosicion(l, t))
                anota(l);
            revisaCabe(l, t, necesita, espacio);
            // Touch size is required when links open externally or when the plain text differs
            // from the source, that is, when the label held markup.
            if (l->openExternalLinks() || t != l->text())
                revisaToque(l, t);
            return;
        }
        // QLabel treats '&' as a mnemonic only when it has a buddy, so only then is it stripped
        // before measuring.
        if (l->buddy())
            t = sinMnemonico(t);
        if (revisaPosicion(l, t))
            anota(l);
        QSize necesita;
        if (l->wordWrap()) {
            const QFontMetrics fm(l->font());
            // A very tall box leaves the height free, so boundingRect returns the wrapped height.
            // The width is kept at least 1 so an empty space still lays out the text.
            const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, espacio.width()), 100000),
                                            int(Qt::TextWordWrap | l->alignment()), t);
            necesita = r.size();
        } else {
            necesita = tamanoTexto(l->font(), t);
        }
        revisaCabe(l, t, necesita, espacio);
    }

    void revisaBoton(const QAbstractButton *b)
    {
        const QString t = sinMnemonico(b->text());
        if (revisaPosicion(b, t))
            anota(b);
        // Only the position of a tab bar's own buttons is checked; the tabs themselves are
        // measured by revisaPestanas.
        if (qobject_cast<const QTabBar *>(b->parentWidget()))
            return; // the tab bar's scroll buttons
        revisaToqueBoton(b, t);
        if (t.isEmpty())
            return;
        QStyleOptionButton op;
        op.initFrom(b);
        op.text = b->text();
        op.icon = b->icon();
        op.iconSize = b->iconSize();
        QRect espacio;
        // An icon adds its width plus a 4 px gap to the text width.
        int icono = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
        if (const auto *p = qobject_cast<const QPushButton *>(b)) {
            if (p->isFlat())
                op.features |= QStyleOptionButton::Flat;
            // For a push button the style's contents rectangle is used, built from an option
            // matching the button and marked flat when the button is flat.
            espacio = b->style()->subElementRect(QStyle::SE_PushButtonContents, &op, b);
        } else if (qobject_cast<const QCheckBox *>(b) || qobject_cast<const QRadioButton *>(b)) {
            // Its box and text as its style sizes them.
            const QSize necesita = b->sizeHint();
            // Compares the style's size hint with the widget size under kHolgura, then returns
            // without the text-width check below.
            if (necesita.width() > b->width() + kHolgura || necesita.height() > b->height() + kHolgura)
                falla(b, QStringLiteral("text does not fit (needs %1x%2 px, has %3x%4)")
                             .arg(necesita.width()).arg(necesita.height()).arg(b->width()).arg(b->height()), t);
            return;
        } else if (const auto *tb = qobject_cast<const QToolButton *>(b)) {
            // A tool button shows its text only when asked to.
            if (tb->toolButtonStyle() == Qt::ToolButtonIconOnly && !tb->icon().isNull())
                return;
            // Only text beside the icon adds the icon width. With the text under the icon or text
            // alone, the width is the text's. Half of PM_ButtonMargin is taken off each side.
            if (tb->toolButtonStyle() != Qt::ToolButtonTextBesideIcon)
                icono = 0;
            const int margen = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
            espacio = b->rect().adjusted(margen / 2, 0, -margen / 2, 0);
        } else {
            espacio = b->rect();
        }
        const QSize texto = tamanoTexto(b->font(), t);
        revisaCabe(b, t, QSize(texto.width() + icono, texto.height()), espacio);
    }

    void revisaEdicion(const QLineEdit *e)
    {
        // Measures the placeholder when the box is empty and displayText otherwise, so a password
        // field is measured by its echo characters.
        const QString t = e->text().isEmpty() ? e->placeholderText() : e->displayText();
        if (revisaPosicion(e, t))
            anota(e);
        // A box a finger touches to type into it (a list's or a spin box's
        // own box is measured with them).
        if (campoDe(e) && !qobject_cast<const QComboBox *>(e->parentWidget()))
            revisaToque(e, t);
        if (t.isEmpty())
            return;
        QStyleOptionFrame op;
        op.initFrom(e);
        op.rect = e->rect();
        op.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &op, e) : 0;
        op.midLineWidth = 0;
        op.state |= QStyle::State_Sunken;
        if (e->isReadOnly())
            op.state |= QStyle::State_ReadOnly;
        // The frame option mirrors the line edit's own state, so the style returns the same
        // contents rectangle it uses when drawing.
        QRect espacio = e->style()->subElementRect(QStyle::SE_LineEditContents, &op, e);
        const QMargins mt = e->textMargins();
        // QLineEdit keeps two pixels on each side of its text.
        espacio = espacio.adjusted(mt.left() + 2, mt.top(), -mt.right() - 2, -mt.bottom());
        // A box inside a list to drop down is measured as the list.
        if (qobject_cast<const QComboBox *>(e->parentWidget()))
            espacio.setWidth(std::min(espacio.width(), e->width() - 4));
        // The height is 0, so only the text width is checked.
        revisaCabe(e, t, QSize(QFontMetrics(e->font()).horizontalAdvance(t), 0), espacio);
    }

    void revisaLista(const QComboBox *c)
    {
        const QString t = c->currentText();
        if (revisaPosicion(c, t))
            anota(c);
        // The whole combo box is held to touch size. The drop-down rows are judged by the first
        // row's size hint, and only when there are items.
        revisaToque(c, t);
        // Its choices drop in rows a finger picks one of.
        if (reglas_.tactil && c->isEnabled() && c->count() > 0 && c->view()->sizeHintForRow(0) < kToqueCorto)
            falla(c, QStringLiteral("drops its choices in rows of %1 px").arg(c->view()->sizeHintForRow(0)), t);
        if (c->isEditable() || t.isEmpty())
            return; // its box is checked as an edit box
        QStyleOptionComboBox op;
        op.initFrom(c);
        op.editable = false;
        op.frame = c->hasFrame();
        op.currentText = t;
        op.subControls = QStyle::SC_All;
        // The edit-field rectangle comes from the style. The text gets 2 px beyond its advance.
        const QRect campo = c->style()->subControlRect(QStyle::CC_ComboBox, &op, QStyle::SC_ComboBoxEditField, c);
        revisaCabe(c, t, QSize(QFontMetrics(c->font()).horizontalAdvance(t) + 2, 0), campo);
    }

    void revisaEncabezado(const QHeaderView *h)
    {
        // Only horizontal headers that have a model are checked.
        if (h->orientation() != Qt::Horizontal || !h->model())
            return;
        const auto *vista = qobject_cast<const QAbstractItemView *>(h->parentWidget());
        const bool lateral = desplazaPorDiseno(vista);
        const int margen = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int i = 0; i < h->count(); ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString t = h->model()->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
            const QRect seccion(h->sectionViewportPosition(i), 0, h->sectionSize(i), h->height());
            // The right edge may reach one pixel past the viewport. With a 300 px viewport, a
            // section at 250 that is 51 px wide ends at 300 and passes, while one 52 px wide ends
            // at 301 and fails. Views that scroll by design are exempt.
            if (!lateral && (seccion.left() < 0 || seccion.right() >= h->viewport()->width() + kHolgura))
                falla(h, QStringLiteral("heading out of sight (%1 of a %2 px grid)").arg(texto(seccion)).arg(h->viewport()->width()), t);
            if (t.isEmpty())
                continue;
            // A font from the model's FontRole overrides the header's font.
            QFont f = h->font();
            const QVariant fr = h->model()->headerData(i, Qt::Horizontal, Qt::FontRole);
            if (fr.canConvert<QFont>())
                f = qvariant_cast<QFont>(fr);
            // The need is the text plus the header margin on each side, plus a sort mark and
            // another margin on the sorted section.
            int extra = 2 * margen;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == i)
                extra += h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margen;
            const QSize necesita = tamanoTexto(f, t);
            revisaCabe(h, QStringLiteral("heading ") + t, QSize(necesita.width() + extra, necesita.height()),
                       QRect(0, 0, seccion.width(), h->height()));
        }
    }

    bool recorta(const QAbstractItemView *v, int columna) const
    {
        // A view is exempt as a whole by its name, or one column by "name:column".
        return reglas_.recortanPorDiseno.contains(v->objectName())
            || reglas_.recortanPorDiseno.contains(v->objectName() + QLatin1Char(':') + QString::number(columna));
    }

    void revisaCelda(const QAbstractItemView *v, const QModelIndex &i)
    {
        const QRect r = v->visualRect(i);
        // Invalid cells, cells outside the viewport and exempt cells are skipped.
        if (!r.isValid() || !r.intersects(v->viewport()->rect()) || recorta(v, i.column()))
            return;
        const QVariant valor = i.data(Qt::DisplayRole);
        if (!valor.isValid())
            return;
        QString t = valor.toString();
        // A styled delegate's displayText formats the value as the cell shows it.
        if (const auto *d = qobject_cast<const QStyledItemDelegate *>(v->itemDelegateForIndex(i)))
            t = d->displayText(valor, v->locale());
        // A cell holding an index widget is skipped.
        if (t.isEmpty() || v->indexWidget(i))
            return;
        QFont f = v->font();
        const QVariant fr = i.data(Qt::FontRole);
        if (fr.canConvert<QFont>())
            f = qvariant_cast<QFont>(fr);
        // The style keeps a margin at each side of the text; a picture and a
        // check box take their room before it. A line is shortened when its
        // natural width is more than what is left.
        const int margen = v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1;
        int ocupado = 2 * margen;
        if (!i.data(Qt::DecorationRole).isNull())
            ocupado += (v->iconSize().isValid() ? v->iconSize().width() : 16) + margen;
        if (i.data(Qt::CheckStateRole).isValid())
            ocupado += v->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, v) + margen;
        const QSize espacio = r.size();
        QSize necesita;
        // For a wrapping cell, height is the measure: the text is laid out in the width left after
        // icon and check box, and that used width is added back.
        if (reglas_.envuelvenPorDiseno.contains(v->objectName())
            || reglas_.envuelvenPorDiseno.contains(v->objectName() + QLatin1Char(':') + QString::number(i.column()))) {
            necesita = QFontMetrics(f)
                           .boundingRect(QRect(0, 0, std::max(1, espacio.width() - ocupado), 100000),
                                         Qt::TextWordWrap, t)
                           .size() +
                QSize(ocupado, 0);
        } else {
            const QFontMetricsF fm(f);
            double ancho = 0;
            const QStringList lineas = t.split(QLatin1Char('\n'));
            for (const QString &l : lineas)
                ancho = std::max(ancho, fm.horizontalAdvance(l));
            // Float widths are summed, and 0.01 px is subtracted before rounding up, so a tiny
            // overshoot does not cost a pixel. For example, 99.005 rounds to 99, but 99.02 gives
            // ceil(99.01) = 100. No kHolgura is allowed for cells.
            necesita = QSize(int(std::ceil(ancho + ocupado - 0.01)), tamanoTexto(f, t).height());
        }
        if (necesita.width() > espacio.width() || necesita.height() > espacio.height())
            falla(v,
                  QStringLiteral("cell (%1,%2) cut (needs %3x%4 px, has %5x%6)")
                      .arg(i.row())
                      .arg(i.column())
                      .arg(necesita.width())
                      .arg(necesita.height())
                      .arg(espacio.width())
                      .arg(espacio.height()),
                  t);
    }

    // A finger picks a row of a list or grid: each row it shows is as high
    // as a touch control (one fault for the lowest).
    void revisaFilas(const QAbstractItemView *v)
    {
        if (!reglas_.tactil || toquePendiente(v))
            return;
        const QAbstractItemModel *m = v->model();
        const int alto = v->viewport()->height();
        // The lowest visible row is kept, so at most one fault is given per view. menor stays -1
        // when no row is in sight.
        int menor = -1;
        int fila = -1;
        const auto *tabla = qobject_cast<const QTableView *>(v);
        const auto *lista = qobject_cast<const QListView *>(v);
        const int columna = lista ? lista->modelColumn() : 0;
        for (int f = 0; f < m->rowCount(v->rootIndex()); ++f) {
            QRect r;
            if (tabla) {
                // A grid's row holds its grid line as well.
                if (tabla->isRowHidden(f))
                    continue;
                // A table row is taken from its viewport position and full row height.
                r = QRect(0, tabla->rowViewportPosition(f), 1, tabla->rowHeight(f));
            } else {
                // Other views use visualRect in the list's model column, or column 0, so a tree
                // only sees rows directly under its root.
                r = v->visualRect(m->index(f, columna, v->rootIndex()));
            }
            // Rows wholly above or below the viewport are ignored.
            if (!r.isValid() || r.top() >= alto || r.bottom() < 0)
                continue;
            if (menor < 0 || r.height() < menor) {
                menor = r.height();
                fila = f;
            }
        }
        if (menor >= 0 && menor < kToqueCorto)
            falla(v, QStringLiteral("row %1 is %2 px high, too low for a finger").arg(fila).arg(menor));
    }

    void revisaCeldas(const QAbstractItemView *v)
    {
        // Recorded when shown whole, even when there is no model.
        if (revisaPosicion(v, {}))
            anota(v);
        const QAbstractItemModel *m = v->model();
        if (!m)
            return;
        revisaFilas(v);
        const int alto = v->viewport()->height();
        if (const auto *arbol = qobject_cast<const QTreeView *>(v)) {
            // The walk starts at the row under point (1,1) and follows indexBelow through the
            // expanded rows until a row starts below the viewport. Every column not hidden is
            // checked.
            for (QModelIndex i = arbol->indexAt(QPoint(1, 1)); i.isValid() && arbol->visualRect(i).top() < alto;
                 i = arbol->indexBelow(i))
                for (int c = 0; c < m->columnCount(i.parent()); ++c)
                    if (!arbol->isColumnHidden(c))
                        revisaCelda(v, i.siblingAtColumn(c));
            return;
        }
        if (const auto *tabla = qobject_cast<const QTableView *>(v)) {
            // rowAt returns -1 when no row is at the top, so the loop starts at 0. It stops at the
            // first row that starts past the viewport's bottom.
            const int primera = std::max(0, tabla->rowAt(0));
            for (int f = primera; f < m->rowCount(v->rootIndex()); ++f) {
                if (tabla->isRowHidden(f))
                    continue;
                if (tabla->rowViewportPosition(f) >= alto)
                    break;
                for (int c = 0; c < m->columnCount(v->rootIndex()); ++c)
                    if (!tabla->isColumnHidden(c))
                        revisaCelda(v, m->index(f, c, v->rootIndex()));
            }
            return;
        }
        if (const auto *lista = qobject_cast<const QListView *>(v)) {
            // Every row not hidden is visited; revisaCelda itself skips rows off the viewport.
            for (int f = 0; f < m->rowCount(v->rootIndex()); ++f)
                if (!lista->isRowHidden(f))
                    revisaCelda(v, m->index(f, lista->modelColumn(), v->rootIndex()));
        }
    }

    void revisaPestanas(const QTabBar *tb)
    {
        // PM_TabBarTabHSpace is added to the text's advance. Heights are not checked.
        const int holgura = tb->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tb);
        for (int i = 0; i < tb->count(); ++i) {
            if (!tb->isTabVisible(i))
                continue;
            const QString t = sinMnemonico(tb->tabText(i));
            const QRect r = tb->tabRect(i);
            // A tab reaching past the bar is reported, and scroll buttons do not excuse it.
            if (!tb->rect().contains(r))
                falla(tb, QStringLiteral("tab out of sight (%1)").arg(texto(r)), t);
            revisaCabe(tb, t, QSize(QFontMetrics(tb->font()).horizontalAdvance(t) + holgura, 0), r);
            // Touch uses the same shorter- and longer-side limits as tamanoDeToque, applied to the
            // tab rectangle.
            if (reglas_.tactil && (std::min(r.width(), r.height()) < kToqueCorto
                                   || std::max(r.width(), r.height()) < kToqueLargo))
                falla(tb, QStringLiteral("tab too small for a finger (%1x%2 px)").arg(r.width()).arg(r.height()), t);
        }
    }

    // Two controls never cover each other.
    void revisaEncimados()
    {
        // Every pair of recorded widgets is compared, except an ancestor with its descendant. Only
        // the parts shown now are intersected, and an overlap must be more than 2 px in both
        // directions. The fault is reported on the one recorded first.
        for (int a = 0; a < colocados_.size(); ++a)
            for (int b = a + 1; b < colocados_.size(); ++b) {
                const QWidget *x = colocados_[a];
                const QWidget *y = colocados_[b];
                if (x->isAncestorOf(y) || y->isAncestorOf(x))
                    continue;
                const QRect comun = visible(x) & visible(y);
                if (comun.width() > 2 && comun.height() > 2)
                    falla(x, QStringLiteral("overlaps %1 (%2)").arg(nombrePadre(y) + nombreDe(y), texto(comun)));
            }
    }

    // A field the user types into, as a finger reaches it: the widget a
    // tap lands on and whether it takes a double tap. None for a widget
    // that takes no typing (read-only, disabled, a date picked from its
    // month, a spin box's or list's own box, counted with them).
    struct Campo {
        // The widget the synthetic mouse events go to.
        QWidget *blanco = nullptr;
        // Whether a double tap follows the single one.
        bool doble = false;
    };
    // For a line edit the box itself is the target, and a double tap is asked for inside a combo
    // box. Text edits take their viewport, which receives their mouse events. A spin box takes its
    // inner line edit, found with findChild; a date edit that pops up a calendar and a read-only
    // spin box take none.
    static std::optional<Campo> campoDe(const QWidget *w)
    {
        if (!w->isEnabled())
            return std::nullopt;
        if (const auto *e = qobject_cast<const QLineEdit *>(w)) {
            if (e->isReadOnly() || qobject_cast<const QAbstractSpinBox *>(e->parentWidget()))
                return std::nullopt;
            const auto *lista = qobject_cast<const QComboBox *>(e->parentWidget());
            return Campo{const_cast<QLineEdit *>(e), lista != nullptr};
        }
        if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
            return t->isReadOnly() ? std::nullopt : std::optional<Campo>(Campo{t->viewport(), false});
        if (const auto *t = qobject_cast<const QTextEdit *>(w))
            return t->isReadOnly() ? std::nullopt : std::optional<Campo>(Campo{t->viewport(), false});
        if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w)) {
            const auto *fecha = qobject_cast<const QDateTimeEdit *>(s);
            if (s->isReadOnly() || (fecha && fecha->calendarPopup()))
                return std::nullopt;
            if (auto *caja = s->findChild<QLineEdit *>())
                return Campo{caja, false};
        }
        return std::nullopt;
    }

    static void toca(QWidget *w, bool doble)
    {
        // QPointer turns null if an event deletes the widget, so each later event checks it first.
        const QPointer<QWidget> blanco = w;
        const QPointF centro = QRectF(w->rect()).center();
        const QPointF global = w->mapToGlobal(centro);
        const auto envia = [&](QEvent::Type tipo) {
            if (!blanco)
                return;
            const Qt::MouseButtons botones = tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            // Press and double click are sent with the left button held, and release with none.
            // Events are delivered straight through sendEvent at the widget's centre, bypassing
            // the window system.
            QMouseEvent e(tipo, centro, global, Qt::LeftButton, botones, Qt::NoModifier);
            QCoreApplication::sendEvent(blanco, &e);
        };
        envia(QEvent::MouseButtonPress);
        envia(QEvent::MouseButtonRelease);
        if (doble) {
            envia(QEvent::MouseButtonDblClick);
            envia(QEvent::MouseButtonRelease);
        }
    }

    // Each field in sight that the user types into, tapped: it brings up
    // its keyboard.
    void revisaTeclados(const QList<const QWidget *> &todos)
    {
        // Runs only when the rules supply an abreTeclado check.
        if (!reglas_.abreTeclado)
            return;
        // Candidates are gathered first as QPointers, because a tap can delete or hide widgets.
        // Each one is checked again just before its own tap.
        QList<QPointer<QWidget>> campos;
        for (const QWidget *w : todos)
            if (w->isVisible() && w->window() == ventana_ && campoDe(w) && !visible(w, true).isEmpty())
                campos << const_cast<QWidget *>(w);
        for (const QPointer<QWidget> &w : campos) {
            if (!w || !w->isVisible())
                continue;
            const std::optional<Campo> c = campoDe(w);
            if (!c)
                continue;
            // A combo box's inner edit is reported under the combo box.
            const QWidget *nombrado = qobject_cast<const QComboBox *>(w->parentWidget()) ? w->parentWidget()
                                                                                          : w.data();
            // The rule receives the field and a function that taps it. A false result is reported
            // as a fault.
            if (!reglas_.abreTeclado(w, [&] { toca(c->blanco, c->doble); }))
                falla(nombrado, QStringLiteral("opens no keyboard when touched"));
        }
    }

    const QWidget *ventana_;
    const Reglas &reglas_;
    QStringList fallos_;
    QList<const QWidget *> colocados_;
};

} // namespace

QStringList revisa(const QWidget *ventana, const Reglas &reglas)
{
    // A fresh Revision per call, so faults never carry over between windows.
    return Revision(ventana, reglas).ejecuta();
}

bool conDialogo(const std::function<void()> &abre, const std::function<void(QWidget *)> &mientras)
{
    // The current modal widget and the already-visible dialogs are noted before opening, so only a
    // dialog that appears afterwards counts.
    QWidget *antes = QApplication::activeModalWidget();
    // A dialog that keeps the keys typed while it opens runs without the
    // window system's modality: a dialog window that was not up before
    // counts as well.
    QList<QWidget *> arriba;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<QDialog *>(w))
            arriba << w;
    const auto nuevo = [&]() -> QWidget * {
        if (QWidget *d = QApplication::activeModalWidget(); d && d != antes)
            return d;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() && qobject_cast<QDialog *>(w) && !arriba.contains(w))
                return w;
        return nullptr;
    };
    bool visto = false;
    // Timer events are handled only while abre runs an event loop, such as a dialog's exec. If
    // abre returns without one, nothing is seen and the result is false.
    QTimer vigia;
    vigia.setInterval(10);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget *d = nuevo();
        // visto keeps the handler from acting a second time, for example if it is re-entered
        // through processEvents.
        if (!d || visto)
            return;
        visto = true;
        vigia.stop();
        // Handles pending events so the new dialog is laid out and shown before mientras runs.
        QCoreApplication::processEvents();
        QPointer<QWidget> dialogo = d;
        mientras(d);
        // As the user leaves it: Escape, else its frame's close.
        if (dialogo && dialogo->isVisible()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(dialogo, &escape);
        }
        if (dialogo && dialogo->isVisible())
            dialogo->close();
    });
    vigia.start();
    abre();
    // Stops the timer in case no dialog was ever found.
    vigia.stop();
    return visto;
}

QRect pantalla()
{
    QScreen *s = QGuiApplication::primaryScreen();
    // Returns an empty rectangle when there is no primary screen.
    return s ? s->geometry() : QRect();
}

QString nombrePantalla()
{
    const QRect r = pantalla();
    // Gives the size only, e.g. "1280x800", which also names the screenshot folder.
    return QStringLiteral("%1x%2").arg(r.width()).arg(r.height());
}

void captura(const QString &programa, const QString &nombre)
{
    // Pending layout and paint events are handled first so the grabs show the current state.
    QCoreApplication::processEvents();
    const QRect p = pantalla();
    QPixmap lienzo(p.size());
    lienzo.fill(Qt::black);
    // Main windows first, then their dialogs in the order they came up, the
    // modal dialog on top.
    QList<QWidget *> ventanas;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            ventanas << w;
    QWidget *modal = QApplication::activeModalWidget();
    std::stable_sort(ventanas.begin(), ventanas.end(), [modal](QWidget *a, QWidget *b) {
        // Ordinary windows rank 0, other top-level windows 1, and the active modal 2. stable_sort
        // keeps topLevelWidgets order within a rank, and later windows paint over earlier ones.
        auto orden = [modal](QWidget *w) { return w == modal ? 2 : (w->windowType() == Qt::Window ? 0 : 1); };
        return orden(a) < orden(b);
    });
    {
        QPainter pintor(&lienzo);
        for (QWidget *w : ventanas)
            pintor.drawPixmap(w->mapToGlobal(QPoint()) - p.topLeft(), w->grab());
    }
    // The file lands at VENDARO_CAPTURAS_DIR/program/WxH/name.png, and mkpath creates any missing
    // folders.
    const QString carpeta = QStringLiteral(VENDARO_CAPTURAS_DIR "/") + programa + QLatin1Char('/') + nombrePantalla();
    QDir().mkpath(carpeta);
    lienzo.save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

} // namespace pantallas
