#include "pos/cashier/sales/CuentasCxc.h"

#include "platform/ondoseguridad/Respuestas.h"
#include "platform/print/Impresora.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/Ticket.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

QString renglon(const QString &izquierda, const QString &derecha)
{
    return QStringLiteral("%1%2").arg(izquierda, -20).arg(derecha, 12);
}

// A tolerance of ten cents for a method that cannot give change.
const Moneda kTolerancia = Moneda::desdeCentavos(10);

} // namespace

CuentasCxc::CuentasCxc(Tdm &dm, PreguntasFrente &preguntas) : dm_(dm), preguntas_(preguntas), servicio_(dm) {}

QString CuentasCxc::totalTexto() const
{
    return totalCxc.redondeada().texto(Moneda::Formato::Pesos);
}

QString CuentasCxc::cambioTexto() const
{
    return saldoCxc.redondeada().texto();
}

bool CuentasCxc::abre()
{
    cuentas = servicio_.cuentasCxc();
    if (cuentas.empty()) {
        preguntas_.muestraMensaje(mensaje::kInformacion, QStringLiteral("No hay cuentas Cxc pendientes de pago!"),
                                  false);
        return false;
    }
    return true;
}

void CuentasCxc::alMostrar()
{
    formas = servicio_.formasPago();
    paginaPago = false;
}

CuentasCxc::Resultado CuentasCxc::pagar(int fila)
{
    if (cuentas.empty())
        return Resultado::Cerrar;
    if (fila < 0 || fila >= int(cuentas.size()))
        return Resultado::Nada;
    elegida_ = fila;
    totalCxc = cuentas[fila].pendiente();
    saldoCxc = -totalCxc;
    for (FormaPagoVenta &f : formas)
        vacia(f);
    paginaPago = true;
    return Resultado::Hecho;
}

void CuentasCxc::vacia(FormaPagoVenta &f)
{
    f.importe.reset();
    f.importeMn.reset();
    f.observaciones.clear();
}

CuentasCxc::Resultado CuentasCxc::capturaImporte(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return Resultado::Nada;
    const auto m = Moneda::desdeTexto(preguntas_.pideTexto(false, QStringLiteral("Importe..."), true, true).trimmed());
    if (!m || *m <= Moneda())
        return Resultado::Nada;
    if (formas[entrada].separador() || (formas[entrada].importeMn && *formas[entrada].importeMn > Moneda()))
        return Resultado::Nada;
    formas[entrada].importe = *m;
    return selFormaPago(entrada);
}

CuentasCxc::Resultado CuentasCxc::capturaReferencia(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return Resultado::Nada;
    const QString t = preguntas_.pideTexto(false, QStringLiteral("Referencia..."), true, false).trimmed();
    if (t.isEmpty())
        return Resultado::Nada;
    formas[entrada].observaciones = t.left(100);
    return selFormaPago(entrada);
}

CuentasCxc::Resultado CuentasCxc::selFormaPago(int entrada)
{
    if (entrada < 0 || entrada >= int(formas.size()))
        return Resultado::Nada;
    FormaPagoVenta &f = formas[entrada];
    if (f.separador() || (f.importeMn && *f.importeMn > Moneda()))
        return Resultado::Nada;
    Moneda importe = f.importe.value_or(Moneda());
    if (importe.esNegativo())
        return Resultado::Nada;
    const Moneda saldo = saldoCxc.redondeada();
    if (importe.esCero() && !saldo.esNegativo())
        return Resultado::Nada;
    if (!saldo.esNegativo()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("No hay saldo pendiente para seleccionar la forma de pago!"), false);
        vacia(f);
        return Resultado::Hecho;
    }
    const Moneda pendiente = saldo.abs();
    if (importe.esCero()) {
        importe = pendiente.entre(f.tipoCambio).redondeada();
        f.importe = importe;
    }
    if (f.autorizacion && !ondoseg::permitido(kSistemaFrente, dm_.idPerfil, proceso::kFormaPagoAutorizada)) {
        dm_.procesoAutoriza = proceso::kFormaPagoAutorizada;
        preguntas_.autoriza();
        const bool ok = dm_.idAutoriza > 0;
        dm_.idAutoriza = -1;
        if (!ok) {
            vacia(f);
            preguntas_.muestraMensaje(mensaje::kError, QStringLiteral("1107 - Acceso denegado!"), false);
            return Resultado::Hecho;
        }
    }
    if (f.referencia && f.observaciones.trimmed().isEmpty()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("La forma de pago ") + f.descripcion +
                                      QStringLiteral(" requiere de una referencia!"),
                                  false);
        return Resultado::Hecho;
    }
    if (f.idFp == enteroO(dm_.valorParametro(0, QStringLiteral("ID_FP_CXC")), -1)) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("No se puede utilizar esa forma de pago en esta operación!"), false);
        vacia(f);
        return Resultado::Hecho;
    }
    const Moneda a = (importe * f.tipoCambio).redondeada();
    if (a > pendiente + kTolerancia) {
        if (!f.darCambio) {
            preguntas_.muestraMensaje(mensaje::kAviso,
                                      QStringLiteral("La forma de pago seleccionada no permite dar cambio!"), false);
            vacia(f);
            return Resultado::Hecho;
        }
        f.importeMn = pendiente;
        saldoCxc = a + saldo;
    } else {
        f.importeMn = a;
        saldoCxc = saldo + a;
    }
    return Resultado::Hecho;
}

