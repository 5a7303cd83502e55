/*
 * Runs the capture screen of one check. It holds the check in progress, the lines already stored
 * (anteriores_), the lines typed now (nuevas_) and the row list filas with its running total,
 * which the screen draws. alMostrar loads the stored lines and resets the menu to the top;
 * entraSeccion, ruta and inicio walk the menu sections down to products. agregaProducto and
 * repiteLinea pass a product through captura, which asks for its data and appends a line, and
 * borra removes an unsent one. envia sends nuevas_ and chooses how the screen ends, cancela and
 * abandona give the check back, and termina is the shared exit that frees the terminal and returns
 * to the checks screen.
 */
#include "pos/checks/capture/Captura.h"

#include "pos/checks/ImprimeCuenta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

Captura::Captura(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso cuenta)
    : dm_(dm), preguntas_(preguntas), marco_(marco), servicio_(dm), datos_(dm, preguntas), envio_(dm, preguntas, marco),
      cuenta_(std::move(cuenta))
{
}

QString Captura::textoImporte() const
{
    // Seven significant digits, at most two decimals, thousands grouped.
    const double valor = totalCuenta.redondeada().aDouble();
    // Values below 1 count one integer digit. For 1234.567 there are 4 integer digits, giving 2
    // decimals and "$ 1,234.57"; 123456.7 gets 1 decimal, and 12345678 gets none because 7 - 8
    // clamps to 0.
    const int enteros = std::abs(valor) < 1.0 ? 1 : int(std::floor(std::log10(std::abs(valor)))) + 1;
    const int decimales = std::clamp(7 - enteros, 0, 2);
    QLocale c = QLocale::c();
    // The C locale omits group separators by default; resetting the options turns the thousands
    // commas on.
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    return QStringLiteral("$ ") + c.toString(valor, 'f', decimales);
}

void Captura::alMostrar()
{
    terminada_ = false;
    marco_.muestraMenuIzquierdo(false);
    // Read again at each show, and true only for exactly "1".
    sumaPrecioOp = dm_.valorParametro(dm_.idSucursal, QStringLiteral("SUMA_PRECIO_OP")) == QStringLiteral("1");
    mesa = cuenta_.mesa;
    cliente = cuenta_.nombreCliente;
    // A new check has no stored lines: lines under folio 0 belong to no
    // capture of this terminal.
    anteriores_ = cuenta_.nueva ? std::vector<LineaCaptura>{} : servicio_.lineasCuenta(cuenta_.folio);
    nuevas_.clear();
    filas.clear();
    totalCuenta = Moneda();
    for (const LineaCaptura &l : anteriores_)
        agregaFila(l, true);
    // -1 means no row is selected.
    filaActual = -1;
    borrarVisible = false;
    inicio();
}

void Captura::agregaFila(const LineaCaptura &l, bool enviada)
{
    FilaCaptura f;
    f.comanda = l.comanda;
    f.partida = l.partida;
    f.cantidad = l.cantidad;
    f.texto = l.descripcion;
    // Each option and the note go on their own text line, marked " *" and " **"; for example
    // "Café\r *Leche\r **sin azúcar".
    for (const OpcionElegida &o : l.opciones)
        f.texto += QStringLiteral("\r *") + o.opcion;
    if (!l.nota.isEmpty())
        f.texto += QStringLiteral("\r **") + l.nota;
    f.importe = l.importe;
    f.enviada = enviada;
    filas.push_back(f);
    // The total is the sum of every row's importe; borra subtracts the removed line's.
    totalCuenta += l.importe;
}

void Captura::abreSecciones(int padre)
{
    secciones = servicio_.secciones(padre);
}

void Captura::entraSeccion(int fila)
{
    if (fila < 0 || fila >= int(secciones.size()))
        return;
    const SeccionCarta s = secciones[size_t(fila)];
    ++nivelSeccion;
    // nivelSeccion counts every level entered, but only the first five get a crumb, so ruta can go
    // back only to those.
    if (nivelSeccion <= 5)
        rutaVisible.push_back({s.id, s.descripcion}); // whole: its button wraps it or takes smaller type
    abreSecciones(s.id);
    // A section with no subsections shows its products; otherwise its subsections are listed.
    if (secciones.empty()) {
        productos = servicio_.productos(s.id);
        muestraProductos = true;
    } else {
        muestraProductos = false;
    }
}

void Captura::ruta(int n)
{
    if (n < 1 || n > int(rutaVisible.size()))
        return;
    nivelSeccion = n;
    // If the reopened section has no subsections, the product view and its list are left as they
    // were.
    abreSecciones(rutaVisible[size_t(n - 1)].idSeccion);
    if (!secciones.empty())
        muestraProductos = false;
    // Crumbs beyond n are dropped, so the path ends at the section returned to.
    rutaVisible.resize(size_t(n));
}

