// Two back offices on one record, on every catalog window: a save writes
// only while the record is as the window read it. What another user saved
// meanwhile is never overwritten: the window says so, shows the record as it
// is now, and the next save (on what the user now sees) is written.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/Productos.h"
#include "backoffice/catalogs/Simples.h"
#include "backoffice/catalogs/Sucursales.h"
#include "backoffice/inventory/Catalogos.h"

#include <functional>

namespace vendaroad {
namespace {

using R = Catalogo::Resultado;

const QString kCambiado = QStringLiteral("Otro usuario modificó este registro mientras usted lo editaba. Sus cambios "
                                         "no se guardaron; se muestra el registro como está ahora.");

class OtroUsuarioTest : public BackOffice {
protected:
    static int fila(const Catalogo &c, const char *columna, const QVariant &v)
    {
        return filaDe(c.filas(), QString::fromLatin1(columna), v);
    }
};

// One catalog window: the record opened (by a list column and value), what
// this user types, and what the other user commits meanwhile (a column of
// the same row, read back with `donde`).
struct Caso {
    const char *nombre;
    std::function<std::unique_ptr<Catalogo>(TdmCat &)> crea;
    const char *claveLista;
    QVariant id;
    const char *tabla;
    const char *donde;
    const char *columna; // typed by this user
    const char *suyo;
    const char *otraColumna; // saved by the other user
    QVariant delOtro;
    QVariantMap ademas = {}; // what the window also needs typed to save
};

template <class T>
std::function<std::unique_ptr<Catalogo>(TdmCat &)> ventana()
{
    return [](TdmCat &cat) { return std::make_unique<T>(cat); };
}

const Caso kCasos[] = {
    {"work areas", ventana<Areas>(), "id", 3, "t_catalogos", "id_catalogo = 9 and id = 3", "descripcion", "TERRAZA B",
     "descripcion", QStringLiteral("TERRAZA A")},
    {"units", ventana<Unidades>(), "id", 1, "t_catalogos", "id_catalogo = 2 and id = 1", "descripcion", "PZA",
     "observaciones", QStringLiteral("POR PIEZA")},
    {"cash-movement kinds", ventana<MovCaja>(), "id", 3, "t_catalogos", "id_catalogo = 14 and id = 3", "descripcion",
     "RETIRO B", "num_1", 1},
    {"print locations", ventana<LugaresImp>(), "id", 2, "t_catalogos", "id_catalogo = 3 and id = 2", "descripcion",
     "BARRA B", "texto_2", QStringLiteral("SIN CORTE")},
    {"payment methods", ventana<FormasPago>(), "id_fp", 3, "t_formas_pago", "id_fp = 3", "descripcion", "DÓLARES B",
     "tipo_cambio", 18.25},
    {"company data", ventana<DatosGen>(), "id", 1, "t_datos_generales", "id = 1", "nombre", "RESTAURANTE B", "tel_1",
     QStringLiteral("951 000 0000")},
    {"invoice folios", ventana<FactFolios>(), "id_folios", 1, "t_facturas_folios", "id_folios = 1", "num_aprobacion",
     "B-1", "folio_fin", 5000, {{QStringLiteral("cbb"), QByteArray("BMP")}}},
    {"customers", ventana<Clientes>(), "id_cliente", 1, "t_clientes", "id_cliente = 1", "telefono", "111",
     "credito_asignado", 2500.0},
    {"branches", ventana<Sucursales>(), "id_sucursal", 1, "t_sucursales", "id_sucursal = 1", "descripcion",
     "MATRIZ B", "efectivo_maximo", 9000.0},
    {"product groups", ventana<Grupos>(), "id", 12, "t_catalogos", "id_catalogo = 1 and id = 12", "descripcion",
     "POSTRES B", "observaciones", QStringLiteral("DE LA CASA")},
    {"products", ventana<Productos>(), "id_producto", 2, "t_productos", "id_producto = 2", "descripcion",
     "TACO W5", "precio", 75.0},
    {"warehouses", ventana<Almacenes>(), "id", 3, "t_catalogos", "id_catalogo = 11 and id = 3", "descripcion",
     "BARRA B", "descripcion", QStringLiteral("BARRA A")},
    {"suppliers", ventana<Proveedores>(), "id_prov", 2, "t_proveedores", "id_prov = 2", "nombre", "BEBIDAS B",
     "telefono", QStringLiteral("951 999 9999")},
    {"tax rates", ventana<Impuestos>(), "id", 3, "t_catalogos", "id_catalogo = 13 and id = 3", "descripcion",
     "IVA B", "texto_1", QStringLiteral("FRONTERA NORTE")},
    {"articles", ventana<Articulos>(), "id_articulo", 101, "t_articulos", "id_articulo = 101", "descripcion",
     "TORTILLA B", "precio_venta_1", 25.0},
};

TEST_F(OtroUsuarioTest, ASaveNeverOverwritesWhatAnotherUserSavedAfterTheRecordWasRead)
{
    for (const Caso &c : kCasos) {
        SCOPED_TRACE(c.nombre);
        avisos.mostrados.clear();
        const auto lee = [&](const char *columna) {
            return valor(QStringLiteral("select %1 from %2 where %3")
                             .arg(QString::fromLatin1(columna), QString::fromLatin1(c.tabla), QString::fromLatin1(c.donde)));
        };
        const QVariant antes = lee(c.columna);
        auto v = c.crea(*cat);
        v->alMostrar();
        const int i = fila(*v, c.claveLista, c.id);
        ASSERT_GE(i, 0);
        ASSERT_EQ(v->modificar(i), R::Registro);
        const auto teclea = [&] {
            v->fijaValor(QString::fromLatin1(c.columna), QString::fromUtf8(c.suyo));
            for (auto it = c.ademas.cbegin(); it != c.ademas.cend(); ++it)
                v->fijaValor(it.key(), it.value());
        };
        teclea();
        // The other back office saves the same record and commits.
        fb::Transaction otra(db, QStringLiteral("otra"));
        otra.start();
        fb::exec(otra, QStringLiteral("update %1 set %2 = :v where %3")
                           .arg(QString::fromLatin1(c.tabla), QString::fromLatin1(c.otraColumna), QString::fromLatin1(c.donde)),
                 {{QStringLiteral("v"), c.delOtro}});
        otra.commit();

        EXPECT_EQ(v->guardar(), R::Registro);
        EXPECT_EQ(avisos.textos().join(u'|').toStdString(), kCambiado.toStdString());
        EXPECT_TRUE(v->enRegistro());
        // The record page shows what the other saved; nothing of this save is written.
        EXPECT_EQ(v->valor(QString::fromLatin1(c.otraColumna)).toString().toStdString(), c.delOtro.toString().toStdString());
        cat->confirmaCatalogos(true);
        EXPECT_EQ(lee(c.otraColumna).toString().toStdString(), c.delOtro.toString().toStdString());
        if (QByteArray(c.columna) != c.otraColumna)
            EXPECT_EQ(lee(c.columna).toString().toStdString(), antes.toString().toStdString());

        // Typed again on the record as it is now, the save is written.
        avisos.mostrados.clear();
        teclea();
        EXPECT_EQ(v->guardar(), R::Lista);
        EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(u'|').toStdString();
        v->cerrar();
        EXPECT_EQ(lee(c.columna).toString().toStdString(), c.suyo);
        if (QByteArray(c.columna) != c.otraColumna)
            EXPECT_EQ(lee(c.otraColumna).toString().toStdString(), c.delOtro.toString().toStdString());
        EXPECT_FALSE(cat->trCatalogos.active());
    }
}

TEST_F(OtroUsuarioTest, ARecordAnotherUserDeletedMeanwhileIsNotWrittenAgain)
{
    MovCaja mov(*cat);
    mov.alMostrar();
    ASSERT_EQ(mov.modificar(fila(mov, "id", 3)), R::Registro);
    mov.fijaValor(QStringLiteral("descripcion"), QStringLiteral("RETIRO B"));
    ejecuta(QStringLiteral("delete from t_catalogos where id_catalogo = 14 and id = 3"));
    EXPECT_EQ(mov.guardar(), R::Lista);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Otro usuario eliminó este registro mientras usted lo "
                                                          "editaba. Sus cambios no se guardaron.")});
    EXPECT_FALSE(mov.enRegistro());
    EXPECT_EQ(fila(mov, "id", 3), -1);
    mov.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 14 and id = 3")).toInt(), 0);
}

