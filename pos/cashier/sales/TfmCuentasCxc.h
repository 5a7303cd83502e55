// The receivables dialog "Cuentas Cxc pendientes": the list page (the
// unpaid receivables, "Pagar", "Cerrar") and the payment page (the methods,
// "Total a pagar", "Cambio", "Aceptar", "Cancelar"), with hidden tabs.
#pragma once

#include "pos/cashier/sales/CuentasCxc.h"
#include "pos/shell/app/TfmBase.h"

class QLabel;
class QStackedWidget;
class QTableView;

namespace vendaro {

class ModeloCxc;
class ModeloFormasPago;

class TfmCuentasCxc : public TfmBase {
    Q_OBJECT
public:
    TfmCuentasCxc(CuentasCxc &logica, PreguntasFrente &preguntas, QWidget *parent);

    QStackedWidget *pcPaginas;
    QTableView *grCuentas, *grFormasPago;
    QLabel *lbTotal, *lbCambio;
    TDsFancyButton *fbtnPagar, *fbtnCerrar, *fbtnAceptar, *fbtnCancelar;

private slots:
    void fbtnPagarClick();
    void fbtnCerrarClick();
    void fbtnAceptarClick();
    void fbtnCancelarClick();
    void grFormasPagoClick(const QModelIndex &i);

protected:
    void alMostrarse() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void muestraCampos();
    void atiende(CuentasCxc::Resultado r);

    CuentasCxc &logica_;
    PreguntasFrente &preguntas_;
    ModeloCxc *modeloCxc_;
    ModeloFormasPago *modeloFormas_;
};

} // namespace vendaro
