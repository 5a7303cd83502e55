#include "pos/checks/cancel/ComandosCancela.h"

#include "pos/checks/Guardas.h"
#include "pos/checks/BloqueoCuenta.h"
#include "pos/checks/ComandosMesa.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/checks/cancel/ComandaRollo.h"
#include "pos/checks/data/ServicioCancela.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Marco.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <algorithm>

namespace vendaro {

namespace {

const QString kBloqueada =
    QStringLiteral("La mesa está bloqueada por el momento, \rfavor de intentar el cambio más tarde!");

} // namespace

ComandosCancela::ComandosCancela(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
                                 DialogoCta dialogoCta, DialogoProd dialogoProd)
    : dm_(dm), preguntas_(preguntas), marco_(marco), lista_(lista), dialogoCta_(std::move(dialogoCta)),
      dialogoProd_(std::move(dialogoProd))
{
}

ComandosCancela::Resultado ComandosCancela::aCtaCancelar()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    lista_.seleccion.folio = folio;
    dm_.escribeBitacora(QStringLiteral("cancelar cuenta de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    ServicioCancela servicio(dm_);
    auto sinImprimir = [&] {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Debe imprimir la cuenta para proceder con la cancelación!"), false);
        dm_.escribeBitacora(QStringLiteral("la cuenta no ha sido impresa - error"));
        return Resultado::Detenido;
    };
    {
        const std::optional<EncabezadoCancela> e = servicio.encabezado(folio);
        if (e && e->impresa == 0)
            return sinImprimir();
    }
    std::optional<Supervisor> autoriza;
    const auto permiso = [&] {
        autoriza = pideDerecho(dm_, preguntas_,
                               PeticionDerecho(proceso::kCancelarCuenta)
                                   .anotaConDerecho(QStringLiteral("con autorización para cancelar cuentas - ok"))
                                   .anotaDenegado(QStringLiteral("1108-sin acceso para cancelar cuentas - error"))
                                   .anotaAutorizado(QStringLiteral("cancelación de la cuenta autorizado:"),
                                                    QString()));
        return autoriza.has_value();
    };
    if (BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::Cancelacion, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion suelta(dm_, folio);
    // Read again now that this terminal holds it: an order sent in between
    // left it unprinted.
    const std::optional<EncabezadoCancela> e = servicio.encabezado(folio);
    if (!e || e->impresa == 0)
        return sinImprimir();
    CancelaCta logica(dm_, preguntas_, folio, e->mesa, autoriza.value_or(Supervisor()));
    logica.alMostrar();
    dialogoCta_(logica);
    if (!logica.terminada())
        logica.cancela();
    // A cancelled check leaves the list: its row is not looked for again.
    if (logica.cancelada())
        lista_.seleccion.folio = 0;
    suelta.entrega();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

ComandosCancela::Resultado ComandosCancela::ar()
{
    return producto(false);
}

ComandosCancela::Resultado ComandosCancela::aProdMover()
{
    return producto(true);
}

ComandosCancela::Resultado ComandosCancela::producto(bool mover)
{
    const FilaCuenta *fila = lista_.cuentaActual();
    const LineaVista *lv = lista_.lineaSeleccionada();
    if (!fila || !lv)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    lista_.seleccion.folio = folio;
    lista_.seleccion.comanda = lv->comanda;
    lista_.seleccion.partida = lv->partida;
    dm_.escribeBitacora((mover ? QStringLiteral("mover ") : QStringLiteral("cancelar ")) + lv->descripcion +
                        QStringLiteral(" de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    std::optional<Supervisor> autoriza;
    const auto permiso = [&] {
        autoriza =
            mover ? pideDerecho(dm_, preguntas_,
                                PeticionDerecho(proceso::kMoverProductos)
                                    .anotaConDerecho(QStringLiteral("con autorización para mover productos - ok"))
                                    .anotaDenegado(QStringLiteral("1203-sin acceso para mover productos - error"))
                                    .anotaAutorizado(QStringLiteral("movimiento de producto autorizado:"),
                                                     QStringLiteral(" "), QStringLiteral(" - Ok")))
                  : pideDerecho(dm_, preguntas_,
                                PeticionDerecho(proceso::kCancelarProductos)
                                    .anotaConDerecho(QStringLiteral("con autorización para cancelar productos - ok"))
                                    .anotaDenegado(QStringLiteral("1202-sin acceso para cancelar productos - error"))
                                    .anotaAutorizado(QStringLiteral("cancelación de productos autorizado:"),
                                                     QString()));
        return autoriza.has_value();
    };
    if (BloqueoCuenta(dm_, preguntas_, marco_)
            .toma(folio, mover ? ComandoCuenta::MoverProductos : ComandoCuenta::QuitarProductos, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion suelta(dm_, folio);
    // What the dialog works on, read again now that this terminal holds it.
    ServicioCancela servicio(dm_);
    const std::optional<EncabezadoCancela> cuenta = servicio.encabezado(folio);
    const std::optional<LineaCancela> linea = servicio.linea(folio, lv->comanda, lv->partida);
    if (!cuenta || !linea || linea->cantidad <= plat::Cantidad()) {
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("El producto ya no está en la cuenta!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("producto inexistente - error"));
        return Resultado::Detenido;
    }
    CancelaProd logica(dm_, preguntas_, mover ? CancelaProd::Modo::Mover : CancelaProd::Modo::Cancelar, *cuenta,
                       *linea, autoriza.value_or(Supervisor()));
    logica.alMostrar();
    dialogoProd_(logica);
    if (!logica.terminada())
        logica.cancela();
    suelta.entrega();
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

ComandosCancela::Resultado ComandosCancela::aCtaCambiar()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    if (!fila)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    lista_.seleccion.folio = folio;
    dm_.escribeBitacora(QStringLiteral("cambiar datos de la mesa ") + fila->mesa + QStringLiteral(" folio:") +
                        QString::number(folio));
    const auto permiso = [&] {
        return pideDerecho(
                   dm_, preguntas_,
                   PeticionDerecho(proceso::kCambiarDatosCuenta)
                       .anotaConDerecho(QStringLiteral("con autorización para cambiar datos de las cuentas - ok"))
                       .anotaDenegado(QStringLiteral("1109-sin acceso para cambiar datos de la cuenta - error"))
                       .anotaAutorizado(QStringLiteral("cambio a datos de la mesa autorizado:"), QString()))
            .has_value();
    };
    if (BloqueoCuenta(dm_, preguntas_, marco_).toma(folio, ComandoCuenta::CambioDatos, permiso) ==
        BloqueoCuenta::Resultado::Detenida)
        return Resultado::Detenido;
    Devolucion suelta(dm_, folio);
    ServicioCancela servicio(dm_);
    const std::optional<EncabezadoCancela> e = servicio.encabezado(folio);
    if (!e)
        return Resultado::Detenido;

    // The dialog shows the header as it is now and answers the new one.
    FilaCuenta actual;
    actual.folio = folio;
    actual.mesa = e->mesa;
    actual.comensales = e->comensales;
    actual.idCliente = e->idCliente;
    actual.cliente = e->cliente;
    actual.idMesero = e->idMesero;
    actual.mesero = e->mesero;
    actual.idArea = e->idArea;
    actual.observaciones = e->observaciones;
    DatosCuenta datos(dm_, preguntas_);
    datos.preparaExistente(actual);
    if (!preguntas_.datosCuenta(datos))
        datos.cancela();
    const CabeceraCuenta &cabecera = datos.cabecera();
    if (cabecera.mesa.isEmpty()) {
        // Cancelled: nothing is written, the check is released.
        return Resultado::Detenido;
    }

    const QString anterior = e->mesa;
    const QString nueva = cabecera.mesa.left(8).trimmed();
    ServicioCancela::Mesa modo = ServicioCancela::Mesa::Igual;
    int destino = 0;
    ServicioCuentas cuentas(dm_);
    if (!nueva.isEmpty() && nueva != anterior) {
        for (int intento = 0; intento < 2; ++intento) {
            const std::optional<CuentaDestino> otra = servicio.cuentaDeMesa(nueva);
            if (!otra) {
                const Reserva r = cuentas.reservaMesa(nueva);
                if (r == Reserva::Existe)
                    continue;
                if (r == Reserva::Libre) {
                    modo = ServicioCancela::Mesa::Renombra;
                } else {
                    preguntas_.muestraMensaje(mensaje::kAviso,
                                              QStringLiteral("Se está capturando la mesa ") + nueva +
                                                  QStringLiteral(" en otra terminal!"),
                                              false);
                    dm_.escribeBitacora(QStringLiteral("la mesa se está creando en otra terminal - error"));
                }
                break;
            }
            const QChar r = preguntas_.muestraMensaje(
                mensaje::kPregunta,
                QStringLiteral("La mesa \"") + nueva + QStringLiteral("\" está ocupada, \rdesea unir las comandas de "
                                                                      "ambas mesas?"),
                false);
            if (r == respuesta::kSi) {
                if (otra->estado == QString(estado_cuenta::kAbierta)) {
                    modo = ServicioCancela::Mesa::Une;
                    destino = otra->folio;
                } else {
                    preguntas_.muestraMensaje(mensaje::kAviso, kBloqueada, false);
                    dm_.escribeBitacora(QStringLiteral("no se pudo hacer el cambio a otra mesa - error"));
                }
            }
            break;
        }
    }

    DatosCambio d;
    d.comensales = cabecera.comensales;
    d.idCliente = cabecera.idCliente;
    d.cliente = cabecera.nombreCliente;
    d.idMesero = cabecera.idMesero;
    d.mesero = cabecera.nombreMesero;
    d.idArea = cabecera.idArea;
    d.observaciones = cabecera.observaciones;
    ServicioCancela::ResultadoCambio r = ServicioCancela::ResultadoCambio::Guardado;
    try {
        r = servicio.guardaCambios(folio, d, modo, modo == ServicioCancela::Mesa::Renombra ? nueva : anterior,
                                   destino);
    } catch (const std::exception &e) {
        // Nothing was written: the log tells what failed, the check is
        // given back on the way out (or as soon as it can be).
        dm_.escribeBitacora((modo == ServicioCancela::Mesa::Une
                                 ? QStringLiteral("no se pudieron unir las cuentas de las mesas ") + anterior +
                                       QStringLiteral(" y ") + nueva
                                 : QStringLiteral("no se pudieron guardar los cambios de la mesa ") + anterior) +
                            QStringLiteral(": ") + textoError(e).replace(u'\r', u' ') + QStringLiteral(" - error"));
        if (modo == ServicioCancela::Mesa::Renombra) {
            try {
                cuentas.liberaMesa(nueva);
            } catch (...) {
            }
        }
        throw;
    }
    suelta.entrega();
    if (r == ServicioCancela::ResultadoCambio::Tomada) {
        // Another terminal took the check over: nothing was written, and
        // the name this terminal reserved for it is let go.
        if (modo == ServicioCancela::Mesa::Renombra)
            cuentas.liberaMesa(nueva);
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("La cuenta fue tomada por otra terminal"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("cuenta tomada por otra terminal - error"));
        marco_.cambiaPantalla(pantalla::kCuentas);
        return Resultado::Detenido;
    }
    if (r == ServicioCancela::ResultadoCambio::DestinoBloqueado) {
        preguntas_.muestraMensaje(mensaje::kAviso, kBloqueada, false);
        dm_.escribeBitacora(QStringLiteral("no se pudo hacer el cambio a otra mesa - error"));
    } else if (modo == ServicioCancela::Mesa::Une) {
        dm_.escribeBitacora(QStringLiteral("se unieron las cuentas de las mesas ") + anterior + QStringLiteral(" y ") +
                            nueva + QStringLiteral(" - ok"));
    }
    dm_.escribeBitacora(QStringLiteral("cambios realizados - ok"));
    marco_.cambiaPantalla(pantalla::kCuentas);
    return Resultado::Hecho;
}

ComandosCancela::Resultado ComandosCancela::aReImprime()
{
    const FilaCuenta *fila = lista_.cuentaActual();
    const LineaVista *lv = lista_.lineaSeleccionada();
    if (!fila || !lv)
        return Resultado::Nada;
    Ocupado ocupado(marco_.ocupacion);
    const int folio = fila->folio;
    const int comanda = lv->comanda;
    const QString numero = QString::number(comanda);
    if (preguntas_.muestraMensaje(mensaje::kPregunta, QStringLiteral("Desea reimprimir la comanda: ") + numero + u'?',
                                  false) != respuesta::kSi)
        return Resultado::Detenido;
    dm_.escribeBitacora(QStringLiteral("reimpresión de la comanda ") + numero);
    if (!pideDerecho(dm_, preguntas_,
                     PeticionDerecho(proceso::kReimprimirComanda)
                         .anotaConDerecho(QStringLiteral("con autorización para reimprimir comanda - ok"))))
        return Resultado::Detenido;

    ServicioCancela servicio(dm_);
    const bool conPrecio = dm_.valorParametro(dm_.idSucursal, QStringLiteral("PRECIO_COMAND")) == QStringLiteral("1");
    bool impreso = false;
    if (const std::optional<LineaCancela> sel = servicio.linea(folio, comanda, lv->partida)) {
        const std::vector<LineaReimpresion> lineas = servicio.lineasComanda(folio, comanda, sel->idLugarImpresion);
        const std::optional<LugarImpresion> lugar = lugarDeImpresion(dm_, sel->idLugarImpresion);
        if (!lineas.empty() && lugar) {
            plat::DocumentoComanda doc;
            doc.encabezado =
                encabezadoComanda(dm_, folio, comanda, fila->mesa, lineas.front().idMesero, lineas.front().mesero);
            for (const LineaReimpresion &l : lineas) {
                QString descripcion = l.descripcion;
                if (conPrecio && l.cantidad > plat::Cantidad())
                    descripcion += QStringLiteral(" @ ") + l.importe.entre(l.cantidad).texto();
                doc.renglones.push_back({l.tiempo, l.cantidad, descripcion});
                for (const QString &o : l.opciones)
                    doc.renglones.push_back({l.tiempo, plat::Cantidad(), o});
                if (!l.nota.isEmpty())
                    doc.renglones.push_back({l.tiempo, plat::Cantidad(), l.nota});
            }
            std::stable_sort(doc.renglones.begin(), doc.renglones.end(),
                             [](const plat::RenglonComanda &a, const plat::RenglonComanda &b) {
                                 return a.tiempo < b.tiempo;
                             });
            // The mark closes the order, under its last course.
            doc.renglones.push_back(
                {doc.renglones.back().tiempo, plat::Cantidad(), QStringLiteral("* R E I M P R E S I O N * *")});
            doc.pie = QString(6, u'\r') + u'.';
            impreso = imprimeComanda(dm_, *lugar, doc);
        }
    }
    if (!impreso) {
        preguntas_.muestraMensaje(mensaje::kError,
                                  QStringLiteral("La comanda: ") + numero + QStringLiteral(" no se pudo reimprimir!"),
                                  false);
        dm_.escribeBitacora(QStringLiteral("no se reimprimió la comanda ") + numero + QStringLiteral(" - error"));
        return Resultado::Detenido;
    }
    preguntas_.muestraMensaje(mensaje::kInformacion,
                              QStringLiteral("La comanda: ") + numero + QStringLiteral(" ha sido reimpresa!"), false);
    dm_.escribeBitacora(QStringLiteral("se reimprimió la comanda ") + numero + QStringLiteral(" - ok"));
    return Resultado::Hecho;
}

} // namespace vendaro
