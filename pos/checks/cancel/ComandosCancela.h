// The commands of the options page that change an open check after it was
// sent: "Cancelar" (aCtaCancelarExecute) a printed check, "Eliminar"
// (arExecute) and "Mover" (aProdMoverExecute) a quantity of a line,
// "Cambiar datos" (aCtaCambiarExecute) of the check with its rename or merge,
// and "Re-imprimir" (aReImprimeExecute) one kitchen order at one print
// location. Each claims the check through the check lock (the re-print reads
// only), reads the check again once it holds it, passes who authorised it
// to the dialog that writes, and leaves the terminal idle and the check
// released or written on every way out, errors included. The working note
// is up whenever the database is asked (the window goes on drawing itself),
// and taken away before any question or message; a write that fails is
// never followed by a second wait for the same cause.
#pragma once

#include "pos/shell/data/Supervisor.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vendaro {

class CancelaCta;
class CancelaProd;
class Devolucion;
class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

class ComandosCancela {
public:
    enum class Resultado {
        Nada,     // nothing selected
        Detenido, // refused or cancelled, with its message
        Hecho,    // the dialog ran (the check is written or released)
    };
    // Shows a dialog modally over its logic (the program's windows, or a
    // script in tests).
    using DialogoCta = std::function<void(CancelaCta &)>;
    using DialogoProd = std::function<void(CancelaProd &)>;

    ComandosCancela(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista, DialogoCta dialogoCta,
                    DialogoProd dialogoProd);

    Resultado aCtaCancelar();
    Resultado ar();
    Resultado aProdMover();
    Resultado aCtaCambiar();
    Resultado aReImprime();

private:
    Resultado producto(bool mover);
    // The check given back now, under the working note (before a message).
    void liberaAhora(Devolucion &devolucion);
    // The same after a database error, without waiting again for its cause.
    void liberaTrasFalla(Devolucion &devolucion, const std::exception &falla);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
    DialogoCta dialogoCta_;
    DialogoProd dialogoProd_;
};

} // namespace vendaro
