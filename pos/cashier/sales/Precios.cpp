/*
 * Holds the price dialog's state and rules: option captions built from three prices, the two
 * percentage boxes with their permission gates, and the check made on acceptance. alMostrar must
 * run before each showing, because it resets the choice and the boxes and reads the user's
 * permissions again.
 */
#include "pos/cashier/sales/Precios.h"

#include "platform/ondoseguridad/Respuestas.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

void Precios::fijaPrecios(const plat::Moneda precios[3], const QString etiquetas[3])
{
    // Each caption is the price right-aligned to width 9, followed by two spaces and the label,
    // with that part left-aligned and padded to width 20.
    for (int i = 0; i < 3; ++i)
        opcion[i] = QStringLiteral("%1%2")
                        .arg(precios[i].redondeada().texto(), 9)
                        .arg(QStringLiteral("  ") + etiquetas[i], -20);
}

void Precios::alMostrar()
{
    aceptado = false;
    textoDescuento = QStringLiteral("0");
    textoCargo = QStringLiteral("0");
    elegida = 0;
    descuentoHabilitado = ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kDescuentoPorcentaje);
    cargoHabilitado = ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kCargoPorcentaje);
}

void Precios::descuento()
{
    // Once enabled, a box stays enabled until the next alMostrar, so a supervisor is not asked
    // twice.
    if (!descuentoHabilitado)
        descuentoHabilitado =
            pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kDescuentoPorcentaje).soloIdPositivo()).has_value();
}

void Precios::cargo()
{
    if (!cargoHabilitado)
        cargoHabilitado =
            pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCargoPorcentaje).soloIdPositivo()).has_value();
}

std::optional<plat::Cantidad> Precios::porcentaje(const QString &texto)
{
    const QString t = texto.trimmed();
    // An empty or blank box counts as 0. Text that is not a number, or a value outside 0 to 100
    // such as "105" or "-3", gives nullopt.
    if (t.isEmpty())
        return plat::Cantidad();
    const auto c = plat::Cantidad::desdeTexto(t);
    if (!c || *c < plat::Cantidad() || *c > plat::Cantidad::entera(100))
        return std::nullopt;
    return c;
}

bool Precios::aceptar()
{
    // Both texts are checked whether or not their boxes are enabled. A box left untouched keeps
    // the "0" set by alMostrar and passes.
    if (!porcentaje(textoDescuento) || !porcentaje(textoCargo)) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("El descuento y el cargo deben ser porcentajes de 0 a 100!"), false);
        return false;
    }
    aceptado = true;
    return true;
}

} // namespace vendaro