void Captura::inicio()
{
    abreSecciones(0);
    rutaVisible.clear();
    nivelSeccion = 0;
    muestraProductos = false;
}

void Captura::captura(const ProductoCarta &producto, const QString &titulo)
{
    borrarVisible = false;
    // Kept so that a refused dialog can put the seat and line counters back after nuevaLineaCuenta
    // has moved them.
    const int comensalAntes = cuenta_.linea.comensal;
    const int partidaAntes = cuenta_.linea.partida;
    const LineaCuenta nueva = dm_.nuevaLineaCuenta(cuenta_);
    LineaCaptura l;
    l.comanda = nueva.comanda;
    l.partida = nueva.partida;
    l.idProducto = producto.idProducto;
    l.descripcion = producto.descripcion;
    l.idGrupo = producto.idGrupo;
    l.precio = producto.precio;
    l.cantidad = nueva.cantidad;
    l.comensal = nueva.comensal;
    l.tiempo = nueva.tiempo;
    l.nota = nueva.nota;
    l.idLugarImpresion = producto.idLugarImpresion;
    datos_.prepara(l, titulo, producto.activo, producto.requiereNota, sumaPrecioOp,
                   servicio_.opciones(producto.idProducto, producto.idGrupo));
    // A line is taken only when the dialog returns true and its data say aceptado.
    const bool aceptado = preguntas_.datosProducto(datos_) && datos_.aceptado;
    // A course typed in the dialog is the next line's default.
    if (datos_.tiempoTecleado)
        cuenta_.linea.tiempo = *datos_.tiempoTecleado;
    if (!aceptado) {
        // The seat counter and the line number stay where they were.
        cuenta_.linea.comensal = comensalAntes;
        cuenta_.linea.partida = partidaAntes;
        return;
    }
    LineaCaptura aceptada = datos_.linea;
    if (!aceptada.opciones.empty() && aceptada.cantidad > Cantidad())
        aceptada.precio = datos_.importeLinea.entre(aceptada.cantidad); // the unit price includes the options
    // A zero or negative quantity becomes 1, while importe stays importeLinea.
    if (!(aceptada.cantidad > Cantidad()))
        aceptada.cantidad = Cantidad::entera(1);
    aceptada.importe = datos_.importeLinea;
    nuevas_.push_back(aceptada);
    agregaFila(aceptada, false);
}

void Captura::agregaProducto(int fila)
{
    if (fila < 0 || fila >= int(productos.size()))
        return;
    const ProductoCarta p = productos[size_t(fila)];
    captura(p, p.descripcion);
}

void Captura::repiteLinea(int fila)
{
    if (fila < 0 || fila >= int(filas.size()))
        return;
    const FilaCaptura &f = filas[size_t(fila)];
    const LineaCaptura *origen = nullptr;
    // Stored lines are searched first and new ones after; the last match found is used.
    for (const auto *lista : {&anteriores_, &nuevas_})
        for (const LineaCaptura &l : *lista)
            if (l.comanda == f.comanda && l.partida == f.partida)
                origen = &l;
    if (!origen)
        return;
    // The product is read again from the menu for its current data, but its print place, group and
    // description come from the line being repeated; a product no longer found repeats nothing.
    const auto actual = servicio_.producto(origen->idProducto);
    if (!actual)
        return;
    ProductoCarta p = *actual;
    p.idLugarImpresion = origen->idLugarImpresion;
    p.idGrupo = origen->idGrupo;
    const QString titulo = origen->descripcion;
    p.descripcion = titulo;
    captura(p, titulo);
}

void Captura::seleccionaLinea(int fila)
{
    filaActual = fila;
    // Delete is offered only for unsent rows of the current kitchen order.
    borrarVisible = fila >= 0 && fila < int(filas.size()) && filas[size_t(fila)].comanda == cuenta_.linea.comanda &&
                    !filas[size_t(fila)].enviada;
}

void Captura::borra()
{
    const int fila = filaActual;
    borrarVisible = false;
    // filaActual may be stale, so the row is checked again, and stored rows are never deleted.
    if (fila < 0 || fila >= int(filas.size()) || filas[size_t(fila)].enviada)
        return;
    const FilaCaptura f = filas[size_t(fila)];
    const auto it = std::find_if(nuevas_.begin(), nuevas_.end(), [&](const LineaCaptura &l) {
        return l.comanda == f.comanda && l.partida == f.partida;
    });
    if (it == nuevas_.end())
        return;
    // Any answer other than Sí leaves the line in place.
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Eliminar ") + it->descripcion + u'?', true) !=
        respuesta::kSi)
        return;
    totalCuenta -= it->importe;
    nuevas_.erase(it);
    // filas and nuevas_ drop the same line, so the screen and the order stay in step.
    filas.erase(filas.begin() + fila);
    filaActual = -1;
}

