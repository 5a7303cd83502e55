/*
 * Holds the counter-sales screen's state without widgets: the public text fields the window shows,
 * and the sale in venta_, which stays in memory while lines are typed, searched, changed or given
 * back. Each key or button method edits those fields and the sale, then answers a ResultadoVenta
 * that tells the window whether to redraw, exit or close. Payment, saving, cancelling, re-printing
 * and returns go to cobro_, and each of them passes through cobrado so that the entry fields reset
 * once the sale has left the screen. The constructor registers callbacks in the exchange, which
 * reads the sale's state and writes the status line, and the destructor withdraws them.
 */
#include "pos/cashier/sales/Ventas.h"

#include "platform/Clock.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "pos/cashier/sales/AjustesVentas.h"
#include "pos/cashier/sales/Precios.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>

namespace vendaro {

namespace {

// A quantity in hundredths, rounded half to even as the stock procedure
// (SP_GENERA_MOVTOS) rounds what it takes from or gives back to stock.
qint64 centesimasExistencia(plat::Cantidad c)
{
    // unidad is how many escalado steps make one hundredth, q is the whole hundredths and r is
    // what is left over; the callers pass only positive quantities or zero.
    const qint64 unidad = plat::Cantidad::kEscala / 100;
    const qint64 e = c.escalado();
    qint64 q = e / unidad;
    const qint64 r = e % unidad;
    // Rounds up past the half, and at exactly the half only when q is odd: 2.775 is 277 and a
    // half, and 277 is odd, so it gives 278; 2.785 is 278 and a half and stays 278.
    if (r * 2 > unidad || (r * 2 == unidad && (q & 1)))
        ++q;
    return q;
}

} // namespace


namespace {

// The status line at rest when there is no customer, the same text the header gives estatus at
// first.
const QString kPuntos = QStringLiteral("...");

// The quantity that `importe` buys at `precio` (precio above 0), to the
// scale of the quantity columns.
Cantidad cantidadPorImporte(Moneda importe, Moneda precio)
{
    // Both amounts are in ten-thousandths, so their ratio is the quantity; the numerator is raised
    // by the factor before the division so the quotient comes out in escalado steps, and __int128
    // keeps that product from overflowing 64 bits. The division truncates, so 50.00 at 18.00 each
    // gives 2.7777… rounded down, never up.
    const __int128 n = static_cast<__int128>(importe.diezmilesimos()) * 100000000;
    return Cantidad::desdeEscalado(static_cast<qint64>(n / precio.diezmilesimos()));
}

// A positive number typed by the cashier, or nothing.
std::optional<Cantidad> positiva(const QString &texto)
{
    // Surrounding spaces are ignored; text that does not parse and a zero or negative value both
    // give nothing.
    const auto c = Cantidad::desdeTexto(texto.trimmed());
    if (!c || *c <= Cantidad())
        return std::nullopt;
    return c;
}

} // namespace

const QString Ventas::kTextoActualizando = QStringLiteral("Actualizando, favor de esperar...");

// cobro_ is handed venta_, the estatus field and a way back into actualizando; members are built
// in declaration order, and venta_ and estatus are both declared before cobro_, so what it is
// handed already exists.
Ventas::Ventas(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Marco &marco,
               Intercambio &intercambio)
    : dm_(dm), preguntas_(preguntas), dialogos_(dialogos), marco_(marco), intercambio_(intercambio), servicio_(dm),
      cobro_(dm, preguntas, dialogos, intercambio, venta_, estatus, [this](bool activo) { actualizando(activo); })
{
    // The exchange downloads no items while a sale is on screen, and at rest
    // its status line names the sale's customer.
    intercambio_.fijaVentaEnCurso([this] { return venta_.enVenta; });
    intercambio_.fijaTextoReposo([this] { return textoCliente(); });
    // The status line is the exchange's while it talks to the head office.
    conexionEstatus_ =
        QObject::connect(&intercambio_, &Intercambio::estatus, [this](const QString &t) { estatus = t; });
}

// Both callbacks capture this and the connection writes into estatus; withdrawing all three keeps
// the exchange from reaching this object once it is gone.
Ventas::~Ventas()
{
    QObject::disconnect(conexionEstatus_);
    intercambio_.fijaVentaEnCurso({});
    intercambio_.fijaTextoReposo({});
}

// Every CobroVenta action ends here: if the sale has left the screen (paid, saved, cancelled), the
// code, quantity and price boxes reset, and r is passed on unchanged.
Ventas::Resultado Ventas::cobrado(Resultado r)
{
    if (!venta_.enVenta)
        reinicia();
    // A return that ended (paid, refused, its folio not found) lets the
    // uploads go on.
    if (!venta_.devolucion)
        intercambio_.continuaEnvios();
    return r;
}

Ventas::Resultado Ventas::pagar()
{
    return cobrado(cobro_.pagar());
}

Ventas::Resultado Ventas::pagaVenta()
{
    return cobrado(cobro_.pagaVenta());
}

Ventas::Resultado Ventas::guardaVenta()
{
    return cobrado(cobro_.guardaVenta());
}

Ventas::Resultado Ventas::cancelaVenta()
{
    return cobrado(cobro_.cancelaVenta());
}

Ventas::Resultado Ventas::reimprimeTicket()
{
    return cobrado(cobro_.reimprimeTicket());
}

Ventas::Resultado Ventas::devolucion()
{
    return cobrado(cobro_.devolucion());
}

// Used for the total and for every price put into the price box.
QString Ventas::formato(Moneda m)
{
    return m.redondeada().texto();
}

QString Ventas::totalTexto() const
{
    return formato(venta_.total);
}

// Every showing resets the labels, the entry fields and the sale, so a sale left in memory while
// the screen was hidden is dropped. The settings file is read only while the branch number in
// dm_.estado is 0; storing the branch makes later showings skip the file, and they configure the
// exchange again with the settings it already holds.
Ventas::Resultado Ventas::alMostrar(const QString &ruta)
{
    marco_.muestraMenuIzquierdo(false);
    fechaTexto = QLocale(QLocale::Spanish).toString(dm_.fechaOperacion.date(), QStringLiteral("dd/MMM/yyyy"));
    cajeroTexto = QString::number(dm_.idCajero) + u'-' + dm_.nombreCajero;
    turnoTexto = dm_.nombreTurno;
    venta_.termina();
    importeVender_.reset();
    productoPendiente_ = 0;
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    codigoTexto.clear();
    codigoHabilitado = true;
    precioTexto.clear();
    estatus = kPuntos;
    if (dm_.estado.sucursalPdv == 0) {
        // The string alternative holds why the file was refused: the message is shown and Cerrar
        // makes the window close the screen before the exchange is configured.
        const auto leido = leeAjustesPdv(ruta);
        if (const QString *error = std::get_if<QString>(&leido)) {
            preguntas_.muestraMensaje(mensaje::kError, *error, false);
            return Resultado::Cerrar;
        }
        const AjustesPdv &a = std::get<AjustesPdv>(leido);
        dm_.estado.sucursalPdv = a.sucursal;
        intercambio_.configura(a);
    } else {
        intercambio_.configura(intercambio_.ajustes());
    }
    return Resultado::Hecho;
}


// --- Entry of lines ---

Ventas::Resultado Ventas::teclaCantidad()
{
    // Only text that parses as a number is taken as the quantity; a parsable zero or negative is
    // refused and clears the code box. A non-number leaves the quantity as it was and clears the
    // code and price boxes, as a valid number does.
    const QString t = codigoTexto.trimmed();
    if (Cantidad::desdeTexto(t)) {
        if (!positiva(t)) {
            preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("La cantidad debe ser mayor a cero!"), false);
            codigoTexto.clear();
            return Resultado::Nada;
        }
        cantidadTexto = t;
    }
    codigoTexto.clear();
    precioTexto.clear();
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::teclaImporte()
{
    // A valid positive amount is held in importeVender_ for the next item and shown in the price
    // box; a non-number only clears the code box and keeps any amount already held. The text is
    // parsed twice, the first time only as the test.
    const QString t = codigoTexto.trimmed();
    if (Moneda::desdeTexto(t)) {
        const auto m = Moneda::desdeTexto(t);
        if (*m <= Moneda()) {
            preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El importe debe ser mayor a cero!"), false);
            codigoTexto.clear();
            return Resultado::Nada;
        }
        importeVender_ = *m;
        precioTexto = t;
    }
    codigoTexto.clear();
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::enter()
{
    // While the items are being updated the code box holds the busy text, which must not be looked
    // up.
    if (!codigoHabilitado)
        return Resultado::Nada; // the items are being updated
    // With no product waiting for its quantity, the typed text is tried as a bar code first,
    // whether or not it is a number; text that is neither a number nor a bar code opens the
    // article search seeded with it.
    if (productoPendiente_ == 0) {
        const QString codigo = codigoTexto.trimmed().toUpper();
        if (codigo.isEmpty())
            return Resultado::Nada;
        if (auto p = servicio_.producto(0, codigo))
            return agregaArticulo(*p);
        bool numero = false;
        // A number that is not a bar code falls through below, where it is read as a product id.
        codigo.toDouble(&numero);
        if (!numero) {
            PeticionBusqueda peticion{ModoBusqueda::Articulos, QStringLiteral("Búsqueda de artículos"),
                                      codigoTexto.trimmed()};
            const EleccionBusqueda eleccion = preguntas_.busca(peticion);
            if (!eleccion.producto) {
                reinicia();
                return Resultado::Hecho;
            }
            const auto p = servicio_.producto(eleccion.producto->idProducto, QString());
            if (!p) {
                reinicia();
                return Resultado::Hecho;
            }
            // An amount already set with "/" needs no quantity, so the chosen product is sold at
            // once; otherwise it becomes pending, its description and first price are shown, and
            // the quantity box opens for the next Enter.
            if (importeVender_)
                return agregaArticulo(*p);
            productoPendiente_ = p->idProducto;
            codigoTexto = p->descripcion;
            precioTexto = formato(p->precio[0]);
            cantidadHabilitada = true;
            return Resultado::Hecho;
        }
    }
    // Reached with a pending product, or with a numeric code that matched no bar code. An empty or
    // "0" quantity becomes 1; a zero typed another way, such as "0.0", reaches agregaArticulo and
    // is refused there.
    cantidadHabilitada = false;
    if (cantidadTexto.trimmed().isEmpty() || cantidadTexto.trimmed() == QStringLiteral("0"))
        cantidadTexto = QStringLiteral("1");
    QString cb;
    if (productoPendiente_ == 0) {
        bool entero = false;
        // An integer is taken as an id; a number with decimals such as "12.5" is looked up once
        // more as a bar code. With a pending product cb stays empty, so the id alone matches.
        const int id = codigoTexto.trimmed().toInt(&entero);
        if (entero)
            productoPendiente_ = id;
        else
            cb = codigoTexto.trimmed().toUpper();
    }
    const auto p = servicio_.producto(productoPendiente_, cb);
    // Cleared before the result is checked, so a failed lookup leaves no product pending.
    productoPendiente_ = 0;
    if (!p) {
        precioTexto.clear();
        codigoTexto.clear();
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("No se encontró artículo con ese código!"), false);
        // Hecho rather than Nada, because the boxes were cleared and must be redrawn.
        return Resultado::Hecho;
    }
    return agregaArticulo(*p);
}

QChar Ventas::estadoNuevaLinea() const
{
    if (venta_.idCliente != 0)
        return estado_linea::kMostradorGuardada;
    return local() ? estado_linea::kViva : estado_linea::kVentaSinEnviar;
}

// Turns the quantity box, the optional price dialog and any pending amount into one new line at
// the end of the sale. A quantity that does not parse falls back to 1, and a zero or negative one
// is refused. Each refusal, and a cancelled dialog, resets the entry fields and returns Hecho so
// the boxes are redrawn empty.
Ventas::Resultado Ventas::agregaArticulo(const ProductoVenta &p)
{
    Cantidad cantidad = Cantidad::entera(1);
    if (const auto c = Cantidad::desdeTexto(cantidadTexto.trimmed())) {
        if (*c <= Cantidad()) {
            preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("La cantidad debe ser mayor a cero!"), false);
            reinicia();
            return Resultado::Hecho;
        }
        cantidad = *c;
    }
    Moneda precio = p.precio[0];
    QString nota;
    if (mostrarPrecios) {
        Precios dlg(dm_, preguntas_);
        dlg.fijaPrecios(p.precio, intercambio_.ajustes().textoPrecio);
        dlg.alMostrar();
        // Nothing is added when the dialog is not run or is closed without accepting.
        if (!dialogos_.precios(dlg) || !dlg.aceptado) {
            reinicia();
            return Resultado::Hecho;
        }
        const auto d = Precios::porcentaje(dlg.textoDescuento);
        const auto c = Precios::porcentaje(dlg.textoCargo);
        if (!d || !c) {
            preguntas_.muestraMensaje(mensaje::kError,
                                      QStringLiteral("El descuento y el cargo deben ser porcentajes de 0 a 100!"),
                                      false);
            reinicia();
            return Resultado::Hecho;
        }
        // The chosen index is clamped to the three stored prices, so an out-of-range choice cannot
        // read past the array.
        precio = p.precio[qBound(0, dlg.elegida, 2)];
        // A discount wins over a charge: when both are above 0 only the discount applies. A 10%
        // discount on 100.00 gives 90.00 and the note "Descto 10%".
        if (*d > Cantidad()) {
            precio = precio - precio.porcentaje(*d);
            nota = QStringLiteral("Descto ") + dlg.textoDescuento.trimmed() + u'%';
        } else if (*c > Cantidad()) {
            precio = precio + precio.porcentaje(*c);
            nota = QStringLiteral("Cargo ") + dlg.textoCargo.trimmed() + u'%';
        }
    }
    Moneda importe;
    // Selling by amount replaces the quantity: 50.00 of an item at 18.00 gives a quantity of
    // 2.7777…, and the line keeps the amount typed rather than price times quantity. A price of 0
    // or less is refused because the division would be by it. The amount is used for this one line
    // only.
    if (importeVender_) {
        if (precio <= Moneda()) {
            preguntas_.muestraMensaje(mensaje::kError,
                                      QStringLiteral("El artículo no tiene precio: no se puede vender por importe!"),
                                      false);
            reinicia();
            return Resultado::Hecho;
        }
        importe = *importeVender_;
        cantidad = cantidadPorImporte(importe, precio);
        importeVender_.reset();
    } else {
        importe = precio * cantidad;
    }
    // The first line opens the sale with no folio and a zero total; later lines only add to it.
    if (!venta_.enVenta) {
        venta_.enVenta = true;
        venta_.folio = 0;
        venta_.total = Moneda();
    }
    LineaVenta l;
    l.idProducto = p.idProducto;
    l.descripcion = p.descripcion;
    l.cantidad = cantidad;
    l.precio = precio;
    l.importe = importe;
    l.costo = p.costo;
    l.nota = nota;
    l.estado = estadoNuevaLinea();
    l.hora = plat::Clock::time();
    venta_.lineas.push_back(l);
    // Adds only this line's amount; edits and deletions call recalcula instead.
    venta_.total += importe;
    // Ready for the next item: quantity back to 1, quantity box closed, code and price boxes
    // cleared.
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    precioTexto.clear();
    codigoTexto.clear();
    return Resultado::Hecho;
}


