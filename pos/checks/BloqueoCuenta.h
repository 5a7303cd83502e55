// The check lock: how a command claims an existing check for this terminal
// before it works on it. The state is read; an open check is claimed with
// one conditional update committed at once ('B' only while it is still in
// the state seen), so that of two terminals claiming at once exactly one
// wins and the other reads the state again and is asked as for any blocked
// check. A blocked check is taken over only with process 1102 (the
// supervisor authorisation); paid, cancelled and saved counter-sale checks
// stop the command. A check still blocked by this same terminal (a give-back
// that could not be written, a connection lost with its server, also before
// the program was started again) is claimed again without a question
// (Tdm::retomaCuenta). The texts differ by command and come from one table.
// The terminal shows its working note while it reads and claims the check
// (the claim may wait for a row another transaction holds), and the window
// goes on drawing meanwhile; a row still held when the bounded lock wait
// runs out stops the claim at once with the message that another terminal
// uses it, never after a second wait (a check of this terminal's stays its
// own).
#pragma once

#include <QChar>
#include <QString>

#include <functional>

namespace vendaro {

class Marco;
class PreguntasFrente;
class ServicioCuentas;
class Tdm;

// The commands that work on an existing check.
enum class ComandoCuenta {
    Captura,
    Impresion,
    Pago,
    CambioDatos,
    Cancelacion,
    QuitarProductos,
    MoverProductos,
};

// The texts of the protocol for one command.
struct TextosBloqueo {
    QString pregunta;          // the question about a blocked check
    QString bitacoraNo;        // log line when the user answers "No"
    QString rechazo;           // the refused unlock
    QString bitacoraRechazo;   // its log line
    bool teclasRechazo;        // the refusal accepts Space, Enter and S
    QString desbloqueo;        // log line of an authorised unlock, before id and name
    QString separador;         // between id and name
    QString finDesbloqueo;     // after the name
    QString pagada;            // the check was paid
};

const TextosBloqueo &textosBloqueo(ComandoCuenta comando);

class BloqueoCuenta {
public:
    enum class Resultado {
        Tomada,   // the check is 'B' for this terminal: the command goes on
        Detenida, // the command stops (message shown, nothing claimed)
    };

    // `marco` shows the working note during the database steps.
    BloqueoCuenta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco);

    // Claims the check `folio` for `comando`. `antesDeBloquear` is the
    // command's own permission check where it comes after the state checks
    // (false stops: the command has shown its refusal). A check whose row
    // another transaction holds past the lock wait stops with the message
    // that another terminal uses it. Other database errors are thrown;
    // nothing is claimed then.
    Resultado toma(int folio, ComandoCuenta comando, const std::function<bool()> &antesDeBloquear = {});

private:
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
};

} // namespace vendaro
