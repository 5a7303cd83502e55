/*
 * Implements the menus window's logic. A page state (Lista, Registro, Productos) decides which
 * handlers act, and each handler returns a Resultado naming what the window redraws. After each
 * change, the menus, the focused row and the section tree are read again from ServicioCartas.
 * llenaArbol rebuilds the tree of the focused menu through arbolSecciones. alMostrar must run
 * first: it starts the catalogs' transaction, which cancelar undoes and cerrar commits.
 */
#include "backoffice/catalogs/Cartas.h"

#include "backoffice/catalogs/Catalogo.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

namespace vendaroad {

const char *const kPadreConProductos =
    "La sección padre seleccionada tiene productos asignados y no puede utilizarse como tal, debe eliminar los "
    "productos de esa sección!";
const char *const kPadreCiclico =
    "La sección padre seleccionada es la misma sección o una de sus sub-secciones y no puede utilizarse como tal, "
    "elija otra sección padre!";
const char *const kNombreSeccionRepetido = "Ya existe el nombre de sección en la carta, elija otro nombre!";

namespace {

const char *const kConSubsecciones = "Debe eliminar primero las sub-secciones asignadas a este registro!";
const char *const kPreguntaBorrar = "Desea borrar el registro seleccionado?";
const char *const kNoContieneProductos =
    "La sección seleccionada no puede contener productos porque tiene otras secciones asignadas!";
const char *const kPreguntaBorrarCarta = "Desea eliminar la carta seleccionada con todas sus secciones?";
const char *const kNombreNuevaCarta = "[Nombre de carta]";

void advierte(const char *texto)
{
    comun::muestraAdvertencia(QString::fromUtf8(texto), QStringLiteral("Advertencia"));
}

} // namespace

// Files each section under its parent key in hijosDe. A section whose parent key is not among the
// listed sections is filed under 0, as top level. Each sibling list is then sorted by position,
// with ties broken by key.
std::vector<NodoSeccion> arbolSecciones(const std::vector<Seccion> &secciones)
{
    std::map<int, std::vector<const Seccion *>> hijosDe;
    std::set<int> claves;
    for (const Seccion &s : secciones)
        claves.insert(s.idSeccion);
    for (const Seccion &s : secciones) {
        // Example: a section with parent 7 when no listed section has key 7 goes under 0 and shows
        // at the top level.
        const bool huerfana = s.idSeccionPadre != 0 && !claves.count(s.idSeccionPadre);
        hijosDe[huerfana ? 0 : s.idSeccionPadre].push_back(&s);
    }
    for (auto &[padre, hijos] : hijosDe)
        std::stable_sort(hijos.begin(), hijos.end(), [](const Seccion *a, const Seccion *b) {
            return a->posicion != b->posicion ? a->posicion < b->posicion : a->idSeccion < b->idSeccion;
        });
    // puestos holds every section already placed. A stored parent loop therefore stops instead of
    // recursing forever, and each section appears only once in the tree.
    std::set<int> puestos;
    std::function<NodoSeccion(const Seccion &)> nodo = [&](const Seccion &s) {
        puestos.insert(s.idSeccion);
        NodoSeccion n{s.idSeccion, s.descripcion, s.activo != 0, {}};
        // operator[] adds an empty child list for a leaf, so a leaf simply yields no children.
        for (const Seccion *h : hijosDe[s.idSeccion])
            if (!puestos.count(h->idSeccion))
                n.hijos.push_back(nodo(*h));
        return n;
    };
    // Example: section 1 has parent 2 and section 2 has parent 1. Both parents exist, so neither
    // is filed under 0. The final loop makes 1 a root with 2 beneath it, and 2 is then skipped as
    // already placed.
    std::vector<NodoSeccion> raiz;
    for (const Seccion *s : hijosDe[0])
        raiz.push_back(nodo(*s));
    // Sections caught in a loop stored earlier reach no top-level section:
    // they are shown at the top level rather than hidden.
    for (const Seccion &s : secciones)
        if (!puestos.count(s.idSeccion))
            raiz.push_back(nodo(s));
    return raiz;
}

Cartas::Cartas(TdmCat &cat) : cat_(cat), servicio_(cat) {}

bool Cartas::autoriza(int proceso) const
{
    // Refuses when the profile lacks the process code, after showing "NNNN - Acceso denegado...!"
    // as an error.
    if (cat_.dm.permite(proceso))
        return true;
    comun::muestraError(textoAccesoDenegado(proceso), QStringLiteral("Error"));
    return false;
}

std::optional<int> Cartas::idCarta() const
{
    // Empty when no row is focused (-1) or when the row index lies past the list.
    if (filaCarta_ < 0 || filaCarta_ >= int(cartas_.size()))
        return std::nullopt;
    return cartas_[size_t(filaCarta_)].id;
}

void Cartas::alMostrar()
{
    // The catalogs' transaction is started before anything is read. The first menu is focused, or
    // -1 when there are none, and the page returns to the list.
    cat_.iniciaCatalogos();
    cartas_ = servicio_.cartas();
    filaCarta_ = cartas_.empty() ? -1 : 0;
    pagina_ = Pagina::Lista;
    llenaArbol();
}

void Cartas::llenaArbol()
{
    // With no focused menu, the sections stay empty and so does the tree.
    secciones_.clear();
    if (const auto id = idCarta())
        secciones_ = servicio_.secciones(*id);
    arbol_ = arbolSecciones(secciones_);
}

void Cartas::cambiaCarta(int fila)
{
    // Moving to another row drops navigator editing without saving it.
    if (fila == filaCarta_)
        return;
    filaCarta_ = fila;
    editandoCarta_ = false;
    llenaArbol();
}

Cartas::Resultado Cartas::agregaCarta()
{
    if (pagina_ != Pagina::Lista)
        return Resultado::Nada;
    // Only the editing state changes here; nothing is stored until guardaCarta.
    editandoCarta_ = true;
    cartaNueva_ = true;
    nombreCarta_ = QString::fromUtf8(kNombreNuevaCarta);
    return Resultado::Lista;
}

Cartas::Resultado Cartas::editaCarta()
{
    if (pagina_ != Pagina::Lista || !idCarta())
        return Resultado::Nada;
    editandoCarta_ = true;
    cartaNueva_ = false;
    nombreCarta_ = cartas_[size_t(filaCarta_)].descripcion;
    return Resultado::Lista;
}

Cartas::Resultado Cartas::guardaCarta()
{
    if (!editandoCarta_)
        return Resultado::Nada;
    if (nombreCarta_.trimmed().isEmpty())
        return Resultado::Nada; // refused without a message; the row stays in editing
    // A new menu is posted with id 0, and an existing one with the focused menu's id.
    Carta c{cartaNueva_ ? 0 : *idCarta(), nombreCarta_};
    servicio_.guardaCarta(c);
    editandoCarta_ = false;
    cartas_ = servicio_.cartas();
    // After the reread, the focus goes to the row whose id equals c.id. When no row matches,
    // filaCarta_ stays -1 and the tree is empty.
    filaCarta_ = -1;
    for (size_t i = 0; i < cartas_.size(); ++i)
        if (cartas_[i].id == c.id)
            filaCarta_ = int(i);
    llenaArbol();
    return Resultado::Arbol;
}

Cartas::Resultado Cartas::cancelaCarta()
{
    // cartaNueva_ and nombreCarta_ are left as they were; cartaNueva() still reads false because
    // it requires editing.
    editandoCarta_ = false;
    return Resultado::Lista;
}

Cartas::Resultado Cartas::borraCarta()
{
    const auto id = idCarta();
    if (pagina_ != Pagina::Lista || !id)
        return Resultado::Nada;
    // A menu still referenced elsewhere is refused with the message naming where it is used,
    // before the user is asked anything.
    if (const auto uso = ServicioUsos(cat_).uso(Referido::Carta, *id)) {
        comun::muestraError(*uso, QStringLiteral("Error"));
        return Resultado::Nada;
    }
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaBorrarCarta), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    servicio_.borraCarta(*id);
    editandoCarta_ = false;
    cartas_ = servicio_.cartas();
    // Example: with three menus and row 2 deleted, two remain and the focus becomes min(2, 1) = 1,
    // the new last row.
    filaCarta_ = cartas_.empty() ? -1 : std::min(filaCarta_, int(cartas_.size()) - 1);
    llenaArbol();
    return Resultado::Arbol;
}

