/*
 * Runs the cashier functions screen: it loads its lists, starts the security program and the back
 * office through the replaceable `lanzador`, frees a reserved table name, opens the drawer, prints
 * the three cuts and records cash movements with their voucher. Most actions first pass a rights
 * check through `pideDerecho` or `preguntas_.autoriza`, then log to the shared `dm_` and report a
 * `Resultado` that the screen acts on. The day cut keeps a strict order: pre-checks, a question,
 * the day held in a transaction on `trCaptura`, a fresh read, printing, a second question, then
 * the interface file, closing and commit. Every early exit drops that transaction unconfirmed.
 * Cash movements go through `tipoMov`, `importeMov` and `referenciaMov`, which it clears after
 * each movement it records.
 */
#include "pos/cashier/functions/FuncCaja.h"

#include "platform/Clock.h"
#include "platform/Lanzador.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/ondoseguridad/Boletos.h"
#include "platform/ondoseguridad/OndoSeguridad.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "pos/cashier/functions/ArchivoInterfaz.h"
#include "pos/cashier/functions/ImpresosCaja.h"
#include "pos/checks/Ticket.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace vendaro {

namespace {

// The printer's pause between a cut's report and its paper cut.
constexpr int kPausaCorteMs = 250;

} // namespace

// The closure captures nothing. Each call resolves the program name to the file beside the running
// program, so the folder is found at launch time and not when the closure is built.
Lanzador lanzadorHermano()
{
    // The environment map is passed on as given; an empty map adds nothing to the child's
    // environment.
    return [](const QString &programa, const QStringList &argumentos, const QMap<QString, QString> &entorno) {
        return plat::lanza(plat::programaHermano(programa), argumentos, entorno);
    };
}

// `lanzador` starts as the sibling launcher; it is a public member, so a host or a test may
// replace it after construction. `servicio_` is built on the same `dm_`, so it reads through the
// same connection.
FuncCaja::FuncCaja(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ExtrasCaja extras)
    : lanzador(lanzadorHermano()), dm_(dm), preguntas_(preguntas), marco_(marco), extras_(std::move(extras)),
      servicio_(dm)
{
}

// Any turn outside 1..3 gives an empty name. For example, 4 gives "", so a cut heading for such a
// turn carries no turn name.
QString FuncCaja::nombreTurno(int turno)
{
    // The numbers match the `dm_.turno` values that `corteTurno` checks, where 3 is the one that
    // leads to the day cut.
    switch (turno) {
    case 1:
        return QStringLiteral("Matutino");
    case 2:
        return QStringLiteral("Vespertino");
    case 3:
        return QStringLiteral("Nocturno");
    default:
        return QString();
    }
}

bool FuncCaja::importeValido(const QString &texto)
{
    // Built once, on first use. It needs one or more digits, then an optional dot and up to two
    // digits: "12", "12.", "12.5" and "12.50" pass, while ".5", "1.234", "-3" and "" fail.
    static const QRegularExpression mascara(QStringLiteral("^\\d+\\.?\\d?\\d?$"));
    return mascara.match(texto).hasMatch();
}

void FuncCaja::alMostrar()
{
    // Rebuilt on every show, so a change of cashier in `dm_` appears the next time the screen
    // opens.
    plNombreCajero = QStringLiteral("Cajero(a): ") + dm_.nombreCajero;
    marco_.muestraMenuIzquierdo(false);
    // The invoicing tab only for a profile that holds 1601; no supervisor.
    facturacionVisible = ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kFacturacion);
    // The four lists are read again on every show. `referenciaMov` is cleared, but `tipoMov` and
    // `importeMov` keep whatever they held.
    meseros = servicio_.meseros(dm_.idSucursal);
    grupos = servicio_.grupos(dm_.idSucursal);
    opciones = servicio_.opciones(dm_.idSucursal);
    tiposMov = servicio_.tiposMovimiento();
    referenciaMov.clear();
}

void FuncCaja::alCerrar()
{
    cierraTransaccion(dm_, dm_.trConsultas);
}

void FuncCaja::alCambiarPestana()
{
    cierraTransaccion(dm_, dm_.trCaptura);
}

