// The scope guard the check commands share: a claimed check given back when
// a command leaves without handing it on.
#pragma once

#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

// Gives a check this terminal claimed back now: true when it is open again.
// False when another terminal holds it (logged), or when the give-back
// cannot be written now (a row held elsewhere, a server that does not
// answer): then the data module gives it back as soon as it can, and the
// check stays this terminal's until then. Never throws.
inline bool liberaCuenta(Tdm &dm, int folio)
{
    try {
        if (dm.fijaEstadoCuenta(folio, estado_cuenta::kAbierta))
            return true;
        dm.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
    } catch (...) {
        dm.devuelveLuego(folio);
        try {
            dm.escribeBitacora(QStringLiteral("no se pudo liberar la cuenta folio:") + QString::number(folio) +
                               QStringLiteral(", se liberará en cuanto se pueda - error"));
        } catch (...) {
        }
    }
    return false;
}

// The check goes back to 'A' on the way out (refusal, cancel or error)
// unless the command handed it on, and only while this terminal still holds
// it: a check another terminal took over (and maybe paid) meanwhile is left
// as that terminal has it. A give-back that cannot be written now (another
// terminal's write holds the row, the server does not answer) is left to
// the data module, which gives the check back when the list shows again;
// until then the check is still this terminal's and its next command takes
// it without a question.
class Devolucion {
public:
    Devolucion(Tdm &dm, int folio) : dm_(dm), folio_(folio) {}
    ~Devolucion() { devuelve(); }
    Devolucion(const Devolucion &) = delete;
    Devolucion &operator=(const Devolucion &) = delete;
    void entrega() { folio_ = 0; }
    // Leaves the give-back to the data module without trying it now (the
    // server does not answer: a try would only wait for it again).
    void difiere()
    {
        if (folio_ != 0)
            dm_.devuelveLuego(folio_);
        folio_ = 0;
    }
    // Gives the check back now (once): true when it is open again.
    bool devuelve()
    {
        if (folio_ == 0)
            return false;
        const int folio = folio_;
        folio_ = 0;
        return liberaCuenta(dm_, folio);
    }

private:
    Tdm &dm_;
    int folio_;
};

} // namespace vendaro
