// The head-office exchange over real TCP against our own head office
// (PeerOficina on 127.0.0.2) and a real database: the item download, the
// upload cycles of sale and return movements, and every way an exchange can
// go wrong ending it instead of leaving it busy.
#include "pos/cashier/exchange/Intercambio.h"
#include "tests/cashier/exchange/PeerOficina.h"
#include "tests/shell/app/Ayuda.h"

#include <QElapsedTimer>
#include <QTest>

namespace vendaro {

namespace {

class IntercambioTcp : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        conectaDm();
        dm->idSucursal = 1;
        dm->estado.sucursalPdv = 1;
        peer = std::make_unique<PeerOficina>();
        x = std::make_unique<Intercambio>(*dm);
        QObject::connect(x.get(), &Intercambio::estatus, [this](const QString &t) { estatus << t; });
        QObject::connect(x.get(), &Intercambio::terminado, [this] { ++fines; });
    }
    void TearDown() override
    {
        x.reset();
        peer.reset();
        FrenteBase::TearDown();
    }

    AjustesPdv remoto(int respuestaMs = 5000, bool usaTimer = false)
    {
        AjustesPdv a;
        a.sucursal = 4;
        a.servidor = QStringLiteral("127.0.0.2");
        a.puerto = peer->puerto();
        a.usaTimer = usaTimer;
        a.intervaloEnvioMs = 60000;
        a.tiempoRespuestaMs = respuestaMs;
        return a;
    }

    // Waits until `n` exchanges have ended.
    bool esperaFines(int n, int ms = 15000)
    {
        return QTest::qWaitFor([&] { return fines >= n; }, ms);
    }
    // One upload cycle, run to its end.
    void ciclo()
    {
        const int antes = fines;
        x->enviaMovimientos();
        ASSERT_TRUE(esperaFines(antes + 1));
    }
    // An upload now finds nothing to send and opens no connection.
    void sinNadaQueEnviar()
    {
        const int conexiones = peer->conexiones, antes = fines;
        x->enviaMovimientos();
        QTest::qWait(50);
        EXPECT_EQ(peer->conexiones, conexiones);
        EXPECT_EQ(fines, antes);
        EXPECT_FALSE(x->ocupado());
    }
    void terminoLimpio()
    {
        EXPECT_FALSE(x->ocupado());
        EXPECT_FALSE(x->conectado());
        EXPECT_EQ(x->byteAleatorio(), 0);
    }

    // A line of paid sale `folio` of branch 1 (order 1).
    void linea(int folio, int partida, int producto, const char *cantidad, const char *estado,
               const char *cancelada = "0", double precio = 10)
    {
        ejecuta(QStringLiteral("update or insert into t_cuentas_enc (id_sucursal, folio, estado_actual, total) "
                               "values (1, :folio, 'C', 0) matching (id_sucursal, folio)"),
                {{"folio", folio}});
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, estado_actual, cantidad_cancelada) "
                               "values (:folio, 1, 1, :partida, :prod, :cant, :precio, 0, :estado, :canc)"),
                {{"folio", folio},
                 {"partida", partida},
                 {"prod", producto},
                 {"cant", QString::fromLatin1(cantidad)},
                 {"precio", precio},
                 {"estado", QString::fromLatin1(estado)},
                 {"canc", QString::fromLatin1(cancelada)}});
    }
    QString estadoDe(int folio, int partida)
    {
        return valor(QStringLiteral("select estado_actual from t_cuentas_det where id_sucursal = 1 and folio = :f "
                                    "and comanda = 1 and partida = :p"),
                     {{"f", folio}, {"p", partida}})
            .toString();
    }
    int sucMov(const char *columna)
    {
        return valor(QStringLiteral("select %1 from t_sucursales where id_sucursal = 1").arg(QLatin1String(columna)))
            .toInt();
    }
    QStringList cantidades(const QList<MensajePos> &ms)
    {
        QStringList out;
        for (const MensajePos &m : ms)
            out << m.campos.value(QStringLiteral("id_articulo")) + QLatin1Char(':') +
                       m.campos.value(QStringLiteral("cantidad"));
        return out;
    }

    std::unique_ptr<PeerOficina> peer;
    std::unique_ptr<Intercambio> x;
    QStringList estatus;
    int fines = 0;
};

// ---------------------------------------------------------------------------
// Item download

