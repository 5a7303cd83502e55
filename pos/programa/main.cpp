// Vendaro, the point-of-sale front.
#include "common/AvisosQt.h"
#include "common/Idioma.h"
#include "pos/cashier/ModulosFrente.h"
#include "pos/shell/app/Programa.h"
#include "platform/Senales.h"
#include "pos/shell/data/Tdm.h"
#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/print/Impresora.h"

#include <QApplication>


using namespace vendaro;

int main(int argc, char *argv[])
{
    fb::initEnvironment();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vendaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vendaro"));
    comun::cargaTraducciones();
    comun::instalaAvisosQt();

    // SIGTERM, SIGINT and SIGHUP close the program in order, rolling back
    // what is pending (see ejecutaPrograma).
    plat::Senales senales;
    int resultado = 0;
    {
        Programa programa({}, modulosDelFrente());
        configuraImpresion(*programa.dm);
        resultado = ejecutaPrograma(programa, senales);
        plat::setBitacoraImpresion({});
        fb::fijaBitacoraMotor({});
    }
    // The security library's connection goes before the engine does.
    ondoseg::cierraConexion();
    return plat::Senales::codigoSalida(resultado);
}
