// Fixture of the cashier's reports and invoicing tests: the front's fixture
// (fresh demo databases, scripted questions) with the data module signed in
// as the demo cashier on branch 1 for an open day, the printers replaced by
// a spool folder, and a day's checks, payments, lines, options and cash
// movements written straight into the database.
#pragma once

#include "tests/shell/app/Ayuda.h"

#include <QByteArray>
#include <QDate>
#include <QStringList>
#include <QTime>
#include <QVariant>

namespace vendaro {

inline const QDate kDiaCaja(2026, 3, 10);

struct CuentaCaja {
    int folio = 1;
    QString estado = QStringLiteral("C");
    int turno = 1;
    int idMesero = 3;
    QString mesero = QStringLiteral("MESERO UNO");
    int comensales = 2;
    double total = 100.0;
    double propina = 0.0;
    QVariant descto = 0.0; // null: never printed through the print dialog
    QVariant cargo = 0.0;
    double impuestos = 16.0;
    int idArea = 1;
    int facturada = 0;
};

class CajaBase : public FrenteBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs the fixture's terminal in as the demo waiter (no cashier codes).
    void comoMesero();

    void cuenta(const CuentaCaja &c);
    void pago(int folio, int partida, int idFp, double importe, const QString &referencia = {});
    void linea(int folio, int comanda, int partida, int idProducto, double cantidad, double importe,
               const QString &estado = QStringLiteral("P"));
    void opcion(int folio, int comanda, int partida, int consecutivo, int idOpcion, const QString &descripcion,
                int cantidad);
    void movimiento(int folio, int idMov, double importe, const QString &referencia, int turno = 1);

    // The jobs in the spool folder, in order: the document name and bytes.
    struct Trabajo {
        QString nombre;
        QByteArray datos;
    };
    std::vector<Trabajo> trabajos() const;

    QString spool;
};

} // namespace vendaro
