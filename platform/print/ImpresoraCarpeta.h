// A spool folder in place of printers: each job becomes one file named by
// time, a running number, printer and document, so that the files sort in
// job order. A job file is readable by its owner only (mode 0600): tickets
// carry customers' names and amounts. Used by the tests and the demo.
#pragma once

#include "platform/print/Impresora.h"

namespace plat {

class ImpresoraCarpeta : public Impresora {
public:
    // `predeterminada` is the printer an empty name stands for (none when empty).
    explicit ImpresoraCarpeta(QString carpeta, QString predeterminada = {});

    bool enviaImpresora(const QString &impresora, const QByteArray &datos,
                        const QString &documento) override;
    QString impresoraPredeterminada() override { return predeterminada_; }

    QString carpeta() const { return carpeta_; }

    // A name reduced to ASCII letters, digits, '-' and '_' (anything else
    // becomes '_'), at most 64 characters: never a path separator or "..".
    static QString nombreSeguro(const QString &nombre);

private:
    QString carpeta_;
    QString predeterminada_;
};

} // namespace plat
