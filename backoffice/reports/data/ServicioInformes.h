// The data of the sales-history reports: the look-ups of the selection
// (branches, product groups, the company's name), the payment summary and
// the rows of every report, read from the history tables on the data
// module's trInformes and returned as values. The sums are made by the
// database, so only the report's own rows travel; each call commits its
// read at once.
#pragma once

#include "backoffice/data/Tdm.h"
#include "platform/Moneda.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace vendaroad {

// The branches and the inclusive dates a report covers.
struct Rango {
    int sucIni = 0;
    int sucFin = 0;
    QDate desde;
    QDate hasta;
};

// How a product report is restricted to a product group.
enum class FiltroGrupo {
    Ninguno,  // every product
    Subgrupo, // the product's own group is the one picked
    Grupo,    // the top group above the product's group is the one picked
};

// A product group of the look-up; `padre` 0 for a top group.
struct GrupoProducto {
    int id = 0;
    QString descripcion;
    int padre = 0;
};

// One payment method's sum for the payment summary.
struct SumaFormaPago {
    int idFp = 0;
    QString descripcion;
    plat::Moneda importe;
};

// The reports, one query each.
enum class Variante {
    Cajeros, Ingresos, CtasDia, CtasDet, VtasMese, CtasCancel, MovCaja, CtasCte, CtasCteFP,
    ProdVend, ProdMese, ProdArea, ProdCort, ProdCancel, ProdMeseG,
};

// What a report asks for.
struct Consulta {
    Variante variante = Variante::Cajeros;
    Rango rango;
    bool desglosaImptos = false; // the cashier report
    FiltroGrupo filtro = FiltroGrupo::Ninguno;
    int idGrupo = 0;
};

// A report's rows: the column names (lower case) and one vector of values
// per row.
class Filas {
public:
    QStringList columnas;
    std::vector<QVector<QVariant>> filas;

    std::size_t size() const { return filas.size(); }
    bool empty() const { return filas.empty(); }
    // -1 when the report has no such column.
    int indice(const QString &columna) const { return columnas.indexOf(columna); }
    // The value of a row's column; throws std::out_of_range for an unknown column.
    QVariant valor(std::size_t fila, const QString &columna) const;
    QString texto(std::size_t fila, const QString &columna) const { return valor(fila, columna).toString(); }
    int entero(std::size_t fila, const QString &columna) const { return valor(fila, columna).toInt(); }
    plat::Moneda moneda(std::size_t fila, const QString &columna) const;
    plat::Cantidad cantidad(std::size_t fila, const QString &columna) const;
    // Sums of a column over every row.
    plat::Moneda suma(const QString &columna) const;
    plat::Cantidad sumaCantidad(const QString &columna) const;
};

// A check line's key, for its options.
using LlaveLinea = std::tuple<int, int, int, int>; // branch, folio, order, line

// Told the number of rows read so far every few hundred rows; answers false
// to stop reading.
using Avance = std::function<bool(qint64)>;

// The statement of a report (for checks of the schema and of the plans).
QString sqlInforme(Variante v);
// The statements of the selection and the payment summary.
QStringList sqlAuxiliares();

// The income report's rows and its payment summary, read together.
struct Ingresos {
    Filas filas;                       // per date, turn and tax rate
    std::vector<SumaFormaPago> formas; // as sumasFormasPago gives them
};

class ServicioInformes {
public:
    explicit ServicioInformes(Tdm &dm) : dm_(dm) {}

    // Branches (id, name) by id.
    std::vector<std::pair<int, QString>> sucursales();
    // Product groups by name.
    std::vector<GrupoProducto> grupos();
    // The company's name (first row of the company data; empty when none).
    QString empresa();

    // Tips of the paid checks with a total above 0 of the range.
    plat::Moneda propinas(const Rango &r);
    // Per payment method the sum in pesos of the payments of those checks,
    // by method.
    std::vector<SumaFormaPago> sumasFormasPago(const Rango &r);

    // The report's rows, in its order. Nothing when `avance` stopped it.
    std::optional<Filas> filas(const Consulta &c, const Avance &avance = {});
    // The income report ("Ingresos por día (resumen)") of the range and the
    // sums per payment method of the same checks, from one pass over their
    // payments. Nothing when `avance` stopped it.
    std::optional<Ingresos> ingresos(const Rango &r, const Avance &avance = {});
    // The option texts of every line of the range's checks, read in one
    // query, by line. Nothing when `avance` stopped it.
    std::optional<std::map<LlaveLinea, QStringList>> opciones(const Rango &r, const Avance &avance = {});

    // Commits trInformes when active; the connection stays.
    void cierra();

private:
    Tdm &dm_;
};

} // namespace vendaroad
