/*
 * Implements the shared fixture of the front's window tests. SetUp makes a fresh copy of the
 * databases and writes the settings. It then points the test's own two connections at the copy,
 * builds a data module working in its folder, and layers the scripted questions over the module
 * and MarcoGuion over the questions. It also records printer pauses instead of waiting them out.
 * TearDown undoes this in reverse order: it rolls back any open transaction, disconnects, drops
 * marco before preguntas before dm, and restores the clock and pause hook. ProgramaBase runs the
 * whole Programa and drains its deferred deletions before the base teardown.
 */
#include "tests/shell/app/Ayuda.h"

#include "platform/Clock.h"
#include "platform/print/Impresora.h"
#include "pos/shell/app/InicioOperaciones.h"

#include <QCoreApplication>
#include <QFile>
#include <QPixmap>
#include <QWidget>

namespace vendaro {

// Name, password and profile of each demo user, as the security database copy holds them.
const Usuario kAdmin{QStringLiteral("ADMIN"), QStringLiteral("admin"), 1};
const Usuario kCajero{QStringLiteral("CAJERO"), QStringLiteral("1111"), 2};
const Usuario kMesero{QStringLiteral("MESERO"), QStringLiteral("2222"), 3};

void FrenteBase::SetUp()
{
    files = testdb::freshCopy();
    testdb::writeSettings(files, ajustes());
    testdb::configure(db_, files.main);
    testdb::configure(seg_, files.seg);
    dm = std::make_unique<Tdm>();
    dm->fijaCarpetaTrabajo(files.dir);
    dm->nombreTerminal = QStringLiteral("T1");
    // MarcoGuion keeps a reference to these questions, which is why TearDown resets marco before
    // preguntas.
    preguntas = std::make_unique<PreguntasFrenteGuion>(*dm);
    marco = std::make_unique<MarcoGuion>(*preguntas);
    // Each pause is appended under pausasCandado_, the lock that pausas() takes to return a copy.
    plat::setPausaImpresion([this](int ms) {
        std::lock_guard<std::mutex> guard(pausasCandado_);
        pausas_.push_back(ms);
    });
}

std::vector<int> FrenteBase::pausas() const
{
    std::lock_guard<std::mutex> guard(pausasCandado_);
    return pausas_;
}

void FrenteBase::TearDown()
{
    // Uncommitted work of the data module's transactions is rolled back before its connections are
    // closed.
    for (fb::Transaction *tr : {&dm->trCaptura, &dm->trConsultas, &dm->trFlash, &dm->trSeg})
        if (tr->active())
            tr->rollback();
    dm->dbBDD_VD.disconnect();
    dm->dbBDD_SEG.disconnect();
    marco.reset();
    preguntas.reset();
    dm.reset();
    db_.disconnect();
    seg_.disconnect();
    plat::Clock::set({});
    plat::setPausaImpresion(nullptr);
}

void FrenteBase::conectaDm()
{
    testdb::configure(dm->dbBDD_VD, files.main);
    testdb::configure(dm->dbBDD_SEG, files.seg);
    if (!dm->dbBDD_VD.connected())
        dm->dbBDD_VD.connect();
    if (!dm->dbBDD_SEG.connected())
        dm->dbBDD_SEG.connect();
}

QVariant FrenteBase::valor(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return testdb::valor(db_, sql, params);
}

void FrenteBase::ejecuta(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    testdb::ejecuta(db_, sql, params);
}

QVariant FrenteBase::valorSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    return testdb::valor(seg_, sql, params);
}

void FrenteBase::ejecutaSeg(const QString &sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    testdb::ejecuta(seg_, sql, params);
}

void ProgramaBase::TearDown()
{
    // The program and its windows go first, with their deferred deletions processed, before the
    // fixture's data module and connections are closed.
    programa.reset();
    procesaEventos();
    FrenteBase::TearDown();
}

void ProgramaBase::arranca(const QSize &tamano)
{
    programa.reset();
    procesaEventos();
    // The factory hands the program a PreguntasFrenteGuion built over the program's own data
    // module. guion keeps a plain pointer to it for the tests.
    programa = std::make_unique<Programa>([this](Tdm &d) {
        auto *p = new PreguntasFrenteGuion(d);
        guion = p;
        return p;
    }, modulos());
    programa->dm->fijaCarpetaTrabajo(files.dir);
    padre = programa->fmPadre;
    // The default QSize is invalid, so without a size the window keeps its own.
    if (tamano.isValid())
        padre->resize(tamano);
    padre->show();
    procesaEventos();
}

void FrenteBase::parametro(int tipo, const QString &nombre, const QString &v)
{
    // Matching on (tipo, nombre) replaces an existing value, so one row per pair remains.
    ejecuta(QStringLiteral("update or insert into t_parametros (tipo, nombre, valor) values (:tipo, :nombre, :valor) "
                           "matching (tipo, nombre)"),
            {{"tipo", tipo}, {"nombre", nombre}, {"valor", v}});
}

void FrenteBase::permiso(int perfil, int proceso, bool concedido)
{
    // Deleting first keeps at most one row: granting twice adds no duplicate, and withdrawing
    // leaves none.
    ejecutaSeg(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = :perfil and ID_PROCESO = :proceso"),
               {{"perfil", perfil}, {"proceso", proceso}});
    if (concedido)
        ejecutaSeg(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, :perfil, :proceso)"),
                   {{"perfil", perfil}, {"proceso", proceso}});
}

int FrenteBase::idUsuario(const QString &nombre)
{
    return valorSeg(QStringLiteral("select ID_USUARIO from USUARIOS where ID_SISTEMA = 9 and USUARIO = :u"),
                    {{"u", nombre}})
        .toInt();
}

QStringList FrenteBase::bitacora() const
{
    // The log of terminal T1, the name SetUp gives the data module. A missing file gives an empty
    // list.
    QFile f(files.dir + QStringLiteral("monitorVd_T1.LOG"));
    QStringList lineas;
    if (!f.open(QIODevice::ReadOnly))
        return lineas;
    // section(',', 5) keeps everything from the sixth field on, so commas inside the text survive.
    // For example, "b,T1,d,3,ADMIN,Venta, mesa 2" gives "Venta, mesa 2".
    const QStringList todas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // branch,terminal,date time,user id,user name,text
    for (const QString &l : todas)
        lineas << l.section(QLatin1Char(','), 5);
    return lineas;
}

void procesaEventos()
{
    // Deletions already queued are sent first, then those queued by the events just processed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void captura(QWidget *ventana, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("VENDARO_CAPTURAS");
    if (carpeta.isEmpty())
        return;
    // Pending events run first so the picture shows the window as currently drawn.
    procesaEventos();
    ventana->grab().save(carpeta + QLatin1Char('/') + nombre + QStringLiteral(".png"));
}

} // namespace vendaro