// Out-of-range rows and a screen with no sale are ignored without a message. In a return no line
// is deleted, only given back by double click. The last line of a loaded folio cannot be deleted,
// because the stored sale is cancelled with Esc; the last line of a sale not yet stored can be,
// and deleting it ends the sale.
Ventas::Resultado Ventas::eliminaLinea(int fila)
{
    if (!venta_.enVenta || fila < 0 || fila >= int(venta_.lineas.size()))
        return Resultado::Nada;
    if (venta_.devolucion) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("Doble clic sobre un registro para asignar la cantidad de devolución"),
                                  false);
        return Resultado::Nada;
    }
    if (venta_.lineas.size() == 1 && venta_.cargada) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Si desea cancelar el ticket, pulse la tecla [Esc]"),
                                  false);
        return Resultado::Nada;
    }
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea eliminar el registro seleccionado?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    // A stored line is remembered by its (comanda, partida) so that guarda deletes its row; a line
    // held only in memory just goes.
    if (venta_.lineas[fila].guardada)
        venta_.borradas.push_back({venta_.lineas[fila].comanda, venta_.lineas[fila].partida});
    venta_.lineas.erase(venta_.lineas.begin() + fila);
    venta_.recalcula();
    if (venta_.lineas.empty()) {
        venta_.termina();
        reinicia();
    }
    return Resultado::Hecho;
}

