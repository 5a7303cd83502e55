// The sales-history reports on a generated year: 1,000,000 history lines
// over two branches (about 250,000 checks with their payments and options),
// made in one EXECUTE BLOCK run by isql on a scratch demo database. Then,
// each 5 times after a warm-up, the median of:
//   - the month's products-sold report ("Todas") through the report service,
//     next to its bare aggregate query;
//   - the year's income report of one branch through the window's logic
//     (rows and payment summary), next to its bare aggregate query;
// and the plan of every report statement, none of which may read the
// history headers in natural order.
// Run: FIREBIRD=build/firebird build/bench/bench_informes
#include "bench/Demo.h"
#include "backoffice/reports/Informes.h"
#include "platform/db/Firebird.h"

#include <benchmark/benchmark.h>

#include <firebird/Interface.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace vendaroad;

namespace {

bool corre(const QString &programa, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedChannels);
    p.start(programa, args);
    p.waitForFinished(-1);
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// One year (2025) of closed days over branches 1 and 2. Both branches use
// the same folio numbers. A check has 1 to 7 lines of the demo's 23
// products; every tenth has a 10% discount, every fiftieth is cancelled,
// every fifth is paid in two methods, every third line has an option.
const char *const kGenera = R"(
insert into t_sucursales (id_sucursal, descripcion) values (2, 'SUCURSAL NORTE');
commit;
set term ^ ;
execute block as
declare n integer = 0;
declare f integer = 0;
declare s integer;
declare folio integer;
declare d date;
declare l integer;
declare nl integer;
declare p integer;
declare cant integer;
declare precio double precision;
declare tot double precision;
declare edo char(1);
begin
  while (n < 1000000) do
  begin
    f = f + 1;
    s = 1 + mod(f, 2);
    folio = (f + 1) / 2;
    d = dateadd(day, (folio - 1) * 365 / 125000, date '2025-01-01');
    if (d > date '2025-12-31') then d = date '2025-12-31';
    nl = 1 + mod(f, 7);
    edo = case when mod(f, 50) = 0 then 'X' else 'C' end;
    tot = 0;
    l = 1;
    while (l <= nl and n < 1000000) do
    begin
      p = 1 + mod(f * 13 + l * 7, 23);
      cant = 1 + mod(l, 3);
      precio = 30 + p * 5;
      insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe,
                                   costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada)
      values (:folio, :s, :f, :l, :p, :cant, :precio, :cant * :precio, 10 + :p, 20 + mod(:f, 5), 'MESERO',
              '13:00:00', 'P', 0);
      if (mod(l, 3) = 0) then
        insert into t_cuentas_det_op_h (folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion,
                                        descripcion, con_sin)
        values (:folio, :s, :f, :l, 1, 1, 1, 'SIN CEBOLLA', 2);
      tot = tot + cant * precio;
      l = l + 1;
      n = n + 1;
    end
    insert into t_cuentas_enc_h (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, cliente,
                                 id_mesero, mesero, id_cajero, cajero, comensales, total, propina,
                                 porcent_descto, porcent_cargo, impuestos, veces_impresa, estado_actual, id_area)
    values (:s, :folio, :d, 1 + mod(:f, 3), '13:00:00', 'M1', 0, '', 20 + mod(:f, 5), 'MESERO', 10, 'CAJERO',
            2, :tot, mod(:f, 4) * 5, case when mod(:f, 10) = 0 then 10 else 0 end, null, 16, 1, :edo,
            1 + mod(:f, 3));
    if (edo = 'C') then
    begin
      if (mod(f, 5) = 0) then
      begin
        insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn)
        values (:s, :folio, 1, 1, :tot / 2, 1, :tot / 2);
        insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn)
        values (:s, :folio, 2, 2, :tot - :tot / 2, 1, :tot - :tot / 2);
      end
      else
        insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn)
        values (:s, :folio, 1, 1, :tot, 1, :tot);
    end
  end
end^
set term ; ^
commit;
)";

// The bare aggregates the reports are measured against.
const char *const kProdBare =
    "select d.id_producto, d.precio, d.costo, sum(d.cantidad), sum(d.importe) "
    "from t_cuentas_enc_h e join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'C' and d.cantidad > 0 group by d.id_producto, d.precio, d.costo";
const char *const kIngresosBare =
    "select e.fecha, e.turno, sum(e.total), sum(e.propina) from t_cuentas_enc_h e "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'C' group by e.fecha, e.turno";

int bare(fb::Transaction &tr, const QString &sql, const Rango &r)
{
    fb::Query q(tr, sql);
    q.bind({{"fecha_ini", r.desde}, {"fecha_fin", r.hasta}, {"id_suc_ini", r.sucIni}, {"id_suc_fin", r.sucFin}});
    q.execute();
    int n = 0;
    while (q.next())
        ++n;
    q.close();
    tr.commit();
    return n;
}

// The engine's plan of a statement (named parameters become markers).
QString plan(fb::Transaction &tr, const QString &sql)
{
    using namespace Firebird;
    static IMaster *master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    QString marcado = sql;
    marcado.replace(QRegularExpression(QStringLiteral(":[A-Za-z_][A-Za-z0-9_]*")), QStringLiteral("?"));
    tr.startIfIdle();
    IStatement *s = tr.database().attachment()->prepare(&st, tr.handle(), 0, marcado.toUtf8().constData(), 3,
                                                        IStatement::PREPARE_PREFETCH_LEGACY_PLAN);
    const QString p = QString::fromUtf8(s->getPlan(&st, false)).trimmed();
    s->free(&st);
    st.dispose();
    tr.commit();
    return p;
}

