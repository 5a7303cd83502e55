// Points a connection at the database file of a per-PC settings key: the
// folder `ruta` (ending with the separator) + the file name, the server
// `servidor` (empty: the embedded engine), and the installation's database
// user and password. Throws plat::SettingsError for a value that is not text.
#pragma once

#include "platform/Settings.h"
#include "platform/db/Firebird.h"

namespace plat {

inline void configuraConexion(fb::Database &db, const SettingsKey &clave, const QString &archivo,
                              const QString &usuarioPorOmision)
{
    db.setServer(clave.text(QStringLiteral("servidor")));
    db.setPath(clave.text(QStringLiteral("ruta")) + archivo);
    db.setUser(clave.databaseUser(usuarioPorOmision));
    db.setPassword(clave.databasePassword());
}

} // namespace plat
