// The search dialog's logic: finds customers or products by part of their
// name and hands the chosen one back as a value.
#pragma once

#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/ServicioBusqueda.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace vendaro {

class Tdm;

// The search list for the grid: the columns CODIGO, DESCRIPCION, OTRO and
// EXISTENCIA over the rows the service found. Their headings fit what is
// searched: a customer's name and telephone, a product's description, price
// and stock.
class ModeloBusqueda : public QAbstractTableModel {
public:
    void carga(std::vector<FilaBusqueda> filas);
    void fijaModo(ModoBusqueda modo);
    void clear() { carga({}); }
    const FilaBusqueda *fila(int i) const;
    // A cell by its column name (any case); empty outside the list.
    QVariant value(int fila, const QString &columna) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

private:
    std::vector<FilaBusqueda> filas_;
    ModoBusqueda modo_ = ModoBusqueda::Clientes;
};

class Busqueda {
public:
    explicit Busqueda(Tdm &dm);

    ModoBusqueda modo = ModoBusqueda::Clientes;
    QString textoInicial; // searched at once on show, then cleared

    // The result list.
    ModeloBusqueda &resultado() { return resultado_; }
    bool abierta() const { return abierta_; }
    int filas() const;

    // On show: the text to put into the search field. A set initial text is
    // searched at once (and cleared); otherwise the field starts empty.
    QString alMostrar();

    // Searches the text as typed (upper-cased by the field); an empty text
    // lists everything. Returns the number of rows found.
    int busca(const QString &texto);

    // "Aceptar": when the list is open and has the row, that customer or
    // product is read whole and kept as the choice; in every case the list
    // closes and the initial text is cleared.
    void acepta(int fila);

    // "Cancelar": the list closes and nothing is chosen.
    void cancela();

    // What the last "Aceptar" chose; empty after "Cancelar", a new showing,
    // or "Aceptar" on an empty list.
    const EleccionBusqueda &eleccion() const { return eleccion_; }

private:
    void cierraLista();

    ServicioBusqueda servicio_;
    ModeloBusqueda resultado_;
    EleccionBusqueda eleccion_;
    bool abierta_ = false;
};

} // namespace vendaro
