// The counter-sales settings file "vendixPDV.ini": looked for and read in
// one folder, every key checked before any is used, so that a bad file never
// leaves the screen half set.
#pragma once

#include "pos/cashier/exchange/Intercambio.h"

#include <QString>

#include <variant>

namespace vendaro {

// The file's name, and its path in a folder: it is looked for and read in
// the same folder, the program's working folder (beside its log and
// pictures).
inline constexpr const char *kArchivoAjustesPdv = "vendixPDV.ini";
QString rutaAjustesPdv(const QString &carpeta);

// Reads and checks the file at `ruta`. Returns the settings, or the message
// that tells what is wrong (missing file, a key empty or out of range).
// Branch 1-32767, port 1-65535, both intervals at least 1 second.
std::variant<AjustesPdv, QString> leeAjustesPdv(const QString &ruta);

} // namespace vendaro
