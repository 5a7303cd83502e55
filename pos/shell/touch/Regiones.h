// Pixel regions for the touch controls, built row by row so that hit tests and
// drawing use exactly the same pixels.
//
// Coordinates follow the Windows drawing convention the controls were
// designed with: a plain rectangle (l, t, r, b) covers the pixels l .. r-1 and
// t .. b-1, while a rounded rectangle or an ellipse given by the same four
// numbers covers one pixel less on the right and at the bottom (l .. r-2,
// t .. b-2). The controls' own arithmetic (the "+ 1" in the frame rings)
// relies on that difference.
#pragma once

#include <QRegion>

namespace vendaro {

namespace regiones {

// Pixels l .. r-1, t .. b-1.
QRegion rectangulo(int l, int t, int r, int b);

// Rounded rectangle whose corners are quarter ellipses anchoEsquina wide and
// altoEsquina high (clamped to the box); covers l .. r-2, t .. b-2.
QRegion rectanguloRedondeado(int l, int t, int r, int b, int anchoEsquina, int altoEsquina);

// Ellipse inscribed in the box; covers l .. r-2, t .. b-2.
QRegion elipse(int l, int t, int r, int b);

} // namespace regiones

} // namespace vendaro
