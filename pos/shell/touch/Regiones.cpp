/*
 * Builds QRegions for touch-control shapes. A rounded rectangle is scanned one row at a time. For
 * each row, the corner ellipse gives an indent, and the pixels whose centres fall inside the shape
 * form a span. Consecutive rows with the same span are merged into one rectangle before it is
 * added to the region.
 */
#include "pos/shell/touch/Regiones.h"

#include <algorithm>
#include <cmath>

namespace vendaro {

namespace regiones {

QRegion rectangulo(int l, int t, int r, int b)
{
    // A box that is empty or inverted gives an empty region.
    if (r <= l || b <= t)
        return {};
    return QRegion(l, t, r - l, b - t);
}

QRegion rectanguloRedondeado(int l, int t, int r, int b, int anchoEsquina, int altoEsquina)
{
    // One less than r - l and b - t: the shape's own width and height under the convention that it
    // covers l .. r-2.
    const int ancho = r - 1 - l;
    const int alto = b - 1 - t;
    if (ancho <= 0 || alto <= 0)
        return {};
    // Clamped diameters are halved into radii; a zero on either axis leaves every indent at 0,
    // which gives a plain rectangle.
    const double rx = std::clamp(anchoEsquina, 0, ancho) / 2.0;
    const double ry = std::clamp(altoEsquina, 0, alto) / 2.0;

    QRegion region;
    int inicioTramo = 0;      // first row of the current run of equal spans
    // Starts as an impossible span, so the first row always opens a run, and cierraTramo skips
    // this empty span because hasta < desde.
    int desde = -1, hasta = -2;
    auto cierraTramo = [&](int fila) {
        if (hasta >= desde && fila > inicioTramo)
            region += QRect(l + desde, t + inicioTramo, hasta - desde + 1, fila - inicioTramo);
    };
    for (int j = 0; j < alto; ++j) {
        double sangria = 0.0;
        if (rx > 0.0 && ry > 0.0) {
            // dy is the row centre's relative depth into the top or bottom corner band, 0 in the
            // straight middle. The indent rx(1 - sqrt(1 - dy²)) is 0 at dy 0 and rx at dy 1.
            const double cy = j + 0.5;
            double dy = 0.0;
            if (cy < ry)
                dy = (ry - cy) / ry;
            else if (cy > alto - ry)
                dy = (cy - (alto - ry)) / ry;
            dy = std::min(dy, 1.0);
            sangria = rx - rx * std::sqrt(1.0 - dy * dy);
        }
        // Pixels whose centre lies inside the shape on this row.
        const int d = static_cast<int>(std::ceil(sangria - 0.5));
        const int h = static_cast<int>(std::floor(ancho - sangria - 0.5));
        // A changed span closes the run above this row and starts a new one at this row.
        if (d != desde || h != hasta) {
            cierraTramo(j);
            inicioTramo = j;
            desde = d;
            hasta = h;
        }
    }
    // Closes the last run.
    cierraTramo(alto);
    return region;
}

QRegion elipse(int l, int t, int r, int b)
{
    // Corner sizes equal to the whole box turn the rounded rectangle into the ellipse.
    return rectanguloRedondeado(l, t, r, b, r - 1 - l, b - 1 - t);
}

} // namespace regiones

} // namespace vendaro
