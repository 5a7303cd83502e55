// Our database layer against Firebird's own isql on the same work, on the
// embedded engine:
//   - 1,000 check folios from SP_NVO_FOLIO, each committed at once;
//   - 1,000 check-line inserts in one transaction.
// Run: build/bench/bench_firebird (it creates a scratch demo database).
#include "bench/Demo.h"
#include "platform/db/Firebird.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

constexpr int kN = 1000;

QString mainDb()
{
    static QString path = [] {
        const QString dir = bench::carpetaDemo();
        return dir + "BDD_VD.FDB";
    }();
    return path;
}

std::unique_ptr<fb::Database> open()
{
    auto db = std::make_unique<fb::Database>("bench");
    db->setPath(mainDb());
    db->setUser("LUMTRA");
    db->connect();
    return db;
}

// A check header for the lines to hang from.
void ensureHeader(fb::Database &db, int folio)
{
    fb::Transaction tr(db);
    fb::exec(tr, "delete from t_cuentas_det where id_sucursal = 1 and folio = :f", {{"f", folio}});
    fb::exec(tr, "update or insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                 "id_area) values (1, :f, current_date, 1, 'BENCH', 0, 'A', 1) matching (id_sucursal, folio)",
             {{"f", folio}});
    tr.commit();
}

void BM_Layer_NvoFolio(benchmark::State &state)
{
    auto db = open();
    fb::Transaction flash(*db, "trFlash");
    fb::Query sp(flash, "execute procedure SP_NVO_FOLIO(:e_id_sucursal, :e_folio_corte)");
    for (auto _ : state) {
        for (int i = 0; i < kN; ++i) {
            flash.startIfIdle();
            sp.bind({{"e_id_sucursal", 1}, {"e_folio_corte", 0}});
            sp.execute();
            benchmark::DoNotOptimize(sp.value(0).toInt());
            flash.commit();
        }
    }
    sp.unprepare();
}

void BM_Layer_InsertLines(benchmark::State &state)
{
    auto db = open();
    ensureHeader(*db, 999999);
    fb::Transaction tr(*db, "trCaptura");
    fb::Query ins(tr, "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                      "precio, importe, costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, "
                      "comensal, tiempo, afecta_existencia) values (:folio, 1, :comanda, :partida, 1, 1, 85.5, "
                      "85.5, 20, 3, 'MESERO', current_time, 'P', 0, 1, 1, 0)");
    int comanda = 0;
    for (auto _ : state) {
        ++comanda;
        tr.startIfIdle();
        for (int i = 1; i <= kN; ++i) {
            ins.bind({{"folio", 999999}, {"comanda", comanda}, {"partida", i}});
            ins.execute();
        }
        tr.commit();
    }
    ins.unprepare();
}

// isql doing the same work from a script; the time of an empty script (start,
// attach, detach) is measured separately and taken off.
double isqlSeconds(const QString &script)
{
    const QString file = bench::carpetaDemo() + "bench.sql";
    QFile f(file);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(script.toUtf8());
    f.close();
    QElapsedTimer t;
    t.start();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start("isql-fb", {"-q", "-user", "LUMTRA", "-i", file, mainDb()});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}

void BM_Isql(benchmark::State &state, bool lines)
{
    QString work;
    if (lines) {
        auto db = open();
        ensureHeader(*db, 999998);
        static int comanda = 0;
        ++comanda;
        for (int i = 1; i <= kN; ++i)
            work += QString("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                            "precio, importe, costo, id_mesero, mesero, hora_captura, estado_actual, "
                            "cantidad_cancelada, comensal, tiempo, afecta_existencia) values (999998, 1, %1, %2, 1, "
                            "1, 85.5, 85.5, 20, 3, 'MESERO', current_time, 'P', 0, 1, 1, 0);\n")
                        .arg(comanda)
                        .arg(i);
        work += "commit;\n";
    } else {
        for (int i = 0; i < kN; ++i)
            work += "execute procedure SP_NVO_FOLIO(1, 0);\ncommit;\n";
    }
    for (auto _ : state) {
        const double empty = isqlSeconds("commit;\n");
        const double full = isqlSeconds(work);
        state.SetIterationTime(std::max(0.0, full - empty));
        if (lines) {
            state.PauseTiming();
            auto db = open();
            fb::Transaction tr(*db);
            fb::exec(tr, "delete from t_cuentas_det where folio = 999998");
            tr.commit();
            state.ResumeTiming();
        }
    }
}

} // namespace

BENCHMARK(BM_Layer_NvoFolio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Isql, NvoFolio, false)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_Layer_InsertLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BM_Isql, InsertLines, true)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
