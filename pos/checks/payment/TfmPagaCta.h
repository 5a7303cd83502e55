// The payment window "Formas de pago": the check's figures (subtotal,
// discounts, charges, the tip box and the total), the customer's credit, the
// grid of payment methods (description, amount, reference; no titles), the
// balance ("Faltan..." in red, "Cambio" in green), the delete button, "Pagar",
// "Cancelar" and "Imprimir ticket de venta". Its logic is PagaCta; it is
// shown modally and gives its result through the logic. Keys: Enter applies
// the amount typed, Del clears the entry, F10 toggles the ticket, F11 pays,
// Esc cancels.
#pragma once

#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/TfmBase.h"

#include <functional>

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace vendaro {

class PagaCta;
class PreguntasFrente;
class TDsFancyButton;

class TfmPagaCta : public TfmBase {
    Q_OBJECT
public:
    TfmPagaCta(PagaCta &logica, PreguntasFrente &preguntas, QWidget *parent);
    // The one window the program makes at start-up; each payment shows it
    // with its logic (ejecuta).
    TfmPagaCta(PreguntasFrente &preguntas, QWidget *parent);

    // Shows the window modally with `logica`; true when it was paid.
    bool ejecuta(PagaCta &logica);

    // The dialog shown modally over `parent` for each payment.
    static DialogoPago dialogo(PreguntasFrente &preguntas, QWidget *parent);

    QLabel *lbEtiquetaMesa, *lbMesa, *lbEtiquetaFolio, *lbFolio, *lbCliente;
    QLabel *lbSubTotal, *lbDesctos, *lbCargos, *lbPropina, *lbTotal;
    QLineEdit *dbePropina;
    QLabel *lbCredito;
    QTableWidget *grFormasPago;
    QLabel *lbCambio, *lbCambio0;
    QPushButton *btnBorra;
    TDsFancyButton *fbtnPaga, *fbtnCancelar;
    QCheckBox *chkTicket;
    QLabel *lbTeclas;

    void muestraCampos();

private slots:
    void grFormasPagoCellClick(int fila, int columna);
    void grFormasPagoItemChanged(QTableWidgetItem *item);
    void dbePropinaExit();
    void btnBorraClick();
    void fbtnPagaClick();
    void fbtnCancelarClick();

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    // The dialog's areas, top to bottom and left to right (TfmPagaCtaAreas.cpp).
    QLayout *creaDatos();
    QLayout *creaCifras();
    QLayout *creaPagos();
    QLayout *creaBotones();
    void leeCampos();
    void tras(int resultado);
    // Applies the current entry, or the entry of row `fila` when given.
    void aplica(int fila = -1);
    bool editando() const; // a grid cell is being typed
    void llenaRejilla();

    void usa(PagaCta &logica);

    PagaCta *logica_ = nullptr;
    PreguntasFrente &preguntas_;
    bool terminado_ = false;
    bool llenando_ = false;
    int filaTecleada_ = -1; // the row whose amount its editor just posted
};

} // namespace vendaro
