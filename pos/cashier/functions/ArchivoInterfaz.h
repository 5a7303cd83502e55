// The daily interface file of the day cut: "venta_" + yyyymmdd + ".vi", one
// line per product row, nine comma-separated columns, CR LF, in the Windows
// code page. It is written to a temporary file beside it and renamed when
// complete, so a failure never leaves a cut-short file under the final
// name (an earlier file of that name stays as it was).
#pragma once

#include "pos/cashier/functions/data/ServicioCaja.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

namespace vendaro {

// The file's full name: the folder of RUTA_INTERFAZ when it is set (not
// empty, not "E") and exists, else the program's folder (`carpetaPrograma`,
// given with its trailing separator). The parameter is used as given: a
// folder without its trailing separator is glued to the file name.
QString rutaArchivoInterfaz(const QString &rutaParametro, const QString &carpetaPrograma, const QDate &fecha);

// The bytes of one line of the file, CR LF included.
QByteArray lineaInterfaz(const FilaInterfaz &f);

// Writes the file; false when it could not be created, written or put in
// place. `trasLinea` (tests) runs after each line is written and may throw
// to stand for a failing disk.
bool escribeArchivoInterfaz(const QString &ruta, const std::vector<FilaInterfaz> &filas,
                            const std::function<void(int)> &trasLinea = {});

// A text in the Windows code page 1252 ('?' for what it lacks).
QByteArray aWin1252(const QString &texto);

} // namespace vendaro
