// "M e s a" and "C a r t a": a name found, another waiter's table, a new
// table reserved across terminals (also while the first terminal sends it),
// the refusals and errors that must give the name back and leave the
// terminal idle, the header dialog's data and customer search, and capture
// of a check that another terminal paid meanwhile.
#include "pos/checks/DatosCuenta.h"
#include "tests/checks/AyudaCuentas.h"

#include "pos/shell/app/Errores.h"

namespace vendaro {

namespace {
// The user accepts the dialog as it was filled.
bool acepta(DatosCuenta &d)
{
    return d.acepta() == DatosCuenta::Resultado::Aceptado;
}
} // namespace

class MesaTest : public CuentasBase {
protected:
    // Terminal t types a table name on "M e s a".
    static ComandosMesa::Resultado mesa(Terminal &t, const QString &nombre)
    {
        t.preguntas->guion().respondeTexto(nombre);
        return t.comandos->aMesa();
    }
    ComandosMesa::Resultado mesa(const QString &nombre)
    {
        preguntas->guion().respondeTexto(nombre);
        return comandos->aMesa();
    }
    // The idle state every command leaves behind.
    void ociosa(Tdm &d)
    {
        EXPECT_FALSE(marco->ocupacion.activa());
        EXPECT_FALSE(d.trFlash.active());
        EXPECT_FALSE(d.trConsultas.active());
    }
};

TEST_F(MesaTest, ANameOfAnOpenCheckIsSelectedAndAnotherWaitersIsRefused)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("12")});
    cuenta({.folio = 2, .mesa = QStringLiteral("20"), .idMesero = 99});
    lista->fijaFiltroMesero(dm->idUsuario);
    EXPECT_EQ(mesa(QStringLiteral(" 12 ")), ComandosMesa::Resultado::Encontrada);
    EXPECT_EQ(lista->seleccion.folio, 1);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(mesa(QStringLiteral("20")), ComandosMesa::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("La mesa 20 ya existe para otro usuario!"));
    EXPECT_FALSE(reservada(QStringLiteral("20")));
    EXPECT_TRUE(lista->filtrada());
    ociosa(*dm);
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("buscar mesa 12"), QStringLiteral("mesa 12 encontrada - ok"),
                                       QStringLiteral("buscar mesa 20"),
                                       QStringLiteral("es mesa de otro usuario - error")}));
}

TEST_F(MesaTest, TheSameNewNameOnTwoTerminalsNeverMakesTwoChecks)
{
    auto otra = segunda();
    // Terminal 1 creates table 5 and is in capture with the name reserved.
    preguntas->respondeDatosCuenta(acepta);
    ASSERT_EQ(mesa(QStringLiteral("5")), ComandosMesa::Resultado::Captura);
    EXPECT_EQ(marco->pantallas, std::vector<int>{pantalla::kCaptura});
    EXPECT_TRUE(marco->ocupacion.activa()) << "capture keeps the terminal busy";
    EXPECT_TRUE(reservada(QStringLiteral("5")));

    const QString enOtra = QStringLiteral("Se está capturando la mesa 5 en otra terminal!");
    EXPECT_EQ(mesa(*otra, QStringLiteral("5")), ComandosMesa::Resultado::Detenido);
    EXPECT_EQ(otra->mensajes().last(), enOtra);

    // Terminal 1 sends: the header is posted, not yet committed.
    ASSERT_TRUE(comandos->paraCaptura());
    EncabezadoCuenta e = dm->nuevoEncabezadoCuenta(*comandos->paraCaptura());
    fb::exec(dm->trCaptura,
             QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, mesa, id_mesero, mesero, "
                            "comensales, estado_actual, id_area, total) values (1, 77, :f, 1, '5', :m, :n, :c, 'A', :a, 0)"),
             {{"f", e.fecha}, {"m", e.id_mesero}, {"n", e.mesero}, {"c", e.comensales}, {"a", e.id_area}});
    EXPECT_EQ(mesa(*otra, QStringLiteral("5")), ComandosMesa::Resultado::Detenido);
    EXPECT_EQ(otra->mensajes().last(), enOtra);
    // Committed, the reservation still held: the other terminal finds it.
    dm->trCaptura.commit();
    EXPECT_EQ(mesa(*otra, QStringLiteral("5")), ComandosMesa::Resultado::Encontrada);
    EXPECT_EQ(otra->lista->seleccion.folio, 77);
    // Released after the commit: still found, never created again.
    ServicioCuentas(*dm).liberaMesa(QStringLiteral("5"));
    EXPECT_EQ(mesa(*otra, QStringLiteral("5")), ComandosMesa::Resultado::Encontrada);
    EXPECT_EQ(cuentasDeMesa(QStringLiteral("5")), 1);
    EXPECT_TRUE(otra->preguntas->fallos().isEmpty());
}

