// VendaroAd, the back office. Command line: nothing, or the user id, the
// user's name and the profile id; a user is signed in from the command line
// only with the one-time ticket the starting program put in the environment.
#include "backoffice/app/Tppal.h"
#include "platform/ondoseguridad/Boletos.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Administración VD"));
    // The ticket is taken once and removed, so that no program started
    // from here inherits it.
    const QString boleto = qEnvironmentVariable(ondoseg::kVariableBoleto);
    qunsetenv(ondoseg::kVariableBoleto);
    fb::initEnvironment();

    vendaroad::Tdm dm;
    vendaroad::TdmCat cat(dm);
    vendaroad::Tppal ppal(dm, cat, QApplication::arguments().mid(1), boleto);
    ppal.resize(1024, 700);
    ppal.show();
    if (!ppal.inicia())
        return 0;
    return app.exec();
}
