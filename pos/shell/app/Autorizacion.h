// Supervisor authorisation: a second user with the right signs in for one
// operation. The signed-in user stays; the outcome is a Supervisor value the
// caller reads after the dialog closes (nobody authorised until "Autorizar"
// succeeds).
#pragma once

#include "pos/shell/data/Supervisor.h"

#include <QChar>
#include <QString>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class Autorizacion {
public:
    Autorizacion(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

    // The process the next showing asks a supervisor for.
    void fijaProceso(int proceso) { proceso_ = proceso; }
    int proceso() const { return proceso_; }

    // Each showing: reads the change character; nobody is authorised yet.
    void alMostrar();
    QChar caracterCambio() const { return caracterCambio_; }

    // "Autorizar". The dialog closes afterwards in every case.
    void autorizar(const QString &usuario, const QString &contrasena);

    // The outcome of the last showing.
    const Supervisor &supervisor() const { return supervisor_; }

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    QChar caracterCambio_{u'.'};
    int proceso_ = -1;
    Supervisor supervisor_;
};

} // namespace vendaro
