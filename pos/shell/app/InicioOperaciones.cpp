#include "pos/shell/app/InicioOperaciones.h"

#include "pos/shell/data/Arranque.h"
#include "platform/Clock.h"
#include "platform/print/TextoRollo.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/ServicioAcceso.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Tdm.h"

#include <QFile>

namespace vendaro {

namespace {

QString textoDe(const std::vector<InicioOperaciones::Elemento> &lista, const std::optional<int> &clave)
{
    if (!clave)
        return {};
    for (const auto &e : lista)
        if (e.clave == *clave)
            return e.texto;
    return {};
}

} // namespace

const QStringList &InicioOperaciones::turnos()
{
    static const QStringList lista{QStringLiteral("Matutino"), QStringLiteral("Vespertino"),
                                   QStringLiteral("Nocturno")};
    return lista;
}

const InicioOperaciones::Sucursal *InicioOperaciones::filaSucursal() const
{
    if (!sucursal)
        return nullptr;
    for (const auto &s : sucursales)
        if (s.id == *sucursal)
            return &s;
    return nullptr;
}

QString InicioOperaciones::textoSucursal() const
{
    const Sucursal *s = filaSucursal();
    return s ? s->descripcion : QString();
}

QString InicioOperaciones::textoCajero() const
{
    return textoDe(cajeros, cajero);
}

QString InicioOperaciones::textoCarta() const
{
    return textoDe(cartas, carta);
}

QString textoCambioSucursal(const DatosSucursal &antes, const DatosSucursal &ahora)
{
    auto dia = [](const DatosSucursal &s) { return s.fechaOperacion.toString(QStringLiteral("dd/MM/yyyy")); };
    QString que;
    if (antes.corteCaja == 0 && ahora.corteCaja == 1)
        que = QStringLiteral("Otra terminal hizo el corte de caja del día %1").arg(dia(antes));
    else if (antes.corteCaja == 1 && ahora.corteCaja == 0)
        que = QStringLiteral("Otra terminal abrió el día %1, turno %2,").arg(dia(ahora)).arg(ahora.turnoOperacion);
    else if (ahora.corteCaja == 1 && ahora.cortes != antes.cortes)
        que = QStringLiteral("Otra terminal abrió el día %1 y le hizo el corte de caja").arg(dia(ahora));
    else if (antes.corteTurno == 0 && ahora.corteTurno == 1)
        que = QStringLiteral("Otra terminal hizo el corte del turno %2 del día %1")
                  .arg(dia(antes))
                  .arg(antes.turnoOperacion);
    else if (antes.corteTurno == 1 && ahora.corteTurno == 0)
        que = QStringLiteral("Otra terminal abrió el turno %2 del día %1").arg(dia(ahora)).arg(ahora.turnoOperacion);
    else
        que = QStringLiteral("Otra terminal cambió la operación de la sucursal al día %1, turno %2,")
                  .arg(dia(ahora))
                  .arg(ahora.turnoOperacion);
    return que + QStringLiteral(" mientras se mostraba esta pantalla!\rNo se abrió el día ni el turno: revise los "
                                "datos e inicie de nuevo.");
}

void InicioOperaciones::alMostrar()
{
    dm_.mdLogo.clear();
    marco_.muestraMenuIzquierdo(false);

    if (!dm_.dbBDD_VD.connected())
        dm_.dbBDD_VD.connect();
    if (!dm_.dbBDD_SEG.connected())
        dm_.dbBDD_SEG.connect();

    sucursales = servicio_.sucursales();

    // The cashier list leaves the waiter profile out; without a usable
    // PERFIL_MESERO every user of the system is listed.
    cajeros.clear();
    {
        bool hayPerfil = false;
        const int perfilMesero = dm_.valorParametro(0, QStringLiteral("PERFIL_MESERO")).trimmed().toInt(&hayPerfil);
        for (const UsuarioSistema &u : ServicioAcceso(dm_).usuarios(ServiciosPadre::SistemaFrente))
            if (!hayPerfil || u.idPerfil != perfilMesero)
                cajeros.push_back({u.id, u.descripcion});
    }

    const int id = dm_.idSucursal >= 1 ? dm_.idSucursal : (sucursales.empty() ? 0 : sucursales.front().id);
    // A branch id that no row has leaves the field empty.
    sucursal = id;
    if (filaSucursal())
        cambiaSucursal(id);
    else
        sucursal.reset();

    if (!cajero)
        cajero = dm_.idUsuario;

    if (dm_.estado.operacionPdv) {
        cartaVisible = false;
        terminalVisible = false;
    }
}

void InicioOperaciones::cambiaSucursal(int id)
{
    sucursal = id;
    const Sucursal *s = filaSucursal();
    if (!s)
        return;
    fecha = s->fechaOperacion.isValid() ? s->fechaOperacion : plat::Clock::today();
    turno = (s->turnoOperacion >= 1 && s->turnoOperacion <= 3) ? s->turnoOperacion - 1 : -1;

    auto cajeroModificable = [&] {
        return dm_.valorParametro(dm_.idSucursal, QStringLiteral("MODIF_CAJERO")) != QStringLiteral("0");
    };
    if (s->corteCaja == 1) {
        fechaHabilitada = true;
        turnoHabilitado = true;
        if (cajeroModificable())
            cajeroHabilitado = true;
        cartaHabilitada = true;
    } else if (s->corteTurno == 1) {
        turnoHabilitado = true;
        if (cajeroModificable())
            cajeroHabilitado = true;
        cartaHabilitada = true;
    } else {
        fechaHabilitada = false;
        turnoHabilitado = false;
        cajeroHabilitado = false;
        cartaHabilitada = false;
        cajero = s->idCajero;
    }

    cartas = servicio_.cartas(id);
    if (s->idCartaUso != 0)
        carta = s->idCartaUso;
    else if (!cartas.empty())
        carta = cartas.front().clave;
    else
        carta.reset();

    dm_.estado.movtoVenta = s->sucMovVta;
    dm_.estado.movtoDevolucion = s->sucMovDev;
}

bool InicioOperaciones::turnoYaTrabajado(int idSucursal)
{
    // A new turn must be later than every turn already used on that date.
    const int maximo = servicio_.ultimoTurno(idSucursal, fecha);
    return maximo > 0 && maximo >= turno + 1;
}

InicioOperaciones::Resultado InicioOperaciones::iniciar()
{
    auto aviso = [&](const QString &texto) { preguntas_.muestraMensaje(mensaje::kAviso, texto, true); };
    if (textoSucursal().isEmpty()) {
        aviso(QStringLiteral("Debe seleccionar la sucursal!"));
        return Resultado::Detenido;
    }
    if (turno < 0 || turno > 2) {
        aviso(QStringLiteral("Debe seleccionar el turno de operación!"));
        return Resultado::Detenido;
    }
    // On a counter-sales PC the menu field is hidden and cannot be filled.
    if (!dm_.estado.operacionPdv && textoCarta().isEmpty()) {
        aviso(QStringLiteral("No ha seleccionado una carta!"));
        return Resultado::Detenido;
    }
    if (textoCajero().isEmpty()) {
        aviso(QStringLiteral("No ha seleccionado el cajero!"));
        return Resultado::Detenido;
    }

    // The checks look at the branch chosen on this screen, whose day or turn
    // is about to be opened.
    const Sucursal fila = *filaSucursal();
    if (fechaHabilitada && servicio_.fechaTrabajada(fila.id, fecha)) {
        aviso(QStringLiteral("Ya se trabajó con esa fecha de operación!"));
        return Resultado::FocoFecha;
    }
    if (turnoHabilitado && turnoYaTrabajado(fila.id)) {
        aviso(QStringLiteral("Ya se trabajó con ese turno de operación!"));
        return Resultado::FocoTurno;
    }
    if (fecha != plat::Clock::today()) {
        const QChar r = preguntas_.muestraMensaje(
            mensaje::kPregunta,
            QStringLiteral("La fecha de operación seleccionada no corresponde a la fecha actual del sistema.\r"
                           "Desea continuar?"),
            true);
        if (r == respuesta::kNo)
            return fechaHabilitada ? Resultado::FocoFecha : Resultado::Detenido;
    }

    // The opening checks in its own write that the branch is still as this
    // screen read it: another terminal may have cut or opened the day or
    // the turn meanwhile. Then nothing is written, the change is told and
    // the screen shows the branch as it is now. Taking over the running day
    // reads it again the same way, so that a day cut meanwhile is not
    // worked in.
    const std::optional<Sucursal> ahora =
        (fechaHabilitada || turnoHabilitado)
            ? servicio_.abreDia({fila.id, fecha, turno + 1, cajero.value_or(0), carta.value_or(0)}, fila)
            : servicio_.diaCambiado(fila);
    if (ahora) {
        dm_.escribeBitacora(QStringLiteral("inicio de operaciones: la sucursal cambió en otra terminal - error"));
        aviso(textoCambioSucursal(fila, *ahora));
        sucursales = servicio_.sucursales();
        cambiaSucursal(fila.id);
        return Resultado::Detenido;
    }

    // Working context of the day.
    dm_.idSucursal = fila.id;
    dm_.nombreSucursal = fila.descripcion;
    dm_.idCarta = carta.value_or(0);
    dm_.fechaOperacion = QDateTime(fecha, QTime(0, 0));
    dm_.turno = quint8(turno + 1);
    dm_.nombreTurno = turnos().at(turno);
    dm_.terminalCaja = !terminalMesero;
    dm_.idCajero = cajero.value_or(0);
    dm_.nombreCajero = textoCajero();

    if (!dm_.terminalCaja)
        marco_.modoMesero();
    else
        // The branch's name comes from the database: a control character
        // in it is not shown in the title bar.
        marco_.fijaTitulo(plat::limpiaTexto(dm_.nombreSucursal) + QStringLiteral(" - CAJA"));

    if (dm_.idArea == 0) {
        if (const std::optional<int> area = servicio_.primeraArea())
            dm_.idArea = *area;
    }

    // The day's context of the open-checks screen and counter sales.
    cargaLogoSucursal(fila);
    dm_.fijaListasDelDia();
    cierraTransaccion(dm_, dm_.trConsultas);
    if (dm_.trSeg.active())
        dm_.trSeg.commit();

    // Numbering and waiting time of the day.
    Arranque(dm_, marco_).fijaParametrosDia();

    if (dm_.estado.operacionPdv) {
        dm_.escribeBitacora(QStringLiteral("inicia CAJA PDV - ok"));
        marco_.cambiaPantalla(pantalla::kVentasMostrador);
    } else if (dm_.terminalCaja) {
        dm_.escribeBitacora(QStringLiteral("inicia CAJA - ok"));
        marco_.cambiaPantalla(pantalla::kCuentas);
    } else {
        dm_.escribeBitacora(QStringLiteral("inicia TERMINAL DE MESERO - ok"));
        marco_.cambiaPantalla(pantalla::kAcceso);
    }
    return Resultado::Cambio;
}

void InicioOperaciones::cargaLogoSucursal(const Sucursal &s)
{
    const std::optional<DatosGenerales> datos = servicio_.datosGenerales(s.idDatosGenerales);
    RegistroLogo r;
    if (datos) {
        r.id = datos->id;
        r.logo = datos->logo;
    }
    r.nombre = dm_.nombreSucursal.left(100);
    if (r.logo.isEmpty()) {
        QFile f(dm_.carpetaTrabajo() + QStringLiteral("/vdImg/logo.jpg"));
        if (f.open(QIODevice::ReadOnly))
            r.logo = f.readAll();
    }
    dm_.mdLogo.clear();
    dm_.mdLogo.push_back(r);

    // Invoice folio set of the company, when the branch invoices with it.
    if (dm_.valorParametro(dm_.idSucursal, QStringLiteral("FACTURAS_CBB")) == QStringLiteral("1"))
        dm_.idFolios = datos ? datos->idFolios : 0;
    else
        dm_.idFolios = 0;
}

void InicioOperaciones::cerrar()
{
    marco_.cierraPrograma();
}

} // namespace vendaro
