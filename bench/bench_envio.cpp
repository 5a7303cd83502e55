// Sending an order: a new check of 20 lines (five with an option) for three
// print locations, stored and printed to the spool folder, in turns with the
// same database work alone through our layer (the check number, the header
// and line inserts, the commit), with the printer's pauses reported apart.
// And two terminals writing a new check at the same moment, each on its own
// connection: the header with the day's check (sp_toma_dia, which takes the
// branch's cash lock for an instant) in turns with the header alone, to show
// what the two writers' meeting on that lock costs.
// Embedded engine.
// Run: build/bench/bench_envio (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Frente.h"
#include "platform/db/Firebird.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Tdm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <atomic>
#include <thread>

using namespace vendaro;

namespace {

constexpr int kLineas = 20;

// The demo databases with a third print location (desserts).
QString carpeta()
{
    static QString dir = [] {
        const QString d = bench::carpetaDemo();
        fb::Database db("carga");
        db.setPath(d + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        fb::Transaction tr(db);
        fb::exec(tr, "insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2, texto_1, texto_2) "
                     "values (3, 3, 'POSTRES', 3, 2, '', '')");
        fb::exec(tr, "update t_productos set id_lugar_impresion = 3 where id_grupo = 12");
        // The day open, as a cashier's "Iniciar" leaves it: new checks are
        // refused on a day that was cut.
        fb::exec(tr, "update t_sucursales_datos set fecha_operacion = current_date, turno_operacion = 1, "
                     "corte_caja = 0, corte_turno = 0 where id_sucursal = 1");
        tr.commit();
        db.disconnect();
        return d;
    }();
    return dir;
}

struct Terminal {
    Terminal()
    {
        const QString d = carpeta();
        dm.dbBDD_VD.setPath(d + "BDD_VD.FDB");
        dm.dbBDD_VD.setUser("LUMTRA");
        dm.dbBDD_SEG.setPath(d + "BDD_SEG.FDB");
        dm.dbBDD_SEG.setUser("LUMTRA");
        dm.dbBDD_VD.connect();
        dm.dbBDD_SEG.connect();
        dm.fijaCarpetaTrabajo(d);
        dm.nombreTerminal = "BENCH";
        dm.nombreSucursal = "SUCURSAL";
        dm.idSucursal = 1;
        dm.fechaOperacion = QDateTime(QDate::currentDate(), QTime(0, 0));
        dm.turno = 1;
        dm.idUsuario = 3;
        dm.idPerfil = 3;
        dm.nombreUsuario = "MESERO";
        dm.idCarta = 1;
        dm.idArea = 1;
        dm.fijaListasDelDia();
        preguntas.guion().setAceptaAvisos(true);
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool.path()));
    }
    ~Terminal()
    {
        plat::setBackend(nullptr);
        dm.dbBDD_VD.disconnect();
        dm.dbBDD_SEG.disconnect();
    }
    // Twenty lines over the three locations: starters and mains (kitchen),
    // drinks (bar), desserts; every fourth line with an option.
    std::vector<LineaCaptura> pedido(int comanda)
    {
        static const int productos[] = {1, 5, 14, 11, 2, 6, 15, 12, 3, 7, 16, 13, 4, 8, 17, 11, 9, 18, 12, 10};
        std::vector<LineaCaptura> lineas;
        for (int i = 0; i < kLineas; ++i) {
            LineaCaptura l;
            l.comanda = comanda;
            l.partida = i + 1;
            l.idProducto = productos[i];
            l.descripcion = QStringLiteral("PRODUCTO %1").arg(productos[i]);
            l.idLugarImpresion = productos[i] >= 14 ? 2 : (productos[i] >= 11 ? 3 : 1);
            l.precio = plat::Moneda::pesos(100);
            l.cantidad = plat::Cantidad::entera(1);
            l.importe = plat::Moneda::pesos(100);
            l.comensal = i % 2 + 1;
            if (i % 4 == 0)
                l.opciones.push_back({0, 1, 1, QStringLiteral("SIN CEBOLLA"), 2});
            lineas.push_back(l);
        }
        return lineas;
    }
    Tdm dm;
    PreguntasFrenteGuion preguntas{dm};
    bench::MarcoNulo marco;
    QTemporaryDir spool;
};

