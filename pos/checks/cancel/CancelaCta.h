// The cancel-check dialog ("Cancelación de la cuenta") apart from its
// widgets: the reasons for a whole check with the stock box, and what
// "Aceptar" and "Cancelar" do with the check this terminal holds ('B').
// Whatever way the dialog closes, the check ends cancelled or released.
#pragma once

#include "pos/checks/data/ServicioCancela.h"

#include <QString>

#include <optional>
#include <vector>

namespace vendaro {

class Marco;
class PreguntasFrente;
class Tdm;

class CancelaCta {
public:
    enum class Resultado {
        Sigue,  // the dialog stays open
        Cerrar, // done (cancelled, released or refused): close
    };

    // `autoriza`: who allowed the cancellation, recorded on the check.
    // `marco` shows the working note while the database is asked.
    CancelaCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, int folio, QString mesa, Supervisor autoriza);

    // Shown fields.
    QString mesa, folio;
    std::vector<MotivoCancela> motivos;
    std::optional<int> motivo;
    bool afecta = false;

    // Reads the reasons; the first is chosen with its stock flag.
    void alMostrar();
    // A reason chosen in the list: the stock box follows it.
    void cambiaMotivo(std::optional<int> id);
    // "Aceptar": asks, then cancels the header and the lines still open.
    Resultado acepta();
    // "Cancelar" and every other close: the check is released ('A').
    void cancela();
    // The check was cancelled or released: nothing is left to do.
    bool terminada() const { return terminada_; }
    // The check was cancelled (not only released).
    bool cancelada() const { return cancelada_; }

private:
    // Gives the check back without logging an abandoned dialog (the
    // caller logged what failed).
    void libera();
    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    ServicioCancela servicio_;
    int folio_;
    Supervisor autoriza_;
    bool terminada_ = false;
    bool cancelada_ = false;
};

} // namespace vendaro
