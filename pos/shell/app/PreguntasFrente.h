// Everything the front's screens ask of the user: the message box and the
// keyboards, plus the supervisor authorisation and the search dialog. The
// real implementation shows the long-lived dialogs; a scripted one answers
// in tests.
#pragma once

#include "pos/shell/touch/Preguntas.h"
#include "pos/shell/data/ServicioBusqueda.h"
#include "pos/shell/data/Supervisor.h"

#include <QString>

#include <optional>

namespace vendaro {

class DatosCuenta;
class DatosProd;

enum class ModoBusqueda { Clientes, Articulos };

struct PeticionBusqueda {
    ModoBusqueda modo = ModoBusqueda::Clientes;
    QString titulo;       // "Búsqueda de clientes" or "Búsqueda de artículos"
    QString textoInicial; // searched at once when not empty
};

// The row chosen in a search, read whole: a customer or a product, neither
// when the search was cancelled or nothing was chosen.
struct EleccionBusqueda {
    std::optional<ClienteBuscado> cliente;
    std::optional<ProductoBuscado> producto;
    bool vacia() const { return !cliente && !producto; }
};

class PreguntasFrente : public Preguntas {
public:
    // Supervisor authorisation for a process: who signed in for it (id -1:
    // refused or abandoned).
    virtual Supervisor autoriza(int proceso) = 0;

    // Search dialog. Returns the chosen customer or product; nothing when
    // it was cancelled.
    virtual EleccionBusqueda busca(const PeticionBusqueda &peticion) = 0;

    // The check-header dialog ("Datos de la cuenta") over its prepared
    // logic, shown modally. True when it closed by "Aceptar" (the logic's
    // cabecera() holds the answer); false for any other close, which the
    // caller treats as "Cancelar".
    virtual bool datosCuenta(DatosCuenta &datos) = 0;

    // The customer-card dialog: the code read from the card (not shown),
    // empty when nothing was read.
    virtual QString pideTarjetaCliente() = 0;

    // The product-line dialog ("Opciones del producto") over its prepared
    // logic, shown modally. True when it closed by "Aceptar".
    virtual bool datosProducto(DatosProd &datos) = 0;
};

} // namespace vendaro
