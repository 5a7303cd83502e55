/*
 * Reads and writes the data for printing a check, using fixed Firebird statements that sentencias
 * also hands to the schema test. Each method opens a unit of work on one Tdm transaction and
 * confirms it only after its statement has run, so a throwing statement skips the confirm. The
 * ticket reads use trConsultas, or the caller's transaction when one is passed. encabezado reads
 * in trFlash with the Tdm's own branch. marcaImpresa writes in trCaptura after
 * dm_.recobraCuenta(folio), and reports through its result whether its conditional update changed
 * exactly one row.
 */
#include "pos/checks/data/ServicioTicket.h"

#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// The check of the ticket: open, saved for later payment or paid, of the
// operating date. A check blocked by a terminal is not printed.
const char *const kCuentaTicket =
    "select folio, mesa, id_mesero, mesero, comensales, total, porcent_descto, porcent_cargo, propina, "
    " imprimir_propina, impuestos, desglosar_imptos, veces_impresa, observaciones "
    "from t_cuentas_enc where id_sucursal = :sucursal and fecha = :fecha and folio = :folio "
    " and estado_actual in ('A', 'R', 'C')";

// The ticket lines: one per product and price, cancelled lines and lines
// moved out (state 'M' without a positive quantity) left out.
const char *const kLineasTicket =
    "select cd.id_producto, p.descripcion, cd.precio, sum(cd.cantidad) as cantidad, sum(cd.importe) as importe "
    "from t_cuentas_det cd join t_productos p on p.id_producto = cd.id_producto "
    "where cd.id_sucursal = :id_sucursal and cd.folio = :folio and cd.estado_actual <> 'X' "
    " and not (cd.estado_actual = 'M' and cd.cantidad <= 0) "
    "group by cd.id_producto, p.descripcion, cd.precio "
    "order by cd.id_producto, cd.precio";

// The company data of the ticket's header; the notes are text blobs.
const char *const kDatosEmpresa =
    "select nombre, calle_num, colonia, cp, ciudad, estado, tel_1, tel_2, fax, rfc, adicional_1, adicional_2, "
    " adicional_3, cast(substring(nota_1 from 1 for 1000) as varchar(1000)) as nota_1, "
    " cast(substring(nota_2 from 1 for 1000) as varchar(1000)) as nota_2, "
    " cast(substring(nota_3 from 1 for 1000) as varchar(1000)) as nota_3 "
    "from t_datos_generales where id = :id";

// The company data the branch prints.
const char *const kIdDatos =
    "select coalesce(id_datos_generales, 0) from t_sucursales_datos where id_sucursal = :sucursal";

// The check header of the branch, any operating date.
const char *const kEncabezado =
    "select folio, mesa, estado_actual, id_cliente, total, porcent_descto, porcent_cargo, propina, "
    " desglosar_imptos, imprimir_propina, veces_impresa "
    "from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio";

// A confirmed print of a check that is not paid: releases the lock, only
// while this terminal holds it.
const char *const kMarcaAbierta =
    "update t_cuentas_enc set impresa = 1, hora_impresion = :hora, veces_impresa = coalesce(veces_impresa, 0) + 1, "
    " desglosar_imptos = :desglosar, imprimir_propina = :imprimir, porcent_descto = :descto, "
    " porcent_cargo = :cargo, propina = :propina, estado_actual = 'A', bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :visto "
    "and bloqueo_conexion = current_connection";

// A re-print of a paid check: its tip and percentages match its payments.
const char *const kMarcaPagada =
    "update t_cuentas_enc set impresa = 1, hora_impresion = :hora, veces_impresa = coalesce(veces_impresa, 0) + 1, "
    " desglosar_imptos = :desglosar, imprimir_propina = :imprimir "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = 'C'";

} // namespace

QStringList ServicioTicket::sentencias()
{
    // The list follows the order of the constants; a statement left out of it is never prepared by
    // the schema test.
    return {QString::fromLatin1(kCuentaTicket), QString::fromLatin1(kLineasTicket), QString::fromLatin1(kDatosEmpresa),
            QString::fromLatin1(kIdDatos),      QString::fromLatin1(kEncabezado),   QString::fromLatin1(kMarcaAbierta),
            QString::fromLatin1(kMarcaPagada)};
}

std::optional<CuentaTicket> ServicioTicket::cuentaTicket(int sucursal, const QDate &fecha, int folio,
                                                         fb::Transaction *tr)
{
    // A null tr reads in trConsultas; a given one keeps the read, and the unit below, on the
    // caller's transaction.
    fb::Transaction &lectura = tr ? *tr : dm_.trConsultas;
    fb::UnidadTrabajo unidad(lectura);
    fb::Query q(lectura, QString::fromLatin1(kCuentaTicket));
    q.bind({{"sucursal", sucursal}, {"fecha", fecha}, {"folio", folio}});
    q.execute();
    std::optional<CuentaTicket> c;
    // Only the first row is used. No row leaves the optional empty, and that includes a blocked
    // ('B') or cancelled check, because the statement admits only 'A', 'R' and 'C'.
    if (q.next()) {
        c.emplace();
        c->folio = q.integer(QStringLiteral("folio"));
        c->mesa = q.text(QStringLiteral("mesa"));
        c->idMesero = q.integer(QStringLiteral("id_mesero"));
        c->mesero = q.text(QStringLiteral("mesero"));
        c->comensales = q.integer(QStringLiteral("comensales"));
        c->total = Moneda::desdeVariant(q.value(QStringLiteral("total")));
        c->porcentDescto = q.number(QStringLiteral("porcent_descto"));
        c->porcentCargo = q.number(QStringLiteral("porcent_cargo"));
        c->propina = Moneda::desdeVariant(q.value(QStringLiteral("propina")));
        // The flags are stored as integers, and only 1 counts as true, so any other value reads as
        // false.
        c->imprimirPropina = q.integer(QStringLiteral("imprimir_propina")) == 1;
        c->impuestos = q.number(QStringLiteral("impuestos"));
        c->desglosarImptos = q.integer(QStringLiteral("desglosar_imptos")) == 1;
        c->vecesImpresa = q.integer(QStringLiteral("veces_impresa"));
        c->observaciones = q.text(QStringLiteral("observaciones"));
    }
    q.close();
    unidad.confirma();
    return c;
}

