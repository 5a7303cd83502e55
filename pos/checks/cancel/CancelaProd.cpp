/*
 * The product dialog's actions: in Cancelar mode they cancel a quantity of one check line, record
 * the reason and print a cancel slip for the kitchen; in Mover mode they move a quantity to
 * another table's open check, or to a new check under a table name reserved first. Every database
 * call goes through paso, which opens one working note on first use and keeps it until sinNota.
 * rechaza keeps the dialog open with a field to focus, and falla closes it after giving the check
 * back. terminada_ marks the check as cancelled, moved, released or taken by another terminal, and
 * stops any later give-back.
 */
#include "pos/checks/cancel/CancelaProd.h"

#include "pos/checks/cancel/ComandaRollo.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/data/ServicioCuentas.h"
#include "pos/checks/Guardas.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>
#include <QRegularExpression>

namespace vendaro {

using plat::Cantidad;

namespace {

const QString kBloqueada =
    QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!");

// The paper fed after a slip, so that the cut leaves it whole.
const QString kAvance = QString(6, u'\r') + u'.';

QString textoCantidad(Cantidad c)
{
    // Twelve significant digits in the C locale: 2 prints as "2" and 1.5 as "1.5", always with
    // '.', which is the form cantidadTecleada accepts back.
    return QLocale::c().toString(c.aDouble(), 'g', 12);
}

} // namespace

std::optional<Cantidad> cantidadTecleada(const QString &texto)
{
    // Digits with an optional fraction, or a fraction alone: "3", "3.", "0.5" and ".5" pass;
    // signs, commas and exponents do not.
    static const QRegularExpression forma(QStringLiteral("^(\\d+([.]\\d*)?|[.]\\d+)$"));
    const QString t = texto.trimmed();
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    const std::optional<Cantidad> c = Cantidad::desdeTexto(t);
    // Zero passes the pattern ("0", ".0") but is refused here, as is any text that
    // Cantidad::desdeTexto cannot read.
    if (!c || *c <= Cantidad())
        return std::nullopt;
    return c;
}

CancelaProd::CancelaProd(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, Modo modo, EncabezadoCancela cuenta,
                         LineaCancela linea, Supervisor autoriza)
    : dm_(dm), preguntas_(preguntas), marco_(marco), servicio_(dm), modo_(modo), cuenta_(std::move(cuenta)),
      linea_(std::move(linea)), autoriza_(std::move(autoriza))
{
    // The mode fixes the labels and which fields apply: only a move lets the user type the table,
    // and only a cancel shows the reason.
    const bool cancelar = modo_ == Modo::Cancelar;
    titulo = cancelar ? QStringLiteral("Cancelación de producto") : QStringLiteral("Movimiento de producto");
    etiquetaMesa = cancelar ? QStringLiteral("Mesa") : QStringLiteral("A la mesa");
    etiquetaAccion = cancelar ? QStringLiteral("Cantidad a cancelar") : QStringLiteral("Cantidad a mover");
    mesaHabilitada = !cancelar;
    motivoVisible = cancelar;
    mesa = cuenta_.mesa;
    producto = linea_.descripcion;
    cantidadActual = textoCantidad(linea_.cantidad);
}

void CancelaProd::alMostrar()
{
    // The quantity starts at the whole line, so accepting without typing acts on all of it.
    cantidad = cantidadActual;
    motivos = servicio_.motivos(true);
    // Without product reasons none can be chosen: a cancel is refused.
    motivo = motivos.empty() ? std::nullopt : std::optional<int>(motivos.front().id);
    afecta = !motivos.empty() && motivos.front().afecta;
}

void CancelaProd::cambiaMotivo(std::optional<int> id)
{
    if (!id)
        return;
    motivo = id;
    for (const MotivoCancela &m : motivos)
        if (m.id == *id)
            afecta = m.afecta;
}

void CancelaProd::clicCantidad()
{
    // Without the on-screen keyboard the field is typed into directly and the click does nothing;
    // an empty answer keeps the former text.
    if (!dm_.tecladoPantalla)
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Cantidad a mover..."), true, true);
    if (!t.isEmpty())
        cantidad = t;
}

void CancelaProd::clicMesa()
{
    if (!mesaHabilitada)
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa..."), true, false).trimmed();
    if (!t.isEmpty())
        mesa = t;
}

template <typename F>
auto CancelaProd::paso(F &&f)
{
    // Created once and reused by the steps that follow, so a chain of database calls shows a
    // single note until sinNota ends it.
    if (!nota_)
        nota_.emplace(marco_, modo_ == Modo::Cancelar
                                  ? QStringLiteral("Cancelando el producto, espere un momento...")
                                  : QStringLiteral("Moviendo el producto, espere un momento..."));
    return nota_->corre(f);
}

CancelaProd::Resultado CancelaProd::rechaza(const QString &texto, Foco enfoca)
{
    // The note is closed first so that it is not left over the warning.
    sinNota();
    preguntas_.muestraMensaje(mensaje::kAviso, texto, true);
    foco = enfoca;
    return Resultado::Sigue;
}

CancelaProd::Resultado CancelaProd::falla(const std::exception &e, const QString &texto, const QString &bitacora)
{
    // The unit of work rolled everything back: the check is given back
    // (without waiting again for what made the write fail), and the log
    // tells what failed (not an abandoned dialog).
    dm_.escribeBitacora(bitacora);
    // When the check is already released or taken, only the log and the message remain to do.
    if (!terminada_) {
        terminada_ = true;
        paso([&] { liberaTrasFalla(dm_, cuenta_.folio, e); });
    }
    sinNota();
    preguntas_.muestraMensaje(mensaje::kError, texto + QStringLiteral("\r") + textoError(e), true);
    return Resultado::Cerrar;
}

CancelaProd::Resultado CancelaProd::acepta()
{
    if (terminada_)
        return Resultado::Cerrar;
    // Cleared so that only a refusal on this accept sets a field to focus.
    foco = Foco::Ninguno;
    return modo_ == Modo::Cancelar ? aceptaCancelar() : aceptaMover();
}

CancelaProd::Resultado CancelaProd::aceptaCancelar()
{
    if (!motivo)
        return rechaza(QStringLiteral("Debe seleccionar el motivo de la cancelación"), Foco::Motivo);
    const std::optional<Cantidad> q = cantidadTecleada(cantidad);
    if (!q)
        return rechaza(QStringLiteral("Debe indicar la cantidad a cancelar!"), Foco::Cantidad);
    // An equal quantity is allowed: it cancels the whole line.
    if (*q > linea_.cantidad)
        return rechaza(QStringLiteral("La cantidad a cancelar no puede ser mayor a la cantidad actual!"),
                       Foco::Cantidad);
    bool hecho = false;
    try {
        hecho = paso([&] { return servicio_.cancelaLinea(linea_, *q, *motivo, afecta, autoriza_); });
        // A false result is either the check taken by another terminal, which closes with its own
        // message, or the line changed elsewhere, handled below.
        if (!hecho && tomadaPorOtra())
            return Resultado::Cerrar;
    } catch (const std::exception &e) {
        return falla(e, QStringLiteral("Ocurrió un error al intentar la cancelación, favor de intentar de nuevo!"),
                     QStringLiteral("no se pudo cancelar el producto - error"));
    }
    if (!hecho) {
        // The check is given back before the user is told to try again.
        cancela();
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("El producto cambió en otra terminal, favor de intentar de nuevo!"),
                                  false);
        return Resultado::Cerrar;
    }
    sinNota();
    // The statement set the check open again.
    terminada_ = true;
    dm_.escribeBitacora(QStringLiteral("producto cancelado - ok"));
    bool impreso = false;
    try {
        // A failed print never undoes the cancel: an exception from printing counts as not
        // printed, and the user is told.
        impreso = imprimeCancelacion(*q);
    } catch (const std::exception &) {
        impreso = false;
    }
    if (impreso) {
        dm_.escribeBitacora(QStringLiteral("comanda de cancelación enviada - ok"));
    } else {
        dm_.escribeBitacora(QStringLiteral("no se pudo imprimir la comanda de cancelación - error"));
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("El producto fue cancelado, pero no se pudo imprimir la comanda de "
                                                 "cancelación!"),
                                  true);
    }
    return Resultado::Cerrar;
}

