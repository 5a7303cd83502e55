/*
 * Two read-only table models show data owned elsewhere: the payment-method entries of a
 * CapturaPagos and a list of receivables. Each model holds a reference to its source, never a
 * copy, so the source must outlive the model. After the source changes, refresca must be called,
 * because a full reset is the only change notice either model sends.
 */
#include "pos/cashier/sales/ModeloPagos.h"

#include <QLocale>

namespace vendaro {

void ModeloFormasPago::refresca()
{
    // An empty reset is enough because rows and cells are read live from the referenced data. The
    // reset just makes attached views ask again for row counts and cells.
    beginResetModel();
    endResetModel();
}

int ModeloFormasPago::rowCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : int(pagos_.formas.size());
}

int ModeloFormasPago::columnCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : 3;
}

QVariant ModeloFormasPago::data(const QModelIndex &i, int rol) const
{
    if (!i.isValid() || i.row() >= int(pagos_.formas.size()))
        return {};
    const FormaPagoVenta &f = pagos_.formas[i.row()];
    // Only the amount column is right-aligned. Roles other than alignment and display give an
    // empty variant.
    if (rol == Qt::TextAlignmentRole && i.column() == 1)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole)
        return {};
    switch (i.column()) {
    case 0:
        return f.descripcion;
    case 1:
        // An entry not yet filled in shows an empty cell, not a zero amount.
        return f.importe ? f.importe->redondeada().texto() : QString();
    default:
        return f.observaciones;
    }
}

void ModeloCxc::refresca()
{
    beginResetModel();
    endResetModel();
}

int ModeloCxc::rowCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : int(cuentas_.size());
}

int ModeloCxc::columnCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : 8;
}

QVariant ModeloCxc::data(const QModelIndex &i, int rol) const
{
    if (!i.isValid() || i.row() >= int(cuentas_.size()))
        return {};
    const CuentaCxc &c = cuentas_[i.row()];
    // Columns 4 to 6 (original, paid and pending amounts) are the money columns and are
    // right-aligned.
    if (rol == Qt::TextAlignmentRole && i.column() >= 4 && i.column() <= 6)
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (rol != Qt::DisplayRole)
        return {};
    // The Spanish locale gives Spanish month abbreviations for the MMM part of the dd/MMM/yyyy
    // format.
    const QLocale es(QLocale::Spanish);
    switch (i.column()) {
    case 0:
        return c.folio;
    case 1:
        return es.toString(c.fecha, QStringLiteral("dd/MMM/yyyy"));
    case 2:
        return c.idCliente;
    case 3:
        return c.cliente;
    case 4:
        return c.importeOriginal.redondeada().texto();
    case 5:
        return c.importePagado.redondeada().texto();
    case 6:
        // The pending column is computed by CuentaCxc::pendiente on each read, not stored.
        return c.pendiente().redondeada().texto();
    default:
        return es.toString(c.vencimiento, QStringLiteral("dd/MMM/yyyy"));
    }
}

QVariant ModeloCxc::headerData(int s, Qt::Orientation o, int rol) const
{
    if (o != Qt::Horizontal || rol != Qt::DisplayRole)
        return {};
    static const char *const kTitulos[] = {"Folio", "Fecha", "Id", "Cliente", "Importe", "Pagado", "Saldo", "Vence"};
    return QString::fromLatin1(kTitulos[s]);
}

} // namespace vendaro
