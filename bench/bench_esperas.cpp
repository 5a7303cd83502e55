// How long a cashier waits for the answer when the database cannot serve
// "Pagar" or "Cambiar datos" at once, measured to the moment the message is
// shown:
//  - BM_PagoFilaRetenida: the check's row is held by another transaction (a
//    write left uncommitted, as isql or a stuck terminal leaves it), on the
//    embedded engine with the program's own lock wait; the baseline is the
//    claim's bare conditional update on the same connection, which waits
//    that lock wait once and fails.
//  - BM_CambioDatosFilaRetenida: "Cambiar datos" whose save meets the check's
//    row held by another transaction (the write begun while the dialog is
//    up); the baseline is the same bare conditional update.
//  - BM_PagoServidorDetenido: the server stops answering while the cashier
//    is in the payment dialog (a relay on 127.0.0.1 in front of the
//    VENDARO_TEST_SERVER server stops passing anything on); the baseline is
//    one bare write through the stopped relay until the layer gives it up.
//    The relay goes on again as soon as the message is shown. Skipped
//    without VENDARO_TEST_SERVER (source /work/server.env or the like).
// Both go through ComandosPago and time to the message, so a build of any
// version of the commands measures the same thing.
// Run: build/bench/bench_esperas
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Frente.h"
#include "platform/db/Firebird.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/cancel/ComandosCancela.h"
#include "pos/checks/payment/ComandosPago.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Tdm.h"
#include "tests/support/Relevo.h"
#include "tests/support/TestDb.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using namespace vendaro;

namespace {

using Reloj = std::chrono::steady_clock;

double segundosDesde(Reloj::time_point t0)
{
    return std::chrono::duration<double>(Reloj::now() - t0).count();
}

// Scripted questions that note when the first message after `espera` was
// shown, and run `alMensaje` then.
class PreguntasConReloj : public PreguntasFrenteGuion {
public:
    using PreguntasFrenteGuion::PreguntasFrenteGuion;
    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        if (esperando && !mensaje) {
            mensaje = segundosDesde(inicio);
            texto_ = texto;
            if (alMensaje)
                alMensaje();
        }
        return PreguntasFrenteGuion::muestraMensaje(tipo, texto, teclas);
    }
    void espera()
    {
        esperando = true;
        mensaje.reset();
        inicio = Reloj::now();
    }
    bool esperando = false;
    Reloj::time_point inicio;
    std::optional<double> mensaje; // seconds from espera() to the message
    QString texto_;
    std::function<void()> alMensaje;
};

// A cashier terminal signed in on branch 1 for today on the databases of
// `carpeta` (ends with '/'), through `servidor` when not empty.
struct Terminal {
    Terminal(const QString &carpeta, const QString &servidor = {}, const QString &usuario = {},
             const QString &clave = {})
    {
        for (fb::Database *db : {&dm.dbBDD_VD, &dm.dbBDD_SEG}) {
            db->setServer(servidor);
            if (!usuario.isEmpty()) {
                db->setUser(usuario);
                db->setPassword(clave);
            }
        }
        if (usuario.isEmpty()) {
            bench::conectaTerminal(dm, carpeta);
        } else {
            dm.dbBDD_VD.setPath(carpeta + "BDD_VD.FDB");
            dm.dbBDD_SEG.setPath(carpeta + "BDD_SEG.FDB");
            dm.dbBDD_VD.connect();
            dm.dbBDD_SEG.connect();
            dm.fijaCarpetaTrabajo(carpeta);
            dm.nombreTerminal = "BENCH";
            dm.idSucursal = 1;
        }
        bench::abreCajaDemo(dm);
        preguntas.guion().setAceptaAvisos(true);
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool.path()));
    }
    ~Terminal()
    {
        plat::setBackend(nullptr);
        try {
            dm.dbBDD_VD.disconnect();
            dm.dbBDD_SEG.disconnect();
        } catch (...) {
        }
    }
    Tdm dm;
    PreguntasConReloj preguntas{dm};
    bench::MarcoNulo marco;
    QTemporaryDir spool;
};

