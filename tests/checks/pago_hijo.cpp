// A cashier terminal in a process of its own for the crash test of the
// payment: it pays a printed check of customer 1 with cash and the credit
// method, and kills itself at the point of the payment it is given (0: none).
// Arguments: folder, main database, security database, folio, cashier id,
// point of the payment.
#include "pos/checks/data/ServicioPago.h"
#include "pos/checks/payment/ComandosPago.h"
#include "tests/checks/AyudaPago.h"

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
    fijaParadaPago([muerte](PasoPago paso) {
        if (int(paso) == muerte)
            ::raise(SIGKILL);
    });
    const testdb::Files files{a[1], a[2], a[3]};
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(files.dir + QStringLiteral("spool")));
    Terminal t(files, QStringLiteral("T8"), a[5].toInt(), kCajero.perfil, QStringLiteral("CAJERO"), true);
    const int folio = a[4].toInt();
    t.lista->refresca();
    if (!t.lista->localizaFolio(folio))
        return 3;
    CajeroGuion cajero;
    cajero.usuario = [](PagaCta &p) {
        aplicaForma(p, kFpEfectivo, QStringLiteral("100"));
        aplicaForma(p, kFpCredito, QString());
    };
    ComandosPago pago(*t.dm, *t.preguntas, *t.marco, *t.lista, cajero.dialogo());
    return pago.aPagarOp() == ComandosPago::Resultado::Pagado ? 0 : 1;
}
