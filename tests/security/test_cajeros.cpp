// The cashier of a branch's open day is not deleted in the security program:
// every terminal's start of operations takes that day's cashier from the
// branch, so without the user no terminal could take part in the day again.
// The branches are read from the main database of the same installation;
// when it cannot be read, no user of the front is deleted and the rest of
// the program works as before.
#include "tests/security/Ayuda.h"
#include "security/Seguridad.h"

#include <QSettings>

#include <functional>

namespace seguridad {

namespace {

const QString kCajero = QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 2");
const QString kPregunta = QStringLiteral("Desea eliminar el registro seleccionado?");

class CajerosTest : public SeguridadBase {
protected:
    // Branch 1's day opened with the demo cashier (user 2).
    void abreDia(int cajero = 2)
    {
        ejecutaVentas(QStringLiteral("update t_sucursales set corte_caja = 0, corte_turno = 0, id_cajero = :c "
                                     "where id_sucursal = 1"),
                      {{QStringLiteral("c"), cajero}});
    }
};

} // namespace

TEST_F(CajerosTest, TheCashierOfABranchsOpenDayIsKeptWithTheBranchNamed)
{
    abreDia();
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    avisos.responde(comun::kSi);
    // Formerly asked and deleted: the day's cashier was left empty on every terminal.
    EXPECT_FALSE(seg.eliminaUsuario(2));
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Advertencia"));
    EXPECT_EQ(avisos.mostrados.front().texto,
              QStringLiteral("El usuario es el cajero del día abierto de la sucursal SUCURSAL CENTRO y no puede eliminarse!"));
    seg.cierra();
    EXPECT_EQ(cuenta(kCajero), 1);

    // A second branch's open day is named too.
    ejecutaVentas(QStringLiteral("insert into t_sucursales (id_sucursal, descripcion, id_datos_generales, corte_caja, "
                                 "corte_turno, id_cajero) values (2, 'SUCURSAL NORTE', 1, 0, 1, 2)"));
    seg.abre();
    avisos.mostrados.clear();
    EXPECT_FALSE(seg.eliminaUsuario(2));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral(
                                   "El usuario es el cajero del día abierto de las sucursales SUCURSAL CENTRO, "
                                   "SUCURSAL NORTE y no puede eliminarse!")});
    seg.cierra();
}

TEST_F(CajerosTest, AfterTheDayCutOrForAnotherUserTheDeleteAsksAsBefore)
{
    abreDia();
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaUsuario(3)); // the waiter holds no day
    EXPECT_EQ(avisos.textos(), QStringList{kPregunta});

    ejecutaVentas(QStringLiteral("update t_sucursales set corte_caja = 1, corte_turno = 1 where id_sucursal = 1"));
    avisos.mostrados.clear();
    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaUsuario(2));
    EXPECT_EQ(avisos.textos(), QStringList{kPregunta});
    seg.cierra();
    EXPECT_EQ(cuenta(kCajero), 0);
}

TEST_F(CajerosTest, WithoutTheMainDatabaseNoUserOfTheFrontIsDeletedAndTheRestWorks)
{
    struct Caso {
        const char *nombre;
        std::function<void()> prepara;
    };
    const Caso casos[] = {
        {"main database missing", [this] { testdb::writeSettings(files, {{QStringLiteral("ruta"), files.dir + QStringLiteral("otra/")}}); }},
        {"no settings of the front",
         [] { QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumtra"), QStringLiteral("BDD")).remove(QStringLiteral("Vendaro")); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        c.prepara();
        Seguridad seg(db, 9, preguntas);
        seg.abre();
        avisos.mostrados.clear();
        avisos.responde(comun::kSi);
        EXPECT_FALSE(seg.eliminaUsuario(3));
        ASSERT_EQ(avisos.mostrados.size(), 1);
        EXPECT_EQ(avisos.mostrados.front().titulo, QStringLiteral("Error"));
        EXPECT_TRUE(avisos.mostrados.front().texto.startsWith(QStringLiteral(
            "No se pudo consultar la base de datos de ventas para saber si el usuario es el cajero de un día abierto; "
            "el usuario no se eliminó.\r")))
            << avisos.mostrados.front().texto.toStdString();
        // Everything else goes on: a process is saved and deleted.
        ASSERT_EQ(seg.guardaProceso({QStringLiteral("4242"), QStringLiteral("P"), QStringLiteral("G")}, true),
                  Resultado::Guardado);
        avisos.responde(comun::kSi);
        EXPECT_TRUE(seg.eliminaProceso(4242));
        seg.cierra();
        EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 3")), 1);
        testdb::writeSettings(files);
    }
}

TEST_F(CajerosTest, AUserOfAnotherSystemNeedsNoMainDatabase)
{
    ejecuta(QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, ID_PERFIL) values (7, 2, 'OTRO', 2)"));
    testdb::writeSettings(files, {{QStringLiteral("ruta"), files.dir + QStringLiteral("otra/")}});
    Seguridad seg(db, 7, preguntas);
    seg.abre();
    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaUsuario(2));
    EXPECT_EQ(avisos.textos(), QStringList{kPregunta});
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 7")), 0);
}

} // namespace seguridad
