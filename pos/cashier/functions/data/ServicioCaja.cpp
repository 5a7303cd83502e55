/*
 * Reads and writes the cashier screen's figures through fixed SQL statements on the data module's
 * transactions. trConsultas serves reads made on their own, trCaptura serves the day's close and
 * trFlash serves cash movements. The methods taking a Lectura run on trCaptura when asked for
 * Cierre, so that after tomaDia has locked the day they read what the close will move into
 * history. Each method opens an fb::UnidadTrabajo, runs its statement, closes any query and
 * confirms the unit before returning. A test can pause or break a day cut through the function
 * that fijaParadaCorte installs and puntoCorte calls.
 */
#include "pos/cashier/functions/data/ServicioCaja.h"

#include "platform/db/Firebird.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// The rows of a turn's cut (procedure sp_corte_caja).
const char *const kCorte =
    "select id_fp, descripcion, id_cajero, cajero, tipo, propina, personas, efectivo, info, importe, venta, "
    " entradas, salidas from sp_corte_caja(:id_sucursal, :turno)";

// An open check of the branch, whatever its date.
const char *const kAbiertas =
    "select first 1 folio from t_cuentas_enc where id_sucursal = :id_sucursal and estado_actual = 'A'";

// The tables that keep the day from being cut, whatever their date: the
// close moves every live check of the branch.
const char *const kSinCerrar =
    "select s_mesa, s_folio, s_estado from sp_mesas_sin_cerrar(:id_sucursal)";

// The branch's operating day.
const char *const kEstadoDia =
    "select fecha_operacion, corte_caja, folio_cortes from t_sucursales_datos where id_sucursal = :id_sucursal";

// A line whose stock movement has not reached the head office: a sale, a
// returned line or a return.
const char *const kSinEnviar =
    "select first 1 folio from t_cuentas_det where id_sucursal = :id_sucursal "
    " and estado_actual in ('N', 'D', 'A')";

// The turns of the day (checks and cash movements).
const char *const kTurnos = "select id_turno from sp_turnos_dia(:id_sucursal, :fecha)";

// Any check of the operating date.
const char *const kCuentasDelDia =
    "select first 1 folio from t_cuentas_enc where id_sucursal = :id_sucursal and fecha = :fecha";

// The interface file's rows, whole or by work area.
const char *const kInterfaz = "select * from sp_interfaz (:id_sucursal, :fecha, :historico)";
// Takes the same three parameters as kInterfaz, so interfaz binds one set for either statement.
const char *const kInterfazAreas = "select * from sp_interfaz_areas (:id_sucursal, :fecha, :historico)";

// The day's close takes, as SP_INI_FIN does, the branch's cash (the lock
// row that every cash movement takes, and that every new check or sale
// takes for an instant before it is written), then the rows that new checks
// and sales being written hold (sp_toma_dia), then the branch's check
// headers (a terminal writing a line, an option or a payment holds its
// check's header), which are then all there will be.
const char *const kTomaCaja = "execute procedure sp_bloquea_caja(:id_sucursal)";
// Assigning a column to itself changes nothing but takes a write lock on the branch's row, so a
// connection still writing a new check or sale makes this fail with a lock conflict.
const char *const kTomaNuevas = "update t_bloqueo_dia set conexion = conexion where id_sucursal = :id_sucursal";
// Touches every header of the branch, whatever its state, so that no terminal can change one of
// them while the close holds the transaction.
const char *const kTomaCuentas = "update t_cuentas_enc set folio = folio where id_sucursal = :id_sucursal";

// Closes the turn or the day.
const char *const kIniFin =
    "execute procedure SP_INI_FIN(:e_id_sucursal, :e_fecha, :e_turno, :e_efe_ini, :e_dlls_tc, :e_id_cajero, "
    " :e_id_carta)";

// The cash-movement kinds (catalogue 14): num_1 1 money in, 0 money out.
const char *const kTiposMov =
    "select id, descripcion, num_1 from t_catalogos where id_catalogo = 14 order by descripcion";

// One cash movement.
const char *const kInsertaMov =
    "insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, cajero, "
    " id_autoriza, autoriza, referencia) values (:id_sucursal, :folio, :fecha, :turno, :hora, :id_mov, "
    " :importe, :id_cajero, :cajero, :id_autoriza, :autoriza, :referencia)";

// The branch's waiters on checks.
const char *const kMeseros =
    "select distinct id_mesero, mesero from t_cuentas_enc where id_sucursal = :id_sucursal order by 1";

// The product groups of the branch's check lines, by description.
const char *const kGrupos =
    "select distinct p.id_grupo, c.descripcion from t_cuentas_det d "
    " join t_productos p on p.id_producto = d.id_producto "
    " join t_catalogos c on c.id_catalogo = 1 and c.id = p.id_grupo "
    "where d.id_sucursal = :id_sucursal order by 2";

