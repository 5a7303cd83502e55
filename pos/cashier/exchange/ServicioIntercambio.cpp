/*
 * Finds, claims and marks the branch's sale and return lines that still have to go to the head
 * office, and stores items downloaded from it. The claim lives in the one transaction `tr_`.
 * `toma` leaves the claimed line's row locked there. Then either `marcaVenta`/`marcaDevolucion`
 * writes the marks and commits them together with the claim, or `suelta` rolls the claim back.
 * `toma` and `guardaArticulo` first drop any claim still held, so at most one line is claimed at a
 * time. The local refresh alone runs in `dm_.trFlash` instead of `tr_`.
 */
#include "pos/cashier/exchange/ServicioIntercambio.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/cashier/exchange/CodecIntercambio.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// Lines of paid sales (folio > 0) of the branch. Sale movements: N, or D
// while its sale has not gone; the quantity sold is what is left plus what
// was returned.
const char *const kVentas =
    "select first 1 d.folio, d.comanda, d.partida, d.id_producto, d.cantidad, d.cantidad_cancelada, d.precio, "
    " cast(0 as numeric(18,8)) as enviada "
    "from t_cuentas_det d "
    "left join t_envios_det e on e.id_sucursal = d.id_sucursal and e.folio = d.folio "
    " and e.comanda = d.comanda and e.partida = d.partida "
    "where d.id_sucursal = :sucursal and d.folio > 0 and d.estado_actual in ('N', 'D') "
    " and coalesce(e.venta_enviada, 0) = 0 "
    " and coalesce(d.cantidad, 0) + coalesce(d.cantidad_cancelada, 0) > 0 ";

// Return movements: A, or D once its sale went, with more returned than
// already sent.
const char *const kDevoluciones =
    "select first 1 d.folio, d.comanda, d.partida, d.id_producto, d.cantidad, d.cantidad_cancelada, d.precio, "
    " coalesce(e.cantidad_dev_enviada, 0) as enviada "
    "from t_cuentas_det d "
    "left join t_envios_det e on e.id_sucursal = d.id_sucursal and e.folio = d.folio "
    " and e.comanda = d.comanda and e.partida = d.partida "
    "where d.id_sucursal = :sucursal and d.folio > 0 "
    " and (d.estado_actual = 'A' or (d.estado_actual = 'D' and e.venta_enviada = 1)) "
    " and d.cantidad_cancelada > coalesce(e.cantidad_dev_enviada, 0) ";

// The two ends of those lists: the next line after a key, in key order; or
// one line by its key.
const char *const kDespuesDe =
    "and (d.folio > :folio or (d.folio = :folio and (d.comanda > :comanda "
    "     or (d.comanda = :comanda and d.partida > :partida)))) "
    "order by d.folio, d.comanda, d.partida";
// Appended to a list query, this keeps that list's conditions, so a line that no longer qualifies
// reads as empty.
const char *const kPorClave = "and d.folio = :folio and d.comanda = :comanda and d.partida = :partida";

// The claim of a line for its upload: its row locked in the exchange's
// transaction until the head office answers, so that another terminal of
// the branch passes it over instead of sending it too.
const char *const kTomaVenta =
    "update t_cuentas_det set estado_actual = estado_actual "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    " and estado_actual in ('N', 'D')";
// The same states that `kDevoluciones` accepts, so the update matches 0 rows once the line was
// marked P or X.
const char *const kTomaDevolucion =
    "update t_cuentas_det set estado_actual = estado_actual "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    " and estado_actual in ('D', 'A')";

// D becomes A because the sale went after the line was returned, and the return is still owed; N
// becomes P.
const char *const kMarcaVenta =
    "update t_cuentas_det set estado_actual = case when estado_actual = 'D' then 'A' else 'P' end "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    " and estado_actual in ('N', 'D')";
// With `venta_enviada` = 1, `kVentas` no longer lists the line, and `kDevoluciones` now admits it
// when it is in state D.
const char *const kEnvioVenta =
    "update or insert into t_envios_det (id_sucursal, folio, comanda, partida, venta_enviada) "
    "values (:sucursal, :folio, :comanda, :partida, 1) matching (id_sucursal, folio, comanda, partida)";

// More returned while the movement was on its way: the line stays to go again.
const char *const kMarcaDevolucion =
    "update t_cuentas_det set estado_actual = case when cantidad_cancelada > :enviada then estado_actual "
    " when cantidad <> 0 then 'P' else 'X' end "
    "where id_sucursal = :sucursal and folio = :folio and comanda = :comanda and partida = :partida "
    " and estado_actual in ('D', 'A')";
// Stores the whole returned quantity sent so far, so the next return movement carries only the
// difference.
const char *const kEnvioDevolucion =
    "update or insert into t_envios_det (id_sucursal, folio, comanda, partida, venta_enviada, cantidad_dev_enviada) "
    "values (:sucursal, :folio, :comanda, :partida, 1, :enviada) matching (id_sucursal, folio, comanda, partida)";

