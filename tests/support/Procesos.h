// A program of the suite run as a real process by a test: started with the
// test's environment (offscreen Qt, the settings under XDG_CONFIG_HOME, the
// engine's root), watched through the database's own monitoring tables, and
// ended by a signal.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>

namespace testproc {

// Starts `programa` with `argumentos` in the folder `carpeta` (where the
// front writes its activity log). The process inherits the test's
// environment. Throws std::runtime_error when it does not start.
void inicia(QProcess &proceso, const QString &programa, const QStringList &argumentos, const QString &carpeta);

// User attachments that the process `pid` holds on the database file
// `ruta`, as a connection of the test's own sees them in MON$ATTACHMENTS:
// by the client's process id over a server, by the engine's (the program's
// own) when embedded. The test's own attachment is never counted.
int conexionesDe(const QString &ruta, qint64 pid);

// Checks `listo` about five times a second until it holds, the process ends
// or `segundos` pass; true when it holds. A guard against a hung wait, not a
// timing rule.
bool espera(QProcess &proceso, const std::function<bool()> &listo, int segundos = 90);

// Sends `senal` to the process and waits up to `segundos` for it to end;
// true when it ended by then.
bool terminaCon(QProcess &proceso, int senal, int segundos);

// The process's standard output and error so far, for a failure message.
std::string salida(QProcess &proceso);

// The text of a PDF file as poppler's `pdftotext -layout` lays it out (what a
// reader sees printed); empty when the tool fails.
QString textoPdf(const QString &ruta);

} // namespace testproc
