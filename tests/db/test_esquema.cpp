// The two databases as the programs expect them: dialect, character set and
// page size; every table, view and procedure with its columns and
// parameters; the history twins; and the demo data.
#include "tests/db/Comun.h"

#include <sodium.h>

#include <QDate>
#include <QSet>
#include <QStringList>

#include <map>

using dbt::entero;
using dbt::filas;

namespace {

// Column names of a table or view, in their position order.
QStringList columnas(fb::Database &db, const QString &relacion)
{
    // Relation names are stored upper-case and padded in the system tables, hence toUpper on the
    // argument and trim on the result.
    QStringList out;
    for (const auto &r : filas(db,
                               "select trim(rdb$field_name) from rdb$relation_fields "
                               "where rdb$relation_name = :r order by rdb$field_position",
                               {{"r", relacion.toUpper()}}))
        out << r.at(0).toString();
    return out;
}

// "NAME TYPE[ NOT NULL]" for each column, in order.
QStringList tipos(fb::Database &db, const QString &relacion)
{
    QStringList out;
    // Per column: name, type code, sub-type, length in characters, precision, scale and a not-null
    // flag. The column's own flag wins over its domain's, and absent values count as 0.
    const auto rows = filas(db,
                            "select trim(rf.rdb$field_name), f.rdb$field_type, coalesce(f.rdb$field_sub_type, 0), "
                            "coalesce(f.rdb$character_length, 0), coalesce(f.rdb$field_precision, 0), "
                            "coalesce(f.rdb$field_scale, 0), coalesce(rf.rdb$null_flag, f.rdb$null_flag, 0) "
                            "from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = rf.rdb$field_source "
                            "where rf.rdb$relation_name = :r order by rf.rdb$field_position",
                            {{"r", relacion.toUpper()}});
    for (const auto &r : rows) {
        const int type = r.at(1).toInt(), sub = r.at(2).toInt(), len = r.at(3).toInt();
        const int prec = r.at(4).toInt(), scale = r.at(5).toInt();
        QString t;
        // Scale is tested first, so any exact numeric reads NUMERIC whatever its storage type:
        // precision 18 and scale −8 give "NUMERIC(18,8)". Blobs read TEXT for sub-type 1 and BLOB
        // otherwise, and an unmapped code reads "TYPE" plus the number, so it can never match an
        // expected string.
        if (scale < 0)
            t = QStringLiteral("NUMERIC(%1,%2)").arg(prec).arg(-scale);
        else if (type == 7)
            t = QStringLiteral("SMALLINT");
        else if (type == 8)
            t = QStringLiteral("INTEGER");
        else if (type == 16)
            t = QStringLiteral("BIGINT");
        else if (type == 27)
            t = QStringLiteral("DOUBLE");
        else if (type == 12)
            t = QStringLiteral("DATE");
        else if (type == 13)
            t = QStringLiteral("TIME");
        else if (type == 35)
            t = QStringLiteral("TIMESTAMP");
        else if (type == 37)
            t = QStringLiteral("VARCHAR(%1)").arg(len);
        else if (type == 14)
            t = QStringLiteral("CHAR(%1)").arg(len);
        else if (type == 261)
            t = sub == 1 ? QStringLiteral("TEXT") : QStringLiteral("BLOB");
        else
            t = QStringLiteral("TYPE%1").arg(type);
        // Example output "PARTIDA SMALLINT NOT NULL". A nullable column has no suffix, so an
        // expected string also fixes nullability.
        out << r.at(0).toString() + QLatin1Char(' ') + t + (r.at(6).toInt() ? QStringLiteral(" NOT NULL") : QString());
    }
    return out;
}

QStringList clavePrimaria(fb::Database &db, const QString &tabla)
{
    // Key columns in their order within the key's index, so a key with the right columns in
    // another order does not match.
    QStringList out;
    for (const auto &r : filas(db,
                               "select trim(s.rdb$field_name) from rdb$relation_constraints c "
                               "join rdb$index_segments s on s.rdb$index_name = c.rdb$index_name "
                               "where c.rdb$relation_name = :t and c.rdb$constraint_type = 'PRIMARY KEY' "
                               "order by s.rdb$field_position",
                               {{"t", tabla.toUpper()}}))
        out << r.at(0).toString();
    return out;
}

QStringList parametros(fb::Database &db, const QString &proc, int tipo)
{
    // tipo 0 selects input parameters and 1 output ones, each in declared order.
    QStringList out;
    for (const auto &r : filas(db,
                               "select trim(rdb$parameter_name) from rdb$procedure_parameters "
                               "where rdb$procedure_name = :p and rdb$parameter_type = :t "
                               "order by rdb$parameter_number",
                               {{"p", proc.toUpper()}, {"t", tipo}}))
        out << r.at(0).toString();
    return out;
}

QStringList lista(const char *text)
{
    // "id_sucursal folio" gives {"ID_SUCURSAL", "FOLIO"}. Repeated spaces are skipped, and an
    // empty text gives an empty list, which is how a procedure without inputs or outputs is
    // written below.
    return QString::fromLatin1(text).toUpper().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// Tables and their columns; the first ones keep a fixed column order that
// the programs rely on (positional inserts and copies).
const std::map<QString, const char *> &tablasOrdenFijo()
{
    // Compared position by position, since these orders are fixed.
    static const std::map<QString, const char *> t{
        {"t_cuentas_det",
         "folio id_sucursal comanda partida id_producto cantidad precio importe costo id_mesero mesero "
         "hora_captura estado_actual cantidad_cancelada id_motivo_cancelacion id_autoriza_cancelacion "
         "autoriza_cancelacion comensal tiempo nota hora_feliz afecta_existencia id_lugar_impresion "
         "id_almacen_descarga"},
        {"t_cuentas_det_op", "folio id_sucursal comanda partida consecutivo cantidad id_opcion descripcion con_sin"},
        {"t_mov_caja",
         "id_sucursal folio fecha turno hora id_mov importe id_cajero cajero id_autoriza autoriza referencia"},
        {"t_prod_carta", "id_carta id_seccion id_producto posicion activo"},
        {"t_parametros", "tipo nombre descripcion valor tipo_editor grupo"},
    };
    return t;
}

const std::map<QString, const char *> &tablasOtras()
{
    // Compared as sorted name lists: the order is free, but a column added, missing or renamed
    // still fails.
    static const std::map<QString, const char *> t{
        {"t_cuentas_enc",
         "id_sucursal folio fecha turno hora_inicio fecha_captura mesa id_cliente cliente id_mesero mesero "
         "id_cajero cajero comensales observaciones total propina porcent_descto porcent_cargo impuestos "
         "desglosar_imptos imprimir_propina impresa hora_impresion veces_impresa hora_pago estado_actual "
         "id_area folio_origen id_motivo_cancelacion id_autoriza_cancelacion autoriza_cancelacion "
         "facturada folio_factura bloqueo_conexion"},
        {"t_cuentas_fp", "id_sucursal folio partida id_fp importe tipo_cambio importe_mn observaciones"},
        {"t_cuentas_cxc",
         "id_sucursal folio fecha id_cliente importe_original importe_pagado fecha_vencimiento pagada"},
        {"t_catalogos", "id_catalogo id descripcion num_1 num_2 texto_1 texto_2 observaciones"},
        {"t_datos_generales",
         "id nombre calle_num colonia ciudad estado cp tel_1 tel_2 fax rfc adicional_1 adicional_2 "
         "adicional_3 nota_1 nota_2 nota_3 id_folios logo"},
        {"t_sucursales",
         "id_sucursal descripcion fecha_operacion turno_operacion folio_cuentas folio_cortes "
         "efectivo_inicial efectivo_maximo corte_caja corte_turno id_cajero id_carta_uso "
         "id_datos_generales suc_mov_vta suc_mov_dev"},
        {"t_formas_pago",
         "id_fp descripcion permite_dar_cambio requiere_autorizacion es_informativo es_efectivo "
         "moneda_extranjera tipo_cambio requiere_referencia sistema"},
        {"t_sucursal_fp", "id_sucursal id_fp porcent_descto porcent_cargo"},
        {"t_facturas_folios",
         "id_folios folio_ini folio_fin folio_act num_aprobacion fecha_aprobacion folios_vigentes "
         "fecha_fin cbb logo_fact"},
        {"t_productos",
         "id_producto descripcion id_grupo id_tipo precio precio2 precio3 costo codigo_barras "
         "id_lugar_impresion existencia requiere_nota imagen"},
        {"t_secciones_carta", "id_carta id_seccion descripcion id_seccion_padre posicion imagen activo"},
        {"t_opcion_gpo_prod", "op_gpo_prod id_gpo_prod id_opcion id_sucursal cantidad precio"},
        {"t_clientes",
         "id_cliente nombre a_paterno a_materno sexo nacionalidad fecha_nacimiento rfc curp correo_e "
         "id_tarjeta_descto calle_num entre_calles colonia ciudad estado cp telefono fax observaciones "
         "credito_asignado credito_utilizado credito_activo codigo_tarjeta"},
        {"t_articulos",
         "id_articulo descripcion id_grupo id_unidad porciones id_unidad_porc id_porcent_imptos "
         "porcent_merma codigo_barras id_almacen minimo reorden maximo precio_venta_1 precio_venta_2 "
         "precio_venta_3"},
        {"t_proveedores", "id_prov nombre direccion telefono fax contacto"},
        {"t_recetas", "id_suc id_prod id_art cantidad id_alm prod_opcion es_producto sub_receta"},
        {"t_mov_enc",
         "mov fecha periodo anio id_tipo_mov id_prov id_alm id_alm_dest referencia importe_imptos "
         "importe_total estatus"},
        {"t_mov_det",
         "mov partida id_tipo_mov id_alm id_art exist_ini cant costo_unitario importe_imptos importe "
         "exist_nva referencia"},
        {"t_existencias",
         "periodo anio id_alm id_art existencia exist_ini costo_inicial costo_promedio costo_actual "
         "ent_periodo sal_periodo fecha_ult_ent fecha_ult_sal id_prov minimo maximo reorden"},
    };
    return t;
}

} // namespace

// Each test gets its own copy of both demo databases from BaseDemo, so a test that writes cannot
// disturb another.
class Esquema : public dbt::BaseDemo {};

TEST_F(Esquema, AmbasBasesSonDialecto3Win1252YPaginasDe8K)
{
    // BaseDemo connects only to the main file, so the security file needs its own connection.
    auto seg = dbt::conecta(files.seg);
    for (fb::Database *d : {db.get(), seg.get()}) {
        // Dialect 3 and pages of 8192 bytes are read from the monitoring table for each database
        // in turn.
        const auto r = dbt::paso(*d, "select mon$sql_dialect, mon$page_size from mon$database");
        EXPECT_EQ(r.at(0).toInt(), 3);
        EXPECT_EQ(r.at(1).toInt(), 8192);
        // The database's default character set, padded in the system table and so trimmed.
        EXPECT_EQ(dbt::paso(*d, "select trim(rdb$character_set_name) from rdb$database").at(0).toString(),
                  QStringLiteral("WIN1252"));
    }
}

TEST_F(Esquema, TablasConSusColumnas)
{
    // The message names the table and says which of the two checks failed.
    for (const auto &[tabla, cols] : tablasOrdenFijo())
        EXPECT_EQ(columnas(*db, tabla), lista(cols)) << tabla.toStdString() << " (orden fijo)";
    for (const auto &[tabla, cols] : tablasOtras()) {
        // Both sides are sorted before comparing, so only the set of names matters.
        QStringList tiene = columnas(*db, tabla), espera = lista(cols);
        tiene.sort();
        espera.sort();
        EXPECT_EQ(tiene, espera) << tabla.toStdString();
    }
    // Keys that the programs rely on.
    EXPECT_EQ(clavePrimaria(*db, "t_cuentas_enc"), lista("id_sucursal folio"));
    // Primary keys are compared column by column in key order.
    EXPECT_EQ(clavePrimaria(*db, "t_cuentas_det"), lista("id_sucursal folio comanda partida"));
    EXPECT_EQ(clavePrimaria(*db, "t_cuentas_det_op"), lista("id_sucursal folio comanda partida consecutivo"));
    EXPECT_EQ(clavePrimaria(*db, "t_cuentas_fp"), lista("id_sucursal folio partida"));
    EXPECT_EQ(clavePrimaria(*db, "t_mov_caja"), lista("id_sucursal folio"));
    EXPECT_EQ(clavePrimaria(*db, "t_parametros"), lista("tipo nombre"));
    EXPECT_EQ(clavePrimaria(*db, "t_existencias"), lista("periodo anio id_alm id_art"));
    EXPECT_EQ(clavePrimaria(*db, "t_prod_carta"), lista("id_carta id_seccion id_producto"));
    EXPECT_EQ(clavePrimaria(*db, "t_opcion_gpo_prod"), lista("op_gpo_prod id_gpo_prod id_opcion id_sucursal"));
}

TEST_F(Esquema, TiposQueLosProgramasFijan)
{
    // Whole strings from tipos, so each check fixes type, size, scale and nullability at once. For
    // example, CANTIDAD must be NUMERIC(18,8) and nullable, since it carries no NOT NULL.
    const QStringList det = tipos(*db, "t_cuentas_det");
    EXPECT_TRUE(det.contains("CANTIDAD NUMERIC(18,8)"));
    EXPECT_TRUE(det.contains("CANTIDAD_CANCELADA NUMERIC(18,8)"));
    EXPECT_TRUE(det.contains("PARTIDA SMALLINT NOT NULL"));
    EXPECT_TRUE(det.contains("MESERO VARCHAR(40)"));
    // TEXT here means a blob of sub-type 1, as tipos maps it.
    EXPECT_TRUE(det.contains("NOTA TEXT"));
    EXPECT_TRUE(det.contains("PRECIO DOUBLE"));
    const QStringList enc = tipos(*db, "t_cuentas_enc");
    EXPECT_TRUE(enc.contains("MESA VARCHAR(8)"));
    EXPECT_TRUE(enc.contains("IMPRESA SMALLINT"));
    EXPECT_TRUE(enc.contains("TOTAL DOUBLE"));
    EXPECT_TRUE(tipos(*db, "t_clientes").contains("CURP VARCHAR(18)"));
    EXPECT_TRUE(tipos(*db, "t_catalogos").contains("DESCRIPCION VARCHAR(100)"));
    // Pictures must be blobs of any sub-type other than 1.
    EXPECT_TRUE(tipos(*db, "t_productos").contains("IMAGEN BLOB"));
    EXPECT_TRUE(tipos(*db, "t_datos_generales").contains("LOGO BLOB"));
}

TEST_F(Esquema, LasTablasHistoricasSonGemelasDeLasVivas)
{
    // Each live table is compared with its twin of the same name plus "_h".
    for (const char *t : {"t_cuentas_enc", "t_cuentas_det", "t_cuentas_det_op", "t_cuentas_fp", "t_mov_caja"}) {
        const QString vivo = QString::fromLatin1(t);
        const QString historico = vivo + QStringLiteral("_h");
        const QStringList tv = tipos(*db, vivo);
        // Stops on a table that is absent, whose empty list would otherwise equal an equally
        // absent twin.
        ASSERT_FALSE(tv.isEmpty()) << t;
        // Names, order, types and nullability must all match, and so must the primary key's
        // columns in their order.
        EXPECT_EQ(tipos(*db, historico), tv) << t;
        EXPECT_EQ(clavePrimaria(*db, historico), clavePrimaria(*db, vivo)) << t;
    }
}

TEST_F(Esquema, VistasConSusColumnas)
{
    // Views whose column order is checked exactly.
    const std::map<QString, const char *> vistas{
        {"v_grupos", "id descripcion id_grupo_padre grupo_padre"},
        {"v_secciones", "id_carta id_seccion descripcion posicion id_seccion_padre seccion_padre activo"},
        {"v_productos", "id_producto descripcion grupo tipo precio precio2 precio3 costo lugar_impresion"},
        {"v_prod_gpo_padre", "id_producto id_grupo grupo"},
        {"v_clientes",
         "id_cliente nombre_completo rfc telefono correo_e credito_asignado credito_disponible credito_activo"},
        {"v_articulos",
         "id_articulo descripcion id_grupo grupo unidad porciones id_unidad_porc unidad_porcion precio_1 "
         "precio_2 precio_3 almacen reorden maximo codigo_barras ultimo_costo"},
        {"v_inventario", "id_alm almacen grupo id_art articulo unidad existencia"},
        {"v_mov_periodo", "mov id_tipo_mov estatus fecha almacen almacen_dest referencia imptos total proveedor"},
        {"v_articulos_vta", "id_prod id_alm"},
    };
    // Reading each view in full runs its query, so a view that refers to something the tables lack
    // fails here.
    for (const auto &[vista, cols] : vistas) {
        EXPECT_EQ(columnas(*db, vista), lista(cols)) << vista.toStdString();
        // Every view can be read.
        EXPECT_NO_THROW(filas(*db, QStringLiteral("select * from ") + vista)) << vista.toStdString();
    }
}

TEST_F(Esquema, ProcedimientosConSusParametros)
{
    struct P {
        const char *nombre, *entradas, *salidas;
    };
    // Input and output names in declared order. An empty string stands for "none".
    const P procs[] = {
        {"SP_VALOR_PARAM", "e_tipo e_parametro", "s_valor"},
        {"SP_CAT_CONSECUTIVO", "e_tabla e_id_cat", "s_consecutivo"},
        {"SP_NVO_FOLIO", "e_id_sucursal e_folio_corte", "s_nvo_folio"},
        {"SP_COMANDA_AUTO", "", "comanda"},
        {"SP_MESAS_TMP", "e_id_sucursal e_mesa e_borrar", "s_respuesta"},
        {"SP_FOLIO_FACTURA", "e_id_folios e_fecha", "s_folio"},
        {"SP_INI_FIN", "e_id_sucursal e_fecha e_turno e_efe_ini e_dlls_tc e_id_cajero e_id_carta", ""},
        {"SP_GENERA_MOVTOS",
         "e_movto e_id_almacen e_fecha_movto e_articulo e_cantidad e_tipo_movto e_referencia", "s_movto"},
        {"SP_CIERRE_PERIOD0", "e_periodo", ""},
        {"SP_ACTUALIZA_PRODUCTOS", "e_id_alm", ""},
    };
    for (const P &p : procs) {
        // Exactly one procedure of that name exists.
        EXPECT_EQ(entero(*db, "select count(*) from rdb$procedures where rdb$procedure_name = :p",
                         {{"p", QString::fromLatin1(p.nombre)}}),
                  1)
            << p.nombre;
        EXPECT_EQ(parametros(*db, p.nombre, 0), lista(p.entradas)) << p.nombre;
        EXPECT_EQ(parametros(*db, p.nombre, 1), lista(p.salidas)) << p.nombre;
    }
    // The period closing takes a 16-bit period.
    EXPECT_EQ(entero(*db,
                     "select f.rdb$field_type from rdb$procedure_parameters p join rdb$fields f "
                     "on f.rdb$field_name = p.rdb$field_source "
                     "where p.rdb$procedure_name = 'SP_CIERRE_PERIOD0'"),
              7);
}

TEST_F(Esquema, BaseDeSeguridadConLasDefinicionesAcordadas)
{
    auto seg = dbt::conecta(files.seg);
    // The whole column list in order, with its nullability, for each of the four security tables.
    EXPECT_EQ(tipos(*seg, "USUARIOS"),
              QStringList({"ID_SISTEMA INTEGER NOT NULL", "ID_USUARIO INTEGER NOT NULL", "USUARIO VARCHAR(15) NOT NULL",
                           "DESCRIPCION VARCHAR(80)", "ID_PERFIL INTEGER NOT NULL", "PWD VARCHAR(128)"}));
    EXPECT_EQ(tipos(*seg, "PERFILES"), QStringList({"ID_PERFIL INTEGER NOT NULL", "DESCRIPCION VARCHAR(80)",
                                                    "OBSERVACIONES VARCHAR(255)"}));
    EXPECT_EQ(tipos(*seg, "PROCESOS"), QStringList({"ID_SISTEMA INTEGER NOT NULL", "ID_PROCESO INTEGER NOT NULL",
                                                    "PROCESO VARCHAR(80)", "GRUPO VARCHAR(40)"}));
    EXPECT_EQ(tipos(*seg, "PERMISOS"), QStringList({"ID_SISTEMA INTEGER NOT NULL", "ID_PERFIL INTEGER NOT NULL",
                                                    "ID_PROCESO INTEGER NOT NULL"}));
    // Key columns in key order.
    EXPECT_EQ(clavePrimaria(*seg, "USUARIOS"), lista("ID_SISTEMA ID_USUARIO"));
    EXPECT_EQ(clavePrimaria(*seg, "PERFILES"), lista("ID_PERFIL"));
    EXPECT_EQ(clavePrimaria(*seg, "PROCESOS"), lista("ID_SISTEMA ID_PROCESO"));
    EXPECT_EQ(clavePrimaria(*seg, "PERMISOS"), lista("ID_SISTEMA ID_PERFIL ID_PROCESO"));
}

TEST_F(Esquema, ASignInNameIsUniqueWithinItsSystemAlsoForTwoTerminalsSavingAtOnce)
{
    auto seg = dbt::conecta(files.seg);
    // A second attachment under another name, so the two saves below come from separate
    // connections, as from two terminals.
    auto otra = dbt::conecta(files.seg, QStringLiteral("terminal 2"));
    // Only system, code and name vary, and the profile is fixed at 3. The first insert reuses the
    // demo's ADMIN in system 9 under the new code 50, so its refusal shows names are unique per
    // system apart from the primary key.
    const QString alta = QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, ID_PERFIL) "
                                        "values (:s, :u, :n, 3)");
    // The demo's ADMIN again, under another code: refused.
    EXPECT_TRUE(
        dbt::errorDe([&] { dbt::paso(*seg, alta, {{"s", 9}, {"u", 50}, {"n", "ADMIN"}}); }).isDuplicateKey());
    // The same name in another system is another user.
    dbt::paso(*seg, alta, {{"s", 8}, {"u", 50}, {"n", "ADMIN"}});

    // Two security programs saving the same new name at once: the second is
    // refused even before the first commits.
    fb::Transaction a(*seg, QStringLiteral("trSeg"), 2);
    // a inserts PEDRO in system 9 and keeps its transaction open.
    fb::exec(a, alta, {{"s", 9}, {"u", 60}, {"n", "PEDRO"}});
    fb::Transaction b(*otra, QStringLiteral("trSeg"), 2);
    // b tries the same name under code 61 while a is uncommitted. Either a duplicate key or a lock
    // conflict counts as a refusal.
    const fb::Error e = dbt::errorDe([&] { fb::exec(b, alta, {{"s", 9}, {"u", 61}, {"n", "PEDRO"}}); });
    EXPECT_TRUE(e.isDuplicateKey() || e.isLockConflict()) << e.message().toStdString();
    // b is rolled back before a commits, so only a's row can remain, and the count must be 1.
    b.rollback();
    a.commit();
    EXPECT_EQ(dbt::entero(*seg, "select count(*) from USUARIOS where ID_SISTEMA = 9 and USUARIO = 'PEDRO'"), 1);
}

