// The sales-history reports on a generated year: 1,000,000 history lines
// over two branches (about 250,000 checks with their payments and options),
// made in one EXECUTE BLOCK run by isql on a scratch demo database. Each
// report is measured in turns with its baseline (bench/Alterna.h):
//   - the month's products-sold report ("Todas") through the report service,
//     with its bare aggregate query read through our layer;
//   - the year's products-sold report ("Todas") through the window's logic,
//     with the report's own statement run by the engine alone (its rows
//     read in a loop inside the engine);
//   - the year's income report of one branch through the window's logic
//     (rows and payment summary), with its statements (the income and the
//     payments per method in one pass, the tips, the methods' names) run by
//     the engine alone.
// First it prints the plan of every report statement and of every
// statement inside the report procedures; none may read a history table in
// natural order (the program then ends with status 2).
// Run: FIREBIRD=build/firebird build/bench/bench_informes
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Motor.h"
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

// The bare aggregate the month's products report is measured against.
const char *const kProdBare =
    "select d.id_producto, d.precio, d.costo, sum(d.cantidad), sum(d.importe) "
    "from t_cuentas_enc_h e join t_cuentas_det_h d on d.id_sucursal = e.id_sucursal and d.folio = e.folio "
    "where e.fecha between :fecha_ini and :fecha_fin and e.id_sucursal + 0 between :id_suc_ini and :id_suc_fin "
    "and e.estado_actual = 'C' and d.cantidad > 0 group by d.id_producto, d.precio, d.costo";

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

