// Supervisor authorisation: a second user with the right signs in for one
// operation. The signed-in user stays; the outcome goes to the data module's
// idAutoriza (-1: nobody authorised) and nombreAutoriza. The caller sets
// procesoAutoriza first and resets idAutoriza to -1 when it is done.
#pragma once

#include <QChar>
#include <QString>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class Autorizacion {
public:
    Autorizacion(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

    // Each showing: reads the change character and clears idAutoriza to -1.
    void alMostrar();
    QChar caracterCambio() const { return caracterCambio_; }

    // "Autorizar". The dialog closes afterwards in every case.
    void autorizar(const QString &usuario, const QString &contrasena);

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    QChar caracterCambio_{u'.'};
};

} // namespace vendaro
