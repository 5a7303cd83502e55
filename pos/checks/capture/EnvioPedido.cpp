/*
 * Stores the order being captured and prints its kitchen orders. envia is the entry point. It
 * rejects a check without a table name or without new lines, runs guarda under a working note,
 * then runs imprime over the print locations that guarda returned. guarda reads the printing
 * parameters into parametros_ and stores the order in one unit of work, setting folio and total;
 * imprime reads all three afterwards. Print failures never undo the stored order: they are
 * gathered in lugaresFallidos and lineasSinEnviar and reported in one message, and each step
 * reached is passed to puntoEnvio.
 */
#include "pos/checks/capture/EnvioPedido.h"

#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/data/ServicioCuentas.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QLocale>

#include <set>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// Month abbreviations used by fechaCorta, indexed by month minus one.
const char *const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov", "dic"};

// The printer's pause after each location's kitchen order, its cut and reset.
constexpr int kPausaComandaMs = 100;

// A print location as the staff know it: its printer's name, or for a
// location without one, the default printer its orders go to.
QString nombreLugar(const LugarImpresion &lugar, const QString &predeterminada)
{
    // A location with its own printer is named by that printer; otherwise it is named by the
    // default printer's name when one is known.
    if (!lugar.impresora.isEmpty())
        return lugar.impresora;
    if (predeterminada.isEmpty())
        return QStringLiteral("la impresora predeterminada");
    return QStringLiteral("la impresora predeterminada (") + predeterminada + u')';
}

} // namespace

QString fechaCorta(const QDate &d)
{
    // An invalid date gives an empty string, which also keeps the month index in range. A valid
    // date gives a two-digit day, the kMeses abbreviation and the year modulo 100 in two digits,
    // joined by slashes.
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1/%2/%3")
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromLatin1(kMeses[d.month() - 1]))
        .arg(d.year() % 100, 2, 10, QLatin1Char('0'));
}