// The options chosen on the branch's checks, by name.
const char *const kOpciones =
    "select distinct id_opcion, descripcion from t_cuentas_det_op where id_sucursal = :id_sucursal order by 2";

// Empty unless fijaParadaCorte has set it; puntoCorte then does nothing.
std::function<void(PasoCorte)> paradaCorte;

// Shared reader of the pick lists: binds only id_sucursal, takes column 0 as the key and column 1
// as the text, and returns the rows in the order the statement gives them.
std::vector<EntradaLista> lista(Tdm &dm, const char *sql, int sucursal)
{
    fb::UnidadTrabajo unidad(dm.trConsultas);
    fb::Query q(dm.trConsultas, QString::fromLatin1(sql));
    q.bind({{"id_sucursal", sucursal}});
    q.execute();
    std::vector<EntradaLista> filas;
    while (q.next())
        filas.push_back({q.value(0).toInt(), q.value(1).toString()});
    q.close();
    unidad.confirma();
    return filas;
}

} // namespace

// The amount goes through plat::Cantidad, and its scaled value is brought down to ten-thousandths
// before any text is built.
QString textoCantidad(const QVariant &valor)
{
    const plat::Cantidad c = plat::Cantidad::desdeVariant(valor);
    // Four decimals at most, rounded half away from zero.
    qint64 diezmilesimos = c.escalado() / 10000;
    // C++ integer division truncates toward zero, so the remainder carries the value's sign, and a
    // negative value needs its own test to round away from zero.
    const qint64 resto = c.escalado() % 10000;
    if (resto >= 5000)
        ++diezmilesimos;
    else if (resto <= -5000)
        --diezmilesimos;
    // The sign is set aside so that the integer part and the four decimals are built from a
    // positive number. For example, -25 ten-thousandths gives "0" and "0025", then "-0.0025".
    const bool negativo = diezmilesimos < 0;
    const qint64 a = negativo ? -diezmilesimos : diezmilesimos;
    QString t = QString::number(a / 10000);
    QString dec = QStringLiteral("%1").arg(a % 10000, 4, 10, QLatin1Char('0'));
    // Trailing zeros are dropped: 15000 ten-thousandths gives "1" and "5000", which becomes "1.5".
    // A whole value such as 20000 loses all four digits, so no point is written and the result is
    // "2".
    while (dec.endsWith(u'0'))
        dec.chop(1);
    if (!dec.isEmpty())
        t += u'.' + dec;
    return negativo ? u'-' + t : t;
}

// Called at each PasoCorte of a day cut; with nothing installed this is a no-op.
void puntoCorte(PasoCorte paso)
{
    if (paradaCorte)
        paradaCorte(paso);
}

void fijaParadaCorte(std::function<void(PasoCorte)> parada)
{
    paradaCorte = std::move(parada);
}

// The three locks are taken in the same order as SP_INI_FIN takes them. Each early return leaves
// the unit unconfirmed, so the locks already taken are not kept.
ServicioCaja::TomaDia ServicioCaja::tomaDia(int sucursal)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    try {
        fb::exec(dm_.trCaptura, QString::fromLatin1(kTomaCaja), {{"id_sucursal", sucursal}});
    } catch (const fb::Error &e) {
        // Any other database error is not a busy cash and is rethrown to the caller.
        if (e.isLockConflict())
            return TomaDia::CajaOcupada;
        throw;
    }
    try {
        fb::exec(dm_.trCaptura, QString::fromLatin1(kTomaNuevas), {{"id_sucursal", sucursal}});
    } catch (const fb::Error &e) {
        if (e.isLockConflict())
            return TomaDia::CuentaNueva;
        throw;
    }
    // No catch here: a lock conflict on a held check header reaches the caller as fb::Error.
    fb::exec(dm_.trCaptura, QString::fromLatin1(kTomaCuentas), {{"id_sucursal", sucursal}});
    // Only reached once all three locks are held; the day then stays this terminal's until
    // trCaptura ends.
    unidad.confirma();
    return TomaDia::Tomada;
}

DiaOperacion ServicioCaja::estadoDia(int sucursal, Lectura en)
{
    // Cierre reads inside the close's own transaction and under its locks; Consultas reads on
    // their own.
    fb::Transaction &tr = en == Lectura::Cierre ? dm_.trCaptura : dm_.trConsultas;
    fb::UnidadTrabajo unidad(tr);
    const QVector<QVariant> f = fb::selectOne(tr, QString::fromLatin1(kEstadoDia), {{"id_sucursal", sucursal}});
    unidad.confirma();
    DiaOperacion d;
    // When the branch has no row, QVector::value returns empty QVariants. The date is then
    // invalid, corteCaja is false and folioCortes is 0, so DiaOperacion::cortado depends on
    // corteCaja alone.
    d.fecha = f.value(0).toDate();
    // Only the value 1 counts as cut; any other number reads as not cut.
    d.corteCaja = f.value(1).toInt() == 1;
    d.folioCortes = f.value(2).toInt();
    return d;
}

