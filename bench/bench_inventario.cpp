// Saving a stock movement of 100 entry lines through the inventory service
// (one unit of work: the number, the header, the lines, each line's article
// and a relative update of its stock row) against the same header insert, 100
// line inserts and 100 relative stock updates alone, in one transaction, on
// the embedded engine, in turns within one run. Run: build/bench/bench_inventario (it creates a
// scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "backoffice/inventory/data/ServicioInventario.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace vendaroad;

constexpr int kLineas = 100;
constexpr int kPrimerArticulo = 5000;

QString mainDb()
{
    static QString path = [] {
        const QString carpeta = bench::carpetaDemo();
        // 100 articles with a stock row each in the general warehouse.
        fb::Database db("prep");
        db.setPath(carpeta + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        {
            fb::Transaction tr(db);
            for (int i = 0; i < kLineas; ++i) {
                fb::exec(tr, "insert into t_articulos values (:a, 'BENCH', 30, 2, 10, 3, 1, 0, :a, 1, 0, 0, 0, 1, 1, 1)",
                         {{"a", kPrimerArticulo + i}});
                fb::exec(tr, "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, costo_promedio, "
                             "costo_actual) select s_periodo, s_anio, 1, :a, 0, 1, 1 from sp_periodo_almacen",
                         {{"a", kPrimerArticulo + i}});
            }
            tr.commit();
        }
        db.disconnect();
        return carpeta + "BDD_VD.FDB";
    }();
    return path;
}

std::vector<LineaMov> lineas()
{
    std::vector<LineaMov> r;
    for (int i = 0; i < kLineas; ++i) {
        LineaMov l;
        l.direccion = 1;
        l.idAlm = 1;
        l.idArt = kPrimerArticulo + i;
        l.cant = plat::Cantidad::entera(2);
        l.costo = plat::Moneda::pesos(30);
        l.imptos = *plat::Moneda::desdeTexto(QStringLiteral("4.8"));
        l.importe = *plat::Moneda::desdeTexto(QStringLiteral("69.6"));
        l.existNva = plat::Cantidad::entera(2);
        l.grupo = i + 1;
        r.push_back(l);
    }
    return r;
}

// The statements of a save alone, prepared once.
struct SoloSentencias {
    explicit SoloSentencias(fb::Database &db)
        : tr(db, "trMovimientos"),
          enc(tr, "insert into t_mov_enc (mov, fecha, periodo, anio, id_tipo_mov, id_prov, id_alm, id_alm_dest, "
                  "referencia, importe_imptos, importe_total, estatus) values (:mov, current_date, 1, 2026, 1, 1, "
                  "1, 0, '', 960, 6960, 'C')"),
          det(tr, "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, exist_ini, cant, "
                  "costo_unitario, importe_imptos, importe, exist_nva, referencia) values (:mov, :partida, 1, 1, "
                  ":art, 0, 2, 30, 4.8, 69.6, 2, '')"),
          exi(tr, "update t_existencias set existencia = existencia + :q, costo_promedio = (:c + costo_promedio) / 2, "
                  "costo_actual = :c, ent_periodo = coalesce(ent_periodo, 0) + :q, fecha_ult_ent = current_date, "
                  "id_prov = 1 where periodo = :periodo and anio = :anio and id_alm = 1 and id_art = :art")
    {
        per = fb::selectOne(tr, "select s_periodo, s_anio from sp_periodo_almacen");
        tr.commit();
    }
    void guarda()
    {
        tr.start();
        ++mov;
        enc.bind({{"mov", mov}});
        enc.execute();
        for (int i = 0; i < kLineas; ++i) {
            det.bind({{"mov", mov}, {"partida", i + 1}, {"art", kPrimerArticulo + i}});
            det.execute();
            exi.bind({{"q", 20.0}, {"c", 3.0}, {"periodo", per.value(0)}, {"anio", per.value(1)},
                      {"art", kPrimerArticulo + i}});
            exi.execute();
        }
        tr.commit();
    }
    fb::Transaction tr;
    fb::Query enc, det, exi;
    QVector<QVariant> per;
    int mov = 900000;
};

// The save through the service in turns with its statements alone.
void BM_GuardaEntrada100(benchmark::State &state)
{
    Tdm dm;
    dm.dbBDD_VD.setPath(mainDb());
    dm.dbBDD_VD.setUser("LUMTRA");
    dm.conecta();
    TdmCat cat(dm);
    ServicioInventario svc(cat);
    const Periodo p = svc.periodo();
    EncabezadoMov enc;
    enc.fecha = QDate::currentDate();
    enc.periodo = p.periodo;
    enc.anio = p.anio;
    enc.tipo = 1;
    enc.idProv = 1;
    enc.idAlm = 1;
    const auto nuevas = lineas();
    fb::Database db("bench");
    db.setPath(mainDb());
    db.setUser("LUMTRA");
    db.connect();
    SoloSentencias solas(db);
    bench::alterna(
        state,
        {{}, [&] { benchmark::DoNotOptimize(svc.guardaMovimiento(enc, nuevas, plat::Moneda::pesos(960), plat::Moneda::pesos(6960))); }},
        {{}, [&] { solas.guarda(); }});
}

} // namespace

BENCHMARK(BM_GuardaEntrada100)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
