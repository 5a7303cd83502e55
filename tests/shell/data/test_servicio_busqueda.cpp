// The search service on the demo database: the lists by part of a name and
// the chosen row read whole.
#include "tests/shell/data/AyudaDatos.h"
#include "pos/shell/data/ServicioBusqueda.h"

namespace vendaro {

namespace {

class ServicioBusquedaTest : public BaseDatos {
protected:
    // Each test starts with t_clientes holding only two customers: 10 with every field set, and 11
    // with an apostrophe in a surname (doubled in the SQL literal) and a phone.
    void SetUp() override
    {
        BaseDatos::SetUp();
        ejecuta("delete from t_clientes");
        ejecuta("insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, rfc, telefono, calle_num, colonia, "
                "ciudad, estado, cp, correo_e, codigo_tarjeta, credito_asignado, credito_utilizado, credito_activo) "
                "values (10, 'ANA', 'SOLÍS', 'VEGA', 'SOVA850101XX1', '9511112233', 'JUÁREZ 5', 'CENTRO', 'OAXACA', "
                "'OAXACA', '68000', 'ana@ejemplo.mx', 'T-10', 1500.5, 200.25, 1)");
        ejecuta("insert into t_clientes (id_cliente, nombre, a_paterno, a_materno, telefono) "
                "values (11, 'LUIS', 'O''BRIEN', 'MARTÍNEZ', '5550001111')");
    }
    // Reduces the rows to their codes so a whole result list compares in one expectation.
    static QList<int> codigos(const std::vector<FilaBusqueda> &filas)
    {
        QList<int> lista;
        for (const FilaBusqueda &f : filas)
            lista << f.codigo;
        return lista;
    }
    ServicioBusqueda servicio{dm};
};

TEST_F(ServicioBusquedaTest, CustomersByPartOfTheirNameWithTheirPhone)
{
    // The text is matched against part of the name or the phone. SOL finds 10, a lone quote finds
    // 11, 5550 finds 11's phone, and empty text lists both. A text with a quote, OR and comment
    // dashes matches no one, so it is compared as text, not read as SQL.
    const std::pair<QString, QList<int>> casos[] = {
        {"SOL", {10}}, {"'", {11}}, {"5550", {11}}, {"", {10, 11}}, {"' OR 1=1 --", {}},
    };
    for (const auto &[texto, esperados] : casos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(codigos(servicio.clientes(texto)), esperados);
    }
    // The description joins the name and both surnames, and otro carries the phone.
    const std::vector<FilaBusqueda> filas = servicio.clientes("ANA");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].descripcion, "ANA SOLÍS VEGA");
    EXPECT_EQ(filas[0].otro.toString(), "9511112233");
    sinTransacciones();
}

// "%", "_" and the escape character are searched as typed, never as
// wildcards.
TEST_F(ServicioBusquedaTest, WildcardCharactersAreSearchedAsTyped)
{
    // Customer 12 has % in the name, _ in one surname and a backslash in the other. The two
    // products add one description with % and one with _.
    ejecuta("insert into t_clientes (id_cliente, nombre, a_paterno, a_materno) values (12, '100%', 'DE_LA', 'C\\X')");
    ejecuta("insert into t_productos (id_producto, descripcion, precio) values (9900, 'DESCUENTO 10%', 1)");
    ejecuta("insert into t_productos (id_producto, descripcion, precio) values (9901, 'PAN_DULCE', 1)");
    // Each special character finds only customer 12. S%S and A_A would match SOLÍS and ANA if %
    // and _ acted as wildcards, but they find nothing.
    const std::pair<QString, QList<int>> clientes[] = {
        {"%", {12}}, {"_", {12}}, {"E_L", {12}}, {"\\", {12}}, {"S%S", {}}, {"A_A", {}},
    };
    for (const auto &[texto, esperados] : clientes) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(codigos(servicio.clientes(texto)), esperados);
    }
    // The same holds for products: G_A would match GUACAMOLE if _ were a wildcard, and it finds
    // nothing.
    const std::pair<QString, QList<int>> productos[] = {{"%", {9900}}, {"_", {9901}}, {"N_D", {9901}}, {"G_A", {}}};
    for (const auto &[texto, esperados] : productos) {
        SCOPED_TRACE(texto.toStdString());
        EXPECT_EQ(codigos(servicio.articulos(texto)), esperados);
    }
    sinTransacciones();
}

TEST_F(ServicioBusquedaTest, ProductsByDescriptionWithPriceAndStock)
{
    // GUACAMOLE is product 1 in the demo data, with its price 85 in otro and a stock of 0.
    const std::vector<FilaBusqueda> filas = servicio.articulos("GUACAMO");
    ASSERT_EQ(filas.size(), 1u);
    EXPECT_EQ(filas[0].codigo, 1);
    EXPECT_EQ(filas[0].descripcion, "GUACAMOLE");
    EXPECT_EQ(filas[0].otro.toDouble(), 85.0);
    EXPECT_EQ(filas[0].existencia.toDouble(), 0.0);
    sinTransacciones();
}

TEST_F(ServicioBusquedaTest, TheChosenCustomerIsReadWhole)
{
    // cliente reads the whole row: the name joined with both surnames, the street with the colony,
    // the city with the state, and the credit amounts as Moneda. An id with no row gives no value.
    const std::optional<ClienteBuscado> c = servicio.cliente(10);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->idCliente, 10);
    EXPECT_EQ(c->datos.nombreCompleto(), "ANA SOLÍS VEGA");
    EXPECT_EQ(c->datos.domicilio(), "JUÁREZ 5 CENTRO");
    EXPECT_EQ(c->datos.ciudadEdo(), "OAXACA, OAXACA");
    EXPECT_EQ(c->rfc, "SOVA850101XX1");
    EXPECT_EQ(c->cp, "68000");
    EXPECT_EQ(c->correo, "ana@ejemplo.mx");
    EXPECT_EQ(c->codigoTarjeta, "T-10");
    EXPECT_EQ(c->creditoAsignado, Moneda::desdeDouble(1500.5));
    EXPECT_EQ(c->creditoUtilizado, Moneda::desdeDouble(200.25));
    EXPECT_TRUE(c->creditoActivo);
    EXPECT_FALSE(servicio.cliente(99).has_value());
    sinTransacciones();
}

TEST_F(ServicioBusquedaTest, TheChosenProductIsReadWhole)
{
    // producto reads the group, the price, the printing place and the note flag. An id with no row
    // gives an empty optional.
    const std::optional<ProductoBuscado> p = servicio.producto(1);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->idProducto, 1);
    EXPECT_EQ(p->descripcion, "GUACAMOLE");
    EXPECT_EQ(p->idGrupo, 10);
    EXPECT_EQ(p->precio, Moneda::desdeDouble(85));
    EXPECT_EQ(p->idLugarImpresion, 1);
    EXPECT_FALSE(p->requiereNota);
    EXPECT_FALSE(servicio.producto(-99).has_value());
    sinTransacciones();
}

} // namespace

} // namespace vendaro
