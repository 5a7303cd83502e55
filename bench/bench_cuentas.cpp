// The open-checks screen's refresh with 500 open checks of 10 lines each, on
// the embedded engine: the whole refresh of a cashier terminal (its
// parameters and summary, the list query, the rows, the grid models and the
// selection kept) in turns with the list query alone run through our layer.
// Run: build/bench/bench_cuentas (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Frente.h"
#include "platform/db/Firebird.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Tdm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace vendaro;

namespace {

constexpr int kCuentas = 500;
constexpr int kLineas = 10;

// The demo databases with 500 open checks of today, 10 lines each.
QString carpeta()
{
    static QString dir = [] {
        const QString d = bench::carpetaDemo();
        fb::Database db("carga");
        db.setPath(d + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        fb::Transaction tr(db);
        fb::Query enc(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, "
                          "cliente, id_mesero, mesero, comensales, total, propina, porcent_descto, porcent_cargo, "
                          "impresa, hora_impresion, estado_actual, id_area) values (1, :f, current_date, 1, "
                          "'12:00:00', :m, 0, 'PUBLICO EN GENERAL', 3, 'MESERO', 2, 1000, 50, 10, 5, :i, "
                          "'12:00:00', 'A', 1)");
        fb::Query det(tr, "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                          "precio, importe, id_mesero, mesero, hora_captura, estado_actual, comensal) "
                          "values (:f, 1, :f, :p, 1, 1, 100, 100, 3, 'MESERO', '12:00:00', 'P', 1)");
        for (int f = 1; f <= kCuentas; ++f) {
            enc.bind({{"f", f}, {"m", QString::number(f)}, {"i", f % 2}});
            enc.execute();
            for (int p = 1; p <= kLineas; ++p) {
                det.bind({{"f", f}, {"p", p}});
                det.execute();
            }
        }
        enc.unprepare();
        det.unprepare();
        tr.commit();
        db.disconnect();
        return d;
    }();
    return dir;
}

// A cashier terminal signed in on branch 1 for today.
struct Terminal {
    Terminal()
    {
        const QString d = carpeta();
        bench::conectaTerminal(dm, d);
        dm.fechaOperacion = QDateTime(QDate::currentDate(), QTime(0, 0));
        dm.turno = 1;
        dm.terminalCaja = true;
        dm.idUsuario = 2;
        dm.idPerfil = 2;
        dm.fijaListasDelDia();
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

// The list query alone: executed through the layer in its transaction, every
// row read by column name, closed and committed. The rows it read.
int consultaLista(Terminal &t)
{
    fb::Query &q = t.dm.qrCuentasEnc;
    t.dm.trConsultas.startIfIdle();
    q.setParam("ahora", QTime::currentTime());
    q.execute();
    int filas = 0;
    while (q.next()) {
        benchmark::DoNotOptimize(q.value(QStringLiteral("mesa")));
        benchmark::DoNotOptimize(q.value(QStringLiteral("ttotal")));
        ++filas;
    }
    q.close();
    t.dm.trConsultas.commit();
    return filas;
}

// The whole refresh of the screen (what the 10-second tick runs on a
// cashier terminal, with the check at row 250 selected and kept) in turns
// with the list query alone.
void BM_RefrescoPantalla(benchmark::State &state)
{
    Terminal t;
    ListaCuentas lista(t.dm);
    TfmCuentas pantalla(t.dm, t.preguntas, t.marco, lista, [](const QString &) {}, nullptr);
    pantalla.refresca();
    lista.fijaActual(250);
    const int folio = lista.cuentaActual()->folio;
    bench::alterna(
        state, {{}, [&] {
                    pantalla.refresca();
                    if (!lista.cuentaActual() || lista.cuentaActual()->folio != folio ||
                        lista.filas().size() != size_t(kCuentas))
                        state.SkipWithError("selección perdida");
                }},
        {{}, [&] {
             if (consultaLista(t) != kCuentas)
                 state.SkipWithError("filas inesperadas");
         }});
}

} // namespace

BENCHMARK(BM_RefrescoPantalla)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(300);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
