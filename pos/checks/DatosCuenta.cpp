/*
 * Fills and checks the check-header dialog for a new or an existing check. `preparaNueva` and
 * `preparaExistente` load the area and waiter lists and set every box, either from defaults or
 * from a list row. The click and enter handlers then change the customer, waiter, table and
 * remarks through the on-screen keyboard, a search or a card. Their `Resultado` tells which box
 * takes the focus after a refusal. `acepta` validates the boxes and copies them into `cabecera_`,
 * while `cancela` gives back a new table's reserved name. `clienteMostrado_` keeps the last
 * customer number that was found, both to restore the box and to spot a number typed but not yet
 * looked up.
 */
#include "pos/checks/DatosCuenta.h"

#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"
#include "platform/db/Firebird.h"

#include <algorithm>
#include <tuple>

namespace vendaro {

namespace {

// A branch parameter is on only when its value is exactly "1"; any other value, an empty one among
// them, is off.
bool parametroActivo(Tdm &dm, const QString &nombre)
{
    return dm.valorParametro(dm.idSucursal, nombre) == QStringLiteral("1");
}

} // namespace

// For a new check under an already reserved name, the table box cannot be edited. The customer is
// number 0, shown with its name when that customer exists. The waiter is the signed-in user. The
// area is the terminal's own when it is non-zero, else the first one listed, else none.
void DatosCuenta::preparaNueva(const QString &nombreMesa)
{
    const std::optional<ClienteCuenta> c0 = servicio_.clientePorNumero(0);
    areas = servicio_.areas();
    meseros = servicio_.usuarios();

    nueva_ = true;
    aceptada_ = false;
    cabecera_ = CabeceraCuenta();
    cabecera_.mesa = nombreMesa;
    mesa = nombreMesa;
    mesaHabilitada = false;
    personas = QStringLiteral("1");
    cliente = QStringLiteral("0");
    clienteMostrado_ = 0;
    nomCliente = c0 ? c0->nombreCompleto : QString();
    mesero = QString::number(dm_.idUsuario);
    meseroLista = dm_.idUsuario;
    // Cleared first, so an area from an earlier dialog is not kept when neither source gives one.
    area.reset();
    if (dm_.idArea != 0)
        area = dm_.idArea;
    else if (!areas.empty())
        area = areas.front().clave;
    observaciones.clear();

    // A waiter always opens tables under his own name.
    meseroHabilitado = enteroDe(dm_.valorParametro(0, QStringLiteral("PERFIL_MESERO"))) != dm_.idPerfil;
    const bool clientes = parametroActivo(dm_, QStringLiteral("UTILIZA_CLIENTES"));
    if (!dm_.terminalCaja) {
        areaHabilitada = parametroActivo(dm_, QStringLiteral("CAMBIAR_AREA"));
        clienteHabilitado = clientes && parametroActivo(dm_, QStringLiteral("CLIENTE_EN_TERM"));
    } else {
        clienteHabilitado = clientes;
    }
}

// The table name is cut to 8 characters in both the header and the box. Unlike a new check, the
// waiter box is editable whatever the user's profile.
void DatosCuenta::preparaExistente(const FilaCuenta &fila)
{
    areas = servicio_.areas();
    meseros = servicio_.usuarios();
    nueva_ = false;
    aceptada_ = false;
    cabecera_ = CabeceraCuenta{fila.mesa.left(8), fila.comensales, fila.idCliente, fila.cliente,
                               fila.idMesero,     fila.mesero,     fila.idArea,    fila.observaciones};
    mesa = fila.mesa.left(8);
    mesaHabilitada = true;
    personas = QString::number(fila.comensales);
    cliente = QString::number(fila.idCliente);
    clienteMostrado_ = fila.idCliente;
    nomCliente = fila.cliente;
    mesero = QString::number(fila.idMesero);
    meseroLista = fila.idMesero;
    meseroHabilitado = true;
    area = fila.idArea;
    observaciones = fila.observaciones;
    const bool clientes = parametroActivo(dm_, QStringLiteral("UTILIZA_CLIENTES"));
    if (dm_.terminalCaja) {
        clienteHabilitado = clientes;
    } else {
        areaHabilitada = parametroActivo(dm_, QStringLiteral("CAMBIAR_AREA"));
        clienteHabilitado = clientes && parametroActivo(dm_, QStringLiteral("CLIENTE_EN_TERM"));
    }
}

DatosCuenta::Resultado DatosCuenta::clicCliente()
{
    if (!dm_.tecladoPantalla || !clienteHabilitado)
        return Resultado::Listo;
    // An empty answer, whether cancelled or nothing typed, leaves the customer as it was.
    const QString t = preguntas_.pideTexto(false, QString(), true, true);
    if (t.isEmpty())
        return Resultado::Listo;
    return buscaPorNumero(t, true);
}

DatosCuenta::Resultado DatosCuenta::clicMesero()
{
    if (!dm_.tecladoPantalla || !meseroHabilitado)
        return Resultado::Listo;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Número de mesero..."), true, true);
    if (t.isEmpty())
        return Resultado::Listo;
    mesero = t;
    return escribeMesero();
}

// The box text is taken only when it is an integer found among the loaded waiters. Otherwise a
// warning is shown and the box goes back to the last waiter taken, or empty if there is none, with
// the focus on the waiter box.
DatosCuenta::Resultado DatosCuenta::escribeMesero()
{
    bool ok = false;
    const int id = mesero.trimmed().toInt(&ok);
    if (ok && esMesero(id)) {
        meseroLista = id;
        mesero = QString::number(id);
        return Resultado::Listo;
    }
    preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("No se encontró mesero con ese número!"), true);
    mesero = meseroLista ? QString::number(*meseroLista) : QString();
    return Resultado::FocoMesero;
}

