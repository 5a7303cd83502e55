#include "security/TfmAcceso.h"

#include "common/Marcos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace seguridad {

TfmAcceso::TfmAcceso(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TfmAcceso"));
    setWindowTitle(QStringLiteral("Ondo Seguridad"));
    setModal(true);
    comun::enmarca(this);

    auto *titulo = new QLabel(QStringLiteral("Seguridad del sistema"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);

    edUsuario_ = new QLineEdit(this);
    edUsuario_->setObjectName(QStringLiteral("edUsuario"));
    edUsuario_->setMaxLength(15);
    edUsuario_->setMinimumWidth(220);
    edContrasena_ = new QLineEdit(this);
    edContrasena_->setObjectName(QStringLiteral("edContrasena"));
    edContrasena_->setEchoMode(QLineEdit::Password);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Usuario"), edUsuario_);
    form->addRow(QStringLiteral("Contraseña"), edContrasena_);

    btEntrar_ = new QPushButton(QStringLiteral("Entrar"), this);
    btEntrar_->setObjectName(QStringLiteral("btEntrar"));
    btCerrar_ = new QPushButton(QStringLiteral("Cerrar"), this);
    btCerrar_->setObjectName(QStringLiteral("btCerrar"));
    // Enter is handled by the fields themselves.
    btEntrar_->setAutoDefault(false);
    btCerrar_->setAutoDefault(false);

    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btCerrar_);
    botones->addWidget(btEntrar_);

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(titulo);
    lay->addSpacing(8);
    lay->addLayout(form);
    lay->addLayout(botones);

    connect(edUsuario_, &QLineEdit::returnPressed, this, &TfmAcceso::edUsuarioReturnPressed);
    connect(edContrasena_, &QLineEdit::returnPressed, this, &TfmAcceso::btEntrarClick);
    connect(btEntrar_, &QPushButton::clicked, this, &TfmAcceso::btEntrarClick);
    connect(btCerrar_, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmAcceso::showEvent(QShowEvent *event)
{
    // The user name stays for another attempt; the password never does.
    edContrasena_->clear();
    if (edUsuario_->text().isEmpty())
        edUsuario_->setFocus();
    else
        edContrasena_->setFocus();
    QDialog::showEvent(event);
}

void TfmAcceso::edUsuarioReturnPressed()
{
    edContrasena_->setFocus();
}

void TfmAcceso::btEntrarClick()
{
    if (edUsuario_->text().trimmed().isEmpty()) {
        edUsuario_->setFocus();
        return;
    }
    accept();
}

} // namespace seguridad
