/*
 * Builds the "Imprimir cuenta" dialog over an ImprimeCta logic object and passes the user's
 * actions to it. The constructor lays out the discount and charge rows, the two ticket options and
 * the buttons, then adds the customer area built by creaAreaCliente and hides it when
 * logica.domicilio is null. Each handler follows the same path: leeCampos copies the widgets into
 * the logic, the logic call runs through protege with preguntas_, and tras either accepts the
 * dialog on Resultado::Cerrar or redraws it with muestraCampos. The flag terminado_ is set by tras
 * and read by alCerrarse, so cancela is skipped once the dialog has been closed by a result.
 */
#include "pos/checks/TfmImprimeCta.h"

#include "pos/checks/ImprimeCuenta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// The "%" and "$" links: large signs on a face as big as a finger needs,
// drawn, so that the finger sees all it may touch and not the sign alone.
QPushButton *enlace(const QString &texto, const QString &nombre, QWidget *parent)
{
    // Each link is a plain QPushButton whose clicked signal the constructor wires to one of the
    // four link handlers.
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setCursor(Qt::PointingHandCursor);
    // NoFocus keeps the keyboard focus where it was when a link is touched.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(64, 44);
    b->setFont(apariencia::arial(24, true));
    apariencia::caraDeEnlace(b);
    return b;
}

// The amount boxes only display logica_.edDescto and logica_.edCargos. They are read-only and take
// no focus, because their values change only through the "%" and "$" links.
QLineEdit *importe(const QString &nombre, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TfmImprimeCta::TfmImprimeCta(ImprimeCta &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), logica_(logica), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmImprimeCta"));
    setWindowTitle(QStringLiteral("Imprimir cuenta"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Imprimir cuenta"), this));
    lbMesa = new QLabel(this);
    lbMesa->setObjectName(QStringLiteral("lbMesa"));
    raiz->addWidget(lbMesa);
    auto *cuerpo = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda);
    raiz->addLayout(cuerpo, 1);

    auto *rejilla = new QGridLayout;
    // Each row has its own percentage and amount link. Every link calls a different handler, but
    // all four reach porcentaje or importe with the same flag: true for discount, false for
    // charge.
    lbPorcentDescto = enlace(QStringLiteral("%"), QStringLiteral("lbPorcentDescto"), this);
    lbImporteDescto = enlace(QStringLiteral("$"), QStringLiteral("lbImporteDescto"), this);
    lbPorcentCargo = enlace(QStringLiteral("%"), QStringLiteral("lbPorcentCargo"), this);
    lbImporteCargo = enlace(QStringLiteral("$"), QStringLiteral("lbImporteCargo"), this);
    edDescto = importe(QStringLiteral("edDescto"), this);
    edCargos = importe(QStringLiteral("edCargos"), this);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("<u>D</u>escuento"), this), 0, 0);
    // The underlined letters are the Alt keys of the two percentages.
    rejilla->addWidget(lbPorcentDescto, 0, 1);
    rejilla->addWidget(lbImporteDescto, 0, 2);
    rejilla->addWidget(edDescto, 0, 3);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("<u>C</u>argo"), this), 1, 0);
    rejilla->addWidget(lbPorcentCargo, 1, 1);
    rejilla->addWidget(lbImporteCargo, 1, 2);
    rejilla->addWidget(edCargos, 1, 3);
    izquierda->addLayout(rejilla);

    gbOpciones = new QGroupBox(QStringLiteral("Otras opciones de impresión "), this);
    gbOpciones->setObjectName(QStringLiteral("gbOpciones"));
    auto *opciones = new QVBoxLayout(gbOpciones);
    chkImptos = new CasillaTactil(QStringLiteral("Desglosar impuestos"), gbOpciones);
    chkImptos->setObjectName(QStringLiteral("chkImptos"));
    chkPropina = new CasillaTactil(QStringLiteral("Imprimir propina"), gbOpciones);
    chkPropina->setObjectName(QStringLiteral("chkPropina"));
    // As high as a finger needs, with a box to match; the whole row takes
    // the touch.
    for (QCheckBox *c : {chkImptos, chkPropina}) {
        c->setMinimumHeight(44);
        c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 26px; height: 26px; }"));
    }
    opciones->addWidget(chkImptos);
    opciones->addWidget(chkPropina);
    izquierda->addWidget(gbOpciones);
    izquierda->addStretch();

    auto *botones = new QHBoxLayout;
    // "Imprimir" on maroon; "Capturar" on blue when a take-away sale starts.
    fbtnImprime = apariencia::boton(logica.paraLlevar() ? QStringLiteral("Capturar") : QStringLiteral("Imprimir"),
                                    QStringLiteral("fbtnImprime"), this);
    fbtnImprime->fancyEffects()->setFaceColor(logica.paraLlevar() ? QColor(83, 115, 198) : QColor(128, 0, 0));
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    botones->addStretch();
    botones->addWidget(fbtnImprime);
    botones->addWidget(fbtnCancelar);
    izquierda->addLayout(botones);
    // The customer area, at the right when the branch delivers.
    cuerpo->addWidget(creaAreaCliente(), 1);
    // creaAreaCliente has already assigned plCliente, so it must run before this line.
    // muestraCliente later repeats the same visibility test.
    plCliente->setVisible(logica.domicilio != nullptr);
    TecladoEnCampos::vigilaCaracteres(this, preguntas_);

    connect(lbPorcentDescto, &QPushButton::clicked, this, &TfmImprimeCta::lbPorcentDesctoClick);
    connect(lbPorcentCargo, &QPushButton::clicked, this, &TfmImprimeCta::lbPorcentCargoClick);
    connect(lbImporteDescto, &QPushButton::clicked, this, &TfmImprimeCta::lbImporteDesctoClick);
    connect(lbImporteCargo, &QPushButton::clicked, this, &TfmImprimeCta::lbImporteCargoClick);
    connect(fbtnImprime, &TDsFancyButton::clicked, this, &TfmImprimeCta::fbtnImprimeClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmImprimeCta::fbtnCancelarClick);
}

