/*
 * Holds the process-wide printing state behind one mutex: the active backend, the failure-log hook
 * and the pause hook. A job goes from enviaImpresora or imprimeDirecto to the backend chosen on
 * first use. A failure becomes a one-line log text for the hook or, when no hook is set, a Qt
 * warning. Hooks are copied under the mutex and called after it is released, so a hook may call
 * these setters without deadlocking on the non-recursive mutex.
 */
#include "platform/print/Impresora.h"

#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/ImpresoraCups.h"

#include <QDebug>

#include <chrono>
#include <mutex>
#include <thread>

namespace plat {

namespace {

std::mutex candado;
std::shared_ptr<Impresora> activa;
std::function<void(const QString &)> bitacoraImpresion;
std::function<void(int)> pausaInstalada;

// Printer and document names go into a one-line log entry: control
// characters (a line break would start a forged entry) become spaces.
QString textoDeUnaLinea(const QString &texto)
{
    // The text is capped at 255 characters, and "Caja\n1" becomes "Caja 1".
    QString resultado = texto.left(255);
    for (QChar &c : resultado) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    }
    return resultado;
}

void reportaFalla(const QString &impresora, const QString &documento)
{
    std::function<void(const QString &)> hook;
    {
        std::lock_guard<std::mutex> guard(candado);
        hook = bitacoraImpresion;
    }
    // An empty printer name is written as "(sin impresora)". This also covers imprimeDirecto when
    // there is no default printer.
    const QString texto = QStringLiteral("impresion fallida %1 %2 - error")
                              .arg(impresora.isEmpty() ? QStringLiteral("(sin impresora)")
                                                       : textoDeUnaLinea(impresora),
                                   textoDeUnaLinea(documento));
    if (!hook) {
        qWarning().noquote() << texto;
        return;
    }
    // Printing failures stay silent for the caller: a log that cannot be
    // written must not break off the operation that was printing.
    try {
        hook(texto);
    } catch (const std::exception &e) {
        qWarning().noquote() << texto << "(bitacora:" << e.what() << ")";
    }
}

} // namespace

void setBackend(std::unique_ptr<Impresora> nuevo)
{
    std::lock_guard<std::mutex> guard(candado);
    // The backend is held as a shared_ptr, so a job already running on the old backend keeps it
    // alive when another thread replaces it. nullptr clears it, and the next backend() call
    // chooses again from the environment.
    activa = std::shared_ptr<Impresora>(std::move(nuevo));
}

std::shared_ptr<Impresora> backend()
{
    std::lock_guard<std::mutex> guard(candado);
    // The environment is read only while no backend is set. Later changes to the variables have no
    // effect until setBackend(nullptr).
    if (!activa) {
        const QString carpeta = qEnvironmentVariable("VENDARO_SPOOL_DIR");
        if (!carpeta.isEmpty())
            activa = std::make_shared<ImpresoraCarpeta>(
                carpeta, qEnvironmentVariable("VENDARO_SPOOL_DEFAULT"));
        else
            activa = std::make_shared<ImpresoraCups>();
    }
    return activa;
}

void setBitacoraImpresion(std::function<void(const QString &)> bitacora)
{
    std::lock_guard<std::mutex> guard(candado);
    bitacoraImpresion = std::move(bitacora);
}

bool enviaImpresora(const QString &impresora, const QByteArray &datos, qsizetype longitud,
                    const QString &documento)
{
    bool ok = false;
    if (longitud >= 0 && longitud <= datos.size()) {
        // With 10 bytes of data, longitud 4 sends the first 4 and longitud 10 sends the data as
        // is. A longitud of -1 or 11 sends nothing and is reported as a failure.
        const QByteArray envio = longitud == datos.size() ? datos : datos.left(longitud);
        ok = backend()->enviaImpresora(impresora, envio, documento);
    }
    if (!ok)
        reportaFalla(impresora, documento);
    return ok;
}

void imprimeDirecto(const QByteArray &datos, const QString &documento, const QString &impresora)
{
    const QString nombre = impresora.isEmpty() ? backend()->impresoraPredeterminada() : impresora;
    enviaImpresora(nombre, datos, datos.size(), documento);
}

void pausaImpresion(int ms)
{
    std::function<void(int)> pausa;
    {
        std::lock_guard<std::mutex> guard(candado);
        pausa = pausaInstalada;
    }
    // An installed pause gets every value, zero or negative included. Without one, only a positive
    // value sleeps.
    if (pausa)
        pausa(ms);
    else if (ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void setPausaImpresion(std::function<void(int ms)> pausa)
{
    std::lock_guard<std::mutex> guard(candado);
    pausaInstalada = std::move(pausa);
}

} // namespace plat
