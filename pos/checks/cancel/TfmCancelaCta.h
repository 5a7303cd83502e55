// The cancel-check window "Cancelación de la cuenta": the table and folio,
// the reason list with the stock box, and the buttons "Aceptar" and
// "Cancelar". Shown modally while the check is held; its logic is
// CancelaCta. Any close other than "Aceptar" releases the check.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vendaro {

class CancelaCta;
class PreguntasFrente;
class TDsFancyButton;

class TfmCancelaCta : public TfmBase {
    Q_OBJECT
public:
    TfmCancelaCta(CancelaCta &logica, PreguntasFrente &preguntas, QWidget *parent);

    QLineEdit *edMesa, *edFolio;
    QComboBox *cbMotivo;
    QCheckBox *chkAfecta;
    TDsFancyButton *fbtnAceptar, *fbtnCancelar;

    void muestraCampos();

private slots:
    void cbMotivoChange();
    void fbtnAceptarClick();
    void fbtnCancelarClick();

protected:
    void alMostrarse() override;

private:
    CancelaCta &logica_;
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