bool CancelaProd::imprimeCancelacion(Cantidad q)
{
    // A location this terminal does not have: the first of its list, as
    // the kitchen orders are sent.
    std::optional<LugarImpresion> lugar = lugarDeImpresion(dm_, linea_.idLugarImpresion);
    // When neither the line's location nor any location exists, no slip can be sent and the cancel
    // is reported as not printed.
    if (!lugar) {
        const std::vector<LugarImpresion> todos = ServicioCaptura(dm_).lugaresImpresion();
        if (todos.empty())
            return false;
        lugar = todos.front();
    }
    plat::DocumentoComanda doc;
    doc.encabezado =
        encabezadoComanda(dm_, linea_.folio, linea_.comanda, cuenta_.mesa, linea_.idMesero, linea_.mesero);
    doc.renglones.push_back({0, q, linea_.descripcion});
    // A zero quantity marks a text-only line under the cancelled product.
    doc.renglones.push_back({0, plat::Cantidad(), QStringLiteral("* C A N C E L A D O * *")});
    // Only the paper feed: nothing of another order's foot.
    doc.pie = kAvance;
    return imprimeComanda(dm_, *lugar, doc);
}

CancelaProd::Resultado CancelaProd::aceptaMover()
{
    const std::optional<Cantidad> q = cantidadTecleada(cantidad);
    if (!q)
        return rechaza(QStringLiteral("Debe indicar la cantidad a mover!"), Foco::Cantidad);
    // The name as the table column holds it.
    const QString destino = mesa.trimmed().left(8).trimmed();
    if (destino.isEmpty())
        return rechaza(QStringLiteral("Debe indicar la mesa destino!"), Foco::Mesa);
    // The table names are compared after that cut, so a name that only differs past eight
    // characters counts as the same table.
    if (destino == cuenta_.mesa)
        return rechaza(QStringLiteral("La mesa destino debe ser diferente a la mesa actual!"), Foco::Mesa);
    if (*q > linea_.cantidad)
        return rechaza(QStringLiteral("La cantidad a mover no puede ser mayor a la cantidad actual!"), Foco::Cantidad);

    ServicioCuentas cuentas(dm_);
    ServicioCaptura captura(dm_);
    bool reservada = false;
    bool movido = false;
    try {
        // Twice at most: a check of that name may appear while the name is
        // being reserved.
        for (int intento = 0; intento < 2; ++intento) {
            if (const std::optional<CuentaDestino> otra = paso([&] { return servicio_.cuentaDeMesa(destino); })) {
                // A check on the target that is not open, or a move the service refused, reads as
                // a blocked table unless this check was taken meanwhile.
                if (otra->estado != QString(estado_cuenta::kAbierta) || !paso([&] {
                        return servicio_.mueveAAbierta(linea_, *q, otra->folio, captura.nuevaComanda(), autoriza_);
                    })) {
                    if (tomadaPorOtra())
                        return Resultado::Cerrar;
                    return rechaza(kBloqueada, Foco::Mesa);
                }
                dm_.escribeBitacora(QStringLiteral("producto movido a la mesa ") + destino + QStringLiteral(" - ok"));
                movido = true;
                break;
            }
            // Only the first pass asks; a second pass, after another terminal created the check,
            // either moves into it or reserves without asking again.
            if (intento == 0) {
                sinNota();
                if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                              QStringLiteral("La mesa no tiene cuenta asignada!. Desea iniciar una "
                                                             "nueva cuenta para la mesa ") +
                                                  destino + u'?',
                                              true) != respuesta::kSi) {
                    foco = Foco::Mesa;
                    return Resultado::Sigue;
                }
            }
            // Existe retries the lookup, EnCreacion refuses, and any other result means the name
            // is now held for the new check.
            const Reserva r = paso([&] { return cuentas.reservaMesa(destino); });
            if (r == Reserva::Existe)
                continue;
            if (r == Reserva::EnCreacion)
                return rechaza(QStringLiteral("Se está capturando la mesa ") + destino +
                                   QStringLiteral(" en otra terminal!"),
                               Foco::Mesa);
            // Tells the handler below to let the name go if a later step throws.
            reservada = true;
            const bool hecho = paso([&] {
                // The new folio and the new order number are taken in the same step as the move.
                const int folio = captura.nuevoFolio();
                return servicio_.mueveANueva(linea_, *q, cuenta_, destino, folio, captura.nuevaComanda(), autoriza_);
            });
            if (!hecho) {
                // The reserved name is let go before asking whether the check was taken.
                paso([&] { cuentas.liberaMesa(destino); });
                reservada = false;
                if (tomadaPorOtra())
                    return Resultado::Cerrar;
                cancela();
                sinNota();
                preguntas_.muestraMensaje(mensaje::kInformacion,
                                          QStringLiteral("El producto cambió en otra terminal, favor de intentar "
                                                         "de nuevo!"),
                                          false);
                return Resultado::Cerrar;
            }
            // The name now belongs to the new check, so it must not be released.
            reservada = false;
            dm_.escribeBitacora(QStringLiteral("producto movido a la nueva mesa ") + destino +
                                QStringLiteral(" - ok"));
            movido = true;
            break;
        }
        // Reached when the name was found taken twice in a row.
        if (!movido)
            return rechaza(kBloqueada, Foco::Mesa);
    } catch (const std::exception &e) {
        const auto *f = dynamic_cast<const fb::Error *>(&e);
        // The name reserved for the new check is let go, unless the server
        // did not answer (asking it again would wait for it once more; the
        // reservation goes with the lost connection).
        if (reservada && !(f && f->isNoResponse())) {
            // A failure while letting the name go is ignored, so that the original error is the
            // one reported.
            try {
                paso([&] { cuentas.liberaMesa(destino); });
            } catch (...) {
            }
        }
        // A row of this check held by another terminal's write: the check
        // named is this one, not the target; nothing was written and the
        // dialog stays for another try.
        if (f && f->isLockConflict()) {
            dm_.escribeBitacora(QStringLiteral("no se pudo mover el producto, la mesa ") + cuenta_.mesa +
                                QStringLiteral(" está en uso en otra terminal - error"));
            // The check is not released and the dialog stays open, with focus on the quantity.
            return rechaza(QStringLiteral("La mesa ") + cuenta_.mesa +
                               QStringLiteral(" está bloqueada por el momento, \rfavor de intentar el cambio más tarde!"),
                           Foco::Cantidad);
        }
        return falla(e, QStringLiteral("Ocurrió un error al intentar el movimiento, favor de intentar de nuevo!"),
                     QStringLiteral("no se pudo mover el producto - error"));
    }
    sinNota();
    // Set after a move so that closing the dialog does not release the check.
    terminada_ = true;
    dm_.escribeBitacora(QStringLiteral("producto movido - ok"));
    return Resultado::Cerrar;
}

bool CancelaProd::tomadaPorOtra()
{
    // While the check is still this terminal's, the caller goes on with its own message.
    if (paso([&] { return dm_.cuentaPropia(cuenta_.folio); }))
        return false;
    sinNota();
    terminada_ = true;
    dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
    preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta fue tomada por otra terminal"), false);
    return true;
}

void CancelaProd::cancela()
{
    if (terminada_)
        return;
    dm_.escribeBitacora(QStringLiteral("se abortó la operación de cancelación del producto - ok"));
    libera();
}

void CancelaProd::libera()
{
    if (terminada_)
        return;
    // Set before the give-back, so that a failure in it is not retried by a later close.
    terminada_ = true;
    // Only while this terminal still holds the check; a give-back that
    // cannot be written now is left to the data module.
    paso([&] { liberaCuenta(dm_, cuenta_.folio); });
    // Closes the note opened by paso for the give-back.
    sinNota();
}

} // namespace vendaro
