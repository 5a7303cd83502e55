// Printing a check. The commands "Imprimir" (aImprimeExecute: prints at
// once, without tax itemising or tip) and "Desctos / Cargos"
// (aImprimeOpExecute: prepares the print-check dialog) claim the selected
// check with the check lock, read its header again and only then choose
// between the first print (1103, no supervisor) and a re-print (1112, a
// supervisor may allow it); a refusal gives the check back. reimprimeFolio
// re-prints a paid check chosen by folio on a cashier terminal.
//
// ImprimeCta is the print-check dialog's logic in print mode: discount and
// charge by percentage or amount, the ticket options, confirm (the header
// written and committed, the lock released, the ticket printed) and cancel
// (nothing written, the lock released). A paid check keeps its tip and
// percentages: only its print flags and count change.
#pragma once

#include "pos/checks/ClienteDomicilio.h"
#include "pos/checks/data/ServicioTicket.h"
#include "pos/shell/data/CuentaEnCurso.h"

#include <QString>

#include <functional>

#include <memory>

namespace vendaro {

class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

class ImprimeCta {
public:
    enum class Resultado {
        Nada,      // nothing changed
        Cambio,    // a percentage changed: show again
        Rechazado, // refused with its message
        Cerrar,    // printed or cancelled: the open-checks screen is back
    };

    ImprimeCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, const CabeceraImpresion &cuenta);
    // Take-away mode ("Llevar"): the percentages, the ticket options and the
    // customer go into `llevar` (the new take-away check, which must outlive
    // the dialog), and confirm runs `captura` (its capture) while cancel runs
    // `abandona`.
    ImprimeCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso &llevar,
               std::function<void()> captura, std::function<void()> abandona);
    bool paraLlevar() const { return static_cast<bool>(captura_); }

    // What the window shows.
    QString lbMesa;
    QString edDescto, edCargos; // the amounts, 2 decimals
    bool chkImptos = false;
    bool chkPropina = false;
    bool opcionesHabilitadas = true; // the two check boxes
    bool importesVisibles = true;    // the "$" links (hidden when taking away)
    // The customer area of a take-away start when the branch delivers
    // (SERV_DOMICILIO "1"); none otherwise.
    std::unique_ptr<ClienteDomicilio> domicilio;

    // Fills the fields from the header (also after every change).
    void alMostrar();
    // Discount (1104) or charge (1105) as a percentage or as an amount.
    Resultado porcentaje(bool descuento);
    Resultado importe(bool descuento);
    // "Imprimir": writes the header, releases the lock, prints the ticket.
    Resultado confirma();
    // "Cancelar": nothing written, the lock released.
    Resultado cancela();

    const CabeceraImpresion &cuenta() const { return cuenta_; }

private:
    bool pagada() const;
    Moneda importeDe(double porcentaje) const;

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    CabeceraImpresion cuenta_;
    CuentaEnCurso *llevar_ = nullptr;
    std::function<void()> captura_, abandona_;
};

class ComandosImpresion {
public:
    enum class Resultado {
        Nada,      // empty list, not a cashier terminal, no folio typed
        Detenido,  // refused, with its message; the check is given back
        Impreso,   // printed (or the ticket's own message shown)
        Dialogo,   // the print-check dialog's logic is ready in `dialogo`
    };

    ComandosImpresion(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista);
    ~ComandosImpresion();

    Resultado aImprime();
    Resultado aImprimeOp();
    Resultado reimprimeFolio();

    // The dialog prepared by aImprimeOp or reimprimeFolio.
    std::unique_ptr<ImprimeCta> dialogo;

private:
    Resultado inicia(CabeceraImpresion &cuenta);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
};

// The customer block a quick print adds to the ticket, only the lines that
// have a value ("Tel. "); empty when the check has no customer or the
// branch does not print customer data.
QString textoClienteImpresion(Tdm &dm, int idCliente);
// The customer block of the print-check dialog: every line, even empty.
QString textoClienteDialogo(Tdm &dm, int idCliente);

// The ticket of a take-away check for a delivery customer, printed right
// after its order was sent (and committed), with the delivery text of the
// send opening its footer. An error is shown, never thrown.
bool imprimeTicketEntrega(Tdm &dm, PreguntasFrente &preguntas, int folio, const QString &textoEntrega);

// The company data the branch prints.
int idDatosTicket(Tdm &dm);

} // namespace vendaro
