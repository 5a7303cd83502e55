// The catalog data module: the transaction every catalog window shares
// (trCatalogos), a second one for short steps committed at once (trFlash),
// key allocation (obtenConsecutivo), the definition of each catalog's data
// (its table, key, list, defaults and the columns its window edits), and the
// services the windows call to list, read, save and delete their records.
//
// A save writes only the columns the window edits: the front moves other
// columns of the same rows (a branch's operating day and turn, a customer's
// used credit), and a save must never write back the stale copy it read.
#pragma once

#include "backoffice/data/ServicioUsos.h"
#include "backoffice/data/Tdm.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace vendaroad {

// What the data module knows of one catalog's data.
struct DefDatos {
    QString nombre;          // the dataset's name ("qrAreas")
    QString tabla;           // the table written (a fixed name of this file)
    QString tablaBloqueo;    // where a save locks the row when `tabla` is a view (empty: `tabla`)
    QStringList claves;      // the columns that identify a row
    QString claveSerie;      // the key column numbered by obtenConsecutivo; empty: typed by the user
    QString serieTabla;      // obtenConsecutivo's table name ("" for a catalogue)
    int serieCatalogo = 0;   // obtenConsecutivo's catalogue number (0 for a table)
    QString selectLista;     // the rows of the list
    QStringList editadas;    // the columns the window edits: all an update writes
    QVariantMap porOmision;  // a new record's values
    bool folioActualNuevo = false; // a new range starts its current folio at its first
    bool copiaParametros = false;  // a new branch gets branch 1's parameters
    std::optional<Referido> referido; // what other rows may point at (kept while they do)
};

// Column names from one text separated by blanks ("descripcion num_1").
QStringList columnas(const char *lista);
// The data of a table with one key filled from the series `serie` (empty: no
// series), listed by `lista`, whose window edits the columns `editadas`.
DefDatos defTabla(const char *nombre, const char *tabla, const char *clave, const char *serie, const char *lista,
                  const char *editadas, QVariantMap porOmision = {});

// One record being edited: its values by lower-case column name, the key it
// had when read (empty for a new record), and the edited columns as they were
// read: a save writes only while the row still holds them.
struct Registro {
    QVariantMap valores;
    QVariantMap original;
    QVariantMap leidos;
    bool nuevo = true;
    QVariant valor(const QString &columna) const { return valores.value(columna); }
};

// A save found that another user changed (or deleted) the record after this
// window read it; nothing was written.
class RegistroCambiado : public std::runtime_error {
public:
    explicit RegistroCambiado(bool eliminado)
        : std::runtime_error(eliminado ? "registro eliminado por otro usuario" : "registro cambiado por otro usuario"),
          eliminado(eliminado)
    {
    }
    bool eliminado;
};

// The catalogs of the windows built so far.
enum class Datos {
    DatosGen, Sucursales, Unidades, LugaresImp, FormasPago, MovCaja, Areas, FactFolios, VClientes, Clientes,
    Almacenes,
};

class TdmCat {
public:
    explicit TdmCat(Tdm &dm);
    ~TdmCat();

    // The definition of a catalog's data.
    static const DefDatos &def(Datos datos);

    // The next key of a table (upper-case name, catalogue 0) or of a
    // catalogue (empty name), from SP_CAT_CONSECUTIVO in trFlash, committed
    // at once: the key is spent even when the record is then cancelled.
    int obtenConsecutivo(const QString &tabla, int catalogo);

    // Starts trCatalogos when idle (connecting first).
    void iniciaCatalogos();
    // Commits trCatalogos, keeping it open when retener.
    void confirmaCatalogos(bool retener);
    // Undoes what trCatalogos holds uncommitted, keeping it open.
    void deshaceCatalogos();

    // The rows of a catalog's list, read in trCatalogos.
    std::vector<QVariantMap> lista(const DefDatos &d);
    // A new record with the catalog's defaults (no key yet).
    Registro nuevo(const DefDatos &d) const;
    // The record whose key columns have these values; nuevo stays true and
    // valores empty when it no longer exists.
    Registro lee(const DefDatos &d, const QVariantMap &llave);
    // Writes the record in trCatalogos (a savepoint when it is running):
    // a new one is inserted after its key is allocated when still 0; an
    // existing one is updated in the edited columns only, and only while the
    // row still holds them as they were read (it is locked for the save).
    // Throws RegistroCambiado when another user changed or deleted it since
    // (nothing written), fb::Error when the database refuses.
    void guarda(const DefDatos &d, Registro &r);
    // Deletes the record in trCatalogos. Throws fb::Error.
    void borra(const DefDatos &d, const Registro &r);

    // Inserts branch 1's parameter rows again for a new branch (trCatalogos).
    void copiaParametros(int idSucursal);

    // Pick lists.
    std::vector<std::pair<int, QString>> almacenes();
    std::vector<std::pair<int, QString>> rangosFolios(); // id and approval number
    QStringList ciudades();
    QStringList estados();

    Tdm &dm;
    fb::Transaction trCatalogos;
    fb::Transaction trFlash;

private:
    // Locks the record's row (selected by `donde` over the key parameters)
    // and throws RegistroCambiado when it is gone or its edited columns no
    // longer hold what the record read.
    void compruebaSinCambios(const DefDatos &d, const Registro &r, const QString &donde);
};

} // namespace vendaroad
