// The day cut while another terminal works. The cut is held at each of its
// waits (its first question, between its print and "Verifique la
// información!", and just before the day goes into history) while another
// terminal, on a connection that has written nothing before, stores a new
// check and pays it, makes a counter sale, changes a paid check's payment
// and applies a cash movement. Afterwards no open check is in history, and
// history holds exactly what the cut printed, or the cut was refused and
// nothing moved. Also: the tables that keep a day open are named; a day is
// cut once; a cut whose connection is lost never closes the day on a new
// connection, and when the answer to its commit is lost the day is read
// back.
#include "platform/db/UnidadTrabajo.h"
#include "pos/cashier/functions/data/ServicioCaja.h"
#include "pos/cashier/sales/data/ServicioVentas.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/data/ServicioPago.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/data/Codigos.h"
#include "tests/cashier/functions/AyudaCaja.h"
#include "tests/support/Relevo.h"

#include <QDir>
#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

namespace vendaro {

namespace {

// The cut's questions answered by script; when the question that begins
// with `en` comes, `mientras` runs first, while the cut waits for the answer.
class PreguntasConEspera : public PreguntasFrenteGuion {
public:
    using PreguntasFrenteGuion::PreguntasFrenteGuion;
    QString en;
    std::function<void()> mientras;

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override
    {
        if (mientras && !en.isEmpty() && texto.startsWith(en))
            std::exchange(mientras, {})();
        return PreguntasFrenteGuion::muestraMensaje(tipo, texto, teclas);
    }
};

// Where the cut is held.
enum class Espera { Pregunta, Verifique, AntesDeCerrar };

const QString kSeHara = QStringLiteral("Se hará corte de caja!");
const QString kVerifique = QStringLiteral("Verifique la información!");

// The method of the demo branch paid in cash, and a card.
constexpr int kEfectivo = 1;
constexpr int kTarjeta = 2;

// The amount after a label on a printed cut line ("Venta total ... 1,234.50").
plat::Moneda cifra(const QByteArray &linea)
{
    const QString t = QString::fromLatin1(linea).trimmed().split(u' ', Qt::SkipEmptyParts).last();
    return *plat::Moneda::desdeTexto(QString(t).remove(u','));
}

} // namespace

class CorteTest : public CajaBase {
protected:
    void SetUp() override
    {
        CajaBase::SetUp();
        // The day so far: a check paid in cash.
        pagada(1, 1, {{kEfectivo, 100}});
        espera = std::make_unique<PreguntasConEspera>(*dm);
        espera->guion().setAceptaAvisos(true);
        marcoCorte = std::make_unique<MarcoGuion>(*espera);
        corte = std::make_unique<FuncCaja>(*dm, *espera, *marcoCorte);
        corte->carpetaPrograma = files.dir;
        dm->trCaptura.setLockTimeout(2);
    }
    void TearDown() override
    {
        fijaParadaCorte({});
        corte.reset();
        marcoCorte.reset();
        espera.reset();
        CajaBase::TearDown();
    }

    // The other terminal's work, each write on its own; what was stored and
    // what was refused (with the message) are noted.
    void otraTerminalTrabaja(Terminal &t, bool dejaAbierta, bool abreMesa = false)
    {
        for (fb::Transaction *tr : {&t.dm->trCaptura, &t.dm->trFlash, &t.dm->trConsultas})
            tr->setLockTimeout(1);
        intenta(t, QStringLiteral("cuenta nueva"), [&] {
            const int folio = cuentaNueva(t, QStringLiteral("8"), 50);
            if (!dejaAbierta)
                intenta(t, QStringLiteral("pago"), [&] { pagaEnEfectivo(t, folio, 50); });
        });
        intenta(t, QStringLiteral("venta de mostrador"), [&] { ventaMostrador(t, 30); });
        intenta(t, QStringLiteral("cambio de forma de pago"), [&] { cambiaATarjeta(t, 1, 100); });
        intenta(t, QStringLiteral("movimiento de caja"), [&] { movimientoCaja(t, 777); });
        if (abreMesa)
            intenta(t, QStringLiteral("mesa nueva"), [&] { t.dm->registraMesa(1, QStringLiteral("9"), false); });
    }

