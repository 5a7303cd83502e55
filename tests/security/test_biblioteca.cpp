// The security library against a real security database: sign-in answers,
// the sign-in record, permissions, and what happens when the database
// cannot be reached.
#include "tests/security/Ayuda.h"
#include "platform/Clock.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/ondoseguridad/Respuestas.h"
#include "platform/Settings.h"

#include <QSettings>

#include <dlfcn.h>

namespace seguridad {

namespace {

// Adds nothing to the shared fixture. The TEST_F cases get fresh databases and a connection, while
// the plain TEST cases need no database.
class Biblioteca : public SeguridadBase {};

// What a sign-in passes: the upper-cased name and encripta of the
// upper-cased password.
QString entra(int sistema, const QString &usuario, const QString &pwd)
{
    return ondoseg::validaUsuario(sistema, usuario.toUpper(), ondoseg::encripta(pwd.toUpper()));
}

} // namespace

TEST(Encripta, EsSuPropiaInversaYSoloMueveLosImprimibles)
{
    // Covers code points 0 to 399, controls and non-ASCII included, to show that applying encripta
    // twice gives back the input over the whole range.
    QString todos;
    for (int c = 0; c < 400; ++c)
        todos.append(QChar(c));
    EXPECT_EQ(ondoseg::encripta(ondoseg::encripta(todos)), todos);
    // Printable characters swap c with 158 - c: space (32) becomes 126, and 'A' (65) becomes 93.
    EXPECT_EQ(ondoseg::encripta(QStringLiteral(" ~A1")), QString(QChar(126)) + QChar(32) + QChar(158 - 'A') + QChar(158 - '1'));
    // Tab and Ñ lie outside the moved range and pass through unchanged.
    EXPECT_EQ(ondoseg::encripta(QStringLiteral("\tÑ")), QStringLiteral("\tÑ"));
}

TEST(Encripta, ElHashEsSaladoYSoloAceptaLaMismaClave)
{
    const QString clave = ondoseg::encripta(QStringLiteral("SECRETO"));
    // Two hashes of the same key differ, each with its own salt, yet both verify. An empty or
    // non-hash stored value fails verification rather than matching.
    const QString h1 = ondoseg::hashPassword(clave), h2 = ondoseg::hashPassword(clave);
    EXPECT_TRUE(h1.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_NE(h1, h2);
    EXPECT_FALSE(h1.contains(clave));
    EXPECT_TRUE(ondoseg::verifyPassword(h1, clave));
    EXPECT_TRUE(ondoseg::verifyPassword(h2, clave));
    EXPECT_FALSE(ondoseg::verifyPassword(h1, ondoseg::encripta(QStringLiteral("SECRET0"))));
    EXPECT_FALSE(ondoseg::verifyPassword(QString(), clave));
    EXPECT_FALSE(ondoseg::verifyPassword(QStringLiteral("texto plano"), clave));
}

TEST_F(Biblioteca, RespuestasDeValidaUsuario)
{
    struct Caso { int sistema; const char *usuario; const char *pwd; const char *respuesta; };
    // A user of another system, an empty password and an over-long name each get the same answers
    // as their plain failures.
    const Caso casos[] = {
        {9, "NADIE", "x", "ERR_NO_USR"},
        {8, "CAJERO", "1111", "ERR_NO_USR"},     // users belong to one system
        {9, "CAJERO", "1112", "ERR_NO_PWD"},
        {9, "CAJERO", "", "ERR_NO_PWD"},
        {9, "ADMIN", "ADMINX", "ERR_NO_PWD"},
        {9, "UNNOMBREMUYLARGODEMAS", "1111", "ERR_NO_USR"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.usuario);
        EXPECT_EQ(entra(c.sistema, QString::fromUtf8(c.usuario), QString::fromUtf8(c.pwd)),
                  QString::fromUtf8(c.respuesta));
    }
    // The fixed demo sign-ins succeed, whatever the case typed.
    for (const char *nombre : {"CAJERO", "cajero", "Cajero"}) {
        const QString r = entra(9, QString::fromUtf8(nombre), QStringLiteral("1111"));
        EXPECT_EQ(ondoseg::extraer(r, 1), QStringLiteral("2")) << nombre;
    }
    EXPECT_EQ(ondoseg::extraer(entra(9, QStringLiteral("admin"), QStringLiteral("admin")), 4), QStringLiteral("ADMIN"));
    EXPECT_EQ(ondoseg::extraer(entra(9, QStringLiteral("mesero"), QStringLiteral("2222")), 3), QStringLiteral("3"));
}

TEST_F(Biblioteca, ElRegistroTraeLosCamposAunqueLosNombresLlevenSeparadores)
{
    // The name and description are full of separators, quotes and non-ASCII, and extraer must
    // still return each field intact.
    const QString raro = QStringLiteral("5:X|1;2:\"Ñandú\" 3:");
    ejecuta(QStringLiteral("insert into USUARIOS (ID_SISTEMA, ID_USUARIO, USUARIO, DESCRIPCION, ID_PERFIL, PWD) "
                           "values (9, 77, :u, :d, 2, :p)"),
            {{QStringLiteral("u"), QStringLiteral("A:1:B")}, {QStringLiteral("d"), raro},
             {QStringLiteral("p"), ondoseg::hashPassword(ondoseg::encripta(QStringLiteral("CLAVE")))}});
    // The lower-case sign-in matches the upper-case stored name and the hash of encripta("CLAVE").
    const QString r = entra(9, QStringLiteral("a:1:b"), QStringLiteral("clave"));
    EXPECT_EQ(ondoseg::extraer(r, 1), QStringLiteral("77"));
    EXPECT_EQ(ondoseg::extraer(r, 2), raro);
    EXPECT_EQ(ondoseg::extraer(r, 3), QStringLiteral("2"));
    EXPECT_EQ(ondoseg::extraer(r, 4), QStringLiteral("A:1:B"));
    EXPECT_LE(r.size(), 255);
    // Field numbers outside 1 to 4, and malformed records, give an empty string.
    for (short campo : {0, 5, -1})
        EXPECT_EQ(ondoseg::extraer(r, campo), QString()) << campo;
    EXPECT_EQ(ondoseg::extraer(QStringLiteral("ERR"), 1), QString());
    EXPECT_EQ(ondoseg::extraer(QStringLiteral("9:corto"), 1), QString());

    const QString cajero = entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111"));
    // Field 2 is the DESCRIPCION column as stored.
    EXPECT_EQ(ondoseg::extraer(cajero, 2),
              valor(QStringLiteral("select DESCRIPCION from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 2")).toString());
}

TEST_F(Biblioteca, ValidaPermisoDaUnoSoloConElPermiso)
{
    // Clears both processes first, so the insert does not collide with demo rows and 1002 is known
    // to be absent; a grant is matched on system, profile and process together.
    ejecuta(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 2 and ID_PROCESO in (1001, 1002)"));
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 2, 1001)"));
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1001), 1);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 1002), 0);
    EXPECT_EQ(ondoseg::validaPermiso(8, 2, 1001), 0);
    EXPECT_EQ(ondoseg::validaPermiso(9, 99, 1001), 0);
}

