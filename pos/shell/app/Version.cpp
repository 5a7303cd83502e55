#include "pos/shell/app/Version.h"

#ifndef VENDARO_VERSION
#define VENDARO_VERSION ""
#endif

namespace vendaro {

QMap<QString, QString> bloqueVersion()
{
    const QString version = QStringLiteral(VENDARO_VERSION);
    if (version.isEmpty())
        return {};
    return {
        {QStringLiteral("CompanyName"), QStringLiteral("Lumtra")},
        {QStringLiteral("FileDescription"), QStringLiteral("Vendaro software punto de venta")},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), QStringLiteral("Vendaro")},
        {QStringLiteral("OriginalFilename"), QStringLiteral("Vendaro")},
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
    return valor.left(261);
}

QString leeVersion(const QString &nombre)
{
    return leeVersionDe(bloqueVersion(), nombre);
}

} // namespace vendaro
