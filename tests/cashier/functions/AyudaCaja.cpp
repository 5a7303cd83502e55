/*
 * Builds the fixture for the cashier tests. It runs the checks fixture first, signs in as cashier
 * and copies that user into the day's cashier fields. All prints go to a spool folder under the
 * test's directory, and the screen logic under test sits on top of that. Helpers insert a paid
 * check (header, one line and its payments) or a cash movement straight into the tables, and read
 * spool files back by document name. TearDown undoes SetUp in reverse: the screen logic goes
 * first, then the print backend, then the base fixture.
 */
#include "tests/cashier/functions/AyudaCaja.h"

#include "platform/print/Impresora.h"
#include "platform/print/ImpresoraCarpeta.h"

#include <QDir>
#include <QFile>

namespace vendaro {

void CajaBase::SetUp()
{
    CuentasBase::SetUp();
    // comoCajero runs after the base setup and before the copy below, so the id and name copied
    // into idCajero and nombreCajero are the cashier's. pagada and movimiento then write those
    // into every row.
    comoCajero();
    dm->idCajero = dm->idUsuario;
    dm->nombreCajero = dm->nombreUsuario;
    dm->nombreSucursal = QStringLiteral("CENTRO");
    spool = files.dir + QStringLiteral("spool");
    QDir().mkpath(spool);
    // The folder backend is installed before FuncCaja is built, so the screen's prints land as
    // files in spool, where impresos finds them.
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
    caja = std::make_unique<FuncCaja>(*dm, *preguntas, *marco);
    caja->carpetaPrograma = files.dir;
}

void CajaBase::TearDown()
{
    // FuncCaja was built on references to dm, preguntas and marco, so it is destroyed before the
    // backend is cleared and before the base fixture tears those down.
    caja.reset();
    plat::setBackend(nullptr);
    CuentasBase::TearDown();
}

void CajaBase::pagada(int folio, int turno, const std::vector<std::pair<int, double>> &pagos, double propina,
                      QChar estadoLinea)
{
    // The header total is the sum of the payment amounts. For example, {{1,100},{2,50}} gives 150,
    // and the single line then gets 150 as both price and amount.
    double total = 0;
    for (const auto &p : pagos)
        total += p.second;
    ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, id_cliente, cliente, "
                           "id_mesero, mesero, id_cajero, cajero, comensales, total, propina, estado_actual, id_area) "
                           "values (1, :f, :d, :t, :m, 0, 'PUBLICO', 3, 'MESERO', :c, :nc, 2, :tot, :p, 'C', 1)"),
            {{"f", folio},
             {"d", kHoy},
             {"t", turno},
             {"m", QString::number(folio)},
             {"c", dm->idCajero},
             {"nc", dm->nombreCajero},
             {"tot", total},
             {"p", propina}});
    // The folio doubles as the comanda number, and the line is always partida 1 of product 6,
    // quantity 1. Only its state varies, which the refusal tests rely on.
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual) values (:f, 1, :f, 1, 6, 1, :tot, :tot, :e)"),
            {{"f", folio}, {"tot", total}, {"e", QString(estadoLinea)}});
    // Payment rows are numbered 1, 2, … in the order given, each at exchange rate 1, so importe_mn
    // equals importe.
    int partida = 0;
    for (const auto &p : pagos)
        ejecuta(QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                               "importe_mn) values (1, :f, :p, :fp, :i, 1, :i)"),
                {{"f", folio}, {"p", ++partida}, {"fp", p.first}, {"i", p.second}});
}

void CajaBase::movimiento(int folio, int turno, int tipo, double importe)
{
    ejecuta(QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, "
                           "id_cajero, cajero, id_autoriza, autoriza, referencia) values (1, :f, :d, :t, '10:00', "
                           ":m, :i, :c, :nc, :c, :nc, '')"),
            {{"f", folio},
             {"d", kHoy},
             {"t", turno},
             {"m", tipo},
             {"i", importe},
             {"c", dm->idCajero},
             {"nc", dm->nombreCajero}});
}

QStringList CajaBase::impresos(const QString &documento) const
{
    QStringList r;
    // Only *.prn files sorted by name are listed, so the result follows name order. A file matches
    // when its name ends in '_' plus the document and ".prn", e.g. "_Corte_de_caja.prn".
    for (const QString &n : QDir(spool).entryList({QStringLiteral("*.prn")}, QDir::Files, QDir::Name))
        if (n.endsWith(u'_' + documento + QStringLiteral(".prn")))
            r << spool + u'/' + n;
    return r;
}

QByteArray CajaBase::bytes(const QString &archivo) const
{
    QFile f(archivo);
    // A file that cannot be opened reads as empty bytes instead of failing, so a missing print
    // shows up as a content mismatch.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace vendaro
