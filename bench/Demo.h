// What every benchmark program starts from: a scratch folder, removed when
// the program ends, holding fresh demo databases made from db/.
#pragma once

#include <QString>

namespace bench {

// The folder (ends with '/') of fresh demo databases, made on the first call.
// Ends the program with a message when they cannot be made.
QString carpetaDemo();

} // namespace bench
