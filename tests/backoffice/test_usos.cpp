// Deleting a catalog row that other rows still point at: for every kind of
// row and every kind of row that points at it, the delete of the real
// window logic is refused with where the row is used, and nothing is
// deleted. The rows the windows take away with their record (a menu's
// sections, a branch's parameters) are in their own tests.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Cartas.h"
#include "backoffice/catalogs/Productos.h"
#include "backoffice/catalogs/Simples.h"
#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/data/ServicioUsos.h"
#include "backoffice/inventory/Catalogos.h"

#include <functional>
#include <memory>

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;

// The key of the first row the cases create; each case takes the next.
constexpr int kPrimeraClave = 901;

// Creates the row of a kind with the key :id, and says whether it is still there.
struct Clase {
    // Inserts the row of the kind, binding only :id.
    const char *alta;
    // Counts the row of the kind by :id; 1 means it is still there.
    const char *existe;
};

// Gives the two statements of each kind of row. The kinds kept in t_catalogos are told apart by
// id_catalogo, the rest live in their own tables with their own key columns.
Clase claseDe(Referido r)
{
    switch (r) {
    case Referido::Grupo:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, :id, 'GRUPO', 10)",
                "select count(*) from t_catalogos where id_catalogo = 1 and id = :id"};
    case Referido::Unidad:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (2, :id, 'UNIDAD', 0)",
                "select count(*) from t_catalogos where id_catalogo = 2 and id = :id"};
    // The row is inserted under catalog 4, while the check accepts 3 or 4, so it counts the row
    // under either of the two.
    case Referido::LugarImpresion:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (4, :id, 'LUGAR', 0, 0)",
                "select count(*) from t_catalogos where id_catalogo in (3, 4) and id = :id"};
    case Referido::Opcion:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, :id, 'OPCION', 0)",
                "select count(*) from t_catalogos where id_catalogo = 5 and id = :id"};
    case Referido::Carta:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (7, :id, 'CARTA', 0)",
                "select count(*) from t_catalogos where id_catalogo = 7 and id = :id"};
    case Referido::Area:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (9, :id, 'AREA', 0)",
                "select count(*) from t_catalogos where id_catalogo = 9 and id = :id"};
    case Referido::Almacen:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (11, :id, 'ALMACEN', 0)",
                "select count(*) from t_catalogos where id_catalogo = 11 and id = :id"};
    case Referido::Impuesto:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (13, :id, 'IMPUESTO', 4)",
                "select count(*) from t_catalogos where id_catalogo = 13 and id = :id"};
    case Referido::MovCaja:
        return {"insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (14, :id, 'MOVIMIENTO', 1)",
                "select count(*) from t_catalogos where id_catalogo = 14 and id = :id"};
    case Referido::FormaPago:
        return {"insert into t_formas_pago (id_fp, descripcion, tipo_cambio, sistema) values (:id, 'FORMA', 1, 0)",
                "select count(*) from t_formas_pago where id_fp = :id"};
    case Referido::DatosGen:
        return {"insert into t_datos_generales (id, nombre) values (:id, 'EMPRESA')",
                "select count(*) from t_datos_generales where id = :id"};
    case Referido::FactFolios:
        return {"insert into t_facturas_folios (id_folios, folio_ini, folio_fin, folio_act) values (:id, 1, 9, 1)",
                "select count(*) from t_facturas_folios where id_folios = :id"};
    case Referido::Cliente:
        return {"insert into t_clientes (id_cliente, nombre) values (:id, 'CLIENTE')",
                "select count(*) from t_clientes where id_cliente = :id"};
    // Inserted straight into the table and not through the window, so this branch gets no copy of
    // parameters.
    case Referido::Sucursal:
        return {"insert into t_sucursales (id_sucursal, descripcion, id_datos_generales, corte_caja, corte_turno) "
                "values (:id, 'SUCURSAL', 1, 0, 0)",
                "select count(*) from t_sucursales where id_sucursal = :id"};
    case Referido::Proveedor:
        return {"insert into t_proveedores (id_prov, nombre) values (:id, 'PROVEEDOR')",
                "select count(*) from t_proveedores where id_prov = :id"};
    case Referido::Producto:
        return {"insert into t_productos (id_producto, descripcion, id_grupo, id_tipo, id_lugar_impresion) "
                "values (:id, 'PRODUCTO', 10, 1, 1)",
                "select count(*) from t_productos where id_producto = :id"};
    case Referido::Articulo:
        return {"insert into t_articulos (id_articulo, descripcion, id_grupo, id_unidad, id_unidad_porc, "
                "id_porcent_imptos, id_almacen) values (:id, 'ARTICULO', 30, 1, 1, 1, 1)",
                "select count(*) from t_articulos where id_articulo = :id"};
    }
    // Both pointers stay null; only a Referido value not listed above reaches this.
    return {};
}

