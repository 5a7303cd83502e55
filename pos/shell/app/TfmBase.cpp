/*
 * Implements the shared base window and the apariencia helpers. The constructor splits a Pantalla,
 * which becomes a plain expanding child widget freed on close, from a Dialogo, which is modal and
 * framed by comun::enmarca; both get the house font, the field style sheet and a white background.
 * showEvent sends only non-spontaneous shows to alMostrarse, after the touch-list setup, and
 * centres a dialog both before and after that hook, while closeEvent calls alCerrarse before the
 * base handling. The helpers build header strips, captions and buttons, fit a caption's type to a
 * button's face, enlarge touch targets and measure how many whole rows a grid shows.
 */
#include "pos/shell/app/TfmBase.h"

#include "common/Marcos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/touch/EstiloTouch.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QShowEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QAbstractSpinBox>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace vendaro {

namespace {

// Text fields: flat border and white background; a sunken border and blue
// text while focused; grey text when disabled.
const char *const kEstiloCampos =
    "QLineEdit, QComboBox, QDateEdit {"
    "  border: 1px solid #7a7a7a; background: white; color: black;"
    "  font-family: Arial; font-size: 24px; padding: 3px 6px; min-height: 36px; }"
    "QLineEdit:focus, QComboBox:focus, QDateEdit:focus {"
    "  border: 2px inset #7a7a7a; color: blue; }"
    "QLineEdit:disabled, QComboBox:disabled, QDateEdit:disabled {"
    "  color: gray; background: #f4f4f4; }"
    "QComboBox QAbstractItemView { font-family: Arial; font-size: 24px; }"
    "QComboBox::drop-down, QDateEdit::drop-down { width: 44px; }";

} // namespace

TfmBase::TfmBase(Clase clase, QWidget *parent) : QDialog(parent), clase_(clase)
{
    if (clase == Clase::Pantalla) {
        // A screen lives inside the main window, fills its screen area and
        // is freed when it closes.
        setWindowFlags(Qt::Widget);
        setAttribute(Qt::WA_DeleteOnClose);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
        setModal(true);
        // No window manager draws its frame and title on a terminal.
        comun::enmarca(this);
    }
    QFont f;
    // setFamilies takes the first of these families that the system has, so the fallbacks keep the
    // same size where the first is missing.
    f.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(15);
    setFont(f);
    // A style sheet set here cascades to every child, which is how each field inside any screen or
    // dialog gets kEstiloCampos.
    setStyleSheet(QString::fromLatin1(kEstiloCampos));
    // Without auto-fill the white Window colour set below would not be painted behind the
    // children.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
}

