// The cashier tests' fixture.
#include "tests/cashier/AyudaCaja.h"

#include "platform/Clock.h"
#include "platform/print/ImpresoraCarpeta.h"

#include <QDir>
#include <QFile>

namespace vendaro {

namespace {

// Puts the data module on branch 1, shift 1, with the operating date at midnight of kDiaCaja. It
// makes the given user both the signed-in user and the cashier, and marks the terminal as a cash
// terminal. SetUp and comoMesero both call it, so switching role only changes the user, profile
// and cashier fields.
void contexto(Tdm &dm, int idUsuario, int idPerfil, const QString &usuario)
{
    dm.idSucursal = 1;
    dm.nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
    dm.fechaOperacion = QDateTime(kDiaCaja, QTime(0, 0));
    dm.turno = 1;
    dm.nombreTurno = QStringLiteral("Matutino");
    dm.idUsuario = idUsuario;
    dm.idPerfil = idPerfil;
    dm.nombreUsuario = usuario;
    dm.idCajero = idUsuario;
    dm.nombreCajero = usuario;
    dm.terminalCaja = true;
    dm.idFolios = 1;
}

} // namespace

void CajaBase::SetUp()
{
    FrenteBase::SetUp();
    // The clock is fixed at 22:15 of kDiaCaja, the same day written below as the branch's
    // operating date, so code reading the current time sees the open day.
    plat::Clock::set(QDateTime(kDiaCaja, QTime(22, 15)));
    conectaDm();
    // Reopens branch 1 on kDiaCaja, shift 1, with both cut flags cleared, so each test starts from
    // an open day whatever the demo database held.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :f, turno_operacion = 1, corte_caja = 0, "
                           "corte_turno = 0 where id_sucursal = 1"),
            {{"f", kDiaCaja}});
    // The cashier's id is looked up from kCajero's name, while its profile is taken from kCajero
    // directly.
    contexto(*dm, idUsuario(kCajero.nombre), kCajero.perfil, QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    // The name is appended without a separator, so the folder sits inside files.dir only when
    // files.dir ends with one.
    spool = files.dir + QStringLiteral("spool");
    // Every print job now lands as a file in spool, where trabajos reads it back.
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
}

void CajaBase::TearDown()
{
    // Cleared before the base TearDown, so no job reaches this test's folder printer once the test
    // ends.
    plat::setBackend(nullptr);
    FrenteBase::TearDown();
}

void CajaBase::comoMesero()
{
    // Only the user, profile and cashier fields change; branch, date, shift and terminal stay as
    // SetUp left them.
    contexto(*dm, idUsuario(kMesero.nombre), kMesero.perfil, QStringLiteral("MESERO DE DEMOSTRACIÓN"));
}

void CajaBase::cuenta(const CuentaCaja &c)
{
    // Writes a check header for branch 1 on kDiaCaja. The table is the folio as text, the client
    // is fixed to the general public, the cashier is fixed to id 2, and the start time is 12:00.
    // descto and cargo are bound as QVariant so a test can store null.
    ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, "
                           "cliente, id_mesero, mesero, id_cajero, cajero, comensales, total, propina, porcent_descto, "
                           "porcent_cargo, impuestos, estado_actual, id_area, facturada) "
                           "values (1, :folio, :fecha, :turno, '12:00:00', :mesa, 0, 'PUBLICO EN GENERAL', :id_mesero, "
                           ":mesero, 2, 'CAJERO', :comensales, :total, :propina, :descto, :cargo, :impuestos, :estado, "
                           ":area, :facturada)"),
            {{"folio", c.folio},
             {"fecha", kDiaCaja},
             {"turno", c.turno},
             {"mesa", QString::number(c.folio)},
             {"id_mesero", c.idMesero},
             {"mesero", c.mesero},
             {"comensales", c.comensales},
             {"total", c.total},
             {"propina", c.propina},
             {"descto", c.descto},
             {"cargo", c.cargo},
             {"impuestos", c.impuestos},
             {"estado", c.estado},
             {"area", c.idArea},
             {"facturada", c.facturada}});
}

void CajaBase::pago(int folio, int partida, int idFp, double importe, const QString &referencia)
{
    // Payment in national currency: the exchange rate is 1, and the same :importe value fills both
    // importe and importe_mn.
    ejecuta(QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                           "importe_mn, observaciones) values (1, :folio, :partida, :fp, :importe, 1, :importe, :ref)"),
            {{"folio", folio}, {"partida", partida}, {"fp", idFp}, {"importe", importe}, {"ref", referencia}});
}

void CajaBase::linea(int folio, int comanda, int partida, int idProducto, double cantidad, double importe,
                     const QString &estado)
{
    // The unit price is derived from the total. For example, cantidad 2 and importe 50.0 store
    // precio 25.0.
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual) values (:folio, 1, :comanda, :partida, :prod, :cant, "
                           ":precio, :importe, :estado)"),
            {{"folio", folio},
             {"comanda", comanda},
             {"partida", partida},
             {"prod", idProducto},
             {"cant", cantidad},
             {"precio", importe / cantidad},
             {"importe", importe},
             {"estado", estado}});
}

void CajaBase::opcion(int folio, int comanda, int partida, int consecutivo, int idOpcion, const QString &descripcion,
                      int cantidad)
{
    // con_sin is always written as 1.
    ejecuta(QStringLiteral("insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, "
                           "id_opcion, descripcion, con_sin) values (:folio, 1, :comanda, :partida, :consec, :cant, "
                           ":op, :descr, 1)"),
            {{"folio", folio},
             {"comanda", comanda},
             {"partida", partida},
             {"consec", consecutivo},
             {"cant", cantidad},
             {"op", idOpcion},
             {"descr", descripcion}});
}

void CajaBase::movimiento(int folio, int idMov, double importe, const QString &referencia, int turno)
{
    // The movement is dated kDiaCaja at 14:30, recorded by cashier 2 and authorized by user 1.
    ejecuta(QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, "
                           "cajero, id_autoriza, autoriza, referencia) values (1, :folio, :fecha, :turno, '14:30:00', "
                           ":mov, :importe, 2, 'CAJERO', 1, 'ADMIN', :ref)"),
            {{"folio", folio}, {"fecha", kDiaCaja}, {"turno", turno}, {"mov", idMov}, {"importe", importe},
             {"ref", referencia}});
}

std::vector<CajaBase::Trabajo> CajaBase::trabajos() const
{
    std::vector<Trabajo> out;
    const QDir d(spool);
    // Only regular files are listed, sorted by file name, so "in order" means name order.
    for (const QString &n : d.entryList(QDir::Files, QDir::Name)) {
        QFile f(d.filePath(n));
        f.open(QIODevice::ReadOnly);
        out.push_back({n, f.readAll()});
    }
    return out;
}

} // namespace vendaro
