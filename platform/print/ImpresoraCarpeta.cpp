/*
 * Spool-folder backend: each job becomes a new .prn file in the folder. The file is named by the
 * clock time to the millisecond, a process-wide sequence number and the sanitized printer and
 * document names. Within this process, names therefore sort in sending order. The folder is
 * created when first needed, an existing file is never overwritten, and a job that fails part-way
 * has its file removed.
 */
#include "platform/print/ImpresoraCarpeta.h"

#include "platform/ArchivoPrivado.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>

#include <atomic>

namespace plat {

namespace {

// Orders the jobs of this process that fall within the same millisecond.
std::atomic<quint64> siguienteTrabajo{1};

} // namespace

ImpresoraCarpeta::ImpresoraCarpeta(QString carpeta, QString predeterminada)
    : carpeta_(std::move(carpeta)), predeterminada_(std::move(predeterminada))
{
}

QString ImpresoraCarpeta::nombreSeguro(const QString &nombre)
{
    // The name is cut to 64 characters, and every character outside a-z, A-Z, 0-9, '-' and '_'
    // becomes '_'. "Cocina 1/A" gives "Cocina_1_A", and an empty document name leaves an empty
    // part.
    QString resultado = nombre.left(64);
    for (QChar &c : resultado) {
        const char16_t u = c.unicode();
        const bool valido = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')
                            || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!valido)
            c = u'_';
    }
    return resultado;
}

bool ImpresoraCarpeta::enviaImpresora(const QString &impresora, const QByteArray &datos,
                                      const QString &documento)
{
    // An empty printer name fails, as the Impresora interface requires, and an empty folder fails
    // too.
    if (impresora.isEmpty() || carpeta_.isEmpty())
        return false;
    QDir dir(carpeta_);
    if (!dir.exists() && !dir.mkpath(QStringLiteral(".")))
        return false;

    const QString momento = Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    const QString impresoraSegura = nombreSeguro(impresora);
    const QString documentoSeguro = nombreSeguro(documento);

    // A file that already exists (another process, same millisecond) is
    // never overwritten: the next number is taken instead.
    for (int intento = 0; intento < 100; ++intento) {
        const quint64 numero = siguienteTrabajo.fetch_add(1);
        // The number is zero-padded to 9 digits (42 gives "000000042") so that jobs from the same
        // millisecond sort by number.
        const QString nombre = QStringLiteral("%1-%2_%3_%4.prn")
                                   .arg(momento)
                                   .arg(numero, 9, 10, QLatin1Char('0'))
                                   .arg(impresoraSegura, documentoSeguro);
        QFile archivo(dir.filePath(nombre));
        // NewOnly makes the open fail when the name already exists. Only then is another number
        // tried, up to 100 times; any other open failure ends the job.
        if (!abrePrivado(archivo, QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (archivo.exists())
                continue;
            return false;
        }
        const bool completo = archivo.write(datos) == datos.size() && archivo.flush();
        archivo.close();
        // A short write, failed flush or error on close removes the file, so a partial job is not
        // left for the reader of the folder.
        if (!completo || archivo.error() != QFileDevice::NoError) {
            archivo.remove();
            return false;
        }
        return true;
    }
    return false;
}

} // namespace plat
