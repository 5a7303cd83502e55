// Users, profiles, processes and permissions of the security database: the
// lists the main window shows and the rules of its commands (new keys, save,
// cancel, delete, the permission grid). All work runs in one transaction,
// `trSeg`: a save commits it, a cancel rolls it back (undoing a deletion
// made since the last save), closing commits it.
#pragma once

#include "security/CajerosDelDia.h"
#include "security/Preguntas.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/db/Firebird.h"

#include <QString>
#include <QVector>

namespace seguridad {

struct Usuario {
    int idUsuario = 0;
    QString usuario;
    QString descripcion;
    int idPerfil = 0;
    QString perfil; // the profile's name
};

struct Perfil {
    int idPerfil = 0;
    QString descripcion;
    QString observaciones;
};

struct Proceso {
    int idProceso = 0;
    QString proceso;
    QString grupo;
};

// One row of the permission grid of a profile.
struct PermisoFila {
    int idProceso = 0;
    QString proceso;
    bool asigna = false;
};

// The edit rows as the window holds them.
struct EdicionUsuario {
    QString codigo;
    QString usuario;
    QString descripcion;
    int idPerfil = -1; // -1: none chosen
    // Empty: keep the stored password (a new user needs one).
    QString contrasena;
};

struct EdicionPerfil {
    QString codigo;
    QString descripcion;
    QString observaciones;
    QVector<PermisoFila> permisos;
};

struct EdicionProceso {
    QString codigo;
    QString proceso;
    QString grupo;
};

enum class Resultado {
    Guardado,             // saved and committed: back to the list
    Incompleto,           // a required row is empty
    ContrasenaDistinta,   // the confirmation did not match: focus the password
    Abandonado,           // the confirmation was closed: nothing saved
    Rechazado,            // refused with a message (key or name in use, ...)
};

class Seguridad {
public:
    static constexpr int kProcesoSeguridad = ondoseg::kProcesoSeguridad;

    Seguridad(fb::Database &db, int idSistema, Preguntas &preguntas);
    ~Seguridad();

    int idSistema() const { return idSistema_; }
    fb::Transaction &trSeg() { return trSeg_; }

    // Starts trSeg and reads the three lists.
    void abre();
    // Commits trSeg when active (closing the program).
    void cierra();
    // Rolls trSeg back when active, without a word on failure (the program
    // ends on a termination signal: an edit in progress is not kept).
    void descarta();
    // Reads the lists again inside trSeg.
    void refresca();

    const QVector<Usuario> &usuarios() const { return usuarios_; }
    const QVector<Perfil> &perfiles() const { return perfiles_; }
    const QVector<Proceso> &procesos() const { return procesos_; }

    // Key of a new record: the highest code of the list plus 1 (1 when empty).
    int nuevoCodigoUsuario() const;
    int nuevoCodigoPerfil() const;
    int nuevoCodigoProceso() const;

    Resultado guardaUsuario(const EdicionUsuario &e, bool nuevo);
    Resultado guardaPerfil(const EdicionPerfil &e, bool nuevo);
    Resultado guardaProceso(const EdicionProceso &e, bool nuevo);

    // Leaves an edit: rolls trSeg back and reads the lists again.
    void cancela();

    // Ask, then delete inside trSeg (committed by the next save or at close).
    // True when the row was deleted. A user of the front who is the cashier
    // of a branch's open day is kept with a message naming the branch; so is
    // any user of the front while the main database cannot be read.
    bool eliminaUsuario(int idUsuario);
    bool eliminaPerfil(int idPerfil);
    bool eliminaProceso(int idProceso);

    // One row per process of the system in code order; ticked where the
    // profile holds the permission (never for a new profile).
    QVector<PermisoFila> cargaPermisos(int idPerfil, bool nuevo);

private:
    template <class F> Resultado guarda(const QString &mensajeClave, F &&escribe);
    template <class F> bool elimina(F &&borra);
    void reinicia();

    fb::Database &db_;
    fb::Transaction trSeg_;
    int idSistema_;
    Preguntas &preguntas_;
    CajerosDelDia cajeros_;
    QVector<Usuario> usuarios_;
    QVector<Perfil> perfiles_;
    QVector<Proceso> procesos_;
};

} // namespace seguridad
