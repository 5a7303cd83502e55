// The users service on the demo security database.
#include "tests/shell/data/AyudaDatos.h"
#include "pos/shell/data/ServicioAcceso.h"

namespace vendaro {

namespace {

class ServicioAccesoTest : public BaseDatos {
protected:
    // The security connection is opened after the base set-up, because the users service reads
    // that database.
    void SetUp() override
    {
        BaseDatos::SetUp();
        conectaSeguridad();
    }
    ServicioAcceso servicio{dm};
};

TEST_F(ServicioAccesoTest, UsersOfTheSystemByIdWithTheirProfile)
{
    // System 9 of the demo data has six users, listed with their profiles. An unknown system gives
    // an empty list.
    const std::vector<UsuarioSistema> lista = servicio.usuarios(9);
    ASSERT_EQ(lista.size(), 6u);
    EXPECT_EQ(lista[0].id, 1);
    EXPECT_EQ(lista[0].descripcion, "ADMINISTRADOR DEL SISTEMA");
    EXPECT_EQ(lista[0].idPerfil, 1);
    EXPECT_EQ(lista[1].descripcion, "CAJERO DE DEMOSTRACIÓN");
    EXPECT_EQ(lista[2].idPerfil, 3);
    EXPECT_EQ(lista[4].id, 5);
    EXPECT_EQ(lista[4].descripcion, "CAJERO DE LA TERMINAL TÁCTIL");
    EXPECT_EQ(lista[5].idPerfil, 3);
    EXPECT_TRUE(servicio.usuarios(77).empty());
    sinTransacciones();
}

TEST_F(ServicioAccesoTest, AUsersNameOrTheFirstUsersWhenAbsent)
{
    struct Caso {
        int sistema, usuario;
        std::optional<QString> nombre;
    };
    // A known user gives its name, an unknown user in a known system falls back to that system's
    // first user, and an unknown system gives no value.
    const Caso casos[] = {
        {9, 2, QStringLiteral("CAJERO DE DEMOSTRACIÓN")},
        {9, 99, QStringLiteral("ADMINISTRADOR DEL SISTEMA")},
        {77, 1, std::nullopt},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.usuario);
        EXPECT_EQ(servicio.nombreUsuario(c.sistema, c.usuario), c.nombre);
    }
    sinTransacciones();
}

} // namespace

} // namespace vendaro
