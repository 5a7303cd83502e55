#include "InicioOperaciones.h"

#include "Arranque.h"
#include "Clock.h"
#include "Marco.h"
#include "PreguntasFrente.h"
#include "ServiciosPadre.h"
#include "Tdm.h"
#include "db/UnidadTrabajo.h"

#include <QFile>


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

void InicioOperaciones::alMostrar()
{
    dm_.mdLogo.clear();
    marco_.muestraMenuIzquierdo(false);

    if (!dm_.dbBDD_VD.connected())
        dm_.dbBDD_VD.connect();
    if (!dm_.dbBDD_SEG.connected())
        dm_.dbBDD_SEG.connect();
    dm_.trConsultas.startIfIdle();
    dm_.trSeg.startIfIdle();

    sucursales.clear();
    {
        fb::Query &q = dm_.qrSucursales;
        q.close();
        q.execute();
        while (q.next()) {
            Sucursal s;
            s.id = q.integer(QStringLiteral("id_sucursal"));
            s.descripcion = q.text(QStringLiteral("descripcion"));
            s.fechaOperacion = q.value(QStringLiteral("fecha_operacion")).toDate();
            s.turnoOperacion = q.integer(QStringLiteral("turno_operacion"));
            s.corteCaja = q.integer(QStringLiteral("corte_caja"));
            s.corteTurno = q.integer(QStringLiteral("corte_turno"));
            s.idCajero = q.integer(QStringLiteral("id_cajero"));
            s.idCartaUso = q.integer(QStringLiteral("id_carta_uso"));
            s.idDatosGenerales = q.integer(QStringLiteral("id_datos_generales"));
            s.sucMovVta = q.integer(QStringLiteral("suc_mov_vta"));
            s.sucMovDev = q.integer(QStringLiteral("suc_mov_dev"));
            sucursales.push_back(s);
        }
        q.close();
    }

    // The cashier list leaves the waiter profile out; without a usable
    // PERFIL_MESERO every user of the system is listed.
    cajeros.clear();
    {
        bool hayPerfil = false;
        const int perfilMesero = dm_.valorParametro(0, QStringLiteral("PERFIL_MESERO")).trimmed().toInt(&hayPerfil);
        fb::Query &q = dm_.qrUsuarios;
        q.close();
        q.setParam(QStringLiteral("sistema"), ServiciosPadre::SistemaFrente);
        q.execute();
        while (q.next()) {
            if (hayPerfil && q.integer(QStringLiteral("id_perfil")) == perfilMesero)
                continue;
            cajeros.push_back({q.integer(QStringLiteral("id_usuario")), q.text(QStringLiteral("descripcion"))});
        }
        q.close();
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

    if (operacionPdv) {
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

    cartas.clear();
    {
        dm_.trConsultas.startIfIdle();
        fb::Query &q = dm_.qrCartas;
        q.close();
        q.setParam(QStringLiteral("sucursal"), id);
        q.execute();
        while (q.next())
            cartas.push_back({q.integer(QStringLiteral("id")), q.text(QStringLiteral("descripcion"))});
        q.close();
    }
    if (s->idCartaUso != 0)
        carta = s->idCartaUso;
    else if (!cartas.empty())
        carta = cartas.front().clave;
    else
        carta.reset();

    movtoVenta = s->sucMovVta;
    movtoDevolucion = s->sucMovDev;
}

bool InicioOperaciones::fechaYaTrabajada(int idSucursal)
{
    fb::Query &q = dm_.qrFlash;
    q.close();
    fb::UnidadTrabajo unidad(dm_.trFlash);
    q.setSql(QStringLiteral("select distinct folio from t_cuentas_enc_h where id_sucursal = :sucursal and "
                            "fecha = :fecha"));
    q.bind({{"sucursal", idSucursal}, {"fecha", fecha}});
    q.execute();
    const bool hay = q.next();
    q.close();
    q.setSql({});
    unidad.confirma();
    return hay;
}

bool InicioOperaciones::turnoYaTrabajado(int idSucursal)
{
    fb::Query &q = dm_.qrFlash;
    q.close();
    fb::UnidadTrabajo unidad(dm_.trFlash);
    q.setSql(QStringLiteral("select max(turno) as turno from t_cuentas_enc where id_sucursal = :sucursal and "
                            "fecha = :fecha"));
    q.bind({{"sucursal", idSucursal}, {"fecha", fecha}});
    q.execute();
    int maximo = 0;
    if (q.next())
        maximo = q.integer(QStringLiteral("turno"));
    q.close();
    q.setSql({});
    unidad.confirma();
    // A new turn must be later than every turn already used on that date.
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
    if (!operacionPdv && textoCarta().isEmpty()) {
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
    if (fechaHabilitada && fechaYaTrabajada(fila.id)) {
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
        marco_.fijaTitulo(dm_.nombreSucursal + QStringLiteral(" - CAJA"));

    dm_.trConsultas.startIfIdle();
    if (dm_.idArea == 0) {
        fb::Query &q = dm_.qrAreas;
        q.close();
        q.execute();
        if (q.next())
            dm_.idArea = q.integer(QStringLiteral("id"));
        q.close();
    }

    cargaLogoSucursal(fila);

    // List parameters of the open-checks screen and counter sales.
    dm_.qrCuentasEnc.bind({{"sucursal", dm_.idSucursal},
                           {"fecha", dm_.fechaOperacion.date()},
                           {"estatus2", QString(estado_cuenta::kBloqueada)}});
    dm_.qrCtasInfo.setParam(QStringLiteral("sucursal"), dm_.idSucursal);
    dm_.qrFormasPago.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);
    dm_.qrCuentasDetN.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);
    dm_.qrCuentasDetD.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);
    cierraTransaccion(dm_, dm_.trConsultas);
    dm_.qrUsuarios.close();
    if (dm_.trSeg.active())
        dm_.trSeg.commit();

    if (fechaHabilitada || turnoHabilitado)
        abreDia();

    // Menu order, numbering and waiting time of the day.
    Arranque(dm_, marco_).fijaParametrosDia();

    if (operacionPdv) {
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
    fb::Query &q = dm_.qrDatosGral;
    q.close();
    q.setParam(QStringLiteral("id"), s.idDatosGenerales);
    q.execute();
    RegistroLogo r;
    int idFolios = 0;
    if (q.next()) {
        r.id = q.integer(QStringLiteral("id"));
        r.logo = q.value(QStringLiteral("logo")).toByteArray();
        idFolios = q.integer(QStringLiteral("id_folios"));
    }
    q.close();
    r.nombre = dm_.nombreSucursal.left(100);
    if (r.logo.isEmpty()) {
        QFile f(dm_.carpetaTrabajo() + QStringLiteral("/vdImg/logo.jpg"));
        if (f.open(QIODevice::ReadOnly))
            r.logo = f.readAll();
    }
    dm_.mdLogo.clear();
    dm_.mdLogo.push_back(r);

    // Invoice folio set of the company, when the branch invoices with it.
    if (dm_.valorParametro(dm_.idSucursal, QStringLiteral("FACTURAS_CBB")) == QStringLiteral("1")) {
        dm_.idFolios = idFolios;
        dm_.qrDatosFact.setParam(QStringLiteral("id"), s.idDatosGenerales);
    } else {
        dm_.idFolios = 0;
    }
}

void InicioOperaciones::abreDia()
{
    fb::UnidadTrabajo unidad(dm_.trCaptura);
    fb::Query sp(dm_.trCaptura,
                 QStringLiteral("execute procedure SP_INI_FIN(:e_id_sucursal, :e_fecha, :e_turno, :e_efe_ini, "
                                ":e_dlls_tc, :e_id_cajero, :e_id_carta)"));
    sp.bind({{"e_id_sucursal", dm_.idSucursal},
             {"e_fecha", dm_.fechaOperacion.date()},
             {"e_turno", int(dm_.turno)},
             {"e_efe_ini", 0.0},
             {"e_dlls_tc", 1.0},
             {"e_id_cajero", dm_.idCajero},
             {"e_id_carta", dm_.idCarta}});
    sp.execute();
    sp.close();
    sp.unprepare();
    unidad.confirma();
}

void InicioOperaciones::cerrar()
{
    marco_.cierraPrograma();
}
