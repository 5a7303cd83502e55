// VendaroAd, the back office. Command line: nothing, or the user id, the
// user's name and the profile id; a user is signed in from the command line
// only with the one-time ticket the starting program put in the environment.
#include "backoffice/app/Programa.h"
#include "backoffice/app/Tppal.h"
#include "common/AvisosQt.h"
#include "common/Idioma.h"
#include "platform/Senales.h"
#include "platform/ondoseguridad/Boletos.h"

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

    // SIGTERM, SIGINT and SIGHUP end the program as its own close does,
    // also from the sign-in or a message box (see ejecutaPrograma).
    plat::Senales senales;
    vendaroad::Tdm dm;
    vendaroad::TdmCat cat(dm);
    vendaroad::Tppal ppal(dm, cat, QApplication::arguments().mid(1), boleto);
    return vendaroad::ejecutaPrograma(ppal, senales);
}
