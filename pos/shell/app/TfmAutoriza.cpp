#include "TfmAutoriza.h"

#include "DsFancyButton.h"
#include "Errores.h"
#include "PreguntasFrente.h"
#include "Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QVBoxLayout>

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
    edUsuario = new QLineEdit(this);
    edUsuario->setObjectName(QStringLiteral("edUsuario"));
    edContrasena = new QLineEdit(this);
    edContrasena->setObjectName(QStringLiteral("edContrasena"));
    edContrasena->setEchoMode(QLineEdit::Password);
    for (QLineEdit *ed : {edUsuario, edContrasena}) {
        ed->setMaxLength(40);
        ed->installEventFilter(this);
    }
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Usuario"), this), 0, 0);
    rejilla->addWidget(edUsuario, 0, 1);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Contraseña"), this), 1, 0);
    rejilla->addWidget(edContrasena, 1, 1);
    raiz->addLayout(rejilla);
    raiz->addStretch();

    auto *botones = new QHBoxLayout;
    fbtnAutorizar = apariencia::boton(QStringLiteral("Autorizar"), QStringLiteral("fbtnAutorizar"), this);
    botones->addStretch();
    botones->addWidget(fbtnAutorizar);
    botones->addSpacing(32);
    raiz->addLayout(botones);

    connect(fbtnAutorizar, &TDsFancyButton::clicked, this, &TfmAutoriza::fbtnAutorizarClick);
}

void TfmAutoriza::showEvent(QShowEvent *e)
{
    TfmBase::showEvent(e);
    if (e->spontaneous())
        return;
    edUsuario->clear();
    edContrasena->clear();
    edUsuario->setFocus();
    protege(preguntas_, [&] { autorizacion_.alMostrar(); });
}

void TfmAutoriza::fbtnAutorizarClick()
{
    protege(preguntas_, [&] { autorizacion_.autorizar(edUsuario->text(), edContrasena->text()); });
    accept();
}

bool TfmAutoriza::eventFilter(QObject *obj, QEvent *e)
{
    auto *ed = qobject_cast<QLineEdit *>(obj);
    if (!ed || (ed != edUsuario && ed != edContrasena))
        return TfmBase::eventFilter(obj, e);

    if (e->type() == QEvent::MouseButtonPress && dm_.tecladoPantalla) {
        const bool esClave = ed == edContrasena;
        ed->setFocus();
        ed->setText(preguntas_.pideTexto(esClave, esClave ? QStringLiteral("Contraseña...") : QStringLiteral("Usuario..."),
                                         true, true));
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool cambio = !k->text().isEmpty() && k->text().at(0) == autorizacion_.caracterCambio();
        if (enter || cambio) {
            if (ed == edUsuario)
                edContrasena->setFocus();
            else
                fbtnAutorizarClick();
            return true;
        }
    }
    return TfmBase::eventFilter(obj, e);
}