void TfmBase::keyPressEvent(QKeyEvent *e)
{
    if (esPantalla() && e->key() == Qt::Key_Escape) {
        // An ignored key event travels up to the parent widget, so Escape reaches the main window
        // instead of QDialog's handler, which would reject and close the screen.
        e->ignore();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfmBase::showEvent(QShowEvent *e)
{
    // A spontaneous show comes from the window system, for example when the main window returns to
    // the front; only shows made by the program place the dialog and run alMostrarse.
    if (!esPantalla() && !e->spontaneous())
        acomodaEnPantalla();
    QDialog::showEvent(e);
    if (!e->spontaneous()) {
        // Its lists drop their choices in rows a finger picks.
        comun::listasDeDedo(this);
        alMostrarse();
        // What the dialog shows may have changed its size: it is placed again.
        if (!esPantalla())
            acomodaEnPantalla();
    }
}

void TfmBase::acomodaEnPantalla()
{
    // Falls back to the primary screen when the widget has none yet; with no screen at all the
    // dialog is left where it is.
    QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    // Activating the layout first makes minimumSizeHint reflect the current contents.
    if (layout())
        layout()->activate();
    // A window manager adds a title bar above the dialog.
    const int marco =
        windowFlags().testFlag(Qt::FramelessWindowHint) ? 0 : style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const QRect disponible = pantalla->availableGeometry();
    // The size grows to the minimum hint and is capped by the free area less the title bar.
    // Example: 560 by 330 on a free area of 800 by 570 with a 30-pixel bar is capped at 800 by 540
    // and stays 560 by 330.
    resize(size().expandedTo(minimumSizeHint()).boundedTo(disponible.size() - QSize(0, marco)));
    // The title bar is counted in the centred rectangle. Example: a free area of 0,0 to 1024 by
    // 768 and a 560 by 330 dialog with a 30-pixel bar give a 560 by 360 rectangle whose top-left
    // is 232,204.
    QRect r(QPoint(), size() + QSize(0, marco));
    r.moveCenter(disponible.center());
    move(r.topLeft());
}

void TfmBase::closeEvent(QCloseEvent *e)
{
    // The hook runs before QDialog's handling; a screen with WA_DeleteOnClose is freed only after
    // the event is accepted.
    alCerrarse();
    QDialog::closeEvent(e);
}

namespace apariencia {

QWidget *encabezado(const QString &titulo, QWidget *parent, QLabel **lbVersion)
{
    auto *tira = new QWidget(parent);
    tira->setObjectName(QStringLiteral("encabezado"));
    tira->setAutoFillBackground(true);
    QPalette pal = tira->palette();
    // Dark blue strip with white text; the title label also gets a white style sheet because the
    // surrounding field style sheet could otherwise override its palette.
    pal.setColor(QPalette::Window, QColor(0, 51, 102));
    pal.setColor(QPalette::WindowText, Qt::white);
    tira->setPalette(pal);
    // Lower on a narrow screen, where every pixel of height counts.
    tira->setFixedHeight(pixeles(parent, 64, 40));
    auto *fila = new QHBoxLayout(tira);
    fila->setContentsMargins(24, 0, 24, 0);
    auto *lb = new QLabel(titulo, tira);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles(parent, 30, 24));
    f.setBold(true);
    lb->setFont(f);
    lb->setStyleSheet(QStringLiteral("color: white;"));
    fila->addWidget(lb);
    fila->addStretch();
    // The version label exists only when a pointer is passed; its empty label is then stored
    // through that pointer for the caller to fill.
    if (lbVersion) {
        auto *v = new QLabel(tira);
        v->setObjectName(QStringLiteral("lbVersion"));
        QFont fv(QStringLiteral("Arial"));
        fv.setPixelSize(18);
        v->setFont(fv);
        v->setStyleSheet(QStringLiteral("color: white;"));
        fila->addWidget(v);
        *lbVersion = v;
    }
    return tira;
}

QLabel *etiqueta(const QString &texto, QWidget *parent)
{
    auto *lb = new QLabel(texto, parent);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    lb->setFont(f);
    return lb;
}

TDsFancyButton *boton(const QString &caption, const QString &nombre, QWidget *parent, int ancho, int alto)
{
    auto *b = new TDsFancyButton(caption, parent);
    b->setObjectName(nombre);
    estilo::botonDialogo(b);
    b->setFixedSize(ancho, alto);
    b->setCursor(Qt::PointingHandCursor);
    // Fitting runs after setFixedSize, so the type is chosen for the final face.
    ajustaLetra(b);
    return b;
}

void ajustaLetra(TDsFancyButton *b, int mayor, int menor)
{
    // The face is the button's size, capped at TamanoMaximo, less frameWidth plus 2 on each side.
    // Example: if frameWidth is 3, a 140 by 64 button has a 130 by 54 face.
    const int marco = b->fancyEffects()->frameWidth() + 2;
    const int ancho = std::min(b->width(), int(TDsFancyButton::TamanoMaximo)) - 2 * marco;
    const int alto = std::min(b->height(), int(TDsFancyButton::TamanoMaximo)) - 2 * marco;
    QFont f = b->font();
    // If no size fits, the last pass has already set menor, so the font ends at the smallest size
    // and no smaller.
    for (int px = mayor; px >= menor; --px) {
        f.setPixelSize(px);
        const QSize t = QFontMetrics(f).size(Qt::TextSingleLine | Qt::TextShowMnemonic, b->caption());
        if (t.width() <= ancho && t.height() <= alto)
            break;
    }
    b->setFont(f);
}

void ajustaTexto(TDsFancyButton *b, const QString &texto, int mayor, int menor)
{
    const int marco = b->fancyEffects()->frameWidth() + 2;
    const QSize cara = QSize(std::min(b->width(), int(TDsFancyButton::TamanoMaximo)),
                             std::min(b->height(), int(TDsFancyButton::TamanoMaximo))) -
        QSize(2 * marco, 2 * marco);
    QString dosLineas = texto;
    qsizetype corte = -1;
    // Picks the space nearest the middle; on a tie the earlier space wins because the comparison
    // is strict. Example: "CARNES ROJAS FRIAS" has 18 characters and a middle at 9, and its spaces
    // at 6 and 12 are both 3 away, so the break falls at 6.
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) == u' ' && (corte < 0 || qAbs(i - texto.size() / 2) < qAbs(corte - texto.size() / 2)))
            corte = i;
    // A text with no space, or whose only chosen space is its first character, is never split.
    if (corte > 0)
        dosLineas = texto.left(corte) + u'\n' + texto.mid(corte + 1);
    QFont f = b->font();
    const auto cabe = [&](const QString &t, int px) {
        f.setPixelSize(px);
        // TextSingleLine would treat the newline as a space, so the two-line version is measured
        // without it.
        const int banderas = t.contains(u'\n') ? int(Qt::TextShowMnemonic) : int(Qt::TextSingleLine | Qt::TextShowMnemonic);
        const QSize s = QFontMetrics(f).size(banderas, t);
        return s.width() <= cara.width() && s.height() <= cara.height();
    };
    const auto pon = [&](const QString &t, int px) {
        f.setPixelSize(px);
        b->setFont(f);
        b->setCaption(t);
    };
    // The order prefers a single line down to 14 pixels, then two lines down to menor, then a
    // single line from 13 down to menor.
    for (int px = mayor; px >= 14; --px)
        if (cabe(texto, px))
            return pon(texto, px);
    if (corte > 0)
        for (int px = mayor; px >= menor; --px)
            if (cabe(dosLineas, px))
                return pon(dosLineas, px);
    for (int px = 13; px >= menor; --px)
        if (cabe(texto, px))
            return pon(texto, px);
    // When nothing fits, the caption is set at menor anyway, on two lines if it has a break point.
    pon(corte > 0 ? dosLineas : texto, menor);
}

