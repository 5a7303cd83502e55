// The day cut of a branch with 5,000 paid checks (50,000 lines, 6,000
// payments) in three turns and 30 cash movements, on the embedded engine:
// the whole cut as the cashier runs it (the cut rows and their printed text
// for each turn, the interface file, SP_INI_FIN -2 moving the day to
// history) in turns with the bare history move alone (SP_INI_FIN -2). Each
// side starts from a fresh copy of the loaded database (not timed). The
// printer's pauses between the turns' cuts are counted, not waited out
// ("pausa_ms": what a real cut adds to the time).
// Run: build/bench/bench_corte (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Frente.h"
#include "platform/db/Firebird.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/cashier/functions/FuncCaja.h"
#include "pos/cashier/functions/data/ServicioCaja.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace vendaro;

namespace {

const QDate kDia(2026, 3, 10);

// The demo databases with the day loaded; the loaded main database is kept
// aside as the copy every iteration starts from.
QString carpeta()
{
    static QString dir = [] {
        const QString d = bench::carpetaDemo();
        fb::Database db("carga");
        db.setPath(d + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        fb::Transaction tr(db);
        fb::exec(tr, "update t_sucursales_datos set fecha_operacion = :d, turno_operacion = 3, corte_caja = 0, "
                     "corte_turno = 0 where id_sucursal = 1",
                 {{"d", kDia}});
        fb::exec(tr, "update t_parametros set valor = '1' where tipo = 1 and nombre = 'ARCHIVO_INTERFAZ'");
        fb::exec(tr, "update t_parametros set valor = :r where tipo = 1 and nombre = 'RUTA_INTERFAZ'",
                 {{"r", d}});
        // 5,000 checks of 10 lines; every fifth is paid with two methods.
        fb::Query enc(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, id_cliente, cliente, "
                          "id_mesero, mesero, id_cajero, cajero, comensales, total, propina, estado_actual, id_area) "
                          "values (1, :f, :d, :t, 'M', 0, 'PUBLICO', 3, 'MESERO', 2, 'CAJERO', 2, 1000, 50, 'C', :a)");
        fb::Query det(tr, "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                          "precio, importe, estado_actual) values (:f, 1, :f, :p, :prod, 1, 100, 100, 'P')");
        fb::Query fp(tr, "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                         "importe_mn) values (1, :f, :p, :fp, :i, 1, :i)");
        for (int f = 1; f <= 5000; ++f) {
            enc.bind({{"f", f}, {"d", kDia}, {"t", f % 3 + 1}, {"a", f % 2 + 1}});
            enc.execute();
            for (int p = 1; p <= 10; ++p) {
                det.bind({{"f", f}, {"p", p}, {"prod", p % 20 + 1}});
                det.execute();
            }
            if (f % 5 == 0) {
                fp.bind({{"f", f}, {"p", 1}, {"fp", 1}, {"i", 600.0}});
                fp.execute();
                fp.bind({{"f", f}, {"p", 2}, {"fp", 2}, {"i", 400.0}});
                fp.execute();
            } else {
                fp.bind({{"f", f}, {"p", 1}, {"fp", 1}, {"i", 1000.0}});
                fp.execute();
            }
        }
        fb::Query mov(tr, "insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, "
                          "cajero, id_autoriza, autoriza, referencia) values (1, :f, :d, :t, '10:00', :m, :i, 2, "
                          "'CAJERO', 2, 'CAJERO', 'ref')");
        for (int f = 1; f <= 30; ++f) {
            mov.bind({{"f", f}, {"d", kDia}, {"t", f % 3 + 1}, {"m", f % 4 + 1}, {"i", f % 4 < 2 ? 100.0 : -50.0}});
            mov.execute();
        }
        enc.unprepare();
        det.unprepare();
        fp.unprepare();
        mov.unprepare();
        tr.commit();
        db.disconnect();
        QFile::copy(d + "BDD_VD.FDB", d + "cargada.fdb");
        return d;
    }();
    return dir;
}

// A cashier terminal on a fresh copy of the loaded day.
struct Terminal {
    Terminal()
    {
        const QString d = carpeta();
        QFile::remove(d + "BDD_VD.FDB");
        QFile::copy(d + "cargada.fdb", d + "BDD_VD.FDB");
        bench::conectaTerminal(dm, d);
        dm.nombreSucursal = "CENTRO";
        dm.fechaOperacion = QDateTime(kDia, QTime(0, 0));
        dm.turno = 3;
        dm.nombreTurno = "Nocturno";
        dm.idUsuario = 1; // the administrator: every process
        dm.idPerfil = 1;
        dm.idCajero = 2;
        dm.nombreCajero = "CAJERO";
        preguntas.guion().setAceptaAvisos(true);
    }
    ~Terminal()
    {
        dm.dbBDD_VD.disconnect();
        dm.dbBDD_SEG.disconnect();
    }
    Tdm dm;
    PreguntasFrenteGuion preguntas{dm};
    bench::MarcoNulo marco;
};

// The whole day cut (cut rows and printed text per turn, interface file,
// SP_INI_FIN -2) in turns with the bare history move alone.
void BM_CorteCaja(benchmark::State &state)
{
    std::unique_ptr<Terminal> t;
    std::unique_ptr<FuncCaja> caja;
    const auto nueva = [&] {
        caja.reset();
        t.reset();
        t = std::make_unique<Terminal>();
    };
    double pausas = 0;
    int cortes = 0;
    plat::setPausaImpresion([&pausas](int ms) { pausas += ms; });
    bench::alterna(
        state, {[&] {
                    nueva();
                    caja = std::make_unique<FuncCaja>(t->dm, t->preguntas, t->marco);
                    caja->carpetaPrograma = carpeta();
                    t->preguntas.guion().respondeMensaje(u'S').respondeMensaje(u'S');
                },
                [&] {
                    ++cortes;
                    if (caja->corteCaja() != FuncCaja::Resultado::Fin)
                        state.SkipWithError("el corte no terminó");
                }},
        {nueva, [&] { ServicioCaja(t->dm).cierra(1, kDia, -2); }});
    caja.reset();
    t.reset();
    plat::setPausaImpresion(nullptr);
    state.counters["pausa_ms"] = cortes ? pausas / cortes : 0;
}

} // namespace

BENCHMARK(BM_CorteCaja)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    QCoreApplication app(argc, argv);
    QTemporaryDir spool;
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool.path(), QStringLiteral("CAJA")));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    plat::setBackend(nullptr);
    return 0;
}