// In a return it asks how much of the line is given back; otherwise it asks for the line's new
// quantity.
Ventas::Resultado Ventas::dobleClic(int fila)
{
    if (!venta_.enVenta || fila < 0 || fila >= int(venta_.lineas.size()))
        return Resultado::Nada;
    LineaVenta &l = venta_.lineas[fila];
    if (venta_.devolucion) {
        const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique cantidad de devolución..."), true, true);
        // An empty answer, including a cancelled prompt, changes nothing and shows no message.
        if (t.trimmed().isEmpty())
            return Resultado::Nada;
        auto q = positiva(t);
        if (!q) {
            preguntas_.muestraMensaje(mensaje::kError,
                                      QStringLiteral("La cantidad de devolución debe ser un número mayor a cero!"),
                                      false);
            return Resultado::Nada;
        }
        // Compared as stock keeps and the line shows it, to two decimals: the
        // "2.78" shown of 2.77777778 sold by amount is returned whole.
        if (centesimasExistencia(*q) > centesimasExistencia(l.cantidad)) {
            preguntas_.muestraMensaje(
                mensaje::kError, QStringLiteral("La cantidad de devolución no debe ser mayor a la cantidad vendida!"),
                false);
            return Resultado::Nada;
        }
        // A quantity equal in hundredths but above the exact one is cut to it, so the line reaches
        // exactly zero.
        if (*q > l.cantidad)
            q = l.cantidad;
        // What is given back moves from the sold quantity into the cancelled one, and also into
        // devueltaAhora, which is what the stock step moves back in. Selling 3 and returning 1
        // leaves cantidad 2, cancelada 1 and an amount of twice the price.
        l.cantidad = Cantidad::desdeEscalado(l.cantidad.escalado() - q->escalado());
        l.cancelada = Cantidad::desdeEscalado(l.cancelada.escalado() + q->escalado());
        l.devueltaAhora = Cantidad::desdeEscalado(l.devueltaAhora.escalado() + q->escalado());
        l.importe = l.precio * l.cantidad;
        // On a local server a line changes state only when nothing of it is left. Otherwise a line
        // that is live, or already kDevolucionSinEnviar, becomes kDevolucionSinEnviar, and a line
        // in any other state becomes kDevueltaSinEnviar.
        if (local()) {
            if (l.cantidad == Cantidad())
                l.estado = estado_linea::kCancelada;
        } else if (l.estado == estado_linea::kViva || l.estado == estado_linea::kDevolucionSinEnviar) {
            l.estado = estado_linea::kDevolucionSinEnviar;
        } else {
            l.estado = estado_linea::kDevueltaSinEnviar;
        }
        venta_.recalcula();
        return Resultado::Hecho;
    }
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique la cantidad a vender..."), true, true);
    if (t.trimmed().isEmpty())
        return Resultado::Nada;
    const auto q = Cantidad::desdeTexto(t.trimmed());
    if (!q) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("La cantidad no es un número!"), false);
        return Resultado::Nada;
    }
    // A positive number replaces the quantity and recomputes the amount; zero or a negative number
    // deletes the line, which is refused when it is the only one.
    if (*q > Cantidad()) {
        l.cantidad = *q;
        l.importe = l.precio * *q;
    } else if (venta_.lineas.size() == 1) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Si desea cancelar el ticket, pulse la tecla [Esc]"),
                                  false);
        return Resultado::Nada;
    } else {
        if (l.guardada)
            venta_.borradas.push_back({l.comanda, l.partida});
        venta_.lineas.erase(venta_.lineas.begin() + fila);
    }
    venta_.recalcula();
    return Resultado::Hecho;
}

