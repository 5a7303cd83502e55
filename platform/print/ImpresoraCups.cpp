/*
 * Sends raw print jobs to the local CUPS scheduler. The queue name is checked first, then a job is
 * created and one raw document is streamed into it in pieces of at most 64 KiB before the document
 * is finished. Once the job exists, any failure cancels it, so a partial job never prints. The
 * default queue name comes straight from CUPS.
 */
#include "platform/print/ImpresoraCups.h"

#include <cups/cups.h>

namespace plat {

bool ImpresoraCups::nombreValido(const QString &impresora)
{
    const QByteArray nombre = impresora.toUtf8();
    // The limit is on UTF-8 bytes, not characters: 64 two-byte letters make 128 bytes and are
    // refused.
    if (nombre.isEmpty() || nombre.size() > 127)
        return false;
    for (const char c : nombre) {
        // The cast keeps the bytes of multibyte UTF-8 letters (0x80 and up) from reading as
        // negative chars and failing the <= 0x20 test.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || c == '/' || c == '\\' || c == '?' || c == '\'' || c == '"'
            || c == '#')
            return false;
    }
    return true;
}

bool ImpresoraCups::enviaImpresora(const QString &impresora, const QByteArray &datos,
                                   const QString &documento)
{
    if (!nombreValido(impresora))
        return false;
    const QByteArray nombre = impresora.toUtf8();
    const QByteArray titulo = documento.toUtf8();

    const int trabajo = cupsCreateJob(CUPS_HTTP_DEFAULT, nombre.constData(), titulo.constData(), 0,
                                      nullptr);
    if (trabajo <= 0)
        return false;

    // Raw format makes CUPS pass the bytes to the printer unfiltered, so printer commands arrive
    // as they were built.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, titulo.constData(),
                          CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        // The job exists already, so it is cancelled rather than left empty in the queue.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
        return false;
    }

    bool escrito = true;
    qsizetype enviados = 0;
    while (escrito && enviados < datos.size()) {
        const qsizetype parte = std::min<qsizetype>(datos.size() - enviados, 64 * 1024);
        escrito = cupsWriteRequestData(CUPS_HTTP_DEFAULT, datos.constData() + enviados,
                                       size_t(parte))
                  == HTTP_STATUS_CONTINUE;
        enviados += parte;
    }

    // The document is always finished so that the connection is left clean.
    const ipp_status_t estado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nombre.constData());
    if (!escrito || estado > IPP_STATUS_OK_CONFLICTING) {
        // A cut-off job could leave a printer command half sent, which would
        // swallow the first bytes of the next job: drop it entirely.
        cupsCancelJob2(CUPS_HTTP_DEFAULT, nombre.constData(), trabajo, 0);
        return false;
    }
    return true;
}

QString ImpresoraCups::impresoraPredeterminada()
{
    const char *nombre = cupsGetDefault();
    // With no default destination the name comes back empty.
    return nombre ? QString::fromUtf8(nombre) : QString();
}

} // namespace plat