// Fixture that plants rows for each case and drives the delete through the window that keeps the
// row's kind, where the usage check runs.
class UsosTest : public BackOffice {
protected:
    // Runs a statement of a case: :id is the key of the case's row, :ref the
    // key of the row that points at it.
    void ejecutaCaso(const char *sql, int id, int ref)
    {
        // Binds :ref only when the statement names it: the alta statements and the cases that
        // update a parameter use :id alone.
        const QString texto = QString::fromUtf8(sql);
        if (texto.contains(QLatin1String(":ref")))
            ejecuta(texto, {{"id", id}, {"ref", ref}});
        else
            ejecuta(texto, {{"id", id}});
    }

    // Deletes the row with key `clave` through the window that keeps its
    // kind, answering Yes to any question.
    void borraDesdeSuVentana(Referido r, int clave)
    {
        // Yes is given before the window starts, so any confirmation goes ahead and a refusal can
        // only come from the usage check.
        avisos.responde(comun::kSi);
        switch (r) {
        // The menus window deletes its current menu, so the menu is first made current by its id;
        // the assert checks that it was found.
        case Referido::Carta: {
            Cartas c(*cat);
            c.alMostrar();
            for (size_t i = 0; i < c.cartas().size(); ++i)
                if (c.cartas()[i].id == clave)
                    c.cambiaCarta(int(i));
            ASSERT_EQ(c.idCarta(), clave);
            EXPECT_EQ(c.borraCarta(), Cartas::Resultado::Nada);
            c.cerrar();
            return;
        }
        case Referido::Opcion: {
            // From the editor of the group PLATOS FUERTES, to which the
            // option is also given: that assignment goes with the option.
            ejecuta(QStringLiteral("insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) "
                                   "values (0, 11, :id, 1)"),
                    {{"id", clave}});
            // Deleting in the options editor of group 11 must be refused, because the case gives
            // the option to another target as well.
            Grupos g(*cat);
            g.alMostrar();
            ASSERT_EQ(g.abrirOpciones(filaDe(g.filas(), QStringLiteral("id"), 11)), EditorOpciones::Resultado::Opciones);
            int fila = -1;
            for (size_t i = 0; i < g.opciones().filas().size(); ++i)
                if (g.opciones().filas()[i].idOpcion == clave)
                    fila = int(i);
            ASSERT_GE(fila, 0);
            EXPECT_EQ(g.opciones().borrar(fila), EditorOpciones::Resultado::Nada);
            // The refused row is still marked as existing, not as removed.
            EXPECT_EQ(g.opciones().filas()[size_t(fila)].nuevo, FilaOpcion::kExistente);
            // Cancel drops whatever the editor holds, so nothing reaches the database.
            g.opciones().cancelar();
            g.cerrar();
            return;
        }
        default:
            break;
        }
        // All other kinds go through a catalog window of their own. The column that finds the row
        // is "id" unless the kind's table keys on its own column.
        std::unique_ptr<Catalogo> v;
        QString columna = QStringLiteral("id");
        switch (r) {
        case Referido::Grupo: v = std::make_unique<Grupos>(*cat); break;
        case Referido::Unidad: v = std::make_unique<Unidades>(*cat); break;
        case Referido::LugarImpresion: v = std::make_unique<LugaresImp>(*cat); break;
        case Referido::Area: v = std::make_unique<Areas>(*cat); break;
        case Referido::Almacen: v = std::make_unique<Almacenes>(*cat); break;
        case Referido::Impuesto: v = std::make_unique<Impuestos>(*cat); break;
        case Referido::MovCaja: v = std::make_unique<MovCaja>(*cat); break;
        case Referido::FormaPago: v = std::make_unique<FormasPago>(*cat); columna = QStringLiteral("id_fp"); break;
        case Referido::DatosGen: v = std::make_unique<DatosGen>(*cat); break;
        case Referido::FactFolios: v = std::make_unique<FactFolios>(*cat); columna = QStringLiteral("id_folios"); break;
        case Referido::Cliente: v = std::make_unique<Clientes>(*cat); columna = QStringLiteral("id_cliente"); break;
        case Referido::Sucursal: v = std::make_unique<Sucursales>(*cat); columna = QStringLiteral("id_sucursal"); break;
        case Referido::Proveedor: v = std::make_unique<Proveedores>(*cat); columna = QStringLiteral("id_prov"); break;
        case Referido::Producto: v = std::make_unique<Productos>(*cat); columna = QStringLiteral("id_producto"); break;
        case Referido::Articulo: v = std::make_unique<Articulos>(*cat); columna = QStringLiteral("id_articulo"); break;
        // Carta and Opcion returned above, so any other kind without a window fails the case here.
        default: FAIL() << "no window"; return;
        }
        v->alMostrar();
        // An assert failure here returns from this helper only; the calling test still goes on to
        // check the text and the row.
        const int fila = filaDe(v->filas(), columna, clave);
        ASSERT_GE(fila, 0);
        // Nada means the delete did not go ahead.
        EXPECT_EQ(v->borrar(fila), R::Nada);
        v->cerrar();
    }
};

