// The products catalog report rpCatProductos: every listed product under its
// group, with its code, name, three prices, cost and print location; each
// group closes with its count of products and the report with the total.
#pragma once

#include "platform/report/Informe.h"

#include <QVariantMap>

#include <vector>

namespace vendaroad {

// The report over the products list's rows (v_productos, in the list's
// order: group, then name).
plat::Informe rpCatProductos(const std::vector<QVariantMap> &productos);

} // namespace vendaroad
