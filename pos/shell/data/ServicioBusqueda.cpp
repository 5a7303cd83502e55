#include "pos/shell/data/ServicioBusqueda.h"

#include "platform/db/UnidadTrabajo.h"

namespace vendaro {

namespace {

// Customers whose name, surnames, RFC or phone hold the text, by their
// full name. The text is one bound pattern with '%' and '_' escaped, so
// quotes, wildcards and any other character are searched as typed and never
// change the statement. The pattern is typed once, as wide as kAnchoPatron,
// so that no column it is compared with (the phone is the narrowest) limits
// what may be searched.
const char *const kClientes =
    "select id_cliente as codigo, "
    " cast(coalesce(nombre, '') || ' ' || coalesce(a_paterno, '') || ' ' || coalesce(a_materno, '') "
    "   as varchar(120)) as descripcion, "
    " telefono as otro, ' ' as existencia "
    "from t_clientes, (select cast(:patron as varchar(4000)) as patron from rdb$database) b "
    "where upper(nombre) like b.patron escape '\\' or upper(a_paterno) like b.patron escape '\\' "
    "   or upper(a_materno) like b.patron escape '\\' or upper(rfc) like b.patron escape '\\' "
    "   or telefono like b.patron escape '\\' "
    "order by 2";

// Products whose description holds the text (searched as typed, as for
// customers), by description, with their price and stock.
const char *const kArticulos =
    "select id_producto as codigo, descripcion, precio as otro, existencia "
    "from t_productos, (select cast(:patron as varchar(4000)) as patron from rdb$database) b "
    "where upper(descripcion) like b.patron escape '\\' and id_producto > 0 "
    "order by 2";

// One customer, whole.
const char *const kCliente =
    "select id_cliente, nombre, a_paterno, a_materno, calle_num, colonia, ciudad, estado, cp, rfc, telefono, fax, "
    " correo_e, codigo_tarjeta, credito_asignado, credito_utilizado, credito_activo "
    "from t_clientes where id_cliente = :id_cliente";

// One product, whole but for its picture.
const char *const kProducto =
    "select id_producto, descripcion, id_grupo, precio, codigo_barras, id_lugar_impresion, existencia, "
    " requiere_nota "
    "from t_productos where id_producto = :producto";

// How long the bound pattern may be. A text whose pattern is longer is
// longer than any column it is searched in: it finds nothing, and is not
// refused.
constexpr qsizetype kAnchoPatron = 4000;

} // namespace

QStringList ServicioBusqueda::sentencias()
{
    QStringList lista;
    for (const char *s : {kClientes, kArticulos, kCliente, kProducto})
        lista << QString::fromLatin1(s);
    return lista;
}

std::vector<FilaBusqueda> ServicioBusqueda::clientes(const QString &texto)
{
    return lista(kClientes, texto);
}

std::vector<FilaBusqueda> ServicioBusqueda::articulos(const QString &texto)
{
    return lista(kArticulos, texto);
}

std::vector<FilaBusqueda> ServicioBusqueda::lista(const char *sql, const QString &texto)
{
    std::vector<FilaBusqueda> filas;
    const QString patron = fb::likeContaining(texto);
    if (patron.size() > kAnchoPatron)
        return filas;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(sql));
        q.setParam(QStringLiteral("patron"), patron);
        q.execute();
        while (q.next())
            filas.push_back({q.integer(QStringLiteral("codigo")), q.text(QStringLiteral("descripcion")),
                             q.value(QStringLiteral("otro")), q.value(QStringLiteral("existencia"))});
        q.close();
    }
    unidad.confirma();
    return filas;
}

std::optional<ClienteBuscado> ServicioBusqueda::cliente(int idCliente)
{
    std::optional<ClienteBuscado> c;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(kCliente));
        q.setParam(QStringLiteral("id_cliente"), idCliente);
        q.execute();
        if (q.next()) {
            ClienteBuscado r;
            r.idCliente = q.integer(QStringLiteral("id_cliente"));
            r.datos = DatosCliente{q.text(QStringLiteral("nombre")),    q.text(QStringLiteral("a_paterno")),
                                   q.text(QStringLiteral("a_materno")), q.text(QStringLiteral("calle_num")),
                                   q.text(QStringLiteral("colonia")),   q.text(QStringLiteral("ciudad")),
                                   q.text(QStringLiteral("estado"))};
            r.cp = q.text(QStringLiteral("cp"));
            r.rfc = q.text(QStringLiteral("rfc"));
            r.telefono = q.text(QStringLiteral("telefono"));
            r.fax = q.text(QStringLiteral("fax"));
            r.correo = q.text(QStringLiteral("correo_e"));
            r.codigoTarjeta = q.text(QStringLiteral("codigo_tarjeta"));
            r.creditoAsignado = Moneda::desdeVariant(q.value(QStringLiteral("credito_asignado")));
            r.creditoUtilizado = Moneda::desdeVariant(q.value(QStringLiteral("credito_utilizado")));
            r.creditoActivo = q.integer(QStringLiteral("credito_activo")) != 0;
            c = r;
        }
        q.close();
    }
    unidad.confirma();
    return c;
}

std::optional<ProductoBuscado> ServicioBusqueda::producto(int idProducto)
{
    std::optional<ProductoBuscado> p;
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    {
        fb::Query q(dm_.trCaptura, QString::fromLatin1(kProducto));
        q.setParam(QStringLiteral("producto"), idProducto);
        q.execute();
        if (q.next()) {
            ProductoBuscado r;
            r.idProducto = q.integer(QStringLiteral("id_producto"));
            r.descripcion = q.text(QStringLiteral("descripcion"));
            r.idGrupo = q.integer(QStringLiteral("id_grupo"));
            r.precio = Moneda::desdeVariant(q.value(QStringLiteral("precio")));
            r.codigoBarras = q.text(QStringLiteral("codigo_barras"));
            r.idLugarImpresion = q.integer(QStringLiteral("id_lugar_impresion"));
            r.existencia = plat::Cantidad::desdeVariant(q.value(QStringLiteral("existencia")));
            r.requiereNota = q.integer(QStringLiteral("requiere_nota")) != 0;
            p = r;
        }
        q.close();
    }
    unidad.confirma();
    return p;
}

} // namespace vendaro
