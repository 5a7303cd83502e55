// The eight simple catalogs: work areas, units of measure, cash-movement
// kinds, print locations, payment methods, company data, invoice folio
// ranges and customers. Each is the catalog logic with its codes, required
// fields, delete guards and commit rules.
#pragma once

#include "backoffice/catalogs/Catalogo.h"

namespace vendaroad {

// Work areas (catalogue 9). Saves and deletes stay pending until the window closes.
class Areas : public Catalogo {
public:
    explicit Areas(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
    bool confirmaAlBorrar() const override { return false; }
};

// Units of measure (catalogue 2). Saves and deletes stay pending until the window closes.
class Unidades : public Catalogo {
public:
    explicit Unidades(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
    bool confirmaAlBorrar() const override { return false; }
};

// Cash-movement kinds (catalogue 14); num_1 1 money in, 0 money out.
class MovCaja : public Catalogo {
public:
    explicit MovCaja(TdmCat &dm);
protected:
    bool completo() override;
};

// Print locations (catalogues 3 and 4): the key is typed; the check box
// moves a row between the catalogues; "Cancelar" undoes what is pending.
class LugaresImp : public Catalogo {
public:
    explicit LugaresImp(TdmCat &dm);
protected:
    bool completo() override;
    bool deshaceAlCancelar() const override { return true; }
};

// Payment methods below 999; a row of the system cannot be deleted.
class FormasPago : public Catalogo {
public:
    explicit FormasPago(TdmCat &dm);
protected:
    bool completo() override;
    bool guardiaPrevia(const QVariantMap &fila) override;
    bool confirmaAlGuardar() const override { return false; }
};

// Company data; a row that a branch prints cannot be deleted.
class DatosGen : public Catalogo {
public:
    explicit DatosGen(TdmCat &dm);
protected:
    bool completo() override;
};

// Invoice folio ranges; a new range starts its current folio at its first.
class FactFolios : public Catalogo {
public:
    explicit FactFolios(TdmCat &dm);
protected:
    bool completo() override;
    bool confirmaAlGuardar() const override { return false; }
    bool soloDesdeLista() const override { return true; }
};

// Customers: the list from v_clientes (read again after each save, so a new
// customer shows at once), the record from t_clientes; a customer with
// checks cannot be deleted.
class Clientes : public Catalogo {
public:
    explicit Clientes(TdmCat &dm);
protected:
    bool completo() override;
    bool usosAntesDelCodigo() const override { return true; }
    bool soloDesdeLista() const override { return true; }
};

} // namespace vendaroad
