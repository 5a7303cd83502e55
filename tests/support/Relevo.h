// A TCP relay on 127.0.0.1 in front of the Firebird server, for the tests of
// a server that stops answering and comes back. It passes everything on
// until told to stall; then it keeps every connection open and passes
// nothing, as a server that hangs or a cut cable does. When it goes on, the
// connections of the stall are dropped unanswered (the server has long given
// up on them) and new ones are passed on again. Programs run as real
// processes reach the server through it by the server setting
// "127.0.0.1/<port>".
#pragma once

#include "platform/db/Firebird.h"

#include <QString>
#include <QtGlobal>

#include <atomic>
#include <initializer_list>
#include <thread>
#include <utility>
#include <vector>

namespace testdb {

class Relevo {
public:
    // Listens on a free port of 127.0.0.1 and passes on to `puertoServidor`
    // of the same host. Throws std::runtime_error when it cannot listen.
    explicit Relevo(quint16 puertoServidor);
    // The server of VENDARO_TEST_SERVER (port 3050 unless it names one).
    static quint16 puertoDelServidor();
    ~Relevo();
    Relevo(const Relevo &) = delete;
    Relevo &operator=(const Relevo &) = delete;

    quint16 puerto() const { return puerto_; }
    // The server setting that goes through the relay.
    QString servidor() const;
    // Stops passing anything on (true) or goes on (false).
    void detiene(bool si);
    // From now on the connections already open pass what the programs send
    // to the server but nothing of its answers, as a link that breaks on
    // the way back: the server does the work and the program never hears
    // of it. Connections opened later pass everything.
    void callaRespuestas() { callar_ = true; }
    // Connections being passed on now.
    int conexiones() const { return conexiones_; }

private:
    void corre();

    quint16 puertoServidor_;
    quint16 puerto_ = 0;
    int escucha_ = -1;
    std::vector<std::pair<int, int>> pares_;
    std::vector<int> epocas_; // of each pair: connections of a stall are dropped after it
    std::vector<bool> mudos_; // of each pair: the server's answers are held
    std::atomic<bool> callar_{false};
    std::atomic<int> epoca_{0};
    std::atomic<int> conexiones_{0};
    std::atomic<bool> detenido_{false}, fin_{false};
    std::thread hilo_;
};

// Connects `db` again through the relay, as a terminal whose server is
// reached across it, and gives each of `transacciones` a lock wait of one
// second, so that a stalled server's tests wait no longer than they must.
void conectaPorRelevo(fb::Database &db, const Relevo &relevo,
                      std::initializer_list<fb::Transaction *> transacciones);

} // namespace testdb
