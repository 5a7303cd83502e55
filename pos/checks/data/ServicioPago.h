// Paying a check and changing the payments of a paid one: the reads that
// prepare the payment dialog (the branch's payment methods, the check's
// header and recorded payments, the customer's credit, the receivable) and
// the two writes. A payment is one unit of work on trCaptura: the header
// closed ('C') only while this terminal still holds it ('B'), the payment
// rows, the receivable and the customer's used credit, raised in SQL so
// that two terminals charging one customer never lose an amount. A failing
// statement leaves none of it.
#pragma once

#include "platform/Moneda.h"
#include "pos/checks/payment/PagaCta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// The header of a check as its payment reads it.
struct CabeceraPago {
    int folio = 0;
    QString mesa;
    QString estado;
    int idCliente = 0;
    QString cliente;
    Moneda total;
    Cantidad porcentDescto, porcentCargo;
    Moneda propina;
    bool impresa = false;
    // The amount to pay: total less discount plus charge plus tip.
    Moneda aPagar() const;
};

// A customer's credit (found only when the customer row exists).
struct CreditoCliente {
    Moneda asignado, disponible;
    bool activo = false;
};

// The receivable of a check.
struct CuentaPorCobrar {
    int idCliente = 0;
    Moneda original, pagado;
    bool pagada = false;
    bool conAbonos() const { return pagada || pagado > Moneda(); }
};

// What a payment writes.
struct RegistroPago {
    int sucursal = 0;
    int folio = 0;
    std::vector<EntradaPago> pagos; // applied entries, in list order
    Moneda propina;
    bool paraLlevar = false;   // also marked printed once
    int idFpCredito = 0;       // ID_FP_CXC; 0 = none
    int idCliente = 0;         // the receivable's customer (0 when none)
    bool usaCredito = false;   // the customer's used credit is raised
    QDate fecha;               // the operating date
    int diasCredito = 0;       // TIEMPO_PAGO_CXC
    QTime hora;
    int idCajero = 0;
    QString cajero;
    int turno = 0;
};

// What a payment change writes.
struct CambioPago {
    int sucursal = 0;
    int folio = 0;
    std::vector<EntradaPago> pagos;
    Moneda propina;
    int idFpCredito = 0;
    int idCliente = 0;
    bool usaCredito = false;
    QDate fecha;
    int diasCredito = 0;
};

// The points of a payment, in order, at which a crash test stops the process.
enum class PasoPago {
    Ninguno = 0,
    EncabezadoCerrado = 1,
    PagosEscritos = 2,
    CxcEscrita = 3,
    CreditoUsado = 4,
    Confirmado = 5,
};
// Passes a point of a payment: runs the stop installed by fijaParadaPago,
// if any; the program installs none, so this does nothing there.
void puntoPago(PasoPago paso);
// Installs what runs at every point of a payment (an empty function removes
// it). A crash test's terminal process installs one that kills the process at
// the point it was told.
void fijaParadaPago(std::function<void(PasoPago)> parada);

class ServicioPago {
public:
    explicit ServicioPago(Tdm &dm) : dm_(dm) {}

    // The fixed statements, for the test that prepares them against the schema.
    static QStringList sentencias();

    // The branch's payment methods in id order, a foreign currency described
    // with its rate (" TC=13.50").
    std::vector<EntradaPago> formasPago(int sucursal);
    // The same with the check's recorded payments filled in (change mode);
    // several rows of one method are added together.
    std::vector<EntradaPago> formasPagoCuenta(int sucursal, int folio);

    // The header of a check (trFlash; none when there is no such check).
    std::optional<CabeceraPago> cabecera(int sucursal, int folio);
    // Whether the check already has payment rows (trFlash, committed, so
    // that another terminal's payment is seen).
    bool tienePagos(int sucursal, int folio);
    // The customer's credit; none when the customer row is missing.
    std::optional<CreditoCliente> credito(int idCliente);
    // The check's receivable, if any.
    std::optional<CuentaPorCobrar> cuentaPorCobrar(int sucursal, int folio);

    // Writes a payment and commits it. False, with nothing written, when
    // the check is no longer held by this terminal ('B'). Database errors
    // are thrown after everything was rolled back.
    bool registraPago(const RegistroPago &r);

    // Change mode. Claims a paid check for the change inside trCaptura,
    // which the caller has started and keeps until it commits or rolls
    // back: the header row is locked by a conditional update, so that a
    // second terminal changing the same check waits and then gets the lock
    // message. False when the check is not paid ('C').
    bool bloqueaPagada(int sucursal, int folio);
    enum class ResultadoCambio { Hecho, CxcConAbonos };
    // Rewrites the payments of the claimed check inside trCaptura (not
    // committed): the rows, the tip, and the receivable: the same credit
    // amount keeps it, a different one replaces an unpaid one (the used
    // credit moved by the difference), none deletes an unpaid one and gives
    // its amount back; a receivable already partly paid refuses any change
    // of its amount (nothing written).
    ResultadoCambio cambiaPagos(const CambioPago &c);

private:
    Tdm &dm_;
};

// The receipt's lines for the applied entries: a title, one line per
// entry (description, tendered amount) and "SU CAMBIO", "\r" after each.
QString textoPagos(const std::vector<EntradaPago> &pagos, Moneda cambio);
// The receipt's heading before those lines: branch, date, table and folio,
// and a rule.
QString encabezadoRecibo(const QString &sucursal, const QDate &fecha, const QString &mesa, int folio);

} // namespace vendaro
