// What the layouts of the sales-history reports share: column makers, the
// heading every report carries, the payment summary's lines, and the
// builders of each family's layouts (Disenos.cpp, DisenosCuentas.cpp,
// DisenosProductos.cpp). Internal to the layouts.
#pragma once

#include "backoffice/reports/Informes.h"
#include "platform/report/Informe.h"

#include <functional>
#include <map>

namespace vendaroad::disenos {

using plat::ColumnaInforme;
using plat::FilaInforme;
using plat::GrupoInforme;
using F = plat::FormatoColumna;

// A column; a date column writes "dd/MM/yy".
ColumnaInforme col(const char *titulo, double ancho, F formato = F::Texto, bool ajusta = false);
// A quantity column with two decimals.
ColumnaInforme cant(const char *titulo, double ancho);
// The column of a payment's text, right-aligned against the amount's column
// after it.
ColumnaInforme pago();
// Id and name in one text.
QString idNombre(const QVariant &id, const QVariant &nombre, const QString &sep = QStringLiteral(" "));
// The amount with its sign changed, as a cell.
QVariant neg(const plat::Moneda &m);
// The heading, period and footer every report shares.
plat::Informe base(const Informe &inf);
// "RESUMEN FORMAS DE PAGO" and the payment summary's lines, as the notes of
// the report's summary.
void resumen(const Informe &inf, plat::ResumenInforme &r);
// A fixed text for a summary band.
std::function<QString(int)> texto(const QString &t);

// The income reports.
plat::Informe cajeros(const Informe &inf);
plat::Informe ingresos(const Informe &inf);
// The check reports.
plat::Informe ctasDia(const Informe &inf);
plat::Informe ctasDet(const Informe &inf);
plat::Informe vtasMese(const Informe &inf);
plat::Informe ctasCancel(const Informe &inf);
plat::Informe movCaja(const Informe &inf);
plat::Informe ctasCte(const Informe &inf, bool formaPago);
// The product reports.
plat::Informe prodVend(const Informe &inf);
plat::Informe prodMese(const Informe &inf);
plat::Informe prodArea(const Informe &inf);
plat::Informe prodCortCancel(const Informe &inf, bool cancelados);
plat::Informe prodMeseG(const Informe &inf);

} // namespace vendaroad::disenos
