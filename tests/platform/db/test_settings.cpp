// Per-PC settings: text values only, absent values empty, missing keys seen.
#include "platform/Settings.h"
#include "tests/support/TestDb.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>

TEST(Settings, KeysValuesAndTypes)
{
    const QString dir = testdb::newFolder();
    // The native user-scope store is pointed at a fresh folder, so the test reads only what it
    // writes. Before anything is written, the section cannot be opened.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    EXPECT_FALSE(plat::SettingsKey::open("Vendaro").has_value());

    plat::writeSetting("Vendaro", "ruta", "/datos/");
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Lumtra", "BDD");
        // Written through QSettings directly, not writeSetting, so the section also holds an
        // integer and a string list.
        s.setValue("Vendaro/id_sucursal", 7); // not a text value
        s.setValue("Vendaro/lista", QStringList{"a", "b"});
    }
    auto key = plat::SettingsKey::open("Vendaro");
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->text("ruta"), "/datos/");
    // A key that was never written reads as an empty string, not as an error.
    EXPECT_EQ(key->text("no_existe"), "");
    // With no user stored, databaseUser returns the value it was given.
    EXPECT_EQ(key->databaseUser("LUMTRA"), "LUMTRA");
    EXPECT_EQ(key->databasePassword(), "");
    // A list value cannot be read as text and throws SettingsError.
    EXPECT_THROW(key->text("lista"), plat::SettingsError);
    // A section never written stays absent even though the file now exists.
    EXPECT_FALSE(plat::SettingsKey::open("Seguridad").has_value());
}

TEST(Settings, AnEmptyKeyExists)
{
    const QString dir = testdb::newFolder();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    // The file is written by hand with only a section header, so the section exists but holds no
    // keys.
    QDir().mkpath(dir + "Lumtra");
    QFile f(dir + "Lumtra/BDD.conf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Vendaro]\n");
    f.close();
    EXPECT_TRUE(plat::SettingsKey::open("Vendaro").has_value());
    EXPECT_FALSE(plat::SettingsKey::open("Seguridad").has_value());
}

TEST(Settings, TheFileIsReadableByItsOwnerOnly)
{
    const QString dir = testdb::newFolder();
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QDir().mkpath(dir + "Lumtra");
    // An existing file with the usual wide mode...
    QFile f(dir + "Lumtra/BDD.conf");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Vendaro]\nruta=/datos/\n");
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);

    // ...holds only its owner's rights once a value (here a password) is written.
    plat::writeSetting("Vendaro", "clave_bd", "secreta");
    // The mask 0x7077 keeps the Qt owner, group and other bits and drops the user bits, so group
    // and other read must now be cleared.
    EXPECT_EQ(QFile::permissions(dir + "Lumtra/BDD.conf") & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