TEST_F(IntercambioTcp, TheDownloadStoresEveryItemByItsIdAndEndsIdle)
{
    ejecuta(QStringLiteral("update t_productos set descripcion = 'VIEJO', precio = 1 where id_producto = 1"));
    peer->articulos = {articulo(1, QStringLiteral("CAFÉ AMERICANO"), QStringLiteral("22.5"), QStringLiteral("750100")),
                       articulo(5001, QStringLiteral("PAN DULCE"), QStringLiteral("9"))};
    x->configura(remoto(1000, true));
    ASSERT_TRUE(x->actualizaProductos());
    EXPECT_TRUE(x->ocupado());
    EXPECT_FALSE(x->actualizaProductos()) << "a second download while busy";
    ASSERT_TRUE(esperaFines(1));

    const auto ini = peer->de(QStringLiteral("IDSINI"));
    ASSERT_EQ(ini.size(), 1);
    EXPECT_EQ(ini.at(0).argumento, QStringLiteral("4"));
    EXPECT_GE(ini.at(0).k, 1);
    EXPECT_LE(ini.at(0).k, 29);
    EXPECT_EQ(peer->de(QStringLiteral("IDSSIG")).size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 1")).toString(),
              QStringLiteral("CAFÉ AMERICANO"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select precio from t_productos where id_producto = 1")).toDouble(), 22.5);
    EXPECT_EQ(valor(QStringLiteral("select codigo_barras from t_productos where id_producto = 1")).toString(),
              QStringLiteral("750100"));
    const QVector<QVariant> nuevo = fb::selectOne(
        dm->trConsultas, QStringLiteral("select id_grupo, id_tipo, precio2, precio3, costo, existencia, "
                                        "id_lugar_impresion from t_productos where id_producto = 5001"));
    dm->trConsultas.commit();
    ASSERT_EQ(nuevo.size(), 7);
    EXPECT_EQ(nuevo.at(0).toInt(), 3);
    EXPECT_EQ(nuevo.at(1).toInt(), 2);
    EXPECT_DOUBLE_EQ(nuevo.at(2).toDouble(), 9.5);
    EXPECT_DOUBLE_EQ(nuevo.at(3).toDouble(), 9);
    EXPECT_DOUBLE_EQ(nuevo.at(4).toDouble(), 4.25);
    EXPECT_DOUBLE_EQ(nuevo.at(5).toDouble(), 5);
    EXPECT_EQ(nuevo.at(6).toInt(), 1);
    EXPECT_TRUE(estatus.contains(Intercambio::kTextoIniciando));
    EXPECT_TRUE(estatus.contains(Intercambio::kTextoArticulos));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoDescargaFin);
    terminoLimpio();
    EXPECT_TRUE(x->envioProgramado());
    EXPECT_TRUE(QTest::qWaitFor([&] { return estatus.last() == QStringLiteral("..."); }, 15000))
        << "the status line rests after one reply time";
}

TEST_F(IntercambioTcp, MalformedAndHostileItemsAreSkippedAndTheDownloadGoesOn)
{
    const QVariant antes = valor(QStringLiteral("select descripcion || precio from t_productos where id_producto = 2"));
    QByteArray largo = articulo(2, QString(101, QLatin1Char('A')));
    QByteArray control = articulo(2, QStringLiteral("SOPA\x1b[2J"));
    QByteArray precio = articulo(2, QStringLiteral("SOPA"), QStringLiteral("0; delete from t_productos"));
    QByteArray idCero = articulo(0, QStringLiteral("NADA"));
    QByteArray sinCampo = articulo(6001, QStringLiteral("INCOMPLETO"));
    sinCampo.replace("costo=4.25\r\n", "");
    peer->articulos = {largo, control, precio, idCero, sinCampo, articulo(6002, QStringLiteral("BUENO"))};
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));

    EXPECT_EQ(peer->de(QStringLiteral("IDSSIG")).size(), 6);
    EXPECT_EQ(valor(QStringLiteral("select descripcion || precio from t_productos where id_producto = 2")), antes);
    EXPECT_TRUE(valor(QStringLiteral("select count(*) from t_productos where id_producto in (0, 6001)")).toInt() == 0);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 6002")).toString(),
              QStringLiteral("BUENO"));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoDescargaFin);
    EXPECT_GE(bitacora().filter(QStringLiteral("artículo omitido")).size(), 5);
    terminoLimpio();
}

