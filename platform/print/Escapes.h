// Printer control strings written in bracket notation ("[#27][i]") and the
// word routines the notation is read with.
#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

namespace plat {

// A "#" word whose rest is not a decimal integer.
class ErrorConversion : public std::invalid_argument {
public:
    explicit ErrorConversion(const QString &message)
        : std::invalid_argument(message.toStdString()) {}
};

// The text with every occurrence of the character removed.
QString quitaCaracter(const QString &texto, QChar caracter);

// Words are maximal runs of characters that are not in `delimitadores`
// (each character of that text is one delimiter).
int cuentaPalabras(const QString &texto, const QString &delimitadores);

// 1-based position of the first character of word n; 0 when there is no word n.
int posPalabra(int n, const QString &texto, const QString &delimitadores);

// Word n; empty when there is none.
QString extraePalabra(int n, const QString &texto, const QString &delimitadores);

// Converts a text in bracket notation into bytes: the words between "[" and
// "]" are taken in order; a word containing "#" is a character code (every
// "#" removed, the rest a decimal integer of which the low 8 bits become one
// byte); any other word is copied as it is (WIN1252, the printers' code
// page). A zero byte is part of the result. Throws ErrorConversion for a
// code word whose rest is not a number.
QByteArray convierteEscapes(const QString &texto);

// The receipt printers' control strings (ESC/POS), converted once at start-up.
inline constexpr const char *notacionCorte = "[#27][i]";                     // partial paper cut
inline constexpr const char *notacionCajon = "[#27][p][0][#100][#100]";      // cash-drawer pulse, pin 2
inline constexpr const char *notacionDobleAlto = "[#27][#33][#16]";         // double height
inline constexpr const char *notacionNormal = "[#27][#33][#0]";             // normal print

} // namespace plat
