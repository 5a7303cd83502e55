// Brings the commands that cancel, move, change and re-print into the checks
// module: "aCtaCancelarExecute", "arExecute", "aProdMoverExecute",
// "aCtaCambiarExecute" and "aReImprimeExecute", run by the five buttons of
// the options page ("Cancelar", "Eliminar", "Mover", "Cambiar datos",
// "Re-imprimir") while the open-checks screen is up.
#pragma once

namespace vendaro {

class ModuloCuentas;
class Programa;

void instalaCancelaciones(ModuloCuentas &modulo, Programa &programa);

} // namespace vendaro
