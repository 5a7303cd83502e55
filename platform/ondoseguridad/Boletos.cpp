// One-time sign-in tickets (Boletos.h): issued and redeemed against the
// BOLETOS table of the security database, in short transactions of their own.
#include "platform/ondoseguridad/Boletos.h"

#include "platform/Settings.h"
#include "platform/db/Conexion.h"
#include "platform/db/Firebird.h"

#include <sodium.h>

#include <optional>

namespace ondoseg {

namespace {

constexpr int kBytesBoleto = 32;

// A connection to the security database of the "Seguridad" settings and one
// read-write transaction, for one call; rolled back unless committed.
struct SesionBoleto {
    fb::Database db{QStringLiteral("dbOndoSegBoletos")};
    std::optional<fb::Transaction> tr;

    bool abre()
    {
        fb::initEnvironment();
        const auto key = plat::SettingsKey::open(QStringLiteral("Seguridad"));
        if (!key)
            return false;
        plat::configuraConexion(db, *key, QStringLiteral("BDD_SEG.FDB"), QStringLiteral("SYSDBA"));
        db.connect();
        tr.emplace(db, QStringLiteral("trBoletos"));
        tr->start();
        return true;
    }
    ~SesionBoleto()
    {
        try {
            if (tr && tr->active())
                tr->rollback();
            tr.reset();
            if (db.connected())
                db.disconnect();
        } catch (...) {
        }
    }
};

QString hashDe(const QString &boleto)
{
    const QByteArray b = boleto.toLatin1();
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char *>(b.constData()), quint64(b.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(h), sizeof h).toHex());
}

bool esBoletoBienFormado(const QString &boleto)
{
    if (boleto.size() != 2 * kBytesBoleto)
        return false;
    for (const QChar c : boleto)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

// Record fields as validaUsuario writes them: <length>:<text>.
QString campo(const QString &texto)
{
    return QString::number(texto.size()) + QLatin1Char(':') + texto;
}

} // namespace

QString emiteBoleto(int sistema, int idUsuario)
{
    if (sodium_init() < 0)
        return {};
    try {
        SesionBoleto s;
        if (!s.abre())
            return {};
        const auto usuario = fb::selectOne(*s.tr, QStringLiteral(
            "select ID_USUARIO from USUARIOS where ID_SISTEMA = :sistema and ID_USUARIO = :usuario"),
            {{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), idUsuario}});
        if (usuario.isEmpty())
            return {};
        unsigned char bytes[kBytesBoleto];
        randombytes_buf(bytes, sizeof bytes);
        const QString boleto = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
        sodium_memzero(bytes, sizeof bytes);
        fb::exec(*s.tr, QStringLiteral("delete from BOLETOS where VENCE < current_timestamp"));
        fb::exec(*s.tr, QStringLiteral(
            "insert into BOLETOS (HASH_BOLETO, ID_SISTEMA, ID_USUARIO, VENCE) "
            "values (:hash, :sistema, :usuario, dateadd(:segundos second to current_timestamp))"),
            {{QStringLiteral("hash"), hashDe(boleto)}, {QStringLiteral("sistema"), sistema},
             {QStringLiteral("usuario"), idUsuario}, {QStringLiteral("segundos"), kVigenciaBoletoSegundos}});
        s.tr->commit();
        return boleto;
    } catch (const std::exception &) {
        return {};
    }
}

QString canjeaBoleto(int sistema, int idUsuario, const QString &boleto)
{
    if (sodium_init() < 0 || !esBoletoBienFormado(boleto))
        return {};
    try {
        SesionBoleto s;
        if (!s.abre())
            return {};
        // One statement finds and spends the ticket: of two programs
        // presenting it at once, the second waits for the first and then
        // finds no row.
        fb::Query q(*s.tr, QStringLiteral(
            "delete from BOLETOS where HASH_BOLETO = :hash "
            "returning ID_SISTEMA, ID_USUARIO, "
            "case when VENCE >= current_timestamp then 1 else 0 end as VIGENTE"));
        q.setParam(QStringLiteral("hash"), hashDe(boleto));
        q.execute();
        const bool hallado = q.rowsAffected() == 1;
        const bool valido = hallado && q.integer(QStringLiteral("ID_SISTEMA")) == sistema
                            && q.integer(QStringLiteral("ID_USUARIO")) == idUsuario
                            && q.integer(QStringLiteral("VIGENTE")) == 1;
        q.close();
        s.tr->commit();
        if (!valido)
            return {};
        s.tr->start();
        const auto fila = fb::selectOne(*s.tr, QStringLiteral(
            "select ID_USUARIO, DESCRIPCION, ID_PERFIL, USUARIO from USUARIOS "
            "where ID_SISTEMA = :sistema and ID_USUARIO = :usuario"),
            {{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), idUsuario}});
        s.tr->commit();
        if (fila.isEmpty())
            return {};
        return campo(QString::number(fila.at(0).toInt())) + campo(fila.at(1).toString())
               + campo(QString::number(fila.at(2).toInt())) + campo(fila.at(3).toString());
    } catch (const std::exception &) {
        return {};
    }
}

} // namespace ondoseg
