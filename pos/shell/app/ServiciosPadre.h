// The main window's own commands and services, apart from its widgets: the
// close-and-commit routine, the exit command, the logo click and the close
// of the program (the normal one, and the one on a termination signal).
#pragma once

#include "platform/db/Firebird.h"

#include "pos/shell/data/Codigos.h"

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;


// Closes every shared list of the data module on the transaction (derived
// from its members, Tdm::datasetsDe), then commits it when it is active.
void cierraTransaccion(Tdm &dm, fb::Transaction &tr);

// Ends every transaction of a connection's side and drops the connection, so
// that no pending work is left on it: the main database (trCaptura,
// trConsultas, trFlash) or the security one (trSeg).
void desconectaPrincipal(Tdm &dm);
void desconectaSeguridad(Tdm &dm);

class ServiciosPadre {
public:
    static constexpr int SistemaFrente = kSistemaFrente;

    ServiciosPadre(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
        : dm_(dm), preguntas_(preguntas), marco_(marco) {}

    // "Salir": on a cashier terminal the question closes the program; on a
    // waiter terminal a waiter goes back to sign-in, and only a user with
    // process 1002 may close the program.
    void salir();

    // Logo click: the cashier functions (process 1401) on a cashier
    // terminal, the exit command on a waiter terminal.
    void clicLogo();

    // What the close of the main window does after closing the active
    // screen: the logo record, the main database's transactions and
    // connection.
    void cierre();

    // The first step of the close when the system ends the program: every
    // transaction of both connections is rolled back, the connections stay,
    // so that nothing the active screen does on its way out commits work
    // that was pending. Never throws and never asks.
    void descartaPendiente();

    // The last step of the close when the system ends the program (SIGTERM,
    // SIGINT, SIGHUP, or the engine's shutdown on one of them; `senal` names
    // it, 0 when unknown), after the active screen has closed: what is still
    // pending is rolled back, the table names this terminal still holds are
    // released (a header dialog was open, say), the connections are dropped,
    // and the activity log gets its line. Never throws and never asks: a
    // connection the engine already shut is simply left behind.
    void cierrePorSenal(int senal);

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
};

} // namespace vendaro
