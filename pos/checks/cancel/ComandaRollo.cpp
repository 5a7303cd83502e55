/*
 * Builds and prints kitchen orders on the roll printer of a print location, outside the send of an
 * order. encabezadoComanda assembles the heading text, lugarDeImpresion finds a location among
 * those ServicioCaptura lists, and imprimeComanda turns the document into bytes and sends them
 * with the printer's control sequences.
 */
#include "pos/checks/cancel/ComandaRollo.h"

#include "platform/Clock.h"
#include "platform/print/Escapes.h"
#include "platform/print/Impresora.h"
#include "pos/checks/capture/EnvioPedido.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

QString encabezadoComanda(const Tdm &dm, int folio, int comanda, const QString &mesa, int idMesero,
                          const QString &mesero)
{
    // Each '\r' ends one heading line. The branch, table and waiter names go through
    // plat::limpiaTexto; the numbers, date and time are formatted here.
    const QChar r = u'\r';
    return plat::limpiaTexto(dm.nombreSucursal) + r + fechaCorta(dm.fechaOperacion.date()) + QStringLiteral(" - ") +
           horaCorta(plat::Clock::time()) + r + QStringLiteral("folio: ") + QString::number(folio) +
           QStringLiteral("  comanda: ") + QString::number(comanda) + r + QStringLiteral("mesa: ") +
           plat::limpiaTexto(mesa) + r + QStringLiteral("mesero: ") + QString::number(idMesero) + u'-' +
           plat::limpiaTexto(mesero);
}

std::optional<LugarImpresion> lugarDeImpresion(Tdm &dm, int id)
{
    // A new ServicioCaptura is built on every call and its whole list is scanned; the first
    // location whose id matches is returned.
    for (const LugarImpresion &l : ServicioCaptura(dm).lugaresImpresion())
        if (l.id == id)
            return l;
    return std::nullopt;
}

bool imprimeComanda(Tdm &dm, const LugarImpresion &lugar, const plat::DocumentoComanda &doc)
{
    // A "57MM" trait selects the 57 mm column count; any other location is laid out at 80 mm.
    const bool angosta = lugar.rasgos.contains(QStringLiteral("57MM"));
    // A location with no printer name sends to the backend's default printer.
    const QString impresora = lugar.impresora.isEmpty() ? plat::backend()->impresoraPredeterminada() : lugar.impresora;
    const QByteArray escDobleAlto = control(dm.escDobleAlto, plat::notacionDobleAlto);
    const QByteArray escCorte = control(dm.escCorte, plat::notacionCorte);
    const QByteArray escNormal = control(dm.escNormal, plat::notacionNormal);
    // comandaConTipo gets both the double-height and the normal sequences together with whether
    // the location has the "DOBLEALTO" trait.
    const QByteArray datos =
        comandaConTipo(plat::rpComanda(doc, angosta ? plat::kColumnas57mm : plat::kColumnas80mm).bytes(),
                       lugar.rasgos.contains(QStringLiteral("DOBLEALTO")), escDobleAlto, escNormal);
    const bool ok = plat::enviaImpresora(impresora, datos, datos.size(), QStringLiteral("Comanda"));
    // The printer finishes the text before it cuts.
    plat::pausaImpresion(150);
    plat::enviaImpresora(impresora, escCorte, escCorte.size(), QStringLiteral("Corte de papel"));
    // Only the order's send decides the result; the outcome of the cut is not checked.
    return ok;
}

} // namespace vendaro
