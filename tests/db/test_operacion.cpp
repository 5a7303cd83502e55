// Parameters, table-name reservations, opening and cutting the operating
// day, catalog key rules, and lock conflicts between terminals.
#include "tests/db/Comun.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTime>

#include <firebird/Interface.h>

#include <atomic>
#include <chrono>
#include <thread>

using dbt::entero;
using dbt::filas;
using dbt::paso;

class Operacion : public dbt::BaseDemo {};

// ------------------------------------------------------------ parameters

TEST_F(Operacion, ValorDeParametroPorAlcance)
{
    const struct {
        int tipo;
        const char *nombre;
        QVariant valor; // null: no value
    } casos[] = {
        {0, "PERFIL_MESERO", QStringLiteral("3")},
        {0, "caracter_cambio", QStringLiteral(".")},
        {1, "PORCENT_IMPTOS", QStringLiteral("16")},
        {1, "TEXTO_PROPINA", QStringLiteral("Propina sugerida")},
        {1, "PERFIL_MESERO", QVariant()},  // general parameter asked for a branch
        {0, "PORCENT_IMPTOS", QVariant()}, // branch parameter asked as general
        {2, "PORCENT_IMPTOS", QVariant()}, // branch without rows
        {1, "NO_EXISTE", QVariant()},
    };
    for (const auto &c : casos) {
        const auto r = paso(*db, "execute procedure SP_VALOR_PARAM(:t, :n)",
                            {{"t", c.tipo}, {"n", QString::fromLatin1(c.nombre)}});
        ASSERT_EQ(r.size(), 1);
        if (c.valor.isNull())
            EXPECT_TRUE(r.at(0).isNull()) << c.tipo << " " << c.nombre;
        else
            EXPECT_EQ(r.at(0).toString(), c.valor.toString()) << c.tipo << " " << c.nombre;
    }
    // A new branch copies branch 1's rows as the branch window does, and
    // reads them in its own scope.
    paso(*db, "insert into t_parametros select 2, nombre, descripcion, valor, tipo_editor, grupo "
              "from t_parametros where tipo = 1");
    EXPECT_EQ(paso(*db, "execute procedure SP_VALOR_PARAM(2, 'LINEAS_TICKET')").at(0).toString(), QStringLiteral("5"));
}

// ------------------------------------------------------- table reservations

namespace {

int reserva(fb::Database &db, int suc, const QString &mesa, int borrar, int espera = 5)
{
    fb::Transaction tr(db, QStringLiteral("trFlash"), espera);
    const auto r = fb::selectOne(tr, "execute procedure SP_MESAS_TMP(:s, :m, :b)",
                                 {{"s", suc}, {"m", mesa}, {"b", borrar}});
    tr.commit();
    return r.at(0).toInt();
}

} // namespace

TEST_F(Operacion, UnaMesaReservadaNoSePuedeCrearEnOtraTerminalHastaLiberarla)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    EXPECT_LT(reserva(*db, 1, "12", 0), 1) << "libre: queda reservada";
    EXPECT_GE(reserva(*otra, 1, "12", 0), 1) << "la otra terminal la está creando";
    EXPECT_GE(reserva(*otra, 1, " 12 ", 0), 1) << "el nombre se compara sin blancos";
    EXPECT_LT(reserva(*db, 1, "12", 0), 1) << "la misma conexión vuelve a preguntar";
    EXPECT_LT(reserva(*otra, 2, "12", 0), 1) << "otra sucursal";
    EXPECT_LT(reserva(*otra, 1, "13", 0), 1) << "otro nombre";

    EXPECT_LT(reserva(*db, 1, "terraza", 0), 1);
    EXPECT_GE(reserva(*otra, 1, "TERRAZA", 0), 1) << "sin distinguir mayúsculas";

    reserva(*db, 1, "12", 1);
    EXPECT_LT(reserva(*otra, 1, "12", 0), 1) << "liberada, la otra terminal la reserva";
    EXPECT_GE(reserva(*db, 1, "12", 0), 1);

    // A release gives up only the caller's own reservation: a terminal that
    // leaves never frees the name another one is creating.
    reserva(*db, 1, "12", 1);
    EXPECT_GE(reserva(*db, 1, "12", 0), 1) << "sigue siendo de la otra terminal";
    // The cashier can release a forgotten reservation from any terminal.
    reserva(*db, 1, "12", 2);
    EXPECT_LT(reserva(*db, 1, "12", 0), 1) << "liberada por la caja";
}

TEST_F(Operacion, UnaReservaAunNoConfirmadaTambienOcupaElNombre)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    fb::Transaction tr(*db, QStringLiteral("trFlash"));
    const auto r = fb::selectOne(tr, "execute procedure SP_MESAS_TMP(1, '7', 0)");
    EXPECT_LT(r.at(0).toInt(), 1);

    QElapsedTimer t;
    t.start();
    EXPECT_GE(reserva(*otra, 1, "7", 0, 1), 1);
    EXPECT_LT(t.elapsed(), 5000) << "la espera es acotada";

    tr.rollback();
    EXPECT_LT(reserva(*otra, 1, "7", 0), 1) << "la reserva deshecha deja el nombre libre";
}

TEST_F(Operacion, AReservationWhoseConnectionIsGoneIsTakenOverByTheNextTerminalOnly)
{
    // Terminal 1 reserves two names and its connection ends without
    // releasing them (the program died).
    auto muerta = dbt::conecta(files.main, QStringLiteral("terminal 1"));
    EXPECT_LT(reserva(*muerta, 1, "T9", 0), 1);
    EXPECT_LT(reserva(*muerta, 1, "LLEVAR3", 0), 1);
    muerta->disconnect();

    auto dos = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    auto tres = dbt::conecta(files.main, QStringLiteral("terminal 3"));
    EXPECT_LT(reserva(*dos, 1, "t9", 0), 1) << "the dead terminal's name is free";
    EXPECT_GE(reserva(*tres, 1, "T9", 0), 1) << "and now held by terminal 2";
    EXPECT_LT(reserva(*dos, 1, "T9", 0), 1);
    EXPECT_EQ(entero(*tres, "select count(*) from t_mesas_tmp where mesa = 'T9'"), 1);

    // Two terminals taking the same dead reservation at once: the second
    // waits at most its lock wait and is told the name is held.
    fb::Transaction tr(*dos, QStringLiteral("trFlash"));
    EXPECT_LT(fb::selectOne(tr, "execute procedure SP_MESAS_TMP(1, 'LLEVAR3', 0)").at(0).toInt(), 1);
    QElapsedTimer t;
    t.start();
    EXPECT_GE(reserva(*tres, 1, "LLEVAR3", 0, 1), 1);
    EXPECT_LT(t.elapsed(), 5000) << "la espera es acotada";
    tr.commit();
    EXPECT_GE(reserva(*tres, 1, "LLEVAR3", 0), 1);
}