TEST_F(IntercambioTcp, AnItemIsFoundByItsIdOnlyNeverByItsBarCode)
{
    ejecuta(QStringLiteral("update t_productos set codigo_barras = '777' where id_producto = 3"));
    const QVariant antes = valor(QStringLiteral("select descripcion from t_productos where id_producto = 3"));
    peer->articulos = {articulo(7001, QStringLiteral("OTRO"), QStringLiteral("1"), QStringLiteral("777"))};
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 3")), antes);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 7001")).toString(),
              QStringLiteral("OTRO"));
}

TEST_F(IntercambioTcp, TheDownloadCommitsNothingOfAnOpenSale)
{
    // A sale being captured: a line pending in the capture transaction.
    fb::exec(dm->trCaptura,
             QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                            "estado_actual) values (0, 1, 99, 1, 1, 1, 'N')"));
    peer->articulos = {articulo(8001, QStringLiteral("UNO")), articulo(8002, QStringLiteral("DOS"))};
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_TRUE(dm->trCaptura.active());
    dm->trCaptura.rollback();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where comanda = 99")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_productos where id_producto in (8001, 8002)")).toInt(), 2);
}

TEST_F(IntercambioTcp, ActualizarIsRefusedWhileASaleIsOnScreen)
{
    bool venta = true;
    x->fijaVentaEnCurso([&] { return venta; });
    x->configura(remoto());
    EXPECT_EQ(x->motivoNoActualiza(), Intercambio::kTextoVentaEnCurso);
    EXPECT_FALSE(x->actualizaProductos());
    EXPECT_EQ(estatus.last(), Intercambio::kTextoVentaEnCurso);
    QTest::qWait(50);
    EXPECT_EQ(peer->conexiones, 0);
    venta = false;
    EXPECT_TRUE(x->motivoNoActualiza().isEmpty());
    EXPECT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
}

TEST_F(IntercambioTcp, InLocalModeActualizarRefreshesTheItemsFromTheArticles)
{
    AjustesPdv a = remoto();
    a.servidor = QStringLiteral("127.0.0.1");
    a.servidorLocal = true;
    a.sucursal = 1;
    x->configura(a);
    ASSERT_TRUE(x->actualizaProductos());
    EXPECT_EQ(fines, 1);
    EXPECT_FALSE(x->ocupado());
    EXPECT_EQ(peer->conexiones, 0);
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 105")).toString(),
              QStringLiteral("REFRESCO DE COLA 355 ML"));
    EXPECT_FALSE(dm->trFlash.active());
}

TEST_F(IntercambioTcp, AnItemSplitAcrossPacketsIsStoredWhole)
{
    const QByteArray item = "IDSDAT" + articulo(9001, QStringLiteral("PARTIDO EN TRES"));
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
        if (m.comando != QLatin1String("IDSINI"))
            return false;
        p.respondePartido(item, {3, 40}, 40); // the code itself is cut
        return true;
    });
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_productos where id_producto = 9001")).toString(),
              QStringLiteral("PARTIDO EN TRES"));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoDescargaFin);
}

TEST_F(IntercambioTcp, ESPERAResendsTheSameCommandWithANewLeadingByte)
{
    int esperas = 0;
    peer->articulos = {articulo(9101, QStringLiteral("TRAS ESPERA"))};
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
        if (m.comando != QLatin1String("IDSINI") || esperas == 3)
            return false;
        ++esperas;
        p.responde("ESPERA");
        return true;
    });
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    const auto ini = peer->de(QStringLiteral("IDSINI"));
    ASSERT_EQ(ini.size(), 4);
    for (int i = 1; i < ini.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ini.at(i).bytes.mid(1), ini.at(0).bytes.mid(1));
        EXPECT_GE(ini.at(i).k, 1);
        EXPECT_LE(ini.at(i).k, 25);
    }
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_productos where id_producto = 9101")).toInt(), 1);
}

TEST_F(IntercambioTcp, TwentyESPERAInARowEndTheExchange)
{
    peer->fijaGuion([](const MensajePos &, PeerOficina &p) {
        p.responde("ESPERA");
        return true;
    });
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_EQ(peer->recibidos.size(), 20);
    EXPECT_EQ(estatus.last(), Intercambio::kTextoSinRespuesta);
    terminoLimpio();
}

