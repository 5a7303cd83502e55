// The terminal's activity log: "monitorVd_" + terminal name + ".LOG" in the
// working folder, one line per step:
//   branch,terminal,dd/mmm/yyyy hh:nn:ss am/pm,user id,user name,text CR LF
// Written in UTF-8. The time comes from plat::Clock.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <stdexcept>

namespace vendaro {

namespace bitacora {

// The part of the working context that every line carries.
struct BitacoraContexto {
    int idSucursal = 0;
    QString nombreTerminal;
    int idUsuario = 0;        // 0 before the first sign-in
    QString nombreUsuario;    // empty before the first sign-in
};

// The log file could not be created or written; the line is lost.
class BitacoraError : public std::runtime_error {
public:
    explicit BitacoraError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// "dd/mmm/yyyy hh:nn:ss am/pm" with our own Spanish month abbreviations
// (never the locale's) and the 12-hour clock (12 for noon and midnight).
QString fechaHora(const QDateTime &momento);

// The terminal name as part of a file name: a path separator or control
// character becomes '_', so that the file always stays in its folder.
QString terminalEnArchivo(const QString &nombreTerminal);

// "monitorVd_" + terminal name (terminalEnArchivo) + ".LOG".
QString nombreArchivo(const QString &nombreTerminal);

// One line with its CR LF, UTF-8. A line break or other control character
// inside a field becomes a space, so that one call is always one line.
QByteArray linea(const BitacoraContexto &ctx, const QString &texto, const QDateTime &momento);

// Appends one line to the log in `carpeta` (empty: the current folder),
// creating the file on first use, readable by its owner only (mode 0600).
// Throws BitacoraError on an I/O error.
void escribeBitacora(const BitacoraContexto &ctx, const QString &texto, const QString &carpeta = {});

} // namespace bitacora

} // namespace vendaro
