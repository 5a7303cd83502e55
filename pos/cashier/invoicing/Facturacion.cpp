// Invoicing's logic: the check, the split, the customer, printing and the
// layout designer's file handling.
#include "pos/cashier/invoicing/Facturacion.h"

#include "platform/db/UnidadTrabajo.h"
#include "pos/shell/app/Derechos.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/data/Tdm.h"

#include <QDir>

namespace vendaro {

using plat::Cantidad;
using plat::Moneda;

namespace {

// The placeholder takes index 0 of the payment methods, so a formaPago of 0 means none was chosen,
// and aceptar refuses it.
const QString kSeleccione = QStringLiteral("Seleccione...");

QString plano(Moneda m)
{
    return m.texto(Moneda::Formato::Plano);
}

// 1 + rate / 100 as a factor.
Cantidad factorImpuesto(Cantidad porciento)
{
    // Cantidad is scaled, with kEscala standing for 1. A rate of 16 adds 16/100 of the scale,
    // which gives 1.16. The integer division truncates.
    return Cantidad::desdeEscalado(Cantidad::kEscala + porciento.escalado() / 100);
}

} // namespace

Facturacion::Facturacion(Tdm &dm, PreguntasFrente &preguntas)
    : dm_(dm), preguntas_(preguntas), servicio_(dm)
{
    formasPago = {kSeleccione};
}

void Facturacion::error(const QString &texto)
{
    preguntas_.muestraMensaje(mensaje::kError, texto, false);
}

void Facturacion::alMostrar()
{
    // The methods are reloaded for the branch each time the page is shown, and the choice goes
    // back to the placeholder.
    formasPago = QStringList{kSeleccione} + servicio_.formasPago(dm_.idSucursal);
    formaPago = 0;
}

void Facturacion::alEntrar()
{
    // grupoCuenta is true when no set of invoices is in progress. Only then does entering the tab
    // reset the focus and the payment method; a set that is half printed is left as it was.
    if (grupoCuenta) {
        foco = Foco::Folio;
        formaPago = 0;
    }
}

void Facturacion::muestraTotales()
{
    dividir = QStringLiteral("1");
    // The shown total is total minus discount plus tip: 500 - 50 + 30 gives 480.
    const Moneda t = cuenta->total - cuenta->descuento + cuenta->propina;
    total = t.texto(Moneda::Formato::Miles);
    importe = plano(t);
    propina = plano(cuenta->propina);
    propinaEditable = false;
    numFactVisible = false;
}

void Facturacion::cierraTransaccion()
{
    // A set that ends unfinished ends its mark with the commit: the check
    // stays invoiced with the last invoice printed, or goes back as it was
    // loaded when none was; the set has to be made again.
    if (tomada_) {
        // The check is copied and the hold cleared before the service calls, so the hold is
        // already gone whatever those calls do.
        const CuentaFactura leida = *tomada_;
        tomada_.reset();
        // actual counts the invoices printed, so actual - 1 is the last one. With 3 parts and 2
        // printed, the check is marked with the number of the second.
        if (actual > 0 && actual <= facturas.size())
            servicio_.marcaFacturada(dm_.idSucursal, leida.folio, facturas[actual - 1].folioFact);
        else
            servicio_.sueltaFactura(dm_.idSucursal, leida);
        facturas.clear();
        actual = 0;
    }
    vendaro::cierraTransaccion(dm_, dm_.trCaptura);
}

void Facturacion::cargaFolio()
{
    const QString texto = folio.trimmed();
    if (texto.isEmpty())
        return;
    foco = Foco::ModoTotal;
    bool ok = false;
    // Text that is not a number clears the field and keeps the focus there.
    const int numero = texto.toInt(&ok);
    if (!ok) {
        folio.clear();
        foco = Foco::Folio;
        return;
    }
    // The previous check is dropped first, so any rejection below leaves no check loaded.
    cuenta.reset();
    dm_.trCaptura.startIfIdle();
    const auto c = servicio_.cuenta(dm_.idSucursal, numero);
    // A rejection closes the capture transaction, which also releases any hold, and then the focus
    // goes back to the folio.
    auto rechaza = [&] {
        cierraTransaccion();
        foco = Foco::Folio;
    };
    if (!c) {
        error(QStringLiteral("No se encontró el número de folio"));
        rechaza();
        return;
    }
    // A check that is already invoiced needs both a yes answer and the re-invoicing right.
    if (c->facturada) {
        const QChar r = preguntas_.muestraMensaje(mensaje::kPregunta,
                                                  QStringLiteral("El folio ") + texto +
                                                      QStringLiteral(" está marcado como facturado! ") + u'\n' +
                                                      QStringLiteral("Desea continuar?"),
                                                  false);
        if (r != respuesta::kSi) {
            rechaza();
            return;
        }
        if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kRefacturar))) {
            rechaza();
            return;
        }
    }
    // An empty state becomes a null QChar, which matches none of the states tested below.
    const QChar estado = c->estado.isEmpty() ? QChar() : c->estado.at(0);
    if (estado == estado_cuenta::kBloqueada) {
        error(QStringLiteral("La mesa está bloqueada! Posiblemente se captura en otra terminal!"));
        rechaza();
        return;
    }
    if (estado == estado_cuenta::kAbierta || estado == estado_cuenta::kCancelada) {
        preguntas_.muestraMensaje(mensaje::kInformacion,
                                  estado == estado_cuenta::kAbierta
                                      ? QStringLiteral("La cuenta aún está activa, debe pagarse para poder facturar!")
                                      : QStringLiteral("La cuenta fué cancelada, no se puede facturar!"),
                                  false);
        rechaza();
        return;
    }
    cuenta = c;
    muestraTotales();
}