TEST_F(IntercambioTcp, ABufferPastItsCapEndsTheExchange)
{
    peer->fijaGuion([](const MensajePos &, PeerOficina &p) {
        p.responde("IDSDAT" + QByteArray(70 * 1024, 'x'));
        return true;
    });
    x->configura(remoto());
    ASSERT_TRUE(x->actualizaProductos());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoRespuestaMala);
    EXPECT_EQ(peer->de(QStringLiteral("IDSSIG")).size(), 0);
    terminoLimpio();
}

// ---------------------------------------------------------------------------
// Upload of stock movements

TEST_F(IntercambioTcp, TheFirstAcceptedLineGivesTheBranchItsSaleMovement)
{
    linea(101, 1, 1, "2", "N", "0", 85.5);
    linea(101, 2, 2, "1.5", "N");
    linea(102, 1, 3, "1", "N");
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
        if (m.comando == QLatin1String("ACTINV") && m.campos.value(QStringLiteral("id_articulo")) == QLatin1String("2")) {
            p.responde("ACT_ER");
            return true;
        }
        return false;
    });
    x->configura(remoto());
    ciclo();

    const auto inv = peer->de(QStringLiteral("ACTINV"));
    ASSERT_EQ(inv.size(), 3);
    EXPECT_EQ(inv.at(0).campos.value(QStringLiteral("movto")), QStringLiteral("0"));
    EXPECT_EQ(inv.at(0).campos.value(QStringLiteral("id_sucursal")), QStringLiteral("4"));
    EXPECT_EQ(inv.at(0).campos.value(QStringLiteral("tipo_movto")), QStringLiteral("2"));
    EXPECT_EQ(inv.at(0).campos.value(QStringLiteral("referencia")), QStringLiteral("Folio=101, Precio=85.5"));
    EXPECT_EQ(inv.at(1).campos.value(QStringLiteral("movto")), QStringLiteral("57"));
    EXPECT_EQ(inv.at(2).campos.value(QStringLiteral("movto")), QStringLiteral("57"));
    EXPECT_EQ(cantidades(inv), (QStringList{"1:2", "2:1.5", "3:1"}));
    EXPECT_EQ(peer->de(QStringLiteral("ACTFIN")).size(), 1);
    EXPECT_EQ(dm->estado.movtoVenta, 57);
    EXPECT_EQ(sucMov("suc_mov_vta"), 57);
    EXPECT_EQ(estadoDe(101, 1), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(101, 2), QStringLiteral("N"));
    EXPECT_EQ(estadoDe(102, 1), QStringLiteral("P"));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoInventarioFin);
    terminoLimpio();

    // The refused line goes in the next cycle, alone.
    peer->fijaGuion({});
    ciclo();
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV")).mid(3)), (QStringList{"2:1.5"}));
    EXPECT_EQ(estadoDe(101, 2), QStringLiteral("P"));
}

// Another terminal stored the branch's sale movement after this one read
// it (none): the new number of this terminal's first line does not replace
// it, and the next lines go under the branch's.
TEST_F(IntercambioTcp, ASaleMovementAnotherTerminalStoredMeanwhileIsKeptAndFollowed)
{
    linea(101, 1, 1, "2", "N");
    linea(101, 2, 2, "1", "N");
    ASSERT_EQ(dm->estado.movtoVenta, 0);
    ejecuta(QStringLiteral("update t_sucursales set suc_mov_vta = 77 where id_sucursal = 1"));
    x->configura(remoto());
    ciclo();
    const auto inv = peer->de(QStringLiteral("ACTINV"));
    ASSERT_EQ(inv.size(), 2);
    EXPECT_EQ(inv.at(0).campos.value(QStringLiteral("movto")), QStringLiteral("0"));
    EXPECT_EQ(inv.at(1).campos.value(QStringLiteral("movto")), QStringLiteral("77"));
    EXPECT_EQ(sucMov("suc_mov_vta"), 77);
    EXPECT_EQ(dm->estado.movtoVenta, 77);
    EXPECT_EQ(estadoDe(101, 1), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(101, 2), QStringLiteral("P"));
}