FuncCaja::Resultado FuncCaja::entraFacturacion()
{
    // `Hecho` only when the right is granted; otherwise `Rechazado`, and the screen stays off the
    // invoicing tab.
    return pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kFacturacion)) ? Resultado::Hecho
                                                                                : Resultado::Rechazado;
}

FuncCaja::Resultado FuncCaja::regresar()
{
    dm_.escribeBitacora(QStringLiteral("salir de las funciones de cajeros - ok"));
    // A counter-sales front (operacionPdv) goes back to the counter screen; any other front goes
    // to the open checks.
    marco_.cambiaPantalla(dm_.estado.operacionPdv ? pantalla::kVentasMostrador : pantalla::kCuentas);
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::usuarios()
{
    // The refusal text travels with the request. The success line below is logged here only after
    // the right is granted.
    const QString denegado = QStringLiteral("5002-sin acceso al catálogo de usuarios del sistema - error");
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kProgramaSeguridad).anotaDenegado(denegado)))
        return Resultado::Rechazado;
    dm_.escribeBitacora(QStringLiteral("5002-acceso al catálogo de usuarios del sistema - ok"));
    // The security program gets a single argument, the front's system number, and no extra
    // environment. If it fails to start, an error is shown and the result is `Rechazado`.
    if (!lanzador(QStringLiteral("OndoSeguridad"), {QString::number(kSistemaFrente)}, {})) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("No se pudo iniciar el programa de seguridad (OndoSeguridad)!"), false);
        return Resultado::Rechazado;
    }
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::admin()
{
    dm_.escribeBitacora(QStringLiteral("abrir el programa administrador del sistema - ok"));
    // The three arguments alone sign nobody in: the one-time ticket in the
    // child's environment does, and the back office takes the name and the
    // profile from the security database. Without a ticket it shows its
    // own sign-in.
    const QString boleto = ondoseg::emiteBoleto(kSistemaFrente, dm_.idUsuario);
    QMap<QString, QString> entorno;
    // When no ticket was issued, no variable is added and the back office starts without one.
    if (!boleto.isEmpty())
        entorno.insert(QString::fromLatin1(ondoseg::kVariableBoleto), boleto);
    // The user's id, name and profile go as plain arguments. By the note above, they sign nobody
    // in without the ticket.
    const QStringList argumentos{QString::number(dm_.idUsuario), dm_.nombreUsuario, QString::number(dm_.idPerfil)};
    if (!lanzador(QStringLiteral("VendaroAd"), argumentos, entorno)) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("No se pudo iniciar el programa administrador (VendaroAd)!"), false);
        return Resultado::Rechazado;
    }
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::liberaMesa()
{
    // The text is cut to eight characters before trimming. For example, " mesa 12345" becomes "
    // mesa 12" and then "mesa 12", so a leading blank uses up one of the eight.
    const QString nombre =
        preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa temporal..."), true, false)
            .left(8)
            .trimmed();
    // Blank or cancelled input returns `Nada` without touching the database.
    if (nombre.isEmpty())
        return Resultado::Nada;
    dm_.liberaReservaMesa(dm_.idSucursal, nombre);
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::reimprime()
{
    // Each hook may be unset; the result is still `Hecho`, and the link simply does nothing.
    if (dm_.estado.operacionPdv) {
        if (reimprimeTicketPdv)
            reimprimeTicketPdv();
    } else if (reimprimeFolio) {
        reimprimeFolio();
    }
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::cambiaFormaPago()
{
    // The command is named by the main window's action; with no `comando` hook nothing runs, and
    // `Hecho` is still returned.
    if (comando)
        comando(QStringLiteral("aCambiarFPExecute"));
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::pagaCxc()
{
    if (comando)
        comando(QStringLiteral("aPagarCxcExecute"));
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::abreCajon()
{
    // Whoever opens the drawer signs in: the dialog always shows.
    const Supervisor s = preguntas_.autoriza(proceso::kPagarCuenta);
    // A refused or cancelled sign-in is logged with the drawer's right and shown as access denied.
    if (!s.autorizado()) {
        preguntas_.muestraMensaje(mensaje::kError, accesoDenegado(proceso::kPagarCuenta), false);
        dm_.escribeBitacora(QStringLiteral("1106-sin acceso a la apertura de cajón del dinero - error"));
        return Resultado::Rechazado;
    }
    // Even a valid sign-in is refused unless it is the day's cashier (`dm_.idCajero`). The
    // signer's name is logged so the attempt can be traced.
    if (s.id != dm_.idCajero) {
        preguntas_.muestraMensaje(mensaje::kError, accesoDenegado(proceso::kPagarCuenta), false);
        dm_.escribeBitacora(s.nombre + QStringLiteral(" - acceso a al apertura de cajón del dinero - error"));
        return Resultado::Rechazado;
    }
    dm_.escribeBitacora(QStringLiteral("1106-acceso a al apertura de cajón del dinero - ok"));
    // The drawer opens by sending the `escCajon` control sequence straight to the printer.
    plat::imprimeDirecto(control(dm_.escCajon, plat::notacionCajon), QStringLiteral("Apertura de cajon"), QString());
    return Resultado::Hecho;
}

void FuncCaja::imprimeCorte(int turno, const QString &encabezado, ServicioCaja::Lectura en)
{
    // The figures of one turn are read at the source `en` names. `Consultas` is the default; the
    // day cut passes `Cierre` so it reads inside its held transaction.
    const std::vector<FilaCorte> filas = servicio_.corte(dm_.idSucursal, turno, en);
    // TICKET_33 set to exactly "1" picks the 57 mm column width; any other value, empty included,
    // picks 80 mm.
    const bool angosto = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_33")) == QStringLiteral("1");
    const QByteArray datos =
        rpCorteCaja(encabezado, filas, angosto ? plat::kColumnas57mm : plat::kColumnas80mm).bytes();
    plat::imprimeDirecto(datos, QStringLiteral("Corte de caja"), QString());
}

void FuncCaja::cortaPapel(int pausaMs)
{
    // The pause is skipped for zero or negative values, which is how the voucher path cuts with no
    // wait.
    if (pausaMs > 0)
        plat::pausaImpresion(pausaMs);
    plat::imprimeDirecto(control(dm_.escCorte, plat::notacionCorte), QStringLiteral("Corte de papel"), QString());
}

FuncCaja::Resultado FuncCaja::corteParcial()
{
    // A partial cut only prints and cuts the paper; nothing is closed and the program stays open.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCorteParcial)))
        return Resultado::Rechazado;
    imprimeCorte(dm_.turno, encabezadoCorte(dm_.idSucursal, dm_.nombreSucursal, dm_.fechaOperacion.date(),
                                            plat::Clock::time(), false, QStringLiteral("Corte parcial"),
                                            dm_.nombreTurno));
    cortaPapel(kPausaCorteMs);
    dm_.escribeBitacora(QStringLiteral("impresión de corte parcial - ok"));
    return Resultado::Hecho;
}

FuncCaja::Resultado FuncCaja::corteTurno()
{
    // Turn 3 goes straight to the day cut, which asks for its own right instead of the turn cut's.
    if (dm_.turno == 3)
        return corteCaja();
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCorteTurno)))
        return Resultado::Rechazado;
    // The wording depends on whether checks are still open; either way, only a "Sí" answer carries
    // on, and the open checks do not block the turn cut.
    const QString pregunta =
        servicio_.hayCuentasAbiertas(dm_.idSucursal)
            ? QStringLiteral("Aún existen cuentas abiertas!, se asignarán al siguiente cajero al iniciar el turno. \n"
                             "Desea continuar con el corte de turno?")
            : QStringLiteral("Se hará corte del turno actual!\nDesea continuar con esta operación?");
    if (preguntas_.muestraMensaje(mensaje::kPregunta, pregunta, false) != respuesta::kSi)
        return Resultado::Nada;
    imprimeCorte(dm_.turno, encabezadoCorte(dm_.idSucursal, dm_.nombreSucursal, dm_.fechaOperacion.date(),
                                            plat::Clock::time(), false, QStringLiteral("Corte de turno"),
                                            dm_.nombreTurno));
    cortaPapel(kPausaCorteMs);
    {
        // The note is scoped so it is gone before the log line and the success message. The turn
        // cut passes -1 to `cierra` where the day cut passes -2.
        NotaTrabajo trabajando(marco_, QStringLiteral("Realizando el corte de turno, espere un momento..."));
        servicio_.cierra(dm_.idSucursal, dm_.fechaOperacion.date(), -1);
    }
    dm_.escribeBitacora(QStringLiteral("corte de turno realizado - ok"));
    preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("El corte de turno se ha realizado correctamente!"),
                              false);
    // The turn cut ends the program; `Fin` tells the screen not to redraw.
    marco_.cierraPrograma();
    return Resultado::Fin;
}

