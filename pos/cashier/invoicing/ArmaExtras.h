// The cashier screen's seam filled in: its report links run the cashier
// reports, its second tab is the invoicing page, and leaving that tab lets
// the page go. The screen (or the module that makes it) calls
//     ExtrasCaja extras = armaExtrasCaja(dm, preguntas);
// once and keeps the value as long as the screen lives.
#pragma once

#include "pos/cashier/ExtrasCaja.h"

namespace vendaro {

class PreguntasFrente;
class Tdm;

// Errors of a report are shown through the questions' message box.
ExtrasCaja armaExtrasCaja(Tdm &dm, PreguntasFrente &preguntas);

} // namespace vendaro
