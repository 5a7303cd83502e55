// The data of the branches window and the parameters window: a branch's
// delete with its parameters (one unit), the payment
// methods a branch offers with their percents (t_sucursal_fp), the menus it
// offers (catalogue 8), and the parameter rows (t_parametros) the
// parameters window edits. Everything runs in trCatalogos.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vendaroad {

// One row of the payment-methods page (mdFPsuc).
struct FormaPagoSucursal {
    int idSucursal = 0;
    int idFp = 0;
    QString descripcion;
    plat::Cantidad porcentDescto;
    plat::Cantidad porcentCargo;
    int seleccionado = 0;
};

// One row of the menus page (mdCartasuc).
struct CartaSucursal {
    int idSucursal = 0;
    int idCarta = 0;
    QString descripcion;
    int seleccionado = 0;
};

// One parameter row.
struct Parametro {
    int tipo = 0;
    QString nombre;
    QString descripcion;
    QString valor;
    int tipoEditor = 1; // 0 number, 1 text, 2 check box '1'/'0', 3 date
    QString grupo;
};

class ServicioSucursales {
public:
    explicit ServicioSucursales(TdmCat &cat) : cat_(cat) {}

    static QStringList sentencias();

    // Deletes the branch's parameter rows and the branch in one unit of
    // trCatalogos (left pending for the caller's commit). Its payment-method
    // rows and menu rows stay. Throws fb::Error; then nothing is deleted.
    void borraSucursal(int idSucursal);

    // Every payment method below 999 with the branch's choice and percents.
    std::vector<FormaPagoSucursal> formasPago(int idSucursal);
    // Writes the ticked rows (update or insert) and removes the unticked
    // ones, in one unit of trCatalogos left pending. Throws fb::Error.
    void guardaFormasPago(const std::vector<FormaPagoSucursal> &filas);
    // Every menu by key with whether the branch offers it.
    std::vector<CartaSucursal> cartas(int idSucursal);
    // Adds catalogue 8 rows for ticked menus without one and removes those of
    // unticked menus, in one unit of trCatalogos left pending.
    void guardaCartas(const std::vector<CartaSucursal> &filas);

    // Every parameter row by tipo and description.
    std::vector<Parametro> parametros();
    // The branches (id, name) by id.
    std::vector<std::pair<int, QString>> sucursales();
    // Writes one parameter's value (pending in trCatalogos).
    void guardaValor(int tipo, const QString &nombre, const QString &valor);

private:
    TdmCat &cat_;
};

} // namespace vendaroad