// ------------------------------------------------------------------ demo

class Demo : public dbt::BaseDemo {};

TEST_F(Demo, TodosLosParametrosConSuAlcance)
{
    // Parameters stored with tipo 0; the list after them is stored with tipo 1. Each name must
    // have exactly one row.
    const char *generales[] = {"CARACTER_CAMBIO", "PERFIL_MESERO", "ID_FP_CXC", "TIEMPO_PAGO_CXC",
                               "ID_PROD_PAGO_CXC", "ID_FP_EFECTIVO", "GPO_SUBRECETAS", "EXIST_NEG",
                               "PERIODO_ALMACEN", "ANIO_ALMACEN", "TIEMPO_PAGO"};
    const char *sucursal[] = {
        "PORCENT_IMPTOS", "DESGLOSAR_IMPTOS", "CALCULA_PROPINA", "RESUMEN_CTAS_A", "MENSAJE_CTAS_R",
        "MODIF_CAJERO", "FACTURAS_CBB", "CARTA_ALFA", "TIEMPO_ESPERA_TM", "SUMA_PRECIO_OP", "LINEAS_TICKET",
        "PRECIO_COMAND", "COMENS_COMAND", "COPIA_COMANDA", "ID_IMP_SD", "IMP_DATOS_CTE", "OPCIONES_IMPRE",
        "SERV_DOMICILIO", "PORCENT_PROPINA", "ABRIR_CAJON", "CLIENTES_CREDITO", "TICKET_VENTA", "TICKET_PAGO",
        "TICKET_33", "ARCHIVO_INTERFAZ", "SEPARA_X_AREAS", "RUTA_INTERFAZ", "IMPRESORA_FACT",
        "MUESTRA_PUBLICIDAD", "MUESTRA_PROPINA", "PROPINA_AL_PIE", "TEXTO_PROPINA", "CAMBIAR_AREA",
        "UTILIZA_CLIENTES", "CLIENTE_EN_TERM"};
    const QString sql = QStringLiteral("select tipo from t_parametros where nombre = :n");
    for (const char *n : generales) {
        const auto r = filas(*db, sql, {{"n", QString::fromLatin1(n)}});
        // A missing or repeated name ends the test before the row is read.
        ASSERT_EQ(r.size(), 1u) << n;
        EXPECT_EQ(r.at(0).at(0).toInt(), 0) << n;
    }
    for (const char *n : sucursal) {
        const auto r = filas(*db, sql, {{"n", QString::fromLatin1(n)}});
        ASSERT_EQ(r.size(), 1u) << n;
        EXPECT_EQ(r.at(0).at(0).toInt(), 1) << n;
    }
    // The plain reads of the back office find exactly one row each.
    // The demo's warehouse period is the month it was made in, so that its first closing offers this month.
    EXPECT_EQ(entero(*db, "select cast(valor as smallint) from t_parametros where nombre = 'PERIODO_ALMACEN'"),
              entero(*db, "select extract(month from current_date) from rdb$database"));
    // Joined to sp_periodo_almacen with the mismatch as the join condition, so every stock row
    // outside the current warehouse period is counted. 0 means all stock rows belong to it.
    EXPECT_EQ(entero(*db, "select count(*) from t_existencias e join sp_periodo_almacen p "
                          "on e.periodo <> p.s_periodo or e.anio <> p.s_anio"),
              0);
    // Compared with the year on the test machine's clock, while the month above comes from the
    // server's current_date.
    EXPECT_EQ(entero(*db, "select cast(valor as integer) from t_parametros where nombre = 'ANIO_ALMACEN'"),
              QDate::currentDate().year());
    EXPECT_EQ(entero(*db, "select cast(valor as smallint) from t_parametros where nombre = 'EXIST_NEG'"), 0);
    // The ids they name exist.
    EXPECT_EQ(entero(*db, "select es_efectivo from t_formas_pago where id_fp = "
                          "(select cast(valor as integer) from t_parametros where nombre = 'ID_FP_EFECTIVO')"),
              1);
    // The form of payment named by ID_FP_CXC must exist.
    EXPECT_EQ(entero(*db, "select count(*) from t_formas_pago where id_fp = "
                          "(select cast(valor as integer) from t_parametros where nombre = 'ID_FP_CXC')"),
              1);
    EXPECT_EQ(entero(*db, "select count(*) from t_productos where id_producto = "
                          "(select cast(valor as integer) from t_parametros where nombre = 'ID_PROD_PAGO_CXC')"),
              1);
}