void caraDeEnlace(QPushButton *b)
{
    b->setFlat(false);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0033aa; text-decoration: underline; background: #eef3fb; "
                                    "border: 1px solid #0033aa; border-radius: 4px; }"
                                    "QPushButton:pressed { background: #c8d7f0; }"));
}

void filasTactiles(QTableView *rejilla)
{
    // The minimum keeps rows at finger height even when the grid sizes them to their contents, and
    // the default gives that height to rows that are not resized.
    rejilla->verticalHeader()->setMinimumSectionSize(kAltoToque);
    rejilla->verticalHeader()->setDefaultSectionSize(kAltoToque);
}

void flechasDeDedo(QAbstractSpinBox *numero)
{
    numero->setStyleSheet(
        QStringLiteral("QAbstractSpinBox { min-height: %1px; }"
                       "QAbstractSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right;"
                       " width: 44px; height: %1px; }"
                       "QAbstractSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center left;"
                       " width: 44px; height: %1px; }")
            .arg(kAltoToque));
    // Room for a measure between the arrows, and no more than its column
    // gives it.
    numero->setMinimumWidth(150);
    numero->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void barrasDeDedo(QAbstractScrollArea *area)
{
    const QString estilo = QStringLiteral("QScrollBar:vertical { width: %1px; } QScrollBar:horizontal { height: %1px; }"
                                          "QScrollBar::handle { min-height: 60px; min-width: 60px; }")
                               .arg(kAltoToque);
    // Both bars get the same style, each on its own scroll bar widget.
    for (QScrollBar *b : {area->verticalScrollBar(), area->horizontalScrollBar()})
        b->setStyleSheet(estilo);
}

int paginaEnVista(const QAbstractItemView *rejilla, int filas)
{
    const int alto = rejilla->viewport()->height();
    const QAbstractItemModel *modelo = rejilla->model();
    int enVista = 0;
    // Starts at the row under the viewport's top edge; indexAt gives row -1 on an empty grid,
    // hence the max with 0.
    for (int fila = std::max(0, rejilla->indexAt(QPoint(0, 0)).row()); modelo && fila < modelo->rowCount(); ++fila) {
        const QRect r = rejilla->visualRect(modelo->index(fila, 0));
        if (r.isEmpty())
            continue; // a hidden row
        // The first row that reaches past the viewport's bottom ends the count. Example: a
        // 200-pixel viewport with 40-pixel rows whose tops are -10, 30, 70, 110, 150 and 190
        // counts 4; the first is cut off at the top and the last reaches 229.
        if (r.bottom() >= alto)
            break;
        if (r.top() >= 0)
            ++enVista;
    }
    // std::clamp needs filas to be at least 1, and the result is always at least one row.
    return std::clamp(enVista, 1, filas);
}

bool pantallaEstrecha(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    // With no widget screen and no primary screen the screen counts as wide.
    return s && s->geometry().width() < 1024;
}

int pixeles(const QWidget *w, int normal, int estrecha)
{
    return pantallaEstrecha(w) ? estrecha : normal;
}

QFont arial(int pixeles, bool negrita)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixeles);
    f.setBold(negrita);
    return f;
}

} // namespace apariencia

} // namespace vendaro