TEST_F(Operacion, AReservationOfAnotherDatabaseUserIsTakenOverOnlyByWhoCanSeeItsConnection)
{
    // The programs' own user sees only its own user's connections: a dead
    // administrator's reservation stays held for it (a cashier releases
    // it), while the administrator, who sees every connection, takes over
    // the programs' user's dead reservations.
    fb::Database admin;
    testdb::configureAdmin(admin, files.main);
    fb::Database programa;
    testdb::configure(programa, files.main);
    if (admin.user().compare(programa.user(), Qt::CaseInsensitive) == 0 ||
        programa.user().compare(QStringLiteral("SYSDBA"), Qt::CaseInsensitive) == 0 ||
        programa.user().compare(QStringLiteral("LUMTRA"), Qt::CaseInsensitive) == 0)
        GTEST_SKIP() << "needs a programs' user apart from the administrator (VENDARO_TEST_DB_USER, "
                        "VENDARO_TEST_ADMIN_USER)";
    admin.connect();
    EXPECT_LT(reserva(admin, 1, "20", 0), 1);
    admin.disconnect();
    programa.connect();
    EXPECT_GE(reserva(programa, 1, "20", 0), 1);
    EXPECT_LT(reserva(programa, 1, "21", 0), 1);
    programa.disconnect();
    admin.connect();
    EXPECT_LT(reserva(admin, 1, "21", 0), 1);
    reserva(admin, 1, "20", 2);
    admin.disconnect();
    programa.connect();
    EXPECT_LT(reserva(programa, 1, "20", 0), 1) << "released by the cashier";
}

// ------------------------------------------------------------- SP_INI_FIN

namespace {

void iniFin(fb::Database &db, int suc, const QVariant &fecha, int turno, int cajero = 0, int carta = 0)
{
    fb::Transaction tr(db, QStringLiteral("trCaptura"));
    fb::exec(tr, "execute procedure SP_INI_FIN(:s, :f, :t, 0.0, 1.0, :c, :k)",
             {{"s", suc}, {"f", fecha}, {"t", turno}, {"c", cajero}, {"k", carta}});
    tr.commit();
}

struct EstadoSucursal {
    QDate fecha;
    int turno, cajero, carta, corteCaja, corteTurno, cortes;
};

EstadoSucursal estado(fb::Database &db, int suc)
{
    const auto r = paso(db,
                        "select fecha_operacion, turno_operacion, id_cajero, id_carta_uso, corte_caja, corte_turno, "
                        "folio_cortes from t_sucursales where id_sucursal = :s",
                        {{"s", suc}});
    return {r.at(0).toDate(), r.at(1).toInt(), r.at(2).toInt(), r.at(3).toInt(),
            r.at(4).toInt(),  r.at(5).toInt(), r.at(6).toInt()};
}

// One check with a line, an option and a payment, and a cash movement, on
// the branch's open day (a day that was cut is opened again on its date).
void siembraDia(fb::Database &db, int suc, int folio)
{
    fb::Transaction tr(db, QStringLiteral("trCaptura"));
    fb::exec(tr, "update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = :s and corte_caja = 1",
             {{"s", suc}});
    fb::exec(tr,
             "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_mesero, mesero, "
             "total, estado_actual, observaciones) values (:s, :f, current_date, 1, '13:45:10', 'M1', 3, "
             "'MESERO DE DEMOSTRACIÓN', 240, 'C', 'Cumpleaños')",
             {{"s", suc}, {"f", folio}});
    fb::exec(tr,
             "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
             "estado_actual, nota, hora_captura) values (:f, :s, :c, 1, 7, 1.5, 160, 240, 'P', 'Término medio, "
             "sin cebolla', '13:46:00')",
             {{"s", suc}, {"f", folio}, {"c", folio * 10}});
    fb::exec(tr,
             "insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion, "
             "descripcion, con_sin) values (:f, :s, :c, 1, 1, 1, 1, 'CEBOLLA', 2)",
             {{"s", suc}, {"f", folio}, {"c", folio * 10}});
    fb::exec(tr,
             "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn) "
             "values (:s, :f, 1, 1, 240, 1, 240)",
             {{"s", suc}, {"f", folio}});
    fb::exec(tr,
             "insert into t_mov_caja values (:s, :f, current_date, 1, '09:00:00', 1, 500, 2, 'CAJERO', 2, "
             "'CAJERO', 'Fondo inicial')",
             {{"s", suc}, {"f", folio}});
    tr.commit();
}

int cuenta(fb::Database &db, const QString &tabla, int suc)
{
    return entero(db, QStringLiteral("select count(*) from ") + tabla + QStringLiteral(" where id_sucursal = :s"),
                  {{"s", suc}});
}

const char *const tablasDelDia[] = {"t_cuentas_enc", "t_cuentas_det", "t_cuentas_det_op", "t_cuentas_fp",
                                    "t_mov_caja"};

} // namespace

TEST_F(Operacion, AbrirTurnoDejaElEstadoEnLaSucursal)
{
    const QDate hoy = QDate::currentDate();
    for (int turno : {1, 2, 3}) {
        iniFin(*db, 1, hoy.addDays(turno), turno, 2, 1);
        const EstadoSucursal e = estado(*db, 1);
        EXPECT_EQ(e.fecha, hoy.addDays(turno)) << turno;
        EXPECT_EQ(e.turno, turno);
        EXPECT_EQ(e.cajero, 2);
        EXPECT_EQ(e.carta, 1);
        EXPECT_EQ(e.corteCaja, 0);
        EXPECT_EQ(e.corteTurno, 0);
    }
}

