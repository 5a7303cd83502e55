#include "Arranque.h"

#include "touch/Preguntas.h"
#include "print/Escapes.h"
#include "Settings.h"

#include <QFile>

namespace {

const char *const kSinRegistro = "No se encontraron datos en el registro del sistema!";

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
    cfg.idArea = enteroO(texto("area_trabajo", ok), 0);
    cfg.idSucursal = enteroO(texto("id_sucursal", ok), 0);
    cfg.moverPantalla = texto("mover_pantalla", ok) == QStringLiteral("1");
    cfg.operacionPdv = texto("operacion_pdv", ok) == QStringLiteral("1");
    const QString teclado = texto("teclado_pantalla", ok);
    cfg.tecladoPantalla = !ok || teclado != QStringLiteral("0");
    cfg.terminalMeseros = texto("terminal_meseros", ok) == QStringLiteral("1");
    cfg.usuarioBd = vd->databaseUser(QStringLiteral("LUMTRA"));
    cfg.claveBd = vd->databasePassword();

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
    dm_.mdLogo.clear();
    RegistroLogo r;
    r.id = id;
    r.nombre = nombre.left(100);
    r.logo = logo.isEmpty() ? leeArchivo(dm_.carpetaTrabajo() + QStringLiteral("/vdImg/logo.jpg")) : logo;
    dm_.mdLogo.push_back(r);
}

bool Arranque::ejecuta(const QString &version)
{
    v_.muestraMenuPrincipal();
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
    operacionPdv = cfg.operacionPdv;
    dm_.tecladoPantalla = cfg.tecladoPantalla;
    sucursalPdv = 0;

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
    v_.muestraAcceso(QStringLiteral("Versión ") + version);
    return true;
}

void Arranque::caminoMesero()
{
    if (!dm_.dbBDD_VD.connected())
        dm_.dbBDD_VD.connect();
    dm_.trConsultas.startIfIdle();
    fb::Query &suc = dm_.qrSucursales;
    suc.execute();
    // The terminal's branch, or the first branch when it has none.
    QVector<QVariant> fila;
    QVector<QVariant> primera;
    QStringList columnas;
    while (suc.next()) {
        if (primera.isEmpty())
            primera = suc.row();
        if (suc.integer(QStringLiteral("id_sucursal")) == dm_.idSucursal) {
            fila = suc.row();
            break;
        }
    }
    for (int i = 0; i < suc.columnCount(); ++i)
        columnas << suc.columnName(i).toLower();
    suc.close();
    if (fila.isEmpty())
        fila = primera;
    auto campo = [&](const char *nombre) { return fila.value(int(columnas.indexOf(QString::fromLatin1(nombre)))); };

    if (campo("corte_caja").toInt() == 1 && campo("corte_turno").toInt() == 1) {
        // Day and turn both cut: the first user who signs in opens a new day.
        v_.fijaBanderaInicio(true);
        return;
    }

    if (!dm_.dbBDD_SEG.connected())
        dm_.dbBDD_SEG.connect();
    dm_.trSeg.startIfIdle();
    dm_.idCajero = campo("id_cajero").toInt();
    {
        fb::Query &us = dm_.qrUsuarios;
        us.setParam(QStringLiteral("sistema"), 9);
        us.execute();
        // The cashier's name, or the first user's when the cashier is not there.
        QString nombre;
        bool primero = true;
        while (us.next()) {
            const bool esCajero = us.integer(QStringLiteral("id_usuario")) == dm_.idCajero;
            if (primero || esCajero)
                nombre = us.text(QStringLiteral("descripcion"));
            primero = false;
            if (esCajero)
                break;
        }
        us.close();
        dm_.nombreCajero = nombre;
    }

    dm_.nombreSucursal = campo("descripcion").toString();
    dm_.idCarta = campo("id_carta_uso").toInt();
    dm_.fechaOperacion = QDateTime(campo("fecha_operacion").toDate(), QTime(0, 0));
    dm_.turno = quint8(campo("turno_operacion").toInt());
    dm_.nombreTurno = nombreTurno(dm_.turno, dm_.nombreTurno);

    dm_.terminalCaja = false;
    v_.modoMesero();

    // The branch's company row gives the logo shown by the sign-in.
    {
        fb::Query &dg = dm_.qrDatosGral;
        dg.setParam(QStringLiteral("id"), campo("id_datos_generales").toInt());
        dg.execute();
        int id = 0;
        QByteArray logo;
        if (dg.next()) {
            id = dg.integer(QStringLiteral("id"));
            logo = dg.value(QStringLiteral("logo")).toByteArray();
        }
        dg.close();
        cargaLogo(id, dm_.nombreSucursal, logo);
    }

    // List parameters of the open-checks screen.
    dm_.qrCuentasEnc.bind({{"sucursal", dm_.idSucursal}, {"fecha", dm_.fechaOperacion.date()}, {"estatus2", "B"}});
    dm_.qrCtasInfo.setParam(QStringLiteral("sucursal"), dm_.idSucursal);
    dm_.qrFormasPago.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);
    dm_.qrCuentasDetN.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);
    dm_.qrCuentasDetD.setParam(QStringLiteral("id_sucursal"), dm_.idSucursal);

    for (fb::Query *q : dm_.datasetsDe(dm_.trConsultas))
        q->close();
    dm_.trConsultas.commit();
    if (dm_.trSeg.active())
        dm_.trSeg.commit();

    fijaParametrosDia();
    dm_.escribeBitacora(QStringLiteral("inicia TERMINAL DE MESERO - ok"));
    v_.ocultaCerrarAcceso();
}

void Arranque::fijaParametrosDia()
{
    dm_.fijaOrdenCarta(dm_.valorParametro(dm_.idSucursal, QStringLiteral("CARTA_ALFA")) == QStringLiteral("1")
                           ? Tdm::OrdenCarta::Alfabetico
                           : Tdm::OrdenCarta::PorPosicion);
    dm_.folio = 0;
    dm_.comanda = 0;
    dm_.partida = 0;
    dm_.numLlevar = 0;
    dm_.tiempoEsperaTM = enteroO(dm_.valorParametro(dm_.idSucursal, QStringLiteral("TIEMPO_ESPERA_TM")), 1);
}