    void intenta(Terminal &t, const QString &que, const std::function<void()> &accion)
    {
        try {
            accion();
            guardados << que;
        } catch (const fb::Error &e) {
            for (fb::Transaction *tr : {&t.dm->trCaptura, &t.dm->trFlash})
                if (tr->active())
                    tr->rollback();
            rechazos << que + QStringLiteral(": ") + fb::mensajeUsuario(e);
        }
    }

    // A new table with one line, sent as the capture sends it.
    int cuentaNueva(Terminal &t, const QString &mesa, double importe)
    {
        ServicioCaptura s(*t.dm);
        PedidoGuardar p;
        p.nueva = true;
        p.folio = s.nuevoFolio();
        EncabezadoCuenta &e = p.encabezado;
        e.id_sucursal = 1;
        e.folio = p.folio;
        e.fecha = kHoy;
        e.turno = 1;
        e.hora_inicio = QTime(21, 0);
        e.fecha_captura = kHoy;
        e.mesa = mesa;
        e.id_mesero = t.dm->idUsuario;
        e.mesero = t.dm->nombreUsuario;
        e.comensales = 2;
        e.id_area = 1;
        LineaCaptura l;
        l.comanda = s.nuevaComanda();
        l.partida = 1;
        l.idProducto = 6;
        l.cantidad = plat::Cantidad::entera(1);
        l.precio = plat::Moneda::desdeDouble(importe);
        l.importe = l.precio;
        p.lineas = {l};
        s.guardaPedido(p);
        return p.folio;
    }

    // The check claimed by the terminal and paid in cash.
    void pagaEnEfectivo(Terminal &t, int folio, double importe)
    {
        {
            fb::UnidadTrabajo u(t.dm->trFlash);
            fb::exec(t.dm->trFlash,
                     QStringLiteral("update t_cuentas_enc set estado_actual = 'B', bloqueo_conexion = current_connection "
                                    "where id_sucursal = 1 and folio = :f and estado_actual = 'A'"),
                     {{"f", folio}});
            u.confirma();
        }
        ServicioPago s(*t.dm);
        RegistroPago r;
        r.sucursal = 1;
        r.folio = folio;
        r.pagos = s.formasPago(1);
        for (EntradaPago &p : r.pagos)
            if (p.forma.idFp == kEfectivo) {
                p.importe = plat::Moneda::desdeDouble(importe);
                p.importeMn = *p.importe;
            }
        r.fecha = kHoy;
        r.hora = QTime(21, 5);
        r.idCajero = t.dm->idUsuario;
        r.cajero = t.dm->nombreUsuario;
        r.turno = 1;
        if (!s.registraPago(r))
            throw fb::Error(QStringLiteral("la cuenta no estaba tomada"));
    }

    // A counter sale of one product paid in cash.
    void ventaMostrador(Terminal &t, double importe)
    {
        ServicioVentas s(*t.dm);
        OperacionVenta op;
        op.folio = s.nuevoFolio();
        op.estadoFinal = u'C';
        op.mesa = QStringLiteral("MOSTRADR");
        op.total = plat::Moneda::desdeDouble(importe);
        op.idMesero = t.dm->idUsuario;
        op.mesero = t.dm->nombreUsuario;
        LineaVenta l;
        l.idProducto = 6;
        l.cantidad = plat::Cantidad::entera(1);
        l.precio = op.total;
        l.importe = op.total;
        l.estado = u'P';
        op.lineas = {l};
        op.pagando = true;
        FormaPagoVenta f;
        f.idFp = kEfectivo;
        f.importe = op.total;
        f.importeMn = op.total;
        op.pagos = {f};
        s.guarda(op);
    }

    // A paid check's payment moved from cash to the card, as the change of
    // payment writes it.
    void cambiaATarjeta(Terminal &t, int folio, double importe)
    {
        ServicioPago s(*t.dm);
        t.dm->trCaptura.startIfIdle();
        if (!s.bloqueaPagada(1, folio))
            throw fb::Error(QStringLiteral("la cuenta no está pagada"));
        CambioPago c;
        c.sucursal = 1;
        c.folio = folio;
        c.pagos = s.formasPago(1);
        for (EntradaPago &p : c.pagos)
            if (p.forma.idFp == kTarjeta) {
                p.importe = plat::Moneda::desdeDouble(importe);
                p.importeMn = *p.importe;
            }
        c.fecha = kHoy;
        s.cambiaPagos(c);
        t.dm->trCaptura.commit();
    }

