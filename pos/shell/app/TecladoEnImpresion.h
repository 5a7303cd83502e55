// The numeric keypad on Qt's print dialog. A touch terminal has no keyboard:
// with the on-screen keyboards on (`tecladoPantalla`), a touch on the typed
// part of one of the dialog's number boxes (the copies, the page range, and
// the margins of the page set up in the printer's properties) asks its value
// on the numeric keypad, as the front's own number boxes do; the arrows still
// step it. An answer the box cannot take (no number, a fraction where it
// counts whole ones, more decimals than it shows, out of its range) is
// refused with a message naming the box as the dialog labels it, and the box
// keeps its value. An empty answer ("ESC") changes nothing.
#pragma once

class QDialog;

namespace vendaro {

class Preguntas;
class Tdm;

// Adds the keypad to `dialogo` and to the dialogs it opens; it lives as long
// as the dialog.
void tecladoEnImpresion(QDialog &dialogo, Tdm &dm, Preguntas &preguntas);

} // namespace vendaro