void Captura::dejaSeleccion()
{
    // alTerminar is optional and receives the check as it stands.
    if (alTerminar)
        alTerminar(cuenta_);
}

void Captura::termina()
{
    // The flag is set first so a later abandona does nothing more.
    terminada_ = true;
    dejaSeleccion();
    marco_.ocupacion.libera();
    marco_.cambiaPantalla(pantalla::kCuentas);
}

Captura::Resultado Captura::cancela()
{
    const bool devuelta = abandona();
    termina();
    // The message comes after termina, over the checks screen.
    if (!devuelta)
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta fue tomada por otra terminal"),
                                  false);
    return Resultado::Salida;
}

bool Captura::abandona()
{
    // A second call returns true without touching the database again.
    if (terminada_)
        return true;
    terminada_ = true;
    if (dm_.logoMinimoPendiente) {
        dm_.logoMinimoPendiente = false;
        marco_.cargaImagenLogo(QStringLiteral("vdImg/logo_min.jpg"));
    }
    nuevas_.clear();
    filas.clear();
    cuenta_.paraLlevar = false;
    dejaSeleccion();
    // Anything written by the capture in its open transaction is rolled back.
    if (dm_.trCaptura.active())
        dm_.trCaptura.rollback();
    dm_.escribeBitacora(QStringLiteral("se abortó la operación de captura - ok"));
    if (cuenta_.nueva)
        dm_.registraMesa(dm_.idSucursal, cuenta_.mesa, true);
    // Only while this terminal still holds it: a check a supervisor gave
    // another terminal meanwhile (and maybe paid there) is left as it is.
    bool devuelta = true;
    // A new check or folio 0 has nothing stored to give back, so devuelta stays true.
    if (cuenta_.folio > 0 && !cuenta_.nueva) {
        try {
            devuelta = dm_.fijaEstadoCuenta(cuenta_.folio, estado_cuenta::kAbierta);
            if (!devuelta)
                dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        } catch (const std::exception &e) {
            // Still this terminal's: given back as soon as it can be.
            dm_.devuelveLuego(cuenta_.folio);
            dm_.escribeBitacora(QStringLiteral("no se pudo liberar la cuenta folio:") +
                                QString::number(cuenta_.folio) + QStringLiteral(": ") +
                                textoError(e).replace(u'\r', u' ') + QStringLiteral(" - error"));
        }
    }
    // The terminal is freed on every path, including after a failed release.
    marco_.ocupacion.libera();
    return devuelta;
}

Captura::Resultado Captura::envia()
{
    const bool nueva = cuenta_.nueva;
    EnvioPedido::Resultado r;
    try {
        r = envio_.envia(cuenta_, nuevas_);
    } catch (const std::exception &e) {
        // Nothing was stored: a new check tries again with a new number.
        // The screen stays with the order, and the user reads that it was
        // not sent.
        if (nueva)
            cuenta_.folio = 0;
        throw std::runtime_error(
            (QStringLiteral("El pedido no se envió, favor de intentarlo de nuevo!\r") + textoError(e)).toStdString());
    } catch (...) {
        if (nueva)
            cuenta_.folio = 0;
        throw;
    }
    // The name was lost to another terminal: the lines stay on screen to
    // be sent under another name.
    if (r == EnvioPedido::Resultado::MesaOcupada)
        return Resultado::Sigue;
    // Any other failed send gives the check back through cancela and leaves the screen.
    if (r != EnvioPedido::Resultado::Enviado)
        return cancela();
    // The check now counts as stored, and its lines are no longer pending.
    nuevas_.clear();
    cuenta_.nueva = false;
    const bool llevar = cuenta_.paraLlevar;
    // A take-away check with a client prints its delivery ticket and ends with Ticket.
    if (llevar && cuenta_.idCliente > 0) {
        imprimeTicketEntrega(dm_, preguntas_, cuenta_.folio, envio_.textoEntrega);
        cuenta_.paraLlevar = false;
        termina();
        return Resultado::Ticket;
    }
    // On a cashier terminal, paraLlevar is left set so the payment that follows still sees a
    // take-away check.
    if (llevar && dm_.terminalCaja) {
        // The payment takes over at once: "Pagar" on this take-away check
        // (its folio and name in cuenta()).
        termina();
        return Resultado::Pago;
    }
    cuenta_.paraLlevar = false;
    termina();
    return Resultado::Salida;
}

} // namespace vendaro
