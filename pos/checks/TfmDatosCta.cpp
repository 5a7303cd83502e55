/*
 * Edits a check's data (table, diners, customer, waiter, waiter list, work area, notes) in a modal
 * dialog, plus a small dialog that reads a customer card's code. ejecuta points datos_ at a
 * DatosCuenta and muestraCampos copies it to the widgets. Each later action then reads the boxes
 * back with leeCampos, calls one DatosCuenta method inside protege, shows the data again and moves
 * the focus by the returned Resultado. datos_ is set only while ejecuta's exec runs, and the
 * handlers that use it return early when it is null.
 */
#include "pos/checks/TfmDatosCta.h"

#include "common/Marcos.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// Makes a named line edit; a numeric one gets a validator that lets only digits be typed. The edit
// is the validator's parent, so the validator goes with it.
QLineEdit *campo(const char *nombre, QWidget *parent, bool numerico)
{
    auto *ed = new QLineEdit(parent);
    ed->setObjectName(QString::fromLatin1(nombre));
    if (numerico)
        ed->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), ed));
    return ed;
}

// Signals are blocked so that clearing and filling do not fire currentIndexChanged into
// cbMeseroChange. A missing key, or a key not in the list (findData gives -1), leaves no entry
// selected.
void llena(QComboBox *cb, const std::vector<ClaveTexto> &lista, const std::optional<int> &clave)
{
    const QSignalBlocker b(cb);
    cb->clear();
    for (const ClaveTexto &e : lista)
        cb->addItem(e.texto, e.clave);
    cb->setCurrentIndex(clave ? cb->findData(*clave) : -1);
}

// The focus leaves a field for another one of the dialog.
bool dejaCampo(Qt::FocusReason razon)
{
    // Popup, active-window and other reasons (a message box opening, the dialog closing) are left
    // out, so those focus losses take nothing.
    return razon == Qt::TabFocusReason || razon == Qt::BacktabFocusReason || razon == Qt::MouseFocusReason ||
           razon == Qt::ShortcutFocusReason;
}

// No selection (index -1) maps to nullopt, so a box that llena left empty reads back as no key.
std::optional<int> claveDe(const QComboBox *cb)
{
    return cb->currentIndex() < 0 ? std::nullopt : std::optional<int>(cb->currentData().toInt());
}

} // namespace

