// The checks module inside the front: it brings the check-header and
// customer-card dialogs, the open-checks screen (screen 1), the list that
// the screen and the check commands share, and the commands themselves,
// which the screen's keys and the main window's menu buttons run by name.
// Commands that later modules bring are added with agregaComando.
#pragma once

#include "pos/checks/ComandosMesa.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/shell/app/Programa.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace vendaro {

class ComandosPago;

class ModuloCuentas : public QObject {
public:
    // What the program is given to start with this module.
    static ModulosFrente modulos();

    explicit ModuloCuentas(Programa &programa);
    // The module installed in this program (other modules run its commands,
    // such as "reimprimeFolio", by name); null when none is installed.
    static ModuloCuentas *de(Programa &programa);

    // Runs a command by its name ("aMesaExecute", "aCapturaExecute",
    // "aSalirExecute", "imgLogoClick", ...); an unknown name does nothing.
    // An error is shown; the terminal is idle again afterwards, and the
    // open-checks screen, when it is up, shows the list again.
    void ejecuta(const QString &comando);
    // Adds (or replaces) a command; `soloEnCuentas` runs it only while the
    // open-checks screen is up.
    void agregaComando(const QString &nombre, std::function<void()> accion, bool soloEnCuentas = true);

    ListaCuentas &lista() { return lista_; }
    ComandosMesa &comandos() { return comandos_; }
    ComandosImpresion &impresion() { return impresion_; }
    TfmCuentas *pantalla() const { return pantalla_; }

private:
    // Shows the print-check dialog prepared by a print command, modally.
    void muestraImprimeCta(ComandosImpresion::Resultado r);
    // "Llevar": the take-away name reserved, the print-check dialog in
    // take-away mode, then capture (or the name given back).
    void llevar();

    struct Comando {
        std::function<void()> accion;
        bool soloEnCuentas;
    };
    void ejecuta(const Comando &c);
    Programa &programa_;
    ListaCuentas lista_;
    ComandosMesa comandos_;
    ComandosImpresion impresion_;
    std::shared_ptr<ComandosPago> pago_;
    std::map<QString, Comando> acciones_;
    QPointer<TfmCuentas> pantalla_;
};

} // namespace vendaro
