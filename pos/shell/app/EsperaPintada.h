// A database step that keeps the program waiting (a row another terminal
// holds, a server that does not answer) runs beside the window thread, so
// that the windows go on drawing themselves meanwhile: a window taken away
// from over them leaves no hole, and the working note stays whole.
#pragma once

#include <functional>

namespace vendaro {

// Runs `paso` on a thread of its own and waits for it on the window thread,
// where meanwhile only what draws the windows is handled (exposures,
// repaints, sizes): no input, no timer. Anything else sent to the program's
// objects meanwhile (a queued call, a posted event) first waits for the
// step's end, so that nothing runs beside the step. Throws the step's error.
// The step must ask the user nothing and touch no window.
void esperaPintando(const std::function<void()> &paso);

} // namespace vendaro
