// The data of the product groups and products windows and of their shared
// option editor: the catalog definitions of groups (catalogue 1) and
// products (t_productos), their pick lists and delete guards, and the
// options of catalogue 5 with their assignments to a group or a product
// (t_opcion_gpo_prod). Saving the option editor is one unit of trCatalogos:
// a failure undoes all of it.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace vendaroad {

// One row of the option editor (mdOpcionesProd).
struct FilaOpcion {
    enum Nuevo : int { kBorrada = -1, kExistente = 0, kCreada = 1 };
    int selec = 0;               // 1 the option is assigned to the target
    int idOpcion = 0;
    QString descripcion;         // editable
    int receta = 0;              // num_1: 1 the option has a recipe
    plat::Cantidad cantidad = plat::Cantidad::entera(1);
    plat::Moneda precio;
    int nuevo = kExistente;
    QString descInicial;
    int recInicial = 0;
    // The assignment as read (selecInicial 0: none): an assignment whose
    // quantity and price are left as read is not written again, and a
    // figure left as read is written back as the database gave it.
    int selecInicial = 0;
    QVariant cantidadLeida, precioLeido;
};

// Whom the options are assigned to: a group (op_gpo_prod 0) or a product (1).
enum class ObjetivoOpciones : int { Grupo = 0, Producto = 1 };

class ServicioProductos {
public:
    explicit ServicioProductos(TdmCat &cat) : cat_(cat) {}

    static QStringList sentencias();

    // The groups list (v_grupos, key above 0) and the group record (catalogue 1).
    static const DefDatos &defListaGrupos();
    static const DefDatos &defGrupo();
    // The products list (v_productos, key above 0) and the product record.
    static const DefDatos &defListaProductos();
    static const DefDatos &defProducto();

    // Whether making `padre` the parent of group `id` closes a loop.
    bool grupoFormaCiclo(int id, int padre);

    // Pick lists: groups with their names (all, or only those below a
    // top-level group), units, print locations ("key - name - terminal").
    std::vector<std::pair<int, QString>> grupos(bool soloSubgrupos);
    std::vector<std::pair<int, QString>> unidades();
    std::vector<std::pair<int, QString>> lugaresImpresion();

    // The option editor's rows for a target: every option by name, with the
    // target's assignment when it has one (branch 1).
    std::vector<FilaOpcion> opciones(ObjetivoOpciones objetivo, int id);
    // Writes the editor's rows in one unit of trCatalogos, committed
    // retaining: deleted options (and the target's assignments of them),
    // new and renamed options, assignments added, changed and removed.
    // Throws fb::Error; then nothing of it stays.
    void guardaOpciones(ObjetivoOpciones objetivo, int id, const std::vector<FilaOpcion> &filas);

private:
    TdmCat &cat_;
};

} // namespace vendaroad
