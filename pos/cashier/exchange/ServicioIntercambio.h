// The database side of the head-office exchange: the next sale or return line
// to upload, the mark of a line the head office accepted (committed at once,
// by the line's key), the branch's movement numbers, an item downloaded from
// the head office and the local item refresh. Every write runs in a short
// transaction of the exchange's own on the main connection, so that neither
// an open sale (trCaptura) nor the screens' lists (trConsultas) are committed
// or dropped by it.
#pragma once

#include "platform/Moneda.h"
#include "platform/db/Firebird.h"

#include <optional>

namespace vendaro {

class Tdm;
struct ArticuloOficina;

// The key of a sale line within its branch.
struct ClaveLinea {
    int folio = 0;
    int comanda = 0;
    int partida = 0;
    friend bool operator==(const ClaveLinea &, const ClaveLinea &) = default;
};

// A line waiting to go to the head office.
struct LineaPendiente {
    ClaveLinea clave;
    int idProducto = 0;
    plat::Cantidad cantidad;        // what this movement line carries
    plat::Cantidad canceladaTotal;  // returns: the line's whole returned quantity
    plat::Moneda precio;
};

class ServicioIntercambio {
public:
    explicit ServicioIntercambio(Tdm &dm);

    ~ServicioIntercambio();

    // Claims the next line after `despues` (in key order) whose sale
    // movement has not gone: state N, or D (returned before its sale went),
    // of a paid sale; it carries the quantity sold (what is left plus what
    // was returned). The line stays locked for this terminal until it is
    // marked or let go, so that another terminal of the branch, which passes
    // over a line it finds held, never sends it too. Empty when none.
    std::optional<LineaPendiente> tomaVenta(int sucursal, const ClaveLinea &despues);
    // The same for the next line with a returned quantity not sent yet
    // (state A, or D once its sale went); it carries only that quantity.
    std::optional<LineaPendiente> tomaDevolucion(int sucursal, const ClaveLinea &despues);
    // Lets the claimed line go unmarked (refused, or the exchange ended).
    void suelta();

    // The head office applied the line's sale movement: N becomes P, D
    // becomes A, and the line is never sent as a sale again. With a new
    // movement number, it is stored as the branch's sale movement in the
    // same commit, which also ends the claim, unless another terminal
    // stored one meanwhile; the branch's movement is returned then.
    std::optional<int> marcaVenta(int sucursal, const ClaveLinea &clave, std::optional<int> nuevoMovto);
    // The head office applied the line's return movement up to
    // `canceladaEnviada`: the line becomes P (something left) or X (nothing
    // left), unless more was returned meanwhile. A new movement number is
    // stored as the branch's return movement in the same commit, as above.
    std::optional<int> marcaDevolucion(int sucursal, const ClaveLinea &clave, plat::Cantidad canceladaEnviada,
                                       std::optional<int> nuevoMovto);

    // Stores one downloaded item, found by its id only; committed at once.
    void guardaArticulo(const ArticuloOficina &a);
    // The local item refresh from the articles and their stock in the
    // warehouse `almacen`, committed in trFlash.
    void actualizaLocal(int almacen);

private:
    std::optional<LineaPendiente> toma(bool devolucion, int sucursal, ClaveLinea despues);
    std::optional<int> guardaMovto(int sucursal, bool devolucion, std::optional<int> nuevoMovto);
    static LineaPendiente lineaDe(const QVector<QVariant> &fila, bool devolucion);
    void confirmaToma();

    Tdm &dm_;
    fb::Transaction tr_;
};

} // namespace vendaro
