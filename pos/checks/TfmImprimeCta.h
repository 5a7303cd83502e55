// The print-check window "Imprimir cuenta": the check line, the discount
// and charge rows with their "%" and "$" links, the ticket options and the
// buttons "Imprimir" (maroon) and "Cancelar". It is shown modally over the
// main window while the check is claimed; its logic is ImprimeCta. At a
// take-away start the button reads "Capturar" (blue) and, when the branch
// delivers, the customer area sits at the right with its three pages: the
// look-up with the customer's summary, the customer's form, and the search
// by name (logic: ClienteDomicilio). Keys: F7 or F10 print, Esc cancels,
// Alt+C and Alt+D ask the charge and the discount percentage.
#pragma once

#include "pos/shell/app/TfmBase.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;

namespace vendaro {

class ImprimeCta;
class PreguntasFrente;
class TDsFancyButton;

class TfmImprimeCta : public TfmBase {
    Q_OBJECT
public:
    TfmImprimeCta(ImprimeCta &logica, PreguntasFrente &preguntas, QWidget *parent);

    QLabel *lbMesa;
    QPushButton *lbPorcentDescto, *lbImporteDescto, *lbPorcentCargo, *lbImporteCargo;
    QLineEdit *edDescto, *edCargos;
    QGroupBox *gbOpciones;
    QCheckBox *chkImptos, *chkPropina;
    TDsFancyButton *fbtnImprime, *fbtnCancelar;

    // The customer area (hidden unless the branch delivers): its pages
    // scroll, the form's buttons stay under them.
    QWidget *plCliente, *plBotonesCte;
    QScrollArea *scrCliente;
    QStackedWidget *pcFacturacion;
    QWidget *tsDatosFact, *tsDatosCte, *tsDatosBuscar;
    QLineEdit *edRFC;
    QPushButton *btBuscarNombre, *btCambiarDatos;
    QLabel *lblMesActual, *lblMesAnterior;
    QLineEdit *edNombreCompleto, *edDomicilio, *edCiudadEdo, *edCPResumen, *edTelResumen, *edObsResumen;
    QLineEdit *edIdCliente, *edNombre, *edPaterno, *edMaterno, *edCalle, *edColonia, *edCP, *edTelefono, *edFax,
        *edObservaciones;
    QComboBox *cbEstado, *cbCiudad, *cbSexo;
    QPushButton *btCteAceptar, *btCteCancelar;
    QLineEdit *edNombreBuscar;
    QPushButton *btNombreBuscar, *btNombreAceptar, *btNombresCancelar;
    QTableWidget *grBuscaCte;

    void muestraCampos();

private slots:
    void lbPorcentDesctoClick();
    void lbPorcentCargoClick();
    void lbImporteDesctoClick();
    void lbImporteCargoClick();
    void fbtnImprimeClick();
    void fbtnCancelarClick();
    void edRFCEnter();
    void btBuscarNombreClick();
    void btCambiarDatosClick();
    void btCteAceptarClick();
    void btCteCancelarClick();
    void btNombreBuscarClick();
    void btNombreAceptarClick();
    void btNombresCancelarClick();

protected:
    void alMostrarse() override;
    // Closed by the window's frame: cancelled, the check given back.
    void alCerrarse() override;
    void keyPressEvent(QKeyEvent *e) override;
    // Touch terminals: a click on a field opens its keyboard.
    bool eventFilter(QObject *obj, QEvent *e) override;

private:
    QWidget *creaAreaCliente();
    void muestraCliente();
    // Shows a page of the customer area from its top; false when it was
    // shown already.
    bool muestraPagina(QWidget *pagina);
    void leeCampos();
    void cliente(const std::function<void()> &accion);
    void tras(int resultado);

    ImprimeCta &logica_;
    void tomaRespuesta(QLineEdit *caja, const QString &respuesta, bool mayusculas);

    PreguntasFrente &preguntas_;
    bool terminado_ = false;
};

} // namespace vendaro
