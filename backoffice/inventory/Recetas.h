// The logic of the recipes window (TfmRecetas: the lines of products and
// options per branch, process codes 10601/10602) and of the kits window
// (TfmSubrecetas, "Sub-recetas" or "Kits": the lines of kit articles,
// 10501/10502). Lines are written in trCatalogos as they are added and
// committed when the window closes.
//
// Whether an article is a kit is read from its group on every path (typed
// code or search), never from what the user ticked, so a kit typed by code
// keeps its flag and its quantity is divided by the kit's yield.
#pragma once

#include "backoffice/inventory/ArtBuscar.h"
#include "backoffice/inventory/data/ServicioRecetas.h"

#include <array>
#include <optional>
#include <vector>

namespace vendaroad {

class Recetas {
public:
    enum class Resultado { Nada, FocoCodigo, FocoCantidad, FocoSucursal, FocoAlmacen };

    // `kits`: the kits window; otherwise the recipes window.
    Recetas(ServicioRecetas &svc, BuscaArticulo &buscador, bool kits);

    bool kits() const { return kits_; }
    // Opening: branches, warehouses, the owners; the first branch and owner and their lines.
    void alMostrar();
    // A branch chosen: its lines; "Almacén de descarga" takes the first line's warehouse.
    void cambiaSucursal(int id);
    // The recipes window's tab: 0 "Productos", 1 "Opciones de productos".
    // Each tab comes back to the product or option it had.
    void cambiaPestana(int pestana);
    // Another product, option or kit of the list.
    void cambiaPropietario(int fila);
    // Enter in the code box: by barcode, then by number; a text that is not a number opens the search.
    Resultado localizaArt();
    // F5 or the search button: the search without a preset text.
    Resultado buscaArticulo();
    // "Agregar" (or Enter in "Cantidad"): the checks, then the line added or summed.
    Resultado agregar();
    // Double click on a line: its code, the question, the delete.
    Resultado borraLinea(int fila);
    // A quantity changed in the grid.
    void cambiaCantidad(int fila, plat::Cantidad cantidad);
    // Closing: everything written is committed.
    void cerrar();

    // The choices and the line entry.
    std::optional<int> sucursal;
    int almacen = 0;
    int pestana = 0;
    int propietario = -1; // row of the current list
    QString codigo;
    QString cantidad = QStringLiteral("0");
    bool subreceta = false; // "Sub-receta": the article found is a kit
    QString etiqueta;

    const std::vector<std::pair<int, QString>> &sucursales() const { return sucursales_; }
    const std::vector<std::pair<int, QString>> &almacenes() const { return almacenes_; }
    // The list of the current tab (products, options or kits).
    const std::vector<Propietario> &lista() const;
    const std::vector<LineaReceta> &lineas() const { return lineas_; }
    // The name of the current product, option or kit.
    QString nombrePropietario() const;

private:
    void abreLineas();
    Resultado encuentra(const std::optional<ArticuloReceta> &a);
    void limpiaEntrada();
    bool autoriza(int codigo) const;

    ServicioRecetas &svc_;
    BuscaArticulo &buscador_;
    bool kits_;
    std::vector<std::pair<int, QString>> sucursales_, almacenes_;
    std::vector<Propietario> productos_, opciones_, kitsLista_;
    std::vector<LineaReceta> lineas_;
    std::optional<ArticuloReceta> articulo_;
    std::array<int, 2> elegidos_{0, 0}; // the row each tab had when it was left
};

} // namespace vendaroad
