// The cashier reports on a small known day: the checks with their payments
// and the cash movements as page reports (their PDF text), the tips, the
// tip pool, the products and the options sold on the ticket printer with the
// paper cut after each, the process codes and the activity log.
#include "tests/cashier/AyudaCaja.h"

#include "platform/print/TextoRollo.h"
#include "platform/report/Informe.h"
#include "pos/cashier/reports/DisenosCaja.h"
#include "pos/cashier/reports/InformesCaja.h"
#include "tests/support/Pdf.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace vendaro {

// Page reports go to muestra, which writes each one to a numbered PDF and keeps its text. Ticket
// reports end up as printer jobs that trabajos() returns in order, each report followed by its
// paper cut job.
class InformesCajaTest : public CajaBase {
protected:
    void SetUp() override
    {
        CajaBase::SetUp();
        informes = std::make_unique<InformesCaja>(*dm, *preguntas);
        // Zero milliseconds, so ticket reports do not wait before the paper cut.
        informes->pausaCorteMs = 0;
        // Takes the place of showing the report on screen. Each call writes informeN.pdf, with N
        // counted from 1 in mostrados, and pdf keeps the text of the last report only.
        informes->muestra = [this](const plat::Informe &inf) {
            const QString ruta = files.dir + QStringLiteral("informe%1.pdf").arg(++mostrados);
            // An ASSERT inside a lambda returns from the lambda only. A failed write is recorded,
            // but pdf keeps the text of the report before it.
            ASSERT_TRUE(plat::escribePdf(inf, ruta));
            pdf = testdb::textoPdf(ruta);
        };
    }
    void TearDown() override
    {
        informes.reset();
        CajaBase::TearDown();
    }

    // A day: checks of two waiters, one of them never printed through the
    // print dialog (null percentages), one open, one of turn 2.
    void dia()
    {
        // Folio 1: subtotal 200 with a 10 % discount, paid 150 + 60. Folio 2: null discount and
        // charge. Folio 3: a 10 % charge, paid 121.
        cuenta({.folio = 1, .idMesero = 3, .mesero = "ANA", .comensales = 2, .total = 200, .propina = 20,
                .descto = 10.0, .cargo = 0.0});
        pago(1, 1, 1, 150);
        pago(1, 2, 2, 60, QStringLiteral("VOUCHER 77"));
        cuenta({.folio = 2, .idMesero = 3, .mesero = "ANA", .comensales = 4, .total = 300, .propina = 30,
                .descto = QVariant(), .cargo = QVariant()});
        pago(2, 1, 1, 330);
        cuenta({.folio = 3, .idMesero = 5, .mesero = "BETO", .comensales = 1, .total = 100, .propina = 11,
                .descto = 0.0, .cargo = 10.0});
        pago(3, 1, 1, 121);
        // Folio 4 is open (estado A) with no payments. Folio 5 belongs to turn 2.
        cuenta({.folio = 4, .estado = "A", .idMesero = 5, .mesero = "BETO", .total = 50});
        cuenta({.folio = 5, .turno = 2, .idMesero = 5, .mesero = "BETO", .total = 70, .propina = 7});
    }

    // A ticket as the printer gets it, asked for its lines in the
    // printer's code page.
    struct Rollo {
        QByteArray datos;
        // The expected text is encoded to PC850 and compared with whole lines split on LF. The
        // match is byte for byte, leading spaces included.
        bool linea(const QString &l) const { return datos.split('\n').contains(plat::codificaPc850(l)); }
        bool tiene(const QString &t) const { return datos.contains(plat::codificaPc850(t)); }
        int cuenta(const QString &t) const { return int(datos.count(plat::codificaPc850(t))); }
        QByteArray penultima() const
        {
            const auto l = datos.split('\n');
            // Returns the element before the last, or an empty array when there are fewer than
            // two. When the data end in LF, the last element is the empty one after it.
            return l.size() >= 2 ? l.at(l.size() - 2) : QByteArray();
        }
    };
    Rollo texto(const QByteArray &datos) const { return Rollo{datos}; }

    std::unique_ptr<InformesCaja> informes;
    // The number of page reports shown, which is also the N of the last informeN.pdf.
    int mostrados = 0;
    QString pdf;
    // Default filters, which each test changes before it calls ejecuta.
    FiltrosInformes filtros;
};

