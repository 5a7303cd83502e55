// Quantity arithmetic of the inventory: purchase units, portions, rates and
// shrinkage as plat::Cantidad (hundred-millionths), computed in 128 bits and
// never as double. Portions derived from a purchase quantity are rounded half
// to even at the second decimal, as the database's f_redondeo_par does; a
// quantity whose size is below 0.00005 counts as none, so that floating
// residues never post a near-zero line.
#pragma once

#include "platform/Moneda.h"

namespace vendaroad::cant {

using plat::Cantidad;

Cantidad suma(Cantidad a, Cantidad b);
Cantidad resta(Cantidad a, Cantidad b);
Cantidad por(Cantidad a, Cantidad b);            // a × b, eight decimals
Cantidad entre(Cantidad a, Cantidad b);          // a ÷ b, eight decimals; b must not be 0
Cantidad porcentaje(Cantidad a, Cantidad pct);   // a × pct / 100
// Portions of a purchase quantity: q × porciones rounded half to even at 2 decimals.
Cantidad porciones(Cantidad q, Cantidad porcionesPorUnidad);
// True when the quantity is below 0.00005 in size.
bool esCero(Cantidad a);
// The quantity as the user reads it (no trailing zeros: "10", "2.5").
QString texto(Cantidad a);
// Up to four decimals typed by the user; 0 for an empty or bad text.
Cantidad desdeTexto(const QString &t);

} // namespace vendaroad::cant
