// The logic of the counter-sales screen (screen 5): the sale lines typed or
// searched, prices and quantities, the searches and the other buttons; the
// payment, saving, cancelling, loading, re-printing and returns are
// CobroVenta's. The sale on screen lives in memory until it is paid, saved
// or cancelled: it is written in one unit of work then, so no other
// terminal ever sees its lines, and nothing of a return (stock included) is
// stored before F11.
#pragma once

#include "pos/cashier/exchange/Intercambio.h"
#include "pos/cashier/sales/CobroVenta.h"
#include "pos/cashier/sales/VentaEnPantalla.h"
#include "pos/cashier/sales/data/ServicioVentas.h"

#include <QString>

#include <functional>
#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class PreguntasVentas;
class Tdm;

class Ventas {
public:
    using Resultado = ResultadoVenta;

    Ventas(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Marco &marco, Intercambio &intercambio);
    ~Ventas();
    Ventas(const Ventas &) = delete;
    Ventas &operator=(const Ventas &) = delete;

    // Showing the screen: the labels, the fields and the sale (no folio, no
    // customer) reset; the settings file read once per run (`ruta`), checked
    // whole.
    Resultado alMostrar(const QString &ruta);

    // Keys of the code box: "*" or "+" takes the box as the quantity, "/"
    // as the amount to sell of the next item. A negative or zero number is
    // refused with a message.
    Resultado teclaCantidad();
    Resultado teclaImporte();
    // Enter: the code as a bar code, then as a product id, else the article
    // search; or the quantity of the product awaiting it.
    Resultado enter();
    // Delete (the selected line), double click (quantity, or in a return the
    // quantity given back), Esc (`cantidadEnfocada`: the quantity box).
    Resultado eliminaLinea(int fila);
    Resultado dobleClic(int fila);
    Resultado escape();
    Resultado buscaClientes();   // F4
    Resultado buscaArticulos();  // F5
    Resultado opciones();        // F6 and the logo: the cashier screen
    Resultado salir();
    Resultado devolucion();      // F7
    Resultado reimprimeTicket(); // F10
    Resultado pagar();           // F11
    Resultado actualizar();      // "Actualizar"
    // The exchange has ended: a code box disabled by the item download
    // comes back enabled (quantity 1, code and price cleared). True when it
    // did, so the window shows the fields again.
    bool finActualizacion();
    // What the window does to show the fields at once, before a step that
    // holds the screen (the local item refresh, the stock movements).
    void fijaRefresco(std::function<void()> refresco) { refresco_ = std::move(refresco); }

    // What the code box shows while the items or the stock are updated.
    static const QString kTextoActualizando;

    // The sale's parts, public for the screen's buttons and the tests.
    Resultado pagaVenta();
    Resultado guardaVenta();
    Resultado cancelaVenta();

    // Screen fields.
    QString cantidadTexto = QStringLiteral("1");
    bool cantidadHabilitada = false;
    QString codigoTexto;
    bool codigoHabilitado = true;
    QString precioTexto;
    QString estatus = QStringLiteral("...");
    bool mostrarPrecios = false; // F3
    QString fechaTexto, cajeroTexto, turnoTexto;

    // The customer the sale is made to (a route sale), as F4's search
    // chooses it; 0 for a counter sale.
    void fijaCliente(int idCliente, const QString &nombre);
    int idCliente() const { return venta_.idCliente; }
    // The sale's folio: 0 until it is loaded or first stored.
    int folio() const { return venta_.folio; }
    const std::vector<LineaVenta> &lineas() const { return venta_.lineas; }
    bool enVenta() const { return venta_.enVenta; }
    bool modoDevolucion() const { return venta_.devolucion; }
    Moneda total() const { return venta_.total; }
    QString totalTexto() const;
    // The text of an amount with two decimals, as the screen shows it.
    static QString formato(Moneda m);

private:
    Resultado agregaArticulo(const ProductoVenta &p);
    void reinicia(); // Esc's reset of the entry fields
    // The code box says "Actualizando, favor de esperar..." and is disabled
    // (true), or is cleared and enabled again (false).
    void actualizando(bool activo);
    // After an action of CobroVenta: the entry fields reset when the sale ended.
    Resultado cobrado(Resultado r);
    QChar estadoNuevaLinea() const;
    // The status line at rest: "... Venta a: " and the customer, or "...".
    QString textoCliente() const;
    bool local() const { return intercambio_.ajustes().servidorLocal; }

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    PreguntasVentas &dialogos_;
    Marco &marco_;
    Intercambio &intercambio_;
    ServicioVentas servicio_;
    VentaEnPantalla venta_;
    CobroVenta cobro_;
    std::optional<Moneda> importeVender_;
    int productoPendiente_ = 0;
    std::function<void()> refresco_;
    QMetaObject::Connection conexionEstatus_;
};

} // namespace vendaro