TEST_F(IntercambioTcp, AnAcceptedLineIsCommittedAtOnceAndAPaymentInBetweenSendsNothingTwice)
{
    linea(201, 1, 1, "1", "N");
    linea(201, 2, 2, "1", "N");
    bool visto = false;
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &) {
        if (m.comando == QLatin1String("ACTINV") && m.campos.value(QStringLiteral("id_articulo")) == QLatin1String("2")
            && !visto) {
            visto = true;
            // Seen from another connection while the cycle goes on.
            EXPECT_EQ(estadoDe(201, 1), QStringLiteral("P"));
            // A payment on this terminal commits its transactions meanwhile.
            fb::exec(dm->trCaptura, QStringLiteral("update t_cuentas_enc set total = 5 where id_sucursal = 1 "
                                                   "and folio = 201"));
            dm->trCaptura.commit();
            if (dm->trConsultas.active())
                dm->trConsultas.commit();
            linea(202, 1, 3, "4", "N");
        }
        return false;
    });
    x->configura(remoto());
    ciclo();
    EXPECT_TRUE(visto);
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV"))), (QStringList{"1:1", "2:1", "3:4"}))
        << "the line paid meanwhile goes in the same cycle";
    EXPECT_EQ(estadoDe(202, 1), QStringLiteral("P"));
    sinNadaQueEnviar();
}

TEST_F(IntercambioTcp, ANewMovementNumberWithoutALineBreakIsTakenAfterThePause)
{
    linea(301, 1, 1, "1", "N");
    linea(301, 2, 2, "1", "N");
    peer->saltoTrasNumero = false;
    peer->siguienteMovto = 2147483647;
    x->configura(remoto());
    ciclo();
    EXPECT_EQ(dm->estado.movtoVenta, 2147483647);
    EXPECT_EQ(peer->de(QStringLiteral("ACTINV")).at(1).campos.value(QStringLiteral("movto")),
              QStringLiteral("2147483647"));
    EXPECT_EQ(estadoDe(301, 2), QStringLiteral("P"));
}

TEST_F(IntercambioTcp, ABadMovementNumberEndsTheExchangeWithTheLineStillPending)
{
    for (const char *numero : {"abc\r\n", "0\r\n", "-5\r\n", "99999999999\r\n", "\r\n"}) {
        SCOPED_TRACE(numero);
        linea(401, 1, 1, "1", "N");
        peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
            if (m.comando != QLatin1String("ACTINV"))
                return false;
            p.responde(QByteArray("ACT_OK") + numero);
            return true;
        });
        x->configura(remoto());
        ciclo();
        EXPECT_EQ(estatus.last(), Intercambio::kTextoRespuestaMala);
        EXPECT_EQ(estadoDe(401, 1), QStringLiteral("N"));
        EXPECT_EQ(dm->estado.movtoVenta, 0);
        EXPECT_EQ(sucMov("suc_mov_vta"), 0);
        terminoLimpio();
        ejecuta(QStringLiteral("delete from t_cuentas_det where folio = 401"));
    }
}

TEST_F(IntercambioTcp, AnUnexpectedOrEmptyReplyEndsTheExchangeAtOnce)
{
    struct Caso {
        const char *nombre;
        QByteArray respuesta;
    } casos[] = {{"unknown code", "HOLA!!"},
                 {"item answering a movement", "IDSDAT" + articulo(1, QStringLiteral("X"))},
                 {"end of cycle answering a movement", "INVFIN"},
                 {"a short code", "OK"}};
    linea(501, 1, 1, "1", "N");
    dm->estado.movtoVenta = 9;
    x->configura(remoto(400));
    int n = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
            if (m.comando != QLatin1String("ACTINV"))
                return false;
            p.responde(c.respuesta);
            return true;
        });
        ciclo();
        ++n;
        EXPECT_EQ(estadoDe(501, 1), QStringLiteral("N"));
        terminoLimpio();
        EXPECT_EQ(peer->de(QStringLiteral("ACTINV")).size(), n) << "ended, not resent";
    }
}

