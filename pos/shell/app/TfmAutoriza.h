// The supervisor authorisation dialog ("Autorización requerida"), created
// once at program start and reused.
#pragma once

#include "Autorizacion.h"
#include "TfmBase.h"

class CamposFirma;
class QLineEdit;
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