void DatosCuenta::clicMesa()
{
    if (!dm_.tecladoPantalla || !mesaHabilitada)
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa..."), true, false).trimmed();
    if (t.isEmpty())
        return;
    // The length is measured after trimming. A longer name is refused with its message, and the
    // box keeps the old one.
    if (t.size() > kMaxMesa) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("El campo \"Mesa\" admite hasta %1 caracteres!").arg(kMaxMesa), true);
        return;
    }
    mesa = t;
}

void DatosCuenta::clicObservaciones()
{
    if (!dm_.tecladoPantalla)
        return;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Observaciones..."), true, false);
    if (t.isEmpty())
        return;
    if (t.size() > kMaxObservaciones) {
        preguntas_.muestraMensaje(mensaje::kAviso, QStringLiteral("El campo \"Observaciones\" admite hasta %1 caracteres!")
                                                       .arg(kMaxObservaciones),
                                  true);
        return;
    }
    observaciones = t;
}

// Setting both the id and the box text means `acepta` finds no untaken number in the waiter box.
void DatosCuenta::cambiaMeseroLista(int idUsuario)
{
    meseroLista = idUsuario;
    mesero = QString::number(idUsuario);
}

DatosCuenta::Resultado DatosCuenta::enterCliente()
{
    if (cliente.trimmed().isEmpty())
        return Resultado::Listo;
    return buscaPorNumero(cliente, false);
}

// A text that is not a number and a number with no customer get the same error. Either way the box
// returns to `clienteMostrado_`, the last customer found.
DatosCuenta::Resultado DatosCuenta::buscaPorNumero(const QString &texto, bool teclas)
{
    bool ok = false;
    const int id = texto.trimmed().toInt(&ok);
    const std::optional<ClienteCuenta> c = ok ? servicio_.clientePorNumero(id) : std::nullopt;
    if (!c) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("No se encontró cliente con ese código!"), teclas);
        cliente = QString::number(clienteMostrado_);
        return Resultado::FocoCliente;
    }
    cliente = QString::number(c->id);
    clienteMostrado_ = c->id;
    nomCliente = c->nombreCompleto;
    return Resultado::Listo;
}

// Unlike a failed number, a failed card leaves the customer box as it stands.
DatosCuenta::Resultado DatosCuenta::tarjeta()
{
    const QString codigo = preguntas_.pideTarjetaCliente().trimmed();
    if (codigo.isEmpty())
        return Resultado::Listo;
    const std::optional<ClienteCuenta> c = servicio_.clientePorCodigo(codigo);
    if (!c) {
        preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("No se encontró cliente con ese código de tarjeta!"),
                                  true);
        return Resultado::FocoCliente;
    }
    cliente = QString::number(c->id);
    clienteMostrado_ = c->id;
    nomCliente = c->nombreCompleto;
    return Resultado::Listo;
}

void DatosCuenta::clicNomCliente()
{
    if (!clienteHabilitado)
        return;
    const EleccionBusqueda e =
        preguntas_.busca({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), QString()});
    // A search closed without a choice, or one that picks customer 0, changes nothing.
    if (e.cliente && e.cliente->idCliente != 0) {
        cliente = QString::number(e.cliente->idCliente);
        clienteMostrado_ = e.cliente->idCliente;
        nomCliente = e.cliente->datos.nombreCompleto();
    }
}

bool DatosCuenta::esMesero(int id) const
{
    for (const ClaveTexto &m : meseros)
        if (m.clave == id)
            return true;
    return false;
}

