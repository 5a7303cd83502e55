#include "backoffice/inventory/data/ServicioExistencias.h"

#include "backoffice/inventory/data/Cantidades.h"
#include "platform/db/UnidadTrabajo.h"

#include <QHash>

#include <utility>

namespace vendaroad {

namespace {

// Report rows (an input of 0 means all).
const char *const kExistencias = "select * from sp_existencias(:alm, :gpo, :art)";
const char *const kKardex = "select * from sp_kardex_prod(:alm, :art, :fini, :ffin)";
// The kardex of every article: the movement rows of sp_kardex_prod, sorted
// by the engine as the procedure sorts them, without the names; the names
// of the articles and warehouses are read once and put in here, and the
// movement's kind is named here as the procedure names it. (Passing a
// year's 200,000 rows through the procedure's suspend costs about as much
// again as reading them.)
const char *const kKardexTodos =
    "select d.id_art, m.fecha, d.mov, d.id_alm, d.id_tipo_mov, d.exist_ini, d.cant, d.costo_unitario, "
    "coalesce(d.importe_imptos, 0) * coalesce(d.cant, 0) as imptos, d.importe, d.exist_nva, d.referencia "
    "from t_mov_enc m join t_mov_det d on d.mov = m.mov "
    "where m.fecha between :fini and :ffin and m.mov <> 0 and (:alm = 0 or d.id_alm = :alm) "
    "order by d.id_art, m.fecha, d.mov, d.partida";
const char *const kNombresArticulos = "select id_articulo, descripcion from t_articulos";
const char *const kNombresAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11";

// The kind of a movement as sp_kardex_prod names it.
QString tipoMovimiento(int tipo)
{
    static const QString entrada = QStringLiteral("Entrada"), salida = QStringLiteral("Salida");
    return tipo == 1 ? entrada : tipo == 2 ? salida : QString();
}

// A kardex line of every article as read, before its names are put in.
struct Leida {
    int idArt = 0, mov = 0, idAlm = 0, tipo = 0;
    QDate fecha;
    QString referencia;
    plat::Cantidad existIni, cant, existNva;
    plat::Moneda costo, imptos, total;
};
// Lines per block: a block stays below the size the allocator maps
// afresh from the system (128 KiB), so the blocks reuse the heap.
constexpr std::size_t kLeidasPorBloque = 1024;

// A quantity or an amount column read without a QVariant: as desdeVariant
// reads the double of an amount column (null is zero).
plat::Cantidad cantidad(const fb::Query &q, int i)
{
    return q.isNull(i) ? plat::Cantidad() : plat::Cantidad::desdeDouble(q.number(i));
}

plat::Moneda importe(const fb::Query &q, int i)
{
    return q.isNull(i) ? plat::Moneda() : plat::Moneda::desdeDouble(q.number(i));
}

// The name of an id, looked up again only when the id changes (the kardex
// comes sorted by article).
class Nombre {
public:
    explicit Nombre(const QHash<int, QString> &nombres) : nombres_(nombres) {}
    const QString &operator()(int id)
    {
        if (!visto_ || id != id_) {
            nombre_ = nombres_.value(id);
            id_ = id;
            visto_ = true;
        }
        return nombre_;
    }

private:
    const QHash<int, QString> &nombres_;
    int id_ = 0;
    bool visto_ = false;
    QString nombre_;
};
const char *const kReorden = "select * from sp_reorden(:alm, :gpo, :art)";
const char *const kRecetas = "select * from sp_recetas(:suc, :prod)";
const char *const kEmpresa = "select first 1 nombre from t_datos_generales order by id";
// Pick lists of the selection window.
const char *const kGrupos = "select id, descripcion from t_catalogos where id_catalogo = 1 order by descripcion";
const char *const kAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11 order by descripcion";
const char *const kArticulos = "select id_articulo, descripcion from v_articulos order by descripcion";
// The count's rows: the warehouse, then a group by name and an article, each
// bound; the variant is chosen by which choices are made.
#define VENDAROAD_CONTEO                                                                              \
    "select id_alm, almacen, grupo, id_art, articulo, unidad, existencia from v_inventario " \
    "where id_alm = :alm"
const char *const kConteo = VENDAROAD_CONTEO " order by grupo, articulo, id_art";
const char *const kConteoGrupo = VENDAROAD_CONTEO " and grupo = cast(:grupo as varchar(100)) order by grupo, articulo, id_art";
const char *const kConteoArticulo = VENDAROAD_CONTEO " and id_art = :art order by grupo, articulo, id_art";
const char *const kConteoGrupoArticulo =
    VENDAROAD_CONTEO " and grupo = cast(:grupo as varchar(100)) and id_art = :art order by grupo, articulo, id_art";
#undef VENDAROAD_CONTEO
// One count adjustment.
const char *const kGeneraMovtos =
    "execute procedure SP_GENERA_MOVTOS(:movto, :alm, :fecha, :art, :cant, :tipo, :referencia)";
// The period closing.
const char *const kPeriodo = "select valor from t_parametros where nombre = 'PERIODO_ALMACEN' order by tipo";
const char *const kCierre = "execute procedure SP_CIERRE_PERIOD0(:periodo)";

QString s(const char *t)
{
    return QString::fromLatin1(t);
}

plat::Cantidad c(const fb::Query &q, const char *col)
{
    return plat::Cantidad::desdeVariant(q.value(s(col)));
}

plat::Moneda m(const fb::Query &q, const char *col)
{
    return plat::Moneda::desdeVariant(q.value(s(col)));
}

// One row of a report read by column name: the names are looked up once per
// statement, then every row is read by their positions.
class Fila {
public:
    Fila(const fb::Query &q, std::initializer_list<const char *> nombres) : q_(q)
    {
        for (const char *n : nombres)
            ix_.push_back(q.columnIndex(s(n)));
    }
    const QVariant &v(int k) const
    {
        valor_ = q_.value(ix_[size_t(k)]);
        return valor_;
    }
    int i(int k) const { return v(k).toInt(); }
    QString t(int k) const { return v(k).toString(); }
    QDate d(int k) const { return v(k).toDate(); }
    plat::Cantidad c(int k) const { return plat::Cantidad::desdeVariant(v(k)); }
    plat::Moneda m(int k) const { return plat::Moneda::desdeVariant(v(k)); }

private:
    const fb::Query &q_;
    std::vector<int> ix_;
    mutable QVariant valor_;
};

// Reads every row of a report statement in trInformes, committed.
template <typename F>
void lee(Tdm &dm, const char *sql, std::initializer_list<std::pair<QString, QVariant>> params, F fila)
{
    dm.conecta();
    fb::UnidadTrabajo u(dm.trInformes);
    fb::Query q(dm.trInformes, s(sql));
    q.bind(params);
    q.execute();
    while (q.next())
        fila(q);
    q.close();
    u.confirma();
}

// The same with the columns named once.
template <typename F>
void leeFilas(Tdm &dm, const char *sql, std::initializer_list<std::pair<QString, QVariant>> params,
              std::initializer_list<const char *> columnas, F fila)
{
    dm.conecta();
    fb::UnidadTrabajo u(dm.trInformes);
    fb::Query q(dm.trInformes, s(sql));
    q.bind(params);
    q.execute();
    const Fila f(q, columnas);
    while (q.next())
        fila(f);
    q.close();
    u.confirma();
}

std::vector<std::pair<int, QString>> pares(Tdm &dm, const char *sql)
{
    std::vector<std::pair<int, QString>> r;
    lee(dm, sql, {}, [&r](const fb::Query &q) { r.emplace_back(q.value(0).toInt(), q.value(1).toString()); });
    return r;
}

} // namespace

QStringList sentenciasExistencias()
{
    QStringList r;
    for (const char *t : {kExistencias, kKardex, kKardexTodos, kNombresArticulos, kNombresAlmacenes, kReorden, kRecetas, kEmpresa, kGrupos, kAlmacenes, kArticulos, kConteo,
                          kConteoGrupo, kConteoArticulo, kConteoGrupoArticulo, kGeneraMovtos, kPeriodo, kCierre})
        r << s(t);
    return r;
}

plat::Cantidad FilaConteo::ajuste() const
{
    const plat::Cantidad a = cant::resta(fisico, existencia);
    return cant::esCero(a) ? plat::Cantidad() : a;
}

std::vector<FilaExistencia> ServicioExistencias::existencias(int alm, int gpo, int art)
{
    std::vector<FilaExistencia> r;
    leeFilas(cat.dm, kExistencias, {{s("alm"), alm}, {s("gpo"), gpo}, {s("art"), art}},
             {"S_ID_ALM", "S_ALM", "S_ID_GPO", "S_GPO", "S_ID_ART", "S_ART", "S_EXIST_INI", "S_ENT", "S_SAL",
              "S_COSTO_ACT", "S_EXIST", "S_UNIDAD_PORC", "S_UNIDADES", "S_UNIDAD_COMP", "S_COSTO_TOT", "S_FECHA_ENT",
              "S_FECHA_SAL", "S_PROV"},
             [&r](const Fila &q) {
                 FilaExistencia f;
                 f.idAlm = q.i(0);
                 f.almacen = q.t(1);
                 f.idGrupo = q.i(2);
                 f.grupo = q.t(3);
                 f.idArt = q.i(4);
                 f.articulo = q.t(5);
                 f.existIni = q.c(6);
                 f.entradas = q.c(7);
                 f.salidas = q.c(8);
                 f.costoActual = q.m(9);
                 f.existencia = q.c(10);
                 f.unidadPorcion = q.t(11);
                 f.unidades = q.c(12);
                 f.unidadCompra = q.t(13);
                 f.costoTotal = q.m(14);
                 f.fechaEnt = q.d(15);
                 f.fechaSal = q.d(16);
                 f.proveedor = q.t(17);
                 r.push_back(std::move(f));
             });
    return r;
}

std::vector<FilaKardex> ServicioExistencias::kardex(int alm, int art, const QDate &desde, const QDate &hasta)
{
    std::vector<FilaKardex> r;
    if (art == 0) {
        cat.dm.conecta();
        fb::UnidadTrabajo u(cat.dm.trInformes);
        QHash<int, QString> articulos, almacenes;
        for (auto [sql, nombres] : {std::pair{kNombresArticulos, &articulos}, std::pair{kNombresAlmacenes, &almacenes}}) {
            fb::Query n(cat.dm.trInformes, s(sql));
            n.execute();
            while (n.next())
                nombres->insert(n.integer(0), n.text(1));
            n.close();
        }
        fb::Query q(cat.dm.trInformes, s(kKardexTodos));
        q.bind({{s("alm"), alm}, {s("fini"), desde}, {s("ffin"), hasta}});
        q.execute();
        // A year has hundreds of thousands of lines. Each is read straight
        // from the fetched row into a small record, in blocks, and the
        // report's rows are made at once at their number: no row is moved
        // as the list grows. The names are looked up when the article or
        // the warehouse changes, and a reference that repeats is one shared
        // text.
        std::vector<std::vector<Leida>> bloques;
        fb::SharedTexts referencias;
        std::size_t total = 0;
        while (q.next()) {
            if (bloques.empty() || bloques.back().size() == kLeidasPorBloque) {
                bloques.emplace_back();
                bloques.back().reserve(kLeidasPorBloque);
            }
            Leida &l = bloques.back().emplace_back();
            l.idArt = q.integer(0);
            l.fecha = q.date(1);
            l.mov = q.integer(2);
            l.idAlm = q.integer(3);
            l.tipo = q.integer(4);
            l.existIni = cantidad(q, 5);
            l.cant = cantidad(q, 6);
            l.costo = importe(q, 7);
            l.imptos = importe(q, 8);
            l.total = importe(q, 9);
            l.existNva = cantidad(q, 10);
            l.referencia = q.text(11, referencias);
            ++total;
        }
        q.close();
        u.confirma();
        r.reserve(total);
        Nombre articulo(articulos), almacen(almacenes);
        for (std::vector<Leida> &bloque : bloques) {
            for (Leida &l : bloque) {
                FilaKardex &f = r.emplace_back();
                f.idArt = l.idArt;
                f.articulo = articulo(l.idArt);
                f.fecha = l.fecha;
                f.mov = l.mov;
                f.almacen = almacen(l.idAlm);
                f.tipo = tipoMovimiento(l.tipo);
                f.referencia = std::move(l.referencia);
                f.existIni = l.existIni;
                f.cant = l.cant;
                f.existNva = l.existNva;
                f.costo = l.costo;
                f.imptos = l.imptos;
                f.total = l.total;
            }
            std::vector<Leida>().swap(bloque);
        }
        return r;
    }
    leeFilas(cat.dm, kKardex, {{s("alm"), alm}, {s("art"), art}, {s("fini"), desde}, {s("ffin"), hasta}},
             {"S_ID_ART", "S_ARTICULO", "S_FECHA", "S_MOV", "S_ALM", "S_TIPO_MOV", "S_EXIST_INI", "S_CANT", "S_COSTO",
              "S_IMPTOS", "S_TOTAL", "S_EXIST_NVA", "S_REFERENCIA"},
             [&r](const Fila &q) {
                 FilaKardex f;
                 f.idArt = q.i(0);
                 f.articulo = q.t(1);
                 f.fecha = q.d(2);
                 f.mov = q.i(3);
                 f.almacen = q.t(4);
                 f.tipo = q.t(5);
                 f.existIni = q.c(6);
                 f.cant = q.c(7);
                 f.costo = q.m(8);
                 f.imptos = q.m(9);
                 f.total = q.m(10);
                 f.existNva = q.c(11);
                 f.referencia = q.t(12);
                 r.push_back(std::move(f));
             });
    return r;
}

std::vector<FilaReorden> ServicioExistencias::reorden(int alm, int gpo, int art)
{
    std::vector<FilaReorden> r;
    lee(cat.dm, kReorden, {{s("alm"), alm}, {s("gpo"), gpo}, {s("art"), art}}, [&r](const fb::Query &q) {
        FilaReorden f;
        f.idAlm = q.integer(s("S_ID_ALM"));
        f.almacen = q.text(s("S_ALMACEN"));
        f.idArt = q.integer(s("S_ID_ART"));
        f.articulo = q.text(s("S_ARTICULO"));
        f.existencia = c(q, "S_EXISTENCIA");
        f.fechaEnt = q.value(s("S_FECHA_ULT_ENT")).toDate();
        f.fechaSal = q.value(s("S_FECHA_ULT_SAL")).toDate();
        f.proveedor = q.text(s("S_PROVEEDOR"));
        f.requerido = c(q, "S_REQUERIDO");
        f.unidad = q.text(s("S_UNIDAD"));
        f.unidadDesc = q.text(s("S_UNIDAD_DESC"));
        r.push_back(std::move(f));
    });
    return r;
}

std::vector<FilaReceta> ServicioExistencias::recetas(int suc, int prod)
{
    std::vector<FilaReceta> r;
    lee(cat.dm, kRecetas, {{s("suc"), suc}, {s("prod"), prod}}, [&r](const fb::Query &q) {
        FilaReceta f;
        f.idSuc = q.integer(s("S_ID_SUC"));
        f.sucursal = q.text(s("S_SUCURSAL"));
        f.idProd = q.integer(s("S_ID_PROD"));
        f.producto = q.text(s("S_PRODUCTO"));
        f.costo = m(q, "S_COSTO");
        f.idArt = q.integer(s("S_ID_ART"));
        f.articulo = q.text(s("S_ARTICULO"));
        f.cant = c(q, "S_CANT");
        f.unidad = q.text(s("S_UNIDAD"));
        f.almacen = q.text(s("S_ALMACEN"));
        r.push_back(std::move(f));
    });
    return r;
}

QString ServicioExistencias::empresa()
{
    QString nombre;
    lee(cat.dm, kEmpresa, {}, [&nombre](const fb::Query &q) { nombre = q.value(0).toString(); });
    return nombre;
}

std::vector<std::pair<int, QString>> ServicioExistencias::grupos()
{
    return pares(cat.dm, kGrupos);
}

std::vector<std::pair<int, QString>> ServicioExistencias::almacenes()
{
    return pares(cat.dm, kAlmacenes);
}

std::vector<std::pair<int, QString>> ServicioExistencias::articulos()
{
    return pares(cat.dm, kArticulos);
}

std::vector<FilaConteo> ServicioExistencias::conteo(const FiltroConteo &f)
{
    const char *sql = f.grupo ? (f.idArt ? kConteoGrupoArticulo : kConteoGrupo) : (f.idArt ? kConteoArticulo : kConteo);
    cat.iniciaCatalogos();
    std::vector<FilaConteo> r;
    fb::UnidadTrabajo u(cat.trCatalogos, fb::UnidadTrabajo::Cierre::Retiene);
    fb::Query q(cat.trCatalogos, s(sql));
    q.setParam(s("alm"), f.idAlm);
    if (f.grupo)
        q.setParam(s("grupo"), *f.grupo);
    if (f.idArt)
        q.setParam(s("art"), *f.idArt);
    q.execute();
    while (q.next()) {
        FilaConteo fila;
        fila.idAlm = q.integer(s("id_alm"));
        fila.almacen = q.text(s("almacen"));
        fila.grupo = q.text(s("grupo"));
        fila.idArt = q.integer(s("id_art"));
        fila.articulo = q.text(s("articulo"));
        fila.unidad = q.text(s("unidad"));
        fila.existencia = c(q, "existencia");
        fila.fisico = fila.existencia;
        r.push_back(std::move(fila));
    }
    q.close();
    u.confirma();
    return r;
}

int ServicioExistencias::ajusta(int movto, int idAlm, const QDate &fecha, int idArt, plat::Cantidad q, int tipo,
                                const QString &referencia)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.trCatalogos, fb::UnidadTrabajo::Cierre::Retiene);
    const auto fila = fb::selectOne(cat.trCatalogos, s(kGeneraMovtos),
                                    {{s("movto"), movto},
                                     {s("alm"), idAlm},
                                     {s("fecha"), fecha},
                                     {s("art"), idArt},
                                     {s("cant"), q.aVariant()},
                                     {s("tipo"), tipo},
                                     {s("referencia"), referencia}});
    u.confirma();
    // A unit nested in a running trCatalogos only released its savepoint:
    // the adjustment must stay even when a later one fails.
    if (u.anidada())
        cat.confirmaCatalogos(true);
    return fila.value(0).toInt();
}

int ServicioExistencias::periodoCierre()
{
    QVariant v;
    lee(cat.dm, kPeriodo, {}, [&v](const fb::Query &q) {
        if (v.isNull())
            v = q.value(0);
    });
    bool ok = false;
    const int p = v.toString().trimmed().toInt(&ok);
    // Held as a byte, as the closing has always read it.
    return ok ? (p & 0xFF) : 0;
}

void ServicioExistencias::cierraPeriodo(int periodo)
{
    cat.dm.conecta();
    fb::UnidadTrabajo u(cat.dm.trMovimientos);
    fb::exec(cat.dm.trMovimientos, s(kCierre), {{s("periodo"), periodo}});
    u.confirma();
    if (u.anidada())
        cat.dm.trMovimientos.commit();
}

} // namespace vendaroad
