/*
 * Keeps one system's users, profiles and processes from the security database in memory and writes
 * changes through one long transaction, trSeg. refresca reloads the three lists inside that
 * transaction. Each save goes through guarda: the writes run under a savepoint, then trSeg is
 * committed and restarted. Deletions go through elimina under a savepoint but are not committed;
 * they stay pending until the next save or cierra, and cancela or descarta drop them. Rule breaks
 * are thrown as Rechazo from inside the writes and become messages in guarda.
 */
#include "security/Seguridad.h"

#include "common/Dialogos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/db/UnidadTrabajo.h"

#include <QSet>

namespace seguridad {

namespace {

const QString kAdvertencia = QStringLiteral("Advertencia");
const QString kError = QStringLiteral("Error");

// A save or delete refused by a rule; its text is shown to the user.
struct Rechazo {
    // Thrown from inside a write lambda so the unit of work undoes that save's writes before
    // guarda shows the text.
    QString texto;
};

// A code row: an integer, else the row counts as empty.
bool leeCodigo(const QString &texto, int &codigo)
{
    // For example " 12 " gives 12 and true, while "" or "1x" give false.
    bool ok = false;
    codigo = texto.trimmed().toInt(&ok);
    return ok;
}

bool vacio(const QString &texto)
{
    return texto.trimmed().isEmpty();
}

// A blank field is stored as a database null, not as an empty string.
QVariant textoONulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

void incompleto()
{
    comun::muestraAdvertencia(QStringLiteral("La información aún no está completa!"), kAdvertencia);
}

} // namespace

// The transaction is only built here; abre starts it.
Seguridad::Seguridad(fb::Database &db, int idSistema, Preguntas &preguntas)
    : db_(db), trSeg_(db, QStringLiteral("trSeg")), idSistema_(idSistema), preguntas_(preguntas)
{
}

Seguridad::~Seguridad()
{
    // Whatever is still pending, including uncommitted deletions, is rolled back when the object
    // goes; every error is swallowed because a destructor must not throw.
    try {
        if (trSeg_.active())
            trSeg_.rollback();
    } catch (...) {
    }
}

void Seguridad::abre()
{
    // The transaction is started before refresca, whose queries all run inside it.
    trSeg_.startIfIdle();
    refresca();
}

void Seguridad::cierra()
{
    // Commits the pending deletions; with no active transaction nothing happens.
    if (trSeg_.active())
        trSeg_.commit();
}

void Seguridad::descarta()
{
    try {
        // Rolls back without checking whether the transaction is active; any database error here
        // is dropped.
        trSeg_.rollback();
    } catch (const fb::Error &) {
        // The engine may have shut the connection already.
    }
}

void Seguridad::reinicia()
{
    // Used after a commit or rollback has ended trSeg: it starts a new one and reloads the lists,
    // so later reads and new codes come from current rows.
    trSeg_.startIfIdle();
    refresca();
}

void Seguridad::refresca()
{
    // The lists are emptied first, so a query that throws leaves them empty or only partly filled,
    // never holding stale rows.
    usuarios_.clear();
    perfiles_.clear();
    procesos_.clear();

    // The left join keeps a user whose profile row is missing in the list.
    fb::Query qu(trSeg_, QStringLiteral(
        "select u.ID_USUARIO, u.USUARIO, u.DESCRIPCION, u.ID_PERFIL, p.DESCRIPCION as PERFIL "
        "from USUARIOS u left join PERFILES p on p.ID_PERFIL = u.ID_PERFIL "
        "where u.ID_SISTEMA = :sistema order by u.ID_USUARIO"));
    qu.setParam(QStringLiteral("sistema"), idSistema_);
    qu.execute();
    while (qu.next())
        usuarios_.append({qu.integer(QStringLiteral("ID_USUARIO")), qu.text(QStringLiteral("USUARIO")),
                          qu.text(QStringLiteral("DESCRIPCION")), qu.integer(QStringLiteral("ID_PERFIL")),
                          qu.text(QStringLiteral("PERFIL"))});

    // Profiles are read without a system filter: they are shared by every system.
    fb::Query qp(trSeg_, QStringLiteral(
        "select ID_PERFIL, DESCRIPCION, OBSERVACIONES from PERFILES order by ID_PERFIL"));
    qp.execute();
    while (qp.next())
        perfiles_.append({qp.integer(QStringLiteral("ID_PERFIL")), qp.text(QStringLiteral("DESCRIPCION")),
                          qp.text(QStringLiteral("OBSERVACIONES"))});

    fb::Query qr(trSeg_, QStringLiteral(
        "select ID_PROCESO, PROCESO, GRUPO from PROCESOS where ID_SISTEMA = :sistema order by ID_PROCESO"));
    qr.setParam(QStringLiteral("sistema"), idSistema_);
    qr.execute();
    while (qr.next())
        procesos_.append({qr.integer(QStringLiteral("ID_PROCESO")), qr.text(QStringLiteral("PROCESO")),
                          qr.text(QStringLiteral("GRUPO"))});
}

int Seguridad::nuevoCodigoUsuario() const
{
    // The next code is the last listed id plus one, which holds only because refresca orders by
    // id; for example ids 1, 2 and 7 give 8, gaps are never reused, and an empty list gives 1. The
    // same rule applies to profiles and processes.
    return usuarios_.isEmpty() ? 1 : usuarios_.last().idUsuario + 1;
}

int Seguridad::nuevoCodigoPerfil() const
{
    return perfiles_.isEmpty() ? 1 : perfiles_.last().idPerfil + 1;
}

int Seguridad::nuevoCodigoProceso() const
{
    return procesos_.isEmpty() ? 1 : procesos_.last().idProceso + 1;
}

// Runs the writes of one save as a unit of work under a savepoint, then
// commits trSeg. On failure the writes are undone (whatever was pending
// before, such as a deletion, stays pending) and the row stays in edit: a
// duplicate key gets the tab's message, any other error the user's text of
// the database error.
template <class F>
Resultado Seguridad::guarda(const QString &mensajeClave, F &&escribe)
{
    // Rechazo is caught first and is not a database error; fb::Error is caught before the general
    // case so its duplicate-key test runs.
    try {
        // Started first, so that the unit only marks a savepoint and the
        // commit below also takes the pending deletions.
        trSeg_.startIfIdle();
        {
            fb::UnidadTrabajo unidad(trSeg_);
            escribe();
            // If escribe throws before this point, the unit undoes only this save's writes back to
            // its savepoint.
            unidad.confirma();
        }
        // This commit also makes every deletion pending since the last commit final.
        trSeg_.commit();
    } catch (const Rechazo &r) {
        comun::muestraAdvertencia(r.texto, kAdvertencia);
        return Resultado::Rechazado;
    } catch (const fb::Error &e) {
        if (e.isDuplicateKey())
            comun::muestraAdvertencia(mensajeClave, kAdvertencia);
        else
            comun::muestraError(fb::mensajeUsuario(e), kError);
        return Resultado::Rechazado;
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), kError);
        return Resultado::Rechazado;
    }
    // Only a successful save restarts trSeg and reloads the lists; after a failure the lists are
    // left as they were, matching the row that stays in edit.
    reinicia();
    return Resultado::Guardado;
}

