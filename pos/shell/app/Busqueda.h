// The search dialog's logic: finds customers or products by part of their
// name and hands the chosen one over through the data module.
#pragma once

#include "PreguntasFrente.h"
#include "db/Firebird.h"

#include <QString>

#include <memory>

class Tdm;

class Busqueda {
public:
    explicit Busqueda(Tdm &dm);
    ~Busqueda();

    ModoBusqueda modo = ModoBusqueda::Clientes;
    QString textoInicial; // searched at once on show, then cleared

    // The result list (qrBuscaCte) with the columns CODIGO, DESCRIPCION, OTRO
    // and EXISTENCIA.
    fb::ResultModel &resultado() { return *resultado_; }
    bool abierta() const { return abierta_; }
    int filas() const;

    // On show: the text to put into the search field. A set initial text is
    // searched at once (and cleared); otherwise the field starts empty.
    QString alMostrar();

    // Searches the text as typed (upper-cased by the field); an empty text
    // lists everything. Returns the number of rows found.
    int busca(const QString &texto);

    // "Aceptar": hands the row over when the list is open and has it; in
    // every case the list closes and the initial text is cleared.
    void acepta(int fila);

    // "Cancelar": the list, the customer and the product datasets close.
    void cancela();

private:
    void cierraLista();

    Tdm &dm_;
    fb::Query qrBuscaCte_;
    std::unique_ptr<fb::ResultModel> resultado_;
    bool abierta_ = false;
};
