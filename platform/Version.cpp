/*
 * Builds a program's version map from the build's version string and reads single values back out
 * of it, with distinct errors for an empty map and for a missing name.
 */
#include "platform/Version.h"

namespace plat {

QMap<QString, QString> bloqueVersion(const QString &version, const QString &programa, const QString &descripcion)
{
    // An empty version gives an empty map, which leeVersionDe later reports as having no version
    // information.
    if (version.isEmpty())
        return {};
    return {
        {QStringLiteral("CompanyName"), QStringLiteral("Lumtra")},
        {QStringLiteral("FileDescription"), descripcion},
        {QStringLiteral("FileVersion"), version},
        {QStringLiteral("InternalName"), programa},
        {QStringLiteral("OriginalFilename"), programa},
        {QStringLiteral("ProductName"), QStringLiteral("Vendaro")},
        {QStringLiteral("ProductVersion"), version},
    };
}

QString leeVersionDe(const QMap<QString, QString> &bloque, const QString &nombre, int limite)
{
    if (bloque.isEmpty())
        throw ErrorVersion(QStringLiteral("Lo siento, no hay VersionInfo disponible en este ejecutable."));
    const QString valor = bloque.value(nombre);
    if (valor.isEmpty())
        throw ErrorVersion(QStringLiteral("No existe esa informacion en este ejecutable"));
    return limite < 0 ? valor : valor.left(limite);
}

} // namespace plat