// The branch's sale or return movement, stored under its row's lock only
// while the branch has none; the number stored is returned.
const char *const kMovtoSucursal = "execute procedure sp_movto_sucursal(:sucursal, :devolucion, :movto)";

// An item of the head office, by its id only; new items print at location 1.
const char *const kGuardaArticulo =
    "update or insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, precio, precio2, precio3, "
    " costo, codigo_barras, existencia, id_lugar_impresion) "
    "values (:id, :descripcion, :grupo, :tipo, :precio1, :precio2, :precio3, :costo, :codigo, :existencia, 1) "
    "matching (id_producto)";

const char *const kActualizaLocal = "execute procedure SP_ACTUALIZA_PRODUCTOS(:alm)";

// A line held by another terminal is passed over after this wait.
constexpr int kEsperaBloqueo = 1;

// Subtracts on the scaled integers, so no rounding enters; callers keep `a` ≥ `b`.
plat::Cantidad resta(plat::Cantidad a, plat::Cantidad b)
{
    return plat::Cantidad::desdeEscalado(a.escalado() - b.escalado());
}

} // namespace

// The exchange's own transaction on the main connection; a row locked by another terminal raises a
// lock conflict after `kEsperaBloqueo`.
ServicioIntercambio::ServicioIntercambio(Tdm &dm)
    : dm_(dm), tr_(dm.dbBDD_VD, QStringLiteral("trIntercambio"), kEsperaBloqueo)
{
}

ServicioIntercambio::~ServicioIntercambio()
{
    // Rolls back a claim still held, so its row lock does not outlive the object.
    suelta();
}

// The columns follow both list queries. For a sale, 3 left plus 2 returned gives 5 sold, and
// column 7 is the constant 0. For a return, 2 returned minus 0.5 already sent gives 1.5.
LineaPendiente ServicioIntercambio::lineaDe(const QVector<QVariant> &fila, bool devolucion)
{
    LineaPendiente l;
    l.clave = {fila.at(0).toInt(), fila.at(1).toInt(), fila.at(2).toInt()};
    l.idProducto = fila.at(3).toInt();
    const plat::Cantidad cantidad = plat::Cantidad::desdeVariant(fila.at(4));
    const plat::Cantidad cancelada = plat::Cantidad::desdeVariant(fila.at(5));
    l.precio = plat::Moneda::desdeVariant(fila.at(6));
    l.canceladaTotal = cancelada;
    l.cantidad = devolucion ? resta(cancelada, plat::Cantidad::desdeVariant(fila.at(7)))
                            : plat::Cantidad::desdeEscalado(cantidad.escalado() + cancelada.escalado());
    return l;
}

std::optional<LineaPendiente> ServicioIntercambio::toma(bool devolucion, int sucursal, ClaveLinea despues)
{
    // The search must start with no claim held, so an earlier unmarked claim is dropped rather
    // than kept.
    suelta();
    const QString lista = QString::fromLatin1(devolucion ? kDevoluciones : kVentas);
    const QString toma = QString::fromLatin1(devolucion ? kTomaDevolucion : kTomaVenta);
    for (;;) {
        QVector<QVariant> fila;
        {
            // The search runs in a unit of work committed before the claim starts, so the claim's
            // own transaction begins afresh.
            fb::UnidadTrabajo unidad(tr_);
            // `kDespuesDe` extends the where clause and orders by key, so "first 1" is the next
            // line: after (10,2,3) comes (10,2,4), then (10,3,x), then (11,x,x).
            fila = fb::selectOne(tr_, lista + QString::fromLatin1(kDespuesDe),
                                 {{"sucursal", sucursal},
                                  {"folio", despues.folio},
                                  {"comanda", despues.comanda},
                                  {"partida", despues.partida}});
            unidad.confirma();
        }
        // No candidate is left, and no claim is held.
        if (fila.isEmpty())
            return std::nullopt;
        const ClaveLinea c{fila.at(0).toInt(), fila.at(1).toInt(), fila.at(2).toInt()};
        // This transaction stays open when a line is returned; only a mark or `suelta` ends it.
        tr_.start();
        try {
            const std::initializer_list<std::pair<QString, QVariant>> clave = {
                {"sucursal", sucursal}, {"folio", c.folio}, {"comanda", c.comanda}, {"partida", c.partida}};
            // The no-op update locks the row. It returns 1 only while the line is still in a
            // claimable state, and 0 once another terminal marked it.
            if (fb::exec(tr_, toma, clave) == 1) {
                // Read again under the claim: what another terminal changed
                // in between counts.
                fila = fb::selectOne(tr_, lista + QString::fromLatin1(kPorClave), clave);
                if (!fila.isEmpty())
                    return lineaDe(fila, devolucion);
            }
        } catch (const fb::Error &e) {
            // Only a lock conflict means another terminal holds the line; any other error drops
            // the claim and goes on to the caller.
            if (!e.isLockConflict()) {
                suelta();
                throw;
            }
        }
        // The search moves strictly forward in key order past the skipped line, so the loop ends
        // once the list runs out.
        suelta(); // held or already sent by another terminal: the next one
        despues = c;
    }
}

