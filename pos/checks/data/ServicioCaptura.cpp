/*
 * Each method opens a unit of work (fb::UnidadTrabajo) on one of Tdm's transactions, runs fixed
 * SQL statements kept at file scope and calls confirma() before returning plain values. Menu and
 * check reads use trConsultas, short writes committed at once use trFlash, and the send uses
 * trCaptura. guardaPedido is the one multi-step write. It first takes the day and inserts a new
 * header held by this connection, or re-holds an existing header, then writes lines and options,
 * releases a new table's reservation, closes the header with its summed total and reads that total
 * back. puntoEnvio marks each step so a stop a test installs can end the process between steps.
 */
#include "pos/checks/data/ServicioCaptura.h"

#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QThread>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// Active sections of a menu under a parent section, by position.
const char *const kSecciones =
    "select id_seccion, descripcion, imagen from t_secciones_carta "
    "where id_carta = :carta and id_seccion_padre = :padre and activo = 1 order by posicion, id_seccion";

// Products of a menu section, active or not, by position or, where the
// branch asks for it, by name.
#define VENDARO_PRODUCTOS                                                                       \
    "select pc.id_producto, pc.activo, p.descripcion, p.precio, p.id_grupo, p.requiere_nota, " \
    " p.id_lugar_impresion, p.imagen "                                                          \
    "from t_prod_carta pc join t_productos p on p.id_producto = pc.id_producto "                \
    "where pc.id_carta = :carta and pc.id_seccion = :seccion "
// Both orders share the select from the macro and differ only in their sort keys. Two products at
// the same position fall back to name here, and two of the same name fall back to position in
// kProductosPorNombre.
const char *const kProductos = VENDARO_PRODUCTOS "order by pc.posicion, p.descripcion";
const char *const kProductosPorNombre = VENDARO_PRODUCTOS "order by p.descripcion, pc.posicion";
#undef VENDARO_PRODUCTOS

// One product now, with its active flag in the menu (1 when not placed).
const char *const kProducto =
    "select p.id_producto, p.descripcion, p.precio, p.id_grupo, p.requiere_nota, p.id_lugar_impresion, "
    " coalesce((select max(pc.activo) from t_prod_carta pc where pc.id_carta = :carta "
    "  and pc.id_producto = p.id_producto), 1) as activo "
    "from t_productos p where p.id_producto = :producto";

// Options offered for a product or its group, the product's own first.
const char *const kOpciones =
    "select o.op_gpo_prod, o.id_opcion, c.descripcion, o.cantidad, o.precio "
    "from t_opcion_gpo_prod o join t_catalogos c on c.id_catalogo = 5 and c.id = o.id_opcion "
    "where (o.op_gpo_prod = 1 and o.id_gpo_prod = :prod) or (o.op_gpo_prod = 0 and o.id_gpo_prod = :gpo) "
    "order by o.op_gpo_prod desc, c.descripcion";

// The stored lines of a check (quantity above 0), by order and line.
const char *const kLineas =
    "select d.comanda, d.partida, d.id_producto, p.descripcion, p.id_grupo, d.precio, d.cantidad, d.importe, "
    " d.tiempo, d.comensal, d.nota, d.id_lugar_impresion "
    "from t_cuentas_det d left join t_productos p on p.id_producto = d.id_producto "
    "where d.id_sucursal = :sucursal and d.folio = :folio and d.cantidad > 0 order by d.comanda, d.partida";

// The options of the stored lines of a check.
const char *const kOpcionesCuenta =
    "select comanda, partida, consecutivo, cantidad, id_opcion, descripcion, con_sin from t_cuentas_det_op "
    "where id_sucursal = :sucursal and folio = :folio order by comanda, partida, consecutivo";

// Switches a product on or off in one menu.
const char *const kActivo =
    "update t_prod_carta set activo = :activo where id_carta = :carta and id_producto = :producto";

