// The back office's main data module: the connection to the main database,
// the report and movement transactions, the look-ups, the per-PC settings of
// the "Vendaro" key and who is signed in. One instance for the program.
#pragma once

#include "platform/db/Firebird.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace vendaroad {

// The switches of the "Vendaro" key that shape the main window. A value
// other than "1", or a missing one, counts as off.
struct OpcionesRegistro {
    bool puntoDeVenta = false; // punto_de_venta: the point-of-sale menu and button
    bool inventarios = false;  // inventarios: the inventory menu and button
    bool operacionPdv = false; // operacion_pdv: no recipes; sub-recipes read "Kits"
};

class Tdm {
public:
    Tdm();
    ~Tdm();
    Tdm(const Tdm &) = delete;
    Tdm &operator=(const Tdm &) = delete;

    // Reads the "Vendaro" key and points the connection at `ruta` +
    // "BDD_VD.FDB" on `servidor`. Nothing when the key is missing. Throws
    // plat::SettingsError for a value that is not text.
    std::optional<OpcionesRegistro> leeRegistro();

    // Connects when not connected (the connection is made on first use),
    // and checks that the database is this system's: one that is not (or
    // is an earlier version's) is closed again and its error thrown.
    void conecta();
    // Commits trInformes when active and disconnects.
    void cierra();

    // True when the signed-in profile may run the process.
    bool permite(int proceso) const;

    // The branches (id, name) ordered by id.
    std::vector<std::pair<int, QString>> sucursales();

    fb::Database dbBDD_VD;
    fb::Transaction trInformes;    // reports and look-ups
    fb::Transaction trMovimientos; // stock movements and the period closing

    // Who is signed in (kept after "Cambiar usuario" until the next sign-in).
    int idUsuario = 0;
    int idPerfil = 0;
    QString nombreUsuario;
    // Report family chosen by the main window before it opens a report
    // window: 0, 1 or 2.
    quint8 tipoInforme = 0;
};

} // namespace vendaroad
