// What the cashier prints on the ticket printer: the cash cut (rpCorteCaja
// on 40 columns, rpCorteCaja33 on 31) and the text of a cash-movement
// voucher. Texts from users and the database are cleaned of control bytes
// here, so that a reference or a name can never send a printer command.
#pragma once

#include "platform/print/TextoRollo.h"
#include "pos/cashier/functions/data/ServicioCaja.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <vector>

namespace vendaro {

// The cut of one turn: the heading (`encabezado`, lines separated by line
// breaks) and the rows, per cashier with subtotals and a summary at the end.
// 40 columns unless `columnas` is 31.
plat::TextoRollo rpCorteCaja(const QString &encabezado, const std::vector<FilaCorte> &filas, int columnas);

// What a cash-movement voucher says.
struct DatosComprobante {
    int folio = 0;
    int idSucursal = 0;
    QString nombreSucursal;
    QDate fecha; // the operating date
    QTime hora;
    QString nombreTurno;
    int idCajero = 0;
    QString nombreCajero;
    QString tipo; // the kind's description
    Moneda importe;
    QString referencia;
};

// The voucher text (the ticket's foot): 31-column texts when `angosto`,
// then LINEAS_TICKET's `lineas` + 1 line breaks (none when negative) and ".".
// On 31 columns every line fits them: the amount ends at the edge of the
// line of "Importe:", and long names and references wrap.
QString textoComprobante(const DatosComprobante &d, bool angosto, int lineas);

// The cut's heading: branch, date and time, kind of cut and turn.
QString encabezadoCorte(int idSucursal, const QString &nombreSucursal, const QDate &fecha, const QTime &hora,
                        bool fechaOperacion, const QString &tipo, const QString &turno);

} // namespace vendaro