TEST_F(MesaTest, ANameReservedAfterItsCheckWasSentIsLookedUpAgain)
{
    // Another terminal sent table 8 and released its name after this
    // terminal read its list: the reservation succeeds, the second look
    // finds the check, and the name is given back.
    cuenta({.folio = 3, .mesa = QStringLiteral("8")});
    EXPECT_EQ(ServicioCuentas(*dm).reservaMesa(QStringLiteral("8")), Reserva::Existe);
    EXPECT_FALSE(reservada(QStringLiteral("8")));
    EXPECT_EQ(ServicioCuentas(*dm).reservaMesa(QStringLiteral("9")), Reserva::Libre);
    EXPECT_TRUE(reservada(QStringLiteral("9")));
}

// A cashier frees the reservation of "6" while this terminal is in the
// header dialog, and another terminal takes the name (reserved, or sent
// already): this terminal does not go on into capture of "6".
TEST_F(MesaTest, AReservationFreedAndTakenWhileTheHeaderDialogIsOpenStopsBeforeCapture)
{
    struct Caso {
        const char *nombre;
        bool enviada; // the other terminal sent its check "6" already
        ComandosMesa::Resultado resultado;
        const char *mensaje; // empty: the other terminal's check is selected
    };
    const Caso casos[] = {
        {"reserved by another terminal", false, ComandosMesa::Resultado::Detenido,
         "Se está capturando la mesa 6 en otra terminal!"},
        {"sent by another terminal", true, ComandosMesa::Resultado::Encontrada, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        auto otra = segunda();
        preguntas->respondeDatosCuenta([&](DatosCuenta &d) {
            otra->dm->liberaReservaMesa(1, QStringLiteral("6"));
            EXPECT_EQ(ServicioCuentas(*otra->dm).reservaMesa(QStringLiteral("6")), Reserva::Libre);
            if (c.enviada) {
                cuenta({.folio = 66, .mesa = QStringLiteral("6")});
                ServicioCuentas(*otra->dm).liberaMesa(QStringLiteral("6"));
            }
            return acepta(d);
        });
        const int antes = mensajes().size();
        EXPECT_EQ(mesa(QStringLiteral("6")), c.resultado);
        EXPECT_FALSE(comandos->paraCaptura()) << "no capture of the name another terminal has";
        EXPECT_TRUE(marco->pantallas.empty());
        if (*c.mensaje) {
            ASSERT_GT(mensajes().size(), antes);
            EXPECT_EQ(mensajes().last(), QString::fromUtf8(c.mensaje));
            EXPECT_EQ(bitacora().last(), QStringLiteral("la mesa se está creando en otra terminal - error"));
            EXPECT_EQ(ServicioCuentas(*dm).reservaMesa(QStringLiteral("6")), Reserva::EnCreacion)
                << "the other terminal keeps its reservation";
            ServicioCuentas(*otra->dm).liberaMesa(QStringLiteral("6"));
        } else {
            EXPECT_EQ(lista->seleccion.folio, 66);
            EXPECT_EQ(cuentasDeMesa(QStringLiteral("6")), 1);
        }
        ociosa(*dm);
    }
}

TEST_F(MesaTest, EveryWayOutOfANewTableGivesTheNameBackAndLeavesTheTerminalIdle)
{
    struct Caso {
        const char *nombre;
        std::function<void()> prepara;
        ComandosMesa::Resultado resultado;
        QString mensaje;
    };
    const Caso casos[] = {
        {"without 1111", [&] { permiso(kMesero.perfil, 1111, false); }, ComandosMesa::Resultado::Detenido,
         QStringLiteral("1111 - Acceso denegado!")},
        {"dialog cancelled", [&] { preguntas->respondeDatosCuenta([](DatosCuenta &) { return false; }); },
         ComandosMesa::Resultado::Detenido, QString()},
        {"without 1201",
         [&] {
             permiso(kMesero.perfil, 1201, false);
             preguntas->respondeDatosCuenta(acepta);
         },
         ComandosMesa::Resultado::Detenido, QStringLiteral("1201 - Acceso denegado!")},
        {"an error in the dialog", [&] { parametro(0, QStringLiteral("PERFIL_MESERO"), QStringLiteral("X")); },
         ComandosMesa::Resultado::Nada, QString()},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        permiso(kMesero.perfil, 1111, true);
        permiso(kMesero.perfil, 1201, true);
        parametro(0, QStringLiteral("PERFIL_MESERO"), QStringLiteral("3"));
        c.prepara();
        const int antes = mensajes().size();
        ComandosMesa::Resultado r = ComandosMesa::Resultado::Nada;
        const bool sinError = protege(*preguntas, [&] { r = mesa(QStringLiteral("30")); });
        EXPECT_EQ(sinError, c.resultado != ComandosMesa::Resultado::Nada);
        if (sinError) {
            EXPECT_EQ(r, c.resultado);
        }
        if (!c.mensaje.isEmpty()) {
            ASSERT_GT(mensajes().size(), antes);
            EXPECT_EQ(mensajes().last(), c.mensaje);
        }
        EXPECT_FALSE(reservada(QStringLiteral("30")));
        EXPECT_EQ(cuentasDeMesa(QStringLiteral("30")), 0);
        EXPECT_FALSE(comandos->paraCaptura()) << "no check is handed on to capture";
        ociosa(*dm);
        // The name can be opened at once on another terminal.
        permiso(kMesero.perfil, 1111, true);
        permiso(kMesero.perfil, 1201, true);
        parametro(0, QStringLiteral("PERFIL_MESERO"), QStringLiteral("3"));
        auto otra = segunda();
        otra->preguntas->respondeDatosCuenta(acepta);
        EXPECT_EQ(mesa(*otra, QStringLiteral("30")), ComandosMesa::Resultado::Captura);
        ServicioCuentas(*otra->dm).liberaMesa(QStringLiteral("30"));
    }
}

TEST_F(MesaTest, TheHeaderDialogFillsTheNewChecksDefaults)
{
    // A waiter opens table 6 for four diners with a remark; his own name
    // goes on the check, the waiter fields are locked.
    preguntas->respondeDatosCuenta([](DatosCuenta &d) {
        EXPECT_EQ(d.mesa, QStringLiteral("6"));
        EXPECT_FALSE(d.mesaHabilitada);
        EXPECT_FALSE(d.meseroHabilitado);
        EXPECT_TRUE(d.observaciones.isEmpty());
        EXPECT_EQ(d.personas, QStringLiteral("1"));
        EXPECT_EQ(d.cliente, QStringLiteral("0"));
        d.personas = QStringLiteral("4");
        d.observaciones = QStringLiteral("ventana");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    ASSERT_EQ(mesa(QStringLiteral("6")), ComandosMesa::Resultado::Captura);
    ASSERT_TRUE(comandos->paraCaptura());
    const CuentaEnCurso c = *comandos->paraCaptura();
    const EncabezadoCuenta e = dm->nuevoEncabezadoCuenta(c);
    EXPECT_EQ(e.mesa, QString()); // the header takes its name from the capture
    EXPECT_EQ(c.mesa, QStringLiteral("6"));
    EXPECT_EQ(c.folio, 0);
    EXPECT_TRUE(c.nueva);
    EXPECT_EQ(e.id_mesero, dm->idUsuario);
    EXPECT_EQ(e.mesero, QStringLiteral("MESERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(e.comensales, 4);
    EXPECT_EQ(e.observaciones, QStringLiteral("ventana"));
    EXPECT_EQ(e.id_area, 1);
    EXPECT_EQ(e.estado_actual, QStringLiteral("A"));
    EXPECT_EQ(c.linea.partida, 1);
    EXPECT_EQ(c.linea.comanda, 0);
    EXPECT_EQ(bitacora().mid(1), (QStringList{QStringLiteral("nueva mesa 6 creada - ok"),
                                              QStringLiteral("inicia captura - ok")}));
}

TEST_F(MesaTest, DinersAboveOneByteAreRefusedNotCut)
{
    DatosCuenta d(*dm, *preguntas);
    d.preparaNueva(QStringLiteral("7"));
    // Also digits too many for any integer: refused by the field, not with
    // a conversion error.
    for (const char *muchas : {"300", "99999999999"}) {
        SCOPED_TRACE(muchas);
        d.personas = QString::fromLatin1(muchas);
        EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::FocoPersonas);
        EXPECT_EQ(mensajes().last(), QStringLiteral("El número de personas no puede ser mayor de 255!"));
        EXPECT_NE(d.cabecera().comensales, 44);
        EXPECT_FALSE(d.aceptada());
    }
    d.personas = QStringLiteral("255");
    EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::Aceptado);
    EXPECT_EQ(d.cabecera().comensales, 255);
    d.personas = QStringLiteral("0");
    EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::Aceptado);
    EXPECT_EQ(d.cabecera().comensales, 1);
}

TEST_F(MesaTest, ACustomerIsFoundByCardTelephoneOrNumber)
{
    DatosCuenta d(*dm, *preguntas);
    d.preparaNueva(QStringLiteral("7"));
    EXPECT_TRUE(d.clienteHabilitado);
    preguntas->respondeTarjeta(QStringLiteral(" 9515160200 "));
    EXPECT_EQ(d.tarjeta(), DatosCuenta::Resultado::Listo);
    EXPECT_EQ(d.cliente, QStringLiteral("2"));
    EXPECT_EQ(d.nomCliente, QStringLiteral("MARÍA GARCÍA RUIZ"));
    preguntas->respondeTarjeta(QStringLiteral("0000"));
    EXPECT_EQ(d.tarjeta(), DatosCuenta::Resultado::FocoCliente);
    EXPECT_EQ(mensajes().last(), QStringLiteral("No se encontró cliente con ese código de tarjeta!"));
    EXPECT_EQ(d.cliente, QStringLiteral("2"));
    d.cliente = QStringLiteral("1");
    EXPECT_EQ(d.enterCliente(), DatosCuenta::Resultado::Listo);
    EXPECT_EQ(d.nomCliente, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    // On a waiter terminal without CLIENTE_EN_TERM the customer is locked.
    parametro(1, QStringLiteral("CLIENTE_EN_TERM"), QStringLiteral("0"));
    d.preparaNueva(QStringLiteral("7"));
    EXPECT_FALSE(d.clienteHabilitado);
    EXPECT_FALSE(d.tarjetaVisible());
}

// Clicking the customer's name searches: the chosen customer replaces the
// dialog's, a cancelled search keeps the one the dialog has now (not one an
// earlier search chose).
TEST_F(MesaTest, TheCustomerSearchReplacesTheDialogsCustomerUnlessCancelled)
{
    DatosCuenta d(*dm, *preguntas);
    d.preparaNueva(QStringLiteral("7"));
    preguntas->respondeBusca(QStringLiteral("GARC"), 0);
    d.clicNomCliente();
    EXPECT_EQ(d.cliente, QStringLiteral("2"));
    EXPECT_EQ(d.nomCliente, QStringLiteral("MARÍA GARCÍA RUIZ"));
    d.cliente = QStringLiteral("1");
    EXPECT_EQ(d.enterCliente(), DatosCuenta::Resultado::Listo);
    preguntas->respondeBusca(QStringLiteral("GARC"), -1);
    d.clicNomCliente();
    EXPECT_EQ(d.cliente, QStringLiteral("1"));
    EXPECT_EQ(d.nomCliente, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    ASSERT_EQ(d.acepta(), DatosCuenta::Resultado::Aceptado);
    EXPECT_EQ(d.cabecera().idCliente, 1);
    EXPECT_EQ(d.cabecera().nombreCliente, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

// A customer number typed in its box and not looked up (no Enter) is the
// customer the check gets, with that customer's name; a number of no
// customer is refused and the box goes back to the customer shown.
TEST_F(MesaTest, ACustomerNumberTypedIsTheCustomerStoredWithItsName)
{
    struct Caso {
        const char *tecleado;
        int idCliente;
        const char *nombre; // null: customer 0's
        bool rechazado;
    };
    const Caso casos[] = {
        {"2", 2, "MARÍA GARCÍA RUIZ", false},
        {"999", 0, nullptr, true},
        {" 1", 1, "JUAN PÉREZ LÓPEZ", false},
    };
    DatosCuenta d(*dm, *preguntas);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tecleado);
        const qsizetype antes = mensajes().size();
        d.preparaNueva(QStringLiteral("7"));
        const QString nombreCero = d.nomCliente;
        d.cliente = QString::fromLatin1(c.tecleado);
        if (c.rechazado) {
            EXPECT_EQ(d.acepta(), DatosCuenta::Resultado::FocoCliente);
            EXPECT_FALSE(d.aceptada());
            EXPECT_EQ(mensajes().mid(antes), QStringList{QStringLiteral("No se encontró cliente con ese código!")});
            EXPECT_EQ(d.cliente, QStringLiteral("0"));
            EXPECT_EQ(d.nomCliente, nombreCero);
        }
        ASSERT_EQ(d.acepta(), DatosCuenta::Resultado::Aceptado);
        EXPECT_EQ(d.cabecera().idCliente, c.idCliente);
        EXPECT_EQ(d.cabecera().nombreCliente, c.nombre ? QString::fromUtf8(c.nombre) : nombreCero);
        EXPECT_EQ(mensajes().size(), antes + (c.rechazado ? 1 : 0));
    }
}

TEST_F(MesaTest, CaptureClaimsTheSelectedCheckAndStopsWhenAnotherTerminalPaidIt)
{
    cuenta({.folio = 1, .mesa = QStringLiteral("3"), .observaciones = QStringLiteral("sin cebolla")});
    cuenta({.folio = 2, .mesa = QStringLiteral("4")});
    lista->refresca();
    // Paid at the cash desk after this terminal read its list.
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'C' where folio = 1"));
    ASSERT_TRUE(lista->localizaFolio(1));
    EXPECT_EQ(comandos->aCaptura(), ComandosMesa::Resultado::Detenido);
    EXPECT_EQ(mensajes().last(), QStringLiteral("La cuenta ya ha sido pagada en caja!"));
    EXPECT_EQ(estado(1), QStringLiteral("C"));
    ociosa(*dm);

    ASSERT_TRUE(lista->localizaFolio(2));
    EXPECT_EQ(comandos->aCaptura(), ComandosMesa::Resultado::Captura);
    EXPECT_EQ(estado(2), QStringLiteral("B"));
    EXPECT_EQ(lista->seleccion.folio, 2);
    ASSERT_TRUE(comandos->paraCaptura());
    EXPECT_EQ(comandos->paraCaptura()->folio, 2);
    EXPECT_EQ(comandos->paraCaptura()->mesa, QStringLiteral("4"));
    EXPECT_TRUE(comandos->paraCaptura()->observaciones.isEmpty());
    EXPECT_TRUE(marco->ocupacion.activa());
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCaptura));
}

TEST_F(MesaTest, CaptureOnAnEmptyListDoesNothing)
{
    lista->refresca();
    EXPECT_EQ(comandos->aCaptura(), ComandosMesa::Resultado::Nada);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(marco->pantallas.empty());
}

} // namespace vendaro
