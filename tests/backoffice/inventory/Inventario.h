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
    // A movement window of a kind, opened.
    std::unique_ptr<Movimientos> ventana(int tipo);

    std::unique_ptr<ServicioInventario> svc;
    BuscaGuion busca;
};

} // namespace vendaroad