TEST_F(Operacion, CorteDeTurnoYCorteDeCaja)
{
    const QDate hoy = QDate::currentDate();
    iniFin(*db, 1, hoy, 1, 2, 1);
    siembraDia(*db, 1, 1);

    // Turn cut: only corte_turno; the day's rows stay live.
    iniFin(*db, 1, hoy, -1);
    EstadoSucursal e = estado(*db, 1);
    EXPECT_EQ(e.corteTurno, 1);
    EXPECT_EQ(e.corteCaja, 0);
    EXPECT_EQ(e.cortes, 1);
    EXPECT_EQ(e.cajero, 2) << "el corte no borra al cajero";
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 1);

    // Next turn, then the day cut.
    iniFin(*db, 1, hoy, 2, 2, 1);
    e = estado(*db, 1);
    EXPECT_EQ(e.corteTurno, 0);
    EXPECT_EQ(e.turno, 2);
    iniFin(*db, 1, hoy, -2);
    e = estado(*db, 1);
    EXPECT_EQ(e.corteCaja, 1);
    EXPECT_EQ(e.corteTurno, 1);
    EXPECT_EQ(e.cortes, 2);
    EXPECT_EQ(e.fecha, hoy);
}

TEST_F(Operacion, ElCorteDeCajaPasaElDiaDeLaSucursalAlHistorico)
{
    paso(*db, "insert into t_sucursales (id_sucursal, descripcion, corte_caja, corte_turno) values (2, 'NORTE', 0, 0)");
    siembraDia(*db, 1, 1);
    siembraDia(*db, 1, 2);
    siembraDia(*db, 2, 1);
    EXPECT_LT(reserva(*db, 1, "M9", 0), 1);
    EXPECT_LT(reserva(*db, 2, "M9", 0), 1);

    iniFin(*db, 1, QDate::currentDate(), -2);

    for (const char *t : tablasDelDia) {
        const QString vivo = QString::fromLatin1(t), historico = vivo + QStringLiteral("_h");
        EXPECT_EQ(cuenta(*db, vivo, 1), 0) << t;
        EXPECT_EQ(cuenta(*db, historico, 1), 2) << t;
        EXPECT_EQ(cuenta(*db, vivo, 2), 1) << t << ": otra sucursal, sin tocar";
        EXPECT_EQ(cuenta(*db, historico, 2), 0) << t;
    }
    // Every column arrives as it was.
    const auto enc = paso(*db, "select mesa, mesero, total, estado_actual, observaciones, hora_inicio "
                               "from t_cuentas_enc_h where id_sucursal = 1 and folio = 2");
    EXPECT_EQ(enc.at(0).toString(), QStringLiteral("M1"));
    EXPECT_EQ(enc.at(1).toString(), QStringLiteral("MESERO DE DEMOSTRACIÓN"));
    EXPECT_DOUBLE_EQ(enc.at(2).toDouble(), 240.0);
    EXPECT_EQ(enc.at(3).toString(), QStringLiteral("C"));
    EXPECT_EQ(enc.at(4).toString(), QStringLiteral("Cumpleaños"));
    EXPECT_EQ(enc.at(5).toTime(), QTime(13, 45, 10));
    const auto det = paso(*db, "select cantidad, nota, hora_captura, comanda from t_cuentas_det_h "
                               "where id_sucursal = 1 and folio = 2");
    EXPECT_DOUBLE_EQ(det.at(0).toDouble(), 1.5);
    EXPECT_EQ(det.at(1).toString(), QStringLiteral("Término medio, sin cebolla"));
    EXPECT_EQ(det.at(2).toTime(), QTime(13, 46));
    EXPECT_EQ(det.at(3).toInt(), 20);
    EXPECT_EQ(paso(*db, "select referencia from t_mov_caja_h where id_sucursal = 1 and folio = 2").at(0).toString(),
              QStringLiteral("Fondo inicial"));
    EXPECT_EQ(entero(*db, "select con_sin from t_cuentas_det_op_h where id_sucursal = 1 and folio = 2"), 2);

    // The branch's reservations were cleared; the other branch keeps its own.
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    EXPECT_LT(reserva(*otra, 1, "M9", 0), 1);
    EXPECT_GE(reserva(*otra, 2, "M9", 0), 1);

    // The closed day's folios are not handed out again.
    EXPECT_EQ(entero(*db, "execute procedure SP_NVO_FOLIO(1, 0)"), 3);
}

TEST_F(Operacion, UnCorteDeCajaQueFallaNoMueveNada)
{
    siembraDia(*db, 1, 1);
    siembraDia(*db, 1, 2);
    // A history row that collides with a live check makes the move fail.
    paso(*db, "insert into t_cuentas_enc_h (id_sucursal, folio, fecha) values (1, 2, current_date)");
    paso(*db, "update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1");

    const fb::Error e = dbt::errorDe([&] { iniFin(*db, 1, QDate::currentDate(), -2); });
    EXPECT_TRUE(e.isDuplicateKey()) << e.message().toStdString();
    for (const char *t : tablasDelDia)
        EXPECT_EQ(cuenta(*db, QString::fromLatin1(t), 1), 2) << t;
    EXPECT_EQ(cuenta(*db, "t_cuentas_det_h", 1), 0);
    const EstadoSucursal s = estado(*db, 1);
    EXPECT_EQ(s.corteCaja, 0);
    EXPECT_EQ(s.corteTurno, 0);
}

namespace {

// Lines, options and payments of the branch's live tables whose check is
// not live (left behind by a day cut).
int filasSinCuenta(fb::Database &db, int suc)
{
    int n = 0;
    for (const char *t : {"t_cuentas_det", "t_cuentas_det_op", "t_cuentas_fp"})
        n += entero(db,
                    QStringLiteral("select count(*) from %1 d where d.id_sucursal = :s and not exists "
                                   "(select 1 from t_cuentas_enc e where e.id_sucursal = d.id_sucursal "
                                   "and e.folio = d.folio)")
                        .arg(QLatin1String(t)),
                    {{"s", suc}});
    return n;
}

// What another terminal writes to check 1 of branch 1.
const struct {
    const char *que;
    const char *sql;
} escriturasEnCuenta[] = {
    {"partida",
     "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
     "estado_actual) values (1, 1, 99, 1, 7, 1, 160, 160, 'P')"},
    {"opción",
     "insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion, "
     "descripcion, con_sin) values (1, 1, 10, 1, 2, 1, 2, 'SAL', 1)"},
    {"pago", "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn) "
             "values (1, 1, 2, 1, 10, 1, 10)"},
};

} // namespace