void Facturacion::eligeModo(Modo m)
{
    modo = m;
    switch (m) {
    case Modo::Total:
        if (cuenta)
            muestraTotales();
        break;
    case Modo::Dividir:
        if (cuenta)
            propina = plano(cuenta->propina);
        propinaEditable = false;
        foco = Foco::Dividir;
        break;
    case Modo::Importe:
        // In amount mode the tip is typed by the cashier, so it starts empty.
        propinaEditable = true;
        propina.clear();
        dividir = QStringLiteral("1");
        foco = Foco::Importe;
        break;
    }
}

void Facturacion::etiquetaParte()
{
    if (cliente && actual < facturas.size()) {
        // The label reads "k of n", with n taken from the split text. Outside split mode that text
        // is "1".
        numFact = QString::number(facturas[actual].consec) + QStringLiteral(" de ") + dividir;
        numFactVisible = true;
    } else {
        numFactVisible = false;
    }
}

void Facturacion::aceptar()
{
    // Index 0 is the placeholder; an index past the list is refused too.
    if (formaPago <= 0 || formaPago >= formasPago.size()) {
        error(QStringLiteral("Debe seleccionar la forma de pago!"));
        return;
    }
    if (!cuenta) {
        foco = Foco::Folio;
        return;
    }
    // Each accept rebuilds the set from scratch.
    facturas.clear();
    actual = 0;
    const Moneda T = cuenta->total, D = cuenta->descuento, P = cuenta->propina;
    const Cantidad factor = factorImpuesto(cuenta->impuestos);
    std::vector<FilaFacturaCaja> filas;
    auto fila = [&](int consec, Moneda subtotal, Moneda descto, Moneda propinaParte) {
        FilaFacturaCaja f;
        f.consec = consec;
        f.subtotal = subtotal;
        f.descto = descto;
        // Taxes are the rate applied to the pre-tax subtotal of the row.
        f.imptos = subtotal.porcentaje(cuenta->impuestos);
        f.propina = propinaParte;
        filas.push_back(f);
    };
    if (modo == Modo::Total) {
        // The whole check gives one row. Its pre-tax subtotal is (total - discount) / factor: 1160
        // at 16% gives 1000, with 160 of taxes.
        fila(1, (T - D).entre(factor), D, P);
    } else if (modo == Modo::Dividir) {
        bool ok = false;
        const int n = dividir.trimmed().toInt(&ok);
        if (!ok || n <= 0) {
            foco = Foco::Dividir;
            return;
        }
        if (n > kPartesMaximas) {
            error(QStringLiteral("El total se puede dividir en ") + QString::number(kPartesMaximas) +
                  QStringLiteral(" partes como máximo!"));
            foco = Foco::Dividir;
            return;
        }
        const Cantidad partes = Cantidad::entera(n);
        // Subtotal, discount and tip are each divided by n. With n = 2, 1160 at 16% and no
        // discount, each part has a subtotal of 500.
        for (int k = 1; k <= n; ++k)
            fila(k, (T - D).entre(factor).entre(partes), D.entre(partes), P.entre(partes));
    } else {
        const auto x = Moneda::desdeTexto(importe.trimmed());
        if (!x || *x <= Moneda()) {
            foco = Foco::Importe;
            return;
        }
        const Moneda tip = propina.trimmed().isEmpty() ? Moneda() : Moneda::desdeTexto(propina.trimmed()).value_or(Moneda());
        // The typed amount is taken as tax-included and carries no discount. A tip that does not
        // parse counts as zero.
        fila(1, x->entre(factor), Moneda(), tip);
    }
    // The check is marked invoiced before any invoice number is drawn, and
    // stays held by this terminal until its set ends: of two cashiers
    // invoicing it at once, one is refused here.
    if (!filas.empty() && !tomada_) {
        const ServicioFacturacion::Toma toma = servicio_.tomaFactura(dm_.idSucursal, *cuenta);
        if (toma != ServicioFacturacion::Toma::Tomada) {
            const QString n = QString::number(cuenta->folio);
            if (toma == ServicioFacturacion::Toma::Facturada)
                error(QStringLiteral("El folio ") + n + QStringLiteral(" ya se facturó en otra terminal!"));
            else if (toma == ServicioFacturacion::Toma::Ocupada)
                error(QStringLiteral("Otra terminal está facturando el folio ") + n +
                      QStringLiteral("!\nIntente de nuevo en un momento."));
            else
                error(QStringLiteral("No se encontró el número de folio"));
            dm_.escribeBitacora(QStringLiteral("folio facturado:") + folio + QStringLiteral(" - error"));
            limpiaConjunto();
            cierraTransaccion();
            foco = Foco::Folio;
            return;
        }
        // The hold is taken only once per set: a second accept in the same set skips the take.
        tomada_ = cuenta;
    }
    for (FilaFacturaCaja &f : filas) {
        f.folio = cuenta->folio;
        f.total = f.subtotal + f.imptos + f.propina;
        f.totalLetra = totalLetra(dm_.cantLetra, f.total);
        f.formaPago = formasPago.value(formaPago);
        f.referencia = referencia;
        // Each part draws its own invoice number. imprimir refuses a zero number when folios are
        // in use.
        f.folioFact = dm_.siguienteFolioFactura(dm_.idFolios, dm_.fechaOperacion);
    }
    facturas = std::move(filas);
    if (!facturas.empty()) {
        // Clearing grupoCuenta marks the set as in progress, for alEntrar and imprimir.
        grupoCuenta = false;
        etiquetaParte();
        foco = Foco::Rfc;
    }
}

