/*
 * Widget layer of the cashier-functions screen over a FuncCaja object: muestraCampos copies the
 * logic's fields into the widgets and leeCampos copies them back. Actions run inside protege. A
 * button click goes through ejecuta: leeCampos, the logic's action, then atiende, which redraws
 * the fields and moves the focus as the result asks. An event filter turns clicks on the amount
 * and reference boxes into the logic's input requests. Moving to the invoicing tab needs the
 * logic's consent before the invoicing page is told it was entered. Choices in the three lists
 * feed the logic's "all" flags back into their check boxes.
 */
#include "pos/cashier/functions/TfmFuncCaja.h"

#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// No selection gives nullopt; a selected item whose data is not a number gives 0 through toInt.
std::optional<int> elegido(QComboBox *c)
{
    if (c->currentIndex() < 0)
        return std::nullopt;
    return c->currentData().toInt();
}

// Refills the list and keeps the item whose id was selected before. If that id is gone, or nothing
// was selected, the list ends with no selection: waiter 7 still present stays chosen, and once
// removed the index becomes -1.
void llena(QComboBox *c, const std::vector<EntradaLista> &filas)
{
    const QVariant antes = c->currentData();
    c->clear();
    for (const EntradaLista &e : filas)
        c->addItem(e.texto, e.id);
    c->setCurrentIndex(antes.isValid() ? c->findData(antes) : -1);
}

} // namespace

// logica_ is built from extras before extras_ takes them by move. This holds only because logica_
// is declared before extras_, as members start in declaration order.
TfmFuncCaja::TfmFuncCaja(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ExtrasCaja extras, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), logica_(dm, preguntas, marco, extras),
      extras_(std::move(extras))
{
    setObjectName(QStringLiteral("TfmFuncCaja"));
    setWindowTitle(QStringLiteral("Funciones de Caja"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Funciones de Caja"), this));
    pcFuncCaja = new QTabWidget(this);
    pcFuncCaja->setObjectName(QStringLiteral("pcFuncCaja"));
    raiz->addWidget(pcFuncCaja, 1);
    // Tabs a finger can press; boxes in smaller type than the house style.
    pcFuncCaja->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 16px; }"
                       "QLineEdit, QComboBox { font-size: 16px; min-height: 36px; padding: 1px 4px; }"
                       "QComboBox QAbstractItemView { font-size: 16px; }")
            .arg(apariencia::kAltoToque));

    // The page builders create the widgets that the filters and connections below use; until they
    // run, those pointers hold no widget.
    creaPaginaCortes();
    creaPaginaFacturacion();

    // The amount and the reference boxes ask through the on-screen
    // keyboards when the terminal uses them.
    edImporteMovCaja->installEventFilter(this);
    // A QPlainTextEdit gets its mouse events on its viewport, so the filter is installed there
    // rather than on the box.
    memRefMovCaja->viewport()->installEventFilter(this);

    connect(pcFuncCaja, &QTabWidget::currentChanged, this, &TfmFuncCaja::pcFuncCajaChange);
    connect(lbCtesSalir, &QPushButton::clicked, this, &TfmFuncCaja::lbCtesSalirClick);
    connect(lbUsuarios, &QPushButton::clicked, this, &TfmFuncCaja::lbUsuariosClick);
    connect(lbAdmin, &QPushButton::clicked, this, &TfmFuncCaja::lbAdminClick);
    connect(lbMesasTmp, &QPushButton::clicked, this, &TfmFuncCaja::lbMesasTmpClick);
    connect(lbReImpCta, &QPushButton::clicked, this, &TfmFuncCaja::lbReImpCtaClick);
    connect(lbCambiarFP, &QPushButton::clicked, this, &TfmFuncCaja::lbCambiarFPClick);
    connect(Label24, &QPushButton::clicked, this, &TfmFuncCaja::Label24Click);
    connect(Label25, &QPushButton::clicked, this, &TfmFuncCaja::Label25Click);
    connect(lbParcial, &QPushButton::clicked, this, &TfmFuncCaja::lbParcialClick);
    connect(lbTurno, &QPushButton::clicked, this, &TfmFuncCaja::lbTurnoClick);
    connect(lbCaja, &QPushButton::clicked, this, &TfmFuncCaja::lbCajaClick);
    connect(lbAplicarMovCaja, &QPushButton::clicked, this, &TfmFuncCaja::lbAplicarMovCajaClick);
    // These six links share one slot, which tells them apart by the sender's object name.
    for (QPushButton *b : {lbCtas, lbMovCaja, lbImprimir, lbVentaProd, lblOpciones, lbOpcionesCta})
        connect(b, &QPushButton::clicked, this, &TfmFuncCaja::informeClick);
    connect(dbcMeseros, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcMeserosPropertiesEditValueChanged);
    connect(dbcGrupos, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcGruposPropertiesEditValueChanged);
    connect(dbcOpciones, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcOpcionesPropertiesEditValueChanged);
}

