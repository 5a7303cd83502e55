// Fixture of the payment tests: the checks fixture signed in as the cashier
// with the rights to pay, the payment commands over its list with a scripted
// user in the payment dialog, and the spool folder as the printer.
#pragma once

#include "pos/checks/payment/ComandosPago.h"
#include "pos/checks/payment/PagaCta.h"
#include "tests/checks/AyudaCuentas.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace vendaro {

// The demo branch's payment methods.
inline constexpr int kFpEfectivo = 1, kFpTarjeta = 2, kFpDolares = 3, kFpCredito = 4;

// What the scripted cashier does in the payment dialog: `usuario` works the
// shown logic; then "Pagar" is pressed (or "Cancelar" when `paga` is false).
struct CajeroGuion {
    std::function<void(PagaCta &)> usuario;
    bool paga = true;
    int veces = 0; // dialogs shown
    DialogoPago dialogo();
};

// Types an amount (and a reference) into the entry of a method and applies it.
PagaCta::Resultado aplicaForma(PagaCta &p, int idFp, const QString &importe, const QString &referencia = {});

class PagoBase : public CuentasBase {
protected:
    void SetUp() override;
    void TearDown() override;

    // A printed check of `total` for customer `cliente` (0 none).
    void cuentaImpresa(int folio, double total, int cliente = 0, double propina = 0.0);
    // Selects the check in the open-checks list.
    void selecciona(int folio);
    // Payment rows of a check: "id_fp:importe:importe_mn" per row, in partida order.
    QStringList pagos(int folio);
    double creditoUsado(int cliente);
    // Jobs of a document in the spool folder, in order.
    QList<QByteArray> trabajos(const QString &documento) const;

    QString spool;
    CajeroGuion cajero;
    std::unique_ptr<ComandosPago> pago;
};

} // namespace vendaro
