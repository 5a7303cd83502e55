#include "pos/shell/touch/ColoresSistema.h"

#include <QGuiApplication>
#include <QPalette>
#include <cmath>

namespace vendaro {

namespace colores {

namespace {
// Palette colours may carry more than 8 bits per channel; the controls draw
// and compare in 8-bit RGB.
QColor dePaleta(QPalette::ColorRole rol)
{
    return QColor::fromRgb(QGuiApplication::palette().color(QPalette::Active, rol).rgb());
}
} // namespace

QColor caraBoton() { return dePaleta(QPalette::Button); }
QColor sombraBoton() { return dePaleta(QPalette::Dark); }
QColor luzBoton() { return dePaleta(QPalette::Light); }

int redondeaPar(double valor)
{
    // The default floating-point rounding mode rounds halves to even.
    return static_cast<int>(std::lrint(valor));
}

QColor mezcla(const QColor &cara, const QColor &marco, int porcentajeMarco)
{
    auto canal = [&](int c, int m) {
        return redondeaPar((c * (100 - porcentajeMarco) + m * porcentajeMarco) / 100.0);
    };
    return QColor(canal(cara.red(), marco.red()), canal(cara.green(), marco.green()),
                  canal(cara.blue(), marco.blue()));
}

QColor colorAnillo(const QColor &cara, const QColor &marco, int ancho, int a)
{
    const double f = ancho;
    const double t = std::sqrt(f * f - (f - a) * (f - a)) / f;
    auto canal = [&](int c, int m) { return m + redondeaPar((c - m) * t); };
    return QColor(canal(cara.red(), marco.red()), canal(cara.green(), marco.green()),
                  canal(cara.blue(), marco.blue()));
}

} // namespace colores

} // namespace vendaro
