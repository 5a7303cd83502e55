// The inventory's page reports on the platform's report layer: the article
// catalog (rpCatArticulos) and the detail of one stock movement (rpMovDetInf,
// over sp_mov_det). Each is built as a plain definition from the data (so
// tests read it) and previewed modally.
#pragma once

#include "backoffice/inventory/data/ServicioInventario.h"
#include "platform/report/Informe.h"

class QWidget;

namespace vendaroad {

// "Catálogo de artículos": the articles of v_articulos grouped by group.
plat::Informe informeCatalogoArticulos(ServicioInventario &svc);
// "Detalle de movimientos" of movement `mov` of kind `tipo`, grouped by warehouse.
plat::Informe informeMovimiento(ServicioInventario &svc, int mov, int tipo);

// Preview windows of the two reports. Throw fb::Error.
void imprimeCatalogoArticulos(TdmCat &cat, QWidget *padre);
void imprimeMovimiento(TdmCat &cat, int mov, int tipo, QWidget *padre);

} // namespace vendaroad
