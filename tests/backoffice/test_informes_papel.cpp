// Every page report of the back office on paper, read back from its PDF:
// folios and codes of four digits as plain numbers, amounts of
// 9,999,999.99 whole in every money column and sum, and the demo's long
// names and tables whole, broken only between words.
#include "backoffice/catalogs/InformeProductos.h"
#include "backoffice/inventory/InformesExistencias.h"
#include "backoffice/reports/Disenos.h"
#include "tests/support/Pdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace vendaroad {
namespace {

constexpr double kMillones = 9999999.99;

// The names of the demo that reports print, and the tables.
const QStringList kNombres = {
    QStringLiteral("ADMINISTRADOR DEL SISTEMA"), QStringLiteral("MESERO DE DEMOSTRACION"),
    QStringLiteral("CAJERO DE DEMOSTRACION"),    QStringLiteral("ENTRADA DE EFECTIVO"),
    QStringLiteral("PAGO A PROVEEDOR"),          QStringLiteral("MOSTRADOR"),
    QStringLiteral("PAGO_CXC"),                  QStringLiteral("LLEVAR"),
};

// Two checks of the sales history as the report queries give them, with
// every column any layout reads: folios 1501 and 1502, product 1005, every
// amount 9,999,999.99, the demo's names and tables.
Filas historia()
{
    const QDate dia(2026, 12, 5);
    const std::map<QString, std::function<QVariant(int)>> valores = {
        {"folio", [](int i) { return 1501 + i; }},
        {"s_folio", [](int i) { return 1501 + i; }},
        {"id_producto", [](int) { return 1005; }},
        {"mesero", [](int i) { return i ? QStringLiteral("ADMINISTRADOR DEL SISTEMA") : QStringLiteral("MESERO DE DEMOSTRACION"); }},
        {"s_mesero", [](int i) { return i ? QStringLiteral("ADMINISTRADOR DEL SISTEMA") : QStringLiteral("MESERO DE DEMOSTRACION"); }},
        {"cajero", [](int) { return QStringLiteral("CAJERO DE DEMOSTRACION"); }},
        {"s_cajero", [](int) { return QStringLiteral("CAJERO DE DEMOSTRACION"); }},
        {"autoriza", [](int) { return QStringLiteral("ADMINISTRADOR DEL SISTEMA"); }},
        {"autoriza_cancelacion", [](int) { return QStringLiteral("ADMINISTRADOR DEL SISTEMA"); }},
        {"mesa", [](int i) { return i ? QStringLiteral("PAGO_CXC") : QStringLiteral("MOSTRADOR"); }},
        {"s_mesa", [](int i) { return i ? QStringLiteral("LLEVAR") : QStringLiteral("MOSTRADOR"); }},
        {"descripcion", [](int i) { return i ? QStringLiteral("PAGO A PROVEEDOR") : QStringLiteral("ENTRADA DE EFECTIVO"); }},
        {"producto", [](int) { return QStringLiteral("ENSALADA CESAR"); }},
        {"productos", [](int) { return QStringLiteral("2 ENSALADA CESAR"); }},
        {"cliente", [](int) { return QStringLiteral("MOSTRADOR"); }},
        {"domicilio", [](int) { return QStringLiteral("CONOCIDO"); }},
        {"forma_pago", [](int) { return QStringLiteral("1-EFECTIVO"); }},
        {"s_fp", [](int) { return QStringLiteral("EFECTIVO"); }},
        {"motivo", [](int) { return QStringLiteral("ERROR DE CAPTURA"); }},
        {"area", [](int) { return QStringLiteral("COCINA"); }},
        {"subgrupo", [](int) { return QStringLiteral("ENTRADAS"); }},
        {"sucursal", [](int) { return QStringLiteral("MATRIZ"); }},
        {"referencia", [](int) { return QStringLiteral("FONDO"); }},
        {"estado_actual", [](int) { return QStringLiteral("C"); }},
        {"s_estado_actual", [](int) { return QStringLiteral("C"); }},
        {"fecha", [dia](int) { return dia; }},
        {"hora", [](int) { return QTime(14, 30); }},
        {"hora_captura", [](int) { return QTime(14, 30); }},
        {"hora_inicio", [](int) { return QTime(14, 0); }},
        {"utilidad", [](int) { return 12.5; }},
        {"cantidad", [](int) { return 2.0; }},
        {"cantidad_cancelada", [](int) { return 2.0; }},
        {"comensales", [](int) { return 4; }},
        {"s_comensales", [](int) { return 4; }},
        {"cuentas", [](int) { return 2; }},
        {"s_num_imp", [](int) { return 1; }},
        {"turno", [](int) { return 1; }},
        {"s_turno", [](int) { return 1; }},
        {"observaciones", [](int) { return QString(); }},
        {"s_observaciones", [](int) { return QString(); }},
    };
    // The ids of one digit (waiter, cashier, method, branch, groups) and
    // the amounts.
    const QStringList ids = {"id_mesero", "s_id_mesero", "id_cajero", "s_id_cajero", "id_fp", "s_id_fp", "id_cliente",
                             "id_sucursal", "id_area", "id_grupo", "id_subgrupo", "id_autoriza_cancelacion",
                             "id_motivo_cancelacion", "comanda", "partida"};
    const QStringList importes = {"cargo", "cargos", "descto", "desctos", "descuentos", "importe", "imptos", "precio",
                                  "costo", "propina", "propinas", "subtot", "subtotal", "total", "util", "entradas",
                                  "salidas", "s_importe", "s_alim", "s_bebi", "s_otro", "s_desctos", "s_cargos",
                                  "s_imptos", "s_total", "s_propina"};
    // Filas keeps column names and row values apart. A row is read by position, so each row's
    // values must follow columnas exactly.
    Filas f;
    for (const auto &[c, v] : valores)
        f.columnas << c;
    f.columnas << ids << importes;
    // Two rows only. With both amounts at kMillones, a sum of a money column is 2 × 9,999,999.99 =
    // 19,999,999.98.
    for (int i = 0; i < 2; ++i) {
        QVector<QVariant> fila;
        for (const auto &[c, v] : valores)
            fila << v(i);
        // Every id is 1, a single digit. A thousands separator can therefore only appear on the
        // four-digit folios and codes the test looks for.
        for (int k = 0; k < ids.size(); ++k)
            fila << 1;
        for (int k = 0; k < importes.size(); ++k)
            fila << kMillones;
        f.filas.push_back(fila);
    }
    return f;
}

// One report under test: a name for the failure trace, a factory that builds the report, the codes
// that must print as plain numbers, and the words that must print whole.
struct Caso {
    const char *nombre;
    // Built only when the loop reaches the case, so a throw or failure shows under this case's
    // SCOPED_TRACE.
    std::function<plat::Informe()> informe;
    QStringList claves;   // printed as plain numbers
    QStringList enteras;  // words printed whole
};

// Fills a sales-history report of variant v with historia()'s two rows and the demo header, passes
// horizontal on, and returns diseno's layout of it.
plat::Informe historico(Variante v, bool horizontal)
{
    Informe inf;
    inf.variante = v;
    inf.titulo = QStringLiteral("INFORME");
    inf.empresa = QStringLiteral("RESTAURANTE DE DEMOSTRACION");
    inf.fecha = QStringLiteral("05/dic/26 al 05/dic/26");
    inf.ident = QStringLiteral("\"Vendaro\" - informe.prt");
    inf.horizontal = horizontal;
    inf.filas = historia();
    // Only the detailed-accounts variant gets an option line, keyed with folio 1501 among its
    // fields. Its layout thus also prints a line under that folio.
    if (v == Variante::CtasDet)
        inf.opciones[{1, 1501, 1, 1}] = {QStringLiteral("SIN CEBOLLA")};
    return diseno(inf);
}

// The header shared by every inventory report: the demo company's name and a fixed print time, so
// the PDFs do not depend on the clock.
CabeceraInv cabecera()
{
    return {QStringLiteral("RESTAURANTE DE DEMOSTRACION"), QDateTime(QDate(2026, 12, 5), QTime(18, 0))};
}

TEST(InformesPapel, FoliosAndCodesArePlainAmountsWholeAndNamesBreakOnlyBetweenWords)
{
    // h returns a factory rather than a report. historico therefore runs inside the loop, under
    // the case's trace.
    const auto h = [](Variante v, bool horizontal = false) { return [v, horizontal] { return historico(v, horizontal); }; };
    // Folios every folio-printing layout must show, and the words of the waiters' names that must
    // survive whole.
    const QStringList folios = {QStringLiteral("1501"), QStringLiteral("1502")};
    const QStringList meseros = {QStringLiteral("MESERO"), QStringLiteral("DEMOSTRACION"), QStringLiteral("ADMINISTRADOR")};
    // An empty claves or enteras list checks nothing of that kind. For example, the income summary
    // is checked only by the shared money, ellipsis, broken-word and cut-word checks.
    const Caso casos[] = {
        {"REPORTE DE CAJEROS", h(Variante::Cajeros, true), folios, meseros + QStringList{"MOSTRADOR", "LLEVAR"}},
        {"RESUMEN DE INGRESOS POR DIA", h(Variante::Ingresos), {}, {}},
        {"HISTORICO DE CUENTAS Y FORMAS DE PAGO", h(Variante::CtasDia), folios,
         meseros + QStringList{"MOSTRADOR", "PAGO_CXC", "SISTEMA"}},
        {"DETALLE DE CUENTAS", h(Variante::CtasDet), folios + QStringList{"1005"}, meseros + QStringList{"PAGO_CXC"}},
        {"PRODUCTIVIDAD DE MESEROS", h(Variante::VtasMese), {}, meseros},
        {"CANCELACION DE CUENTAS", h(Variante::CtasCancel), folios, meseros + QStringList{"MOSTRADOR", "PAGO_CXC"}},
        {"Movimientos de caja", h(Variante::MovCaja), folios,
         {"CAJERO", "ADMINISTRADOR", "SISTEMA", "ENTRADA", "EFECTIVO", "PROVEEDOR"}},
        {"CONSECUTIVO, CLIENTE Y CONSUMO", h(Variante::CtasCte, true), folios, meseros},
        {"CONSECUTIVO, CLIENTE Y FORMA DE PAGO", h(Variante::CtasCteFP), folios, meseros},
        {"PRODUCTOS VENDIDOS (POPULARIDAD)", h(Variante::ProdVend), {"1005"}, {"ENSALADA"}},
        {"PRODUCTOS POR MESERO", h(Variante::ProdMese), {"1005"}, meseros},
        {"PRODUCTOS VENDIDOS por área", h(Variante::ProdArea), {"1005"}, {"ENSALADA"}},
        {"PRODUCTOS DE CORTESIA", h(Variante::ProdCort), folios, meseros + QStringList{"SISTEMA"}},
        {"CANCELACION DE PRODUCTOS", h(Variante::ProdCancel), folios, meseros + QStringList{"SISTEMA"}},
        {"PRODUCTOS POR MESERO (grupo)", h(Variante::ProdMeseG), {}, meseros},
        {"Informe de Existencias",
         [] {
             // One row per inventory report, with a long article or supplier name and every money
             // field at the maximum amount.
             FilaExistencia f;
             f.idAlm = f.idGrupo = 1;
             f.almacen = QStringLiteral("ALMACEN GENERAL");
             f.grupo = QStringLiteral("ABARROTES");
             f.idArt = 1001;
             f.articulo = QStringLiteral("ACEITE DE OLIVA EXTRA VIRGEN");
             f.costoActual = f.costoTotal = plat::Moneda::desdeDouble(kMillones);
             f.existencia = plat::Cantidad::desdeDouble(2);
             f.unidadPorcion = QStringLiteral("ML");
             f.unidadCompra = QStringLiteral("LITRO");
             f.proveedor = QStringLiteral("PROVEEDOR DE DEMOSTRACION");
             // informeExistencias takes the rows and the shared header. The same pattern holds for
             // the kardex, reorder and recipe reports.
             return informeExistencias({f}, cabecera());
         },
         {"1001"}, {"ACEITE", "PROVEEDOR", "DEMOSTRACION"}},
        {"Kardex de artículos",
         [] {
             FilaKardex f;
             f.idArt = 1001;
             f.mov = 1501;
             f.articulo = QStringLiteral("ACEITE DE OLIVA");
             f.fecha = QDate(2026, 12, 5);
             f.almacen = QStringLiteral("ALMACEN GENERAL");
             f.tipo = QStringLiteral("ENTRADA");
             f.referencia = QStringLiteral("PAGO A PROVEEDOR");
             f.costo = f.imptos = f.total = plat::Moneda::desdeDouble(kMillones);
             return informeKardex({f}, cabecera());
         },
         {"1001", "1501"}, {"PROVEEDOR"}},
        {"Sugerencia de compra",
         [] {
             FilaReorden f;
             f.idAlm = 1;
             f.almacen = QStringLiteral("ALMACEN GENERAL");
             f.idArt = 1001;
             f.articulo = QStringLiteral("ACEITE DE OLIVA");
             f.proveedor = QStringLiteral("PROVEEDOR DE DEMOSTRACION");
             return informeReorden({f}, cabecera());
         },
         {"1001"}, {"ACEITE", "PROVEEDOR"}},
        {"Composición de recetas",
         [] {
             FilaReceta f;
             f.idSuc = 1;
             f.sucursal = QStringLiteral("MATRIZ");
             f.idProd = 1005;
             f.producto = QStringLiteral("ENSALADA CESAR");
             f.costo = plat::Moneda::desdeDouble(kMillones);
             f.idArt = 1001;
             f.articulo = QStringLiteral("ACEITE DE OLIVA");
             f.almacen = QStringLiteral("ALMACEN GENERAL");
             return informeRecetas({f}, cabecera());
         },
         {"1001", "1005"}, {"ACEITE", "ENSALADA"}},
        {"Captura de inventario físico",
         [] {
             FilaConteo f;
             f.idAlm = 1;
             f.almacen = QStringLiteral("ALMACEN GENERAL");
             f.grupo = QStringLiteral("ABARROTES");
             f.idArt = 1001;
             f.articulo = QStringLiteral("ACEITE DE OLIVA");
             f.unidad = QStringLiteral("LITRO");
             // The physical-count sheet takes a warehouse name instead of the shared header.
             return informeInvFisico({f}, QStringLiteral("ALMACEN GENERAL"));
         },
         {"1001"}, {"ACEITE"}},
        {"Catálogo de productos",
         [] {
             // A catalog row keyed by column name. All three prices and the cost are at the
             // maximum, so four money columns must each show it.
             const QVariantMap p{{"id_producto", 1005},          {"descripcion", "ENSALADA CESAR"},
                                 {"precio", kMillones},          {"precio2", kMillones},
                                 {"precio3", kMillones},         {"costo", kMillones},
                                 {"lugar_impresion", "COCINA"},  {"grupo", "ENTRADAS"}};
             return rpCatProductos({p});
         },
         {"1005"}, {"ENSALADA"}},
    };
    // Every case writes the same file name here, so each report overwrites the previous one. The
    // folder is removed when dir goes out of scope.
    QTemporaryDir dir;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const plat::Informe inf = c.informe();
        const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
        // An ASSERT, so a report that fails to write ends the whole test, not just this case.
        ASSERT_TRUE(plat::escribePdf(inf, ruta));
        const QString texto = testdb::textoPdf(ruta);
        // Counts each word the PDF holds. operator[] returns 0 for an absent word, so palabras[k]
        // > 0 means some word equals k exactly.
        std::map<QString, int> palabras;
        for (const testdb::PalabraPdf &w : testdb::palabrasPdf(ruta).palabras)
            ++palabras[w.texto];
        for (const QString &k : c.claves)
            EXPECT_GT(palabras[k], 0) << k.toStdString() << "\n" << texto.toStdString();
        // The grouped forms must appear nowhere in the page text. A folio printed once plainly and
        // once as "1,501" still fails.
        for (const QString &k : QStringList{"1,001", "1,005", "1,501", "1,502"})
            EXPECT_FALSE(texto.contains(k)) << k.toStdString() << "\n" << texto.toStdString();
        for (const QString &e : c.enteras)
            EXPECT_GT(palabras[e], 0) << e.toStdString() << "\n" << texto.toStdString();
        // Every money column shows 9,999,999.99 (or a sum of it) whole.
        int dinero = 0, millones = 0;
        for (const plat::ColumnaInforme &col : inf.columnas)
            dinero += col.formato == plat::FormatoColumna::Moneda;
        // A word must contain the full figure to count. "19,999,999.98" does not contain
        // "9,999,999.99", hence the second pattern. A figure wrapped onto two lines yields no
        // match.
        for (const auto &[p, n] : palabras)
            if (p.contains(QStringLiteral("9,999,999.99")) || p.contains(QStringLiteral("19,999,999.98")))
                millones += n;
        EXPECT_GE(millones, dinero) << texto.toStdString();
        // A text shortened with an ellipsis fails, even when its columns fit.
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        // The demo names, plus a joined phrase of the product and article names, are handed to
        // palabrasPartidas. Each word it returns is reported as a failure, and all the case's
        // failures are reported, not only the first.
        for (const QString &p : testdb::palabrasPartidas(ruta, kNombres + QStringList{"ENSALADA CESAR ACEITE DE OLIVA"}))
            ADD_FAILURE() << "broken: " << p.toStdString();
        // Each word palabrasCortadas finds in the PDF is reported as cut. These are separate
        // failures from the broken words above.
        for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
            ADD_FAILURE() << "cut: " << w.texto.toStdString();
    }
}

} // namespace
} // namespace vendaroad
