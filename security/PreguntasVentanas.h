// The program's answers to `Preguntas`: the confirmation and sign-in dialogs,
// created once at start and reused.
#pragma once

#include "security/Preguntas.h"

namespace seguridad {

class TfmPassConf;
class TfmAcceso;

class PreguntasVentanas : public Preguntas {
public:
    PreguntasVentanas();
    ~PreguntasVentanas() override;
    std::optional<QString> confirmaContrasena() override;
    std::optional<Credenciales> pideAcceso() override;

private:
    TfmPassConf *fmPassConf_;
    TfmAcceso *fmAcceso_;
};

} // namespace seguridad
