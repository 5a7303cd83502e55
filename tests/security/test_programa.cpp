// The security program's start and rules, driven without a display against a
// real security database.
#include "tests/security/Ayuda.h"
#include "security/Inicio.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "security/Seguridad.h"

#include <QSettings>
#include <QSet>

#include <map>

namespace seguridad {

namespace {

// Every save that lacks a required field shows this same warning, whether for a user or for a
// process.
const QString kIncompleto = QStringLiteral("La información aún no está completa!");

// The fixture makes the sign-in rule independent of the demo's data: process 5002 is held by
// profile 1 and not by profile 3.
class Programa : public SeguridadBase {
protected:
    // The demo's administrator may start the program; the waiter may not.
    void SetUp() override
    {
        SeguridadBase::SetUp();
        // "update or insert ... matching" grants 5002 whether or not the row is already there, so
        // running SetUp on any copy of the demo gives the same state.
        ejecuta(QStringLiteral("update or insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) "
                               "values (9, 1, 5002) matching (ID_SISTEMA, ID_PERFIL, ID_PROCESO)"));
        // A delete that finds no row simply changes nothing, so this also works when profile 3
        // never had 5002.
        ejecuta(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 3 and ID_PROCESO = 5002"));
    }

    // Reads the stored PWD column straight from the table, so tests can compare the saved form
    // before and after an edit.
    QString pwdDe(int sistema, int id)
    {
        return valor(QStringLiteral("select PWD from USUARIOS where ID_SISTEMA = :s and ID_USUARIO = :id"),
                     {{QStringLiteral("s"), sistema}, {QStringLiteral("id"), id}}).toString();
    }

    // Builds a complete new-user edit with profile 2 and a description. Each test then breaks one
    // field or changes the password, so any refusal points to that one change. The code goes in as
    // text, as it would be typed.
    static EdicionUsuario usuarioNuevo(int codigo, const QString &nombre, const QString &clave)
    {
        EdicionUsuario e;
        e.codigo = QString::number(codigo);
        e.usuario = nombre;
        e.descripcion = QStringLiteral("Usuario de prueba");
        e.idPerfil = 2;
        e.contrasena = clave;
        return e;
    }

    // Maps each process that profile has in system 9 to the row's RDB$RECORD_VERSION. A row that
    // is rewritten gets a new version, so equal versions before and after a save show that the
    // save never touched that row.
    std::map<int, qint64> versionesPermisos(int perfil)
    {
        std::map<int, qint64> r;
        fb::Transaction tr(db);
        fb::Query q(tr, QStringLiteral("select ID_PROCESO, RDB$RECORD_VERSION as VERSION from PERMISOS "
                                       "where ID_SISTEMA = 9 and ID_PERFIL = :p"));
        q.setParam(QStringLiteral("p"), perfil);
        q.execute();
        while (q.next())
            r[q.integer(QStringLiteral("ID_PROCESO"))] = q.value(QStringLiteral("VERSION")).toLongLong();
        q.close();
        tr.commit();
        return r;
    }
};

} // namespace

// Only a whole number as the first argument starts the program ("x", "9x" and the empty string do
// not). Only a second argument of exactly "3" opens the processes tab, and further arguments are
// ignored. For example, {"12","3","otro"} gives system 12 with processes shown.
TEST(LineaComandos, SistemaYPestanaDeProcesos)
{
    struct Caso { QStringList args; bool sigue; int sistema; bool procesos; };
    const Caso casos[] = {
        {{}, false, 0, false},
        {{QStringLiteral("x")}, false, 0, false},
        {{QStringLiteral("9x")}, false, 0, false},
        {{QStringLiteral("")}, false, 0, false},
        {{QStringLiteral("9")}, true, 9, false},
        {{QStringLiteral("9"), QStringLiteral("3")}, true, 9, true},
        {{QStringLiteral("9"), QStringLiteral("2")}, true, 9, false},
        {{QStringLiteral("9"), QStringLiteral("33")}, true, 9, false},
        {{QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("otro")}, true, 12, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const auto o = leeLineaComandos(c.args);
        // ASSERT here means an unexpected empty result stops the case before the optional is read.
        ASSERT_EQ(o.has_value(), c.sigue);
        if (o) {
            EXPECT_EQ(o->idSistema, c.sistema);
            EXPECT_EQ(o->muestraProcesos, c.procesos);
        }
    }
}

// Missing or non-numeric arguments end quietly, before any message or sign-in. Once the Seguridad
// settings group is removed, a valid system number gets one Error message instead, and the
// database stays disconnected.
TEST_F(Programa, SinArgumentosOSinClaveDelRegistroTermina)
{
    fb::Database dbSeg;
    EXPECT_FALSE(inicia({}, dbSeg, preguntas));
    EXPECT_FALSE(inicia({QStringLiteral("nueve")}, dbSeg, preguntas));
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    EXPECT_EQ(preguntas.accesosPedidos, 0);

    {
        // The settings object lives only inside this block, and the removal is synced before
        // inicia reads the settings.
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Lumtra"), QStringLiteral("BDD"));
        s.remove(QStringLiteral("Seguridad"));
        s.sync();
    }
    // The settings are only consulted after the arguments parse, so this is the only call that
    // shows a message.
    EXPECT_FALSE(inicia({QStringLiteral("9")}, dbSeg, preguntas));
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados[0].texto, QStringLiteral("No se encontraron datos en el registro del sistema!"));
    EXPECT_EQ(avisos.mostrados[0].titulo, QStringLiteral("Error"));
    EXPECT_EQ(avisos.mostrados[0].icono, comun::IconoAviso::Error);
    EXPECT_EQ(preguntas.accesosPedidos, 0);
    EXPECT_FALSE(dbSeg.connected());
}

TEST_F(Programa, SoloEntraQuienTieneElProceso5002)
{
    fb::Database dbSeg;
    // The waiter is a valid user without 5002.
    preguntas.accesos = {Credenciales{QStringLiteral("mesero"), QStringLiteral("2222")}};
    EXPECT_FALSE(inicia({QStringLiteral("9")}, dbSeg, preguntas));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5002 - Acceso denegado!")});
    EXPECT_FALSE(dbSeg.connected());

    // Wrong answers are refused each time; three attempts at most.
    avisos.mostrados.clear();
    // Four answers are queued, but the fourth, correct one is never used. After three failures
    // inicia returns false, each failure with its own message: unknown user first, then a wrong
    // password twice.
    preguntas.accesos = {Credenciales{QStringLiteral("nadie"), QStringLiteral("x")},
                         Credenciales{QStringLiteral("admin"), QStringLiteral("mala")},
                         Credenciales{QStringLiteral("admin"), QStringLiteral("otra")},
                         Credenciales{QStringLiteral("admin"), QStringLiteral("admin")}};
    EXPECT_FALSE(inicia({QStringLiteral("9")}, dbSeg, preguntas));
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("No se encontró usuario con ese nombre!"),
                                            QStringLiteral("Contraseña incorrecta, Favor de intentar de nuevo!"),
                                            QStringLiteral("Contraseña incorrecta, Favor de intentar de nuevo!")}));

    // Abandoning the sign-in ends quietly.
    avisos.mostrados.clear();
    // std::nullopt stands for the sign-in dialog being closed; no message follows.
    preguntas.accesos = {std::nullopt};
    EXPECT_FALSE(inicia({QStringLiteral("9")}, dbSeg, preguntas));
    EXPECT_TRUE(avisos.mostrados.isEmpty());

    // The administrator, in any case, gets in and the connection stays open.
    preguntas.accesos = {Credenciales{QStringLiteral("Admin"), QStringLiteral("ADMIN")}};
    const auto o = inicia({QStringLiteral("9"), QStringLiteral("3")}, dbSeg, preguntas);
    ASSERT_TRUE(o);
    EXPECT_TRUE(o->muestraProcesos);
    EXPECT_TRUE(dbSeg.connected());
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    // On success the connection is left open for the caller, so the test closes it itself.
    dbSeg.disconnect();
}

