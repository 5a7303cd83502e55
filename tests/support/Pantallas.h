// What a terminal's screen shows of a window: every visible button, label,
// edit box, list and grid heading must lie inside the screen (or inside a
// scroll area the window scrolls by design) and its text must fit its room,
// measured with the widget's own font against the room its style gives the
// text. A touch program's controls must also be large enough for a finger.
// The screen is the primary screen of the test run (the offscreen platform
// sized by the test's configuration), so one binary checks one screen size.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace pantallas {

// The smallest control a finger hits well: as high as the shortest touch
// buttons of the front's menu, and comfortably wide.
constexpr int kToqueCorto = 40;
constexpr int kToqueLargo = 60;

// What a widget of a program's own (a touch button) shows and the room it
// has for it, in the widget's coordinates.
struct Medida {
    QString texto;
    QFont fuente;
    QRect espacio;
    bool tactil = true; // a finger presses it
};
using Medidor = std::function<std::optional<Medida>(const QWidget *)>;

struct Reglas {
    // A touch program: buttons, links, check boxes, lists to drop down,
    // tabs and the boxes typed into have the touch size, over the part that
    // takes the press (a check box's or radio button's box and caption)
    // and, for a flat button, the part that shows (its text); the rows of
    // lists and grids are as high, and a scroll bar as thick.
    bool tactil = false;
    // Scroll areas (object names) that the window scrolls by design; what
    // lies in them may be out of sight until scrolled to. A grid named here
    // may also scroll its columns sideways.
    QStringList desplazanPorDiseno;
    // Grid cells that shorten their text by design: "grid" (every column)
    // or "grid:column" (the column's number).
    QStringList recortanPorDiseno;
    // Grids whose cells wrap their text onto more lines by design (their
    // rows grow with it): a cell fits when its wrapped text does. "grid"
    // (every column) or "grid:column" (the column's number).
    QStringList envuelvenPorDiseno;
    // Controls known to be smaller than a finger and left for a change of
    // their own: object names, or "parent/name" as a fault names them. Their
    // size is checked, not the part that takes the press or shows (a flat
    // button's text), nor the height of their rows.
    QStringList toquePendiente;
    // Widgets of a program's own that the checker cannot measure by itself.
    Medidor medidor;
    // A touch program whose values are typed on on-screen keyboards: runs
    // `toque`, a finger's tap on `campo`, a field the user types into, and
    // answers whether a keyboard came up (answered with nothing typed).
    // Every such field in sight is tapped, after the other checks (a list
    // whose text is typed, whose single tap may drop it, with a double
    // tap); one that brings up no keyboard is a fault.
    std::function<bool(QWidget *campo, const std::function<void()> &toque)> abreTeclado;
};

// Every fault of the window as shown now, one line each ("grCuentas
// heading 'Total': needs 60 px, has 52"); empty when none. The window and
// what it holds are checked as they are on the screen, hidden parts left
// out (the pages of a stack that are not shown, closed tabs). A dialog
// must carry the frame of common/Marcos.h and show its title.
QStringList revisa(const QWidget *ventana, const Reglas &reglas = {});

// Runs `abre`, which shows a modal dialog and waits for it; while the first
// modal dialog that comes up is shown, `mientras` gets it, and then the
// dialog is closed as the user leaves it (Escape, else its close box).
// False when no dialog came up.
bool conDialogo(const std::function<void()> &abre, const std::function<void(QWidget *)> &mientras);

// The screen of the run and its name ("800x600").
QRect pantalla();
QString nombrePantalla();

// Saves what the screen shows (every visible window, dialogs over their
// main window) as capturas/<programa>/<screen>/<nombre>.png in the build
// folder, for people to look at.
void captura(const QString &programa, const QString &nombre);

} // namespace pantallas
