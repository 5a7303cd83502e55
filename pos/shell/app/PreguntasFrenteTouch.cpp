/*
 * Forwards each question to the dialog or function handed in through the fija* calls. Until one is
 * handed in, the question gets a closed-dialog answer (an empty text, false, a -1 supervisor, an
 * empty choice), except messages, which fall back to the free muestraMensaje.
 */
#include "pos/shell/app/PreguntasFrenteTouch.h"

#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/app/TfmAutoriza.h"
#include "pos/shell/app/TfmBuscar.h"

namespace vendaro {

void PreguntasFrenteTouch::fijaMensajes(TfmMsg *msg, TfrmTecladoNum *num, TfrmTecladoAlfa *alfa)
{
    touch_ = std::make_unique<PreguntasTouch>(msg, num, alfa);
}

QChar PreguntasFrenteTouch::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    if (touch_)
        return touch_->muestraMensaje(tipo, texto, teclas);
    return vendaro::muestraMensaje(tipo, texto, teclas);
}

QString PreguntasFrenteTouch::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico)
{
    return touch_ ? touch_->pideTexto(oculto, mensaje, permiteVacio, numerico) : QString();
}

Supervisor PreguntasFrenteTouch::autoriza(int proceso)
{
    if (!autoriza_)
        return Supervisor{-1, QString(), proceso};
    autoriza_->logica().fijaProceso(proceso);
    autoriza_->exec();
    // autoriza_ is a QPointer and is checked again after exec(): if the dialog was destroyed while
    // it ran, the refusal answer is returned.
    return autoriza_ ? autoriza_->logica().supervisor() : Supervisor{-1, QString(), proceso};
}

EleccionBusqueda PreguntasFrenteTouch::busca(const PeticionBusqueda &peticion)
{
    if (!buscar_)
        return {};
    // prepara() loads the request before exec(); the choice is read back from the dialog's logic
    // afterwards, again only if it still exists.
    buscar_->prepara(peticion);
    buscar_->exec();
    return buscar_ ? buscar_->logica().eleccion() : EleccionBusqueda{};
}

bool PreguntasFrenteTouch::datosProducto(DatosProd &datos)
{
    return datosProducto_ ? datosProducto_(datos) : false;
}

bool PreguntasFrenteTouch::datosCuenta(DatosCuenta &datos)
{
    return datosCuenta_ ? datosCuenta_(datos) : false;
}

QString PreguntasFrenteTouch::pideTarjetaCliente()
{
    return tarjeta_ ? tarjeta_() : QString();
}

} // namespace vendaro
