// A program's own version block: the values a Windows build keeps in its
// version resource (FileVersion, ProductVersion, ...), here filled in from the
// build's project version. Each program names itself and reads its block
// through these.
#pragma once

#include <QMap>
#include <QString>

#include <stdexcept>

namespace plat {

class ErrorVersion : public std::runtime_error {
public:
    explicit ErrorVersion(const QString &mensaje)
        : std::runtime_error(mensaje.toStdString()), mensaje_(mensaje) {}
    QString mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The version block of a program of the suite with that file name and
// description; empty when the build gave no version (`version` empty).
QMap<QString, QString> bloqueVersion(const QString &version, const QString &programa, const QString &descripcion);

// The value of that name in a version block, cut to `limite` characters when
// one is given. Throws ErrorVersion "Lo siento, no hay VersionInfo disponible
// en este ejecutable." for an empty block and "No existe esa informacion en
// este ejecutable" for a name without a value.
QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre, int limite = -1);

} // namespace plat
