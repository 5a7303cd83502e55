// A terminal that dies while it holds a name: killed in the check-header
// dialog of a new table, or in the take-away dialog, its reservation is free
// for the other terminals right after, without a cashier releasing it; the
// terminal that takes it over holds it against the rest. The engine finds the
// dead terminal at its next deadlock scan, which the programs' own engine
// settings (these tests run on them) make come within a second or two; the
// terminal that waits for it shows its working note meanwhile.
#include "pos/checks/DatosCuenta.h"
#include "tests/checks/AyudaCuentas.h"
#include "tests/support/Procesos.h"

#include <QProcess>

#include <csignal>

namespace vendaro {

class ReservaChoqueTest : public CuentasBase {
protected:
    // Runs a cashier terminal in a process of its own that reserves a name
    // (the child's arguments after the cashier id) and stays in the dialog;
    // kills it there. Returns the name it held.
    QString muereConLaReserva(const QStringList &modo)
    {
        QProcess hijo;
        testproc::inicia(hijo, QStringLiteral(VENDARO_MESA_HIJO),
                         QStringList{files.dir, files.main, files.seg,
                                     QString::number(idUsuario(kCajero.nombre))} +
                             modo,
                         files.dir);
        QString mesa;
        const bool listo = testproc::espera(hijo, [&] {
            const QByteArray linea = hijo.readLine().trimmed();
            if (linea.startsWith("listo "))
                mesa = QString::fromUtf8(linea.mid(6));
            return !mesa.isEmpty();
        });
        EXPECT_TRUE(listo) << testproc::salida(hijo);
        EXPECT_TRUE(testproc::terminaCon(hijo, SIGKILL, 30));
        return mesa;
    }
    ComandosMesa::Resultado mesa(Terminal &t, const QString &nombre)
    {
        t.preguntas->guion().respondeTexto(nombre);
        return t.comandos->aMesa();
    }
};

TEST_F(ReservaChoqueTest, ATableNameHeldByATerminalKilledInTheHeaderDialogIsFreeForTheOthers)
{
    ASSERT_EQ(muereConLaReserva({QStringLiteral("mesa"), QStringLiteral("T9")}), QStringLiteral("T9"));
    EXPECT_TRUE(reservada(QStringLiteral("T9"))) << "nobody released it";

    // Terminal 2 opens the table at once, and now holds the name itself.
    // Its working note was up while it waited for the name, and gone by the
    // time the header dialog shows.
    auto otra = segunda();
    QStringList notas;
    otra->preguntas->respondeDatosCuenta([&](DatosCuenta &d) {
        notas = otra->marco->trabajos;
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    EXPECT_EQ(mesa(*otra, QStringLiteral("T9")), ComandosMesa::Resultado::Captura);
    EXPECT_EQ(notas.join(u'|').toStdString(), "Reservando la mesa T9, espere un momento...|");
    EXPECT_TRUE(otra->preguntas->fallos().isEmpty());
    preguntas->guion().respondeTexto(QStringLiteral("T9"));
    EXPECT_EQ(comandos->aMesa(), ComandosMesa::Resultado::Detenido);
    ASSERT_FALSE(mensajes().isEmpty());
    EXPECT_EQ(mensajes().last(), QStringLiteral("Se está capturando la mesa T9 en otra terminal!"));
}

TEST_F(ReservaChoqueTest, ATakeAwayNameHeldByATerminalKilledInTheTakeAwayDialogIsTakenAgain)
{
    ASSERT_EQ(muereConLaReserva({QStringLiteral("llevar")}), QStringLiteral("LLEVAR1"));
    EXPECT_TRUE(reservada(QStringLiteral("LLEVAR1")));

    // The next terminal to start a take-away sale counts from 1 again and
    // is not sent past the dead terminal's name.
    comoCajero();
    std::optional<CuentaEnCurso> llevar = comandos->reservaLlevar();
    ASSERT_TRUE(llevar);
    EXPECT_EQ(llevar->mesa, QStringLiteral("LLEVAR1"));
    comandos->liberaLlevar(*llevar);
    EXPECT_FALSE(reservada(QStringLiteral("LLEVAR1")));
}

} // namespace vendaro
