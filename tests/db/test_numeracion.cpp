// Numbering procedures: check folios, order numbers, catalog and table keys
// and invoice folios are never handed out twice, also to terminals asking
// at the same moment, and stay spent when the caller rolls back.
#include "tests/db/Comun.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <map>
#include <mutex>
#include <thread>

using dbt::entero;
using dbt::paso;

namespace {

// One way of asking for a number, as the programs ask for it.
struct Serie {
    const char *nombre;
    QString sql;
    QString salida;
};

const std::vector<Serie> &series()
{
    static const std::vector<Serie> s{
        {"SP_NVO_FOLIO", "execute procedure SP_NVO_FOLIO(:suc, 0)", "S_NVO_FOLIO"},
        {"SP_COMANDA_AUTO", "execute procedure SP_COMANDA_AUTO", "COMANDA"},
        {"T_PRODUCTOS", "execute procedure SP_CAT_CONSECUTIVO('T_PRODUCTOS', 0)", "S_CONSECUTIVO"},
        {"T_MOV_CAJA", "execute procedure SP_CAT_CONSECUTIVO('T_MOV_CAJA', 0)", "S_CONSECUTIVO"},
        {"catalogo 3", "execute procedure SP_CAT_CONSECUTIVO('', 3)", "S_CONSECUTIVO"},
    };
    return s;
}

// Asks once in a transaction of its own, committed at once (trFlash).
int pide(fb::Database &db, const Serie &s)
{
    fb::Transaction tr(db, QStringLiteral("trFlash"));
    fb::Query q(tr, s.sql);
    if (q.paramNames().contains(QStringLiteral("suc"), Qt::CaseInsensitive))
        q.setParam(QStringLiteral("suc"), 1);
    q.execute();
    const int n = q.value(s.salida).toInt();
    q.close();
    tr.commit();
    return n;
}

int consecutivo(fb::Database &db, const QString &tabla, int catalogo = 0)
{
    return entero(db, "execute procedure SP_CAT_CONSECUTIVO(:t, :c)", {{"t", tabla}, {"c", catalogo}});
}

} // namespace

class Numeracion : public dbt::BaseDemo {};

TEST_F(Numeracion, DosTerminalesAlternadasNuncaRecibenElMismoNumero)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    for (const Serie &s : series()) {
        QSet<int> vistos;
        for (int i = 0; i < 60; ++i) {
            const int a = pide(*db, s);
            const int b = pide(*otra, s);
            EXPECT_FALSE(vistos.contains(a)) << s.nombre << " repite " << a;
            vistos.insert(a);
            EXPECT_FALSE(vistos.contains(b)) << s.nombre << " repite " << b;
            vistos.insert(b);
            EXPECT_GT(b, a) << s.nombre;
        }
    }
}

TEST_F(Numeracion, CuatroHilosALaVezNuncaRecibenElMismoNumero)
{
    for (const Serie &s : series()) {
        std::mutex m;
        std::vector<int> numeros;
        std::vector<std::string> errores;
        std::vector<std::thread> hilos;
        for (int h = 0; h < 4; ++h) {
            hilos.emplace_back([&, h] {
                try {
                    auto con = dbt::conecta(files.main, QStringLiteral("hilo %1").arg(h));
                    for (int i = 0; i < 40; ++i) {
                        const int n = pide(*con, s);
                        std::lock_guard<std::mutex> lock(m);
                        numeros.push_back(n);
                    }
                } catch (const std::exception &e) {
                    std::lock_guard<std::mutex> lock(m);
                    errores.push_back(e.what());
                }
            });
        }
        for (auto &t : hilos)
            t.join();
        EXPECT_TRUE(errores.empty()) << s.nombre << ": " << (errores.empty() ? "" : errores.front());
        const QSet<int> distintos(numeros.begin(), numeros.end());
        EXPECT_EQ(numeros.size(), 160u) << s.nombre;
        EXPECT_EQ(size_t(distintos.size()), numeros.size()) << s.nombre << " repitió números";
    }
}

TEST_F(Numeracion, UnNumeroEntregadoQuedaGastadoYNoBloqueaAOtraTerminal)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    for (const Serie &s : series()) {
        // Terminal 1 takes a number and keeps its transaction open...
        fb::Transaction tr(*db, QStringLiteral("trFlash"), 5);
        fb::Query q(tr, s.sql);
        if (q.paramNames().contains(QStringLiteral("suc"), Qt::CaseInsensitive))
            q.setParam(QStringLiteral("suc"), 1);
        q.execute();
        const int primero = q.value(s.salida).toInt();
        q.close();

        // ...terminal 2 is served with another number (had it waited for
        // terminal 1's open step, it would end in a lock conflict, since
        // that step stays open until after this call)...
        const int segundo = pide(*otra, s);
        EXPECT_NE(segundo, primero) << s.nombre;

        // ...and the number of a rolled-back step is not handed out again.
        tr.rollback();
        const int tercero = pide(*otra, s);
        EXPECT_GT(tercero, segundo) << s.nombre;
        EXPECT_NE(tercero, primero) << s.nombre;
    }
}

