/*
 * Builds the price dialog once and binds it to a Precios object only while ejecuta runs: ejecuta
 * stores the pointer, shows the dialog through GuardaTeclas and clears the pointer on return.
 * While the dialog is bound, muestraCampos copies the three options, the chosen index, the
 * percentage texts and their enabled flags from the logic into the widgets, and leeCampos copies
 * the choice and texts back. Each button handler reads the fields, runs one logic step inside
 * protege and then redraws. Every handler returns at once when no logic is bound.
 */
#include "pos/cashier/sales/TfmPrecios.h"

#include "pos/cashier/sales/Precios.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/GuardaTeclas.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

TfmPrecios::TfmPrecios(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmPrecios"));
    setWindowTitle(QStringLiteral("Precio de venta"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Precio de venta"), this));
    auto *grupo = new QGroupBox(QStringLiteral("Seleccione... "), this);
    auto *g = new QVBoxLayout(grupo);
    QFont mono(QStringLiteral("Monospace"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setPixelSize(18);
    // Each list's row takes a touch anywhere on it.
    rbPrecio1 = new OpcionTactil(grupo);
    rbPrecio2 = new OpcionTactil(grupo);
    rbPrecio3 = new OpcionTactil(grupo);
    int n = 1;
    for (QRadioButton *rb : {rbPrecio1, rbPrecio2, rbPrecio3}) {
        // Names the buttons rbPrecio1, rbPrecio2 and rbPrecio3 in list order; the index mapping in
        // muestraCampos and leeCampos depends on this order.
        rb->setObjectName(QStringLiteral("rbPrecio%1").arg(n++));
        rb->setFont(mono);
        rb->setMinimumHeight(apariencia::kAltoToque);
        g->addWidget(rb);
    }
    raiz->addWidget(grupo);
    auto *rejilla = new QGridLayout;
    sbtnDescto = apariencia::boton(QStringLiteral("Descuento"), QStringLiteral("sbtnDescto"), this, 120, 44);
    sbtnCargo = apariencia::boton(QStringLiteral("Cargo"), QStringLiteral("sbtnCargo"), this, 120, 44);
    edDescto = new QLineEdit(this);
    edDescto->setObjectName(QStringLiteral("edDescto"));
    edCargo = new QLineEdit(this);
    edCargo->setObjectName(QStringLiteral("edCargo"));
    for (QLineEdit *e : {edDescto, edCargo}) {
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(90);
    }
    rejilla->addWidget(sbtnDescto, 0, 0);
    rejilla->addWidget(edDescto, 0, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    rejilla->addWidget(sbtnCargo, 1, 0);
    rejilla->addWidget(edCargo, 1, 1);
    rejilla->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    raiz->addLayout(rejilla);
    btAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("btAceptar"), this);
    raiz->addWidget(btAceptar, 0, Qt::AlignRight);
    // A touch terminal types the percentages on the keypad.
    auto *teclado = new TecladoEnCampos(dm, preguntas, this);
    teclado->agrega(edDescto, {QStringLiteral("Descuento (%)..."), true});
    teclado->agrega(edCargo, {QStringLiteral("Cargo (%)..."), true});
    connect(sbtnDescto, &TDsFancyButton::clicked, this, &TfmPrecios::sbtnDesctoClick);
    connect(sbtnCargo, &TDsFancyButton::clicked, this, &TfmPrecios::sbtnCargoClick);
    connect(btAceptar, &TDsFancyButton::clicked, this, &TfmPrecios::btAceptarClick);
}

bool TfmPrecios::ejecuta(Precios &logica)
{
    // The pointer is set before the dialog is shown so that alMostrarse finds the logic and fills
    // the fields.
    logica_ = &logica;
    // It opens on the Enter of a code, often while the next code is being
    // typed or scanned: those keys go back to the code box once it closes.
    GuardaTeclas::ejecuta(*this, parentWidget());
    // Cleared on return so that any later signal hits the null guards; the result needs both an
    // accepted dialog and logica.aceptado, so Esc or a rejected close gives false.
    logica_ = nullptr;
    return result() == QDialog::Accepted && logica.aceptado;
}

void TfmPrecios::alMostrarse()
{
    if (!logica_)
        return;
    muestraCampos();
    rbPrecio1->setFocus();
}

void TfmPrecios::muestraCampos()
{
    if (!logica_)
        return;
    // The blockers hold back the boxes' textChanged signals while they are refilled; they are
    // released when the function returns.
    const QSignalBlocker b1(edDescto), b2(edCargo);
    rbPrecio1->setText(logica_->opcion[0]);
    rbPrecio2->setText(logica_->opcion[1]);
    rbPrecio3->setText(logica_->opcion[2]);
    (logica_->elegida == 1 ? rbPrecio2 : logica_->elegida == 2 ? rbPrecio3 : rbPrecio1)->setChecked(true);
    edDescto->setText(logica_->textoDescuento);
    edCargo->setText(logica_->textoCargo);
    edDescto->setEnabled(logica_->descuentoHabilitado);
    edCargo->setEnabled(logica_->cargoHabilitado);
}

void TfmPrecios::leeCampos()
{
    if (!logica_)
        return;
    // The inverse of the mapping in muestraCampos: the second button gives 1, the third 2, and the
    // first, or none checked, gives 0.
    logica_->elegida = rbPrecio2->isChecked() ? 1 : rbPrecio3->isChecked() ? 2 : 0;
    logica_->textoDescuento = edDescto->text();
    logica_->textoCargo = edCargo->text();
}

void TfmPrecios::sbtnDesctoClick()
{
    if (!logica_)
        return;
    // The logic step works on what is on screen, so the fields are read into the logic before
    // descuento runs.
    leeCampos();
    protege(preguntas_, [&] { logica_->descuento(); });
    muestraCampos();
    // Focus moves to the discount box only if the logic left it enabled; a disabled box cannot
    // take focus.
    if (edDescto->isEnabled())
        edDescto->setFocus();
}

void TfmPrecios::sbtnCargoClick()
{
    if (!logica_)
        return;
    leeCampos();
    protege(preguntas_, [&] { logica_->cargo(); });
    muestraCampos();
    if (edCargo->isEnabled())
        edCargo->setFocus();
}

// Reads the fields, then lets aceptar decide; the dialog closes only on true and otherwise stays
// open with its fields unchanged.
void TfmPrecios::btAceptarClick()
{
    if (!logica_)
        return;
    leeCampos();
    bool ok = false;
    protege(preguntas_, [&] { ok = logica_->aceptar(); });
    if (ok)
        accept();
}

void TfmPrecios::keyPressEvent(QKeyEvent *e)
{
    // Enter runs the same handler as "Aceptar", so it passes the same check in aceptar before
    // closing.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        btAceptarClick();
        return;
    }
    TfmBase::keyPressEvent(e);
}

} // namespace vendaro
