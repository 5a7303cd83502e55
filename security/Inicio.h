// Start of the security program: command line, the "Seguridad" settings,
// the connection, and the sign-in of the person who runs it.
#pragma once

#include "security/Preguntas.h"
#include "platform/db/Firebird.h"

#include <QStringList>

#include <optional>

namespace seguridad {

struct Opciones {
    int idSistema = 0;
    bool muestraProcesos = false; // second argument exactly "3"
};

// Arguments after the program's name. Nothing (end without a message) when
// the system number is missing or not an integer.
std::optional<Opciones> leeLineaComandos(const QStringList &argumentos);

// Points the connection at "BDD_SEG.FDB" in the folder `ruta` on `servidor`.
// A missing key (or a value that is not a text) is reported and gives false.
bool configuraConexion(fb::Database &db);

// Asks who runs the program (up to three attempts) and checks through the
// security library that the user belongs to the system and that the profile
// holds process 5002. False, after a message, when not.
bool autorizaEntrada(int idSistema, Preguntas &preguntas);

// Whether this PC is a touch terminal: the front's settings (key "Vendaro")
// have its on-screen keyboards on, as the front reads them (on unless
// `teclado_pantalla` is "0"). False on a PC without the front's settings.
bool tecladoEnPantalla();

// All of the start in order: command line, settings, connection, sign-in.
// Nothing when the program must end.
std::optional<Opciones> inicia(const QStringList &argumentos, fb::Database &db, Preguntas &preguntas);

} // namespace seguridad
