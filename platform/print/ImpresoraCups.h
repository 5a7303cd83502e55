// Raw jobs through the local CUPS scheduler: the printer name is the queue
// name; an empty name means CUPS' default destination.
#pragma once

#include "platform/print/Impresora.h"

namespace plat {

class ImpresoraCups : public Impresora {
public:
    bool enviaImpresora(const QString &impresora, const QByteArray &datos,
                        const QString &documento) override;
    QString impresoraPredeterminada() override;

    // CUPS accepts as queue names 1 to 127 bytes of printable characters
    // other than space, "/", "\", "?", "'", '"' and "#". Anything else is
    // refused before it reaches the scheduler.
    static bool nombreValido(const QString &impresora);
};

} // namespace plat
