/*
 * Builds the terminals and database helpers that the checks tests share. A Terminal opens its own
 * data module on the test database files and signs it in through contexto. It then builds scripted
 * questions, the frame, the list and the table commands, each over the ones before it. Its
 * destructor drops the commands and the list, then rolls back open transactions and disconnects.
 * CuentasBase pins the clock, opens the branch day and signs its own module in the same way, and
 * it reads and writes check rows with plain SQL. TomaDeOtra makes a second terminal claim a check
 * and can hold a payment uncommitted until a thread commits it.
 */
#include "tests/checks/AyudaCuentas.h"

#include "pos/checks/data/ServicioCuentas.h"

#include "platform/Clock.h"
#include "platform/db/Firebird.h"
#include "pos/shell/data/Codigos.h"

#include <chrono>
#include "platform/print/TextoRollo.h"

namespace vendaro {

namespace {

// Both the fixture and any Terminal get the same fixed context (branch 1, kHoy at midnight, shift
// 1, menu and area 1, a 5 wait time), so only the user, profile, name and cashier flag differ
// between them; the day lists are set after all of these fields.
void contexto(Tdm &dm, int idUsuario, int idPerfil, const QString &usuario, bool caja)
{
    dm.idSucursal = 1;
    dm.fechaOperacion = QDateTime(kHoy, QTime(0, 0));
    dm.turno = 1;
    dm.nombreTurno = QStringLiteral("Matutino");
    dm.idCarta = 1;
    dm.idArea = 1;
    dm.idUsuario = idUsuario;
    dm.idPerfil = idPerfil;
    dm.nombreUsuario = usuario;
    dm.terminalCaja = caja;
    dm.tiempoEsperaTM = 5;
    dm.fijaListasDelDia();
}

} // namespace

Terminal::Terminal(const testdb::Files &files, const QString &nombre, int idUsuario, int idPerfil,
                   const QString &usuario, bool caja)
{
    dm = std::make_unique<Tdm>();
    dm->fijaCarpetaTrabajo(files.dir);
    dm->nombreTerminal = nombre;
    // Both connections are configured from the shared files before connecting, so a second
    // terminal sees the same databases through separate connections.
    testdb::configure(dm->dbBDD_VD, files.main);
    testdb::configure(dm->dbBDD_SEG, files.seg);
    dm->dbBDD_VD.connect();
    dm->dbBDD_SEG.connect();
    contexto(*dm, idUsuario, idPerfil, usuario, caja);
    // Construction order matters: each object takes references to the ones built before it, and
    // ComandosMesa holds all four.
    preguntas = std::make_unique<PreguntasFrenteGuion>(*dm);
    preguntas->guion().setAceptaAvisos(true);
    marco = std::make_unique<MarcoGuion>(*preguntas);
    lista = std::make_unique<ListaCuentas>(*dm);
    comandos = std::make_unique<ComandosMesa>(*dm, *preguntas, *marco, *lista);
}

Terminal::~Terminal()
{
    // The commands are reset before the list they reference, and both are reset before the
    // connections go away.
    comandos.reset();
    lista.reset();
    // Any transaction left active by a test is rolled back, so a terminal never commits leftover
    // work on its way out.
    for (fb::Transaction *tr : {&dm->trCaptura, &dm->trConsultas, &dm->trFlash, &dm->trSeg})
        if (tr->active())
            tr->rollback();
    dm->dbBDD_VD.disconnect();
    dm->dbBDD_SEG.disconnect();
}

void CuentasBase::SetUp()
{
    FrenteBase::SetUp();
    // The clock is fixed at 13:00 on kHoy before the module connects, which is one hour after the
    // 12:00 start time that cuenta writes.
    plat::Clock::set(QDateTime(kHoy, QTime(13, 0)));
    conectaDm();
    // Opens branch 1 on kHoy in shift 1 with both cut flags cleared, so the day is open for every
    // test.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :f, turno_operacion = 1, corte_caja = 0, "
                           "corte_turno = 0, id_carta_uso = 1 where id_sucursal = 1"),
            {{"f", kHoy}});
    comoMesero();
    preguntas->guion().setAceptaAvisos(true);
    // The list and commands are rebuilt after signing in as the waiter, over the fixture's own
    // module.
    lista = std::make_unique<ListaCuentas>(*dm);
    comandos = std::make_unique<ComandosMesa>(*dm, *preguntas, *marco, *lista);
}

void CuentasBase::TearDown()
{
    comandos.reset();
    lista.reset();
    FrenteBase::TearDown();
}

void CuentasBase::comoMesero()
{
    contexto(*dm, idUsuario(kMesero.nombre), kMesero.perfil, QStringLiteral("MESERO DE DEMOSTRACIÓN"), false);
}

void CuentasBase::comoCajero()
{
    contexto(*dm, idUsuario(kCajero.nombre), kCajero.perfil, QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true);
}

std::unique_ptr<Terminal> CuentasBase::segunda(bool caja)
{
    return caja ? std::make_unique<Terminal>(files, QStringLiteral("T2"), idUsuario(kCajero.nombre), kCajero.perfil,
                                             QStringLiteral("CAJERO DE DEMOSTRACIÓN"), true)
                : std::make_unique<Terminal>(files, QStringLiteral("T2"), idUsuario(kMesero.nombre), kMesero.perfil,
                                             QStringLiteral("MESERO DE DEMOSTRACIÓN"), false);
}

