/*
 * Reads the counter-sales settings from one file in a folder. Each key of the "vendixPDV" group is
 * parsed and range-checked in turn, and the first bad key returns a message naming the key, its
 * value and what was expected. The settings struct is filled only after every check has passed, so
 * the caller gets either complete settings or one message.
 */
#include "pos/cashier/sales/AjustesVentas.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <QSettings>

namespace vendaro {

namespace {

// A whole number in [minimo, maximo] or nothing.
std::optional<qint64> entero(const QString &texto, qint64 minimo, qint64 maximo)
{
    bool ok = false;
    // toLongLong fails on empty, non-numeric or too-large text, so a missing key (read as empty)
    // is rejected like a bad one. For example, " 8080 " trims to 8080 and passes [1, 65535], while
    // "0" fails the lower bound.
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok || n < minimo || n > maximo)
        return std::nullopt;
    return n;
}

QString claveMala(const QString &clave, const QString &valor, const QString &esperado)
{
    return QStringLiteral("El valor \"%1\" de la clave %2 del archivo %3 no es válido (%4)!")
        .arg(valor, clave, QString::fromLatin1(kArchivoAjustesPdv), esperado);
}

} // namespace

QString rutaAjustesPdv(const QString &carpeta)
{
    return QDir(carpeta).filePath(QString::fromLatin1(kArchivoAjustesPdv));
}

std::variant<AjustesPdv, QString> leeAjustesPdv(const QString &ruta)
{
    // QSettings does not treat a missing file as an error, so the file's existence is checked
    // first.
    if (!QFileInfo(ruta).isFile())
        return QStringLiteral("No se encontró el archivo con los parámetros de operación!");
    QSettings ini(ruta, QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return QStringLiteral("No se pudo leer el archivo %1!").arg(QString::fromLatin1(kArchivoAjustesPdv));
    ini.beginGroup(QStringLiteral("vendixPDV"));
    auto texto = [&](const char *clave) { return ini.value(QString::fromLatin1(clave)).toString(); };

    AjustesPdv a;
    const QString suc = texto("sucursal");
    const auto sucursal = entero(suc, 1, 32767);
    if (!sucursal)
        return claveMala(QStringLiteral("sucursal"), suc, QStringLiteral("un número de 1 a 32767"));
    const QString servidor = texto("servidor").trimmed();
    if (servidor.isEmpty())
        return claveMala(QStringLiteral("servidor"), servidor, QStringLiteral("el nombre del servidor"));
    const QString pto = texto("puerto");
    const auto puerto = entero(pto, 1, 65535);
    if (!puerto)
        return claveMala(QStringLiteral("puerto"), pto, QStringLiteral("un número de 1 a 65535"));
    const QString tt = texto("tiempo_timer");
    const auto timer = entero(tt, 1, 86400);
    if (!timer)
        return claveMala(QStringLiteral("tiempo_timer"), tt, QStringLiteral("segundos, de 1 a 86400"));
    const QString te = texto("tiempo_espera");
    const auto espera = entero(te, 1, 3600);
    if (!espera)
        return claveMala(QStringLiteral("tiempo_espera"), te, QStringLiteral("segundos, de 1 a 3600"));
    // The three price captions are optional and never rejected. They are only cut to 20
    // characters, so a missing key gives an empty caption.
    for (int i = 0; i < 3; ++i) {
        const QString clave = QStringLiteral("texto_precio%1").arg(i + 1);
        a.textoPrecio[i] = ini.value(clave).toString().left(20);
    }
    a.sucursal = qint16(*sucursal);
    a.servidor = servidor;
    a.puerto = quint16(*puerto);
    a.usaTimer = texto("utiliza_timer").trimmed() == QStringLiteral("1");
    // Seconds become milliseconds. The 86400 cap keeps the largest result, 86,400,000, within int.
    a.intervaloEnvioMs = int(*timer * 1000);
    a.tiempoRespuestaMs = int(*espera * 1000);
    a.servidorLocal = servidor.toUpper() == QStringLiteral("LOCALHOST") || servidor == QStringLiteral("127.0.0.1");
    return a;
}

} // namespace vendaro