void TfmFuncCaja::muestraCampos()
{
    // Signals stay blocked while the widgets are refilled. Otherwise the list slots would run
    // leeCampos on half-filled widgets and overwrite the logic's state.
    const QSignalBlocker b1(cbTipoMovCaja), b2(dbcMeseros), b3(dbcGrupos), b4(dbcOpciones);
    plNombreCajero->setText(logica_.plNombreCajero);
    pcFuncCaja->setTabVisible(pcFuncCaja->indexOf(tsFacturacion), logica_.facturacionVisible);
    cbTipoMovCaja->clear();
    for (const TipoMovCaja &t : logica_.tiposMov)
        cbTipoMovCaja->addItem(t.descripcion, t.id);
    // A missing tipoMov, or one not among tiposMov, leaves no type selected.
    cbTipoMovCaja->setCurrentIndex(logica_.tipoMov ? cbTipoMovCaja->findData(*logica_.tipoMov) : -1);
    edImporteMovCaja->setText(logica_.importeMov);
    // The reference is rewritten only when it differs, so an unchanged text keeps its cursor and
    // undo history.
    if (memRefMovCaja->toPlainText() != logica_.referenciaMov)
        memRefMovCaja->setPlainText(logica_.referenciaMov);
    llena(dbcMeseros, logica_.meseros);
    llena(dbcGrupos, logica_.grupos);
    llena(dbcOpciones, logica_.opciones);
    const FiltrosInformes &f = logica_.filtros;
    // Both radio buttons are set from the one flag, so neither keeps a stale state.
    rbPoolProp->setChecked(f.poolPropinas);
    rbInformesProp->setChecked(!f.poolPropinas);
    chkTodosMeseros->setChecked(f.todosMeseros);
    chkTodosGpos->setChecked(f.todosGrupos);
    chkTurnoAct->setChecked(f.soloTurnoActual);
    chkTodasOpc->setChecked(f.todasOpciones);
}

void TfmFuncCaja::leeCampos()
{
    logica_.tipoMov = elegido(cbTipoMovCaja);
    logica_.importeMov = edImporteMovCaja->text();
    logica_.referenciaMov = memRefMovCaja->toPlainText();
    FiltrosInformes &f = logica_.filtros;
    f.poolPropinas = rbPoolProp->isChecked();
    f.todosMeseros = chkTodosMeseros->isChecked();
    // No selection is stored as id 0, next to the separate "all" flag.
    f.idMesero = elegido(dbcMeseros).value_or(0);
    f.todosGrupos = chkTodosGpos->isChecked();
    f.idGrupo = elegido(dbcGrupos).value_or(0);
    f.soloTurnoActual = chkTurnoAct->isChecked();
    f.todasOpciones = chkTodasOpc->isChecked();
    f.idOpcion = elegido(dbcOpciones).value_or(0);
}

void TfmFuncCaja::atiende(FuncCaja::Resultado r)
{
    if (r == FuncCaja::Resultado::Fin)
        return; // the program is closing: this window is going with it
    muestraCampos();
    // Any other result only redraws the fields.
    if (r == FuncCaja::Resultado::FocoTipo)
        cbTipoMovCaja->setFocus();
    else if (r == FuncCaja::Resultado::FocoImporte)
        edImporteMovCaja->setFocus();
}

void TfmFuncCaja::ejecuta(const std::function<FuncCaja::Resultado()> &accion)
{
    leeCampos();
    // Nada is what atiende gets if accion never assigns r inside protege.
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    protege(preguntas_, [&] { r = accion(); });
    atiende(r);
}

void TfmFuncCaja::alMostrarse()
{
    // When another tab was current, this switch fires currentChanged, so pcFuncCajaChange runs
    // before alMostrar.
    pcFuncCaja->setCurrentWidget(tsCortes);
    protege(preguntas_, [&] { logica_.alMostrar(); });
    muestraCampos();
}

void TfmFuncCaja::alCerrarse()
{
    protege(preguntas_, [&] { logica_.alCerrar(); });
}

