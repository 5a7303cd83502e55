// Invoicing's reads and writes on trCaptura.
#include "pos/cashier/invoicing/ServicioFacturacion.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// The check's amounts as stored; the percentages are applied by the caller.
const QString kCuenta = QStringLiteral(
    "select folio, estado_actual, impuestos, total, porcent_cargo, porcent_descto, propina, facturada, "
    " folio_factura from t_cuentas_enc where id_sucursal = :id_sucursal and folio = :folio");

// Runs invoicing's SQL through the data module: the check to invoice, customer lookup, search,
// insert and update, the branch's payment methods, the known cities and states, the company's
// printing data, and the check's invoiced mark. Each statement is a constant with named
// parameters, and rows come back as QVariant vectors from fb::selectOne or from an fb::Query loop.
// texto turns nulls into empty strings on the way in, and nulo turns empty strings into nulls on
// the way out. kColumnasCliente lists the columns in the order cliente() reads them by index, so
// the two must change together. Each write runs in trCaptura inside an fb::UnidadTrabajo whose
// confirma() is reached only after the statement returns. tomaFactura claims a check; afterward
// either sueltaFactura gives it back or marcaFacturada records its invoice number.
const QString kColumnasCliente = QStringLiteral(
    "select id_cliente, rfc, nombre, a_paterno, a_materno, calle_num, colonia, ciudad, estado, cp, curp, telefono, "
    " correo_e, sexo, fax, observaciones, codigo_tarjeta, fecha_nacimiento from t_clientes ");

// The customer whose RFC, phone or fax is the text (the first by key). The
// text is typed once, wider than the three columns, so that a long text
// finds nothing instead of being refused.
const QString kClientePorTexto =
    QStringLiteral("select c.id_cliente, c.rfc, c.nombre, c.a_paterno, c.a_materno, c.calle_num, c.colonia, c.ciudad, "
                   " c.estado, c.cp, c.curp, c.telefono, c.correo_e, c.sexo, c.fax, c.observaciones, "
                   " c.codigo_tarjeta, c.fecha_nacimiento "
                   "from t_clientes c, (select cast(:texto as varchar(4000)) as texto from rdb$database) b "
                   "where c.rfc = b.texto or c.telefono = b.texto or c.fax = b.texto order by c.id_cliente");
// kColumnasCliente ends in a space, so appending the where clause keeps the SQL valid.
const QString kClientePorId = kColumnasCliente + QStringLiteral("where id_cliente = :id_cliente");

// Customers with the pattern in a name, the RFC or the phone; '\' escapes
// the pattern's own '%', '_' and '\'.
const QString kBuscaClientes = QStringLiteral(
    "select id_cliente, rfc, coalesce(nombre, '') || ' ' || coalesce(a_paterno, '') || ' ' || "
    " coalesce(a_materno, '') as nombre "
    "from t_clientes, (select cast(:patron as varchar(4000)) as patron from rdb$database) b "
    "where nombre like b.patron escape '\\' or a_paterno like b.patron escape '\\' "
    " or a_materno like b.patron escape '\\' or rfc like b.patron escape '\\' "
    " or telefono like b.patron escape '\\' "
    "order by 3");

// The key is bound like any other value; guardaCliente draws it from dm_.claveCliente for a new
// customer.
const QString kInsertaCliente = QStringLiteral(
    "insert into t_clientes (id_cliente, rfc, nombre, a_paterno, a_materno, calle_num, colonia, ciudad, estado, cp, "
    " curp, telefono, correo_e, sexo, fax, observaciones, codigo_tarjeta, fecha_nacimiento) "
    "values (:id_cliente, :rfc, :nombre, :a_paterno, :a_materno, :calle_num, :colonia, :ciudad, :estado, :cp, "
    " :curp, :telefono, :correo_e, :sexo, :fax, :observaciones, :codigo_tarjeta, :fecha_nacimiento)");

const QString kActualizaCliente = QStringLiteral(
    "update t_clientes set rfc = :rfc, nombre = :nombre, a_paterno = :a_paterno, a_materno = :a_materno, "
    " calle_num = :calle_num, colonia = :colonia, ciudad = :ciudad, estado = :estado, cp = :cp, curp = :curp, "
    " telefono = :telefono, correo_e = :correo_e, sexo = :sexo, fax = :fax, observaciones = :observaciones, "
    " codigo_tarjeta = :codigo_tarjeta, fecha_nacimiento = :fecha_nacimiento "
    "where id_cliente = :id_cliente");

