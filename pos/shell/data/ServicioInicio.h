// The data of the start of operations: the branches with their operating
// state, the menus of a branch, the first work area, the company row of a
// branch, whether a date or a turn was already worked, and the opening of a
// day or turn. Every method reads or writes in a unit of work of its own and
// returns values: no cursor is left open for a screen to read.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// A branch (t_sucursales) with its operating state.
struct DatosSucursal {
    int id = 0;
    QString descripcion;
    QDate fechaOperacion;
    int turnoOperacion = 0;
    int corteCaja = 0;
    int corteTurno = 0;
    int idCajero = 0;
    int idCartaUso = 0;
    int idDatosGenerales = 0;
    int sucMovVta = 0;
    int sucMovDev = 0;
    int cortes = 0; // folio_cortes: the number of cuts made
};

// True when both describe the same operating day: date, turn, cut flags
// and number of cuts.
bool mismoDia(const DatosSucursal &a, const DatosSucursal &b);

// A lookup entry: its key and the text shown.
struct ClaveTexto {
    int clave = 0;
    QString texto;
};

// The company row of a branch (t_datos_generales): its logo (JPEG, empty
// when it has none) and its invoice folio set.
struct DatosGenerales {
    int id = 0;
    QByteArray logo;
    int idFolios = 0;
};

// What opens a day or a turn.
struct AperturaDia {
    int idSucursal = 0;
    QDate fecha;
    int turno = 0;
    int idCajero = 0;
    int idCarta = 0;
};

class ServicioInicio {
public:
    explicit ServicioInicio(Tdm &dm) : dm_(dm) {}

    // Every branch, by id.
    std::vector<DatosSucursal> sucursales();
    // The menus (catalogue 8, named by catalogue 7) of a branch, by id.
    std::vector<ClaveTexto> cartas(int idSucursal);
    // The first work area (catalogue 9), none when the catalogue is empty.
    std::optional<int> primeraArea();
    // The company row with that id, none when there is no such row.
    std::optional<DatosGenerales> datosGenerales(int id);
    // True when the branch's check history holds that date.
    bool fechaTrabajada(int idSucursal, const QDate &fecha);
    // The highest turn of the branch's open checks on that date, 0 when none.
    int ultimoTurno(int idSucursal, const QDate &fecha);
    // The branch as it is now when its operating day is no longer the one
    // `mostrada` describes (cut, opened, or opened and cut meanwhile);
    // none when it is the same day. Writes nothing.
    std::optional<DatosSucursal> diaCambiado(const DatosSucursal &mostrada);
    // Opens the day or turn through SP_INI_FIN (no starting cash, exchange
    // rate 1) and commits, only while the branch is still as `mostrada`
    // (what the start screen read) has it: its operating date, turn and cut
    // flags and number of cuts, checked on its row, locked, in the same transaction. Otherwise
    // nothing is written and the branch as it is now is returned. Throws
    // fb::Error and leaves nothing done when the database refuses, or when
    // another terminal holds the row unchanged past the lock wait.
    std::optional<DatosSucursal> abreDia(const AperturaDia &apertura, const DatosSucursal &mostrada);

    // Every fixed statement, so that a test prepares them on the schema.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

} // namespace vendaro