void TfmImprimeCta::muestraCampos()
{
    // The blockers live to the end of the method, so setting the checks from the logic emits no
    // toggled signals.
    const QSignalBlocker b1(chkImptos), b2(chkPropina);
    lbMesa->setText(logica_.lbMesa);
    edDescto->setText(logica_.edDescto);
    edCargos->setText(logica_.edCargos);
    chkImptos->setChecked(logica_.chkImptos);
    chkPropina->setChecked(logica_.chkPropina);
    // Both options are enabled or disabled together by a single flag of the logic.
    chkImptos->setEnabled(logica_.opcionesHabilitadas);
    chkPropina->setEnabled(logica_.opcionesHabilitadas);
    // When importesVisibles is false, only the "$" links are hidden; the "%" links always stay.
    lbImporteDescto->setVisible(logica_.importesVisibles);
    lbImporteCargo->setVisible(logica_.importesVisibles);
    muestraCliente();
}

// Runs before each logic call so the logic sees what is on screen. The two checks are always
// copied. The look-up and name-search texts are copied only when there is a customer area. The
// form fields are copied only while the form page is current, so an unused form never overwrites
// the logic's ficha.
void TfmImprimeCta::leeCampos()
{
    logica_.chkImptos = chkImptos->isChecked();
    logica_.chkPropina = chkPropina->isChecked();
    if (!logica_.domicilio)
        return;
    ClienteDomicilio &c = *logica_.domicilio;
    c.edRFC = edRFC->text();
    c.edNombreBuscar = edNombreBuscar->text();
    if (c.pagina != ClienteDomicilio::Pagina::Ficha)
        return;
    FichaCliente &f = c.ficha;
    f.datos.nombre = edNombre->text();
    f.datos.a_paterno = edPaterno->text();
    f.datos.a_materno = edMaterno->text();
    f.datos.calle_num = edCalle->text();
    f.datos.colonia = edColonia->text();
    f.datos.estado = cbEstado->currentText();
    f.datos.ciudad = cbCiudad->currentText();
    f.cp = edCP->text();
    f.telefono = edTelefono->text();
    f.fax = edFax->text();
    f.sexo = cbSexo->currentText();
    f.observaciones = edObservaciones->text();
}

void TfmImprimeCta::alMostrarse()
{
    muestraCampos();
}

void TfmImprimeCta::alCerrarse()
{
    // The guard keeps cancela from running again after tras has already closed the dialog on a
    // result.
    if (terminado_)
        return;
    terminado_ = true;
    protege(preguntas_, [&] { logica_.cancela(); });
}

void TfmImprimeCta::tras(int resultado)
{
    // r is whatever the logic returned, converted to int. Only Cerrar ends the dialog; every other
    // value redraws it.
    if (resultado == int(ImprimeCta::Resultado::Cerrar)) {
        terminado_ = true;
        accept();
        return;
    }
    // A change of percentage shows the header again; the options typed so
    // far stay.
    const bool imptos = chkImptos->isChecked(), propina = chkPropina->isChecked();
    muestraCampos();
    // These blockers keep the restore silent, just as muestraCampos does.
    const QSignalBlocker b1(chkImptos), b2(chkPropina);
    chkImptos->setChecked(imptos);
    chkPropina->setChecked(propina);
}

void TfmImprimeCta::lbPorcentDesctoClick()
{
    leeCampos();
    // r stays 0 if the lambda never assigns it, and tras then treats 0 like any other result.
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.porcentaje(true)); });
    tras(r);
}

void TfmImprimeCta::lbPorcentCargoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.porcentaje(false)); });
    tras(r);
}

void TfmImprimeCta::lbImporteDesctoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.importe(true)); });
    tras(r);
}

void TfmImprimeCta::lbImporteCargoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.importe(false)); });
    tras(r);
}

// Runs the same steps as the links, with confirma as the logic call.
void TfmImprimeCta::fbtnImprimeClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.confirma()); });
    tras(r);
}

