/*
 * Builds the user and password fields into the caller's grid and filters their events. With the
 * on-screen keyboard, a press on either field asks for its text through a dialog instead. Enter or
 * the change character moves from the user field to the password, and from the password it calls
 * the send callback. The change character is fetched through its callback on each key press, so it
 * follows whatever the owner last read.
 */
#include "pos/shell/app/CamposFirma.h"

#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/app/TfmBase.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vendaro {

CamposFirma::CamposFirma(Tdm &dm, PreguntasFrente &preguntas, QWidget *padre, QGridLayout *rejilla,
                         std::function<QChar()> caracterCambio, std::function<void()> enviar)
    : QObject(padre), dm_(dm), preguntas_(preguntas), caracterCambio_(std::move(caracterCambio)),
      enviar_(std::move(enviar))
{
    edUsuario = new QLineEdit(padre);
    edUsuario->setObjectName(QStringLiteral("edUsuario"));
    edContrasena = new QLineEdit(padre);
    edContrasena->setObjectName(QStringLiteral("edContrasena"));
    edContrasena->setEchoMode(QLineEdit::Password);
    // The password is not cut here: one longer than any password can be is
    // refused with a message on signing in.
    edUsuario->setMaxLength(40);
    // The filter on both editors lets eventFilter see their presses and keys before the editors
    // do.
    for (QLineEdit *ed : {edUsuario, edContrasena})
        ed->installEventFilter(this);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Usuario"), padre), 0, 0);
    rejilla->addWidget(edUsuario, 0, 1);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("Contraseña"), padre), 1, 0);
    rejilla->addWidget(edContrasena, 1, 1);
}

bool CamposFirma::eventFilter(QObject *obj, QEvent *e)
{
    auto *ed = qobject_cast<QLineEdit *>(obj);
    // Events of any other object pass through untouched.
    if (!ed || (ed != edUsuario && ed != edContrasena))
        return QObject::eventFilter(obj, e);

    if (e->type() == QEvent::MouseButtonPress && dm_.tecladoPantalla) {
        const bool esClave = ed == edContrasena;
        ed->setFocus();
        ed->setText(preguntas_.pideTexto(esClave, esClave ? QStringLiteral("Contraseña...")
                                                          : QStringLiteral("Usuario..."),
                                         true, true));
        // Returning true keeps the press from the editor; the dialog's answer has already replaced
        // the text.
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // With '.' as the change character, typing "." in either field acts as Enter and never
        // reaches the text.
        const bool cambio = !k->text().isEmpty() && k->text().at(0) == caracterCambio_();
        if (enter || cambio) {
            // Enter in the user field only moves the focus, so sending always starts from the
            // password field.
            if (ed == edUsuario)
                edContrasena->setFocus();
            else
                enviar_();
            return true; // the change character itself is swallowed
        }
    }
    return QObject::eventFilter(obj, e);
}

} // namespace vendaro
