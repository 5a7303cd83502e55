// Base window of the front's screens and most of its dialogs: the house font
// and the style of every text field, list and date field inside it. A screen
// is a child of the main window that fills its screen area and frees itself
// when it closes; a dialog is a window of its own, shown modally.
#pragma once

#include <QDialog>

class QFont;
class QLabel;
class QPushButton;
class QAbstractItemView;
class QAbstractScrollArea;
class QAbstractSpinBox;
class QTableView;
class QShowEvent;
class QCloseEvent;

namespace vendaro {

class TDsFancyButton;

class TfmBase : public QDialog {
    Q_OBJECT
public:
    enum class Clase { Pantalla, Dialogo };

    explicit TfmBase(Clase clase, QWidget *parent = nullptr);

    bool esPantalla() const { return clase_ == Clase::Pantalla; }

protected:
    // Escape never closes a screen (only dialogs).
    void keyPressEvent(QKeyEvent *e) override;
    // What a window does each time it is shown anew (not when the main window
    // merely comes back to the front) and when it closes. Windows override
    // these two instead of the show and close events.
    virtual void alMostrarse() {}
    virtual void alCerrarse() {}

private:
    // A dialog is shown no larger than its screen's free area, centred on it.
    void showEvent(QShowEvent *e) final;
    void acomodaEnPantalla();
    void closeEvent(QCloseEvent *e) final;

    Clase clase_;
};

// Building blocks of the front's windows, so that every screen looks alike.
namespace apariencia {

// The dark strip along the top of a screen with its title on the left and,
// when asked for, the version label lbVersion on the right (64 pixels high,
// 40 on a narrow screen).
QWidget *encabezado(const QString &titulo, QWidget *parent, QLabel **lbVersion = nullptr);
// A field caption in large type.
QLabel *etiqueta(const QString &texto, QWidget *parent);
// A large red touch button of the dialogs (touch buttons are at most 145
// pixels on each side). Its caption takes the largest type, 24 pixels down
// to 14, that fits the button's face.
TDsFancyButton *boton(const QString &caption, const QString &nombre, QWidget *parent, int ancho = 140,
                      int alto = 64);
// After a button's caption or size changed: the largest type, from its
// largest size down to the smallest, whose caption fits the button's face.
void ajustaLetra(TDsFancyButton *b, int mayor = 24, int menor = 14);
// Sets a caption that must show whole (a section's name): on one line in
// the largest type from `mayor` down to 14 pixels that fits the button's
// face; else on two lines, broken at the space nearest its middle, down to
// `menor`; else on one line down to `menor`.
void ajustaTexto(TDsFancyButton *b, const QString &texto, int mayor = 24, int menor = 10);

// The height of the smallest control a finger presses well (links, check
// boxes, lists to drop down), as the shortest touch buttons of the menu.
constexpr int kAltoToque = 40;
// A link with a drawn face: its underlined text on a light, framed face,
// so that a finger sees all of it that takes a touch (for a link whose text
// alone is smaller than a finger).
void caraDeEnlace(QPushButton *b);
// Rows of a list or grid at least as high as a finger needs, also when the
// grid sizes them to their contents (a taller row keeps its height).
void filasTactiles(QTableView *rejilla);
// A number box as high as a finger needs, with an arrow as large as one at
// each end (down at the left, up at the right).
void flechasDeDedo(QAbstractSpinBox *numero);
// The scroll bars of a list, grid or scroll area as thick as a finger
// (40 pixels), their handle at least 60 long.
void barrasDeDedo(QAbstractScrollArea *area);
// The rows a paging button moves the grid's cursor: `filas`, or the whole
// rows in sight when fewer fit (taller rows on a short screen), so that a
// page never passes over rows the screen did not show. At least one.
int paginaEnVista(const QAbstractItemView *rejilla, int filas);

// Whether the widget's screen is a narrow terminal's (less than 1024
// pixels wide, an 800 × 600 screen): the screens use smaller type there so
// that names and amounts fit.
bool pantallaEstrecha(const QWidget *w);
// `normal` pixels on a wide screen, `estrecha` on a narrow one.
int pixeles(const QWidget *w, int normal, int estrecha);
// Arial of that many pixels.
QFont arial(int pixeles, bool negrita = false);

} // namespace apariencia

} // namespace vendaro
