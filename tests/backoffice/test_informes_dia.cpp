// Every sales-history report of one known day, as printed: the day is
// seeded in the history tables, each report is chosen in the window's
// logic, laid out, written to PDF and read back, and its lines and totals
// are compared with sums made by hand from the rows below.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/reports/Disenos.h"
#include "platform/Clock.h"
#include "tests/support/Pdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace vendaroad {
namespace {

const QDate kDia{2026, 3, 5};

// Branch 1 (SUCURSAL CENTRO), the day kDia:
//   501 paid, turn 1, cashier 10 ANA, table 5, waiter 20 LUIS, 2 diners,
//       total 120.00, tip 12.00, no discount or charge (null), tax 16 %,
//       hall; tacos 1 × 95.00 (one more cancelled; option SIN CEBOLLA) and a
//       cola 1 × 25.00; paid 80.00 cash + 52.00 card "4321".
//   502 paid, turn 1, ANA, table 7, waiter 21 EVA, 4 diners, customer 1
//       JUAN PÉREZ, total 240.00, 10 % discount (24.00), tax 16 %, terrace;
//       enchiladas 2 × 100.00, a courtesy flan (price 0, authorised by 30
//       SUPER), a cola 1 × 40.00; paid 216.00 cash.
//   503 cancelled ('X'), turn 1, ANA, table 9, LUIS, total 45.00, no
//       payments, reason 1, authorised by 30 SUPER; its steak cancelled.
//   504 paid, turn 1, cashier 11 BETO, table 3, EVA, 2 diners, total 110.00,
//       5 % charge (5.50), tip 10.00, tax 8 %, hall; tacos 1 × 95.00 and a
//       jamaica water 1 × 15.00; paid 125.50 cash.
//   505 paid, turn 2, ANA, table 5, LUIS, 2 diners, total 60.00, tax 16 %,
//       bar; beer 2 × 30.00; paid 60.00 card.
//   Cash movements: +500.00 and -100.00.
// Branch 2 (SUCURSAL NORTE), the same day:
//   501 paid, turn 1, cashier 12 CARLOS, LUIS, total 80.00, tip 5.00,
//       enchiladas 1 × 80.00 and two courtesy churros; paid 85.00 cash.
//   Cash movement +30.00.
class InformesDiaTest : public BackOffice {
protected:
    void SetUp() override
    {
        BackOffice::SetUp();
        plat::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(17, 5)));
        siembra();
    }
    void TearDown() override
    {
        plat::Clock::set({});
        BackOffice::TearDown();
    }

    void siembra()
    {
        ejecuta(QStringLiteral("insert into t_sucursales (id_sucursal, descripcion) values (2, 'SUCURSAL NORTE')"));
        const QString enc = QStringLiteral(
            "insert into t_cuentas_enc_h (id_sucursal, folio, fecha, turno, hora_inicio, mesa, id_cliente, cliente, "
            "id_mesero, mesero, id_cajero, cajero, comensales, total, propina, porcent_descto, porcent_cargo, "
            "impuestos, veces_impresa, estado_actual, id_area, id_motivo_cancelacion, id_autoriza_cancelacion, "
            "autoriza_cancelacion) values (:s, :f, :fecha, :t, '14:10:00', :mesa, :cli, :ncli, :mes, :nmes, :caj, "
            ":ncaj, :com, :total, :prop, :pd, :pc, :imp, 1, :edo, :area, :mot, :aut, :naut)");
        struct Cuenta {
            int s, f, t, caj;
            const char *ncaj, *mesa;
            int mes;
            const char *nmes;
            int com;
            double total, prop;
            QVariant pd, pc;
            int imp;
            const char *edo;
            int area, cli;
        };
        const Cuenta cuentas[] = {
            {1, 501, 1, 10, "ANA", "5", 20, "LUIS", 2, 120, 12, {}, {}, 16, "C", 1, 0},
            {1, 502, 1, 10, "ANA", "7", 21, "EVA", 4, 240, 0, 10.0, {}, 16, "C", 2, 1},
            {1, 503, 1, 10, "ANA", "9", 20, "LUIS", 1, 45, 0, 0.0, 0.0, 16, "X", 1, 0},
            {1, 504, 1, 11, "BETO", "3", 21, "EVA", 2, 110, 10, {}, 5.0, 8, "C", 1, 0},
            {1, 505, 2, 10, "ANA", "5", 20, "LUIS", 2, 60, 0, 0.0, 0.0, 16, "C", 3, 0},
            {2, 501, 1, 12, "CARLOS", "1", 20, "LUIS", 2, 80, 5, 0.0, 0.0, 16, "C", 1, 0},
        };
        for (const Cuenta &c : cuentas) {
            const bool cancelada = QByteArray(c.edo) == "X";
            ejecuta(enc, {{"s", c.s}, {"f", c.f}, {"fecha", kDia}, {"t", c.t}, {"mesa", QString::fromLatin1(c.mesa)},
                          {"cli", c.cli}, {"ncli", c.cli ? QStringLiteral("JUAN PÉREZ") : QString()}, {"mes", c.mes},
                          {"nmes", QString::fromLatin1(c.nmes)}, {"caj", c.caj}, {"ncaj", QString::fromLatin1(c.ncaj)},
                          {"com", c.com}, {"total", c.total}, {"prop", c.prop}, {"pd", c.pd}, {"pc", c.pc},
                          {"imp", c.imp}, {"edo", QString::fromLatin1(c.edo)}, {"area", c.area},
                          {"mot", cancelada ? QVariant(1) : QVariant()}, {"aut", cancelada ? QVariant(30) : QVariant()},
                          {"naut", cancelada ? QVariant(QStringLiteral("SUPER")) : QVariant()}});
        }

        const QString det = QStringLiteral(
            "insert into t_cuentas_det_h (folio, id_sucursal, comanda, partida, id_producto, cantidad, precio, "
            "importe, costo, id_mesero, mesero, hora_captura, estado_actual, cantidad_cancelada, "
            "id_autoriza_cancelacion, autoriza_cancelacion) values (:f, :s, :c, :p, :prod, :cant, :precio, :imp, "
            ":costo, :mes, :nmes, '14:20:00', :edo, :canc, :aut, :naut)");
        struct Linea {
            int s, f, c, p, prod;
            double cant, precio, costo;
            const char *edo;
            double canc;
            bool autoriza;
        };
        const Linea lineas[] = {
            {1, 501, 100, 1, 5, 1, 95, 35, "P", 1, true},  // tacos, one cancelled
            {1, 501, 100, 2, 14, 1, 25, 12, "P", 0, false}, // cola
            {1, 502, 101, 1, 6, 2, 100, 32, "P", 0, false}, // enchiladas
            {1, 502, 101, 2, 11, 1, 0, 12, "P", 0, true},   // courtesy flan
            {1, 502, 101, 3, 14, 1, 40, 12, "P", 0, false}, // cola at another price
            {1, 503, 102, 1, 7, 0, 45, 95, "X", 1, true},   // steak, cancelled
            {1, 504, 103, 1, 5, 1, 95, 35, "P", 0, false},  // tacos
            {1, 504, 103, 2, 15, 1, 15, 5, "P", 0, false},  // jamaica water
            {1, 505, 104, 1, 21, 2, 30, 14, "P", 0, false}, // beer
            {2, 501, 200, 1, 6, 1, 80, 32, "P", 0, false},  // enchiladas
            {2, 501, 200, 2, 13, 2, 0, 8, "P", 0, true},    // courtesy churros
        };
        for (const Linea &l : lineas) {
            const int mesero = (l.f == 502 || l.f == 504) ? 21 : 20;
            ejecuta(det, {{"f", l.f}, {"s", l.s}, {"c", l.c}, {"p", l.p}, {"prod", l.prod}, {"cant", l.cant},
                          {"precio", l.precio}, {"imp", l.cant * l.precio}, {"costo", l.costo}, {"mes", mesero},
                          {"nmes", mesero == 20 ? QStringLiteral("LUIS") : QStringLiteral("EVA")},
                          {"edo", QString::fromLatin1(l.edo)}, {"canc", l.canc},
                          {"aut", l.autoriza ? QVariant(30) : QVariant()},
                          {"naut", l.autoriza ? QVariant(QStringLiteral("SUPER")) : QVariant()}});
        }
        ejecuta(QStringLiteral("insert into t_cuentas_det_op_h (folio, id_sucursal, comanda, partida, consecutivo, "
                               "cantidad, id_opcion, descripcion, con_sin) values (501, 1, 100, 1, 1, 1, 1, "
                               "'SIN CEBOLLA', 2)"));

        const QString fp = QStringLiteral(
            "insert into t_cuentas_fp_h (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, importe_mn, "
            "observaciones) values (:s, :f, :p, :fp, :imp, 1, :imp, :obs)");
        const struct {
            int s, f, p, fp;
            double imp;
            const char *obs;
        } pagos[] = {{1, 501, 1, 1, 80, ""},   {1, 501, 2, 2, 52, "4321"}, {1, 502, 1, 1, 216, ""},
                     {1, 504, 1, 1, 125.5, ""}, {1, 505, 1, 2, 60, ""},     {2, 501, 1, 1, 85, ""}};
        for (const auto &p : pagos)
            ejecuta(fp, {{"s", p.s}, {"f", p.f}, {"p", p.p}, {"fp", p.fp}, {"imp", p.imp},
                         {"obs", QString::fromLatin1(p.obs)}});

        const QString mov = QStringLiteral(
            "insert into t_mov_caja_h (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, cajero, "
            "id_autoriza, autoriza, referencia) values (:s, :f, :fecha, 1, '18:30:00', :m, :imp, 10, 'ANA', 30, "
            "'SUPER', 'REF')");
        ejecuta(mov, {{"s", 1}, {"f", 1}, {"fecha", kDia}, {"m", 2}, {"imp", 500.0}});
        ejecuta(mov, {{"s", 1}, {"f", 9002}, {"fecha", kDia}, {"m", 3}, {"imp", -100.0}});
        ejecuta(mov, {{"s", 2}, {"f", 3}, {"fecha", kDia}, {"m", 2}, {"imp", 30.0}});
    }

    QTemporaryDir dir;
};

