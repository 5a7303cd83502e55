// What the security program must know of the front's operating days: the
// branches whose open day a user holds as its cashier. The start of
// operations of every terminal takes that day's cashier from the branch row,
// so a user deleted meanwhile leaves the terminals without a cashier until
// the row is mended by hand.
//
// The branches are in the main database, which the security program finds
// through the front's own per-PC settings (key "Vendaro": `ruta`,
// `servidor`, `usuario_bd`, `clave_bd`). It connects only for the question
// and leaves at once, so the program works as before when that database is
// elsewhere or down; the caller then learns that the question could not be
// answered.
#pragma once

#include <QString>
#include <QStringList>

namespace seguridad {

// The front's system number: its users are the cashiers of the days.
inline constexpr int kSistemaVendaro = 9;

class CajerosDelDia {
public:
    struct Respuesta {
        bool leida = false;      // false: the main database could not be read
        QStringList sucursales;  // names of the branches whose open day the user holds
        QString motivo;          // why it could not be read
    };

    // The branches whose day is open (not cut) with the user as cashier.
    // Never throws.
    Respuesta sucursalesDe(int idUsuario) const;
};

} // namespace seguridad
