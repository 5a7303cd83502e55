// Raw output to receipt printers. Every ticket, kitchen order, cut, voucher
// and control string goes through one printer backend, chosen once per
// process: CUPS raw jobs (the normal case) or a spool folder (tests, demo).
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

namespace plat {

// A printer backend. One call is one raw document.
class Impresora {
public:
    virtual ~Impresora() = default;

    // Sends the bytes unchanged as one raw document with that name to the
    // named printer; true only when every byte was accepted. An empty or
    // unknown printer name prints nothing and gives false.
    virtual bool enviaImpresora(const QString &impresora, const QByteArray &datos,
                                const QString &documento) = 0;

    // The name an empty printer name stands for; empty when there is none.
    virtual QString impresoraPredeterminada() = 0;
};

// Installs the process-wide backend; nullptr returns to the choice from the
// environment (spool folder when VENDARO_SPOOL_DIR is set, CUPS otherwise).
void setBackend(std::unique_ptr<Impresora> backend);

// The active backend, chosen from the environment on first use.
std::shared_ptr<Impresora> backend();

// Where failed jobs are reported (the program sets its activity log). The
// text names the printer and the document only, never the data.
void setBitacoraImpresion(std::function<void(const QString &)> bitacora);

// Sends the first `longitud` bytes of `datos` to the printer as one raw
// document; true when every byte was accepted. A length outside the data
// sends nothing. A failure is reported to the hook above.
bool enviaImpresora(const QString &impresora, const QByteArray &datos, qsizetype longitud,
                    const QString &documento = {});

// Sends the data to the printer (empty name: the active backend's default
// printer) as one raw document. Failures are not reported to the caller:
// the job is simply not printed (and the failure goes to the hook).
void imprimeDirecto(const QByteArray &datos, const QString &documento, const QString &impresora);

// The fixed pauses a print gives the printer between its jobs (after a
// kitchen order's cut and reset, before a ticket's or a cut's paper cut):
// the calling thread waits `ms` milliseconds. The program waits for real;
// tests and benchmarks install their own pause here (nullptr goes back to
// waiting), which counts the pauses without sleeping.
void pausaImpresion(int ms);
void setPausaImpresion(std::function<void(int ms)> pausa);

} // namespace plat
