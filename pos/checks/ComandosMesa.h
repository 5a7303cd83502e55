// The two commands that start the work on a table: "M e s a" (aMesaExecute)
// finds an open check by its name or creates a new one through the
// check-header dialog, with the name reserved so that two terminals never
// create the same table; "C a r t a" (aCapturaExecute) claims the selected
// check (or takes the new one) and opens order capture. Every way out leaves
// the terminal idle (ocupado false), the name released and the supervisor
// fields reset, except the way into capture, which keeps the check claimed,
// the name reserved and the terminal busy until capture ends.
#pragma once

#include "pos/checks/data/ServicioCuentas.h"

namespace vendaro {

class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

// Sets the busy flag for one command and clears it on every way out, errors
// included, unless the command hands the terminal on (capture).
class Ocupado {
public:
    explicit Ocupado(Tdm &dm);
    ~Ocupado();
    Ocupado(const Ocupado &) = delete;
    Ocupado &operator=(const Ocupado &) = delete;
    void conserva() { conserva_ = true; }

private:
    Tdm &dm_;
    bool conserva_ = false;
};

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
    // next take-away name (false: refused, with its message); then either
    // capturaLlevar, with the dialog's choices in the working context,
    // opens capture like "Directo", or liberaLlevar gives the name back.
    bool reservaLlevar();
    Resultado capturaLlevar();
    void liberaLlevar();

private:
    Tdm &dm_;
    ServicioCuentas servicio_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
};

} // namespace vendaro
