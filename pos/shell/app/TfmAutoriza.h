// The supervisor authorisation dialog ("Autorización requerida"), created
// once at program start and reused.
#pragma once

#include "pos/shell/app/Autorizacion.h"
#include "pos/shell/app/TfmBase.h"

class QLineEdit;

namespace vendaro {

class CamposFirma;
class TDsFancyButton;

class TfmAutoriza : public TfmBase {
    Q_OBJECT
public:
    TfmAutoriza(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent);

    Autorizacion &logica() { return autorizacion_; }

    QLineEdit *edUsuario;
    QLineEdit *edContrasena;
    TDsFancyButton *fbtnAutorizar;

private slots:
    void fbtnAutorizarClick();

protected:
    void alMostrarse() override;

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Autorizacion autorizacion_;
    CamposFirma *firma_ = nullptr;
};

} // namespace vendaro
