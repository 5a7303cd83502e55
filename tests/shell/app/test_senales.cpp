// The front ends when the system asks it to (SIGTERM, SIGINT, SIGHUP): the
// signal bridge itself, the close on a signal of the main window (pending
// work rolled back, not committed), and the built program run as a real
// process on a waiter terminal.
#include "tests/shell/app/Ayuda.h"
#include "tests/support/Procesos.h"
#include "platform/Senales.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/app/TfmPadre.h"

#include <QDate>
#include <QSignalSpy>

#include <csignal>

namespace vendaro {

namespace {

struct CasoSenal {
    int senal;
    const char *nombre;
};
const CasoSenal kSenales[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

const QString kPendiente = QStringLiteral("select descripcion from t_sucursales where id_sucursal = 1");

} // namespace

// SIGHUP is the one signal the engine leaves alone, so the bridge can be
// tried inside the test's own process (without the watchdog, which would
// end it).
TEST(Senales, ASignalBecomesOneCallOnTheGuiThread)
{
    plat::Senales senales(nullptr, std::chrono::milliseconds(0));
    QSignalSpy aviso(&senales, &plat::Senales::terminar);
    EXPECT_EQ(plat::Senales::recibida(), 0);
    EXPECT_EQ(plat::Senales::codigoSalida(7), 7);

    std::raise(SIGHUP);
    ASSERT_TRUE(aviso.wait(5000));
    std::raise(SIGHUP);
    procesaEventos();
    ASSERT_EQ(aviso.count(), 1);
    EXPECT_EQ(aviso.at(0).at(0).toInt(), SIGHUP);
    EXPECT_EQ(plat::Senales::recibida(), SIGHUP);
    EXPECT_EQ(plat::Senales::codigoSalida(0), 128 + SIGHUP);
    EXPECT_THROW(plat::Senales{}, std::logic_error);
}

TEST(Senales, NamesTheSignals)
{
    EXPECT_EQ(plat::Senales::nombre(SIGTERM), QStringLiteral("SIGTERM"));
    EXPECT_EQ(plat::Senales::nombre(SIGINT), QStringLiteral("SIGINT"));
    EXPECT_EQ(plat::Senales::nombre(SIGHUP), QStringLiteral("SIGHUP"));
    EXPECT_EQ(plat::Senales::nombre(0), QString());
}

class CierrePorSenalTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        antes = valor(kPendiente).toString();
        antesSeg = descripcionMesero();
        pendiente();
    }
    // An order being captured and an edit on the security side, neither
    // committed yet.
    void pendiente()
    {
        conectaDm();
        fb::exec(dm->trCaptura, QStringLiteral("update t_sucursales set descripcion = :d where id_sucursal = 1"),
                 {{"d", QStringLiteral("PENDIENTE")}});
        fb::exec(dm->trSeg,
                 QStringLiteral("update USUARIOS set DESCRIPCION = :d where ID_SISTEMA = 9 and USUARIO = 'MESERO'"),
                 {{"d", QStringLiteral("PENDIENTE")}});
    }
    QString descripcionMesero()
    {
        return valorSeg(QStringLiteral("select DESCRIPCION from USUARIOS where ID_SISTEMA = 9 and USUARIO = 'MESERO'"))
            .toString();
    }
    QString antes, antesSeg;
};

TEST_F(CierrePorSenalTest, ASignalRollsBackWhatIsPendingAndClosesQuietly)
{
    const CasoSenal casos[] = {kSenales[0], kSenales[1], kSenales[2], {0, nullptr}};
    for (const CasoSenal &c : casos) {
        SCOPED_TRACE(c.nombre ? c.nombre : "engine shutdown");
        if (!dm->dbBDD_VD.connected())
            pendiente();
        TfmPadre padre;
        padre.conecta(*dm, *preguntas);
        QSignalSpy cerrado(&padre, &TfmPadre::programaCerrado);
        padre.terminaPorSenal(c.senal);
        EXPECT_TRUE(padre.cerrado());
        EXPECT_EQ(cerrado.count(), 1);
        EXPECT_FALSE(dm->trCaptura.active());
        EXPECT_FALSE(dm->trSeg.active());
        EXPECT_FALSE(dm->dbBDD_VD.connected());
        EXPECT_FALSE(dm->dbBDD_SEG.connected());
        EXPECT_EQ(valor(kPendiente).toString(), antes);
        EXPECT_EQ(descripcionMesero(), antesSeg);
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(QLatin1Char('\n')).toStdString();
        ASSERT_FALSE(bitacora().isEmpty());
        EXPECT_EQ(bitacora().last(), c.nombre ? QStringLiteral("cerrando programa por señal %1 - ok").arg(c.nombre)
                                              : QStringLiteral("cerrando programa por señal del sistema - ok"));
    }
}

