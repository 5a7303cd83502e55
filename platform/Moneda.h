// Money as a fixed-point number. Amounts arrive as doubles from the database
// (the amount columns are double precision) and as text typed by the user;
// they are converted once, at the column or the field, into a whole number of
// ten-thousandths, and from then on they are added, multiplied and compared
// exactly, so that a payment that covers a check leaves exactly nothing to pay.
//
// Rounding rules, in one place:
// - Every conversion and every product keeps four decimals, rounding the
//   fifth and later ones half away from zero (1.23455 -> 1.2346,
//   -1.23455 -> -1.2346).
// - Rounding to cents happens only in Moneda::redondeada() (and in the text
//   forms, which call it): half away from zero, so 0.005 -> 0.01 and
//   -0.005 -> -0.01.
#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <compare>
#include <optional>
#include <stdexcept>

namespace plat {

// An amount or a quantity that cannot be represented: not finite, out of
// range, text that is not a number, a division by zero.
class ErrorImporte : public std::invalid_argument {
public:
    explicit ErrorImporte(const QString &mensaje) : std::invalid_argument(mensaje.toStdString()) {}
};

// A decimal quantity or rate (1.5 portions, an exchange rate of 17.2345, a
// percentage of 16) held in hundred-millionths, the scale of the quantity
// columns (numeric(18,8)). Compares exactly.
class Cantidad {
public:
    static constexpr qint64 kEscala = 100000000;

    constexpr Cantidad() = default;
    // A whole quantity.
    static Cantidad entera(qint64 n);
    static constexpr Cantidad desdeEscalado(qint64 v) { return Cantidad(v); }
    // Rounded to eight decimals; throws ErrorImporte when not finite or out of range.
    static Cantidad desdeDouble(double valor);
    // What the database layer gives: null is zero, a number is converted, a
    // text is read as by desdeTexto. Throws ErrorImporte for anything else.
    static Cantidad desdeVariant(const QVariant &valor);
    // Text typed by the user, read like Moneda::desdeTexto (without '$');
    // empty when it is not a number.
    static std::optional<Cantidad> desdeTexto(const QString &texto);

    constexpr qint64 escalado() const { return v_; }
    double aDouble() const { return double(v_) / double(kEscala); }
    QVariant aVariant() const { return aDouble(); }

    friend constexpr auto operator<=>(const Cantidad &, const Cantidad &) = default;

private:
    constexpr explicit Cantidad(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

class Moneda {
public:
    static constexpr int kDecimales = 4;
    static constexpr qint64 kEscala = 10000;

    // How an amount is written: "1,234.50", "$1,234.50" or "1234.50". A
    // negative amount starts with '-' ("-1,234.50", "-$1,234.50").
    enum class Formato { Miles, Pesos, Plano };

    constexpr Moneda() = default;
    static constexpr Moneda desdeDiezmilesimos(qint64 valor) { return Moneda(valor); }
    // Whole pesos and cents. Throw ErrorImporte when out of range.
    static Moneda pesos(qint64 pesos);
    static Moneda desdeCentavos(qint64 centavos);
    // Rounded to the nearest ten-thousandth (half away from zero); throws
    // ErrorImporte for a value that is not finite or out of range.
    static Moneda desdeDouble(double valor);
    // What the database layer gives for an amount column: null is zero, a
    // double or an integer is converted, a text is read as by desdeTexto.
    // Throws ErrorImporte for a text that is not an amount or another type.
    static Moneda desdeVariant(const QVariant &valor);
    // The same, but null stays empty (an amount not given yet).
    static std::optional<Moneda> opcional(const QVariant &valor);
    // Text typed by the user: optional sign and '$', then digits. A '.' is
    // the decimal point and ',' groups thousands ("1,234.50", "1234.5",
    // "$1,234.50", "-3.25", ".5"); with no '.', a single ',' not followed by
    // exactly three digits is taken as the decimal point ("12,5" = 12.5,
    // "1,234" = 1234). Digits beyond the fourth decimal are rounded. Empty
    // when the text is not an amount or out of range.
    static std::optional<Moneda> desdeTexto(const QString &texto);

    constexpr qint64 diezmilesimos() const { return v_; }
    constexpr bool esCero() const { return v_ == 0; }
    constexpr bool esNegativo() const { return v_ < 0; }

    // The amount rounded to cents, half away from zero: the one place where
    // amounts lose their third and fourth decimals.
    Moneda redondeada() const;
    // The amount in whole cents, rounded as redondeada().
    qint64 centavos() const;
    // Throws ErrorImporte for the one value whose sign cannot be changed.
    Moneda abs() const;

    // Amount × quantity or rate, and amount ÷ rate (an amount in another
    // currency), kept to four decimals. Throw ErrorImporte when out of range
    // or dividing by zero.
    Moneda por(Cantidad factor) const;
    Moneda porcentaje(Cantidad porciento) const; // × porciento / 100
    Moneda entre(Cantidad divisor) const;

    // Rounded to cents and written in the given form.
    QString texto(Formato formato = Formato::Miles) const;
    // The text right-aligned in `columnas` characters, for the 40- and
    // 31-column tickets. An amount is never cut: when its form does not fit it
    // is written without '$' and thousands separators, and when even that is
    // too long it is returned whole, longer than the columns.
    QString enColumnas(int columnas, Formato formato = Formato::Miles) const;

    // Back to the database: the amount columns are double precision.
    double aDouble() const { return double(v_) / double(kEscala); }
    QVariant aVariant() const { return aDouble(); }

    Moneda operator-() const;
    Moneda &operator+=(Moneda otra);
    Moneda &operator-=(Moneda otra);
    friend Moneda operator+(Moneda a, Moneda b) { return a += b; }
    friend Moneda operator-(Moneda a, Moneda b) { return a -= b; }
    friend Moneda operator*(Moneda a, qint64 n);
    friend Moneda operator*(qint64 n, Moneda a) { return a * n; }
    friend Moneda operator*(Moneda a, Cantidad c) { return a.por(c); }
    friend Moneda operator*(Cantidad c, Moneda a) { return a.por(c); }

    friend constexpr auto operator<=>(const Moneda &, const Moneda &) = default;

private:
    constexpr explicit Moneda(qint64 v) : v_(v) {}
    qint64 v_ = 0;
};

// The text right-aligned in `columnas` characters (spaces on the left); a
// longer text is returned whole.
QString alineaDerecha(const QString &texto, int columnas);

} // namespace plat
