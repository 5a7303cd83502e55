// What invoicing reads and writes, on trCaptura (committed by "Finalizar" or
// when the tab is left): the check to invoice, customers by RFC, phone, fax,
// key or name, a customer's insert or update, the company and folio-series
// data of the branch, and the check's "invoiced" mark. Every value is bound.
#pragma once

#include "platform/Moneda.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vendaro {

class Tdm;

// The check as invoicing reads it: `total` with the charge, `descuento` the
// discount amount (null percentages count 0), `impuestos` the tax rate in
// percent.
struct CuentaFactura {
    int folio = 0;
    QString estado;
    plat::Cantidad impuestos;
    plat::Moneda total, descuento, propina;
    bool facturada = false;
    // As stored, for the mark's condition: the invoiced flag and the last
    // invoice number (0 when null).
    int marca = 0;
    int folioFactura = 0;
};

struct ClienteFactura {
    int idCliente = 0; // 0: a new customer, its key given when it is saved
    QString rfc, nombre, aPaterno, aMaterno, calleNum, colonia, ciudad, estado, cp;
    QString curp, telefono, correo, sexo, fax, observaciones, codigoTarjeta;
    QDate fechaNacimiento;
    // The birth date as typed in the form ("dd/mm/aaaa"); the form's save
    // refuses a text that is no date instead of storing it empty.
    QString fechaNacimientoTexto;
    QString nombreCompleto() const;
    QString domicilio() const;
    QString ciudadEdo() const;
};

struct ClienteEncontrado {
    int idCliente = 0;
    QString rfc, nombre;
};

// The company and its folio series as the invoice prints them.
struct EmpresaFactura {
    QString nombre, calleNum, colonia, ciudad, estado, cp, tel1, tel2, rfc;
    QString numAprobacion;
    QDateTime fechaAprobacion;
    int folioIni = 0, folioFin = 0;
    QByteArray logo, cbb;
};

class ServicioFacturacion {
public:
    explicit ServicioFacturacion(Tdm &dm) : dm_(dm) {}

    std::optional<CuentaFactura> cuenta(int sucursal, int folio);
    // The customer whose RFC, phone or fax is the text.
    std::optional<ClienteFactura> clientePorTexto(const QString &texto);
    std::optional<ClienteFactura> clientePorId(int idCliente);
    // Customers with the text anywhere in a name, the RFC or the phone,
    // ordered by full name. The text is matched literally.
    std::vector<ClienteEncontrado> buscaClientes(const QString &texto);
    // Inserts (key 0) or updates the customer in trCaptura, left pending;
    // returns its key.
    int guardaCliente(const ClienteFactura &cliente);
    // The payment methods enabled in the branch, by id.
    QStringList formasPago(int sucursal);
    QStringList ciudades();
    QStringList estados();
    // The branch's company row with its folio series.
    std::optional<EmpresaFactura> empresa(int sucursal);
    // Marks the check invoiced before its invoice numbers are drawn, in
    // trCaptura (committed when invoicing's work is), only while it is as
    // `leida` was loaded: its invoiced flag and invoice number. The row then
    // stays held by this terminal until the commit, so another cashier's
    // mark waits for it and is refused.
    enum class Toma {
        Tomada,
        Facturada, // another terminal invoiced it since it was loaded
        Ocupada,   // another terminal holds it (invoicing it) past the lock wait
        Ausente,   // the check is gone (another terminal's day cut)
    };
    Toma tomaFactura(int sucursal, const CuentaFactura &leida);
    // Puts back the mark of tomaFactura when its set ends with no invoice
    // printed: only the mark this terminal put.
    void sueltaFactura(int sucursal, const CuentaFactura &leida);
    // Marks the check invoiced with its invoice number, in trCaptura; false
    // when no check was marked.
    bool marcaFacturada(int sucursal, int folio, int folioFactura);

private:
    Tdm &dm_;
};

} // namespace vendaro
