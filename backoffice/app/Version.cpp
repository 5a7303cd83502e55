/*
 * Builds the program's version block through the platform routine and reads single entries from
 * it.
 */
#include "backoffice/app/Version.h"

#ifndef VENDARO_VERSION
#define VENDARO_VERSION ""
#endif

namespace vendaroad {

QMap<QString, QString> bloqueVersion()
{
    return plat::bloqueVersion(QStringLiteral(VENDARO_VERSION), QStringLiteral("VendaroAd"),
                               QStringLiteral("Administración VD"));
}

QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre)
{
    return plat::leeVersionDe(bloque, nombre, -1);
}

QString leeVersion(const QString &nombre)
{
    // Each call builds the block anew; to read several entries, build it once with bloqueVersion
    // and pass it to leeVersionDe.
    return leeVersionDe(bloqueVersion(), nombre);
}

} // namespace vendaroad
