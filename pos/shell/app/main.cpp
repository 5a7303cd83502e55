// Vendaro, the point-of-sale front.
#include "pos/cashier/ModulosFrente.h"
#include "pos/shell/app/Programa.h"
#include "platform/Senales.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/app/TfmPadre.h"
#include "platform/db/Firebird.h"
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

    // SIGTERM, SIGINT and SIGHUP close the window, rolling back what is pending.
    plat::Senales senales;
    int resultado = 0;
    {
        Programa programa({}, modulosDelFrente());
        configuraImpresion(*programa.dm);
        QObject::connect(programa.fmPadre, &TfmPadre::programaCerrado, &app, &QCoreApplication::quit,
                         Qt::QueuedConnection);
        QObject::connect(&senales, &plat::Senales::terminar, programa.fmPadre, &TfmPadre::terminaPorSenal);
        programa.fmPadre->muestraEnPantalla();
        resultado = app.exec();
        // Ended by a signal: the log line is written, the process ends here.
        plat::Senales::terminaSiHuboSenal(resultado);
        plat::setBitacoraImpresion({});
    }
    // The security library's connection goes before the engine does.
    ondoseg::cierraConexion();
    return plat::Senales::codigoSalida(resultado);
}