Resultado Seguridad::guardaUsuario(const EdicionUsuario &e, bool nuevo)
{
    int codigo = 0;
    // A new user needs a password, an existing one does not; a negative profile id counts as no
    // profile chosen, while 0 passes.
    if (!leeCodigo(e.codigo, codigo) || vacio(e.usuario) || vacio(e.descripcion) || e.idPerfil < 0
        || (nuevo && e.contrasena.isEmpty())) {
        incompleto();
        return Resultado::Incompleto;
    }
    // A password is only ever set, never shown: an empty field keeps the
    // stored one; a new one is typed twice.
    QString hash;
    if (!e.contrasena.isEmpty()) {
        if (ondoseg::contrasenaLarga(e.contrasena)) {
            comun::muestraAdvertencia(ondoseg::textoContrasenaLarga(), kAdvertencia);
            // A password that is too long gets the same result as a mismatch, after its own
            // message.
            return Resultado::ContrasenaDistinta;
        }
        const auto confirmacion = preguntas_.confirmaContrasena();
        // Closing the confirmation writes nothing and returns Abandonado.
        if (!confirmacion)
            return Resultado::Abandonado;
        if (*confirmacion != e.contrasena) {
            comun::muestraAdvertencia(QStringLiteral("Las contraseñas no coinciden, favor de verificar!"), kAdvertencia);
            return Resultado::ContrasenaDistinta;
        }
        // Sign-in upper-cases what is typed, so the stored form is upper-cased too.
        hash = ondoseg::hashPassword(ondoseg::encripta(e.contrasena.toUpper()));
        // An empty hash is taken as failure and nothing is written.
        if (hash.isEmpty()) {
            comun::muestraError(QStringLiteral("No se pudo proteger la contraseña, intente de nuevo."), kError);
            return Resultado::Rechazado;
        }
    }
    // For example " ana " is stored as "ANA", the form sign-in looks up.
    const QString usuario = e.usuario.trimmed().toUpper();
    return guarda(QStringLiteral("Verifique que el código de usuario no exista!"), [&] {
        // Sign-in finds a user by name: two users of one system may not share it.
        const auto otro = fb::selectOne(trSeg_, QStringLiteral(
            "select count(*) from USUARIOS where ID_SISTEMA = :sistema and USUARIO = :usuario "
            "and ID_USUARIO <> :id"),
            {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("usuario"), usuario},
             {QStringLiteral("id"), codigo}});
        // The row's own code is excluded, so saving an existing user under an unchanged name does
        // not count as a clash.
        if (!otro.isEmpty() && otro.at(0).toLongLong() > 0)
            throw Rechazo{QStringLiteral("Ya existe otro usuario con ese nombre, favor de verificar!")};
        if (nuevo) {
            fb::exec(trSeg_, QStringLiteral(
                "insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD) "
                "values (:sistema, :id, :usuario, :descripcion, :perfil, :pwd)"),
                {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), codigo},
                 {QStringLiteral("usuario"), usuario}, {QStringLiteral("descripcion"), textoONulo(e.descripcion)},
                 {QStringLiteral("perfil"), e.idPerfil}, {QStringLiteral("pwd"), hash}});
            return;
        }
        qint64 n = 0;
        // With no new password the update leaves PWD out, so the stored hash is kept.
        if (hash.isEmpty())
            n = fb::exec(trSeg_, QStringLiteral(
                "update USUARIOS set USUARIO = :usuario, DESCRIPCION = :descripcion, ID_PERFIL = :perfil "
                "where ID_SISTEMA = :sistema and ID_USUARIO = :id"),
                {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), codigo},
                 {QStringLiteral("usuario"), usuario}, {QStringLiteral("descripcion"), textoONulo(e.descripcion)},
                 {QStringLiteral("perfil"), e.idPerfil}});
        else
            n = fb::exec(trSeg_, QStringLiteral(
                "update USUARIOS set USUARIO = :usuario, DESCRIPCION = :descripcion, ID_PERFIL = :perfil, "
                "PWD = :pwd where ID_SISTEMA = :sistema and ID_USUARIO = :id"),
                {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), codigo},
                 {QStringLiteral("usuario"), usuario}, {QStringLiteral("descripcion"), textoONulo(e.descripcion)},
                 {QStringLiteral("perfil"), e.idPerfil}, {QStringLiteral("pwd"), hash}});
        // No row updated means the user is gone; the throw undoes the savepoint and guarda shows
        // the text.
        if (n == 0)
            throw Rechazo{QStringLiteral("El registro ya no existe, fue eliminado por otro usuario!")};
    });
}

