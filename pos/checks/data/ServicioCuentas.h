// The data of the open checks and of opening a table: the list of the day's
// open checks with the lines and options of one check, the branch's
// operating state as a waiter terminal checks it, the claim of a check for
// this terminal (one conditional update, committed at once), the table-name
// reservation with its second look at the open checks, and the lookups of
// the check-header dialog (customers, areas, users). Every method reads or
// writes in a unit of work of its own and returns values.
#pragma once

#include "platform/Moneda.h"
#include "pos/shell/data/ServicioInicio.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace vendaro {

using Moneda = plat::Moneda;

class Tdm;

// A row of the open-checks list.
struct FilaCuenta {
    int folio = 0;
    QString mesa;
    QTime horaInicio;
    int idCliente = 0;
    QString cliente;
    int idMesero = 0;
    QString mesero;
    int comensales = 0;
    Moneda total;
    double porcentDescto = 0.0;
    double porcentCargo = 0.0;
    Moneda propina;
    Moneda ttotal;  // amount to pay: a printed check with tip, discount and charge
    int impresa = 0; // 0 not printed, 1 printed, 2 printed and overdue
    QTime horaImpresion;
    int idArea = 0;
    QString area;
    QString observaciones;
    QString estado;
};

// A line of the selected check (quantity above 0).
struct LineaVista {
    int comanda = 0;
    int partida = 0;
    int idProducto = 0;
    QString descripcion;
    Moneda precio;
    plat::Cantidad cantidad;
    Moneda importe;
    int idMesero = 0;
    QString mesero;
    QTime horaCaptura;
    int comensal = 0;
    QString nota;
};

// The branch's operating state (t_sucursales) as a waiter terminal checks it.
struct EstadoDia {
    QDate fechaOperacion;
    int turnoOperacion = 0;
    int corteCaja = 0;
    int corteTurno = 0;
    int idCajero = 0;
    int idCartaUso = 0;
};

// A customer found by number, card, telephone or fax.
struct ClienteCuenta {
    int id = 0;
    QString nombreCompleto;
};

// What reserving a new table's name found.
enum class Reserva {
    Libre,      // reserved for this terminal
    EnCreacion, // another terminal is creating a check of that name
    Existe      // an open check of that name appeared meanwhile (not reserved)
};

class ServicioCuentas {
public:
    explicit ServicioCuentas(Tdm &dm) : dm_(dm) {}

    // The day's open checks of the branch (the data module's list, bound to
    // the day's context), with the overdue flag as of `ahora`.
    std::vector<FilaCuenta> cuentas(const QTime &ahora);
    // The lines of one check with a quantity above 0, by capture time.
    std::vector<LineaVista> lineas(int folio);
    // The option texts of one line.
    QStringList opciones(int folio, int comanda, int partida);

    // The branch's operating state; none when the branch has no row.
    std::optional<EstadoDia> estadoDia();

    // Claims a check for this terminal: 'B' with this connection as its
    // holder is written only when the check is still in the state `visto`,
    // and committed at once. False when the state changed meanwhile or
    // another terminal holds the row: read the
    // state again. Other database errors are thrown.
    bool reclamaCuenta(int folio, QChar visto);

    // Reserves a new table's name, committed at once, and looks at the
    // branch's open checks again: a check of that exact name committed
    // since the list was read releases the reservation and answers Existe.
    Reserva reservaMesa(const QString &mesa);
    // Releases this terminal's reservation of the name (another terminal's
    // reservation of it stays), committed at once.
    void liberaMesa(const QString &mesa);
    // The folio of an open check ('A' or 'B') of the branch with exactly
    // that name, from the database itself.
    std::optional<int> cuentaAbierta(const QString &mesa);

    // Customers: by number, or by card code, telephone or fax.
    std::optional<ClienteCuenta> clientePorNumero(int idCliente);
    std::optional<ClienteCuenta> clientePorCodigo(const QString &codigo);
    // Work areas (catalogue 9) by id; users of the front's system.
    std::vector<ClaveTexto> areas();
    std::vector<ClaveTexto> usuarios();
    // The branch's operating date and turn, read again when capture starts.
    std::optional<std::pair<QDate, int>> diaOperacion();

    // Every fixed statement of the service (main database), for the schema test.
    static QStringList sentencias();

private:
    std::optional<ClienteCuenta> cliente(int idCliente, const QString &codigo);
    Tdm &dm_;
};

} // namespace vendaro
