#include "pos/checks/BloqueoCuenta.h"

#include "pos/checks/Guardas.h"
#include "platform/db/UnidadTrabajo.h"
#include "pos/checks/data/ServicioCuentas.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <optional>

namespace vendaro {

namespace {

// How many times the claim is tried again while other terminals keep
// changing the state under it (each time to a new state, committed); past
// that the user is told that another terminal uses the check.
constexpr int kIntentos = 10;

const QString kPregunta =
    QStringLiteral("La mesa está bloqueada! Posiblemente se captura en otra terminal!\rDesea desbloquearla y continuar con ");

} // namespace

const TextosBloqueo &textosBloqueo(ComandoCuenta comando)
{
    const QString bloqueadaOtra = QStringLiteral("mesa bloqueada por otra terminal - error");
    const QString bloqueada = QStringLiteral("mesa bloqueada - error");
    const QString rechazo = QStringLiteral("1102 - La cuenta no ha sido desbloqueada, acceso denegado!");
    const QString bitRechazo = QStringLiteral("1102-sin acceso para desbloquear mesas - error");
    const QString cerrada = QStringLiteral("La cuenta ya ha sido cerrada en caja!");
    const QString captura = kPregunta + QStringLiteral("la captura?");
    static const TextosBloqueo tabla[] = {
        // Captura
        {captura, bloqueadaOtra, QStringLiteral("1102 - La cuenta no se ha desbloqueado, acceso denegado!"),
         QStringLiteral("1102-sin acceso para desbloquear - error"), false,
         QStringLiteral("la mesa ha sido desbloqueada:"), QStringLiteral("-"), QString(),
         QStringLiteral("La cuenta ya ha sido pagada en caja!")},
        // Impresion
        {kPregunta + QStringLiteral("la impresión?"), bloqueadaOtra, rechazo, bitRechazo, false,
         QStringLiteral("mesa desbloqueada:"), QString(), QString(), cerrada},
        // Pago
        {kPregunta + QStringLiteral("el proceso de pago?"), bloqueadaOtra, rechazo, bitRechazo, true,
         QStringLiteral("mesa desbloqueada:"), QStringLiteral("-"), QString(), cerrada},
        // CambioDatos
        {captura, bloqueadaOtra, rechazo, bitRechazo, true, QStringLiteral("mesa desbloqueada:"), QString(),
         QString(), cerrada},
        // Cancelacion
        {captura, bloqueada, rechazo, bitRechazo, true, QStringLiteral("desbloquear mesa autorizado:"), QString(),
         QString(), cerrada},
        // QuitarProductos
        {captura, bloqueada, rechazo, bitRechazo, true, QStringLiteral("desbloquear mesa autorizado:"), QString(),
         QString(), cerrada},
        // MoverProductos
        {captura, bloqueada, rechazo, bitRechazo, true, QStringLiteral("desbloquear mesa autorizado:"),
         QStringLiteral(" "), QStringLiteral(" - Ok"), cerrada},
    };
    return tabla[int(comando)];
}

BloqueoCuenta::BloqueoCuenta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
    : dm_(dm), preguntas_(preguntas), marco_(marco)
{
}

BloqueoCuenta::Resultado BloqueoCuenta::toma(int folio, ComandoCuenta comando,
                                             const std::function<bool()> &antesDeBloquear)
{
    const TextosBloqueo &t = textosBloqueo(comando);
    ServicioCuentas servicio(dm_);
    bool permisoVisto = false;
    bool autorizado = false; // a supervisor already unlocked this check
    // The working note while the database is asked (shown once for the read
    // and the claim that follows it), taken away before any question or
    // message; the window goes on drawing itself under it.
    std::optional<NotaTrabajo> nota;
    const auto trabajando = [&] {
        if (!nota)
            nota.emplace(marco_, QStringLiteral("Tomando la cuenta %1, espere un momento...").arg(folio));
    };
    // A database step under the note: the window goes on drawing meanwhile.
    const auto paso = [&](auto &&f) {
        trabajando();
        return nota->corre(f);
    };
    const auto enUso = [&](const QString &bitacora) {
        nota.reset();
        preguntas_.muestraMensaje(mensaje::kAviso, QString::fromUtf8(fb::kRegistroEnUso), false);
        dm_.escribeBitacora(bitacora);
        return Resultado::Detenida;
    };
    QString estado = paso([&] { return dm_.estadoCuenta(folio); });
    for (int intento = 0; intento < kIntentos; ++intento) {
        const QChar visto = estado.isEmpty() ? QChar() : estado.at(0);
        if (visto == estado_cuenta::kBloqueada && !autorizado) {
            // Still this terminal's, with nobody working on it (a give-back
            // that could not be written, a connection lost with its server,
            // also before the program was started again): claimed again
            // without a question. Its row held by another transaction stops
            // the command after that one lock wait; the check stays this
            // terminal's for the next try.
            const Tdm::Retoma r = paso([&] { return dm_.retomaCuenta(folio); });
            if (r == Tdm::Retoma::Retenida)
                return enUso(QStringLiteral("no se pudo retomar la cuenta folio:") + QString::number(folio) +
                             QStringLiteral(" de esta terminal, su registro está en uso - error"));
            if (r == Tdm::Retoma::Propia) {
                nota.reset();
                if (antesDeBloquear && !antesDeBloquear()) {
                    paso([&] { return liberaCuenta(dm_, folio); });
                    return Resultado::Detenida;
                }
                return Resultado::Tomada;
            }
        }
        // An open check goes straight on to the claim (unless the command's
        // permission check comes first); every other state may ask first.
        if (visto != estado_cuenta::kAbierta || (!permisoVisto && antesDeBloquear))
            nota.reset();
        if (visto == estado_cuenta::kBloqueada && !autorizado) {
            if (preguntas_.muestraMensaje(mensaje::kPregunta, t.pregunta, false) == respuesta::kNo) {
                dm_.escribeBitacora(t.bitacoraNo);
                return Resultado::Detenida;
            }
            const Supervisor s = preguntas_.autoriza(proceso::kDesbloquearCuenta);
            if (!s.autorizado()) {
                preguntas_.muestraMensaje(mensaje::kError, t.rechazo, t.teclasRechazo);
                dm_.escribeBitacora(t.bitacoraRechazo);
                return Resultado::Detenida;
            }
            dm_.escribeBitacora(t.desbloqueo + QString::number(s.id) + t.separador + s.nombre + t.finDesbloqueo);
            autorizado = true;
        }
        if (visto == estado_cuenta::kPagada) {
            preguntas_.muestraMensaje(mensaje::kInformacion, t.pagada, false);
            dm_.escribeBitacora(QStringLiteral("cuenta pagada - error"));
            return Resultado::Detenida;
        }
        if (visto == estado_cuenta::kCancelada) {
            preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta fué cancelada por otro usuario!"),
                                      false);
            dm_.escribeBitacora(QStringLiteral("cuenta cancelada - error"));
            return Resultado::Detenida;
        }
        // A counter sale saved for later payment is paid at the counter: it
        // is never claimed (and so never released as an open check).
        if (visto == estado_cuenta::kMostradorGuardada) {
            preguntas_.muestraMensaje(mensaje::kInformacion,
                                      QStringLiteral("La cuenta es una venta de mostrador guardada, se cobra en caja!"),
                                      false);
            dm_.escribeBitacora(QStringLiteral("venta de mostrador guardada - error"));
            return Resultado::Detenida;
        }
        if (visto.isNull()) {
            preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta ya no está abierta!"), false);
            dm_.escribeBitacora(QStringLiteral("cuenta inexistente - error"));
            return Resultado::Detenida;
        }
        if (!permisoVisto) {
            permisoVisto = true;
            if (antesDeBloquear && !antesDeBloquear())
                return Resultado::Detenida;
        }
        if (paso([&] { return servicio.reclamaCuenta(folio, visto); }))
            return Resultado::Tomada;
        // Not claimed: another terminal changed the state in between (it is
        // answered as any state), or another transaction holds the row and
        // the claim waited out its lock wait; the state read again is then
        // still the one seen, and claiming again would only wait once more.
        const QString ahora = paso([&] { return dm_.estadoCuenta(folio); });
        if (ahora == estado)
            break;
        estado = ahora;
    }
    return enUso(QStringLiteral("mesa bloqueada por otra terminal - error"));
}

} // namespace vendaro
