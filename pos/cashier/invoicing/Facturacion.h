// The logic of the "Clientes y Facturación" tab: a paid check is loaded by
// folio, split into invoices (the whole amount, N equal parts or a given
// amount) that take their numbers from the folio series, a customer is found
// by RFC, phone or name (or registered), and each "Imprimir" prints one
// invoice; the last one marks the check invoiced. The invoice layout is read
// from the working folder and can be edited in the designer (1604).
#pragma once

#include "pos/cashier/invoicing/FormatoFactura.h"
#include "pos/cashier/invoicing/ServicioFacturacion.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace vendaro {

class PreguntasFrente;
class Tdm;

// One invoice to print.
struct FilaFacturaCaja {
    int folio = 0;
    int consec = 0;
    plat::Moneda subtotal, descto, imptos, propina, total;
    QString totalLetra, formaPago, referencia;
    int folioFact = 0;
};

// The message of a layout file that is missing or not valid.
QString mensajeSinFormato();

class Facturacion {
public:
    enum class Modo { Total, Dividir, Importe };
    enum class Pagina { Factura, Cliente, Buscar, Diseno };
    enum class Foco { Ninguno, Folio, ModoTotal, Dividir, Importe, Rfc, Nombre };
    enum class Resultado {
        Listo,
        Sale, // "Finalizar" ran (also after a refused 1602): the screen goes back
    };

    // The most parts a check is split into.
    static constexpr int kPartesMaximas = 254;

    Facturacion(Tdm &dm, PreguntasFrente &preguntas);

    // What the page shows and the user types.
    QString folio, dividir = QStringLiteral("1"), importe, propina, total, referencia, rfc;
    Modo modo = Modo::Total;
    bool propinaEditable = false;
    QStringList formasPago; // "Seleccione..." first
    int formaPago = 0;
    bool grupoCuenta = true; // the check group is enabled
    QString numFact;
    bool numFactVisible = false;
    std::optional<ClienteFactura> cliente;
    ClienteFactura edicion; // the customer page
    QStringList ciudades, estados;
    std::vector<ClienteEncontrado> encontrados;
    Pagina pagina = Pagina::Factura;
    Foco foco = Foco::Folio;
    std::optional<FormatoFactura> diseno; // held by the designer

    std::optional<CuentaFactura> cuenta;
    std::vector<FilaFacturaCaja> facturas;
    size_t actual = 0; // the next invoice to print

    // The page is made or shown: the payment methods of the branch.
    void alMostrar();
    // The tab is entered.
    void alEntrar();
    // Enter in the folio box (or the reference box).
    void cargaFolio();
    void eligeModo(Modo m);
    // "Aceptar": the invoices of the check, each with its invoice number.
    void aceptar();
    // Enter in "rfc / tel".
    void buscaRfc();
    void abreBusqueda();
    void buscaNombre(const QString &texto);
    void aceptaBusqueda(int fila);
    void cancelaBusqueda();
    void cambiarDatos();
    // "Aceptar" of the customer page with `edicion` filled; false when a
    // required field is empty.
    bool aceptaCliente();
    void cancelaCliente();
    // "Imprimir": one invoice.
    Resultado imprimir();
    // "Finalizar": commits invoicing's work and leaves.
    Resultado finalizar();
    // The tab is left: the designer lets go and the work is committed.
    void dejaTab();

    // The designer: the box "Factura" (1604), "Abrir", "Guardar", "Regresar".
    void abreDisenador();
    bool abrirDiseno();
    bool guardarDiseno();
    void regresarDiseno();

    // The layout file of the branch: "facturaCBB.prt" with a folio series,
    // else "factura.prt", in the working folder.
    QString archivoFormato() const;
    // What an invoice prints.
    ValoresFactura valores(const FilaFacturaCaja &fila, const ClienteFactura &c,
                           const std::optional<EmpresaFactura> &empresa) const;

    // Where an invoice goes: the invoicing page sets the modal preview (from
    // which the user prints), a window this logic does not reach.
    std::function<void(const FormatoFactura &, const ValoresFactura &, const QString &impresora)> muestra;

private:
    void muestraTotales();
    void etiquetaParte();
    void limpiaConjunto();
    void cierraTransaccion();
    void error(const QString &texto);

    Tdm &dm_;
    PreguntasFrente &preguntas_;
    ServicioFacturacion servicio_;
    // The check this terminal marked for the set being printed, as it was
    // loaded; none once the set ends.
    std::optional<CuentaFactura> tomada_;
};

} // namespace vendaro
