// The data of cancelling a check, cancelling or moving a line, changing a
// check's data (rename, merge) and printing a kitchen order again. Every
// method reads or writes in a unit of work of its own and returns values.
// The writes re-check what they depend on inside their own statements: a
// line is changed only while it still holds the quantity, a target check is
// added to only while it is still open ('A'), so that another terminal's
// lock is never overwritten.
#pragma once

#include "platform/Moneda.h"
#include "pos/shell/data/Supervisor.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// A check header as it is in the database now.
struct EncabezadoCancela {
    int folio = 0;
    QString mesa;
    QString estado;
    int impresa = 0;
    plat::Moneda total;
    int idCliente = 0;
    QString cliente;
    int idMesero = 0;
    QString mesero;
    int comensales = 0;
    int idArea = 0;
    QString observaciones;
};

// A cancel reason (catalogue 10): whether it affects the stock.
struct MotivoCancela {
    int id = 0;
    QString descripcion;
    bool afecta = false;
};

// One check line as it is in the database now.
struct LineaCancela {
    int folio = 0;
    int comanda = 0;
    int partida = 0;
    int idProducto = 0;
    QString descripcion;
    plat::Cantidad cantidad;
    plat::Moneda precio;
    plat::Moneda importe;
    int idMesero = 0;
    QString mesero;
    int idLugarImpresion = 0;
    int tiempo = 0;
    QString nota;
    QString estado;
};

// A line of a kitchen order printed again, with its options.
struct LineaReimpresion {
    int partida = 0;
    int tiempo = 0;
    plat::Cantidad cantidad;
    plat::Moneda importe;
    QString descripcion;
    QString nota;
    int idMesero = 0;
    QString mesero;
    QStringList opciones;
};

// An open check ('A' or 'B') of a table name.
struct CuentaDestino {
    int folio = 0;
    QString estado;
};

// The header fields "Cambiar datos" writes.
struct DatosCambio {
    int comensales = 0;
    int idCliente = 0;
    QString cliente;
    int idMesero = 0;
    QString mesero;
    int idArea = 0;
    QString observaciones;
};

class ServicioCancela {
public:
    explicit ServicioCancela(Tdm &dm) : dm_(dm) {}

    // The header now; none when the check does not exist.
    std::optional<EncabezadoCancela> encabezado(int folio);
    // Reasons for a whole check (productos false) or for a line.
    std::vector<MotivoCancela> motivos(bool productos);
    // The line now; none when it does not exist.
    std::optional<LineaCancela> linea(int folio, int comanda, int partida);
    // The first open check ('A' or 'B') of the branch with exactly this name.
    std::optional<CuentaDestino> cuentaDeMesa(const QString &mesa);

    // Each write below records `autoriza` (who authorised it) on the rows it
    // changes.

    // Cancels a check this terminal holds ('B'): the header and every line
    // that still has a quantity take 'X', the quantity added to what was
    // cancelled before. False (nothing written) when this terminal no
    // longer holds the check by then (another took it over).
    bool cancelaCuenta(int folio, int motivo, bool afecta, const Supervisor &autoriza);

    // Cancels `cantidad` of a line: the line keeps the rest ('P') or takes
    // 'X', its cancelled quantity grows by `cantidad`, the check's total goes
    // down by price × cantidad and it becomes open and unprinted. False
    // (nothing written) when the line no longer holds that quantity or this
    // terminal no longer holds the check (Tdm::cuentaPropia tells which).
    bool cancelaLinea(const LineaCancela &l, plat::Cantidad cantidad, int motivo, bool afecta,
                      const Supervisor &autoriza);

    // Moves `cantidad` of a line to the open check `destino` under the new
    // kitchen order `comanda`. False (nothing written) when the target is no
    // longer open ('A'), the line no longer holds the quantity or this
    // terminal no longer holds the source check. A row of the source held
    // by another terminal's write throws the lock conflict.
    bool mueveAAbierta(const LineaCancela &l, plat::Cantidad cantidad, int destino, int comanda,
                       const Supervisor &autoriza);
    // Moves `cantidad` of a line to a new check `folio` of table `mesa`
    // (whose name this terminal reserved; the reservation ends with the
    // commit), with the customer, waiter, diners and area of the source
    // check. False (nothing written) when the line no longer holds the
    // quantity or this terminal no longer holds the source check.
    bool mueveANueva(const LineaCancela &l, plat::Cantidad cantidad, const EncabezadoCancela &origen,
                     const QString &mesa, int folio, int comanda, const Supervisor &autoriza);

    // What "Cambiar datos" does with the table name.
    enum class Mesa { Igual, Renombra, Une };
    enum class ResultadoCambio {
        Guardado,
        DestinoBloqueado, // the target is no longer open ('B'): the rest saved
        DestinoEnUso,     // another transaction holds the target's row: the rest saved
        Tomada            // another terminal took the check over: nothing written
    };
    // Writes the header fields and the name `mesa`, open and unprinted.
    // Renombra: `mesa` is the new name, reserved by this terminal and
    // released by the same commit. Une: `mesa` is the check's own name;
    // every line and option goes to the open check `destino`, whose total
    // grows by this check's, and this check keeps total and percentages 0.
    // A target no longer open, or whose row another transaction holds, is
    // not touched (the other fields are still saved). A row of this check
    // held by another transaction throws its lock conflict: nothing is
    // written.
    ResultadoCambio guardaCambios(int folio, const DatosCambio &d, Mesa modo, const QString &mesa, int destino);

    // The lines of one kitchen order with a quantity, for one print
    // location, by line number, with their options.
    std::vector<LineaReimpresion> lineasComanda(int folio, int comanda, int idLugarImpresion);

    // Every fixed statement of the service, for the schema test.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

} // namespace vendaro