namespace {

// The tables that keep a day from being cut, as the cashier reads them.
QString textoMesas(const std::vector<MesaSinCerrar> &mesas)
{
    // Each name is listed once in first-seen order. For example, two checks on table "5" list "5"
    // once, while a reserved check on "5" adds "5 (abriéndose en otra terminal)" as a separate
    // entry.
    QStringList nombres;
    for (const MesaSinCerrar &m : mesas) {
        const QString nombre =
            m.reservada() ? m.mesa + QStringLiteral(" (abriéndose en otra terminal)") : m.mesa;
        if (!nombres.contains(nombre))
            nombres << nombre;
    }
    return QStringLiteral("Aún existen cuentas abiertas!, deben cerrarse para continuar con el corte de caja!\n"
                          "Mesas: ") +
           nombres.join(QStringLiteral(", "));
}

QString textoDia(const QDate &fecha)
{
    // The same dd/MM/yyyy form is used in both the log line and the message, so the two always
    // agree.
    return fecha.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

FuncCaja::Resultado FuncCaja::diaYaCortado(const QDate &fecha)
{
    // Logged before the message, so the log holds the event even if the dialog is never answered.
    dm_.escribeBitacora(QStringLiteral("corte de caja: el día ") + textoDia(fecha) +
                        QStringLiteral(" ya estaba cortado - error"));
    preguntas_.muestraMensaje(mensaje::kAviso,
                              QStringLiteral("El corte de caja del día %1 ya se realizó!\n"
                                             "El programa se cerrará.")
                                  .arg(textoDia(fecha)),
                              false);
    // Reaching a day already cut always closes the program, whether it was found before or inside
    // the held transaction.
    marco_.cierraPrograma();
    return Resultado::Fin;
}

FuncCaja::Resultado FuncCaja::mesasAbiertas(const std::vector<MesaSinCerrar> &mesas)
{
    const QString texto = textoMesas(mesas);
    // Line breaks become spaces so the log entry stays on one line; the dialog keeps them.
    dm_.escribeBitacora(QStringLiteral("corte de caja: ") + QString(texto).replace(u'\n', u' ') +
                        QStringLiteral(" - error"));
    preguntas_.muestraMensaje(mensaje::kAviso, texto, false);
    return Resultado::Rechazado;
}

FuncCaja::Resultado FuncCaja::corteCaja()
{
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCorteCaja)))
        return Resultado::Rechazado;
    // The date is read once; every check, read, print and `cierra` below uses this same value even
    // if `dm_` changes meanwhile.
    const QDate fecha = dm_.fechaOperacion.date();
    // Sold lines and returns whose stock movement has not reached the head
    // office would go to history unsent.
    if (servicio_.hayLineasSinEnviar(dm_.idSucursal)) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Existen productos vendidos que no han afectado el inventario,\n"
                                                 "Verifique su conexión a internet y la disponibilidad del servidor "
                                                 "en la sucursal matriz"),
                                  false);
        return Resultado::Rechazado;
    }
    // A day already cut (here, before a lost connection hid it, or on
    // another terminal) is never cut again.
    if (servicio_.estadoDia(dm_.idSucursal).cortado(fecha))
        return diaYaCortado(fecha);
    // Every live check goes into history with the day, whatever its date.
    if (const std::vector<MesaSinCerrar> mesas = servicio_.mesasSinCerrar(dm_.idSucursal); !mesas.empty())
        return mesasAbiertas(mesas);
    // This first question comes before any transaction is opened, so leaving here holds nothing.
    if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                  QStringLiteral("Se hará corte de caja!\nDesea continuar con esta operación?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    // The day's figures are read in the transaction that moves the day into
    // history, once it holds the day: from then on no other terminal stores
    // a new check or sale, a payment or a cash movement of the branch until
    // this transaction ends (they wait for it, and are refused once the day
    // is closed), so what is printed is exactly what is closed.
    std::optional<fb::UnidadTrabajo> cierre;
    // Wrapping the transaction in an optional lets each failing path call `reset()` to roll it
    // back before a dialog waits on the cashier, so the branch is not held while the message is
    // up.
    cierre.emplace(dm_.trCaptura);
    ServicioCaja::TomaDia toma;
    {
        NotaTrabajo trabajando(marco_, QStringLiteral("Realizando el corte de caja, espere un momento..."));
        // `tomaDia` reports whether another terminal is mid-movement or mid-check; both cases give
        // up the hold and ask for a retry.
        toma = servicio_.tomaDia(dm_.idSucursal);
    }
    if (toma == ServicioCaja::TomaDia::CajaOcupada) {
        cierre.reset(); // rolled back before the message
        dm_.escribeBitacora(QStringLiteral("corte de caja: otra terminal registra un movimiento de caja - error"));
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Otra terminal está registrando un movimiento de caja!\n"
                                                 "Intente de nuevo el corte de caja en un momento."),
                                  false);
        return Resultado::Rechazado;
    }
    if (toma == ServicioCaja::TomaDia::CuentaNueva) {
        cierre.reset(); // rolled back before the message
        dm_.escribeBitacora(QStringLiteral("corte de caja: otra terminal guarda una cuenta nueva - error"));
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Otra terminal está guardando una cuenta nueva!\n"
                                                 "Intente de nuevo el corte de caja en un momento."),
                                  false);
        return Resultado::Rechazado;
    }
    // What may have been stored while the question was up, read again
    // holding the day.
    const DiaOperacion tomado = servicio_.estadoDia(dm_.idSucursal, ServicioCaja::Lectura::Cierre);
    if (tomado.cortado(fecha)) {
        cierre.reset();
        return diaYaCortado(fecha);
    }
    if (const std::vector<MesaSinCerrar> mesas =
            servicio_.mesasSinCerrar(dm_.idSucursal, ServicioCaja::Lectura::Cierre);
        !mesas.empty()) {
        cierre.reset();
        return mesasAbiertas(mesas);
    }
    // The turns that had activity that day; each gets its own report.
    const std::vector<int> turnos = servicio_.turnosDelDia(dm_.idSucursal, fecha, ServicioCaja::Lectura::Cierre);
    // A day without a check is headed "Fecha: " also when it had cash
    // movements, whose turns then print.
    const bool conCuentas = servicio_.hayCuentasDelDia(dm_.idSucursal, fecha, ServicioCaja::Lectura::Cierre);
    const QTime hora = plat::Clock::time();
    // With no turns to report, a single cut for the current turn is printed, headed with the
    // `false` heading since there is nothing to add to it.
    if (turnos.empty()) {
        imprimeCorte(dm_.turno,
                     encabezadoCorte(dm_.idSucursal, dm_.nombreSucursal, fecha, hora, false,
                                     QStringLiteral("Corte de caja"), dm_.nombreTurno),
                     ServicioCaja::Lectura::Cierre);
    } else {
        // Every turn shares the same `hora`, so all reports of one day cut carry the same time.
        for (int turno : turnos)
            imprimeCorte(turno,
                         encabezadoCorte(dm_.idSucursal, dm_.nombreSucursal, fecha, hora, conCuentas,
                                         QStringLiteral("Corte de caja"), nombreTurno(turno)),
                         ServicioCaja::Lectura::Cierre);
    }
    // A single paper cut follows all the turn reports together.
    cortaPapel(kPausaCorteMs);
    // Answering no here returns with `cierre` never confirmed, so the held day is dropped as on
    // the other early exits.
    if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                  QStringLiteral("Verifique la información!\nDesea continuar con el corte de caja?"),
                                  false) != respuesta::kSi)
        return Resultado::Nada;
    QString falla;
    // Set just before `confirma()`, so a lost connection can be told apart as happening during the
    // commit or earlier.
    bool confirmando = false;
    try {
        // The interface file and the closing of the day may take a while.
        NotaTrabajo trabajando(marco_, QStringLiteral("Realizando el corte de caja, espere un momento..."));
        // The file is written only when ARCHIVO_INTERFAZ is exactly "1". Its failure skips
        // `cierra`, yet `confirma()` still runs, closing nothing.
        if (dm_.valorParametro(dm_.idSucursal, QStringLiteral("ARCHIVO_INTERFAZ")) == QStringLiteral("1"))
            falla = archivoInterfaz();
        if (falla.isEmpty()) {
            puntoCorte(PasoCorte::AntesDeCerrar);
            servicio_.cierra(dm_.idSucursal, fecha, -2);
            puntoCorte(PasoCorte::AntesDeConfirmar);
        }
        confirmando = true;
        cierre->confirma();
    } catch (const fb::Error &e) {
        cierre.reset();
        // When the file failed, `falla` is non-empty and the lost commit is treated as happening
        // before the commit, since no close was sent.
        if (e.isNoResponse())
            return conexionPerdida(fecha, tomado, confirmando && falla.isEmpty());
        // Refused after the cut was printed: nothing was closed, and the
        // paper no longer stands for anything.
        const QString texto = fb::mensajeUsuario(e);
        dm_.escribeBitacora(QStringLiteral("corte de caja: ") + QString(texto).replace(u'\n', u' ') +
                            QStringLiteral(" - error"));
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("El corte de caja no se realizó: ") + texto +
                                      QStringLiteral("\nLo impreso ya no vale: haga de nuevo el corte de caja."),
                                  false);
        return Resultado::Rechazado;
    }
    // The file failed: the day was not closed, and only the file's message is shown.
    if (!falla.isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kError, falla, false);
        return Resultado::Rechazado;
    }
    return corteHecho();
}

