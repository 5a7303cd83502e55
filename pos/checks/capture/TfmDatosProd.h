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
    // Copies the boxes into the line. Returns the box whose number the line
    // cannot hold (refused with a message), else null; `pedido`, a box about
    // to be asked on the keypad, is left to the keypad's answer.
    QLineEdit *leeCampos(const QObject *pedido = nullptr);
    // A refused box keeps what was typed and takes the focus to be corrected.
    void corrige(QLineEdit *caja);
    void resultado(int r);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    DatosProd *datos_ = nullptr;
};

} // namespace vendaro
