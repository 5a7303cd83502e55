// The scope guard the check commands share: a claimed check given back when
// a command leaves without handing it on.
#pragma once

#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

// The check goes back to 'A' on the way out (refusal, cancel or error)
// unless the command handed it on, and only while this terminal still holds
// it: a check another terminal took over (and maybe paid) meanwhile is left
// as that terminal has it.
class Devolucion {
public:
    Devolucion(Tdm &dm, int folio) : dm_(dm), folio_(folio) {}
    ~Devolucion()
    {
        if (folio_ == 0)
            return;
        try {
            if (!dm_.fijaEstadoCuenta(folio_, estado_cuenta::kAbierta))
                dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        } catch (...) {
            // The first error is the one the user reads; without the
            // database the check stays blocked and a supervisor unlocks it.
        }
    }
    Devolucion(const Devolucion &) = delete;
    Devolucion &operator=(const Devolucion &) = delete;
    void entrega() { folio_ = 0; }

private:
    Tdm &dm_;
    int folio_;
};

} // namespace vendaro
