/*
 * Backs the article search window: each handler clears or fills the result list from
 * ServicioInventario and returns which control takes focus next, or that the window closes.
 */
#include "backoffice/inventory/ArtBuscar.h"

namespace vendaroad {

ArtBuscar::Resultado ArtBuscar::alMostrar()
{
    resultado_.clear();
    idArticuloElegido = 0;
    esSubreceta = 0;
    if (buscarAlMostrar)
        return buscar();
    referencia.clear();
    return Resultado::FocoReferencia;
}

ArtBuscar::Resultado ArtBuscar::buscar()
{
    if (referencia.isEmpty())
        return Resultado::Nada;
    resultado_ = svc_.buscaArticulos(referencia);
    return resultado_.empty() ? Resultado::FocoReferencia : Resultado::FocoLista;
}

ArtBuscar::Resultado ArtBuscar::elegir(int fila)
{
    // A row out of range, or one whose id is 0 or less, leaves no choice, and the window still
    // closes.
    if (fila >= 0 && fila < int(resultado_.size()) && resultado_[size_t(fila)].id > 0) {
        idArticuloElegido = resultado_[size_t(fila)].id;
        esSubreceta = resultado_[size_t(fila)].subreceta ? 1 : 0;
    }
    resultado_.clear();
    return Resultado::Cierra;
}

} // namespace vendaroad