FuncCaja::Resultado FuncCaja::corteHecho()
{
    dm_.escribeBitacora(QStringLiteral("corte de caja realizado - ok"));
    preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("El corte de caja se ha realizado correctamente!"),
                              false);
    marco_.cierraPrograma();
    return Resultado::Fin;
}

FuncCaja::Resultado FuncCaja::conexionPerdida(const QDate &fecha, const DiaOperacion &tomado, bool alConfirmar)
{
    // The shared first half of every message, followed by when the connection was lost.
    const QString perdida = QStringLiteral("Se perdió la conexión con la base de datos durante el corte de caja");
    // The day stayed as it was: what was printed stands for nothing.
    const auto noCortado = [&](const QString &cuando) {
        dm_.escribeBitacora(QStringLiteral("corte de caja: se perdió la conexión") + cuando +
                            QStringLiteral(", el día no se cortó - error"));
        preguntas_.muestraMensaje(mensaje::kError,
                                  perdida + cuando +
                                      QStringLiteral(": el día no se cortó y nada pasó al histórico.\n"
                                                     "Lo impreso ya no vale: haga de nuevo el corte de caja."),
                                  false);
        return Resultado::Rechazado;
    };
    // The cut's transaction went with its connection: the server undid it,
    // and other terminals may have stored more since the cut was printed.
    if (!alConfirmar)
        return noCortado(QString());
    // The commit was sent and its answer never came: the day holds whether
    // it was made.
    std::optional<DiaOperacion> ahora;
    try {
        NotaTrabajo trabajando(marco_, QStringLiteral("Revisando si el corte de caja se realizó, espere un momento..."));
        // A fresh read with the default source, since the held transaction is gone with its
        // connection.
        ahora = servicio_.estadoDia(dm_.idSucursal);
    } catch (const fb::Error &e) {
        dm_.escribeBitacora(QStringLiteral("corte de caja: se perdió la conexión al confirmarlo y no se pudo leer el "
                                           "día: ") +
                            QString(fb::mensajeUsuario(e)).replace(u'\n', u' ') + QStringLiteral(" - error"));
        preguntas_.muestraMensaje(mensaje::kError,
                                  perdida + QStringLiteral(" al confirmarlo, y no se pudo saber si el día se cortó.\n"
                                                           "Cuando la conexión vuelva, haga de nuevo el corte de "
                                                           "caja: si el día ya se cortó, el programa se lo dirá."),
                                  false);
        return Resultado::Rechazado;
    }
    // The cut counts as made only if the day shows as cut for this date and `folioCortes` rose
    // past the value read while holding it. For example, 41 held and 42 now means made; 41 and 41
    // means not.
    if (ahora->cortado(fecha) && ahora->folioCortes > tomado.folioCortes) {
        dm_.escribeBitacora(QStringLiteral("corte de caja: se perdió la conexión al confirmarlo, el día sí se cortó"));
        return corteHecho();
    }
    return noCortado(QStringLiteral(" al confirmarlo"));
}

