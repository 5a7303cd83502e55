/*
 * Builds the front in a fixed order: main window and data module, the question chain, then the
 * long-lived dialogs with each module hook called at its slot, and the modules' installer last.
 * Questions pass through PreguntasEnCierre, which wraps either the caller's own questions or the
 * touch ones. ejecutaPrograma runs the event loop and, after a termination signal, hands the main
 * window its signal shutdown.
 */
#include "pos/shell/app/Programa.h"

#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/app/Pendientes.h"
#include "pos/shell/app/PreguntasEnCierre.h"
#include "pos/shell/app/PreguntasFrenteTouch.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/Teclados.h"
#include "pos/shell/app/TfmAutoriza.h"
#include "pos/shell/app/TfmBuscar.h"
#include "pos/shell/app/TfmPadre.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/ImpresoraCups.h"
#include "platform/Senales.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCoreApplication>

namespace vendaro {

Programa::Programa(std::function<PreguntasFrente *(Tdm &)> preguntas, ModulosFrente modulos)
{
    padre_ = std::make_unique<TfmPadre>();
    fmPadre = padre_.get();
    dm_ = std::make_unique<Tdm>();
    dm = dm_.get();

    touch_ = std::make_unique<PreguntasFrenteTouch>();
    // The factory receives the data module, which must already exist; the object it returns is
    // owned here.
    if (preguntas)
        propias_.reset(preguntas(*dm));
    preguntas_ = std::make_unique<PreguntasEnCierre>(
        propias_ ? *propias_ : static_cast<PreguntasFrente &>(*touch_));
    // The main window is connected before any dialog exists, and with the wrapped questions rather
    // than the raw ones.
    fmPadre->conecta(*dm, *preguntas_);

    frmTecladoAlfa = new TfrmTecladoAlfa(fmPadre);
    frmTecladoNum = new TfrmTecladoNum(fmPadre);
    fmMsg = new TfmMsg(fmPadre);
    TfmMsg::setInstancia(fmMsg);
    touch_->fijaMensajes(fmMsg, frmTecladoNum, frmTecladoAlfa);
    if (modulos.dialogoDatosCta)
        modulos.dialogoDatosCta(*this);
    fmAutoriza = new TfmAutoriza(*dm, *preguntas_, fmPadre);
    touch_->fijaAutoriza(fmAutoriza);
    if (modulos.dialogoPagaCta)
        modulos.dialogoPagaCta(*this);
    // The cancel-check and product dialogs (fmCancelaCta, fmCancelaProd) are
    // made by the checks module for each use, over the logic of that use.
    if (modulos.dialogoDatosProd)
        modulos.dialogoDatosProd(*this);
    if (modulos.dialogoTarjetaCte)
        modulos.dialogoTarjetaCte(*this);
    if (modulos.dialogoPrecios)
        modulos.dialogoPrecios(*this);
    fmBuscar = new TfmBuscar(*dm, *preguntas_, fmPadre);
    touch_->fijaBuscar(fmBuscar);
    // instala runs last, once every dialog pointer the hooks set is in place.
    if (modulos.instala)
        modulos.instala(*this);
}

Programa::~Programa()
{
    // The windows (and the dialogs they own) go before the data module and
    // the questions they use.
    padre_.reset();
    // The wrapper goes before propias_ and touch_, the objects it refers to.
    preguntas_.reset();
    propias_.reset();
    touch_.reset();
    dm_.reset();
}

PreguntasFrente &Programa::preguntas()
{
    return *preguntas_;
}

void configuraImpresion(Tdm &dm)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_SPOOL_DIR");
    if (!carpeta.isEmpty())
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(carpeta, qEnvironmentVariable("VENDARO_SPOOL_DEFAULT")));
    else
        plat::setBackend(std::make_unique<plat::ImpresoraCups>());
    // Both lambdas capture dm by reference, so dm must outlive every use of them.
    plat::setBitacoraImpresion([&dm](const QString &texto) { dm.escribeBitacora(texto); });
    fb::fijaBitacoraMotor([&dm](const QString &texto) { dm.escribeBitacora(texto + QStringLiteral(" - error")); });
}

int ejecutaPrograma(Programa &programa, plat::Senales &senales)
{
    int senal = -1;
    // A termination signal records its number and leaves the loop with code 0; the number is kept
    // for after exec().
    const QMetaObject::Connection aviso =
        QObject::connect(&senales, &plat::Senales::terminar, qApp, [&senal](int s) {
            senal = s;
            QCoreApplication::exit(0);
        });
    const QMetaObject::Connection cierre = QObject::connect(
        programa.fmPadre, &TfmPadre::programaCerrado, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    programa.fmPadre->muestraEnPantalla();
    const int resultado = QCoreApplication::exec();
    QObject::disconnect(aviso);
    QObject::disconnect(cierre);
    if (senal >= 0 || plat::Senales::terminando()) {
        // A positive number from the slot wins; otherwise Senales::recibida() supplies it.
        programa.fmPadre->terminaPorSenal(senal > 0 ? senal : plat::Senales::recibida());
        plat::Senales::terminaSiHuboSenal(resultado);
    }
    return resultado;
}

} // namespace vendaro