Cartas::Resultado Cartas::agregar()
{
    const auto id = idCarta();
    if (pagina_ != Pagina::Lista || !id)
        return Resultado::Nada;
    // Each section action checks kCartasSecciones plus that action's offset against the profile.
    if (!autoriza(proceso::kCartasSecciones + proceso::kAgregarOffset))
        return Resultado::Nada;
    // A fresh record tied to the focused menu; nothing is stored until guardar.
    seccion_ = Seccion{};
    seccion_.idCarta = *id;
    nueva_ = true;
    pagina_ = Pagina::Registro;
    return Resultado::Registro;
}

Cartas::Resultado Cartas::modificar(int idSeccion)
{
    const auto id = idCarta();
    if (pagina_ != Pagina::Lista || !id || secciones_.empty() || idSeccion == 0)
        return Resultado::Nada;
    if (!autoriza(proceso::kCartasSecciones + proceso::kModificarOffset))
        return Resultado::Nada;
    // The section is read again from the database. A key of 0 coming back means it no longer
    // exists, so the page does not change.
    Seccion s = servicio_.seccion(*id, idSeccion);
    if (s.idSeccion == 0)
        return Resultado::Nada;
    seccion_ = s;
    nueva_ = false;
    pagina_ = Pagina::Registro;
    return Resultado::Registro;
}