// Clears only the entry fields: the sale, its customer and the status line are kept.
void Ventas::reinicia()
{
    productoPendiente_ = 0;
    importeVender_.reset();
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    precioTexto.clear();
    codigoTexto.clear();
}


// Esc works in steps. A pending product or an open quantity box is cleared first; the next Esc
// asks whether to drop a return or cancel the sale; with no sale it only resets the entry and
// forgets the customer.
Ventas::Resultado Ventas::escape()
{
    if (cantidadHabilitada || productoPendiente_ != 0) {
        reinicia();
        return Resultado::Hecho;
    }
    if (venta_.enVenta) {
        if (venta_.devolucion) {
            if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                          QStringLiteral("Desea cancelar el proceso de devolución?"),
                                          false) != respuesta::kSi)
                return Resultado::Nada;
            // Nothing of the return was stored: the lines are simply dropped.
            venta_.termina();
            reinicia();
            estatus = QStringLiteral("Proceso de devolución cancelado!");
            intercambio_.continuaEnvios();
            return Resultado::Hecho;
        }
        if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea cancelar la venta actual?"), false) !=
            respuesta::kSi)
            return Resultado::Nada;
        // A cancel that CobroVenta refused or that was not confirmed leaves the sale on screen,
        // and the customer and status line stay with it.
        if (cancelaVenta() == Resultado::Nada)
            return Resultado::Nada;
    }
    reinicia();
    // The customer is cleared even with no sale on screen, so Esc is also how a chosen route
    // customer is dropped.
    venta_.idCliente = 0;
    estatus = kPuntos;
    return Resultado::Hecho;
}