TEST_F(IntercambioTcp, ASilentHeadOfficeEndsTheExchangeWithinTwiceTheWaitAndOneResend)
{
    linea(601, 1, 1, "1", "N");
    peer->fijaGuion([](const MensajePos &, PeerOficina &) { return true; });
    // A wait long enough that a third one (a second resend) stands apart
    // from two however busy the machine is; the exchange never gives up
    // before its two waits are over.
    const int espera = 1000;
    x->configura(remoto(espera, true));
    QElapsedTimer reloj;
    reloj.start();
    x->enviaMovimientos();
    ASSERT_TRUE(esperaFines(1));
    EXPECT_GE(reloj.elapsed(), 2 * espera) << "both waits run out before the exchange ends";
    EXPECT_LT(reloj.elapsed(), 3 * espera) << "no third wait";
    const auto inv = peer->de(QStringLiteral("ACTINV"));
    ASSERT_EQ(inv.size(), 2) << "one resend only";
    EXPECT_EQ(inv.at(1).bytes.mid(1), inv.at(0).bytes.mid(1));
    EXPECT_EQ(estatus.last(), Intercambio::kTextoSinRespuesta);
    EXPECT_EQ(estadoDe(601, 1), QStringLiteral("N"));
    terminoLimpio();
    EXPECT_TRUE(x->envioProgramado());
    EXPECT_TRUE(x->motivoNoActualiza().isEmpty()) << "Actualizar, the logo and exit are free again";
    x->detiene();
    EXPECT_FALSE(x->envioProgramado());
}

TEST_F(IntercambioTcp, EveryCommandHasADeadline)
{
    // The states that once started no reply timer: after IDSSIG, in the
    // returns phase, after ACTFIN. None is resent; each ends after one wait.
    const int espera = 300;
    struct Caso {
        const char *nombre;
        const char *callado; // the command the head office stops answering
        int respondidos;     // how many of it are answered before
        bool descarga;
        int mensajes;        // messages of that command received
    } casos[] = {{"item download, next item", "IDSSIG", 0, true, 1},
                 {"returns phase, second line", "ACTINV", 1, false, 2},
                 {"end of a returns cycle", "ACTFIN", 0, false, 1}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ejecuta(QStringLiteral("delete from t_cuentas_det"));
        linea(701, 1, 1, "0", "A", "1");
        linea(701, 2, 2, "0", "A", "1");
        peer->recibidos.clear();
        peer->articulos = {articulo(9201, QStringLiteral("UNO"))};
        int vistos = 0;
        peer->fijaGuion([&](const MensajePos &m, PeerOficina &) {
            return m.comando == QLatin1String(c.callado) && ++vistos > c.respondidos;
        });
        x->configura(remoto(espera));
        const int antes = fines;
        QElapsedTimer reloj;
        reloj.start();
        if (c.descarga)
            ASSERT_TRUE(x->actualizaProductos());
        else
            x->enviaMovimientos();
        ASSERT_TRUE(esperaFines(antes + 1, 5000));
        EXPECT_EQ(peer->de(QString::fromLatin1(c.callado)).size(), c.mensajes);
        EXPECT_EQ(estatus.last(), Intercambio::kTextoSinRespuesta);
        terminoLimpio();
    }
}

TEST_F(IntercambioTcp, ALateReplyDuringThePauseAnswersTheCommandAndADuplicateIsDropped)
{
    linea(801, 1, 1, "1", "N");
    linea(801, 2, 2, "1", "N");
    const int espera = 300;
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
        if (m.comando == QLatin1String("ACTINV") && m.campos.value(QStringLiteral("id_articulo")) == QLatin1String("1")) {
            p.respondeTarde("ACT_OK57\r\n", espera + 100); // after the deadline, before the resend
            return true;
        }
        if (m.comando == QLatin1String("ACTINV")) {
            p.responde("ACT_OKACT_OK"); // the same reply twice in one arrival
            return true;
        }
        return false;
    });
    x->configura(remoto(espera));
    ciclo();
    const auto inv = peer->de(QStringLiteral("ACTINV"));
    EXPECT_EQ(cantidades(inv), (QStringList{"1:1", "2:1"})) << "no resend, nothing sent twice";
    EXPECT_EQ(peer->de(QStringLiteral("ACTFIN")).size(), 1);
    EXPECT_EQ(estatus.last(), Intercambio::kTextoInventarioFin);
    EXPECT_EQ(estadoDe(801, 1), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(801, 2), QStringLiteral("P"));
}

TEST_F(IntercambioTcp, ReplyBytesThatComeWhenNothingIsAskedAreDropped)
{
    linea(851, 1, 1, "1", "N");
    dm->estado.movtoVenta = 3;
    int n = 0;
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &p) {
        if (m.comando == QLatin1String("ACTINV") && n++ == 0) {
            p.responde("ESPERA");
            p.respondeTarde("ACT_ER", 0); // during the pause: nothing is outstanding
            return true;
        }
        return false;
    });
    x->configura(remoto());
    ciclo();
    EXPECT_EQ(peer->de(QStringLiteral("ACTINV")).size(), 2);
    EXPECT_EQ(estadoDe(851, 1), QStringLiteral("P"));
}