TEST_F(InformesCajaTest, DayChecksReportShowsEachCheckWithItsPaymentsAndTheCashierTotals)
{
    dia();
    // lbCtas is the link of the day's checks report. Hecho means the report ran and was shown.
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbCtas"), filtros), InformesCaja::Resultado::Hecho);
    ASSERT_EQ(mostrados, 1);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Resumen de cuentas y su forma de pago")));
    // The turn stands on its own line under the date.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("10/mar/2026 *\n[^\n]*Matutino")))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("2-TARJETA DE")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("VOUCHER 77")));
    // Folio 2 has null percentages: its total stands as it is. Discounts
    // print "-" and the amount, a zero one too.
    EXPECT_TRUE(testdb::hayLinea(pdf, {"2", "300.00", "-0.00", "0.00", "300.00", "30.00"})) << pdf.toStdString();
    EXPECT_TRUE(testdb::hayLinea(pdf, {"3", "100.00", "-0.00", "10.00", "110.00", "11.00"})) << pdf.toStdString();
    // Subtotals 200 + 300 + 100 (the open check without payments shows
    // zeros); discount 20; charge 10; total 590; tips 61.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Totales cajero")));
    // Folio 1's 10 % of 200 gives the discount of 20, and folio 3's 10 % of 100 gives the charge
    // of 10. So 600 - 20 + 10 = 590, and tips are 20 + 30 + 11 = 61.
    EXPECT_TRUE(pdf.contains(QStringLiteral("600.00")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("-20.00")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("590.00")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("61.00")));
    // Payments 150 + 60 + 330 + 121.
    EXPECT_TRUE(pdf.contains(QStringLiteral("661.00")));
    // The footer carries the layout's file name, the system name, and the date and time of
    // printing.
    EXPECT_TRUE(pdf.contains(QStringLiteral("ctasDia.prt \"Vendaro\" - ctasDia.prt 10/mar/2026 10:15 pm")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("pag. 1 de 1")));
    // Each run writes its process code, 1405 here, and its result to the activity log.
    EXPECT_TRUE(bitacora().contains(QStringLiteral("1405-impresión de las cuentas del día - ok")));
}

TEST_F(InformesCajaTest, PageReportsShowEveryHeadingApartAMethodOnOneLineAndWholeNames)
{
    dia();
    // Long table and waiter names on folio 1 test that the columns keep whole words.
    ejecuta(QStringLiteral("update t_cuentas_enc set mesa = 'ABCDEFGH', mesero = 'ADMINISTRADOR DEL SISTEMA' "
                           "where folio = 1"));
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbCtas"), filtros), InformesCaja::Resultado::Hecho);
    // All headings must stand on one line, separated only by spaces, so none of them has wrapped.
    const QRegularExpression titulos(
        QStringLiteral("Folio +Estado +Mesa +Mesero +Subtotal +Desctos\\. +Cargos +Total +Propinas +Importe"));
    EXPECT_TRUE(pdf.contains(titulos)) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("2-TARJETA DE CRÉDITO O DÉBITO"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("ABCDEFGH"))) << pdf.toStdString();
    // The check's line is framed; its payments stand under it, unframed.
    const QString cuentas = files.dir + QStringLiteral("informe%1.pdf").arg(mostrados);
    EXPECT_TRUE(testdb::enmarcada(cuentas, QStringLiteral("ABCDEFGH")));
    EXPECT_FALSE(testdb::enmarcada(cuentas, QStringLiteral("VOUCHER")));

    // The movement is inserted directly, with the day's date bound to :fecha, turn 1, and long
    // names for the cashier and the authorizer.
    ejecuta(QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, id_cajero, "
                           "cajero, id_autoriza, autoriza, referencia) values (1, 1, :fecha, 1, '14:30:00', 2, 500, 2, "
                           "'CAJERO DE DEMOSTRACIÓN', 1, 'ADMINISTRADOR DEL SISTEMA', 'FONDO')"),
            {{"fecha", kDiaCaja}});
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbMovCaja"), filtros), InformesCaja::Resultado::Hecho);
    EXPECT_TRUE(pdf.contains(QRegularExpression(
        QStringLiteral("Folio +Hora +Movimiento +Importe +Cajero +Autorización +Referencia"))))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("CAJERO DE DEMOSTRACIÓN +ADMINISTRADOR DEL SISTEMA"))))
        << pdf.toStdString();
    // The movements report lays out date and turn the same way as the checks report.
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("10/mar/2026 *\n[^\n]*Matutino")))) << pdf.toStdString();
    // The totals stand in a frame.
    EXPECT_TRUE(testdb::enmarcada(files.dir + QStringLiteral("informe%1.pdf").arg(mostrados), QStringLiteral("entradas")));
}