// System 7 has no users or processes, so its first codes are 1. After user 1 is saved, the next
// user code is 2. The name typed as "primero" is stored as "PRIMERO".
TEST_F(Programa, NuevasClavesSonLaMayorMasUno)
{
    Seguridad vacio(db, 7, preguntas);
    vacio.abre();
    EXPECT_EQ(vacio.nuevoCodigoUsuario(), 1);
    EXPECT_EQ(vacio.nuevoCodigoProceso(), 1);
    // A new user's save asks for the password to be typed again; this queue supplies that answer.
    preguntas.confirmaciones = {QStringLiteral("a")};
    ASSERT_EQ(vacio.guardaUsuario(usuarioNuevo(vacio.nuevoCodigoUsuario(), QStringLiteral("primero"), QStringLiteral("a")), true),
              Resultado::Guardado)
        << avisos.textos().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 7 and ID_USUARIO = 1 "
                                    "and USUARIO = 'PRIMERO'")), 1);
    EXPECT_EQ(vacio.nuevoCodigoUsuario(), 2);

    Seguridad seg(db, 9, preguntas);
    seg.abre();
    EXPECT_EQ(seg.nuevoCodigoUsuario(),
              valor(QStringLiteral("select max(ID_USUARIO) from USUARIOS where ID_SISTEMA = 9")).toInt() + 1);
    // Profile codes are not per system: the expected value is the maximum over all of PERFILES,
    // plus one.
    EXPECT_EQ(seg.nuevoCodigoPerfil(), valor(QStringLiteral("select max(ID_PERFIL) from PERFILES")).toInt() + 1);
}