// This terminal's own print locations, then the general ones.
const char *const kLugaresTerminal =
    "select id, descripcion, texto_2, num_2 from t_catalogos where id_catalogo = 4 "
    "and upper(texto_1) = upper(cast(:lugar as varchar(100))) order by id";
// Unlike kLugaresTerminal, this statement has no :lugar parameter, which is why lugaresImpresion
// sets that parameter only when the statement names it.
const char *const kLugaresGenerales =
    "select id, descripcion, texto_2, num_2 from t_catalogos where id_catalogo = 3 order by id";

// A delivery customer.
const char *const kEntrega =
    "select nombre, a_paterno, a_materno, calle_num, colonia, ciudad, estado, telefono, observaciones "
    "from t_clientes where id_cliente = :cliente";

// A branch parameter.
const char *const kParametro = "execute procedure SP_VALOR_PARAM(:e_tipo, :e_parametro)";

// It takes no parameters, and nuevaComanda reads the number from the first column of its single
// row.
const char *const kNuevaComanda = "execute procedure SP_COMANDA_AUTO";
// nuevoFolio always binds 0 to e_folio_corte and the terminal's branch to e_id_sucursal.
const char *const kNuevoFolio = "execute procedure SP_NVO_FOLIO(:e_id_sucursal, :e_folio_corte)";

// A new line and its options. The line keeps the product's cost as it is
// when the line is written, as a counter sale's line does, so that the
// sales reports weigh its profit (a product without a cost counts 0).
const char *const kInsertaLinea =
    "insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, importe, "
    " costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, id_autoriza_cancelacion, "
    " autoriza_cancelacion, comensal, tiempo, nota, hora_feliz, afecta_existencia, id_lugar_impresion, "
    " id_almacen_descarga) "
    "values (:folio, :sucursal, :comanda, :partida, :producto, :cantidad, :precio, :importe, "
    " coalesce((select p.costo from t_productos p where p.id_producto = :producto), 0), :mesero_id, "
    " :mesero, :hora, :estado, 0, :autoriza_id, :autoriza, :comensal, :tiempo, :nota, 0, 0, :lugar, :almacen)";
const char *const kInsertaOpcion =
    "insert into t_cuentas_det_op (folio, id_sucursal, comanda, partida, consecutivo, cantidad, id_opcion, "
    " descripcion, con_sin) values (:folio, :sucursal, :comanda, :partida, :consecutivo, :cantidad, :opcion, "
    " :descripcion, :con_sin)";

// A new check is written only while the branch's day is open: a day cut
// under way makes it wait and the cut day refuses it, in this transaction.
const char *const kTomaDia = "execute procedure sp_toma_dia(:sucursal, :fecha, 'la cuenta')";

// A new check's header. No other open check of the branch may carry its
// table name (the database refuses a second one).
const char *const kInsertaEncabezado =
    "insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, fecha_captura, mesa, id_cliente, "
    " cliente, id_mesero, mesero, id_cajero, cajero, comensales, observaciones, total, propina, porcent_descto, "
    " porcent_cargo, impuestos, desglosar_imptos, imprimir_propina, impresa, hora_impresion, veces_impresa, "
    " estado_actual, id_area, bloqueo_conexion) "
    "values (:sucursal, :folio, :fecha, :turno, :hora_inicio, :fecha_captura, :mesa, :cliente_id, :cliente, "
    " :mesero_id, :mesero, :cajero_id, :cajero, :comensales, :observaciones, 0, 0, :descto, :cargo, :impuestos, "
    " :desglosar, :propina, :impresa, :hora_impresion, :veces, :estado, :area, current_connection)";

// The header's total from all its lines, its printed mark and the open
// state, in one statement, only while this terminal holds the check: a
// check taken over by another terminal meanwhile changes nothing and the
// order is not stored.
const char *const kCierraEncabezado =
    "update t_cuentas_enc set total = (select coalesce(sum(d.importe), 0) from t_cuentas_det d "
    "  where d.id_sucursal = t_cuentas_enc.id_sucursal and d.folio = t_cuentas_enc.folio and d.cantidad > 0), "
    " impresa = :impresa, estado_actual = :estado, bloqueo_conexion = null "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :bloqueada "
    "and bloqueo_conexion = current_connection";