// Rows are built in memory, with no database. Every money field holds 9,999,999.99 and the names
// are long, to test that the PDF keeps numbers and names whole.
TEST(InformesCajaPapel, FoliosArePlainAmountsOfMillionsWholeAndTheDemosNamesUnbroken)
{
    const plat::Moneda millones = plat::Moneda::desdeDouble(9999999.99);
    std::vector<FilaCuentaDia> cuentas;
    // The partida also chooses the payment method's id and name. Only partida 2 gets a customer
    // id.
    const auto cuenta = [&](int folio, const char *mesa, const char *mesero, int partida) {
        FilaCuentaDia c;
        c.folio = folio;
        c.estado = QStringLiteral("C");
        c.mesa = QString::fromLatin1(mesa);
        c.idCajero = 2;
        c.cajero = QStringLiteral("CAJERO DE DEMOSTRACION");
        c.idMesero = 3;
        c.mesero = QString::fromLatin1(mesero);
        c.total = c.propina = c.descto = c.cargo = c.importe = millones;
        c.partida = partida;
        c.idFp = partida;
        c.formaPago = partida == 1 ? QStringLiteral("EFECTIVO") : QStringLiteral("TARJETA DE CRÉDITO O DÉBITO");
        c.idCliente = partida == 2 ? 7 : 0;
        c.cliente = QStringLiteral("ADMINISTRADOR DEL SISTEMA");
        cuentas.push_back(c);
    };
    cuenta(1501, "MOSTRADOR", "MESERO DE DEMOSTRACION", 1);
    // Folio 1501 has two payments, so it appears with cash and then with the card.
    cuenta(1501, "MOSTRADOR", "MESERO DE DEMOSTRACION", 2);
    cuenta(1502, "PAGO_CXC", "ADMINISTRADOR DEL SISTEMA", 1);
    cuenta(1503, "LLEVAR", "MESERO DE DEMOSTRACION", 0);
    std::vector<FilaMovCaja> movimientos;
    for (const auto &[folio, mov] : {std::pair{1501, "ENTRADA DE EFECTIVO"}, std::pair{1502, "PAGO A PROVEEDOR"}})
        movimientos.push_back({folio, QTime(14, 30), 1, QString::fromLatin1(mov), millones,
                               QStringLiteral("CAJERO DE DEMOSTRACION"), QStringLiteral("ADMINISTRADOR DEL SISTEMA"),
                               QStringLiteral("FONDO")});
    // Date and turn are joined by LF, the form the reports take for this parameter.
    const QString fecha = QStringLiteral("10/mar/2026\nMatutino");
    const struct {
        const char *nombre;
        plat::Informe informe;
        QStringList enteras;
    } casos[] = {
        {"Resumen de cuentas", rpCtasDia(cuentas, fecha, QStringLiteral("ident")),
         {"MOSTRADOR", "PAGO_CXC", "LLEVAR", "MESERO", "DEMOSTRACION", "ADMINISTRADOR", "SISTEMA", "CRÉDITO"}},
        {"Movimientos de caja", rpMovCaja(movimientos, fecha, QStringLiteral("ident")),
         {"CAJERO", "DEMOSTRACION", "ADMINISTRADOR", "SISTEMA", "ENTRADA", "EFECTIVO", "PROVEEDOR"}},
    };
    QTemporaryDir dir;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = dir.filePath(QStringLiteral("informe.pdf"));
        ASSERT_TRUE(plat::escribePdf(c.informe, ruta));
        const QString texto = testdb::textoPdf(ruta);
        // Counts every word the PDF gives. A value split across lines or cut by its column is then
        // missing as a whole word.
        std::map<QString, int> palabras;
        for (const testdb::PalabraPdf &w : testdb::palabrasPdf(ruta).palabras)
            ++palabras[w.texto];
        // Each folio must appear as one word; the check below also rules out a thousands separator
        // in it.
        for (const QString &k : QStringList{"1501", "1502"} + c.enteras)
            EXPECT_GT(palabras[k], 0) << k.toStdString() << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("1,501"))) << texto.toStdString();
        // Every money column shows the amount, and the totals, whole.
        int dinero = 0, millones = 0;
        // Counts the money columns. The full amount must appear at least that many times, so no
        // money column shows it shortened.
        for (const plat::ColumnaInforme &col : c.informe.columnas)
            dinero += col.formato == plat::FormatoColumna::Moneda;
        for (const auto &[p, n] : palabras)
            if (p.contains(QStringLiteral("9,999,999.99")))
                millones += n;
        EXPECT_GE(millones, dinero) << texto.toStdString();
        // An ellipsis would mean some text was shortened to fit.
        EXPECT_FALSE(texto.contains(QStringLiteral("…"))) << texto.toStdString();
        for (const QString &p : testdb::palabrasPartidas(
                 ruta, {"ADMINISTRADOR DEL SISTEMA", "MESERO DE DEMOSTRACION", "CAJERO DE DEMOSTRACION",
                        "ENTRADA DE EFECTIVO", "PAGO A PROVEEDOR", "MOSTRADOR PAGO_CXC LLEVAR"}))
            ADD_FAILURE() << "broken: " << p.toStdString();
        for (const testdb::PalabraPdf &w : testdb::palabrasCortadas(ruta))
            ADD_FAILURE() << "cut: " << w.texto.toStdString();
    }
}