TEST_F(Demo, EmpresaSucursalYCartaListas)
{
    // The company logo must be larger than 200 bytes.
    const QByteArray logo = dbt::paso(*db, "select logo from t_datos_generales where id = 1").at(0).toByteArray();
    ASSERT_GT(logo.size(), 200);
    // The logo starts with the same three bytes that the product picture checked below starts
    // with.
    EXPECT_TRUE(logo.startsWith("\xFF\xD8\xFF"));

    // The branch starts with its day and turn cut, so the first cashier opens a day.
    const auto suc = dbt::paso(*db, "select corte_caja, corte_turno, id_datos_generales from t_sucursales "
                                    "where id_sucursal = 1");
    // Both cut flags are 1, and branch 1 points at company data row 1.
    EXPECT_EQ(suc.at(0).toInt(), 1);
    EXPECT_EQ(suc.at(1).toInt(), 1);
    EXPECT_EQ(suc.at(2).toInt(), 1);

    // The menu is given to branch 1 and holds nested sections.
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo = 8 and id = 1 and num_1 = 1"), 1);
    // At least 3 sections of menu 1 have a parent and hold products.
    EXPECT_GE(entero(*db, "select count(*) from t_secciones_carta s where s.id_carta = 1 and s.id_seccion_padre <> 0 "
                          "and exists (select 1 from t_prod_carta p where p.id_carta = 1 and p.id_seccion = s.id_seccion)"),
              3);
    // A section is counted when it holds products and is also the parent of another section. None
    // may be both.
    EXPECT_EQ(entero(*db, "select count(*) from t_secciones_carta s where exists (select 1 from t_prod_carta p "
                          "where p.id_carta = s.id_carta and p.id_seccion = s.id_seccion) and exists (select 1 from "
                          "t_secciones_carta h where h.id_carta = s.id_carta and h.id_seccion_padre = s.id_seccion)"),
              0)
        << "una sección tiene secciones o productos, nunca ambos";
    // At least 20 products with prices and pictures, each in a group whose parent is not 0.
    EXPECT_GE(entero(*db, "select count(*) from t_productos p join t_prod_carta c on c.id_producto = p.id_producto "
                          "join t_catalogos g on g.id_catalogo = 1 and g.id = p.id_grupo "
                          "where p.precio > 0 and p.imagen is not null and g.num_1 <> 0"),
              20);
    const QByteArray foto = dbt::paso(*db, "select imagen from t_productos where id_producto = 1").at(0).toByteArray();
    // Product 1's picture starts with the same three bytes as the logo.
    EXPECT_TRUE(foto.startsWith("\xFF\xD8\xFF"));
    // Options for a group and for a product.
    EXPECT_GT(entero(*db, "select count(*) from t_opcion_gpo_prod where op_gpo_prod = 0"), 0);
    EXPECT_GT(entero(*db, "select count(*) from t_opcion_gpo_prod where op_gpo_prod = 1"), 0);
    // A product that is also an article (same number, with a warehouse) and
    // has stock where counter sales discharge (the warehouse of the branch's
    // number): selling or returning it moves that stock.
    EXPECT_GE(entero(*db, "select count(*) from t_productos p join v_articulos_vta v on v.id_prod = p.id_producto "
                          "join t_existencias e on e.id_art = p.id_producto and e.id_alm = 1 "
                          "where v.id_alm > 0 and e.existencia > 0"),
              1);
    // Two print locations, one with traits.
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo = 3"), 2);
    // CONTAINING matches regardless of case, so any spelling of the text in texto_2 counts.
    EXPECT_EQ(entero(*db, "select count(*) from t_catalogos where id_catalogo = 3 and texto_2 containing '57MM'"), 1);
    // Cancellation reasons for checks and for lines.
    EXPECT_GT(entero(*db, "select count(*) from t_catalogos where id_catalogo = 10 and num_2 = 0"), 0);
    EXPECT_GT(entero(*db, "select count(*) from t_catalogos where id_catalogo = 10 and num_2 = 1"), 0);
    // Each of these catalogs must hold at least one entry.
    for (int cat : {2, 9, 11, 13, 14})
        EXPECT_GT(entero(*db, "select count(*) from t_catalogos where id_catalogo = :c", {{"c", cat}}), 0) << cat;
}

