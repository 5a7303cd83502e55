/*
 * Answers each front question from a queue filled beforehand by the responde* and cierraAutoriza
 * calls, in the order they were queued. Authorisation and search drive the Autorizacion and
 * Busqueda logic against the data module, while messages and keyboards go to PreguntasGuion. A
 * question asked with its queue empty is recorded in fallos_ and answered as cancelled or empty
 * (false, an empty text, an empty choice), so a test can check fallos() after the run.
 */
#include "pos/shell/app/PreguntasFrenteGuion.h"

#include "pos/shell/app/Autorizacion.h"
#include "pos/shell/app/Busqueda.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

PreguntasFrenteGuion::PreguntasFrenteGuion(Tdm &dm)
    : autorizacion_(std::make_unique<Autorizacion>(dm, *this)),
      busqueda_(std::make_unique<Busqueda>(dm))
{
}

PreguntasFrenteGuion::~PreguntasFrenteGuion() = default;

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeAutoriza(const QString &usuario, const QString &contrasena)
{
    autorizaciones_.enqueue({false, usuario, contrasena});
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::cierraAutoriza()
{
    // A close carries no user or password; autoriza() then skips autorizar(), leaving whatever
    // supervisor alMostrar() set.
    autorizaciones_.enqueue({true, {}, {}});
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeBusca(const QString &texto, int fila)
{
    busquedas_.enqueue({true, texto, fila});
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeBuscaInicial(int fila)
{
    // With conTexto false, busca() chooses the row from what the initial text alone listed.
    busquedas_.enqueue({false, {}, fila});
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeDatosCuenta(std::function<bool(DatosCuenta &)> usuario)
{
    datosCuenta_.enqueue(std::move(usuario));
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeTarjeta(const QString &codigo)
{
    tarjetas_.enqueue(codigo);
    return *this;
}

PreguntasFrenteGuion &PreguntasFrenteGuion::respondeDatosProducto(std::function<bool(DatosProd &)> usuario)
{
    datosProducto_.enqueue(std::move(usuario));
    return *this;
}

bool PreguntasFrenteGuion::datosProducto(DatosProd &datos)
{
    if (datosProducto_.isEmpty()) {
        fallos_.append(QStringLiteral("opciones del producto sin respuesta"));
        return false;
    }
    return datosProducto_.dequeue()(datos);
}

bool PreguntasFrenteGuion::datosCuenta(DatosCuenta &datos)
{
    if (datosCuenta_.isEmpty()) {
        fallos_.append(QStringLiteral("datos de la cuenta sin respuesta"));
        return false;
    }
    return datosCuenta_.dequeue()(datos);
}

QString PreguntasFrenteGuion::pideTarjetaCliente()
{
    if (tarjetas_.isEmpty()) {
        fallos_.append(QStringLiteral("tarjeta de cliente sin respuesta"));
        return {};
    }
    return tarjetas_.dequeue();
}

QChar PreguntasFrenteGuion::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    return guion_.muestraMensaje(tipo, texto, teclas);
}

QString PreguntasFrenteGuion::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico)
{
    return guion_.pideTexto(oculto, mensaje, permiteVacio, numerico);
}

Supervisor PreguntasFrenteGuion::autoriza(int proceso)
{
    // The process is set and the logic shown before the queue is checked, so even an unanswered
    // request returns the supervisor of a freshly shown dialog.
    autorizacion_->fijaProceso(proceso);
    autorizacion_->alMostrar();
    if (autorizaciones_.isEmpty()) {
        fallos_.append(QStringLiteral("autorización sin respuesta: proceso %1").arg(proceso));
        return autorizacion_->supervisor();
    }
    const Autoriza a = autorizaciones_.dequeue();
    if (!a.cierra)
        autorizacion_->autorizar(a.usuario, a.contrasena);
    return autorizacion_->supervisor();
}

EleccionBusqueda PreguntasFrenteGuion::busca(const PeticionBusqueda &peticion)
{
    busqueda_->modo = peticion.modo;
    busqueda_->textoInicial = peticion.textoInicial;
    busqueda_->alMostrar();
    if (busquedas_.isEmpty()) {
        fallos_.append(QStringLiteral("búsqueda sin respuesta: %1").arg(peticion.titulo));
        busqueda_->cancela();
        return {};
    }
    const Busca b = busquedas_.dequeue();
    if (b.conTexto)
        busqueda_->busca(b.texto);
    // The count is kept before the row is accepted or cancelled, so it reflects the listing the
    // script chose from.
    filasUltimaBusqueda_ = busqueda_->filas();
    if (b.fila < 0)
        busqueda_->cancela();
    else
        busqueda_->acepta(b.fila);
    return busqueda_->eleccion();
}

QStringList PreguntasFrenteGuion::fallos() const
{
    // The message-and-keyboard script's failures come first, then this object's own.
    return guion_.fallos() + fallos_;
}

} // namespace vendaro
