// The product groups window TfmGrupos and the products window TfmProductos
// over TfmCatBase: their lists, records, the extra buttons "Opciones" (and
// "Imprimir") and the shared options page. Rules in Productos.h.
#pragma once

#include "backoffice/catalogs/Productos.h"
#include "backoffice/app/TfmBase.h"

namespace vendaroad {

class PaginaOpciones;

class TfmGrupos : public TfmCatBase {
    Q_OBJECT
public:
    explicit TfmGrupos(TdmCat &dm, QWidget *parent = nullptr);
    Grupos &grupos() const { return static_cast<Grupos &>(logica()); }
    PaginaOpciones *paginaOpciones() const { return opciones_; }

private slots:
    void btOpcionesClick();

private:
    QWidget *tsOpciones_;
    PaginaOpciones *opciones_;
};

class TfmProductos : public TfmCatBase {
    Q_OBJECT
public:
    explicit TfmProductos(TdmCat &dm, QWidget *parent = nullptr);
    Productos &productos() const { return static_cast<Productos &>(logica()); }
    PaginaOpciones *paginaOpciones() const { return opciones_; }

private slots:
    void btOpcionesClick();
    void btImprimirClick();

private:
    QWidget *tsOpciones_;
    PaginaOpciones *opciones_;
};

} // namespace vendaroad