void Facturacion::buscaRfc()
{
    const QString texto = rfc.trimmed();
    dm_.trCaptura.startIfIdle();
    if (auto c = servicio_.clientePorTexto(texto)) {
        cliente = c;
        etiquetaParte();
        return;
    }
    cliente.reset();
    const QChar r = preguntas_.muestraMensaje(mensaje::kPregunta,
                                              QStringLiteral("No se encontró cliente con ") + texto +
                                                  QStringLiteral(", Desea agregar nuevo cliente?"),
                                              false);
    if (r != respuesta::kSi) {
        foco = Foco::Rfc;
        return;
    }
    edicion = ClienteFactura();
    bool numero = false;
    texto.toLongLong(&numero);
    (numero ? edicion.telefono : edicion.rfc) = texto;
    ciudades = servicio_.ciudades();
    estados = servicio_.estados();
    pagina = Pagina::Cliente;
    foco = Foco::Nombre;
}

void Facturacion::abreBusqueda()
{
    encontrados.clear();
    pagina = Pagina::Buscar;
}

void Facturacion::buscaNombre(const QString &texto)
{
    dm_.trCaptura.startIfIdle();
    encontrados = servicio_.buscaClientes(texto);
}

void Facturacion::aceptaBusqueda(int fila)
{
    // An out-of-range row, such as -1 when nothing was picked, only returns to the invoice page.
    if (fila >= 0 && fila < int(encontrados.size())) {
        rfc = encontrados[size_t(fila)].rfc;
        cliente = servicio_.clientePorId(encontrados[size_t(fila)].idCliente);
        etiquetaParte();
    }
    pagina = Pagina::Factura;
}

void Facturacion::cancelaBusqueda()
{
    pagina = Pagina::Factura;
}

void Facturacion::cambiarDatos()
{
    // The right is asked for before the customer is checked, so with the right granted and no
    // customer loaded, nothing happens.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kCambiarDatosCliente).sinSupervisor())) {
        foco = Foco::Rfc;
        return;
    }
    if (!cliente)
        return;
    ciudades = servicio_.ciudades();
    estados = servicio_.estados();
    edicion = *cliente;
    pagina = Pagina::Cliente;
}

bool Facturacion::aceptaCliente()
{
    // Any one of these required fields left blank refuses the save.
    for (const QString *campo : {&edicion.rfc, &edicion.nombre, &edicion.calleNum, &edicion.colonia, &edicion.ciudad,
                                 &edicion.estado, &edicion.cp})
        if (campo->trimmed().isEmpty()) {
            error(QStringLiteral("Los campos señalados con (*) son requeridos!"));
            return false;
        }
    // A birth date typed is stored as that date or refused, never emptied.
    if (!edicion.fechaNacimientoTexto.isEmpty()) {
        const QDate fecha = QDate::fromString(edicion.fechaNacimientoTexto, QStringLiteral("dd/MM/yyyy"));
        if (!fecha.isValid()) {
            error(QStringLiteral("El campo \"Fecha nac\" no es una fecha válida: escríbala como dd/mm/aaaa!"));
            return false;
        }
        edicion.fechaNacimiento = fecha;
    }
    // The saved customer is read back by its returned id, so the page shows what was stored.
    const int id = servicio_.guardaCliente(edicion);
    cliente = servicio_.clientePorId(id);
    etiquetaParte();
    pagina = Pagina::Factura;
    return true;
}

