/*
 * Holds the rules of the recipes and kits windows over a ServicioRecetas and a BuscaArticulo, and
 * leaves the widgets to the window. alMostrar loads the branches, warehouses and owner lists, then
 * abreLineas reads the lines of the chosen branch and owner; cambiaSucursal, cambiaPestana and
 * cambiaPropietario reload them the same way. An article reaches the line entry through
 * localizaArt or buscaArticulo, and both end in encuentra, which fills articulo_, etiqueta and
 * codigo. agregar then checks the entry and writes a new line or adds to an existing one. Every
 * change goes to svc_.guarda or svc_.borra as it happens, and cerrar calls svc_.confirma.
 */
#include "backoffice/inventory/Recetas.h"

#include "backoffice/app/Codigos.h"
#include "backoffice/catalogs/Catalogo.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"

#include <algorithm>

namespace vendaroad {

namespace {
const char *const kAdvertencia = "Advertencia";
const char *const kSinProductos = "No hay registro de productos!";
const char *const kSinOpciones = "No hay registros de opciones de productos!";
const char *const kSinKits = "No hay registros de subrecetas ó kits!";
const char *const kSinSucursal = "Debe seleccionar una sucursal!";
const char *const kSinAlmacen = "Debe seleccionar el almacén de descarga!";
const char *const kSinArticulo = "No ha seleccionado un artículo para agregar!";
const char *const kSinCantidad = "Debe asignar cantidad!";
const char *const kNoEncontrado = "No se encontró artículo con ese código!";
const char *const kOtraSubreceta = "No puede utilizar otra sub-receta, favor de seleccionar un artículo!";
const char *const kKitDeSiMismo = "Un kit no puede ser artículo de sí mismo, favor de seleccionar otro artículo!";
const char *const kYaAsignado = "El artículo ya está asignado en la receta.\rDesea sumar la nueva cantidad?";
const char *const kEliminar = "Desea eliminar el registro selecconado?";

// Deleting a line is the windows' second code (10502, 10602).
constexpr int kBorraLinea = 2;

// The message constants hold accented letters, so they are read as UTF-8 before they reach a
// dialog.
QString u8(const char *t)
{
    return QString::fromUtf8(t);
}

// Every warning of both windows uses the same "Advertencia" title.
void advierte(const char *t)
{
    comun::muestraAdvertencia(u8(t), u8(kAdvertencia));
}
} // namespace

Recetas::Recetas(ServicioRecetas &svc, BuscaArticulo &buscador, bool kits)
    : svc_(svc), buscador_(buscador), kits_(kits)
{
}

const std::vector<Propietario> &Recetas::lista() const
{
    // The kits window has only the kit list and ignores pestana; the recipes window uses products
    // on tab 0 and options on any other tab.
    return kits_ ? kitsLista_ : (pestana == 0 ? productos_ : opciones_);
}

QString Recetas::nombrePropietario() const
{
    const auto &l = lista();
    // Returns an empty text while propietario is -1 or past the end of the list, as after an empty
    // list is loaded.
    return propietario >= 0 && propietario < int(l.size()) ? l[size_t(propietario)].descripcion : QString();
}

void Recetas::alMostrar()
{
    sucursales_ = svc_.sucursales();
    almacenes_ = svc_.almacenes();
    if (kits_) {
        kitsLista_ = svc_.kits();
    } else {
        productos_ = svc_.productos();
        opciones_ = svc_.opciones();
    }
    // Each opening starts on the first tab with both remembered rows at 0.
    pestana = 0;
    elegidos_ = {0, 0};
    // -1 marks "no owner"; abreLineas and agregar both check for it.
    propietario = lista().empty() ? -1 : 0;
    limpiaEntrada();
    // The first branch is chosen before the lines are read, because abreLineas reads nothing
    // without a branch.
    if (!sucursales_.empty())
        sucursal = sucursales_.front().first;
    abreLineas();
}

void Recetas::abreLineas()
{
    // The lines are cleared first, so a missing branch or owner leaves an empty grid rather than
    // the previous owner's lines.
    lineas_.clear();
    if (sucursal && propietario >= 0 && propietario < int(lista().size())) {
        const int id = lista()[size_t(propietario)].id;
        // Kit lines are read with 0, 0. Recipe lines are read with the tab (0 products, 1 options)
        // and 1, the same pair agregar stores in prodOpcion and esProducto.
        lineas_ = kits_ ? svc_.lineas(*sucursal, id, 0, 0) : svc_.lineas(*sucursal, id, pestana, 1);
    }
    // The discharge warehouse follows the first line. With no lines, the recipes window keeps its
    // previous choice, while the kits window resets it to 0, which agregar refuses.
    if (!lineas_.empty())
        almacen = lineas_.front().idAlm;
    else if (kits_)
        almacen = 0;
}

void Recetas::cambiaSucursal(int id)
{
    sucursal = id;
    abreLineas();
}

void Recetas::cambiaPestana(int p)
{
    // The row is stored under the tab being left before pestana changes. The row saved for the new
    // tab is then clamped into its list (row 7 in a 3-row list becomes 2), and becomes -1 when the
    // list is empty.
    elegidos_[size_t(pestana)] = propietario;
    pestana = kits_ ? 0 : std::clamp(p, 0, 1);
    const int filas = int(lista().size());
    propietario = filas == 0 ? -1 : std::clamp(elegidos_[size_t(pestana)], 0, filas - 1);
    abreLineas();
}

void Recetas::cambiaPropietario(int fila)
{
    propietario = fila;
    abreLineas();
}

void Recetas::limpiaEntrada()
{
    // Runs after each add and on opening; cantidad goes back to "0", which agregar refuses until a
    // quantity is typed.
    cantidad = QStringLiteral("0");
    codigo.clear();
    etiqueta.clear();
    subreceta = false;
    articulo_.reset();
}

Recetas::Resultado Recetas::encuentra(const std::optional<ArticuloReceta> &a)
{
    articulo_ = a;
    // The kit flag follows the article's group on every path.
    subreceta = a->kit && !kits_;
    if (kits_)
        etiqueta = a->descripcion + QStringLiteral(" (") + a->unidadPorcion + QLatin1Char(')');
    else if (a->kit)
        etiqueta = a->descripcion + QStringLiteral(" (") + cant::texto(a->porciones) + QStringLiteral(" porciones)");
    else
        etiqueta = a->descripcion + QStringLiteral(" (") + a->unidadPorcion + QLatin1Char(')');
    // codigo is replaced by the article number, so a barcode typed in the box becomes the
    // article's number there.
    codigo = QString::number(a->id);
    return Resultado::FocoCantidad;
}

Recetas::Resultado Recetas::localizaArt()
{
    if (codigo.trimmed().isEmpty())
        return Resultado::Nada;
    // articuloPorCodigo is tried first with the text as typed; the text is tested as a number only
    // when that finds nothing.
    if (auto a = svc_.articuloPorCodigo(codigo))
        return encuentra(a);
    bool numero = false;
    codigo.trimmed().toInt(&numero);
    // A whole number that matched nothing is reported as not found instead of being searched:
    // "123" warns, while "leche" opens the search with that text.
    if (numero) {
        advierte(kNoEncontrado);
        etiqueta.clear();
        articulo_.reset();
        // The kits window returns Nada and leaves the focus where it is; the recipes window puts
        // the focus back in the code box.
        return kits_ ? Resultado::Nada : Resultado::FocoCodigo;
    }
    // true makes the search run at once on the typed text.
    const auto elegido = buscador_.busca(codigo, true);
    if (!elegido)
        return Resultado::FocoCodigo;
    // A kit cannot be a line of another kit; this is judged by the search row's subreceta flag.
    if (kits_ && elegido->subreceta) {
        advierte(kOtraSubreceta);
        return Resultado::FocoCodigo;
    }
    // The chosen number is read again through the service, so the kit flag and yield come from
    // articuloPorId and not from the search row.
    if (auto a = svc_.articuloPorId(elegido->id))
        return encuentra(a);
    return Resultado::FocoCodigo;
}

Recetas::Resultado Recetas::buscaArticulo()
{
    // The search opens with no text and does not run when shown.
    const auto elegido = buscador_.busca(QString(), false);
    if (!elegido)
        return Resultado::FocoCodigo;
    if (kits_ && elegido->subreceta) {
        advierte(kOtraSubreceta);
        return Resultado::FocoCodigo;
    }
    if (auto a = svc_.articuloPorId(elegido->id))
        return encuentra(a);
    return Resultado::FocoCodigo;
}

bool Recetas::autoriza(int codigo) const
{
    // A refusal shows the access-denied text for that code, and the caller stops.
    if (svc_.cat.dm.permite(codigo))
        return true;
    comun::muestraError(textoAccesoDenegado(codigo), QStringLiteral("Error"));
    return false;
}

Recetas::Resultado Recetas::agregar()
{
    // The checks run in a fixed order, and the first failure warns and returns where the focus
    // should go: owner, permission, branch, warehouse, article, quantity, then a kit holding
    // itself.
    if (propietario < 0 || propietario >= int(lista().size())) {
        if (kits_)
            comun::muestraInformacion(u8(kSinKits), u8("Información"));
        else
            advierte(pestana == 0 ? kSinProductos : kSinOpciones);
        return Resultado::Nada;
    }
    if (!autoriza(kits_ ? proceso::kSubrecetas + proceso::kAgregarOffset : proceso::kRecetas + proceso::kAgregarOffset))
        return Resultado::Nada;
    // A branch id of 0 counts as no branch.
    if (!sucursal || *sucursal == 0) {
        advierte(kSinSucursal);
        return Resultado::FocoSucursal;
    }
    if (almacen == 0) {
        advierte(kSinAlmacen);
        return Resultado::FocoAlmacen;
    }
    if (etiqueta.isEmpty() || !articulo_) {
        advierte(kSinArticulo);
        return Resultado::FocoCodigo;
    }
    const plat::Cantidad tecleada = cant::desdeTexto(cantidad);
    // A zero quantity is refused, including the "0" that limpiaEntrada leaves.
    if (cant::esCero(tecleada)) {
        advierte(kSinCantidad);
        return Resultado::FocoCantidad;
    }
    const int duenio = lista()[size_t(propietario)].id;
    // In the kits window the owner is itself an article, so the check compares the article with
    // the owner's id.
    if (kits_ && articulo_->id == duenio) {
        advierte(kKitDeSiMismo);
        return Resultado::FocoCodigo;
    }
    // A kit in a recipe is stored as a share of the whole kit.
    const plat::Cantidad q = !kits_ && articulo_->kit ? cant::entre(tecleada, articulo_->porciones) : tecleada;
    // Only the first line with the same article is used. On Yes its quantity grows by q (3 already
    // there plus 2 gives 5) and is written as an update. On No nothing changes and the entry
    // stays.
    for (LineaReceta &l : lineas_) {
        if (l.idArt != articulo_->id)
            continue;
        if (comun::preguntaSiNo(u8(kYaAsignado), QStringLiteral("Confirmar")) != comun::kSi)
            return Resultado::Nada;
        LineaReceta nueva = l;
        nueva.cantidad = cant::suma(l.cantidad, q);
        // The copy is written before the cached line is replaced, so a write that throws leaves
        // lineas_ as it was.
        svc_.guarda(nueva, false);
        l = nueva;
        limpiaEntrada();
        return Resultado::FocoCodigo;
    }
    LineaReceta l;
    l.idSuc = *sucursal;
    l.idProd = duenio;
    l.idArt = articulo_->id;
    l.cantidad = q;
    l.idAlm = almacen;
    // Kits store 0 for prodOpcion and esProducto and always set subReceta. Recipes store the tab
    // and 1, and set subReceta only for a kit article.
    l.prodOpcion = kits_ ? 0 : pestana;
    l.esProducto = kits_ ? 0 : 1;
    l.subReceta = kits_ || articulo_->kit ? 1 : 0;
    l.articulo = articulo_->descripcion;
    // true writes a new row; the line joins lineas_ only after that call returns.
    svc_.guarda(l, true);
    lineas_.push_back(l);
    limpiaEntrada();
    return Resultado::FocoCodigo;
}

Recetas::Resultado Recetas::borraLinea(int fila)
{
    // A row out of range does nothing.
    if (fila < 0 || fila >= int(lineas_.size()))
        return Resultado::Nada;
    if (!autoriza(kits_ ? proceso::kSubrecetas + kBorraLinea : proceso::kRecetas + kBorraLinea))
        return Resultado::Nada;
    if (comun::preguntaSiNo(u8(kEliminar), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    // The database row is deleted first, and the grid's copy is erased only after that call
    // returns.
    svc_.borra(lineas_[size_t(fila)]);
    lineas_.erase(lineas_.begin() + fila);
    return Resultado::Nada;
}

void Recetas::cambiaCantidad(int fila, plat::Cantidad c)
{
    if (fila < 0 || fila >= int(lineas_.size()))
        return;
    // The grid value is stored as given, without the kit division agregar applies. It is written
    // before the cached row changes.
    LineaReceta l = lineas_[size_t(fila)];
    l.cantidad = c;
    svc_.guarda(l, false);
    lineas_[size_t(fila)] = l;
}

void Recetas::cerrar()
{
    // This is the class's only commit call, so every line written since opening is committed here.
    svc_.confirma();
}

} // namespace vendaroad
