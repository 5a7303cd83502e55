#include "pos/cashier/sales/CuentasCxc.h"

#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/Ticket.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "platform/print/TextoRollo.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

namespace vendaro {

namespace {

// A line of the payments block: the method and its amount, never run
// together.
QString renglon(const QString &izquierda, const QString &derecha)
{
    return plat::lineaImporte(izquierda, derecha);
}

} // namespace

CuentasCxc::CuentasCxc(Tdm &dm, PreguntasFrente &preguntas)
    : pagos(dm, preguntas), dm_(dm), preguntas_(preguntas), servicio_(dm)
{
}

QString CuentasCxc::totalTexto() const
{
    return pagos.total.redondeada().texto(Moneda::Formato::Pesos);
}

bool CuentasCxc::pagoAplicado() const
{
    for (const FormaPagoVenta &f : pagos.formas)
        if (f.importeMn && *f.importeMn > Moneda())
            return true;
    return false;
}

QString CuentasCxc::cambioTexto() const
{
    // The page opens with a change of 0; the balance shows once a method
    // has been applied. Always as money, like "Total a pagar" beside it.
    return (pagoAplicado() ? pagos.saldo.redondeada() : Moneda()).texto(Moneda::Formato::Pesos);
}

bool CuentasCxc::cambioEnRojo() const
{
    return !pagoAplicado() || pagos.saldo.redondeada().esNegativo();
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
    formas_ = servicio_.formasPago();
    pagos.inicia(Moneda(), formas_);
    paginaPago = false;
}

CuentasCxc::Resultado CuentasCxc::pagar(int fila)
{
    if (cuentas.empty())
        return Resultado::Cerrar;
    if (fila < 0 || fila >= int(cuentas.size()))
        return Resultado::Nada;
    elegida_ = fila;
    pagos.inicia(cuentas[fila].pendiente(), formas_);
    paginaPago = true;
    return Resultado::Hecho;
}

CuentasCxc::Resultado CuentasCxc::cancelar()
{
    pagos.vaciaTodo();
    paginaPago = false;
    return Resultado::Hecho;
}

CuentasCxc::Resultado CuentasCxc::aceptar()
{
    if (elegida_ < 0 || elegida_ >= int(cuentas.size()))
        return Resultado::Nada;
    if (!pagos.cubierto())
        return Resultado::Nada;
    const Moneda saldo = pagos.saldo.redondeada();
    // Everything that can refuse is checked before anything is written.
    PagoCxcGuardar p;
    p.cuenta = cuentas[elegida_];
    p.idProducto = enteroDe(dm_.valorParametro(0, QStringLiteral("ID_PROD_PAGO_CXC")));
    p.impuestos = dm_.porcentImpuestos();
    p.clientesCredito = dm_.valorParametro(dm_.idSucursal, QStringLiteral("CLIENTES_CREDITO")) == QStringLiteral("1");
    const bool ticketPago = dm_.valorParametro(dm_.idSucursal, QStringLiteral("TICKET_PAGO")) == QStringLiteral("1");
    p.pagos = pagos.formas;

    int folio = 0;
    try {
        folio = servicio_.pagaCxc(p);
    } catch (const RechazoVenta &r) {
        preguntas_.muestraMensaje(mensaje::kError, r.mensaje(), false);
        cancelar();
        cuentas = servicio_.cuentasCxc();
        return cuentas.empty() ? Resultado::Cerrar : Resultado::Hecho;
    } catch (...) {
        // Nothing was written: the page shows no change for it. The list is
        // read again, so that a receivable another terminal paid meanwhile
        // (its write is what held this one) is no longer offered.
        cancelar();
        try {
            cuentas = servicio_.cuentasCxc();
        } catch (...) {
            // The first error is the one the user reads.
        }
        throw;
    }
    // Paid: the drawer and any change, before the receipt.
    entregaPago(dm_, preguntas_, true, saldo, Moneda());
    QString texto;
    if (ticketPago) {
        texto = QStringLiteral("Formas de pago:\r");
        for (const FormaPagoVenta &f : pagos.formas)
            if (f.importeMn && *f.importeMn > Moneda())
                texto += renglon(f.descripcion, f.importe.value_or(*f.importeMn).redondeada().texto()) + u'\r';
        texto += renglon(QStringLiteral("SU CAMBIO"), pagos.cambio().redondeada().texto()) + u'\r';
    }
    ImpresionTicket(dm_, preguntas_).imprimeTicket(dm_.idSucursal, idDatosTicket(dm_), folio, texto, false);
    dm_.escribeBitacora(QStringLiteral("Cuenta para pago de una CXC creada - ok"));
    cancelar();
    cuentas = servicio_.cuentasCxc();
    return Resultado::Hecho;
}

} // namespace vendaro
