// WIN1252 <-> Unicode. Qt 6 has no WIN1252 codec without ICU, so the table
// lives here: 0x80-0x9F differ from Latin-1, everything else maps directly.
#include "platform/db/Firebird.h"

namespace plat::fb {

namespace {
// Unicode code points of bytes 0x80..0x9F; 0 marks the five undefined bytes,
// which are kept as the same code point (as Windows does).
constexpr char16_t high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
} // namespace

QByteArray toWin1252(const QString &text)
{
    QByteArray out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i) {
            if (high[i] == u || (high[i] == 0 && u == 0x80 + i)) {
                b = char(0x80 + i);
                break;
            }
        }
        out.append(b);
    }
    return out;
}

QString fromWin1252(const QByteArray &bytes)
{
    // Most texts have no byte of 0x80..0x9F, where alone WIN1252 differs
    // from Latin-1: those take Qt's own (fast) conversion.
    bool latin1 = true;
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F) {
            latin1 = false;
            break;
        }
    }
    if (latin1)
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    for (char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b <= 0x9F)
            out.append(QChar(high[b - 0x80] ? high[b - 0x80] : char16_t(b)));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

QString outsideWin1252(const QString &text)
{
    QString outside;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two code units (and one '?').
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString c = text.mid(i, n);
        if (fromWin1252(toWin1252(c)) != c && !outside.contains(c))
            outside += c;
        i += n - 1;
    }
    return outside;
}

QString mensajeFueraDeWin1252(const QString &campo, const QString &texto)
{
    const QString fuera = outsideWin1252(texto);
    if (fuera.isEmpty())
        return {};
    return QStringLiteral("El campo \"%1\" tiene caracteres que no se pueden guardar: %2").arg(campo, fuera);
}

} // namespace plat::fb
