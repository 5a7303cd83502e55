// The front as a real process (frente_hijo: the program as main() runs it,
// with scripted answers): ended by SIGTERM, SIGINT or SIGHUP in each state a
// terminal can be in, and cut from its server through a relay of the test's
// own that stalls and goes on.
#include "tests/shell/app/Ayuda.h"
#include "tests/support/Procesos.h"
#include "tests/support/Relevo.h"

#include "platform/Settings.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QProcess>
#include <QTime>

#include <csignal>

namespace vendaro {

namespace {

// The child's conversation: commands written, its lines read back.
class Hijo {
public:
    explicit Hijo(const QString &carpeta)
    {
        testproc::inicia(proceso, QStringLiteral(VENDARO_FRENTE_HIJO), {carpeta}, carpeta);
    }
    ~Hijo()
    {
        if (proceso.state() != QProcess::NotRunning) {
            proceso.kill();
            proceso.waitForFinished(5000);
        }
    }
    // Writes the command and waits for its "LISTO"; the lines it printed
    // on the way (its messages) are returned.
    QStringList ordena(const QString &orden, int segundos = 60)
    {
        proceso.write((orden + QLatin1Char('\n')).toUtf8());
        QStringList lineas;
        QElapsedTimer reloj;
        reloj.start();
        while (reloj.elapsed() < segundos * 1000) {
            while (proceso.canReadLine()) {
                const QString l = QString::fromUtf8(proceso.readLine()).trimmed();
                if (l == QLatin1String("LISTO"))
                    return lineas;
                lineas << l;
            }
            if (proceso.state() == QProcess::NotRunning || !proceso.waitForReadyRead(200))
                if (proceso.state() == QProcess::NotRunning)
                    break;
        }
        ADD_FAILURE() << "no LISTO after " << orden.toStdString() << ": " << lineas.join(u'|').toStdString()
                      << proceso.readAllStandardError().toStdString();
        return lineas;
    }
    // What it printed since the last command.
    QStringList resto()
    {
        QStringList lineas;
        proceso.waitForReadyRead(100);
        while (proceso.canReadLine())
            lineas << QString::fromUtf8(proceso.readLine()).trimmed();
        return lineas;
    }
    QProcess proceso;
};

QStringList avisos(const QStringList &lineas)
{
    QStringList m;
    for (const QString &l : lineas)
        if (l.startsWith(QLatin1String("MENSAJE: ")) || l.startsWith(QLatin1String("ERROR: ")))
            m << l;
    return m;
}

struct CasoSenal {
    int senal;
    const char *nombre;
};

} // namespace

class FrenteEnProceso : public FrenteBase {
protected:
    QMap<QString, QString> ajustes() const override
    {
        return {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}};
    }
    void SetUp() override
    {
        FrenteBase::SetUp();
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0, id_cajero = 2 where id_sucursal = 1"),
                {{"hoy", QDate::currentDate()}});
        // A printed check waiting to be paid.
        ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, "
                               "id_cliente, cliente, id_mesero, mesero, comensales, total, impresa, hora_impresion, "
                               "estado_actual, id_area) values (1, 7, :hoy, 1, '12:00:00', '7', 0, 'PUBLICO', 3, "
                               "'MESERO DE DEMOSTRACIÓN', 2, 150, 1, :h, 'A', 1)"),
                {{"hoy", QDate::currentDate()}, {"h", QTime::currentTime()}});
    }
    // The cashier signs in and opens the day: the open-checks screen.
    void enCuentas(Hijo &h)
    {
        EXPECT_EQ(avisos(h.ordena(QStringLiteral("firma cajero 1111"))), QStringList{});
        EXPECT_EQ(avisos(h.ordena(QStringLiteral("abre"))), QStringList{});
    }
    // Ends the child with the signal; checks it went within five seconds,
    // in order and without a message, leaving no reservation and no
    // attachment behind.
    void terminaEnOrden(Hijo &h, const CasoSenal &c, const QStringList &bitacoraEsperada)
    {
        const qint64 pid = h.proceso.processId();
        const qsizetype lineas = bitacora().size();
        ASSERT_TRUE(testproc::terminaCon(h.proceso, c.senal, 5)) << testproc::salida(h.proceso);
        EXPECT_EQ(h.proceso.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(h.proceso.exitCode(), 128 + c.senal);
        EXPECT_EQ(avisos(h.resto()), QStringList{});
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp")).toInt(), 0);
        EXPECT_EQ(testproc::conexionesDe(files.main, pid), 0);
        EXPECT_EQ(testproc::conexionesDe(files.seg, pid), 0);
        QStringList esperada = bitacoraEsperada;
        esperada << QStringLiteral("cerrando programa por señal %1 - ok").arg(QLatin1String(c.nombre));
        EXPECT_EQ(bitacora().mid(lineas), esperada) << bitacora().mid(lineas).join(u'|').toStdString();
    }
};

