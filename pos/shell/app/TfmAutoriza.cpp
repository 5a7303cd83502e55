/*
 * Builds a fixed-size modal dialog with a header, a user and password pair made by CamposFirma
 * inside a grid, and an Autorizar button, and leaves the checking to the Autorizacion object
 * autorizacion_. Each fresh showing clears both fields, puts the cursor in the user field and lets
 * autorizacion_ prepare itself inside protege. Both the button and CamposFirma's submit callback
 * reach fbtnAutorizarClick, which hands the typed text to autorizar and then accepts the dialog.
 */
#include "pos/shell/app/TfmAutoriza.h"

#include "pos/shell/app/CamposFirma.h"

#include "common/Marcos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace vendaro {

TfmAutoriza::TfmAutoriza(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), dm_(dm), preguntas_(preguntas), autorizacion_(dm, preguntas)
{
    setObjectName(QStringLiteral("TfmAutoriza"));
    setWindowTitle(QStringLiteral("Autorización requerida"));
    setFixedSize(560, 330);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 24);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Autorización requerida"), this));

    auto *rejilla = new QGridLayout;
    rejilla->setContentsMargins(32, 24, 32, 12);
    rejilla->setVerticalSpacing(16);
    rejilla->setHorizontalSpacing(16);
    // CamposFirma gets two callbacks: the first asks autorizacion_ for caracterCambio each time it
    // is needed, and the second runs the same path as the Autorizar button.
    firma_ = new CamposFirma(dm_, preguntas_, this, rejilla, [this] { return autorizacion_.caracterCambio(); },
                             [this] { fbtnAutorizarClick(); });
    // These point at the fields CamposFirma created, so alMostrarse and the click read and clear
    // them directly.
    edUsuario = firma_->edUsuario;
    edContrasena = firma_->edContrasena;
    raiz->addLayout(rejilla);
    raiz->addStretch();

    auto *botones = new QHBoxLayout;
    fbtnAutorizar = apariencia::boton(QStringLiteral("Autorizar"), QStringLiteral("fbtnAutorizar"), this);
    botones->addStretch();
    botones->addWidget(fbtnAutorizar);
    botones->addSpacing(32);
    raiz->addLayout(botones);
    // Its only way out without an answer, on a terminal with no window
    // manager to draw a close box.
    comun::ponCierre(this);

    connect(fbtnAutorizar, &TDsFancyButton::clicked, this, &TfmAutoriza::fbtnAutorizarClick);
}

void TfmAutoriza::alMostrarse()
{
    edUsuario->clear();
    edContrasena->clear();
    edUsuario->setFocus();
    protege(preguntas_, [&] { autorizacion_.alMostrar(); });
}

void TfmAutoriza::fbtnAutorizarClick()
{
    protege(preguntas_, [&] { autorizacion_.autorizar(edUsuario->text(), edContrasena->text()); });
    // accept() runs once the protege call has returned, so the dialog closes after the attempt and
    // its caller goes on from exec().
    accept();
}

} // namespace vendaro