TEST_F(Operacion, ADayCutStartedWhileATerminalWritesToACheckFailsAndLeavesNothingBehind)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    for (const auto &w : escriturasEnCuenta) {
        SCOPED_TRACE(w.que);
        siembraDia(*db, 1, 1);
        // The other terminal has written to check 1 and commits while the
        // cut is waiting for it.
        fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
        fb::exec(a, w.sql);
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            a.commit();
        });
        const fb::Error e = dbt::errorDe([&] { iniFin(*db, 1, QDate::currentDate(), -2); });
        t.join();
        EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
        EXPECT_EQ(filasSinCuenta(*db, 1), 0);
        EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 1) << "el corte fallido no movió nada";

        // Made again, the cut takes the whole check with what was added.
        iniFin(*db, 1, QDate::currentDate(), -2);
        EXPECT_EQ(filasSinCuenta(*db, 1), 0);
        for (const char *tabla : tablasDelDia)
            EXPECT_EQ(cuenta(*db, QString::fromLatin1(tabla), 1), 0) << tabla;
        paso(*db, "delete from t_cuentas_enc_h");
        paso(*db, "delete from t_cuentas_det_h");
        paso(*db, "delete from t_cuentas_det_op_h");
        paso(*db, "delete from t_cuentas_fp_h");
        paso(*db, "delete from t_mov_caja_h");
    }
}

TEST_F(Operacion, ARowWrittenWhileTheDayCutIsUnderWayCannotLandWithoutItsCheck)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    for (const auto &w : escriturasEnCuenta) {
        SCOPED_TRACE(w.que);
        siembraDia(*db, 1, 1);
        const int antes = cuenta(*db, "t_cuentas_det_h", 1) + cuenta(*db, "t_cuentas_det_op_h", 1) +
                          cuenta(*db, "t_cuentas_fp_h", 1);
        // The cut has moved check 1 and not committed yet...
        fb::Transaction corte(*db, QStringLiteral("trCaptura"), 10);
        fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", QDate::currentDate()}});
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            corte.commit();
        });
        // ...so the other terminal's write waits for it and is refused.
        const fb::Error e = dbt::errorDe([&] {
            fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
            fb::exec(a, w.sql);
            a.commit();
        });
        t.join();
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_EQ(filasSinCuenta(*db, 1), 0);
        EXPECT_EQ(cuenta(*db, "t_cuentas_det_h", 1) + cuenta(*db, "t_cuentas_det_op_h", 1) +
                      cuenta(*db, "t_cuentas_fp_h", 1),
                  antes + 3);

        // Once the check is in history, a late row for it is refused at once.
        const fb::Error tarde = dbt::errorDe([&] { paso(*otra, w.sql); });
        EXPECT_TRUE(tarde.message().contains(QStringLiteral("ya pasó al histórico"))) << tarde.message().toStdString();
        paso(*db, "delete from t_cuentas_enc_h");
        paso(*db, "delete from t_cuentas_det_h");
        paso(*db, "delete from t_cuentas_det_op_h");
        paso(*db, "delete from t_cuentas_fp_h");
        paso(*db, "delete from t_mov_caja_h");
    }
}

namespace {

// A cash movement of branch 1, as the cashier screen writes it.
void movimiento(fb::Transaction &tr, int folio, const QDate &fecha)
{
    fb::exec(tr,
             "insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, cajero, "
             "id_autoriza, autoriza, referencia) values (1, :f, :d, 1, '18:00:00', 2, -150, 2, 'CAJERO', 2, "
             "'CAJERO', 'Pago a proveedor')",
             {{"f", folio}, {"d", fecha}});
}

int movimientosVivos(fb::Database &db)
{
    return entero(db, "select count(*) from t_mov_caja where id_sucursal = 1");
}

int movimientosEnHistorico(fb::Database &db)
{
    return entero(db, "select count(*) from t_mov_caja_h where id_sucursal = 1");
}

} // namespace

TEST_F(Operacion, ADayCutWaitsForACashMovementBeingWrittenAndTakesItIntoHistory)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    // The other terminal is writing a movement and commits while the cut
    // waits for it.
    fb::Transaction a(*otra, QStringLiteral("trFlash"), 10);
    movimiento(a, 7, hoy);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        a.commit();
    });
    iniFin(*db, 1, hoy, -2);
    t.join();
    EXPECT_EQ(movimientosVivos(*db), 0) << "ningún movimiento se quedó en la tabla viva";
    EXPECT_EQ(movimientosEnHistorico(*db), 2);
    EXPECT_EQ(estado(*db, 1).corteCaja, 1);
}

TEST_F(Operacion, ACashMovementWrittenWhileTheDayCutIsUnderWayWaitsAndIsRefused)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    // The cut has moved the day and not committed yet...
    fb::Transaction corte(*db, QStringLiteral("trCaptura"), 10);
    fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", hoy}});
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        corte.commit();
    });
    // ...so the other terminal's movement waits for it and is refused.
    const fb::Error e = dbt::errorDe([&] {
        fb::Transaction a(*otra, QStringLiteral("trFlash"), 10);
        movimiento(a, 7, hoy);
        a.commit();
    });
    t.join();
    EXPECT_FALSE(e.isLockConflict()) << e.message().toStdString();
    EXPECT_TRUE(e.message().contains(QStringLiteral("ya se cerró con el corte de caja"))) << e.message().toStdString();
    EXPECT_EQ(movimientosVivos(*db), 0);
    EXPECT_EQ(movimientosEnHistorico(*db), 1);
}

