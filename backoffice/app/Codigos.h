// The back office's codes, named once: its system number in the security
// database and the process codes it asks the security library about. The
// back office groups its codes by hundreds per window: xx00 opens the window,
// xx01 adds, xx02 modifies, xx03 deletes.
#pragma once

#include "platform/ondoseguridad/Respuestas.h"

namespace vendaroad {

// The suite's system number in the security database.
inline constexpr int kSistema = 9;

namespace proceso {
enum Proceso : int {
    kParametros = 5001,
    kSeguridad = ondoseg::kProcesoSeguridad, // 5002
    kDatosGenerales = 5100,
    kSucursales = 5200,
    kGrupos = 5300,
    kProductos = 5400,
    kFormasPago = 5500,
    kLugaresImp = 5600,
    kCartasSecciones = 5700,
    kMovCaja = 5800,
    kUnidades = 5900,
    kInfIngresos = 6000,
    kInfCuentas = 6100,
    kInfProductos = 6200,
    // The reports of the sales-history window, one code each.
    kInfCajeros = 6001,
    kInfIngresosDia = 6002,
    kInfCtasFormasPago = 6101, // also both customer reports
    kInfCtasDetalle = 6102,
    kInfVtasMeseros = 6103,
    kInfCtasCancel = 6104,
    kInfMovCaja = 6105,
    kInfProdVendidos = 6201,
    kInfProdMeseros = 6202, // also by groups
    kInfProdCortesia = 6203,
    kInfProdCancel = 6204,
    kInfProdArea = 6205,
    kAreas = 6300,
    kFactFolios = 6400,
    kClientes = 6500,
    kAlmacenes = 10100,
    kProveedores = 10200,
    kImpuestos = 10300,
    kArticulos = 10400,
    kSubrecetas = 10500,
    kRecetas = 10600,
    kEntradas = 11100,
    kSalidas = 11200,
    kTraspasos = 11300,
    kFisico = 11400,
    kCierre = 11401,
    kFisicoImprimir = 11402, // the count sheet
    kExistencias = 11500,
    kReorden = 11501,
    kKardex = 11502,
    kRecetario = 11503,
    kDirectos = 11600,
};

// The operations of a window, added to its opening code.
inline constexpr int kAgregarOffset = 1;
inline constexpr int kModificarOffset = 2;
inline constexpr int kBorrarOffset = 3;
inline constexpr int kImprimirInventarioOffset = 4; // the inventory windows' printing
// The menus window: assigning products to a section (5704).
inline constexpr int kAsignarProductosOffset = 4;
// The option editor of groups and products: open it, "Nuevo", "Borrar" (5304-5306, 5404-5406).
inline constexpr int kOpcionesOffset = 4;
inline constexpr int kNuevaOpcionOffset = 5;
inline constexpr int kBorraOpcionOffset = 6;
// Printing the products catalog (5407).
inline constexpr int kImprimirProductosOffset = 7;
// A branch's payment methods and menus (5204, 5205).
inline constexpr int kFormasPagoSucOffset = 4;
inline constexpr int kCartasSucOffset = 5;
} // namespace proceso

} // namespace vendaroad
