// Kitchen orders printed outside the send of an order (the cancellation slip
// of a line, the re-print of an order): the heading of a check's order, the
// print location as this terminal sees it, and the jobs sent to its printer.
#pragma once

#include "pos/checks/data/ServicioCaptura.h"
#include "platform/print/TextoRollo.h"

#include <QString>

#include <optional>

namespace vendaro {

class Tdm;

// "branch / date - time / folio: F  comanda: C / mesa: M / mesero: id-name".
QString encabezadoComanda(const Tdm &dm, int folio, int comanda, const QString &mesa, int idMesero,
                          const QString &mesero);

// This terminal's print location with that id; none when it has none.
std::optional<LugarImpresion> lugarDeImpresion(Tdm &dm, int id);

// Prints the document at the location: double height first when the printer
// has that trait, the order, normal mode, a short pause for the printer,
// and the cut. True when the order itself was accepted.
bool imprimeComanda(Tdm &dm, const LugarImpresion &lugar, const plat::DocumentoComanda &doc);

} // namespace vendaro
