// The inventory's data service: the warehouse period, articles and their
// stock, the search, the movement lists, saving a stock movement and the
// initial capture of an article. Every method takes and returns values and
// leaves no cursor open.
//
// Stock is always written relatively (`existencia = existencia + :q`, the
// period counters and the header amounts the same way), never as a value the
// window computed: the front's SP_GENERA_MOVTOS moves the same rows while a
// movement is being typed, and what it committed meanwhile must stay counted.
// A save is one unit of work on trMovimientos: on any error nothing of it
// stays.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QDate>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vendaroad {

using plat::Cantidad;
using plat::Moneda;

// The warehouse period (periodo, anio) as the database reads it.
struct Periodo {
    int periodo = 1;
    int anio = 2013;
};

// An article as the movements and the capture use it.
struct ArticuloInv {
    int id = 0;
    QString descripcion;
    QString unidad;           // purchase unit's name
    Cantidad porciones;       // portions per purchase unit (> 0)
    Cantidad merma;           // shrinkage percent
    Cantidad tasa;            // tax rate in percent (catalogue 13 num_1)
    int idAlmacen = 0;        // entry warehouse
    Cantidad minimo, maximo, reorden; // purchase units
};

// A stock row of the warehouse period.
struct ExistenciaInv {
    Cantidad existencia;            // portions
    // Per portion, kept whole: a portion's cost has more than four decimals
    // (a gram of a kilo's price), and it becomes an amount only once
    // multiplied by the portions of a purchase unit.
    std::optional<double> costoActual;
};

// One article found by the search.
struct ArticuloEncontrado {
    int id = 0;
    QString descripcion;
    bool subreceta = false;
};

// A movement header.
struct EncabezadoMov {
    int mov = 0;
    QDate fecha;
    int periodo = 1;
    int anio = 2013;
    int tipo = 1;
    int idProv = 0;
    int idAlm = 0;
    int idAlmDest = 0;
    QString referencia;
    Moneda imptos;
    Moneda total;
    QString estatus = QStringLiteral("A");
};

// A movement line; quantities in purchase units, costs of one purchase unit.
struct LineaMov {
    int partida = 0;
    int direccion = 1; // 1 in, 2 out
    int idAlm = 0;
    int idArt = 0;
    QString articulo;
    Cantidad existIni;
    Cantidad cant;
    Moneda costo;
    Moneda imptos;  // tax of one unit
    Moneda importe; // (1 + rate / 100) × cant × costo
    Cantidad existNva;
    QString referencia;
    bool aplicada = false; // already applied to stock by an earlier save
    int grupo = 0;         // the "Aplicar" that appended it (0: applied before)
};

// One row of the movement list (v_mov_periodo).
struct MovimientoLista {
    int mov = 0;
    QString estatus;
    QDate fecha;
    QString almacen, almacenDest, referencia, proveedor;
    Moneda imptos, total;
};

// One row of sp_mov_det (the movement report).
struct FilaMovDet {
    int idAlm = 0;
    QString almacen;
    int idArt = 0;
    QString articulo;
    Cantidad existIni, cant, existNva, existPorc;
    Moneda costoTot;
    QString unidad, unidadPorc, referencia;
};

class ServicioInventario {
public:
    explicit ServicioInventario(TdmCat &cat);

    // The warehouse period of sp_periodo_almacen (one reading for every window).
    Periodo periodo();
    // EXIST_NEG is "1": stock may go below 0.
    bool existenciasNegativas();

    // Articles by barcode or number, with unit, tax rate and shrinkage.
    std::optional<ArticuloInv> articuloPorCodigo(const QString &codigoBarras);
    std::optional<ArticuloInv> articuloPorId(int id);
    // The same read in trCatalogos, where an article being saved is visible.
    std::optional<ArticuloInv> articuloEnCatalogos(int id);
    // The stock row of (warehouse, article) in the period; empty without one.
    std::optional<ExistenciaInv> existencia(const Periodo &p, int idAlm, int idArt);
    // Articles whose upper-cased name contains the text (bound, with % and _
    // taken literally), flagged when their group is GPO_SUBRECETAS.
    std::vector<ArticuloEncontrado> buscaArticulos(const QString &texto);

    // Pick lists: warehouses (main ones only when asked), suppliers, tax rates.
    std::vector<std::pair<int, QString>> almacenes(bool soloPrincipales);
    std::vector<std::pair<int, QString>> proveedores();
    std::vector<std::pair<int, QString>> impuestos(); // "name (rate %)", by rate
    std::vector<std::pair<int, QString>> catalogo(int numero); // id, name by name

    // The movements of a kind in the period.
    std::vector<MovimientoLista> movimientos(int tipo);
    // A saved movement's header and lines (all applied).
    std::optional<EncabezadoMov> encabezado(int mov);
    std::vector<LineaMov> lineas(int mov);

    // Saves a movement as one unit of work: a new one (mov 0) takes its
    // number and is inserted with the amounts given; an existing one is
    // locked and gains the amounts. The new lines are numbered after the
    // movement's highest line at that moment and applied to stock (an article
    // no longer there is written but not applied). Returns the number.
    // Throws fb::Error: then nothing stays and the header keeps mov as given.
    int guardaMovimiento(const EncabezadoMov &enc, const std::vector<LineaMov> &nuevas, Moneda masImptos,
                         Moneda masTotal);

    // Records an article's opening stock in its entry warehouse inside the
    // caller's unit on trCatalogos: the movement "Captura inicial" `mov`
    // (inserted when 0, else its amounts grow), a line, and the stock row
    // (inserted, or added to when it exists). Returns the movement number.
    int capturaInicial(int mov, const ArticuloInv &a, Cantidad q, Moneda c);
    // The article's limits × portions on its entry warehouse's stock row.
    void actualizaLimites(const ArticuloInv &a);

    // The company name of the reports (the first company data row) and a warehouse's name.
    QString empresa();
    QString nombreAlmacen(int id);
    // The rows of the movement report.
    std::vector<FilaMovDet> movDet(int mov, int tipo);

    TdmCat &cat;

private:
    std::optional<ArticuloInv> articulo(fb::Transaction &tr, const char *sql, const QVariant &llave);
};

} // namespace vendaroad