TEST_F(Programa, UsuarioIncompletoNoSeGuarda)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    const int codigo = seg.nuevoCodigoUsuario();
    std::vector<std::pair<const char *, EdicionUsuario>> casos;
    // Each case starts from the same complete edit and changes one field. A name of two spaces
    // counts as empty. Profile -1 counts as no profile.
    auto sin = [&](const char *nombre, auto cambia) {
        EdicionUsuario e = usuarioNuevo(codigo, QStringLiteral("NUEVO"), QStringLiteral("x"));
        cambia(e);
        casos.emplace_back(nombre, e);
    };
    sin("codigo", [](EdicionUsuario &e) { e.codigo.clear(); });
    sin("usuario", [](EdicionUsuario &e) { e.usuario = QStringLiteral("  "); });
    sin("descripcion", [](EdicionUsuario &e) { e.descripcion.clear(); });
    sin("perfil", [](EdicionUsuario &e) { e.idPerfil = -1; });
    // An empty password is incomplete only for a new user; the later modification with an empty
    // password saves.
    sin("contraseña de un usuario nuevo", [](EdicionUsuario &e) { e.contrasena.clear(); });
    for (const auto &[nombre, e] : casos) {
        SCOPED_TRACE(nombre);
        avisos.mostrados.clear();
        EXPECT_EQ(seg.guardaUsuario(e, true), Resultado::Incompleto);
        ASSERT_EQ(avisos.mostrados.size(), 1);
        EXPECT_EQ(avisos.mostrados[0].texto, kIncompleto);
        EXPECT_EQ(avisos.mostrados[0].titulo, QStringLiteral("Advertencia"));
    }
    // No confirmation was requested, so the completeness check runs before the password is asked
    // for again.
    EXPECT_EQ(preguntas.confirmacionesPedidas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = :c"),
                     {{QStringLiteral("c"), codigo}}), 0);
}

TEST_F(Programa, ContrasenaQueNoCoincideNoGuardaNada)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    const int codigo = seg.nuevoCodigoUsuario();
    // A confirmation that differs gives ContrasenaDistinta with a message. A closed confirmation
    // gives Abandonado with none; neither saves the user.
    preguntas.confirmaciones = {QStringLiteral("Otra1")};
    EXPECT_EQ(seg.guardaUsuario(usuarioNuevo(codigo, QStringLiteral("nuevo"), QStringLiteral("Clave1")), true),
              Resultado::ContrasenaDistinta);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Las contraseñas no coinciden, favor de verificar!")});
    // Closing the confirmation saves nothing either, without a message.
    avisos.mostrados.clear();
    preguntas.confirmaciones = {std::nullopt};
    EXPECT_EQ(seg.guardaUsuario(usuarioNuevo(codigo, QStringLiteral("nuevo"), QStringLiteral("Clave1")), true),
              Resultado::Abandonado);
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where USUARIO = 'NUEVO'")), 0);
}

