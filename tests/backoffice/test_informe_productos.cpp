// The products catalog report written to PDF from the real products list:
// every group with its products, prices and cost, the group counts and the
// total, and the page footer.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/catalogs/InformeProductos.h"
#include "backoffice/catalogs/Productos.h"
#include "tests/support/Pdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace vendaroad {
namespace {

class InformesTest : public BackOffice {};

TEST_F(InformesTest, TheProductsCatalogPdfHoldsItsGroupsPricesAndTotals)
{
    ejecuta(QStringLiteral("update t_productos set precio2 = 80, precio3 = 75.5 where id_producto = 1"));
    Productos p(*cat);
    p.alMostrar();
    const plat::Informe informe = rpCatProductos(p.filas());
    ASSERT_EQ(informe.filas.size(), p.filas().size());
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("productos.pdf"));
    ASSERT_TRUE(plat::escribePdf(informe, ruta));
    const QString texto = testdb::textoPdf(ruta);
    for (const char *t : {"Catálogo de productos", "Código", "Descripción", "Precio 1", "Precio 2", "Precio 3", "Costo",
                          "Lugar de impresión", "rpCatProductos.prt", "1 de 1"}) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t)));
    }
    // GUACAMOLE under ENTRADAS with its three prices and cost.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("1\\s+GUACAMOLE\\s+85\\.00\\s+80\\.00\\s+75\\.50\\s+28\\.00\\s+COCINA"))))
        << texto.toStdString();
    EXPECT_LT(texto.indexOf(QStringLiteral("ENTRADAS")), texto.indexOf(QStringLiteral("GUACAMOLE")));
    // Each group closes with its count; the report with the total.
    const int entradas = valor(QStringLiteral("select count(*) from t_productos where id_grupo = 10")).toInt();
    EXPECT_TRUE(texto.contains(QStringLiteral("Productos de ENTRADAS: %1").arg(entradas)));
    EXPECT_TRUE(texto.contains(QStringLiteral("Productos de CAFÉS: 3")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Total de productos: %1").arg(p.filas().size())));
    p.cerrar();
}

TEST_F(InformesTest, PrintingTheCatalogAsksForCode5407)
{
    ejecutaSeg(QStringLiteral("delete from permisos where id_perfil = 1 and id_proceso = 5407"));
    Productos p(*cat);
    EXPECT_FALSE(p.autorizaImprimir());
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5407 - Acceso denegado...!")});
}

} // namespace
} // namespace vendaroad
