// VendaroAd, the back office. Command line: nothing, or the user id, the
// user's name and the profile id; a user is signed in from the command line
// only with the one-time ticket the starting program put in the environment.
#include "backoffice/app/Tppal.h"
#include "common/AvisosQt.h"
#include "common/Idioma.h"
#include "platform/Senales.h"
#include "platform/ondoseguridad/Boletos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Administración VD"));
    comun::cargaTraducciones();
    comun::instalaAvisosQt();
    // The ticket is taken once and removed, so that no program started
    // from here inherits it.
    const QString boleto = qEnvironmentVariable(ondoseg::kVariableBoleto);
    qunsetenv(ondoseg::kVariableBoleto);
    fb::initEnvironment();

    // SIGTERM, SIGINT and SIGHUP end the program at once, also from the
    // sign-in or a message box: what is pending is rolled back, never
    // committed, and the connection is dropped.
    plat::Senales senales;
    vendaroad::Tdm dm;
    vendaroad::TdmCat cat(dm);
    QObject::connect(&senales, &plat::Senales::terminar, &app, [&](int) {
        for (fb::Transaction *tr : {&cat.trCatalogos, &cat.trFlash, &dm.trInformes, &dm.trMovimientos}) {
            try {
                tr->rollback();
            } catch (const fb::Error &) {
                // Already shut by the engine.
            }
        }
        try {
            dm.dbBDD_VD.disconnect();
        } catch (const fb::Error &) {
        }
        ondoseg::cierraConexion();
        QCoreApplication::exit(plat::Senales::codigoSalida(0));
    });

    vendaroad::Tppal ppal(dm, cat, QApplication::arguments().mid(1), boleto);
    ppal.muestraEnPantalla();
    if (!ppal.inicia()) {
        ondoseg::cierraConexion();
        return plat::Senales::codigoSalida(0);
    }
    const int r = app.exec();
    plat::Senales::terminaSiHuboSenal(r);
    ondoseg::cierraConexion();
    return r;
}
