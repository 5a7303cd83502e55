// System colours the touch controls draw with, and the colour arithmetic of
// their frames.
#pragma once

#include <QColor>

namespace vendaro {

namespace colores {

// Taken from the application palette: button face, button shadow (the darker
// edge of a 3-D button) and button highlight (its lit edge).
QColor caraBoton();
QColor sombraBoton();
QColor luzBoton();

// Rounds to the nearest integer, halves to the even neighbour.
int redondeaPar(double valor);

// Per channel: round((cara × (100 − p) + marco × p) ÷ 100).
QColor mezcla(const QColor &cara, const QColor &marco, int porcentajeMarco);

// Colour of ring a (0 = outermost) of a gradient frame ancho rings wide:
// marco + round((cara − marco) × √(ancho² − (ancho − a)²) ÷ ancho).
QColor colorAnillo(const QColor &cara, const QColor &marco, int ancho, int a);

} // namespace colores

} // namespace vendaro
