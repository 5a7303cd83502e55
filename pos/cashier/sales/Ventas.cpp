#include "pos/cashier/sales/Ventas.h"

#include "platform/Clock.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "pos/cashier/sales/AjustesVentas.h"
#include "pos/cashier/sales/Precios.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/Ticket.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>

namespace vendaro {

namespace {

const QString kPuntos = QStringLiteral("...");

// The quantity that `importe` buys at `precio` (precio above 0), to the
// scale of the quantity columns.
Cantidad cantidadPorImporte(Moneda importe, Moneda precio)
{
    const __int128 n = static_cast<__int128>(importe.diezmilesimos()) * 100000000;
    return Cantidad::desdeEscalado(static_cast<qint64>(n / precio.diezmilesimos()));
}

// A positive number typed by the cashier, or nothing.
std::optional<Cantidad> positiva(const QString &texto)
{
    const auto c = Cantidad::desdeTexto(texto.trimmed());
    if (!c || *c <= Cantidad())
        return std::nullopt;
    return c;
}

QString renglon(const QString &izquierda, const QString &derecha)
{
    return QStringLiteral("%1%2").arg(izquierda, -20).arg(derecha, 12);
}

} // namespace

Ventas::Ventas(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Marco &marco,
               Intercambio &intercambio)
    : dm_(dm), preguntas_(preguntas), dialogos_(dialogos), marco_(marco), intercambio_(intercambio), servicio_(dm)
{
}

QString Ventas::formato(Moneda m)
{
    return m.redondeada().texto();
}

QString Ventas::totalTexto() const
{
    return formato(total_);
}

Ventas::Resultado Ventas::alMostrar(const QString &ruta)
{
    marco_.muestraMenuIzquierdo(false);
    dm_.idCliente = 0;
    dm_.nombreCliente.clear();
    dm_.idMesero = dm_.idCajero;
    dm_.nombreMesero = dm_.nombreCajero;
    fechaTexto = QLocale(QLocale::Spanish).toString(dm_.fechaOperacion.date(), QStringLiteral("dd/MMM/yyyy"));
    cajeroTexto = QString::number(dm_.idCajero) + u'-' + dm_.nombreCajero;
    turnoTexto = dm_.nombreTurno;
    lineas_.clear();
    borradas_.clear();
    enVenta_ = devolucion_ = cargada_ = false;
    total_ = Moneda();
    importeVender_.reset();
    productoPendiente_ = 0;
    dm_.folio = 0;
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    codigoTexto.clear();
    precioTexto.clear();
    estatus = kPuntos;
    if (dm_.estado.sucursalPdv == 0) {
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

bool Ventas::permiso(int proceso, const QString &logPropio, const QString &logSupervisor, const QString &negado,
                     const QString &logNegado)
{
    if (ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso)) {
        if (!logPropio.isEmpty())
            dm_.escribeBitacora(logPropio);
        dm_.idAutoriza = dm_.idUsuario;
        dm_.nombreAutoriza = dm_.nombreUsuario;
        return true;
    }
    dm_.procesoAutoriza = proceso;
    preguntas_.autoriza();
    if (dm_.idAutoriza <= 0) {
        dm_.idAutoriza = -1;
        preguntas_.muestraMensaje(mensaje::kError, negado, false);
        dm_.escribeBitacora(logNegado);
        return false;
    }
    dm_.escribeBitacora(logSupervisor + QString::number(dm_.idAutoriza) + u' ' + dm_.nombreAutoriza);
    return true;
}

// --- Entry of lines ---

Ventas::Resultado Ventas::teclaCantidad()
{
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
    if (productoPendiente_ == 0) {
        const QString codigo = codigoTexto.trimmed().toUpper();
        if (codigo.isEmpty())
            return Resultado::Nada;
        if (auto p = servicio_.producto(0, codigo))
            return agregaArticulo(*p);
        bool numero = false;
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
            if (importeVender_)
                return agregaArticulo(*p);
            productoPendiente_ = p->idProducto;
            codigoTexto = p->descripcion;
            precioTexto = formato(p->precio[0]);
            cantidadHabilitada = true;
            return Resultado::Hecho;
        }
    }
    cantidadHabilitada = false;
    if (cantidadTexto.trimmed().isEmpty() || cantidadTexto.trimmed() == QStringLiteral("0"))
        cantidadTexto = QStringLiteral("1");
    QString cb;
    if (productoPendiente_ == 0) {
        bool entero = false;
        const int id = codigoTexto.trimmed().toInt(&entero);
        if (entero)
            productoPendiente_ = id;
        else
            cb = codigoTexto.trimmed().toUpper();
    }
    const auto p = servicio_.producto(productoPendiente_, cb);
    productoPendiente_ = 0;
    if (!p) {
        precioTexto.clear();
        codigoTexto.clear();
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("No se encontró artículo con ese código!"), false);
        return Resultado::Hecho;
    }
    return agregaArticulo(*p);
}

