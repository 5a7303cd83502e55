// What the screens ask of the main window: the screen switch, the left menu,
// the caption and the logo, besides what the start-up sequence asks; and the
// program's busy flag.
#pragma once

#include "pos/shell/app/Ocupacion.h"
#include "pos/shell/data/Arranque.h"

#include <QString>

#include <functional>
#include <optional>
#include <type_traits>
#include <utility>

namespace vendaro {

class Marco : public VentanaArranque {
public:
    // Screens by number (pantalla:: in Codigos.h): 0 start of operations,
    // 1 open checks, 2 sign-in, 3 order capture, 4 cashier functions,
    // 5 counter sales. The current screen closes and the new one is created
    // and shown; any other number does nothing.
    virtual void cambiaPantalla(int pantalla) = 0;
    virtual void muestraMenuIzquierdo(bool visible) = 0;
    virtual void fijaTitulo(const QString &titulo) = 0;
    // Loads a picture file (relative to the working folder) into the logo.
    virtual void cargaImagenLogo(const QString &archivo) = 0;
    // A step that may keep the window busy (the day cut waiting for another
    // terminal's lock): the text is shown at once, with the wait cursor, in
    // a small note over the window that stays until the step ends; an empty
    // text takes both away.
    virtual void indicaTrabajo(const QString &texto) { (void)texto; }
    // Runs a database step while the working note is up: the window goes on
    // drawing itself until the step ends (a window taken away from over it,
    // the note), takes no input and runs no timer meanwhile; anything else
    // that comes for the window waits for the step's end. The step's error
    // is thrown here. A step asks the user nothing and touches no window.
    // By default it simply runs.
    virtual void ejecutaEnEspera(const std::function<void()> &paso) { paso(); }

    // The busy flag the frame and the commands share.
    Ocupacion ocupacion;

private:
    friend class NotaTrabajo;
    QString notaActual_; // the working note up now (NotaTrabajo keeps it)
};

// The working note for the life of a scope, taken away on every way out:
// for a step that may wait for another terminal (a name or a row that a
// terminal which died still held, until the engine finds it gone), or for
// a server that stopped answering. A note inside another one's scope shows
// its own text and puts the outer one back when it ends.
class NotaTrabajo {
public:
    NotaTrabajo(Marco &marco, const QString &texto) : marco_(marco), previa_(marco.notaActual_)
    {
        marco_.notaActual_ = texto;
        marco_.indicaTrabajo(texto);
    }
    ~NotaTrabajo()
    {
        marco_.notaActual_ = previa_;
        marco_.indicaTrabajo(previa_);
    }
    NotaTrabajo(const NotaTrabajo &) = delete;
    NotaTrabajo &operator=(const NotaTrabajo &) = delete;

    // Runs a database step under the note (Marco::ejecutaEnEspera) and
    // gives its result.
    template <typename F>
    auto corre(F &&paso) -> std::invoke_result_t<F &>
    {
        using R = std::invoke_result_t<F &>;
        if constexpr (std::is_void_v<R>) {
            marco_.ejecutaEnEspera([&] { paso(); });
        } else {
            std::optional<R> r;
            marco_.ejecutaEnEspera([&] { r.emplace(paso()); });
            return std::move(*r);
        }
    }

private:
    Marco &marco_;
    QString previa_;
};

} // namespace vendaro