// "hh:mm am/pm".
QString horaCorta(const QTime &t)
{
    // Hours 0 and 12 both show as 12: 0:30 gives 12:30 am, and 13:05 gives 01:05 pm.
    const int h12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(h12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

QByteArray control(const QByteArray &delContexto, const char *notacion)
{
    // Escape bytes set in the context take precedence; when they are empty, the platform notation
    // is converted instead.
    return delContexto.isEmpty() ? plat::convierteEscapes(QString::fromLatin1(notacion)) : delContexto;
}

QByteArray comandaConTipo(const QByteArray &texto, bool dobleAlto, const QByteArray &escDobleAlto,
                          const QByteArray &escNormal)
{
    // The double-height escape is prepended only when asked for. escNormal always follows the
    // text, so the printer returns to normal type afterwards.
    return (dobleAlto ? escDobleAlto : QByteArray()) + texto + escNormal;
}

EnvioPedido::EnvioPedido(Tdm &dm, PreguntasFrente &preguntas, Marco &marco)
    : dm_(dm), preguntas_(preguntas), marco_(marco), servicio_(dm)
{
}

QString EnvioPedido::encabezado(const CuentaEnCurso &cuenta) const
{
    const QChar r = u'\r';
    // The header lines are separated by carriage returns: branch, date and time, folio and order
    // number, table, then the waiter as id-name. The date is the operating date, while the time is
    // the clock's current time.
    QString t = plat::limpiaTexto(dm_.nombreSucursal) + r + fechaCorta(dm_.fechaOperacion.date()) +
                QStringLiteral(" - ") + horaCorta(plat::Clock::time()) + r + QStringLiteral("folio: ") +
                QString::number(cuenta.folio) + QStringLiteral("  comanda: ") + QString::number(cuenta.linea.comanda) +
                r + QStringLiteral("mesa: ") + plat::limpiaTexto(cuenta.mesa) + r + QStringLiteral("mesero: ") +
                QString::number(dm_.idUsuario) + u'-' + plat::limpiaTexto(dm_.nombreUsuario);
    // Observations that are not blank follow after an empty line, marked with "** ".
    if (!cuenta.observaciones.trimmed().isEmpty())
        t += QStringLiteral("\r\r** ") + plat::limpiaTexto(cuenta.observaciones);
    return t;
}

std::optional<std::vector<LugarImpresion>> EnvioPedido::guarda(CuentaEnCurso &cuenta,
                                                               const std::vector<LineaCaptura> &nuevas)
{
    const bool nueva = cuenta.nueva;
    if (nueva) {
        // A new check takes its folio before anything else is read or stored.
        cuenta.folio = servicio_.nuevoFolio();
        puntoEnvio(PasoEnvio::FolioTomado);
    }
    folio = cuenta.folio;
    // A claim left under this terminal's earlier connection (the server
    // stopped answering during an earlier try) is this terminal's.
    if (!nueva)
        dm_.recobraCuenta(folio);
    PedidoGuardar p;
    // What the send reads (print locations, the printing parameters and a
    // new header's defaults) is read in the unit of work that stores the
    // order: one transaction, one commit.
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    std::vector<LugarImpresion> lugares = servicio_.lugaresImpresion();
    auto parametro = [&](const char *nombre) { return servicio_.parametro(QString::fromLatin1(nombre)); };
    // enteroO is given 0 as its fallback for the integer parameters. Each flag is on only when its
    // parameter is exactly "1".
    parametros_.lineasTicket = enteroO(parametro("LINEAS_TICKET"), 0);
    parametros_.precioComanda = parametro("PRECIO_COMAND") == QStringLiteral("1");
    parametros_.comensalComanda = parametro("COMENS_COMAND") == QStringLiteral("1");
    parametros_.copia = parametro("COPIA_COMANDA") == QStringLiteral("1");
    parametros_.idImpSd = enteroO(parametro("ID_IMP_SD"), 0);
    parametros_.datosCliente = parametro("IMP_DATOS_CTE") == QStringLiteral("1");

    p.folio = folio;
    p.nueva = nueva;
    // A take-away check with a customer is stored as printed, and a new one also starts with one
    // printing counted and the print mark set.
    const bool conCliente = cuenta.paraLlevar && cuenta.idCliente > 0;
    p.impresa = conCliente ? 1 : 0;
    if (nueva) {
        p.encabezado = dm_.nuevoEncabezadoCuenta(cuenta, [&](const QString &n) { return servicio_.parametro(n); });
        p.encabezado.folio = folio;
        p.encabezado.mesa = cuenta.mesa;
        p.vecesImpresa = conCliente ? 1 : 0;
        p.marcaImpresion = conCliente;
    }
    // Each line is discharged from the warehouse of its own print location.
    for (const LineaCaptura &l : nuevas) {
        // When several locations share the line's id, the last one with a warehouse wins, and 0
        // means none. p.almacenes stays parallel to p.lineas, with one entry per line in the same
        // order.
        int almacen = 0;
        for (const LugarImpresion &lugar : lugares)
            if (lugar.id == l.idLugarImpresion && lugar.almacen > 0)
                almacen = lugar.almacen;
        p.almacenes.push_back(almacen);
    }
    p.lineas = nuevas;
    const std::optional<Moneda> guardado = servicio_.guardaPedido(p);
    // An empty result means the check was taken over. Returning here skips confirma, so this unit
    // of work is never confirmed.
    if (!guardado) {
        dm_.escribeBitacora(QStringLiteral("pedido no enviado, cuenta tomada por otra terminal folio:") +
                            QString::number(folio) + QStringLiteral(" - error"));
        return std::nullopt;
    }
    // The stored check's total is kept for the footer of the location that prints it.
    total = *guardado;
    unidad.confirma();
    return lugares;
}

EnvioPedido::Resultado EnvioPedido::envia(CuentaEnCurso &cuenta, std::vector<LineaCaptura> nuevas)
{
    // Results of a previous try are cleared first, so the message lists only this send's failures.
    lugaresFallidos.clear();
    lineasSinEnviar.clear();
    textoEntrega.clear();
    // Without a table name nothing is stored. The user sees a generic retry message and the reason
    // goes to the log.
    if (cuenta.mesa.isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("Ocurrió un error al tratar de enviar el pedido, \rFavor de "
                                                 "intentarlo de nuevo!!!"),
                                  true);
        dm_.escribeBitacora(QStringLiteral("No se pudo enviar el pedido porque no hay nombre de mesa"));
        return Resultado::SinMesa;
    }
    // Nothing new: the check stays as it was (printed or not).
    if (nuevas.empty())
        return Resultado::SinLineas;

    const bool nueva = cuenta.nueva;
    std::optional<std::vector<LugarImpresion>> guardado;
    try {
        // The send may wait for the server (or for the watchdog, when the
        // server no longer answers): the window says it is working, and the
        // note goes before any message.
        NotaTrabajo nota(marco_, QStringLiteral("Enviando el pedido, espere un momento..."));
        guardado = guarda(cuenta, nuevas);
    } catch (const fb::Error &e) {
        // Only a new check's failure that is not a lost connection can mean another terminal
        // opened the same name. mesaTomada then handles it and the send ends as MesaOcupada. Every
        // other error is logged and rethrown to the caller.
        if (nueva && !e.isNoResponse() && mesaTomada(cuenta))
            return Resultado::MesaOcupada;
        dm_.escribeBitacora(QStringLiteral("No se pudo enviar el pedido de la mesa ") + cuenta.mesa +
                            QStringLiteral(": ") + fb::mensajeUsuario(e) + QStringLiteral(" - error"));
        throw;
    }
    // Another terminal took the check over: nothing was stored.
    if (!guardado)
        return Resultado::Tomada;
    const std::vector<LugarImpresion> &lugares = *guardado;
    puntoEnvio(PasoEnvio::Confirmado);
    dm_.escribeBitacora((nueva ? QStringLiteral("Pedido enviado a la nueva mesa ")
                               : QStringLiteral("Pedido enviado a la mesa ")) +
                        cuenta.mesa + QStringLiteral(" folio:") + QString::number(folio));
    // A new table's name was released by the same commit.
    if (nueva)
        puntoEnvio(PasoEnvio::MesaLiberada);
    // Printing runs only after the commit, so a printer failure cannot lose the stored order.
    imprime(cuenta, nuevas, lugares);
    // The observations went out in this send's header, so they are cleared to keep them off the
    // next order's header.
    cuenta.observaciones.clear();
    if (!lugaresFallidos.isEmpty() || !lineasSinEnviar.isEmpty()) {
        // One message covers both kinds of failure and first says the order is already stored. For
        // example, folio 120 starts "El pedido quedó guardado en la cuenta 120.", followed by one
        // line for each kind of failure found.
        QString texto = QStringLiteral("El pedido quedó guardado en la cuenta %1.").arg(folio);
        if (!lugaresFallidos.isEmpty())
            texto += QStringLiteral("\rNo se pudo imprimir la comanda en: ") + lugaresFallidos.join(QStringLiteral(", ")) +
                     u'.';
        if (!lineasSinEnviar.isEmpty())
            texto += QStringLiteral("\rProductos que no llegaron a ninguna impresora: ") +
                     lineasSinEnviar.join(QStringLiteral(", ")) + u'.';
        // The log gets the same text on one line, with its carriage returns turned into spaces.
        dm_.escribeBitacora(QStringLiteral("comandas no impresas folio:") + QString::number(folio) + u' ' +
                            QString(texto).replace(u'\r', u' ') + QStringLiteral(" - error"));
        preguntas_.muestraMensaje(mensaje::kError, texto, true);
    }
    return Resultado::Enviado;
}

bool EnvioPedido::mesaTomada(CuentaEnCurso &cuenta)
{
    // The database keeps one open check per name: the send that lost the
    // name (its reservation freed at the cash desk and taken by another
    // terminal) finds that check now.
    ServicioCuentas cuentas(dm_);
    const QString mesa = cuenta.mesa;
    // No open check under the name means the error had another cause; the caller then logs it and
    // rethrows it.
    if (!cuentas.cuentaAbierta(mesa))
        return false;
    // The folio taken for the lost name is dropped.
    cuenta.folio = 0;
    dm_.escribeBitacora(QStringLiteral("la mesa ") + mesa +
                        QStringLiteral(" ya está abierta en otra terminal, pedido no enviado - error"));
    preguntas_.muestraMensaje(mensaje::kAviso,
                              QStringLiteral("La mesa ") + mesa +
                                  QStringLiteral(" ya fue abierta en otra terminal!\rEl pedido no se envió: "
                                                 "envíelo con otro nombre de mesa."),
                              true);
    // The new name is cut to 8 characters and trimmed. An empty or unchanged name leaves the table
    // name as it was.
    const QString otra =
        preguntas_.pideTexto(false, QStringLiteral("Nombre o número de mesa..."), true, false).left(8).trimmed();
    if (otra.isEmpty() || otra == mesa)
        return true;
    // Only a free name is taken: the old name is released and the check moves to the new one. A
    // name being captured elsewhere, or already open, only produces a message. True is returned in
    // every case, so this send stops and the user can send again.
    switch (cuentas.reservaMesa(otra)) {
    case Reserva::Libre:
        cuentas.liberaMesa(mesa);
        cuenta.mesa = otra;
        dm_.escribeBitacora(QStringLiteral("el pedido sigue en la nueva mesa ") + otra + QStringLiteral(" - ok"));
        break;
    case Reserva::EnCreacion:
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Se está capturando la mesa ") + otra +
                                      QStringLiteral(" en otra terminal!"),
                                  true);
        break;
    case Reserva::Existe:
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La mesa ") + otra + QStringLiteral(" ya está abierta!"), true);
        break;
    }
    return true;
}