QChar Ventas::estadoNuevaLinea() const
{
    if (dm_.idCliente != 0)
        return estado_linea::kMostradorGuardada;
    return local() ? estado_linea::kViva : estado_linea::kVentaSinEnviar;
}

Ventas::Resultado Ventas::agregaArticulo(const ProductoVenta &p, std::optional<Cantidad> cantidadDada)
{
    Cantidad cantidad = cantidadDada.value_or(Cantidad::entera(1));
    if (!cantidadDada) {
        if (const auto c = Cantidad::desdeTexto(cantidadTexto.trimmed())) {
            if (*c <= Cantidad()) {
                preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("La cantidad debe ser mayor a cero!"),
                                          false);
                reinicia();
                return Resultado::Hecho;
            }
            cantidad = *c;
        }
    }
    Moneda precio = p.precio[0];
    QString nota;
    if (mostrarPrecios) {
        Precios dlg(dm_, preguntas_);
        dlg.fijaPrecios(p.precio, intercambio_.ajustes().textoPrecio);
        dlg.alMostrar();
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
        precio = p.precio[qBound(0, dlg.elegida, 2)];
        if (*d > Cantidad()) {
            precio = precio - precio.porcentaje(*d);
            nota = QStringLiteral("Descto ") + dlg.textoDescuento.trimmed() + u'%';
        } else if (*c > Cantidad()) {
            precio = precio + precio.porcentaje(*c);
            nota = QStringLiteral("Cargo ") + dlg.textoCargo.trimmed() + u'%';
        }
    }
    Moneda importe;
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
    if (!enVenta_) {
        enVenta_ = true;
        dm_.folio = 0;
        total_ = Moneda();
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
    lineas_.push_back(l);
    total_ += importe;
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    precioTexto.clear();
    codigoTexto.clear();
    return Resultado::Hecho;
}

void Ventas::recalculaTotal()
{
    total_ = Moneda();
    for (const LineaVenta &l : lineas_)
        total_ += l.importe;
}

Ventas::Resultado Ventas::eliminaLinea(int fila)
{
    if (!enVenta_ || fila < 0 || fila >= int(lineas_.size()))
        return Resultado::Nada;
    if (devolucion_) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("Doble clic sobre un registro para asignar la cantidad de devolución"),
                                  false);
        return Resultado::Nada;
    }
    if (lineas_.size() == 1 && cargada_) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Si desea cancelar el ticket, pulse la tecla [Esc]"),
                                  false);
        return Resultado::Nada;
    }
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea eliminar el registro seleccionado?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    if (lineas_[fila].guardada)
        borradas_.push_back({lineas_[fila].comanda, lineas_[fila].partida});
    lineas_.erase(lineas_.begin() + fila);
    recalculaTotal();
    if (lineas_.empty()) {
        terminaVenta();
        reinicia();
    }
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::dobleClic(int fila)
{
    if (!enVenta_ || fila < 0 || fila >= int(lineas_.size()))
        return Resultado::Nada;
    LineaVenta &l = lineas_[fila];
    if (devolucion_) {
        const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique cantidad de devolución..."), true, true);
        if (t.trimmed().isEmpty())
            return Resultado::Nada;
        const auto q = positiva(t);
        if (!q) {
            preguntas_.muestraMensaje(mensaje::kError,
                                      QStringLiteral("La cantidad de devolución debe ser un número mayor a cero!"),
                                      false);
            return Resultado::Nada;
        }
        if (*q > l.cantidad) {
            preguntas_.muestraMensaje(
                mensaje::kError, QStringLiteral("La cantidad de devolución no debe ser mayor a la cantidad vendida!"),
                false);
            return Resultado::Nada;
        }
        l.cantidad = Cantidad::desdeEscalado(l.cantidad.escalado() - q->escalado());
        l.cancelada = Cantidad::desdeEscalado(l.cancelada.escalado() + q->escalado());
        l.devueltaAhora = Cantidad::desdeEscalado(l.devueltaAhora.escalado() + q->escalado());
        l.importe = l.precio * l.cantidad;
        if (local()) {
            if (l.cantidad == Cantidad())
                l.estado = estado_linea::kCancelada;
        } else if (l.estado == estado_linea::kViva || l.estado == estado_linea::kDevolucionSinEnviar) {
            l.estado = estado_linea::kDevolucionSinEnviar;
        } else {
            l.estado = estado_linea::kDevueltaSinEnviar;
        }
        recalculaTotal();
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
    if (*q > Cantidad()) {
        l.cantidad = *q;
        l.importe = l.precio * *q;
    } else if (lineas_.size() == 1) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Si desea cancelar el ticket, pulse la tecla [Esc]"),
                                  false);
        return Resultado::Nada;
    } else {
        if (l.guardada)
            borradas_.push_back({l.comanda, l.partida});
        lineas_.erase(lineas_.begin() + fila);
    }
    recalculaTotal();
    return Resultado::Hecho;
}

