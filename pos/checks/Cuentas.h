// The open-checks screen apart from its widgets: the show-and-refresh that
// the 10-second timer repeats, the waiter terminal's day check, waiter
// filter and idle countdown, the cashier terminal's summary and overdue
// warning, the selection kept across refreshes, the grids' hints and paging.
// A tick while a command runs is skipped: the timer itself never stops while
// the screen is up, so the screen can never freeze after a command.
#pragma once

#include <QString>

namespace vendaro {

class ListaCuentas;
class Marco;
class PreguntasFrente;
class Tdm;

class Cuentas {
public:
    enum class Resultado {
        Listo,    // refreshed
        Omitido,  // a command is running: this tick did nothing
        Acceso,   // idle waiter terminal: back to sign-in (screen switched)
        Terminado // the day changed under a waiter terminal: the program ends
    };

    // Rows the paging buttons move: the check grid and the line grid.
    static constexpr int kPaginaCuentas = 10;
    static constexpr int kPaginaLineas = 15;

    Cuentas(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista)
        : dm_(dm), preguntas_(preguntas), marco_(marco), lista_(lista) {}

    ListaCuentas &lista() { return lista_; }

    // What the screen shows besides the grids.
    QString textoFecha, textoTurno, textoUsuario;
    bool resumenVisible = false;
    QString numCtas, importeCtas;
    bool leyendaVisible = false, contadorVisible = false;
    QString textoContador = QStringLiteral("[5]");
    int altoPanel = 72;
    // The focus goes back to the check grid (else the line grid); the check
    // grid on the first show.
    bool focoEnCuentas = true;

    // Show and refresh; `focoCuentas` tells whether the check grid has the
    // focus now. Errors of the database or of a parameter are thrown.
    Resultado muestra(bool focoCuentas);
    // The 10-second timer.
    Resultado tick(bool focoCuentas);

    // A click on a row of either grid: the countdown starts again.
    void clicCuentas(int fila);
    void clicLineas(int fila);
    // The grids' hints for the selected check and line.
    QString hintCuenta() const;
    QString hintLinea();
    // Paging: the focused grid's cursor moves by a page up or down, or by
    // `enVista` rows when fewer are in sight (0: not known).
    void pagina(bool cuentas, bool abajo, int enVista = 0);

private:
    bool diaVigente();
    void refrescaCaja();
    Resultado refrescaMesero();
    void restauraSeleccion();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ListaCuentas &lista_;
    bool primera_ = true;
};

} // namespace vendaro
