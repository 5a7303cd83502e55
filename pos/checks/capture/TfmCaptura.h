// Order capture (screen 3): the menu's sections and products in the centre
// with the breadcrumb above, the check's lines on the left (earlier orders
// in red), the total, and "Borrar", "Enviar pedido" and "Cancelar". The
// logic is Captura.
#pragma once

#include "pos/checks/capture/Captura.h"
#include "pos/shell/app/TfmBase.h"

class QLabel;
class QStackedWidget;
class QTableWidget;
class QWidget;

namespace vendaro {

class TDsFancyButton;

class TfmCaptura : public TfmBase {
    Q_OBJECT
public:
    TfmCaptura(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso cuenta, QWidget *parent);

    Captura &logica() { return captura_; }

    QLabel *lbMesa, *lbCliente, *lbImporte;
    QStackedWidget *pcCentro;
    QTableWidget *grSecciones, *grProductos, *grCuentaDet;
    QWidget *plRuta;
    TDsFancyButton *bt[5];
    TDsFancyButton *btInicio, *btDN1, *btUP1, *btUP, *btDN, *fbtnEliminar, *fbtnEnviar, *fbtnCancelar;

    void muestraCampos();

signals:
    // A take-away check was sent on a cashier terminal: it is paid now.
    void pagoPendiente(int folio, const QString &mesa);

private slots:
    void grSeccionesMouseDown();
    void grProductosClick();
    void grCuentaDetMouseDown();
    void grCuentaDetDblClick();
    void btRutaClick(int n);
    void btInicioClick();
    void fbtnEliminarClick();
    void fbtnEnviarClick();
    void fbtnCancelarClick();

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    // A breadcrumb button given another width fits its section's name again.
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    void muestraLineas();
    void pagina(QTableWidget *grid, int filas);

    PreguntasFrente &preguntas_;
    Captura captura_;
};

} // namespace vendaro
