// The branches window TfmSucursales over TfmCatBase (its list and record,
// the payment-methods page and the menus page) and the parameters window
// TfmParametros (two tabs, the branch pick list, one editor per row by its
// tipo_editor). Widgets only: the rules are in Sucursales.h.
#pragma once

#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/catalogs/TfmBase.h"

class QComboBox;
class QTabWidget;

namespace vendaroad {

class TfmSucursales : public TfmCatBase {
    Q_OBJECT
public:
    explicit TfmSucursales(TdmCat &dm, QWidget *parent = nullptr);
    Sucursales &sucursales() const { return static_cast<Sucursales &>(logica()); }
    QTableWidget *grFormasPago() const { return grFormasPago_; }
    QTableWidget *grCartas() const { return grCartas_; }

private slots:
    void btFormasPagoClick();
    void btCartasClick();
    void btRegresarClick();

private:
    void leePagina();

    QWidget *tsFormasPago_, *tsCartas_;
    QTableWidget *grFormasPago_, *grCartas_;
};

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
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private slots:
    void btGuardarClick();
    void btCancelarClick();
    void pcParametrosChange(int pestana);
    void cbSucursalesChange(int fila);

private:
    void muestraFilas();
    void cierraVentana();

    Parametros logica_;
    QTabWidget *pcParametros_;
    QComboBox *cbSucursales_;
    QTableWidget *grGenerales_, *grSucursal_;
    bool mostrado_ = false;
};

} // namespace vendaroad
