#include "security/PreguntasVentanas.h"

#include "pos/shell/touch/Teclados.h"
#include "security/Inicio.h"
#include "security/TfmAcceso.h"
#include "security/TfmPassConf.h"

#include <QApplication>
#include <QLineEdit>

namespace seguridad {

PreguntasVentanas::PreguntasVentanas()
    : fmPassConf_(new TfmPassConf), fmAcceso_(new TfmAcceso)
{
    // A touch terminal has no keyboard: the sign-in asks its fields on the
    // front's alphanumeric on-screen keyboard.
    if (tecladoEnPantalla()) {
        auto *alfa = new vendaro::TfrmTecladoAlfa;
        teclado_ = alfa;
        fmAcceso_->hazTactil(
            [alfa](bool oculto, const QString &mensaje) { return alfa->pideTexto(oculto, mensaje, true); });
    }
}

PreguntasVentanas::~PreguntasVentanas()
{
    delete fmPassConf_;
    delete fmAcceso_;
    delete teclado_;
}

std::optional<QString> PreguntasVentanas::confirmaContrasena()
{
    // Owned by the main window while it is shown, so it stays on top of it.
    fmPassConf_->setParent(QApplication::activeWindow(), fmPassConf_->windowFlags());
    const bool aceptado = fmPassConf_->exec() == QDialog::Accepted;
    const QString texto = fmPassConf_->edPassConf()->text();
    fmPassConf_->edPassConf()->clear();
    fmPassConf_->setParent(nullptr, fmPassConf_->windowFlags());
    if (!aceptado)
        return std::nullopt;
    return texto;
}

std::optional<Credenciales> PreguntasVentanas::pideAcceso()
{
    if (fmAcceso_->exec() != QDialog::Accepted)
        return std::nullopt;
    Credenciales c{fmAcceso_->edUsuario()->text(), fmAcceso_->edContrasena()->text()};
    fmAcceso_->edContrasena()->clear();
    return c;
}

} // namespace seguridad
