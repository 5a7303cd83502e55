/*
 * Implements the shared list-and-record flow of the catalog windows. alMostrar starts the
 * catalogs' transaction and reads the list. agregar and modificar fill registro_ and move to the
 * record page; guardar and borrar write through overridable hooks and then read the list again.
 * Derived catalogs set the order of delete checks, when commits happen and whether cancelling
 * undoes, all through virtual hooks. estado_ tells which page is current.
 */
#include "backoffice/catalogs/Catalogo.h"

#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <utility>

namespace vendaroad {

const char *const kRequeridos = "Los campos con (*) son requeridos!";
const char *const kPreguntaEliminar = "Desea eliminar el registro seleccionado?";
const char *const kCambiadoPorOtro = "Otro usuario modificó este registro mientras usted lo editaba. Sus cambios no se "
                                     "guardaron; se muestra el registro como está ahora.";
const char *const kEliminadoPorOtro =
    "Otro usuario eliminó este registro mientras usted lo editaba. Sus cambios no se guardaron.";

// Example: process 1203 gives "1203 - Acceso denegado...!".
QString textoAccesoDenegado(int proceso)
{
    return QString::number(proceso) + QStringLiteral(" - Acceso denegado...!");
}

// Looks up both definitions by their Datos. Only their addresses are kept, so the definitions must
// outlive this object.
Catalogo::Catalogo(TdmCat &dm, int codigo, Datos datosLista, Datos datosRegistro)
    : Catalogo(dm, codigo, TdmCat::def(datosLista), TdmCat::def(datosRegistro))
{
}

Catalogo::Catalogo(TdmCat &dm, int codigo, const DefDatos &lista, const DefDatos &registro)
    : dm_(dm), codigo_(codigo), defLista_(&lista), defRegistro_(&registro)
{
}

void Catalogo::alMostrar()
{
    dm_.iniciaCatalogos();
    leeLista();
    estado_ = Estado::Consulta;
}

void Catalogo::leeLista()
{
    filas_ = dm_.lista(defLista());
}

int Catalogo::filaDelRegistro() const
{
    // A linear search comparing every key column of the list as text; the first matching row wins.
    for (size_t i = 0; i < filas_.size(); ++i) {
        bool igual = true;
        for (const QString &c : defLista().claves)
            igual = igual && filas_[i].value(c).toString() == registro_.valores.value(c).toString();
        if (igual)
            return int(i);
    }
    return -1;
}

std::optional<int> Catalogo::tomaFilaGuardada()
{
    // The row is returned and cleared in one step, so the window moves to it only once per save.
    return std::exchange(filaGuardada_, std::nullopt);
}

bool Catalogo::autoriza(int proceso) const
{
    if (dm_.dm.permite(proceso))
        return true;
    comun::muestraError(textoAccesoDenegado(proceso), QStringLiteral("Error"));
    return false;
}

bool Catalogo::sinUsos(const QVariantMap &fila)
{
    // A record with no referido kind is never checked. Otherwise the key is taken from the last
    // key column of the record definition.
    const auto referido = defRegistro().referido;
    if (!referido)
        return true;
    const auto uso = ServicioUsos(dm_).uso(*referido, fila.value(defRegistro().claves.back()).toInt());
    if (!uso)
        return true;
    comun::muestraError(*uso, QStringLiteral("Error"));
    return false;
}

bool Catalogo::tiene(const QString &columna) const
{
    const QVariant v = registro_.valor(columna);
    // Null, or blank after trimming, counts as missing; a number 0 counts as present because "0"
    // is not blank.
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

Catalogo::Resultado Catalogo::agregar()
{
    // For catalogs that set soloDesdeLista, this is refused while the record page is open.
    if (soloDesdeLista() && enRegistro())
        return Resultado::Nada;
    if (!autoriza(codigo_ + proceso::kAgregarOffset))
        return Resultado::Nada;
    registro_ = dm_.nuevo(defRegistro());
    estado_ = Estado::Insercion;
    return Resultado::Registro;
}

Catalogo::Resultado Catalogo::modificar(int fila)
{
    if (soloDesdeLista() && enRegistro())
        return Resultado::Nada;
    if (fila < 0 || fila >= int(filas_.size()))
        return Resultado::Nada;
    if (!autoriza(codigo_ + proceso::kModificarOffset))
        return Resultado::Nada;
    // The key is copied from the list row using the record definition's key columns, so the list
    // must carry those columns.
    QVariantMap llave;
    for (const QString &c : defRegistro().claves)
        llave.insert(c, filas_[size_t(fila)].value(c));
    Registro r = dm_.lee(defRegistro(), llave);
    if (r.nuevo) // deleted meanwhile by another program
        return Resultado::Nada;
    registro_ = std::move(r);
    estado_ = Estado::Edicion;
    return Resultado::Registro;
}

Catalogo::Resultado Catalogo::borrar(int fila)
{
    if (fila < 0 || fila >= int(filas_.size()))
        return Resultado::Nada;
    // The delete checks run in this order: guardiaPrevia, uses when checked before the code, the
    // permission, guardia, uses when checked after, and finally the question.
    const QVariantMap actual = filas_[size_t(fila)];
    if (!guardiaPrevia(actual))
        return Resultado::Nada;
    if (usosAntesDelCodigo() && !sinUsos(actual))
        return Resultado::Nada;
    if (!autoriza(codigoBorrar()))
        return Resultado::Nada;
    if (!guardia(actual))
        return Resultado::Nada;
    if (!usosAntesDelCodigo() && !sinUsos(actual))
        return Resultado::Nada;
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaEliminar), QStringLiteral("Confirmar")) != comun::kSi)
        return Resultado::Nada;
    // Only the key columns go into original, with nuevo false; that is what borraRegistro
    // receives.
    Registro r;
    r.nuevo = false;
    for (const QString &c : defRegistro().claves)
        r.original.insert(c, actual.value(c));
    try {
        borraRegistro(r);
        // The commit happens only after the delete succeeds. A throw from either step shows its
        // message, and the list is not read again.
        if (confirmaAlBorrar())
            dm_.confirmaCatalogos(true);
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return Resultado::Nada;
    }
    leeLista();
    return Resultado::Lista;
}

