/*
 * Builds and appends the terminal's activity log. fechaHora formats the moment, and unaLinea and
 * terminalEnArchivo clean the fields and the file name. linea joins the six comma-separated fields
 * with CR LF as UTF-8, and escribeBitacora appends that line to the file in one write. A failure
 * to open, write or close the file throws BitacoraError.
 */
#include "pos/shell/bitacora/Bitacora.h"

#include "platform/ArchivoPrivado.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>

namespace vendaro {

namespace bitacora {

namespace {

const char *const meses[12] = {"ene", "feb", "mar", "abr", "may", "jun",
                               "jul", "ago", "sep", "oct", "nov", "dic"};

QString dosDigitos(int valor)
{
    return QStringLiteral("%1").arg(valor, 2, 10, QLatin1Char('0'));
}

QString unaLinea(const QString &campo)
{
    QString resultado = campo;
    for (QChar &c : resultado) {
        // Control characters, DEL and the Unicode line and paragraph separators become spaces, so
        // no field can split the record across lines.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return resultado;
}

} // namespace

QString fechaHora(const QDateTime &momento)
{
    const QDate fecha = momento.date();
    const QTime hora = momento.time();
    // The hour on the 12-hour clock: 0 gives 12 (am), 12 gives 12 (pm) and 13 gives 1 (pm), while
    // the am/pm suffix still tests the 24-hour value.
    const int hora12 = hora.hour() % 12 == 0 ? 12 : hora.hour() % 12;
    // For example, 14:07:09 gives "02:07:09 pm". The year is padded to four digits, so 987 becomes
    // "0987".
    return dosDigitos(fecha.day()) + u'/' + QLatin1String(meses[fecha.month() - 1]) + u'/'
           + QStringLiteral("%1").arg(fecha.year(), 4, 10, QLatin1Char('0')) + u' '
           + dosDigitos(hora12) + u':' + dosDigitos(hora.minute()) + u':'
           + dosDigitos(hora.second()) + u' '
           + (hora.hour() < 12 ? QLatin1String("am") : QLatin1String("pm"));
}

QString terminalEnArchivo(const QString &nombreTerminal)
{
    QString terminal = nombreTerminal;
    for (QChar &c : terminal) {
        // For example, "caja/1" becomes "caja_1", so the name cannot point into another folder.
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u'_';
    }
    return terminal;
}

QString nombreArchivo(const QString &nombreTerminal)
{
    return QStringLiteral("monitorVd_") + terminalEnArchivo(nombreTerminal) + QStringLiteral(".LOG");
}

QByteArray linea(const BitacoraContexto &ctx, const QString &texto, const QDateTime &momento)
{
    const QString renglon = QString::number(ctx.idSucursal) + u',' + unaLinea(ctx.nombreTerminal)
                            + u',' + fechaHora(momento) + u',' + QString::number(ctx.idUsuario)
                            + u',' + unaLinea(ctx.nombreUsuario) + u',' + unaLinea(texto)
                            + QStringLiteral("\r\n");
    return renglon.toUtf8();
}

void escribeBitacora(const BitacoraContexto &ctx, const QString &texto, const QString &carpeta)
{
    const QString nombre = nombreArchivo(ctx.nombreTerminal);
    // With an empty folder the bare name is used, so the file is created relative to the process's
    // current directory.
    const QString ruta = carpeta.isEmpty() ? nombre : QDir(carpeta).filePath(nombre);
    const QByteArray datos = linea(ctx, texto, plat::Clock::now());

    // Unbuffered append: the whole line goes out in one write, so two
    // programs with the same terminal name interleave whole lines only.
    QFile archivo(ruta);
    if (!plat::abrePrivado(archivo, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        throw BitacoraError(QStringLiteral("No se pudo abrir la bitácora %1: %2")
                                .arg(ruta, archivo.errorString()));
    const qint64 escritos = archivo.write(datos);
    // A short write counts as failure. The error text is taken before close, which could otherwise
    // replace it.
    if (escritos != datos.size()) {
        const QString error = archivo.errorString();
        archivo.close();
        throw BitacoraError(QStringLiteral("No se pudo escribir en la bitácora %1: %2").arg(ruta, error));
    }
    archivo.close();
    // Close can still report an error after a write that looked complete, so it is checked
    // separately.
    if (archivo.error() != QFileDevice::NoError)
        throw BitacoraError(QStringLiteral("No se pudo cerrar la bitácora %1: %2")
                                .arg(ruta, archivo.errorString()));
}

} // namespace bitacora

} // namespace vendaro
