/*
 * Carries out the checks-list commands that cancel a whole check, cancel or move one product,
 * change a check's data, and reprint an order. The first four share a path: take the selected row,
 * log the intent, take the check through BloqueoCuenta with a lambda that asks for the right, then
 * create a Devolucion. Under that hold the check is read again, and the dialog runs or the save is
 * made. Early exits and exceptions release the check through liberaAhora or liberaTrasFalla. A
 * finished run calls entrega and goes back to the checks screen. The reprint takes no hold on the
 * check.
 */
#include "pos/checks/cancel/ComandosCancela.h"

#include "pos/checks/Guardas.h"
#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/ComandosMesa.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/checks/cancel/ComandaRollo.h"
#include "pos/checks/data/ServicioCancela.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <algorithm>

namespace vendaro {

namespace {

// Shown when the chosen target check is not open, and when the save reports DestinoBloqueado.
const QString kBloqueada =
    QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!");

// The same naming the table whose row another transaction holds.
QString bloqueada(const QString &mesa)
{
    return QStringLiteral("La mesa ") + mesa +
           QStringLiteral(" está bloqueada por el momento, \rfavor de intentar el cambio más tarde!");
}

} // namespace

ComandosCancela::ComandosCancela(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
                                 DialogoCta dialogoCta, DialogoProd dialogoProd)
    : dm_(dm), preguntas_(preguntas), marco_(marco), lista_(lista), dialogoCta_(std::move(dialogoCta)),
      dialogoProd_(std::move(dialogoProd))
{
}

// Cancels the whole selected check. Nada means no row was selected, Detenido means it stopped with
// a message or at the lock, and Hecho means the dialog ran.
ComandosCancela::Resultado ComandosCancela::aCtaCancelar()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    // The folio is kept in the list's selection so the row can be found again after the screen
    // changes.
    lista_.seleccion.folio = folio;
    dm_.escribeBitacora(QStringLiteral("cancelar cuenta de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    ServicioCancela servicio(dm_);
    // Used both before the lock and after the second read, so the warning and its log line are the
    // same in both places.
    auto sinImprimir = [&] {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Debe imprimir la cuenta para proceder con la cancelación!"), false);
        dm_.escribeBitacora(QStringLiteral("la cuenta no ha sido impresa - error"));
        return Resultado::Detenido;
    };
    const auto leeEncabezado = [&] {
        NotaTrabajo nota(marco_, QStringLiteral("Leyendo la cuenta %1, espere un momento...").arg(folio));
        return nota.corre([&] { return servicio.encabezado(folio); });
    };
    {
        const std::optional<EncabezadoCancela> e = leeEncabezado();
        // Only a header that was read and shows as unprinted stops the command here. A missing
        // header goes on to the lock and is caught by the second read.
        if (e && e->impresa == 0)
            return sinImprimir();
    }
    std::optional<Supervisor> autoriza;
    // Handed to toma. When it runs, it stores the supervisor who granted the right, and its
    // boolean answer tells toma whether to go on.
    const auto permiso = [&] {
        autoriza = pideDerecho(dm_, preguntas_,
                               PeticionDerecho(proceso::kCancelarCuenta)
                                   .anotaConDerecho(QStringLiteral("con autorización para cancelar cuentas - ok"))
                                   .anotaDenegado(QStringLiteral("1108-sin acceso para cancelar cuentas - error"))
                                   .anotaAutorizado(QStringLiteral("cancelación de la cuenta autorizado:"),
                                                    QString()));
        return autoriza.has_value();
    };
    // A stopped take returns before any Devolucion exists, so no release is attempted from here.
    if (BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::Cancelacion, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    // From here on the check is owed back. The paths below either release it or hand it over with
    // entrega.
    Devolucion suelta(dm_, folio);
    // Read again now that this terminal holds it: an order sent in between
    // left it unprinted.
    std::optional<EncabezadoCancela> e;
    std::optional<CancelaCta> logica;
    try {
        e = leeEncabezado();
        if (e && e->impresa != 0) {
            // With no supervisor stored, a default Supervisor is recorded as the authoriser.
            logica.emplace(dm_, preguntas_, marco_, folio, e->mesa, autoriza.value_or(Supervisor()));
            NotaTrabajo nota(marco_, QStringLiteral("Leyendo la cuenta %1, espere un momento...").arg(folio));
            nota.corre([&] { logica->alMostrar(); });
        }
    } catch (const std::exception &err) {
        // The release happens before the error is rethrown, so the caller never sees the exception
        // while this terminal still holds the check.
        liberaTrasFalla(suelta, err);
        throw;
    }
    // No logic object means the re-read found no header, or found the check unprinted again. Both
    // cases release the check and show the same "must print" warning.
    if (!logica) {
        liberaAhora(suelta);
        return sinImprimir();
    }
    dialogoCta_(*logica);
    // A dialog that closed without finishing its work still goes through cancela.
    if (!logica->terminada())
        logica->cancela();
    // A cancelled check leaves the list: its row is not looked for again.
    if (logica->cancelada())
        lista_.seleccion.folio = 0;
    suelta.entrega();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

// Cancels the selected product; it is the same path as aProdMover with the mode set to cancel.
ComandosCancela::Resultado ComandosCancela::ar()
{
    return producto(false);
}

ComandosCancela::Resultado ComandosCancela::aProdMover()
{
    return producto(true);
}

// Shared body of the product cancel and move. The flag picks the right asked for, the lock
// command, the dialog mode and the log wording.
ComandosCancela::Resultado ComandosCancela::producto(bool mover)
{
    const FilaCuenta *fila = lista_.cuentaActual();
    const LineaVista *lv = lista_.lineaSeleccionada();
    // Both a check row and a product line must be selected; otherwise nothing is done and nothing
    // is logged.
    if (!fila || !lv)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    lista_.seleccion.folio = folio;
    // The order and line numbers are kept alongside the folio so the same line can be selected
    // again later.
    lista_.seleccion.comanda = lv->comanda;
    lista_.seleccion.partida = lv->partida;
    dm_.escribeBitacora((mover ? QStringLiteral("mover ") : QStringLiteral("cancelar ")) + lv->descripcion +
                        QStringLiteral(" de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    std::optional<Supervisor> autoriza;
    const auto permiso = [&] {
        // Moving and cancelling ask for different process rights. The move's authorised log entry
        // also gets the extra " " and " - Ok" pieces.
        autoriza =
            mover ? pideDerecho(dm_, preguntas_,
                                PeticionDerecho(proceso::kMoverProductos)
                                    .anotaConDerecho(QStringLiteral("con autorización para mover productos - ok"))
                                    .anotaDenegado(QStringLiteral("1203-sin acceso para mover productos - error"))
                                    .anotaAutorizado(QStringLiteral("movimiento de producto autorizado:"),
                                                     QStringLiteral(" "), QStringLiteral(" - Ok")))
                  : pideDerecho(dm_, preguntas_,
                                PeticionDerecho(proceso::kCancelarProductos)
                                    .anotaConDerecho(QStringLiteral("con autorización para cancelar productos - ok"))
                                    .anotaDenegado(QStringLiteral("1202-sin acceso para cancelar productos - error"))
                                    .anotaAutorizado(QStringLiteral("cancelación de productos autorizado:"),
                                                     QString()));
        return autoriza.has_value();
    };
    if (BloqueoCuenta(dm_, preguntas_, marco_)
            .toma(folio, mover ? ComandoCuenta::MoverProductos : ComandoCuenta::QuitarProductos, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion suelta(dm_, folio);
    // What the dialog works on, read again now that this terminal holds it.
    ServicioCancela servicio(dm_);
    std::optional<EncabezadoCancela> cuenta;
    std::optional<LineaCancela> linea;
    try {
        NotaTrabajo nota(marco_, QStringLiteral("Leyendo la cuenta %1, espere un momento...").arg(folio));
        // The header and the line are read under one note. If either read throws, the check is
        // released and the error rethrown.
        nota.corre([&] {
            cuenta = servicio.encabezado(folio);
            linea = servicio.linea(folio, lv->comanda, lv->partida);
        });
    } catch (const std::exception &err) {
        liberaTrasFalla(suelta, err);
        throw;
    }
    // A missing header, a missing line, or a line whose quantity is now 0 or less stops the
    // command. For example, a line fully cancelled at another terminal reads back with quantity 0.
    // The check is released before the message is shown.
    if (!cuenta || !linea || linea->cantidad <= plat::Cantidad()) {
        liberaAhora(suelta);
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("El producto ya no está en la cuenta!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("producto inexistente - error"));
        return Resultado::Detenido;
    }
    // The dialog logic works on the header and line just read under the hold, not on the list's
    // row.
    CancelaProd logica(dm_, preguntas_, marco_, mover ? CancelaProd::Modo::Mover : CancelaProd::Modo::Cancelar,
                       *cuenta, *linea, autoriza.value_or(Supervisor()));
    try {
        NotaTrabajo nota(marco_, QStringLiteral("Leyendo la cuenta %1, espere un momento...").arg(folio));
        // alMostrar reads the product's reasons. If that fails, the check is released and the
        // error rethrown, as with the reads above.
        nota.corre([&] { logica.alMostrar(); });
    } catch (const std::exception &err) {
        liberaTrasFalla(suelta, err);
        throw;
    }
    dialogoProd_(logica);
    // CancelaProd releases the check however its dialog closes. So after cancela the Devolucion is
    // handed over with entrega instead of being released a second time.
    if (!logica.terminada())
        logica.cancela();
    suelta.entrega();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

// Changes the check's header data, and may rename its table or join it to the check already open
// on another table. No supervisor is kept here; only whether the right was granted matters.
ComandosCancela::Resultado ComandosCancela::aCtaCambiar()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    lista_.seleccion.folio = folio;
    dm_.escribeBitacora(QStringLiteral("cambiar datos de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    const auto permiso = [&] {
        return pideDerecho(
                   dm_, preguntas_,
                   PeticionDerecho(proceso::kCambiarDatosCuenta)
                       .anotaConDerecho(QStringLiteral("con autorización para cambiar datos de las cuentas - ok"))
                       .anotaDenegado(QStringLiteral("1109-sin acceso para cambiar datos de la cuenta - error"))
                       .anotaAutorizado(QStringLiteral("cambio a datos de la mesa autorizado:"), QString()))
            .has_value();
    };
    if (BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::CambioDatos, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion suelta(dm_, folio);
    ServicioCancela servicio(dm_);
    DatosCuenta datos(dm_, preguntas_);
    std::optional<EncabezadoCancela> e;
    try {
        NotaTrabajo nota(marco_, QStringLiteral("Leyendo la cuenta %1, espere un momento...").arg(folio));
        nota.corre([&] {
            // With no header, the lambda stops early and leaves e empty; the check is then
            // released below without any message.
            e = servicio.encabezado(folio);
            if (!e)
                return;
            // The dialog shows the header as it is now and answers the new one.
            FilaCuenta actual;
            actual.folio = folio;
            actual.mesa = e->mesa;
            actual.comensales = e->comensales;
            actual.idCliente = e->idCliente;
            actual.cliente = e->cliente;
            actual.idMesero = e->idMesero;
            actual.mesero = e->mesero;
            actual.idArea = e->idArea;
            actual.observaciones = e->observaciones;
            datos.preparaExistente(actual);
        });
    } catch (const std::exception &err) {
        liberaTrasFalla(suelta, err);
        throw;
    }
    if (!e) {
        liberaAhora(suelta);
        return Resultado::Detenido;
    }
    // A declined dialog is cancelled on the data object. Both that case and a header with an empty
    // table end at the next check.
    if (!preguntas_.datosCuenta(datos))
        datos.cancela();
    const CabeceraCuenta &cabecera = datos.cabecera();
    if (cabecera.mesa.isEmpty()) {
        // Cancelled: nothing is written, the check is released.
        liberaAhora(suelta);
        return Resultado::Detenido;
    }

    const QString anterior = e->mesa;
    // Only the first 8 characters are kept, then trimmed. For example, "  Terraza12 " becomes "
    // Terraz" and then "Terraz".
    const QString nueva = cabecera.mesa.left(8).trimmed();
    // The mode stays Igual and the target stays 0 unless a rename or a join is chosen below.
    ServicioCancela::Mesa modo = ServicioCancela::Mesa::Igual;
    int destino = 0;
    ServicioCuentas cuentas(dm_);
    // The working note while the database is asked, taken away before any
    // question or message.
    std::optional<NotaTrabajo> nota;
    // The note is put up only when it is not already showing. After nota.reset() for a message,
    // the next step puts it back.
    const auto paso = [&](auto &&f) {
        if (!nota)
            nota.emplace(marco_, QStringLiteral("Guardando los cambios de la mesa %1, espere un momento...").arg(anterior));
        return nota->corre(f);
    };
    try {
        // A blank name, or one equal to the current table, keeps the table and skips the target
        // search.
        if (!nueva.isEmpty() && nueva != anterior) {
            // At most two passes. Reserva::Existe means a check took that table between the lookup
            // and the reservation, so the lookup is repeated. A second Existe ends the loop with
            // the mode still Igual.
            for (int intento = 0; intento < 2; ++intento) {
                const std::optional<CuentaDestino> otra = paso([&] { return servicio.cuentaDeMesa(nueva); });
                if (!otra) {
                    const Reserva r = paso([&] { return cuentas.reservaMesa(nueva); });
                    if (r == Reserva::Existe)
                        continue;
                    // A free name becomes a rename. Any other reservation result means the table
                    // is being captured elsewhere: a warning is shown and the mode stays Igual.
                    if (r == Reserva::Libre) {
                        modo = ServicioCancela::Mesa::Renombra;
                    } else {
                        nota.reset();
                        preguntas_.muestraMensaje(mensaje::kAviso,
                                                  QStringLiteral("Se está capturando la mesa ") + nueva +
                                                      QStringLiteral(" en otra terminal!"),
                                                  false);
                        dm_.escribeBitacora(QStringLiteral("la mesa se está creando en otra terminal - error"));
                    }
                    break;
                }
                nota.reset();
                const QChar r = preguntas_.muestraMensaje(
                    mensaje::kPregunta,
                    QStringLiteral("La mesa \"") + nueva +
                        QStringLiteral("\" está ocupada, \rdesea unir las comandas de ambas mesas?"),
                    false);
                if (r == respuesta::kSi) {
                    // Only an open target is joined, using its folio. Answering "no", or a target
                    // that is not open, leaves the mode at Igual, and the other header changes are
                    // still saved.
                    if (otra->estado == QString(estado_cuenta::kAbierta)) {
                        modo = ServicioCancela::Mesa::Une;
                        destino = otra->folio;
                    } else {
                        preguntas_.muestraMensaje(mensaje::kAviso, kBloqueada, false);
                        dm_.escribeBitacora(QStringLiteral("no se pudo hacer el cambio a otra mesa - error"));
                    }
                }
                break;
            }
        }
    } catch (const std::exception &err) {
        // The note comes down before the release puts up its own note and the error is rethrown.
        nota.reset();
        liberaTrasFalla(suelta, err);
        throw;
    }

    // The new header values come from the dialog. The table name travels separately, through the
    // mode and the name argument.
    DatosCambio d;
    d.comensales = cabecera.comensales;
    d.idCliente = cabecera.idCliente;
    d.cliente = cabecera.nombreCliente;
    d.idMesero = cabecera.idMesero;
    d.mesero = cabecera.nombreMesero;
    d.idArea = cabecera.idArea;
    d.observaciones = cabecera.observaciones;
    ServicioCancela::ResultadoCambio r = ServicioCancela::ResultadoCambio::Guardado;
    try {
        r = paso([&] {
            // Only a rename passes the new name; every other mode passes the current one. The
            // target is 0 unless a join chose a folio.
            return servicio.guardaCambios(folio, d, modo, modo == ServicioCancela::Mesa::Renombra ? nueva : anterior,
                                          destino);
        });
    } catch (const std::exception &err) {
        // Nothing was written: the log tells what failed, and the check is
        // given back without waiting again for what made the save fail (a
        // row still held, a server that does not answer: it is owed back
        // and stays this terminal's meanwhile).
        const auto *f = dynamic_cast<const fb::Error *>(&err);
        // Carriage returns in the error text are replaced with spaces so the log entry stays on
        // one line.
        dm_.escribeBitacora((modo == ServicioCancela::Mesa::Une
                                 ? QStringLiteral("no se pudieron unir las cuentas de las mesas ") + anterior +
                                       QStringLiteral(" y ") + nueva
                                 : QStringLiteral("no se pudieron guardar los cambios de la mesa ") + anterior) +
                            QStringLiteral(": ") + textoError(err).replace(u'\r', u' ') + QStringLiteral(" - error"));
        // The name reserved for a rename is freed unless the server gave no answer. A failure to
        // free it is swallowed so the original error is the one reported.
        if (modo == ServicioCancela::Mesa::Renombra && !(f && f->isNoResponse())) {
            try {
                paso([&] { cuentas.liberaMesa(nueva); });
            } catch (...) {
            }
        }
        paso([&] { suelta.devuelveTrasFalla(err); });
        nota.reset();
        // This check's row held by another transaction: the message names
        // its table, as a move's does.
        if (filaRetenida(err)) {
            preguntas_.muestraMensaje(mensaje::kAviso, bloqueada(anterior), false);
            marco_.cambiaPantalla(pantalla::kCuentas);
            return Resultado::Detenido;
        }
        throw;
    }
    nota.reset();
    // Once the save has returned, whatever its result, the Devolucion is handed over rather than
    // released here.
    suelta.entrega();
    if (r == ServicioCancela::ResultadoCambio::Tomada) {
        // Another terminal took the check over: nothing was written, and
        // the name this terminal reserved for it is let go.
        if (modo == ServicioCancela::Mesa::Renombra)
            paso([&] { cuentas.liberaMesa(nueva); });
        nota.reset();
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta fue tomada por otra terminal"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Detenido;
    }
    // Both target refusals fall through to the final "cambios realizados" log line, since the
    // header changes were saved.
    if (r == ServicioCancela::ResultadoCambio::DestinoBloqueado) {
        preguntas_.muestraMensaje(mensaje::kAviso, kBloqueada, false);
        dm_.escribeBitacora(QStringLiteral("no se pudo hacer el cambio a otra mesa - error"));
    } else if (r == ServicioCancela::ResultadoCambio::DestinoEnUso) {
        // The target's row held by another transaction: the message names
        // the target; the other changes were saved.
        preguntas_.muestraMensaje(mensaje::kAviso, bloqueada(nueva), false);
        dm_.escribeBitacora(QStringLiteral("no se pudo hacer el cambio a otra mesa, la mesa ") + nueva +
                            QStringLiteral(" está en uso en otra terminal - error"));
    } else if (modo == ServicioCancela::Mesa::Une) {
        dm_.escribeBitacora(QStringLiteral("se unieron las cuentas de las mesas ") + anterior + QStringLiteral(" y ") +
                            nueva + QStringLiteral(" - ok"));
    }
    dm_.escribeBitacora(QStringLiteral("cambios realizados - ok"));
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

// Gives the check back on a path where nothing failed, under its own note.
void ComandosCancela::liberaAhora(Devolucion &devolucion)
{
    NotaTrabajo nota(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
    nota.corre([&] { devolucion.devuelve(); });
}

// Gives the check back after an error; the error is passed along to the release.
void ComandosCancela::liberaTrasFalla(Devolucion &devolucion, const std::exception &falla)
{
    NotaTrabajo nota(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
    nota.corre([&] { devolucion.devuelveTrasFalla(falla); });
}

// Reprints one order for the selected line. It asks for confirmation and the right, but takes no
// hold on the check and needs no release.
ComandosCancela::Resultado ComandosCancela::aReImprime()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    const LineaVista *lv = lista_.lineaSeleccionada();
    if (!fila || !lv)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    const int comanda = lv->comanda;
    const QString numero = QString::number(comanda);
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea reimprimir la comanda: ") + numero + u'?',
                                  false) != respuesta::kSi)
        return Resultado::Detenido;
    dm_.escribeBitacora(QStringLiteral("reimpresión de la comanda ") + numero);
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kReimprimirComanda)
                         .anotaConDerecho(QStringLiteral("con autorización para reimprimir comanda - ok"))))
        return Resultado::Detenido;

    ServicioCancela servicio(dm_);
    // Prices are added to the lines only when the branch parameter "PRECIO_COMAND" equals "1".
    const bool conPrecio = dm_.valorParametro(dm_.idSucursal, QStringLiteral("PRECIO_COMAND")) == QStringLiteral("1");
    bool impreso = false;
    // The selected line is read again for its print location, and only the order's lines for that
    // location are printed. A missing line, no lines, or no location leaves impreso false and ends
    // in the error message.
    if (const std::optional<LineaCancela> sel = servicio.linea(folio, comanda, lv->partida)) {
        const std::vector<LineaReimpresion> lineas = servicio.lineasComanda(folio, comanda, sel->idLugarImpresion);
        const std::optional<LugarImpresion> lugar = lugarDeImpresion(dm_, sel->idLugarImpresion);
        if (!lineas.empty() && lugar) {
            plat::DocumentoComanda doc;
            doc.encabezado =
                encabezadoComanda(dm_, folio, comanda, fila->mesa, lineas.front().idMesero, lineas.front().mesero);
            for (const LineaReimpresion &l : lineas) {
                QString descripcion = l.descripcion;
                // Lines with a quantity of 0 or less get no price suffix; otherwise the importe is
                // passed through entre with the quantity.
                if (conPrecio && l.cantidad > plat::Cantidad())
                    descripcion += QStringLiteral(" @ ") + l.importe.entre(l.cantidad).texto();
                // Each line adds its own row, then one row per option and one for its note, all
                // with quantity 0 and the line's course.
                doc.renglones.push_back({l.tiempo, l.cantidad, descripcion});
                for (const QString &o : l.opciones)
                    doc.renglones.push_back({l.tiempo, plat::Cantidad(), o});
                if (!l.nota.isEmpty())
                    doc.renglones.push_back({l.tiempo, plat::Cantidad(), l.nota});
            }
            // stable_sort keeps the read order within a course. For example, rows with courses 2,
            // 1, 2 come out as 1, 2, 2, with the two course-2 rows in their original order.
            std::stable_sort(doc.renglones.begin(), doc.renglones.end(),
                             [](const plat::RenglonComanda &a, const plat::RenglonComanda &b) {
                                 return a.tiempo < b.tiempo;
                             });
            // The mark closes the order, under its last course.
            doc.renglones.push_back(
                {doc.renglones.back().tiempo, plat::Cantidad(), QStringLiteral("* R E I M P R E S I O N * *")});
            // The footer is six line breaks followed by a final '.'.
            doc.pie = QString(6, u'\r') + u'.';
            // Only whether the printer accepted the order decides the message below.
            impreso = imprimeComanda(dm_, *lugar, doc);
        }
    }
    if (!impreso) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("La comanda: ") + numero + QStringLiteral(" no se pudo reimprimir!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("no se reimprimió la comanda ") + numero + QStringLiteral(" - error"));
        return Resultado::Detenido;
    }
    preguntas_.muestraMensaje(mensaje::kInformacion,
                              QStringLiteral("La comanda: ") + numero + QStringLiteral(" ha sido reimpresa!"), false);
    dm_.escribeBitacora(QStringLiteral("se reimprimió la comanda ") + numero + QStringLiteral(" - ok"));
    return Resultado::Hecho;
}

} // namespace vendaro
