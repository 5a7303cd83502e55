// The logic of the inventory's checking side: the selection window
// "Informes de inventarios" (TfmInformesInv: stock report, kardex, count
// preparation), the physical count (TfmInvFisico: counted quantities typed,
// the differences posted as one entry and one exit movement) and the period
// closing of the main window. Questions go through the back office's
// message-box routines (scripted in tests).
#pragma once

#include "backoffice/inventory/data/ServicioExistencias.h"

#include <functional>
#include <optional>
#include <vector>

namespace vendaroad {

class InformesInv {
public:
    enum class Resultado { Nada, FocoAlmacen, FocoGrupo, FocoArticulo, FocoDesde, Existencias, Kardex, Conteo };

    // `tipo`: 0 stock report, 1 kardex, 2 physical count.
    InformesInv(ServicioExistencias &svc, int tipo) : svc_(svc), tipo_(tipo) {}

    int tipo() const { return tipo_; }
    // Opening: the lists; by kind the title ("Existencias", "Kardex",
    // "Captura de inventario físico") and, for the count, the warehouse's
    // "Todos" cleared and disabled with the first warehouse chosen. Returns
    // where the focus goes.
    Resultado alMostrar();
    // A value chosen in a list clears that list's "Todos".
    void eligeAlmacen(int id);
    void eligeGrupo(int id);
    void eligeArticulo(int id);
    // "Desde" chosen: "Hasta" takes the same date.
    void cambiaDesde(const QDate &fecha);
    // "&Ver informe": the checks, then the rows of the report (or of the
    // count) are read. Throws fb::Error.
    Resultado verInforme();
    // Closing: trInformes committed when active. The connection stays: the
    // count window and the other windows keep their transactions on it.
    void cerrar();

    QString titulo;
    bool almTodos = true, grupoTodos = true, artTodos = true;
    bool almTodosActivo = true;
    std::optional<int> almacen, grupo, articulo;
    std::optional<QDate> desde, hasta;

    const std::vector<std::pair<int, QString>> &almacenes() const { return almacenes_; }
    const std::vector<std::pair<int, QString>> &grupos() const { return grupos_; }
    const std::vector<std::pair<int, QString>> &articulos() const { return articulos_; }

    // What "&Ver informe" read.
    std::vector<FilaExistencia> existencias;
    std::vector<FilaKardex> kardex;
    std::vector<FilaConteo> conteo;
    FiltroConteo filtro;
    QString nombreAlmacen; // the counted warehouse's name

private:
    static QString nombre(const std::vector<std::pair<int, QString>> &lista, int id);

    ServicioExistencias &svc_;
    int tipo_;
    std::vector<std::pair<int, QString>> almacenes_, grupos_, articulos_;
};

class InvFisico {
public:
    enum class Resultado { Nada, Aplicado, Error };

    // The count of warehouse `idAlmacen` over the rows read; `usuario` is the
    // signed-in name the adjustments' reference carries.
    InvFisico(ServicioExistencias &svc, int idAlmacen, QString almacen, std::vector<FilaConteo> filas,
              QString usuario);

    // "Físico" typed for a row.
    void fijaFisico(int fila, plat::Cantidad fisico);
    // "&Procesar": asks, then posts every row whose adjustment is not 0:
    // positive ones as lines of one entry movement, negative ones of one
    // exit movement; each row posted takes its counted value as recorded.
    // An error stops the loop with its message (the adjustments made stay).
    // No process code is checked.
    Resultado procesar();
    // "&Imprimir": the code 11402 (refused: its message); false when refused or no rows.
    bool autorizaImpresion() const;
    // "&Salir": trCatalogos committed.
    void salir();

    int idAlmacenConteo() const { return idAlmacen_; }
    const QString &almacen() const { return almacen_; }
    const std::vector<FilaConteo> &filas() const { return filas_; }
    // The title while the adjustments are posted, else the window's.
    QString titulo = QStringLiteral("Captura de inventario físico");
    bool panelActivo = true;
    // The movement numbers of the last "&Procesar" (0: none).
    int movEntrada = 0, movSalida = 0;
    // Called after each adjustment is posted (the window repaints); tests leave it empty.
    std::function<void()> avance;

private:
    ServicioExistencias &svc_;
    int idAlmacen_;
    QString almacen_;
    std::vector<FilaConteo> filas_;
    QString usuario_;
};

// The main window's "Cierre del periodo" after its code: reads the period,
// asks with the month's name, closes the open child (`cierraHija`), runs the
// closing and says so. Throws fb::Error when the closing fails (nothing is
// committed then).
enum class ResultadoCierre { No, Cerrado };
ResultadoCierre cierraPeriodo(ServicioExistencias &svc, const std::function<void()> &cierraHija);
// "Enero" .. "Diciembre" for 1 .. 12; empty otherwise.
QString nombreMes(int mes);

} // namespace vendaroad
