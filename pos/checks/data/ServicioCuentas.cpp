/*
 * Serves a waiter terminal's view of the open checks and the opening of a table. The lists reuse
 * the data module's prepared queries (qrCuentasEnc, qrCuentasDet, qrCuentasOp) inside a unit on
 * trConsultas. The operating state, the claim and the open-check lookup run on trFlash and are
 * confirmed within the call. reservaMesa combines dm_.registraMesa with cuentaAbierta and
 * liberaMesa. The customer lookups share cliente, and usuarios asks ServicioAcceso.
 */
#include "pos/checks/data/ServicioCuentas.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/ServicioAcceso.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// The branch's operating state.
const char *const kEstadoDia =
    "select fecha_operacion, turno_operacion, corte_caja, corte_turno, id_cajero, id_carta_uso "
    "from t_sucursales where id_sucursal = :sucursal";

// Claims one check of the branch for this terminal, only while it is still
// in the state the terminal saw: of two terminals claiming at once, one
// changes the row and the other changes nothing (or meets the first's lock).
// The claim names this connection as the holder; a supervisor's takeover of
// a blocked check names the new one, so the former holder's later writes
// match nothing.
const char *const kReclamaCuenta =
    "update t_cuentas_enc set estado_actual = :bloqueada, bloqueo_conexion = current_connection "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :visto";

// An open check ('A' or 'B') of the branch with exactly this name.
const char *const kCuentaAbierta =
    "select first 1 folio from t_cuentas_enc where id_sucursal = :sucursal and mesa = :mesa "
    "and estado_actual in ('A', 'B') order by folio";

// One customer by number, or by card code, telephone or fax.
const char *const kCliente =
    "select id_cliente, trim(coalesce(nombre, '') || ' ' || coalesce(a_paterno, '') || ' ' || "
    " coalesce(a_materno, '')) as nombre_completo "
    "from t_clientes where id_cliente = :cliente or (cast(:codigo as varchar(100)) <> '' and "
    " (codigo_tarjeta = cast(:codigo as varchar(100)) or telefono = cast(:codigo as varchar(100)) "
    "  or fax = cast(:codigo as varchar(100)))) order by id_cliente";

// Work areas (catalogue 9) by id.
const char *const kAreas = "select id, descripcion from t_catalogos where id_catalogo = 9 order by id";

// The branch's operating date and turn.
const char *const kDiaOperacion =
    "select fecha_operacion, turno_operacion from t_sucursales where id_sucursal = :sucursal";

// clientePorCodigo treats this text like an empty code and answers it without a query.
const QString kNulo = QStringLiteral("NULO");

} // namespace

// The list follows the declaration order of the statements.
QStringList ServicioCuentas::sentencias()
{
    return {QString::fromLatin1(kEstadoDia), QString::fromLatin1(kReclamaCuenta),
            QString::fromLatin1(kCuentaAbierta), QString::fromLatin1(kCliente),
            QString::fromLatin1(kAreas), QString::fromLatin1(kDiaOperacion)};
}

