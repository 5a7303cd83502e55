// The data of the search dialog: customers or products whose name holds a
// text, and the one row chosen, read whole. Reads in a unit of work of its
// own on trCaptura and returns values.
#pragma once

#include "pos/shell/letras/Letras.h"
#include "pos/shell/data/Tdm.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <vector>

namespace vendaro {

// A row of the search list: the key, the text shown, and one more column
// (the customer's phone, the product's price) and the product's stock (a
// space for a customer).
struct FilaBusqueda {
    int codigo = 0;
    QString descripcion;
    QVariant otro;
    QVariant existencia;
};

// The customer chosen in a search (t_clientes).
struct ClienteBuscado {
    int idCliente = 0;
    DatosCliente datos; // name, surnames, address, city and state
    QString rfc, cp, telefono, fax, correo, codigoTarjeta;
    Moneda creditoAsignado, creditoUtilizado;
    bool creditoActivo = false;
};

// The product chosen in a search (t_productos).
struct ProductoBuscado {
    int idProducto = 0;
    QString descripcion;
    int idGrupo = 0;
    Moneda precio;
    QString codigoBarras;
    int idLugarImpresion = 0;
    plat::Cantidad existencia;
    bool requiereNota = false;
};

class ServicioBusqueda {
public:
    explicit ServicioBusqueda(Tdm &dm) : dm_(dm) {}

    // Customers whose name, surnames, RFC or phone hold the text (any
    // character is searched as typed), by their full name. An empty text
    // lists every customer.
    std::vector<FilaBusqueda> clientes(const QString &texto);
    // Products (not the reserved ones, key 0 or below) whose description
    // holds the text, by description.
    std::vector<FilaBusqueda> articulos(const QString &texto);

    // The customer or product with that key; none when it is not there.
    std::optional<ClienteBuscado> cliente(int idCliente);
    std::optional<ProductoBuscado> producto(int idProducto);

    // Every fixed statement, so that a test prepares them on the schema.
    static QStringList sentencias();

private:
    std::vector<FilaBusqueda> lista(const char *sql, const QString &texto);

    Tdm &dm_;
};

} // namespace vendaro
