// The product dialog of "Eliminar" and "Mover" apart from its widgets: the
// line's current quantity, the quantity to cancel or move, the reason with
// its stock box (cancel) or the target table (move), and what "Aceptar" and
// "Cancelar" do with the check this terminal holds ('B'). A cancel is
// committed first and its cancellation slip printed afterwards; a move goes
// to an open check only while it is still open, or to a new check whose
// table name is reserved first. Whatever way the dialog closes, the check
// is released.
#pragma once

#include "pos/checks/data/ServicioCancela.h"
#include "pos/shell/app/Marco.h"

#include <QString>

#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// The quantity typed: digits with at most one decimal point, above 0;
// none for anything else ("-1", "1.2.3", "abc", "0").
std::optional<plat::Cantidad> cantidadTecleada(const QString &texto);

class CancelaProd {
public:
    enum class Modo { Cancelar, Mover };
    enum class Resultado { Sigue, Cerrar };
    enum class Foco { Ninguno, Cantidad, Mesa, Motivo };

    // `autoriza`: who allowed the change, recorded on the lines. `marco`
    // shows the working note while the database is asked.
    CancelaProd(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, Modo modo, EncabezadoCancela cuenta,
                LineaCancela linea, Supervisor autoriza);

    Modo modo() const { return modo_; }

    // Shown fields.
    QString titulo, etiquetaMesa, etiquetaAccion, producto, cantidadActual;
    QString cantidad, mesa;
    bool mesaHabilitada = false, motivoVisible = true;
    std::vector<MotivoCancela> motivos;
    std::optional<int> motivo;
    bool afecta = false;
    // Where the focus goes after a refusal.
    Foco foco = Foco::Ninguno;

    // The quantity starts as the line's; the product reasons are read.
    void alMostrar();
    void cambiaMotivo(std::optional<int> id);
    // Touch clicks: the numeric keyboard for the quantity (touch terminals),
    // the alphanumeric one for the target table (move only).
    void clicCantidad();
    void clicMesa();
    Resultado acepta();
    // "Cancelar" and every other close: the check is released ('A').
    void cancela();
    bool terminada() const { return terminada_; }

private:
    // Gives the check back without logging an abandoned dialog (the
    // caller logged what failed).
    void libera();
    Resultado aceptaCancelar();
    Resultado aceptaMover();
    Resultado rechaza(const QString &texto, Foco enfoca);
    // The cancellation slip at the line's print location; false when it did
    // not print.
    bool imprimeCancelacion(plat::Cantidad q);
    // Releases the check after an error and shows the error.
    Resultado falla(const std::exception &e, const QString &texto, const QString &bitacora);
    // After a write that changed nothing: true (the work ends, the user
    // told) when another terminal took the check over meanwhile.
    bool tomadaPorOtra();
    // A database step under the working note (put up when it is not), and
    // the note taken away before any question or message.
    template <typename F>
    auto paso(F &&f);
    void sinNota() { nota_.reset(); }

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    Marco &marco_;
    std::optional<NotaTrabajo> nota_;
    ServicioCancela servicio_;
    Modo modo_;
    EncabezadoCancela cuenta_;
    LineaCancela linea_;
    Supervisor autoriza_;
    bool terminada_ = false;
};

} // namespace vendaro
