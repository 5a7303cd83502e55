// What the screens ask of the main window: the screen switch, the left menu,
// the caption and the logo, besides what the start-up sequence asks; and the
// program's busy flag.
#pragma once

#include "pos/shell/app/Ocupacion.h"
#include "pos/shell/data/Arranque.h"

#include <QString>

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

    // The busy flag the frame and the commands share.
    Ocupacion ocupacion;
};

// The working note for the life of a scope, taken away on every way out:
// for a step that may wait for another terminal (a name or a row that a
// terminal which died still held, until the engine finds it gone).
class NotaTrabajo {
public:
    NotaTrabajo(Marco &marco, const QString &texto) : marco_(marco) { marco_.indicaTrabajo(texto); }
    ~NotaTrabajo() { marco_.indicaTrabajo(QString()); }
    NotaTrabajo(const NotaTrabajo &) = delete;
    NotaTrabajo &operator=(const NotaTrabajo &) = delete;

private:
    Marco &marco_;
};

} // namespace vendaro
