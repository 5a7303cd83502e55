// Paying a check on a cashier terminal with three methods, one of them the
// customer's credit, on the embedded engine and without printing (no
// receipt, no drawer): the whole "Pagar" (its parameters, the checks of the
// payment, the two permission checks through the security library, the
// check lock, the methods and the header read for the dialog, the dialog's
// logic worked by a scripted cashier, the write and its commit) in turns
// with the same statements alone through our layer, in as few transactions
// as they can be, the permission checks included as plain statements on
// the terminal's own connection to the security database (the library's
// connection is left out of the baseline).
// A third benchmark times one permission check through the library.
// Run: build/bench/bench_pago (it creates a scratch demo database).
#include "bench/Alterna.h"
#include "bench/Demo.h"
#include "bench/Frente.h"
#include "platform/db/Firebird.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/payment/ComandosPago.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrenteGuion.h"
#include "pos/shell/data/Tdm.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

using namespace vendaro;

namespace {

// The demo databases with no receipt and no drawer kick.
QString carpeta()
{
    static QString dir = [] {
        const QString d = bench::carpetaDemo();
        fb::Database db("carga");
        db.setPath(d + "BDD_VD.FDB");
        db.setUser("LUMTRA");
        db.connect();
        fb::Transaction tr(db);
        fb::exec(tr, "update t_parametros set valor = '0' where tipo = 1 and nombre in ('TICKET_PAGO', 'ABRIR_CAJON')");
        fb::exec(tr, "update t_clientes set credito_asignado = 100000000 where id_cliente = 1");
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
        bench::abreCajaDemo(dm);
        preguntas.guion().setAceptaAvisos(true);
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool.path()));
    }
    ~Terminal()
    {
        plat::setBackend(nullptr);
        dm.dbBDD_VD.disconnect();
        dm.dbBDD_SEG.disconnect();
    }
    // A printed check of 700.00 for customer 1, committed.
    void cuenta(int folio)
    {
        fb::Transaction tr(dm.dbBDD_VD);
        fb::exec(tr,
                 "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, cliente, "
                 "id_mesero, mesero, comensales, total, propina, impresa, hora_impresion, estado_actual, id_area) "
                 "values (1, :f, current_date, 1, '12:00:00', :m, 1, 'CLIENTE', 3, 'MESERO', 2, 700, 0, 1, "
                 "'12:00:00', 'A', 1)",
                 {{"f", folio}, {"m", QStringLiteral("P%1").arg(folio)}});
        tr.commit();
    }
    Tdm dm;
    PreguntasFrenteGuion preguntas{dm};
    bench::MarcoNulo marco;
    QTemporaryDir spool;
};

// The entry of a method in the dialog's list.
int fila(const PagaCta &p, int idFp)
{
    for (int i = 0; i < int(p.entradas().size()); ++i)
        if (p.entradas()[size_t(i)].forma.idFp == idFp)
            return i;
    return 0;
}

// The whole "Pagar": card 200.00 with its reference, credit 300.00 and cash
// 250.00 (50.00 change).
struct PagoCompleto {
    explicit PagoCompleto(Terminal &t)
        : t(t), lista(t.dm), pago(t.dm, t.preguntas, t.marco, lista, [](PagaCta &p) {
              p.alMostrar();
              const int tarjeta = fila(p, 2), credito = fila(p, 4), efectivo = fila(p, 1);
              p.escribeReferencia(tarjeta, QStringLiteral("VOUCHER"));
              for (auto [f, importe] :
                   {std::pair{tarjeta, "200"}, std::pair{credito, "300"}, std::pair{efectivo, "250"}}) {
                  p.escribeImporte(f, QString::fromLatin1(importe));
                  p.actual = f;
                  p.selFormaPago();
              }
              return p.paga() == PagaCta::Resultado::Cerrar;
          })
    {
    }
    // Not timed: a new printed check, the list refreshed and the check
    // selected, as the cashier finds it.
    void prepara()
    {
        t.cuenta(++folio);
        lista.refresca();
        hallada = lista.localizaFolio(folio);
    }
    bool paga() { return hallada && pago.aPagarOp() == ComandosPago::Resultado::Pagado; }

    Terminal &t;
    ListaCuentas lista;
    ComandosPago pago;
    int folio = 1000;
    bool hallada = false;
};

// The same statements alone through the layer, in as few transactions as
// they can be: the permission to pay (a plain statement prepared once on
// the terminal's own connection to the security database, in a read-only
// transaction kept open), the parameters, the checks and
// the customer's credit in one transaction; the claim ('B', committed); the
// header and the methods read again; the permission of the credit method;
// then the header closed, three payment rows, the receivable and the used
// credit, committed.
struct SoloSentencias {
    explicit SoloSentencias(Terminal &t) : t(t), trPermisos(t.dm.dbBDD_SEG, "trPermisos"), permiso(trPermisos, kPermiso)
    {
        trPermisos.setReadOnly(true);
    }
    static constexpr const char *kPermiso =
        "select 1 from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = :perfil and ID_PROCESO = :proceso";

    bool tienePermiso(int proceso)
    {
        permiso.bind({{"perfil", 2}, {"proceso", proceso}});
        permiso.execute();
        const bool si = permiso.next();
        permiso.close();
        return si;
    }
    void prepara() { t.cuenta(++folio); }
    bool paga();

    Terminal &t;
    fb::Transaction trPermisos; // read only, kept open as the library's
    fb::Query permiso;
    int folio = 500000;
};

