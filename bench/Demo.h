// What every benchmark program starts from: a scratch folder, removed when
// the program ends, holding fresh demo databases made from db/.
#pragma once

#include <QString>

namespace bench {

// The folder (ends with '/') of fresh demo databases, made on the first call,
// with the per-PC settings (a settings folder of the benchmark's own)
// pointing both keys at it, so that the security library finds its
// database. Ends the program with a message when they cannot be made.
QString carpetaDemo();

} // namespace bench