TEST_F(Operacion, ACashMovementOfADayAlreadyCutIsRefusedAtOnce)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    iniFin(*db, 1, hoy, -2);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    auto escribe = [&](int folio, const QDate &fecha) {
        fb::Transaction a(*otra, QStringLiteral("trFlash"), 10);
        movimiento(a, folio, fecha);
        a.commit();
    };

    // A terminal still showing the cut day.
    fb::Error e = dbt::errorDe([&] { escribe(7, hoy); });
    EXPECT_EQ(e.message(), QStringLiteral("El día %1 de la sucursal 1 ya se cerró con el corte de caja, el movimiento "
                                          "de caja no se registró!")
                               .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))))
        << e.message().toStdString();
    // The next day is open: a movement of the day before is still refused,
    // one of the open day is written.
    iniFin(*db, 1, hoy.addDays(1), 1, 2, 1);
    e = dbt::errorDe([&] { escribe(8, hoy); });
    EXPECT_TRUE(e.message().contains(QStringLiteral("ya se cerró con el corte de caja"))) << e.message().toStdString();
    escribe(9, hoy.addDays(1));
    EXPECT_EQ(movimientosVivos(*db), 1);
    EXPECT_EQ(entero(*db, "select folio from t_mov_caja where id_sucursal = 1"), 9);
}

TEST_F(Operacion, TwoTerminalsWritingCashMovementsAtOnceBothWriteThem)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    fb::Transaction a(*otra, QStringLiteral("trFlash"), 10);
    movimiento(a, 7, hoy);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        a.commit();
    });
    fb::Transaction b(*db, QStringLiteral("trFlash"), 10);
    movimiento(b, 8, hoy);
    b.commit();
    t.join();
    EXPECT_EQ(movimientosVivos(*db), 3);
}

TEST_F(Operacion, ADayCutThatMeetsACashMovementHeldPastTheLockWaitEndsInTheLockConflict)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    fb::Transaction a(*otra, QStringLiteral("trFlash"), 10);
    movimiento(a, 7, hoy);

    fb::Transaction corte(*db, QStringLiteral("trCaptura"), 2);
    QElapsedTimer reloj;
    reloj.start();
    const fb::Error e = dbt::errorDe(
        [&] { fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", hoy}}); });
    const qint64 ms = reloj.elapsed();
    corte.rollback();
    EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    EXPECT_LT(ms, 10000) << "terminó tras su espera de bloqueo, sin reintentar sin fin";
    a.commit();
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 1) << "el corte fallido no movió nada";
    EXPECT_EQ(movimientosVivos(*db), 2);
    EXPECT_EQ(movimientosEnHistorico(*db), 0);
}

// ------------------------------------- new checks and names against the cut

namespace {

// A new check's header of branch 1 on a date, as the send writes it (state
// 'B' until its lines are in), after the day check of its transaction.
void cuentaNueva(fb::Transaction &tr, int folio, const QString &mesa, const QDate &fecha, bool tomaDia = true)
{
    if (tomaDia)
        fb::exec(tr, "execute procedure sp_toma_dia(1, :d, 'la cuenta')", {{"d", fecha}});
    fb::exec(tr,
             "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, total, estado_actual) "
             "values (1, :f, :d, 1, :m, 0, 'B')",
             {{"f", folio}, {"d", fecha}, {"m", mesa}});
}

int cuentasAbiertas(fb::Database &db, const QString &mesa)
{
    return entero(db,
                  "select count(*) from t_cuentas_enc where id_sucursal = 1 and mesa = :m "
                  "and estado_actual in ('A', 'B')",
                  {{"m", mesa}});
}

} // namespace

TEST_F(Operacion, ANewCheckWrittenWhileTheDayCutIsUnderWayWaitsAndIsRefused)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    // The other terminal has opened a check before: its lock row exists.
    {
        fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
        cuentaNueva(a, 50, QStringLiteral("9"), hoy);
        fb::exec(a, "update t_cuentas_enc set estado_actual = 'C' where id_sucursal = 1 and folio = 50");
        a.commit();
    }
    // The cut has moved the day and not committed yet...
    fb::Transaction corte(*db, QStringLiteral("trCaptura"), 10);
    fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", hoy}});
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        corte.commit();
    });
    // ...so the other terminal's new check waits for it and is refused.
    const fb::Error e = dbt::errorDe([&] {
        fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
        cuentaNueva(a, 51, QStringLiteral("5"), hoy);
        a.commit();
    });
    t.join();
    EXPECT_EQ(e.message(), QStringLiteral("El día %1 de la sucursal 1 ya se cerró con el corte de caja, la cuenta no "
                                          "se registró!")
                               .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))))
        << e.message().toStdString();
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 0) << "no check of the cut day stays live";

    // A terminal still showing the cut day is refused at once, from a new
    // connection as well; the next day takes new checks.
    auto tercera = dbt::conecta(files.main, QStringLiteral("terminal 3"));
    for (fb::Database *d : {otra.get(), tercera.get()}) {
        const fb::Error tarde = dbt::errorDe([&] {
            fb::Transaction a(*d, QStringLiteral("trCaptura"), 10);
            cuentaNueva(a, 52, QStringLiteral("5"), hoy);
            a.commit();
        });
        EXPECT_TRUE(tarde.message().contains(QStringLiteral("ya se cerró con el corte de caja, la cuenta no")))
            << tarde.message().toStdString();
    }
    iniFin(*db, 1, hoy.addDays(1), 1, 2, 1);
    fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
    cuentaNueva(a, 53, QStringLiteral("5"), hoy.addDays(1));
    a.commit();
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 1);
}

