// The inventory's catalogs on the catalog logic: warehouses (catalogue 11,
// the sub-warehouse flag in num_1), suppliers, tax rates (catalogue 13, the
// rate in num_1) and articles with their initial stock capture. Their data
// definitions live here, beside the windows that use them.
#pragma once

#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/inventory/data/ServicioInventario.h"

namespace vendaroad {

// The inventory's data definitions (lists and records).
const DefDatos &defProveedores();
const DefDatos &defImpuestos();
const DefDatos &defVArticulos(); // the article list (v_articulos)
const DefDatos &defArticulos();  // the article record (t_articulos)

// Warehouses: saves and deletes stay pending until the window closes.
class Almacenes : public Catalogo {
public:
    explicit Almacenes(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
    bool confirmaAlBorrar() const override { return false; }
};

// Suppliers: a delete is committed at once, saves when the window closes.
class Proveedores : public Catalogo {
public:
    explicit Proveedores(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
};

// Tax rates: "Descripción" and "Valor" required; committed when the window closes.
class Impuestos : public Catalogo {
public:
    explicit Impuestos(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
    bool confirmaAlBorrar() const override { return false; }
};

// Articles. A new article may carry an opening stock ("Captura inicial"):
// the article, its capture line, the movement's amounts and the stock are
// written in one unit of work. All articles captured in one opening of the
// window share one movement "Captura inicial".
class Articulos : public Catalogo {
public:
    explicit Articulos(TdmCat &dm);

    void alMostrar() override;
    // "&Agregar" shows the capture group with "Cantidad" and "Costo" at 0;
    // "&Modificar" hides it.
    Resultado agregarArticulo();
    Resultado modificarArticulo(int fila);
    // The row of an article in the list (-1 when absent), for the search.
    int filaDe(int idArticulo) const;
    // "&Imprimir": checks 10404 (refused: message, false).
    bool autorizaImpresion() const;

    ServicioInventario &servicio() { return svc_; }

    bool capturaVisible = false;
    QString cantidadCaptura = QStringLiteral("0");
    QString costoCaptura = QStringLiteral("0");
    int movCapturaInicial = 0;

protected:
    bool completo() override;
    bool usosAntesDelCodigo() const override { return true; }
    void guardaRegistro(Registro &r) override;
    bool soloDesdeLista() const override { return true; }

private:
    ServicioInventario svc_;
};

} // namespace vendaroad
