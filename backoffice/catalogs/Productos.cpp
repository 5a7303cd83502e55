/*
 * Implements the option editor shared by the groups and products catalogs, plus the record checks
 * and close handling of those two catalogs. EditorOpciones keeps option rows in memory between
 * abrir and guardar or cancelar. nuevo and borrar only add or mark rows, each after a permission
 * check on the owner's code plus an offset. guardar hands every row to ServicioProductos in one
 * call. Grupos and Productos each own an editor, open it from a list row, and on closing let it
 * ask about the options before the base Catalogo closes.
 */
#include "backoffice/catalogs/Productos.h"

#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {

// Outside the anonymous namespace and declared extern in the header, so other files can show this
// message.
const char *const kGrupoCiclico =
    "El grupo padre seleccionado es el mismo grupo o uno de sus sub-grupos y no puede utilizarse como tal, elija "
    "otro grupo padre!";

namespace {

const char *const kGrupoInterno = "No se puede eliminar el grupo seleccionado, es interno del sistema!";
const char *const kSinPrecio = "No se asignó precio al producto, desea continuar?";
const char *const kBorrarOpcion = "Desea eliminar del catálogo la opción seleccionada?";
const char *const kGuardarOpcionesGrupo = "Desea guardar las opciones del grupo de productos?";
const char *const kGuardarOpcionesProducto = "Desea guardar las opciones del producto?";
const char *const kTituloOpciones = "Seleccione las opciones para: ";

// Returns false after the warning, so a completo check can end with return advierteRequeridos().
bool advierteRequeridos()
{
    comun::muestraAdvertencia(QString::fromUtf8(kRequeridos), QStringLiteral("Advertencia"));
    return false;
}

// Null and whitespace-only values count alike: "  " is empty.
bool vacio(const QVariant &v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

EditorOpciones::EditorOpciones(TdmCat &cat, ObjetivoOpciones objetivo, int codigo)
    : cat_(cat), servicio_(cat), objetivo_(objetivo), codigo_(codigo)
{
}

bool EditorOpciones::autoriza(int proceso) const
{
    if (cat_.dm.permite(proceso))
        return true;
    comun::muestraError(textoAccesoDenegado(proceso), QStringLiteral("Error"));
    return false;
}

bool EditorOpciones::opcionSinUsos(const FilaOpcion &f)
{
    // A new option is not in the catalogue yet; the target's own assignment
    // goes with the option.
    if (f.nuevo == FilaOpcion::kCreada)
        return true;
    // Passes the open target's id_ along with the option. An empty result means the option is
    // free; otherwise the returned text is shown as the error.
    const auto uso = ServicioUsos(cat_).uso(Referido::Opcion, f.idOpcion, id_);
    if (!uso)
        return true;
    comun::muestraError(*uso, QStringLiteral("Error"));
    return false;
}

EditorOpciones::Resultado EditorOpciones::abrir(int id, const QString &nombre)
{
    if (!autoriza(codigo_ + proceso::kOpcionesOffset))
        return Resultado::Nada;
    id_ = id;
    titulo_ = QString::fromUtf8(kTituloOpciones) + nombre;
    // Rows are read fresh on each open and replace any left from before.
    filas_ = servicio_.opciones(objetivo_, id);
    abierto_ = true;
    return Resultado::Opciones;
}

EditorOpciones::Resultado EditorOpciones::nuevo()
{
    if (!abierto_ || !autoriza(codigo_ + proceso::kNuevaOpcionOffset))
        return Resultado::Nada;
    FilaOpcion f;
    f.selec = 1;
    f.idOpcion = cat_.obtenConsecutivo(QString(), 5);
    // Marked kCreada, so opcionSinUsos lets the row be deleted without a usage lookup.
    f.nuevo = FilaOpcion::kCreada;
    filas_.push_back(f);
    return Resultado::Opciones;
}

EditorOpciones::Resultado EditorOpciones::borrar(int fila)
{
    // Bounds are checked before the permission check, so a bad row returns Nada with no message.
    if (!abierto_ || fila < 0 || fila >= int(filas_.size()))
        return Resultado::Nada;
    if (!autoriza(codigo_ + proceso::kBorraOpcionOffset))
        return Resultado::Nada;
    if (!opcionSinUsos(filas_[size_t(fila)]))
        return Resultado::Nada;
    if (comun::preguntaSiNo(QString::fromUtf8(kBorrarOpcion), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    // Deleting only marks the row; the write happens in guardar.
    filas_[size_t(fila)].nuevo = FilaOpcion::kBorrada;
    return Resultado::Opciones;
}

EditorOpciones::Resultado EditorOpciones::guardar()
{
    if (!abierto_)
        return Resultado::Nada;
    try {
        // Each marked row is checked again, since it may have become used after borrar. The first
        // used one stops the save and keeps the rows.
        for (const FilaOpcion &f : filas_)
            if (f.nuevo == FilaOpcion::kBorrada && !opcionSinUsos(f))
                return Resultado::Nada;
        servicio_.guardaOpciones(objetivo_, id_, filas_);
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return Resultado::Nada;
    }
    // The editor closes and drops its rows only after a successful write; on error they stay for
    // another try.
    abierto_ = false;
    filas_.clear();
    return Resultado::Lista;
}

EditorOpciones::Resultado EditorOpciones::cancelar()
{
    if (!abierto_)
        return Resultado::Nada;
    abierto_ = false;
    filas_.clear();
    cat_.deshaceCatalogos();
    return Resultado::Lista;
}

void EditorOpciones::alCerrar()
{
    if (!abierto_)
        return;
    const QString pregunta = QString::fromUtf8(objetivo_ == ObjetivoOpciones::Grupo ? kGuardarOpcionesGrupo
                                                                                      : kGuardarOpcionesProducto);
    // A No answer and a failed save both fall through to cancelar, so the editor is never left
    // open after the window closes.
    if (comun::preguntaSiNo(pregunta, QStringLiteral("Confirmar")) != comun::kSi || guardar() != Resultado::Lista)
        cancelar();
}

Grupos::Grupos(TdmCat &dm)
    : Catalogo(dm, proceso::kGrupos, ServicioProductos::defListaGrupos(), ServicioProductos::defGrupo()),
      servicio_(dm), opciones_(dm, ObjetivoOpciones::Grupo, proceso::kGrupos)
{
}

EditorOpciones::Resultado Grupos::abrirOpciones(int fila)
{
    // No options while a record is being edited, or for a row outside the list.
    if (enRegistro() || fila < 0 || fila >= int(filas().size()))
        return EditorOpciones::Resultado::Nada;
    const QVariantMap &f = filas()[size_t(fila)];
    // Groups are keyed by id here; products use id_producto.
    return opciones_.abrir(f.value(QStringLiteral("id")).toInt(), f.value(QStringLiteral("descripcion")).toString());
}

std::vector<std::pair<int, QString>> Grupos::padres()
{
    return servicio_.grupos(false);
}

bool Grupos::completo()
{
    if (!tiene(QStringLiteral("descripcion")))
        return advierteRequeridos();
    // An empty parent is stored as 0 (no parent) before the cycle check reads it.
    if (vacio(valor(QStringLiteral("num_1"))))
        fijaValor(QStringLiteral("num_1"), 0);
    const int padre = valor(QStringLiteral("num_1")).toInt();
    // Only a non-zero parent is checked. For example, choosing a sub-group of the edited group as
    // its parent is refused with kGrupoCiclico.
    if (padre != 0 && servicio_.grupoFormaCiclo(valor(QStringLiteral("id")).toInt(), padre)) {
        comun::muestraAdvertencia(QString::fromUtf8(kGrupoCiclico), QStringLiteral("Advertencia"));
        return false;
    }
    return true;
}

bool Grupos::guardia(const QVariantMap &fila)
{
    // A group whose id_grupo_padre is 0 is refused deletion; every other group passes this guard.
    if (fila.value(QStringLiteral("id_grupo_padre")).toInt() != 0)
        return true;
    comun::muestraError(QString::fromUtf8(kGrupoInterno), QStringLiteral("Error"));
    return false;
}

void Grupos::cerrar()
{
    // Options are saved or cancelled before Catalogo::cerrar runs.
    opciones_.alCerrar();
    Catalogo::cerrar();
}

Productos::Productos(TdmCat &dm)
    : Catalogo(dm, proceso::kProductos, ServicioProductos::defListaProductos(), ServicioProductos::defProducto()),
      servicio_(dm), opciones_(dm, ObjetivoOpciones::Producto, proceso::kProductos)
{
}

EditorOpciones::Resultado Productos::abrirOpciones(int fila)
{
    if (enRegistro() || fila < 0 || fila >= int(filas().size()))
        return EditorOpciones::Resultado::Nada;
    const QVariantMap &f = filas()[size_t(fila)];
    return opciones_.abrir(f.value(QStringLiteral("id_producto")).toInt(),
                           f.value(QStringLiteral("descripcion")).toString());
}

bool Productos::completo()
{
    // All four fields are required, and the first missing one stops the check with the warning.
    for (const char *c : {"descripcion", "id_grupo", "id_tipo", "id_lugar_impresion"})
        if (!tiene(QString::fromLatin1(c)))
            return advierteRequeridos();
    const QVariant precio = valor(QStringLiteral("precio"));
    // A missing price, or one at or below a default Moneda, is accepted only on a Yes answer. A
    // price of 0 asks; 0.01 passes silently.
    if (vacio(precio) || plat::Moneda::desdeVariant(precio) <= plat::Moneda())
        return comun::preguntaSiNo(QString::fromUtf8(kSinPrecio), QStringLiteral("Confirmar")) == comun::kSi;
    return true;
}

void Productos::cerrar()
{
    // Same order as in Grupos: the options first, then the base close.
    opciones_.alCerrar();
    Catalogo::cerrar();
}

} // namespace vendaroad
