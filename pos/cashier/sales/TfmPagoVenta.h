// The payment dialog of a counter sale: the amount to pay, the customer's
// credit, the branch's methods with the amount and reference of each (cell
// click), the change, "Imprimir ticket de venta", "Aceptar" and "Cancelar".
#pragma once

#include "pos/cashier/sales/CapturaPagos.h"
#include "pos/cashier/sales/PreguntasVentas.h"
#include "pos/shell/app/TfmBase.h"

class QCheckBox;
class QLabel;
class QTableView;

namespace vendaro {

class ModeloFormasPago;

class TfmPagoVenta : public TfmBase {
    Q_OBJECT
public:
    TfmPagoVenta(Tdm &dm, PreguntasFrente &preguntas, PagoVenta &pago, QWidget *parent);

    QLabel *lbMesa, *lbTotal, *lbCambio, *lbCredito;
    QTableView *grFormasPago;
    QCheckBox *chkImprimir;
    TDsFancyButton *btAceptar, *btCancelar;

private slots:
    void grFormasPagoClick(const QModelIndex &i);
    void btAceptarClick();

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestraCampos();

    PreguntasFrente &preguntas_;
    PagoVenta &pago_;
    CapturaPagos captura_;
    ModeloFormasPago *modelo_;
};

} // namespace vendaro
