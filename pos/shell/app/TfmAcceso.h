// The sign-in screen.
#pragma once

#include "pos/shell/app/Acceso.h"
#include "pos/shell/app/TfmBase.h"

#include <QPixmap>

class QLabel;

class QLineEdit;

namespace vendaro {

class CamposFirma;
class TDsFancyButton;

class TfmAcceso : public TfmBase {
    Q_OBJECT
public:
    TfmAcceso(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, QWidget *parent);

    Acceso &logica() { return acceso_; }
    void fijaVersion(const QString &texto);
    void ocultaCerrar();

    QLineEdit *edUsuario;
    QLineEdit *edContrasena;
    TDsFancyButton *fbtnCerrar;
    TDsFancyButton *fbtnEntrar;
    QLabel *lbVersion = nullptr;
    QLabel *lbNombre;
    QLabel *imgLogo;

private slots:
    void fbtnEntrarClick();
    void fbtnCerrarClick();

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void muestraLogo();
    void escalaLogo();

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    Acceso acceso_;
    CamposFirma *firma_ = nullptr;
    QPixmap logo_;
};

} // namespace vendaro