std::vector<MesaSinCerrar> ServicioCaja::mesasSinCerrar(int sucursal, Lectura en)
{
    fb::Transaction &tr = en == Lectura::Cierre ? dm_.trCaptura : dm_.trConsultas;
    fb::UnidadTrabajo unidad(tr);
    fb::Query q(tr, QString::fromLatin1(kSinCerrar));
    q.bind({{"id_sucursal", sucursal}});
    q.execute();
    std::vector<MesaSinCerrar> mesas;
    while (q.next()) {
        MesaSinCerrar m;
        // The name is trimmed because it is shown and compared as text.
        m.mesa = q.text(QStringLiteral("s_mesa")).trimmed();
        m.folio = q.integer(QStringLiteral("s_folio"));
        const QString estado = q.text(QStringLiteral("s_estado"));
        // An empty state gives a null QChar instead of reading past the end of the string.
        m.estado = estado.isEmpty() ? QChar() : estado.at(0);
        mesas.push_back(m);
    }
    q.close();
    unidad.confirma();
    return mesas;
}

std::vector<FilaCorte> ServicioCaja::corte(int sucursal, int turno, Lectura en)
{
    fb::Transaction &tr = en == Lectura::Cierre ? dm_.trCaptura : dm_.trConsultas;
    fb::UnidadTrabajo unidad(tr);
    fb::Query q(tr, QString::fromLatin1(kCorte));
    q.bind({{"id_sucursal", sucursal}, {"turno", turno}});
    q.execute();
    std::vector<FilaCorte> filas;
    // Reads a named column as Moneda; the lambda takes q by reference, so it reads whichever row
    // q.next() has just moved to.
    auto m = [&](const char *c) { return Moneda::desdeVariant(q.value(QString::fromLatin1(c))); };
    while (q.next()) {
        FilaCorte f;
        f.idFp = q.integer(QStringLiteral("id_fp"));
        f.descripcion = q.text(QStringLiteral("descripcion"));
        f.idCajero = q.integer(QStringLiteral("id_cajero"));
        f.cajero = q.text(QStringLiteral("cajero"));
        f.tipo = q.integer(QStringLiteral("tipo"));
        f.propina = m("propina");
        f.personas = q.integer(QStringLiteral("personas"));
        f.efectivo = m("efectivo");
        f.info = m("info");
        f.importe = m("importe");
        f.venta = m("venta");
        f.entradas = m("entradas");
        f.salidas = m("salidas");
        filas.push_back(f);
    }
    q.close();
    unidad.confirma();
    return filas;
}

bool ServicioCaja::hayCuentasAbiertas(int sucursal)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    // kAbiertas asks for at most one row, so an empty result from selectOne means no open check.
    const bool hay = !fb::selectOne(dm_.trConsultas, QString::fromLatin1(kAbiertas), {{"id_sucursal", sucursal}})
                          .isEmpty();
    unidad.confirma();
    return hay;
}

bool ServicioCaja::hayLineasSinEnviar(int sucursal)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    // Same test as hayCuentasAbiertas: any row of kSinEnviar is enough to refuse the day cut.
    const bool hay = !fb::selectOne(dm_.trConsultas, QString::fromLatin1(kSinEnviar), {{"id_sucursal", sucursal}})
                          .isEmpty();
    unidad.confirma();
    return hay;
}

std::vector<int> ServicioCaja::turnosDelDia(int sucursal, const QDate &fecha, Lectura en)
{
    fb::Transaction &tr = en == Lectura::Cierre ? dm_.trCaptura : dm_.trConsultas;
    fb::UnidadTrabajo unidad(tr);
    fb::Query q(tr, QString::fromLatin1(kTurnos));
    q.bind({{"id_sucursal", sucursal}, {"fecha", fecha}});
    q.execute();
    std::vector<int> turnos;
    // Each row gives one turn number in the order sp_turnos_dia returns them.
    while (q.next())
        turnos.push_back(q.value(0).toInt());
    q.close();
    unidad.confirma();
    return turnos;
}

bool ServicioCaja::hayCuentasDelDia(int sucursal, const QDate &fecha, Lectura en)
{
    fb::Transaction &tr = en == Lectura::Cierre ? dm_.trCaptura : dm_.trConsultas;
    fb::UnidadTrabajo unidad(tr);
    const bool hay =
        !fb::selectOne(tr, QString::fromLatin1(kCuentasDelDia), {{"id_sucursal", sucursal}, {"fecha", fecha}}).isEmpty();
    unidad.confirma();
    return hay;
}

