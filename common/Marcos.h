// Frames of the programs' dialogs. Terminals run without a window manager,
// which is what draws a dialog's frame and title bar: without them a dialog
// melts into the window behind it and its title is never seen. A framed
// dialog draws both itself, a dark border and its title in a strip along its
// top edge, and looks the same where a window manager runs (it then draws
// nothing around it).
#pragma once

#include <QString>

class QWidget;

namespace comun {

// Width of the border and height of the title strip, for the dialogs that
// place their controls themselves (the others get them as contents margins).
constexpr int kBordeMarco = 2;
constexpr int kAltoTituloMarco = 30;

// Frames a top-level dialog; called before it is first shown (twice does
// nothing more). The strip shows the window title and follows it. A dialog
// whose own heading strip (a child named "encabezado") shows its title
// keeps the border alone.
void enmarca(QWidget *dialogo);

// Whether the dialog shows the title strip (after it was first shown).
bool muestraTituloMarco(const QWidget *dialogo);

// Size of the close control: as large as a finger needs.
constexpr int kAnchoCierreMarco = 60;
constexpr int kAltoCierreMarco = 40;

// Gives a framed dialog a close control (a white cross, named
// "marcoCerrar") at the right end of its title strip, or of its own heading
// strip: a press closes the dialog as a window manager's close box would.
// Frames the dialog first when it is not framed; twice does nothing more.
void ponCierre(QWidget *dialogo);

// Qt's own dialogs (the file and print dialogs) with controls a finger can
// press: their style sheet.
extern const char *const kEstiloDialogosQt;

// Every list to drop down in the window (and the window itself, when it is
// one) drops its choices in rows a finger picks, 40 pixels high, however
// small the window's type: Qt's own dialogs included. A list already so
// made is left as it is.
void listasDeDedo(QWidget *raiz);

// A file to open (`guardar` false) or to write, asked through Qt's own file
// dialog: framed, in the program's language, no larger than its screen and
// centred on it, its names listed alone, starting in the user's own folder
// unless `nombre` is a whole path. Empty when the user cancels.
QString pideArchivo(QWidget *padre, const QString &titulo, const QString &nombre, const QString &filtro,
                    bool guardar);

} // namespace comun
