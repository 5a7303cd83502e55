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
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace plat {

class Senales : public QObject {
    Q_OBJECT
public:
    // Catches SIGTERM, SIGINT and SIGHUP while the object lives (the handlers
    // that were there before come back when it goes) and listens to the
    // client library's shutdown on a signal. Create it after the application
    // object and before the first connection. Only one may exist at a time:
    // a second throws std::logic_error.
    explicit Senales(QObject *parent = nullptr);
    ~Senales() override;

    // The first signal caught in this process (0: none).
    static int recibida();
    // "SIGTERM", "SIGINT" or "SIGHUP"; "señal N" for another number; empty
    // for 0.
    static QString nombre(int senal);
    // What the program returns: 128 plus the signal that ended it, as a
    // shell reports it, or `normal` when no signal came.
    static int codigoSalida(int normal);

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
