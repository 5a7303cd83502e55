// The program's answers to `Preguntas`: the confirmation and sign-in dialogs,
// created once at start and reused.
#pragma once

#include "security/Preguntas.h"

class QDialog;

namespace seguridad {

class TfmPassConf;
class TfmAcceso;

class PreguntasVentanas : public Preguntas {
public:
    PreguntasVentanas();
    ~PreguntasVentanas() override;
    std::optional<QString> confirmaContrasena() override;
    std::optional<Credenciales> pideAcceso() override;

    // The sign-in as the program shows it.
    TfmAcceso *acceso() const { return fmAcceso_; }

private:
    TfmPassConf *fmPassConf_;
    TfmAcceso *fmAcceso_;
    QDialog *teclado_ = nullptr; // the on-screen keyboard of a touch terminal
};

} // namespace seguridad
