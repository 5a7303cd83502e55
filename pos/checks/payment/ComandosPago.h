// The payment commands of a cashier terminal: "Pagar" (aPagarOpExecute:
// the payment dialog, several methods, credit with a receivable, then the
// receipt or, for a take-away check, its ticket), "Efectivo" (aPagarExecute:
// the whole check in cash after one question) and the change of the payment
// methods of a paid check (aCambiarFPExecute, Shift+F11, also from the
// cashier screen). A payment claims the check with the check lock ('B'),
// writes everything in one unit of work and closes the check ('C'); a
// refusal, a cancel or a failing write gives the check back ('A') with
// nothing written. The cash drawer opens and the change is announced only
// once the payment is committed.
#pragma once

#include "pos/checks/payment/PagaCta.h"

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace vendaro {

class Devolucion;
class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

class ComandosPago {
public:
    enum class Resultado {
        Nada,      // not a cashier terminal, empty list, no folio, answered "No"
        Detenido,  // refused with its message; nothing written
        Cancelado, // the dialog was cancelled; nothing written
        Pagado,    // written and committed (payment or change)
    };

    // `dialogo` shows the payment dialog (TfmPagaCta::dialogo in the
    // program; a scripted user in tests).
    ComandosPago(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista, DialogoPago dialogo);

    // "Pagar": the selected check.
    Resultado aPagarOp();
    // "Pagar" on the take-away check capture has just sent (its folio and
    // name), paid with no customer.
    Resultado pagaLlevar(int folio, const QString &mesa);
    // "Efectivo".
    Resultado aPagar();
    // "Cambiar forma de pago" of a paid check chosen by folio.
    Resultado aCambiarFP();

private:
    // `llevar`: the take-away check just sent, paid with no customer;
    // `idCliente`: the check's customer (0 none), whose credit may pay it.
    Resultado aPagarOpEn(int folio, const QString &mesa, bool llevar, int idCliente);
    // 1106, the log line, the two checks of the payment (with the command's
    // own `lecturas` in the same short unit) and the lock; false when the
    // command stops (message shown).
    bool previas(int folio, const QString &mesa, bool paraLlevar, const std::function<void()> &lecturas);
    void imprimeRecibo(int folio, const QString &mesa, const QString &pagos);
    // After a payment that was not written: the connection opened again
    // when the server had stopped answering, the check owed back given
    // back, with the working note; then the open checks.
    void devuelve();
    // A payment stopped by a database error before its write: one log line,
    // and the check it claimed (if any) given back without waiting again
    // for the same cause.
    void falla(int folio, const std::exception &e, std::optional<Devolucion> &devolucion);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
    DialogoPago dialogo_;
    // The dialog's tip label and ticket box as its last use left them, which
    // the payment change keeps.
    struct EstadoDialogo {
        bool propinaVisible = true;
        bool ticketVisible = false;
        bool ticketMarcado = false;
    } ultimo_;
};

} // namespace vendaro
