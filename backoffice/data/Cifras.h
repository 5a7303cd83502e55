// How the back office writes the figures the user reads and changes: an
// amount with the decimals it holds, a quantity with the decimals it has.
// A box or a grid cell that edits a figure shows it so, never rounded, so
// that what the user sees (and leaves untouched) is what is stored.
#pragma once

#include "platform/Moneda.h"

#include <QString>

namespace vendaroad {

// An amount with its thousands grouped and the decimals it holds: at least
// two, up to the four an amount keeps ("12.345", "1,234.50", "0.0125",
// "-3.10").
QString cifraImporte(plat::Moneda m);

// A quantity with its thousands grouped and the decimals it has, as the
// rolls print a quantity (up to three, trailing zeros dropped: "2", "2.345",
// "1,500.5"); one that has more keeps them, up to the eighth the quantity
// columns hold ("0.0005", "3.45666667"), so that a small quantity never reads
// as 0 and the figures of a line add up.
QString cifraCantidad(plat::Cantidad c);

// A rate (a percent) with at least two decimals and every further one it
// holds, up to eight ("10.00", "10.125").
QString cifraPorcentaje(plat::Cantidad c);

} // namespace vendaroad
