/*
 * Builds the demo databases once per program through the repository's creation script, points the
 * per-user settings into the same scratch folder, and hands that folder to every later call.
 */
#include "bench/Demo.h"

#include "platform/Settings.h"

#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace bench {

QString carpetaDemo()
{
    // Static, so the folder lives until the program exits and is removed then.
    static QTemporaryDir dir(QDir::tempPath() + "/vendaro-bench-XXXXXX");
    static const QString carpeta = [] {
        const QString d = dir.path() + "/";
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedChannels);
        p.start("bash", {QStringLiteral(VENDARO_SOURCE_DIR) + "/db/create-databases.sh", d, "--demo"});
        p.waitForFinished(-1);
        if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            std::fprintf(stderr, "no se pudo crear la base de datos\n");
            std::exit(1);
        }
        const QString config = d + "config";
        QDir().mkpath(config);
        // Both the environment and Qt's settings path point at the folder, so the settings written
        // below never touch the user's own configuration.
        qputenv("XDG_CONFIG_HOME", config.toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config);
        for (const char *grupo : {"Vendaro", "Seguridad"}) {
            plat::writeSetting(grupo, "ruta", d);
            plat::writeSetting(grupo, "servidor", "");
        }
        plat::writeSetting("Vendaro", "usuario_bd", "LUMTRA");
        return d;
    }();
    return carpeta;
}

} // namespace bench