TEST_F(UsosTest, ARowThatOtherRowsPointAtIsKeptWithWhereItIsUsed)
{
    // A case names a kind of row, a statement that makes something point at it, and the exact text
    // of the refusal.
    struct Caso {
        const char *nombre;
        Referido clase;
        const char *usa; // the row that points at the key :id
        const char *texto;
    };
    // Counts in the texts are 1 because each case points a single row at a fresh key. Cases that
    // update a parameter point at the row through the parameter's value instead of through a row.
    const Caso casos[] = {
        {"group with a sub-group", Referido::Grupo,
         "insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (1, :ref, 'SUB', :id)",
         "El grupo tiene 1 sub-grupo y no puede eliminarse!"},
        {"group of a product", Referido::Grupo,
         "insert into t_productos (id_producto, descripcion, id_grupo) values (:ref, 'P', :id)",
         "El grupo está asignado a 1 producto y no puede eliminarse!"},
        {"group of an article", Referido::Grupo,
         "insert into t_articulos (id_articulo, descripcion, id_grupo) values (:ref, 'A', :id)",
         "El grupo está asignado a 1 artículo y no puede eliminarse!"},
        {"group with an option", Referido::Grupo,
         "insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) values (0, :id, 1, 1)",
         "El grupo tiene 1 opción asignada y no puede eliminarse!"},
        {"group of the kits", Referido::Grupo,
         "update t_parametros set valor = :id where tipo = 0 and nombre = 'GPO_SUBRECETAS'",
         "El grupo es el de las sub-recetas (parámetro GPO_SUBRECETAS) y no puede eliminarse!"},
        {"purchase unit of an article", Referido::Unidad,
         "insert into t_articulos (id_articulo, descripcion, id_unidad) values (:ref, 'A', :id)",
         "La unidad está asignada a 1 artículo y no puede eliminarse!"},
        {"portion unit of an article", Referido::Unidad,
         "insert into t_articulos (id_articulo, descripcion, id_unidad_porc) values (:ref, 'A', :id)",
         "La unidad está asignada a 1 artículo y no puede eliminarse!"},
        {"unit of a product", Referido::Unidad,
         "insert into t_productos (id_producto, descripcion, id_tipo) values (:ref, 'P', :id)",
         "La unidad está asignada a 1 producto y no puede eliminarse!"},
        {"print location of a product", Referido::LugarImpresion,
         "insert into t_productos (id_producto, descripcion, id_lugar_impresion) values (:ref, 'P', :id)",
         "El lugar de impresión está asignado a 1 producto y no puede eliminarse!"},
        {"print location of a line of the day", Referido::LugarImpresion,
         "insert into t_cuentas_det (id_sucursal, folio, comanda, partida, id_producto, id_lugar_impresion) "
         "values (1, :ref, 1, 1, 1, :id)",
         "El lugar de impresión tiene 1 partida de las cuentas del día y no puede eliminarse!"},
        {"print location of a branch's home delivery", Referido::LugarImpresion,
         "update t_parametros set valor = :id where tipo = 1 and nombre = 'ID_IMP_SD'",
         "El lugar de impresión está indicado en el parámetro ID_IMP_SD de 1 sucursal y no puede eliminarse!"},
        {"option of a product", Referido::Opcion,
         "insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) values (1, 3, :id, 1)",
         "La opción está asignada a otro grupo o producto y no puede eliminarse!"},
        {"option with a recipe", Referido::Opcion,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (1, :id, 101, 1, 2, 1, 1, 0)",
         "La opción tiene 1 línea de receta y no puede eliminarse!"},
        {"menu of an open day", Referido::Carta,
         "update t_sucursales set id_carta_uso = :id, corte_caja = 0, corte_turno = 0 where id_sucursal = 1",
         "La carta está en uso en el día abierto de 1 sucursal y no puede eliminarse!"},
        {"area of a check of the day", Referido::Area,
         "insert into t_cuentas_enc (id_sucursal, folio, estado_actual, id_area) values (1, :ref, 'A', :id)",
         "El área tiene 1 cuenta del día en curso y no puede eliminarse!"},
        {"area of a check in history", Referido::Area,
         "insert into t_cuentas_enc_h (id_sucursal, folio, estado_actual, id_area) values (1, :ref, 'C', :id)",
         "El área tiene cuentas en los históricos y no puede eliminarse!"},
        {"entry warehouse of an article", Referido::Almacen,
         "insert into t_articulos (id_articulo, descripcion, id_almacen) values (:ref, 'A', :id)",
         "El almacén es el almacén de entrada de 1 artículo y no puede eliminarse!"},
        {"warehouse of a print location", Referido::Almacen,
         "insert into t_catalogos (id_catalogo, id, descripcion, num_1, num_2) values (3, :ref, 'L', 0, :id)",
         "El almacén es el almacén de descarga de 1 lugar de impresión y no puede eliminarse!"},
        {"warehouse of a recipe", Referido::Almacen,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (1, 2, 101, 1, :id, 0, 1, 0)",
         "El almacén es el almacén de descarga de 1 línea de receta y no puede eliminarse!"},
        {"warehouse with stock", Referido::Almacen,
         "insert into t_existencias (periodo, anio, id_alm, id_art, existencia) values (1, 2020, :id, 101, 0)",
         "El almacén tiene existencias de 1 artículo y no puede eliminarse!"},
        {"warehouse of a transfer", Referido::Almacen,
         "insert into t_mov_enc (mov, id_tipo_mov, id_alm, id_alm_dest, estatus) values (:ref, 3, 1, :id, 'C')",
         "El almacén tiene movimientos de inventario y no puede eliminarse!"},
        {"warehouse of a movement line", Referido::Almacen,
         "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art) values (:ref, 1, 1, :id, 101)",
         "El almacén tiene movimientos de inventario y no puede eliminarse!"},
        {"warehouse of a line of the day", Referido::Almacen,
         "insert into t_cuentas_det (id_sucursal, folio, comanda, partida, id_producto, id_almacen_descarga) "
         "values (1, :ref, 1, 1, 1, :id)",
         "El almacén es el almacén de descarga de 1 partida de las cuentas del día y no puede eliminarse!"},
        {"tax rate of an article", Referido::Impuesto,
         "insert into t_articulos (id_articulo, descripcion, id_porcent_imptos) values (:ref, 'A', :id)",
         "El impuesto está asignado a 1 artículo y no puede eliminarse!"},
        {"cash kind of a movement of the day", Referido::MovCaja,
         "insert into t_mov_caja (id_sucursal, folio, id_mov, importe) values (1, :ref, :id, 10)",
         "El tipo de movimiento tiene movimientos de caja registrados y no puede eliminarse!"},
        {"cash kind of a movement in history", Referido::MovCaja,
         "insert into t_mov_caja_h (id_sucursal, folio, id_mov, importe) values (1, :ref, :id, 10)",
         "El tipo de movimiento tiene movimientos de caja registrados y no puede eliminarse!"},
        {"payment method of a branch", Referido::FormaPago,
         "insert into t_sucursal_fp (id_sucursal, id_fp) values (1, :id)",
         "La forma de pago está habilitada en 1 sucursal y no puede eliminarse!"},
        {"payment method of a payment of the day", Referido::FormaPago,
         "insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe) values (1, :ref, 1, :id, 10)",
         "La forma de pago tiene pagos registrados y no puede eliminarse!"},
        {"payment method of a payment in history", Referido::FormaPago,
         "insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe) values (1, :ref, 1, :id, 10)",
         "La forma de pago tiene pagos registrados y no puede eliminarse!"},
        {"payment method of the quick cash payment", Referido::FormaPago,
         "update t_parametros set valor = ' ' || :id where tipo = 0 and nombre = 'ID_FP_EFECTIVO'",
         "La forma de pago es la del pago en efectivo (parámetro ID_FP_EFECTIVO) y no puede eliminarse!"},
        {"payment method of the receivables", Referido::FormaPago,
         "update t_parametros set valor = :id where tipo = 0 and nombre = 'ID_FP_CXC'",
         "La forma de pago es la del crédito a clientes (parámetro ID_FP_CXC) y no puede eliminarse!"},
        {"company data of a branch", Referido::DatosGen,
         "insert into t_sucursales (id_sucursal, descripcion, id_datos_generales) values (:ref, 'S', :id)",
         "El registro no puede ser borrado porque está relacionado con otros catálogos!"},
        {"folio range of company data", Referido::FactFolios,
         "insert into t_datos_generales (id, nombre, id_folios) values (:ref, 'E', :id)",
         "El rango de folios está asignado a 1 registro de datos generales y no puede eliminarse!"},
        {"customer of a check of the day", Referido::Cliente,
         "insert into t_cuentas_enc (id_sucursal, folio, estado_actual, id_cliente) values (1, :ref, 'A', :id)",
         "El cliente presenta movimientos en históricos y no puede ni debe eliminarse!"},
        {"customer of a receivable", Referido::Cliente,
         "insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original) "
         "values (1, :ref, current_date, :id, 10)",
         "El cliente presenta movimientos en históricos y no puede ni debe eliminarse!"},
        {"branch with a check in history", Referido::Sucursal,
         "insert into t_cuentas_enc_h (id_sucursal, folio, estado_actual) values (:id, 1, 'C')",
         "El registro no puede ser borrado porque tiene movimientos en fechas anteriores!"},
        {"branch with a cash movement in history", Referido::Sucursal,
         "insert into t_mov_caja_h (id_sucursal, folio, id_mov, importe) values (:id, 1, 1, 10)",
         "El registro no puede ser borrado porque tiene movimientos en fechas anteriores!"},
        {"branch with a check of the day", Referido::Sucursal,
         "insert into t_cuentas_enc (id_sucursal, folio, estado_actual) values (:id, 1, 'A')",
         "El registro no puede ser borrado porque tiene cuentas del día en curso!"},
        {"branch with a cash movement of the day", Referido::Sucursal,
         "insert into t_mov_caja (id_sucursal, folio, id_mov, importe) values (:id, 1, 1, 10)",
         "El registro no puede ser borrado porque tiene movimientos de caja del día en curso!"},
        {"branch with a recipe", Referido::Sucursal,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (:id, 2, 101, 1, 2, 0, 1, 0)",
         "El registro no puede ser borrado porque tiene 1 línea de receta!"},
        {"supplier of a movement", Referido::Proveedor,
         "insert into t_mov_enc (mov, id_tipo_mov, id_prov, id_alm, estatus) values (:ref, 1, :id, 1, 'C')",
         "El proveedor tiene 1 movimiento de inventario y no puede eliminarse!"},
        {"supplier of the last entry of a stock row", Referido::Proveedor,
         "insert into t_existencias (periodo, anio, id_alm, id_art, existencia, id_prov) values (1, 2020, 1, 101, 0, :id)",
         "El proveedor es el de la última entrada de 1 registro de existencias y no puede eliminarse!"},
        {"product in a line of the day", Referido::Producto,
         "insert into t_cuentas_det (id_sucursal, folio, comanda, partida, id_producto) values (1, :ref, 1, 1, :id)",
         "El producto ya ha tenido movimientos y no puede ni debe eliminarse!"},
        {"product in a line in history", Referido::Producto,
         "insert into t_cuentas_det_h (id_sucursal, folio, comanda, partida, id_producto) values (1, :ref, 1, 1, :id)",
         "El producto ya ha tenido movimientos y no puede ni debe eliminarse!"},
        {"product placed in a menu", Referido::Producto, "insert into t_prod_carta values (1, 2, :id, 9, 1)",
         "El producto está colocado en 1 sección de las cartas y no puede eliminarse!"},
        {"product with a recipe", Referido::Producto,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (1, :id, 101, 1, 2, 0, 1, 0)",
         "El producto tiene 1 línea de receta y no puede eliminarse!"},
        {"product with an option", Referido::Producto,
         "insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) values (1, :id, 1, 1)",
         "El producto tiene 1 opción asignada y no puede eliminarse!"},
        {"product of the receivable payments", Referido::Producto,
         "update t_parametros set valor = :id where tipo = 0 and nombre = 'ID_PROD_PAGO_CXC'",
         "El producto es el del pago de cuentas por cobrar (parámetro ID_PROD_PAGO_CXC) y no puede eliminarse!"},
        {"article with a movement line", Referido::Articulo,
         "insert into t_mov_det (mov, partida, id_tipo_mov, id_alm, id_art) values (:ref, 1, 1, 1, :id)",
         "El artículo ya ha tenido movimientos y no puede ni debe eliminarse!"},
        {"article in a recipe", Referido::Articulo,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (1, 2, :id, 1, 2, 0, 1, 0)",
         "El artículo se usa en 1 línea de receta o de kit y no puede eliminarse!"},
        {"kit with a line", Referido::Articulo,
         "insert into t_recetas (id_suc, id_prod, id_art, cantidad, id_alm, prod_opcion, es_producto, sub_receta) "
         "values (1, :id, 101, 1, 2, 0, 0, 1)",
         "El artículo tiene 1 línea de kit y no puede eliminarse!"},
        {"article with stock", Referido::Articulo,
         "insert into t_existencias (periodo, anio, id_alm, id_art, existencia) values (1, 2020, 2, :id, 5)",
         "El artículo tiene existencias en 1 almacén y no puede eliminarse!"},
    };
    // Each case makes a row of its own (and a row that points at it only),
    // so that what an earlier case wrote does not count for it.
    int clave = kPrimeraClave;
    // The key is raised before it is used, so the first case uses 902 and points from 1902; no two
    // cases share a key, so leftovers from earlier passes are never counted.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        ++clave;
        const Clase k = claseDe(c.clase);
        // The case's own row first, then the row that points at it.
        ejecutaCaso(k.alta, clave, clave + 1000);
        ejecutaCaso(c.usa, clave, clave + 1000);
        // Cleared so that only this delete's messages are compared.
        avisos.mostrados.clear();
        borraDesdeSuVentana(c.clase, clave);
        // Exactly one message, the case's text; a second message or a different one fails the
        // case.
        EXPECT_EQ(avisos.textos(), QStringList{QString::fromUtf8(c.texto)});
        // The row the delete was asked to remove is still there.
        EXPECT_EQ(valor(QString::fromLatin1(k.existe), {{"id", clave}}).toInt(), 1);
        // The refused delete left the catalogs transaction closed.
        EXPECT_FALSE(cat->trCatalogos.active());
    }
}

