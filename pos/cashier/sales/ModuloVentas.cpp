/*
 * Installs the counter-sales module as a QObject child of the main window. The module owns the
 * head-office exchange and the real dialogs, and it registers the counter-sales screen factory.
 * When the checks module is present, it adds two commands to it. Other code finds the module again
 * through its object name under the main window. Each dialog call reuses a dialog the program
 * already holds when there is one; otherwise it builds a temporary one on the stack.
 */
#include "pos/cashier/sales/ModuloVentas.h"

#include "pos/cashier/sales/CuentasCxc.h"
#include "pos/cashier/sales/Precios.h"
#include "pos/cashier/sales/TfmCuentasCxc.h"
#include "pos/cashier/sales/TfmPrecios.h"
#include "pos/cashier/sales/TfmVentas.h"
#include "pos/cashier/sales/Ventas.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// The real dialogs of counter sales, shown modally over the main window.
class DialogosVentas : public PreguntasVentas {
public:
    explicit DialogosVentas(Programa &p) : programa_(p) {}
    bool precios(Precios &precios) override
    {
        // A price dialog created by the dialogoPrecios hook in modulos is reused. Otherwise a
        // temporary dialog lives only for this call.
        if (programa_.fmPrecios)
            return programa_.fmPrecios->ejecuta(precios);
        TfmPrecios fm(*programa_.dm, programa_.preguntas(), programa_.fmPadre);
        return fm.ejecuta(precios);
    }
    // The payment dialog of the checks, labelled for a sale, its tip hidden.
    bool pagaVenta(PagoVenta &pago) override
    {
        // The checks' payment logic is fed the sale's data. The dialog's result is copied back
        // only when the dialog was accepted, so a cancelled dialog leaves the sale's methods as
        // they were.
        PagaCta logica(*programa_.dm, programa_.preguntas(), entradaPagaCta(pago, programa_.dm->tecladoPantalla));
        const bool pagado = programa_.fmPagaCta ? programa_.fmPagaCta->ejecuta(logica)
                                                : TfmPagaCta::dialogo(programa_.preguntas(), programa_.fmPadre)(logica);
        if (pagado)
            tomaResultado(logica.resultado(), pago);
        return pagado;
    }

private:
    Programa &programa_;
};

} // namespace

ModulosFrente ModuloVentas::modulos(ModulosFrente base)
{
    // The price dialog is built by a hook that the program runs, not during instala.
    base.dialogoPrecios = [](Programa &p) { p.fmPrecios = new TfmPrecios(*p.dm, p.preguntas(), p.fmPadre); };
    return base.agrega(&ModuloVentas::instala);
}

void ModuloVentas::instala(Programa &programa)
{
    // The QObject parent set in the constructor is the main window, so the module is owned and
    // deleted through Qt's parent chain.
    new ModuloVentas(programa);
}

ModuloVentas *ModuloVentas::de(Programa &programa)
{
    if (!programa.fmPadre)
        return nullptr;
    // The search covers direct children only and matches the name set in the constructor. The
    // static_cast depends on that name being used only by this class.
    QObject *o = programa.fmPadre->findChild<QObject *>(QStringLiteral("ModuloVentas"), Qt::FindDirectChildrenOnly);
    return static_cast<ModuloVentas *>(o);
}

ModuloVentas::ModuloVentas(Programa &programa)
    : QObject(programa.fmPadre), programa_(programa), intercambio_(std::make_unique<Intercambio>(*programa.dm)),
      dialogos_(std::make_unique<DialogosVentas>(programa))
{
    setObjectName(QStringLiteral("ModuloVentas"));
    programa.fmPadre->registraPantalla(pantalla::kVentasMostrador, [this](TfmPadre &p, QWidget *area) -> QWidget * {
        // The screen has no left menu; hidden before it is installed, so that
        // the menu's width never widens the window past an 800-pixel screen.
        p.muestraMenuIzquierdo(false);
        return new TfmVentas(*programa_.dm, programa_.preguntas(), *dialogos_, p, *intercambio_,
                             [this] {
                                 // Leaving the screen runs the checks module's exit command.
                                 // Nothing happens when that module is not installed.
                                 if (ModuloCuentas *m = ModuloCuentas::de(programa_))
                                     m->ejecuta(QStringLiteral("aSalirExecute"));
                             },
                             area);
    });
    // The two commands are added only when the checks module can be found at construction time.
    if (ModuloCuentas *m = ModuloCuentas::de(programa)) {
        m->agregaComando(QStringLiteral("aPagarCxcExecute"), [this] { pagaCxc(); }, false);
        m->agregaComando(QStringLiteral("reimprimeTicket"), [this] { reimprimeTicket(); }, false);
    }
}

ModuloVentas::~ModuloVentas()
{
    // The exchange is stopped here, before the unique_ptr member destroys it.
    intercambio_->detiene();
}

void ModuloVentas::pagaCxc()
{
    Tdm &dm = *programa_.dm;
    // The main window is marked busy until the dialog is done. When abre finds no receivables,
    // only its message is shown and the screen does not change.
    programa_.fmPadre->ocupacion.marca();
    CuentasCxc logica(dm, programa_.preguntas());
    if (logica.abre()) {
        TfmCuentasCxc fm(logica, programa_.preguntas(), programa_.fmPadre);
        fm.exec();
        // After the dialog closes, the screen goes to counter sales when the POS-operation flag is
        // set, and to the open checks otherwise.
        programa_.fmPadre->cambiaPantalla(dm.estado.operacionPdv ? pantalla::kVentasMostrador : pantalla::kCuentas);
    }
    programa_.fmPadre->ocupacion.libera();
}

void ModuloVentas::reimprimeTicket()
{
    // Each re-print builds a fresh Ventas logic that shares the module's dialogs and exchange.
    Ventas logica(*programa_.dm, programa_.preguntas(), *dialogos_, *programa_.fmPadre, *intercambio_);
    logica.reimprimeTicket();
}

} // namespace vendaro