// Ordered by id_fp, so while the tables are unchanged each position in the returned list names the
// same method.
const QString kFormasPago = QStringLiteral(
    "select f.descripcion from t_sucursal_fp s join t_formas_pago f on f.id_fp = s.id_fp "
    "where s.id_sucursal = :id_sucursal order by f.id_fp");

// The city and state lists come from what existing customers already hold: distinct values, nulls
// left out, sorted.
const QString kCiudades = QStringLiteral(
    "select distinct ciudad from t_clientes where ciudad is not null order by 1");
const QString kEstados = QStringLiteral("select distinct estado from t_clientes where estado is not null order by 1");

// The branch's company row and its folio series.
const QString kEmpresa = QStringLiteral(
    "select d.nombre, d.calle_num, d.colonia, d.ciudad, d.estado, d.cp, d.tel_1, d.tel_2, d.rfc, d.logo, "
    " f.folio_ini, f.folio_fin, f.num_aprobacion, f.fecha_aprobacion, f.cbb, f.logo_fact "
    "from t_sucursales s "
    "join t_datos_generales d on d.id = s.id_datos_generales "
    "left join t_facturas_folios f on f.id_folios = d.id_folios "
    "where s.id_sucursal = :id_sucursal");

// The check marked invoiced only while it is as it was loaded.
const QString kTomaFactura = QStringLiteral(
    "update t_cuentas_enc set facturada = 1 "
    "where id_sucursal = :id_sucursal and folio = :folio and coalesce(facturada, 0) = :marca "
    " and coalesce(folio_factura, 0) = :folio_factura");
// This terminal's mark taken back.
const QString kSueltaFactura = QStringLiteral(
    "update t_cuentas_enc set facturada = :marca "
    "where id_sucursal = :id_sucursal and folio = :folio and facturada = 1 "
    " and coalesce(folio_factura, 0) = :folio_factura");
// The check's mark as it is now.
const QString kMarcaActual = QStringLiteral(
    "select coalesce(facturada, 0), coalesce(folio_factura, 0) from t_cuentas_enc "
    "where id_sucursal = :id_sucursal and folio = :folio");

// No condition on the current flag or number: whatever the row holds is overwritten, and the claim
// itself is made earlier by tomaFactura.
const QString kMarcaFacturada = QStringLiteral(
    "update t_cuentas_enc set facturada = 1, folio_factura = :folio_factura "
    "where id_sucursal = :id_sucursal and folio = :folio");

// A null column and an empty one both reach callers as an empty QString.
QString texto(const QVariant &v)
{
    return v.isNull() ? QString() : v.toString();
}

// Indexes 0 to 17 follow the column order of kColumnasCliente and kClientePorTexto, so r must have
// at least 18 entries. A null birth date yields an invalid QDate.
ClienteFactura cliente(const QVector<QVariant> &r)
{
    ClienteFactura c;
    c.idCliente = r[0].toInt();
    c.rfc = texto(r[1]);
    c.nombre = texto(r[2]);
    c.aPaterno = texto(r[3]);
    c.aMaterno = texto(r[4]);
    c.calleNum = texto(r[5]);
    c.colonia = texto(r[6]);
    c.ciudad = texto(r[7]);
    c.estado = texto(r[8]);
    c.cp = texto(r[9]);
    c.curp = texto(r[10]);
    c.telefono = texto(r[11]);
    c.correo = texto(r[12]);
    c.sexo = texto(r[13]);
    c.fax = texto(r[14]);
    c.observaciones = texto(r[15]);
    c.codigoTarjeta = texto(r[16]);
    c.fechaNacimiento = r[17].toDate();
    return c;
}

// The reverse of texto: an empty field is written as SQL null, not as an empty string.
QVariant nulo(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// Returns column 0 of every row. Unlike texto, a null would be converted by toString directly;
// both queries that use this function exclude nulls.
QStringList lista(fb::Transaction &tr, const QString &sql)
{
    fb::Query q(tr, sql);
    q.execute();
    QStringList out;
    while (q.next())
        out << q.value(0).toString();
    q.close();
    return out;
}

} // namespace

// Only the three name fields are copied into a DatosCliente, so the full name is formatted the way
// DatosCliente formats it; the same holds for the two methods below.
QString ClienteFactura::nombreCompleto() const
{
    DatosCliente d;
    d.nombre = nombre, d.a_paterno = aPaterno, d.a_materno = aMaterno;
    return d.nombreCompleto();
}

QString ClienteFactura::domicilio() const
{
    DatosCliente d;
    d.calle_num = calleNum, d.colonia = colonia;
    return d.domicilio();
}

QString ClienteFactura::ciudadEdo() const
{
    DatosCliente d;
    d.ciudad = ciudad, d.estado = estado;
    return d.ciudadEdo();
}