QString FuncCaja::archivoInterfaz()
{
    const QDate fecha = dm_.fechaOperacion.date();
    // SEPARA_X_AREAS exactly "1" asks the service for rows split by area.
    const bool porAreas = dm_.valorParametro(dm_.idSucursal, QStringLiteral("SEPARA_X_AREAS")) == QStringLiteral("1");
    const std::vector<FilaInterfaz> filas = servicio_.interfaz(dm_.idSucursal, fecha, porAreas);
    // A day with no rows writes no file and reports no failure.
    if (filas.empty())
        return QString();
    // RUTA_INTERFAZ is used only when it names an existing folder; otherwise the file goes to
    // `carpetaPrograma`.
    const QString ruta =
        rutaArchivoInterfaz(dm_.valorParametro(dm_.idSucursal, QStringLiteral("RUTA_INTERFAZ")), carpetaPrograma, fecha);
    if (escribeArchivoInterfaz(ruta, filas))
        return QString();
    QString sinExtension = ruta;
    sinExtension.chop(3);
    return QStringLiteral("No se pudo crear el archivo de interfaz ") + sinExtension +
           QStringLiteral(".vi\", verifique que la ruta sea válida!");
}

void FuncCaja::pideImporte()
{
    // Without `tecladoPantalla`, nothing is asked here and the box keeps what was typed into it.
    if (!dm_.tecladoPantalla)
        return;
    importeMov = preguntas_.pideTexto(false, QStringLiteral("Importe..."), true, true);
}