// The statements inside a procedure: every select of its body, from the
// word "select" to its "into" (subqueries stay inside their statement).
QStringList sentenciasDe(fb::Transaction &tr, const QString &procedimiento)
{
    const QString fuente =
        fb::selectOne(tr, "select rdb$procedure_source from rdb$procedures where rdb$procedure_name = :p",
                      {{"p", procedimiento.toUpper()}})
            .value(0)
            .toString();
    tr.commit();
    QStringList r;
    int nivel = 0;
    qsizetype inicio = -1;
    bool enTexto = false;
    const auto palabra = [&](qsizetype i, QLatin1StringView w) {
        return fuente.mid(i, w.size()).compare(w, Qt::CaseInsensitive) == 0 &&
               (i == 0 || !fuente[i - 1].isLetterOrNumber()) &&
               (i + w.size() >= fuente.size() || !(fuente[i + w.size()].isLetterOrNumber() || fuente[i + w.size()] == u'_'));
    };
    for (qsizetype i = 0; i < fuente.size(); ++i) {
        const QChar c = fuente[i];
        if (c == u'\'') {
            enTexto = !enTexto;
            continue;
        }
        if (enTexto)
            continue;
        if (c == u'(')
            ++nivel;
        else if (c == u')')
            --nivel;
        else if (nivel == 0 && inicio < 0 && palabra(i, QLatin1StringView("select")))
            inicio = i;
        else if (nivel == 0 && inicio >= 0 && palabra(i, QLatin1StringView("into"))) {
            r << fuente.mid(inicio, i - inicio).simplified();
            inicio = -1;
        }
    }
    return r;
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
const Rango kAnioTodas{1, 2, QDate(2025, 1, 1), QDate(2025, 12, 31)};
const Rango kAnio{1, 1, QDate(2025, 1, 1), QDate(2025, 12, 31)};

// The range as variables of an engine-side loop.
std::vector<std::pair<QString, QString>> variables(const Rango &r)
{
    return {{"fecha_ini", QStringLiteral("date = '%1'").arg(r.desde.toString(Qt::ISODate))},
            {"fecha_fin", QStringLiteral("date = '%1'").arg(r.hasta.toString(Qt::ISODate))},
            {"id_suc_ini", QStringLiteral("integer = %1").arg(r.sucIni)},
            {"id_suc_fin", QStringLiteral("integer = %1").arg(r.sucFin)}};
}

// The month's products-sold report ("Todas") through the report service, in
// turns with its bare aggregate read through our layer.
void BM_ProductosDelMes(benchmark::State &state)
{
    bench::alterna(
        state, {{}, [&] {
                    Consulta c;
                    c.variante = Variante::ProdVend;
                    c.rango = kMes;
                    benchmark::DoNotOptimize(entorno->servicio->filas(c)->size());
                }},
        {{}, [&] { benchmark::DoNotOptimize(bare(*entorno->trBare, QString::fromLatin1(kProdBare), kMes)); }});
}

// The year's products-sold report ("Los más vendidos", "Todas", every group)
// as the window asks for it, in turns with its statement run by the engine
// alone.
void BM_ProductosDelAnio(benchmark::State &state)
{
    fb::Transaction &tr = *entorno->trBare;
    std::vector<std::pair<QString, QString>> v = variables(kAnioTodas);
    v.push_back({"filtro", "integer = 0"});
    v.push_back({"id_grupo", "integer = 0"});
    bench::Motor motor(tr, bench::Motor::bucle(tr, sqlInforme(Variante::ProdVend), v));
    tr.commit();
    size_t filas = 0;
    bench::alterna(
        state, {{}, [&] {
                    Informes inf(*entorno->dm, *entorno->servicio);
                    inf.tipo = 2;
                    inf.sucursales = entorno->servicio->sucursales();
                    inf.todas = true;
                    inf.gposTodos = true;
                    inf.opcionProd = 0; // "Los más vendidos"
                    inf.desde = kAnioTodas.desde;
                    inf.hasta = kAnioTodas.hasta;
                    if (inf.verInforme() != Informes::Resultado::Listo)
                        state.SkipWithError("informe");
                    filas = inf.informe.filas.size();
                }},
        {{}, [&] {
             motor.ejecuta();
             tr.commit();
         }});
    state.counters["filas"] = double(filas);
}

// The year's income report of one branch, as the window asks for it (rows
// and payment summary), in turns with its statements run by the engine
// alone: the income and the payments per method in one pass, the tips and
// the methods' names.
void BM_IngresosDelAnio(benchmark::State &state)
{
    fb::Transaction &tr = *entorno->trBare;
    const QStringList aux = sqlAuxiliares();
    bench::Motor ingresos(tr, bench::Motor::bucle(tr, sqlInforme(Variante::Ingresos), variables(kAnio)));
    bench::Motor propinas(tr, bench::Motor::bucle(tr, aux[2], variables(kAnio)));
    bench::Motor formas(tr, bench::Motor::bucle(tr, aux[5], {}));
    tr.commit();
    size_t filas = 0;
    bench::alterna(
        state, {{}, [&] {
                    Informes inf(*entorno->dm, *entorno->servicio);
                    inf.tipo = 0;
                    inf.sucursales = entorno->servicio->sucursales();
                    inf.idSucursal = 1;
                    inf.opcionIngre = 1;
                    inf.desde = kAnio.desde;
                    inf.hasta = kAnio.hasta;
                    if (inf.verInforme() != Informes::Resultado::Listo)
                        state.SkipWithError("informe");
                    filas = inf.informe.filas.size();
                }},
        {{}, [&] {
             ingresos.ejecuta();
             propinas.ejecuta();
             formas.ejecuta();
             tr.commit();
         }});
    state.counters["filas"] = double(filas);
}

// Prints the plan of every report statement and of every statement inside
// the report procedures; true when one reads a history table in natural
// order. The history tables are aliased e (headers), d (lines), f
// (payments), o (options) and m (cash movements) in every report statement
// and procedure.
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
    for (const char *p : {"sp_rep_cajeros", "sp_prod_folio", "sp_fp_folio"}) {
        const QStringList dentro = sentenciasDe(tr, QString::fromLatin1(p));
        if (dentro.isEmpty()) {
            std::printf("NATURAL! sin sentencias leídas de %s\n", p);
            natural = true;
        }
        sentencias << dentro;
    }
    for (const QString &s : sentencias) {
        const QString p = plan(tr, s);
        const bool malo = p.contains(QRegularExpression(QStringLiteral("\\b[EDFOM] NATURAL\\b")));
        natural = natural || malo;
        std::printf("%s%s\n", malo ? "NATURAL! " : "", qPrintable(p));
    }
    return natural;
}

} // namespace

BENCHMARK(BM_ProductosDelMes)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(BM_ProductosDelAnio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);
BENCHMARK(BM_IngresosDelAnio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(6);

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
    // The watchdog would end a report that runs past the lock wait plus two
    // seconds, as a loaded machine may make a year's report do.
    e.dm->trInformes.setLockTimeout(60);
    e.dm->idPerfil = 1;
    {
        fb::Transaction tr(e.dm->dbBDD_VD);
        const auto c = fb::selectOne(tr, "select (select count(*) from t_cuentas_det_h), "
                                         "(select count(*) from t_cuentas_enc_h) from rdb$database");
        std::printf("renglones: %lld, cuentas: %lld\n", c.value(0).toLongLong(), c.value(1).toLongLong());
        tr.commit();
    }
    e.servicio = std::make_unique<ServicioInformes>(*e.dm);
    e.trBare = std::make_unique<fb::Transaction>(e.dm->dbBDD_VD, "trBare", 60);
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
