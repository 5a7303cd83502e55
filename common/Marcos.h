// Frames of the programs' dialogs. Terminals run without a window manager,
// which is what draws a dialog's frame and title bar: without them a dialog
// melts into the window behind it and its title is never seen. A framed
// dialog draws both itself, a dark border and its title in a strip along its
// top edge, and looks the same where a window manager runs (it then draws
// nothing around it).
#pragma once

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

} // namespace comun