    void movimientoCaja(Terminal &t, double importe)
    {
        MovimientoCaja m;
        m.idSucursal = 1;
        m.folio = t.dm->siguienteConsecutivo(QStringLiteral("T_MOV_CAJA"), 0);
        m.fecha = kHoy;
        m.turno = 1;
        m.hora = QTime(21, 10);
        m.idMov = 2;
        m.importe = plat::Moneda::desdeDouble(importe);
        m.idCajero = t.dm->idUsuario;
        m.cajero = t.dm->nombreUsuario;
        ServicioCaja(*t.dm).registraMovimiento(m);
    }

    // Runs the day cut held where `donde` says while the other terminal
    // works; both of the cut's questions are answered Yes.
    FuncCaja::Resultado cortaMientras(Espera donde, const std::function<void()> &otra)
    {
        espera->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
        if (donde == Espera::AntesDeCerrar) {
            fijaParadaCorte([&](PasoCorte p) {
                if (p == PasoCorte::AntesDeCerrar)
                    otra();
            });
        } else {
            espera->en = donde == Espera::Pregunta ? kSeHara : kVerifique;
            espera->mientras = otra;
        }
        FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
        EXPECT_TRUE(protege(*espera, [&] { r = corte->corteCaja(); })) << espera->guion().mensajes().join(u'|').toStdString();
        fijaParadaCorte({});
        return r;
    }

    // No open, blocked or saved check went into history, and history holds
    // what the printed cut says: its sales (payments that are not
    // informative, plus the cash movements) and the cash in the drawer.
    // A cut that was refused moved nothing.
    void historiaIgualAlPapel(bool cortado)
    {
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc_h where estado_actual in ('A', 'B', 'R')"))
                      .toInt(),
                  0);
        const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
        if (!cortado) {
            EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc_h")).toInt(), 0);
            EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja_h")).toInt(), 0);
            EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 0);
            return;
        }
        ASSERT_FALSE(cortes.isEmpty());
        plat::Moneda ventaPapel, efectivoPapel;
        for (const QString &c : cortes)
            for (const QByteArray &l : bytes(c).split('\n')) {
                if (l.trimmed().startsWith("Venta total"))
                    ventaPapel += cifra(l);
                if (l.trimmed().startsWith("Total efectivo en caja"))
                    efectivoPapel += cifra(l);
            }
        const auto suma = [&](const char *sql) { return plat::Moneda::desdeVariant(valor(QString::fromLatin1(sql))); };
        const plat::Moneda movimientos = suma("select coalesce(sum(importe), 0) from t_mov_caja_h");
        const plat::Moneda venta =
            suma("select coalesce(sum(fp.importe_mn), 0) from t_cuentas_fp_h fp join t_formas_pago f on f.id_fp = "
                 "fp.id_fp where f.es_informativo = 0") +
            movimientos;
        const plat::Moneda efectivo =
            suma("select coalesce(sum(fp.importe_mn), 0) from t_cuentas_fp_h fp join t_formas_pago f on f.id_fp = "
                 "fp.id_fp where f.es_efectivo = 1") +
            movimientos;
        EXPECT_EQ(ventaPapel, venta);
        EXPECT_EQ(efectivoPapel, efectivo);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp")).toInt(), 0);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
    }

    std::unique_ptr<PreguntasConEspera> espera;
    std::unique_ptr<MarcoGuion> marcoCorte;
    std::unique_ptr<FuncCaja> corte;
    QStringList guardados, rechazos;
};

// Before the first question nothing holds the day: what the other terminal
// stores meanwhile is read under the cut's locks, printed and closed.
TEST_F(CorteTest, WhatAnotherTerminalStoresBeforeTheFirstAnswerIsPrintedAndClosed)
{
    auto t2 = segunda(true);
    const FuncCaja::Resultado r = cortaMientras(Espera::Pregunta, [&] { otraTerminalTrabaja(*t2, false); });
    EXPECT_TRUE(rechazos.isEmpty()) << rechazos.join(u'|').toStdString();
    EXPECT_EQ(r, FuncCaja::Resultado::Fin);
    historiaIgualAlPapel(true);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja_h where importe = 777")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc_h where mesa = 'MOSTRADR'")).toInt(), 1);
}