void FuncCaja::pideReferencia()
{
    if (!dm_.tecladoPantalla)
        return;
    referenciaMov = preguntas_.pideTexto(false, QStringLiteral("Referencia..."), true, false);
}

FuncCaja::Resultado FuncCaja::aplicaMovimiento()
{
    // The checks run in order: kind picked, amount typed, kind still in `tiposMov`, amount valid
    // by the mask and parsed. Each failure returns the focus that fixes it.
    if (!tipoMov)
        return Resultado::FocoTipo;
    if (importeMov.isEmpty())
        return Resultado::FocoImporte;
    const auto tipo = std::find_if(tiposMov.begin(), tiposMov.end(), [&](const TipoMovCaja &t) { return t.id == *tipoMov; });
    if (tipo == tiposMov.end())
        return Resultado::FocoTipo;
    // The mask runs before parsing. For example, "1.234" fails the mask and never reaches
    // `Moneda::desdeTexto`.
    const std::optional<Moneda> tecleado = importeValido(importeMov) ? Moneda::desdeTexto(importeMov) : std::nullopt;
    if (!tecleado)
        return Resultado::FocoImporte;

    // Movements need the day cut's right. The returned supervisor's id and name are stored on the
    // movement as its authorizer.
    const std::optional<Supervisor> autoriza = pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCorteCaja));
    if (!autoriza)
        return Resultado::Rechazado;

    // The number and the row may wait for a day cut that holds the
    // branch's cash on another terminal: the note is up from the start.
    std::optional<NotaTrabajo> trabajando(std::in_place, marco_,
                                          QStringLiteral("Registrando el movimiento de caja, espere un momento..."));
    MovimientoCaja m;
    // The folio is taken before the row is stored and goes onto both the movement and its voucher.
    m.folio = dm_.siguienteConsecutivo(QStringLiteral("T_MOV_CAJA"), 0);
    m.idSucursal = dm_.idSucursal;
    m.fecha = dm_.fechaOperacion.date();
    m.turno = dm_.turno;
    m.hora = plat::Clock::time();
    m.idMov = tipo->id;
    // The sign comes from the kind. For example, 150.00 on an outflow kind is stored and printed
    // as -150.00.
    m.importe = tipo->entrada ? *tecleado : -*tecleado;
    m.idCajero = dm_.idCajero;
    m.cajero = dm_.nombreCajero;
    m.idAutoriza = autoriza->id;
    m.autoriza = autoriza->nombre;
    m.referencia = referenciaMov;
    try {
        servicio_.registraMovimiento(m);
        // The note is removed on both outcomes before any message or printing follows.
        trabajando.reset();
    } catch (const fb::Error &e) {
        trabajando.reset();
        // The branch's cash row is held past the lock wait: a day cut is
        // under way on another terminal (a movement commits at once).
        if (e.isLockConflict()) {
            dm_.escribeBitacora(QStringLiteral("movimiento de caja: otra terminal hace el corte de caja - error"));
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("Otra terminal está haciendo el corte de caja!\n"
                                                     "El movimiento de caja no se registró."),
                                      false);
            return Resultado::Rechazado;
        }
        // Refused by the database (the day was cut): logged, then shown.
        dm_.escribeBitacora(QStringLiteral("movimiento de caja: ") + fb::mensajeUsuario(e) +
                            QStringLiteral(" - error"));
        // After logging, the database error is rethrown unchanged for the caller to show.
        throw;
    }

    // The voucher, after the commit: a printing failure leaves the
    // movement recorded.
    DatosComprobante d;
    d.folio = m.folio;
    d.idSucursal = dm_.idSucursal;
    d.nombreSucursal = dm_.nombreSucursal;
    d.fecha = m.fecha;
    d.hora = m.hora;
    d.nombreTurno = dm_.nombreTurno;
    d.idCajero = dm_.idCajero;
    d.nombreCajero = dm_.nombreCajero;
    d.tipo = tipo->descripcion;
    d.importe = m.importe;
    d.referencia = m.referencia;
    // `angosto` only shapes the voucher text; the voucher itself is always printed at 80 mm
    // columns.
    const bool angosto = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_33")) == QStringLiteral("1");
    bool ok = false;
    // A LINEAS_TICKET that is missing or not a number gives 0 lines.
    int lineas = dm_.valorParametro(dm_.idSucursal, QStringLiteral("LINEAS_TICKET")).trimmed().toInt(&ok);
    if (!ok)
        lineas = 0;
    const QString texto = textoComprobante(d, angosto, lineas);
    plat::imprimeDirecto(rpTicketPago(texto, plat::kColumnas80mm).bytes(), QStringLiteral("Movimiento de caja"),
                         QString());
    // Zero means the voucher's paper is cut with no pause.
    cortaPapel(0);
    // The log holds the amount as typed, without the sign applied to the stored movement.
    dm_.escribeBitacora(QStringLiteral("movimiento de caja: ") + tipo->descripcion + u' ' + importeMov +
                        QStringLiteral(" - ok"));

    // The fields are cleared only after a recorded movement, and `trConsultas` is closed so the
    // next reads are fresh. `FocoTipo` puts the cursor back on the kind for the next entry.
    tipoMov.reset();
    importeMov.clear();
    referenciaMov.clear();
    cierraTransaccion(dm_, dm_.trConsultas);
    return Resultado::FocoTipo;
}

void FuncCaja::informe(const QString &enlace)
{
    // With no `informe` hook the link does nothing; otherwise it gets the link's name and the
    // current filters.
    if (extras_.informe)
        extras_.informe(enlace, filtros);
}

void FuncCaja::eligeMesero(std::optional<int> id)
{
    if (!id)
        return;
    // Picking a waiter stores its id and turns off "all waiters". An empty pick leaves both
    // filters as they were, and the group and option pickers below follow the same rule.
    filtros.idMesero = *id;
    filtros.todosMeseros = false;
}

void FuncCaja::eligeGrupo(std::optional<int> id)
{
    if (!id)
        return;
    filtros.idGrupo = *id;
    filtros.todosGrupos = false;
}

void FuncCaja::eligeOpcion(std::optional<int> id)
{
    if (!id)
        return;
    filtros.idOpcion = *id;
    filtros.todasOpciones = false;
}

} // namespace vendaro
