// The customer area of a take-away start with home delivery: the customer
// looked up by telephone or RFC (or fax) with this month's and last month's
// consumption, the search by name, a new customer when the look-up finds
// none, and "Cambiar datos" (process 6502) on the customer found. The name,
// the street and the colony are required before a customer is stored. The
// chosen customer goes with the take-away check (its header's customer, the
// delivery data of its kitchen order and ticket).
#pragma once

#include "pos/checks/data/ServicioClientes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class ClienteDomicilio {
public:
    // The pages of the area.
    enum class Pagina {
        Datos,    // the look-up box, the consumption and the customer's summary
        Ficha,    // the customer's form (new or changed)
        Busqueda, // the search by name
    };

    ClienteDomicilio(Tdm &dm, PreguntasFrente &preguntas);

    // What the area shows.
    Pagina pagina = Pagina::Datos;
    QString edRFC;                       // telephone, RFC or fax to look up
    QString mesActual = QStringLiteral("0"), mesAnterior = QStringLiteral("0");
    std::optional<FichaCliente> cliente; // the customer found or stored
    FichaCliente ficha;                  // the form of the Ficha page
    QStringList ciudades, estados;       // the form's pick lists
    QString edNombreBuscar;
    std::vector<ClienteHallado> hallados;
    // False while a new customer is being entered and not accepted yet.
    bool clienteAceptado = true;

    // Enter in the look-up box: the customer of that telephone, RFC or fax,
    // or the offer to register one. Nothing for an empty box.
    void buscaCliente();
    // The look-up box by the on-screen keyboard (touch terminals).
    void clicRFC();
    // "Buscar": the look-up when the box holds a text, else the name page.
    void btBuscarNombre();
    // The name search of the Busqueda page.
    void buscaNombre();
    // The name by the on-screen keyboard (touch terminals), then the search.
    void clicNombreBuscar();
    // "Aceptar" of the search: the row's customer (none: back to Datos).
    void aceptaNombre(int fila);
    void cancelaNombre();
    // "Cambiar datos": needs process 6502 and a customer found.
    bool cambiaDatos();
    // "Aceptar" of the form: the required fields, then the customer is
    // stored and becomes the chosen one. False with its message otherwise.
    bool aceptaFicha();
    // "Cancelar" of the form: nothing stored.
    void cancelaFicha();

    // Before the take-away start goes on (confirm or cancel): an open form
    // is accepted first. False while the customer is not accepted.
    bool listo();

    // Fields are filled through the on-screen keyboards (touch terminals).
    bool conTeclado() const;

    // The customer's summary texts.
    QString nombreCompleto() const { return cliente ? cliente->datos.nombreCompleto() : QString(); }
    QString domicilio() const { return cliente ? cliente->datos.domicilio() : QString(); }
    QString ciudadEdo() const { return cliente ? cliente->datos.ciudadEdo() : QString(); }

private:
    void elige(std::optional<FichaCliente> c);
    void abreListas();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    ServicioClientes servicio_;
};

} // namespace vendaro
