// Start of operations: shows the branch's operating state, opens a new day
// or turn through SP_INI_FIN when the branch's last one was cut, fills the
// day part of the working context and sends the terminal on (counter sales,
// open checks, or back to sign-in on a waiter terminal).
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class Marco;
class PreguntasFrente;
class Tdm;

// Counter-sales movement counters, program-wide: loaded from the chosen
// branch row and used by the head-office exchange.

class InicioOperaciones {
public:
    struct Sucursal { // a t_sucursales row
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
    };
    struct Elemento { // a lookup entry: key and the text shown
        int clave = 0;
        QString texto;
    };
    enum class Resultado {
        Detenido,  // a check or the date question stopped "Iniciar"
        FocoFecha, // stopped, the date field takes the focus
        FocoTurno, // stopped, the turn field takes the focus
        Cambio     // the day was taken and the screen switched
    };

    static const QStringList &turnos(); // "Matutino", "Vespertino", "Nocturno"

    InicioOperaciones(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
        : dm_(dm), preguntas_(preguntas), marco_(marco) {}

    // Lists behind the lookups.
    std::vector<Sucursal> sucursales;
    std::vector<Elemento> cajeros; // system 9 without the waiter profile
    std::vector<Elemento> cartas;  // menus of the chosen branch

    // Field values (an empty lookup holds no key) and their state.
    std::optional<int> sucursal, cajero, carta;
    QDate fecha;
    int turno = -1; // item 0..2 = turn 1..3, -1 none chosen
    bool terminalMesero = false;
    bool fechaHabilitada = false, turnoHabilitado = false;
    bool cajeroHabilitado = false, cartaHabilitada = false;
    bool cartaVisible = true, terminalVisible = true;

    QString textoSucursal() const;
    QString textoCajero() const;
    QString textoCarta() const;
    const Sucursal *filaSucursal() const;

    void alMostrar();
    // The branch field got a value: its state, fields and menus.
    void cambiaSucursal(int id);
    // "Iniciar".
    Resultado iniciar();
    // "Cerrar": ends the program.
    void cerrar();

private:
    bool fechaYaTrabajada(int idSucursal);
    bool turnoYaTrabajado(int idSucursal);
    void cargaLogoSucursal(const Sucursal &s);
    void abreDia();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
};
