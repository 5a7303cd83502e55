// The item models of the open-checks screen's two grids, over the list that
// the screen and the commands share: the checks ("Mesa" in green, "Total" in
// blue, "Impr." as a picture; every cell of an overdue row in red) and the
// selected check's lines ("Cant.", "Descripción", "Importe", "Capturado").
// They reload only when the list was read again, so that a click keeps the
// view's state (a double click needs its first press).
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

#include <utility>

namespace vendaro {

class ListaCuentas;

class ModeloCuentas : public QAbstractTableModel {
public:
    ModeloCuentas(ListaCuentas &lista, QObject *parent);
    void recarga();
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    QVariant data(const QModelIndex &i, int role) const override;

private:
    ListaCuentas &lista_;
    QPixmap imagenes_[3];
    int version_ = -1;
};

class ModeloLineas : public QAbstractTableModel {
public:
    ModeloLineas(ListaCuentas &lista, QObject *parent);
    void recarga();
    int rowCount(const QModelIndex &p = {}) const override;
    int columnCount(const QModelIndex &p = {}) const override;
    QVariant headerData(int s, Qt::Orientation o, int role) const override;
    QVariant data(const QModelIndex &i, int role) const override;

private:
    ListaCuentas &lista_;
    std::pair<int, int> clave_{-1, -1};
    size_t filas_ = 0;
};

} // namespace vendaro
