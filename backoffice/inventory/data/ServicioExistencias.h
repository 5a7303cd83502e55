// The data service of the inventory's checking side: the rows of the stock
// reports (sp_existencias, sp_kardex_prod, sp_reorden, sp_recetas), the
// physical count's rows (v_inventario) and its adjustments
// (SP_GENERA_MOVTOS), and the period closing (SP_CIERRE_PERIOD0). Every
// method takes and returns values and leaves no cursor open.
//
// The reports read in trInformes; the count reads and writes in trCatalogos,
// one committed unit per adjustment (an error keeps the earlier ones); the
// closing runs in trMovimientos, committed at once.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace vendaroad {

// One row of sp_existencias; stock, entries and exits in portions.
struct FilaExistencia {
    int idAlm = 0;
    QString almacen;
    int idGrupo = 0;
    QString grupo;
    int idArt = 0;
    QString articulo;
    plat::Cantidad existIni, entradas, salidas, existencia, unidades;
    plat::Moneda costoActual, costoTotal;
    QString unidadPorcion, unidadCompra, proveedor;
    QDate fechaEnt, fechaSal;
};

// One row of sp_kardex_prod; quantities in purchase units. The two ids sit
// together so that the row has no padding: a year's kardex is hundreds of
// thousands of rows.
struct FilaKardex {
    int idArt = 0;
    int mov = 0;
    QString articulo;
    QDate fecha;
    QString almacen, tipo, referencia;
    plat::Cantidad existIni, cant, existNva;
    plat::Moneda costo, imptos, total;
};
static_assert(sizeof(void *) != 8 || sizeof(FilaKardex) <= 160, "a kardex row grew: a year's rows no longer fit the heap");

// One row of sp_reorden; stock and the required quantity in purchase units.
struct FilaReorden {
    int idAlm = 0;
    QString almacen;
    int idArt = 0;
    QString articulo;
    plat::Cantidad existencia, requerido;
    QDate fechaEnt, fechaSal;
    QString proveedor, unidad, unidadDesc;
};

// One row of sp_recetas.
struct FilaReceta {
    int idSuc = 0;
    QString sucursal;
    int idProd = 0;
    QString producto;
    plat::Moneda costo; // the whole recipe's
    int idArt = 0;
    QString articulo;
    plat::Cantidad cant;
    QString unidad, almacen;
};

// One row of the count (mdInvFisico): recorded and counted stock in purchase units.
struct FilaConteo {
    int idAlm = 0;
    QString almacen, grupo;
    int idArt = 0;
    QString articulo, unidad;
    plat::Cantidad existencia; // "Sistema"
    plat::Cantidad fisico;     // "Físico"
    // FISICO − EXISTENCIA; a difference below 0.00005 in size is 0.
    plat::Cantidad ajuste() const;
};

// What the count covers: a warehouse, and optionally one group (by name) and one article.
struct FiltroConteo {
    int idAlm = 0;
    std::optional<QString> grupo;
    std::optional<int> idArt;
};

// Every fixed statement of the service (for the check against the schema).
QStringList sentenciasExistencias();

class ServicioExistencias {
public:
    explicit ServicioExistencias(TdmCat &cat) : cat(cat) {}

    // Report rows (0 means all). Throw fb::Error.
    std::vector<FilaExistencia> existencias(int alm, int gpo, int art);
    std::vector<FilaKardex> kardex(int alm, int art, const QDate &desde, const QDate &hasta);
    std::vector<FilaReorden> reorden(int alm, int gpo, int art);
    std::vector<FilaReceta> recetas(int suc, int prod);
    // The company name of the reports (the first company data row).
    QString empresa();

    // Pick lists of the selection window, read in trInformes: groups
    // (catalogue 1), warehouses (catalogue 11), both by name, and the
    // articles of v_articulos by name.
    std::vector<std::pair<int, QString>> grupos();
    std::vector<std::pair<int, QString>> almacenes();
    std::vector<std::pair<int, QString>> articulos();

    // The count's rows of v_inventario, read in trCatalogos with the counted
    // value equal to the recorded one. The filter's values are bound, never
    // written into the statement.
    std::vector<FilaConteo> conteo(const FiltroConteo &f);
    // One adjustment through SP_GENERA_MOVTOS in its own committed unit on
    // trCatalogos: `q` (> 0) in (tipo 1) or out (2) of the warehouse, added
    // to movement `movto` (0: a new one). Returns the movement number.
    int ajusta(int movto, int idAlm, const QDate &fecha, int idArt, plat::Cantidad q, int tipo,
               const QString &referencia);

    // PERIODO_ALMACEN as the closing reads it (0 to 255; 0 when missing or
    // not a number), in trInformes, committed.
    int periodoCierre();
    // SP_CIERRE_PERIOD0 in trMovimientos, committed at once. Throws fb::Error
    // (the procedure refuses a period that is not in use).
    void cierraPeriodo(int periodo);

    TdmCat &cat;
};

} // namespace vendaroad
