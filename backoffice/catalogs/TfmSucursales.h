// The branches window TfmSucursales over TfmCatBase: its list and record,
// the payment-methods page and the menus page. Widgets only: the rules are in
// Sucursales.h.
#pragma once

#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/app/TfmBase.h"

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

} // namespace vendaroad