std::vector<LineaTicket> ServicioTicket::lineasTicket(int sucursal, int folio, fb::Transaction *tr)
{
    std::vector<LineaTicket> lineas;
    fb::Transaction &lectura = tr ? *tr : dm_.trConsultas;
    fb::UnidadTrabajo unidad(lectura);
    fb::Query q(lectura, QString::fromLatin1(kLineasTicket));
    q.bind({{"id_sucursal", sucursal}, {"folio", folio}});
    q.execute();
    // Each row is already one product at one price, with its quantities and importes summed in SQL
    // and ordered by id_producto and then price. For example, two rows of product 7 at 25.00 with
    // 1 and 2 units come back as one line of 3 units.
    while (q.next()) {
        LineaTicket l;
        l.idProducto = q.integer(QStringLiteral("id_producto"));
        l.descripcion = q.text(QStringLiteral("descripcion"));
        l.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
        l.cantidad = Cantidad::desdeVariant(q.value(QStringLiteral("cantidad")));
        l.importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
        lineas.push_back(std::move(l));
    }
    q.close();
    unidad.confirma();
    return lineas;
}

std::optional<DatosEmpresa> ServicioTicket::datosEmpresa(int id)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, QString::fromLatin1(kDatosEmpresa), {{"id", id}});
    unidad.confirma();
    // An empty result means no row has that id, and is returned as no company data.
    if (f.isEmpty())
        return std::nullopt;
    // Every column is taken as text by position, so the sixteen columns of kDatosEmpresa must stay
    // in the order of DatosEmpresa's members. The notes arrive cut to their first 1000 characters.
    auto t = [&f](int i) { return f.value(i).toString(); };
    return DatosEmpresa{t(0),  t(1),  t(2),  t(3),  t(4),  t(5),  t(6),  t(7),
                        t(8),  t(9),  t(10), t(11), t(12), t(13), t(14), t(15)};
}

int ServicioTicket::idDatosGenerales(int sucursal)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, QString::fromLatin1(kIdDatos), {{"sucursal", sucursal}});
    unidad.confirma();
    // With no row the vector is empty, and value(0) gives a default QVariant that converts to 0. A
    // null id is already turned into 0 by coalesce.
    return f.value(0).toInt();
}

std::optional<CabeceraImpresion> ServicioTicket::encabezado(int folio)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    // The branch comes from the Tdm rather than a parameter, and there is no date filter, so a
    // check of an earlier operating date is found too.
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, QString::fromLatin1(kEncabezado), {{"sucursal", dm_.idSucursal}, {"folio", folio}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    CabeceraImpresion e;
    e.folio = f.value(0).toInt();
    e.mesa = f.value(1).toString();
    const QString estado = f.value(2).toString();
    // An empty state gives a null QChar instead of calling at(0) on an empty string.
    e.estado = estado.isEmpty() ? QChar() : estado.at(0);
    e.idCliente = f.value(3).toInt();
    e.total = Moneda::desdeVariant(f.value(4));
    e.porcentDescto = f.value(5).toDouble();
    e.porcentCargo = f.value(6).toDouble();
    e.propina = Moneda::desdeVariant(f.value(7));
    e.desglosarImptos = f.value(8).toInt() == 1;
    e.imprimirPropina = f.value(9).toInt() == 1;
    e.vecesImpresa = f.value(10).toInt();
    return e;
}

bool ServicioTicket::marcaImpresa(const MarcaImpresion &m)
{
    dm_.recobraCuenta(m.folio);
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    qint64 filas = 0;
    // The state the caller saw chooses the update. With 'C' the header only has to be 'C' still,
    // and its percentages, tip and state stay as they are. With any other value the header must
    // still hold that state and this connection's lock; the update then sets 'A' and clears
    // bloqueo_conexion. For example, with visto 'B' after another connection has taken the check,
    // no row matches, filas is 0 and the result is false.
    if (m.visto == u'C') {
        filas = fb::exec(dm_.trCaptura, QString::fromLatin1(kMarcaPagada),
                         {{"hora", m.hora},
                          {"desglosar", m.desglosarImptos ? 1 : 0},
                          {"imprimir", m.imprimirPropina ? 1 : 0},
                          {"sucursal", dm_.idSucursal},
                          {"folio", m.folio}});
    } else {
        filas = fb::exec(dm_.trCaptura, QString::fromLatin1(kMarcaAbierta),
                         {{"hora", m.hora},
                          {"desglosar", m.desglosarImptos ? 1 : 0},
                          {"imprimir", m.imprimirPropina ? 1 : 0},
                          {"descto", m.porcentDescto},
                          {"cargo", m.porcentCargo},
                          {"propina", m.propina.aVariant()},
                          {"sucursal", dm_.idSucursal},
                          {"folio", m.folio},
                          {"visto", QString(m.visto)}});
    }
    // The unit is confirmed even when no row changed, since a zero count comes back as false
    // rather than as an error.
    unidad.confirma();
    return filas == 1;
}

} // namespace vendaro
