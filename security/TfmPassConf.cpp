/*
 * Builds a small modal dialog that asks for the new password a second time in a masked field and
 * accepts on Aceptar or on Enter. Each show starts with an empty field, so a confirmation typed
 * earlier never carries over to the next one.
 */
#include "security/TfmPassConf.h"

#include "common/Marcos.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seguridad {

TfmPassConf::TfmPassConf(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmPassConf"));
    setWindowTitle(QStringLiteral("Contraseña"));
    setModal(true);
    comun::enmarca(this);

    auto *lb = new QLabel(QStringLiteral("Confirmar contraseña:"), this);
    edPassConf_ = new QLineEdit(this);
    edPassConf_->setObjectName(QStringLiteral("edPassConf"));
    edPassConf_->setEchoMode(QLineEdit::Password);
    edPassConf_->setStyleSheet(QStringLiteral("lineedit-password-character: 42;")); // shown as '*'
    edPassConf_->setMinimumWidth(220);
    lb->setBuddy(edPassConf_);
    btAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    btAceptar_->setObjectName(QStringLiteral("btAceptar"));
    btAceptar_->setToolTip(QStringLiteral("Aceptar"));
    // As the default button, Aceptar is pressed by Enter in the field. No other accept path
    // exists, and closing the window rejects.
    btAceptar_->setDefault(true);

    auto *fila = new QHBoxLayout;
    fila->addStretch();
    fila->addWidget(btAceptar_);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(lb);
    lay->addWidget(edPassConf_);
    lay->addLayout(fila);

    // Enter in the box presses the default button.
    connect(btAceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

void TfmPassConf::showEvent(QShowEvent *event)
{
    // Clearing the field here rather than after a use covers every way the dialog was left the
    // last time.
    edPassConf_->clear();
    edPassConf_->setFocus();
    QDialog::showEvent(event);
}

} // namespace seguridad