TEST_F(Demo, TheBranchNumbersItsInvoicesFromTheFolioRangeOfItsCompanyData)
{
    // Formerly FACTURAS_CBB '0': the front used no series and every invoice read "Folio 0".
    EXPECT_EQ(dbt::paso(*db, "select valor from t_parametros where tipo = 1 and nombre = 'FACTURAS_CBB'").at(0).toString(),
              QStringLiteral("1"));
    // The folio range is reached through branch 1's company data, as the front reaches it.
    const int rango = entero(*db, "select g.id_folios from t_sucursales s join t_datos_generales g "
                                  "on g.id = s.id_datos_generales where s.id_sucursal = 1");
    const auto r = dbt::paso(*db, "select num_aprobacion, cbb from t_facturas_folios where id_folios = :id", {{"id", rango}});
    // The approval number must be present.
    EXPECT_FALSE(r.at(0).toString().isEmpty());
    EXPECT_TRUE(r.at(1).toByteArray().startsWith("BM")); // the approval's code, a bitmap
    // Each call runs in its own committed transaction, so the second sees the first's advance. The
    // demo range hands out 1 and then 2.
    EXPECT_EQ(entero(*db, "execute procedure SP_FOLIO_FACTURA(:id, current_date)", {{"id", rango}}), 1);
    EXPECT_EQ(entero(*db, "execute procedure SP_FOLIO_FACTURA(:id, current_date)", {{"id", rango}}), 2);
}

