// The termination signals (SIGTERM, SIGINT, SIGHUP) brought to the GUI
// thread, so that a program asked to stop by the system (a shutdown, a
// `kill`, a closed terminal) rolls back what is pending, drops its
// connections and ends instead of staying up.
//
// Two roads lead here. Our own handlers write the signal's number into a
// pipe that a QSocketNotifier reads in the event loop (a handler may do
// little more than write(2)). And when the embedded engine is loaded it
// catches SIGINT and SIGTERM too and shuts every connection of the process
// down; its shutdown callback (reason fb_shutrsn_signal) takes the same
// pipe. Whichever comes first, the program hears of it once.
//
// The engine's shutdown is held back until the program has closed in order:
// its first step (the confirmation) waits, for at most kEsperaCierre, until
// terminaSiHuboSenal() (or the receiver's end) says the program is done, so
// that the program rolls back, releases what it holds and writes its log on
// connections that are still up, instead of finding them shut. From the
// signal on, no lost connection is opened again.
//
// Two guards keep the promise to end. A watchdog thread, woken by the same
// handlers, ends the process with the signal's exit code when the close has
// not finished in time (a call blocked inside the client library cannot
// hold the program up). And when the engine runs its own shutdown, the
// program does not leave main() before that shutdown has finished: exiting
// under it crashes inside the engine while it unloads.
#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QSocketNotifier;

namespace plat {

class Senales : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM, SIGINT and SIGHUP while the object lives (the handlers
    // that were there before come back when it goes) and listens to the
    // client library's shutdown on a signal. Create it after the application
    // object and before the first connection. Once a signal came, the process
    // ends at the latest `plazo` later (zero: no such limit). Only one may
    // exist at a time: a second throws std::logic_error.
    explicit Senales(QObject *parent = nullptr, std::chrono::milliseconds plazo = kPlazo);
    // Waits (within the limit) for a shutdown the engine started to finish.
    ~Senales() override;

    // What the programs allow between the signal and the end of the process.
    static constexpr std::chrono::milliseconds kPlazo{4000};
    // How long the engine's shutdown waits for the program's own close.
    static constexpr std::chrono::milliseconds kEsperaCierre{2500};

    // The first signal caught in this process (0: none).
    static int recibida();
    // The program is ending: a signal came, or the engine began its shutdown
    // on one. Questions to the user are no longer shown then.
    static bool terminando();
    // "SIGTERM", "SIGINT" or "SIGHUP"; "señal N" for another number; empty
    // for 0.
    static QString nombre(int senal);
    // What the program returns: 128 plus the signal that ended it, as a
    // shell reports it, or `normal` when no signal came.
    static int codigoSalida(int normal);
    // After the program's close on a signal (what was pending rolled back,
    // the connections dropped): lets the engine's shutdown go on, waits
    // (within the limit) for it to finish, since tearing the program down
    // under it can crash, and ends the process with codigoSalida(normal).
    // Returns at once when the program is not ending.
    static void terminaSiHuboSenal(int normal);

signals:
    // Once, on the GUI thread: the program must end now. `senal` is the
    // signal caught, or 0 when only the engine's shutdown told of it.
    void terminar(int senal);

private slots:
    void lee();

private:
    QSocketNotifier *notificador_ = nullptr;
    bool avisado_ = false;
};

} // namespace plat
