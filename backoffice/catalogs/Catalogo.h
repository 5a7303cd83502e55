// The logic of a list-and-record catalog window (TfmCatBase): the list page
// with its rows, the record page with one record in insert or edit state,
// and the handlers "Agregar", "Modificar", "Borrar", "Guardar", "Cancelar"
// and closing. Each catalog derives from it and says what it requires before
// saving, what it checks before deleting and when it commits. A record that
// other rows still point at is never deleted: the data's `referido` names
// its kind and ServicioUsos says where it is used. It asks the
// user only through the message-box routines of common/Dialogos.h, so tests
// answer by script and need no display.
#pragma once

#include "backoffice/app/Codigos.h"
#include "backoffice/data/TdmCat.h"

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

namespace vendaroad {

class Catalogo {
public:
    // What the window shows after a handler.
    enum class Resultado {
        Nada,     // nothing changes (refused, a question answered No, a required field missing)
        Registro, // the record page
        Lista,    // the list page
    };
    enum class Estado { Consulta, Insercion, Edicion };

    // `codigo` is the process code that opens the window; adding, modifying
    // and deleting check the codes that follow it.
    Catalogo(TdmCat &dm, int codigo, Datos datosLista, Datos datosRegistro);
    // The same over data defined by the window's own logic (kept alive by it).
    Catalogo(TdmCat &dm, int codigo, const DefDatos &lista, const DefDatos &registro);
    virtual ~Catalogo() = default;
    Catalogo(const Catalogo &) = delete;
    Catalogo &operator=(const Catalogo &) = delete;

    int codigo() const { return codigo_; }
    const DefDatos &defLista() const { return *defLista_; }
    const DefDatos &defRegistro() const { return *defRegistro_; }

    // Showing: starts trCatalogos when idle and reads the list.
    virtual void alMostrar();
    Resultado agregar();
    Resultado modificar(int fila);
    Resultado borrar(int fila);
    // "Guardar": the window's checks, then the record written. When another
    // user changed the record since it was read, nothing is written: a
    // message says so and the record page shows the record as it is now
    // (the list, when it was deleted).
    Resultado guardar();
    Resultado cancelar();
    // Closing: a record left in insert or edit state is cancelled and
    // trCatalogos is committed.
    virtual void cerrar();

    const std::vector<QVariantMap> &filas() const { return filas_; }
    // The list's row of the record just saved, once (the window moves the
    // list to it); empty when nothing was saved since it was last taken.
    std::optional<int> tomaFilaGuardada();
    Estado estado() const { return estado_; }
    bool enRegistro() const { return estado_ != Estado::Consulta; }
    const Registro &registro() const { return registro_; }
    QVariant valor(const QString &columna) const { return registro_.valor(columna); }
    // The window copies an edited value into the record.
    void fijaValor(const QString &columna, const QVariant &valor) { registro_.valores.insert(columna, valor); }

protected:
    // True when the record may be saved; otherwise shows the window's message.
    virtual bool completo() = 0;
    // Checks of a delete before its process code (false: refused, message shown).
    virtual bool guardiaPrevia(const QVariantMap &) { return true; }
    // Checks of a delete after its process code, before the question.
    virtual bool guardia(const QVariantMap &) { return true; }
    // Whether the rows that use the record are looked for before the process
    // code of a delete (otherwise after it and after guardia()).
    virtual bool usosAntesDelCodigo() const { return false; }
    // Writes the record (the data module's save unless the catalog adds to it).
    virtual void guardaRegistro(Registro &r) { dm_.guarda(defRegistro(), r); }
    // The process code of a delete (the window's code + 3 unless it says otherwise).
    virtual int codigoBorrar() const { return codigo_ + proceso::kBorrarOffset; }
    // Deletes the record (a window that deletes more rows with it replaces it). Throws fb::Error.
    virtual void borraRegistro(const Registro &r) { dm_.borra(defRegistro(), r); }
    // Whether a save or a delete is committed at once (commit-retain).
    virtual bool confirmaAlGuardar() const { return true; }
    virtual bool confirmaAlBorrar() const { return true; }
    // "Agregar" and "Modificar" act only from the list page.
    virtual bool soloDesdeLista() const { return false; }
    // "Cancelar" also undoes what trCatalogos holds uncommitted.
    virtual bool deshaceAlCancelar() const { return false; }

    // A required text or number has a value.
    bool tiene(const QString &columna) const;
    // Refuses with "NNNN - Acceso denegado...!" when the profile lacks it.
    bool autoriza(int proceso) const;
    // False, after the message of where it is used, when other rows point at
    // the listed record.
    bool sinUsos(const QVariantMap &fila);
    void leeLista();

    TdmCat &dm_;

private:
    // The list's row of the record (by the list's key columns), -1 none.
    int filaDelRegistro() const;
    Resultado cambiadoPorOtro(bool eliminado);

    int codigo_;
    const DefDatos *defLista_, *defRegistro_;
    std::vector<QVariantMap> filas_;
    Registro registro_;
    Estado estado_ = Estado::Consulta;
    std::optional<int> filaGuardada_;
};

// The texts of the family.
extern const char *const kRequeridos;       // "Los campos con (*) son requeridos!"
extern const char *const kPreguntaEliminar; // "Desea eliminar el registro seleccionado?"
QString textoAccesoDenegado(int proceso);

} // namespace vendaroad
