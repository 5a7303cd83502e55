// A terminal in a process of its own for the crash tests of the send: it
// signs in as the waiter, captures a new table with three lines (one with an
// option) and sends it, and kills itself at the point of the send it is given
// (0: none).
// Arguments: folder, main database, security database, table, waiter id,
// point of the send.
#include "pos/checks/capture/Captura.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "tests/checks/AyudaCuentas.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"

#include <QCoreApplication>

#include <csignal>

using namespace vendaro;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 7)
        return 2;
    const int muerte = a[6].toInt();
    fijaParadaEnvio([muerte](PasoEnvio paso) {
        if (int(paso) == muerte)
            ::raise(SIGKILL);
    });
    const testdb::Files files{a[1], a[2], a[3]};
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(files.dir + QStringLiteral("spool")));
    Terminal t(files, QStringLiteral("T9"), a[5].toInt(), kMesero.perfil, QStringLiteral("MESERO"), false);
    Captura c(*t.dm, *t.preguntas, *t.marco, iniciaCapturaNueva(*t.dm, *t.marco, a[4]));
    c.alMostrar();
    for (int id : {1, 5, 15}) {
        c.productos = {*ServicioCaptura(*t.dm).producto(id)};
        t.preguntas->respondeDatosProducto(aceptaLinea([](DatosProd &d) {
            if (!d.ofrecidas.empty())
                d.agregaOpcion(0);
        }));
        c.agregaProducto(0);
    }
    return c.envia() == Captura::Resultado::Salida ? 0 : 1;
}
