/*
 * Builds the version block from the build's VENDARO_VERSION (empty when undefined) plus a fixed
 * name and description; leeVersion rebuilds that block on every call and reads one named value, at
 * most 261 characters.
 */
#include "pos/shell/app/Version.h"

#ifndef VENDARO_VERSION
#define VENDARO_VERSION ""
#endif

namespace vendaro {

QMap<QString, QString> bloqueVersion()
{
    return plat::bloqueVersion(QStringLiteral(VENDARO_VERSION), QStringLiteral("Vendaro"),
                               QStringLiteral("Vendaro software punto de venta"));
}

QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre)
{
    return plat::leeVersionDe(bloque, nombre, 261);
}

QString leeVersion(const QString &nombre)
{
    return leeVersionDe(bloqueVersion(), nombre);
}

} // namespace vendaro