// A terminal that has written no check yet has no lock row for the cut to
// hold: its first new check still meets a cut under way, waits for it, and
// is refused once the cut commits, or goes through once it is given up.
TEST_F(Operacion, ATerminalsFirstNewCheckMeetsADayCutUnderWay)
{
    const QDate hoy = QDate::currentDate();
    for (const bool confirma : {true, false}) {
        SCOPED_TRACE(confirma ? "the cut commits" : "the cut is given up");
        siembraDia(*db, 1, confirma ? 1 : 2);
        fb::Transaction corte(*db, QStringLiteral("trCaptura"), 10);
        fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", hoy}});
        std::thread t([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            if (confirma)
                corte.commit();
            else
                corte.rollback();
        });
        auto nueva = dbt::conecta(files.main, QStringLiteral("terminal nueva"));
        fb::Error e(QString{});
        try {
            fb::Transaction a(*nueva, QStringLiteral("trCaptura"), 10);
            cuentaNueva(a, 70, QStringLiteral("9"), hoy);
            a.commit();
        } catch (const fb::Error &err) {
            e = err;
        }
        t.join();
        if (confirma) {
            EXPECT_EQ(e.message(), QStringLiteral("El día %1 de la sucursal 1 ya se cerró con el corte de caja, la cuenta "
                                                  "no se registró!")
                                       .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))));
            EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 0) << "no check of the cut day stays live";
        } else {
            EXPECT_TRUE(e.message().isEmpty()) << e.message().toStdString();
            EXPECT_EQ(entero(*db, "select count(*) from t_cuentas_enc where id_sucursal = 1 and folio = 70"), 1);
            paso(*db, "delete from t_cuentas_enc where folio = 70");
        }
    }
}

// The day cut checks its rule again inside its own transaction, after its
// locks: never while a check of the branch is open, blocked or saved
// unpaid (whatever its date) or a table name is being created on a live
// connection, and never twice. Nothing moves when it refuses.
TEST_F(Operacion, TheDayCutRefusesOpenTablesAndADayAlreadyCut)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    const struct {
        const char *que;
        const char *sql;
        const char *mesas;
    } casos[] = {
        {"open", "update t_cuentas_enc set estado_actual = 'A', mesa = '4' where folio = 1", "4"},
        {"blocked, of an earlier day", "update t_cuentas_enc set estado_actual = 'B', fecha = fecha - 3 where folio = 1",
         "4"},
        {"saved unpaid", "update t_cuentas_enc set estado_actual = 'R', mesa = 'MOSTRADR' where folio = 1", "MOSTRADR"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        paso(*db, c.sql);
        const fb::Error e = dbt::errorDe([&] { iniFin(*db, 1, hoy, -2); });
        EXPECT_EQ(e.message(), QStringLiteral("Aún existen cuentas abiertas en la sucursal 1 (mesas %1), deben "
                                              "cerrarse para continuar con el corte de caja!")
                                   .arg(QLatin1String(c.mesas)));
        EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 1);
        EXPECT_EQ(estado(*db, 1).corteCaja, 0);
    }
    paso(*db, "update t_cuentas_enc set estado_actual = 'C' where folio = 1");
    // A name another live terminal is creating; its own reservation does
    // not keep the cutting terminal from cutting.
    EXPECT_LT(reserva(*otra, 1, "M7", 0), 1);
    EXPECT_LT(reserva(*db, 1, "M8", 0), 1);
    const fb::Error e = dbt::errorDe([&] { iniFin(*db, 1, hoy, -2); });
    EXPECT_EQ(e.message(), QStringLiteral("Aún existen cuentas abiertas en la sucursal 1 (mesas M7), deben cerrarse "
                                          "para continuar con el corte de caja!"));
    otra.reset(); // that terminal is gone: its reservation no longer counts
    iniFin(*db, 1, hoy, -2);
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc_h", 1), 1);
    const int cortes = estado(*db, 1).cortes;

    const fb::Error otraVez = dbt::errorDe([&] { iniFin(*db, 1, hoy, -2); });
    EXPECT_EQ(otraVez.message(), QStringLiteral("El corte de caja del día %1 de la sucursal 1 ya se realizó!")
                                     .arg(hoy.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_EQ(estado(*db, 1).cortes, cortes);
}

TEST_F(Operacion, ADayCutMeetsANewCheckBeingWrittenAndNewChecksDoNotWaitForEachOther)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    auto tercera = dbt::conecta(files.main, QStringLiteral("terminal 3"));
    // The other terminal is writing a new check and has not committed.
    fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
    cuentaNueva(a, 60, QStringLiteral("7"), hoy);

    // A third terminal's new check does not wait for it.
    QElapsedTimer reloj;
    reloj.start();
    {
        fb::Transaction b(*tercera, QStringLiteral("trCaptura"), 10);
        cuentaNueva(b, 61, QStringLiteral("8"), hoy);
        b.commit();
    }
    EXPECT_LT(reloj.elapsed(), 1000) << "new checks of two terminals do not wait for each other";

    // The cut meets the check being written and ends in the lock conflict,
    // moving nothing.
    const fb::Error e = dbt::errorDe([&] {
        fb::Transaction corte(*db, QStringLiteral("trCaptura"), 2);
        fb::exec(corte, "execute procedure SP_INI_FIN(1, :f, -2, 0.0, 1.0, 0, 0)", {{"f", hoy}});
        corte.commit();
    });
    EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    a.commit();
    EXPECT_EQ(estado(*db, 1).corteCaja, 0);

    // Made again once the checks are stored and paid, the cut takes them
    // into history.
    paso(*db, "update t_cuentas_enc set estado_actual = 'C' where id_sucursal = 1 and folio in (60, 61)");
    iniFin(*db, 1, hoy, -2);
    EXPECT_EQ(cuenta(*db, "t_cuentas_enc", 1), 0);
    EXPECT_EQ(entero(*db, "select count(*) from t_cuentas_enc_h where id_sucursal = 1 and folio in (60, 61)"), 2);
}