TEST_F(IntercambioTcp, TheHeadOfficeClosingOrRefusingEndsTheExchangeAndFreesReturns)
{
    linea(901, 1, 1, "1", "N");
    peer->fijaGuion([](const MensajePos &, PeerOficina &p) {
        p.cierraCliente();
        return true;
    });
    x->configura(remoto(5000, true));
    ciclo();
    EXPECT_EQ(estatus.last(), Intercambio::kTextoErrorConexion);
    EXPECT_EQ(estadoDe(901, 1), QStringLiteral("N"));
    terminoLimpio();
    EXPECT_TRUE(x->envioProgramado());

    peer->cierraServidor();
    ciclo();
    EXPECT_EQ(estatus.last(), Intercambio::kTextoErrorConexion);
    EXPECT_EQ(estadoDe(901, 1), QStringLiteral("N"));
    terminoLimpio();
}

TEST_F(IntercambioTcp, NothingToSendStartsNoExchange)
{
    linea(951, 1, 1, "1", "P");
    linea(951, 2, 2, "1", "R");
    x->configura(remoto(5000, true));
    sinNadaQueEnviar();
    EXPECT_EQ(estatus.last(), QStringLiteral("..."));
    EXPECT_TRUE(x->envioProgramado());
}

TEST_F(IntercambioTcp, LinesReturnedBeforeTheirSaleWentUploadTheSaleThenTheReturn)
{
    linea(1001, 1, 1, "3", "N");       // plain sale
    linea(1001, 2, 2, "1", "D", "2");  // 3 sold, 2 returned before upload
    linea(1001, 3, 3, "0", "D", "1");  // 1 sold and returned before upload
    linea(1002, 1, 4, "1", "A", "1");  // 2 sold (uploaded before), 1 returned
    x->configura(remoto());
    ciclo();
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV"))), (QStringList{"1:3", "2:3", "3:1"}))
        << "a sale movement carries the quantity sold";
    EXPECT_EQ(estadoDe(1001, 1), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(1001, 2), QStringLiteral("A"));
    EXPECT_EQ(estadoDe(1001, 3), QStringLiteral("A"));

    ciclo();
    const auto dev = peer->de(QStringLiteral("ACTINV")).mid(3);
    EXPECT_EQ(cantidades(dev), (QStringList{"2:2", "3:1", "4:1"}));
    ASSERT_EQ(dev.size(), 3);
    EXPECT_EQ(dev.at(0).campos.value(QStringLiteral("tipo_movto")), QStringLiteral("1"));
    EXPECT_EQ(dev.at(0).campos.value(QStringLiteral("movto")), QStringLiteral("0"));
    EXPECT_EQ(dev.at(1).campos.value(QStringLiteral("movto")), QStringLiteral("58"));
    EXPECT_EQ(dev.at(0).campos.value(QStringLiteral("referencia")), QStringLiteral("Folio=1001, Devolución"));
    EXPECT_EQ(dm->estado.movtoDevolucion, 58);
    EXPECT_EQ(sucMov("suc_mov_dev"), 58);
    EXPECT_EQ(estadoDe(1001, 2), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(1001, 3), QStringLiteral("X"));
    EXPECT_EQ(estadoDe(1002, 1), QStringLiteral("P"));

    // Stock at the head office: every sold unit out, every returned one in.
    sinNadaQueEnviar();
}

TEST_F(IntercambioTcp, ASecondReturnSendsOnlyWhatWasReturnedSinceTheFirst)
{
    linea(1101, 1, 1, "4", "A", "1");
    dm->estado.movtoDevolucion = 70;
    x->configura(remoto());
    ciclo();
    EXPECT_EQ(estadoDe(1101, 1), QStringLiteral("P"));
    // The cashier returns two more of the same line.
    ejecuta(QStringLiteral("update t_cuentas_det set cantidad = 2, cantidad_cancelada = 3, estado_actual = 'A' "
                           "where folio = 1101"));
    ciclo();
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV"))), (QStringList{"1:1", "1:2"}));
    EXPECT_EQ(estadoDe(1101, 1), QStringLiteral("P"));
    // A return on a line whose return had not gone yet marks it D: its sale
    // is not sent again, the rest of the return is.
    ejecuta(QStringLiteral("update t_cuentas_det set cantidad = 0, cantidad_cancelada = 5, estado_actual = 'D' "
                           "where folio = 1101"));
    ciclo();
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV"))), (QStringList{"1:1", "1:2", "1:2"}));
    EXPECT_EQ(estadoDe(1101, 1), QStringLiteral("X"));
}

