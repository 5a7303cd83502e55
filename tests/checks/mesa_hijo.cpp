// A terminal in a process of its own for the tests of a name held by a
// terminal that dies: signed in as the cashier, it reserves a new table's
// name on "M e s a" and stays in the check-header dialog, or reserves the
// next take-away name as "Llevar" does and stays in the take-away dialog,
// until it is killed. It prints "listo NAME" once the name is reserved.
// Arguments: folder, main database, security database, cashier id, then
// "mesa" and the table's name, or "llevar".
#include "pos/checks/DatosCuenta.h"
#include "tests/checks/AyudaCuentas.h"

#include <QCoreApplication>
#include <QThread>

#include <iostream>

using namespace vendaro;

namespace {

[[noreturn]] void quedaEnElDialogo(const QString &mesa)
{
    std::cout << "listo " << mesa.toStdString() << std::endl;
    for (;;)
        QThread::sleep(60);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() < 6)
        return 2;
    const testdb::Files files{a[1], a[2], a[3]};
    Terminal t(files, QStringLiteral("T9"), a[4].toInt(), kCajero.perfil, QStringLiteral("CAJERO"), true);
    if (a[5] == QStringLiteral("mesa") && a.size() > 6) {
        t.preguntas->respondeDatosCuenta([](DatosCuenta &d) -> bool { quedaEnElDialogo(d.mesa); });
        t.preguntas->guion().respondeTexto(a[6]);
        t.comandos->aMesa();
    } else if (a[5] == QStringLiteral("llevar")) {
        if (const auto llevar = t.comandos->reservaLlevar())
            quedaEnElDialogo(llevar->mesa);
    }
    // Never reached the dialog: what the terminal was told.
    for (const QString &m : t.mensajes())
        std::cout << m.toStdString() << std::endl;
    return 1;
}