// A table opened while the first question is up keeps the day open: the cut
// is refused under its locks, names the table, prints nothing and moves
// nothing; the table stays on the other terminal's list.
TEST_F(CorteTest, ATableOpenedWhileTheFirstQuestionIsUpRefusesTheCutNamingIt)
{
    auto t2 = segunda(true);
    const FuncCaja::Resultado r = cortaMientras(Espera::Pregunta, [&] { otraTerminalTrabaja(*t2, true); });
    EXPECT_EQ(r, FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(espera->guion().mensajes().last(),
              QStringLiteral("Aún existen cuentas abiertas!, deben cerrarse para continuar con el corte de caja!\n"
                             "Mesas: 8"));
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where mesa = '8'")).toString(),
              QStringLiteral("A"));
    historiaIgualAlPapel(false);
    EXPECT_FALSE(dm->trCaptura.active());
    EXPECT_FALSE(marcoCorte->cerrado);
}

// Once the cut holds the day (at "Verifique la información!" and just
// before the day goes into history) the other terminal's first new check,
// its counter sale, its change of payment and its cash movement are each
// refused within its lock wait; the cut closes exactly what it printed.
TEST_F(CorteTest, WhileTheCutHoldsTheDayNothingIsStoredAndHistoryIsWhatWasPrinted)
{
    for (const Espera donde : {Espera::Verifique, Espera::AntesDeCerrar}) {
        SCOPED_TRACE(donde == Espera::Verifique ? "at Verifique" : "before the day goes into history");
        if (donde == Espera::AntesDeCerrar) {
            // The day back as it was, for a second cut.
            ejecuta(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1"));
            for (const char *t : {"t_cuentas_enc", "t_cuentas_det", "t_cuentas_det_op", "t_cuentas_fp", "t_mov_caja"}) {
                const QString tabla = QString::fromLatin1(t);
                ejecuta(QStringLiteral("insert into ") + tabla + QStringLiteral(" select * from ") + tabla +
                        QStringLiteral("_h"));
                ejecuta(QStringLiteral("delete from ") + tabla + QStringLiteral("_h"));
            }
            QDir(spool).removeRecursively();
            QDir().mkpath(spool);
            marcoCorte->cerrado = false;
        }
        guardados.clear();
        rechazos.clear();
        // A terminal that has written nothing yet.
        auto t2 = segunda(true);
        const FuncCaja::Resultado r = cortaMientras(donde, [&] { otraTerminalTrabaja(*t2, false, true); });
        EXPECT_EQ(r, FuncCaja::Resultado::Fin);
        EXPECT_TRUE(guardados.isEmpty()) << guardados.join(u'|').toStdString();
        EXPECT_EQ(rechazos.size(), 5) << rechazos.join(u'|').toStdString();
        // Not even a new table's name is reserved: the cut would find it
        // and refuse to close what it printed.
        EXPECT_TRUE(rechazos.contains(QStringLiteral("mesa nueva: Otra terminal está haciendo el corte de caja de la "
                                                     "sucursal 1: no se abren mesas nuevas hasta que termine!")))
            << rechazos.join(u'|').toStdString();
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp")).toInt(), 0);
        EXPECT_TRUE(rechazos.filter(QStringLiteral("cuenta nueva: Otra terminal está haciendo el corte de caja de la "
                                                   "sucursal 1, la cuenta no se registró!"))
                        .size() == 1)
            << rechazos.join(u'|').toStdString();
        EXPECT_TRUE(rechazos.filter(QStringLiteral("venta de mostrador: Otra terminal está haciendo el corte de caja "
                                                   "de la sucursal 1, la venta no se registró!"))
                        .size() == 1)
            << rechazos.join(u'|').toStdString();
        historiaIgualAlPapel(true);
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp_h")).toInt(), 1);
        EXPECT_EQ(valor(QStringLiteral("select id_fp from t_cuentas_fp_h")).toInt(), kEfectivo);
        EXPECT_TRUE(marcoCorte->cerrado);
        // Nothing of the other terminal was left behind in the live tables.
        EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 0);
    }
}

