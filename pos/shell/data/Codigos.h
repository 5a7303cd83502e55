// The front's codes, named once: its system number in the security database,
// the screens of the main window, the process codes it asks the security
// library about, and the states of a check and of a check line as the
// database keeps them. The message box's kinds and answers are named with the
// box, in touch/Preguntas.h. Statements keep their own literals in SQL.
#pragma once

#include "platform/ondoseguridad/Respuestas.h"

#include <QChar>

namespace vendaro {

// The front's system number in the security database.
inline constexpr int kSistemaFrente = 9;

// Screens of the main window, by the number Marco::cambiaPantalla takes.
namespace pantalla {
enum Pantalla : int {
    kInicioOperaciones = 0,
    kCuentas = 1,        // open checks
    kAcceso = 2,         // sign-in
    kCaptura = 3,        // order capture
    kFuncionesCaja = 4,  // cashier functions
    kVentasMostrador = 5 // counter sales
};
inline constexpr int kPrimera = kInicioOperaciones;
inline constexpr int kUltima = kVentasMostrador;
} // namespace pantalla

// Process codes of the front: 10xx the program, 11xx check commands, 12xx
// capture and lines, 14xx cashier functions and reports, 15xx cuts, 16xx
// invoicing.
namespace proceso {
enum Proceso : int {
    kAbrirPrograma = 1001,
    kCerrarPrograma = 1002,

    kCuentas = 1101,             // the open-checks screen
    kDesbloquearCuenta = 1102,
    kImprimirCuenta = 1103,
    kDescuentoPorcentaje = 1104,
    kCargoPorcentaje = 1105,
    kPagarCuenta = 1106,         // also opening the cash drawer
    kFormaPagoAutorizada = 1107, // a payment method that needs authorisation
    kCancelarCuenta = 1108,
    kCambiarDatosCuenta = 1109,
    kCambiarFormaPago = 1110,
    kNuevaMesa = 1111,
    kReimprimirCuenta = 1112,
    kParaLlevar = 1113,

    kCapturar = 1201,
    kCancelarProductos = 1202,
    kMoverProductos = 1203,
    kCortesia = 1204,
    kCambiarPrecio = 1205,
    kReimprimirComanda = 1206,
    kActivarProductoCarta = 1207,

    kFuncionesCajero = 1401,
    kInformeProductosVendidos = 1402,
    kInformeCuentasPropinas = 1403,
    kInformePoolPropinas = 1404,
    kInformeCuentasDia = 1405,
    kInformeOpciones = 1406,

    kCorteParcial = 1501,
    kCorteTurno = 1502,
    kCorteCaja = 1503,

    kFacturacion = 1601,
    kImprimirFactura = 1602,
    kCambiarDatosCliente = 1603,
    kEditarFormatoFactura = 1604,
    kRefacturar = 1605, // invoice a check already marked as invoiced

    kProgramaSeguridad = ondoseg::kProcesoSeguridad,
    kCambiarDatosClienteDomicilio = 6502, // the customer of a take-away delivery
};
} // namespace proceso

// t_cuentas_enc.estado_actual.
namespace estado_cuenta {
inline constexpr QChar kAbierta{u'A'};
inline constexpr QChar kBloqueada{u'B'}; // a terminal is working on it
inline constexpr QChar kPagada{u'C'};
inline constexpr QChar kCancelada{u'X'};
inline constexpr QChar kMostradorGuardada{u'R'}; // counter sale held for later payment
} // namespace estado_cuenta

// t_cuentas_det.estado_actual.
namespace estado_linea {
inline constexpr QChar kViva{u'P'};
inline constexpr QChar kCancelada{u'X'};
inline constexpr QChar kMovida{u'M'};
inline constexpr QChar kMostradorGuardada{u'R'};
// With a remote inventory: a sale not yet sent to the head office, a return
// while unsent, a return movement unsent.
inline constexpr QChar kVentaSinEnviar{u'N'};
inline constexpr QChar kDevueltaSinEnviar{u'D'};
inline constexpr QChar kDevolucionSinEnviar{u'A'};
} // namespace estado_linea

} // namespace vendaro