TEST_F(Operacion, OnlyOneOpenCheckCarriesATableName)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));

    // The other terminal's check "5" is written and not committed: this
    // one's waits for it and is refused once it commits.
    fb::Transaction a(*otra, QStringLiteral("trCaptura"), 10);
    cuentaNueva(a, 70, QStringLiteral("5"), hoy, false);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        a.commit();
    });
    const fb::Error e = dbt::errorDe([&] {
        fb::Transaction b(*db, QStringLiteral("trCaptura"), 10);
        cuentaNueva(b, 71, QStringLiteral("5"), hoy, false);
        b.commit();
    });
    t.join();
    EXPECT_TRUE(e.isDuplicateKey() || e.message().contains(QStringLiteral("Ya existe una cuenta abierta")))
        << e.message().toStdString();
    EXPECT_EQ(cuentasAbiertas(*db, QStringLiteral("5")), 1);

    // Committed already: the refusal in words, for a new check and for a
    // check renamed or opened again under that name.
    const struct {
        const char *que;
        const char *sql;
    } casos[] = {
        {"new check", "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
                      "values (1, 72, current_date, 1, '5', 'A')"},
        {"renamed", "update t_cuentas_enc set mesa = '5' where id_sucursal = 1 and folio = 1"},
        {"opened again", "update t_cuentas_enc set estado_actual = 'A' where id_sucursal = 1 and folio = 73"},
    };
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
              "values (1, 73, current_date, 1, '5', 'C')");
    paso(*db, "update t_cuentas_enc set estado_actual = 'A' where id_sucursal = 1 and folio = 1");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.que);
        const fb::Error r = dbt::errorDe([&] { paso(*db, QString::fromLatin1(c.sql)); });
        EXPECT_EQ(r.message(), QStringLiteral("Ya existe una cuenta abierta de la mesa 5 en la sucursal 1!"))
            << r.message().toStdString();
    }
    EXPECT_EQ(cuentasAbiertas(*db, QStringLiteral("5")), 1);

    // Paid checks, other branches, other letters and the counter-sale names
    // repeat freely; the open check itself is written again as it likes.
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
              "values (1, 74, current_date, 1, '5', 'C')");
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
              "values (2, 70, current_date, 1, '5', 'A')");
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
              "values (1, 75, current_date, 1, 'terraza', 'A')");
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
              "values (1, 76, current_date, 1, 'TERRAZA', 'A')");
    for (int folio : {77, 78})
        paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, estado_actual) "
                  "values (1, :f, current_date, 1, 'MOSTRADR', 'A')",
             {{"f", folio}});
    paso(*db, "update t_cuentas_enc set estado_actual = 'A', total = 10 where id_sucursal = 1 and folio = 70");
}

// ----------------------------------- the cash lock with any transaction kind

namespace {

// A transaction of a kind the programs never start (started with "set
// transaction", as another client may), on a connection of the test, through
// the client library itself.
class OtroCliente {
public:
    OtroCliente(fb::Database &db, const char *setTransaction)
        : master_(Firebird::fb_get_master_interface()), att_(db.attachment())
    {
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        tra_ = att_->execute(&st, nullptr, 0, setTransaction, 3, nullptr, nullptr, nullptr, nullptr);
        st.dispose();
    }
    ~OtroCliente()
    {
        if (tra_)
            termina(false);
    }
    // Runs one statement; empty when it ran, otherwise the engine's text.
    QString ejecuta(const char *sql)
    {
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        QString error;
        try {
            att_->execute(&st, tra_, 0, sql, 3, nullptr, nullptr, nullptr, nullptr);
        } catch (const Firebird::FbException &e) {
            char texto[2048];
            master_->getUtilInterface()->formatStatus(texto, sizeof texto, e.getStatus());
            error = QString::fromLatin1(texto);
        }
        st.dispose();
        return error;
    }
    void termina(bool confirma)
    {
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        if (confirma)
            tra_->commit(&st);
        else
            tra_->rollback(&st);
        tra_ = nullptr;
        st.dispose();
    }
    // Cancels what the connection runs (from another thread).
    void cancela()
    {
        Firebird::ThrowStatusWrapper st(master_->getStatus());
        try {
            att_->cancelOperation(&st, fb_cancel_raise);
        } catch (const Firebird::FbException &) {
        }
        st.dispose();
    }

private:
    Firebird::IMaster *master_;
    Firebird::IAttachment *att_;
    Firebird::ITransaction *tra_ = nullptr;
};

const char *const kMovimientoCrudo =
    "insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, cajero, "
    "id_autoriza, autoriza, referencia) values (1, 90, current_date, 1, '18:00:00', 2, -150, 2, 'CAJERO', 2, "
    "'CAJERO', 'Pago a proveedor')";

} // namespace

TEST_F(Operacion, ASnapshotBegunBeforeTheBranchsFirstMovementCannotWriteOneUnlocked)
{
    const QDate hoy = QDate::currentDate();
    iniFin(*db, 1, hoy, 1, 2, 1);
    ASSERT_EQ(cuenta(*db, "t_bloqueo_caja", 1), 0) << "the branch has had no movement yet";
    auto otra = dbt::conecta(files.main, QStringLiteral("otro cliente"));
    OtroCliente s(*otra, "set transaction snapshot wait lock timeout 5");
    const QString error = s.ejecuta(kMovimientoCrudo);
    if (error.isEmpty()) {
        // Its movement is not locked: the cut does not wait for it.
        iniFin(*db, 1, hoy, -2);
        s.termina(true);
    } else {
        s.termina(false);
        // A new transaction of that client sees the lock row and writes.
        OtroCliente n(*otra, "set transaction snapshot wait lock timeout 5");
        EXPECT_TRUE(n.ejecuta(kMovimientoCrudo).isEmpty());
        n.termina(true);
        iniFin(*db, 1, hoy, -2);
    }
    EXPECT_TRUE(error.contains(QStringLiteral("E_BLOQUEO_NO_VISIBLE"), Qt::CaseInsensitive)) << error.toStdString();
    EXPECT_EQ(movimientosVivos(*db), 0) << "no movement stays behind the cut";
}

TEST_F(Operacion, AMovementOfASnapshotThatMetTheCutEndsInTheConflictWhateverItsLockWait)
{
    const QDate hoy = QDate::currentDate();
    siembraDia(*db, 1, 1);
    auto otra = dbt::conecta(files.main, QStringLiteral("otro cliente"));
    for (const char *tipo : {"set transaction snapshot wait", "set transaction snapshot wait lock timeout 3",
                             "set transaction snapshot no wait"}) {
        SCOPED_TRACE(tipo);
        OtroCliente s(*otra, tipo);
        // The cut commits after the snapshot began.
        iniFin(*db, 1, hoy, -2);
        std::atomic<bool> listo{false};
        std::thread vigia([&] {
            for (int i = 0; i < 150 && !listo; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!listo)
                s.cancela(); // an endless retry loop
        });
        QElapsedTimer reloj;
        reloj.start();
        const QString error = s.ejecuta(kMovimientoCrudo);
        const qint64 ms = reloj.elapsed();
        listo = true;
        vigia.join();
        s.termina(false);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(error.contains(QStringLiteral("cancel"), Qt::CaseInsensitive)) << error.toStdString();
        EXPECT_LT(ms, 5000) << "the retries are bounded";
        EXPECT_EQ(movimientosVivos(*db), 0);
        iniFin(*db, 1, hoy, 1, 2, 1);
    }
}

