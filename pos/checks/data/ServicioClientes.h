// The customers of home delivery, as the take-away start finds, registers
// and corrects them: a customer by RFC, telephone or fax, or by key; the
// name search; what a customer consumed this month and last month; the pick
// lists of cities and states; storing a new or changed customer. Every
// method works in a unit of work of its own, binds every value and returns
// values.
#pragma once

#include "platform/Moneda.h"
#include "pos/shell/data/Tdm.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

// A customer row as the delivery form shows and edits it. `datos` holds the
// name, surnames and address with the calculated summary texts.
struct FichaCliente {
    int id = -1; // -1: a new customer not stored yet
    DatosCliente datos;
    QString sexo, cp, telefono, fax, rfc, observaciones;
};

// A row of the name search.
struct ClienteHallado {
    int id = 0;
    QString telefono;
    QString nombre; // name and both surnames
};

// What a customer consumed (closed checks of the history).
struct ConsumosCliente {
    plat::Moneda mesActual;
    plat::Moneda mesAnterior;
};

class ServicioClientes {
public:
    explicit ServicioClientes(Tdm &dm) : dm_(dm) {}

    // The customer whose RFC, telephone or fax is `texto` (the lowest key
    // when several are).
    std::optional<FichaCliente> porTexto(const QString &texto);
    // The customer with that key.
    std::optional<FichaCliente> porId(int id);
    // Customers whose name, a surname, RFC or telephone contains `texto`
    // (taken literally: '%' and '_' are no wildcards), ordered by name.
    std::vector<ClienteHallado> buscaNombre(const QString &texto);
    // The customer's consumption in the calendar month of `hoy` and in the
    // month before it, each month of its own year.
    ConsumosCliente consumos(int id, const QDate &hoy);
    // The distinct cities and states of the customers, ascending.
    QStringList ciudades();
    QStringList estados();
    // Stores the customer: a new one (id -1 or 0) gets the next key and no
    // credit; an existing one gets the form's fields. Texts are cut to their
    // columns. Returns the key.
    int guarda(const FichaCliente &ficha);

    // Every fixed statement of the service, for the schema test.
    static QStringList sentencias();

private:
    std::optional<FichaCliente> una(const QString &texto, int id);

    Tdm &dm_;
};

} // namespace vendaro