TEST_F(OtroUsuarioTest, ASaveWhileAnotherTerminalHoldsTheRecordUncommittedWritesNothing)
{
    cat->trCatalogos.setLockTimeout(1);
    Areas areas(*cat);
    areas.alMostrar();
    ASSERT_EQ(areas.modificar(fila(areas, "id", 3)), R::Registro);
    areas.fijaValor(QStringLiteral("descripcion"), QStringLiteral("TERRAZA B"));
    fb::Transaction otra(db, QStringLiteral("otra"));
    otra.start();
    fb::exec(otra, QStringLiteral("update t_catalogos set descripcion = 'TERRAZA A' where id_catalogo = 9 and id = 3"));
    EXPECT_EQ(areas.guardar(), R::Nada);
    EXPECT_EQ(avisos.textos(),
              QStringList{QStringLiteral("Otra terminal está usando este registro. Intente de nuevo en un momento.")});
    EXPECT_TRUE(areas.enRegistro());
    otra.commit();
    // Once the other's save is committed, this one is refused as changed.
    avisos.mostrados.clear();
    EXPECT_EQ(areas.guardar(), R::Registro);
    EXPECT_EQ(avisos.textos(), QStringList{kCambiado});
    // The refused save holds no lock on the row while the window stays open.
    fb::Transaction tercera(db, QStringLiteral("tercera"), 1);
    tercera.start();
    EXPECT_NO_THROW(fb::exec(tercera, QStringLiteral("update t_catalogos set observaciones = 'X' where id_catalogo = 9 and id = 3")));
    tercera.rollback();
    areas.cerrar();
    EXPECT_EQ(valor(QStringLiteral("select descripcion from t_catalogos where id_catalogo = 9 and id = 3")).toString(),
              QStringLiteral("TERRAZA A"));
}

} // namespace
} // namespace vendaroad