Cartas::Resultado Cartas::guardar()
{
    if (pagina_ != Pagina::Registro)
        return Resultado::Nada;
    // The checks run in order: a description is required; then, only when a parent is chosen, the
    // parent must not form a loop and must hold no products. Any refusal keeps the record page
    // open.
    if (seccion_.descripcion.trimmed().isEmpty()) {
        advierte(kRequeridos);
        return Resultado::Nada;
    }
    if (seccion_.idSeccionPadre != 0) {
        if (servicio_.formaCiclo(seccion_.idCarta, seccion_.idSeccion, seccion_.idSeccionPadre)) {
            advierte(kPadreCiclico);
            return Resultado::Nada;
        }
        if (servicio_.tieneProductos(seccion_.idCarta, seccion_.idSeccionPadre)) {
            advierte(kPadreConProductos);
            return Resultado::Nada;
        }
    }
    // A copy is saved so that on failure seccion_ keeps what was typed. On success, seccion_ takes
    // the copy as the service left it.
    Seccion s = seccion_;
    try {
        servicio_.guardaSeccion(s);
    } catch (const fb::Error &e) {
        // A duplicate key gets the window's own "name already used" message; any other database
        // error shows its user message.
        comun::muestraError(e.isDuplicateKey() ? QString::fromUtf8(kNombreSeccionRepetido) : fb::mensajeUsuario(e),
                            QStringLiteral("Error"));
        return Resultado::Nada;
    }
    seccion_ = s;
    pagina_ = Pagina::Lista;
    llenaArbol();
    return Resultado::Arbol;
}

Cartas::Resultado Cartas::cancelar()
{
    if (pagina_ != Pagina::Registro)
        return Resultado::Nada;
    // Everything pending is undone, placements and menu edits included.
    cat_.deshaceCatalogos();
    pagina_ = Pagina::Lista;
    cartas_ = servicio_.cartas();
    // When the reread list is shorter than the focused row, the focus goes to the first row, or -1
    // when there are no menus.
    if (filaCarta_ >= int(cartas_.size()))
        filaCarta_ = cartas_.empty() ? -1 : 0;
    llenaArbol();
    return Resultado::Arbol;
}

Cartas::Resultado Cartas::borrar(int idSeccion)
{
    const auto id = idCarta();
    if (pagina_ != Pagina::Lista || !id || secciones_.empty() || idSeccion == 0)
        return Resultado::Nada;
    // The subsection check comes before the permission check, so the warning shows even to a
    // profile without the delete right.
    if (servicio_.tieneSubsecciones(*id, idSeccion)) {
        advierte(kConSubsecciones);
        return Resultado::Nada;
    }
    if (!autoriza(proceso::kCartasSecciones + proceso::kBorrarOffset))
        return Resultado::Nada;
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaBorrar), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    servicio_.borraSeccion(*id, idSeccion);
    llenaArbol();
    return Resultado::Arbol;
}

