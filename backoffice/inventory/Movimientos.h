// The logic of the stock movement window (TfmMovimientos) for one of its four
// kinds: 1 entries, 2 exits, 3 transfers (pairs of lines: out of the
// warehouse, into the destination), 4 direct entries (triples: into the
// warehouse, out of it, into the destination). A movement is typed as a
// header and lines; the lines stay in memory until "Guardar", which writes
// and applies them in one unit of work (ServicioInventario::guardaMovimiento),
// so that a failed save leaves nothing behind and can simply be retried, and
// "Cancelar" has nothing to undo in the database.
#pragma once

#include "backoffice/app/Codigos.h"
#include "backoffice/inventory/ArtBuscar.h"

#include <map>
#include <optional>
#include <vector>

namespace vendaroad {

class Movimientos {
public:
    enum class Resultado {
        Nada,         // refused or answered No: everything stays
        Lista,        // the list page
        Registro,     // the record page, focus on the code box
        FocoCodigo,   // the code box
        FocoCantidad, // "Cantidad"
        FocoAlmacen,  // "Almacén"
        FocoReferencia, // "Referencia"
    };

    Movimientos(ServicioInventario &svc, BuscaArticulo &buscador, int tipo);

    int tipo() const { return tipo_; }
    // "Movimientos de entrada", "... de salida", "... de traspaso", "... de entrada directa".
    QString titulo() const;

    // Opening: the warehouse period, the pick lists and the list of the kind.
    void alMostrar();
    // "&Agregar": a new header (today, the period, the first supplier and
    // warehouse preselected where their lists are enabled).
    Resultado agregar();
    // "&Modificar": the selected movement reopened; its lines are applied
    // and stay, new ones are added after them.
    Resultado modificar(int fila);
    // Enter in the code box: the article by barcode, then by number; a text
    // that is not a number opens the search with it.
    Resultado localizaArt();
    // F5 or the search button: the search without a preset text.
    Resultado buscaArticulo();
    // "Aplicar": the six checks, EXIST_NEG, then the line, pair or triple.
    Resultado aplicar();
    // Delete on the lines grid (a row of lineasVisibles()): the whole pair
    // or triple of an unsaved line, and exactly what its "Aplicar" added.
    Resultado borraLinea(int fila);
    // "&Guardar": the movement saved and applied as one unit of work.
    Resultado guardar();
    // "&Cancelar": asks; on Yes the unsaved lines and header changes vanish.
    Resultado cancelar();
    // "&Imprimir": the print code of the kind (a direct entry has none).
    bool autorizaImpresion() const { return tipo_ == 4 || autoriza(proceso::kImprimirInventarioOffset); }
    // Closing the window: unsaved work is dropped.
    void cerrar();

    // The "Existencia" box: purchase units, or portions while "&Porciones" is ticked.
    QString existenciaTexto() const;
    // The lines the grid shows (only the out-line of each pair or triple for kinds 3 and 4).
    std::vector<const LineaMov *> lineasVisibles() const;
    const std::vector<LineaMov> &lineas() const { return lineas_; }
    const std::vector<MovimientoLista> &lista() const { return lista_; }
    bool enRegistro() const { return enRegistro_; }

    // Pick lists: "Almacén" (main warehouses only where entries come in from
    // outside), "Almacén destino" (every warehouse) and "Proveedor".
    std::vector<std::pair<int, QString>> almacenes() const;
    const std::vector<std::pair<int, QString>> &almacenesDestino() const { return todosAlmacenes_; }
    const std::vector<std::pair<int, QString>> &proveedores() const { return proveedores_; }

    // The header on the record page; the window copies its controls here.
    EncabezadoMov enc;
    bool proveedorActivo = false, costoActivo = false, destinoActivo = false;
    bool almacenSoloPrincipales = false;
    // The line entry.
    QString codigo;
    QString cantidad = QStringLiteral("1");
    QString costo = QStringLiteral("0");
    bool porciones = false;
    QString observaciones;
    QString etiqueta; // the article found: "NAME(UNIT)"

    Periodo periodo;
    int numMovimiento = 0;
    int sigPartida = 0;
    int ultPartidaAplicada = 0;

private:
    bool autoriza(int desplazamiento) const;
    void limpiaEntrada();
    Resultado encuentra(const std::optional<ArticuloInv> &a);
    void agregaPartida(int direccion, int idAlm, const QString &referencia, plat::Moneda c, plat::Cantidad q,
                       plat::Cantidad e);
    plat::Cantidad existenciaEn(int idAlm) const; // purchase units

    ServicioInventario &svc_;
    BuscaArticulo &buscador_;
    int tipo_;
    bool enRegistro_ = false;
    std::vector<MovimientoLista> lista_;
    std::vector<std::pair<int, QString>> principales_, todosAlmacenes_, proveedores_;
    std::optional<ArticuloInv> articulo_;
    plat::Cantidad existencia_; // of the article in the header warehouse, purchase units
    std::vector<LineaMov> lineas_;
    int grupo_ = 0;
    // What each "Aplicar" added to the header amounts.
    std::map<int, std::pair<plat::Moneda, plat::Moneda>> aportes_;
    plat::Moneda masImptos_, masTotal_;
};

// Process-code base of each kind (opening code; add +1, modify +2, print +4).
int codigoMovimiento(int tipo);

} // namespace vendaroad