// One limit for a password everywhere: 50 characters are saved and sign in
// through the library; 51 are refused by name before the confirmation,
// never cut nor taken for a mismatch.
TEST_F(Programa, ContrasenaMasLargaQueElLimiteSeRechazaConMensaje)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    const int codigo = seg.nuevoCodigoUsuario();
    // Five times ten letters plus "k" makes 51 characters, one over the limit. The result is
    // ContrasenaDistinta, but with its own message and before any confirmation is requested.
    const QString larga = QStringLiteral("abcdefghij").repeated(5) + QStringLiteral("k");
    preguntas.confirmaciones = {larga};
    EXPECT_EQ(seg.guardaUsuario(usuarioNuevo(codigo, QStringLiteral("largo"), larga), true),
              Resultado::ContrasenaDistinta);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("La contraseña no puede tener más de 50 caracteres!")});
    EXPECT_EQ(preguntas.confirmacionesPedidas, 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where USUARIO = 'LARGO'")), 0);

    // Nothing was saved under codigo, so the 50-character password can reuse it. The library is
    // given encripta of the upper-cased text, as at sign-in.
    const QString cincuenta = larga.left(50);
    preguntas.confirmaciones = {cincuenta};
    ASSERT_EQ(seg.guardaUsuario(usuarioNuevo(codigo, QStringLiteral("largo"), cincuenta), true), Resultado::Guardado);
    const QString r = ondoseg::validaUsuario(9, QStringLiteral("LARGO"), ondoseg::encripta(cincuenta.toUpper()));
    EXPECT_EQ(ondoseg::extraer(r, 1), QString::number(codigo)) << r.toStdString();
}

TEST_F(Programa, LaContrasenaGuardadaSirveParaEntrarEnCualquierCaso)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    const int codigo = seg.nuevoCodigoUsuario();
    preguntas.confirmaciones = {QStringLiteral("MiClave9ñ")};
    ASSERT_EQ(seg.guardaUsuario(usuarioNuevo(codigo, QStringLiteral("pepe"), QStringLiteral("MiClave9ñ")), true),
              Resultado::Guardado);
    const QString pwd = pwdDe(9, codigo);
    // The stored value is an argon2id hash that does not contain the library's encripta form of
    // the password.
    EXPECT_TRUE(pwd.startsWith(QStringLiteral("$argon2id$")));
    EXPECT_FALSE(pwd.contains(ondoseg::encripta(QStringLiteral("MICLAVE9Ñ"))));
    // Every spelling of the password signs in, because it is upper-cased before encripta. A prefix
    // of the password ("MICLAVE9") gets ERR_NO_PWD.
    for (const char *escrito : {"MiClave9ñ", "miclave9ñ", "MICLAVE9Ñ"}) {
        const QString r = ondoseg::validaUsuario(9, QStringLiteral("PEPE"), ondoseg::encripta(QString::fromUtf8(escrito).toUpper()));
        EXPECT_EQ(ondoseg::extraer(r, 1), QString::number(codigo)) << escrito << " " << r.toStdString();
    }
    EXPECT_EQ(ondoseg::validaUsuario(9, QStringLiteral("PEPE"), ondoseg::encripta(QStringLiteral("MICLAVE9"))), QStringLiteral("ERR_NO_PWD"));

    // Modifying without touching the password asks nothing and keeps it.
    EdicionUsuario e = usuarioNuevo(codigo, QStringLiteral("pepe"), QString());
    e.descripcion = QStringLiteral("José Pérez");
    e.idPerfil = 3;
    ASSERT_EQ(seg.guardaUsuario(e, false), Resultado::Guardado);
    EXPECT_EQ(preguntas.confirmacionesPedidas, 1);
    EXPECT_EQ(pwdDe(9, codigo), pwd);
    EXPECT_EQ(valor(QStringLiteral("select DESCRIPCION from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = :c"),
                    {{QStringLiteral("c"), codigo}}).toString(), QStringLiteral("José Pérez"));

    // A new password replaces it.
    e.contrasena = QStringLiteral("nueva");
    preguntas.confirmaciones = {QStringLiteral("nueva")};
    ASSERT_EQ(seg.guardaUsuario(e, false), Resultado::Guardado);
    // Field 3 of the answer is the user's new profile, 3. The old password now gets ERR_NO_PWD.
    EXPECT_EQ(ondoseg::extraer(ondoseg::validaUsuario(9, QStringLiteral("PEPE"), ondoseg::encripta(QStringLiteral("NUEVA"))), 3), QStringLiteral("3"));
    EXPECT_EQ(ondoseg::validaUsuario(9, QStringLiteral("PEPE"), ondoseg::encripta(QStringLiteral("MICLAVE9Ñ"))), QStringLiteral("ERR_NO_PWD"));
}

