// The logic of the branches window TfmSucursales and of the parameters
// window TfmParametros. A new branch is stored and then given a copy of
// branch 1's parameters in the same unit; a branch with checks, live or in
// history, or with cash movements or recipes, is kept; a deleted branch takes its parameters with it in one
// unit. The parameters window posts the row being edited before it asks
// whether to keep the changes.
#pragma once

#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/catalogs/data/ServicioSucursales.h"

namespace vendaroad {

class Sucursales : public Catalogo {
public:
    enum class Pagina { Ninguna, FormasPago, Cartas };

    explicit Sucursales(TdmCat &dm);

    // "Formas de pago" (5204) and "Cartas" (5205) for the listed branch:
    // read the page's rows; false when refused.
    bool abreFormasPago(int fila);
    bool abreCartas(int fila);
    // "Regresar" of either page: writes the ticked choices (pending in
    // trCatalogos, committed with the next save or delete or on closing).
    // A database error is shown and the page stays.
    bool regresa();

    Pagina pagina() const { return pagina_; }
    std::vector<FormaPagoSucursal> &formasPago() { return formasPago_; }
    std::vector<CartaSucursal> &cartas() { return cartas_; }
    // The company data names for the record's pick list.
    std::vector<std::pair<int, QString>> datosGenerales();
    void cerrar() override;

protected:
    bool completo() override;
    void borraRegistro(const Registro &r) override;
    bool soloDesdeLista() const override { return true; }

private:
    ServicioSucursales servicio_;
    Pagina pagina_ = Pagina::Ninguna;
    std::vector<FormaPagoSucursal> formasPago_;
    std::vector<CartaSucursal> cartas_;
};

// The turn names the lists show (1 "Matutino", 2 "Vespertino", 3 "Nocturno").
QString nombreTurno(int turno);

class Parametros {
public:
    enum class Pestana { Generales, PorSucursal };
    enum class Resultado { Nada, Cerrar };

    explicit Parametros(TdmCat &cat);

    // Showing: starts trCatalogos, reads the parameters and the branches,
    // shows the general ones.
    void alMostrar();
    // The tabs and the branch pick list: which rows show. A pending edit is
    // posted first.
    void cambiaPestana(Pestana p, int filaSucursal = 0);
    void cambiaSucursal(int filaSucursal);
    // The value typed in a shown row (the row being edited).
    void fijaValor(int fila, const QString &valor);
    // Posts the row being edited (the grid moving to another row).
    void publica();
    // "Guardar": posts, commits, closes. "Cancelar": drops, rolls back, closes.
    Resultado guardar();
    Resultado cancelar();
    // Closing by any other way: the edit is posted first, then, with
    // trCatalogos still active, "Desea guardar los cambios realizados?":
    // Yes commits, No rolls back.
    void alCerrar();

    Pestana pestana() const { return pestana_; }
    int tipo() const { return tipo_; }
    int filaSucursal() const { return filaSucursal_; }
    const std::vector<std::pair<int, QString>> &sucursales() const { return sucursales_; }
    // The rows of the shown tab or branch.
    std::vector<Parametro> filas() const;

    // The texts an editor writes: a check box '1' or '0'; a date as
    // yyyy-MM-dd, today when the typed text is not a date.
    static QString textoCheck(bool marcado);
    static QString textoFecha(const QString &tecleado);

private:
    TdmCat &cat_;
    ServicioSucursales servicio_;
    std::vector<Parametro> todos_;
    std::vector<std::pair<int, QString>> sucursales_;
    Pestana pestana_ = Pestana::Generales;
    int tipo_ = 0;
    int filaSucursal_ = 0;
    int editada_ = -1; // index in todos_ of the row being edited
    bool terminado_ = false;
};

} // namespace vendaroad
