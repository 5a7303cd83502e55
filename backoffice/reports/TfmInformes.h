// The sales-history report window "Informes": the branch and date
// selection, the page of the report family chosen by the main window (its
// tabs hidden) with its radio group, and the tool bar "Ver informe" /
// "Salir". Widgets only: the rules are in Informes; the layouts in
// Disenos.
#pragma once

#include "backoffice/app/TfmBase.h"
#include "backoffice/reports/Informes.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

namespace vendaroad {

class TfmInformes : public TfmBase {
    Q_OBJECT
public:
    explicit TfmInformes(Tdm &dm, QWidget *parent = nullptr);
    ~TfmInformes() override;

    Informes &logica() { return logica_; }
    // Shows a report ready in the logic (the modal preview); tests replace it.
    std::function<void(const Informe &)> muestraInforme;

protected:
    void alMostrarse() override;
    void alCerrarse() override;

private slots:
    void btInformeClick();
    void btSalirClick();
    void rgIngreOpcionesClick();
    void rgProdOpcionesClick();
    void cbDesdePropertiesEditValueChanged();
    void cbSucursalesPropertiesEditValueChanged();
    void cbGruposPropertiesEditValueChanged();

private:
    void muestraCampos();
    void leeCampos();

    ServicioInformes servicio_;
    Informes logica_;
    QLabel *plTitulo_;
    QComboBox *cbSucursales_, *cbGrupos_;
    QCheckBox *chkSucTodas_, *chkDesglosar_, *chkPropinas_, *chkGpoTodos_;
    CajaFecha *cbDesde_, *cbHasta_;
    QStackedWidget *pcInformes_;
    QButtonGroup *rgIngreOpciones_, *rgCtasOpciones_, *rgProdOpciones_;
    QGroupBox *gbGpo_;
    QPushButton *btInforme_, *btSalir_;
};

} // namespace vendaroad
