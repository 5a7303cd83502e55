// The parameters window TfmParametros: "Guardar" and "Cancelar", the tabs
// "Generales" and "Por Sucursal" with the branch pick list, and one editor per
// row by its tipo_editor (number, text, check box, date). Widgets only: the
// rules are in Parametros (Sucursales.h).
#pragma once

#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/app/TfmBase.h"

class QComboBox;
class QTabWidget;

namespace vendaroad {

class TfmParametros : public TfmBase {
    Q_OBJECT
public:
    explicit TfmParametros(TdmCat &dm, QWidget *parent = nullptr);
    Parametros &parametros() { return logica_; }
    QTabWidget *pcParametros() const { return pcParametros_; }
    QComboBox *cbSucursales() const { return cbSucursales_; }
    // The grid of the shown tab.
    QTableWidget *grParametros() const;

protected:
    void alMostrarse() override;
    void alCerrarse() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void btGuardarClick();
    void btCancelarClick();
    void pcParametrosChange(int pestana);
    void cbSucursalesChange(int fila);

private:
    void muestraFilas();

    Parametros logica_;
    QTabWidget *pcParametros_;
    QComboBox *cbSucursales_;
    QTableWidget *grGenerales_, *grSucursal_;
};

} // namespace vendaroad
