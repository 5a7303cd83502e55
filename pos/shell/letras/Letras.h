// Amount in words: the integer part of an amount in Spanish, with masculine
// (pesos) or feminine number forms, and the invoice total text built on it.
#pragma once

#include <QChar>
#include <QString>

#include <stdexcept>

// Fixed point with four decimals (ten-thousandths), as the amounts of
// order capture and the invoice totals are kept.
struct Moneda {
    qint64 diezmilesimos = 0;

    static constexpr Moneda desdeDiezmilesimos(qint64 valor) { return Moneda{valor}; }
    // Rounded to the nearest ten-thousandth; throws TLetras::ErrorConversion
    // for a value that is not finite or out of range.
    static Moneda desdeDouble(double valor);

    friend bool operator==(const Moneda &, const Moneda &) = default;
};

class TLetras {
public:
    // The amount cannot be turned into words (its integer part is not found
    // with the separator, or does not fit in 32 bits).
    class ErrorConversion : public std::invalid_argument {
    public:
        explicit ErrorConversion(const QString &message)
            : std::invalid_argument(message.toStdString()) {}
    };

    // Numero 0, Separador ',', Euros on from the year 2002 (plat::Clock).
    TLetras();

    Moneda numero() const { return numero_; }
    void setNumero(Moneda numero) { numero_ = numero; }
    // true: masculine forms ("un", "doscientos"); false: feminine ("una", "doscientas").
    bool euros() const { return euros_; }
    void setEuros(bool euros) { euros_ = euros; }
    // The character the integer part is cut at in the amount formatted with
    // two decimals and a '.' ("1234.50").
    QChar separador() const { return separador_; }
    void setSeparador(QChar separador) { separador_ = separador; }

    // The words of the integer part of the absolute amount, in lower case;
    // may end in a space ("dos mil "). 10 digits give "Demasiado grande".
    // Numero becomes its absolute value. Throws ErrorConversion.
    QString aLetras();

private:
    Moneda numero_;
    bool euros_ = true;
    QChar separador_ = u',';
};

// The invoice total in words: words of `total` + " pesos " + the cents as two
// digits + "/100 M.N.", with the letters a to z upper-cased, at most 150
// characters ("MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.").
QString totalLetra(TLetras &cantLetra, Moneda total);