TfmDatosCta::TfmDatosCta(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("TfmDatosCta"));
    setWindowTitle(QStringLiteral("Datos de la cuenta"));
    // As wide as its screen lets it, up to what a long customer's or
    // waiter's name needs.
    resize(980, 520);
    auto *raiz = new QVBoxLayout(this);
    const int margen = apariencia::pixeles(this, 20, 12);
    raiz->setContentsMargins(margen, 12, margen, 12);
    auto *g = new QGridLayout;
    g->setHorizontalSpacing(12);
    g->setVerticalSpacing(10);
    edMesa = campo("edMesa", this, false);
    edMesa->setMaxLength(8);
    edPersonas = campo("edPersonas", this, true);
    edCliente = campo("edCliente", this, true);
    edNomCliente = campo("edNomCliente", this, false);
    edNomCliente->setReadOnly(true);
    edMesero = campo("edMesero", this, true);
    cbMesero = new QComboBox(this);
    cbMesero->setObjectName(QStringLiteral("cbMesero"));
    cbArea = new QComboBox(this);
    cbArea->setObjectName(QStringLiteral("cbArea"));
    // The lists take the row's room, not their longest entry's: a waiter's
    // long name would make the dialog wider than an 800-pixel screen.
    // On a narrow screen their names take a smaller type, so that the
    // demo's longest user name is read whole.
    for (QComboBox *cb : {cbMesero, cbArea}) {
        cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        cb->setMinimumContentsLength(12);
        if (apariencia::pantallaEstrecha(this))
            cb->setStyleSheet(QStringLiteral("QComboBox { font-size: 18px; }"));
    }
    edObservaciones = campo("edObservaciones", this, false);
    edObservaciones->setMaxLength(DatosCuenta::kMaxObservaciones);
    // The boxes' type is the house style's (Arial of 24 pixels): a table's
    // box holds eight wide letters, the number boxes five digits, the names
    // take the rest of the row.
    const QFontMetrics letra(apariencia::arial(24));
    // Adds 22 pixels to each fixed box's text width; the table box, for instance, is eight "W"
    // advances plus 22.
    const int relleno = 2 * 6 + 2 * 2 + 4 + 2;
    edMesa->setFixedWidth(letra.horizontalAdvance(QStringLiteral("WWWWWWWW")) + relleno);
    for (QLineEdit *ed : {edPersonas, edCliente, edMesero})
        ed->setFixedWidth(letra.horizontalAdvance(QStringLiteral("99999")) + relleno);

    // f counts rows: table 0, diners 1, customer 2, waiter 3, area 4, notes 5. The table box spans
    // columns 1–2 but is left-aligned, so its fixed width holds.
    int f = 0;
    g->addWidget(apariencia::etiqueta(QStringLiteral("Mesa"), this), f, 0);
    g->addWidget(edMesa, f++, 1, 1, 2, Qt::AlignLeft);
    g->addWidget(apariencia::etiqueta(QStringLiteral("No. de Personas"), this), f, 0);
    g->addWidget(edPersonas, f++, 1);
    // Column 2 takes all spare width, so the customer's name, the waiter list and the spanning
    // area and notes boxes grow with the dialog.
    g->setColumnStretch(2, 1);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Cliente"), this), f, 0);
    g->addWidget(edCliente, f, 1);
    g->addWidget(edNomCliente, f++, 2);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Mesero"), this), f, 0);
    g->addWidget(edMesero, f, 1);
    g->addWidget(cbMesero, f++, 2);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Area de trabajo"), this), f, 0);
    g->addWidget(cbArea, f++, 1, 1, 2);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Observaciones"), this), f, 0);
    g->addWidget(edObservaciones, f++, 1, 1, 2);
    raiz->addLayout(g);

    auto *botones = new QHBoxLayout;
    fbtnTarjeta = apariencia::boton(QStringLiteral("Tarjeta"), QStringLiteral("fbtnTarjeta"), this);
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    fbtnAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), this);
    botones->addWidget(fbtnTarjeta);
    botones->addStretch();
    botones->addWidget(fbtnCancelar);
    botones->addWidget(fbtnAceptar);
    raiz->addSpacing(12);
    raiz->addLayout(botones);

    setTabOrder(edMesa, edPersonas);
    setTabOrder(edPersonas, edCliente);
    setTabOrder(edCliente, edMesero);
    setTabOrder(edMesero, cbMesero);
    setTabOrder(cbMesero, cbArea);
    setTabOrder(cbArea, edObservaciones);

    // Only the line edits are filtered; the combo boxes get no focus-out or click handling in
    // eventFilter.
    for (QLineEdit *ed : {edMesa, edPersonas, edCliente, edNomCliente, edMesero, edObservaciones})
        ed->installEventFilter(this);
    // The diners are asked on the keypad as every number box of the front
    // is: an answer the box cannot hold is refused naming the box.
    auto *teclado = new TecladoEnCampos(dm, preguntas_, this);
    // Diners is the only box registered with the keypad here; the other boxes are handled through
    // the click handlers in eventFilter.
    TecladoEnCampos::Peticion personas;
    personas.mensaje = QStringLiteral("Número de personas...");
    personas.numerico = true;
    teclado->agrega(edPersonas, personas);

    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmDatosCta::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmDatosCta::fbtnCancelarClick);
    connect(fbtnTarjeta, &TDsFancyButton::clicked, this, &TfmDatosCta::fbtnTarjetaClick);
    connect(cbMesero, &QComboBox::currentIndexChanged, this, &TfmDatosCta::cbMeseroChange);
    connect(edCliente, &QLineEdit::returnPressed, this, &TfmDatosCta::edClienteEnter);
    // Return in the waiter box runs the same path as leaving it for another field.
    connect(edMesero, &QLineEdit::returnPressed, this, &TfmDatosCta::edMeseroExit);
}

// aceptado_ is reset on each call, so an earlier acceptance does not carry over. datos_ is cleared
// after exec, so any signal arriving after the dialog closes finds no data and does nothing.
bool TfmDatosCta::ejecuta(DatosCuenta &datos)
{
    datos_ = &datos;
    aceptado_ = false;
    muestraCampos();
    exec();
    datos_ = nullptr;
    return aceptado_;
}

// Each box's enabled state comes from the data's flags, and both lists are refilled every time.
// Because llena blocks signals, refilling cbMesero never rewrites edMesero.
void TfmDatosCta::muestraCampos()
{
    if (!datos_)
        return;
    const DatosCuenta &d = *datos_;
    edMesa->setText(d.mesa);
    edMesa->setEnabled(d.mesaHabilitada);
    edPersonas->setText(d.personas);
    edCliente->setText(d.cliente);
    edCliente->setEnabled(d.clienteHabilitado);
    edNomCliente->setText(d.nomCliente);
    edNomCliente->setEnabled(d.nomClienteHabilitado());
    fbtnTarjeta->setVisible(d.tarjetaVisible());
    edMesero->setText(d.mesero);
    edMesero->setEnabled(d.meseroHabilitado);
    llena(cbMesero, d.meseros, d.meseroLista);
    cbMesero->setEnabled(d.meseroHabilitado);
    llena(cbArea, d.areas, d.area);
    cbArea->setEnabled(d.areaHabilitada);
    edObservaciones->setText(d.observaciones);
}

