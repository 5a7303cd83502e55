/*
 * Carries out the main window's logic without touching its widgets: alMostrar reads the registry
 * options, fills the three status panels and passes the command line and ticket to Acceso.
 * ejecuta, seguridad and the other handlers check a process code with the data module before
 * asking Marco to close, open or change state. The actions table maps each Accion to its handler
 * name, code, and the report family or movement kind to store before its window opens, so ejecuta
 * needs no code per action. The signed-in user lives in Tdm and the session state in Marco;
 * Principal keeps only the options and the panel texts.
 */
#include "backoffice/app/Principal.h"

#include "backoffice/app/Acceso.h"
#include "backoffice/app/Codigos.h"
#include "backoffice/app/Version.h"
#include "backoffice/catalogs/Catalogo.h"
#include "common/Dialogos.h"
#include "platform/Lanzador.h"
#include "platform/Settings.h"

#include <QDate>

namespace vendaroad {

namespace {
// Shown when leeRegistro returns no options; alMostrar then ends the program with Termina.
const char *const kSinRegistro = "No se encontraron datos en el registro del sistema!";
const char *const kSeleccion = "Selección del usuario";
const char *const kPreguntaCambio = "Desea cerrar la sesión para entrar con otro usuario?";
const char *const kPreguntaCerrar = "Desea cerrar este programa?";
// %1 takes the name of what could not be started, as in "No se pudo iniciar la calculadora."
const char *const kNoSeInicio = "No se pudo iniciar %1.";
} // namespace

// Built on the first call (a function-local static) and returned by reference, so a DefAccion
// reference and its nombre stay valid for the whole run. The fourth field is tipoInforme and the
// fifth tipoMovto; movement entries write -1 in the fourth so that they set a movement kind
// without a report family.
const std::vector<DefAccion> &acciones()
{
    using namespace proceso;
    static const std::vector<DefAccion> lista = {
        {Accion::Parametros, "Parametros", kParametros},
        {Accion::DatosGenerales, "catDatosGenerales", kDatosGenerales},
        {Accion::Sucursales, "catSucursales", kSucursales},
        {Accion::Grupos, "catGrupos", kGrupos},
        {Accion::Productos, "catProductos", kProductos},
        {Accion::FormasPago, "catFormasPago", kFormasPago},
        {Accion::LugaresImp, "catLugaresImp", kLugaresImp},
        {Accion::CartasSecciones, "catCartasSecciones", kCartasSecciones},
        {Accion::MovCaja, "catMovCaja", kMovCaja},
        {Accion::Unidades, "catUnidades", kUnidades},
        {Accion::InfIngresos, "repIngresos", kInfIngresos, 0},
        {Accion::InfCuentas, "repCuentas", kInfCuentas, 1},
        {Accion::InfProductos, "repProductos", kInfProductos, 2},
        {Accion::Areas, "catAreas", kAreas},
        {Accion::FactFolios, "catFactFolios", kFactFolios},
        {Accion::Clientes, "catClientes", kClientes},
        {Accion::Almacenes, "catAlmacenes", kAlmacenes},
        {Accion::Proveedores, "catProvee", kProveedores},
        {Accion::Impuestos, "catImptos", kImpuestos},
        {Accion::Articulos, "catArticulos", kArticulos},
        {Accion::Subrecetas, "catSubrecetas", kSubrecetas},
        {Accion::Recetas, "catRecetas", kRecetas},
        {Accion::Entradas, "movEntradas", kEntradas, -1, 1},
        {Accion::Salidas, "movSalidas", kSalidas, -1, 2},
        {Accion::Traspasos, "movTraspasos", kTraspasos, -1, 3},
        {Accion::Directos, "movDirectos", kDirectos, -1, 4},
        {Accion::Fisico, "movFisico", kFisico, 2},
        {Accion::Cierre, "movCierre", kCierre},
        {Accion::Existencias, "repExistencias", kExistencias, 0},
        {Accion::Reorden, "repReorden", kReorden},
        {Accion::Kardex, "repKardexArt", kKardex, 1},
        {Accion::Recetario, "repRecetas", kRecetario},
    };
    return lista;
}

// Linear search of the table. An Accion with no entry falls back to the first entry, so its
// permission check uses Parametros' code.
const DefAccion &defAccion(Accion a)
{
    for (const DefAccion &d : acciones())
        if (d.accion == a)
            return d;
    return acciones().front();
}

// Indexes the Spanish tables with Qt's dayOfWeek (1 Monday to 7 Sunday) and month (1 to 12), each
// minus one, and pads the day to two digits: a Monday the 5th of month 3 gives "lunes, 05 de marzo
// de " followed by the year.
QString fechaLarga(const QDate &fecha)
{
    static const char *const dias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
    static const char *const meses[] = {"enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                        "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
    return QStringLiteral("%1, %2 de %3 de %4")
        .arg(QString::fromUtf8(dias[fecha.dayOfWeek() - 1]))
        .arg(fecha.day(), 2, 10, QLatin1Char('0'))
        .arg(QString::fromUtf8(meses[fecha.month() - 1]))
        .arg(fecha.year());
}

// The order matters. The registry comes first because nothing else can run without it (a
// SettingsError and a missing key both end in Termina). The panels are filled before the version
// is read, so Detenido leaves the user and date panels set. The sign-in from the command line runs
// last, and only Firmado goes on to entrado().
Principal::Inicio Principal::alMostrar(const QStringList &argumentos, const QString &boleto)
{
    std::optional<OpcionesRegistro> o;
    try {
        o = dm_.leeRegistro();
    } catch (const plat::SettingsError &e) {
        comun::muestraError(e.message(), QStringLiteral("Error"));
        return Inicio::Termina;
    }
    if (!o) {
        comun::muestraError(QString::fromUtf8(kSinRegistro), QStringLiteral("Error"));
        return Inicio::Termina;
    }
    // Copied out of the optional so that opciones() keeps returning it after this call.
    opciones_ = *o;
    panelUsuario = QString::fromUtf8(kSeleccion);
    panelFecha = fechaLarga(QDate::currentDate());
    try {
        panelVersion = QStringLiteral("versión ") + leeVersion(QStringLiteral("FileVersion"));
    } catch (const ErrorVersion &e) {
        comun::muestraError(e.mensaje(), QStringLiteral("Error"));
        return Inicio::Detenido;
    }
    // A local Acceso on the same data module is enough: a successful arranque has already written
    // the user into dm_, which entrado() reads.
    Acceso acceso(dm_);
    switch (acceso.arranque(argumentos, boleto)) {
    case Acceso::Arranque::Termina:
        return Inicio::Termina;
    case Acceso::Arranque::Ventana:
        return Inicio::Ventana;
    case Acceso::Arranque::Firmado:
        break;
    }
    entrado();
    return Inicio::Firmado;
}

void Principal::entrado()
{
    // The name tomaRegistro stored in the data module replaces "Selección del usuario".
    panelUsuario = dm_.nombreUsuario;
    marco_.entraSesion();
}

// The active child closes before the permission check, so a refused action still leaves no child
// open. The report family and movement kind are stored before abreVentana so that the new window
// can read them while it is built. For example, Entradas has code 11100, tipoInforme -1 and
// tipoMovto 1, so only tipoMovto changes.
Principal::Resultado Principal::ejecuta(Accion accion)
{
    const DefAccion &d = defAccion(accion);
    // Parametros hides the bars first, even when its code is then refused.
    if (accion == Accion::Parametros)
        marco_.ocultaBarras();
    // The period closing checks its code first and closes the child only
    // once its question is answered Yes (the frame's closing does that).
    if (accion != Accion::Cierre)
        marco_.cierraHija();
    // A refused code shows textoAccesoDenegado's text for that code and opens nothing.
    if (!dm_.permite(d.codigo)) {
        comun::muestraError(textoAccesoDenegado(d.codigo), QStringLiteral("Error"));
        return Resultado::Negada;
    }
    if (d.tipoInforme >= 0)
        dm_.tipoInforme = quint8(d.tipoInforme);
    if (d.tipoMovto >= 0)
        tipoMovto = d.tipoMovto;
    marco_.abreVentana(accion);
    return Resultado::Abierta;
}

// The security program is a separate process, found next to this one, and gets the system number
// kSistema as its only argument. A launch failure returns Nada, which callers can tell apart from
// Negada for a refused code.
Principal::Resultado Principal::seguridad()
{
    marco_.cierraHija();
    if (!dm_.permite(proceso::kSeguridad)) {
        comun::muestraError(textoAccesoDenegado(proceso::kSeguridad), QStringLiteral("Error"));
        return Resultado::Negada;
    }
    if (!plat::lanza(plat::programaHermano(QStringLiteral("OndoSeguridad")), {QString::number(kSistema)})) {
        comun::muestraError(QString::fromUtf8(kNoSeInicio).arg(QStringLiteral("el programa de seguridad")),
                     QStringLiteral("Error"));
        return Resultado::Nada;
    }
    return Resultado::Abierta;
}

void Principal::cambiarUsuario()
{
    // Any answer but Yes leaves the session and the child window as they are.
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaCambio), QStringLiteral("Confirmar")) != comun::kSi)
        return;
    marco_.cierraHija();
    panelUsuario = QString::fromUtf8(kSeleccion);
    // The signed-in fields keep their values until the next sign-in; the
    // menus are disabled meanwhile.
    marco_.saleSesion();
}

void Principal::cerrarPrograma()
{
    if (comun::preguntaSiNo(QString::fromUtf8(kPreguntaCerrar), QStringLiteral("Confirmar")) == comun::kSi)
        marco_.cierraPrograma();
}

void Principal::calculadora()
{
    // A false return from plat::lanza is the only failure reported here, and the handler returns
    // nothing.
    if (!plat::lanza(plat::calculadora(), {}))
        comun::muestraError(QString::fromUtf8(kNoSeInicio).arg(QStringLiteral("la calculadora")), QStringLiteral("Error"));
}

void Principal::blocDeNotas()
{
    if (!plat::lanza(plat::blocDeNotas(), {}))
        comun::muestraError(QString::fromUtf8(kNoSeInicio).arg(QStringLiteral("el bloc de notas")), QStringLiteral("Error"));
}

} // namespace vendaroad