Resultado Seguridad::guardaPerfil(const EdicionPerfil &e, bool nuevo)
{
    int codigo = 0;
    // A profile needs only a numeric code and a description; the observations may be blank and
    // become null.
    if (!leeCodigo(e.codigo, codigo) || vacio(e.descripcion)) {
        incompleto();
        return Resultado::Incompleto;
    }
    return guarda(QStringLiteral("Verifique que el código de perfil no exista!"), [&] {
        if (nuevo) {
            fb::exec(trSeg_, QStringLiteral(
                "insert into PERFILES (ID_PERFIL, DESCRIPCION, OBSERVACIONES) "
                "values (:id, :descripcion, :observaciones)"),
                {{QStringLiteral("id"), codigo}, {QStringLiteral("descripcion"), e.descripcion.trimmed().toUpper()},
                 {QStringLiteral("observaciones"), textoONulo(e.observaciones)}});
        } else if (fb::exec(trSeg_, QStringLiteral(
                       "update PERFILES set DESCRIPCION = :descripcion, OBSERVACIONES = :observaciones "
                       "where ID_PERFIL = :id"),
                       {{QStringLiteral("id"), codigo},
                        {QStringLiteral("descripcion"), e.descripcion.trimmed().toUpper()},
                        {QStringLiteral("observaciones"), textoONulo(e.observaciones)}}) == 0) {
            throw Rechazo{QStringLiteral("El registro ya no existe, fue eliminado por otro usuario!")};
        }

        // The permission grid: only the rows whose tick changed are written.
        QSet<int> actuales;
        fb::Query q(trSeg_, QStringLiteral(
            "select ID_PROCESO from PERMISOS where ID_SISTEMA = :sistema and ID_PERFIL = :perfil"));
        q.bind({{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("perfil"), codigo}});
        q.execute();
        while (q.next())
            actuales.insert(q.integer(QStringLiteral("ID_PROCESO")));
        // The read is closed before the inserts and deletes run on the same transaction.
        q.close();
        for (const PermisoFila &f : e.permisos) {
            const bool tiene = actuales.contains(f.idProceso);
            if (tiene && !f.asigna)
                fb::exec(trSeg_, QStringLiteral(
                    "delete from PERMISOS where ID_SISTEMA = :sistema and ID_PERFIL = :perfil "
                    "and ID_PROCESO = :proceso"),
                    {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("perfil"), codigo},
                     {QStringLiteral("proceso"), f.idProceso}});
            else if (!tiene && f.asigna)
                fb::exec(trSeg_, QStringLiteral(
                    "insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (:sistema, :perfil, :proceso)"),
                    {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("perfil"), codigo},
                     {QStringLiteral("proceso"), f.idProceso}});
        }
    });
}

