/*
 * Runs the front's start-up once. ejecuta shows the main menu and a default logo, reads the per-PC
 * settings through leeConfiguracion, and copies them into the data module, both database
 * connections and the window. It then sets the printer escape strings and creates the sign-in. A
 * cashier terminal only flags the sign-in to start a day. A waiter terminal runs caminoMesero,
 * which picks its branch row, fills the cashier, turn and day into dm_, loads the branch logo,
 * commits the open transactions and sets the day's parameters. Any missing key or settings error
 * shows a message, closes the program and returns false.
 */
#include "pos/shell/data/Arranque.h"

#include "pos/shell/touch/Preguntas.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/ServicioAcceso.h"
#include "pos/shell/data/ServicioInicio.h"
#include "platform/print/Escapes.h"
#include "platform/Settings.h"

#include <QFile>

#include <limits>

namespace vendaro {

namespace {

const char *const kSinRegistro = "No se encontraron datos en el registro del sistema!";

// A file that is missing or cannot be opened gives an empty array, so the logo record is left with
// no picture.
QByteArray leeArchivo(const QString &ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

} // namespace

bool Arranque::leeConfiguracion(ConfiguracionEquipo &cfg, QString &faltante)
{
    const auto vd = plat::SettingsKey::open(QStringLiteral("Vendaro"));
    if (!vd) {
        faltante = QStringLiteral("Vendaro");
        return false;
    }
    cfg.ruta = vd->text(QStringLiteral("ruta"));
    cfg.servidor = vd->text(QStringLiteral("servidor"));
    cfg.lugarImpresion = vd->text(QStringLiteral("lugar_impresion")).toUpper();
    cfg.nombreTerminal = vd->text(QStringLiteral("nombre_terminal"));
    // The switches take their default when their value cannot be read.
    auto texto = [&](const char *nombre, bool &ok) {
        try {
            ok = true;
            return vd->text(QString::fromLatin1(nombre));
        } catch (const plat::SettingsError &) {
            ok = false;
            return QString();
        }
    };
    bool ok = false;
    // An id is a whole number of 0 or more; absent or empty it is 0, and a
    // value of another type takes that default too. Any other text ends the
    // start with a message that names it: the terminal must not work on as
    // another branch or area.
    auto id = [&](const char *nombre) {
        // texto only probes whether the value can be read. When it can, integer() enforces the
        // range 0 to INT_MAX, and its SettingsError is not caught here, so it reaches ejecuta.
        texto(nombre, ok);
        return ok ? vd->integer(QString::fromLatin1(nombre), 0, std::numeric_limits<int>::max()) : 0;
    };
    cfg.idArea = id("area_trabajo");
    cfg.idSucursal = id("id_sucursal");
    // Only the exact text "1" turns these switches on. An unreadable value gives empty text, which
    // means off.
    cfg.moverPantalla = texto("mover_pantalla", ok) == QStringLiteral("1");
    cfg.operacionPdv = texto("operacion_pdv", ok) == QStringLiteral("1");
    const QString teclado = texto("teclado_pantalla", ok);
    // The on-screen keyboard is the reverse case: it stays on unless the value reads exactly "0",
    // and an unreadable value also leaves it on.
    cfg.tecladoPantalla = !ok || teclado != QStringLiteral("0");
    cfg.terminalMeseros = texto("terminal_meseros", ok) == QStringLiteral("1");
    cfg.usuarioBd = vd->databaseUser(QStringLiteral("LUMTRA"));
    cfg.claveBd = vd->databasePassword();

    // Opened only after the "Vendaro" key is read, so faltante names the first missing key.
    const auto seg = plat::SettingsKey::open(QStringLiteral("Seguridad"));
    if (!seg) {
        faltante = QStringLiteral("Seguridad");
        return false;
    }
    cfg.rutaSeg = seg->text(QStringLiteral("ruta"));
    cfg.servidorSeg = seg->text(QStringLiteral("servidor"));
    cfg.usuarioSeg = seg->databaseUser(QStringLiteral("sysdba"));
    cfg.claveSeg = seg->databasePassword();
    return true;
}

// Turns 1 to 3 have fixed names. Any other number, such as 0, keeps the name passed in.
QString Arranque::nombreTurno(int turno, const QString &actual)
{
    switch (turno) {
    case 1: return QStringLiteral("Matutino");
    case 2: return QStringLiteral("Vespertino");
    case 3: return QStringLiteral("Nocturno");
    default: return actual;
    }
}

void Arranque::cargaLogo(int id, const QString &nombre, const QByteArray &logo)
{
    // Cleared before the push, so mdLogo always holds exactly one record after a call.
    dm_.mdLogo.clear();
    RegistroLogo r;
    r.id = id;
    r.nombre = nombre.left(100);
    // An empty logo falls back to vdImg/logo.jpg under the working folder.
    r.logo = logo.isEmpty() ? leeArchivo(dm_.carpetaTrabajo() + QStringLiteral("/vdImg/logo.jpg")) : logo;
    dm_.mdLogo.push_back(r);
}

bool Arranque::ejecuta(const QString &version)
{
    v_.muestraMenuPrincipal();
    // A default logo record is loaded before anything can fail, so the sign-in has one even when
    // the waiter path does not replace it.
    cargaLogo(-1, QStringLiteral("VENDARO\r\n\r\nsoftware punto de venta"), {});

    ConfiguracionEquipo cfg;
    QString faltante;
    try {
        if (!leeConfiguracion(cfg, faltante)) {
            v_.muestraMensaje(mensaje::kError, QString::fromLatin1(kSinRegistro), true);
            v_.cierraPrograma();
            return false;
        }
    } catch (const plat::SettingsError &e) {
        v_.muestraMensaje(mensaje::kError, e.message(), true);
        v_.cierraPrograma();
        return false;
    }

    dm_.lugarImpresion = cfg.lugarImpresion;
    dm_.nombreTerminal = cfg.nombreTerminal;
    dm_.idArea = cfg.idArea;
    dm_.idSucursal = cfg.idSucursal;
    v_.fijaArrastre(cfg.moverPantalla);
    dm_.estado.operacionPdv = cfg.operacionPdv;
    dm_.tecladoPantalla = cfg.tecladoPantalla;
    dm_.estado.sucursalPdv = 0;

    // The folder is joined with no separator, so the setting must already end in one, e.g.
    // "/datos/" gives "/datos/BDD_VD.FDB".
    dm_.dbBDD_VD.setPath(cfg.ruta + QStringLiteral("BDD_VD.FDB"));
    dm_.dbBDD_VD.setServer(cfg.servidor);
    dm_.dbBDD_VD.setUser(cfg.usuarioBd);
    dm_.dbBDD_VD.setPassword(cfg.claveBd);
    dm_.dbBDD_SEG.setPath(cfg.rutaSeg + QStringLiteral("BDD_SEG.FDB"));
    dm_.dbBDD_SEG.setServer(cfg.servidorSeg);
    dm_.dbBDD_SEG.setUser(cfg.usuarioSeg);
    dm_.dbBDD_SEG.setPassword(cfg.claveSeg);

    using plat::convierteEscapes;
    dm_.escCorte = convierteEscapes(QStringLiteral("[#27][i]"));
    dm_.escCajon = convierteEscapes(QStringLiteral("[#27][p][0][#100][#100]"));
    dm_.escNormal = convierteEscapes(QStringLiteral("[#27][#33][#0]"));
    dm_.escDobleAlto = convierteEscapes(QStringLiteral("[#27][#33][#16]"));

    v_.creaAcceso();
    if (!cfg.terminalMeseros)
        v_.fijaBanderaInicio(true);
    else
        caminoMesero();
    // Shown last, after the waiter path may have hidden the sign-in's close button.
    v_.muestraAcceso(QStringLiteral("Versión ") + version);
    return true;
}

void Arranque::caminoMesero()
{
    if (!dm_.dbBDD_VD.connected())
        dm_.dbBDD_VD.connect();
    ServicioInicio inicio(dm_);
    // The terminal's branch, or the first branch when it has none.
    const std::vector<DatosSucursal> sucursales = inicio.sucursales();
    DatosSucursal fila;
    if (!sucursales.empty())
        fila = sucursales.front();
    // A row matching the terminal's branch replaces the first row picked above.
    for (const DatosSucursal &s : sucursales)
        if (s.id == dm_.idSucursal) {
            fila = s;
            break;
        }

    if (fila.corteCaja == 1 && fila.corteTurno == 1) {
        // Day and turn both cut: the first user who signs in opens a new day.
        v_.fijaBanderaInicio(true);
        return;
    }

    if (!dm_.dbBDD_SEG.connected())
        dm_.dbBDD_SEG.connect();
    dm_.idCajero = fila.idCajero;
    // The cashier's name, or the first user's when the cashier is not there.
    dm_.nombreCajero = ServicioAcceso(dm_).nombreUsuario(kSistemaFrente, dm_.idCajero).value_or(QString());

    dm_.nombreSucursal = fila.descripcion;
    dm_.idCarta = fila.idCartaUso;
    dm_.fechaOperacion = QDateTime(fila.fechaOperacion, QTime(0, 0));
    // The turn is kept as one byte and named from that value. A turn outside 1 to 3 keeps the name
    // already held.
    dm_.turno = quint8(fila.turnoOperacion);
    dm_.nombreTurno = nombreTurno(dm_.turno, dm_.nombreTurno);

    dm_.terminalCaja = false;
    v_.modoMesero();

    // The branch's company row gives the logo shown by the sign-in.
    const std::optional<DatosGenerales> datos = inicio.datosGenerales(fila.idDatosGenerales);
    // With no company row the id is 0 and the logo is empty, so cargaLogo falls back to the image
    // file.
    cargaLogo(datos ? datos->id : 0, dm_.nombreSucursal, datos ? datos->logo : QByteArray());

    // The day's context of the open-checks screen's lists.
    dm_.fijaListasDelDia();
    // The datasets on trConsultas are closed before its commit.
    for (fb::Query *q : dm_.datasetsDe(dm_.trConsultas))
        q->close();
    if (dm_.trConsultas.active())
        dm_.trConsultas.commit();
    if (dm_.trSeg.active())
        dm_.trSeg.commit();

    fijaParametrosDia();
    dm_.escribeBitacora(QStringLiteral("inicia TERMINAL DE MESERO - ok"));
    v_.ocultaCerrarAcceso();
}

void Arranque::fijaParametrosDia()
{
    // A new day starts with the take-away counter at 0.
    dm_.numLlevar = 0;
    dm_.tiempoEsperaTM = enteroO(dm_.valorParametro(dm_.idSucursal, QStringLiteral("TIEMPO_ESPERA_TM")), 1);
    // Alphabetical menu order applies only when the parameter is exactly "1".
    dm_.cartaAlfabetica = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CARTA_ALFA")) == QStringLiteral("1");
}

} // namespace vendaro