// The customer's name is read-only and is never read back; only the data's own methods change it.
void TfmDatosCta::leeCampos()
{
    if (!datos_)
        return;
    DatosCuenta &d = *datos_;
    d.mesa = edMesa->text();
    d.personas = edPersonas->text();
    d.cliente = edCliente->text();
    d.mesero = edMesero->text();
    d.meseroLista = claveDe(cbMesero);
    d.area = claveDe(cbArea);
    d.observaciones = edObservaciones->text();
}

// Only the Foco values move the focus; Listo, Aceptado or any other value leaves it where it is.
// The waiter box is also selected whole, so typing replaces the refused number.
void TfmDatosCta::enfoca(int resultado)
{
    switch (DatosCuenta::Resultado(resultado)) {
    case DatosCuenta::Resultado::FocoCliente:
        edCliente->setFocus();
        break;
    case DatosCuenta::Resultado::FocoPersonas:
        edPersonas->setFocus();
        break;
    case DatosCuenta::Resultado::FocoMesa:
        edMesa->setFocus();
        break;
    case DatosCuenta::Resultado::FocoObservaciones:
        edObservaciones->setFocus();
        break;
    case DatosCuenta::Resultado::FocoMesero:
        edMesero->setFocus();
        edMesero->selectAll();
        break;
    default:
        break;
    }
}

// The diners box gets the focus first with its text selected, so a new count replaces the old one.
void TfmDatosCta::alMostrarse()
{
    edPersonas->setFocus();
    edPersonas->selectAll();
}

void TfmDatosCta::fbtnAceptarClick()
{
    if (!datos_)
        return;
    leeCampos();
    DatosCuenta::Resultado r = DatosCuenta::Resultado::Listo;
    // r starts at Listo. If acepta does not return, the dialog stays open and enfoca leaves the
    // focus where it is.
    protege(preguntas_, [&] { r = datos_->acepta(); });
    if (r == DatosCuenta::Resultado::Aceptado) {
        aceptado_ = true;
        accept();
        return;
    }
    // A refused number goes back to what the data hold (the customer or
    // waiter shown); every box was read into them above.
    muestraCampos();
    enfoca(int(r));
}

void TfmDatosCta::fbtnCancelarClick()
{
    aceptado_ = false;
    reject(); // the caller runs "Cancelar" for every close without "Aceptar"
}

void TfmDatosCta::fbtnTarjetaClick()
{
    if (!datos_)
        return;
    leeCampos();
    DatosCuenta::Resultado r = DatosCuenta::Resultado::Listo;
    // The card path never closes the dialog; it only refreshes the boxes and may move the focus.
    protege(preguntas_, [&] { r = datos_->tarjeta(); });
    muestraCampos();
    enfoca(int(r));
}

void TfmDatosCta::cbMeseroChange(int indice)
{
    // indice is -1 when the list is cleared. When the user picks a waiter, the data updates its
    // waiter number and the box shows it.
    if (!datos_ || indice < 0)
        return;
    datos_->cambiaMeseroLista(cbMesero->itemData(indice).toInt());
    edMesero->setText(datos_->mesero);
}

void TfmDatosCta::edMeseroExit()
{
    if (!datos_ || !edMesero->isEnabled())
        return;
    leeCampos();
    // leeCampos runs first, so the data holds the typed text even when nothing changed. An
    // unmodified box skips escribeMesero, and setText in muestraCampos clears the modified flag
    // again.
    if (!edMesero->isModified())
        return;
    // The flag is cleared before the call, so a Return followed by a Tab out of the box runs
    // escribeMesero only once.
    edMesero->setModified(false);
    DatosCuenta::Resultado r = DatosCuenta::Resultado::Listo;
    protege(preguntas_, [&] { r = datos_->escribeMesero(); });
    muestraCampos();
    enfoca(int(r));
}

// Enter always takes the customer number; leaving the box takes it only when it was edited.
void TfmDatosCta::edClienteEnter()
{
    tomaCliente();
}

void TfmDatosCta::edClienteExit()
{
    if (edCliente->isModified())
        tomaCliente();
}