// Only the "ahora" parameter is set here; any other parameter of the data module's query keeps
// whatever value it already had. Column positions are looked up once, before the loop, and each
// row is then read by position.
std::vector<FilaCuenta> ServicioCuentas::cuentas(const QTime &ahora)
{
    std::vector<FilaCuenta> filas;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    // The query is shared through the data module, so it is closed before the unit is confirmed,
    // leaving it ready for the next call.
    fb::Query &q = dm_.qrCuentasEnc;
    q.setParam(QStringLiteral("ahora"), ahora);
    q.execute();
    const int cFolio = q.columnIndex(QStringLiteral("folio")), cMesa = q.columnIndex(QStringLiteral("mesa")),
              cHoraIni = q.columnIndex(QStringLiteral("hora_inicio")),
              cIdCli = q.columnIndex(QStringLiteral("id_cliente")), cCli = q.columnIndex(QStringLiteral("cliente")),
              cIdMes = q.columnIndex(QStringLiteral("id_mesero")), cMes = q.columnIndex(QStringLiteral("mesero")),
              cCom = q.columnIndex(QStringLiteral("comensales")), cTot = q.columnIndex(QStringLiteral("total")),
              cDes = q.columnIndex(QStringLiteral("porcent_descto")),
              cCar = q.columnIndex(QStringLiteral("porcent_cargo")), cPro = q.columnIndex(QStringLiteral("propina")),
              cTT = q.columnIndex(QStringLiteral("ttotal")), cImp = q.columnIndex(QStringLiteral("impresa")),
              cHImp = q.columnIndex(QStringLiteral("hora_impresion")),
              cArea = q.columnIndex(QStringLiteral("id_area")), cNArea = q.columnIndex(QStringLiteral("area")),
              cObs = q.columnIndex(QStringLiteral("observaciones")),
              cEdo = q.columnIndex(QStringLiteral("estado_actual"));
    while (q.next()) {
        FilaCuenta f;
        f.folio = q.value(cFolio).toInt();
        f.mesa = q.value(cMesa).toString();
        f.horaInicio = q.value(cHoraIni).toTime();
        f.idCliente = q.value(cIdCli).toInt();
        f.cliente = q.value(cCli).toString();
        f.idMesero = q.value(cIdMes).toInt();
        f.mesero = q.value(cMes).toString();
        f.comensales = q.value(cCom).toInt();
        f.total = Moneda::desdeVariant(q.value(cTot));
        f.porcentDescto = q.value(cDes).toDouble();
        f.porcentCargo = q.value(cCar).toDouble();
        f.propina = Moneda::desdeVariant(q.value(cPro));
        f.ttotal = Moneda::desdeVariant(q.value(cTT));
        f.impresa = q.value(cImp).toInt();
        f.horaImpresion = q.value(cHImp).toTime();
        f.idArea = q.value(cArea).toInt();
        f.area = q.value(cNArea).toString();
        f.observaciones = q.value(cObs).toString();
        f.estado = q.value(cEdo).toString();
        filas.push_back(std::move(f));
    }
    q.close();
    unidad.confirma();
    return filas;
}

std::vector<LineaVista> ServicioCuentas::lineas(int folio)
{
    std::vector<LineaVista> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    fb::Query &q = dm_.qrCuentasDet;
    // Lines are taken for this folio of this terminal's branch only.
    q.bind({{"folio", folio}, {"id_sucursal", dm_.idSucursal}});
    q.execute();
    while (q.next()) {
        LineaVista l;
        l.comanda = q.integer(QStringLiteral("comanda"));
        l.partida = q.integer(QStringLiteral("partida"));
        l.idProducto = q.integer(QStringLiteral("id_producto"));
        l.descripcion = q.text(QStringLiteral("descripcion"));
        l.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
        l.cantidad = plat::Cantidad::desdeVariant(q.value(QStringLiteral("cantidad")));
        l.importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
        l.idMesero = q.integer(QStringLiteral("id_mesero"));
        l.mesero = q.text(QStringLiteral("mesero"));
        l.horaCaptura = q.value(QStringLiteral("hora_captura")).toTime();
        l.comensal = q.integer(QStringLiteral("comensal"));
        l.nota = q.text(QStringLiteral("nota"));
        lista.push_back(std::move(l));
    }
    q.close();
    unidad.confirma();
    return lista;
}

QStringList ServicioCuentas::opciones(int folio, int comanda, int partida)
{
    QStringList lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    fb::Query &q = dm_.qrCuentasOp;
    q.bind({{"id_sucursal", dm_.idSucursal}, {"folio", folio}, {"comanda", comanda}, {"partida", partida}});
    q.execute();
    while (q.next())
        lista << q.text(QStringLiteral("descripcion"));
    q.close();
    unidad.confirma();
    return lista;
}

// The unit is confirmed before the row is inspected. Positions 0 to 5 follow the select list of
// kEstadoDia.
std::optional<EstadoDia> ServicioCuentas::estadoDia()
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, QString::fromLatin1(kEstadoDia), {{"sucursal", dm_.idSucursal}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return EstadoDia{f.value(0).toDate(), f.value(1).toInt(), f.value(2).toInt(),
                     f.value(3).toInt(), f.value(4).toInt(), f.value(5).toInt()};
}

