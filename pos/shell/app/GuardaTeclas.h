// Keys typed while a dialog opens. A dialog that opens in the middle of fast
// typing (a bar-code scanner, a cashier who knows the keys by heart) would
// lose the keys that the window system still sends to the window it was
// opened from until the dialog takes the focus (a window blocked by a modal
// dialog drops them), and would take for itself the keys that reach it
// before it is drawn, which were typed for that window before anybody could
// see the dialog. A dialog run through GuardaTeclas does neither: while it
// is up, the window it was opened from takes no input (its keys are kept,
// its mouse, shortcuts and close are refused), the keys that reach the
// dialog before it is drawn are kept as well, and once it has closed every
// kept key goes, in the order typed, to the focused box of the window it
// was opened from, as if typed there after the dialog closed. Keys typed
// meanwhile for that window wait behind them.
#pragma once

class QDialog;
class QWidget;

namespace vendaro::GuardaTeclas {

// Shows `dialogo` over `ventana` (the window it is opened from; the active
// window when null) and returns its result once it has closed, like
// QDialog::exec().
int ejecuta(QDialog &dialogo, QWidget *ventana);

// Keys kept and not yet given back (tests).
int pendientes();

} // namespace vendaro::GuardaTeclas