// The whole send: number, lines, options, header, commit, the name
// released, three kitchen orders (with their control strings) in the spool.
struct Envio {
    explicit Envio(Terminal &t) : t(t), envio(t.dm, t.preguntas, t.marco) {}
    void prepara()
    {
        cuenta = CuentaEnCurso{};
        cuenta.mesa = QStringLiteral("B%1").arg(++n);
        cuenta.nueva = true;
        cuenta.comensales = 2;
        cuenta.idArea = 1;
        cuenta.linea.comanda = n;
        t.dm.registraMesa(1, cuenta.mesa, false);
        lineas = t.pedido(n);
    }
    bool envia()
    {
        return envio.envia(cuenta, std::move(lineas)) == EnvioPedido::Resultado::Enviado &&
               envio.lugaresFallidos.isEmpty();
    }
    Terminal &t;
    EnvioPedido envio;
    CuentaEnCurso cuenta;
    int n = 0;
    std::vector<LineaCaptura> lineas;
};

// The database work alone through the layer: the check number, the header,
// the lines and options inserted with prepared statements, the commit.
struct SoloInserciones {
    explicit SoloInserciones(Terminal &t) : t(t) {}
    void prepara() { lineas = t.pedido(++n); }
    void inserta()
    {
        fb::Transaction &tr = t.dm.trCaptura;
        const int folio = fb::selectOne(t.dm.trFlash, "execute procedure SP_NVO_FOLIO(1, 0)").value(0).toInt();
        t.dm.trFlash.commit();
        tr.start();
        // A name of its own, as each send's (one open check per name).
        fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual) "
                     "values (1, :f, current_date, 1, :m, 2000, 'A')",
                 {{"f", folio}, {"m", QStringLiteral("S%1").arg(n)}});
        {
            fb::Query det(tr, "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                              "cantidad, precio, importe, estado_actual, comensal, id_lugar_impresion) "
                              "values (:f, 1, :c, :p, :prod, 1, 100, 100, 'P', 1, :l)");
            fb::Query op(tr, "insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, "
                             "cantidad, id_opcion, descripcion, con_sin) values (:f, 1, :c, :p, 0, 1, 1, 'SIN', 2)");
            for (const LineaCaptura &l : lineas) {
                det.bind({{"f", folio}, {"c", n}, {"p", l.partida}, {"prod", l.idProducto}, {"l", l.idLugarImpresion}});
                det.execute();
                if (!l.opciones.empty()) {
                    op.bind({{"f", folio}, {"c", n}, {"p", l.partida}});
                    op.execute();
                }
            }
        }
        tr.commit();
    }
    Terminal &t;
    int n = 100000;
    std::vector<LineaCaptura> lineas;
};

// The whole send in turns with its database work alone. The printer's pause
// after each location is counted, not waited out: the time is the send's own
// work, and "pausa_ms" the pause a real send adds.
void BM_EnvioPedido(benchmark::State &state)
{
    Terminal t;
    Envio envio(t);
    SoloInserciones solas(t);
    double pausas = 0;
    int envios = 0;
    plat::setPausaImpresion([&pausas](int ms) { pausas += ms; });
    bench::alterna(
        state, {[&] { envio.prepara(); }, [&] {
                    ++envios;
                    if (!envio.envia())
                        state.SkipWithError("envío fallido");
                }},
        {[&] { solas.prepara(); }, [&] { solas.inserta(); }});
    plat::setPausaImpresion(nullptr);
    state.counters["pausa_ms"] = envios ? pausas / envios : 0;
}

// One terminal's connection that writes new check headers, as a send
// begins one (its day checked first, or not).
struct Escritor {
    explicit Escritor(int terminal) : db(QStringLiteral("escritor%1").arg(terminal)), tr(db), n(terminal * 1000000)
    {
        db.setPath(carpeta() + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
    }
    void escribe(bool conDia)
    {
        tr.start();
        if (conDia)
            fb::exec(tr, "execute procedure sp_toma_dia(1, current_date, 'la cuenta')");
        fb::exec(tr, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual) "
                     "values (1, :f, current_date, 1, 'MOSTRADR', 0, 'C')",
                 {{"f", ++n}});
        tr.commit();
    }
    fb::Database db;
    fb::Transaction tr;
    int n;
};

// Both terminals write at once (released together); the time is until both
// have committed.
void BM_CuentasNuevasALaVez(benchmark::State &state)
{
    Escritor a(1), b(2);
    for (Escritor *e : {&a, &b})
        e->escribe(true); // each connection's lock row, made once
    auto aLaVez = [&](bool conDia) {
        std::atomic<int> listos{0};
        std::thread otro([&] {
            ++listos;
            while (listos < 2) {
            }
            b.escribe(conDia);
        });
        ++listos;
        while (listos < 2) {
        }
        a.escribe(conDia);
        otro.join();
    };
    bench::alterna(state, {{}, [&] { aLaVez(true); }}, {{}, [&] { aLaVez(false); }});
}

} // namespace

BENCHMARK(BM_CuentasNuevasALaVez)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_EnvioPedido)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