// Suppose two terminals both saw 'A'. The first update writes the blocked state, so the second
// one's condition estado_actual = 'A' no longer matches (0 rows) or waits on the first one's lock
// and fails. Either way the second terminal gets false.
bool ServicioCuentas::reclamaCuenta(int folio, QChar visto)
{
    try {
        fb::UnidadTrabajo unidad(dm_.trFlash);
        const qint64 filas = fb::exec(dm_.trFlash, QString::fromLatin1(kReclamaCuenta),
                                      {{"bloqueada", QString(estado_cuenta::kBloqueada)},
                                       {"sucursal", dm_.idSucursal},
                                       {"folio", folio},
                                       {"visto", QString(visto)}});
        // The connection that holds the claim is noted as this terminal's,
        // so that its claims stay this terminal's after a reconnect.
        if (filas == 1)
            dm_.anotaConexion();
        unidad.confirma();
        return filas == 1;
    } catch (const fb::Error &e) {
        // Another terminal changed or holds the row: it is read again.
        if (e.isLockConflict())
            return false;
        throw;
    }
}

Reserva ServicioCuentas::reservaMesa(const QString &mesa)
{
    // A result of 1 or more is answered as EnCreacion at once, with nothing for this terminal to
    // release.
    if (dm_.registraMesa(dm_.idSucursal, mesa, false) >= 1)
        return Reserva::EnCreacion;
    // A check of that name may have been committed (and its reservation
    // released) after this terminal read its list.
    try {
        if (cuentaAbierta(mesa)) {
            liberaMesa(mesa);
            return Reserva::Existe;
        }
    } catch (...) {
        liberaMesa(mesa);
        throw;
    }
    return Reserva::Libre;
}

void ServicioCuentas::liberaMesa(const QString &mesa)
{
    // The true argument asks registraMesa to release the name.
    dm_.registraMesa(dm_.idSucursal, mesa, true);
}

// When several open checks share the name, "first 1 ... order by folio" yields the lowest folio.
std::optional<int> ServicioCuentas::cuentaAbierta(const QString &mesa)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f = fb::selectOne(dm_.trFlash, QString::fromLatin1(kCuentaAbierta),
                                              {{"sucursal", dm_.idSucursal}, {"mesa", mesa}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return f.value(0).toInt();
}

// The statement matches the key, or, only when the code is not empty, the card code, telephone or
// fax. Ordered by id_cliente, it yields the lowest key. The name is the three parts joined with
// spaces and trimmed.
std::optional<ClienteCuenta> ServicioCuentas::cliente(int idCliente, const QString &codigo)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f = fb::selectOne(dm_.trConsultas, QString::fromLatin1(kCliente),
                                              {{"cliente", idCliente}, {"codigo", codigo}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return ClienteCuenta{f.value(0).toInt(), f.value(1).toString()};
}

std::optional<ClienteCuenta> ServicioCuentas::clientePorNumero(int idCliente)
{
    // An empty code switches off the text side of the statement, so only the key can match.
    return cliente(idCliente, QString());
}

std::optional<ClienteCuenta> ServicioCuentas::clientePorCodigo(const QString &codigo)
{
    if (codigo.isEmpty() || codigo == kNulo)
        return std::nullopt;
    // -1 is passed as the key so that the match rests on the code.
    return cliente(-1, codigo);
}

std::vector<ClaveTexto> ServicioCuentas::areas()
{
    std::vector<ClaveTexto> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kAreas));
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion"))});
        q.close();
    }
    unidad.confirma();
    return lista;
}

std::vector<ClaveTexto> ServicioCuentas::usuarios()
{
    std::vector<ClaveTexto> lista;
    // Copies only the id and description of each user of the front's system, kSistemaFrente.
    for (const UsuarioSistema &u : ServicioAcceso(dm_).usuarios(kSistemaFrente))
        lista.push_back({u.id, u.descripcion});
    return lista;
}

// Read afresh from the branch row on trFlash at each call, so a turn change made by another
// terminal is seen.
std::optional<std::pair<QDate, int>> ServicioCuentas::diaOperacion()
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trFlash, QString::fromLatin1(kDiaOperacion), {{"sucursal", dm_.idSucursal}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    return std::make_pair(f.value(0).toDate(), f.value(1).toInt());
}

} // namespace vendaro
