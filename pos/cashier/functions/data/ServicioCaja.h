// The cashier screen's data: the rows of a cash cut, the checks and lines
// that keep a cut from being made, the turns of a day, the rows of the
// daily interface file, the close of a turn or a day, the cash-movement
// kinds and the writing of a cash movement, and the pick lists of the
// screen. Every method reads or writes under its own unit of work and
// returns values; nothing stays open.
#pragma once

#include "platform/Moneda.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

namespace vendaro {

class Tdm;

using plat::Moneda;

// One row of a cash cut: a cashier's payment method (tipo 0) or cash
// movement kind (tipo 1).
struct FilaCorte {
    int idFp = 0;
    QString descripcion;
    int idCajero = 0;
    QString cajero;
    int tipo = 0;
    Moneda propina;
    int personas = 0;
    Moneda efectivo, info, importe, venta, entradas, salidas;
};

// One line of the daily interface file, its numbers already as the file
// writes them.
struct FilaInterfaz {
    QDate fecha;
    int idProducto = 0;
    QString descripcion;
    QString cantidad, precio, importe;
    int idSucursal = 0;
    int conSin = 0;
    int idOpcion = 0;
};

// A cash-movement kind (catalogue 14): money in or out.
struct TipoMovCaja {
    int id = 0;
    QString descripcion;
    bool entrada = false;
};

// A cash movement as it is written.
struct MovimientoCaja {
    int idSucursal = 0;
    int folio = 0;
    QDate fecha;
    int turno = 0;
    QTime hora;
    int idMov = 0;
    Moneda importe; // signed: an outflow is negative
    int idCajero = 0;
    QString cajero;
    int idAutoriza = 0;
    QString autoriza;
    QString referencia;
};

// An entry of a pick list: its key and text.
struct EntradaLista {
    int id = 0;
    QString texto;
};

// The operating day of a branch as its row holds it.
struct DiaOperacion {
    QDate fecha;         // fecha_operacion
    bool corteCaja = false;
    int folioCortes = 0; // one more at every cut
    // The day `operacion` is over: its cut was made, or the branch has gone
    // on to a later day.
    bool cortado(const QDate &operacion) const { return corteCaja || (fecha.isValid() && operacion < fecha); }
};

// A table that keeps the day from being cut: a live check open, blocked or
// saved unpaid, or a name that another terminal is creating (no folio).
struct MesaSinCerrar {
    QString mesa;
    int folio = 0;
    QChar estado;
    bool reservada() const { return folio == 0; }
};

// The points of a day cut, in order, at which a test holds the cut or
// breaks its connection.
enum class PasoCorte {
    Ninguno = 0,
    AntesDeCerrar = 1,    // the day is about to go into history (SP_INI_FIN)
    AntesDeConfirmar = 2, // moved, about to be committed
};
// Passes a point of a day cut: runs what fijaParadaCorte installed, if
// anything; the program installs nothing, so this does nothing there.
void puntoCorte(PasoCorte paso);
// Installs what runs at every point of a day cut (an empty function removes it).
void fijaParadaCorte(std::function<void(PasoCorte)> parada);

class ServicioCaja {
public:
    explicit ServicioCaja(Tdm &dm) : dm_(dm) {}

    // Where a cut's figures are read: on their own in trConsultas, or in the
    // day's close (trCaptura, after tomaDia), under its locks.
    enum class Lectura { Consultas, Cierre };
    // What taking the day for its close gave.
    enum class TomaDia {
        Tomada,      // the day is this terminal's until trCaptura ends
        CajaOcupada, // another terminal is writing a cash movement
        CuentaNueva, // another terminal is writing a new check or sale
    };

    // Takes the branch's day for its close in the caller's unit of work on
    // trCaptura, as SP_INI_FIN does: the branch's cash, then the rows of the
    // connections writing new checks and sales, then the live check
    // headers are locked for that transaction, so that from then on no new
    // check or sale, payment or cash movement of the branch is written until
    // it ends, and the figures read in it are those the close moves into
    // history. CajaOcupada when a cash movement of another terminal still
    // holds the cash after the lock wait, CuentaNueva when a new check or
    // sale being written holds its row (nothing is then held); throws
    // fb::Error when a check is held (the lock conflict).
    TomaDia tomaDia(int sucursal);
    // The branch's operating day as its row holds it now.
    DiaOperacion estadoDia(int sucursal, Lectura en = Lectura::Consultas);
    // The tables that keep the day from being cut (sp_mesas_sin_cerrar),
    // by name.
    std::vector<MesaSinCerrar> mesasSinCerrar(int sucursal, Lectura en = Lectura::Consultas);
    // The rows of the cut of a branch's turn, ordered by cashier, payments
    // before movements, then id.
    std::vector<FilaCorte> corte(int sucursal, int turno, Lectura en = Lectura::Consultas);
    // An open check ('A') of the branch, any date (the turn cut's question).
    bool hayCuentasAbiertas(int sucursal);
    // A line of the branch whose stock movement has not reached the head
    // office (a sale 'N', a return 'D' or 'A'): the day cut is refused.
    bool hayLineasSinEnviar(int sucursal);
    // The turns of the day, from its checks and its cash movements.
    std::vector<int> turnosDelDia(int sucursal, const QDate &fecha, Lectura en = Lectura::Consultas);
    // A check of the operating date in any state (the day cut's heading).
    bool hayCuentasDelDia(int sucursal, const QDate &fecha, Lectura en = Lectura::Consultas);
    // The rows of the daily interface file of the open day, whole or split
    // by work area.
    std::vector<FilaInterfaz> interfaz(int sucursal, const QDate &fecha, bool porAreas);
    // Closes the turn (-1) or the day (-2): SP_INI_FIN in trCaptura,
    // committed at once, or within the caller's unit of work when one is
    // open there (the day cut's, which holds the day). The database refuses
    // a day already cut and one with a table still open.
    void cierra(int sucursal, const QDate &fecha, int codigo);

    // Cash-movement kinds in description order.
    std::vector<TipoMovCaja> tiposMovimiento();
    // Writes one cash movement in trFlash, committed at once.
    void registraMovimiento(const MovimientoCaja &m);

    // Pick lists of the screen: the branch's waiters on checks, the product
    // groups of its check lines (by description) and the options chosen on
    // its checks (by name).
    std::vector<EntradaLista> meseros(int sucursal);
    std::vector<EntradaLista> grupos(int sucursal);
    std::vector<EntradaLista> opciones(int sucursal);

    // Every fixed statement, for the schema test.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

// A quantity as the interface file writes it: up to four decimals, no
// trailing zeros, no thousands separator ("2", "1.5").
QString textoCantidad(const QVariant &valor);

} // namespace vendaro