// The tables that keep the day open are named, whatever their date: a check
// of an earlier day still open, one blocked, a saved sale, and a table that
// another terminal is opening. A reservation left by a terminal that is
// gone does not count.
TEST_F(CorteTest, TheTablesThatKeepTheDayOpenAreNamedWhateverTheirDate)
{
    cuenta({.folio = 5, .mesa = QStringLiteral("5"), .estado = QStringLiteral("A")});
    ejecuta(QStringLiteral("update t_cuentas_enc set fecha = :d where folio = 5"), {{"d", kHoy.addDays(-1)}});
    cuenta({.folio = 6, .mesa = QStringLiteral("6"), .estado = QStringLiteral("B")});
    cuenta({.folio = 7, .mesa = QStringLiteral("MOSTRADR"), .estado = QStringLiteral("R")});
    auto t2 = segunda();
    ASSERT_EQ(t2->dm->registraMesa(1, QStringLiteral("9"), false), 0);
    {
        auto t3 = segunda();
        ASSERT_EQ(t3->dm->registraMesa(1, QStringLiteral("10"), false), 0);
    } // its terminal is gone
    EXPECT_EQ(corte->corteCaja(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(espera->guion().mensajes().last(),
              QStringLiteral("Aún existen cuentas abiertas!, deben cerrarse para continuar con el corte de caja!\n"
                             "Mesas: 5, 6, MOSTRADR, 9 (abriéndose en otra terminal)"));
    EXPECT_TRUE(bitacora().last().startsWith(QStringLiteral("corte de caja: Aún existen cuentas abiertas!")));
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());

    // The database refuses as well, whoever calls it.
    const fb::Error e = [&] {
        try {
            ServicioCaja(*dm).cierra(1, kHoy, -2);
        } catch (const fb::Error &err) {
            return err;
        }
        return fb::Error(QString());
    }();
    EXPECT_EQ(e.message(), QStringLiteral("Aún existen cuentas abiertas en la sucursal 1 (mesas 5, 6, 9, MOSTRADR), "
                                          "deben cerrarse para continuar con el corte de caja!"));
    historiaIgualAlPapel(false);
}

// Refused by the database after it was printed (a client that reserves a
// name without waiting for the cut): nothing is closed, and the message says
// the paper no longer stands.
TEST_F(CorteTest, ACutRefusedAfterItsPrintSaysThePaperNoLongerStands)
{
    espera->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    fijaParadaCorte([&](PasoCorte p) {
        if (p == PasoCorte::AntesDeCerrar)
            ejecuta(QStringLiteral("insert into t_mesas_tmp (id_sucursal, mesa, conexion, usuario, reservada) "
                                   "values (1, '12', current_connection, current_user, current_timestamp)"));
    });
    EXPECT_EQ(corte->corteCaja(), FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(impresos(QStringLiteral("Corte_de_caja")).size(), 1);
    EXPECT_EQ(espera->guion().mensajes().last(),
              QStringLiteral("El corte de caja no se realizó: Aún existen cuentas abiertas en la sucursal 1 (mesas "
                             "12), deben cerrarse para continuar con el corte de caja!\nLo impreso ya no vale: haga de "
                             "nuevo el corte de caja."));
    EXPECT_FALSE(marcoCorte->cerrado);
    historiaIgualAlPapel(false);
}

// A day is cut once: a second cut on this terminal (which did not learn of
// the first) or on another is refused by the front and by the database.
TEST_F(CorteTest, ADayAlreadyCutIsNeverCutAgain)
{
    auto t2 = segunda(true);
    ServicioCaja(*t2->dm).cierra(1, kHoy, -2);
    const int cortes = valor(QStringLiteral("select folio_cortes from t_sucursales where id_sucursal = 1")).toInt();
    EXPECT_EQ(corte->corteCaja(), FuncCaja::Resultado::Fin);
    EXPECT_EQ(espera->guion().mensajes().last(),
              QStringLiteral("El corte de caja del día 10/03/2026 ya se realizó!\nEl programa se cerrará."));
    EXPECT_TRUE(marcoCorte->cerrado);
    EXPECT_TRUE(impresos(QStringLiteral("Corte_de_caja")).isEmpty());
    const fb::Error e = [&] {
        try {
            ServicioCaja(*dm).cierra(1, kHoy, -2);
        } catch (const fb::Error &err) {
            return err;
        }
        return fb::Error(QString());
    }();
    EXPECT_EQ(e.message(), QStringLiteral("El corte de caja del día 10/03/2026 de la sucursal 1 ya se realizó!"));
    EXPECT_EQ(valor(QStringLiteral("select folio_cortes from t_sucursales where id_sucursal = 1")).toInt(), cortes);
}

// The server's link is cut while "Verifique la información!" is up: the
// server undoes the cut's locks and another terminal applies a movement.
// The final Yes never closes the day on a new connection: the cut stops and
// says the day was not cut; made again, it prints and closes the movement.
TEST_F(CorteTest, ACutWhoseConnectionIsLostNeverClosesTheDayOnANewConnection)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    auto t2 = segunda(true);
    const FuncCaja::Resultado r = cortaMientras(Espera::Verifique, [&] {
        relevo.detiene(true);
        relevo.detiene(false); // the stalled connections are dropped
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t2->dm->trFlash.setLockTimeout(3);
        intenta(*t2, QStringLiteral("movimiento de caja"), [&] { movimientoCaja(*t2, 777); });
    });
    EXPECT_EQ(guardados, QStringList{QStringLiteral("movimiento de caja")}) << rechazos.join(u'|').toStdString();
    EXPECT_EQ(r, FuncCaja::Resultado::Rechazado);
    EXPECT_EQ(espera->guion().mensajes().last(),
              QStringLiteral("Se perdió la conexión con la base de datos durante el corte de caja: el día no se cortó "
                             "y nada pasó al histórico.\nLo impreso ya no vale: haga de nuevo el corte de caja."));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("corte de caja: se perdió la conexión, el día no se cortó - error")));
    EXPECT_FALSE(bitacora().contains(QStringLiteral("corte de caja realizado - ok")));
    EXPECT_FALSE(marcoCorte->cerrado);
    historiaIgualAlPapel(false);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja where importe = 777")).toInt(), 1);

    // Made again, the cut prints the movement and closes it.
    QDir(spool).removeRecursively();
    QDir().mkpath(spool);
    espera->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    FuncCaja::Resultado otra = FuncCaja::Resultado::Nada;
    EXPECT_TRUE(protege(*espera, [&] { otra = corte->corteCaja(); }));
    EXPECT_EQ(otra, FuncCaja::Resultado::Fin);
    historiaIgualAlPapel(true);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja_h where importe = 777")).toInt(), 1);
}

