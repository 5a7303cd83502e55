/*
 * Reads, inserts, updates and deletes the rows of the back office's catalogues and tables from a
 * DefDatos description of each, building the SQL from its table, key columns and edited columns.
 * def hands out one static description per Datos value. Every read and write runs in trCatalogos,
 * which stays open across calls until confirmaCatalogos or deshaceCatalogos ends it, so the
 * program sees its own uncommitted edits. New keys come from a stored procedure run in the
 * separate trFlash. An update expects the Registro to come from lee or an earlier guarda: it locks
 * the row, compares it with the values read then, and throws RegistroCambiado when they differ.
 */
#include "backoffice/data/TdmCat.h"

#include "platform/db/UnidadTrabajo.h"

#include <QDate>

namespace vendaroad {

namespace {

// The next key of a table or catalogue; the procedure writes the series.
const char *const kConsecutivo = "execute procedure sp_cat_consecutivo(:e_tabla, :e_id_cat)";
// Branch 1's parameters, inserted again for a new branch.
const char *const kCopiaParametros =
    "insert into t_parametros (tipo, nombre, descripcion, valor, tipo_editor, grupo) "
    "select :sucursal, nombre, descripcion, valor, tipo_editor, grupo from t_parametros where tipo = 1";
// Pick lists.
const char *const kAlmacenes = "select id, descripcion from t_catalogos where id_catalogo = 11 order by descripcion, num_1";
const char *const kRangosFolios = "select id_folios, num_aprobacion from t_facturas_folios order by id_folios";
// Each non-null value appears once; "order by 1" sorts on the only selected column.
const char *const kCiudades = "select distinct ciudad from t_clientes where ciudad is not null order by 1";
const char *const kEstados = "select distinct estado from t_clientes where estado is not null order by 1";

// All these catalogues share t_catalogos and are told apart by id_catalogo. For example,
// catalogo("qrUnidades", 2, "descripcion", …) lists with "select * from t_catalogos where
// id_catalogo = 2 order by descripcion", and its keys come from catalogue 2's own series.
DefDatos catalogo(const char *nombre, int numero, const char *orden, const char *editadas)
{
    DefDatos d;
    d.nombre = QString::fromLatin1(nombre);
    d.tabla = QStringLiteral("t_catalogos");
    d.claves = {QStringLiteral("id_catalogo"), QStringLiteral("id")};
    d.claveSerie = QStringLiteral("id");
    d.serieCatalogo = numero;
    d.selectLista = QStringLiteral("select * from t_catalogos where id_catalogo = %1 order by %2")
                        .arg(numero).arg(QString::fromLatin1(orden));
    d.editadas = columnas(editadas);
    // An id of 0 marks a record with no key yet, and guarda replaces it with the next consecutive.
    d.porOmision = {{QStringLiteral("id_catalogo"), numero}, {QStringLiteral("id"), 0}, {QStringLiteral("num_1"), 0}};
    return d;
}

// The same data, kept while other rows point at its records.
DefDatos referida(DefDatos d, Referido r)
{
    d.referido = r;
    return d;
}

// The edited columns of a record as they are in `valores`.
QVariantMap editadasDe(const DefDatos &d, const QVariantMap &valores)
{
    QVariantMap m;
    // A column missing from valores goes in as a null QVariant.
    for (const QString &c : d.editadas)
        m.insert(c, valores.value(c));
    return m;
}

// Whether a value read now is the one read before (both null, or equal).
bool mismoValor(const QVariant &ahora, const QVariant &antes)
{
    // Two nulls match; a null never matches a non-null value.
    if (ahora.isNull() || antes.isNull())
        return ahora.isNull() == antes.isNull();
    // When either side holds bytes, both are compared as bytes instead of with QVariant's own
    // equality.
    if (ahora.typeId() == QMetaType::QByteArray || antes.typeId() == QMetaType::QByteArray)
        return ahora.toByteArray() == antes.toByteArray();
    return ahora == antes;
}

QVariantMap filaActual(const fb::Query &q)
{
    QVariantMap m;
    // Column names are lowercased, so they match the lowercase names in DefDatos when rows are
    // looked up by column.
    for (int i = 0; i < q.columnCount(); ++i)
        m.insert(q.columnName(i).toLower(), q.value(i));
    return m;
}

std::vector<std::pair<int, QString>> pares(fb::Transaction &tr, const char *sql)
{
    std::vector<std::pair<int, QString>> r;
    fb::Query q(tr, QString::fromLatin1(sql));
    q.execute();
    while (q.next())
        r.emplace_back(q.value(0).toInt(), q.value(1).toString());
    return r;
}

QStringList textos(fb::Transaction &tr, const char *sql)
{
    QStringList r;
    fb::Query q(tr, QString::fromLatin1(sql));
    q.execute();
    while (q.next())
        r << q.value(0).toString();
    return r;
}

} // namespace

QStringList columnas(const char *lista)
{
    // Runs of spaces are skipped, so an empty list text gives no columns, as for kVClientes.
    return QString::fromLatin1(lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Tables with a single key column, which is also the column that gets the series. The series is
// named by `serie`, and serieCatalogo keeps its default.
DefDatos defTabla(const char *nombre, const char *tbl, const char *clave, const char *serie, const char *lista,
               const char *editadas, QVariantMap porOmision)
{
    DefDatos d;
    d.nombre = QString::fromLatin1(nombre);
    d.tabla = QString::fromLatin1(tbl);
    d.claves = {QString::fromLatin1(clave)};
    d.claveSerie = QString::fromLatin1(clave);
    d.serieTabla = QString::fromLatin1(serie);
    d.selectLista = QString::fromLatin1(lista);
    d.editadas = columnas(editadas);
    d.porOmision = std::move(porOmision);
    return d;
}


// Both transactions run on the main module's connection, so the Tdm must outlive this object.
TdmCat::TdmCat(Tdm &modulo)
    : dm(modulo),
      trCatalogos(modulo.dbBDD_VD, QStringLiteral("trCatalogos")),
      trFlash(modulo.dbBDD_VD, QStringLiteral("trFlash"))
{
}

TdmCat::~TdmCat()
{
    // trFlash is committed before trCatalogos, and errors are swallowed as in Tdm's destructor.
    try {
        if (trFlash.active())
            trFlash.commit();
        if (trCatalogos.active())
            trCatalogos.commit();
    } catch (...) {
    }
}

// The descriptions are function-local statics, built on first use and shared afterwards, so the
// returned references stay valid for the whole run.
const DefDatos &TdmCat::def(Datos datos)
{
    using M = QVariantMap;
    static const DefDatos kDatosGen = referida(defTabla(
        "qrDatosGen", "t_datos_generales", "id", "T_DATOS_GENERALES", "select * from t_datos_generales order by id",
        "nombre calle_num colonia ciudad estado cp tel_1 tel_2 fax rfc adicional_1 adicional_2 adicional_3 "
        "nota_1 nota_2 nota_3 id_folios logo",
        M{{QStringLiteral("id"), 0}}), Referido::DatosGen);
    static const DefDatos kSucursales = [] {
        DefDatos d = defTabla("qrSucursales", "t_sucursales", "id_sucursal", "T_SUCURSALES",
                           "select * from t_sucursales order by id_sucursal",
                           "descripcion efectivo_inicial efectivo_maximo id_datos_generales",
                           M{{QStringLiteral("id_sucursal"), 0}, {QStringLiteral("turno_operacion"), 1},
                             {QStringLiteral("folio_cuentas"), 0}, {QStringLiteral("folio_cortes"), 0},
                             {QStringLiteral("efectivo_inicial"), 0.0}, {QStringLiteral("efectivo_maximo"), 0.0},
                             {QStringLiteral("corte_caja"), 1}, {QStringLiteral("corte_turno"), 1},
                             {QStringLiteral("id_cajero"), 0}, {QStringLiteral("id_carta_uso"), 0}});
        d.copiaParametros = true;
        d.referido = Referido::Sucursal;
        // t_sucursales is a view over this table, with the same columns.
        d.tablaBloqueo = QStringLiteral("t_sucursales_datos");
        return d;
    }();
    static const DefDatos kUnidades =
        referida(catalogo("qrUnidades", 2, "descripcion", "descripcion observaciones"), Referido::Unidad);
    static const DefDatos kLugaresImp = [] {
        DefDatos d = catalogo("qrLugaresImp", 3, "id_catalogo, id",
                              "id_catalogo id descripcion texto_1 num_1 texto_2 num_2 observaciones");
        // One list covers catalogues 3 and 4. With claveSerie empty, guarda never draws a key for
        // these rows.
        d.selectLista = QStringLiteral("select * from t_catalogos where id_catalogo in (3, 4) order by id_catalogo, id");
        d.claveSerie.clear(); // the user types the key
        d.serieCatalogo = 0;
        d.referido = Referido::LugarImpresion;
        return d;
    }();
    // Rows with id_fp of 999 or more stay out of the list.
    static const DefDatos kFormasPago = referida(defTabla(
        "qrFormasPago", "t_formas_pago", "id_fp", "T_FORMAS_PAGO",
        "select * from t_formas_pago where id_fp < 999 order by id_fp",
        "descripcion permite_dar_cambio requiere_autorizacion es_informativo es_efectivo moneda_extranjera "
        "tipo_cambio requiere_referencia",
        M{{QStringLiteral("id_fp"), 0}, {QStringLiteral("permite_dar_cambio"), 0},
          {QStringLiteral("requiere_autorizacion"), 0}, {QStringLiteral("es_informativo"), 0},
          {QStringLiteral("es_efectivo"), 0}, {QStringLiteral("moneda_extranjera"), 0},
          {QStringLiteral("tipo_cambio"), 1.0}, {QStringLiteral("requiere_referencia"), 0},
          {QStringLiteral("sistema"), 0}}), Referido::FormaPago);
    static const DefDatos kMovCaja =
        referida(catalogo("qrMovCaja", 14, "id", "descripcion num_1 observaciones"), Referido::MovCaja);
    static const DefDatos kAreas =
        referida(catalogo("qrAreas", 9, "descripcion", "descripcion observaciones"), Referido::Area);
    static const DefDatos kFactFolios = [] {
        DefDatos d = defTabla("qrFactFolios", "t_facturas_folios", "id_folios", "T_FACTURAS_FOLIOS",
                           "select * from t_facturas_folios order by id_folios, folios_vigentes desc",
                           "num_aprobacion fecha_aprobacion folio_ini folio_fin cbb logo_fact",
                           M{{QStringLiteral("id_folios"), 0}, {QStringLiteral("folio_ini"), 0},
                             {QStringLiteral("folio_fin"), 0}, {QStringLiteral("folios_vigentes"), 1}});
        // On insert, guarda starts folio_act at the range's folio_ini.
        d.folioActualNuevo = true;
        d.referido = Referido::FactFolios;
        return d;
    }();
    // No series and no edited columns: this description only serves lista and lee.
    static const DefDatos kVClientes = defTabla("qrVClientes", "v_clientes", "id_cliente", "",
                                             "select * from v_clientes order by id_cliente", "", M{});
    static const DefDatos kClientes = referida(defTabla(
        "qrClientes", "t_clientes", "id_cliente", "T_CLIENTES", "select * from t_clientes order by id_cliente",
        "nombre a_paterno a_materno sexo nacionalidad fecha_nacimiento rfc curp correo_e id_tarjeta_descto "
        "calle_num entre_calles colonia ciudad estado cp telefono fax observaciones credito_asignado "
        "credito_activo codigo_tarjeta",
        M{{QStringLiteral("id_cliente"), 0}, {QStringLiteral("id_tarjeta_descto"), 0}}), Referido::Cliente);
    static const DefDatos kAlmacenes = referida(
        catalogo("qrAlmacenes", 11, "descripcion, num_1", "descripcion num_1 observaciones"), Referido::Almacen);

    switch (datos) {
    case Datos::DatosGen: return kDatosGen;
    case Datos::Sucursales: return kSucursales;
    case Datos::Unidades: return kUnidades;
    case Datos::LugaresImp: return kLugaresImp;
    case Datos::FormasPago: return kFormasPago;
    case Datos::MovCaja: return kMovCaja;
    case Datos::Areas: return kAreas;
    case Datos::FactFolios: return kFactFolios;
    case Datos::VClientes: return kVClientes;
    case Datos::Clientes: return kClientes;
    case Datos::Almacenes: return kAlmacenes;
    }
    // A value outside the switch falls back to the areas description.
    return kAreas;
}

int TdmCat::obtenConsecutivo(const QString &nombreTabla, int catalogo)
{
    dm.conecta();
    // The procedure runs in trFlash, not trCatalogos, so drawing a key does not join the pending
    // catalogue edits.
    fb::UnidadTrabajo unidad(trFlash);
    const auto fila = fb::selectOne(trFlash, QString::fromLatin1(kConsecutivo),
                                    {{QStringLiteral("e_tabla"), nombreTabla}, {QStringLiteral("e_id_cat"), catalogo}});
    unidad.confirma();
    // A call that returns no row gives 0.
    return fila.isEmpty() ? 0 : fila.at(0).toInt();
}

void TdmCat::iniciaCatalogos()
{
    dm.conecta();
    // Starts a transaction only when none is active, so successive reads and saves share one
    // transaction until it is confirmed or undone.
    trCatalogos.startIfIdle();
}

void TdmCat::confirmaCatalogos(bool retener)
{
    if (!trCatalogos.active())
        return;
    // A retaining commit keeps the transaction context, so open lists go on reading. A plain
    // commit ends it, and the next iniciaCatalogos starts a new one.
    if (retener)
        trCatalogos.commitRetaining();
    else
        trCatalogos.commit();
}

void TdmCat::deshaceCatalogos()
{
    // Undoes the uncommitted edits but keeps the transaction open.
    if (trCatalogos.active())
        trCatalogos.rollbackRetaining();
}

std::vector<QVariantMap> TdmCat::lista(const DefDatos &d)
{
    iniciaCatalogos();
    std::vector<QVariantMap> filas;
    fb::Query q(trCatalogos, d.selectLista);
    q.execute();
    while (q.next())
        filas.push_back(filaActual(q));
    return filas;
}

Registro TdmCat::nuevo(const DefDatos &d) const
{
    Registro r;
    r.valores = d.porOmision;
    if (d.tabla == QLatin1String("t_sucursales"))
        r.valores.insert(QStringLiteral("fecha_operacion"), QDate::currentDate());
    return r;
}

Registro TdmCat::lee(const DefDatos &d, const QVariantMap &llave)
{
    iniciaCatalogos();
    QStringList donde;
    // For keys id_catalogo and id this gives "id_catalogo = :k_id_catalogo and id = :k_id". The k_
    // prefix keeps key parameters apart from column parameters when an update edits a key column,
    // as kLugaresImp does.
    for (const QString &c : d.claves)
        donde << c + QStringLiteral(" = :k_") + c;
    fb::Query q(trCatalogos, QStringLiteral("select * from ") + d.tabla + QStringLiteral(" where ")
                                 + donde.join(QStringLiteral(" and ")));
    for (const QString &c : d.claves)
        q.setParam(QStringLiteral("k_") + c, llave.value(c));
    q.execute();
    Registro r;
    // When no row matches, the Registro comes back without values, original or leidos.
    if (q.next()) {
        r.valores = filaActual(q);
        r.nuevo = false;
        for (const QString &c : d.claves)
            r.original.insert(c, r.valores.value(c));
        // This snapshot is what compruebaSinCambios later compares the locked row against.
        r.leidos = editadasDe(d, r.valores);
    }
    return r;
}

void TdmCat::guarda(const DefDatos &d, Registro &r)
{
    iniciaCatalogos();
    // A key is drawn only for a new record whose series column is 0 or absent; a missing value
    // converts to 0.
    if (r.nuevo && !d.claveSerie.isEmpty() && r.valores.value(d.claveSerie).toInt() == 0)
        r.valores.insert(d.claveSerie, obtenConsecutivo(d.serieTabla, d.serieCatalogo));
    fb::UnidadTrabajo unidad(trCatalogos);
    if (r.nuevo) {
        // Keys come first, then edited columns, then default columns, each only once. For
        // kUnidades this gives id_catalogo, id, descripcion, observaciones, num_1, because the
        // default keys id and id_catalogo are already listed.
        QStringList columnas = d.claves;
        for (const QString &c : d.editadas + d.porOmision.keys())
            if (!columnas.contains(c))
                columnas << c;
        // fecha_operacion is in neither the edited nor the default columns, so it is added here
        // for branches, carrying the date set by nuevo.
        if (d.tabla == QLatin1String("t_sucursales") && !columnas.contains(QStringLiteral("fecha_operacion")))
            columnas << QStringLiteral("fecha_operacion");
        if (d.folioActualNuevo) {
            columnas << QStringLiteral("folio_act");
            // folio_act is in neither column list, so it is appended once, taking the value of
            // folio_ini.
            r.valores.insert(QStringLiteral("folio_act"), r.valores.value(QStringLiteral("folio_ini")));
        }
        QStringList marcas;
        for (const QString &c : columnas)
            marcas << QLatin1Char(':') + c;
        fb::Query q(trCatalogos, QStringLiteral("insert into ") + d.tabla + QStringLiteral(" (")
                                     + columnas.join(QStringLiteral(", ")) + QStringLiteral(") values (")
                                     + marcas.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (const QString &c : columnas)
            q.setParam(c, r.valores.value(c));
        q.execute();
        // Branch 1's parameters are copied under the new branch's key, inside the same unit of
        // work as the insert.
        if (d.copiaParametros)
            copiaParametros(r.valores.value(d.claveSerie).toInt());
    } else {
        QStringList asignaciones, donde;
        // An update writes only the edited columns; default columns keep what the row already
        // holds.
        for (const QString &c : d.editadas)
            asignaciones << c + QStringLiteral(" = :") + c;
        for (const QString &c : d.claves)
            donde << c + QStringLiteral(" = :k_") + c;
        // Throws before the update runs when the row is gone or was changed since it was read.
        compruebaSinCambios(d, r, donde.join(QStringLiteral(" and ")));
        fb::Query q(trCatalogos, QStringLiteral("update ") + d.tabla + QStringLiteral(" set ")
                                     + asignaciones.join(QStringLiteral(", ")) + QStringLiteral(" where ")
                                     + donde.join(QStringLiteral(" and ")));
        for (const QString &c : d.editadas)
            q.setParam(c, r.valores.value(c));
        for (const QString &c : d.claves)
            q.setParam(QStringLiteral("k_") + c, r.original.value(c));
        q.execute();
    }
    unidad.confirma();
    // After a save the record counts as existing, and original and leidos hold the saved values,
    // so the next save compares against what this program wrote.
    r.nuevo = false;
    r.original.clear();
    for (const QString &c : d.claves)
        r.original.insert(c, r.valores.value(c));
    r.leidos = editadasDe(d, r.valores);
}

void TdmCat::compruebaSinCambios(const DefDatos &d, const Registro &r, const QString &donde)
{
    // The row as it is now, locked until trCatalogos ends (or the save's
    // savepoint is undone), so that nobody changes it between this look and
    // the update. A row another terminal holds uncommitted waits the bounded
    // lock wait and ends in the lock conflict.
    const QStringList leer = d.editadas.isEmpty() ? d.claves : d.editadas;
    fb::Query q(trCatalogos, QStringLiteral("select ") + leer.join(QStringLiteral(", "))
                                 + QStringLiteral(" from ") + (d.tablaBloqueo.isEmpty() ? d.tabla : d.tablaBloqueo)
                                 + QStringLiteral(" where ") + donde
                                 + QStringLiteral(" with lock"));
    for (const QString &c : d.claves)
        q.setParam(QStringLiteral("k_") + c, r.original.value(c));
    q.execute();
    // RegistroCambiado(true) means no row matches the original keys any more; false means a value
    // differs.
    if (!q.next())
        throw RegistroCambiado(true);
    // Values are compared by position: the i-th selected column is the i-th edited column.
    for (int i = 0; i < d.editadas.size(); ++i)
        if (!mismoValor(q.value(i), r.leidos.value(d.editadas.at(i))))
            throw RegistroCambiado(false);
}

void TdmCat::borra(const DefDatos &d, const Registro &r)
{
    iniciaCatalogos();
    fb::UnidadTrabajo unidad(trCatalogos);
    QStringList donde;
    for (const QString &c : d.claves)
        donde << c + QStringLiteral(" = :k_") + c;
    fb::Query q(trCatalogos, QStringLiteral("delete from ") + d.tabla + QStringLiteral(" where ")
                                 + donde.join(QStringLiteral(" and ")));
    for (const QString &c : d.claves)
        q.setParam(QStringLiteral("k_") + c, r.original.value(c));
    q.execute();
    unidad.confirma();
}

void TdmCat::copiaParametros(int idSucursal)
{
    iniciaCatalogos();
    // The insert-select copies every parameter row of tipo 1 under the new branch's tipo, in
    // trCatalogos, so it is committed or undone together with the branch insert.
    fb::exec(trCatalogos, QString::fromLatin1(kCopiaParametros), {{QStringLiteral("sucursal"), idSucursal}});
}

std::vector<std::pair<int, QString>> TdmCat::almacenes()
{
    iniciaCatalogos();
    // The pick lists are read in trCatalogos, so catalogue rows written and not yet committed
    // appear in them.
    return pares(trCatalogos, kAlmacenes);
}

std::vector<std::pair<int, QString>> TdmCat::rangosFolios()
{
    iniciaCatalogos();
    return pares(trCatalogos, kRangosFolios);
}

QStringList TdmCat::ciudades()
{
    iniciaCatalogos();
    return textos(trCatalogos, kCiudades);
}

QStringList TdmCat::estados()
{
    iniciaCatalogos();
    return textos(trCatalogos, kEstados);
}

} // namespace vendaroad