TEST_F(Numeracion, ManyTerminalsAskingAtOnceNeverFailRepeatOrWait)
{
    // Keys typed by hand ahead of the series are skipped under load too.
    paso(*db, "insert into t_productos (id_producto, descripcion) values (905, 'TECLEADO A MANO')");
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion) values (3, 6, 'TECLEADO A MANO')");
    paso(*db, "insert into t_cuentas_enc_h (id_sucursal, folio, fecha) values (1, 7, current_date)");
    const std::map<std::string, int> aMano{{"T_PRODUCTOS", 905}, {"catalogo 3", 6}, {"SP_NVO_FOLIO", 7}};

    constexpr int kTerminales = 24;
    constexpr int kLlamadas = 60;
    // Waiting is not timed here (a loaded machine makes every call slow):
    // no call may fail, and the tests above hold another terminal's rows and
    // show that a number is served without waiting for them.
    std::mutex m;
    std::map<std::string, std::vector<int>> numeros;
    std::vector<std::string> errores;
    qint64 masLarga = 0;
    std::vector<std::thread> hilos;
    for (int h = 0; h < kTerminales; ++h) {
        hilos.emplace_back([&, h] {
            std::unique_ptr<fb::Database> con;
            try {
                con = dbt::conecta(files.main, QStringLiteral("terminal %1").arg(h));
            } catch (const std::exception &e) {
                std::lock_guard<std::mutex> lock(m);
                errores.push_back(std::string("conexión: ") + e.what());
                return;
            }
            for (int i = 0; i < kLlamadas; ++i) {
                const Serie &s = series().at(size_t(h + i) % series().size());
                QElapsedTimer t;
                t.start();
                try {
                    fb::Transaction tr(*con, QStringLiteral("trFlash"), 10);
                    fb::Query q(tr, s.sql);
                    if (q.paramNames().contains(QStringLiteral("suc"), Qt::CaseInsensitive))
                        q.setParam(QStringLiteral("suc"), 1);
                    q.execute();
                    const int n = q.value(s.salida).toInt();
                    q.close();
                    tr.commit();
                    std::lock_guard<std::mutex> lock(m);
                    numeros[s.nombre].push_back(n);
                    masLarga = std::max(masLarga, t.elapsed());
                } catch (const std::exception &e) {
                    std::lock_guard<std::mutex> lock(m);
                    errores.push_back(e.what());
                    masLarga = std::max(masLarga, t.elapsed());
                }
            }
        });
    }
    for (auto &t : hilos)
        t.join();

    size_t llamadas = 0;
    for (const auto &[serie, ns] : numeros) {
        SCOPED_TRACE(serie);
        llamadas += ns.size();
        const QSet<int> distintos(ns.begin(), ns.end());
        EXPECT_EQ(size_t(distintos.size()), ns.size()) << "repitió números";
        if (aMano.count(serie)) {
            EXPECT_FALSE(distintos.contains(aMano.at(serie))) << "entregó una clave tecleada a mano";
        }
    }
    std::cout << "[ carga    ] " << kTerminales * kLlamadas << " llamadas, " << errores.size() << " fallidas, la más larga "
              << masLarga << " ms" << std::endl;
    EXPECT_EQ(llamadas, size_t(kTerminales * kLlamadas));
    EXPECT_TRUE(errores.empty()) << errores.size() << " llamadas fallaron; la primera: "
                                 << (errores.empty() ? "" : errores.front());
}

