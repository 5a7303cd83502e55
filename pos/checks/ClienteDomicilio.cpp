/*
 * Runs the customer area of a home-delivery take-away start as page state that the screen reads
 * and changes through these methods. A look-up by text, or a row picked from the name search, goes
 * through `elige`, which sets the chosen customer and its two consumption texts. A look-up that
 * finds nothing can open the Ficha page for a new customer. From then on `clienteAceptado` stays
 * false until the form is accepted (normalised, checked and stored) or cancelled. `listo` is the
 * gate the take-away start calls before going on.
 */
#include "pos/checks/ClienteDomicilio.h"

#include "platform/Clock.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// An empty text passes, so an empty telephone or fax is accepted below.
bool soloDigitos(const QString &t)
{
    for (const QChar c : t)
        if (!c.isDigit())
            return false;
    return true;
}

} // namespace

ClienteDomicilio::ClienteDomicilio(Tdm &dm, PreguntasFrente &preguntas)
    : dm_(dm), preguntas_(preguntas), servicio_(dm)
{
}

bool ClienteDomicilio::conTeclado() const
{
    return dm_.tecladoPantalla;
}

void ClienteDomicilio::elige(std::optional<FichaCliente> c)
{
    cliente = std::move(c);
    // With no customer, both consumption texts fall back to "0".
    if (!cliente) {
        mesActual = mesAnterior = QStringLiteral("0");
        return;
    }
    const ConsumosCliente consumo = servicio_.consumos(cliente->id, plat::Clock::today());
    mesActual = consumo.mesActual.texto(Moneda::Formato::Plano);
    mesAnterior = consumo.mesAnterior.texto(Moneda::Formato::Plano);
}

void ClienteDomicilio::abreListas()
{
    ciudades = servicio_.ciudades();
    estados = servicio_.estados();
}

void ClienteDomicilio::buscaCliente()
{
    // The box is normalised first; an empty box changes nothing, not even the customer already
    // chosen.
    const QString texto = edRFC.trimmed().toUpper();
    if (texto.isEmpty())
        return;
    edRFC = texto;
    std::optional<FichaCliente> c = servicio_.porTexto(texto);
    if (c) {
        elige(std::move(c));
        return;
    }
    // The previous customer is dropped before the offer, so a "No" answer leaves no customer
    // chosen.
    elige(std::nullopt);
    if (preguntas_.muestraMensaje(mensaje::kPregunta,
                                  QStringLiteral("No se encontró cliente con ") + texto +
                                      QStringLiteral(", Desea agregar nuevo cliente?"),
                                  false) != respuesta::kSi)
        return;
    ficha = FichaCliente{};
    // A number typed in the box is the new customer's telephone.
    bool numero = false;
    // The text counts as a telephone only when the whole of it parses as an integer: "5551234"
    // fills the telephone, "ABC123" leaves it empty.
    texto.toLongLong(&numero);
    if (numero)
        ficha.telefono = texto;
    abreListas();
    // `listo` refuses until this new form is accepted or cancelled.
    clienteAceptado = false;
    pagina = Pagina::Ficha;
}

void ClienteDomicilio::clicRFC()
{
    if (!dm_.tecladoPantalla)
        return;
    edRFC = preguntas_.pideTexto(false, QStringLiteral("Teléfono ó RFC..."), true, true);
    buscaCliente();
}

void ClienteDomicilio::btBuscarNombre()
{
    if (!edRFC.trimmed().isEmpty()) {
        buscaCliente();
        return;
    }
    pagina = Pagina::Busqueda;
}

void ClienteDomicilio::buscaNombre()
{
    const QString t = edNombreBuscar.trimmed().toUpper();
    if (t.isEmpty())
        return;
    edNombreBuscar = t;
    hallados = servicio_.buscaNombre(t);
}

void ClienteDomicilio::clicNombreBuscar()
{
    if (!dm_.tecladoPantalla)
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Nombre ó apellidos..."), true, false);
    if (t.trimmed().isEmpty())
        return;
    edNombreBuscar = t;
    buscaNombre();
}

void ClienteDomicilio::aceptaNombre(int fila)
{
    // A row out of range (for example -1 with nothing selected) only returns to Datos and keeps
    // the previous customer.
    if (fila >= 0 && fila < int(hallados.size())) {
        const ClienteHallado &h = hallados.at(std::size_t(fila));
        edRFC = h.telefono;
        elige(servicio_.porId(h.id));
    }
    hallados.clear();
    pagina = Pagina::Datos;
}

void ClienteDomicilio::cancelaNombre()
{
    hallados.clear();
    pagina = Pagina::Datos;
}

bool ClienteDomicilio::cambiaDatos()
{
    // The permission is asked before the customer is checked, so a refusal is shown even when no
    // customer was found.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCambiarDatosClienteDomicilio).sinSupervisor()))
        return false;
    if (!cliente)
        return false;
    ficha = *cliente;
    abreListas();
    pagina = Pagina::Ficha;
    return true;
}

bool ClienteDomicilio::aceptaFicha()
{
    // The checks work on a copy, so a refused form keeps what the user typed in `ficha`.
    FichaCliente f = ficha;
    DatosCliente &d = f.datos;
    for (QString *t : {&d.nombre, &d.a_paterno, &d.a_materno, &d.calle_num, &d.colonia, &d.ciudad, &d.estado,
                       &f.sexo, &f.cp, &f.telefono, &f.fax, &f.rfc})
        *t = t->trimmed().toUpper();
    f.observaciones = f.observaciones.trimmed().toUpper();
    if (d.nombre.isEmpty() || d.calle_num.isEmpty() || d.colonia.isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("Los campos señalados con (*) son requeridos!"),
                                  false);
        return false;
    }
    // An empty postal code or "0" becomes "00000", which then passes the five-digit check.
    if (f.cp.isEmpty() || f.cp == QStringLiteral("0"))
        f.cp = QStringLiteral("00000");
    if (f.cp.size() != 5 || !soloDigitos(f.cp)) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El código postal lleva cinco dígitos!"), false);
        return false;
    }
    if (!soloDigitos(f.telefono) || !soloDigitos(f.fax)) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El teléfono y el fax llevan solo dígitos!"), false);
        return false;
    }
    if (!f.sexo.isEmpty() && f.sexo != QStringLiteral("M") && f.sexo != QStringLiteral("F")) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("El sexo es M o F!"), false);
        return false;
    }
    // The id that `guarda` returns goes into the form, and `elige` then reloads that customer's
    // consumption.
    f.id = servicio_.guarda(f);
    ficha = f;
    elige(f);
    clienteAceptado = true;
    pagina = Pagina::Datos;
    return true;
}

void ClienteDomicilio::cancelaFicha()
{
    ficha = FichaCliente{};
    // Cancelling counts as accepted, so the take-away start can go on without the new customer.
    clienteAceptado = true;
    pagina = Pagina::Datos;
}

bool ClienteDomicilio::listo()
{
    // An open form must pass `aceptaFicha`; if it fails, the page stays on Ficha with its message
    // shown.
    if (pagina == Pagina::Ficha && !aceptaFicha())
        return false;
    return clienteAceptado;
}

} // namespace vendaro
