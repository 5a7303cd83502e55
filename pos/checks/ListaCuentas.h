// The open-checks list as the screen and the check commands share it: the
// day's open checks (all of them, and those the waiter filter lets through),
// the selected check with its lines and the selected line. The commands work
// on the selected check, as the screen leaves it.
#pragma once

#include "pos/checks/data/ServicioCuentas.h"

#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// A check of the list and one of its lines (0 = none).
struct SeleccionCuenta {
    int folio = 0;
    int comanda = 0;
    int partida = 0;
};

class ListaCuentas {
public:
    explicit ListaCuentas(Tdm &dm) : dm_(dm), servicio_(dm) {}

    // Reads the list again (the clock's time decides the overdue rows) and
    // puts the selection back on the same check and line when they are
    // still there, else on the first row.
    void refresca();

    // Only the checks of this waiter, or all (none).
    void fijaFiltroMesero(std::optional<int> idMesero);
    bool filtrada() const { return filtro_.has_value(); }

    // The rows shown (filtered), the selected one (-1 none).
    const std::vector<FilaCuenta> &filas() const { return visibles_; }
    int actual() const { return actual_; }
    const FilaCuenta *cuentaActual() const;
    void fijaActual(int fila); // also reads its lines
    bool localizaFolio(int folio);
    // A row whose name is exactly `mesa` among the rows shown.
    bool localizaMesa(const QString &mesa);
    // A row whose name is exactly `mesa` among all rows, filter or not.
    const FilaCuenta *buscaEnTodas(const QString &mesa) const;
    bool hayVencidas() const;

    const std::vector<LineaVista> &lineas() const { return lineas_; }
    int lineaActual() const { return lineaActual_; }
    const LineaVista *lineaSeleccionada() const;
    void fijaLineaActual(int fila);
    bool localizaLinea(int comanda, int partida);
    QStringList opcionesLinea();

    // The check and line the screen finds again when it is shown anew: the
    // row it left, or the check a command (a capture, a table found or
    // made) leaves to be selected; folio 0 keeps the list's own row.
    SeleccionCuenta seleccion;

    // Changes at every reading, so that a grid knows to reload.
    int version() const { return version_; }

private:
    void aplicaFiltro();
    void leeLineas();

    Tdm &dm_;
    ServicioCuentas servicio_;
    std::vector<FilaCuenta> todas_, visibles_;
    std::optional<int> filtro_;
    int actual_ = -1;
    std::vector<LineaVista> lineas_;
    int lineaActual_ = -1;
    int version_ = 0;
};

} // namespace vendaro
