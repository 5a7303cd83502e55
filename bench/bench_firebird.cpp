// Our database layer against the engine's own loop on the same work, on the
// embedded engine, in turns within one run (bench/Alterna.h):
//   - 1,000 check folios from SP_NVO_FOLIO, each committed at once: through
//     the layer (the statement prepared once, a commit after each call), and
//     one EXECUTE BLOCK that calls the procedure 1,000 times, each call in
//     an autonomous transaction of its own (committed at once as well);
//   - 1,000 check-line inserts in one transaction: through the layer (one
//     prepared insert bound 1,000 times, then the commit), and one EXECUTE
//     BLOCK that runs the same insert 1,000 times, then the commit.
// The engine's loop pays neither a round trip nor a parameter conversion per
// row: it is the floor of what any client can do.
// Run: build/bench/bench_firebird (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Motor.h"
#include "platform/db/Firebird.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kN = 1000;
constexpr int kFolioCapa = 999999, kFolioMotor = 999998;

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

// A check header for the lines to hang from, without lines.
void ensureHeader(fb::Database &db, int folio)
{
    fb::Transaction tr(db);
    fb::exec(tr, "delete from t_cuentas_det where id_sucursal = 1 and folio = :f", {{"f", folio}});
    fb::exec(tr, "update or insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual, "
                 "id_area) values (1, :f, current_date, 1, 'BENCH', 0, 'A', 1) matching (id_sucursal, folio)",
             {{"f", folio}});
    tr.commit();
}

const char *const kInsertaLinea =
    "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, costo, "
    "id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, comensal, tiempo, afecta_existencia) "
    "values (:folio, 1, :comanda, :partida, 1, 1, 85.5, 85.5, 20, 3, 'MESERO', current_time, 'P', 0, 1, 1, 0)";

void BM_NvoFolio(benchmark::State &state)
{
    auto db = open();
    fb::Transaction flash(*db, "trFlash");
    fb::Query sp(flash, "execute procedure SP_NVO_FOLIO(:e_id_sucursal, :e_folio_corte)");
    fb::Transaction trMotor(*db, "trMotor");
    bench::Motor motor(trMotor, QStringLiteral(
        "execute block as "
        "declare i integer = 0; "
        "declare folio integer; "
        "begin "
        "  while (i < %1) do begin "
        "    in autonomous transaction do "
        "      execute procedure SP_NVO_FOLIO(1, 0) returning_values :folio; "
        "    i = i + 1; "
        "  end "
        "end").arg(kN));
    trMotor.commit();
    bench::alterna(
        state, {{}, [&] {
                    for (int i = 0; i < kN; ++i) {
                        flash.startIfIdle();
                        sp.bind({{"e_id_sucursal", 1}, {"e_folio_corte", 0}});
                        sp.execute();
                        benchmark::DoNotOptimize(sp.value(0).toInt());
                        flash.commit();
                    }
                }},
        {{}, [&] {
             motor.ejecuta();
             trMotor.commit();
         }});
}

void BM_InsertaLineas(benchmark::State &state)
{
    auto db = open();
    ensureHeader(*db, kFolioCapa);
    ensureHeader(*db, kFolioMotor);
    fb::Transaction tr(*db, "trCaptura");
    fb::Query ins(tr, kInsertaLinea);
    // The next order number from a sequence of the benchmark's own, then
    // the lines.
    fb::exec(tr, "create sequence bench_comanda");
    tr.commit();
    bench::Motor motor(tr, QStringLiteral(
        "execute block as "
        "declare partida integer = 1; "
        "declare comanda integer; "
        "begin "
        "  comanda = next value for bench_comanda; "
        "  while (partida <= %2) do begin "
        "    insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
        "      costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, comensal, tiempo, "
        "      afecta_existencia) "
        "    values (%1, 1, :comanda, :partida, 1, 1, 85.5, 85.5, 20, 3, 'MESERO', current_time, 'P', 0, 1, 1, 0); "
        "    partida = partida + 1; "
        "  end "
        "end").arg(kFolioMotor).arg(kN));
    tr.commit();
    int comandaCapa = 0;
    bench::alterna(
        state, {[&] { ++comandaCapa; }, [&] {
                    tr.startIfIdle();
                    for (int i = 1; i <= kN; ++i) {
                        ins.bind({{"folio", kFolioCapa}, {"comanda", comandaCapa}, {"partida", i}});
                        ins.execute();
                    }
                    tr.commit();
                }},
        {{}, [&] {
             tr.startIfIdle();
             motor.ejecuta();
             tr.commit();
         }});
}

} // namespace

BENCHMARK(BM_NvoFolio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_InsertaLineas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
