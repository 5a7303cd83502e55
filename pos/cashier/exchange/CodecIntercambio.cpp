/*
 * Builds the command texts and the bytes sent to the head office, decides when the bytes received
 * so far form one whole reply, and checks the fields of a downloaded item. `arma` reads the code
 * from the first six bytes through `codigo`, and only IDSDAT and a numbered ACT_OK keep the data
 * that follows. `leeArticulo` reads that data with `lineas`, checks the names first and then each
 * value through the fixed-format patterns and `leeEntero`. `textoPlano` turns scaled integers back
 * into decimal text through `plano`.
 */
#include "pos/cashier/exchange/CodecIntercambio.h"

#include "platform/db/Firebird.h"

#include <QList>
#include <QMap>
#include <QRegularExpression>

#include <limits>

namespace vendaro {

namespace {

// The reply code takes the first six bytes; `arma` splits the buffer here, so "IDSDAT..." gives
// code "IDSDAT" and data from the seventh byte.
constexpr int kLargoCodigo = 6;

// The ten names of an item, in the order they are stored.
const char *const kCampos[] = {"id_prod", "descripcion", "id_grupo", "id_tipo", "precio_1",
                               "precio_2", "precio_3",   "costo",    "codigo_barras", "existencia"};

// Plain decimals as the head office writes them: digits, an optional point
// and up to eight decimals, nine whole digits at most (a price of a billion
// or a stock beyond that is not a value, it is an attack or a fault).
const QRegularExpression &decimalNoNegativo()
{
    // Example: "12.5" and "0" pass, while "-1", "1,000", "1e3" and "12." fail, so the money parser
    // never sees a sign, a separator or an exponent.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,8})?$"));
    return re;
}
const QRegularExpression &decimalConSigno()
{
    // Same as above with an optional leading minus, because a stock may be negative.
    static const QRegularExpression re(QStringLiteral("^-?[0-9]{1,9}(\\.[0-9]{1,8})?$"));
    return re;
}
const QRegularExpression &entero()
{
    // Up to ten digits, so that a value just past INT32_MAX such as "2147483648" still matches
    // here and is refused by the range check in `leeEntero`.
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,10}$"));
    return re;
}

// The "name=value" lines of a reply's data, split on any line break; empty
// lines are skipped. A line without '=' gives an empty name.
QList<QPair<QByteArray, QByteArray>> lineas(const QByteArray &datos)
{
    QList<QPair<QByteArray, QByteArray>> out;
    QByteArray normal = datos;
    // CR becomes LF, so a CR LF pair gives an extra empty line, which the check below skips.
    normal.replace('\r', '\n');
    for (const QByteArray &l : normal.split('\n')) {
        if (l.trimmed().isEmpty())
            continue;
        // The split is at the first '=', so a value may itself contain '='; only the name is
        // trimmed here, and callers trim the value.
        const qsizetype igual = l.indexOf('=');
        if (igual < 0)
            out.append({QByteArray(), l});
        else
            out.append({l.left(igual).trimmed(), l.mid(igual + 1)});
    }
    return out;
}

bool terminaEnSalto(const QByteArray &b)
{
    // Either break counts, so data ended by "\r\n", "\n" or "\r" is taken as whole.
    return !b.isEmpty() && (b.endsWith('\n') || b.endsWith('\r'));
}

// An id of the head office: 0..INT32_MAX, or from 1 when `positivo`.
std::optional<int> leeEntero(const QByteArray &valor, bool positivo)
{
    const QString t = QString::fromLatin1(valor.trimmed());
    if (!entero().match(t).hasMatch())
        return std::nullopt;
    // Ten digits always fit in qint64. Example: "4294967295" parses, exceeds the qint32 maximum
    // and gives empty; "0" gives empty only when `positivo`.
    const qint64 n = t.toLongLong();
    if (n > std::numeric_limits<qint32>::max() || (positivo && n < 1))
        return std::nullopt;
    return int(n);
}

bool sinControles(const QString &t)
{
    // Any Cc character, such as a tab or a line break inside the text, rejects it.
    for (QChar c : t)
        if (c.category() == QChar::Other_Control)
            return false;
    return true;
}

// Trailing zeros of the decimal part go, and the point with them.
QString plano(qint64 escalado, qint64 escala, int decimales)
{
    const bool negativo = escalado < 0;
    // The magnitude is taken as -(x+1)+1 so that the most negative qint64 does not overflow when
    // negated.
    const quint64 v = negativo ? quint64(-(escalado + 1)) + 1 : quint64(escalado);
    QString t = QString::number(v / quint64(escala));
    // The remainder is zero-padded to `decimales` digits. Example with escala 10000 and 4
    // decimals: escalado -15005 gives v 15005, t "1", dec "0005", and the result "-1.0005";
    // escalado 20000 gives "2000" trimmed to nothing, so the result is "2".
    QString dec = QStringLiteral("%1").arg(v % quint64(escala), decimales, 10, QLatin1Char('0'));
    while (dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    if (!dec.isEmpty())
        t += QLatin1Char('.') + dec;
    return negativo ? QLatin1Char('-') + t : t;
}

} // namespace

QString CodecIntercambio::idsIni(int sucursal)
{
    // Example: branch 3 gives "IDSINI3".
    return QStringLiteral("IDSINI") + QString::number(sucursal);
}

QString CodecIntercambio::idsSig()
{
    return QStringLiteral("IDSSIG");
}

QString CodecIntercambio::actInv(const LineaMovimiento &linea)
{
    return QStringLiteral("ACTINV") + cargaMovimiento(linea);
}

QString CodecIntercambio::actFin()
{
    return QStringLiteral("ACTFIN");
}

QString CodecIntercambio::cargaMovimiento(const LineaMovimiento &l)
{
    const QString crlf = QStringLiteral("\r\n");
    // A return line refers to its folio and "Devolución", and a sale line refers to its folio and
    // price, so a return never carries a price.
    const QString referencia = l.devolucion
                                   ? QStringLiteral("Folio=%1, Devolución").arg(l.folio)
                                   : QStringLiteral("Folio=%1, Precio=%2").arg(l.folio).arg(textoPlano(l.precio));
    // tipo_movto is "1" for a return and "2" for a sale; every line ends in CR LF, including the
    // last.
    return QStringLiteral("movto=") + QString::number(l.movto) + crlf + QStringLiteral("id_sucursal=") +
           QString::number(l.sucursal) + crlf + QStringLiteral("id_articulo=") + QString::number(l.idArticulo) +
           crlf + QStringLiteral("cantidad=") + textoPlano(l.cantidad) + crlf + QStringLiteral("tipo_movto=") +
           (l.devolucion ? QStringLiteral("1") : QStringLiteral("2")) + crlf + QStringLiteral("referencia=") +
           referencia + crlf;
}

QByteArray CodecIntercambio::mensaje(quint8 k, const QString &comando)
{
    QByteArray out;
    // The K byte comes first, then the command with no terminator; the receiver knows where a
    // message ends only from the packet itself.
    out.append(char(k));
    out.append(fb::toWin1252(comando));
    return out;
}

CodigoRespuesta CodecIntercambio::codigo(const QByteArray &seis)
{
    // The known codes are compared exactly, while the end-of-cycle code only needs "INVF"
    // somewhere within the six bytes.
    if (seis == "ESPERA")
        return CodigoRespuesta::Espera;
    if (seis == "IDSDAT")
        return CodigoRespuesta::IdsDat;
    if (seis == "IDSFIN")
        return CodigoRespuesta::IdsFin;
    if (seis == "ACT_OK")
        return CodigoRespuesta::ActOk;
    if (seis == "ACT_ER")
        return CodigoRespuesta::ActEr;
    if (seis.contains("INVF"))
        return CodigoRespuesta::InvFin;
    return CodigoRespuesta::Desconocido;
}

CodecIntercambio::Armado CodecIntercambio::arma(const QByteArray &buffer, bool conNumero, bool final,
                                                Respuesta &respuesta)
{
    // The size cap is checked before anything else, so an oversized buffer ends the exchange even
    // if a reply inside it is whole.
    if (buffer.size() > kMaxRespuesta)
        return Armado::Excedida;
    // Fewer than six bytes wait for more, unless the pause is over; then they become a Desconocido
    // reply, which the caller treats as unexpected.
    if (buffer.size() < kLargoCodigo) {
        if (!final)
            return Armado::Incompleta;
        respuesta = {CodigoRespuesta::Desconocido, buffer};
        return Armado::Completa;
    }
    const CodigoRespuesta c = codigo(buffer.left(kLargoCodigo));
    const QByteArray resto = buffer.mid(kLargoCodigo);
    bool completa = true;
    // Only presence matters here: a repeated name still counts as present, and `leeArticulo`
    // rejects it later. A missing trailing break keeps waiting until `final`.
    if (c == CodigoRespuesta::IdsDat && !final) {
        QMap<QByteArray, int> vistos;
        for (const auto &[nombre, valor] : lineas(resto))
            ++vistos[nombre];
        bool todos = true;
        for (const char *campo : kCampos)
            todos = todos && vistos.contains(campo);
        completa = todos && terminaEnSalto(resto);
    } else if (c == CodigoRespuesta::ActOk && conNumero && !final) {
        const QByteArray t = resto.trimmed();
        bool soloDigitos = true;
        for (char ch : t)
            soloDigitos = soloDigitos && ch >= '0' && ch <= '9';
        // A character that cannot belong to a number settles it at once.
        completa = !soloDigitos || (!t.isEmpty() && terminaEnSalto(resto));
    }
    if (!completa)
        return Armado::Incompleta;
    // Codes without data, including ACT_OK when no number is expected, drop whatever followed the
    // code.
    const bool conDatos = c == CodigoRespuesta::IdsDat || (c == CodigoRespuesta::ActOk && conNumero);
    respuesta = {c, conDatos ? resto : QByteArray()};
    return Armado::Completa;
}

std::optional<ArticuloOficina> CodecIntercambio::leeArticulo(const QByteArray &datos, QString *motivo)
{
    // Every refusal passes through here, so `motivo` is written only on failure and only when a
    // pointer was given.
    auto falla = [&](const QString &texto) -> std::optional<ArticuloOficina> {
        if (motivo)
            *motivo = texto;
        return std::nullopt;
    };
    QMap<QByteArray, QByteArray> valores;
    for (const auto &[nombre, valor] : lineas(datos)) {
        // One line without '=' rejects the whole item, even when every field is present.
        if (nombre.isEmpty())
            return falla(QStringLiteral("línea sin nombre=valor"));
        bool conocido = false;
        for (const char *campo : kCampos)
            conocido = conocido || nombre == campo;
        // Unknown names are skipped without a duplicate check; only the ten known names must
        // appear exactly once.
        if (!conocido)
            continue;
        if (valores.contains(nombre))
            return falla(QStringLiteral("campo repetido ") + QString::fromLatin1(nombre));
        valores.insert(nombre, valor);
    }
    for (const char *campo : kCampos)
        if (!valores.contains(campo))
            return falla(QStringLiteral("falta el campo ") + QString::fromLatin1(campo));

    ArticuloOficina a;
    // The product id must be 1 or more, while group and type may be 0.
    const auto id = leeEntero(valores.value("id_prod"), true);
    if (!id)
        return falla(QStringLiteral("id_prod no válido"));
    a.idProducto = *id;
    const auto grupo = leeEntero(valores.value("id_grupo"), false);
    const auto tipo = leeEntero(valores.value("id_tipo"), false);
    if (!grupo || !tipo)
        return falla(QStringLiteral("id_grupo o id_tipo no válido"));
    a.idGrupo = *grupo;
    a.idTipo = *tipo;

    plat::Moneda *importes[] = {&a.precio1, &a.precio2, &a.precio3, &a.costo};
    const char *nombres[] = {"precio_1", "precio_2", "precio_3", "costo"};
    for (int i = 0; i < 4; ++i) {
        const QString t = QString::fromLatin1(valores.value(nombres[i]).trimmed());
        // The pattern is checked before `Moneda::desdeTexto`, and a value that passes the pattern
        // can still be refused by the parser's own empty result.
        const auto m = decimalNoNegativo().match(t).hasMatch() ? plat::Moneda::desdeTexto(t) : std::nullopt;
        if (!m)
            return falla(QString::fromLatin1(nombres[i]) + QStringLiteral(" no válido"));
        *importes[i] = *m;
    }
    const QString existencia = QString::fromLatin1(valores.value("existencia").trimmed());
    const auto ex =
        decimalConSigno().match(existencia).hasMatch() ? plat::Cantidad::desdeTexto(existencia) : std::nullopt;
    if (!ex)
        return falla(QStringLiteral("existencia no válida"));
    a.existencia = *ex;

    // The description is decoded from WIN1252 before trimming, and its 1 to 100 length counts
    // decoded characters.
    a.descripcion = fb::fromWin1252(valores.value("descripcion")).trimmed();
    if (a.descripcion.isEmpty() || a.descripcion.size() > kMaxDescripcion || !sinControles(a.descripcion))
        return falla(QStringLiteral("descripcion no válida"));
    // The bar code may be empty; only its length and control characters are checked.
    a.codigoBarras = fb::fromWin1252(valores.value("codigo_barras")).trimmed();
    if (a.codigoBarras.size() > kMaxCodigoBarras || !sinControles(a.codigoBarras))
        return falla(QStringLiteral("codigo_barras no válido"));
    return a;
}

std::optional<int> CodecIntercambio::leeNumeroMovimiento(const QByteArray &datos)
{
    return leeEntero(datos.trimmed(), true);
}

QString CodecIntercambio::textoPlano(plat::Cantidad c)
{
    // Quantities are written with up to eight decimal places, whatever `Cantidad::kEscala` is.
    return plano(c.escalado(), plat::Cantidad::kEscala, 8);
}

QString CodecIntercambio::textoPlano(plat::Moneda m)
{
    return plano(m.diezmilesimos(), plat::Moneda::kEscala, plat::Moneda::kDecimales);
}

} // namespace vendaro