// An existing check's header locked for the order, only while this
// terminal holds it: before any line is written, so that a check another
// terminal took over is left alone at once (its lines would lock its header).
const char *const kSigueTomada =
    "update t_cuentas_enc set folio = folio "
    "where id_sucursal = :sucursal and folio = :folio and estado_actual = :bloqueada "
    "and bloqueo_conexion = current_connection";
// A new table's name reservation ends with the commit that stores its
// check: no terminal sees the name free before the check exists.
const char *const kLiberaMesa = "execute procedure SP_MESAS_TMP(:sucursal, :mesa, 1)";
// It is read on the same transaction right after kCierraEncabezado, so it sees the sum that
// statement has just written, before any commit.
const char *const kTotal = "select total from t_cuentas_enc where id_sucursal = :sucursal and folio = :folio";

// A waiter's or supervisor's name cut to the 40 characters of the line's columns.
QString nombreColumna(const QString &nombre)
{
    // A 45-character name keeps its first 40 characters, and a shorter name is returned unchanged.
    return nombre.left(40);
}

// An empty text becomes a null QVariant, so an empty note is bound as SQL null rather than as an
// empty string.
QVariant textoONulo(const QString &t)
{
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace

namespace {

// The function-local static gives the whole process one stop, created on first use and empty until
// fijaParadaEnvio installs one.
std::function<void(PasoEnvio)> &paradaEnvio()
{
    static std::function<void(PasoEnvio)> parada;
    return parada;
}

} // namespace

void puntoEnvio(PasoEnvio paso)
{
    // The emptiness test is needed because calling an empty std::function throws
    // std::bad_function_call, so a program that installs nothing just passes through.
    if (paradaEnvio())
        paradaEnvio()(paso);
}

void fijaParadaEnvio(std::function<void(PasoEnvio)> parada)
{
    // The function is moved into the shared slot, and an empty one clears any stop installed
    // before.
    paradaEnvio() = std::move(parada);
}

QStringList ServicioCaptura::sentencias()
{
    QStringList l;
    // Each statement text is converted from Latin-1 in the order of this list, so the schema test
    // can prepare every text it is given.
    for (const char *s : {kSecciones, kProductos, kProductosPorNombre, kProducto, kOpciones, kLineas, kOpcionesCuenta,
                          kActivo, kLugaresTerminal, kLugaresGenerales, kEntrega, kParametro, kLiberaMesa, kTomaDia, kInsertaLinea, kInsertaOpcion, kInsertaEncabezado,
                          kCierraEncabezado, kSigueTomada, kTotal})
        l << QString::fromLatin1(s);
    return l;
}

std::vector<SeccionCarta> ServicioCaptura::secciones(int padre)
{
    std::vector<SeccionCarta> lista;
    // The query lives in an inner block, so it is destroyed before confirma() commits the unit of
    // work.
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kSecciones));
        // dm_.idCarta is the terminal's current menu, and `padre` 0 gives the top-level sections.
        q.bind({{"carta", dm_.idCarta}, {"padre", padre}});
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id_seccion")), q.text(QStringLiteral("descripcion")),
                             q.value(QStringLiteral("imagen")).toByteArray()});
    }
    unidad.confirma();
    return lista;
}