TEST_F(UsosTest, NothingIsReportedForARowNothingPointsAt)
{
    // Each kind with a fresh row and nothing that points at it must give no message from the usage
    // check.
    for (Referido r : {Referido::Grupo, Referido::Unidad, Referido::LugarImpresion, Referido::Opcion, Referido::Carta,
                       Referido::Area, Referido::Almacen, Referido::Impuesto, Referido::MovCaja, Referido::FormaPago,
                       Referido::DatosGen, Referido::FactFolios, Referido::Cliente, Referido::Sucursal,
                       Referido::Proveedor, Referido::Producto, Referido::Articulo}) {
        // The kind is named in the report by its number.
        SCOPED_TRACE(int(r));
        const Clase k = claseDe(r);
        ejecuta(QString::fromLatin1(k.alta), {{"id", kPrimeraClave}});
        // The check is asked directly, with no window or question around it.
        EXPECT_EQ(ServicioUsos(*cat).uso(r, kPrimeraClave), std::nullopt);
    }
    cat->confirmaCatalogos(false);
}

TEST_F(UsosTest, TheCountOfTheRowsThatUseItIsTold)
{
    // KILOGRAMO buys six demo articles.
    EXPECT_EQ(ServicioUsos(*cat).uso(Referido::Unidad, 2),
              QStringLiteral("La unidad está asignada a 6 artículos y no puede eliminarse!"));
    // A parameter whose value is not a number points at nothing.
    ejecuta(QStringLiteral("update t_parametros set valor = 'x1' where tipo = 0 and nombre = 'ID_PROD_PAGO_CXC'"));
    // With the parameter set to 'x1', product 900 has nothing that points at it, so no message.
    EXPECT_EQ(ServicioUsos(*cat).uso(Referido::Producto, 900), std::nullopt);
    cat->confirmaCatalogos(false);
}