// A report: the family page and option, what else the selection sets, the
// rows the report reads, and lines its printed text must hold (each a list
// of pieces found in that order on one line; the text read back from the
// PDF has each run of spaces made one).
struct Caso {
    const char *nombre;
    int tipo, opcion;
    std::function<void(Informes &)> selecciona;
    std::size_t filas;
    std::vector<QStringList> lineas;
};

// "RESUMEN FORMAS DE PAGO" of branch 1: cash less the tips 12 + 10.
const QStringList kEfectivo{"EFECTIVO $", "399.50"};
const QStringList kTarjeta{"TARJETA DE CRÉDITO O DÉBITO $", "112.00"};

TEST_F(InformesDiaTest, EveryReportPrintsTheRowsAndTotalsOfTheDay)
{
    const auto nada = [](Informes &) {};
    const auto todas = [](Informes &i) { i.marcaTodas(true); };
    const auto grupo = [](int id) { return [id](Informes &i) { i.eligeGrupo(id); }; };
    const Caso casos[] = {
        // The cashiers: per check food, drinks, others, discounts, charges,
        // taxes in the total, total, tips and payments; 503 shows zeros, its
        // diner included (the cash cut counts none either).
        {"cashiers", 0, 0, [](Informes &i) { i.desglosar = true; }, 6,
         {{"1", "501", "C", "5", "20 LUIS", "1", "2", "95.00", "25.00", "0.00", "0.00", "0.00", "16.55", "120.00", "12.00"},
          {"1 EFECTIVO", "80.00"},
          {"2 TARJETA DE CRÉDITO O DÉBITO 4321", "52.00"},
          {"1", "502", "C", "7", "21 EVA", "1", "4", "200.00", "40.00", "0.00", "24.00", "0.00", "29.79", "216.00", "0.00"},
          {"1", "503", "X", "9", "20 LUIS", "1", "0", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"},
          {"Totales cajero", "8", "295.00", "125.00", "0.00", "24.00", "0.00", "54.62", "396.00", "12.00", "408.00"},
          {"1", "504", "C", "3", "21 EVA", "1", "2", "95.00", "15.00", "0.00", "0.00", "5.50", "8.56", "115.50", "10.00"},
          {"Totales cajero", "2", "95.00", "15.00", "0.00", "0.00", "5.50", "8.56", "115.50", "10.00", "125.50"},
          {"Totales", "10", "390.00", "140.00", "0.00", "24.00", "5.50", "63.18", "511.50", "22.00", "533.50"},
          kEfectivo, kTarjeta, {"Total formas de pago $", "511.50"}}},
        // Income per day: one line per date and turn, the two tax rates of
        // turn 1 together; cancelled 503 left out.
        {"income per day", 0, 1, nada, 3,
         {{"05/03/26", "1", "470.00", "24.00", "5.50", "451.50", "22.00", "473.50", "396.60", "54.90"},
          {"05/03/26", "2", "60.00", "0.00", "0.00", "60.00", "0.00", "60.00", "51.72", "8.28"},
          {"Totales", "530.00", "24.00", "5.50", "511.50", "22.00", "533.50", "448.32", "63.18"},
          kEfectivo, kTarjeta, {"Total formas de pago $", "511.50"}}},
        {"income per day without tips", 0, 1, [](Informes &i) { i.mostrarPropinas = false; }, 3,
         {{"05/03/26", "1", "470.00", "24.00", "5.50", "451.50", "396.60", "54.90"},
          {"Totales", "530.00", "24.00", "5.50", "511.50", "448.32", "63.18"}}},
        // Checks and payments: the amounts on payment line 1 only; 503 has
        // none, so its amounts are 0 and the cashier's totals are the
        // income of the day.
        {"checks and payments", 1, 0, nada, 6,
         {{"05/03/26", "1", "501", "C", "5", "20 LUIS", "120.00", "0.00", "0.00", "120.00", "12.00"},
          {"1-EFECTIVO", "80.00"},
          {"2-TARJETA DE CRÉDITO O DÉBITO 4321", "52.00"},
          {"05/03/26", "1", "502", "C", "7", "21 EVA", "240.00", "-24.00", "0.00", "216.00", "0.00"},
          {"JUAN PÉREZ", "1-EFECTIVO", "216.00"},
          {"05/03/26", "1", "503", "X", "9", "20 LUIS", "0.00", "0.00", "0.00", "0.00", "0.00"},
          {"Totales cajero", "360.00", "-24.00", "0.00", "336.00", "12.00", "348.00"},
          {"Totales cajero", "110.00", "0.00", "5.50", "115.50", "10.00", "125.50"},
          {"Totales cajero", "60.00", "0.00", "0.00", "60.00", "0.00", "60.00"},
          kEfectivo, kTarjeta}},
        // The detail: the check's fields, its lines with their options, and
        // the sum of its lines; 503 has no line left.
        {"check detail", 1, 1, nada, 8,
         {{"Folio", "Mesa", "Mesero", "Comensales", "Subtotal", "Propina", "Total", "Descto", "Cargo"},
          {"501", "5", "20 LUIS", "2", "$120.00", "$12.00", "$132.00", "$0.00", "$0.00"},
          {"Productos", "Cantidad", "Precio unit.", "Importe", "Hora captura"},
          {"5", "TACOS AL PASTOR", "1.00", "95.00", "95.00", "02:20 pm"},
          {"SIN CEBOLLA"},
          {"Importe del folio 501", "120.00"},
          {"502", "7", "21 EVA", "4", "$240.00", "$0.00", "$216.00", "$24.00", "$0.00"},
          {"11", "FLAN NAPOLITANO", "1.00", "0.00", "0.00"},
          {"Importe del folio 502", "240.00"},
          {"504", "3", "21 EVA", "2", "$110.00", "$10.00", "$125.50", "$0.00", "$5.50"},
          {"Importe del folio 504", "110.00"},
          {"Importe del folio 505", "60.00"}}},
        {"waiters", 1, 2, nada, 2,
         {{"21 EVA", "2", "6", "350.00", "-24.00", "5.50", "331.50", "10.00"},
          {"20 LUIS", "2", "4", "180.00", "0.00", "0.00", "180.00", "12.00"},
          {"Totales", "4", "10", "530.00", "-24.00", "5.50", "$ 511.50", "22.00"}}},
        {"waiters of every branch", 1, 2, todas, 2,
         {{"20 LUIS", "3", "6", "260.00", "0.00", "0.00", "260.00", "17.00"},
          {"Totales", "5", "12", "610.00", "-24.00", "5.50", "$ 591.50", "27.00"}}},
        {"cancelled checks", 1, 3, nada, 1,
         {{"Sucursal: 1 SUCURSAL CENTRO"},
          {"Cajero: 10 ANA"},
          {"05/03/26", "503", "9", "$45.00", "20 LUIS", "1 ERROR DE CAPTURA", "30 SUPER"},
          {"1 cuentas canceladas", "Importe total de las cancelaciones $ 45.00"}}},
        {"cash movements", 1, 4, nada, 2,
         {{"1", "05/03/26", "06:30 pm", "ENTRADA DE EFECTIVO", "500.00", "ANA", "SUPER", "REF"},
          {"9002", "05/03/26", "06:30 pm", "RETIRO PARCIAL", "-100.00"}, // a folio is a plain number
          {"Total entradas $ 500.00"},
          {"Total salidas $ -100.00"}}},
        {"customers and consumption", 1, 5, nada, 1,
         {{"05/03/26 14:10", "1", "EVA", "502", "C", "JUAN PÉREZ", "CALLE REFORMA 45 REFORMA", "240.00", "24.00",
           "216.00", "2 ENCHILADAS VERDES, 1"},
          {"REFRESCO DE COLA"}}},
        {"customers and payments", 1, 6, nada, 1,
         {{"05/03/26 14:10", "1", "EVA", "502", "C", "JUAN PÉREZ", "216.00", "EFECTIVO"}}},
        // Best sellers per sub-group: the cola twice (two prices); profit
        // is the amount less cost × quantity.
        {"best sellers", 2, 0, [](Informes &i) { i.marcaGposTodos(true); }, 7,
         {{"PLATOS FUERTES"},
          {"5", "TACOS AL PASTOR", "2.00", "95.00", "35.00", "171.43", "190.00", "120.00"},
          {"6", "ENCHILADAS VERDES", "2.00", "100.00", "32.00", "212.50", "200.00", "136.00"},
          {"Total PLATOS FUERTES", "4.00", "191.96", "390.00", "256.00"},
          {"11", "FLAN NAPOLITANO", "1.00", "0.00", "12.00", "-100.00", "0.00", "-12.00"},
          {"14", "REFRESCO DE COLA", "1.00", "40.00", "12.00", "233.33", "40.00", "28.00"},
          {"Total", "3.00", "180.56", "80.00", "51.00"},
          {"Total CERVEZAS", "2.00", "114.29", "60.00", "32.00"},
          {"Total artículos", "10.00", "134.27", "530.00", "327.00"}}},
        {"best sellers of a sub-group", 2, 0, grupo(11), 2, {{"Total PLATOS FUERTES", "4.00", "191.96", "390.00", "256.00"}}},
        {"best sellers of a top group", 2, 0, grupo(2), 4,
         {{"Total", "3.00", "180.56", "80.00", "51.00"}, {"Total CERVEZAS", "2.00", "114.29", "60.00", "32.00"}}},
        {"products per waiter", 2, 1, [](Informes &i) { i.marcaGposTodos(true); }, 8,
         {{"5 TACOS AL PASTOR @ 95.00"},
          {"20 LUIS", "1.00", "95.00"},
          {"21 EVA", "1.00", "95.00"},
          {"Total 5 TACOS AL PASTOR @ 95.00", "2.00", "190.00"},
          {"Total 14 REFRESCO DE COLA @ 40.00", "1.00", "40.00"},
          {"Total 21 CERVEZA CLARA @ 30.00", "2.00", "60.00"}}},
        {"products per area", 2, 2, [](Informes &i) { i.marcaGposTodos(true); }, 7,
         {{"SALÓN"},
          {"5", "TACOS AL PASTOR", "2.00", "95.00", "190.00"},
          {"Total PLATOS FUERTES", "2.00", "190.00"},
          {"Total REFRESCOS Y AGUAS", "2.00", "40.00"},
          {"TERRAZA"},
          {"Total PLATOS FUERTES", "2.00", "200.00"},
          {"BARRA"},
          {"Total CERVEZAS", "2.00", "60.00"}}},
        // Courtesies of every branch: each branch's footer the running sum.
        {"courtesies", 2, 3, todas, 2,
         {{"Sucursal: 1 SUCURSAL CENTRO"},
          {"05/03/26", "502", "11 FLAN NAPOLITANO", "1.00", "21 EVA", "30 SUPER"},
          {"Total 1 productos de cortesía"},
          {"Sucursal: 2 SUCURSAL NORTE"},
          {"05/03/26", "501", "13 CHURROS CON CAJETA", "2.00", "20 LUIS", "30 SUPER"},
          {"Total 3 productos de cortesía"}}},
        {"cancelled products", 2, 4, nada, 2,
         {{"05/03/26", "501", "5 TACOS AL PASTOR", "1.00", "20 LUIS", "30 SUPER"},
          {"05/03/26", "503", "7 ARRACHERA", "1.00", "20 LUIS", "30 SUPER"},
          {"Total 2 productos cancelados"}}},
        {"products per waiter and group", 2, 5, [](Informes &i) { i.marcaGposTodos(true); }, 6,
         {{"Grupo de productos: PLATOS FUERTES"},
          {"21 EVA", "3.00", "295.00"},
          {"20 LUIS", "1.00", "95.00"},
          {"Total Grupo de productos: PLATOS FUERTES", "4.00", "390.00"},
          {"Total Grupo de productos: REFRESCOS Y AGUAS", "3.00", "80.00"},
          {"Total Grupo de productos: CERVEZAS", "2.00", "60.00"}}},
    };
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        dm->tipoInforme = quint8(c.tipo);
        inf.alMostrar();
        inf.cambiaDesde(kDia);
        if (c.tipo == 0)
            inf.eligeIngre(c.opcion);
        else if (c.tipo == 1)
            inf.eligeCtas(c.opcion);
        else
            inf.eligeProd(c.opcion);
        c.selecciona(inf);
        ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
        EXPECT_EQ(inf.informe.filas.size(), c.filas);
        const QString ruta = dir.filePath(QString::fromLatin1(c.nombre) + QStringLiteral(".pdf"));
        ASSERT_TRUE(plat::escribePdf(diseno(inf.informe), ruta));
        const QString texto = testdb::textoPdf(ruta);
        for (const QStringList &l : c.lineas)
            EXPECT_TRUE(testdb::hayLinea(texto, l)) << l.join(QStringLiteral(" | ")).toStdString() << "\n"
                                                    << texto.toStdString();
        // Every text printed is seen whole on the page.
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
            ADD_FAILURE() << "cut: " << w.texto.toStdString();
    }
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

// "Detalle de cuentas" prints every field of a check's line whole and
// inside the page, however long the names and amounts: no word outside the
// margins, over another or cut.
TEST_F(InformesDiaTest, EveryFieldOfTheCheckDetailLiesInsideThePage)
{
    ejecuta(QStringLiteral("update t_cuentas_enc_h set mesero = 'MAXIMILIANO DE LA SANTÍSIMA TRINIDAD HERNÁNDEZ', "
                           "mesa = 'TERRAZA1', comensales = 12, total = 1234567.5, propina = 98765.43, "
                           "porcent_cargo = 10 where folio = 504"));
    dm->tipoInforme = 1;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    inf.eligeCtas(1);
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    const QString ruta = dir.filePath(QStringLiteral("detalle.pdf"));
    ASSERT_TRUE(plat::escribePdf(diseno(inf.informe), ruta));
    const QString texto = testdb::textoPdf(ruta);
    // Subtotal, tip, total with the charge and tip, discount, charge.
    for (const char *t : {"$1,234,567.50", "$98,765.43", "$1,456,789.68", "$123,456.75", "TERRAZA1", "HERNÁNDEZ",
                          "ctasDet.rtm", "1 de 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
    const testdb::PalabrasPdf p = testdb::palabrasPdf(ruta);
    const double margen = 10 / 25.4 * 72 - 0.5;
    for (const testdb::PalabraPdf &w : p.palabras) {
        SCOPED_TRACE(w.texto.toStdString());
        EXPECT_GE(w.xMin, margen);
        EXPECT_LE(w.xMax, p.ancho - margen);
    }
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

// "Los más vendidos" writes the averages and the total of its footers as
// its columns write their figures, thousands grouped: a product sold far
// above its cost, in quantities past a thousand.
TEST_F(InformesDiaTest, TheBestSellersFootersGroupThousandsAsTheirColumns)
{
    // Tacos of 504: 1,500 sold at 95.00 on a cost of 0.01.
    ejecuta(QStringLiteral("update t_cuentas_det_h set cantidad = 1500, importe = 142500, costo = 0.01 "
                           "where id_sucursal = 1 and folio = 504 and id_producto = 5"));
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    inf.eligeProd(0);
    inf.marcaGposTodos(true);
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    const QString ruta = dir.filePath(QStringLiteral("vendidos.pdf"));
    ASSERT_TRUE(plat::escribePdf(diseno(inf.informe), ruta));
    const QString texto = testdb::textoPdf(ruta);
    // (95 / 0.01 - 1) × 100 = 949,900.00 on its line; the sub-group's
    // average of 171.43, 949,900.00 and 212.50, and the report's of its
    // eight lines (950,839.88 / 8); 1,509 articles in all.
    EXPECT_TRUE(testdb::hayLinea(texto, {"5", "TACOS AL PASTOR", "1,500.00", "95.00", "0.01", "949,900.00"}))
        << texto.toStdString();
    EXPECT_TRUE(testdb::hayLinea(texto, {"Total PLATOS FUERTES", "1,503.00", "316,761.31", "142,795.00"}))
        << texto.toStdString();
    EXPECT_TRUE(testdb::hayLinea(texto, {"Total artículos", "1,509.00", "118,854.99"})) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QRegularExpression(QStringLiteral("\\d{4}\\.\\d\\d")))) << texto.toStdString();
}

// A sub-group's average "%Utilidad" far past a million (a price far above a
// cost of a cent) is printed whole under its column, as the line's own
// figures and the report's total are, never shortened with "…".
TEST_F(InformesDiaTest, TheBestSellersAveragesArePrintedWholeHoweverLarge)
{
    ejecuta(QStringLiteral("update t_cuentas_det_h set cantidad = 1500, importe = 142500, costo = 0.01 "
                           "where id_sucursal = 1 and folio = 504 and id_producto = 5"));
    ejecuta(QStringLiteral("update t_cuentas_det_h set precio = 176439.6875, importe = 529319.0625, costo = 0.01 "
                           "where id_producto = 6"));
    dm->tipoInforme = 2;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDia);
    inf.eligeProd(0);
    inf.marcaGposTodos(true);
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    const QString ruta = dir.filePath(QStringLiteral("vendidos.pdf"));
    ASSERT_TRUE(plat::escribePdf(diseno(inf.informe), ruta));
    const QString texto = testdb::textoPdf(ruta);
    // The enchiladas' 1,764,396,775.00 % and the tacos' 949,900.00 % and
    // 171.43 %: their sub-group's average is 588,448,948.81.
    EXPECT_TRUE(testdb::hayLinea(texto, {"6", "ENCHILADAS VERDES", "1,764,396,775.00"})) << texto.toStdString();
    EXPECT_TRUE(testdb::hayLinea(texto, {"Total PLATOS FUERTES", "588,448,948.81"})) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
    for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
        ADD_FAILURE() << "cut: " << w.texto.toStdString();
}

// The period of a report's header: two digits for a year of this century,
// the whole year for any other, so that 1900 and 2100 do not both read "00".
TEST_F(InformesDiaTest, ARangeHeaderWritesTheWholeYearOutsideThisCentury)
{
    const struct {
        QDate desde, hasta;
        const char *fecha;
    } casos[] = {
        {kDia, kDia, "05/mar/26 al 05/mar/26"},
        {QDate(1900, 1, 1), QDate(2100, 1, 1), "01/ene/1900 al 01/ene/2100"},
        {QDate(1999, 12, 31), QDate(2000, 1, 1), "31/dic/1999 al 01/ene/00"},
    };
    dm->tipoInforme = 0;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.fecha);
        inf.alMostrar();
        inf.eligeIngre(1); // "Ingresos por día (resumen)": "Hasta" is open
        inf.cambiaDesde(c.desde);
        inf.cambiaHasta(c.hasta);
        ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
        EXPECT_EQ(inf.informe.fecha, QString::fromUtf8(c.fecha));
        const QString ruta = dir.filePath(QStringLiteral("periodo.pdf"));
        ASSERT_TRUE(plat::escribePdf(diseno(inf.informe), ruta));
        EXPECT_TRUE(testdb::textoPdf(ruta).contains(QString::fromUtf8(c.fecha)));
    }
}

} // namespace
} // namespace vendaroad