TEST_F(FrenteEnProceso, ASignalWhileCapturingDropsTheCaptureAndReleasesTheTable)
{
    const CasoSenal casos[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    int mesa = 60;
    for (const CasoSenal &c : casos) {
        SCOPED_TRACE(c.nombre);
        Hijo h(files.dir);
        enCuentas(h);
        const QString nombre = QString::number(++mesa);
        EXPECT_EQ(avisos(h.ordena(QStringLiteral("mesa ") + nombre)), QStringList{});
        EXPECT_EQ(avisos(h.ordena(QStringLiteral("linea"))), QStringList{});
        ASSERT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = :m"), {{"m", nombre}}).toInt(),
                  1);
        terminaEnOrden(h, c, {QStringLiteral("se abortó la operación de captura - ok")});
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa = :m"), {{"m", nombre}}).toInt(),
                  0);
    }
}

TEST_F(FrenteEnProceso, ASignalWhenSignedInOrInADialogEndsItInOrder)
{
    {
        SCOPED_TRACE("signed in");
        Hijo h(files.dir);
        enCuentas(h);
        terminaEnOrden(h, {SIGINT, "SIGINT"}, {});
    }
    {
        SCOPED_TRACE("in the header dialog of a new table");
        Hijo h(files.dir);
        enCuentas(h);
        EXPECT_EQ(avisos(h.ordena(QStringLiteral("dialogo 70"))), QStringList{});
        ASSERT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = '70'")).toInt(), 1);
        terminaEnOrden(h, {SIGHUP, "SIGHUP"}, {});
    }
}

TEST_F(FrenteEnProceso, ASignalInThePaymentWindowGivesTheCheckBack)
{
    Hijo h(files.dir);
    enCuentas(h);
    EXPECT_EQ(avisos(h.ordena(QStringLiteral("paga 7"))), QStringList{});
    ASSERT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 7")).toString(),
              QStringLiteral("B"));
    terminaEnOrden(h, {SIGTERM, "SIGTERM"}, {QStringLiteral("se abortó la operación de pago - ok")});
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 7")).toString(),
              QStringLiteral("A"));
}

