/*
 * Table models that read the shared ListaCuentas on each call and keep no rows of their own:
 * rowCount and data index the list's shown rows or the selected check's lines. recarga must be
 * called after the list changes; it compares a remembered key with the list and resets the model
 * only when they differ, so otherwise the view keeps its selection and pressed state. The check
 * model hands out three pictures of the printed state, drawn once in its constructor.
 */
#include "pos/checks/ModelosCuentas.h"

#include "pos/checks/ListaCuentas.h"

#include <QColor>
#include <QLocale>
#include <QPainter>

#include <algorithm>

namespace vendaro {

namespace {

// The three pictures of the "Impr." column: not printed, printed, overdue.
QPixmap imagenImpresa(int estado)
{
    // A transparent 22-pixel square, the icon size the check grid is given.
    QPixmap px(22, 22);
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colores[] = {QColor(190, 190, 190), QColor(0, 140, 60), QColor(210, 0, 0)};
    // An out-of-range state takes the nearest colour: 5 paints red, -1 grey.
    p.setBrush(colores[std::clamp(estado, 0, 2)]);
    p.setPen(Qt::NoPen);
    // State 0 is a grey dot; states 1 and 2 draw a printer with its paper, and 2 adds a white
    // stroke on the printer.
    if (estado == 0) {
        p.drawEllipse(QRectF(6, 6, 10, 10));
    } else {
        p.drawRect(QRectF(4, 8, 14, 8)); // the printer
        p.setBrush(Qt::white);
        p.drawRect(QRectF(7, 3, 8, 6)); // its paper
        if (estado == 2) {
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(11, 10), QPointF(11, 13));
        }
    }
    return px;
}

QString numero(Moneda m)
{
    // Rounded first, then written with thousands separators.
    return m.redondeada().texto(Moneda::Formato::Miles);
}

} // namespace

ModeloCuentas::ModeloCuentas(ListaCuentas &lista, QObject *parent) : QAbstractTableModel(parent), lista_(lista)
{
    // The pictures are drawn once here; data only hands them out.
    for (int i = 0; i < 3; ++i)
        imagenes_[i] = imagenImpresa(i);
}

void ModeloCuentas::recarga()
{
    // version_ starts at -1, below any version the list reaches, so the first recarga always
    // resets.
    if (version_ == lista_.version())
        return;
    beginResetModel();
    version_ = lista_.version();
    endResetModel();
}

int ModeloCuentas::rowCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : int(lista_.filas().size());
}

int ModeloCuentas::columnCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : 3;
}

QVariant ModeloCuentas::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const t[] = {"Mesa", "Total", "Impr."};
    return QString::fromLatin1(t[s]);
}

QVariant ModeloCuentas::data(const QModelIndex &i, int role) const
{
    // A row beyond the list's shown rows gives an empty value rather than indexing past the
    // vector.
    if (!i.isValid() || i.row() >= int(lista_.filas().size()))
        return {};
    const FilaCuenta &f = lista_.filas()[i.row()];
    switch (role) {
    case Qt::DisplayRole:
        if (i.column() == 0)
            return f.mesa;
        if (i.column() == 1)
            return numero(f.ttotal);
        return {};
    case Qt::DecorationRole:
        // Only the Impr. column carries a picture, its state clamped to 0–2 as when drawing.
        return i.column() == 2 ? QVariant(imagenes_[std::clamp(f.impresa, 0, 2)]) : QVariant();
    case Qt::ForegroundRole:
        // Overdue rows are red in every column, over the green name and blue amount.
        if (f.impresa == 2)
            return QColor(Qt::red);
        return i.column() == 0 ? QColor(0, 128, 0) : QColor(Qt::blue);
    case Qt::TextAlignmentRole:
        return int((i.column() == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

ModeloLineas::ModeloLineas(ListaCuentas &lista, QObject *parent) : QAbstractTableModel(parent), lista_(lista) {}

void ModeloLineas::recarga()
{
    const FilaCuenta *c = lista_.cuentaActual();
    // The key is the list's version with the selected folio; the line count is compared too,
    // because fijaActual on the same check reads its lines again without a new version.
    const std::pair<int, int> clave{lista_.version(), c ? c->folio : 0};
    if (clave == clave_ && filas_ == lista_.lineas().size())
        return;
    beginResetModel();
    clave_ = clave;
    filas_ = lista_.lineas().size();
    endResetModel();
}

int ModeloLineas::rowCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : int(lista_.lineas().size());
}

int ModeloLineas::columnCount(const QModelIndex &p) const
{
    return p.isValid() ? 0 : 4;
}

QVariant ModeloLineas::headerData(int s, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    static const char *const t[] = {"Cant.", "Descripción", "Importe", "Capturado"};
    return QString::fromUtf8(t[s]);
}

QVariant ModeloLineas::data(const QModelIndex &i, int role) const
{
    if (!i.isValid() || i.row() >= int(lista_.lineas().size()))
        return {};
    const LineaVista &l = lista_.lineas()[i.row()];
    if (role == Qt::DisplayRole) {
        switch (i.column()) {
        case 0:
            // The C locale with up to 10 significant digits: 2.5 shows as 2.5 and 3 as 3, with no
            // trailing zeros.
            return QLocale::c().toString(l.cantidad.aDouble(), 'g', 10);
        case 1:
            return l.descripcion;
        case 2:
            return numero(l.importe);
        default:
            return l.horaCaptura.toString(QStringLiteral("hh:mm"));
        }
    }
    if (role == Qt::TextAlignmentRole)
        return int((i.column() == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

} // namespace vendaro