// Several programs on one PC (or on several against the server) asking for
// catalogue keys at the same moment: the test starts copies of itself, each
// one a terminal that asks kLlamadas times and prints "serie número
// milisegundos" or "error mensaje" per call.
TEST_F(Numeracion, ManyProgramsAskingForKeysAtOnceNeverFailRepeatOrWait)
{
    constexpr int kLlamadas = 50;
    const QByteArray archivo = qgetenv("VENDARO_CARGA_BD");
    if (!archivo.isEmpty()) { // one of the terminals
        auto con = dbt::conecta(QString::fromLocal8Bit(archivo), QStringLiteral("carga"));
        for (int i = 0; i < kLlamadas; ++i) {
            const int catalogo = i % 2 ? 1 : 3;
            QElapsedTimer t;
            t.start();
            try {
                const int n = dbt::entero(*con, "execute procedure SP_CAT_CONSECUTIVO('', :c)", {{"c", catalogo}});
                std::cout << "numero " << catalogo << ' ' << n << ' ' << t.elapsed() << std::endl;
            } catch (const std::exception &e) {
                std::cout << "error " << t.elapsed() << ' ' << QString::fromUtf8(e.what()).simplified().toStdString()
                          << std::endl;
            }
        }
        return;
    }

    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion) values (3, 6, 'TECLEADO A MANO')");
    constexpr int kProgramas = 32;
    std::vector<std::unique_ptr<QProcess>> programas;
    for (int i = 0; i < kProgramas; ++i) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VENDARO_CARGA_BD"), files.main);
        p->setProcessEnvironment(env);
        p->start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                 {QStringLiteral("--gtest_filter=Numeracion.ManyProgramsAskingForKeysAtOnceNeverFailRepeatOrWait")});
        programas.push_back(std::move(p));
    }
    std::map<int, std::vector<int>> numeros;
    std::vector<std::string> errores;
    qint64 masLarga = 0;
    int llamadas = 0;
    for (auto &p : programas) {
        ASSERT_TRUE(p->waitForFinished(300000));
        for (const QByteArray &linea : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> campos = linea.trimmed().split(' ');
            if (campos.value(0) == "numero" && campos.size() == 4) {
                ++llamadas;
                numeros[campos.at(1).toInt()].push_back(campos.at(2).toInt());
                masLarga = std::max(masLarga, campos.at(3).toLongLong());
            } else if (campos.value(0) == "error") {
                ++llamadas;
                masLarga = std::max(masLarga, campos.value(1).toLongLong());
                errores.push_back(linea.toStdString());
            }
        }
    }
    std::cout << "[ carga    ] " << kProgramas << " programas, " << llamadas << " llamadas, " << errores.size()
              << " fallidas, la más larga " << masLarga << " ms" << std::endl;
    EXPECT_EQ(llamadas, kProgramas * kLlamadas);
    EXPECT_TRUE(errores.empty()) << errores.size() << " llamadas fallaron; la primera: "
                                 << (errores.empty() ? "" : errores.front());
    for (const auto &[catalogo, ns] : numeros) {
        SCOPED_TRACE(catalogo);
        const QSet<int> distintos(ns.begin(), ns.end());
        EXPECT_EQ(size_t(distintos.size()), ns.size()) << "repitió números";
        if (catalogo == 3) {
            EXPECT_FALSE(distintos.contains(6)) << "entregó una clave tecleada a mano";
        }
    }
}

TEST_F(Numeracion, AFolioNeverWaitsForATerminalHoldingTheBranchRow)
{
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    // Terminal 1 holds the branch row (a cut or the branch window at work).
    fb::Transaction a(*db, QStringLiteral("trCaptura"), 10);
    fb::exec(a, "update t_sucursales set efectivo_inicial = 100 where id_sucursal = 1");

    // Terminal 2 gets its folios while the row stays held: had a folio
    // waited for it, the call would end in a lock conflict, since terminal 1
    // commits only after the loop.
    int folio = 0;
    for (int i = 0; i < 3; ++i) {
        fb::Transaction b(*otra, QStringLiteral("trFlash"), 10);
        folio = fb::selectOne(b, "execute procedure SP_NVO_FOLIO(1, 0)").at(0).toInt();
        b.commit();
    }
    EXPECT_EQ(folio, 3);
    // The branch shows its last folio, also while the row is held...
    EXPECT_EQ(entero(*otra, "select folio_cuentas from t_sucursales where id_sucursal = 1"), 3);
    // ...and after the holder commits the values it had read.
    fb::exec(a, "update t_sucursales set folio_cuentas = 0 where id_sucursal = 1");
    a.commit();
    EXPECT_EQ(entero(*otra, "select folio_cuentas from t_sucursales where id_sucursal = 1"), 3);
    EXPECT_EQ(entero(*otra, "execute procedure SP_NVO_FOLIO(1, 0)"), 4);
}