// The stored total gets the charge added, and the discount is taken on the stored total before
// that charge. For example, a total of 100 with charge 10 and discount 5 gives total 110 and
// descuento 5.
std::optional<CuentaFactura> ServicioFacturacion::cuenta(int sucursal, int folio)
{
    const auto r = fb::selectOne(dm_.trCaptura, kCuenta, {{"id_sucursal", sucursal}, {"folio", folio}});
    if (r.isEmpty())
        return std::nullopt;
    CuentaFactura c;
    c.folio = r[0].toInt();
    c.estado = texto(r[1]);
    c.impuestos = Cantidad::desdeVariant(r[2]);
    const Moneda total = Moneda::desdeVariant(r[3]);
    c.total = total + total.porcentaje(Cantidad::desdeVariant(r[4]));
    c.descuento = total.porcentaje(Cantidad::desdeVariant(r[5]));
    c.propina = Moneda::desdeVariant(r[6]);
    // marca keeps the stored flag as read (0 for null), so tomaFactura can compare it with the
    // coalesced column. facturada is true only when the flag is exactly 1.
    c.marca = r[7].toInt();
    c.facturada = c.marca == 1;
    c.folioFactura = r[8].toInt();
    return c;
}

std::optional<ClienteFactura> ServicioFacturacion::clientePorTexto(const QString &t)
{
    // Texts longer than the query's 4000-character cast are answered here, before the cast is
    // reached.
    if (t.size() > 4000) // longer than any RFC, phone or fax
        return std::nullopt;
    // selectOne takes the first row, and the rows are ordered by id_cliente, so when several
    // customers share a phone or fax the lowest key wins.
    const auto r = fb::selectOne(dm_.trCaptura, kClientePorTexto, {{"texto", t}});
    if (r.isEmpty())
        return std::nullopt;
    return cliente(r);
}

std::optional<ClienteFactura> ServicioFacturacion::clientePorId(int idCliente)
{
    const auto r = fb::selectOne(dm_.trCaptura, kClientePorId, {{"id_cliente", idCliente}});
    if (r.isEmpty())
        return std::nullopt;
    return cliente(r);
}

std::vector<ClienteEncontrado> ServicioFacturacion::buscaClientes(const QString &t)
{
    const QString patron = fb::likeContaining(t);
    // The limit applies to the escaped and wrapped pattern, which is longer than the typed text,
    // so a text just under 4000 characters can already be over.
    if (patron.size() > 4000) // longer than any column: nothing to find
        return {};
    fb::Query q(dm_.trCaptura, kBuscaClientes);
    q.setParam(QStringLiteral("patron"), patron);
    q.execute();
    std::vector<ClienteEncontrado> out;
    while (q.next())
        out.push_back({q.value(0).toInt(), texto(q.value(1)), texto(q.value(2))});
    q.close();
    return out;
}

int ServicioFacturacion::guardaCliente(const ClienteFactura &c)
{
    // Both 0 and -1 count as new. Any other value, negative ones included, is treated as an
    // existing key and goes to the update.
    const bool nuevo = c.idCliente == 0 || c.idCliente == -1;
    const int id = nuevo ? dm_.claveCliente(0) : c.idCliente;
    dm_.trCaptura.startIfIdle(); // pending until "Finalizar"
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::exec(dm_.trCaptura, nuevo ? kInsertaCliente : kActualizaCliente,
             {{"id_cliente", id},
              {"rfc", nulo(c.rfc)},
              {"nombre", nulo(c.nombre)},
              {"a_paterno", nulo(c.aPaterno)},
              {"a_materno", nulo(c.aMaterno)},
              {"calle_num", nulo(c.calleNum)},
              {"colonia", nulo(c.colonia)},
              {"ciudad", nulo(c.ciudad)},
              {"estado", nulo(c.estado)},
              {"cp", nulo(c.cp)},
              {"curp", nulo(c.curp)},
              {"telefono", nulo(c.telefono)},
              {"correo_e", nulo(c.correo)},
              {"sexo", nulo(c.sexo)},
              {"fax", nulo(c.fax)},
              {"observaciones", nulo(c.observaciones)},
              {"codigo_tarjeta", nulo(c.codigoTarjeta)},
              {"fecha_nacimiento", c.fechaNacimiento.isValid() ? QVariant(c.fechaNacimiento) : QVariant()}});
    // Reached only if exec returns; if the statement throws, the unit is left unconfirmed.
    unidad.confirma();
    return id;
}

