// The logic of the product groups window TfmGrupos and the products window
// TfmProductos, and of the option editor both carry: the options of
// catalogue 5 created, renamed, deleted and assigned with quantity and
// price to the focused group or product. A group is never made its own
// ancestor; a top-level group is kept, and so is a group, a product or an
// option that other rows still use (ServicioUsos).
#pragma once

#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/catalogs/data/ServicioProductos.h"

namespace vendaroad {

// The option editor page (mdOpcionesProd). Its changes live in its rows
// until "Guardar"; keys taken by "Nuevo" are spent anyway.
class EditorOpciones {
public:
    enum class Resultado { Nada, Opciones, Lista };

    // `codigo` is the window's opening code (5300 or 5400).
    EditorOpciones(TdmCat &cat, ObjetivoOpciones objetivo, int codigo);

    // "Opciones": checks the code (xx04), reads the rows for the target.
    Resultado abrir(int id, const QString &nombre);
    // "Nuevo": checks xx05; a row with a new key, ticked, quantity 1.
    Resultado nuevo();
    // "Borrar": checks xx06; an option that other groups or products, or a
    // recipe, still use is refused with where it is used; asks; on Yes the
    // row is marked (drawn red).
    Resultado borrar(int fila);
    // "Guardar": writes every row in one unit (see ServicioProductos). A
    // marked option that became used meanwhile, or a database error, is
    // shown and the rows stay as typed.
    Resultado guardar();
    // "Cancelar": drops the rows and undoes what trCatalogos holds.
    Resultado cancelar();
    // Closing the window on this page: asks whether to save the options.
    void alCerrar();

    bool abierto() const { return abierto_; }
    const QString &titulo() const { return titulo_; }
    std::vector<FilaOpcion> &filas() { return filas_; }

private:
    bool autoriza(int proceso) const;
    // False, after the message, when other rows still use the option.
    bool opcionSinUsos(const FilaOpcion &f);

    TdmCat &cat_;
    ServicioProductos servicio_;
    ObjetivoOpciones objetivo_;
    int codigo_;
    bool abierto_ = false;
    int id_ = 0;
    QString titulo_;
    std::vector<FilaOpcion> filas_;
};

// Product groups: the list from v_grupos, the record of catalogue 1.
class Grupos : public Catalogo {
public:
    explicit Grupos(TdmCat &dm);
    EditorOpciones &opciones() { return opciones_; }
    // "Opciones" for the listed group.
    EditorOpciones::Resultado abrirOpciones(int fila);
    // The pick list of parents: every group but the one being edited.
    std::vector<std::pair<int, QString>> padres();
    // Closing: the options question when the editor is open, then the base
    // close (nothing is pending by then: every save and delete committed).
    void cerrar() override;

protected:
    bool completo() override;
    bool guardia(const QVariantMap &fila) override;
    bool soloDesdeLista() const override { return true; }

private:
    ServicioProductos servicio_;
    EditorOpciones opciones_;
};

// Products: the list from v_productos, the record of t_productos.
class Productos : public Catalogo {
public:
    explicit Productos(TdmCat &dm);
    EditorOpciones &opciones() { return opciones_; }
    EditorOpciones::Resultado abrirOpciones(int fila);
    ServicioProductos &servicio() { return servicio_; }
    // "Imprimir": checks 5407.
    bool autorizaImprimir() { return autoriza(codigo() + proceso::kImprimirProductosOffset); }
    // Closing: the options question when the editor is open, then the base
    // close (a pending product cancelled, trCatalogos committed).
    void cerrar() override;

protected:
    bool completo() override;
    bool usosAntesDelCodigo() const override { return true; }
    // The stored process list names 5401 for a product's delete.
    int codigoBorrar() const override { return codigo() + proceso::kAgregarOffset; }
    bool soloDesdeLista() const override { return true; }
    bool deshaceAlCancelar() const override { return true; }

private:
    ServicioProductos servicio_;
    EditorOpciones opciones_;
};

extern const char *const kGrupoCiclico;

} // namespace vendaroad
