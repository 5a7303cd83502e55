// The programs' real message boxes: QMessageBox behind the process-wide
// `comun::Avisos` of common/Dialogos.h. A windows library of its own, so that
// the logic that asks its questions through Dialogos.h never links a widget.
#pragma once

#include "common/Dialogos.h"

namespace comun {

// QMessageBox, owned by the application's active window. A carriage return
// in the text starts a new line.
class AvisosQt : public Avisos {
public:
    int muestra(const Aviso &aviso) override;
};

// Makes QMessageBox the program's own message boxes (fijaAvisos(nullptr)
// then returns to them). Called once as the program starts.
void instalaAvisosQt();

} // namespace comun
