/*
 * The cancel-check dialog's actions against the database. alMostrar fills the reasons,
 * cambiaMotivo keeps the stock flag in step with the chosen reason, acepta confirms and then
 * cancels the check through ServicioCancela behind a working note, and cancela or libera give the
 * check back. terminada_ is set on every path that ends the work, so later calls to acepta,
 * cancela or libera do nothing more; cancelada_ is set only after a cancel that the service
 * reported done.
 */
#include "pos/checks/cancel/CancelaCta.h"

#include "pos/checks/Guardas.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

CancelaCta::CancelaCta(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, int folioCuenta, QString nombreMesa,
                       Supervisor autoriza)
    : mesa(std::move(nombreMesa)), folio(QString::number(folioCuenta)), dm_(dm), preguntas_(preguntas),
      marco_(marco), servicio_(dm), folio_(folioCuenta), autoriza_(std::move(autoriza))
{
}

void CancelaCta::alMostrar()
{
    motivos = servicio_.motivos(false);
    // With no reasons the reason becomes 0 rather than empty, so a whole-check cancel can still go
    // ahead and records reason 0.
    motivo = motivos.empty() ? std::optional<int>(0) : std::optional<int>(motivos.front().id);
    afecta = !motivos.empty() && motivos.front().afecta;
}

void CancelaCta::cambiaMotivo(std::optional<int> id)
{
    if (!id)
        return;
    motivo = id;
    // An id that is not in the list is still kept as the reason, but the stock flag keeps its
    // former value.
    for (const MotivoCancela &m : motivos)
        if (m.id == *id)
            afecta = m.afecta;
}

CancelaCta::Resultado CancelaCta::acepta()
{
    if (terminada_)
        return Resultado::Cerrar;
    if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                  QStringLiteral("Se cancelará el folio de la mesa seleccionada!\rDesea continuar con "
                                                 "esta operación?"),
                                  true) != respuesta::kSi)
        return Resultado::Sigue;
    bool hecho = false;
    std::optional<QString> falla;
    {
        NotaTrabajo nota(marco_, QStringLiteral("Cancelando la cuenta, espere un momento..."));
        try {
            // A false result means the check was no longer this terminal's; value_or(0) covers a
            // reason left empty.
            hecho = nota.corre([&] { return servicio_.cancelaCuenta(folio_, motivo.value_or(0), afecta, autoriza_); });
        } catch (const std::exception &e) {
            // Nothing was written (header and lines go together): the check
            // is given back without waiting again for what made the write
            // fail, and the error shown.
            falla = textoError(e);
            dm_.escribeBitacora(QStringLiteral("no se pudo cancelar la cuenta: ") + QString(*falla).replace(u'\r', u' ') +
                                QStringLiteral(" - error"));
            // Set before the give-back, so that a later cancela or libera does not try to release
            // the check a second time.
            terminada_ = true;
            nota.corre([&] { liberaTrasFalla(dm_, folio_, e); });
        }
    }
    // The error is shown only after the note's block has closed, so that the working note is gone
    // before the message box opens.
    if (falla) {
        preguntas_.muestraMensaje(mensaje::kError, *falla, true);
        return Resultado::Cerrar;
    }
    terminada_ = true;
    if (!hecho) {
        // Another terminal took the check over meanwhile: it is its now.
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("La cuenta fue tomada por otra terminal, no se ha cancelado!"), false);
        dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        return Resultado::Cerrar;
    }
    cancelada_ = true;
    // Only this path sets cancelada_, so a release or a refusal never reads as a cancellation.
    dm_.escribeBitacora(QStringLiteral("cuenta canclada - ok"));
    return Resultado::Cerrar;
}

void CancelaCta::cancela()
{
    if (terminada_)
        return;
    dm_.escribeBitacora(QStringLiteral("se abortó la operación de cancelación - ok"));
    libera();
}

void CancelaCta::libera()
{
    if (terminada_)
        return;
    terminada_ = true;
    // Only while this terminal still holds the check; a give-back that
    // cannot be written now is left to the data module.
    NotaTrabajo nota(marco_, QStringLiteral("Liberando la cuenta, espere un momento..."));
    nota.corre([&] { liberaCuenta(dm_, folio_); });
}

} // namespace vendaro
