// One unit of work per scope: the guard that every service which writes puts
// around its statements, so that its work is either all committed or all
// undone, also when an exception leaves the scope; and the one place where a
// database error becomes the text the user reads.
//
// Usage (a service that commits at once):
//
//     void Servicio::guardaCuenta(const Cuenta &c)
//     {
//         fb::UnidadTrabajo unidad(trFlash);   // starts trFlash when idle
//         fb::exec(trFlash, kActualizaEnc, {{"folio", c.folio}, ...});
//         fb::exec(trFlash, kInsertaDet, {...});
//         unidad.confirma();                    // commits (or releases its savepoint)
//     }                                         // not confirmed: rolled back here
//
// Errors go on to `protege` (or the security program's `protegido`), which
// shows mensajeUsuario(): a lock conflict reads as kRegistroEnUso.
//
// Inside another unit on the same transaction (a service calling a service),
// the inner guard marks a savepoint instead: its failure undoes only its own
// part, and its confirmation leaves the commit to the outer unit. To keep the
// work pending in a transaction that a window commits later (a deletion kept
// until "Guardar"), start the transaction first, so that the guard only marks
// a savepoint. A window that keeps lists open on the transaction passes
// Cierre::Retiene, so that confirming commits and retains it.
#pragma once

#include "platform/db/Firebird.h"

#include <QString>

#include <functional>

namespace plat::fb {

class UnidadTrabajo {
public:
    // How a confirmed unit that started its transaction ends it.
    enum class Cierre {
        Commit,  // commit: the transaction becomes idle
        Retiene, // commit retaining: the transaction and its open lists stay
    };

    // Starts the transaction when idle; when it is already running, marks a
    // savepoint of this unit. Throws fb::Error when neither can be done,
    // and when a unit that encloses this one on the same transaction began
    // on a connection that has since been lost (or opened again): its work
    // is gone, and this part must not start afresh and be committed alone.
    explicit UnidadTrabajo(Transaction &tr, Cierre cierre = Cierre::Commit);
    // Rolls back what was not confirmed: the whole transaction when this
    // unit started it, else back to its savepoint. Never throws: a rollback
    // that fails (the connection was lost) is logged and dropped.
    ~UnidadTrabajo();
    UnidadTrabajo(const UnidadTrabajo &) = delete;
    UnidadTrabajo &operator=(const UnidadTrabajo &) = delete;

    // Makes the unit's work stay: commits when this unit started the
    // transaction, else releases its savepoint. Throws fb::Error when the
    // commit fails, and when the connection was lost (or opened again)
    // since the unit began, so that half of a unit is never committed on a
    // new connection; the work is then rolled back when the scope ends.
    void confirma();
    // True when the transaction was already running (a savepoint marks it).
    bool anidada() const { return !punto_.isEmpty(); }

private:
    Transaction &tr_;
    Cierre cierre_;
    QString punto_; // savepoint name; empty when this unit started tr_
    quint64 conexion_ = 0; // the connection the unit began on (its generation)
    bool pendiente_ = true;
};

// The text a user reads for a database error. A lock conflict (another
// terminal holds the record past the bounded lock wait) becomes
// kRegistroEnUso. A file that is not a database or cannot be opened, a
// refused user or password, a server that cannot be reached, a missing
// privilege and a table, column or procedure the database does not have
// (another program's database, or an earlier version's) read in Spanish,
// naming the connection and its file or the object; the engine's own text then goes to the log set with
// fijaBitacoraMotor. Any other error keeps the database's own message.
QString mensajeUsuario(const Error &e);
extern const char *const kRegistroEnUso;

// Where mensajeUsuario leaves the engine's own text when it shows the user
// another one (the front's activity log). Without it the text goes to the
// program's standard error. An empty function restores that.
void fijaBitacoraMotor(std::function<void(const QString &)> bitacora);

} // namespace plat::fb