CuentasCxc::Resultado CuentasCxc::cancelar()
{
    for (FormaPagoVenta &f : formas)
        vacia(f);
    paginaPago = false;
    return Resultado::Hecho;
}

CuentasCxc::Resultado CuentasCxc::aceptar()
{
    if (elegida_ < 0 || elegida_ >= int(cuentas.size()))
        return Resultado::Nada;
    const Moneda saldo = saldoCxc.redondeada();
    if (saldo.esNegativo()) {
        preguntas_.muestraMensaje(mensaje::kAviso,
                                  QStringLiteral("Faltan ") + saldo.abs().texto(Moneda::Formato::Pesos) +
                                      QStringLiteral(" para poder pagar la cuenta!"),
                                  false);
        return Resultado::Nada;
    }
    // Everything that can refuse is checked before anything is written.
    PagoCxcGuardar p;
    p.cuenta = cuentas[elegida_];
    p.idProducto = enteroDe(dm_.valorParametro(0, QStringLiteral("ID_PROD_PAGO_CXC")));
    p.clientesCredito = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CLIENTES_CREDITO")) == QStringLiteral("1");
    const bool ticketPago = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_PAGO")) == QStringLiteral("1");
    p.pagos = formas;

    plat::imprimeDirecto(dm_.escCajon, QStringLiteral("Apertura de cajon"), QString());
    if (saldo > Moneda())
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  QStringLiteral("Cambio: ") + saldo.texto(Moneda::Formato::Pesos), false);

    dm_.idMesero = dm_.idCajero;
    dm_.nombreMesero = dm_.nombreCajero;
    dm_.comensales = 1;
    p.folio = servicio_.nuevoFolio();
    dm_.folio = p.folio;
    dm_.folioCxc = p.cuenta.folio;
    dm_.idCliente = p.cuenta.idCliente;
    dm_.nombreCliente = p.cuenta.cliente;
    try {
        servicio_.pagaCxc(p);
    } catch (const RechazoVenta &r) {
        preguntas_.muestraMensaje(mensaje::kError, r.mensaje(), false);
        cancelar();
        cuentas = servicio_.cuentasCxc();
        return cuentas.empty() ? Resultado::Cerrar : Resultado::Hecho;
    }
    QString texto;
    if (ticketPago) {
        texto = QStringLiteral("Formas de pago:\r");
        Moneda cambio;
        for (const FormaPagoVenta &f : formas) {
            if (!f.importeMn || *f.importeMn <= Moneda())
                continue;
            const Moneda importe = f.importe.value_or(*f.importeMn);
            texto += renglon(f.descripcion, importe.redondeada().texto()) + u'\r';
            cambio += importe * f.tipoCambio - *f.importeMn;
        }
        texto += renglon(QStringLiteral("SU CAMBIO"), cambio.redondeada().texto()) + u'\r';
    }
    ImpresionTicket(dm_, preguntas_).imprimeTicket(dm_.idSucursal, idDatosTicket(dm_), p.folio, texto, false);
    dm_.escribeBitacora(QStringLiteral("Cuenta para pago de una CXC creada - ok"));
    dm_.folio = 0;
    cancelar();
    cuentas = servicio_.cuentasCxc();
    return Resultado::Hecho;
}

} // namespace vendaro
