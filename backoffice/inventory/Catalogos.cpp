/*
 * Defines the inventory catalogs' data (suppliers, tax rates, the article list and the article
 * record) as statics built on first use, and the windows' hooks on Catalogo. Each completo checks
 * the required fields, warning and returning false when one is missing. Articulos::guardaRegistro
 * writes an article together with its optional opening stock in one unit of work in trCatalogos.
 * The article window lists v_articulos but saves to t_articulos, so its constructor gets two
 * different definitions; the other windows pass the same one twice.
 */
#include "backoffice/inventory/Catalogos.h"

#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

namespace vendaroad {

namespace {

// Returns false so that completo can end with "|| advierteRequeridos()": the warning is shown only
// when the required test fails, and the result stays false.
bool advierteRequeridos()
{
    comun::muestraAdvertencia(QString::fromUtf8(kRequeridos), QStringLiteral("Advertencia"));
    return false;
}

} // namespace

const DefDatos &defProveedores()
{
    static const DefDatos d = [] {
        // id_prov is numbered from the T_PROVEEDORES series; a new supplier starts with id_prov 0,
        // so guarda allocates its key.
        DefDatos x = defTabla("qrProvee", "t_proveedores", "id_prov", "T_PROVEEDORES",
                              "select * from t_proveedores order by id_prov", "nombre direccion telefono fax contacto",
                              {{QStringLiteral("id_prov"), 0}});
        x.referido = Referido::Proveedor;
        return x;
    }();
    return d;
}

const DefDatos &defImpuestos()
{
    // Tax rates are rows of the shared t_catalogos table: the key is the pair (id_catalogo, id),
    // and only id comes from catalogue 13's series, since serieTabla stays empty.
    static const DefDatos d = [] {
        DefDatos x;
        x.nombre = QStringLiteral("qrImptos");
        x.tabla = QStringLiteral("t_catalogos");
        x.claves = {QStringLiteral("id_catalogo"), QStringLiteral("id")};
        x.claveSerie = QStringLiteral("id");
        x.serieCatalogo = 13;
        x.selectLista = QStringLiteral("select * from t_catalogos where id_catalogo = 13 order by num_1");
        x.editadas = columnas("descripcion num_1 texto_1");
        // The defaults pin id_catalogo to 13, so a new record falls in this catalogue and in the
        // list's where clause.
        x.porOmision = {{QStringLiteral("id_catalogo"), 13}, {QStringLiteral("id"), 0}, {QStringLiteral("num_1"), 0.0}};
        x.referido = Referido::Impuesto;
        return x;
    }();
    return d;
}

const DefDatos &defVArticulos()
{
    // Serves only as the article window's list (see the Articulos constructor): it has no series
    // and no edited columns.
    static const DefDatos d = defTabla("qrVArticulos", "v_articulos", "id_articulo", "",
                                    "select * from v_articulos order by id_grupo, descripcion", "", {});
    return d;
}

const DefDatos &defArticulos()
{
    static const DefDatos d = [] {
        QVariantMap m;
        // Ids default to 0, meaning nothing chosen, which completo refuses; figures default to 0.0
        // and porciones to 1.0.
        for (const char *c : {"id_articulo", "id_grupo", "id_unidad", "id_unidad_porc", "id_porcent_imptos", "id_almacen"})
            m.insert(QString::fromLatin1(c), 0);
        for (const char *c : {"porcent_merma", "minimo", "reorden", "maximo", "precio_venta_1", "precio_venta_2",
                              "precio_venta_3"})
            m.insert(QString::fromLatin1(c), 0.0);
        m.insert(QStringLiteral("porciones"), 1.0);
        DefDatos x = defTabla(
            "qrArticulos", "t_articulos", "id_articulo", "T_ARTICULOS", "select * from t_articulos order by id_articulo",
            "descripcion id_grupo id_unidad porciones id_unidad_porc id_porcent_imptos porcent_merma codigo_barras "
            "id_almacen minimo reorden maximo precio_venta_1 precio_venta_2 precio_venta_3",
            m);
        x.referido = Referido::Articulo;
        return x;
    }();
    return d;
}

Almacenes::Almacenes(TdmCat &dm)
    : Catalogo(dm, proceso::kAlmacenes, TdmCat::def(Datos::Almacenes), TdmCat::def(Datos::Almacenes))
{
}
bool Almacenes::completo()
{
    return tiene(QStringLiteral("descripcion")) || advierteRequeridos();
}

Proveedores::Proveedores(TdmCat &dm) : Catalogo(dm, proceso::kProveedores, defProveedores(), defProveedores()) {}
bool Proveedores::completo()
{
    return tiene(QStringLiteral("nombre")) || advierteRequeridos();
}

Impuestos::Impuestos(TdmCat &dm) : Catalogo(dm, proceso::kImpuestos, defImpuestos(), defImpuestos()) {}
bool Impuestos::completo()
{
    // Both the description and the rate in num_1 are required; a missing either one warns and
    // refuses.
    return (tiene(QStringLiteral("descripcion")) && tiene(QStringLiteral("num_1"))) || advierteRequeridos();
}

Articulos::Articulos(TdmCat &dm) : Catalogo(dm, proceso::kArticulos, defVArticulos(), defArticulos()), svc_(dm) {}

void Articulos::alMostrar()
{
    Catalogo::alMostrar();
    // Each opening of the window starts a new "Captura inicial" movement: with 0, the first
    // capture creates one, and later captures reuse the number guardaRegistro stores.
    movCapturaInicial = 0;
    capturaVisible = false;
}

Catalogo::Resultado Articulos::agregarArticulo()
{
    const Resultado r = agregar();
    if (r == Resultado::Registro) {
        // The capture fields are reset only when agregar really opened a record.
        cantidadCaptura = costoCaptura = QStringLiteral("0");
        capturaVisible = true;
    }
    return r;
}

Catalogo::Resultado Articulos::modificarArticulo(int fila)
{
    const Resultado r = modificar(fila);
    if (r == Resultado::Registro)
        capturaVisible = false;
    return r;
}

int Articulos::filaDe(int idArticulo) const
{
    // Linear scan of the loaded list rows, matched on id_articulo.
    for (size_t i = 0; i < filas().size(); ++i)
        if (filas()[i].value(QStringLiteral("id_articulo")).toInt() == idArticulo)
            return int(i);
    return -1;
}

bool Articulos::autorizaImpresion() const
{
    // The print right is its own process number, offset from the articles' process.
    return autoriza(proceso::kArticulos + proceso::kImprimirInventarioOffset);
}

bool Articulos::completo()
{
    // A selector id of 0 counts as not chosen.
    const auto elegido = [this](const char *c) { return valor(QString::fromLatin1(c)).toInt() != 0; };
    if (!tiene(QStringLiteral("descripcion")) || !elegido("id_almacen") || !elegido("id_grupo")
        || !elegido("id_unidad") || !elegido("id_unidad_porc") || !elegido("id_porcent_imptos"))
        return advierteRequeridos();
    const QVariant p = valor(QStringLiteral("porciones"));
    // An empty, zero or negative porciones is replaced by 1 rather than refused: for example, ""
    // or "-2" becomes 1.0.
    if (p.isNull() || p.toString().trimmed().isEmpty() || p.toDouble() <= 0)
        fijaValor(QStringLiteral("porciones"), 1.0);
    return true;
}

void Articulos::guardaRegistro(Registro &r)
{
    // The article, its capture and its stock are one unit of work; the
    // record given is changed only when all of it is written.
    dm_.iniciaCatalogos();
    fb::UnidadTrabajo unidad(dm_.trCatalogos);
    // The key, the barcode and the price fill-ins go on the copy, so a save that throws leaves the
    // window's record as typed.
    Registro copia = r;
    QVariantMap &v = copia.valores;
    // The key is taken here rather than left to guarda because the default barcode needs it: id 57
    // with an empty barcode is saved as "57".
    if (v.value(QStringLiteral("id_articulo")).toInt() == 0)
        v.insert(QStringLiteral("id_articulo"), dm_.obtenConsecutivo(QStringLiteral("T_ARTICULOS"), 0));
    // Trimmed and upper-cased: " ab12 " becomes "AB12".
    const QString barras = v.value(QStringLiteral("codigo_barras")).toString().trimmed().toUpper();
    v.insert(QStringLiteral("codigo_barras"),
             barras.isEmpty() ? v.value(QStringLiteral("id_articulo")).toString() : barras);
    const auto cero = [&v](const char *c) { return plat::Moneda::desdeVariant(v.value(QString::fromLatin1(c))).esCero(); };
    // The cascade runs in order, so prices 10, 0, 0 become 10, 10, 10: price 3 copies the price 2
    // just filled.
    if (cero("precio_venta_2"))
        v.insert(QStringLiteral("precio_venta_2"), v.value(QStringLiteral("precio_venta_1")));
    if (cero("precio_venta_3"))
        v.insert(QStringLiteral("precio_venta_3"), v.value(QStringLiteral("precio_venta_2")));
    // Read before guarda, which receives copia by reference, so the branch below reflects whether
    // this save was an insert.
    const bool nuevo = copia.nuevo;
    dm_.guarda(defRegistro(), copia);
    const int id = v.value(QStringLiteral("id_articulo")).toInt();
    int mov = movCapturaInicial;
    // Only a new article with the capture group shown gets opening stock, and only for a positive,
    // non-zero quantity. An unreadable cost counts as zero. An existing article has its limits
    // updated instead.
    if (nuevo && capturaVisible) {
        const plat::Cantidad q = cant::desdeTexto(cantidadCaptura);
        if (q > plat::Cantidad() && !cant::esCero(q)) {
            const auto a = svc_.articuloEnCatalogos(id);
            // capturaInicial gets the window's current movement (0 the first time) and returns the
            // one to reuse for the next article.
            mov = svc_.capturaInicial(mov, *a, q, plat::Moneda::desdeTexto(costoCaptura).value_or(plat::Moneda()));
        }
    } else if (!nuevo) {
        if (const auto a = svc_.articuloEnCatalogos(id))
            svc_.actualizaLimites(*a);
    }
    unidad.confirma();
    // The window's record and movement change only after confirma has succeeded.
    r = copia;
    movCapturaInicial = mov;
    capturaVisible = false;
}

} // namespace vendaroad
