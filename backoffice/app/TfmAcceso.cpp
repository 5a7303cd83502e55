/*
 * Builds the sign-in form and turns each result of Acceso::entrar into a focus move or one of the
 * two signals. All checking, messages and the update of the data module happen inside Acceso. The
 * owner listens for entrado and cancelado and decides what follows, since nothing here closes the
 * widget.
 */
#include "backoffice/app/TfmAcceso.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vendaroad {

TfmAcceso::TfmAcceso(Tdm &dm, QWidget *parent) : QWidget(parent), acceso_(dm)
{
    setObjectName(QStringLiteral("TfmAcceso"));
    setWindowTitle(QStringLiteral("Seguridad"));
    // The widget is deleted once it is closed, so its owner must not use the pointer after closing
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *titulo = new QLabel(QStringLiteral("Seguridad del sistema"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    titulo->setFont(f);
    edUsuario_ = new QLineEdit(this);
    edUsuario_->setObjectName(QStringLiteral("edUsuario"));
    edUsuario_->setMaxLength(15);
    edContrasena_ = new QLineEdit(this);
    edContrasena_->setObjectName(QStringLiteral("edContrasena"));
    edContrasena_->setEchoMode(QLineEdit::Password);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario"), edUsuario_);
    form->addRow(QStringLiteral("Contraseña"), edContrasena_);
    btEntrar_ = new QPushButton(QStringLiteral("&Entrar"), this);
    btEntrar_->setObjectName(QStringLiteral("btEntrar"));
    btCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    btCancelar_->setObjectName(QStringLiteral("btCancelar"));
    btEntrar_->setAutoDefault(false);
    btCancelar_->setAutoDefault(false);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btEntrar_);
    botones->addWidget(btCancelar_);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addLayout(form);
    lay->addLayout(botones);

    // Enter in the user field only moves the focus; signing in needs Enter in the password field
    // or the button.
    connect(edUsuario_, &QLineEdit::returnPressed, edContrasena_, qOverload<>(&QWidget::setFocus));
    connect(edContrasena_, &QLineEdit::returnPressed, this, &TfmAcceso::btEntrarClick);
    connect(btEntrar_, &QPushButton::clicked, this, &TfmAcceso::btEntrarClick);
    connect(btCancelar_, &QPushButton::clicked, this, &TfmAcceso::btCancelarClick);
}

// A plain QWidget, unlike a dialog, gives Escape no meaning of its own, so Escape is caught here
// and runs the same path as "Cancelar"; every other key goes to the base.
void TfmAcceso::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        btCancelarClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TfmAcceso::btEntrarClick()
{
    // Nada means Acceso has already shown its message, and the fields stay as typed. Fin (the
    // security database cannot be reached) emits cancelado, as "Cancelar" does, so the owner ends
    // the program.
    switch (acceso_.entrar(edUsuario_->text(), edContrasena_->text())) {
    case Acceso::Resultado::Nada:
        return;
    case Acceso::Resultado::FocoUsuario:
        edUsuario_->setFocus();
        return;
    case Acceso::Resultado::FocoContrasena:
        edContrasena_->setFocus();
        // The wrong password is selected so that typing replaces it.
        edContrasena_->selectAll();
        return;
    case Acceso::Resultado::Fin:
        emit cancelado();
        return;
    case Acceso::Resultado::Entrado:
        emit entrado();
        return;
    }
}

void TfmAcceso::btCancelarClick()
{
    emit cancelado();
}

} // namespace vendaroad