TEST_F(InformesCajaTest, CashMovementsReportSumsEntriesAndWithdrawals)
{
    // Entries are 500 + 120.5 = 620.50 and the only outflow is -200. The 999 movement belongs to
    // turn 2 and must not show.
    movimiento(1, 1, 500, QStringLiteral("FONDO"));
    movimiento(2, 2, 120.5, QStringLiteral("CAMBIO"));
    movimiento(9001, 3, -200, QStringLiteral("RETIRO A BANCO"));
    movimiento(4, 2, 999, QStringLiteral("OTRO TURNO"), 2);
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbMovCaja"), filtros), InformesCaja::Resultado::Hecho);
    EXPECT_TRUE(pdf.contains(QStringLiteral("Movimientos de caja")));
    // A folio is a plain number.
    EXPECT_TRUE(testdb::hayLinea(pdf, {QStringLiteral("9001"), QStringLiteral("RETIRO PARCIAL"),
                                       QStringLiteral("-200.00")}))
        << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("RETIRO PARCIAL")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("02:30 pm")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total entradas 620.50")));
    EXPECT_TRUE(pdf.contains(QStringLiteral("Total salidas -200.00")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("OTRO TURNO")));
    // The movements report has its own layout name in the footer.
    EXPECT_TRUE(pdf.contains(QStringLiteral("movCaja.prt \"Vendaro\" -movCaja.prt")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("1405-impresión de movimientos de caja - ok")));
}

TEST_F(InformesCajaTest, TipsReportListsPaidChecksPerWaiterWithTotalsThenTheCut)
{
    dia();
    // lbImprimir without the pool filter prints tips per waiter on the ticket printer.
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbImprimir"), filtros), InformesCaja::Resultado::Hecho);
    const auto t = trabajos();
    // Two jobs: the report first, then the paper cut.
    ASSERT_EQ(t.size(), 2u);
    EXPECT_TRUE(t[1].nombre.contains(QStringLiteral("Corte_de_papel")));
    const Rollo lineas = texto(t[0].datos);
    EXPECT_TRUE(lineas.linea(QStringLiteral("Sucursal: 1-SUCURSAL CENTRO")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("Fecha operación: 10/mar/26 10:15 pm")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("Tipo: Informe de cuentas y propinas")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("  Folio Mesa     Pers    Total  Propinas")));
    // The waiter's heading is his id followed by his name.
    EXPECT_TRUE(lineas.linea(QStringLiteral("3 ANA")));
    // Folio 1: 200 - 10 % = 180; folio 2 with null percentages: 300.
    EXPECT_TRUE(lineas.linea(QStringLiteral("     1 1            2     180.00   20.00")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("     2 2            4     300.00   30.00")));
    // ANA's total: diners 2 + 4 = 6, totals 180 + 300 = 480, tips 20 + 30 = 50.
    EXPECT_TRUE(lineas.linea(QStringLiteral("Total mesero        6     480.00   50.00")));
    // Folio 3: 100 + 10 % = 110; the open check and turn 2 are left out.
    EXPECT_TRUE(lineas.linea(QStringLiteral("Total mesero        1     110.00   11.00")));
    // One total per waiter, ANA's and BETO's. Folios 4 and 5 add no lines.
    EXPECT_EQ(lineas.cuenta(QStringLiteral("Total mesero")), 2);
    // The line before the empty element that follows the final LF is a single ".".
    EXPECT_EQ(lineas.penultima(), QByteArray("."));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión del informe de propinas - ok")));
}