// Inserts one header row on branch 1 with shift 1, a 12:00 start, customer 0 and 2 diners; the
// other fields come from c. A default CuentaPrueba gives folio 1 on table "1", state 'A', waiter 3
// and a total of 100.
void CuentasBase::cuenta(const CuentaPrueba &c)
{
    ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, "
                           "cliente, id_mesero, mesero, comensales, total, propina, porcent_descto, porcent_cargo, "
                           "impresa, hora_impresion, estado_actual, id_area, observaciones) "
                           "values (1, :folio, :fecha, 1, '12:00:00', :mesa, 0, 'PUBLICO EN GENERAL', :mesero, "
                           "'MESERO', 2, :total, :propina, :descto, :cargo, :impresa, :hora, :estado, 1, :obs)"),
            {{"folio", c.folio},
             {"fecha", kHoy},
             {"mesa", c.mesa},
             {"mesero", c.idMesero},
             {"total", c.total},
             {"propina", c.propina},
             {"descto", c.descto},
             {"cargo", c.cargo},
             {"impresa", c.impresa},
             {"hora", c.horaImpresion},
             {"estado", c.estado},
             {"obs", c.observaciones}});
}

QString CuentasBase::estado(int folio)
{
    return valor(QStringLiteral("select estado_actual from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                 {{"f", folio}})
        .toString();
}

int CuentasBase::cuentasDeMesa(const QString &mesa)
{
    return valor(QStringLiteral("select count(*) from t_cuentas_enc where id_sucursal = 1 and mesa = :m"),
                 {{"m", mesa}})
        .toInt();
}

bool CuentasBase::reservada(const QString &mesa)
{
    // The argument is upper-cased before comparing, so "a1" matches a reservation stored as "A1".
    return valor(QStringLiteral("select count(*) from t_mesas_tmp where id_sucursal = 1 and mesa = upper(:m)"),
                 {{"m", mesa}})
               .toInt() > 0;
}

CuentaEnCurso iniciaCapturaNueva(Tdm &dm, Marco &marco, const QString &mesa, int comensales)
{
    // Expects a result of 0 from reserving the name. comensales is narrowed to quint8, so 300
    // becomes 44.
    EXPECT_EQ(dm.registraMesa(dm.idSucursal, mesa, false), 0);
    CuentaEnCurso c;
    c.mesa = mesa;
    c.nueva = true;
    c.comensales = quint8(comensales);
    c.idMesero = dm.idUsuario;
    c.nombreMesero = dm.nombreUsuario;
    c.nombreCliente = QStringLiteral("PUBLICO GENERAL");
    c.idCliente = 0;
    c.idArea = dm.idArea;
    marco.ocupacion.marca();
    return c;
}

TomaDeOtra::TomaDeOtra(Terminal &otra, int folio, bool pagoRetenido, double importe)
{
    // The claim to kBloqueada runs on the other terminal and is expected to succeed before any
    // payment is written.
    EXPECT_TRUE(ServicioCuentas(*otra.dm).reclamaCuenta(folio, estado_cuenta::kBloqueada));
    if (!pagoRetenido)
        return;
    fb::Transaction &tr = otra.dm->trCaptura;
    fb::exec(tr,
             QStringLiteral("update t_cuentas_enc set estado_actual = 'C', hora_pago = '12:34:00', "
                            "bloqueo_conexion = null where id_sucursal = 1 and folio = :f"),
             {{"f", folio}});
    // importe is written to both importe and importe_mn with an exchange rate of 1, as a single
    // row with partida 1.
    fb::exec(tr,
             QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                            "importe_mn) values (1, :f, 1, 1, :i, 1, :i)"),
             {{"f", folio}, {"i", importe}});
    // The thread captures the other terminal's transaction by reference, so that terminal must
    // outlive this object or outlive the call to junta.
    confirma_ = std::thread([&tr] {
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        tr.commit();
    });
}

void TomaDeOtra::junta()
{
    // joinable is false when no thread was started or after a join, so junta can run from both the
    // test and the destructor.
    if (confirma_.joinable())
        confirma_.join();
}

CuentaEnCurso iniciaCapturaExistente(Tdm &dm, Marco &marco, int folio, const QString &mesa)
{
    const QString visto = dm.estadoCuenta(folio);
    // The claim uses the first character of the current state; an empty state fails the
    // expectation and skips the claim.
    EXPECT_TRUE(!visto.isEmpty() && ServicioCuentas(dm).reclamaCuenta(folio, visto.at(0)));
    CuentaEnCurso c;
    c.mesa = mesa;
    c.folio = folio;
    c.comensales = 2;
    c.idArea = dm.idArea;
    marco.ocupacion.marca();
    return c;
}

std::function<bool(DatosProd &)> aceptaLinea(std::function<void(DatosProd &)> edita)
{
    // edita may be empty. The line counts as accepted only when acepta returns Aceptado.
    return [edita](DatosProd &d) {
        if (edita)
            edita(d);
        return d.acepta() == DatosProd::Resultado::Aceptado;
    };
}

QByteArray rollo(const QStringList &lineas)
{
    // Starts with the code-page bytes, then each line in PC850 followed by '\n'. For example,
    // {"A","B"} gives the prefix followed by "A\nB\n".
    QByteArray b = plat::seleccionaPaginaCodigos();
    for (const QString &l : lineas)
        b += plat::codificaPc850(l) + '\n';
    return b;
}

} // namespace vendaro