std::vector<FilaInterfaz> ServicioCaja::interfaz(int sucursal, const QDate &fecha, bool porAreas)
{
    // Always runs on trCaptura, so when the day cut holds the day, the rows match the figures the
    // close moves.
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::Query q(dm_.trCaptura, QString::fromLatin1(porAreas ? kInterfazAreas : kInterfaz));
    // historico is fixed at 0: only the open day is read, never history.
    q.bind({{"id_sucursal", sucursal}, {"fecha", fecha}, {"historico", 0}});
    q.execute();
    std::vector<FilaInterfaz> filas;
    while (q.next()) {
        FilaInterfaz f;
        f.fecha = q.value(QStringLiteral("s_fecha")).toDate();
        f.idProducto = q.integer(QStringLiteral("s_id_producto"));
        f.descripcion = q.text(QStringLiteral("s_descripcion"));
        // The quantity goes through textoCantidad, while price and amount use Moneda's plain
        // format, so every field is already the text the file writes.
        f.cantidad = textoCantidad(q.value(QStringLiteral("s_cantidad")));
        f.precio = Moneda::desdeVariant(q.value(QStringLiteral("s_precio"))).texto(Moneda::Formato::Plano);
        f.importe = Moneda::desdeVariant(q.value(QStringLiteral("s_importe"))).texto(Moneda::Formato::Plano);
        f.idSucursal = q.integer(QStringLiteral("s_id_sucursal"));
        f.conSin = q.integer(QStringLiteral("s_con_sin"));
        f.idOpcion = q.integer(QStringLiteral("s_id_opcion"));
        filas.push_back(f);
    }
    q.close();
    unidad.confirma();
    return filas;
}

void ServicioCaja::cierra(int sucursal, const QDate &fecha, int codigo)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // Only the branch, date and code vary. The opening cash, exchange rate, cashier and menu are
    // passed as 0, 1.0, 0 and 0.
    fb::exec(dm_.trCaptura, QString::fromLatin1(kIniFin),
             {{"e_id_sucursal", sucursal},
              {"e_fecha", fecha},
              {"e_turno", codigo},
              {"e_efe_ini", 0.0},
              {"e_dlls_tc", 1.0},
              {"e_id_cajero", 0},
              {"e_id_carta", 0}});
    unidad.confirma();
}

std::vector<TipoMovCaja> ServicioCaja::tiposMovimiento()
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    fb::Query q(dm_.trConsultas, QString::fromLatin1(kTiposMov));
    q.execute();
    std::vector<TipoMovCaja> tipos;
    while (q.next())
        tipos.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion")),
                         q.number(QStringLiteral("num_1")) != 0.0});
    q.close();
    unidad.confirma();
    return tipos;
}

void ServicioCaja::registraMovimiento(const MovimientoCaja &m)
{
    // trFlash keeps the movement apart from a close running on trCaptura.
    fb::UnidadTrabajo unidad(dm_.trFlash);
    fb::exec(dm_.trFlash, QString::fromLatin1(kInsertaMov),
             {{"id_sucursal", m.idSucursal},
              {"folio", m.folio},
              {"fecha", m.fecha},
              {"turno", m.turno},
              {"hora", m.hora},
              {"id_mov", m.idMov},
              {"importe", m.importe.aVariant()},
              {"id_cajero", m.idCajero},
              {"cajero", m.cajero},
              {"id_autoriza", m.idAutoriza},
              {"autoriza", m.autoriza},
              {"referencia", m.referencia}});
    unidad.confirma();
}

std::vector<EntradaLista> ServicioCaja::meseros(int sucursal)
{
    return lista(dm_, kMeseros, sucursal);
}

std::vector<EntradaLista> ServicioCaja::grupos(int sucursal)
{
    return lista(dm_, kGrupos, sucursal);
}

std::vector<EntradaLista> ServicioCaja::opciones(int sucursal)
{
    return lista(dm_, kOpciones, sucursal);
}

QStringList ServicioCaja::sentencias()
{
    QStringList s;
    // Every statement in this file is listed here, so the schema test checks each of them.
    for (const char *t : {kCorte, kAbiertas, kSinCerrar, kEstadoDia, kSinEnviar, kTurnos, kCuentasDelDia, kInterfaz, kInterfazAreas, kTomaCuentas,
                          kTomaCaja, kTomaNuevas, kIniFin, kTiposMov, kInsertaMov, kMeseros, kGrupos, kOpciones})
        s << QString::fromLatin1(t);
    return s;
}

} // namespace vendaro
