// Fixture of the cashier functions' tests: the checks fixture (branch 1,
// day open, scripted questions) signed in as the day's cashier, the
// printers writing into a spool folder of the test, and the screen's logic.
#pragma once

#include "pos/cashier/functions/FuncCaja.h"
#include "tests/checks/AyudaCuentas.h"

#include <QByteArray>
#include <QStringList>

#include <memory>

namespace vendaro {

class CajaBase : public CuentasBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // A paid check of the day with one line and its payments (method, amount).
    void pagada(int folio, int turno, const std::vector<std::pair<int, double>> &pagos, double propina = 0,
                QChar estadoLinea = u'P');
    // A cash movement written straight into the table.
    void movimiento(int folio, int turno, int tipo, double importe);
    // The spool files of a document, in order, and their bytes.
    QStringList impresos(const QString &documento) const;
    QByteArray bytes(const QString &archivo) const;

    QString spool;
    std::unique_ptr<FuncCaja> caja;
};

} // namespace vendaro
