#include "backoffice/app/Version.h"

#ifndef VENDARO_VERSION
#define VENDARO_VERSION ""
#endif

namespace vendaroad {

QMap<QString, QString> bloqueVersion()
{
    const QString version = QStringLiteral(VENDARO_VERSION);
    if (version.isEmpty())
        return {};
    return {
        {QStringLiteral("CompanyName"), QStringLiteral("Lumtra")},
        {QStringLiteral("FileDescription"), QStringLiteral("Administración VD")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("VendaroAd")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("VendaroAd")},
        {QStringLiteral("ProductName"), QStringLiteral("Vendaro")},
        {QStringLiteral("ProductVersion"), version},
    };
}

QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre)
{
    if (bloque.isEmpty())
        throw ErrorVersion(QStringLiteral("Lo siento, no hay VersionInfo disponible en este ejecutable."));
    const QString valor = bloque.value(nombre);
    if (valor.isEmpty())
        throw ErrorVersion(QStringLiteral("No existe esa informacion en este ejecutable"));
    return valor;
}

QString leeVersion(const QString &nombre)
{
    return leeVersionDe(bloqueVersion(), nombre);
}

} // namespace vendaroad
