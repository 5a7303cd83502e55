// The payment dialog's logic ("Formas de pago"): the amount to pay is split
// over the branch's payment methods, each tendered in its own currency and
// applied at its exchange rate, with references, a tip, change, methods that
// need a supervisor (1107) and the customer-credit method capped by the
// available credit. It works on values only: the caller gives it everything
// (EntradaPagaCta) and reads back the result (ResultadoPagaCta); the dialog
// writes nothing to the database. The balance always counts the applied
// entries only, so what "Pagar" accepts is exactly what the caller writes.
// Used to pay a check, to change the payments of a paid check and by the
// counter sales.
#pragma once

#include "platform/Moneda.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

using plat::Cantidad;
using plat::Moneda;

// The id of the closing separator entry ("-----"), never applied.
inline constexpr int kIdFpSeparador = 999;

// One payment method of the branch as the dialog lists it.
struct FormaPagoSucursal {
    int idFp = 0;
    QString descripcion;  // with " TC=" and the rate for a foreign currency
    Cantidad tipoCambio = Cantidad::entera(1); // to national currency
    bool autorizacion = false; // using it needs process 1107
    bool referencia = false;   // it needs a reference
    bool darCambio = false;    // it may be over-tendered and gives change
    bool separador() const { return idFp == kIdFpSeparador; }
};

// One entry of the dialog: a method with what was tendered and applied.
struct EntradaPago {
    FormaPagoSucursal forma;
    std::optional<Moneda> importe; // tendered, in the method's currency; empty when unused
    Moneda importeMn;              // national amount applied; zero until applied
    QString observaciones;         // the reference
    bool aplicada() const { return importeMn > Moneda(); }
    // The tendered amount in national currency (zero when empty).
    Moneda nacional() const;
};

// What the dialog is given before it is shown.
struct EntradaPagaCta {
    // Header labels: a check shows "Mesa" and "Folio"; a counter sale may
    // name them otherwise.
    QString etiquetaMesa = QStringLiteral("Mesa");
    QString etiquetaFolio = QStringLiteral("Folio");
    QString mesa, folio, cliente;

    Moneda total;                 // the check's total before discount and charge
    Cantidad porcentDescto, porcentCargo;
    Moneda propina;               // the tip as the header holds it
    bool propinaVisible = true;   // hidden: the tip stays as given

    bool ticketVisible = false;   // "Imprimir ticket de venta"
    bool ticketMarcado = false;

    bool creditoVisible = false;  // the credit label
    QString textoCredito;         // "crédito: ...  disponible: ..."
    bool creditoActivo = false;
    Moneda creditoAsignado;
    Moneda creditoDisponible;
    int idFpCredito = 0;          // ID_FP_CXC: the method that becomes a receivable; 0 = none
    // Change mode only: the check's receivable has been partly paid, so the
    // credit entry cannot be cleared.
    bool creditoConAbonos = false;

    bool modoCambioFP = false;    // the check is paid and its payments are being changed
    bool tecladoPantalla = false; // touch keyboards for amounts, references and tip

    // The entries in method-id order; the separator is appended when missing.
    std::vector<EntradaPago> entradas;
};

// What the dialog gives back.
struct ResultadoPagaCta {
    bool pagado = false;                // closed by "Pagar"
    std::vector<EntradaPago> aplicadas; // applied entries, list order
    Moneda propina;                     // the tip (the given one when cancelled)
    bool ticket = false;                // "Imprimir ticket de venta" checked
    Moneda cambio;                      // tendered minus applied, over all applied entries
    Moneda saldo;                       // last balance: tendered minus the amount to pay
};

// "Crédito: " label text for a customer: assigned and available credit.
QString textoCredito(Moneda asignado, Moneda disponible);

class PagaCta {
public:
    enum class Resultado {
        Nada,      // nothing changed
        Cambio,    // entries or amounts changed: show again
        Referencia,// applied, but its reference is missing: go to the reference cell
        Importe,   // refused: go back to the amount cell
        Cerrar,    // paid or cancelled: close the dialog
    };

    // The amounts' columns of the grid.
    enum Columna { kDescripcion = 0, kImporte = 1, kReferencia = 2 };

