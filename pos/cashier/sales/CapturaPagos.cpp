/*
 * Tracks the entry of payments against a total. saldo starts at minus the rounded total, and each
 * applied entry adds its national amount, so saldo climbs toward zero or past it. capturaImporte
 * and capturaReferencia store what was typed and then call selFormaPago, which runs its checks in
 * order and either applies the entry or empties it. An applied entry (importeMn above zero) is
 * locked against new amounts until emptied; cubierto and cambio read the result.
 */
#include "pos/cashier/sales/CapturaPagos.h"

#include "platform/ondoseguridad/Respuestas.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// A method that cannot give change still takes up to ten cents over.
const Moneda kTolerancia = Moneda::desdeCentavos(10);

} // namespace

void CapturaPagos::inicia(Moneda t, std::vector<FormaPagoVenta> f, std::optional<CreditoCliente> credito)
{
    formas = std::move(f);
    total = t;
    credito_ = credito;
    vaciaTodo();
}

void CapturaPagos::vaciaTodo()
{
    for (FormaPagoVenta &f : formas)
        vacia(f);
    // A total of 150.00 starts saldo at -150.00; each applied entry moves it toward zero.
    saldo = -total.redondeada();
}

void CapturaPagos::vacia(FormaPagoVenta &f)
{
    f.importe.reset();
    f.importeMn.reset();
    f.observaciones.clear();
}

void CapturaPagos::capturaImporte(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return;
    const auto m = Moneda::desdeTexto(preguntas_.pideTexto(false, QStringLiteral("Importe..."), true, true).trimmed());
    FormaPagoVenta &f = formas[entrada];
    // An unreadable or non-positive amount, a separator row or an entry already applied is
    // ignored, and the entry is left as it was.
    if (!m || *m <= Moneda() || f.separador() || (f.importeMn && *f.importeMn > Moneda()))
        return;
    f.importe = *m;
    selFormaPago(entrada);
}

void CapturaPagos::capturaReferencia(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Referencia..."), true, false).trimmed();
    if (t.isEmpty())
        return;
    formas[entrada].observaciones = t.left(100);
    selFormaPago(entrada);
}

void CapturaPagos::selFormaPago(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return;
    FormaPagoVenta &f = formas[entrada];
    if (f.separador() || (f.importeMn && *f.importeMn > Moneda()))
        return;
    Moneda importe = f.importe.value_or(Moneda());
    if (importe.esNegativo())
        return;
    const Moneda actual = saldo.redondeada();
    // With no amount typed and nothing owed, nothing happens. An amount typed when nothing is owed
    // gets the warning below and is cleared.
    if (importe.esCero() && !actual.esNegativo())
        return;
    if (!actual.esNegativo()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("No hay saldo pendiente para seleccionar la forma de pago!"), false);
        vacia(f);
        return;
    }
    const Moneda pendiente = actual.abs();
    if (importe.esCero()) {
        // An empty amount is filled with what is still owed, taken through the method's rate and
        // rounded, so applying it covers the balance.
        importe = pendiente.entre(f.tipoCambio).redondeada();
        f.importe = importe;
    }
    if (f.autorizacion &&
        !pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kFormaPagoAutorizada).soloIdPositivo())) {
        vacia(f);
        return;
    }
    // A missing reference only warns and keeps the amount, so typing the reference later applies
    // the entry through capturaReferencia.
    if (f.referencia && f.observaciones.trimmed().isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La forma de pago ") + f.descripcion +
                                      QStringLiteral(" requiere de una referencia!"),
                                  false);
        return;
    }
    const Moneda a = (importe * f.tipoCambio).redondeada();
    // The credit method is the one whose id equals parameter ID_FP_CXC of branch 0, with -1 as the
    // fallback value.
    if (f.idFp == enteroO(dm_.valorParametro(0, QStringLiteral("ID_FP_CXC")), -1)) {
        if (!credito_ || !credito_->activo) {
            preguntas_.muestraMensaje(mensaje::kInformacion,
                                      QStringLiteral("No se puede utilizar esa forma de pago en esta operación!"),
                                      false);
            vacia(f);
            return;
        }
        // Only the part that counts against the balance must fit the credit. Tendering 500 on 300
        // owed checks 300 against the available credit.
        if (std::min(a, pendiente) > credito_->disponible.redondeada()) {
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("El importe excede el crédito disponible del cliente!"), false);
            vacia(f);
            return;
        }
    }
    // Up to ten cents over counts as payment without change. Owing 100.00, 100.08 is applied with
    // saldo +0.08, but 100.20 needs a method that gives change.
    if (a > pendiente + kTolerancia) {
        if (!f.darCambio) {
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("La forma de pago seleccionada no permite dar cambio!"), false);
            vacia(f);
            return;
        }
        // When over-tendered, the national amount records only what was owed and saldo becomes the
        // excess. Owing 100 with 120 tendered at rate 1 gives importeMn 100 and saldo 120 − 100 =
        // +20.
        f.importeMn = pendiente;
        saldo = a + actual;
    } else {
        f.importeMn = a;
        saldo = actual + a;
    }
}

bool CapturaPagos::cubierto()
{
    const Moneda s = saldo.redondeada();
    if (!s.esNegativo())
        return true;
    preguntas_.muestraMensaje(mensaje::kAviso,
                              QStringLiteral("Faltan ") + s.abs().texto(Moneda::Formato::Pesos) +
                                  QStringLiteral(" para poder pagar la cuenta!"),
                              false);
    return false;
}

Moneda CapturaPagos::cambio() const
{
    Moneda c;
    for (const FormaPagoVenta &f : formas)
        if (f.importeMn && *f.importeMn > Moneda())
            c += f.importe.value_or(*f.importeMn) * f.tipoCambio - *f.importeMn;
    return c;
}

} // namespace vendaro
