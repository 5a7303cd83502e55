// The page of the cashier screen's tab "Clientes y Facturación": four pages
// without tabs (the invoice, the customer's data, the name search and the
// layout designer) over the logic of Facturacion. The cashier screen makes
// it through ExtrasCaja::paginaFacturacion, calls alEntrarTab() when the tab
// is entered and dejaFacturacion() when it is left, and goes back as
// "<< Regresar" does when the page signals regresa() ("Finalizar").
#pragma once

#include "pos/cashier/invoicing/Facturacion.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableWidget;

namespace vendaro {

class DisenadorFactura;

class TfmFacturacion : public QWidget {
    Q_OBJECT
public:
    TfmFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent = nullptr);

    Facturacion &logica() { return logica_; }

    // tsFacturacionEnter: the tab is entered.
    void alEntrarTab();
    // The tab is left: the designer lets go and invoicing's work is
    // committed.
    void alDejarTab();

signals:
    // "Finalizar" (or a refused 1602): the screen goes back as "<< Regresar".
    void regresa();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private slots:
    void edFolioKeyDown();
    void rbTotalClick();
    void rbDividirClick();
    void rbImporteClick();
    void btFolioAceptarClick();
    void edRFCKeyDown();
    void btBuscarNombreClick();
    void btNombreBuscarClick();
    void btNombreAceptarClick();
    void btNombresCancelarClick();
    void btCambiarDatosClick();
    void btCteAceptarClick();
    void btCteCancelarClick();
    void btFactImprimirClick();
    void btFactRegresarClick();
    void gbNumFactClick();
    void btFacturaAbrirClick();
    void btFacturaGuardarClick();
    void btFacturaRegresarClick();

private:
    QWidget *creaPaginaFactura();
    QWidget *creaPaginaCliente();
    QWidget *creaPaginaBuscar();
    QWidget *creaPaginaDiseno();
    void tecladosEnCampos();
    void leeCampos();
    void leeCliente();
    void muestraCampos();
    void accion(const std::function<void()> &f);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Facturacion logica_;

public:
    QStackedWidget *pcFacturacion;
    // tsDatosFact
    QGroupBox *gbDatosCta;
    QLineEdit *edFolio, *edDividir, *edImporte, *edTotal, *edPropina, *edReferencia;
    QPushButton *btFolioAceptar;
    QRadioButton *rbTotal, *rbDividir, *rbImporte;
    QComboBox *cbxFormaPago;
    QLineEdit *edRFC;
    QPushButton *btBuscarNombre, *btCambiarDatos, *btFactImprimir, *btFactRegresar;
    QGroupBox *gbNumFact;
    QLabel *lbNumFact;
    QLabel *lbNombre, *lbDomicilio, *lbCiudad, *lbCP, *lbTel, *lbObservaciones;
    // tsDatosCte
    QLabel *lbIdCliente;
    QLineEdit *edCteRFC, *edCteNombre, *edCteAPaterno, *edCteAMaterno, *edCteCalle, *edCteColonia, *edCteCP;
    QComboBox *cbCteEstado, *cbCteCiudad, *cbCteSexo;
    QLineEdit *edCteCURP, *edCteTelefono, *edCteCorreo, *edCteFax, *edCteFechaNac, *edCteObservaciones,
        *edCteTarjeta;
    QPushButton *btCteAceptar, *btCteCancelar;
    // tsDatosBuscar
    QLineEdit *edNombreBuscar;
    QPushButton *btNombreBuscar, *btNombreAceptar, *btNombresCancelar;
    QTableWidget *grBuscar;
    // tsFactura
    DisenadorFactura *dpFactura;
    QPushButton *btFacturaAbrir, *btFacturaGuardar, *btFacturaRegresar;
};

// What the cashier screen's seam (ExtrasCaja) is given: the page made for
// the tab, and the call when the tab is left.
QWidget *creaPaginaFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *padre);
void dejaFacturacion(QWidget *pagina);

} // namespace vendaro
