/*
 * Reads and writes per-PC text settings through a new QSettings object opened in each call, so
 * every read sees the file as it stands and no state is kept between calls. open confirms a group
 * exists without creating it. text is the single reading point that refuses values that are not
 * strings; integer, databaseUser and databasePassword all go through it. writeSetting writes,
 * syncs and then narrows the file's permissions.
 */
#include "platform/Settings.h"

#include <QFile>
#include <QSettings>
#include <QVariant>

namespace plat {

namespace {
// Each call opens the same file afresh; nothing is cached, so a change written elsewhere is seen
// by the next read.
QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Lumtra", "BDD");
}
} // namespace

std::optional<SettingsKey> SettingsKey::open(const QString &group)
{
    auto s = store();
    if (s.childGroups().contains(group))
        return SettingsKey(group);
    // A key without values is still a key: look for its header in the file.
    QFile f(s.fileName());
    if (f.open(QIODevice::ReadOnly)) {
        // A line matches after trimming, so blanks around "[Vendaro]" still count; the comparison
        // is exact and case-sensitive. When the file cannot be opened, the result is nullopt.
        const QByteArray header = "[" + group.toUtf8() + "]";
        while (!f.atEnd())
            if (f.readLine().trimmed() == header)
                return SettingsKey(group);
    }
    return std::nullopt;
}

bool SettingsKey::contains(const QString &name) const
{
    auto s = store();
    s.beginGroup(group_);
    return s.contains(name);
}

QString SettingsKey::text(const QString &name) const
{
    auto s = store();
    s.beginGroup(group_);
    if (!s.contains(name))
        return {};
    const QVariant v = s.value(name);
    // The INI backend hands back plain text as QString; lists (a value with
    // commas) and other types are not text values.
    if (v.typeId() != QMetaType::QString)
        throw SettingsError(QStringLiteral("El valor \"%1\" de la clave \"%2\" del registro del sistema no es un texto.")
                                .arg(name, group_));
    return v.toString();
}

int SettingsKey::integer(const QString &name, int minimum, int maximum, int whenEmpty) const
{
    const QString value = text(name);
    const QString trimmed = value.trimmed();
    // Blank text, including an absent value (text returns empty), gives whenEmpty.
    if (trimmed.isEmpty())
        return whenEmpty;
    bool ok = false;
    const qlonglong n = trimmed.toLongLong(&ok);
    // The value is parsed as 64 bits and checked against the bounds before narrowing, so
    // "99999999999" is rejected rather than wrapped; " 42 " with 1..100 gives 42.
    if (ok && n >= minimum && n <= maximum)
        return int(n);
    // The message quotes the value untrimmed, as it stands in the file.
    throw SettingsError(QStringLiteral("El valor \"%1\" de \"%2\" en la clave \"%3\" del archivo de configuración "
                                       "%4 no es válido: debe ser un número entero de %5 a %6.")
                            .arg(value, name, group_, fileName())
                            .arg(minimum)
                            .arg(maximum));
}

QString SettingsKey::fileName()
{
    return store().fileName();
}

QString SettingsKey::databaseUser(const QString &defaultUser) const
{
    const QString u = text(QStringLiteral("usuario_bd"));
    // An absent or empty usuario_bd gives the default.
    return u.isEmpty() ? defaultUser : u;
}

QString SettingsKey::databasePassword() const
{
    return text(QStringLiteral("clave_bd"));
}

void writeSetting(const QString &group, const QString &name, const QString &value)
{
    auto s = store();
    s.beginGroup(group);
    s.setValue(name, value);
    // Synced first so the file exists on disk before its permissions are set.
    s.sync();
    // The file may hold database passwords (clave_bd): only its owner reads it.
    QFile::setPermissions(s.fileName(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace plat
