// A user's right to a process, asked in one place. Every command that needs
// a process code asks here: the signed-in user's profile first, then, where
// the command allows it, a supervisor who signs in for that one operation.
// A refusal shows "NNNN - Acceso denegado!" built from the code, and the
// command's own log lines are written on the way.
#pragma once

#include "pos/shell/data/Supervisor.h"

#include <QString>

#include <optional>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// "NNNN - Acceso denegado!": the message a refused process shows.
QString accesoDenegado(int proceso);

// How one command asks for a right: the process, whether a supervisor may
// allow it, the refusal message's keys and the command's own log lines (an
// empty text writes nothing). Built in one expression:
//     PeticionDerecho(proceso::kNuevaMesa).sinSupervisor().anotaDenegado(...)
struct PeticionDerecho {
    explicit PeticionDerecho(int proceso) : proceso(proceso) {}

    // Only the signed-in user's profile counts: no supervisor is asked.
    PeticionDerecho &sinSupervisor() { supervisor = false; return *this; }
    // Space/Enter/S dismiss the refusal message (muestraMensaje's last argument).
    PeticionDerecho &conTeclas() { teclas = true; return *this; }
    // A supervisor id of 0 counts as nobody, as the sales screens have it.
    PeticionDerecho &soloIdPositivo() { idPositivo = true; return *this; }
    // Written when the user holds the right.
    PeticionDerecho &anotaConDerecho(const QString &t) { bitacoraConDerecho = t; return *this; }
    // Written when the user lacks it, before the supervisor is asked.
    PeticionDerecho &anotaSinDerecho(const QString &t) { bitacoraSinDerecho = t; return *this; }
    // Written when nobody allowed it, after the refusal message.
    PeticionDerecho &anotaDenegado(const QString &t) { bitacoraDenegado = t; return *this; }
    // Written when a supervisor allowed it: texto + id + separador + nombre + fin.
    PeticionDerecho &anotaAutorizado(const QString &texto, const QString &separador = QStringLiteral(" "),
                                     const QString &fin = QString())
    {
        bitacoraAutorizado = texto;
        this->separador = separador;
        this->fin = fin;
        return *this;
    }

    int proceso;
    bool supervisor = true;
    bool teclas = false;
    bool idPositivo = false;
    QString bitacoraConDerecho, bitacoraSinDerecho, bitacoraDenegado, bitacoraAutorizado, separador, fin;
};

// Who allows the process: the signed-in user when the profile holds it (his
// own id and name), else the supervisor who signed in for it. Nothing when
// nobody does, after the refusal message.
std::optional<Supervisor> pideDerecho(Tdm &dm, PreguntasFrente &preguntas, const PeticionDerecho &p);

} // namespace vendaro