Resultado Seguridad::guardaProceso(const EdicionProceso &e, bool nuevo)
{
    int codigo = 0;
    // A process needs a numeric code, a name and a group; both texts are stored trimmed and
    // upper-cased.
    if (!leeCodigo(e.codigo, codigo) || vacio(e.proceso) || vacio(e.grupo)) {
        incompleto();
        return Resultado::Incompleto;
    }
    return guarda(QStringLiteral("Verifique que el código de proceso no exista!"), [&] {
        const QString proceso = e.proceso.trimmed().toUpper();
        const QString grupo = e.grupo.trimmed().toUpper();
        if (nuevo) {
            fb::exec(trSeg_, QStringLiteral(
                "insert into PROCESOS (ID_SISTEMA, ID_PROCESO, PROCESO, GRUPO) "
                "values (:sistema, :id, :proceso, :grupo)"),
                {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), codigo},
                 {QStringLiteral("proceso"), proceso}, {QStringLiteral("grupo"), grupo}});
        } else if (fb::exec(trSeg_, QStringLiteral(
                       "update PROCESOS set PROCESO = :proceso, GRUPO = :grupo "
                       "where ID_SISTEMA = :sistema and ID_PROCESO = :id"),
                       {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), codigo},
                        {QStringLiteral("proceso"), proceso}, {QStringLiteral("grupo"), grupo}}) == 0) {
            throw Rechazo{QStringLiteral("El registro ya no existe, fue eliminado por otro usuario!")};
        }
    });
}

void Seguridad::cancela()
{
    // Rolling back also drops every pending deletion, and reinicia reloads the lists, so deleted
    // rows show again.
    if (trSeg_.active())
        trSeg_.rollback();
    reinicia();
}

// Asks, then runs the deletion as a unit of work under a savepoint, without
// committing: it stays pending until the next save or the close.
template <class F>
bool Seguridad::elimina(F &&borra)
{
    // Any answer other than yes leaves everything unchanged.
    if (comun::preguntaSiNo(QStringLiteral("Desea eliminar el registro seleccionado?"), QStringLiteral("Confirmar")) != comun::kSi)
        return false;
    try {
        // Started first, so that the unit only marks a savepoint.
        trSeg_.startIfIdle();
        // On a database error the unit undoes only this deletion; earlier pending deletions stay
        // pending.
        fb::UnidadTrabajo unidad(trSeg_);
        borra();
        unidad.confirma();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), kError);
        return false;
    }
    // The lists are only reloaded, not restarted: the transaction stays open and its reads already
    // leave out the row deleted in it.
    refresca();
    return true;
}

