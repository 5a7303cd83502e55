// The program's own version block: the values a Windows build keeps in its
// version resource (FileVersion, ProductVersion, ...), here filled in from the
// build's project version.
#pragma once

#include <QMap>
#include <QString>

#include <stdexcept>

namespace vendaro {

class ErrorVersion : public std::runtime_error {
public:
    explicit ErrorVersion(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    QString mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The version block of this program (empty when the build gave no version).
QMap<QString, QString> bloqueVersion();

// The value of that name in a version block, at most 261 characters. Throws
// ErrorVersion "Lo siento, no hay VersionInfo disponible en este ejecutable."
// for an empty block and "No existe esa informacion en este ejecutable" for a
// name without a value.
QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre);

// leeVersionDe over this program's block.
QString leeVersion(const QString &nombre);

} // namespace vendaro