std::vector<ProductoCarta> ServicioCaptura::productos(int seccion)
{
    std::vector<ProductoCarta> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        // cartaAlfabetica picks between the two statements, which differ only in their sort keys.
        fb::Query q(dm_.trConsultas, QString::fromLatin1(dm_.cartaAlfabetica ? kProductosPorNombre : kProductos));
        q.bind({{"carta", dm_.idCarta}, {"seccion", seccion}});
        q.execute();
        while (q.next()) {
            ProductoCarta p;
            p.idProducto = q.integer(QStringLiteral("id_producto"));
            // Only the value 1 makes a product active, and any other value reads as inactive.
            p.activo = q.integer(QStringLiteral("activo")) == 1;
            p.descripcion = q.text(QStringLiteral("descripcion"));
            p.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
            p.idGrupo = q.integer(QStringLiteral("id_grupo"));
            p.requiereNota = q.integer(QStringLiteral("requiere_nota")) == 1;
            p.idLugarImpresion = q.integer(QStringLiteral("id_lugar_impresion"));
            p.imagen = q.value(QStringLiteral("imagen")).toByteArray();
            lista.push_back(std::move(p));
        }
    }
    unidad.confirma();
    return lista;
}

std::optional<ProductoCarta> ServicioCaptura::producto(int idProducto)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    // It runs on trFlash and is committed before the row is mapped. An empty result means no
    // product with that id, which becomes nullopt.
    const QVector<QVariant> f = fb::selectOne(dm_.trFlash, QString::fromLatin1(kProducto),
                                              {{"carta", dm_.idCarta}, {"producto", idProducto}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    ProductoCarta p;
    // The indices follow the select list of kProducto, with activo last at index 6.
    p.idProducto = f.value(0).toInt();
    p.descripcion = f.value(1).toString();
    p.precio = Moneda::desdeVariant(f.value(2));
    p.idGrupo = f.value(3).toInt();
    p.requiereNota = f.value(4).toInt() == 1;
    p.idLugarImpresion = f.value(5).toInt();
    // The coalesce makes a product that has no row in this menu read 1 and count as active. With
    // several rows, max() gives 1 if any row is active.
    p.activo = f.value(6).toInt() == 1;
    return p;
}

std::vector<OpcionOfrecida> ServicioCaptura::opciones(int idProducto, int idGrupo)
{
    std::vector<OpcionOfrecida> lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kOpciones));
        // :prod filters the rows with op_gpo_prod 1 and :gpo filters the rows with op_gpo_prod 0.
        // Sorting op_gpo_prod descending puts the product's own options before its group's.
        q.bind({{"prod", idProducto}, {"gpo", idGrupo}});
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("op_gpo_prod")), q.integer(QStringLiteral("id_opcion")),
                             q.text(QStringLiteral("descripcion")), q.integer(QStringLiteral("cantidad")),
                             Moneda::desdeVariant(q.value(QStringLiteral("precio")))});
    }
    unidad.confirma();
    return lista;
}

std::vector<LineaCaptura> ServicioCaptura::lineasCuenta(int folio)
{
    std::vector<LineaCaptura> lista;
    // A folio of 0 or below returns an empty list without opening a unit of work, since such a
    // check has no stored lines.
    if (folio <= 0)
        return lista;
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    {
        fb::Query q(dm_.trConsultas, QString::fromLatin1(kLineas));
        q.bind({{"sucursal", dm_.idSucursal}, {"folio", folio}});
        q.execute();
        while (q.next()) {
            LineaCaptura l;
            l.comanda = q.integer(QStringLiteral("comanda"));
            l.partida = q.integer(QStringLiteral("partida"));
            l.idProducto = q.integer(QStringLiteral("id_producto"));
            l.descripcion = q.text(QStringLiteral("descripcion"));
            l.idGrupo = q.integer(QStringLiteral("id_grupo"));
            l.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
            l.cantidad = Cantidad::desdeVariant(q.value(QStringLiteral("cantidad")));
            l.importe = Moneda::desdeVariant(q.value(QStringLiteral("importe")));
            l.tiempo = q.integer(QStringLiteral("tiempo"));
            l.comensal = q.integer(QStringLiteral("comensal"));
            l.nota = q.text(QStringLiteral("nota"));
            l.idLugarImpresion = q.integer(QStringLiteral("id_lugar_impresion"));
            lista.push_back(std::move(l));
        }
        // The options are read in a second query of the same unit of work and attached in memory
        // to the lines already read.
        fb::Query o(dm_.trConsultas, QString::fromLatin1(kOpcionesCuenta));
        o.bind({{"sucursal", dm_.idSucursal}, {"folio", folio}});
        o.execute();
        while (o.next()) {
            const int comanda = o.integer(QStringLiteral("comanda")), partida = o.integer(QStringLiteral("partida"));
            // Each option scans the list and stops at the first line with the same comanda and
            // partida. An option of a line whose quantity is 0 finds no line and is dropped,
            // because kLineas leaves such lines out.
            for (LineaCaptura &l : lista) {
                if (l.comanda == comanda && l.partida == partida) {
                    l.opciones.push_back({o.integer(QStringLiteral("consecutivo")),
                                          o.integer(QStringLiteral("cantidad")), o.integer(QStringLiteral("id_opcion")),
                                          o.text(QStringLiteral("descripcion")), o.integer(QStringLiteral("con_sin"))});
                    break;
                }
            }
        }
    }
    unidad.confirma();
    return lista;
}