bool Seguridad::eliminaUsuario(int idUsuario)
{
    // The front's cashier of an open day stays: every terminal's start of
    // operations takes the day's cashier from the branch, and without it no
    // terminal could take part in the day again.
    if (idSistema_ == kSistemaVendaro) {
        // The check applies only to the front's system; if the sales database cannot be read, the
        // deletion is refused rather than risked.
        const CajerosDelDia::Respuesta r = cajeros_.sucursalesDe(idUsuario);
        if (!r.leida) {
            comun::muestraError(QStringLiteral("No se pudo consultar la base de datos de ventas para saber si el usuario "
                                               "es el cajero de un día abierto; el usuario no se eliminó.\r")
                                    + r.motivo,
                                kError);
            return false;
        }
        if (!r.sucursales.isEmpty()) {
            // One branch gives "de la sucursal Centro"; several are joined with ", ", as in "de
            // las sucursales Centro, Norte".
            const QString donde = r.sucursales.size() == 1
                                      ? QStringLiteral("de la sucursal ") + r.sucursales.front()
                                      : QStringLiteral("de las sucursales ") + r.sucursales.join(QStringLiteral(", "));
            comun::muestraAdvertencia(QStringLiteral("El usuario es el cajero del día abierto %1 y no puede eliminarse!")
                                          .arg(donde),
                                      kAdvertencia);
            return false;
        }
    }
    return elimina([&] {
        fb::exec(trSeg_, QStringLiteral("delete from USUARIOS where ID_SISTEMA = :sistema and ID_USUARIO = :id"),
                 {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), idUsuario}});
    });
}

bool Seguridad::eliminaPerfil(int idPerfil)
{
    // Users of any system may hold the profile: it stays while they do.
    QVector<QVariant> usan;
    try {
        // The count runs inside trSeg and over every system's users, so it sees this session's
        // pending deletions too.
        trSeg_.startIfIdle();
        usan = fb::selectOne(trSeg_, QStringLiteral("select count(*) from USUARIOS where ID_PERFIL = :perfil"),
                             {{QStringLiteral("perfil"), idPerfil}});
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), kError);
        return false;
    }
    if (!usan.isEmpty() && usan.at(0).toLongLong() > 0) {
        comun::muestraAdvertencia(QStringLiteral("El perfil tiene usuarios asignados, no se puede eliminar!"), kAdvertencia);
        return false;
    }
    // Its permissions go with it, so a later profile with the same code
    // starts with none.
    return elimina([&] {
        // Permissions are removed first, across all systems, because the code filters them by
        // profile alone.
        fb::exec(trSeg_, QStringLiteral("delete from PERMISOS where ID_PERFIL = :perfil"),
                 {{QStringLiteral("perfil"), idPerfil}});
        fb::exec(trSeg_, QStringLiteral("delete from PERFILES where ID_PERFIL = :perfil"),
                 {{QStringLiteral("perfil"), idPerfil}});
    });
}

bool Seguridad::eliminaProceso(int idProceso)
{
    // A permission of a process that is no longer listed could neither be
    // seen nor withdrawn in the grid: it goes with the process.
    return elimina([&] {
        // Only this system's permissions for the process go, then the process itself.
        fb::exec(trSeg_, QStringLiteral("delete from PERMISOS where ID_SISTEMA = :sistema and ID_PROCESO = :id"),
                 {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), idProceso}});
        fb::exec(trSeg_, QStringLiteral("delete from PROCESOS where ID_SISTEMA = :sistema and ID_PROCESO = :id"),
                 {{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("id"), idProceso}});
    });
}

QVector<PermisoFila> Seguridad::cargaPermisos(int idPerfil, bool nuevo)
{
    trSeg_.startIfIdle();
    QSet<int> asignados;
    // A new profile skips the read, so every row starts unticked.
    if (!nuevo) {
        fb::Query q(trSeg_, QStringLiteral(
            "select ID_PROCESO from PERMISOS where ID_SISTEMA = :sistema and ID_PERFIL = :perfil"));
        q.bind({{QStringLiteral("sistema"), idSistema_}, {QStringLiteral("perfil"), idPerfil}});
        q.execute();
        while (q.next())
            asignados.insert(q.integer(QStringLiteral("ID_PROCESO")));
    }
    QVector<PermisoFila> filas;
    fb::Query q(trSeg_, QStringLiteral(
        "select ID_PROCESO, PROCESO from PROCESOS where ID_SISTEMA = :sistema order by ID_PROCESO"));
    q.setParam(QStringLiteral("sistema"), idSistema_);
    q.execute();
    while (q.next()) {
        const int id = q.integer(QStringLiteral("ID_PROCESO"));
        // One row per process of the system in code order, ticked when the profile already holds
        // it.
        filas.append({id, q.text(QStringLiteral("PROCESO")), asignados.contains(id)});
    }
    return filas;
}

} // namespace seguridad