TEST_F(UsosTest, AnOptionGivenOnlyToTheEditedTargetGoesWithIt)
{
    // A fresh option, given only to product 3, the target whose editor is opened next.
    ejecuta(QStringLiteral("insert into t_catalogos (id_catalogo, id, descripcion, num_1) values (5, :id, 'PICANTE', 0)"),
            {{"id", kPrimeraClave}});
    ejecuta(QStringLiteral("insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) "
                           "values (1, 3, :id, 1)"),
            {{"id", kPrimeraClave}});
    Productos p(*cat);
    p.alMostrar();
    ASSERT_EQ(p.abrirOpciones(filaDe(p.filas(), QStringLiteral("id_producto"), 3)), EditorOpciones::Resultado::Opciones);
    EditorOpciones &e = p.opciones();
    int fila = -1;
    for (size_t i = 0; i < e.filas().size(); ++i)
        if (e.filas()[i].idOpcion == kPrimeraClave)
            fila = int(i);
    avisos.responde(comun::kSi);
    // Since no other group or product has the option, the removal is accepted in the editor, which
    // stays open with Opciones, and the save that follows takes the option itself.
    ASSERT_EQ(e.borrar(fila), EditorOpciones::Resultado::Opciones);
    // Another product takes the option before the save: nothing is written.
    ejecuta(QStringLiteral("insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal) "
                           "values (1, 4, :id, 1)"),
            {{"id", kPrimeraClave}});
    avisos.mostrados.clear();
    // The save runs the check again and sees product 4's new assignment: it refuses with the
    // message and writes nothing.
    EXPECT_EQ(e.guardar(), EditorOpciones::Resultado::Nada);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("La opción está asignada a otro grupo o producto y no puede eliminarse!")});
    ejecuta(QStringLiteral("delete from t_opcion_gpo_prod where id_gpo_prod = 4 and id_opcion = :id"), {{"id", kPrimeraClave}});
    // Once product 4's assignment is gone, the same save goes through.
    EXPECT_EQ(e.guardar(), EditorOpciones::Resultado::Lista);
    p.cerrar();
    // Both the option row and its last assignment are deleted.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 5 and id = :id"), {{"id", kPrimeraClave}}).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_opcion_gpo_prod where id_opcion = :id"), {{"id", kPrimeraClave}}).toInt(), 0);
}

TEST_F(UsosTest, EveryStatementIsPreparedAgainstTheSchema)
{
    fb::Transaction tr(db);
    // Prepares every statement of the usage service against the schema, naming the failing one,
    // and keeps nothing.
    for (const QString &sql : ServicioUsos::sentencias()) {
        SCOPED_TRACE(sql.toStdString());
        fb::Query q(tr, sql);
        EXPECT_NO_THROW(q.prepare());
    }
    tr.rollback();
}

} // namespace
} // namespace vendaroad
