// The article search (TfmArtBuscar): a piece of a name typed in "Referencia",
// the articles whose name contains it, and the one chosen. The logic keeps
// the window's public state (idArticuloElegido, esSubreceta, buscarAlMostrar);
// the windows that search (articles, movements) ask through BuscaArticulo, so
// their tests answer by script.
#pragma once

#include "backoffice/inventory/data/ServicioInventario.h"

#include <optional>

namespace vendaroad {

// What the windows that search ask: shows the search (searching at once for
// `texto` when `buscarAlMostrar`) and returns the chosen article, if any.
class BuscaArticulo {
public:
    virtual ~BuscaArticulo() = default;
    virtual std::optional<ArticuloEncontrado> busca(const QString &texto, bool buscarAlMostrar) = 0;
};

class ArtBuscar {
public:
    enum class Resultado { Nada, FocoReferencia, FocoLista, Cierra };

    explicit ArtBuscar(ServicioInventario &svc) : svc_(svc) {}

    // On show: the previous result dropped, nothing chosen; with
    // buscarAlMostrar the preset text is searched at once, else it is cleared.
    Resultado alMostrar();
    // "&Buscar" or Enter: the articles whose name contains the text.
    Resultado buscar();
    // "&Regresar", Enter or double click on the list: the row becomes the choice.
    Resultado elegir(int fila);

    QString referencia;
    bool buscarAlMostrar = false;
    int idArticuloElegido = 0;
    qint16 esSubreceta = 0;
    const std::vector<ArticuloEncontrado> &resultado() const { return resultado_; }

private:
    ServicioInventario &svc_;
    std::vector<ArticuloEncontrado> resultado_;
};

} // namespace vendaroad
