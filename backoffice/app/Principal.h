// The logic of the main window Tppal: the settings it reads when shown, its
// actions with their process codes, "Cambiar usuario", closing the program
// and the launchers. What the frame must do (close the active child, open a
// window, change state) goes through Marco, so tests drive it without a
// display.
#pragma once

#include "backoffice/data/Tdm.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaroad {

// The actions of the main window that open a window.
enum class Accion {
    Parametros, DatosGenerales, Sucursales, Grupos, Productos, FormasPago, LugaresImp, CartasSecciones, MovCaja,
    Unidades, InfIngresos, InfCuentas, InfProductos, Areas, FactFolios, Clientes, Almacenes, Proveedores,
    Impuestos, Articulos, Subrecetas, Recetas, Entradas, Salidas, Traspasos, Directos, Fisico, Cierre,
    Existencias, Reorden, Kardex, Recetario,
};

// One action: its handler's name, its process code, the report family or
// movement kind it sets first (-1 none).
struct DefAccion {
    Accion accion;
    const char *nombre; // "catAreas"
    int codigo;
    int tipoInforme = -1;
    int tipoMovto = -1;
};
const std::vector<DefAccion> &acciones();
const DefAccion &defAccion(Accion a);

// What the main window does for its logic.
class Marco {
public:
    virtual ~Marco() = default;
    // Closes the active child window, if any (an error while closing is ignored).
    virtual void cierraHija() = 0;
    // Creates the action's window as the active child (nothing for a window not built yet).
    virtual void abreVentana(Accion accion) = 0;
    virtual void ocultaBarras() = 0;
    // Signed-in state: tool bar, menus enabled, maximised.
    virtual void entraSesion() = 0;
    // Signed-out state and a new sign-in window.
    virtual void saleSesion() = 0;
    virtual void cierraPrograma() = 0;
};

class Principal {
public:
    enum class Resultado { Nada, Abierta, Negada };
    // What showing the main window led to.
    enum class Inicio { Termina, Detenido, Ventana, Firmado };

    Principal(Tdm &dm, Marco &marco) : dm_(dm), marco_(marco) {}

    // Showing: reads the "Vendaro" key (a missing one: message, Termina),
    // fills the status panels, and signs in from the command line with its
    // ticket or asks for the sign-in window. A missing version stops it
    // there (Detenido) after its message.
    Inicio alMostrar(const QStringList &argumentos, const QString &boleto);

    // An action that opens a window: closes the active child, checks the
    // code (refused: "NNNN - Acceso denegado...!"), then opens it.
    Resultado ejecuta(Accion accion);
    // "Usuarios/Perfiles": closes the child, checks 5002, starts the
    // security program of this program's own folder with "9".
    Resultado seguridad();
    // "Cambiar usuario": asks, then back to the signed-out state.
    void cambiarUsuario();
    // "Cerrar programa": asks "Desea cerrar este programa?".
    void cerrarPrograma();
    // The desktop tools; a tool that is missing or fails is reported.
    void calculadora();
    void blocDeNotas();
    // The signed-in state after the sign-in window.
    void entrado();

    const OpcionesRegistro &opciones() const { return opciones_; }
    // Status panels 0 (user), 1 (date), 2 (version).
    QString panelUsuario, panelFecha, panelVersion = QStringLiteral("versión 0.0.0.0");
    // Movement kind set before the movement window opens (1 to 4).
    int tipoMovto = 0;

private:
    Tdm &dm_;
    Marco &marco_;
    OpcionesRegistro opciones_;
};

// "dddd, dd 'de' mmmm 'de' yyyy" with Spanish names.
QString fechaLarga(const QDate &fecha);

} // namespace vendaroad
