/*
 * Resolves programs to absolute executable paths and starts them detached. programaHermano looks
 * in the running program's own folder. primeroExistente, and the two tool lists built on it, take
 * the first candidate that qualifies. lanza starts a found Programa with extra environment
 * variables. Every lookup goes through ejecutable, which accepts only an absolute path to an
 * executable regular file.
 */
#include "platform/Lanzador.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace plat {

namespace {

bool ejecutable(const QString &ruta)
{
    const QFileInfo f(ruta);
    // isAbsolute rejects relative entries, and isFile rejects folders, which can also carry the
    // execute bit.
    return f.isAbsolute() && f.isFile() && f.isExecutable();
}

} // namespace

Programa programaHermano(const QString &nombre)
{
    // Only a plain file name: no folder part may lead elsewhere.
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre.contains(QLatin1Char('\\')))
        return {};
    const QString ruta = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(nombre);
    return ejecutable(ruta) ? Programa{ruta} : Programa{};
}

Programa primeroExistente(const QStringList &rutas)
{
    for (const QString &r : rutas)
        if (ejecutable(r))
            return {r};
    return {};
}

Programa calculadora()
{
    // The candidates are tried in this order, so the first of them installed is the one started.
    return primeroExistente({QStringLiteral("/usr/bin/gnome-calculator"), QStringLiteral("/usr/bin/kcalc"),
                             QStringLiteral("/usr/bin/galculator"), QStringLiteral("/usr/bin/mate-calc"),
                             QStringLiteral("/usr/bin/qalculate-gtk"), QStringLiteral("/usr/bin/xcalc")});
}

Programa blocDeNotas()
{
    return primeroExistente({QStringLiteral("/usr/bin/gnome-text-editor"), QStringLiteral("/usr/bin/gedit"),
                             QStringLiteral("/usr/bin/mousepad"), QStringLiteral("/usr/bin/kate"),
                             QStringLiteral("/usr/bin/pluma"), QStringLiteral("/usr/bin/xed"),
                             QStringLiteral("/usr/bin/leafpad"), QStringLiteral("/usr/bin/xedit")});
}

bool lanza(const Programa &programa, const QStringList &argumentos, const QMap<QString, QString> &entornoExtra)
{
    // The absolute-path check also covers a Programa built by hand rather than through the lookups
    // above.
    if (!programa.encontrado() || !QFileInfo(programa.ruta).isAbsolute())
        return false;
    QProcess p;
    p.setProgram(programa.ruta);
    p.setArguments(argumentos);
    // The child inherits the whole environment; entries of entornoExtra replace variables of the
    // same name.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = entornoExtra.cbegin(); it != entornoExtra.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    // The child starts in its own folder, not in the caller's current folder.
    p.setWorkingDirectory(QFileInfo(programa.ruta).absolutePath());
    // The detached child keeps running after p is destroyed; false means the process could not be
    // started.
    return p.startDetached();
}

} // namespace plat