TEST_F(Demo, FormasDePagoClienteConCreditoEInventario)
{
    // Cash, a card that needs a reference, dollars with a rate, credit; all enabled in branch 1.
    EXPECT_EQ(entero(*db, "select count(*) from t_formas_pago f join t_sucursal_fp s on s.id_fp = f.id_fp "
                          "and s.id_sucursal = 1"),
              4);
    // Exactly one form of payment asks for a reference.
    EXPECT_EQ(entero(*db, "select count(*) from t_formas_pago where requiere_referencia = 1"), 1);
    // numero reads a double. The foreign currency's rate must exceed 1.
    EXPECT_GT(dbt::numero(*db, "select tipo_cambio from t_formas_pago where moneda_extranjera = 1"), 1.0);
    // A client with active credit must still have some of it available.
    EXPECT_GT(dbt::numero(*db, "select credito_disponible from v_clientes where credito_activo = 1"), 0.0);
    // Articles with stock in the warehouse period, a recipe and a kit.
    EXPECT_GT(entero(*db, "select count(*) from v_inventario where existencia > 0"), 5);
    // A product recipe with es_producto 1, and below it a sub-recipe.
    EXPECT_GT(entero(*db, "select count(*) from t_recetas where es_producto = 1 and prod_opcion = 0"), 0);
    EXPECT_GT(entero(*db, "select count(*) from t_recetas where es_producto = 0 and sub_receta = 1"), 0);
}

