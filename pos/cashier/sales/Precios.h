// The logic of the price dialog "Precio de venta": one of the product's
// three price lists, and a discount (process 1104) or a charge (1105)
// percentage, each box enabled by the user's permission or a supervisor's.
#pragma once

#include "platform/Moneda.h"

#include <QString>

#include <optional>

namespace vendaro {

class PreguntasFrente;
class Tdm;

class Precios {
public:
    Precios(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas) {}

    // Captions of the three options, made from the prices and the labels.
    void fijaPrecios(const plat::Moneda precios[3], const QString etiquetas[3]);
    // Each showing: nothing accepted, both percentages 0, option 1, each box
    // enabled when the user holds its process.
    void alMostrar();
    // "Descuento" / "Cargo": enable the box, asking a supervisor when the
    // user lacks the process; refused: message, the box stays disabled.
    void descuento();
    void cargo();
    // "Aceptar": false with a message when a percentage is not a number from
    // 0 to 100 (a discount above 100 would make the price negative).
    bool aceptar();

    QString opcion[3];
    int elegida = 0; // 0..2
    bool descuentoHabilitado = false;
    bool cargoHabilitado = false;
    QString textoDescuento = QStringLiteral("0");
    QString textoCargo = QStringLiteral("0");
    bool aceptado = false;

    // The percentages as accepted (0 when the box is empty).
    static std::optional<plat::Cantidad> porcentaje(const QString &texto);

private:

    Tdm &dm_;
    PreguntasFrente &preguntas_;
};

} // namespace vendaro
