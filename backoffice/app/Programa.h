// How the back office runs once its data modules and main window exist:
// the window shown, its start (settings, sign-in or command line), the event
// loop, and the end on a termination signal (SIGTERM, SIGINT, SIGHUP). The
// program's main() and the tests' copy of it share it.
#pragma once

namespace plat {
class Senales;
}

namespace vendaroad {

class Tppal;

// Shows `ppal`, runs its start and the event loop until the window closes.
// A termination signal ends every event loop at once (a message box's too)
// and the program then closes as its own close does (Tppal::terminaPorSenal),
// ending the process with 128 plus the signal. Returns main()'s exit code.
int ejecutaPrograma(Tppal &ppal, plat::Senales &senales);

} // namespace vendaroad
