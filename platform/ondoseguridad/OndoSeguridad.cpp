#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"

#include "platform/db/Conexion.h"

#include "platform/Settings.h"
#include "platform/db/Firebird.h"

#include <sodium.h>

#include <cstring>
#include <optional>
#include <vector>

namespace ondoseg {

namespace {

constexpr int kLargoUsuario = 15; // USUARIOS.USUARIO

bool iniciaSodium()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

// Points a connection at the security database of the "Seguridad" settings.
// False when the key is missing or one of its values is not a text.
bool configura(fb::Database &db)
{
    try {
        const auto key = plat::SettingsKey::open(QStringLiteral("Seguridad"));
        if (!key)
            return false;
        plat::configuraConexion(db, *key, QStringLiteral("BDD_SEG.FDB"), QStringLiteral("SYSDBA"));
        return true;
    } catch (const plat::SettingsError &) {
        return false;
    }
}

// Opens a connection and a read-only transaction for one call. Nothing is
// cached: the settings are read again each time, so a changed setting (or
// another database) takes effect at the next call.
struct Sesion {
    fb::Database db{QStringLiteral("dbOndoSeg")};
    std::optional<fb::Transaction> tr;

    bool abre()
    {
        fb::initEnvironment();
        if (!configura(db))
            return false;
        db.connect();
        tr.emplace(db, QStringLiteral("trOndoSeg"));
        tr->setReadOnly(true);
        tr->start();
        return true;
    }
    ~Sesion()
    {
        try {
            if (tr && tr->active())
                tr->commit();
            tr.reset();
            if (db.connected())
                db.disconnect();
        } catch (...) {
        }
    }
};

// Record fields are written as <length>:<text>, one after another, so any
// character (a ':' or a digit included) may appear in a name.
QString campo(const QString &texto)
{
    return QString::number(texto.size()) + QLatin1Char(':') + texto;
}

} // namespace

QString encripta(const QString &texto)
{
    QString r = texto;
    for (QChar &c : r) {
        const ushort u = c.unicode();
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
    try {
        Sesion s;
        if (!s.abre())
            return QString(ondoseg::kFirmaSinSeguridad);
        // A name longer than the column can hold belongs to nobody.
        if (nombre.size() > kLargoUsuario)
            return QString(ondoseg::kFirmaSinUsuario);
        fb::Query q(*s.tr, QStringLiteral(
            "select ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD from USUARIOS "
            "where ID_SISTEMA = :sistema and USUARIO = :usuario order by ID_USUARIO"));
        q.bind({{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), nombre}});
        q.execute();
        while (q.next())
            filas.push_back({QString::number(q.integer(QStringLiteral("ID_USUARIO"))),
                             q.text(QStringLiteral("USUARIO")),
                             q.text(QStringLiteral("DESCRIPCION")),
                             QString::number(q.integer(QStringLiteral("ID_PERFIL"))),
                             q.text(QStringLiteral("PWD"))});
    } catch (const std::exception &) {
        return QString(ondoseg::kFirmaSinSeguridad);
    }
    if (filas.empty())
        return QString(ondoseg::kFirmaSinUsuario);
    // The hash is checked after the connection is closed; the first user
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
    for (short n = 1; pos < registro.size(); ++n) {
        const qsizetype dosPuntos = registro.indexOf(QLatin1Char(':'), pos);
        if (dosPuntos < 0)
            return {};
        bool ok = false;
        const qsizetype largo = registro.mid(pos, dosPuntos - pos).toLongLong(&ok);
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
    try {
        Sesion s;
        if (!s.abre())
            return ondoseg::kPermisoNegado;
        const auto fila = fb::selectOne(*s.tr, QStringLiteral(
            "select count(*) from PERMISOS "
            "where ID_SISTEMA = :sistema and ID_PERFIL = :perfil and ID_PROCESO = :proceso"),
            {{QStringLiteral("sistema"), sistema}, {QStringLiteral("perfil"), perfil},
             {QStringLiteral("proceso"), proceso}});
        return (!fila.isEmpty() && fila.at(0).toLongLong() > 0) ? ondoseg::kPermisoConcedido : ondoseg::kPermisoNegado;
    } catch (const std::exception &) {
        return ondoseg::kPermisoNegado;
    }
}

} // namespace ondoseg
