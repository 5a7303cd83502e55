// The security library's one connection to the security database, kept for
// the life of the process (inside the library; nothing here is exported).
//
// A permission check used to attach, read the settings file and detach on
// every call, some 8 ms each; on the kept connection a check is one
// execution of a statement prepared once. What keeps the answers right:
//   - the settings of the "Seguridad" key are read once and again only when
//     the settings file changes (its identity, size or times) or the folder
//     it is looked for in does (XDG_CONFIG_HOME, HOME); a change of the
//     database, server or user opens a new connection;
//   - reads run in one read-only read-committed transaction, so every
//     statement sees what other programs (the security program) committed
//     before it ran; no answer is remembered;
//   - work that fails on the connection kept from an earlier call is run
//     once more on a new connection, so a connection that was lost (server
//     restarted, connection closed by the server) costs no failed call;
//   - cierra() drops the connection; the programs call it when they close,
//     on a signal as well.
// Calls from several threads take turns.
#pragma once

#include "platform/db/Firebird.h"

#include <functional>

namespace ondoseg {

class Enlace {
public:
    // What a piece of work gets: the kept read transaction, statements
    // prepared once on it, and a read-write transaction for the tickets.
    class Sesion {
    public:
        virtual ~Sesion() = default;
        // The read-only read-committed transaction, kept open.
        virtual fb::Transaction &lectura() = 0;
        // The statement of `sql` on the read transaction, prepared the first
        // time it is asked for. `sql` must be a text that lives for the
        // whole program (a constant): it is the statement's key.
        virtual fb::Query &sentencia(const char *sql) = 0;
        // A read-write transaction of its own; rolled back after the work
        // unless the work commits it.
        virtual fb::Transaction &escritura() = 0;
    };

    // The process's one link.
    static Enlace &delProceso();

    // Runs `trabajo` on the connection to the database of the current
    // settings, connecting when needed. Work that fails on a connection
    // kept from an earlier call is run once more on a new one. False when
    // the settings name no database, it cannot be reached, or the work
    // failed (its error is not passed on: callers answer "not reachable");
    // the failed connection is dropped.
    bool usa(const std::function<void(Sesion &)> &trabajo);

    // Drops the connection and forgets the settings read; the next call
    // reads them and connects again. Never throws.
    void cierra();

private:
    Enlace();
    struct Estado;
    Estado *estado_; // never freed, as the link itself
};

} // namespace ondoseg
