/*
 * Holds the main window's commands and the routines that close its databases. cierraTransaccion
 * closes the lists a transaction feeds and commits it, and desconectaPrincipal,
 * desconectaSeguridad and cierre build on it to drop a connection with no pending work. salir and
 * clicLogo use the terminal kind and the profile's permissions to decide whether a touch closes
 * the program, goes back to sign-in or opens the cashier functions. On a system signal,
 * descartaPendiente runs first and cierrePorSenal last, and most of their database steps go
 * through sinQuejas so one failure does not stop the next.
 */
#include "pos/shell/app/ServiciosPadre.h"

#include "pos/shell/data/Codigos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "platform/Senales.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// Runs one step of the close on a signal; a database or log error (the
// engine may have shut the connection already) does not stop the next step.
template <class F>
void sinQuejas(F &&paso)
{
    // Only exceptions derived from std::exception are swallowed; any other kind still leaves the
    // step and reaches the caller.
    try {
        paso();
    } catch (const std::exception &) {
    }
}

// Closes the transaction's datasets and rolls it back.
void descartaTransaccion(Tdm &dm, fb::Transaction &tr)
{
    // Each close is guarded on its own, so a list that fails to close does not skip the remaining
    // ones or the rollback.
    for (fb::Query *q : dm.datasetsDe(tr))
        sinQuejas([&] { q->close(); });
    sinQuejas([&] { tr.rollback(); });
}

} // namespace

void cierraTransaccion(Tdm &dm, fb::Transaction &tr)
{
    // The lists are closed before the commit, so none still reads through the transaction when it
    // ends.
    for (fb::Query *q : dm.datasetsDe(tr))
        q->close();
    // An idle transaction is left as it is; only one with work in it is committed.
    if (tr.active())
        tr.commit();
}

void desconectaPrincipal(Tdm &dm)
{
    cierraTransaccion(dm, dm.trCaptura);
    cierraTransaccion(dm, dm.trConsultas);
    // The services leave trFlash idle (each is one unit of work); a list a
    // window left open on it is closed here, since the connection can only be
    // dropped without pending work.
    cierraTransaccion(dm, dm.trFlash);
    // The check means a second call on an already dropped connection does nothing.
    if (dm.dbBDD_VD.connected())
        dm.dbBDD_VD.disconnect();
}

void desconectaSeguridad(Tdm &dm)
{
    cierraTransaccion(dm, dm.trSeg);
    if (dm.dbBDD_SEG.connected())
        dm.dbBDD_SEG.disconnect();
}

void ServiciosPadre::salir()
{
    // The busy mark is set before any question; on a cashier terminal a "No" releases it again.
    marco_.ocupacion.marca();
    const QString pregunta = QStringLiteral("Desea cerrar el programa?");
    if (dm_.terminalCaja) {
        if (preguntas_.muestraMensaje(mensaje::kPregunta, pregunta, true) == respuesta::kSi) {
            dm_.escribeBitacora(QStringLiteral("cerrando programa - Ok"));
            marco_.cierraPrograma();
        } else {
            marco_.ocupacion.libera();
        }
        return;
    }
    // The waiter profile comes from the PERFIL_MESERO parameter. A waiter, or a profile without
    // the close-program process, goes straight to sign-in with no question.
    const int perfilMesero = enteroDe(dm_.valorParametro(0, QStringLiteral("PERFIL_MESERO")));
    if (dm_.idPerfil == perfilMesero || !ondoseg::permitido(SistemaFrente, dm_.idPerfil, proceso::kCerrarPrograma)) {
        marco_.cambiaPantalla(pantalla::kAcceso);
        return;
    }
    if (preguntas_.muestraMensaje(mensaje::kPregunta, pregunta, true) == respuesta::kNo) {
        marco_.cambiaPantalla(pantalla::kAcceso);
        return;
    }
    dm_.escribeBitacora(QStringLiteral("cerrando programa - Ok"));
    marco_.cierraPrograma();
}

void ServiciosPadre::clicLogo()
{
    if (!dm_.terminalCaja) {
        salir();
        return;
    }
    // On a cashier terminal without this permission the click does nothing at all.
    if (ondoseg::permitido(SistemaFrente, dm_.idPerfil, proceso::kFuncionesCajero)) {
        dm_.escribeBitacora(QStringLiteral("acceso a las funciones de cajero - ok"));
        marco_.ocupacion.marca();
        marco_.cambiaPantalla(pantalla::kFuncionesCaja);
    }
}

void ServiciosPadre::cierre()
{
    // Unlike desconectaPrincipal, trFlash is closed only while the main connection is up, and the
    // security connection is not touched.
    dm_.mdLogo.clear();
    cierraTransaccion(dm_, dm_.trCaptura);
    cierraTransaccion(dm_, dm_.trConsultas);
    if (dm_.dbBDD_VD.connected()) {
        cierraTransaccion(dm_, dm_.trFlash);
        dm_.dbBDD_VD.disconnect();
    }
}

void ServiciosPadre::descartaPendiente()
{
    // Each of the four transactions of both connections is discarded on its own, so an error in
    // one still lets the next roll back.
    for (fb::Transaction *tr : {&dm_.trCaptura, &dm_.trConsultas, &dm_.trFlash, &dm_.trSeg})
        descartaTransaccion(dm_, *tr);
}

void ServiciosPadre::cierrePorSenal(int senal)
{
    // The logo record is dropped first. The pending work is then rolled back before the table
    // names are released and the connections dropped.
    dm_.mdLogo.clear();
    descartaPendiente();
    sinQuejas([&] { dm_.liberaMesasPropias(); });
    sinQuejas([&] { dm_.dbBDD_VD.disconnect(); });
    sinQuejas([&] { dm_.dbBDD_SEG.disconnect(); });
    ondoseg::cierraConexion();
    // An unknown signal gives an empty name, and the log then gets the generic line.
    const QString nombre = plat::Senales::nombre(senal);
    sinQuejas([&] {
        dm_.escribeBitacora(nombre.isEmpty() ? QStringLiteral("cerrando programa por señal del sistema - ok")
                                             : QStringLiteral("cerrando programa por señal ") + nombre +
                                                   QStringLiteral(" - ok"));
    });
}

} // namespace vendaro
