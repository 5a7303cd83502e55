// The data of counter sales: products by bar code or id, the branch's
// payment methods, a customer's credit and ticket block, a stored sale by
// folio, the new folio, and the one unit of work that stores a sale (saved,
// paid, paid again after a return, cancelled) with its payments,
// receivables, credit and local stock movements; the branch's unpaid
// receivables and the unit of work that pays one. Every method returns
// values; a sale changed by another terminal meanwhile is refused and
// nothing is written.
#pragma once

#include "platform/Moneda.h"
#include "pos/checks/data/ServicioPago.h" // CreditoCliente

#include <QChar>
#include <QDate>
#include <QString>
#include <QTime>

#include <optional>
#include <stdexcept>
#include <vector>

namespace vendaro {

class Tdm;

using plat::Cantidad;
using plat::Moneda;

struct ProductoVenta {
    int idProducto = 0;
    QString descripcion;
    Moneda precio[3];
    Moneda costo;
};

// A line of the sale on screen. `guardada`: the row exists in the database
// (a loaded sale); `devueltaAhora`: the quantity given back in this return.
struct LineaVenta {
    int comanda = 0;
    int partida = 0;
    int idProducto = 0;
    QString descripcion;
    Cantidad cantidad;
    Moneda precio;
    Moneda importe;
    Moneda costo;
    QString nota;
    QChar estado;
    Cantidad cancelada;
    Cantidad devueltaAhora;
    QTime hora;
    bool guardada = false;
};

// A payment method of the branch as the payment dialogs list it, with what
// the cashier entered: the amount tendered (in the method's currency), the
// national amount applied and the reference.
struct FormaPagoVenta {
    int idFp = 0;
    QString descripcion;
    Cantidad tipoCambio = Cantidad::entera(1);
    bool autorizacion = false;
    bool referencia = false;
    bool darCambio = false;
    std::optional<Moneda> importe;
    std::optional<Moneda> importeMn;
    QString observaciones;
    bool separador() const { return idFp == 999; }
};

// A stored sale as loaded by folio.
struct VentaCargada {
    int folio = 0;
    QChar estado;
    int vecesImpresa = 0;
    int idCliente = 0;
    QString cliente;
    std::vector<LineaVenta> lineas;
};

// What one store of a sale writes.
struct OperacionVenta {
    int folio = 0;
    bool encabezadoNuevo = true;
    QChar estadoCargado;     // state the loaded header must still have
    int vecesCargadas = 0;   // its veces_impresa as loaded
    QChar estadoFinal;       // 'R' saved, 'C' paid, 'X' cancelled or total return
    QString mesa;            // new header only
    Moneda total;
    int idCliente = 0;
    QString cliente;
    double impuestos = 0.0;  // new header: PORCENT_IMPTOS of the branch
    int idMesero = 0;        // new header and new lines
    QString mesero;
    std::vector<LineaVenta> lineas;
    std::vector<std::pair<int, int>> borradas; // (comanda, partida) of deleted stored lines
    bool devolucion = false;
    bool pagando = false;    // payment rows are written (and a return's old ones deleted)
    std::vector<FormaPagoVenta> pagos;
    int idFpCxc = 0;         // the credit method (receivables)
    int diasCxc = 0;         // term of a receivable
    bool clientesCredito = false;
    bool movimientosLocales = false; // local stock through SP_GENERA_MOVTOS
    int idAutoriza = 0;
    QString autoriza;
};

// The store was refused: the sale changed meanwhile (another terminal), or a
// receivable of the folio was already partly paid. Nothing was written.
class RechazoVenta : public std::runtime_error {
public:
    explicit RechazoVenta(const QString &mensaje) : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    QString mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// An unpaid receivable of the branch.
struct CuentaCxc {
    int folio = 0;
    QDate fecha;
    int idCliente = 0;
    QString cliente;
    Moneda importeOriginal;
    Moneda importePagado;
    QDate vencimiento;
    Moneda pendiente() const { return importeOriginal - importePagado; }
};

// What paying a receivable writes.
struct PagoCxcGuardar {
    CuentaCxc cuenta;
    int idProducto = 0;      // ID_PROD_PAGO_CXC
    double impuestos = 0.0;  // PORCENT_IMPTOS of the branch: the new check's tax rate
    bool clientesCredito = false;
    std::vector<FormaPagoVenta> pagos;
};

class ServicioVentas {
public:
    explicit ServicioVentas(Tdm &dm) : dm_(dm) {}

    // The product of that id (0: none) or that bar code (empty: none).
    std::optional<ProductoVenta> producto(int idProducto, const QString &codigoBarras);
    // A new folio of the branch (committed in trFlash); one retry after
    // 300 ms, a second failure is thrown.
    int nuevoFolio();
    // The branch's payment methods by id, then the separator entry 999.
    std::vector<FormaPagoVenta> formasPago();
    std::optional<CreditoCliente> credito(int idCliente);
    // The customer block of a ticket ("Datos del cliente:" ...), empty when
    // the customer does not exist.
    QString bloqueCliente(int idCliente);
    // The stored sale of a folio with its lines of quantity above 0; none
    // when there is no line.
    std::optional<VentaCargada> cargaFolio(int folio);
    // True when the folio has a header (any state).
    bool existeFolio(int folio);
    // A receivable of the folio partly paid (a return is refused then).
    bool cxcAbonada(int folio);

    // Stores the sale in one unit of work of trCaptura: header, lines,
    // payments, receivables and credit, and in local mode the stock
    // movements (returned quantities back in, or the sale out). Returns the
    // movement numbers taken (0: none). Throws RechazoVenta when the loaded
    // header is no longer as loaded; database errors are thrown; either way
    // nothing is written.
    struct Movimientos {
        int venta = 0;
        int devolucion = 0;
    };
    Movimientos guarda(const OperacionVenta &op);

    // veces_impresa + 1 of a folio about to be re-printed, committed.
    void cuentaImpresion(int folio);

    // The branch's unpaid receivables by date.
    std::vector<CuentaCxc> cuentasCxc();
    // Stores the payment of a receivable (new check 'PAGO_CXC' with its one
    // line and payments, receivable paid, credit given back) in one unit of
    // work; returns the new check's folio. The folio is taken only once the
    // receivable is held for this payment, so a refused payment spends
    // none. Throws RechazoVenta when the receivable was paid meanwhile.
    int pagaCxc(const PagoCxcGuardar &p);

    // Every fixed statement, for the test that prepares them.
    static QStringList sentencias();

private:
    struct Paso;
    void escribeEncabezado(const OperacionVenta &op, const Paso &c);
    void escribeLineas(const OperacionVenta &op, const Paso &c);
    void quitaCxc(const OperacionVenta &op, const Paso &c);
    void escribePagos(const OperacionVenta &op, const Paso &c);
    Movimientos mueveExistencias(const OperacionVenta &op, const Paso &c);

    Tdm &dm_;
};

} // namespace vendaro