TEST_F(Biblioteca, SinBaseDeDatosContestaErr)
{
    ASSERT_EQ(ondoseg::extraer(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111")), 1), QStringLiteral("2"));
    // Update or insert makes the grant hold whether or not the demo data already has it. The
    // ASSERTs confirm that a working setup answers normally, so the ERR and 0 below come from the
    // missing database alone.
    ejecuta(QStringLiteral("update or insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 1, 5002) "
                           "matching (ID_SISTEMA, ID_PERFIL, ID_PROCESO)"));
    ASSERT_EQ(ondoseg::validaPermiso(9, 1, 5002), 1);

    // A folder without the database.
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir + QStringLiteral("no-existe/"));
    EXPECT_EQ(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111")), QStringLiteral("ERR"));
    EXPECT_EQ(ondoseg::validaPermiso(9, 1, 5002), 0);

    // No "Seguridad" key at all.
    {
        // Removes the whole group from the user-scope native settings, so the library has no path
        // to follow at all.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumtra"), QStringLiteral("BDD"));
        s.remove(QStringLiteral("Seguridad"));
        s.sync();
    }
    EXPECT_EQ(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111")), QStringLiteral("ERR"));
    EXPECT_EQ(ondoseg::validaPermiso(9, 1, 5002), 0);
}

TEST(Firma, TheLibrarysAnswersAreClassifiedExactly)
{
    // Only the three exact strings count as failures; lower case, a trailing space or an extra
    // suffix is taken as a record.
    const struct {
        const char *respuesta;
        ondoseg::Firma firma;
    } casos[] = {
        {"ERR", ondoseg::Firma::SinSeguridad},
        {"ERR_NO_USR", ondoseg::Firma::SinUsuario},
        {"ERR_NO_PWD", ondoseg::Firma::SinClave},
        {"1:22:Juan Pérez1:31:J", ondoseg::Firma::Registro},
        {"err", ondoseg::Firma::Registro},
        {"ERR ", ondoseg::Firma::Registro},
        {"ERR_NO_USR2", ondoseg::Firma::Registro},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.respuesta);
        EXPECT_EQ(ondoseg::clasificaFirma(QString::fromUtf8(c.respuesta)), c.firma);
    }
}

TEST_F(Biblioteca, WhatTheLibraryAnswersIsClassifiedAndPermissionsRead)
{
    EXPECT_EQ(ondoseg::clasificaFirma(entra(9, QStringLiteral("NADIE"), QStringLiteral("x"))), ondoseg::Firma::SinUsuario);
    EXPECT_EQ(ondoseg::clasificaFirma(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1112"))), ondoseg::Firma::SinClave);
    EXPECT_EQ(ondoseg::clasificaFirma(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111"))), ondoseg::Firma::Registro);

    ejecuta(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 2 and ID_PROCESO in (1001, 1002)"));
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 2, 1001)"));
    EXPECT_TRUE(ondoseg::permitido(9, 2, 1001));
    EXPECT_FALSE(ondoseg::permitido(9, 2, 1002));

    // An unreachable database is classified as SinSeguridad, and permitido denies.
    plat::writeSetting(QStringLiteral("Seguridad"), QStringLiteral("ruta"), files.dir + QStringLiteral("no-existe/"));
    EXPECT_EQ(ondoseg::clasificaFirma(entra(9, QStringLiteral("CAJERO"), QStringLiteral("1111"))), ondoseg::Firma::SinSeguridad);
    EXPECT_FALSE(ondoseg::permitido(9, 2, 1001));
}

// The security library holds no copy of the platform library of its own: the
// symbol it resolves is the one the program uses, so a process has one set
// of the platform's globals (two copies made the sanitizer build abort).
TEST(PlataformaCompartida, SecurityLibraryUsesTheProgramsCopy)
{
    // dladdr names the shared object that holds encripta, and RTLD_NOLOAD takes a handle to it
    // without loading anything new. A symbol found through that handle must be the program's own
    // Clock::now; a private copy would have a different address.
    Dl_info biblioteca{};
    ASSERT_NE(dladdr(reinterpret_cast<void *>(&ondoseg::encripta), &biblioteca), 0);
    void *h = dlopen(biblioteca.dli_fname, RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(h, nullptr) << biblioteca.dli_fname;
    void *reloj = dlsym(h, "_ZN4plat5Clock3nowEv"); // plat::Clock::now()
    dlclose(h);
    ASSERT_NE(reloj, nullptr);
    EXPECT_EQ(reloj, reinterpret_cast<void *>(&plat::Clock::now));
}

} // namespace seguridad
