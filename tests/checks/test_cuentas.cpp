// The open-checks screen's logic: the overdue rule (seconds, across
// midnight) with the amount to pay, the waiter filter, the idle countdown
// (also after a refused command, and with long waiting times), the day check
// of a waiter terminal, the cashier's overdue warning, and the selection
// kept by a refresh; and the checks area's statements against the schema.
#include "pos/checks/Cuentas.h"
#include "platform/Clock.h"
#include "pos/checks/data/ServicioCancela.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/data/ServicioClientes.h"
#include "pos/checks/data/ServicioCuentas.h"
#include "pos/checks/data/ServicioPago.h"
#include "pos/checks/data/ServicioTicket.h"
#include "tests/checks/AyudaCuentas.h"

namespace vendaro {

class CuentasTest : public CuentasBase {
protected:
    void SetUp() override
    {
        CuentasBase::SetUp();
        cuentas = std::make_unique<Cuentas>(*dm, *preguntas, *marco, *lista);
    }
    void TearDown() override
    {
        cuentas.reset();
        CuentasBase::TearDown();
    }
    std::unique_ptr<Cuentas> cuentas;
};

TEST_F(CuentasTest, APrintedCheckIsOverdueOneSecondPastTheLimitAlsoAcrossMidnight)
{
    // TIEMPO_PAGO is 30 minutes in the demo.
    struct Caso {
        const char *nombre;
        QTime impresion, ahora;
        int impresa;
    };
    const Caso casos[] = {
        {"29:59", QTime(12, 0, 0), QTime(12, 29, 59), 1},
        {"30:00", QTime(12, 0, 0), QTime(12, 30, 0), 1},
        {"30:01", QTime(12, 0, 0), QTime(12, 30, 1), 2},
        {"across midnight, 29:59", QTime(23, 50, 0), QTime(0, 19, 59), 1},
        {"across midnight, 30:01", QTime(23, 50, 0), QTime(0, 20, 1), 2},
    };
    comoCajero();
    cuenta({.folio = 1, .mesa = QStringLiteral("1"), .impresa = 1, .horaImpresion = QTime(12, 0), .total = 200,
            .propina = 20, .descto = 10, .cargo = 5});
    cuenta({.folio = 2, .mesa = QStringLiteral("2"), .total = 200, .propina = 20, .descto = 10});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(QStringLiteral("update t_cuentas_enc set hora_impresion = :h where folio = 1"), {{"h", c.impresion}});
        plat::Clock::set(QDateTime(kHoy, c.ahora));
        lista->refresca();
        ASSERT_EQ(lista->filas().size(), 2u);
        EXPECT_EQ(lista->filas()[0].impresa, c.impresa);
        EXPECT_EQ(lista->filas()[1].impresa, 0);
        EXPECT_EQ(lista->hayVencidas(), c.impresa == 2);
    }
    // The printed check's amount to pay has its tip, discount and charge;
    // the unprinted one shows its total.
    EXPECT_EQ(lista->filas()[0].ttotal, Moneda::pesos(210));
    EXPECT_EQ(lista->filas()[1].ttotal, Moneda::pesos(200));
}

TEST_F(CuentasTest, AWaiterSeesOnlyHisChecksAndOtherProfilesSeeAll)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("1"), .idMesero = dm->idUsuario});
    cuenta({.folio = 2, .mesa = QStringLiteral("2"), .idMesero = 99});
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    ASSERT_EQ(lista->filas().size(), 1u);
    EXPECT_EQ(lista->filas()[0].folio, 1);
    // A cashier signed in on the waiter terminal sees every check.
    dm->idPerfil = kCajero.perfil;
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    EXPECT_EQ(lista->filas().size(), 2u);
}

TEST_F(CuentasTest, TheIdleCountdownGoesOnAfterARefusedCommandAndSignsOut)
{
    dm->tiempoEsperaTM = 1;
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    EXPECT_EQ(cuentas->textoContador, QStringLiteral("[5]"));
    // A command refused half-way: its tick is skipped while it runs, and
    // the countdown goes on once it has ended.
    permiso(kMesero.perfil, 1111, false);
    preguntas->guion().respondeTexto(QStringLiteral("40"));
    EXPECT_EQ(comandos->aMesa(), ComandosMesa::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("1111 - Acceso denegado!"));
    EXPECT_FALSE(marco->ocupacion.activa());
    // A tick that comes while a command runs does nothing.
    marco->ocupacion.marca();
    EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Omitido);
    marco->ocupacion.libera();
    for (int i = 2; i <= 6; ++i)
        EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Listo) << i;
    EXPECT_EQ(cuentas->textoContador, QStringLiteral("[0]"));
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Acceso);
    EXPECT_EQ(marco->pantallas, std::vector<int>{pantalla::kAcceso});
}

TEST_F(CuentasTest, ALongWaitingTimeStillSignsOut)
{
    // 43 minutes are 258 ticks: more than a byte holds.
    dm->tiempoEsperaTM = 43;
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    dm->ticks = 257;
    EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Listo);
    EXPECT_EQ(cuentas->textoContador, QStringLiteral("[0]"));
    EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Acceso);
    EXPECT_EQ(marco->pantallas, std::vector<int>{pantalla::kAcceso});
}

