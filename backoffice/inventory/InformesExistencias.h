// The page reports of the inventory's checking side on the platform's report
// layer: the stock report (rpExist), the kardex (rpKardexProd), the purchase
// suggestion (rpReorden), the recipe book (rpRecetas) and the count sheet
// (rpInvFisico). Each is built as a plain definition from the rows (so tests
// read it and write its PDF) and previewed modally.
#pragma once

#include "backoffice/inventory/data/ServicioExistencias.h"
#include "platform/report/Informe.h"

#include <QDateTime>

class QWidget;

namespace vendaroad {

// What the headings carry: the company name and the moment of printing
// (the "fecha" and the "ident" of the page footer).
struct CabeceraInv {
    QString empresa;
    QDateTime ahora;
};

plat::Informe informeExistencias(const std::vector<FilaExistencia> &filas, const CabeceraInv &c);
plat::Informe informeKardex(const std::vector<FilaKardex> &filas, const CabeceraInv &c);
plat::Informe informeReorden(const std::vector<FilaReorden> &filas, const CabeceraInv &c);
plat::Informe informeRecetas(const std::vector<FilaReceta> &filas, const CabeceraInv &c);
// The count sheet of a warehouse: recorded stock and a blank to write the count.
plat::Informe informeInvFisico(const std::vector<FilaConteo> &filas, const QString &almacen);

// The heading of now: the company name read in trInformes and plat::Clock's time.
CabeceraInv cabeceraInv(ServicioExistencias &svc);

// The main window's two direct reports, previewed modally. Throw fb::Error.
void imprimeReorden(TdmCat &cat, QWidget *padre);
void imprimeRecetas(TdmCat &cat, QWidget *padre);

} // namespace vendaroad