TEST_F(Operacion, CodigosDeTurnoYSucursalNoValidos)
{
    const struct {
        int suc, turno;
        bool conFecha;
        const char *mensaje;
    } casos[] = {
        {1, 0, true, ": 0 (1 a 3 abre un turno"},
        {1, 4, true, ": 4 (1 a 3 abre un turno"},
        {1, -3, true, ": -3 (1 a 3 abre un turno"},
        {9, 1, true, "No existe la sucursal 9"},
        {1, 1, false, "Falta la fecha"},
    };
    for (const auto &c : casos) {
        const fb::Error e = dbt::errorDe(
            [&] { iniFin(*db, c.suc, c.conFecha ? QVariant(QDate::currentDate()) : QVariant(), c.turno); });
        EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.mensaje))) << e.message().toStdString();
    }
    const EstadoSucursal s = estado(*db, 1);
    EXPECT_EQ(s.corteCaja, 1);
    EXPECT_EQ(s.corteTurno, 1);
}

// ----------------------------------------------------------- catalog keys

TEST_F(Operacion, UnaClaveNoNombraUnLugarDeImpresionEnLosCatalogos3Y4)
{
    // Key 1 is COCINA in catalogue 3: a terminal's location cannot take it.
    const fb::Error e = dbt::errorDe([&] {
        paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, texto_1) values (4, 1, 'CAJA', 'CAJA 1')");
    });
    EXPECT_TRUE(e.message().contains(QStringLiteral("La clave 1 ya pertenece a otro lugar de impresi")))
        << e.message().toStdString();
    // Nor another location of catalogue 3.
    EXPECT_TRUE(dbt::errorDe([&] {
                    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion) values (3, 2, 'OTRA')");
                }).message().contains(QStringLiteral("La clave 2")));
    // The window's check box moves a location to catalogue 4 and back with its key.
    paso(*db, "update t_catalogos set id_catalogo = 4, texto_1 = 'CAJA 1' where id_catalogo = 3 and id = 2");
    EXPECT_EQ(paso(*db, "select lugar_impresion from v_productos where id_producto = 21").at(0).toString(),
              QStringLiteral("BARRA"));
    paso(*db, "update t_catalogos set descripcion = 'BARRA 2' where id_catalogo = 4 and id = 2");
    paso(*db, "update t_catalogos set id_catalogo = 3 where id_catalogo = 4 and id = 2");
    // Changing a key onto another location's key is refused too.
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, texto_1) values (4, 5, 'CAJA', 'CAJA 1')");
    EXPECT_TRUE(dbt::errorDe([&] { paso(*db, "update t_catalogos set id = 1 where id_catalogo = 4 and id = 5"); })
                    .message()
                    .contains(QStringLiteral("La clave 1")));
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo in (3, 4)"), 3);
}

TEST_F(Operacion, DosTerminalesNoCreanElMismoLugarDeImpresionEnCatalogosDistintos)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    fb::Transaction a(*db, QStringLiteral("trCatalogos"), 5);
    fb::exec(a, "insert into t_catalogos (id_catalogo, id, descripcion) values (3, 9, 'PATIO')");
    // The other terminal does not see the uncommitted row; the key's index
    // still refuses it, once the first commits.
    fb::Transaction b(*otra, QStringLiteral("trCatalogos"), 5);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        a.commit();
    });
    const fb::Error e = dbt::errorDe([&] {
        fb::exec(b, "insert into t_catalogos (id_catalogo, id, descripcion, texto_1) values (4, 9, 'PATIO', 'X')");
    });
    t.join();
    EXPECT_TRUE(e.isDuplicateKey() || e.isLockConflict()) << e.message().toStdString();
    b.rollback();
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id = 9 and id_catalogo in (3, 4)"), 1);
}

TEST_F(Operacion, UnaCartaPorSucursalEnElCatalogo8)
{
    // Two branches may use the same menu...
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, 1, '', 2, 0)");
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo = 8 and id = 1"), 2);
    // ...but one branch gets a menu once.
    const fb::Error e = dbt::errorDe([&] {
        paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (8, 1, '', 2, 0)");
    });
    EXPECT_TRUE(e.message().contains(QStringLiteral("Ya existe la clave 1"))) << e.message().toStdString();
    // Elsewhere (id_catalogo, id) stays unique, whatever num_1 holds.
    EXPECT_TRUE(dbt::errorDe([&] {
                    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, 10, 'X', 2)");
                }).message().contains(QStringLiteral("Ya existe la clave 10")));
    // The same key in different catalogues is fine.
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (9, 40, 'BAR', 0)");
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, 40, 'PROPINAS', 0)");
    // Deleting a menu's branch rows as the menus window does.
    paso(*db, "delete from t_catalogos where id_catalogo = 8 and id = 1");
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo = 8"), 0);
}

// ---------------------------------------------------------- lock conflicts

TEST_F(Operacion, UnConflictoDeBloqueoTerminaEnErrorTrasLaEsperaAcotada)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    fb::Transaction a(*db, QStringLiteral("trCaptura"), 5);
    fb::exec(a, "update t_sucursales set efectivo_inicial = 100 where id_sucursal = 1");

    fb::Transaction b(*otra, QStringLiteral("trCatalogos"), 3);
    QElapsedTimer t;
    t.start();
    const fb::Error e = dbt::errorDe(
        [&] { fb::exec(b, "update t_sucursales set efectivo_inicial = 200 where id_sucursal = 1"); });
    const qint64 ms = t.elapsed();
    EXPECT_TRUE(e.isLockConflict()) << e.message().toStdString();
    EXPECT_GE(ms, 1500) << "esperó el tiempo acotado";
    EXPECT_LT(ms, 10000) << "y no se quedó colgado";
    b.rollback();
    a.commit();
    EXPECT_DOUBLE_EQ(dbt::numero(*otra, "select efectivo_inicial from t_sucursales where id_sucursal = 1"), 100.0);
}