Cartas::Resultado Cartas::asignarProductos(int idSeccion)
{
    const auto id = idCarta();
    if (pagina_ != Pagina::Lista || !id || secciones_.empty())
        return Resultado::Nada;
    if (!autoriza(proceso::kCartasSecciones + proceso::kAsignarProductosOffset))
        return Resultado::Nada;
    // Here key 0 is checked only after the permission check, unlike modificar and borrar.
    if (idSeccion == 0)
        return Resultado::Nada;
    if (servicio_.tieneSubsecciones(*id, idSeccion)) {
        advierte(kNoContieneProductos);
        return Resultado::Nada;
    }
    seccionProductos_ = servicio_.seccion(*id, idSeccion);
    if (seccionProductos_.idSeccion == 0)
        return Resultado::Nada;
    // The next free position is read once; afterwards coloca advances it locally.
    siguiente_ = servicio_.siguientePosicion(*id, idSeccion);
    disponibles_ = servicio_.productos();
    leeAsignados();
    pagina_ = Pagina::Productos;
    return Resultado::Productos;
}

void Cartas::leeAsignados()
{
    asignados_ = servicio_.productosSeccion(seccionProductos_.idCarta, seccionProductos_.idSeccion);
}

Cartas::Resultado Cartas::coloca(int fila)
{
    if (pagina_ != Pagina::Productos || fila < 0 || fila >= int(disponibles_.size()))
        return Resultado::Nada;
    // The next position advances only when the service's coloca reports true; the assigned list is
    // read again either way.
    if (servicio_.coloca(seccionProductos_.idCarta, seccionProductos_.idSeccion, disponibles_[size_t(fila)].idProducto,
                         siguiente_))
        ++siguiente_;
    leeAsignados();
    return Resultado::Productos;
}

Cartas::Resultado Cartas::quita(int fila)
{
    if (pagina_ != Pagina::Productos || fila < 0 || fila >= int(asignados_.size()))
        return Resultado::Nada;
    try {
        // A database error is swallowed; the reread list shows the product still placed.
        servicio_.quita(seccionProductos_.idCarta, seccionProductos_.idSeccion, asignados_[size_t(fila)].idProducto);
    } catch (const fb::Error &) {
        // A placement that cannot be removed stays listed.
    }
    leeAsignados();
    return Resultado::Productos;
}

Cartas::Resultado Cartas::mueve(int fila, int delta)
{
    if (pagina_ != Pagina::Productos || fila < 0 || fila >= int(asignados_.size()))
        return Resultado::Nada;
    const ProductoCarta &p = asignados_[size_t(fila)];
    // Only the low end is clamped. Example: moving up from position 1 stays at 1; from position 3,
    // up gives 2 and down gives 4.
    const int posicion = delta < 0 && p.posicion <= 1 ? 1 : p.posicion + delta;
    servicio_.fijaPosicion(seccionProductos_.idCarta, seccionProductos_.idSeccion, p.idProducto, posicion);
    leeAsignados();
    return Resultado::Productos;
}

Cartas::Resultado Cartas::subir(int fila)
{
    return mueve(fila, -1);
}

Cartas::Resultado Cartas::bajar(int fila)
{
    return mueve(fila, +1);
}

Cartas::Resultado Cartas::regresar()
{
    if (pagina_ != Pagina::Productos)
        return Resultado::Nada;
    // Both product lists are dropped. The tree is not read again, since the products page does not
    // change sections.
    disponibles_.clear();
    asignados_.clear();
    pagina_ = Pagina::Lista;
    return Resultado::Arbol;
}

void Cartas::cerrar()
{
    pagina_ = Pagina::Lista;
    editandoCarta_ = false;
    // Whatever the page, navigator and section editing end, and then the catalogs' transaction is
    // committed.
    cat_.confirmaCatalogos(false);
}

} // namespace vendaroad
