#include "backoffice/data/Cifras.h"

namespace vendaroad {

namespace {

// "1234567.5" as "1,234,567.5" (a leading '-' kept).
QString agrupaMiles(const QString &texto)
{
    const bool negativo = texto.startsWith(u'-');
    const QString sinSigno = negativo ? texto.mid(1) : texto;
    const qsizetype punto = sinSigno.indexOf(u'.');
    const QString enteros = punto < 0 ? sinSigno : sinSigno.left(punto);
    QString r;
    for (qsizetype i = 0; i < enteros.size(); ++i) {
        if (i > 0 && (enteros.size() - i) % 3 == 0)
            r += u',';
        r += enteros.at(i);
    }
    return (negativo ? QStringLiteral("-") : QString()) + r + (punto < 0 ? QString() : sinSigno.mid(punto));
}

// A whole magnitude and its fraction of `digitos` digits, trailing zeros
// dropped down to `minimo`.
QString decimal(quint64 magnitud, quint64 escala, int digitos, int minimo, bool negativo)
{
    QString fraccion = QStringLiteral("%1").arg(magnitud % escala, digitos, 10, QLatin1Char('0'));
    while (fraccion.size() > minimo && fraccion.endsWith(u'0'))
        fraccion.chop(1);
    QString t = QString::number(magnitud / escala);
    if (!fraccion.isEmpty())
        t += u'.' + fraccion;
    return (negativo && magnitud != 0 ? QStringLiteral("-") : QString()) + t;
}

quint64 magnitud(qint64 v)
{
    return v < 0 ? quint64(0) - quint64(v) : quint64(v);
}

} // namespace

QString cifraImporte(plat::Moneda m)
{
    const qint64 v = m.diezmilesimos();
    return agrupaMiles(decimal(magnitud(v), quint64(plat::Moneda::kEscala), plat::Moneda::kDecimales, 2, v < 0));
}

QString cifraCantidad(plat::Cantidad c)
{
    // Every decimal it holds, none when it is whole: whole thousandths read
    // as the rolls print them.
    const qint64 v = c.escalado();
    return agrupaMiles(decimal(magnitud(v), quint64(plat::Cantidad::kEscala), 8, 0, v < 0));
}

QString cifraPorcentaje(plat::Cantidad c)
{
    const qint64 v = c.escalado();
    return agrupaMiles(decimal(magnitud(v), quint64(plat::Cantidad::kEscala), 8, 2, v < 0));
}

} // namespace vendaroad