TEST_F(Programa, ErroresAlGuardarDicenLoQuePaso)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    // An existing code is the tab's message, and the row stays in edit.
    preguntas.confirmaciones = {QStringLiteral("x")};
    // Code 1 already exists in system 9, so the save is refused with the user tab's duplicate-code
    // message.
    EXPECT_EQ(seg.guardaUsuario(usuarioNuevo(1, QStringLiteral("otro"), QStringLiteral("x")), true), Resultado::Rechazado);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Verifique que el código de usuario no exista!")});

    // Another failure is not reported as a duplicate code.
    avisos.mostrados.clear();
    const int codigo = seg.nuevoCodigoUsuario();
    EdicionUsuario e = usuarioNuevo(codigo, QStringLiteral("otro"), QStringLiteral("x"));
    // The 100-character description makes the save fail for another reason. The message is an
    // Error, is not empty, and is not the duplicate-code text.
    e.descripcion = QString(100, QLatin1Char('D'));
    preguntas.confirmaciones = {QStringLiteral("x")};
    EXPECT_EQ(seg.guardaUsuario(e, true), Resultado::Rechazado);
    ASSERT_EQ(avisos.mostrados.size(), 1);
    EXPECT_EQ(avisos.mostrados[0].icono, comun::IconoAviso::Error);
    EXPECT_EQ(avisos.mostrados[0].titulo, QStringLiteral("Error"));
    EXPECT_NE(avisos.mostrados[0].texto, QStringLiteral("Verifique que el código de usuario no exista!"));
    EXPECT_FALSE(avisos.mostrados[0].texto.isEmpty());

    // Corrected, the same edit saves (nothing of the failed attempt is left).
    e.descripcion = QStringLiteral("Corregido");
    preguntas.confirmaciones = {QStringLiteral("x")};
    // The same edit with a short description saves under the same code, so the failed attempt left
    // no row behind.
    EXPECT_EQ(seg.guardaUsuario(e, true), Resultado::Guardado);

    // A sign-in name already used in the system.
    avisos.mostrados.clear();
    preguntas.confirmaciones = {QStringLiteral("x")};
    // "cajero" matches the existing CAJERO once upper-cased, so a second user with that name is
    // refused and exactly one row remains.
    EXPECT_EQ(seg.guardaUsuario(usuarioNuevo(codigo + 1, QStringLiteral("cajero"), QStringLiteral("x")), true),
              Resultado::Rechazado);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Ya existe otro usuario con ese nombre, favor de verificar!")});
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and USUARIO = 'CAJERO'")), 1);

    // Profiles and processes have their own messages.
    avisos.mostrados.clear();
    // The expected messages come in order. Profile 1 is a duplicate. The first save of process 1
    // adds no message, the second is a duplicate, and process 2 without a group is incomplete.
    EXPECT_EQ(seg.guardaPerfil({QStringLiteral("1"), QStringLiteral("OTRO"), {}, {}}, true), Resultado::Rechazado);
    EXPECT_EQ(seg.guardaProceso({QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("G")}, true), Resultado::Guardado);
    EXPECT_EQ(seg.guardaProceso({QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("G")}, true), Resultado::Rechazado);
    EXPECT_EQ(seg.guardaProceso({QStringLiteral("2"), QStringLiteral("X"), QString()}, true), Resultado::Incompleto);
    EXPECT_EQ(avisos.textos(), (QStringList{QStringLiteral("Verifique que el código de perfil no exista!"),
                                            QStringLiteral("Verifique que el código de proceso no exista!"),
                                            kIncompleto}));
}

