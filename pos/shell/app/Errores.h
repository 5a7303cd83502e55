// The front's default error display: an error that no operation caught ends
// up in the error message box instead of unwinding through the event loop.
#pragma once

#include <QString>

#include <functional>
#include <stdexcept>

namespace vendaro {

class Preguntas;

// The readable text of an error of the database layer, the settings, the
// activity log, the version block or the standard library. A database error
// reads as fb::mensajeUsuario gives it: a lock conflict is the one message
// that another terminal is using the record.
QString textoError(const std::exception &e);

// Runs a window handler; an error it lets through is shown as a message of
// kind 'E' (keys accepted). Returns false when an error was shown.
bool protege(Preguntas &preguntas, const std::function<void()> &accion);

// A text that should hold an integer and does not.
class ErrorConversion : public std::runtime_error {
public:
    explicit ErrorConversion(const QString &texto);
    QString mensaje() const { return mensaje_; }

private:
    QString mensaje_;
};

// The integer in a text; throws ErrorConversion when there is none.
int enteroDe(const QString &texto);

} // namespace vendaro
