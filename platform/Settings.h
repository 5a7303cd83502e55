// Per-PC settings: QSettings(NativeFormat, UserScope, "Lumtra", "BDD"),
// groups "Vendaro" and "Seguridad" (a file under the user's config folder on
// Linux). Only text values are accepted; any other type is an error, never
// silently converted.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace plat {

class SettingsError : public std::runtime_error {
public:
    explicit SettingsError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    QString message() const { return message_; }
private:
    QString message_;
};

class SettingsKey {
public:
    // Opens a key ("Vendaro" or "Seguridad") without creating it.
    // Returns nothing when the key does not exist.
    static std::optional<SettingsKey> open(const QString &group);

    QString group() const { return group_; }
    bool contains(const QString &name) const;
    // Absent values read as empty text; a value of another type than text
    // throws SettingsError naming the key and value.
    QString text(const QString &name) const;
    // A whole number from `minimum` to `maximum` (blanks around it
    // allowed); an absent or empty value reads as `whenEmpty`. Any other
    // text throws SettingsError naming the value, the key and the settings
    // file, so that a program never goes on with a number it made up.
    int integer(const QString &name, int minimum, int maximum, int whenEmpty = 0) const;
    // The file that holds the settings.
    static QString fileName();

    // Installation settings of a database connection kept in the same key:
    // the database user (`usuario_bd`, default given) and its password
    // (`clave_bd`, default empty: the embedded engine needs none).
    QString databaseUser(const QString &defaultUser) const;
    QString databasePassword() const;

private:
    explicit SettingsKey(QString group) : group_(std::move(group)) {}
    QString group_;
};

// Writes a text value (used by tests; the set-up script writes the file and the
// programs themselves only read).
void writeSetting(const QString &group, const QString &name, const QString &value);

} // namespace plat