bool TfmFuncCaja::eventFilter(QObject *obj, QEvent *e)
{
    // Only the button release counts. The event is still passed on, so the boxes also handle the
    // click as usual.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (obj == edImporteMovCaja)
            edImporteMovCajaClick();
        else if (obj == memRefMovCaja->viewport())
            memRefMovCajaClick();
    }
    return TfmBase::eventFilter(obj, e);
}

void TfmFuncCaja::pcFuncCajaChange()
{
    // The leave callback runs on every tab change, including one into the invoicing tab, before
    // the logic hears of it.
    if (extras_.dejaFacturacion && paginaFacturacion)
        extras_.dejaFacturacion(paginaFacturacion);
    protege(preguntas_, [&] { logica_.alCambiarPestana(); });
    if (pcFuncCaja->currentWidget() != tsFacturacion)
        return;
    // Entering the invoicing tab asks for 1601; a refusal goes back.
    FuncCaja::Resultado r = FuncCaja::Resultado::Rechazado;
    protege(preguntas_, [&] { r = logica_.entraFacturacion(); });
    if (r != FuncCaja::Resultado::Hecho) {
        // The switch back is made with signals blocked, so this slot does not run again for it.
        const QSignalBlocker b(pcFuncCaja);
        pcFuncCaja->setCurrentWidget(tsCortes);
        return;
    }
    if (extras_.entraFacturacion && paginaFacturacion)
        extras_.entraFacturacion(paginaFacturacion);
}

void TfmFuncCaja::lbCtesSalirClick()
{
    ejecuta([&] { return logica_.regresar(); });
}

void TfmFuncCaja::lbUsuariosClick()
{
    ejecuta([&] { return logica_.usuarios(); });
}

void TfmFuncCaja::lbAdminClick()
{
    ejecuta([&] { return logica_.admin(); });
}

void TfmFuncCaja::lbMesasTmpClick()
{
    ejecuta([&] { return logica_.liberaMesa(); });
}

void TfmFuncCaja::lbReImpCtaClick()
{
    ejecuta([&] { return logica_.reimprime(); });
}

void TfmFuncCaja::lbCambiarFPClick()
{
    ejecuta([&] { return logica_.cambiaFormaPago(); });
}

void TfmFuncCaja::Label24Click()
{
    ejecuta([&] { return logica_.pagaCxc(); });
}

void TfmFuncCaja::Label25Click()
{
    ejecuta([&] { return logica_.abreCajon(); });
}

void TfmFuncCaja::lbParcialClick()
{
    ejecuta([&] { return logica_.corteParcial(); });
}

void TfmFuncCaja::lbTurnoClick()
{
    ejecuta([&] { return logica_.corteTurno(); });
}

void TfmFuncCaja::lbCajaClick()
{
    ejecuta([&] { return logica_.corteCaja(); });
}

void TfmFuncCaja::lbAplicarMovCajaClick()
{
    ejecuta([&] { return logica_.aplicaMovimiento(); });
}

// The logic first gets the current widget values. Afterwards only the amount box is rewritten, so
// the other fields stay as typed.
void TfmFuncCaja::edImporteMovCajaClick()
{
    leeCampos();
    protege(preguntas_, [&] { logica_.pideImporte(); });
    edImporteMovCaja->setText(logica_.importeMov);
}

void TfmFuncCaja::memRefMovCajaClick()
{
    leeCampos();
    protege(preguntas_, [&] { logica_.pideReferencia(); });
    if (memRefMovCaja->toPlainText() != logica_.referenciaMov)
        memRefMovCaja->setPlainText(logica_.referenciaMov);
}

void TfmFuncCaja::informeClick()
{
    // The logic receives the clicked link's object name, or an empty name when there is no sender.
    const QString enlace = sender() ? sender()->objectName() : QString();
    leeCampos();
    protege(preguntas_, [&] { logica_.informe(enlace); });
}

void TfmFuncCaja::dbcMeserosPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeMesero(elegido(dbcMeseros));
    chkTodosMeseros->setChecked(logica_.filtros.todosMeseros);
}

void TfmFuncCaja::dbcGruposPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeGrupo(elegido(dbcGrupos));
    chkTodosGpos->setChecked(logica_.filtros.todosGrupos);
}

void TfmFuncCaja::dbcOpcionesPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeOpcion(elegido(dbcOpciones));
    chkTodasOpc->setChecked(logica_.filtros.todasOpciones);
}

} // namespace vendaro
