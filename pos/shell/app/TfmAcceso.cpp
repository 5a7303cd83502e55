/*
 * Builds the sign-in screen: a header with the version, the company name, the user and password
 * fields from CamposFirma, Cerrar and Entrar buttons, and a logo. alMostrarse runs
 * acceso_.alMostrar under protege, fills the name and logo from the first logo record and focuses
 * the user field. Entrar hands both texts to acceso_.entrar and moves focus as its result says,
 * and Cerrar closes the program. The decoded picture is kept in logo_ and scaled again on each
 * resize, so the label always shows it at its current size.
 */
#include "pos/shell/app/TfmAcceso.h"

#include "pos/shell/app/CamposFirma.h"

#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace vendaro {

TfmAcceso::TfmAcceso(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), dm_(dm), preguntas_(preguntas), marco_(marco), acceso_(dm, preguntas, marco)
{
    setObjectName(QStringLiteral("TfmAcceso"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // encabezado sets lbVersion through the pointer, and fijaVersion writes to it later.
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Seguridad del sistema"), this, &lbVersion));

    auto *cuerpo = new QHBoxLayout;
    // Sized for the smallest touch screens (800 × 600, with the left menu):
    // the fields and the logo give way before anything leaves the screen.
    cuerpo->setContentsMargins(32, 24, 32, 24);
    cuerpo->setSpacing(32);
    raiz->addLayout(cuerpo, 1);

    auto *izquierda = new QVBoxLayout;
    izquierda->setSpacing(18);
    lbNombre = new QLabel(this);
    lbNombre->setObjectName(QStringLiteral("lbNombre"));
    QFont fn(QStringLiteral("Arial"));
    fn.setPixelSize(30);
    fn.setBold(true);
    lbNombre->setFont(fn);
    lbNombre->setStyleSheet(QStringLiteral("color: #003366;"));
    lbNombre->setWordWrap(true);
    izquierda->addWidget(lbNombre);
    izquierda->addSpacing(24);

    auto *campos = new QGridLayout;
    campos->setHorizontalSpacing(18);
    campos->setVerticalSpacing(18);
    // CamposFirma builds the two fields in the grid and receives two callbacks: one that returns
    // acceso_.caracterCambio(), and one that runs the same sign-in as the Entrar button.
    firma_ = new CamposFirma(dm_, preguntas_, this, campos, [this] { return acceso_.caracterCambio(); },
                             [this] { fbtnEntrarClick(); });
    edUsuario = firma_->edUsuario;
    edContrasena = firma_->edContrasena;
    for (QLineEdit *ed : {edUsuario, edContrasena})
        ed->setMinimumWidth(220);
    izquierda->addLayout(campos);
    izquierda->addSpacing(24);

    auto *botones = new QHBoxLayout;
    fbtnCerrar = apariencia::boton(QStringLiteral("Cerrar"), QStringLiteral("fbtnCerrar"), this);
    fbtnEntrar = apariencia::boton(QStringLiteral("Entrar"), QStringLiteral("fbtnEntrar"), this);
    botones->addWidget(fbtnCerrar);
    botones->addStretch();
    botones->addWidget(fbtnEntrar);
    izquierda->addLayout(botones);
    izquierda->addStretch();
    cuerpo->addLayout(izquierda, 1);

    imgLogo = new QLabel(this);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setMinimumSize(120, 120);
    // The Ignored policy stops the picture's own size from pushing the layout. The label takes
    // whatever room it gets, and with stretch 1 on both sides it shares the width evenly with the
    // fields.
    imgLogo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    cuerpo->addWidget(imgLogo, 1);

    connect(fbtnEntrar, &TDsFancyButton::clicked, this, &TfmAcceso::fbtnEntrarClick);
    connect(fbtnCerrar, &TDsFancyButton::clicked, this, &TfmAcceso::fbtnCerrarClick);
}

void TfmAcceso::fijaVersion(const QString &texto)
{
    lbVersion->setText(texto);
}

void TfmAcceso::ocultaCerrar()
{
    fbtnCerrar->hide();
}

void TfmAcceso::muestraLogo()
{
    // With no logo record, the name, the stored picture and the label are all cleared.
    if (dm_.mdLogo.empty()) {
        lbNombre->clear();
        logo_ = QPixmap();
        imgLogo->clear();
        return;
    }
    const RegistroLogo &r = dm_.mdLogo.front();
    QString nombre = r.nombre;
    // CRLF becomes LF so that each stored line break shows as a single break in the label.
    lbNombre->setText(nombre.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Data that does not decode leaves a null pixmap, and escalaLogo then clears the label.
    if (!logo_.loadFromData(r.logo))
        logo_ = QPixmap();
    escalaLogo();
}

// The company's picture, at most 420 pixels a side, as large as the room
// the screen leaves it.
void TfmAcceso::escalaLogo()
{
    if (logo_.isNull()) {
        imgLogo->clear();
        return;
    }
    // The label's size is capped at 420 a side, and KeepAspectRatio fits the picture inside that
    // box. A 300 × 500 label gives 300 × 420, and a square picture then comes out 300 × 300.
    const QSize lado = imgLogo->size().boundedTo(QSize(420, 420));
    imgLogo->setPixmap(logo_.scaled(lado, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TfmAcceso::resizeEvent(QResizeEvent *e)
{
    // The base class handles the resize first, then the logo is scaled to the label's new size.
    TfmBase::resizeEvent(e);
    escalaLogo();
}

void TfmAcceso::alMostrarse()
{
    // The logo is read after acceso_.alMostrar has run, so it shows whatever mdLogo holds at that
    // point.
    protege(preguntas_, [&] { acceso_.alMostrar(); });
    muestraLogo();
    edUsuario->setFocus();
}

void TfmAcceso::alCerrarse()
{
    // Leaving the sign-in screen shows the left menu again.
    marco_.muestraMenuIzquierdo(true);
}

void TfmAcceso::fbtnEntrarClick()
{
    protege(preguntas_, [&] {
        // Results other than the two focus cases leave the focus where it is.
        switch (acceso_.entrar(edUsuario->text(), edContrasena->text())) {
        case Acceso::Resultado::FocoUsuario:
            edUsuario->setFocus();
            break;
        case Acceso::Resultado::FocoContrasena:
            edContrasena->setFocus();
            break;
        default:
            break;
        }
    });
}

void TfmAcceso::fbtnCerrarClick()
{
    marco_.cierraPrograma();
}

} // namespace vendaro