QString DatosCuenta::textoMesero(int id) const
{
    for (const ClaveTexto &m : meseros)
        if (m.clave == id)
            return m.texto;
    return {};
}

// The checks run in order: diners, then the waiter box, then the customer box, then table and
// remarks. The first failure returns its focus result. `cabecera_` is written only after every
// check passes, so a refusal leaves the header as it was.
DatosCuenta::Resultado DatosCuenta::acepta()
{
    // Diners are kept in one byte: a larger number is refused, not cut.
    // Digits too many for any integer are a number too large as well.
    const QString tPersonas = personas.trimmed();
    bool entero = true;
    // Examples: "" gives 0, stored below as 1. "abc" is not an integer nor all digits, so it gets
    // `enteroDe`'s message. "99999999999" overflows `toInt` but is all digits, so it is refused as
    // too many. "-3" parses, is not over the limit, and is stored as 1.
    const int nPersonas = tPersonas.isEmpty() ? 0 : tPersonas.toInt(&entero);
    const bool soloDigitos = std::all_of(tPersonas.cbegin(), tPersonas.cend(), [](QChar c) { return c.isDigit(); });
    if (!entero && !soloDigitos)
        enteroDe(tPersonas); // not a number: its own message
    if (!entero || nPersonas > kMaxComensales) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("El número de personas no puede ser mayor de %1!").arg(kMaxComensales),
                                  true);
        return Resultado::FocoPersonas;
    }
    // A number typed in the waiter's box and not yet taken by the list is
    // the waiter the check gets, or the reason it is refused.
    if (meseroHabilitado && mesero.trimmed() != (meseroLista ? QString::number(*meseroLista) : QString())) {
        const Resultado r = escribeMesero();
        if (r != Resultado::Listo)
            return r;
    }
    // A customer number typed and not yet looked up is the customer the
    // check gets, with his name, or the reason it is refused.
    if (!cliente.trimmed().isEmpty() && cliente.trimmed() != QString::number(clienteMostrado_)) {
        const Resultado r = enterCliente();
        if (r != Resultado::Listo)
            return r;
    }
    // The remarks and the table name are kept whole or refused, never cut
    // nor stored with characters turned into "?".
    for (const auto &[campo, texto, largo] : {std::tuple(QStringLiteral("Mesa"), mesa, int(kMaxMesa)),
                                              std::tuple(QStringLiteral("Observaciones"), observaciones,
                                                         int(kMaxObservaciones))}) {
        // The Windows-1252 check comes first. The length is checked only for text that can be
        // stored, so each field gets one reason.
        QString motivo = fb::mensajeFueraDeWin1252(campo, texto);
        if (motivo.isEmpty() && texto.size() > largo)
            motivo = QStringLiteral("El campo \"%1\" admite hasta %2 caracteres!").arg(campo).arg(largo);
        if (!motivo.isEmpty()) {
            preguntas_.muestraMensaje(mensaje::kAviso, motivo, true);
            return campo == QStringLiteral("Mesa") ? Resultado::FocoMesa : Resultado::FocoObservaciones;
        }
    }
    const int idCliente = enteroDe(cliente);
    const int idMesero = meseroLista.value_or(0);
    // On a new check, the signed-in user is named from the session. Any other waiter is named from
    // the loaded list, and an id missing from that list gets an empty name.
    if (nueva_) {
        if (idMesero == dm_.idUsuario) {
            cabecera_.idMesero = dm_.idUsuario;
            cabecera_.nombreMesero = dm_.nombreUsuario;
        } else {
            cabecera_.idMesero = idMesero;
            cabecera_.nombreMesero = textoMesero(idMesero);
        }
    } else {
        // On an existing check, an empty table box keeps the old name; any other is cut to 8
        // characters.
        if (!mesa.isEmpty())
            cabecera_.mesa = mesa.left(8);
        cabecera_.idMesero = idMesero;
        cabecera_.nombreMesero = textoMesero(idMesero);
    }
    cabecera_.comensales = nPersonas < 1 ? 1 : nPersonas;
    cabecera_.idCliente = idCliente;
    cabecera_.nombreCliente = nomCliente;
    cabecera_.idArea = area.value_or(0);
    cabecera_.observaciones = observaciones;
    aceptada_ = true;
    return Resultado::Aceptado;
}

// Only a new check's name is released, since an existing check reserved none here. The name and
// remarks are cleared either way, so a released name is not carried on.
DatosCuenta::Resultado DatosCuenta::cancela()
{
    if (nueva_ && !cabecera_.mesa.isEmpty())
        servicio_.liberaMesa(cabecera_.mesa);
    cabecera_.mesa.clear();
    cabecera_.observaciones.clear();
    return Resultado::Cancelado;
}

} // namespace vendaro
