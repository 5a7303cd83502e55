// The layouts of the cashier reports: the two page reports of the day (the
// checks with their payments, the cash movements) as platform page reports,
// and the ticket reports on the roll (tips, tip pool, products sold with and
// without amounts, options) in 40 or 31 columns, each opening with its
// heading lines and ending with a single "." so that the paper feeds past the
// cutter.
#pragma once

#include "platform/print/TextoRollo.h"
#include "platform/report/Informe.h"
#include "pos/cashier/reports/ServicioInformesCaja.h"

#include <QString>

#include <vector>

namespace vendaro {

// rpCtasDia: by cashier, each check's framed line with its amounts, one line
// per payment under it, the cashier's totals; `fecha` (the date, a line
// break and the turn) at the right, `ident` in the page footer after
// "ctasDia.prt ".
plat::Informe rpCtasDia(const std::vector<FilaCuentaDia> &filas, const QString &fecha, const QString &ident);
// rpMovCaja: one line per movement, then "Total entradas" and "Total
// salidas" in a frame.
plat::Informe rpMovCaja(const std::vector<FilaMovCaja> &filas, const QString &fecha, const QString &ident);

// The ticket reports; `encabezado` holds the heading lines separated by
// line breaks, `columnas` is 40 or 31.
plat::TextoRollo rpInfPropinas(const std::vector<FilaPropina> &filas, const QString &encabezado, int columnas);
plat::TextoRollo rpPoolPropinas(const std::vector<FilaPool> &filas, const QString &encabezado, int columnas);
plat::TextoRollo rpProdVend(const std::vector<FilaProductoVendido> &filas, const QString &encabezado, int columnas,
                            bool conImportes);
plat::TextoRollo rpOpsCorte(const std::vector<FilaOpcion> &filas, const QString &encabezado);
plat::TextoRollo rpOpcionesCtas33(const std::vector<FilaOpcion> &filas, const QString &encabezado);

// A quantity as the reports print it: up to three decimals, without
// trailing zeros ("2", "1.5").
QString textoCantidad(plat::Cantidad cantidad);

} // namespace vendaro
