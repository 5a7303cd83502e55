// One-time sign-in tickets (Boletos.h): issued and redeemed against the
// BOLETOS table of the security database, in short transactions of their own
// on the library's connection.
#include "platform/ondoseguridad/Boletos.h"

#include "platform/ondoseguridad/Enlace.h"

#include "platform/db/Firebird.h"

#include <sodium.h>

namespace ondoseg {

namespace {

// Thirty-two random bytes become the 64 hexadecimal characters of a ticket.
constexpr int kBytesBoleto = 32;

// Only this SHA-256 hex digest is stored and looked up, never the ticket itself; toHex gives
// lowercase hex.
QString hashDe(const QString &boleto)
{
    const QByteArray b = boleto.toLatin1();
    unsigned char h[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(h, reinterpret_cast<const unsigned char *>(b.constData()), quint64(b.size()));
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(h), sizeof h).toHex());
}

// Accepts only what emiteBoleto makes: exactly 64 lowercase hexadecimal characters. An uppercase
// or shortened ticket is refused before the database is touched.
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
    // Example: "Ana" becomes "3:Ana"; the length counts UTF-16 code units.
    return QString::number(texto.size()) + QLatin1Char(':') + texto;
}

} // namespace

QString emiteBoleto(int sistema, int idUsuario)
{
    if (sodium_init() < 0)
        return {};
    QString emitido;
    const bool hecho = Enlace::delProceso().usa([&](Enlace::Sesion &s) {
        emitido.clear();
        fb::Transaction &tr = s.escritura();
        const auto usuario = fb::selectOne(tr, QStringLiteral(
            "select ID_USUARIO from USUARIOS where ID_SISTEMA = :sistema and ID_USUARIO = :usuario"),
            {{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), idUsuario}});
        // No such user: the body returns before writing anything, so emitido stays empty.
        if (usuario.isEmpty())
            return;
        unsigned char bytes[kBytesBoleto];
        randombytes_buf(bytes, sizeof bytes);
        const QString boleto = QString::fromLatin1(
            QByteArray(reinterpret_cast<const char *>(bytes), sizeof bytes).toHex());
        // The raw bytes are wiped once their hex text exists.
        sodium_memzero(bytes, sizeof bytes);
        // Expired rows are purged in the same transaction as the insert and committed with it.
        fb::exec(tr, QStringLiteral("delete from BOLETOS where VENCE < current_timestamp"));
        // The expiry uses the database's clock, kVigenciaBoletoSegundos (60) seconds ahead, so the
        // program's clock plays no part.
        fb::exec(tr, QStringLiteral(
            "insert into BOLETOS (HASH_BOLETO, ID_SISTEMA, ID_USUARIO, VENCE) "
            "values (:hash, :sistema, :usuario, dateadd(:segundos second to current_timestamp))"),
            {{QStringLiteral("hash"), hashDe(boleto)}, {QStringLiteral("sistema"), sistema},
             {QStringLiteral("usuario"), idUsuario}, {QStringLiteral("segundos"), kVigenciaBoletoSegundos}});
        tr.commit();
        // Set only after the commit succeeds, so a failed body leaves the answer empty.
        emitido = boleto;
    });
    // A failed session answers empty even if emitido was set.
    return hecho ? emitido : QString();
}

QString canjeaBoleto(int sistema, int idUsuario, const QString &boleto)
{
    if (sodium_init() < 0 || !esBoletoBienFormado(boleto))
        return {};
    QString registro;
    const bool hecho = Enlace::delProceso().usa([&](Enlace::Sesion &s) {
        registro.clear();
        fb::Transaction &tr = s.escritura();
        // One statement finds and spends the ticket: of two programs
        // presenting it at once, the second waits for the first and then
        // finds no row.
        fb::Query q(tr, QStringLiteral(
            "delete from BOLETOS where HASH_BOLETO = :hash "
            "returning ID_SISTEMA, ID_USUARIO, "
            "case when VENCE >= current_timestamp then 1 else 0 end as VIGENTE"));
        q.setParam(QStringLiteral("hash"), hashDe(boleto));
        q.execute();
        // A delete with returning yields at most the one row, which carries the matched values;
        // the ticket is valid only if system, user and expiry all match.
        const bool hallado = q.rowsAffected() == 1;
        const bool valido = hallado && q.integer(QStringLiteral("ID_SISTEMA")) == sistema
                            && q.integer(QStringLiteral("ID_USUARIO")) == idUsuario
                            && q.integer(QStringLiteral("VIGENTE")) == 1;
        q.close();
        // Committed before validity is checked, so a ticket shown for the wrong user, or an
        // expired one, is still spent.
        tr.commit();
        if (!valido)
            return;
        // The user's data is read only after the ticket is spent and confirmed valid.
        const auto fila = fb::selectOne(s.lectura(), QStringLiteral(
            "select ID_USUARIO, DESCRIPCION, ID_PERFIL, USUARIO from USUARIOS "
            "where ID_SISTEMA = :sistema and ID_USUARIO = :usuario"),
            {{QStringLiteral("sistema"), sistema}, {QStringLiteral("usuario"), idUsuario}});
        if (fila.isEmpty())
            return;
        // For example, id 7, name "Ana", profile 2 and sign-in "ana" give "1:73:Ana1:23:ana".
        registro = campo(QString::number(fila.at(0).toInt())) + campo(fila.at(1).toString())
                   + campo(QString::number(fila.at(2).toInt())) + campo(fila.at(3).toString());
    });
    return hecho ? registro : QString();
}

} // namespace ondoseg