void ServicioCaptura::fijaProductoActivo(int idProducto, bool activo)
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    fb::exec(dm_.trFlash, QString::fromLatin1(kActivo),
             {{"activo", activo ? 1 : 0}, {"carta", dm_.idCarta}, {"producto", idProducto}});
    unidad.confirma();
}

std::vector<LugarImpresion> ServicioCaptura::lugaresImpresion()
{
    std::vector<LugarImpresion> lista;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    // The terminal's own locations (catalogue 4) are tried first, and the general ones (catalogue
    // 3) are read only when the first statement returned nothing.
    for (const char *sql : {kLugaresTerminal, kLugaresGenerales}) {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(sql));
        // kLugaresGenerales has no :lugar parameter, so the terminal's location name is set only
        // for the first statement.
        if (q.paramNames().contains(QStringLiteral("lugar")))
            q.setParam(QStringLiteral("lugar"), dm_.lugarImpresion);
        q.execute();
        while (q.next())
            lista.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion")),
                             q.text(QStringLiteral("texto_2")).toUpper(), q.integer(QStringLiteral("num_2"))});
        // Once a statement has yielded any row, the next one is skipped. For example, two rows
        // from catalogue 4 mean catalogue 3 is never read.
        if (!lista.empty())
            break;
    }
    unidad.confirma();
    return lista;
}

QString ServicioCaptura::parametro(const QString &nombre)
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    const QVariant v = fb::selectOne(dm_.trCaptura, QString::fromLatin1(kParametro),
                                     {{"e_tipo", dm_.idSucursal}, {"e_parametro", nombre}})
                           .value(0);
    unidad.confirma();
    // A null result becomes an empty text, and any other value is cut to 255 characters.
    const QString valor = v.isNull() ? QString() : v.toString().left(255);
    // A null or empty value returns "E", and a value "S" returns "S".
    return valor.isEmpty() ? QStringLiteral("E") : valor;
}

std::optional<DatosEntrega> ServicioCaptura::datosEntrega(int idCliente)
{
    fb::UnidadTrabajo unidad(dm_.trConsultas);
    const QVector<QVariant> f =
        fb::selectOne(dm_.trConsultas, QString::fromLatin1(kEntrega), {{"cliente", idCliente}});
    unidad.confirma();
    if (f.isEmpty())
        return std::nullopt;
    // The nine columns of kEntrega map by position to the nine fields, from nombre to
    // observaciones.
    return DatosEntrega{f.value(0).toString(), f.value(1).toString(), f.value(2).toString(),
                        f.value(3).toString(), f.value(4).toString(), f.value(5).toString(),
                        f.value(6).toString(), f.value(7).toString(), f.value(8).toString()};
}

int ServicioCaptura::nuevaComanda()
{
    fb::UnidadTrabajo unidad(dm_.trFlash);
    // The number is committed at once on trFlash. If no row came back, value(0) of the empty
    // vector is a default QVariant and the result is 0.
    const QVector<QVariant> f = fb::selectOne(dm_.trFlash, QString::fromLatin1(kNuevaComanda));
    unidad.confirma();
    return f.value(0).toInt();
}

