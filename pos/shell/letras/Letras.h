// Amount in words: the integer part of an amount in Spanish, with masculine
// (pesos) or feminine number forms, and the invoice total text built on it.
#pragma once

#include "platform/Moneda.h"

#include <QChar>
#include <QString>

namespace vendaro {

// The amounts are the platform's fixed-point money (four decimals, as order
// capture and the invoice totals keep them).
using Moneda = plat::Moneda;

class TLetras {
public:
    // The amount cannot be turned into words (its integer part is not found
    // with the separator, or does not fit in 32 bits): the platform's error
    // of an amount that cannot be represented.
    using ErrorConversion = plat::ErrorImporte;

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
// digits + "/100 M.N.", all in capitals (accented letters too: "DIECISÉIS"),
// at most 150 characters ("MIL DOSCIENTOS TREINTA Y CUATRO PESOS 50/100 M.N.").
QString totalLetra(TLetras &cantLetra, Moneda total);

} // namespace vendaro