Catalogo::Resultado Catalogo::guardar()
{
    if (!enRegistro())
        return Resultado::Lista;
    // completo shows its own message when it refuses.
    if (!completo())
        return Resultado::Nada;
    try {
        guardaRegistro(registro_);
        if (confirmaAlGuardar())
            dm_.confirmaCatalogos(true);
    } catch (const RegistroCambiado &c) {
        // RegistroCambiado is caught before fb::Error, so a conflicting change gets its own
        // handling rather than the generic error.
        return cambiadoPorOtro(c.eliminado);
    } catch (const fb::Error &e) {
        // The database refused it (a key already used, a lock): the record
        // stays on the record page as it was typed.
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return Resultado::Nada;
    }
    // The state changes only after a successful write; on any failure the record page stays as
    // typed.
    estado_ = Estado::Consulta;
    leeLista();
    // The list shows the record just saved, wherever its order put it.
    if (const int i = filaDelRegistro(); i >= 0)
        filaGuardada_ = i;
    return Resultado::Lista;
}

Catalogo::Resultado Catalogo::cambiadoPorOtro(bool eliminado)
{
    // Nothing of this save was written: the user sees what the other saved
    // (or that the record is gone) and decides again.
    Registro actual;
    // The record is read again by its original key values. A record deleted meanwhile comes back
    // with nuevo set.
    if (!eliminado)
        actual = dm_.lee(defRegistro(), registro_.original);
    leeLista();
    if (eliminado || actual.nuevo) {
        comun::muestraAdvertencia(QString::fromUtf8(kEliminadoPorOtro), QStringLiteral("Advertencia"));
        estado_ = Estado::Consulta;
        registro_ = Registro{};
        return Resultado::Lista;
    }
    comun::muestraAdvertencia(QString::fromUtf8(kCambiadoPorOtro), QStringLiteral("Advertencia"));
    registro_ = std::move(actual);
    estado_ = Estado::Edicion;
    return Resultado::Registro;
}

Catalogo::Resultado Catalogo::cancelar()
{
    estado_ = Estado::Consulta;
    registro_ = Registro{};
    // Only catalogs that opt in undo the transaction's uncommitted work on cancel.
    if (deshaceAlCancelar())
        dm_.deshaceCatalogos();
    return Resultado::Lista;
}

void Catalogo::cerrar()
{
    if (enRegistro()) {
        estado_ = Estado::Consulta;
        registro_ = Registro{};
    }
    // The transaction is committed on every close, whether or not a record was open.
    dm_.confirmaCatalogos(false);
}

} // namespace vendaroad
