// The data of the menus window: the menus (catalogue 7), the sections of a
// menu (t_secciones_carta) and the products placed in a section
// (t_prod_carta). Every read and write runs in the catalog transaction
// trCatalogos, so that what the window holds pending (placements, a section
// being saved) and the checks made before a write see the same rows, and a
// step that fails is undone whole.
#pragma once

#include "backoffice/data/TdmCat.h"
#include "platform/Moneda.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace vendaroad {

struct Carta {
    int id = 0;
    QString descripcion;
};

struct Seccion {
    int idCarta = 0;
    int idSeccion = 0;
    QString descripcion;
    int idSeccionPadre = 0;
    int posicion = 0;
    QByteArray imagen;
    int activo = 1;
};

// A product of the products page: available (posicion 0) or placed.
struct ProductoCarta {
    int idProducto = 0;
    QString descripcion;
    plat::Moneda precio;
    int posicion = 0;
};

class ServicioCartas {
public:
    explicit ServicioCartas(TdmCat &cat) : cat_(cat) {}

    // Every fixed statement, for the test that prepares them against the schema.
    static QStringList sentencias();

    // The menus by key.
    std::vector<Carta> cartas();
    // Writes a menu: a new one (id 0) takes its key from catalogue 7 and is
    // returned with it. Pending in trCatalogos. Throws fb::Error.
    void guardaCarta(Carta &c);
    // Deletes a menu with its placements, its branch rows (catalogue 8) and
    // its sections, all in one unit of trCatalogos committed (retaining)
    // at once; a failure undoes all of it. Throws fb::Error.
    void borraCarta(int idCarta);

    // The sections of a menu, by parent key and position.
    std::vector<Seccion> secciones(int idCarta);
    // One section whole (picture included); idSeccion 0 when it is gone.
    Seccion seccion(int idCarta, int idSeccion);
    // Whether a section holds products / has sub-sections.
    bool tieneProductos(int idCarta, int idSeccion);
    bool tieneSubsecciones(int idCarta, int idSeccion);
    // Whether making `padre` the parent of `idSeccion` closes a loop: the
    // parent is the section itself or one of its descendants.
    bool formaCiclo(int idCarta, int idSeccion, int padre);
    // Writes a section (a new one takes its key from "T_SECCIONES_CARTA")
    // in a unit of trCatalogos that commits retaining. Throws fb::Error
    // (a name already used in the menu).
    void guardaSeccion(Seccion &s);
    // Deletes a section and its placements in one unit, committed retaining.
    void borraSeccion(int idCarta, int idSeccion);

    // Every product (key above 0) by group and name.
    std::vector<ProductoCarta> productos();
    // The products placed in a section, by position.
    std::vector<ProductoCarta> productosSeccion(int idCarta, int idSeccion);
    // The position the next placed product gets: the highest plus 1, or 1.
    int siguientePosicion(int idCarta, int idSeccion);
    // Places a product (active); false when it is already in the section.
    // Pending in trCatalogos.
    bool coloca(int idCarta, int idSeccion, int idProducto, int posicion);
    // Removes a placement / moves it. Pending in trCatalogos.
    void quita(int idCarta, int idSeccion, int idProducto);
    void fijaPosicion(int idCarta, int idSeccion, int idProducto, int posicion);

private:
    TdmCat &cat_;
};

} // namespace vendaroad
