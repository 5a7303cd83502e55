/*
 * Holds one product line while the product-line dialog is open and keeps its amount current as
 * options, quantity and price change. prepara resets every field for a new line and must come
 * first; each later call edits linea and recomputes importeLinea with one of three formulas.
 * Course, seat and note come either from the keyboards through PreguntasFrente or from the
 * window's boxes, and enRango is the range check both paths share. The guarded actions ask for a
 * right through pideDerecho and may record the approving supervisor on the line. acepta is the
 * last gate before the caller takes linea into the order.
 */
#include "pos/checks/capture/DatosProd.h"

#include "pos/shell/app/Derechos.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <algorithm>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

DatosProd::DatosProd(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

void DatosProd::prepara(const LineaCaptura &l, const QString &t, bool activo, bool nota, bool sumaPrecioOp,
                        std::vector<OpcionOfrecida> o)
{
    linea = l;
    // The line is copied but starts without options, so a repeated line never carries its earlier
    // ones.
    linea.opciones.clear();
    titulo = t;
    productoActivo = activo;
    requiereNota = nota;
    sumaPrecioOp_ = sumaPrecioOp;
    ofrecidas = std::move(o);
    sin = false;
    aceptado = false;
    // Cleared for each dialog, so only a course typed in this dialog is reported as the next
    // lines' default.
    tiempoTecleado.reset();
    consecutivoOpcion_ = 0;
    valorOpciones = Moneda();
    // The amount starts as the bare price, with the quantity not applied, until an option,
    // quantity or price change recomputes it.
    importeLinea = linea.precio;
    foco = Foco::Cantidad;
}

void DatosProd::importeCantidadPorSuma()
{
    importeLinea = (linea.precio + valorOpciones) * linea.cantidad;
}

void DatosProd::importeSumaDirecta()
{
    importeLinea = linea.precio * linea.cantidad + valorOpciones;
}

void DatosProd::importePorModo()
{
    // With summing on, this is quantity × (price + options). Otherwise only the larger of the
    // price and the highest option counts: price 50 with options of 30 and 70 at quantity 2 gives
    // 70 × 2 = 140, where summing would give (50 + 30 + 70) × 2 = 300.
    if (sumaPrecioOp_)
        importeCantidadPorSuma();
    else if (linea.precio >= valorOpciones)
        importeLinea = linea.precio * linea.cantidad;
    else
        importeLinea = valorOpciones * linea.cantidad;
}

void DatosProd::agregaOpcion(int i)
{
    // An index outside the offered list is ignored.
    if (i < 0 || i >= int(ofrecidas.size()))
        return;
    const OpcionOfrecida &o = ofrecidas[size_t(i)];
    OpcionElegida e;
    // The sequence number only grows within a dialog; removing an option frees no number.
    e.consecutivo = consecutivoOpcion_++;
    e.cantidad = o.cantidad;
    e.idOpcion = o.idOpcion;
    // The SIN choice is used up by this one option, so the next touch adds a with option again.
    if (sin) {
        e.conSin = 2;
        e.opcion = QStringLiteral("SIN ") + o.descripcion;
        sin = false;
    } else {
        e.conSin = 1;
        e.opcion = o.descripcion;
    }
    linea.opciones.push_back(e);
    // A without option is priced like a with option.
    if (sumaPrecioOp_)
        valorOpciones += o.precio;
    else if (o.precio > valorOpciones)
        valorOpciones = o.precio;
    // In highest-only mode valorOpciones only rises, to the new price when it is higher, which is
    // why a removal has to rescan the remaining options.
    importePorModo();
}

void DatosProd::quitaOpcion(int i)
{
    if (i < 0 || i >= int(linea.opciones.size()))
        return;
    // Prices are looked up by option id in the offered list; an id that is not offered counts as
    // zero.
    auto precioDe = [this](int idOpcion) {
        const auto it = std::find_if(ofrecidas.begin(), ofrecidas.end(),
                                     [&](const OpcionOfrecida &o) { return o.idOpcion == idOpcion; });
        return it == ofrecidas.end() ? Moneda() : it->precio;
    };
    const int quitada = linea.opciones[size_t(i)].idOpcion;
    linea.opciones.erase(linea.opciones.begin() + i);
    if (sumaPrecioOp_) {
        // Summing: the removed option's price comes off the total.
        valorOpciones -= precioDe(quitada);
    } else {
        // Highest-only: the maximum is rebuilt from the remaining options, and it is zero when
        // none remain.
        valorOpciones = Moneda();
        for (const OpcionElegida &e : linea.opciones)
            valorOpciones = std::max(valorOpciones, precioDe(e.idOpcion));
    }
    importePorModo();
}

void DatosProd::cantidadTeclado()
{
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Cantidad..."), true, true);
    if (texto.isEmpty())
        return;
    const auto c = Cantidad::desdeTexto(texto);
    // Text that does not parse, and any quantity not above zero, becomes 1. The amount is then
    // recomputed as quantity × (price + options), whichever pricing mode the dialog has.
    linea.cantidad = c && *c > Cantidad() ? *c : Cantidad::entera(1);
    importeCantidadPorSuma();
}

void DatosProd::cantidadEscrita(Cantidad cantidad)
{
    linea.cantidad = cantidad;
    // A typed quantity is priced as price × quantity + options, with the options added once and
    // not per unit.
    importeSumaDirecta();
}

void DatosProd::tiempoTeclado()
{
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Tiempo..."), true, true);
    if (texto.isEmpty())
        return;
    const std::optional<int> t = enRango(texto, QStringLiteral("Tiempo"), kMaxTiempo);
    if (!t)
        return;
    linea.tiempo = *t;
    // Only a course from the keyboard becomes tiempoTecleado; tiempoEscrito does not set it. The
    // value has already passed enRango, so it fits 0..kMaxTiempo.
    tiempoTecleado = quint8(linea.tiempo);
}

void DatosProd::comensalTeclado()
{
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Silla (núm. de comensal)..."), true, true);
    if (texto.isEmpty())
        return;
    if (const std::optional<int> c = enRango(texto, QStringLiteral("Comensal"), kMaxComensal))
        linea.comensal = *c;
}

bool DatosProd::tiempoEscrito(const QString &texto)
{
    // An empty or blank box means 0 and is never refused.
    const std::optional<int> t =
        texto.trimmed().isEmpty() ? std::optional<int>(0) : enRango(texto, QStringLiteral("Tiempo"), kMaxTiempo);
    if (t)
        linea.tiempo = *t;
    return t.has_value();
}

bool DatosProd::comensalEscrito(const QString &texto)
{
    const std::optional<int> c =
        texto.trimmed().isEmpty() ? std::optional<int>(0) : enRango(texto, QStringLiteral("Comensal"), kMaxComensal);
    if (c)
        linea.comensal = *c;
    return c.has_value();
}

std::optional<int> DatosProd::enRango(const QString &texto, const QString &campo, int maximo)
{
    bool ok = false;
    // Surrounding spaces are ignored. Text that is not a whole number, a negative, or a value
    // above maximo (for example 300 for Tiempo, whose maximum is 255) is refused with the message.
    const int n = texto.trimmed().toInt(&ok);
    if (ok && n >= 0 && n <= maximo)
        return n;
    preguntas_.muestraMensaje(mensaje::kAviso,
                              QStringLiteral("El campo \"%1\" admite números enteros de 0 a %2!").arg(campo).arg(maximo),
                              true);
    return std::nullopt;
}

void DatosProd::notaTeclado()
{
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Nota adicional..."), true, false);
    if (texto.isEmpty())
        return;
    // When fb::mensajeFueraDeWin1252 returns a reason, it is shown and the line keeps its earlier
    // note.
    if (const QString motivo = fb::mensajeFueraDeWin1252(QStringLiteral("Nota adicional"), texto); !motivo.isEmpty())
        preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
    else
        linea.nota = texto;
}

bool DatosProd::permitido(int proceso, bool registraSupervisor)
{
    // When no supervisor comes back, the right was refused and the action does nothing.
    const std::optional<Supervisor> s = pideDerecho(dm_, preguntas_, PeticionDerecho(proceso).conTeclas());
    if (!s)
        return false;
    // Only a supervisor who signed in for it is recorded on the line.
    if (registraSupervisor && s->id != dm_.idUsuario) {
        linea.idAutoriza = s->id;
        linea.autoriza = s->nombre;
    }
    return true;
}

DatosProd::Resultado DatosProd::cambiaPrecio()
{
    // A price change needs an active product; the right is only asked for when the product is
    // active.
    if (!productoActivo || !permitido(proceso::kCambiarPrecio, true))
        return Resultado::Sigue;
    // The keyboard takes no empty entry; an empty answer is its "ESC".
    const QString texto = preguntas_.pideTexto(false, QStringLiteral("Indique el precio..."), false, true).trimmed();
    if (texto.isEmpty())
        return Resultado::Sigue;
    const auto precio = Moneda::desdeTexto(texto);
    if (!precio || precio->esNegativo()) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("El precio debe ser un número mayor o igual a cero!"),
                                  true);
        return Resultado::Sigue;
    }
    linea.precio = *precio;
    // The new price is applied as price × quantity + options.
    importeSumaDirecta();
    return Resultado::Sigue;
}

