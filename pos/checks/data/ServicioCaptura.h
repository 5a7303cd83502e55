// The data of order capture and of sending an order: the menu's sections
// and products, the options offered for a product, the lines already on a
// check, switching a product on or off in the menu, the terminal's print
// locations, the check number, and the one unit of work that stores an order
// (lines, options, header and total together). Every method returns values.
#pragma once

#include "pos/checks/capture/DatosProd.h"
#include "pos/shell/data/Tdm.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

struct SeccionCarta {
    int id = 0;
    QString descripcion;
    QByteArray imagen;
};

struct ProductoCarta {
    int idProducto = 0;
    QString descripcion;
    plat::Moneda precio;
    int idGrupo = 0;
    bool requiereNota = false;
    bool activo = true;
    int idLugarImpresion = 0;
    QByteArray imagen;
};

// A print location: its id, the printer's name, its traits ("57MM",
// "DOBLEALTO") and the warehouse its lines are discharged from (0 none).
struct LugarImpresion {
    int id = 0;
    QString impresora;
    QString rasgos;
    int almacen = 0;
};

// What one send stores: the check (new or existing), the header of a new
// one, the new lines with their options, and the printed marks.
struct PedidoGuardar {
    int folio = 0;
    bool nueva = false;
    EncabezadoCuenta encabezado; // a new check's header (folio, mesa set)
    std::vector<LineaCaptura> lineas;
    std::vector<int> almacenes; // discharge warehouse of each line (0 none)
    int impresa = 0;
    int vecesImpresa = 0;
    bool marcaImpresion = false; // hora_impresion := now
};

// A delivery customer's data as the kitchen order and ticket print it.
struct DatosEntrega {
    QString nombre, aPaterno, aMaterno, calleNum, colonia, ciudad, estado, telefono, observaciones;
};

class ServicioCaptura {
public:
    explicit ServicioCaptura(Tdm &dm) : dm_(dm) {}

    // Active sections of the menu under `padre` (0: the top), by position.
    std::vector<SeccionCarta> secciones(int padre);
    // Every product placed in the section, active or not, in the menu's order
    // (by name when the branch's CARTA_ALFA asks for it, read at the day's start).
    std::vector<ProductoCarta> productos(int seccion);
    // A product as it is now (price, note mark, print location) with its
    // active flag in the current menu; none when it does not exist.
    std::optional<ProductoCarta> producto(int idProducto);
    // The options offered: the product's own first, then its group's.
    std::vector<OpcionOfrecida> opciones(int idProducto, int idGrupo);
    // The lines already stored on a check (quantity above 0) with their
    // options, by order and line; none for folio 0.
    std::vector<LineaCaptura> lineasCuenta(int folio);
    // Switches the product on or off in the current menu, committed at once.
    void fijaProductoActivo(int idProducto, bool activo);

    // The print locations of this terminal: those of its own location name
    // (catalogue 4) when it has any, else the general ones (catalogue 3).
    std::vector<LugarImpresion> lugaresImpresion();
    // A branch parameter read on the capture transaction ("E" when it has
    // no value), so that the send reads inside its own unit of work.
    QString parametro(const QString &nombre);
    // A customer's delivery data; none when the customer does not exist.
    std::optional<DatosEntrega> datosEntrega(int idCliente);
    // A new order number, committed at once.
    int nuevaComanda();
    // A new check number, committed at once; one retry after 300 ms.
    int nuevoFolio();

    // Stores the order in one unit of work on the capture transaction and
    // commits: a new check's header (and the release of its name's
    // reservation), the lines and options, and the header's total as the
    // sum of all its lines; an existing check gets
    // its total, its printed mark and the open state, only while this
    // terminal still holds it. Returns the total; none when another
    // terminal took the check over meanwhile (nothing stored). Nothing is
    // stored when it throws.
    std::optional<plat::Moneda> guardaPedido(const PedidoGuardar &pedido);

    // Every fixed statement of the service, for the schema test.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

} // namespace vendaro

namespace vendaro {

// The points of a send, in order, at which a crash test stops the process.
enum class PasoEnvio : int {
    FolioTomado = 1,
    LineasEscritas = 2,
    OpcionesEscritas = 3,
    EncabezadoEscrito = 4,
    Confirmado = 5,
    MesaLiberada = 6,
    PrimerLugarImpreso = 7,
};

// Passes a point of a send: runs the stop installed by fijaParadaEnvio, if
// any; the program installs none, so this does nothing there.
void puntoEnvio(PasoEnvio paso);
// Installs what runs at every point of a send (an empty function removes it).
// A crash test's terminal process installs one that kills the process at the
// point it was told, as a terminal that loses power.
void fijaParadaEnvio(std::function<void(PasoEnvio)> parada);

} // namespace vendaro
