// Whether a database file is this system's: a valid Firebird file of
// another program, or one made by an earlier version of this system, opens
// like any other, and without this check every window would then fail on
// its first statement. Checked once, when a program signs in.
#pragma once

#include "platform/db/Firebird.h"

namespace plat::fb {

// Checks, on a connection just opened to the main database (BDD_VD.FDB),
// the tables and columns the programs cannot work without: statements that
// name them are prepared, not run. When one is missing the connection is
// closed and the engine's error is thrown (an unknown table or column,
// which mensajeUsuario reads in Spanish, naming the file and what it lacks).
// A user without the right to read an object passes: rights are reported by
// the statements that need them.
void compruebaBasePrincipal(Database &db);

} // namespace plat::fb