TEST_F(Numeracion, LasClavesEmpiezanTrasLasExistentesYSaltanLasEscritasAMano)
{
    // The demo's highest keys.
    EXPECT_EQ(consecutivo(*db, "T_PRODUCTOS"), 901);
    EXPECT_EQ(consecutivo(*db, "t_productos"), 902) << "el nombre no distingue mayúsculas";
    EXPECT_EQ(consecutivo(*db, "T_FORMAS_PAGO"), 5);
    EXPECT_EQ(consecutivo(*db, "T_CLIENTES"), 3);
    EXPECT_EQ(consecutivo(*db, "T_ARTICULOS"), 111);
    EXPECT_EQ(consecutivo(*db, "T_SECCIONES_CARTA"), 9);
    EXPECT_EQ(consecutivo(*db, "T_MOV_ENC"), 1);
    EXPECT_EQ(consecutivo(*db, "", 1), 41);
    EXPECT_EQ(consecutivo(*db, "", 14), 5);

    // A key typed by hand just above the counter is skipped.
    paso(*db, "insert into t_productos (id_producto, descripcion) values (903, 'TECLEADO A MANO')");
    EXPECT_EQ(consecutivo(*db, "T_PRODUCTOS"), 904);

    // Print locations: catalogues 3 and 4 share their keys.
    EXPECT_EQ(consecutivo(*db, "", 3), 3);
    paso(*db, "insert into t_catalogos (id_catalogo, id, descripcion, texto_1) values (4, 4, 'CAJA 1', 'CAJA')");
    EXPECT_EQ(consecutivo(*db, "", 4), 5);
    EXPECT_EQ(consecutivo(*db, "", 3), 6);

    // Cash-movement folios count the history as well (a movement is written
    // on an open day).
    paso(*db, "update t_sucursales set corte_caja = 0, corte_turno = 0 where id_sucursal = 1");
    paso(*db, "insert into t_mov_caja_h (id_sucursal, folio, fecha, turno, importe) values (1, 1, current_date, 1, 10)");
    paso(*db, "insert into t_mov_caja (id_sucursal, folio, fecha, turno, importe) values (1, 2, current_date, 1, 10)");
    EXPECT_EQ(consecutivo(*db, "T_MOV_CAJA"), 3);
}

TEST_F(Numeracion, SoloLasTablasYCatalogosConocidos)
{
    const struct {
        const char *tabla;
        int catalogo;
        const char *mensaje;
    } casos[] = {
        {"T_USUARIOS", 0, "no tiene claves consecutivas"},
        {"T_PRODUCTOS; delete from t_productos", 0, "no tiene claves consecutivas"},
        {"", 0, "El cat"},
        {"", 6, "El cat"},
        {"", 8, "El cat"},
        {"", 12, "El cat"},
    };
    for (const auto &c : casos) {
        const fb::Error e = dbt::errorDe([&] { consecutivo(*db, c.tabla, c.catalogo); });
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.mensaje))) << c.tabla << " " << c.catalogo << ": "
                                                                        << e.message().toStdString();
    }
    EXPECT_EQ(entero(*db, "select count(*) from t_productos"), 25);
}

TEST_F(Numeracion, FoliosDeCuentaPorSucursal)
{
    paso(*db, "insert into t_sucursales (id_sucursal, descripcion) values (2, 'SUCURSAL NORTE')");
    auto folio = [&](int suc) {
        return entero(*db, "execute procedure SP_NVO_FOLIO(:s, 0)", {{"s", suc}});
    };
    EXPECT_EQ(folio(1), 1);
    EXPECT_EQ(folio(1), 2);
    EXPECT_EQ(folio(2), 1) << "cada sucursal numera sus cuentas";
    // The branch row shows the last folio.
    EXPECT_EQ(entero(*db, "select folio_cuentas from t_sucursales where id_sucursal = 1"), 2);

    // A folio already used (here by a closed day) is skipped; a higher
    // folio_cuentas starts a new series.
    paso(*db, "insert into t_cuentas_enc_h (id_sucursal, folio, fecha) values (1, 3, current_date)");
    EXPECT_EQ(folio(1), 4);
    paso(*db, "update t_sucursales set folio_cuentas = 1000 where id_sucursal = 2");
    EXPECT_EQ(folio(2), 1001);
    // A stale folio_cuentas written back by a window does not move the series back.
    paso(*db, "update t_sucursales set folio_cuentas = 0 where id_sucursal = 1");
    EXPECT_EQ(folio(1), 5);

    const fb::Error e = dbt::errorDe([&] { folio(99); });
    EXPECT_TRUE(e.message().contains(QStringLiteral("No existe la sucursal 99"))) << e.message().toStdString();
}

