// Screen 4, "Funciones de Caja": the cashier's back room. Two tabs: the cuts,
// cash movements, report links and other functions; and the invoicing page
// the invoicing part provides. The logic is FuncCaja.
#pragma once

#include "pos/cashier/functions/FuncCaja.h"
#include "pos/shell/app/TfmBase.h"

// Forward declarations are enough because the class holds only pointers to these widgets.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace vendaro {

class TfmFuncCaja : public TfmBase {
    Q_OBJECT
public:
    TfmFuncCaja(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ExtrasCaja extras, QWidget *parent = nullptr);

    // Lets the installer set links such as comando and reimprimeFolio on the logic right after the
    // screen is built.
    FuncCaja &logica() { return logica_; }

    // Pointers to widgets the page builders create in the constructor; none of them may be used
    // before those builders run.
    QTabWidget *pcFuncCaja;
    QWidget *tsCortes, *tsFacturacion;
    QLabel *plNombreCajero;
    QComboBox *cbTipoMovCaja;
    QLineEdit *edImporteMovCaja;
    QPlainTextEdit *memRefMovCaja;
    QPushButton *lbAplicarMovCaja;
    QPushButton *lbCaja, *lbTurno, *lbParcial;
    QPushButton *lbCtas, *lbMovCaja;
    QRadioButton *rbInformesProp, *rbPoolProp;
    QComboBox *dbcMeseros;
    QCheckBox *chkTodosMeseros;
    QPushButton *lbImprimir;
    QComboBox *dbcGrupos;
    QCheckBox *chkTodosGpos, *chkTurnoAct;
    QPushButton *lbVentaProd;
    QComboBox *dbcOpciones;
    QCheckBox *chkTodasOpc;
    QPushButton *lbOpcionesCta, *lblOpciones;
    QPushButton *lbUsuarios, *lbCtesSalir, *lbAdmin, *lbMesasTmp, *lbReImpCta, *lbCambiarFP, *Label24, *Label25;
    // Stays null unless creaPaginaFacturacion sets a page; the tab slot then skips the invoicing
    // enter and leave callbacks.
    QWidget *paginaFacturacion = nullptr;

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    bool eventFilter(QObject *obj, QEvent *e) override;

private slots:
    void pcFuncCajaChange();
    void lbCtesSalirClick();
    void lbUsuariosClick();
    void lbAdminClick();
    void lbMesasTmpClick();
    void lbReImpCtaClick();
    void lbCambiarFPClick();
    void Label24Click();
    void Label25Click();
    void lbParcialClick();
    void lbTurnoClick();
    void lbCajaClick();
    void lbAplicarMovCajaClick();
    void edImporteMovCajaClick();
    void memRefMovCajaClick();
    void informeClick();
    void dbcMeserosPropertiesEditValueChanged();
    void dbcGruposPropertiesEditValueChanged();
    void dbcOpcionesPropertiesEditValueChanged();

private:
    // The two tabs and the groups of the first (TfmFuncCajaPaginas.cpp).
    void creaPaginaCortes();
    QGroupBox *creaMovimientos(QWidget *contenido);
    QGroupBox *creaCortesCaja(QWidget *contenido);
    QGroupBox *creaInformes(QWidget *contenido);
    QGroupBox *creaPropinas(QWidget *contenido);
    QGroupBox *creaProductos(QWidget *contenido);
    QGroupBox *creaOtrasFunciones(QWidget *contenido);
    void creaPaginaFacturacion();
    // muestraCampos copies logic to widgets and leeCampos copies widgets to logic; every user
    // action reads first.
    void muestraCampos();
    void leeCampos();
    void atiende(FuncCaja::Resultado r);
    // Wraps one logic action: reads the widgets in, runs it under protege, then redraws according
    // to its result.
    void ejecuta(const std::function<FuncCaja::Resultado()> &accion);

    // A reference, so the PreguntasFrente must outlive the screen.
    PreguntasFrente &preguntas_;
    FuncCaja logica_;
    // Kept for the invoicing callbacks on tab changes. It must stay declared after logica_, which
    // is built from the same extras before this member moves them.
    ExtrasCaja extras_;
};

} // namespace vendaro
