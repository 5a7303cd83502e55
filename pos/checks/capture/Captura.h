// The logic of order capture (screen 3): the walk down the menu's sections
// with the breadcrumb, the products of a section, the check's lines (those
// sent earlier and those of the order being captured) with its running
// total, adding a product through the product-line dialog, repeating a
// line, deleting a line of this order, cancelling the capture and sending
// the order. The order being captured lives here until it is sent, so a
// cancel or a crash leaves nothing behind, and a new check's lines are
// always this capture's own. The check being captured is the value the
// table command handed on (CuentaEnCurso); it lives here until capture ends.
#pragma once

#include "platform/Moneda.h"
#include "pos/checks/capture/DatosProd.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/shell/data/CuentaEnCurso.h"

#include <QString>

#include <functional>
#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

// A row of the on-screen list of the check's lines.
struct FilaCaptura {
    int comanda = 0;
    int partida = 0;
    plat::Cantidad cantidad;
    QString texto; // description, "\r *" per option, "\r **" the note
    plat::Moneda importe;
    bool enviada = false; // a line of an earlier order (drawn red)
};

class Captura {
public:
    enum class Resultado {
        Sigue,  // the screen stays
        Salida, // back to the open-checks screen
        Pago,   // a take-away check without customer on a cashier terminal: pay now
        Ticket  // a take-away check with customer: its ticket prints now
    };

    Captura(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso cuenta);

    // Show: the pricing mode, the check's stored lines and total, the
    // menu's top sections.
    void alMostrar();
    // A touch on a section: one level down (the breadcrumb keeps the first
    // five); a section without active sub-sections shows its products.
    void entraSeccion(int fila);
    // Breadcrumb button 1..5, and "INICIO".
    void ruta(int n);
    void inicio();
    // A touch on a product: the product-line dialog, then the line joins
    // the order when accepted.
    void agregaProducto(int fila);
    // A double touch on a line of the list: the same product again at
    // today's price, without its options.
    void repiteLinea(int fila);
    // A touch on a line: "Borrar" is offered only for this order's lines.
    void seleccionaLinea(int fila);
    // "Borrar": asks, then removes the line and its options.
    void borra();
    // "Cancelar": nothing is stored, the table name is released and the
    // check unlocked; a check another terminal took over meanwhile is left
    // to it, and the user is told so.
    Resultado cancela();
    // The capture ends without a screen change (the program or the screen
    // closes while capturing): the same as "Cancelar", without a message.
    // Nothing happens when the capture has ended already. False when the
    // check was another terminal's by then.
    bool abandona();
    bool terminada() const { return terminada_; }
    // "Enviar pedido".
    Resultado envia();

    // What the window shows.
    QString mesa, cliente;
    std::vector<SeccionCarta> secciones;
    std::vector<ProductoCarta> productos;
    bool muestraProductos = false;
    int nivelSeccion = 0;
    struct Paso {
        int idSeccion = 0;
        QString texto;
    };
    std::vector<Paso> rutaVisible; // at most 5
    std::vector<FilaCaptura> filas;
    int filaActual = -1;
    bool borrarVisible = false;
    plat::Moneda totalCuenta;
    QString textoImporte() const; // "$ " and the total
    bool sumaPrecioOp = false;

    // The dialog's logic, shown by the questions interface.
    DatosProd &datosProd() { return datos_; }
    // The lines of the order being captured.
    const std::vector<LineaCaptura> &nuevas() const { return nuevas_; }
    const EnvioPedido &envio() const { return envio_; }
    // The check being captured: after a send, its number and the defaults
    // of its next line.
    const CuentaEnCurso &cuenta() const { return cuenta_; }
    // Told the check as the capture ends (sent or abandoned), so that the
    // open-checks list selects its check, order and line number again.
    std::function<void(const CuentaEnCurso &)> alTerminar;

private:
    void abreSecciones(int padre);
    void captura(const ProductoCarta &producto, const QString &titulo);
    void agregaFila(const LineaCaptura &l, bool enviada);
    void termina();
    // Hands the check over to alTerminar.
    void dejaSeleccion();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ServicioCaptura servicio_;
    DatosProd datos_;
    EnvioPedido envio_;
    CuentaEnCurso cuenta_;
    std::vector<LineaCaptura> anteriores_;
    std::vector<LineaCaptura> nuevas_;
    bool terminada_ = false;
};

} // namespace vendaro
