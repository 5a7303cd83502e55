// The two commands that start the work on a table: "M e s a" (aMesaExecute)
// finds an open check by its name or creates a new one through the
// check-header dialog, with the name reserved so that two terminals never
// create the same table; "C a r t a" (aCapturaExecute) claims the selected
// check (or takes the new one) and opens order capture. Every way out leaves
// the terminal idle (not busy), the name released and the supervisor
// fields reset, except the way into capture, which keeps the check claimed,
// the name reserved and the terminal busy until capture ends. The way into
// capture builds the check being captured as a value (CuentaEnCurso) and
// hands it to the capture screen.
#pragma once

#include "pos/checks/data/ServicioCuentas.h"
#include "pos/shell/app/Ocupacion.h"
#include "pos/shell/data/CuentaEnCurso.h"

#include <optional>

namespace vendaro {

class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

class ComandosMesa {
public:
    enum class Resultado {
        Nada,       // nothing happened (empty name, empty list)
        Encontrada, // the check of that name is selected
        Detenido,   // refused or cancelled, with its message
        Captura,    // capture was opened (screen 3)
    };

    ComandosMesa(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista);

    Resultado aMesa();
    Resultado aCaptura();
    // "Directo" (aLlevarExecute): a take-away check for the general public
    // goes straight to capture under the next free name "LLEVAR" + 1..99:
    // a number held by an open check or reserved by another terminal is
    // skipped, and the name is reserved like a new table's.
    Resultado aLlevar();
    // "Llevar" (aLlevarOpExecute) in two steps around the print-check
    // dialog in take-away mode: reservaLlevar checks 1113 and reserves the
    // next take-away name, giving the new take-away check (none: refused,
    // with its message); then either capturaLlevar, with the dialog's
    // choices in that check, opens capture like "Directo", or liberaLlevar
    // gives the name back (the check is left without a name).
    std::optional<CuentaEnCurso> reservaLlevar();
    Resultado capturaLlevar(CuentaEnCurso &cuenta);
    void liberaLlevar(CuentaEnCurso &cuenta);

    // The check the last way into capture handed on; the capture screen
    // takes it (tomaParaCaptura) as it is made.
    const std::optional<CuentaEnCurso> &paraCaptura() const { return paraCaptura_; }
    CuentaEnCurso tomaParaCaptura();

private:
    // Into capture with `cuenta`: a new one (its name reserved) or, when not
    // new, the selected check, claimed. On a refusal or an error a new
    // check's name is released and cleared.
    Resultado captura(CuentaEnCurso &cuenta);

    Tdm &dm_;
    ServicioCuentas servicio_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
    std::optional<CuentaEnCurso> paraCaptura_;
};

} // namespace vendaro