bool SoloSentencias::paga()
{
    const char *const parametros[][2] = {{"1", "CLIENTES_CREDITO"}, {"0", "ID_FP_CXC"},   {"0", "TIEMPO_PAGO_CXC"},
                                         {"1", "ABRIR_CAJON"},      {"1", "TICKET_VENTA"}, {"1", "TICKET_PAGO"}};
    if (!tienePermiso(1106))
        return false;
    fb::Transaction &flash = t.dm.trFlash;
    {
        fb::Query sp(flash, "execute procedure SP_VALOR_PARAM(:e_tipo, :e_parametro)");
        for (const auto &p : parametros) {
            sp.bind({{"e_tipo", QString::fromLatin1(p[0]).toInt()}, {"e_parametro", QString::fromLatin1(p[1])}});
            sp.execute();
            benchmark::DoNotOptimize(sp.value("s_valor"));
        }
        sp.unprepare();
    }
    fb::selectOne(flash, "select count(*) from t_cuentas_fp where id_sucursal = 1 and folio = :f", {{"f", folio}});
    fb::selectOne(flash, "select folio, mesa, estado_actual, id_cliente, cliente, total, porcent_descto, "
                         "porcent_cargo, propina, impresa from t_cuentas_enc where id_sucursal = 1 and folio = :f",
                  {{"f", folio}});
    fb::selectOne(flash, "select coalesce(credito_asignado, 0), coalesce(credito_activo, 0) from t_clientes "
                         "where id_cliente = 1");
    flash.commit();
    fb::selectOne(flash, "select estado_actual from t_cuentas_enc where id_sucursal = 1 and folio = :f",
                  {{"f", folio}});
    fb::exec(flash, "update t_cuentas_enc set estado_actual = 'B' where id_sucursal = 1 and folio = :f "
                    "and estado_actual = 'A'",
             {{"f", folio}});
    flash.commit();
    fb::selectOne(flash, "select folio, mesa, estado_actual, id_cliente, cliente, total, porcent_descto, "
                         "porcent_cargo, propina, impresa from t_cuentas_enc where id_sucursal = 1 and folio = :f",
                  {{"f", folio}});
    {
        fb::Query q(flash, "select fp.id_fp, fp.descripcion, fp.moneda_extranjera, fp.tipo_cambio, "
                           "fp.requiere_autorizacion, fp.requiere_referencia, fp.permite_dar_cambio "
                           "from t_sucursal_fp s join t_formas_pago fp on fp.id_fp = s.id_fp "
                           "where s.id_sucursal = 1 order by fp.id_fp");
        q.execute();
        while (q.next())
            benchmark::DoNotOptimize(q.value("descripcion"));
        q.close();
    }
    flash.commit();
    if (!tienePermiso(1107))
        return false;

    fb::Transaction &tr = t.dm.trCaptura;
    fb::exec(tr,
             "update t_cuentas_enc set hora_pago = current_time, id_cajero = 2, cajero = 'CAJERO', "
             "fecha = current_date, turno = 1, propina = 0, estado_actual = 'C' "
             "where id_sucursal = 1 and folio = :f and estado_actual = 'B'",
             {{"f", folio}});
    fb::Query fp(tr, "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                     "importe_mn, observaciones) values (1, :f, :p, :id, :i, 1, :mn, :o)");
    const struct {
        int id;
        double importe, mn;
    } filas[] = {{1, 250, 200}, {2, 200, 200}, {4, 300, 300}};
    int partida = 0;
    for (const auto &r : filas) {
        fp.bind({{"f", folio}, {"p", ++partida}, {"id", r.id}, {"i", r.importe}, {"mn", r.mn},
                 {"o", r.id == 2 ? QVariant(QStringLiteral("VOUCHER")) : QVariant()}});
        fp.execute();
    }
    fp.unprepare();
    fb::exec(tr, "insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                 "importe_pagado, fecha_vencimiento, pagada) values (1, :f, current_date, 1, 300, 0, "
                 "current_date + 30, 0)",
             {{"f", folio}});
    fb::exec(tr, "update t_clientes set credito_utilizado = coalesce(credito_utilizado, 0) + 300 "
                 "where id_cliente = 1");
    tr.commit();
    return true;
}

// The whole payment in turns with its statements alone.
void BM_Pago(benchmark::State &state)
{
    Terminal t;
    PagoCompleto completo(t);
    SoloSentencias solas(t);
    bench::alterna(
        state, {[&] { completo.prepara(); }, [&] {
                    if (!completo.paga())
                        state.SkipWithError("pago fallido");
                }},
        {[&] { solas.prepara(); }, [&] {
             if (!solas.paga())
                 state.SkipWithError("sin permiso");
         }});
}

// One permission check through the security library (its connection kept),
// in turns with the same statement on the terminal's own connection.
void BM_Permiso(benchmark::State &state)
{
    Terminal t;
    SoloSentencias solas(t);
    ondoseg::validaPermiso(9, 2, 1106); // the library's connection is made once, not timed
    bench::alterna(
        state, {{}, [&] {
                    if (ondoseg::validaPermiso(9, 2, 1106) != 1)
                        state.SkipWithError("sin permiso");
                }},
        {{}, [&] {
             if (!solas.tienePermiso(1106))
                 state.SkipWithError("sin permiso");
         }});
}

} // namespace

BENCHMARK(BM_Pago)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);
BENCHMARK(BM_Permiso)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(2000);

int main(int argc, char **argv)
{
    fb::initEnvironment();
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