// A database file that is not a database (empty, a few bytes, or larger
// than a header) reads the same for every size: the sign-in shows the
// Spanish message and the log gets the engine's text. A main database's
// fault keeps the terminal at the sign-in, before any screen of empty
// lists; a security database's ends the program.
TEST_F(FrenteEnProceso, AFileThatIsNotADatabaseGetsTheSameMessageAndLogLineWhateverItsSize)
{
    const QString malo = files.dir + QStringLiteral("malo/");
    ASSERT_TRUE(QDir().mkpath(malo));
    QFile::setPermissions(malo, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup);
    struct Caso {
        const char *archivo;
        const char *clave; // the settings key whose folder holds it
        const char *conexion; // how the texts name it: by its file
        qsizetype tamano;
    };
    const Caso casos[] = {
        {"BDD_VD.FDB", "Vendaro", "BDD_VD.FDB", 0},   {"BDD_VD.FDB", "Vendaro", "BDD_VD.FDB", 29},
        {"BDD_VD.FDB", "Vendaro", "BDD_VD.FDB", 16384}, {"BDD_SEG.FDB", "Seguridad", "BDD_SEG.FDB", 0},
        {"BDD_SEG.FDB", "Seguridad", "BDD_SEG.FDB", 29}, {"BDD_SEG.FDB", "Seguridad", "BDD_SEG.FDB", 16384},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.archivo) + " of " + std::to_string(c.tamano) + " bytes");
        const QString archivo = malo + QString::fromLatin1(c.archivo);
        QFile::remove(archivo);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(c.tamano, 'x'));
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                         QFileDevice::ReadGroup);
        testdb::writeSettings(files, ajustes());
        plat::writeSetting(QString::fromLatin1(c.clave), QStringLiteral("ruta"), malo);
        const QString noEsBase = QStringLiteral("No se pudo abrir la base de datos %1: el archivo %2 no es una base de "
                                                "datos válida. Revise la ruta de la base de datos en la configuración.")
                                     .arg(QLatin1String(c.conexion), archivo);
        const qsizetype antes = bitacora().size();

        Hijo h(files.dir);
        const bool principal = QLatin1String(c.clave) == QLatin1String("Vendaro");
        const QString dijo = avisos(h.ordena(QStringLiteral("firma cajero 1111"))).join(u'|');
        if (principal) {
            EXPECT_EQ(dijo.toStdString(), (QStringLiteral("MENSAJE: ") + noEsBase).toStdString());
            EXPECT_EQ(h.ordena(QStringLiteral("pantalla")).join(u'|').toStdString(), "PANTALLA 2");
        } else {
            EXPECT_EQ(dijo.toStdString(), "MENSAJE: No se tiene acceso a la base de datos de seguridad! Pongase en "
                                          "contacto con el administrador del sistema.");
            EXPECT_TRUE(h.proceso.waitForFinished(30000)) << "the program did not end";
        }
        // The engine's own text, for whoever mends the file, and on a
        // security database's fault what the terminal was told.
        QStringList nuevas = bitacora().mid(antes);
        ASSERT_EQ(nuevas.size(), principal ? 1 : 2) << nuevas.join(u'|').toStdString();
        const QString motor = nuevas.takeFirst();
        EXPECT_TRUE(motor.startsWith(QLatin1String(c.conexion) + QStringLiteral(": "))) << motor.toStdString();
        EXPECT_TRUE(motor.contains(archivo)) << motor.toStdString();
        EXPECT_TRUE(motor.endsWith(QStringLiteral(" - error"))) << motor.toStdString();
        if (!principal)
            EXPECT_EQ(nuevas.join(u'|').toStdString(),
                      (QStringLiteral("sin acceso a la base de datos de seguridad: ") + noEsBase +
                       QStringLiteral(" - error"))
                          .toStdString());
        QFile::remove(archivo);
    }
}

// The server stops answering while the open checks show: the refresh gets
// its message, later ticks do not pile messages up; once it answers again
// the next refresh and a new table work without a restart.
TEST_F(FrenteEnProceso, AfterTheServerComesBackTheNextActionWorksWithoutARestart)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    plat::writeSetting(QStringLiteral("Vendaro"), QStringLiteral("servidor"), relevo.servidor());
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("servidor"), relevo.servidor());
    Hijo h(files.dir);
    enCuentas(h);
    EXPECT_EQ(avisos(h.ordena(QStringLiteral("tick"))), QStringList{});

    relevo.detiene(true);
    const QStringList cortado = avisos(h.ordena(QStringLiteral("tick"), 30));
    ASSERT_EQ(cortado.size(), 1) << cortado.join(u'|').toStdString();
    EXPECT_TRUE(cortado.at(0).startsWith(QStringLiteral("MENSAJE: La base de datos BDD_VD.FDB no responde")))
        << cortado.at(0).toStdString();
    EXPECT_TRUE(cortado.at(0).contains(QStringLiteral("Lo que estaba pendiente no se guardó."))) << cortado.at(0).toStdString();

    relevo.detiene(false);
    EXPECT_EQ(avisos(h.ordena(QStringLiteral("tick"))), QStringList{});
    EXPECT_EQ(avisos(h.ordena(QStringLiteral("mesa 80"))), QStringList{});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = '80'")).toInt(), 1);
    terminaEnOrden(h, {SIGTERM, "SIGTERM"}, {QStringLiteral("se abortó la operación de captura - ok")});
}

} // namespace vendaro