void Ventas::reinicia()
{
    productoPendiente_ = 0;
    importeVender_.reset();
    cantidadTexto = QStringLiteral("1");
    cantidadHabilitada = false;
    precioTexto.clear();
    codigoTexto.clear();
}

void Ventas::terminaVenta()
{
    lineas_.clear();
    borradas_.clear();
    enVenta_ = devolucion_ = cargada_ = false;
    total_ = Moneda();
    dm_.folio = 0;
    dm_.idCliente = 0;
    dm_.nombreCliente.clear();
}

Ventas::Resultado Ventas::escape()
{
    if (cantidadHabilitada || productoPendiente_ != 0) {
        reinicia();
        return Resultado::Hecho;
    }
    if (enVenta_) {
        if (devolucion_) {
            if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                          QStringLiteral("Desea cancelar el proceso de devolución?"),
                                          false) != respuesta::kSi)
                return Resultado::Nada;
            // Nothing of the return was stored: the lines are simply dropped.
            terminaVenta();
            reinicia();
            estatus = QStringLiteral("Proceso de devolución cancelado!");
            return Resultado::Hecho;
        }
        if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea cancelar la venta actual?"), false) !=
            respuesta::kSi)
            return Resultado::Nada;
        if (cancelaVenta() == Resultado::Nada)
            return Resultado::Nada;
    }
    reinicia();
    dm_.idCliente = 0;
    estatus = kPuntos;
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::cancelaVenta()
{
    if (cargada_) {
        if (!permiso(proceso::kCancelarCuenta, QStringLiteral("con autorización para cancelar cuentas - ok"),
                     QStringLiteral("cancelación de la cuenta autorizado:"), QStringLiteral("1108 - Acceso denegado!"),
                     QStringLiteral("1108-sin acceso para cancelar la venta - error")))
            return Resultado::Nada;
        for (LineaVenta &l : lineas_) {
            l.cancelada = Cantidad::desdeEscalado(l.cancelada.escalado() + l.cantidad.escalado());
            l.cantidad = Cantidad();
            l.importe = Moneda();
            l.estado = estado_linea::kCancelada;
        }
        OperacionVenta op = operacion(estado_cuenta::kCancelada);
        op.total = Moneda();
        try {
            servicio_.guarda(op);
        } catch (const RechazoVenta &r) {
            preguntas_.muestraMensaje(mensaje::kError, r.mensaje(), false);
        }
        dm_.idAutoriza = -1;
        dm_.nombreAutoriza.clear();
    }
    terminaVenta();
    reinicia();
    estatus = kPuntos;
    return Resultado::Hecho;
}

// --- Searches and the other buttons ---

