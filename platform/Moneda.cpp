/*
 * Fixed-point quantities and amounts, each held as a qint64 count of 1/kEscala units. Each
 * operation that can overflow checks the 64-bit range and throws ErrorImporte when the result does
 * not fit; products and divisions are formed in 128 bits first. divideRedondeando rounds half away
 * from zero. Texts are parsed by leeDecimal, which accepts signs, an optional '$', thousands
 * groups and a decimal comma, and database values are converted by desdeValor. Printed amounts are
 * first rounded to whole centavos.
 */
#include "platform/Moneda.h"

#include <cmath>
#include <limits>

namespace plat {

namespace {

using Ancho = __int128;

constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();
constexpr qint64 kMinimo = std::numeric_limits<qint64>::min();

// Marked noreturn, so callers need no value after calling it.
[[noreturn]] void fueraDeRango()
{
    throw ErrorImporte(QStringLiteral("Importe fuera de rango"));
}

qint64 acota(Ancho v)
{
    if (v > Ancho(kMaximo) || v < Ancho(kMinimo))
        fueraDeRango();
    return qint64(v);
}

// numerador / divisor (divisor > 0), rounded half away from zero.
qint64 divideRedondeando(Ancho numerador, Ancho divisor)
{
    Ancho cociente = numerador / divisor;
    const Ancho resto = numerador % divisor;
    // C++ division truncates toward zero, so the remainder carries the numerator's sign. Example:
    // 7/2 gives 3 remainder 1, and 2*1 >= 2 makes it 4; -7/2 gives -3 remainder -1, which becomes
    // -4.
    if (2 * (resto < 0 ? -resto : resto) >= divisor)
        cociente += numerador < 0 ? -1 : 1;
    return acota(cociente);
}

// A double scaled to a whole number of 1/escala, half away from zero.
qint64 escalaDouble(double valor, double escala)
{
    // std::round rounds halves away from zero, matching divideRedondeando.
    const double escalado = std::round(valor * escala);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    if (!std::isfinite(escalado) || std::fabs(escalado) >= 9223372036854775808.0)
        fueraDeRango();
    return static_cast<qint64>(escalado);
}

// Thousands separators are valid only as whole groups of three digits
// after a first group of one to three.
bool gruposDeMiles(const QString &entero)
{
    const QStringList grupos = entero.split(u',');
    // Example: "1,234,567" splits into "1", "234" and "567", which is valid. "12,34" and ",123"
    // are rejected.
    if (grupos.first().isEmpty() || grupos.first().size() > 3)
        return false;
    for (qsizetype i = 1; i < grupos.size(); ++i)
        if (grupos.at(i).size() != 3)
            return false;
    return true;
}

// The decimal text read as a whole number of 10^-decimales, the extra
// digits rounded half away from zero. `conPesos` lets a '$' follow the sign.
std::optional<qint64> leeDecimal(const QString &texto, int decimales, bool conPesos)
{
    QString t = texto.trimmed();
    bool negativo = false;
    bool signo = false;
    // The signo flag takes one sign at most: "-$5" and "$-5" both read as -5, while in "-$-5" the
    // second '-' is left in place and fails the digit check.
    auto tomaSigno = [&] {
        if (!signo && !t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
            negativo = t.front() == u'-';
            signo = true;
            t.remove(0, 1);
        }
    };
    tomaSigno();
    if (conPesos && !t.isEmpty() && t.front() == u'$') {
        t.remove(0, 1);
        tomaSigno();
    }

    QString entero = t;
    QString fraccion;
    const qsizetype punto = t.indexOf(u'.');
    if (punto >= 0) {
        entero = t.left(punto);
        fraccion = t.mid(punto + 1);
    } else if (t.count(u',') == 1 && t.size() - t.indexOf(u',') - 1 != 3) {
        // "12,5": a decimal comma, as some keyboards type it.
        const qsizetype coma = t.indexOf(u',');
        entero = t.left(coma);
        fraccion = t.mid(coma + 1);
    }
    if (entero.contains(u',')) {
        // Commas left in the whole part, including the part before a dot, must form valid
        // thousands groups.
        if (!gruposDeMiles(entero))
            return std::nullopt;
        entero.remove(u',');
    }
    // "", "." and "$" are rejected; ".5" and "5." are accepted.
    if (entero.isEmpty() && fraccion.isEmpty())
        return std::nullopt;
    for (const QString &parte : {entero, fraccion})
        for (const QChar c : parte)
            if (c < u'0' || c > u'9')
                return std::nullopt;

    // Digits are accumulated in 128 bits; more than 30 of them cannot fit
    // in 64 bits after scaling anyway.
    if (entero.size() + decimales > 30)
        return std::nullopt;
    Ancho v = 0;
    for (const QChar c : entero)
        v = v * 10 + (c.unicode() - u'0');
    // Missing fraction digits count as zeros. Example with 2 decimals: "1.2" gives 120, and
    // "1.235" gives 123 before the rounding step below.
    for (int i = 0; i < decimales; ++i)
        v = v * 10 + (i < fraccion.size() ? fraccion.at(i).unicode() - u'0' : 0);
    // Only the first dropped digit decides the rounding: "1.235" becomes 124, and "0.00499" with 2
    // decimals stays 0.
    if (fraccion.size() > decimales && fraccion.at(decimales) >= u'5')
        v += 1;
    if (negativo)
        v = -v;
    // The range is checked after the sign is applied, so the most negative qint64 can still be
    // read.
    if (v > Ancho(kMaximo) || v < Ancho(kMinimo))
        return std::nullopt;
    return qint64(v);
}

// "1234567" -> "1,234,567".
QString conMiles(const QString &digitos)
{
    QString out;
    const qsizetype n = digitos.size();
    for (qsizetype i = 0; i < n; ++i) {
        // Example with "1234567": n is 7, so commas go before i = 1 (6 % 3 == 0) and i = 4 (3 % 3
        // == 0).
        if (i > 0 && (n - i) % 3 == 0)
            out += u',';
        out += digitos.at(i);
    }
    return out;
}

// A quantity or an amount from what the database layer gives: null is zero,
// floating values are rounded to the type's scale, whole numbers are units and
// texts are read as typed.
template <class T>
T desdeValor(const QVariant &valor, T (*unidades)(qint64), const char *valido, const char *tipoNoAdmitido)
{
    if (valor.isNull())
        return T();
    // Types not listed below, such as unsigned 64-bit numbers or booleans, fall to the default
    // branch and throw.
    switch (valor.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return T::desdeDouble(valor.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::LongLong:
        // A whole number means whole units, passed to entera or pesos, so 5 becomes 5 pesos rather
        // than 5 scaled units.
        return unidades(valor.toLongLong());
    case QMetaType::QString:
        if (const auto v = T::desdeTexto(valor.toString()))
            return *v;
        throw ErrorImporte(QStringLiteral("'%1' no es %2").arg(valor.toString(), QString::fromUtf8(valido)));
    default:
        throw ErrorImporte(QString::fromUtf8(tipoNoAdmitido));
    }
}

} // namespace

// -------------------------------------------------------------------- Cantidad

Cantidad Cantidad::entera(qint64 n)
{
    // The product is formed in 128 bits, so it cannot wrap before acota checks it.
    return Cantidad(acota(Ancho(n) * kEscala));
}

Cantidad Cantidad::desdeDouble(double valor)
{
    return Cantidad(escalaDouble(valor, double(kEscala)));
}

Cantidad Cantidad::desdeVariant(const QVariant &valor)
{
    return desdeValor<Cantidad>(valor, &Cantidad::entera, "una cantidad válida", "Tipo de cantidad no admitido");
}

std::optional<Cantidad> Cantidad::desdeTexto(const QString &texto)
{
    const auto v = leeDecimal(texto, 8, false);
    return v ? std::optional<Cantidad>(Cantidad(*v)) : std::nullopt;
}

// ---------------------------------------------------------------------- Moneda

Moneda Moneda::pesos(qint64 pesos)
{
    return Moneda(acota(Ancho(pesos) * kEscala));
}

Moneda Moneda::desdeCentavos(qint64 centavos)
{
    // Each centavo is kEscala/100 units.
    return Moneda(acota(Ancho(centavos) * (kEscala / 100)));
}

Moneda Moneda::desdeDouble(double valor)
{
    return Moneda(escalaDouble(valor, double(kEscala)));
}

Moneda Moneda::desdeVariant(const QVariant &valor)
{
    return desdeValor<Moneda>(valor, &Moneda::pesos, "un importe válido", "Tipo de importe no admitido");
}

std::optional<Moneda> Moneda::opcional(const QVariant &valor)
{
    // Unlike desdeVariant, which turns null into zero, a null value here gives no amount at all.
    if (valor.isNull())
        return std::nullopt;
    return desdeVariant(valor);
}

std::optional<Moneda> Moneda::desdeTexto(const QString &texto)
{
    const auto v = leeDecimal(texto, kDecimales, true);
    return v ? std::optional<Moneda>(Moneda(*v)) : std::nullopt;
}

qint64 Moneda::centavos() const
{
    // Rounds half away from zero to whole centavos.
    return divideRedondeando(v_, kEscala / 100);
}

Moneda Moneda::redondeada() const
{
    return desdeCentavos(centavos());
}

Moneda Moneda::abs() const
{
    // Goes through the unary minus, so the smallest value throws instead of wrapping.
    return v_ < 0 ? -*this : *this;
}

Moneda Moneda::por(Cantidad factor) const
{
    // The 128-bit product carries Cantidad's scale as well, which is divided back out. Example:
    // 10.00 times a quantity of 1.5 gives 15.00.
    return Moneda(divideRedondeando(Ancho(v_) * factor.escalado(), Cantidad::kEscala));
}

Moneda Moneda::porcentaje(Cantidad porciento) const
{
    // The extra factor of 100 turns the quantity into a fraction: 200.00 at 16 gives 32.00.
    return Moneda(divideRedondeando(Ancho(v_) * porciento.escalado(), Ancho(Cantidad::kEscala) * 100));
}

Moneda Moneda::entre(Cantidad divisor) const
{
    if (divisor.escalado() == 0)
        throw ErrorImporte(QStringLiteral("División de un importe entre cero"));
    Ancho numerador = Ancho(v_) * Cantidad::kEscala;
    Ancho d = divisor.escalado();
    // divideRedondeando needs a positive divisor, so a negative divisor's sign is moved to the
    // numerator.
    if (d < 0) {
        numerador = -numerador;
        d = -d;
    }
    return Moneda(divideRedondeando(numerador, d));
}

QString Moneda::texto(Formato formato) const
{
    const qint64 c = centavos();
    // The magnitude in 128 bits: -c would overflow for the smallest value.
    const Ancho magnitud = c < 0 ? -Ancho(c) : Ancho(c);
    // Example: c = -123456 gives the whole part "1234" and the decimals "56", which Pesos format
    // writes as "-$1,234.56".
    const QString enteros = QString::number(qulonglong(magnitud / 100));
    const QString decimales = QStringLiteral("%1").arg(int(magnitud % 100), 2, 10, QLatin1Char('0'));
    QString t = c < 0 ? QStringLiteral("-") : QString();
    if (formato == Formato::Pesos)
        t += u'$';
    t += formato == Formato::Plano ? enteros : conMiles(enteros);
    return t + u'.' + decimales;
}

QString Moneda::enColumnas(int columnas, Formato formato) const
{
    const QString t = texto(formato);
    // Too wide a text falls back to the plain form. Example: "$1,234.56" has 9 characters, so with
    // 8 columns it becomes " 1234.56". Text that is still too wide is returned whole.
    if (t.size() <= columnas || formato == Formato::Plano)
        return alineaDerecha(t, columnas);
    return alineaDerecha(texto(Formato::Plano), columnas);
}

Moneda Moneda::operator-() const
{
    // The negation of the smallest qint64 has no 64-bit value, so it throws.
    if (v_ == kMinimo)
        fueraDeRango();
    return Moneda(-v_);
}

Moneda &Moneda::operator+=(Moneda otra)
{
    qint64 suma;
    // The GCC/Clang builtins report the overflow instead of wrapping.
    if (__builtin_add_overflow(v_, otra.v_, &suma))
        fueraDeRango();
    v_ = suma;
    return *this;
}

Moneda &Moneda::operator-=(Moneda otra)
{
    qint64 resta;
    if (__builtin_sub_overflow(v_, otra.v_, &resta))
        fueraDeRango();
    v_ = resta;
    return *this;
}

Moneda operator*(Moneda a, qint64 n)
{
    // The 128-bit product is checked by acota, so a large n throws rather than wrapping.
    return Moneda(acota(Ancho(a.v_) * n));
}

QString alineaDerecha(const QString &texto, int columnas)
{
    // Passing false for truncation keeps a text longer than columns whole instead of cutting it.
    return texto.rightJustified(columnas, u' ', false);
}

} // namespace plat
