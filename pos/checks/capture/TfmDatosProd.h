// The product-line dialog "Opciones del producto", made once at program
// start and reused for every line; its logic is DatosProd.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;

namespace vendaro {

class DatosProd;
class PreguntasFrente;
class TDsFancyButton;
class Tdm;

class TfmDatosProd : public TfmBase {
    Q_OBJECT
public:
    TfmDatosProd(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent);

    // Shows the dialog modally over the prepared logic; true when
    // "Aceptar" closed it.
    bool ejecuta(DatosProd &datos);

    QLabel *lbProducto, *lbImporte, *lblRequerida;
    QLineEdit *dbeTiempo, *dbeCantidad, *dbeSilla;
    QPlainTextEdit *dbmNota;
    QListWidget *grOpcionesDisp, *grCuentasOp;
    QRadioButton *rbCon, *rbSin;
    TDsFancyButton *fbtnActivar, *fbtnPrecio, *fbtnCortesia, *fbtnAceptar, *fbtnCancelar, *btUP, *btDN;

    void muestraCampos();

private slots:
    void grOpcionesDispClick();
    void grCuentasOpDblClick();
    void fbtnActivarClick();
    void fbtnPrecioClick();
    void fbtnCortesiaClick();
    void fbtnAceptarClick();
    void fbtnCancelarClick();
    void dbeCantidadChange();

protected:
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void leeCampos();
    void resultado(int r);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    DatosProd *datos_ = nullptr;
};

} // namespace vendaro