Ventas::Resultado Ventas::buscaClientes()
{
    preguntas_.busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), QString()});
    estatus = dm_.idCliente != 0 ? QStringLiteral("... Venta a: ") + dm_.nombreCliente : kPuntos;
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::buscaArticulos()
{
    const EleccionBusqueda e =
        preguntas_.busca({ModoBusqueda::Articulos, QStringLiteral("Búsqueda de artículos"), QString()});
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

Ventas::Resultado Ventas::opciones()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    if (enVenta_)
        return Resultado::Nada;
    if (!permiso(proceso::kFuncionesCajero, QStringLiteral("con autorización para opciones de cajero - ok"),
                 QStringLiteral("opciones de cajero autorizado:"), QStringLiteral("1401 - Acceso denegado!"),
                 QStringLiteral("1401-sin acceso para opciones de cajero - error")))
        return Resultado::Nada;
    marco_.cambiaPantalla(pantalla::kFuncionesCaja);
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::salir()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    return enVenta_ ? Resultado::Nada : Resultado::Salir;
}

Ventas::Resultado Ventas::actualizar()
{
    if (intercambio_.ocupado()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("Se tiene conexión con el servidor, favor de esperar!"),
                                  false);
        return Resultado::Nada;
    }
    if (enVenta_) {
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
    intercambio_.actualizaProductos();
    return Resultado::Hecho;
}

// --- Folios: loading, paying, saving, re-printing ---

void Ventas::terminaFolio(QChar tipo, const QString &texto)
{
    preguntas_.muestraMensaje(tipo, texto, false);
    terminaVenta();
    estatus = kPuntos;
}

Ventas::Resultado Ventas::buscaFolio(bool pendiente)
{
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), true, true).trimmed();
    bool ok = false;
    const int folio = t.toInt(&ok);
    if (t.isEmpty() || !ok) {
        devolucion_ = false;
        estatus = kPuntos;
        return Resultado::Hecho;
    }
    const auto v = servicio_.cargaFolio(folio);
    if (!v) {
        terminaFolio(mensaje::kError, QStringLiteral("No se encontró el folio ") + t + QStringLiteral("Favor de verificar!"));
        return Resultado::Hecho;
    }
    if (v->estado == estado_cuenta::kCancelada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio tiene estatus \"Cancelado\"!"));
        return Resultado::Hecho;
    }
    if (pendiente && !devolucion_ && v->estado != estado_cuenta::kMostradorGuardada) {
        terminaFolio(mensaje::kInformacion,
                     QStringLiteral("El folio %1 no está pendiente de pagar!").arg(folio));
        return Resultado::Hecho;
    }
    if (devolucion_ && v->estado == estado_cuenta::kMostradorGuardada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio %1 está pendiente de pago!").arg(folio));
        return Resultado::Hecho;
    }
    if (devolucion_ && v->estado != estado_cuenta::kPagada) {
        terminaFolio(mensaje::kInformacion, QStringLiteral("El folio %1 no está pagado!").arg(folio));
        return Resultado::Hecho;
    }
    if (devolucion_ && servicio_.cxcAbonada(folio)) {
        terminaFolio(mensaje::kError,
                     QStringLiteral("La cuenta por cobrar del folio %1 ya tiene pagos; no se puede hacer la "
                                    "devolución!")
                         .arg(folio));
        return Resultado::Hecho;
    }
    dm_.folio = folio;
    lineas_ = v->lineas;
    borradas_.clear();
    enVenta_ = true;
    cargada_ = true;
    estadoCargado_ = v->estado;
    vecesCargadas_ = v->vecesImpresa;
    recalculaTotal();
    dm_.idCliente = v->idCliente;
    dm_.nombreCliente = v->cliente;
    if (dm_.idCliente != 0)
        estatus = (devolucion_ ? QStringLiteral("Devolución de Venta a: ") : QStringLiteral("... Venta a: ")) +
                  dm_.nombreCliente;
    return Resultado::Hecho;
}

OperacionVenta Ventas::operacion(QChar estadoFinal)
{
    OperacionVenta op;
    op.folio = dm_.folio;
    op.encabezadoNuevo = !cargada_;
    op.estadoCargado = estadoCargado_;
    op.vecesCargadas = vecesCargadas_;
    op.estadoFinal = estadoFinal;
    op.mesa = dm_.idCliente != 0 ? QStringLiteral("VTA.RUTA") : QStringLiteral("MOSTRADR");
    op.total = total_;
    op.idCliente = dm_.idCliente;
    op.cliente = dm_.nombreCliente;
    op.lineas = lineas_;
    op.borradas = borradas_;
    op.devolucion = devolucion_;
    op.idAutoriza = dm_.idAutoriza;
    op.autoriza = dm_.nombreAutoriza;
    return op;
}

