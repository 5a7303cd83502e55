// The logic of the menus window TfmCartas: the menus grid with its
// navigator, the section tree of the focused menu, the record page of one
// section and the products page of one section. Sections are found by
// their keys, never by their names. Questions go through the message-box
// routines of common/Dialogos.h, so tests answer them by script.
#pragma once

#include "backoffice/app/Codigos.h"
#include "backoffice/catalogs/data/ServicioCartas.h"

#include <optional>
#include <vector>

namespace vendaroad {

// One node of the section tree, its children in their positions.
struct NodoSeccion {
    int idSeccion = 0;
    QString descripcion;
    bool activo = true;
    std::vector<NodoSeccion> hijos;
};

// Builds the tree of a menu from the sections' keys: top-level sections
// (parent 0) first, each section under its parent, siblings by position. A
// section whose parent is missing is shown at the top level.
std::vector<NodoSeccion> arbolSecciones(const std::vector<Seccion> &secciones);

class Cartas {
public:
    enum class Pagina { Lista, Registro, Productos };
    enum class Resultado { Nada, Lista, Registro, Productos, Arbol };

    explicit Cartas(TdmCat &cat);

    // Showing: starts trCatalogos, reads the menus and the first menu's tree.
    void alMostrar();
    // The menus grid focuses another row: the tree is filled again.
    void cambiaCarta(int fila);

    // The navigator. A new menu is named "[Nombre de carta]" until edited.
    Resultado agregaCarta();
    Resultado editaCarta();
    void fijaNombreCarta(const QString &nombre) { nombreCarta_ = nombre; }
    // Posts the menu being edited; an empty name stays in editing, silently.
    Resultado guardaCarta();
    Resultado cancelaCarta();
    // Deletes the focused menu after the question, with everything of it.
    // The menu of a branch's open day is kept, with a message.
    Resultado borraCarta();

    // The section buttons (list page) and the record page.
    Resultado agregar();
    Resultado modificar(int idSeccion);
    Resultado guardar();
    Resultado cancelar();
    Resultado borrar(int idSeccion);
    // The record being edited.
    Seccion &seccion() { return seccion_; }

    // "Asignar productos" and the products page.
    Resultado asignarProductos(int idSeccion);
    Resultado coloca(int filaDisponible);
    Resultado quita(int filaAsignada);
    Resultado subir(int filaAsignada);
    Resultado bajar(int filaAsignada);
    Resultado regresar();

    // Closing: a section being edited is cancelled; trCatalogos commits.
    void cerrar();

    const std::vector<Carta> &cartas() const { return cartas_; }
    int filaCarta() const { return filaCarta_; }
    std::optional<int> idCarta() const;
    // The menu row in editing (navigator), if any.
    bool editandoCarta() const { return editandoCarta_; }
    // A new menu row (not stored yet) is being edited.
    bool cartaNueva() const { return editandoCarta_ && cartaNueva_; }
    const QString &nombreCarta() const { return nombreCarta_; }
    const std::vector<NodoSeccion> &arbol() const { return arbol_; }
    const std::vector<Seccion> &seccionesCarta() const { return secciones_; }
    Pagina pagina() const { return pagina_; }
    bool nuevaSeccion() const { return nueva_; }
    const std::vector<ProductoCarta> &disponibles() const { return disponibles_; }
    const std::vector<ProductoCarta> &asignados() const { return asignados_; }
    int siguientePosicion() const { return siguiente_; }
    QString nombreSeccionProductos() const { return seccionProductos_.descripcion; }

private:
    bool autoriza(int proceso) const;
    void llenaArbol();
    void leeAsignados();
    Resultado mueve(int fila, int delta);

    TdmCat &cat_;
    ServicioCartas servicio_;
    std::vector<Carta> cartas_;
    int filaCarta_ = -1;
    bool editandoCarta_ = false, cartaNueva_ = false;
    QString nombreCarta_;
    std::vector<Seccion> secciones_;
    std::vector<NodoSeccion> arbol_;
    Pagina pagina_ = Pagina::Lista;
    Seccion seccion_;
    bool nueva_ = false;
    Seccion seccionProductos_;
    std::vector<ProductoCarta> disponibles_, asignados_;
    int siguiente_ = 1;
};

// The window's own warnings.
extern const char *const kPadreConProductos;
extern const char *const kPadreCiclico;
extern const char *const kNombreSeccionRepetido;

} // namespace vendaroad