// --- Searches and the other buttons ---

Ventas::Resultado Ventas::buscaClientes()
{
    // A search closed without a choice keeps the current customer; the status line is rewritten
    // either way.
    const EleccionBusqueda e =
        preguntas_.busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), QString()});
    if (e.cliente)
        fijaCliente(e.cliente->idCliente, e.cliente->datos.nombreCompleto());
    estatus = textoCliente();
    return Resultado::Hecho;
}

void Ventas::fijaCliente(int idCliente, const QString &nombre)
{
    venta_.idCliente = idCliente;
    venta_.cliente = nombre;
}

QString Ventas::textoCliente() const
{
    return venta_.idCliente != 0 ? QStringLiteral("... Venta a: ") + venta_.cliente : kPuntos;
}

// Unlike Enter's search, the choice is not added to the sale: its id goes into the code box and
// its price is shown, so the next Enter reads that id (after trying it as a bar code) with any
// quantity typed in between.
Ventas::Resultado Ventas::buscaArticulos()
{
    if (!codigoHabilitado)
        return Resultado::Nada;
    const EleccionBusqueda e =
        preguntas_.busca({ModoBusqueda::Articulos, QStringLiteral("Búsqueda de artículos"), QString()});
    // With nothing chosen the code and quantity boxes close, and the price box keeps its text.
    if (!e.producto) {
        cantidadHabilitada = false;
        codigoTexto.clear();
        return Resultado::Hecho;
    }
    codigoTexto = QString::number(e.producto->idProducto);
    precioTexto = formato(e.producto->precio);
    cantidadHabilitada = true;
    return Resultado::Hecho;
}