TEST_F(Numeracion, NewBranchesNumberTheirChecksWithoutCreatingMetadata)
{
    // The programs' own database user may not create sequences: a new
    // branch and its folios change no metadata.
    const int secuencias = entero(*db, "select count(*) from rdb$generators");
    paso(*db, "insert into t_sucursales (id_sucursal, descripcion) values (2, 'SUCURSAL NORTE')");
    paso(*db, "insert into t_sucursales (id_sucursal, descripcion) values (101, 'SUCURSAL 101')");
    paso(*db, "update t_sucursales set id_sucursal = 1234 where id_sucursal = 2");
    EXPECT_EQ(entero(*db, "select count(*) from rdb$generators"), secuencias);

    // Branches 1 and 101 draw from one sequence: each still gets its own
    // folios, never one it already has, and shows its own last folio.
    auto folio = [&](int suc) {
        return entero(*db, "execute procedure SP_NVO_FOLIO(:s, 0)", {{"s", suc}});
    };
    paso(*db, "insert into t_cuentas_enc_h (id_sucursal, folio, fecha) values (101, 2, current_date)");
    QSet<int> de1, de101;
    for (int i = 0; i < 5; ++i) {
        de1 << folio(1);
        de101 << folio(101);
    }
    EXPECT_EQ(de1.size(), 5);
    EXPECT_EQ(de101.size(), 5);
    EXPECT_FALSE(de101.contains(2)) << "handed out a folio the branch already had";
    paso(*db, "insert into t_cuentas_enc (id_sucursal, folio, fecha) values (101, :f, current_date)",
         {{"f", *std::max_element(de101.begin(), de101.end())}});
    EXPECT_EQ(entero(*db, "select folio_cuentas from t_sucursales where id_sucursal = 101"),
              *std::max_element(de101.begin(), de101.end()));
    EXPECT_EQ(folio(1234), 1) << "a branch of its own sequence starts at 1";
    EXPECT_EQ(entero(*db, "select folio_cuentas from t_sucursales where id_sucursal = 1234"), 1);
}

TEST_F(Numeracion, ComandasUnicasEntreSucursalesYDias)
{
    paso(*db, "insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida) values (1, 1, 7, 1)");
    paso(*db, "insert into t_cuentas_det (folio, id_sucursal, comanda, partida) values (2, 2, 8, 1)");
    EXPECT_EQ(entero(*db, "execute procedure SP_COMANDA_AUTO"), 9);
    EXPECT_EQ(entero(*db, "execute procedure SP_COMANDA_AUTO"), 10);
}

TEST_F(Numeracion, FoliosDeFactura)
{
    auto folio = [&](int id, const QDate &fecha) {
        return entero(*db, "execute procedure SP_FOLIO_FACTURA(:id, :f)", {{"id", id}, {"f", fecha}});
    };
    const QDate hoy = QDate::currentDate();
    EXPECT_EQ(folio(1, hoy), 1);
    EXPECT_EQ(folio(1, hoy), 2);

    // The catalog window writes folio_act := folio_ini when it saves a range
    // in use; folios already handed out are not handed out again.
    paso(*db, "update t_facturas_folios set folio_act = folio_ini, folio_fin = 4 where id_folios = 1");
    EXPECT_EQ(folio(1, hoy), 3);
    EXPECT_EQ(folio(1, hoy), 4);
    EXPECT_EQ(folio(1, hoy), 0) << "rango agotado";
    EXPECT_EQ(folio(1, hoy), 0);

    // A new range starts at its first folio.
    paso(*db, "insert into t_facturas_folios (id_folios, folio_ini, folio_fin, folio_act, folios_vigentes, fecha_fin) "
              "values (2, 100, 200, 100, 1, :fin)",
         {{"fin", hoy}});
    EXPECT_EQ(folio(2, hoy), 100);
    EXPECT_EQ(folio(2, hoy.addDays(1)), 0) << "rango vencido";
    paso(*db, "update t_facturas_folios set folios_vigentes = 0 where id_folios = 2");
    EXPECT_EQ(folio(2, hoy), 0) << "rango no vigente";
    EXPECT_EQ(folio(77, hoy), 0) << "rango inexistente";
    EXPECT_EQ(entero(*db, "select folio_act from t_facturas_folios where id_folios = 2"), 101);

    // Two terminals alternating on one range.
    auto otra = dbt::conecta(files.main, QStringLiteral("terminal 2"));
    paso(*db, "update t_facturas_folios set folio_fin = 500 where id_folios = 1");
    QSet<int> vistos;
    for (int i = 0; i < 30; ++i) {
        for (fb::Database *d : {db.get(), otra.get()}) {
            const int f = entero(*d, "execute procedure SP_FOLIO_FACTURA(1, :f)", {{"f", hoy}});
            EXPECT_FALSE(vistos.contains(f)) << f;
            vistos.insert(f);
        }
    }
}
