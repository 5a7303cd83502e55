// The busy-night load run (bench/carga): N terminal processes of the front
// on one real Firebird server, each signed in as a user of its own profile,
// running a restaurant's mix through the build's own logic classes. The
// coordinator (Noche.cpp) makes the databases and the users, starts the
// terminals, gathers their timings and checks the database afterwards; a
// terminal (Terminal.cpp) is this same program started with --terminal.
#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

namespace carga {

// What a terminal is started with.
struct Ajustes {
    int numero = 1;          // 1..terminales
    int terminales = 1;
    QString carpeta;         // the run's folder (ends with '/'): databases and one folder per terminal
    double ritmo = 0;        // checks a second over all terminals; 0: as fast as they can
    int segundos = 60;       // no check is started after this
    qint64 inicioMs = 0;     // the common start (ms since the epoch)
    bool pausas = true;      // paced: a moment of the user's own between two actions
    QString servidor, usuarioBd, claveBd;

    QStringList argumentos() const;
    static Ajustes desdeArgumentos(const QStringList &args);
    QString carpetaTerminal() const { return carpeta + QStringLiteral("t%1/").arg(numero); }
};

// The user and password of terminal n (its profile is 100 + n).
QString usuarioTerminal(int n);
QString claveTerminal(int n);
inline int perfilTerminal(int n) { return 100 + n; }

// How an action ended: done; refused by the system's rules (another
// terminal holds the check, the check was paid meanwhile); or a fault (an
// error, an unexpected question), which the run reports as a failure.
enum class Desenlace { Bien, Rechazo, Falla };

// One timed action, a line of a terminal's results file.
struct Muestra {
    QString accion;
    double ms = 0;
    Desenlace desenlace = Desenlace::Bien;
    QString nota;
    double pausaMs = 0; // the printer's pauses the action asked for (counted, not waited)
};

// A terminal's whole run: its process (the terminal's main).
int corre(const Ajustes &a);

} // namespace carga