TEST_F(IntercambioTcp, ALineOnItsWayIsHeldAndAReturnMadeAfterwardsIsSentLater)
{
    linea(1201, 1, 1, "3", "A", "1");
    dm->estado.movtoDevolucion = 70;
    // Another terminal returns one more of the line while its movement travels.
    fb::Database otra;
    testdb::configure(otra, files.main);
    otra.connect();
    fb::Transaction tr(otra, QStringLiteral("otra"), 1);
    bool retenida = false;
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &) {
        if (m.comando == QLatin1String("ACTINV") && peer->de(QStringLiteral("ACTINV")).size() == 1) {
            try {
                fb::exec(tr, QStringLiteral("update t_cuentas_det set cantidad = 2, cantidad_cancelada = 2 "
                                            "where folio = 1201"));
            } catch (const fb::Error &e) {
                retenida = e.isLockConflict();
            }
            tr.rollback();
        }
        return false;
    });
    x->configura(remoto());
    ciclo();
    EXPECT_TRUE(retenida) << "the line is held while its movement travels";
    EXPECT_EQ(estadoDe(1201, 1), QStringLiteral("P"));
    // Once the cycle is over the return goes through, and goes up next.
    fb::exec(tr, QStringLiteral("update t_cuentas_det set cantidad = 2, cantidad_cancelada = 2, estado_actual = 'A' "
                                "where folio = 1201"));
    tr.commit();
    ciclo();
    EXPECT_EQ(cantidades(peer->de(QStringLiteral("ACTINV"))), (QStringList{"1:1", "1:1"}));
    EXPECT_EQ(estadoDe(1201, 1), QStringLiteral("P"));
    otra.disconnect();
}

TEST_F(IntercambioTcp, TwoTerminalsOfABranchUploadingAtOnceSendEachLineOnce)
{
    linea(1401, 1, 1, "1", "N");
    linea(1401, 2, 2, "2", "N");
    // The second terminal: its own data module and connection.
    Tdm dm2;
    testdb::configure(dm2.dbBDD_VD, files.main);
    dm2.dbBDD_VD.connect();
    dm2.idSucursal = 1;
    dm2.estado.movtoVenta = dm->estado.movtoVenta = 40;
    Intercambio x2(dm2);
    int fines2 = 0;
    QObject::connect(&x2, &Intercambio::terminado, [&] { ++fines2; });
    x->configura(remoto());
    x2.configura(remoto());
    peer->fijaGuion([&](const MensajePos &m, PeerOficina &) {
        // The first terminal's first line is on its way: the second starts.
        if (m.comando == QLatin1String("ACTINV") && peer->de(QStringLiteral("ACTINV")).size() == 1)
            x2.enviaMovimientos();
        return false;
    });
    x->enviaMovimientos();
    ASSERT_TRUE(esperaFines(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return fines2 == 1; }, 15000));

    const auto inv = peer->de(QStringLiteral("ACTINV"));
    EXPECT_EQ(cantidades(inv), (QStringList{"1:1", "2:2"}));
    ASSERT_EQ(inv.size(), 2);
    EXPECT_NE(inv.at(0).conexion, inv.at(1).conexion) << "one line from each terminal";
    EXPECT_EQ(estadoDe(1401, 1), QStringLiteral("P"));
    EXPECT_EQ(estadoDe(1401, 2), QStringLiteral("P"));
    EXPECT_FALSE(x2.ocupado());
    x2.detiene();
}

TEST_F(IntercambioTcp, TheUploadTimerRunsCyclesByItself)
{
    linea(1301, 1, 1, "1", "N");
    AjustesPdv a = remoto(5000, true);
    a.intervaloEnvioMs = 50;
    x->configura(a);
    EXPECT_TRUE(x->envioProgramado());
    ASSERT_TRUE(esperaFines(1));
    EXPECT_EQ(estadoDe(1301, 1), QStringLiteral("P"));
    x->detiene();
    EXPECT_FALSE(x->envioProgramado());
}

} // namespace

} // namespace vendaro