// Refused with a message while the exchange is talking to the server, and silently while a sale is
// on screen; otherwise the cashier must pass the right check before the screen changes.
Ventas::Resultado Ventas::opciones()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    if (venta_.enVenta)
        return Resultado::Nada;
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kFuncionesCajero)
                         .soloIdPositivo()
                         .anotaConDerecho(QStringLiteral("con autorización para opciones de cajero - ok"))
                         .anotaDenegado(QStringLiteral("1401-sin acceso para opciones de cajero - error"))
                         .anotaAutorizado(QStringLiteral("opciones de cajero autorizado:"))))
        return Resultado::Nada;
    marco_.cambiaPantalla(pantalla::kFuncionesCaja);
    return Resultado::Hecho;
}

// With a sale on screen the exit is refused without a message; the window exits only on Salir.
Ventas::Resultado Ventas::salir()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    return venta_.enVenta ? Resultado::Nada : Resultado::Salir;
}

// Only an explicit No to the question stops the update, and it resets the entry; any other answer
// goes on.
Ventas::Resultado Ventas::actualizar()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    if (venta_.enVenta) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Termine o cancele la venta actual antes de actualizar los artículos!"),
                                  false);
        return Resultado::Nada;
    }
    if (preguntas_.muestraMensaje(
            mensaje::kPregunta,
            QStringLiteral("El programa se conectará al servidor para actualizar  los datos y precios de venta, "
                           "Desea continuar?"),
            false) == respuesta::kNo) {
        estatus = kPuntos;
        reinicia();
        return Resultado::Hecho;
    }
    // Locally the refresh runs now; remotely the download goes on after this
    // returns, and the code box comes back when the exchange ends.
    actualizando(true);
    bool descargando = false;
    struct Fin {
        Ventas &v;
        const bool &descargando;
        ~Fin()
        {
            if (!descargando)
                v.actualizando(false);
        }
    } fin{*this, descargando};
    // Fin reads descargando only after this assignment; if actualizaProductos throws it stays
    // false, so the code box comes back.
    descargando = intercambio_.actualizaProductos() && !local();
    return Resultado::Hecho;
}

// Returns false when the box is already enabled (after a local refresh, or when no download
// started), so the end of an exchange does not reset the entry a second time.
bool Ventas::finActualizacion()
{
    if (codigoHabilitado)
        return false;
    actualizando(false);
    return true;
}

// refresco_ runs in both directions before returning, so the window repaints before the next
// blocking step; with none set, the fields change only in memory.
void Ventas::actualizando(bool activo)
{
    if (activo) {
        codigoTexto = kTextoActualizando;
        codigoHabilitado = false;
        if (refresco_)
            refresco_();
        return;
    }
    reinicia();
    codigoHabilitado = true;
    // Shown at once too: what follows a store (the change of a payment)
    // must not be read under "Actualizando".
    if (refresco_)
        refresco_();
}

} // namespace vendaro
