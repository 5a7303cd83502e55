// Starting the suite's other programs and the desktop tools. A program is
// always named by an absolute path, never by a bare name looked up through
// the current folder or the search path (where anybody could leave a file of
// that name): the suite's programs are taken from the running program's own
// folder, the tools from a fixed list of places of this system.
#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace plat {

// A program found at an absolute path, or nothing.
struct Programa {
    QString ruta; // absolute path; empty when not found
    bool encontrado() const { return !ruta.isEmpty(); }
};

// The suite's program of that name in the running program's own folder
// (QCoreApplication::applicationDirPath()), when it is there and executable.
Programa programaHermano(const QString &nombre);

// The first executable of a list of absolute paths (relative entries are
// skipped).
Programa primeroExistente(const QStringList &rutas);

// The desktop tools the back office offers: a calculator and a text editor.
Programa calculadora();
Programa blocDeNotas();

// Starts a program without waiting for it. `entornoExtra` is added to the
// child's environment only (a sign-in ticket travels there, never among the
// arguments). False when the program is not found or cannot be started.
bool lanza(const Programa &programa, const QStringList &argumentos,
           const QMap<QString, QString> &entornoExtra = {});

} // namespace plat
