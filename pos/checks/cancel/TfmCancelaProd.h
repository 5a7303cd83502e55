// The product window of "Eliminar" ("Cancelación de producto") and "Mover"
// ("Movimiento de producto"): the product and its current quantity, the
// table (the target table when moving), the quantity to cancel or move,
// and the reason with its stock box when cancelling. Shown modally while
// the check is held; its logic is CancelaProd. Any close other than a done
// "Aceptar" releases the check.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace vendaro {

class CancelaProd;
class PreguntasFrente;
class TDsFancyButton;

class TfmCancelaProd : public TfmBase {
    Q_OBJECT
public:
    TfmCancelaProd(CancelaProd &logica, PreguntasFrente &preguntas, QWidget *parent);

    QLabel *lbTitulo, *lbMesa, *lbAccion, *lbMotivo;
    QLineEdit *edProducto, *edMesa, *dbeCant, *edCant;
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
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void leeCampos();

    CancelaProd &logica_;
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