void TfmImprimeCta::fbtnCancelarClick()
{
    // r starts as Cerrar, so the dialog closes unless cancela's return is assigned and says
    // otherwise. No leeCampos runs here: nothing typed is handed to the logic on cancel.
    int r = int(ImprimeCta::Resultado::Cerrar);
    protege(preguntas_, [&] { r = int(logica_.cancela()); });
    tras(r);
}

void TfmImprimeCta::keyPressEvent(QKeyEvent *e)
{
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_F7:
    case Qt::Key_F10:
        fbtnImprimeClick();
        return;
    case Qt::Key_Escape:
        fbtnCancelarClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // Enter in a field never closes the dialog
    // A plain C or D without Alt falls through to TfmBase, so the letters still type into a
    // focused box.
    case Qt::Key_C:
        if (alt) {
            lbPorcentCargoClick();
            return;
        }
        break;
    case Qt::Key_D:
        if (alt) {
            lbPorcentDesctoClick();
            return;
        }
        break;
    default:
        break;
    }
    // Every key not handled above, including C and D without Alt, goes to the base class.
    TfmBase::keyPressEvent(e);
}

// A keyboard's answer replaces the box's text when the box can hold it
// whole; otherwise a message names the box and says why, and the box keeps
// what it had.
void TfmImprimeCta::tomaRespuesta(QLineEdit *caja, const QString &respuesta, bool mayusculas)
{
    QString motivo;
    // mayusculas is true for the name and address boxes and false for phone and fax. The box's
    // on-screen label is passed so the refusal message can name it.
    const std::optional<QString> t =
        TecladoEnCampos::textoPara(caja, respuesta, mayusculas, TecladoEnCampos::etiquetaEnPantalla(caja), &motivo);
    if (t)
        caja->setText(*t);
    else
        preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
}

// Touch terminals fill the customer's fields through the keyboards; the
// answer replaces the field.
bool TfmImprimeCta::eventFilter(QObject *obj, QEvent *e)
{
    // With no customer area, or with conTeclado() false, no event here is intercepted.
    if (!logica_.domicilio || !logica_.domicilio->conTeclado())
        return TfmBase::eventFilter(obj, e);
    // The keyboard opens on the button's release over the box.
    if (e->type() == QEvent::MouseButtonRelease) {
        if (obj == edRFC) {
            cliente([&] { logica_.domicilio->clicRFC(); });
            // Returning false lets the release still reach the box after the logic has handled it.
            return false;
        }
        if (obj == edNombreBuscar) {
            cliente([&] { logica_.domicilio->clicNombreBuscar(); });
            return false;
        }
        // Pairs each free-text box with the prompt shown on its keyboard.
        struct Campo {
            QLineEdit *caja;
            const char *texto;
        };
        const Campo campos[] = {{edNombre, "Nombre..."},          {edPaterno, "Apellido paterno..."},
                                {edMaterno, "Apellido materno..."}, {edCalle, "Calle y número..."},
                                {edColonia, "Colonia..."},        {edObservaciones, "Observaciones..."}};
        for (const Campo &c : campos) {
            if (obj != c.caja)
                continue;
            const QString t = preguntas_.pideTexto(false, QString::fromUtf8(c.texto), true, false);
            // An empty answer leaves the box as it was.
            if (!t.isEmpty())
                tomaRespuesta(c.caja, t, true);
            return false;
        }
        // Phone and fax take digits: the keypad.
        if (obj == edTelefono || obj == edFax) {
            // The fourth argument, true here and false for the text boxes above, is what gives
            // phone and fax the keypad.
            const QString t = preguntas_.pideTexto(
                false, obj == edTelefono ? QStringLiteral("Teléfono...") : QStringLiteral("Fax..."), true, true).trimmed();
            if (!t.isEmpty())
                tomaRespuesta(static_cast<QLineEdit *>(obj), t, false);
            return false;
        }
        // The postal code skips tomaRespuesta. An empty answer or "0" becomes "00000", and a
        // longer answer is cut to five characters, e.g. "123456" becomes "12345". A short one such
        // as "3" is kept as typed.
        if (obj == edCP) {
            QString t = preguntas_.pideTexto(false, QStringLiteral("Código postal..."), true, true).trimmed();
            if (t.isEmpty() || t == QStringLiteral("0"))
                t = QStringLiteral("00000");
            edCP->setText(t.left(5));
            return false;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        // The filter is installed on each combo's line edit, so obj is matched against lineEdit()
        // to find which combo was double-clicked.
        QComboBox *combo = obj == cbCiudad->lineEdit() ? cbCiudad : obj == cbEstado->lineEdit() ? cbEstado : nullptr;
        if (combo) {
            const QString t = preguntas_.pideTexto(
                false, combo == cbCiudad ? QStringLiteral("Ciudad...") : QStringLiteral("Estado..."), true, false);
            // The answer is upper-cased and cut to the 50 characters that lista allows.
            if (!t.isEmpty())
                combo->setEditText(t.toUpper().left(50));
            // Returning true consumes the double-click, so the line edit never acts on it after
            // the keyboard closes.
            return true;
        }
    }
    return TfmBase::eventFilter(obj, e);
}

} // namespace vendaro