// This is the one read done on trConsultas. texto keeps a null description as an empty entry, so
// positions still line up with the rows.
QStringList ServicioFacturacion::formasPago(int sucursal)
{
    fb::Query q(dm_.trConsultas, kFormasPago);
    q.setParam(QStringLiteral("id_sucursal"), sucursal);
    q.execute();
    QStringList out;
    while (q.next())
        out << texto(q.value(0));
    q.close();
    return out;
}

QStringList ServicioFacturacion::ciudades()
{
    return lista(dm_.trCaptura, kCiudades);
}

QStringList ServicioFacturacion::estados()
{
    return lista(dm_.trCaptura, kEstados);
}

// The folio series is a left join, so a branch without one still returns a row: folios 0, empty
// approval number, invalid date, empty cbb, and the company logo. An empty result means the branch
// or its company row is missing.
std::optional<EmpresaFactura> ServicioFacturacion::empresa(int sucursal)
{
    const auto r = fb::selectOne(dm_.trCaptura, kEmpresa, {{"id_sucursal", sucursal}});
    if (r.isEmpty())
        return std::nullopt;
    EmpresaFactura e;
    e.nombre = texto(r[0]);
    e.calleNum = texto(r[1]);
    e.colonia = texto(r[2]);
    e.ciudad = texto(r[3]);
    e.estado = texto(r[4]);
    e.cp = texto(r[5]);
    e.tel1 = texto(r[6]);
    e.tel2 = texto(r[7]);
    e.rfc = texto(r[8]);
    e.folioIni = r[10].toInt();
    e.folioFin = r[11].toInt();
    e.numAprobacion = texto(r[12]);
    e.fechaAprobacion = r[13].toDateTime();
    e.cbb = r[14].toByteArray();
    // The series' own logo wins over the company's.
    e.logo = r[15].toByteArray().isEmpty() ? r[9].toByteArray() : r[15].toByteArray();
    return e;
}

// kTomaFactura changes the row only while its coalesced flag and invoice number still equal
// leida's, so a count of exactly 1 means this terminal took the check. For example, if the check
// was loaded with 0 and 0 and another terminal committed its mark in the meantime, the count is 0,
// and motivo re-reads the row and reports Facturada.
ServicioFacturacion::Toma ServicioFacturacion::tomaFactura(int sucursal, const CuentaFactura &leida)
{
    dm_.trCaptura.startIfIdle(); // committed with the customer changes by "Finalizar"
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // Not marked: the check as it is now tells why.
    auto motivo = [&](Toma siIgual) {
        const auto r = fb::selectOne(dm_.trCaptura, kMarcaActual, {{"id_sucursal", sucursal}, {"folio", leida.folio}});
        if (r.isEmpty())
            return Toma::Ausente;
        if (r[0].toInt() != leida.marca || r[1].toInt() != leida.folioFactura)
            return Toma::Facturada;
        return siIgual;
    };
    try {
        if (fb::exec(dm_.trCaptura, kTomaFactura,
                     {{"id_sucursal", sucursal},
                      {"folio", leida.folio},
                      {"marca", leida.marca},
                      {"folio_factura", leida.folioFactura}}) != 1)
            return motivo(Toma::Facturada);
    } catch (const fb::Error &e) {
        // Every error other than a lock conflict propagates with the unit unconfirmed.
        if (!e.isLockConflict())
            throw;
        // The conflict of another terminal's commit while this one waited
        // (its mark is then there), or the end of the lock wait.
        return motivo(Toma::Ocupada);
    }
    unidad.confirma();
    return Toma::Tomada;
}

// The loaded flag is restored only while the row still holds flag 1 and the loaded number. Once
// marcaFacturada has written a new number, this matches no row, and the ignored count is 0. Unlike
// the other writes, this one does not call startIfIdle first.
void ServicioFacturacion::sueltaFactura(int sucursal, const CuentaFactura &leida)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::exec(dm_.trCaptura, kSueltaFactura,
             {{"marca", leida.marca},
              {"id_sucursal", sucursal},
              {"folio", leida.folio},
              {"folio_factura", leida.folioFactura}});
    unidad.confirma();
}

bool ServicioFacturacion::marcaFacturada(int sucursal, int folio, int folioFactura)
{
    dm_.trCaptura.startIfIdle(); // committed with the customer changes by "Finalizar"
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    const qint64 n = fb::exec(dm_.trCaptura, kMarcaFacturada,
                              {{"folio_factura", folioFactura}, {"id_sucursal", sucursal}, {"folio", folio}});
    // A count other than 1, such as 0 when the check's row no longer exists, returns false without
    // confirming the unit.
    if (n != 1)
        return false;
    unidad.confirma();
    return true;
}

} // namespace vendaro
