// Grid models of the counter-sales dialogs: the payment-method entries
// (description, amount, reference) and the unpaid receivables.
#pragma once

#include "pos/cashier/sales/CapturaPagos.h"

#include <QAbstractTableModel>

namespace vendaro {

// Shows three columns over the CapturaPagos entries: description, amount and observaciones. It
// reads the referenced object directly.
class ModeloFormasPago : public QAbstractTableModel {
public:
    ModeloFormasPago(const CapturaPagos &pagos, QObject *parent) : QAbstractTableModel(parent), pagos_(pagos) {}
    void refresca();
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant data(const QModelIndex &i, int rol) const override;

private:
    const CapturaPagos &pagos_;
};

// Shows eight columns over the referenced receivables vector, titled by headerData. The owner may
// replace the vector's contents in place; the view shows them after refresca.
class ModeloCxc : public QAbstractTableModel {
public:
    ModeloCxc(const std::vector<CuentaCxc> &cuentas, QObject *parent) : QAbstractTableModel(parent), cuentas_(cuentas)
    {
    }
    void refresca();
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant data(const QModelIndex &i, int rol) const override;
    QVariant headerData(int s, Qt::Orientation o, int rol) const override;

private:
    const std::vector<CuentaCxc> &cuentas_;
};

} // namespace vendaro
