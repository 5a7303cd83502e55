/*
 * Works on the scaled integers of plat::Cantidad: each operation widens them to 128 bits and
 * rounds once, and acota turns the result back into a Cantidad or throws plat::ErrorImporte when
 * it exceeds qint64.
 */
#include "backoffice/inventory/data/Cantidades.h"

#include <QRegularExpression>

#include <limits>

namespace vendaroad::cant {

namespace {

using Ancho = __int128;
constexpr qint64 kEscala = Cantidad::kEscala;

Cantidad acota(Ancho v)
{
    if (v > Ancho(std::numeric_limits<qint64>::max()) || v < Ancho(std::numeric_limits<qint64>::min()))
        throw plat::ErrorImporte(QStringLiteral("Cantidad fuera de rango"));
    return Cantidad::desdeEscalado(qint64(v));
}

// n / d (d > 0), half away from zero.
Ancho divide(Ancho n, Ancho d)
{
    // Division truncates toward zero; a remainder of at least half of d moves q one step away from
    // zero, so -7/2 gives -3 with remainder -1, then -4.
    Ancho q = n / d;
    const Ancho r = n % d;
    if (2 * (r < 0 ? -r : r) >= d)
        q += n < 0 ? -1 : 1;
    return q;
}

} // namespace

Cantidad suma(Cantidad a, Cantidad b) { return acota(Ancho(a.escalado()) + b.escalado()); }
Cantidad resta(Cantidad a, Cantidad b) { return acota(Ancho(a.escalado()) - b.escalado()); }
Cantidad por(Cantidad a, Cantidad b) { return acota(divide(Ancho(a.escalado()) * b.escalado(), kEscala)); }

Cantidad entre(Cantidad a, Cantidad b)
{
    if (b.escalado() == 0)
        throw plat::ErrorImporte(QStringLiteral("División entre cero"));
    Ancho n = Ancho(a.escalado()) * kEscala;
    Ancho d = b.escalado();
    // divide needs d > 0, so both signs flip: 1 ÷ -4 is computed as -1 ÷ 4.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return acota(divide(n, d));
}

Cantidad porcentaje(Cantidad a, Cantidad pct)
{
    return acota(divide(Ancho(a.escalado()) * pct.escalado(), Ancho(kEscala) * 100));
}

Cantidad porciones(Cantidad q, Cantidad p)
{
    // q × p exactly in 10^-16, then half to even at 10^-2.
    const Ancho exacto = Ancho(q.escalado()) * p.escalado();
    const Ancho paso = Ancho(kEscala) * kEscala / 100;
    Ancho n = exacto / paso;
    Ancho r = exacto % paso;
    // The quotient is floored so that r lies in [0, paso); an r of exactly half goes to the even
    // n.
    if (r < 0) {
        r += paso;
        n -= 1;
    }
    if (2 * r > paso || (2 * r == paso && n % 2 != 0))
        n += 1;
    return acota(n * (kEscala / 100));
}

bool esCero(Cantidad a)
{
    const qint64 v = a.escalado();
    return (v < 0 ? -v : v) < kEscala / 20000; // 0.00005
}

QString texto(Cantidad a)
{
    // Eight decimals are written, then trailing zeros and a bare point are cut, so 2.50000000
    // becomes 2.5.
    return QString::number(a.aDouble(), 'f', 8).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
}

Cantidad desdeTexto(const QString &t)
{
    return Cantidad::desdeTexto(t).value_or(Cantidad());
}

} // namespace vendaroad::cant