TEST_F(CierrePorSenalTest, TheNormalCloseStillCommits)
{
    TfmPadre padre;
    padre.conecta(*dm, *preguntas);
    padre.close();
    EXPECT_TRUE(padre.cerrado());
    EXPECT_FALSE(dm->dbBDD_VD.connected());
    EXPECT_EQ(valor(kPendiente).toString(), QStringLiteral("PENDIENTE"));
    EXPECT_TRUE(bitacora().isEmpty());
}

// The connection the engine already shut down is left behind without a
// message: a second close on a signal finds everything gone.
TEST_F(CierrePorSenalTest, ASignalAfterTheConnectionsAreGoneAsksNothing)
{
    dm->trCaptura.rollback();
    dm->trSeg.rollback();
    dm->dbBDD_VD.disconnect();
    dm->dbBDD_SEG.disconnect();
    ServiciosPadre servicios(*dm, *preguntas, *marco);
    servicios.cierrePorSenal(SIGTERM);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("cerrando programa por señal SIGTERM - ok")});
}

// The built program on a waiter terminal of an open day, in two places:
// resting at the sign-in (which drops the connections, but the engine is
// loaded and catches SIGINT and SIGTERM itself), and attached to both
// databases with their transactions open under an error message (the list
// of users cannot be read), a modal loop of its own.
class ProgramaFrenteTest : public FrenteBase {
protected:
    QMap<QString, QString> ajustes() const override
    {
        return {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                {QStringLiteral("terminal_meseros"), QStringLiteral("1")},
                {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}};
    }
};

TEST_F(ProgramaFrenteTest, EachTerminationSignalEndsItWithinFiveSecondsWithoutAnAttachmentLeft)
{
    ejecuta(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0, fecha_operacion = :hoy "
                           "where id_sucursal = 1"),
            {{"hoy", QDate::currentDate()}});
    const QString iniciado = QStringLiteral("inicia TERMINAL DE MESERO - ok");
    for (const bool conectado : {false, true}) {
        if (conectado)
            testdb::ejecutaAdmin(files.seg,
                                 QStringLiteral("alter table USUARIOS alter DESCRIPCION to DESCRIPCION_FUERA"));
        for (const CasoSenal &c : kSenales) {
            SCOPED_TRACE(std::string(conectado ? "attached, under a message: " : "at the sign-in: ") + c.nombre);
            const qsizetype lineas = bitacora().size();
            QProcess vendaro;
            testproc::inicia(vendaro, QStringLiteral(VENDARO_PROGRAMA), {}, files.dir);
            const qint64 pid = vendaro.processId();
            ASSERT_TRUE(testproc::espera(vendaro, [&] {
                return conectado ? testproc::conexionesDe(files.main, pid) > 0 &&
                                       testproc::conexionesDe(files.seg, pid) > 0
                                 : bitacora().mid(lineas).contains(iniciado);
            })) << testproc::salida(vendaro);

            ASSERT_TRUE(testproc::terminaCon(vendaro, c.senal, 5)) << testproc::salida(vendaro);
            EXPECT_EQ(vendaro.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(vendaro.exitCode(), 128 + c.senal);
            EXPECT_EQ(testproc::conexionesDe(files.main, pid), 0);
            EXPECT_EQ(testproc::conexionesDe(files.seg, pid), 0);
            ASSERT_FALSE(bitacora().isEmpty());
            EXPECT_EQ(bitacora().last(), QStringLiteral("cerrando programa por señal %1 - ok").arg(c.nombre));
        }
    }
}

} // namespace vendaro