// A printed check of 100.00 on `db`, committed; no receipt, no drawer.
void cuenta(fb::Database &db, int folio)
{
    fb::Transaction tr(db);
    fb::exec(tr,
             "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, cliente, "
             "id_mesero, mesero, comensales, total, propina, impresa, hora_impresion, estado_actual, id_area) "
             "values (1, :f, current_date, 1, '12:00:00', :m, 0, '', 3, 'MESERO', 2, 100, 0, 1, '12:00:00', 'A', 1)",
             {{"f", folio}, {"m", QStringLiteral("E%1").arg(folio)}});
    tr.commit();
}

void sinRecibo(fb::Database &db)
{
    fb::Transaction tr(db);
    fb::exec(tr, "update t_parametros set valor = '0' where tipo = 1 and nombre in ('TICKET_PAGO', 'ABRIR_CAJON')");
    tr.commit();
}

const char *const kReclamo = "update t_cuentas_enc set estado_actual = 'B' where id_sucursal = 1 and folio = :f "
                             "and estado_actual = 'A'";

// The check's row held by another connection: "Pagar" against the bare
// claim statement.
void BM_PagoFilaRetenida(benchmark::State &state)
{
    const QString d = bench::carpetaDemo();
    Terminal t(d);
    sinRecibo(t.dm.dbBDD_VD);
    fb::Database otra("otra terminal");
    otra.setPath(d + "BDD_VD.FDB");
    otra.setUser("LUMTRA");
    otra.connect();
    fb::Transaction retiene(otra, "retiene");
    ListaCuentas lista(t.dm);
    ComandosPago pago(t.dm, t.preguntas, t.marco, lista, [](PagaCta &) { return false; });
    int folio = 2000;
    int mensajes = 0;
    // Not timed: a new printed check whose row the other connection holds.
    const auto retenida = [&] {
        if (retiene.active())
            retiene.rollback();
        cuenta(t.dm.dbBDD_VD, ++folio);
        fb::exec(retiene, "update t_cuentas_enc set observaciones = 'retenida' where folio = :f", {{"f", folio}});
    };
    bench::alterna(
        state,
        {[&] {
             retenida();
             lista.refresca();
             lista.localizaFolio(folio);
             t.preguntas.espera();
         },
         [&] {
             if (pago.aPagarOp() != ComandosPago::Resultado::Detenido)
                 state.SkipWithError("el pago no se detuvo");
             mensajes += t.preguntas.mensaje.has_value();
         }},
        {retenida, [&] {
             try {
                 fb::exec(t.dm.trFlash, kReclamo, {{"f", folio}});
                 state.SkipWithError("la fila no estaba retenida");
             } catch (const fb::Error &) {
             }
             t.dm.trFlash.rollback();
         }});
    if (retiene.active())
        retiene.rollback();
    state.counters["espera_s"] = t.dm.trFlash.lockTimeout();
    state.counters["mensajes"] = mensajes;
}

// "Cambiar datos" whose save meets the check's row held by another
// transaction (the write begins while the dialog is up): time from
// "Aceptar" to the message, against the bare conditional update.
void BM_CambioDatosFilaRetenida(benchmark::State &state)
{
    const QString d = bench::carpetaDemo();
    Terminal t(d);
    t.dm.idPerfil = 1; // the administrator's profile: 1109 without a supervisor
    fb::Database otra("otra terminal");
    otra.setPath(d + "BDD_VD.FDB");
    otra.setUser("LUMTRA");
    otra.connect();
    fb::Transaction retiene(otra, "retiene");
    ListaCuentas lista(t.dm);
    ComandosCancela cambio(t.dm, t.preguntas, t.marco, lista, [](CancelaCta &) {}, [](CancelaProd &) {});
    int folio = 4000;
    int mensajes = 0;
    const auto suelta = [&] {
        if (retiene.active())
            retiene.rollback();
        // Not timed: the check given back as the open checks give it back.
        t.dm.devuelvePendientes();
    };
    bench::alterna(
        state,
        {[&] {
             suelta();
             cuenta(t.dm.dbBDD_VD, ++folio);
             lista.refresca();
             lista.localizaFolio(folio);
             t.preguntas.respondeDatosCuenta([&](DatosCuenta &datos) {
                 fb::exec(retiene, "update t_cuentas_enc set observaciones = 'retenida' where folio = :f",
                          {{"f", folio}});
                 datos.personas = QStringLiteral("3");
                 t.preguntas.espera();
                 return datos.acepta() == DatosCuenta::Resultado::Aceptado;
             });
         },
         [&] {
             // An error the command lets through is shown by the program's
             // error display, as the window's handler does.
             ComandosCancela::Resultado r = ComandosCancela::Resultado::Hecho;
             protege(t.preguntas, [&] { r = cambio.aCtaCambiar(); });
             if (r != ComandosCancela::Resultado::Detenido && !t.preguntas.mensaje)
                 state.SkipWithError("el cambio no se detuvo");
             mensajes += t.preguntas.mensaje.has_value();
         }},
        {[&] {
             suelta();
             cuenta(t.dm.dbBDD_VD, ++folio);
             fb::exec(retiene, "update t_cuentas_enc set observaciones = 'retenida' where folio = :f", {{"f", folio}});
         },
         [&] {
             try {
                 fb::exec(t.dm.trFlash, kReclamo, {{"f", folio}});
                 state.SkipWithError("la fila no estaba retenida");
             } catch (const fb::Error &) {
             }
             t.dm.trFlash.rollback();
         }});
    suelta();
    state.counters["espera_s"] = t.dm.trFlash.lockTimeout();
    state.counters["mensajes"] = mensajes;
}

