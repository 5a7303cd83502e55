/*
 * Implements the security library's calls on top of the process's kept Enlace link. Sign-in reads
 * a system's users with one prepared statement and checks their libsodium hashes; a permission
 * check asks for one PERMISOS row. Each database call is a piece of work passed to Enlace::usa,
 * which may run it twice, so the work only fills local results. The statement texts are static
 * constants because the session keys prepared statements by their address. A sign-in answer is
 * either one of the Respuestas.h texts or a length-prefixed record that extraer reads back.
 */
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"

#include "platform/ondoseguridad/Enlace.h"

#include "platform/db/Firebird.h"

#include <sodium.h>

#include <cstring>
#include <vector>

namespace ondoseg {

namespace {

constexpr int kLargoUsuario = 15; // USUARIOS.USUARIO

bool iniciaSodium()
{
    // The static is initialized once, on the first call, and that is thread-safe. sodium_init
    // returns 0 or 1 on success and -1 on failure, so a failed start makes every later hash and
    // check fail as well.
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// The users of a system with a sign-in name, lowest id first.
const char *const kUsuarios =
    "select ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD from USUARIOS "
    "where ID_SISTEMA = :sistema and USUARIO = :usuario order by ID_USUARIO";

// Whether a profile holds a process: one row or none.
const char *const kPermiso =
    "select 1 from PERMISOS "
    "where ID_SISTEMA = :sistema and ID_PERFIL = :perfil and ID_PROCESO = :proceso";

// Record fields are written as <length>:<text>, one after another, so any
// character (a ':' or a digit included) may appear in a name.
QString campo(const QString &texto)
{
    // For id 12, description "Caja", profile 3 and name "CAJA1" the fields are "2:12", "4:Caja",
    // "1:3" and "5:CAJA1", which together make "2:124:Caja1:35:CAJA1".
    return QString::number(texto.size()) + QLatin1Char(':') + texto;
}

} // namespace

QString encripta(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r) {
        const ushort u = c.unicode();
        // 'A' (65) becomes 93 (']'), and 93 becomes 65 again.
        if (u >= 32 && u <= 126)
            c = QChar(ushort(158 - u));
    }
    return r;
}

QString hashPassword(const QString &pwdEncriptada)
{
    if (!iniciaSodium())
        return {};
    const QByteArray pwd = pwdEncriptada.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The result is a NUL-terminated text holding the algorithm, its limits and a random salt. The
    // same password hashes differently each time, and verifyPassword needs only this text.
    if (crypto_pwhash_str(hash, pwd.constData(), quint64(pwd.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(hash);
}

bool verifyPassword(const QString &hash, const QString &pwdEncriptada)
{
    if (!iniciaSodium() || hash.isEmpty())
        return false;
    const QByteArray h = hash.toLatin1();
    // The verify call reads a NUL-terminated string. A hash that leaves no room for the terminator
    // in the zero-filled buffer is refused instead.
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    char buf[crypto_pwhash_STRBYTES] = {};
    memcpy(buf, h.constData(), size_t(h.size()));
    const QByteArray pwd = pwdEncriptada.toUtf8();
    return crypto_pwhash_str_verify(buf, pwd.constData(), quint64(pwd.size())) == 0;
}

QString validaUsuario(int sistema, const QString &usuario, const QString &pwdEncriptada)
{
    const QString nombre = usuario.toUpper();
    struct Fila { QString id, usuario, descripcion, perfil, pwd; };
    std::vector<Fila> filas;
    const bool alcanzada = Enlace::delProceso().usa([&](Enlace::Sesion &s) {
        // The rows are reset here because usa may run this work a second time, on a new
        // connection, after a failure part-way through.
        filas.clear();
        // A name longer than the column can hold belongs to nobody.
        if (nombre.size() > kLargoUsuario)
            return;
        fb::Query &q = s.sentencia(kUsuarios);
        q.bind({{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), nombre}});
        q.execute();
        while (q.next())
            filas.push_back({QString::number(q.value(0).toInt()), q.value(1).toString(), q.value(2).toString(),
                             QString::number(q.value(3).toInt()), q.value(4).toString()});
        q.close();
    });
    // "ERR" comes only from an unreachable database or work that failed on both tries. A name over
    // 15 characters returns from the work with no rows, so it ends as "ERR_NO_USR".
    if (!alcanzada)
        return QString(ondoseg::kFirmaSinSeguridad);
    if (filas.empty())
        return QString(ondoseg::kFirmaSinUsuario);
    // The hashes are checked outside the connection's turn; the first user
    // (lowest id) whose password matches is the one signed in.
    for (const Fila &f : filas) {
        if (verifyPassword(f.pwd, pwdEncriptada))
            return campo(f.id) + campo(f.descripcion) + campo(f.perfil) + campo(f.usuario);
    }
    return QString(ondoseg::kFirmaSinClave);
}

QString extraer(const QString &registro, short campoPedido)
{
    if (campoPedido < 1)
        return {};
    qsizetype pos = 0;
    // Each pass reads the length before the next ':' and skips that many characters. On
    // "2:124:Caja1:35:CAJA1" with field 3, length 2 moves pos to 4 and length 4 moves it to 10.
    // The third field is then the 1 character at index 12, "3".
    for (short n = 1; pos < registro.size(); ++n) {
        const qsizetype dosPuntos = registro.indexOf(QLatin1Char(':'), pos);
        if (dosPuntos < 0)
            return {};
        bool ok = false;
        const qsizetype largo = registro.mid(pos, dosPuntos - pos).toLongLong(&ok);
        // A missing, non-numeric or negative length, or one that runs past the end, makes the
        // whole record malformed instead of giving a cut field.
        if (!ok || largo < 0 || dosPuntos + 1 + largo > registro.size())
            return {};
        if (n == campoPedido)
            return registro.mid(dosPuntos + 1, largo);
        pos = dosPuntos + 1 + largo;
    }
    return {};
}

short validaPermiso(int sistema, int perfil, int proceso)
{
    bool tiene = false;
    const bool alcanzada = Enlace::delProceso().usa([&](Enlace::Sesion &s) {
        fb::Query &q = s.sentencia(kPermiso);
        q.bind({{QStringLiteral("sistema"), sistema}, {QStringLiteral("perfil"), perfil},
                {QStringLiteral("proceso"), proceso}});
        q.execute();
        // The query yields one row or none, so whether next() found a row is the answer. A retry
        // of the work assigns it again.
        tiene = q.next();
        q.close();
    });
    return alcanzada && tiene ? ondoseg::kPermisoConcedido : ondoseg::kPermisoNegado;
}

void cierraConexion()
{
    Enlace::delProceso().cierra();
}

} // namespace ondoseg
