/*
 * Each question checks callan() first: while the program runs it forwards unchanged to the wrapped
 * questions; once termination has begun it returns the closed-dialog answer without calling them
 * at all.
 */
#include "pos/shell/app/PreguntasEnCierre.h"

#include "platform/Senales.h"

namespace vendaro {

bool PreguntasEnCierre::callan()
{
    return plat::Senales::terminando();
}

QChar PreguntasEnCierre::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    return callan() ? respuesta::kSinRespuesta : preguntas_.muestraMensaje(tipo, texto, teclas);
}

QString PreguntasEnCierre::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio, bool numerico)
{
    return callan() ? QString() : preguntas_.pideTexto(oculto, mensaje, permiteVacio, numerico);
}

Supervisor PreguntasEnCierre::autoriza(int proceso)
{
    // Id -1 is the refused-or-abandoned answer, and the process asked for is kept in the result.
    return callan() ? Supervisor{-1, QString(), proceso} : preguntas_.autoriza(proceso);
}

EleccionBusqueda PreguntasEnCierre::busca(const PeticionBusqueda &peticion)
{
    return callan() ? EleccionBusqueda{} : preguntas_.busca(peticion);
}

bool PreguntasEnCierre::datosCuenta(DatosCuenta &datos)
{
    // False reads to the caller as "Cancelar", so the command takes its cancel path.
    return callan() ? false : preguntas_.datosCuenta(datos);
}

QString PreguntasEnCierre::pideTarjetaCliente()
{
    return callan() ? QString() : preguntas_.pideTarjetaCliente();
}

bool PreguntasEnCierre::datosProducto(DatosProd &datos)
{
    return callan() ? false : preguntas_.datosProducto(datos);
}

} // namespace vendaro