void TfmDatosCta::tomaCliente()
{
    if (!datos_ || !edCliente->isEnabled())
        return;
    leeCampos();
    // Cleared up front so the focus-out that follows an Enter does not run enterCliente a second
    // time.
    edCliente->setModified(false);
    DatosCuenta::Resultado r = DatosCuenta::Resultado::Listo;
    protege(preguntas_, [&] { r = datos_->enterCliente(); });
    muestraCampos();
    enfoca(int(r));
}

// Escape goes through fbtnCancelarClick, so aceptado_ is false. Return and Enter are swallowed so
// that QDialog's default handling cannot close the dialog.
void TfmDatosCta::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        fbtnCancelarClick();
        return;
    }
    // Enter in a field does not close the dialog.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return;
    TfmBase::keyPressEvent(e);
}

// Clicks on the fields of a touch terminal open the keyboards.
bool TfmDatosCta::eventFilter(QObject *obj, QEvent *e)
{
    // Leaving the waiter or the customer number for another field (Tab, a
    // click elsewhere) takes what was typed; a dialog that closes or a
    // message that comes up takes nothing.
    if (e->type() == QEvent::FocusOut && dejaCampo(static_cast<QFocusEvent *>(e)->reason())) {
        // No return here: the focus event still reaches TfmBase::eventFilter below.
        if (obj == edMesero)
            edMeseroExit();
        else if (obj == edCliente)
            edClienteExit();
    }
    // Mouse releases are handled only while the data are set; with no data they pass to TfmBase.
    if (e->type() == QEvent::MouseButtonRelease && datos_) {
        auto *w = qobject_cast<QWidget *>(obj);
        // A click on the read-only name is consumed (returns true). A disabled name box instead
        // lets the event pass on unhandled.
        if (obj == edNomCliente) {
            if (!w->isEnabled())
                return false;
            leeCampos();
            protege(preguntas_, [&] { datos_->clicNomCliente(); });
            muestraCampos();
            return true;
        }
        // The boxes are read even for an object that matches no branch below; manejado then skips
        // the redisplay.
        leeCampos();
        DatosCuenta::Resultado r = DatosCuenta::Resultado::Listo;
        bool manejado = true;
        protege(preguntas_, [&] {
            // clicMesa and clicObservaciones give no result, so r stays Listo and the focus is not
            // moved.
            if (obj == edCliente)
                r = datos_->clicCliente();
            else if (obj == edMesero)
                r = datos_->clicMesero();
            else if (obj == edMesa)
                datos_->clicMesa();
            else if (obj == edObservaciones)
                datos_->clicObservaciones();
            else
                manejado = false;
        });
        if (manejado) {
            muestraCampos();
            enfoca(int(r));
        }
        // false lets the line edit still receive the release itself.
        return false;
    }
    return TfmBase::eventFilter(obj, e);
}

// Derives straight from QDialog, not TfmBase. The code is echoed as a password, and the keypad
// request is hidden too; the keypad's answer accepts the dialog.
TfmTarjetaCte::TfmTarjetaCte(Tdm &dm, Preguntas &preguntas, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmTarjetaCte"));
    setWindowTitle(QStringLiteral("Tarjeta de cliente"));
    setModal(true);
    comun::enmarca(this);
    auto *raiz = new QVBoxLayout(this);
    auto *banner = new QLabel(QStringLiteral("Deslice tarjeta de cliente"), this);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(24);
    f.setBold(true);
    banner->setFont(f);
    raiz->addWidget(banner);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Código"), this));
    edCodigoTarj = new QLineEdit(this);
    edCodigoTarj->setObjectName(QStringLiteral("edCodigoTarj"));
    edCodigoTarj->setEchoMode(QLineEdit::Password);
    edCodigoTarj->setMinimumHeight(apariencia::kAltoToque);
    fila->addWidget(edCodigoTarj, 1);
    raiz->addLayout(fila);
    auto *aceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), this);
    raiz->addWidget(aceptar, 0, Qt::AlignRight);
    connect(aceptar, &TDsFancyButton::clicked, this, &QDialog::accept);
    auto *teclado = new TecladoEnCampos(dm, preguntas, this);
    TecladoEnCampos::Peticion codigo{QStringLiteral("Código de tarjeta..."), false};
    codigo.oculto = true;
    codigo.despues = [this] { accept(); };
    teclado->agrega(edCodigoTarj, codigo);
}

// The box is cleared before each read, so a code from an earlier read is never returned.
QString TfmTarjetaCte::lee()
{
    edCodigoTarj->clear();
    edCodigoTarj->setFocus();
    exec();
    return edCodigoTarj->text();
}

void TfmTarjetaCte::keyPressEvent(QKeyEvent *e)
{
    // Return or Enter closes the dialog with whatever code has been typed.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

} // namespace vendaro
