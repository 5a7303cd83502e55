// The data service of the recipes and kits windows: the owners (products,
// options, kits), the articles as a recipe uses them (with the kit flag
// derived from the article's group), and the recipe lines of t_recetas.
// Everything runs in trCatalogos and stays uncommitted until the window
// closes; each write is a savepoint unit, so a failed one leaves the others.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vendaroad {

// An article as a recipe line uses it.
struct ArticuloReceta {
    int id = 0;
    QString descripcion;
    plat::Cantidad porciones; // portions per unit, or a kit's yield
    QString unidadPorcion;
    bool kit = false; // its group is GPO_SUBRECETAS
};

// One owner of recipe lines: a product, an option or a kit.
struct Propietario {
    int id = 0;
    QString descripcion;
    plat::Moneda precio;   // products
    bool conReceta = false; // options: num_1
};

// One t_recetas row with its article's name.
struct LineaReceta {
    int idSuc = 0, idProd = 0, idArt = 0, idAlm = 0;
    int prodOpcion = 0, esProducto = 1, subReceta = 0;
    plat::Cantidad cantidad;
    QString articulo;
};

// Every fixed statement of the service (for the check against the schema).
QStringList sentenciasRecetas();

class ServicioRecetas {
public:
    explicit ServicioRecetas(TdmCat &cat) : cat(cat) {}

    std::vector<Propietario> productos(); // by group and name
    std::vector<Propietario> opciones();  // catalogue 5 by name
    std::vector<Propietario> kits();      // articles of the GPO_SUBRECETAS group by name
    std::vector<std::pair<int, QString>> sucursales();
    std::vector<std::pair<int, QString>> almacenes(); // catalogue 11 by name

    // By barcode, then by number when the code is a number.
    std::optional<ArticuloReceta> articuloPorCodigo(const QString &codigo);
    std::optional<ArticuloReceta> articuloPorId(int id);

    // The lines of one owner in one branch, by article name.
    std::vector<LineaReceta> lineas(int idSuc, int idProd, int prodOpcion, int esProducto);
    // Inserts the line, or sets the quantity of the existing one (same key).
    void guarda(const LineaReceta &l, bool nueva);
    void borra(const LineaReceta &l);
    // Commits trCatalogos (the window's close).
    void confirma();

    TdmCat &cat;
};

} // namespace vendaroad