void EnvioPedido::imprime(const CuentaEnCurso &cuenta, const std::vector<LineaCaptura> &lineas,
                          const std::vector<LugarImpresion> &lugares)
{
    const bool conCliente = cuenta.paraLlevar && cuenta.idCliente > 0;
    const int lineasTicket = parametros_.lineasTicket;
    const bool precioComanda = parametros_.precioComanda, comensalComanda = parametros_.comensalComanda,
               copia = parametros_.copia, datosCliente = conCliente && parametros_.datosCliente;
    const int idImpSd = parametros_.idImpSd;
    // Every kitchen order ends with this footer: the customer's name when there is one, then
    // LINEAS_TICKET carriage returns limited to 0..50, then a dot. With 3, the footer ends in
    // three carriage returns and a dot.
    QString pieTexto = cuenta.idCliente > 0 ? QStringLiteral("Cliente: ") + plat::limpiaTexto(cuenta.nombreCliente)
                                            : QString();
    pieTexto += QString(std::clamp(lineasTicket, 0, 50), u'\r');
    pieTexto += u'.';

    QString bloque;
    // The delivery block is built only for a take-away check with a customer when IMP_DATOS_CTE is
    // on. A customer without delivery data leaves it empty.
    if (datosCliente) {
        if (const auto c = servicio_.datosEntrega(cuenta.idCliente)) {
            auto l = [](const QString &t) { return plat::limpiaTexto(t); };
            bloque = QStringLiteral("\rDatos del cliente:\r") + l(c->nombre) + u' ' + l(c->aPaterno) + u' ' +
                     l(c->aMaterno) + u'\r';
            if (!c->calleNum.isEmpty())
                bloque += l(c->calleNum) + u'\r';
            if (!c->colonia.isEmpty())
                bloque += l(c->colonia) + u'\r';
            // City and state share one line as "city, state"; a city alone still ends its line.
            if (!c->ciudad.isEmpty())
                bloque += l(c->ciudad);
            if (!c->estado.isEmpty())
                bloque += QStringLiteral(", ") + l(c->estado) + u'\r';
            else if (!c->ciudad.isEmpty())
                bloque += u'\r';
            if (!c->telefono.isEmpty())
                bloque += QStringLiteral("Tel. ") + l(c->telefono) + u'\r';
            if (!c->observaciones.isEmpty())
                bloque += u'\r' + l(c->observaciones) + u'\r';
        }
    }
    // textoEntrega keeps the block plus the footer after the send for the caller.
    textoEntrega = bloque + pieTexto;

    const QString cabeza = encabezado(cuenta);
    const QByteArray escDobleAlto = control(dm_.escDobleAlto, plat::notacionDobleAlto);
    const QByteArray escCorte = control(dm_.escCorte, plat::notacionCorte);
    const QByteArray escNormal = control(dm_.escNormal, plat::notacionNormal);
    std::set<size_t> enviadas;
    int impresos = 0;
    for (const LugarImpresion &lugar : lugares) {
        // A location whose traits contain 57MM prints at the narrow column count; every other
        // location prints at the 80 mm count.
        const bool angosta = lugar.rasgos.contains(QStringLiteral("57MM"));
        const int columnas = angosta ? plat::kColumnas57mm : plat::kColumnas80mm;
        // The location named by ID_IMP_SD prints the check's total and delivery data, but only for
        // a take-away check with a customer.
        const bool conTotal = lugar.id == idImpSd && conCliente;
        plat::DocumentoComanda doc;
        doc.encabezado = cabeza;
        const QString regla(columnas, u'-');
        doc.pie = conTotal ? regla + QStringLiteral("\rTOTAL A PAGAR:      $ ") + total.texto() + u'\r' + textoEntrega
                           : regla + u'\r' + pieTexto;
        // A location prints only when at least one line is its own or when it is the total
        // location. With COPIA_COMANDA on, other locations' lines are added as copies, but copies
        // alone never cause a print.
        bool propias = conTotal;
        std::vector<size_t> incluidas;
        for (size_t i = 0; i < lineas.size(); ++i) {
            const LineaCaptura &l = lineas[i];
            const bool propia = l.idLugarImpresion == lugar.id;
            if (!propia && !copia)
                continue;
            QString descripcion = l.descripcion;
            // The unit price is shown only for a quantity above zero, so entre never receives a
            // zero quantity.
            if (precioComanda && l.cantidad > Cantidad())
                descripcion += QStringLiteral(" @ ") + l.importe.entre(l.cantidad).texto();
            if (comensalComanda)
                descripcion += QStringLiteral(" [") + QString::number(l.comensal) + u']';
            // Options and the note follow as rows without a quantity. They carry the line's
            // course, so the sort keeps them under their line.
            doc.renglones.push_back({l.tiempo, l.cantidad, descripcion});
            for (const OpcionElegida &o : l.opciones)
                doc.renglones.push_back({l.tiempo, Cantidad(), o.opcion});
            if (!l.nota.isEmpty())
                doc.renglones.push_back({l.tiempo, Cantidad(), l.nota});
            propias = propias || propia;
            incluidas.push_back(i);
        }
        if (doc.renglones.empty() || !propias)
            continue;
        // Course 0 first, then by course; the order of the lines within one.
        std::stable_sort(doc.renglones.begin(), doc.renglones.end(),
                         [](const plat::RenglonComanda &a, const plat::RenglonComanda &b) { return a.tiempo < b.tiempo; });
        // A location without a printer uses the platform's default printer.
        const QString impresora =
            lugar.impresora.isEmpty() ? plat::backend()->impresoraPredeterminada() : lugar.impresora;
        const QByteArray datos = comandaConTipo(plat::rpComanda(doc, columnas).bytes(),
                                                lugar.rasgos.contains(QStringLiteral("DOBLEALTO")), escDobleAlto,
                                                escNormal);
        const bool ok = plat::enviaImpresora(impresora, datos, datos.size(), QStringLiteral("Comanda"));
        // The cut and the pause follow every attempt, whether or not the order reached the
        // printer.
        plat::enviaImpresora(impresora, escCorte, escCorte.size(), QStringLiteral("Corte de papel"));
        plat::pausaImpresion(kPausaComandaMs);
        // Lines count as sent when any document holding them printed, copies included. A failed
        // location is named only once, however many times it fails.
        if (ok) {
            enviadas.insert(incluidas.begin(), incluidas.end());
        } else {
            const QString nombre = nombreLugar(lugar, impresora);
            if (!lugaresFallidos.contains(nombre))
                lugaresFallidos << nombre;
        }
        // PrimerLugarImpreso is reached after the first attempt, whether or not it succeeded.
        if (++impresos == 1)
            puntoEnvio(PasoEnvio::PrimerLugarImpreso);
    }
    // Lines that never appeared in a successful document are reported by their description.
    for (size_t i = 0; i < lineas.size(); ++i)
        if (!enviadas.count(i))
            lineasSinEnviar << lineas[i].descripcion;
}

} // namespace vendaro
