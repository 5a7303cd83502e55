// Shared fixture of the inventory tests: the back-office fixture with the
// inventory's service, a scripted article search, and reads of the stock
// of the warehouse period on the test's own connection.
#pragma once

#include "backoffice/inventory/Movimientos.h"
#include "tests/backoffice/Ayuda.h"

#include <memory>

namespace vendaroad {

// Answers the article search by script and records what was asked.
class BuscaGuion : public BuscaArticulo {
public:
    std::optional<ArticuloEncontrado> busca(const QString &texto, bool buscarAlMostrar) override
    {
        pedidos << (buscarAlMostrar ? texto : QStringLiteral("<sin texto>"));
        return respuesta;
    }
    std::optional<ArticuloEncontrado> respuesta;
    QStringList pedidos;
};

class Inventario : public BackOffice {
protected:
    void SetUp() override;
    void TearDown() override;

    // A column of the stock row (warehouse, article) of the period; null without a row.
    QVariant existencia(int alm, int art, const char *columna = "existencia");
    // Types one line: the code found, the quantity and (when given) the cost, then "Aplicar".
    Movimientos::Resultado linea(Movimientos &m, const QString &codigo, const QString &cantidad,
                                 const QString &costo = {});
    // A small known inventory in place of the demo's (the figures the report
    // tests work out by hand):
    //   501 ARROZ (ABARROTES, kg of 1000 g, 16 %), 502 RES (CARNES, kg of
    //   1000 g, 0 %), 503 SALSA (the kit group SUB-RECETAS, orders of 4).
    //   Stock of the period (portions, cost per portion):
    //     GENERAL ARROZ 1500 at 0.02 = 30.00; reorder 2000, max 10000
    //     GENERAL RES   4000 at 0.25 = 1000.00; reorder 1000 (not reached)
    //     COCINA  ARROZ  500 at 0.03 = 15.00; reorder 2000, max 10000
    //   Movements: 9001 (1 March) in 0.8 ARROZ, 9002 (5 March) out 0.3
    //   ARROZ, 9003 (1 April) in 2 RES; a provisional line of movement 0.
    //   Recipe of product 1 in branch 1: 200 g ARROZ, half a SALSA kit;
    //   the kit: 100 g RES.
    void cargaExistencias();
    // A movement window of a kind, opened.
    std::unique_ptr<Movimientos> ventana(int tipo);

    std::unique_ptr<ServicioInventario> svc;
    BuscaGuion busca;
};

} // namespace vendaroad