bool Ventas::imprime(int folio, const QString &extra)
{
    return ImpresionTicket(dm_, preguntas_).imprimeTicket(dm_.idSucursal, idDatosTicket(dm_), folio, extra, false);
}

Ventas::Resultado Ventas::pagar()
{
    if (!permiso(proceso::kPagarCuenta, QStringLiteral("con autorización para pagar ventas - ok"),
                 QStringLiteral("pagar ventas autorizado:"), QStringLiteral("1106 - Acceso denegado!"),
                 QStringLiteral("1106-sin acceso para pagar ventas - error")))
        return Resultado::Nada;
    if (enVenta_ && !lineas_.empty()) {
        if (dm_.idCliente == 0 || devolucion_)
            return pagaVenta();
        const QChar r = preguntas_.muestraMensaje(mensaje::kPregunta,
                                                  QStringLiteral("Desea pagar la venta en este momento?"), false);
        if (r == respuesta::kSi)
            return pagaVenta();
        if (r == respuesta::kNo)
            return guardaVenta();
        return Resultado::Nada;
    }
    if (enVenta_)
        return Resultado::Nada;
    devolucion_ = false;
    return buscaFolio(true);
}

Ventas::Resultado Ventas::pagaVenta()
{
    if (dm_.folio == 0)
        dm_.folio = servicio_.nuevoFolio();
    const int folio = dm_.folio;
    // Every parameter is read before anything is written.
    const QString idFpCxc = dm_.valorParametro(0, QStringLiteral("ID_FP_CXC"));
    const bool clientesCredito = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CLIENTES_CREDITO")) == QStringLiteral("1");
    const bool ticketPago = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_PAGO")) == QStringLiteral("1");

    if (devolucion_ && total_ == Moneda()) {
        // Everything was given back: the sale is cancelled as a total return.
        OperacionVenta op = operacion(estado_cuenta::kCancelada);
        op.clientesCredito = clientesCredito;
        op.movimientosLocales = local();
        try {
            const auto movs = servicio_.guarda(op);
            if (movs.devolucion)
                dm_.estado.movtoDevolucion = movs.devolucion;
        } catch (const RechazoVenta &r) {
            terminaFolio(mensaje::kError, r.mensaje());
            return Resultado::Hecho;
        }
        const QString texto = QStringLiteral("Se ha cencalado la venta por devolución total!");
        preguntas_.muestraMensaje(mensaje::kInformacion, texto, false);
        terminaVenta();
        reinicia();
        estatus = texto;
        return Resultado::Hecho;
    }

    PagoVenta pago;
    pago.total = total_;
    pago.formas = servicio_.formasPago();
    if (dm_.idCliente != 0 && clientesCredito)
        pago.credito = servicio_.credito(dm_.idCliente);
    pago.imprimir = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_VENTA")) != QStringLiteral("0");
    if (!dialogos_.pagaVenta(pago)) {
        dm_.escribeBitacora(QStringLiteral("se abortó la operación de pago - ok"));
        return Resultado::Hecho;
    }
    const int fpCxc = enteroO(idFpCxc, -1);
    int dias = 0;
    for (const FormaPagoVenta &f : pago.formas)
        if (f.idFp == fpCxc && f.importeMn && *f.importeMn > Moneda())
            dias = enteroDe(dm_.valorParametro(0, QStringLiteral("TIEMPO_PAGO_CXC")));

    if (!devolucion_)
        for (LineaVenta &l : lineas_)
            l.estado = local() ? estado_linea::kViva : estado_linea::kVentaSinEnviar;
    OperacionVenta op = operacion(estado_cuenta::kPagada);
    op.pagando = true;
    op.pagos = pago.formas;
    op.idFpCxc = fpCxc;
    op.diasCxc = dias;
    op.clientesCredito = clientesCredito;
    op.movimientosLocales = local();
    try {
        const auto movs = servicio_.guarda(op);
        if (movs.venta)
            dm_.estado.movtoVenta = movs.venta;
        if (movs.devolucion)
            dm_.estado.movtoDevolucion = movs.devolucion;
    } catch (const RechazoVenta &r) {
        terminaFolio(mensaje::kError, r.mensaje());
        reinicia();
        return Resultado::Hecho;
    }
    dm_.escribeBitacora(QStringLiteral("cuenta pagada - ok"));

    QString extra;
    if (ticketPago) {
        extra = QStringLiteral("Formas de pago:\r");
        Moneda cambio;
        for (const FormaPagoVenta &f : pago.formas) {
            if (!f.importeMn || *f.importeMn <= Moneda())
                continue;
            const Moneda importe = f.importe.value_or(*f.importeMn);
            extra += renglon(f.descripcion, formato(importe)) + u'\r';
            cambio += importe * f.tipoCambio - *f.importeMn;
        }
        extra += renglon(QStringLiteral("SU CAMBIO"), formato(cambio)) + QStringLiteral("\r\r");
    }
    if (dm_.idCliente != 0)
        extra += u'\r' + servicio_.bloqueCliente(dm_.idCliente);
    if (pago.imprimir && imprime(folio, extra))
        dm_.escribeBitacora(QStringLiteral("impresión de la cuenta pagada - ok"));
    else if (!pago.imprimir)
        dm_.escribeBitacora(QStringLiteral("no se imprime ticket de la cuenta pagada - ok"));
    terminaVenta();
    reinicia();
    estatus = kPuntos;
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::guardaVenta()
{
    if (dm_.folio == 0)
        dm_.folio = servicio_.nuevoFolio();
    const int folio = dm_.folio;
    for (LineaVenta &l : lineas_)
        l.estado = estado_linea::kMostradorGuardada;
    OperacionVenta op = operacion(estado_cuenta::kMostradorGuardada);
    op.mesa = QStringLiteral("VTA.RUTA");
    try {
        servicio_.guarda(op);
    } catch (const RechazoVenta &r) {
        terminaFolio(mensaje::kError, r.mensaje());
        reinicia();
        return Resultado::Hecho;
    }
    dm_.escribeBitacora(QStringLiteral("cuenta guardada - ok"));
    const QString extra = dm_.idCliente != 0 ? servicio_.bloqueCliente(dm_.idCliente) : QString();
    if (imprime(folio, extra))
        dm_.escribeBitacora(QStringLiteral("impresión de la cuenta guardada - ok"));
    terminaVenta();
    reinicia();
    estatus = kPuntos;
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::reimprimeTicket()
{
    if (enVenta_) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Termine o cancele la venta actual antes de reimprimir un ticket!"),
                                  false);
        return Resultado::Nada;
    }
    if (!permiso(proceso::kReimprimirCuenta, QString(), QStringLiteral("reimprimir ticket autorizado:"),
                 QStringLiteral("1112 - Acceso denegado!"),
                 QStringLiteral("1112-sin acceso para reimprimir ticket - error")))
        return Resultado::Nada;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Indique número de folio..."), true, true).trimmed();
    bool ok = false;
    const int folio = t.toInt(&ok);
    if (t.isEmpty() || !ok)
        return Resultado::Nada;
    const auto v = servicio_.cargaFolio(folio);
    if (!servicio_.existeFolio(folio)) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("No se encontró el folio ") + t + QStringLiteral("Favor de verificar!"),
                                  false);
        return Resultado::Hecho;
    }
    const int idCliente = v ? v->idCliente : 0;
    const QString extra = idCliente != 0 ? servicio_.bloqueCliente(idCliente) : QString();
    if (imprime(folio, extra)) {
        servicio_.cuentaImpresion(folio);
        dm_.escribeBitacora(QStringLiteral("re-impresión de la cuenta - ok"));
    }
    dm_.folio = 0;
    dm_.idCliente = 0;
    estatus = kPuntos;
    return Resultado::Hecho;
}

Ventas::Resultado Ventas::devolucion()
{
    if (intercambio_.ocupado() && !local()) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("En este momento se está actualizando el inventario,\r"
                                                 "Favor de intentar nuevamente!"),
                                  false);
        return Resultado::Nada;
    }
    if (enVenta_) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Termine o cancele la venta actual antes de hacer una devolución!"),
                                  false);
        return Resultado::Nada;
    }
    if (!permiso(proceso::kCancelarProductos, QStringLiteral("con autorización para devolucion de articulos - ok"),
                 QStringLiteral("devolucion de articulos autorizado:"), QStringLiteral("1202 - Acceso denegado!"),
                 QStringLiteral("1202-sin acceso para devolucion de articulos - error")))
        return Resultado::Nada;
    estatus = QStringLiteral("Devolución de artículo(s)!");
    devolucion_ = true;
    return buscaFolio(false);
}

} // namespace vendaro