// The server stops answering in the payment dialog: time from the stop to
// the message, against one bare write through the stopped relay.
void BM_PagoServidorDetenido(benchmark::State &state)
{
    if (testdb::server().isEmpty()) {
        state.SkipWithError("sin VENDARO_TEST_SERVER");
        return;
    }
    const testdb::Files f = testdb::freshCopy(true);
    {
        fb::Database admin("admin");
        testdb::configureAdmin(admin, f.main);
        admin.connect();
        sinRecibo(admin);
        admin.disconnect();
    }
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    Terminal t(f.dir, relevo.servidor(), qEnvironmentVariable("VENDARO_TEST_DB_USER"),
               qEnvironmentVariable("VENDARO_TEST_DB_PASSWORD"));
    // The security library reaches the server itself, not through the relay.
    testdb::writeSettings(f);
    ListaCuentas lista(t.dm);
    ComandosPago pago(t.dm, t.preguntas, t.marco, lista, [&](PagaCta &p) {
        p.alMostrar();
        p.escribeImporte(0, QStringLiteral("100"));
        p.actual = 0;
        p.selFormaPago();
        relevo.detiene(true);
        t.preguntas.espera();
        return p.paga() == PagaCta::Resultado::Cerrar;
    });
    t.preguntas.alMensaje = [&] { relevo.detiene(false); };
    int folio = 3000;
    std::vector<double> op, bs;
    QString texto;
    bool primero = true;
    for (auto _ : state) {
        double a = 0, b = 0;
        const auto operacion = [&] {
            cuenta(t.dm.dbBDD_VD, ++folio);
            lista.refresca();
            lista.localizaFolio(folio);
            pago.aPagarOp();
            a = t.preguntas.mensaje.value_or(segundosDesde(t.preguntas.inicio));
            texto = t.preguntas.texto_;
            t.preguntas.esperando = false;
        };
        const auto base = [&] {
            t.dm.trCaptura.startIfIdle();
            relevo.detiene(true);
            const auto t0 = Reloj::now();
            try {
                fb::exec(t.dm.trCaptura, "update t_cuentas_enc set observaciones = 'x' where folio = :f",
                         {{"f", folio}});
            } catch (const fb::Error &) {
            }
            b = segundosDesde(t0);
            relevo.detiene(false);
            t.dm.trCaptura.rollback();
        };
        if (primero) {
            operacion();
            base();
        } else {
            base();
            operacion();
        }
        primero = !primero;
        op.push_back(a);
        bs.push_back(b);
        state.SetIterationTime(a + b);
    }
    const double mOp = bench::mediana(op), mBase = bench::mediana(bs);
    state.counters["operacion_ms"] = mOp * 1e3;
    state.counters["base_ms"] = mBase * 1e3;
    state.counters["razon"] = mBase > 0 ? mOp / mBase : 0;
    state.SetLabel(texto.left(160).replace(u'\r', u' ').toStdString());
}

} // namespace

BENCHMARK(BM_PagoFilaRetenida)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_CambioDatosFilaRetenida)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);
BENCHMARK(BM_PagoServidorDetenido)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    if (qEnvironmentVariableIsEmpty("VENDARO_SOURCE_DIR"))
        qputenv("VENDARO_SOURCE_DIR", VENDARO_SOURCE_DIR);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
