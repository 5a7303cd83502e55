/*
 * Builds the modal sign-in dialog: a user name field limited to 15 characters, a masked password
 * field, and the Entrar and Cerrar buttons. Enter in the user field moves on to the password.
 * Enter in the password field, or Entrar, accepts the dialog once a user name is present, and
 * Cerrar rejects it. hazTactil turns the dialog into a touch form with larger type and targets. It
 * also installs an event filter that replaces a tap on either field with a call to the on-screen
 * keyboard callback.
 */
#include "security/TfmAcceso.h"

#include "common/Marcos.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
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

    // The user name's Enter only moves focus. The password's Enter goes through the same check as
    // the Entrar button.
    connect(edUsuario_, &QLineEdit::returnPressed, this, &TfmAcceso::edUsuarioReturnPressed);
    connect(edContrasena_, &QLineEdit::returnPressed, this, &TfmAcceso::btEntrarClick);
    connect(btEntrar_, &QPushButton::clicked, this, &TfmAcceso::btEntrarClick);
    connect(btCerrar_, &QPushButton::clicked, this, &QDialog::reject);
}

// Call this before the dialog is shown. The event filter stays inert until teclado_ holds a
// callback, so without this call the dialog behaves as a plain desktop form.
void TfmAcceso::hazTactil(Teclado teclado)
{
    teclado_ = std::move(teclado);
    QFont f = font();
    f.setPixelSize(20);
    // 20-pixel type and a 44-pixel minimum height give the fields and buttons a size that suits a
    // finger.
    for (QWidget *w : std::initializer_list<QWidget *>{edUsuario_, edContrasena_, btEntrar_, btCerrar_}) {
        w->setFont(f);
        w->setMinimumHeight(44);
    }
    for (QPushButton *b : {btEntrar_, btCerrar_})
        b->setMinimumWidth(120);
    for (QLineEdit *e : {edUsuario_, edContrasena_})
        e->installEventFilter(this);
    // The fields' captions in the same type.
    for (QFormLayout *form : findChildren<QFormLayout *>())
        for (QLineEdit *e : {edUsuario_, edContrasena_})
            if (QWidget *titulo = form->labelForField(e))
                titulo->setFont(f);
}

// Only left presses and double clicks on the two fields are taken over, and only in touch mode.
// Every other event goes to the base filter.
bool TfmAcceso::eventFilter(QObject *obj, QEvent *e)
{
    auto *caja = qobject_cast<QLineEdit *>(obj);
    if (teclado_ && caja && (caja == edUsuario_ || caja == edContrasena_) &&
        (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)) {
        // A right press keeps its normal behaviour, such as the context menu.
        if (static_cast<QMouseEvent *>(e)->button() != Qt::LeftButton)
            return QDialog::eventFilter(obj, e);
        caja->setFocus(Qt::MouseFocusReason);
        const bool clave = caja == edContrasena_;
        // The password field asks the keyboard for a masked entry.
        const QString texto = teclado_(clave, clave ? QStringLiteral("Contraseña...") : QStringLiteral("Usuario..."));
        if (!texto.isEmpty()) {
            // The answer is cut to the field's length, so a 20-character name is stored as its
            // first 15.
            caja->setText(texto.left(caja->maxLength()));
            // On to the password, or in with it.
            if (clave)
                btEntrarClick();
            else
                edContrasena_->setFocus();
        }
        // The tap is consumed even when the answer is empty. Its cursor placement therefore never
        // reaches the field.
        return true;
    }
    return QDialog::eventFilter(obj, e);
}

// Runs on every show, including a second attempt after a failed sign-in.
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
    // A name of blanks counts as empty. The password is not checked here and may be empty.
    if (edUsuario_->text().trimmed().isEmpty()) {
        edUsuario_->setFocus();
        return;
    }
    accept();
}

} // namespace seguridad
