#include "backoffice/app/Programa.h"

#include "backoffice/app/Tppal.h"
#include "platform/Senales.h"
#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QCoreApplication>

namespace vendaroad {

int ejecutaPrograma(Tppal &ppal, plat::Senales &senales)
{
    bool senal = false;
    // The close runs after the loops have ended, not inside a message box's:
    // the box answers as its Escape would and the step that asked stops.
    const QMetaObject::Connection aviso =
        QObject::connect(&senales, &plat::Senales::terminar, qApp, [&senal](int) {
            senal = true;
            QCoreApplication::exit(0);
        });
    ppal.muestraEnPantalla();
    int resultado = 0;
    // A signal heard during the start (in a message box) ends the program
    // before the loop: exec() would otherwise wait for another.
    if (ppal.inicia() && !senal)
        resultado = QCoreApplication::exec();
    QObject::disconnect(aviso);
    if (senal || plat::Senales::terminando()) {
        ppal.terminaPorSenal();
        ondoseg::cierraConexion();
        plat::Senales::terminaSiHuboSenal(resultado);
    }
    ondoseg::cierraConexion();
    return plat::Senales::codigoSalida(resultado);
}

} // namespace vendaroad