DatosProd::Resultado DatosProd::cortesia()
{
    if (!productoActivo || !permitido(proceso::kCortesia, true))
        return Resultado::Sigue;
    // The price is zeroed before acepta runs. If acepta then refuses the line, the dialog stays
    // open with the price at zero and the courtesy mark already added.
    linea.precio = Moneda();
    OpcionElegida e;
    e.consecutivo = consecutivoOpcion_++;
    // The offered list's current row is its first one here.
    const int cantidadOpcion = ofrecidas.empty() ? 0 : ofrecidas.front().cantidad;
    // The mark's quantity is the first offered option's cantidad (0 when nothing is offered) times
    // the line quantity's escalado divided by Cantidad::kEscala, truncated to an int.
    e.cantidad = cantidadOpcion * int(linea.cantidad.escalado() / Cantidad::kEscala);
    e.idOpcion = kOpcionCortesia;
    e.opcion = QStringLiteral("CORTESIA");
    e.conSin = 0;
    linea.opciones.push_back(e);
    importeLinea = Moneda();
    return acepta();
}

DatosProd::Resultado DatosProd::activa()
{
    if (!permitido(proceso::kActivarProductoCarta, false))
        return Resultado::Sigue;
    // The change is written at once through its own ServicioCaptura, whether or not the line is
    // accepted later.
    ServicioCaptura servicio(dm_);
    // Switching an active product off also closes the dialog without a line.
    if (productoActivo) {
        servicio.fijaProductoActivo(linea.idProducto, false);
        aceptado = false;
        return Resultado::Cancelado;
    }
    servicio.fijaProductoActivo(linea.idProducto, true);
    productoActivo = true;
    return Resultado::Sigue;
}

DatosProd::Resultado DatosProd::acepta()
{
    // The checks run in this order and stop at the first failure, setting foco on the field to
    // correct: the quantity, the note's characters, then a required note, where a blank note
    // counts as missing.
    if (!(linea.cantidad > Cantidad())) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("La cantidad del producto debe ser mayor a cero!"),
                                  true);
        foco = Foco::Cantidad;
        return Resultado::Sigue;
    }
    // A note is sent as it was typed, never with characters turned into "?".
    if (const QString motivo = fb::mensajeFueraDeWin1252(QStringLiteral("Nota adicional"), linea.nota);
        !motivo.isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
        foco = Foco::Nota;
        return Resultado::Sigue;
    }
    if (requiereNota && linea.nota.trimmed().isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Se requiere enviar una nota para éste producto!"), true);
        foco = Foco::Nota;
        return Resultado::Sigue;
    }
    aceptado = true;
    return Resultado::Aceptado;
}

} // namespace vendaro