TEST_F(CuentasTest, AWaiterTerminalEndsWhenTheDayChangesAndFollowsTheMenuSilently)
{
    ejecuta(QStringLiteral("update t_sucursales set id_carta_uso = 2 where id_sucursal = 1"));
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    EXPECT_EQ(dm->idCarta, 2);
    EXPECT_TRUE(mensajes().isEmpty());

    struct Caso {
        const char *sql;
        const char *mensaje;
    };
    const Caso casos[] = {
        {"corte_caja = 1", "La caja ya realizó el corte del día (corte-z),\resta terminal se cerrará!"},
        {"corte_turno = 1", "La caja ya realizó el corte de turno (corte-x),\resta terminal se cerrará!"},
        {"fecha_operacion = '2026-03-11'",
         "Se ha detectado una fecha diferente de operación,\resta terminal se cerrará!"},
        {"turno_operacion = 2", "Se ha detectado un turno diferente de operación,\resta terminal se cerrará!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql);
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :f, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0 where id_sucursal = 1"),
                {{"f", kHoy}});
        // The cut is made at the cash desk, on its own connection.
        auto caja = segunda(true);
        fb::exec(caja->dm->trCaptura,
                 QStringLiteral("update t_sucursales set %1 where id_sucursal = 1").arg(QString::fromLatin1(c.sql)));
        caja->dm->trCaptura.commit();
        marco->cerrado = false;
        EXPECT_EQ(cuentas->tick(false), Cuentas::Resultado::Terminado);
        EXPECT_EQ(mensajes().last(), QString::fromUtf8(c.mensaje));
        EXPECT_TRUE(preguntas->guion().ultima().teclas);
        EXPECT_TRUE(marco->cerrado);
        EXPECT_FALSE(dm->trFlash.active());
    }
}

TEST_F(CuentasTest, TheCashierIsWarnedAboutOverdueChecksEverySeventhRefresh)
{
    comoCajero();
    cuenta({.folio = 1, .mesa = QStringLiteral("1"), .impresa = 1, .horaImpresion = QTime(12, 0)});
    const QString aviso = QStringLiteral("Existen cuentas impresas sin pagar que han excedido el tiempo permitido!!!");
    ASSERT_EQ(cuentas->muestra(false), Cuentas::Resultado::Listo);
    EXPECT_TRUE(cuentas->resumenVisible);
    EXPECT_EQ(cuentas->numCtas, QStringLiteral("1"));
    EXPECT_EQ(cuentas->importeCtas, QStringLiteral("100.00"));
    for (int i = 0; i < 5; ++i)
        cuentas->tick(false);
    EXPECT_TRUE(mensajes().isEmpty());
    cuentas->tick(false);
    EXPECT_EQ(mensajes(), QStringList{aviso});
    EXPECT_EQ(dm->ticks, 0);
    // Without MENSAJE_CTAS_R the row is still overdue but nobody is told.
    parametro(1, QStringLiteral("MENSAJE_CTAS_R"), QStringLiteral("0"));
    for (int i = 0; i < 10; ++i)
        cuentas->tick(false);
    EXPECT_EQ(mensajes().size(), 1);
}

TEST_F(CuentasTest, ARefreshKeepsTheSelectedCheckAndLine)
{
    comoCajero();
    cuenta({.folio = 1, .mesa = QStringLiteral("1")});
    cuenta({.folio = 2, .mesa = QStringLiteral("2")});
    for (int partida : {1, 2})
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                               "precio, importe, id_mesero, mesero, hora_captura, estado_actual, comensal, nota) "
                               "values (2, 1, 5, :p, 1, 1, 50, 50, 3, 'MESERO', :h, 'P', 1, 'sin sal')"),
                {{"p", partida}, {"h", QTime(12, partida)}});
    ASSERT_EQ(cuentas->muestra(true), Cuentas::Resultado::Listo);
    cuentas->clicCuentas(1);
    cuentas->clicLineas(1);
    EXPECT_EQ(lista->seleccion.folio, 2);
    cuenta({.folio = 3, .mesa = QStringLiteral("0")}); // sorts first
    ASSERT_EQ(cuentas->tick(true), Cuentas::Resultado::Listo);
    ASSERT_TRUE(lista->cuentaActual());
    EXPECT_EQ(lista->cuentaActual()->folio, 2);
    EXPECT_EQ(lista->lineaActual(), 1);
    EXPECT_EQ(lista->seleccion.partida, 2);
    EXPECT_TRUE(cuentas->focoEnCuentas);
    EXPECT_TRUE(cuentas->hintCuenta().startsWith(QStringLiteral(" Folio: 2 Subtotal:  $ 100.00\r")));
    EXPECT_TRUE(cuentas->hintLinea().endsWith(QStringLiteral(" NOTA: \rsin sal")));
}

} // namespace vendaro

namespace vendaro {

// Every fixed statement of the checks area's services prepares against the
// schema, each in a transaction of its own.
TEST_F(CuentasTest, EveryStatementOfTheChecksServicesPreparesOnTheDatabase)
{
    const std::pair<const char *, QStringList> servicios[] = {
        {"ServicioCuentas", ServicioCuentas::sentencias()}, {"ServicioTicket", ServicioTicket::sentencias()},
        {"ServicioCaptura", ServicioCaptura::sentencias()}, {"ServicioCancela", ServicioCancela::sentencias()},
        {"ServicioClientes", ServicioClientes::sentencias()}, {"ServicioPago", ServicioPago::sentencias()},
    };
    for (const auto &[servicio, sentencias] : servicios) {
        SCOPED_TRACE(servicio);
        EXPECT_FALSE(sentencias.isEmpty());
        for (const QString &sql : sentencias) {
            fb::Transaction tr(dm->dbBDD_VD);
            tr.start();
            fb::Query q(tr, sql);
            EXPECT_NO_THROW(q.prepare()) << sql.toStdString();
            tr.rollback();
        }
    }
}

} // namespace vendaro
