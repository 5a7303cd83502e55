// OndoSeguridad: users, profiles, processes and permissions of the security
// database. Command line: the system number, and "3" to show the processes.
#include "common/Dialogos.h"
#include "common/AvisosQt.h"
#include "common/Idioma.h"
#include "security/Inicio.h"
#include "security/PreguntasVentanas.h"
#include "security/Seguridad.h"
#include "platform/Senales.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "security/Tmain.h"

#include <QApplication>
#include <QScreen>

using namespace seguridad;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondo Seguridad"));
    comun::cargaTraducciones();
    comun::instalaAvisosQt();

    // SIGTERM, SIGINT and SIGHUP end the program at once, also from the
    // sign-in or a message box: an edit in progress is rolled back, never
    // committed, and the connection is dropped.
    plat::Senales senales;
    // The security library's connection (the sign-in) is dropped on every
    // way out.
    struct CierraBiblioteca {
        ~CierraBiblioteca() { ondoseg::cierraConexion(); }
    } cierraBiblioteca;
    fb::Database dbSeg(QStringLiteral("dbBDD_SEG"));
    Seguridad *abierta = nullptr;
    QObject::connect(&senales, &plat::Senales::terminar, &app, [&](int) {
        if (abierta)
            abierta->descarta();
        try {
            dbSeg.disconnect();
        } catch (const fb::Error &) {
            // Already shut by the engine.
        }
        ondoseg::cierraConexion();
        QCoreApplication::exit(plat::Senales::codigoSalida(0));
    });

    PreguntasVentanas preguntas;
    const auto opciones = inicia(QApplication::arguments().mid(1), dbSeg, preguntas);
    if (!opciones)
        return plat::Senales::codigoSalida(0);

    Seguridad seg(dbSeg, opciones->idSistema, preguntas);
    abierta = &seg;
    try {
        seg.abre();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return 1;
    }
    Tmain fmMain(seg, opciones->muestraProcesos);
    // Window managers maximize it; without one it still fills the screen.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        fmMain.setGeometry(pantalla->availableGeometry());
    fmMain.showMaximized();
    const int r = app.exec();
    plat::Senales::terminaSiHuboSenal(r);
    abierta = nullptr;
    try {
        dbSeg.disconnect();
    } catch (const fb::Error &) {
    }
    return plat::Senales::codigoSalida(r);
}