std::optional<LineaPendiente> ServicioIntercambio::tomaVenta(int sucursal, const ClaveLinea &despues)
{
    return toma(false, sucursal, despues);
}

std::optional<LineaPendiente> ServicioIntercambio::tomaDevolucion(int sucursal, const ClaveLinea &despues)
{
    return toma(true, sucursal, despues);
}

void ServicioIntercambio::suelta()
{
    if (tr_.active())
        tr_.rollback();
}

void ServicioIntercambio::confirmaToma()
{
    if (tr_.active())
        tr_.commit();
}

// Without a new number, nothing is stored. Otherwise the procedure's first column is the branch's
// stored number, which may be one another terminal stored first.
std::optional<int> ServicioIntercambio::guardaMovto(int sucursal, bool devolucion, std::optional<int> nuevoMovto)
{
    if (!nuevoMovto)
        return std::nullopt;
    return fb::selectOne(tr_, QString::fromLatin1(kMovtoSucursal),
                         {{"sucursal", sucursal}, {"devolucion", devolucion ? 1 : 0}, {"movto", *nuevoMovto}})
        .value(0)
        .toInt();
}

// The movement number, the state and the sent record are all written in `tr_`, the transaction
// holding the claim, so they commit together.
std::optional<int> ServicioIntercambio::marcaVenta(int sucursal, const ClaveLinea &c, std::optional<int> nuevoMovto)
{
    fb::UnidadTrabajo unidad(tr_);
    const std::optional<int> movto = guardaMovto(sucursal, false, nuevoMovto);
    fb::exec(tr_, QString::fromLatin1(kMarcaVenta),
             {{"sucursal", sucursal}, {"folio", c.folio}, {"comanda", c.comanda}, {"partida", c.partida}});
    fb::exec(tr_, QString::fromLatin1(kEnvioVenta),
             {{"sucursal", sucursal}, {"folio", c.folio}, {"comanda", c.comanda}, {"partida", c.partida}});
    unidad.confirma();
    // Commits `tr_` if the unit left it active, which ends the claim along with the marks.
    confirmaToma();
    return movto;
}

// Same order as `marcaVenta`. With 2 sent: if 3 are returned by now, the state is kept; if 2 are
// returned, the line becomes P when some quantity is left, X when none is.
std::optional<int> ServicioIntercambio::marcaDevolucion(int sucursal, const ClaveLinea &c,
                                                        plat::Cantidad canceladaEnviada,
                                                        std::optional<int> nuevoMovto)
{
    fb::UnidadTrabajo unidad(tr_);
    const std::optional<int> movto = guardaMovto(sucursal, true, nuevoMovto);
    fb::exec(tr_, QString::fromLatin1(kEnvioDevolucion),
             {{"sucursal", sucursal},
              {"folio", c.folio},
              {"comanda", c.comanda},
              {"partida", c.partida},
              {"enviada", canceladaEnviada.aVariant()}});
    fb::exec(tr_, QString::fromLatin1(kMarcaDevolucion),
             {{"enviada", canceladaEnviada.aVariant()},
              {"sucursal", sucursal},
              {"folio", c.folio},
              {"comanda", c.comanda},
              {"partida", c.partida}});
    unidad.confirma();
    confirmaToma();
    return movto;
}

// A pending claim is rolled back first, so it is not committed along with the item.
void ServicioIntercambio::guardaArticulo(const ArticuloOficina &a)
{
    suelta();
    fb::UnidadTrabajo unidad(tr_);
    fb::exec(tr_, QString::fromLatin1(kGuardaArticulo),
             {{"id", a.idProducto},
              {"descripcion", a.descripcion},
              {"grupo", a.idGrupo},
              {"tipo", a.idTipo},
              {"precio1", a.precio1.aVariant()},
              {"precio2", a.precio2.aVariant()},
              {"precio3", a.precio3.aVariant()},
              {"costo", a.costo.aVariant()},
              {"codigo", a.codigoBarras.isEmpty() ? QVariant() : QVariant(a.codigoBarras)},
              {"existencia", a.existencia.aVariant()}});
    unidad.confirma();
}

// Uses `dm_.trFlash`, not `tr_`, so a claim held in `tr_` is untouched.
void ServicioIntercambio::actualizaLocal(int almacen)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    fb::exec(dm_.trFlash, QString::fromLatin1(kActualizaLocal), {{"alm", almacen}});
    unidad.confirma();
}

} // namespace vendaro
