// Everything the front's screens ask of the user: the message box and the
// keyboards, plus the supervisor authorisation and the search dialog. The
// real implementation shows the long-lived dialogs; a scripted one answers
// in tests.
#pragma once

#include "Preguntas.h"

#include <QString>

enum class ModoBusqueda { Clientes, Articulos };

struct PeticionBusqueda {
    ModoBusqueda modo = ModoBusqueda::Clientes;
    QString titulo;       // "Búsqueda de clientes" or "Búsqueda de artículos"
    QString textoInicial; // searched at once when not empty
};

class PreguntasFrente : public Preguntas {
public:
    // Supervisor authorisation for the data module's procesoAutoriza, set by
    // the caller. Afterwards idAutoriza holds the supervisor (-1: refused or
    // abandoned) and nombreAutoriza the supervisor's name.
    virtual void autoriza() = 0;

    // Search dialog. The chosen customer or product is handed over through
    // the data module (idCliente, nombreCliente, qrDatosCte or qrProducto).
    virtual void busca(const PeticionBusqueda &peticion) = 0;
};