void Facturacion::cancelaCliente()
{
    pagina = Pagina::Factura;
}

QString Facturacion::archivoFormato() const
{
    // A nonzero idFolios selects the layout file for folio-numbered invoices.
    return QDir(dm_.carpetaTrabajo())
        .filePath(dm_.idFolios != 0 ? QStringLiteral("facturaCBB.prt") : QStringLiteral("factura.prt"));
}

Facturacion::Resultado Facturacion::imprimir()
{
    // Refusing the right ends the whole set through finalizar, and the screen is left.
    if (!pideDerecho(dm_, preguntas_, PeticionDerecho(proceso::kImprimirFactura).sinSupervisor())) {
        return finalizar();
    }
    if (dm_.idFolios != 0 && actual < facturas.size() && facturas[actual].folioFact == 0) {
        error(QStringLiteral("No hay más folios aprobados para seguir facturando!"));
        numFact.clear();
        numFactVisible = false;
        return Resultado::Listo;
    }
    const auto formato = cargaFormato(archivoFormato());
    if (!formato) {
        error(mensajeSinFormato());
        return Resultado::Listo;
    }
    const QString impresora =
        impresoraFactura(dm_.valorParametro(dm_.idSucursal, QStringLiteral("IMPRESORA_FACT")));
    // With nothing left to print, only the focus changes: back to the folio when no set is open,
    // otherwise to the RFC.
    if (actual >= facturas.size()) {
        if (grupoCuenta) {
            formaPago = 0;
            foco = Foco::Folio;
        } else {
            foco = Foco::Rfc;
        }
        return Resultado::Listo;
    }
    if (!cliente) {
        foco = Foco::Rfc;
        return Resultado::Listo;
    }
    dm_.trCaptura.startIfIdle();
    const auto empresa = servicio_.empresa(dm_.idSucursal);
    // Without a print callback nothing is shown, but the count still advances.
    if (muestra)
        muestra(*formato, valores(facturas[actual], *cliente, empresa), impresora);

    ++actual;
    if (actual < facturas.size()) {
        etiquetaParte();
        foco = Foco::Rfc;
        return Resultado::Listo;
    }
    // The last invoice: the check is marked invoiced.
    const int folioCuenta = facturas.back().folio;
    bool marcada = false;
    QString causa;
    // The hold is cleared before the marking, so a later cierraTransaccion neither releases nor
    // re-marks the check, even if the marking fails.
    tomada_.reset();
    try {
        marcada = servicio_.marcaFacturada(dm_.idSucursal, folioCuenta, facturas.back().folioFact);
    } catch (const fb::Error &e) {
        causa = fb::mensajeUsuario(e);
    }
    if (marcada) {
        dm_.escribeBitacora(QStringLiteral("folio facturado:") + folio + QStringLiteral(" - ok"));
    } else {
        error(QStringLiteral("No se pudo marcar el folio ") + QString::number(folioCuenta) +
              QStringLiteral(" como facturado!") + (causa.isEmpty() ? QString() : u'\n' + causa));
        dm_.escribeBitacora(QStringLiteral("folio facturado:") + folio + QStringLiteral(" - error"));
    }
    limpiaConjunto();
    foco = Foco::Folio;
    return Resultado::Listo;
}

void Facturacion::limpiaConjunto()
{
    facturas.clear();
    actual = 0;
    cuenta.reset();
    cliente.reset();
    total.clear();
    importe.clear();
    propina.clear();
    rfc.clear();
    numFact.clear();
    numFactVisible = false;
    // grupoCuenta goes back to true, so the next alEntrar or imprimir treats the set as finished.
    grupoCuenta = true;
    modo = Modo::Total;
    propinaEditable = false;
    formaPago = 0;
}

Facturacion::Resultado Facturacion::finalizar()
{
    // The commit ends the set's mark by what was printed of it.
    cierraTransaccion();
    facturas.clear();
    actual = 0;
    numFactVisible = false;
    grupoCuenta = true;
    pagina = Pagina::Factura;
    return Resultado::Sale;
}

void Facturacion::dejaTab()
{
    // Leaving the tab while the designer page is open drops its unsaved draft.
    if (pagina == Pagina::Diseno)
        diseno.reset();
    cierraTransaccion();
}

} // namespace vendaro
