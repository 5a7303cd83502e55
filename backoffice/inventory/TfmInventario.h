// The inventory's catalog windows over TfmCatBase: warehouses, suppliers,
// tax rates, and articles with their capture group "Captura inicial ", the
// printed catalog and the search. Their rules are in Catalogos.h.
#pragma once

#include "backoffice/app/TfmBase.h"
#include "backoffice/inventory/Catalogos.h"

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace vendaroad {

class TfmAlmacenes : public TfmCatBase {
public:
    explicit TfmAlmacenes(TdmCat &dm, QWidget *parent = nullptr);
};

class TfmProveedores : public TfmCatBase {
public:
    explicit TfmProveedores(TdmCat &dm, QWidget *parent = nullptr);
};

class TfmImpuestos : public TfmCatBase {
public:
    explicit TfmImpuestos(TdmCat &dm, QWidget *parent = nullptr);
};

class TfmArticulos : public TfmCatBase {
    Q_OBJECT
public:
    explicit TfmArticulos(TdmCat &dm, QWidget *parent = nullptr);

    Articulos &articulos() const { return static_cast<Articulos &>(logica()); }
    QGroupBox *gbCaptura() const { return gbCaptura_; }
    QLineEdit *edCantidad() const { return edCantidad_; }
    QLineEdit *edCosto() const { return edCosto_; }

private slots:
    void btImprimirClick();
    void btBuscarClick();

private:
    void muestraCaptura();

    TdmCat &cat_;
    QGroupBox *gbCaptura_;
    QLineEdit *edCantidad_, *edCosto_;
    QPushButton *btImprimir_, *btBuscar_;
};

} // namespace vendaroad
