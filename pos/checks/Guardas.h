// The scope guard the check commands share: a claimed check given back when
// a command leaves without handing it on; and the kinds of database failure
// their give-backs tell apart.
#pragma once

#include "platform/db/Firebird.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace detalle {

// The check owed back, with the cause written in the log.
inline void debeLiberar(Tdm &dm, int folio, const QString &causa)
{
    dm.devuelveLuego(folio, causa);
    try {
        dm.escribeBitacora(QStringLiteral("no se pudo liberar la cuenta folio:") + QString::number(folio) +
                           QStringLiteral(" (") + causa + QStringLiteral("), se liberará en cuanto se pueda - error"));
    } catch (...) {
    }
}

inline QString causa(const std::exception &e)
{
    try {
        return textoError(e).replace(u'\r', u' ');
    } catch (...) {
        return QString::fromUtf8(e.what());
    }
}

} // namespace detalle

// A database that did not answer (the call was cut, or the connection is
// gone): asking it again would first wait for a new connection.
inline bool sinRespuesta(const std::exception &e)
{
    const auto *f = dynamic_cast<const fb::Error *>(&e);
    return f && f->isNoResponse();
}

// A row another transaction held: the error of a write that waited out its
// lock wait.
inline bool filaRetenida(const std::exception &e)
{
    const auto *f = dynamic_cast<const fb::Error *>(&e);
    return f && f->isLockConflict();
}

// Gives a check this terminal claimed back now: true when it is open again.
// False when another terminal holds it (logged), or when the give-back
// cannot be written now (a row held elsewhere, a server that does not
// answer): then the data module gives it back as soon as it can, the log
// says why, and the check stays this terminal's until then. Never throws.
inline bool liberaCuenta(Tdm &dm, int folio)
{
    try {
        if (dm.fijaEstadoCuenta(folio, estado_cuenta::kAbierta))
            return true;
        dm.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
    } catch (const std::exception &e) {
        detalle::debeLiberar(dm, folio, detalle::causa(e));
    } catch (...) {
        dm.devuelveLuego(folio);
    }
    return false;
}

// The same after the command's own write failed with `falla`, so that the
// user never waits twice for one cause: a server that did not answer is not
// asked again now (the check is owed back, given back once the server
// answers); a row another transaction held is looked at again without
// waiting (owed back when it is still held). Any other failure gives back
// as liberaCuenta. Never throws.
inline bool liberaTrasFalla(Tdm &dm, int folio, const std::exception &falla)
{
    const auto *f = dynamic_cast<const fb::Error *>(&falla);
    if (f && f->isNoResponse()) {
        detalle::debeLiberar(dm, folio, detalle::causa(falla));
        return false;
    }
    if (f && f->isLockConflict()) {
        Tdm::SinEsperaFlash sinEspera(dm);
        return liberaCuenta(dm, folio);
    }
    return liberaCuenta(dm, folio);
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
    // Gives the check back now (once): true when it is open again.
    bool devuelve()
    {
        if (folio_ == 0)
            return false;
        const int folio = folio_;
        folio_ = 0;
        return liberaCuenta(dm_, folio);
    }
    // The same after the command's write failed with `falla`
    // (liberaTrasFalla).
    bool devuelveTrasFalla(const std::exception &falla)
    {
        if (folio_ == 0)
            return false;
        const int folio = folio_;
        folio_ = 0;
        return liberaTrasFalla(dm_, folio, falla);
    }

private:
    Tdm &dm_;
    int folio_;
};

} // namespace vendaro
