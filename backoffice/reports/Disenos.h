// The page layouts of the sales-history reports: each report ready in the
// logic (Informe) becomes a page report of the platform (plat::Informe) with
// its title, company, period, columns, groups, totals, payment summary and
// footer; and the modal preview that prints it or writes it to PDF.
#pragma once

#include "backoffice/reports/Informes.h"
#include "platform/report/Informe.h"

class QWidget;

namespace vendaroad {

// The page report of a report read by the logic.
plat::Informe diseno(const Informe &informe);

// Shows the report in the modal preview, from which the user prints it or
// writes it to a PDF file (page by page, with progress and cancel).
void muestraVistaPrevia(const Informe &informe, QWidget *padre);

} // namespace vendaroad
