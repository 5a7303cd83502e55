/*
 * Wires the checks module into the front: modulos hands the program factories that build the
 * check-data, customer-card, product-data and payment dialogs and install the module, and the
 * constructor registers the open-checks and capture screens, fills a name-to-command map and
 * connects the main window's buttons to those names. Keys, buttons and other modules all run
 * commands through ejecuta by name; it skips screen-only commands while another screen is up, runs
 * the action under protege so an error is shown instead of escaping, and then refreshes the
 * open-checks screen. The list is shared by the screen, the table, print and payment commands, so
 * each sees the selection the others left.
 */
#include "pos/checks/ModuloCuentas.h"

#include "pos/checks/DatosCuenta.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/TfmDatosCta.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/checks/cancel/ModuloCancela.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/checks/capture/TfmDatosProd.h"
#include "pos/checks/payment/ComandosPago.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrenteTouch.h"
#include "pos/shell/app/TfmAutoriza.h"
#include "pos/shell/app/TfmBuscar.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QTimer>

#include <memory>

namespace vendaro {

ModulosFrente ModuloCuentas::modulos()
{
    ModulosFrente m;
    // Each factory builds its dialog under the main window, keeps it on the program and registers
    // with the touch question service a callback that runs it.
    m.dialogoDatosCta = [](Programa &p) {
        auto *fm = new TfmDatosCta(*p.dm, p.preguntas(), p.fmPadre);
        p.fmDatosCta = fm;
        p.preguntasTouch().fijaDatosCuenta([fm](DatosCuenta &d) { return fm->ejecuta(d); });
    };
    m.dialogoTarjetaCte = [](Programa &p) {
        auto *fm = new TfmTarjetaCte(*p.dm, p.preguntas(), p.fmPadre);
        p.fmTarjetaCte = fm;
        p.preguntasTouch().fijaTarjeta([fm] { return fm->lee(); });
    };
    m.dialogoDatosProd = [](Programa &p) {
        auto *fm = new TfmDatosProd(*p.dm, p.preguntas(), p.fmPadre);
        p.fmDatosProd = fm;
        p.preguntasTouch().fijaDatosProducto([fm](DatosProd &d) { return fm->ejecuta(d); });
    };
    m.dialogoPagaCta = [](Programa &p) { p.fmPagaCta = new TfmPagaCta(p.preguntas(), p.fmPadre); };
    // The module takes the main window as its QObject parent, which deletes it with itself.
    m.instala = [](Programa &p) { new ModuloCuentas(p); };
    return m;
}

ModuloCuentas::ModuloCuentas(Programa &programa)
    : QObject(programa.fmPadre), programa_(programa), lista_(*programa.dm),
      comandos_(*programa.dm, programa.preguntas(), *programa.fmPadre, lista_),
      impresion_(*programa.dm, programa.preguntas(), *programa.fmPadre, lista_)
{
    setObjectName(QStringLiteral("ModuloCuentas"));
    TfmPadre *padre = programa.fmPadre;
    // The screen is built when the main window asks for it; pantalla_ is a QPointer, so it turns
    // null once that screen is destroyed.
    padre->registraPantalla(pantalla::kCuentas, [this](TfmPadre &p, QWidget *area) -> QWidget * {
        auto *s = new TfmCuentas(*programa_.dm, programa_.preguntas(), p, lista_,
                                 [this](const QString &c) { ejecuta(c); }, area);
        pantalla_ = s;
        return s;
    });
    // Order capture (screen 3).
    padre->registraPantalla(pantalla::kCaptura, [this](TfmPadre &p, QWidget *area) -> QWidget * {
        auto *s = new TfmCaptura(*programa_.dm, programa_.preguntas(), p, comandos_.tomaParaCaptura(), area);
        // The list goes back to the check (and line) the capture leaves.
        s->logica().alTerminar = [this](const CuentaEnCurso &c) {
            // Where the capture ended (folio, comanda, partida), picked up when the open-checks
            // screen is shown again.
            lista_.seleccion = {c.folio, c.linea.comanda, c.linea.partida};
        };
        // The payment of a take-away check runs once the open-checks screen is back.
        connect(s, &TfmCaptura::pagoPendiente, this, [this](int folio, const QString &mesa) {
            // A zero timer defers the payment to the event loop, so it starts once the capture
            // screen has given way; as a screen-only command it is skipped if the open-checks
            // screen is not current. Folio and mesa are captured by value for that later run.
            QTimer::singleShot(0, this, [this, folio, mesa] {
                ejecuta(Comando{[this, folio, mesa] { pago_->pagaLlevar(folio, mesa); }, true});
            });
        });
        return s;
    });
    agregaComando(QStringLiteral("aMesaExecute"), [this] { comandos_.aMesa(); });
    agregaComando(QStringLiteral("aCapturaExecute"), [this] { comandos_.aCaptura(); });
    agregaComando(QStringLiteral("aLlevarExecute"), [this] { comandos_.aLlevar(); });
    // Printing a check: at once, through the print-check dialog, and the
    // re-print of a paid check by folio (Shift+F10, a cashier terminal).
    agregaComando(QStringLiteral("aImprimeExecute"), [this] { impresion_.aImprime(); });
    // These two show a dialog only when the command prepared one; aImprime prints without it.
    agregaComando(QStringLiteral("aImprimeOpExecute"), [this] { muestraImprimeCta(impresion_.aImprimeOp()); });
    agregaComando(QStringLiteral("reimprimeFolio"), [this] { muestraImprimeCta(impresion_.reimprimeFolio()); });
    agregaComando(QStringLiteral("aLlevarOpExecute"), [this] { llevar(); });
    // Paying a check and changing the payments of a paid one (the cashier
    // screen runs the change too).
    TfmPagaCta *fmPagaCta = programa.fmPagaCta;
    // The payment dialog the program already built is used when there is one; otherwise TfmPagaCta
    // supplies its own.
    DialogoPago dialogo = fmPagaCta ? DialogoPago([fmPagaCta](PagaCta &l) { return fmPagaCta->ejecuta(l); })
                                    : TfmPagaCta::dialogo(programa.preguntas(), padre);
    pago_ = std::make_shared<ComandosPago>(*programa.dm, programa.preguntas(), *padre, lista_, dialogo);
    // Each command lambda holds a copy of the shared pointer, so the payment commands live as long
    // as the map holds any of them.
    auto pago = pago_;
    agregaComando(QStringLiteral("aPagarOpExecute"), [pago] { pago->aPagarOp(); });
    agregaComando(QStringLiteral("aPagarExecute"), [pago] { pago->aPagar(); });
    // false lets these three run from any screen, not only the open-checks one.
    agregaComando(QStringLiteral("aCambiarFPExecute"), [pago] { pago->aCambiarFP(); }, false);
    agregaComando(QStringLiteral("aSalirExecute"), [padre] { padre->servicios().salir(); }, false);
    agregaComando(QStringLiteral("imgLogoClick"), [padre] { padre->servicios().clicLogo(); }, false);
    connect(padre->boton(QStringLiteral("fbtnMesa")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aMesaExecute")); });
    connect(padre->boton(QStringLiteral("fbtnCarta")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aCapturaExecute")); });
    connect(padre->boton(QStringLiteral("fbtnDesctos")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aImprimeOpExecute")); });
    connect(padre->boton(QStringLiteral("fbtnImprimir")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aImprimeExecute")); });
    connect(padre->boton(QStringLiteral("fbtnLlevar")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aLlevarOpExecute")); });
    connect(padre->boton(QStringLiteral("fbtnPagarOp")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aPagarOpExecute")); });
    connect(padre->boton(QStringLiteral("fbtnPagar")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aPagarExecute")); });
    connect(padre->boton(QStringLiteral("fbtnDirecto")), &TDsFancyButton::clicked, this,
            [this] { ejecuta(QStringLiteral("aLlevarExecute")); });
    // Cancelling, moving, changing data and re-printing (the options page).
    instalaCancelaciones(*this, programa);
}

ModuloCuentas *ModuloCuentas::de(Programa &programa)
{
    if (!programa.fmPadre)
        return nullptr;
    // The class has no meta-object of its own: found by its object name, which
    // only this module uses.
    QObject *o = programa.fmPadre->findChild<QObject *>(QStringLiteral("ModuloCuentas"), Qt::FindDirectChildrenOnly);
    // A static_cast with no type check, correct only because no other direct child of the main
    // window carries this object name.
    return static_cast<ModuloCuentas *>(o);
}

void ModuloCuentas::muestraImprimeCta(ComandosImpresion::Resultado r)
{
    // Any result but Dialogo, or a dialog already taken, shows nothing.
    if (r != ComandosImpresion::Resultado::Dialogo || !impresion_.dialogo)
        return;
    // Moved out, so a later print command finds no leftover dialog; the logic lives until the
    // modal window closes.
    std::unique_ptr<ImprimeCta> logica = std::move(impresion_.dialogo);
    TfmImprimeCta fm(*logica, programa_.preguntas(), programa_.fmPadre);
    fm.exec();
    // The left menu comes back whether the dialog printed or was cancelled.
    programa_.fmPadre->muestraMenuIzquierdo(true);
}

void ModuloCuentas::llevar()
{
    Tdm &dm = *programa_.dm;
    // The terminal is marked busy before the name is reserved, and freed on every path that does
    // not end in capture.
    programa_.fmPadre->ocupacion.marca();
    std::optional<CuentaEnCurso> cuenta = comandos_.reservaLlevar();
    if (!cuenta) {
        programa_.fmPadre->ocupacion.libera();
        return;
    }
    bool enCaptura = false;
    // Both callbacks capture cuenta and enCaptura by reference, which holds because the dialog
    // runs modally inside this call.
    ImprimeCta logica(
        dm, programa_.preguntas(), *programa_.fmPadre, *cuenta,
        [&] { enCaptura = comandos_.capturaLlevar(*cuenta) == ComandosMesa::Resultado::Captura; },
        [&] { comandos_.liberaLlevar(*cuenta); });
    logica.alMostrar();
    {
        // The inner block destroys the dialog window before the outcome below is acted on.
        TfmImprimeCta fm(logica, programa_.preguntas(), programa_.fmPadre);
        fm.exec();
    }
    // enCaptura stays false after cancel and after a confirm that capture refused; the name is
    // given back under protege, so a failure there is shown and the terminal is still freed.
    if (!enCaptura) {
        // Refused or cancelled on the way to capture: the name is given
        // back and the terminal is idle.
        protege(programa_.preguntas(), [&] { comandos_.liberaLlevar(*cuenta); });
        programa_.fmPadre->ocupacion.libera();
        programa_.fmPadre->muestraMenuIzquierdo(true);
    }
}

void ModuloCuentas::agregaComando(const QString &nombre, std::function<void()> accion, bool soloEnCuentas)
{
    // A name already in the map has its command replaced.
    acciones_[nombre] = Comando{std::move(accion), soloEnCuentas};
}

void ModuloCuentas::ejecuta(const QString &comando)
{
    const auto it = acciones_.find(comando);
    // An unknown name does nothing and shows nothing.
    if (it == acciones_.end())
        return;
    ejecuta(it->second);
}

void ModuloCuentas::ejecuta(const Comando &c)
{
    TfmPadre *padre = programa_.fmPadre;
    // A destroyed screen leaves pantalla_ null, which counts as not being on it.
    const bool enCuentas = pantalla_ && padre->pantalla() == pantalla_.data();
    if (c.soloEnCuentas && !enCuentas)
        return;
    // protege gives false when the action failed and its error was shown.
    const bool ok = protege(programa_.preguntas(), c.accion);
    if (!ok && c.soloEnCuentas) {
        // An error on the way: the command's guards already gave back what it
        // held; the terminal is idle again.
        programa_.fmPadre->ocupacion.libera();
    }
    // The open-checks screen, when still up, shows where the command left it.
    if (pantalla_ && padre->pantalla() == pantalla_.data() && !padre->ocupacion.activa())
        pantalla_->refresca();
}

} // namespace vendaro
