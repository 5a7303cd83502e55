// The logic of the sales-history report window TfmInformes: the selection
// (branch or "Todas", the date range and how "Hasta" follows "Desde", the
// report chosen on the page of the family, the product-group filter) and
// "Ver informe": the report's process code, the checks of the selection, and
// the report's rows with its heading texts and payment summary, ready for
// the layout. Messages go through the back office's message-box routines.
#pragma once

#include "backoffice/reports/data/ServicioInformes.h"

#include <QDate>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace vendaroad {

// A report ready to be laid out.
struct Informe {
    Variante variante = Variante::Cajeros;
    QString titulo;        // "REPORTE DE CAJEROS"
    QString archivo;       // the layout's file name in `ident` (empty: none)
    QString pie;           // the fixed footer of the reports without `ident`
    QString empresa;       // company name at the top
    QString fecha;         // the period, "dd/mmm/yy al dd/mmm/yy"
    QString ident;         // page footer
    QString resumFp;       // payment summary (three reports), else empty
    bool conPropinas = true; // income per day: with the tips and total columns
    bool horizontal = false; // landscape letter
    Filas filas;
    std::map<LlaveLinea, QStringList> opciones; // "Detalle de cuentas"
};

class Informes {
public:
    enum class Resultado {
        Nada,      // nothing to show
        Negado,    // the report's code was refused (message shown)
        Falta,     // a warning about the selection was shown
        Cancelado, // the user stopped a long report
        Listo,     // `informe` holds the report
    };

    Informes(Tdm &dm, ServicioInformes &servicio) : dm_(dm), servicio_(servicio) {}

    // Showing: the family of dm.tipoInforme, its title, the branches with the
    // first one picked, "Desde" today, the groups for the product reports.
    void alMostrar();
    // The report picked on each page's radio group (-1 none).
    void eligeIngre(int opcion);
    void eligeCtas(int opcion);
    void eligeProd(int opcion);
    // "Desde" changed: "Hasta" follows it.
    void cambiaDesde(const QDate &fecha);
    void cambiaHasta(const QDate &fecha) { hasta = fecha; }
    // A branch picked in the look-up (unchecks "Todas"), or cleared.
    void eligeSucursal(std::optional<int> id);
    void marcaTodas(bool marcada) { todas = marcada; }
    // A group picked in the look-up (unchecks "Todos"), or cleared.
    void eligeGrupo(std::optional<int> id);
    void marcaGposTodos(bool marcado) { gposTodos = marcado; }

    // "Ver informe": checks the report's code, then the selection, and reads
    // the report into `informe`. `avance` hears of long reads and may stop
    // them. Database errors are thrown.
    Resultado verInforme(const Avance &avance = {});

    // Closing: commits the window's own transaction; the connection and the
    // other windows' transactions stay as they are.
    void cierra();

    // The report of the last "Ver informe".
    Informe informe;

    // What the window shows.
    int tipo = 0;
    QString titulo;
    std::vector<std::pair<int, QString>> sucursales;
    std::optional<int> idSucursal;
    bool todas = false;
    bool todasHabilitada = true;
    QDate desde, hasta; // invalid: empty
    bool hastaHabilitada = true;
    int opcionIngre = 0, opcionCtas = 0, opcionProd = 0;
    bool desglosar = false;
    bool mostrarPropinas = true;
    std::vector<GrupoProducto> grupos;
    std::optional<int> idGrupo;
    bool gposTodos = false;
    bool grupoHabilitado = true;
    QString tituloGrupo;

    // The process code of the report picked (0 when none).
    int codigo() const;
    // The branch range of the selection (the lowest and the highest branch
    // with "Todas").
    Rango rango() const;

private:
    Variante variante() const;
    // The payment summary text of the range, from its sums per method.
    QString resumenFp(const Rango &r, bool conTotal);
    QString resumenFp(const Rango &r, const std::vector<SumaFormaPago> &formas, bool conTotal);

    Tdm &dm_;
    ServicioInformes &servicio_;
};

// Sums of check columns, each check (branch, folio) counted once: the rows
// of a check's payments or lines repeat its columns.
using Totales = std::map<QString, plat::Moneda>;
Totales totalesPorCuenta(const Filas &filas, const QStringList &columnas);
// The number of checks (branch, folio) among the rows.
int cuentasDistintas(const Filas &filas);
// True when row i starts another check than row i - 1.
bool otraCuenta(const Filas &filas, std::size_t i);

// "dd/mmm/yy" with Spanish month abbreviations ("05/dic/26"); a year of
// another century than today's whole ("01/ene/1900").
QString fechaCorta(const QDate &fecha);
// "hh:mm am/pm" ("05:15 pm").
QString horaCorta(const QTime &hora);
// Amounts of the reports: "#,0.00;-#,0.00".
QString formatoImporte(const plat::Moneda &m);

} // namespace vendaroad
