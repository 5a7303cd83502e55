// The stock report and the kardex over 10,000 articles (a stock row each)
// and 200,000 movement lines (2,000 movements of 100 lines over one year),
// each through the inventory's report service (sp_existencias,
// sp_kardex_prod, every row read into its struct) in turns with a baseline
// (bench/Alterna.h): the stock report and the kardex of one article or one
// month with their bare query (the procedure's select run directly, every
// row read through our layer); the kardex of every article over the year
// with its best statements run by the engine alone (their rows fetched
// through the client library's own interface), with the whole result
// computed in a loop inside the engine that sends no row, and with the
// procedure's rows read through our layer without the structs. Run:
// build/bench/bench_existencias (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Motor.h"
#include "backoffice/inventory/data/ServicioExistencias.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using namespace vendaroad;

constexpr int kArticulos = 10000;
constexpr int kMovimientos = 2000;
constexpr int kLineasPorMov = 100;
constexpr int kPrimerArticulo = 100000;
const QDate kDesde(2026, 1, 1), kHasta(2026, 12, 31);

QString mainDb()
{
    static QString path = [] {
        const QString carpeta = bench::carpetaDemo();
        fb::Database db("prep");
        db.setPath(carpeta + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        // A long lock wait: the watchdog ends a call after the lock wait plus
        // two seconds, and these inserts of 200,000 rows may take longer on a
        // loaded machine.
        fb::Transaction tr(db, "prep", 300);
        // A table of the numbers 0 .. 9999 that the inserts below select from.
        fb::exec(tr, "create table bench_n (i integer not null primary key)");
        tr.commit();
        {
            fb::Query n(tr, "insert into bench_n values (:i)");
            for (int i = 0; i < kArticulos; ++i) {
                n.bind({{"i", i}});
                n.execute();
            }
        }
        // Articles in four groups, a stock row each in the general warehouse.
        fb::exec(tr, "insert into t_articulos select cast(:a0 as integer) + i, 'ART ' || lpad(mod(i * 7919, cast(:n as integer)), 6, '0'), 30 + mod(i, 4), "
                     "2, 1000, 3, 1, 0, cast(:a0 as integer) + i, 1, 0, 1, 5, 1, 1, 1 from bench_n",
                 {{"a0", kPrimerArticulo}, {"n", kArticulos}});
        fb::exec(tr, "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, exist_ini, costo_actual, "
                     "costo_promedio, ent_periodo, sal_periodo, id_prov, reorden, maximo) select s_periodo, s_anio, 1, "
                     "cast(:a0 as integer) + i, mod(i, 50) * 100, 0, 0.05, 0.05, 0, 0, 1, 1000, 5000 from bench_n cross join sp_periodo_almacen",
                 {{"a0", kPrimerArticulo}});
        // Movements spread over the year, 100 lines each over the articles.
        fb::exec(tr, "insert into t_mov_enc (mov, fecha, periodo, anio, id_tipo_mov, id_prov, id_alm, estatus) "
                     "select 800000 + i, dateadd(mod(i, 365) day to date '2026-01-01'), 1, 2026, 1 + mod(i, 2), 1, 1, 'C' "
                     "from bench_n where i < cast(:m as integer)",
                 {{"m", kMovimientos}});
        fb::exec(tr, "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art, exist_ini, cant, costo_unitario, "
                     "importe_imptos, importe, exist_nva, referencia) select 800000 + m.i, k.i + 1, 1 + mod(m.i, 2), 1, "
                     "cast(:a0 as integer) + mod(m.i * cast(:l as integer) + k.i, cast(:n as integer)), 1, 2, 30, 4.8, 69.6, 3, 'bench' "
                     "from bench_n m join bench_n k on k.i < cast(:l as integer) where m.i < cast(:m as integer)",
                 {{"a0", kPrimerArticulo}, {"l", kLineasPorMov}, {"n", kArticulos}, {"m", kMovimientos}});
        tr.commit();
        db.disconnect();
        return carpeta + "BDD_VD.FDB";
    }();
    return path;
}

// The procedures' own selects, run directly.
const char *const kBareExistencias =
    "select e.id_alm, al.descripcion, a.id_grupo, g.descripcion, e.id_art, a.descripcion, coalesce(e.exist_ini, 0), "
    "coalesce(e.ent_periodo, 0), coalesce(e.sal_periodo, 0), coalesce(e.costo_actual, 0), coalesce(e.existencia, 0), "
    "up.descripcion, coalesce(e.existencia, 0) / a.porciones, u.descripcion, "
    "coalesce(e.existencia, 0) * coalesce(e.costo_actual, 0), e.fecha_ult_ent, e.fecha_ult_sal, p.nombre "
    "from t_existencias e join t_articulos a on a.id_articulo = e.id_art "
    "left join t_catalogos al on al.id_catalogo = 11 and al.id = e.id_alm "
    "left join t_catalogos g on g.id_catalogo = 1 and g.id = a.id_grupo "
    "left join t_catalogos u on u.id_catalogo = 2 and u.id = a.id_unidad "
    "left join t_catalogos up on up.id_catalogo = 2 and up.id = a.id_unidad_porc "
    "left join t_proveedores p on p.id_prov = e.id_prov "
    "where e.periodo = :periodo and e.anio = :anio order by e.id_alm, a.id_grupo, a.descripcion, e.id_art";
// The kardex of every article, as the procedure reads it: the movement
// rows alone sorted, then each name once.
const char *const kBareKardex =
    "select d.id_art, m.fecha, d.mov, d.id_alm, d.id_tipo_mov, d.exist_ini, d.cant, "
    "d.costo_unitario, coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), d.importe, d.exist_nva, d.referencia "
    "from t_mov_enc m join t_mov_det d on d.mov = m.mov "
    "where m.fecha between :fini and :ffin and m.mov <> 0 "
    "order by d.id_art, m.fecha, d.mov, d.partida";
const char *const kBareKardexArticulo =
    "select d.id_art, a.descripcion, m.fecha, d.mov, al.descripcion, d.id_tipo_mov, d.exist_ini, d.cant, "
    "d.costo_unitario, coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), d.importe, d.exist_nva, d.referencia "
    "from t_mov_det d join t_mov_enc m on m.mov = d.mov "
    "left join t_articulos a on a.id_articulo = d.id_art "
    "left join t_catalogos al on al.id_catalogo = 11 and al.id = d.id_alm "
    "where d.id_art = :art and d.mov <> 0 and m.fecha between :fini and :ffin order by m.fecha, d.mov, d.partida";
// The year's kardex of every article computed by the engine alone: the
// movement rows sorted without the names, and the article's and
// warehouse's names read when they change (the old plan,
// which joined the names to every row and sorted the wide rows, and a
// sorted derived table joined to the names each take about twice as long).
const char *const kMotorKardex =
    "execute block returns (n integer) as "
    "declare a integer; declare f date; declare mv integer; declare alm integer; declare t smallint; "
    "declare ei double precision; declare c double precision; declare cu double precision; "
    "declare ii double precision; declare im double precision; declare en double precision; "
    "declare r varchar(255); declare an varchar(100); declare aln varchar(100); declare tm varchar(10); "
    "declare la integer; declare lalm integer; "
    "begin "
    "  n = 0; "
    "  for select d.id_art, m.fecha, d.mov, d.id_alm, d.id_tipo_mov, d.exist_ini, d.cant, d.costo_unitario, "
    "             coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), d.importe, d.exist_nva, d.referencia "
    "        from t_mov_enc m join t_mov_det d on d.mov = m.mov "
    "       where m.fecha between '2026-01-01' and '2026-12-31' and m.mov <> 0 "
    "       order by d.id_art, m.fecha, d.mov, d.partida "
    "  into :a, :f, :mv, :alm, :t, :ei, :c, :cu, :ii, :im, :en, :r do "
    "  begin "
    "    if (a is distinct from la) then begin "
    "      an = null; select descripcion from t_articulos where id_articulo = :a into :an; la = a; end "
    "    if (alm is distinct from lalm) then begin "
    "      aln = null; select descripcion from t_catalogos where id_catalogo = 11 and id = :alm into :aln; "
    "      lalm = alm; end "
    "    tm = case t when 1 then 'Entrada' when 2 then 'Salida' else '' end; "
    "    n = n + 1; "
    "  end "
    "  suspend; "
    "end";

struct Entorno {
    Entorno()
    {
        dm.dbBDD_VD.setPath(mainDb());
        dm.dbBDD_VD.setUser("LUMTRA");
        dm.conecta();
        // The watchdog would end a report that runs past the lock wait plus two
        // seconds, as a loaded machine may make the year's kardex do.
        dm.trInformes.setLockTimeout(60);
    }
    Tdm dm;
    TdmCat cat{dm};
    ServicioExistencias svc{cat};
};

// Reads every row and column of a bare query in trInformes.
int bare(Tdm &dm, const char *sql, std::initializer_list<std::pair<QString, QVariant>> params)
{
    fb::Query q(dm.trInformes, sql);
    q.bind(params);
    q.execute();
    int n = 0;
    while (q.next()) {
        for (int c = 0; c < q.columnCount(); ++c)
            benchmark::DoNotOptimize(q.value(c));
        ++n;
    }
    q.close();
    dm.trInformes.commit();
    return n;
}

void BM_Existencias(benchmark::State &state)
{
    Entorno e;
    const auto per = fb::selectOne(e.dm.trInformes, "select s_periodo, s_anio from sp_periodo_almacen");
    e.dm.trInformes.commit();
    bench::alterna(
        state, {{}, [&] {
                    if (e.svc.existencias(0, 0, 0).size() < size_t(kArticulos))
                        state.SkipWithError("filas");
                }},
        {{}, [&] {
             if (bare(e.dm, kBareExistencias, {{"periodo", per.value(0)}, {"anio", per.value(1)}}) < kArticulos)
                 state.SkipWithError("filas");
         }});
}

// The best statements for the year's kardex of every article, run by the
// engine alone and their rows fetched and dropped through the client
// library's own interface (as isql does, without our layer): the movement
// rows sorted without the names, and the articles' and warehouses' names
// once each.
const char *const kMotorKardexFilas =
    "select d.id_art, m.fecha, d.mov, d.id_alm, "
    "case d.id_tipo_mov when 1 then 'Entrada' when 2 then 'Salida' else '' end, "
    "d.exist_ini, d.cant, d.costo_unitario, coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0), "
    "d.importe, d.exist_nva, d.referencia "
    "from t_mov_enc m join t_mov_det d on d.mov = m.mov "
    "where m.fecha between '2026-01-01' and '2026-12-31' and m.mov <> 0 "
    "order by d.id_art, m.fecha, d.mov, d.partida";
const char *const kMotorKardexArticulos = "select id_articulo, descripcion from t_articulos";
const char *const kMotorKardexAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11";

// The kardex of every article over the year through the service, in turns
// with its best statements run by the engine alone, their rows fetched.
void BM_KardexAnio(benchmark::State &state)
{
    Entorno e;
    bench::Motor filas(e.dm.trInformes, QString::fromLatin1(kMotorKardexFilas));
    bench::Motor articulos(e.dm.trInformes, QString::fromLatin1(kMotorKardexArticulos));
    bench::Motor almacenes(e.dm.trInformes, QString::fromLatin1(kMotorKardexAlmacenes));
    e.dm.trInformes.commit();
    bench::alterna(
        state, {{}, [&] {
                    if (e.svc.kardex(0, 0, kDesde, kHasta).size() != size_t(kMovimientos * kLineasPorMov))
                        state.SkipWithError("filas");
                }},
        {{}, [&] {
             articulos.ejecuta();
             almacenes.ejecuta();
             if (filas.ejecuta() != kMovimientos * kLineasPorMov)
                 state.SkipWithError("filas");
             e.dm.trInformes.commit();
         }});
}

// The same in turns with the engine computing the whole result (names
// included) in a loop of its own that sends no row: what the engine alone
// costs, before any row travels.
void BM_KardexAnioSinEnvio(benchmark::State &state)
{
    Entorno e;
    bench::Motor motor(e.dm.trInformes, QString::fromLatin1(kMotorKardex));
    e.dm.trInformes.commit();
    bench::alterna(
        state, {{}, [&] {
                    if (e.svc.kardex(0, 0, kDesde, kHasta).size() != size_t(kMovimientos * kLineasPorMov))
                        state.SkipWithError("filas");
                }},
        {{}, [&] {
             motor.ejecuta();
             e.dm.trInformes.commit();
         }});
}

// The same through the service, in turns with the procedure's rows read
// through our layer without the structs (what the client side adds).
void BM_KardexAnioProcedimiento(benchmark::State &state)
{
    Entorno e;
    bench::alterna(
        state, {{}, [&] {
                    if (e.svc.kardex(0, 0, kDesde, kHasta).size() != size_t(kMovimientos * kLineasPorMov))
                        state.SkipWithError("filas");
                }},
        {{}, [&] {
             if (bare(e.dm, "select * from sp_kardex_prod(0, 0, :fini, :ffin)", {{"fini", kDesde}, {"ffin", kHasta}}) !=
                 kMovimientos * kLineasPorMov)
                 state.SkipWithError("filas");
         }});
}

// One month of every article (about 16,400 lines).
void BM_KardexMes(benchmark::State &state)
{
    Entorno e;
    bench::alterna(
        state, {{}, [&] { benchmark::DoNotOptimize(e.svc.kardex(0, 0, QDate(2026, 3, 1), QDate(2026, 3, 31))); }},
        {{}, [&] {
             benchmark::DoNotOptimize(bare(e.dm, kBareKardex, {{"fini", QDate(2026, 3, 1)}, {"ffin", QDate(2026, 3, 31)}}));
         }});
}

void BM_KardexArticulo(benchmark::State &state)
{
    Entorno e;
    bench::alterna(
        state, {{}, [&] { benchmark::DoNotOptimize(e.svc.kardex(0, kPrimerArticulo + 77, kDesde, kHasta)); }},
        {{}, [&] {
             benchmark::DoNotOptimize(
                 bare(e.dm, kBareKardexArticulo, {{"art", kPrimerArticulo + 77}, {"fini", kDesde}, {"ffin", kHasta}}));
         }});
}

} // namespace

BENCHMARK(BM_Existencias)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_KardexAnio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_KardexAnioSinEnvio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_KardexAnioProcedimiento)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_KardexMes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_KardexArticulo)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(40);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