// The generated year and the connections every benchmark reads it through.
struct Entorno {
    QString base;
    std::unique_ptr<Tdm> dm;
    std::unique_ptr<ServicioInformes> servicio;
    std::unique_ptr<fb::Transaction> trBare;
};
Entorno *entorno = nullptr;

const Rango kMes{1, 2, QDate(2025, 3, 1), QDate(2025, 3, 31)};
const Rango kAnio{1, 1, QDate(2025, 1, 1), QDate(2025, 12, 31)};

// The month's products-sold report ("Todas") through the report service.
void BM_ProductosDelMes_Informe(benchmark::State &state)
{
    for (auto _ : state) {
        Consulta c;
        c.variante = Variante::ProdVend;
        c.rango = kMes;
        benchmark::DoNotOptimize(entorno->servicio->filas(c)->size());
    }
}
// Its bare aggregate.
void BM_ProductosDelMes_ConsultaSola(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(*entorno->trBare, QString::fromLatin1(kProdBare), kMes));
}
// The year's income report of one branch, as the window asks for it: rows and
// payment summary.
void BM_IngresosDelAnio_Informe(benchmark::State &state)
{
    for (auto _ : state) {
        Informes inf(*entorno->dm, *entorno->servicio);
        inf.tipo = 0;
        inf.sucursales = entorno->servicio->sucursales();
        inf.idSucursal = 1;
        inf.opcionIngre = 1;
        inf.desde = kAnio.desde;
        inf.hasta = kAnio.hasta;
        inf.verInforme();
        benchmark::DoNotOptimize(inf.informe.filas.size());
    }
}
// The bare aggregate of the headers per date and turn.
void BM_IngresosDelAnio_ConsultaSola(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(bare(*entorno->trBare, QString::fromLatin1(kIngresosBare), kAnio));
}
// The report's own three aggregates (income per day and turn, tips, payments
// per method) run bare, one after the other.
void BM_IngresosDelAnio_SusTresConsultas(benchmark::State &state)
{
    const QStringList aux = sqlAuxiliares();
    for (auto _ : state) {
        bare(*entorno->trBare, sqlInforme(Variante::Ingresos), kAnio);
        bare(*entorno->trBare, aux[2], kAnio);
        bare(*entorno->trBare, aux[3], kAnio);
    }
}

// Prints the plan of every report statement; true when one reads the history
// headers in natural order.
bool algunPlanNatural(fb::Transaction &tr)
{
    bool natural = false;
    const Variante todas[] = {Variante::Cajeros, Variante::Ingresos, Variante::CtasDia, Variante::CtasDet,
                              Variante::VtasMese, Variante::CtasCancel, Variante::MovCaja, Variante::CtasCte,
                              Variante::CtasCteFP, Variante::ProdVend, Variante::ProdMese, Variante::ProdArea,
                              Variante::ProdCort, Variante::ProdCancel, Variante::ProdMeseG};
    QStringList sentencias;
    for (Variante v : todas)
        sentencias << sqlInforme(v);
    sentencias << sqlAuxiliares();
    for (const QString &s : sentencias) {
        const QString p = plan(tr, s);
        // The headers are aliased "e" in every report statement.
        const bool malo = p.contains(QRegularExpression(QStringLiteral("\\bE NATURAL\\b")));
        natural = natural || malo;
        std::printf("%s%s\n", malo ? "NATURAL! " : "", qPrintable(p));
    }
    return natural;
}

} // namespace

BENCHMARK(BM_ProductosDelMes_Informe)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_ProductosDelMes_ConsultaSola)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_IngresosDelAnio_Informe)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_IngresosDelAnio_ConsultaSola)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_IngresosDelAnio_SusTresConsultas)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    fb::initEnvironment();
    const QString dir = bench::carpetaDemo();
    Entorno e;
    e.base = dir + "BDD_VD.FDB";
    QFile script(dir + "genera.sql");
    script.open(QIODevice::WriteOnly);
    script.write(kGenera);
    script.close();
    QElapsedTimer g;
    g.start();
    if (!corre("isql-fb", {"-q", "-user", "LUMTRA", "-i", script.fileName(), e.base})) {
        std::fprintf(stderr, "no se pudo generar el año de historia\n");
        return 1;
    }
    std::printf("año generado en %.1f s\n", g.nsecsElapsed() / 1e9);

    e.dm = std::make_unique<Tdm>();
    e.dm->dbBDD_VD.setPath(e.base);
    e.dm->dbBDD_VD.setUser("LUMTRA");
    e.dm->conecta();
    e.dm->idPerfil = 1;
    {
        fb::Transaction tr(e.dm->dbBDD_VD);
        const auto c = fb::selectOne(tr, "select (select count(*) from t_cuentas_det_h), "
                                         "(select count(*) from t_cuentas_enc_h) from rdb$database");
        std::printf("renglones: %lld, cuentas: %lld\n", c.value(0).toLongLong(), c.value(1).toLongLong());
        tr.commit();
    }
    e.servicio = std::make_unique<ServicioInformes>(*e.dm);
    e.trBare = std::make_unique<fb::Transaction>(e.dm->dbBDD_VD, "trBare");
    entorno = &e;

    const bool natural = algunPlanNatural(*e.trBare);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    entorno = nullptr;
    e.trBare.reset();
    e.servicio.reset();
    e.dm->cierra();
    return natural ? 2 : 0;
}