namespace {

// The scramble of the security library: each character of 32..126 becomes
// 158 minus its code; the sign-ins scramble the upper-cased password.
std::string encripta(const std::string &s)
{
    // Example: "admin" is first raised to "ADMIN". Then 'A' (65) becomes 93, 'D' (68) 90, 'M' (77)
    // 81, 'I' (73) 85 and 'N' (78) 80.
    std::string out;
    for (char ch : s) {
        unsigned char c = static_cast<unsigned char>(ch);
        // Lower-case letters are raised first, so "admin" and "ADMIN" give the same result.
        if (c >= 'a' && c <= 'z')
            c = static_cast<unsigned char>(c - 'a' + 'A');
        // 158 − c maps 32 to 126 and 126 to 32, so printable characters stay printable. Other
        // bytes pass unchanged.
        out += (c >= 32 && c <= 126) ? static_cast<char>(158 - c) : static_cast<char>(c);
    }
    return out;
}

} // namespace

TEST_F(Demo, UsuariosPerfilesYPermisosDeSeguridad)
{
    // libsodium must be initialised before verifying. It returns 0, or 1 if already initialised,
    // and −1 on failure.
    ASSERT_GE(sodium_init(), 0);
    auto seg = dbt::conecta(files.seg);
    // Exactly three profiles.
    EXPECT_EQ(filas(*seg, "select ID_PERFIL, DESCRIPCION from PERFILES order by 1").size(), 3u);
    struct U {
        int id;
        const char *usuario, *clave;
        int perfil;
    };
    // Each profile also has a user whose name and password are digits only,
    // for the numeric keypad of a touch terminal.
    for (const U &u : {U{1, "ADMIN", "admin", 1}, U{2, "CAJERO", "1111", 2}, U{3, "MESERO", "2222", 3},
                       U{4, "100", "1234", 1}, U{5, "200", "1111", 2}, U{6, "300", "2222", 3}}) {
        // Each demo user is looked up by its code in system 9.
        const auto r = dbt::paso(*seg, "select USUARIO, ID_PERFIL, PWD from USUARIOS where ID_SISTEMA = 9 "
                                       "and ID_USUARIO = :id",
                                 {{"id", u.id}});
        // Three columns are expected. Anything else ends this pass before the columns are read.
        ASSERT_EQ(r.size(), 3) << u.usuario;
        EXPECT_EQ(r.at(0).toString(), QString::fromLatin1(u.usuario));
        EXPECT_EQ(r.at(1).toInt(), u.perfil);
        // The stored hash is read as text and passed as a null-terminated string.
        const QByteArray hash = r.at(2).toString().toLatin1();
        const std::string clave = encripta(u.clave);
        // Verified against the scrambled password, as the sign-ins scramble it before checking. 0
        // means a match.
        EXPECT_EQ(crypto_pwhash_str_verify(hash.constData(), clave.data(), clave.size()), 0) << u.usuario;
        const std::string otra = encripta("otra");
        // A wrong password must fail, so a hash that accepted anything would not pass.
        EXPECT_NE(crypto_pwhash_str_verify(hash.constData(), otra.data(), otra.size()), 0) << u.usuario;
    }

    // True when the profile has exactly one permission row for the process.
    auto tiene = [&](int perfil, int proceso) {
        return entero(*seg, "select count(*) from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = :p and ID_PROCESO = :c",
                      {{"p", perfil}, {"c", proceso}}) == 1;
    };
    // Every guarded code of the front and the back office is a process.
    for (int c : {1001, 1002, 1101, 1113, 1201, 1207, 1401, 1406, 1501, 1503, 1601, 1605, 5001, 5002, 5100, 5103,
                  5407, 5704, 6002, 6105, 6205, 6502, 10404, 10502, 10602, 11104, 11304, 11402, 11503, 11601})
        EXPECT_TRUE(tiene(1, c)) << "administrador " << c;
    // Profile 1 has as many permissions as there are processes in system 9. The primary key keeps
    // a permission from counting twice, so every process is covered.
    EXPECT_EQ(entero(*seg, "select count(*) from PROCESOS where ID_SISTEMA = 9"),
              entero(*seg, "select count(*) from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 1"));
    // Codes the cashier's profile must hold.
    for (int c : {1001, 1101, 1113, 1207, 1406, 1503, 1605})
        EXPECT_TRUE(tiene(2, c)) << "cajero " << c;
    // Codes the cashier's profile must not hold.
    for (int c : {1002, 5001, 11401})
        EXPECT_FALSE(tiene(2, c)) << "cajero " << c;
    // Codes the waiter's profile must hold.
    for (int c : {1101, 1103, 1104, 1111, 1201})
        EXPECT_TRUE(tiene(3, c)) << "mesero " << c;
    // Codes the waiter's profile must not hold.
    for (int c : {1001, 1002, 1106, 1401, 1501})
        EXPECT_FALSE(tiene(3, c)) << "mesero " << c;
}
