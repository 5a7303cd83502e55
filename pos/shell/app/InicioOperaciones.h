// Start of operations: shows the branch's operating state, opens a new day
// or turn through SP_INI_FIN when the branch's last one was cut, fills the
// day part of the working context and sends the terminal on (counter sales,
// open checks, or back to sign-in on a waiter terminal).
#pragma once

#include "pos/shell/data/ServicioInicio.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

class InicioOperaciones {
public:
    using Sucursal = DatosSucursal; // a t_sucursales row
    using Elemento = ClaveTexto;    // a lookup entry: key and the text shown
    enum class Resultado {
        Detenido,  // a check or the date question stopped "Iniciar"
        FocoFecha, // stopped, the date field takes the focus
        FocoTurno, // stopped, the turn field takes the focus
        Cambio     // the day was taken and the screen switched
    };

    static const QStringList &turnos(); // "Matutino", "Vespertino", "Nocturno"

    InicioOperaciones(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
        : dm_(dm), servicio_(dm), preguntas_(preguntas), marco_(marco) {}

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
    bool turnoYaTrabajado(int idSucursal);
    // The branch's logo and invoice folio set.
    void cargaLogoSucursal(const Sucursal &s);

    Tdm &dm_;
    ServicioInicio servicio_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
};

// What the start screen tells when another terminal changed the branch's
// day or turn while it showed `antes`: who did what, and that nothing was
// opened.
QString textoCambioSucursal(const DatosSucursal &antes, const DatosSucursal &ahora);

} // namespace vendaro
