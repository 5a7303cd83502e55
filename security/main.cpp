// OndoSeguridad: users, profiles, processes and permissions of the security
// database. Command line: the system number, and "3" to show the processes.
#include "Dialogos.h"
#include "Inicio.h"
#include "PreguntasVentanas.h"
#include "Seguridad.h"
#include "Tmain.h"

#include <QApplication>
#include <QScreen>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ondo Seguridad"));

    fb::Database dbSeg(QStringLiteral("dbBDD_SEG"));
    PreguntasVentanas preguntas;
    const auto opciones = inicia(QApplication::arguments().mid(1), dbSeg, preguntas);
    if (!opciones)
        return 0;

    Seguridad seg(dbSeg, opciones->idSistema, preguntas);
    try {
        seg.abre();
    } catch (const fb::Error &e) {
        muestraError(e.message(), QStringLiteral("Error"));
        return 1;
    }
    Tmain fmMain(seg, opciones->muestraProcesos);
    // Window managers maximize it; without one it still fills the screen.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        fmMain.setGeometry(pantalla->availableGeometry());
    fmMain.showMaximized();
    const int r = app.exec();
    try {
        dbSeg.disconnect();
    } catch (const fb::Error &) {
    }
    return r;
}