TEST_F(InformesCajaTest, TipsOnTheNarrowRollUseItsColumns)
{
    dia();
    // With TICKET_33 set to 1, the narrow roll's columns are used.
    parametro(1, QStringLiteral("TICKET_33"), QStringLiteral("1"));
    informes->ejecuta(QStringLiteral("lbImprimir"), filtros);
    const Rollo r = texto(trabajos().at(0).datos);
    EXPECT_TRUE(r.linea(QStringLiteral("Folio Mesa   Pers  Total  Prop")));
    EXPECT_TRUE(r.linea(QStringLiteral("1    1         2   180.00 20.00")));
    EXPECT_TRUE(r.linea(QStringLiteral("    ---------------------------")));
    EXPECT_TRUE(r.linea(QStringLiteral("Total mesero   6   480.00 50.00")));
}

TEST_F(InformesCajaTest, TipPoolSharesTheTipsOfTheTurnInEqualPartsThatAddUp)
{
    dia();
    filtros.poolPropinas = true;
    parametro(1, QStringLiteral("TICKET_33"), QStringLiteral("1"));
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbImprimir"), filtros), InformesCaja::Resultado::Hecho);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2u);
    const Rollo lineas = texto(t[0].datos);
    // Tips 20 + 30 + 11 = 61 between two waiters: 30.50 each.
    EXPECT_TRUE(lineas.linea(QStringLiteral("3 ANA             480.00  30.50")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("5 BETO            110.00  30.50")));
    EXPECT_TRUE(lineas.linea(QStringLiteral("             Total pool   61.00")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión del pool de propinas - ok")));
}

TEST_F(InformesCajaTest, TheTipPoolKeepsALongWaiterNameToItsColumnsOnEitherRoll)
{
    dia();
    ejecuta(QStringLiteral("update t_cuentas_enc set mesero = 'MESERO DE DEMOSTRACION' where id_mesero = 5"));
    filtros.poolPropinas = true;
    // The wide roll cuts the name to 17 characters and the narrow roll to 13. Neither lets the
    // cut-off rest, such as "STRACION", run onto another line.
    const struct {
        const char *ticket33;
        const char *linea;
    } casos[] = {{"0", "5 MESERO DE DEMOSTR      110.00    30.50"},
                 {"1", "5 MESERO DE DEM   110.00  30.50"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ticket33);
        parametro(1, QStringLiteral("TICKET_33"), QString::fromLatin1(c.ticket33));
        // Jobs add up across the cases, so this case's report is the first job after those printed
        // by earlier cases.
        const std::size_t antes = trabajos().size();
        ASSERT_EQ(informes->ejecuta(QStringLiteral("lbImprimir"), filtros), InformesCaja::Resultado::Hecho);
        const Rollo r = texto(trabajos().at(antes).datos);
        EXPECT_TRUE(r.linea(QString::fromLatin1(c.linea))) << r.datos.toStdString();
        EXPECT_FALSE(r.tiene(QStringLiteral("STRACION"))) << r.datos.toStdString();
    }
}

TEST_F(InformesCajaTest, TipsOfOnePickedWaiterOnly)
{
    dia();
    filtros.todosMeseros = false;
    filtros.idMesero = 5;
    informes->ejecuta(QStringLiteral("lbImprimir"), filtros);
    const Rollo t = texto(trabajos().at(0).datos);
    EXPECT_TRUE(t.tiene(QStringLiteral("5 BETO")));
    EXPECT_FALSE(t.tiene(QStringLiteral("3 ANA")));
}

TEST_F(InformesCajaTest, TipsWithoutAWaiterNorAllDoNothingAtAll)
{
    comoMesero();
    filtros.todosMeseros = false;
    // No waiter chosen and not all waiters: SinMesero is returned before anything happens, so
    // there is no job, no message and no log entry.
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbImprimir"), filtros), InformesCaja::Resultado::SinMesero);
    EXPECT_TRUE(trabajos().empty());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(bitacora().isEmpty());
}

TEST_F(InformesCajaTest, RefusedCodesShowTheirMessageAndPrintNothing)
{
    comoMesero();
    const struct {
        const char *enlace;
        bool pool;
        const char *mensaje;
    } casos[] = {
        {"lbCtas", false, "1405 - Acceso denegado!"},      {"lbMovCaja", false, "1405 - Acceso denegado!"},
        {"lbImprimir", false, "1403 - Acceso denegado!"},  {"lbImprimir", true, "1404 - Acceso denegado!"},
        {"lbVentaProd", false, "1402 - Acceso denegado!"}, {"lblOpciones", false, "1406 - Acceso denegado!"},
        {"lbOpcionesCta", false, "1402 - Acceso denegado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.enlace);
        preguntas->cierraAutoriza();
        filtros.poolPropinas = c.pool;
        EXPECT_EQ(informes->ejecuta(QString::fromLatin1(c.enlace), filtros), InformesCaja::Resultado::SinAcceso);
        EXPECT_EQ(mensajes().constLast(), QString::fromUtf8(c.mensaje));
    }
    EXPECT_TRUE(trabajos().empty());
    EXPECT_EQ(mostrados, 0);
}

TEST_F(InformesCajaTest, ASupervisorAllowsAReportTheProfileLacks)
{
    comoMesero();
    // A supervisor's name and key answer the authorization prompt, so the report runs even though
    // the waiter's profile lacks the code.
    preguntas->respondeAutoriza(kAdmin.nombre, kAdmin.clave);
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbMovCaja"), filtros), InformesCaja::Resultado::Hecho);
    EXPECT_EQ(mostrados, 1);
}

class ProductosVendidosTest : public InformesCajaTest {
protected:
    void SetUp() override
    {
        InformesCajaTest::SetUp();
        // Only folio 1 counts in full for turn 1. Folio 2 belongs to turn 2, a cancelled line (X)
        // does not count, and folio 3 is still open.
        cuenta({.folio = 1, .idArea = 1});
        linea(1, 1, 1, 1, 2, 170);          // GUACAMOLE, ENTRADAS
        linea(1, 1, 2, 5, 1, 110);          // TACOS AL PASTOR, PLATOS FUERTES
        linea(1, 1, 3, 2, 1, 70, "X");      // cancelled
        opcion(1, 1, 2, 1, 5, QStringLiteral("QUESO EXTRA"), 2);
        opcion(1, 1, 2, 2, 1, QStringLiteral("CEBOLLA"), 1);
        cuenta({.folio = 2, .turno = 2, .idArea = 2});
        linea(2, 2, 1, 1, 1, 85);           // GUACAMOLE, turn 2, TERRAZA
        opcion(2, 2, 1, 1, 5, QStringLiteral("QUESO EXTRA"), 1);
        cuenta({.folio = 3, .estado = "A"});
        linea(3, 3, 1, 5, 5, 550);          // an open check: not sold yet
    }
};

TEST_F(ProductosVendidosTest, WithAmountsGivesGroupAreaAndDayTotals)
{
    // Answering yes to the amounts question gives the amounts and totals.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbVentaProd"), filtros), InformesCaja::Resultado::Hecho);
    EXPECT_EQ(mensajes().constLast(), QStringLiteral("Desea incluir los importes de venta en el informe?"));
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 2u);
    const Rollo l = texto(t[0].datos);
    EXPECT_TRUE(l.linea(QStringLiteral("Tipo: Productos vendidos")));
    EXPECT_TRUE(l.linea(QStringLiteral("Turno: Todos")));
    EXPECT_TRUE(l.linea(QStringLiteral("1 SALÓN")));
    EXPECT_TRUE(l.linea(QStringLiteral(" GUACAMOLE                    2   170.00")));
    EXPECT_TRUE(l.linea(QStringLiteral("              TOTAL ENTRADAS      170.00")));
    // Area 1: 170 + 110 = 280. The day: 280 plus folio 2's 85 = 365. The cancelled line and the
    // open check are left out.
    EXPECT_TRUE(l.linea(QStringLiteral("                 TOTAL SALÓN      280.00")));
    EXPECT_TRUE(l.linea(QStringLiteral("                 Venta total      365.00")));
    EXPECT_FALSE(l.tiene(QStringLiteral("SOPA")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión de productos vendidos con importe - ok")));
}

TEST_F(ProductosVendidosTest, WithoutAmountsOfTheCurrentTurnAndOneGroup)
{
    preguntas->guion().respondeMensaje(respuesta::kNo);
    filtros.soloTurnoActual = true;
    filtros.todosGrupos = false;
    filtros.idGrupo = 10;
    informes->ejecuta(QStringLiteral("lbVentaProd"), filtros);
    const Rollo t = texto(trabajos().at(0).datos);
    // Only turn 1 and group 10 are counted, so GUACAMOLE counts 2, not 3, and no totals print
    // without amounts.
    EXPECT_TRUE(t.tiene(QStringLiteral("Turno: Matutino")));
    EXPECT_TRUE(t.tiene(QStringLiteral("GUACAMOLE                              2")));
    EXPECT_FALSE(t.tiene(QStringLiteral("TACOS")));
    EXPECT_FALSE(t.tiene(QStringLiteral("TOTAL")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión de productos vendidos sin importe - ok")));
}

TEST_F(ProductosVendidosTest, NoAnswerPrintsOnlyTheCut)
{
    preguntas->guion().respondeMensaje(respuesta::kSinRespuesta);
    // No answer to the question: SinRespuesta is returned, no report is printed, and only the cut
    // job is sent.
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbVentaProd"), filtros), InformesCaja::Resultado::SinRespuesta);
    const auto t = trabajos();
    ASSERT_EQ(t.size(), 1u);
    EXPECT_TRUE(t[0].nombre.contains(QStringLiteral("Corte_de_papel")));
}

TEST_F(ProductosVendidosTest, OptionsSummaryCountsTheCutOptionsOfPaidChecks)
{
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lblOpciones"), filtros), InformesCaja::Resultado::Hecho);
    const Rollo l = texto(trabajos().at(0).datos);
    EXPECT_TRUE(l.tiene(QStringLiteral("Tipo: Opciones de Productos")));
    // QUESO EXTRA counts 2 on folio 1 plus 1 on folio 2, giving 3.
    EXPECT_TRUE(l.linea(QStringLiteral("QUESO EXTRA                   3")));
    EXPECT_FALSE(l.tiene(QStringLiteral("CEBOLLA")));
    EXPECT_TRUE(bitacora().contains(QStringLiteral("impresión opciones de productos vendidos - ok")));
}

TEST_F(ProductosVendidosTest, OptionsWithTheirProducts)
{
    filtros.todasOpciones = false;
    // Option 5 is the id given to QUESO EXTRA. It is listed with each product that carried it:
    // TACOS 2 and GUACAMOLE 1, for a total of 3.
    filtros.idOpcion = 5;
    EXPECT_EQ(informes->ejecuta(QStringLiteral("lbOpcionesCta"), filtros), InformesCaja::Resultado::Hecho);
    const Rollo l = texto(trabajos().at(0).datos);
    EXPECT_TRUE(l.linea(QStringLiteral("Tipo: Opciones de productos")));
    EXPECT_TRUE(l.linea(QStringLiteral(" QUESO EXTRA")));
    EXPECT_TRUE(l.linea(QStringLiteral("TACOS AL PASTOR               2")));
    EXPECT_TRUE(l.linea(QStringLiteral("GUACAMOLE                     1")));
    EXPECT_TRUE(l.linea(QStringLiteral("                      Total:  3")));
    EXPECT_FALSE(l.tiene(QStringLiteral("CEBOLLA")));
}

} // namespace vendaro