    PagaCta(Tdm &dm, PreguntasFrente &preguntas, EntradaPagaCta entrada);

    const EntradaPagaCta &entrada() const { return entrada_; }
    const std::vector<EntradaPago> &entradas() const { return entradas_; }

    // What the window shows.
    Moneda subtotal() const { return entrada_.total; }
    Moneda descuentos() const { return descuento_; }
    Moneda cargos() const { return cargo_; }
    Moneda propina() const { return propina_; }
    Moneda totalPagar() const { return totalPagar_; }
    Moneda saldo() const { return saldo_; }
    bool faltan() const { return saldo_ < Moneda(); } // "Faltan..." in red, else "Cambio" in green
    Moneda importeSaldo() const { return saldo_.abs(); }
    bool pagarHabilitado() const { return totalPagar_ > Moneda(); }
    // The credit label. In change mode its available credit follows the
    // credit entry: what the check had on credit when the dialog opened is
    // given back as the entry is cleared, and taken again as it is applied.
    QString textoCredito() const;
    // The customer's available credit for the credit entry now (see above;
    // the figure given outside change mode).
    Moneda creditoDisponible() const;
    bool propinaHabilitada() const { return propinaHabilitada_; }
    bool ticket = false;      // the check box, read back by the window
    int actual = 0;           // the current entry

    // Showing: the figures computed, the balance set.
    void alMostrar();
    // Recount over the applied entries; a missing reference on an applied
    // entry is remembered for "Pagar".
    void recuenta();

    // Typing in the grid: an amount text (empty clears it) or a reference.
    // An applied entry keeps its amount (clear it first). False when the text
    // is not an amount.
    bool escribeImporte(int fila, const QString &texto);
    // False (and a message naming "Referencia") when the text is longer than
    // kMaxReferencia or has characters the database cannot keep; the entry
    // keeps its reference.
    bool escribeReferencia(int fila, const QString &texto);
    static constexpr int kMaxReferencia = 100;

    // Applies the current entry (Enter in the amount column, a touch on the
    // description).
    Resultado selFormaPago();
    // Touch on a cell with the on-screen keyboards on.
    Resultado toque(int fila, int columna);
    // The tip box: a touch asks it on the keyboard; leaving it stores the
    // typed value (empty is 0, a negative one is refused) and recounts.
    Resultado toquePropina();
    Resultado fijaPropina(const QString &texto);
    // Clears the current entry after the question.
    Resultado borrarFP();
    // "Pagar" (F11): closes the dialog once the balance and the references
    // are complete. The drawer and the change are the caller's, after its
    // write (entregaPago).
    Resultado paga();
    // "Cancelar" (Esc): the typed tip discarded.
    Resultado cancela();

    // The result once closed (also before: what would be written now).
    ResultadoPagaCta resultado() const;

private:
    EntradaPago &entradaActual() { return entradas_[size_t(actual)]; }
    bool esCredito(const EntradaPago &e) const;
    void limpia(EntradaPago &e);
    void aplicaSaldo();
    // True when the reference fits; else says why, naming "Referencia".
    bool referenciaGuardable(const QString &texto);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    EntradaPagaCta entrada_;
    std::vector<EntradaPago> entradas_;
    Moneda descuento_, cargo_, propina_, totalPagar_, saldo_;
    Moneda creditoInicial_; // change mode: the check's credit entry as it opened
    bool referenciasCompletas_ = true;
    bool propinaHabilitada_ = true;
    bool pagado_ = false;
};

// What the cashier gets once a payment is committed, and only then: the
// cash drawer opened (unless `abrirCajon` is false: ABRIR_CAJON "0") and
// "Cambio: " with the change when it is above `avisoDesde` (fifty cents
// when not given). A payment refused or failed at its write calls nothing
// of this, so no drawer opens and no change is announced for it.
void entregaPago(Tdm &dm, PreguntasFrente &preguntas, bool abrirCajon, Moneda cambio,
                 std::optional<Moneda> avisoDesde = std::nullopt);

// How a command shows the payment dialog: true when it was paid. The
// program shows TfmPagaCta; tests play the user on the logic.
using DialogoPago = std::function<bool(PagaCta &)>;

} // namespace vendaro
