// The print-check window "Imprimir cuenta" in print mode: the check line,
// the discount and charge rows with their "%" and "$" links, the ticket
// options and the buttons "Imprimir" (maroon) and "Cancelar". It is shown
// modally over the main window while the check is claimed; its logic is
// ImprimeCta. Keys: F7 or F10 print, Esc cancels, Alt+C and Alt+D ask the
// charge and the discount percentage.
#pragma once

#include "pos/shell/app/TfmBase.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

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

    void muestraCampos();

private slots:
    void lbPorcentDesctoClick();
    void lbPorcentCargoClick();
    void lbImporteDesctoClick();
    void lbImporteCargoClick();
    void fbtnImprimeClick();
    void fbtnCancelarClick();

protected:
    void alMostrarse() override;
    // Closed by the window's frame: cancelled, the check given back.
    void alCerrarse() override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void leeCampos();
    void tras(int resultado);

    ImprimeCta &logica_;
    PreguntasFrente &preguntas_;
    bool terminado_ = false;
};

} // namespace vendaro