// The answer to the cut's commit never comes back (the link breaks on the
// way back, after the server committed): the front reads the day back on a
// new connection and says that the cut was made, and closes as after a cut.
TEST_F(CorteTest, ACutWhoseCommitGoesUnansweredReadsTheDayBackAndSaysItWasMade)
{
    if (testdb::server().isEmpty())
        GTEST_SKIP() << "needs the Firebird server of VENDARO_TEST_SERVER";
    testdb::Relevo relevo(testdb::Relevo::puertoDelServidor());
    testdb::conectaPorRelevo(dm->dbBDD_VD, relevo, {&dm->trFlash, &dm->trCaptura, &dm->trConsultas});
    const int cortes = valor(QStringLiteral("select folio_cortes from t_sucursales where id_sucursal = 1")).toInt();
    espera->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    fijaParadaCorte([&](PasoCorte p) {
        if (p == PasoCorte::AntesDeConfirmar)
            relevo.callaRespuestas();
    });
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    EXPECT_TRUE(protege(*espera, [&] { r = corte->corteCaja(); })) << espera->guion().mensajes().join(u'|').toStdString();
    EXPECT_EQ(r, FuncCaja::Resultado::Fin);
    EXPECT_EQ(espera->guion().mensajes().last(), QStringLiteral("El corte de caja se ha realizado correctamente!"));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("corte de caja: se perdió la conexión al confirmarlo, el día sí se "
                                                   "cortó")));
    EXPECT_TRUE(marcoCorte->cerrado);
    EXPECT_EQ(valor(QStringLiteral("select folio_cortes from t_sucursales where id_sucursal = 1")).toInt(), cortes + 1);
    historiaIgualAlPapel(true);
}

} // namespace vendaro