TEST_F(Programa, LaRejillaDePermisosEscribeSoloLoQueCambio)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    ASSERT_GE(seg.procesos().size(), 4) << "the demo lists the processes of system 9";
    // Profile 2 starts with the first two processes and not the next two.
    const int p0 = seg.procesos()[0].idProceso, p1 = seg.procesos()[1].idProceso;
    const int p2 = seg.procesos()[2].idProceso, p3 = seg.procesos()[3].idProceso;
    // Profile 2 is set to hold exactly p0 and p1 of the first four processes, whatever the demo
    // held.
    ejecuta(QStringLiteral("delete from PERMISOS where ID_SISTEMA = 9 and ID_PERFIL = 2 and ID_PROCESO in (:a, :b, :c, :d)"),
            {{QStringLiteral("a"), p0}, {QStringLiteral("b"), p1}, {QStringLiteral("c"), p2}, {QStringLiteral("d"), p3}});
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 2, :a)"), {{QStringLiteral("a"), p0}});
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 2, :b)"), {{QStringLiteral("b"), p1}});
    seg.cancela();
    const auto antes = versionesPermisos(2);

    QVector<PermisoFila> grid = seg.cargaPermisos(2, false);
    ASSERT_EQ(grid.size(), seg.procesos().size());
    // Each tick matches whether a row existed before. With the setup above, p0 and p1 are ticked
    // and p2 and p3 are not.
    for (const PermisoFila &f : grid)
        EXPECT_EQ(f.asigna, antes.count(f.idProceso) == 1) << f.idProceso;
    EXPECT_EQ(grid[0].proceso, seg.procesos()[0].proceso);
    // p1 withdrawn, p2 granted; p0 and p3 unchanged.
    grid[1].asigna = false;
    grid[2].asigna = true;
    const Perfil perfil = seg.perfiles()[1];
    ASSERT_EQ(perfil.idPerfil, 2);
    ASSERT_EQ(seg.guardaPerfil({QStringLiteral("2"), perfil.descripcion, perfil.observaciones, grid}, false),
              Resultado::Guardado);

    // After the save, the expected process set is the earlier one minus p1 plus p2. Every row kept
    // from before must still have its old version.
    const auto despues = versionesPermisos(2);
    std::map<int, qint64> esperado = antes;
    esperado.erase(p1);
    QSet<int> ids;
    for (const auto &[id, v] : despues)
        ids.insert(id);
    QSet<int> idsEsperados;
    for (const auto &[id, v] : esperado)
        idsEsperados.insert(id);
    idsEsperados.insert(p2);
    EXPECT_EQ(ids, idsEsperados);
    // Rows whose tick did not change were not rewritten.
    for (const auto &[id, version] : esperado)
        EXPECT_EQ(despues.at(id), version) << id;
    // The library sees the change at once: p2 granted and p1 withdrawn.
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, p2), 1);
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, p1), 0);

    // A new profile starts with nothing ticked.
    for (const PermisoFila &f : seg.cargaPermisos(seg.nuevoCodigoPerfil(), true))
        EXPECT_FALSE(f.asigna);
}

