// Start-up of the front, run once when the main window is first shown: the
// per-PC settings, both connections pointed at their files, the printer
// control strings, the logo record, and the cashier or waiter path that
// decides where the sign-in leads.
#pragma once

#include "pos/shell/data/Tdm.h"

#include <QString>

namespace vendaro {

// What start-up asks of the main window and the sign-in window.
class VentanaArranque {
public:
    virtual ~VentanaArranque() = default;
    virtual void muestraMenuPrincipal() = 0;                  // left menu on its page tsPpal
    virtual void fijaArrastre(bool arrastrable) = 0;          // mover_pantalla "1": the window may be moved
    virtual QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) = 0;
    virtual void cierraPrograma() = 0;                        // closes the main window
    virtual void creaAcceso() = 0;                            // sign-in window, child of the main window
    virtual void fijaBanderaInicio(bool inicio) = 0;          // sign-in checks 1001 and leads to screen 0
    virtual void modoMesero() = 0;                            // hides "Efectivo" and "Pagar", caption "TERMINAL DE MESERO"
    virtual void ocultaCerrarAcceso() = 0;                    // hides the sign-in's "Cerrar"
    virtual void muestraAcceso(const QString &version) = 0;   // "Versión ..." label and show
};

// Per-PC settings of the key "Vendaro" and "Seguridad", as read at start.
struct ConfiguracionEquipo {
    QString ruta, servidor, lugarImpresion, nombreTerminal;
    int idArea = 0, idSucursal = 0;
    bool moverPantalla = false, operacionPdv = false, tecladoPantalla = true, terminalMeseros = false;
    QString usuarioBd, claveBd;
    QString rutaSeg, servidorSeg, usuarioSeg, claveSeg;
};

class Arranque {
public:
    Arranque(Tdm &dm, VentanaArranque &ventana) : dm_(dm), v_(ventana) {}

    // Reads the settings; throws plat::SettingsError for a value that is not
    // text, and for an area or branch id that is not a whole number of 0 or
    // more. Returns false when a key is missing.
    static bool leeConfiguracion(ConfiguracionEquipo &cfg, QString &faltante);

    // The whole sequence. Returns false when the program must end (a missing
    // key, a value of the wrong type or an id that is not a valid number,
    // after its message).
    bool ejecuta(const QString &version);

    // The settings a day taken on this terminal makes (also used by the
    // start of operations on a cashier terminal).
    void fijaParametrosDia();

    static QString nombreTurno(int turno, const QString &actual);

private:
    void caminoMesero();
    void cargaLogo(int id, const QString &nombre, const QByteArray &logo);

    Tdm &dm_;
    VentanaArranque &v_;
};

} // namespace vendaro
