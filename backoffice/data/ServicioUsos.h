// Where a catalog row is still used. Every delete of the back office asks
// here before it removes a row: the articles that buy in a unit, the
// products of a group, the checks of an area, the payments of a payment
// method... A row that other rows point at is kept, and the user is told
// where it is used ("La unidad está asignada a 6 artículos y no puede
// eliminarse!"), because a delete would leave those rows pointing at nothing
// (the stock reports would show an empty purchase unit).
//
// This file holds the one list of what points at each kind of row. The rows
// a window deletes together with its record (a menu's sections and
// placements, a branch's parameters, the editing target's own assignment of
// an option) are not listed: they go with it.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace vendaroad {

class TdmCat;

// The kinds of rows other rows point at.
enum class Referido {
    Grupo,          // catalogue 1
    Unidad,         // catalogue 2
    LugarImpresion, // catalogues 3 and 4 (one key for both)
    Opcion,         // catalogue 5
    Carta,          // catalogue 7
    Area,           // catalogue 9
    Almacen,        // catalogue 11
    Impuesto,       // catalogue 13
    MovCaja,        // catalogue 14
    FormaPago,      // t_formas_pago
    DatosGen,       // t_datos_generales
    FactFolios,     // t_facturas_folios
    Cliente,        // t_clientes
    Sucursal,       // t_sucursales
    Proveedor,      // t_proveedores
    Producto,       // t_productos
    Articulo,       // t_articulos
};

class ServicioUsos {
public:
    explicit ServicioUsos(TdmCat &cat) : cat_(cat) {}

    // The first place where the row with key `id` is still used, as the text
    // the user is shown; nothing when no row points at it. Read in
    // trCatalogos, so that what this program has written and not yet
    // committed counts too. An option's assignment to the target whose key is
    // `excepto` does not count (the option editor removes it with the
    // option). Throws fb::Error.
    std::optional<QString> uso(Referido r, int id, int excepto = -1);

    // Every statement of the list, for the schema test.
    static QStringList sentencias();

private:
    TdmCat &cat_;
};

} // namespace vendaroad