TEST_F(Programa, EliminarPerfil)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    // Held by users (of any system): refused, nothing deleted.
    const qint64 permisos2 = cuenta(QStringLiteral("select count(*) from PERMISOS where ID_PERFIL = 2"));
    EXPECT_FALSE(seg.eliminaPerfil(2));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("El perfil tiene usuarios asignados, no se puede eliminar!")});
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from PERFILES where ID_PERFIL = 2")), 1);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from PERMISOS where ID_PERFIL = 2")), permisos2);

    // A profile without users goes with its permissions.
    seg.abre();
    const int nuevo = seg.nuevoCodigoPerfil();
    QVector<PermisoFila> grid = seg.cargaPermisos(nuevo, true);
    ASSERT_FALSE(grid.isEmpty());
    // Every process is ticked on the new profile, and its description is stored as "TEMPORAL".
    for (PermisoFila &f : grid)
        f.asigna = true;
    ASSERT_EQ(seg.guardaPerfil({QString::number(nuevo), QStringLiteral("temporal"), QString(), grid}, true),
              Resultado::Guardado);
    EXPECT_EQ(valor(QStringLiteral("select DESCRIPCION from PERFILES where ID_PERFIL = :p"), {{QStringLiteral("p"), nuevo}})
                  .toString(), QStringLiteral("TEMPORAL"));
    // A permission in system 4 for the same profile shows that deleting the profile removes its
    // permissions in every system, not only system 9.
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (4, :p, 1)"),
            {{QStringLiteral("p"), nuevo}});
    avisos.mostrados.clear();
    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaPerfil(nuevo));
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("Desea eliminar el registro seleccionado?")});
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from PERMISOS where ID_PERFIL = :p"), {{QStringLiteral("p"), nuevo}}), 0);

    // A later profile with the same code starts with nothing.
    seg.abre();
    // With the profile gone, max plus one gives the same code again; its grid and the library both
    // show no permission left over.
    EXPECT_EQ(seg.nuevoCodigoPerfil(), nuevo);
    for (const PermisoFila &f : seg.cargaPermisos(nuevo, false))
        EXPECT_FALSE(f.asigna);
    EXPECT_EQ(ondoseg::validaPermiso(9, nuevo, grid[0].idProceso), 0);
}

TEST_F(Programa, EliminarYCancelarDeshaceLaEliminacion)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    const int antes = seg.usuarios().size();
    // Answering no leaves the list unchanged and returns false.
    avisos.responde(comun::kNo);
    EXPECT_FALSE(seg.eliminaUsuario(3));
    EXPECT_EQ(seg.usuarios().size(), antes);

    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaUsuario(3));
    EXPECT_EQ(seg.usuarios().size(), antes - 1);
    // "Cancelar" of an edit elsewhere rolls the deletion back.
    seg.cancela();
    EXPECT_EQ(seg.usuarios().size(), antes);
    seg.cierra();
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 3")), 1);

    // A later save commits it.
    seg.abre();
    avisos.responde(comun::kSi);
    EXPECT_TRUE(seg.eliminaUsuario(3));
    // The deletion stays pending until another save; the process save commits it, so the row is
    // gone without cierra.
    ASSERT_EQ(seg.guardaProceso({QStringLiteral("999"), QStringLiteral("p"), QStringLiteral("g")}, true), Resultado::Guardado);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from USUARIOS where ID_SISTEMA = 9 and ID_USUARIO = 3")), 0);
}

TEST_F(Programa, EliminarProcesoQuitaSusPermisos)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    ASSERT_EQ(seg.guardaProceso({QStringLiteral("4242"), QStringLiteral("Prueba"), QStringLiteral("Grupo")}, true),
              Resultado::Guardado);
    ejecuta(QStringLiteral("insert into PERMISOS (ID_SISTEMA, ID_PERFIL, ID_PROCESO) values (9, 2, 4242)"));
    ASSERT_EQ(ondoseg::validaPermiso(9, 2, 4242), 1);
    avisos.responde(comun::kSi);
    // Deleting process 4242 also removes profile 2's permission for it, so the library answers 0
    // afterwards.
    EXPECT_TRUE(seg.eliminaProceso(4242));
    seg.cierra();
    EXPECT_EQ(ondoseg::validaPermiso(9, 2, 4242), 0);
    EXPECT_EQ(cuenta(QStringLiteral("select count(*) from PROCESOS where ID_SISTEMA = 9 and ID_PROCESO = 4242")), 0);
}

} // namespace seguridad