int ServicioCaptura::nuevoFolio()
{
    // Each call of the lambda opens its own unit of work, so the retry starts on a fresh one
    // instead of reusing the failed attempt.
    auto pide = [this] {
        fb::UnidadTrabajo unidad(dm_.trFlash);
        const QVector<QVariant> f = fb::selectOne(dm_.trFlash, QString::fromLatin1(kNuevoFolio),
                                                  {{"e_id_sucursal", dm_.idSucursal}, {"e_folio_corte", 0}});
        unidad.confirma();
        return f.value(0).toInt();
    };
    try {
        return pide();
    } catch (const fb::Error &e) {
        // A server that did not answer is not asked again: the caller has
        // already waited the whole bound.
        if (e.isNoResponse())
            throw;
        // Any other database error waits 300 ms and tries once more. A second failure is not
        // caught here and reaches the caller.
        QThread::msleep(300);
        return pide();
    }
}

std::optional<Moneda> ServicioCaptura::guardaPedido(const PedidoGuardar &p)
{
    // The whole send runs on trCaptura, and only the confirma() at the end commits it. Each early
    // return of nullopt leaves without calling confirma().
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::Transaction &tr = dm_.trCaptura;
    if (p.nueva) {
        const EncabezadoCuenta &e = p.encabezado;
        // The day is taken before the header insert, so a new check is written only into a day
        // this transaction has found open.
        fb::exec(tr, QString::fromLatin1(kTomaDia), {{"sucursal", e.id_sucursal}, {"fecha", e.fecha}});
        // The new header is inserted in the held state with bloqueo_conexion set to this
        // connection. That lets the same kCierraEncabezado close both new and existing checks by
        // its held-by-this-connection test.
        fb::exec(tr, QString::fromLatin1(kInsertaEncabezado),
                 {{"sucursal", e.id_sucursal},
                  {"folio", p.folio},
                  {"fecha", e.fecha},
                  {"turno", e.turno},
                  {"hora_inicio", e.hora_inicio},
                  {"fecha_captura", e.fecha_captura},
                  {"mesa", e.mesa},
                  {"cliente_id", e.id_cliente},
                  {"cliente", e.cliente.left(130)},
                  {"mesero_id", e.id_mesero},
                  {"mesero", e.mesero.left(100)},
                  {"cajero_id", e.id_cajero},
                  {"cajero", e.cajero.left(100)},
                  {"comensales", e.comensales},
                  {"observaciones", e.observaciones.left(255)},
                  // Unset percentages are 0: a null would make every
                  // total × percent null.
                  {"descto", e.porcent_descto.isNull() ? 0.0 : e.porcent_descto.toDouble()},
                  {"cargo", e.porcent_cargo.isNull() ? 0.0 : e.porcent_cargo.toDouble()},
                  {"impuestos", e.impuestos},
                  {"desglosar", e.desglosar_imptos},
                  {"propina", e.imprimir_propina},
                  {"impresa", p.impresa},
                  {"hora_impresion", p.marcaImpresion ? QVariant(plat::Clock::time()) : QVariant()},
                  {"veces", p.vecesImpresa},
                  {"estado", QString(estado_cuenta::kBloqueada)},
                  {"area", e.id_area}});
    } else if (fb::exec(tr, QString::fromLatin1(kSigueTomada),
                        {{"bloqueada", QString(estado_cuenta::kBloqueada)},
                         {"sucursal", dm_.idSucursal},
                         {"folio", p.folio}}) != 1) {
        return std::nullopt; // taken over by another terminal: nothing written
    }
    {
        fb::Query q(tr, QString::fromLatin1(kInsertaLinea));
        // The index i pairs each line with almacenes[i]. If almacenes is shorter than lineas, or
        // its entry is 0 or below, the warehouse is bound as null.
        for (size_t i = 0; i < p.lineas.size(); ++i) {
            const LineaCaptura &l = p.lineas[i];
            // The waiter columns take this terminal's user from Tdm, not a value of the line. The
            // authoriser columns are bound only when idAutoriza is nonzero and are null otherwise.
            q.bind({{"folio", p.folio},
                    {"sucursal", dm_.idSucursal},
                    {"comanda", l.comanda},
                    {"partida", l.partida},
                    {"producto", l.idProducto},
                    {"cantidad", l.cantidad.aDouble()},
                    {"precio", l.precio.aDouble()},
                    {"importe", l.importe.aDouble()},
                    {"mesero_id", dm_.idUsuario},
                    {"mesero", nombreColumna(dm_.nombreUsuario)},
                    {"hora", plat::Clock::time()},
                    {"estado", QString(estado_linea::kViva)},
                    {"autoriza_id", l.idAutoriza ? QVariant(l.idAutoriza) : QVariant()},
                    {"autoriza", l.idAutoriza ? QVariant(nombreColumna(l.autoriza)) : QVariant()},
                    {"comensal", l.comensal},
                    {"tiempo", l.tiempo},
                    {"nota", textoONulo(l.nota)},
                    {"lugar", l.idLugarImpresion},
                    {"almacen", i < p.almacenes.size() && p.almacenes[i] > 0 ? QVariant(p.almacenes[i]) : QVariant()}});
            // One statement object is rebound and executed for each line, so the lines are written
            // in the order of p.lineas.
            q.execute();
        }
    }
    // The lines are written but not committed at this point, so a stop installed for
    // LineasEscritas ends the process before any commit.
    puntoEnvio(PasoEnvio::LineasEscritas);
    {
        fb::Query q(tr, QString::fromLatin1(kInsertaOpcion));
        for (const LineaCaptura &l : p.lineas) {
            for (const OpcionElegida &o : l.opciones) {
                // Each option carries its line's comanda and partida, which is how kOpcionesCuenta
                // later attaches it to that line. A conSin of 0 is stored as null.
                q.bind({{"folio", p.folio},
                        {"sucursal", dm_.idSucursal},
                        {"comanda", l.comanda},
                        {"partida", l.partida},
                        {"consecutivo", o.consecutivo},
                        {"cantidad", o.cantidad},
                        {"opcion", o.idOpcion},
                        {"descripcion", o.opcion.left(100)},
                        {"con_sin", o.conSin ? QVariant(o.conSin) : QVariant()}});
                q.execute();
            }
        }
    }
    puntoEnvio(PasoEnvio::OpcionesEscritas);
    // The reservation of a new check's table name is released inside this same transaction, so it
    // ends only with the commit that stores the check. An existing check releases nothing.
    if (p.nueva)
        fb::selectOne(tr, QString::fromLatin1(kLiberaMesa), {{"sucursal", dm_.idSucursal}, {"mesa", p.encabezado.mesa}});
    // The close must change exactly one row. If the header is no longer held by this connection,
    // the count is 0 and the send returns nullopt without confirma().
    if (fb::exec(tr, QString::fromLatin1(kCierraEncabezado),
                 {{"impresa", p.impresa},
                  {"estado", QString(estado_cuenta::kAbierta)},
                  {"bloqueada", QString(estado_cuenta::kBloqueada)},
                  {"sucursal", dm_.idSucursal},
                  {"folio", p.folio}}) != 1)
        return std::nullopt; // taken over by another terminal: rolled back
    // The total is read back after the close, inside the uncommitted transaction, so it is the sum
    // of every line with a quantity, including the lines just written.
    const Moneda total = Moneda::desdeVariant(
        fb::selectOne(tr, QString::fromLatin1(kTotal), {{"sucursal", dm_.idSucursal}, {"folio", p.folio}}).value(0));
    puntoEnvio(PasoEnvio::EncabezadoEscrito);
    // The commit comes after the EncabezadoEscrito point, so a stop there still leaves nothing
    // committed.
    unidad.confirma();
    return total;
}

} // namespace vendaro
