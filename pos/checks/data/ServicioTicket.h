// The data of the customer's paper and of printing a check: the check as the
// ticket shows it (one of the operating date's open, saved or paid checks),
// its lines grouped by product and price, the company data of the header,
// and the check header as the print commands read it again after claiming
// the check and write it when the print is confirmed. Every method works in
// a unit of work of its own and returns values.
#pragma once

#include "platform/Moneda.h"
#include "platform/db/Firebird.h"

#include <QChar>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <vector>

namespace vendaro {

using Moneda = plat::Moneda;
using Cantidad = plat::Cantidad;

class Tdm;

// The check as its ticket shows it.
struct CuentaTicket {
    int folio = 0;
    QString mesa;
    int idMesero = 0;
    QString mesero;
    int comensales = 0;
    Moneda total;
    double porcentDescto = 0.0;
    double porcentCargo = 0.0;
    Moneda propina;
    bool imprimirPropina = false;
    double impuestos = 0.0; // tax percentage
    bool desglosarImptos = false;
    int vecesImpresa = 0;
    QString observaciones;
};

// A ticket line: one product at one price with its summed quantity.
struct LineaTicket {
    int idProducto = 0;
    QString descripcion;
    Moneda precio;
    Cantidad cantidad;
    Moneda importe;
};

// The company data of the ticket's header.
struct DatosEmpresa {
    QString nombre, calleNum, colonia, cp, ciudad, estado, tel1, tel2, fax, rfc;
    QString adicional1, adicional2, adicional3;
    QString nota1, nota2, nota3;
};

// The check header as the print commands and the print-check dialog use it.
struct CabeceraImpresion {
    int folio = 0;
    QString mesa;
    QChar estado;
    int idCliente = 0;
    Moneda total;
    double porcentDescto = 0.0;
    double porcentCargo = 0.0;
    Moneda propina;
    bool desglosarImptos = false;
    bool imprimirPropina = false;
    int vecesImpresa = 0;
};

// What a confirmed print writes into the header.
struct MarcaImpresion {
    int folio = 0;
    QChar visto;           // the state the header must still hold ('B', or 'C' for a paid check)
    QTime hora;            // hora_impresion
    bool desglosarImptos = false;
    bool imprimirPropina = false;
    double porcentDescto = 0.0; // not written for a paid check
    double porcentCargo = 0.0;  // not written for a paid check
    Moneda propina;             // not written for a paid check
};

class ServicioTicket {
public:
    explicit ServicioTicket(Tdm &dm) : dm_(dm) {}

    // The check `folio` of the branch and operating date in state 'A', 'R'
    // or 'C'; none otherwise (another date, blocked, cancelled, missing).
    // Read in trConsultas, or in `tr` when given (a unit of the caller).
    std::optional<CuentaTicket> cuentaTicket(int sucursal, const QDate &fecha, int folio,
                                             fb::Transaction *tr = nullptr);
    // Its lines, cancelled ones and moved-out ones left out, grouped by
    // product, description and price, in product order.
    std::vector<LineaTicket> lineasTicket(int sucursal, int folio, fb::Transaction *tr = nullptr);
    // The company data row; none when there is no such row.
    std::optional<DatosEmpresa> datosEmpresa(int id);
    // The company data of the branch's header (t_sucursales_datos), 0 when
    // the branch names none.
    int idDatosGenerales(int sucursal);

    // The check header of this branch read again, any operating date.
    std::optional<CabeceraImpresion> encabezado(int folio);
    // Writes a confirmed print: printed, the time, the count one up, the
    // ticket options, and for a check that is not paid the percentages, the
    // tip and the state 'A' (the lock released). A paid check keeps its
    // percentages, tip and state. Only while the header still holds the
    // state `visto`; false when it does not (another terminal took it).
    bool marcaImpresa(const MarcaImpresion &marca);

    // Every fixed statement of the service, for the schema test.
    static QStringList sentencias();

private:
    Tdm &dm_;
};

} // namespace vendaro
