// Printing a check: the quick print and the print-check dialog with the
// check lock, re-printing a paid check by folio, the totals of the ticket,
// and the tickets themselves byte for byte from the spool folder (40 and 31
// columns). Two terminals meet where a check is printed while another
// terminal holds it or prints it first.
#include "tests/checks/AyudaCuentas.h"
#include "pos/shell/app/Errores.h"

#include "platform/Clock.h"
#include "platform/print/ImpresoraCarpeta.h"
#include "platform/print/TextoRollo.h"
#include "pos/checks/ImprimeCuenta.h"
#include "pos/checks/Ticket.h"
#include "pos/shell/app/Version.h"
#include "pos/shell/data/Codigos.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace vendaro {

class TicketTest : public CuentasBase {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, because files.dir and dm, which the lines below use, come
        // from it.
        CuentasBase::SetUp();
        spool = files.dir + QStringLiteral("spool");
        // A folder backend named "CAJA" serves as the default printer, and each printed document
        // lands as a .prn file in spool. Tests that build the backend without the name get the
        // no-printer failure instead. It is set before impresion is built, so every print in a
        // test goes to this folder.
        plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
        dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
        dm->idCajero = 2;
        dm->nombreCajero = QStringLiteral("CAJERO");
        // LINEAS_TICKET 1 gives the single line of feed that every expected foot below ends with,
        // before the final dot.
        parametro(QStringLiteral("LINEAS_TICKET"), QStringLiteral("1"));
        // impresion is built last, over the base's dm, preguntas, marco and lista, so it sees the
        // branch, cashier and parameter already set above.
        impresion = std::make_unique<ComandosImpresion>(*dm, *preguntas, *marco, *lista);
    }
    void TearDown() override
    {
        // impresion is dropped first because it was built over the base's objects. The backend is
        // cleared next so no later test inherits this folder printer. The base TearDown runs last.
        impresion.reset();
        plat::setBackend(nullptr);
        CuentasBase::TearDown();
    }

    void parametro(const QString &nombre, const QString &valor)
    {
        // The matching clause makes a second call for the same name update the row instead of
        // adding one. For example, LINEAS_TICKET is set to "1" in SetUp, and a test that sets it
        // to "X" replaces that value. tipo is always 1 here.
        ejecuta(QStringLiteral("update or insert into t_parametros (tipo, nombre, valor) values (1, :p, :v) matching (tipo, nombre)"),
                {{"v", valor}, {"p", nombre}});
    }
    // linea adds one detail row of branch 1, comanda 1, and stores importe as cantidad times
    // precio (2 x 100 gives 200). The estado "P" is the default; "X" is passed for a cancelled
    // line.
    void linea(int folio, int partida, int producto, double cantidad, double precio, const QString &edo = "P")
    {
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, estado_actual) "
                               "values (:f, 1, 1, :p, :prod, :c, :pr, :i, :e)"),
                {{"f", folio}, {"p", partida}, {"prod", producto}, {"c", cantidad}, {"pr", precio},
                 {"i", cantidad * precio}, {"e", edo}});
    }
    // The checks printed so far, in order.
    QList<QByteArray> tickets(const QString &documento = QStringLiteral("Ticket")) const
    {
        // out takes one entry per spool file whose name ends in "_<documento>.prn", sorted by
        // name. Other documents, such as the paper cut, are counted only when their own name is
        // asked for.
        QList<QByteArray> out;
        for (const QString &n : QDir(spool).entryList({QStringLiteral("*_") + documento + QStringLiteral(".prn")},
                                                       QDir::Files, QDir::Name)) {
            QFile f(QDir(spool).filePath(n));
            // A file that cannot be opened still adds an empty entry, so a count check still sees
            // it while a byte check fails.
            out << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return out;
    }
    // campo reads one header column of the given folio in branch 1, so the tests can check what a
    // print did or did not write.
    QVariant campo(int folio, const QString &columna)
    {
        // The column comes from the test's own fixed names.
        return valor(QStringLiteral("select ") + columna +
                         QStringLiteral(" from t_cuentas_enc where id_sucursal = 1 and folio = :f"),
                     {{"f", folio}});
    }
    // sinTransacciones checks that capture, flash and query transactions are all closed after a
    // print, a cancel or a refusal. A transaction left open would show up here.
    void sinTransacciones(Tdm &d)
    {
        EXPECT_FALSE(d.trCaptura.active());
        EXPECT_FALSE(d.trFlash.active());
        EXPECT_FALSE(d.trConsultas.active());
    }
    // The ticket header of the demo company, as every 40-column ticket opens.
    static QStringList cabecera40()
    {
        // The first and last entries are empty lines around the header text. The 31-column test
        // spells its header out itself, because the first line wraps there.
        return {QString(),
                QStringLiteral("RESTAURANTE LA CAZUELA, S.A. DE C.V."),
                QStringLiteral("AV. JUÁREZ 123"),
                QStringLiteral("CENTRO CP 68000"),
                QStringLiteral("OAXACA DE JUÁREZ, OAXACA"),
                QStringLiteral("Tel.951 516 0000, 951 516 0001"),
                QStringLiteral("RFC RLC010101AB1"),
                QStringLiteral("COCINA OAXAQUEÑA TRADICIONAL"),
                QStringLiteral("ABIERTO DE 8:00 A 23:00"),
                QStringLiteral("¡GRACIAS POR SU VISITA!"),
                QString()};
    }

    // spool is the folder shared by the printer backend and tickets(), under the test's own files
    // directory.
    QString spool;
    std::unique_ptr<ComandosImpresion> impresion;
};

// The foot of every demo ticket after the totals: the caller's empty text,
// date, branch, cashier, the notes between short rules, the thanks line and
// the feed of LINEAS_TICKET 1.
QStringList pie40(const QStringList &antesDeFeed = {})
{
    // The date line is fixed at 01:00 pm, the same 13:00 the tests read back as hora_impresion.
    // The short rules of 4 hyphens are centred for 40 columns.
    QStringList l{QString(), QString(), QString(), QStringLiteral("Fecha: 10/mar/26 01:00 pm"),
                  QStringLiteral("Sucursal: SUCURSAL CENTRO"), QStringLiteral("Cajero: 2-CAJERO"), QString(),
                  QStringLiteral("                  ----"), QStringLiteral("Precios en moneda nacional, IVA"),
                  QStringLiteral("incluido."), QStringLiteral("                  ----"),
                  QStringLiteral("Propina no incluida."), QStringLiteral("                  ----"),
                  QStringLiteral("   *** Gracias por su preferencia ***")};
    // The caller's extra lines go after the thanks line and before the feed. The feed is two empty
    // lines, the dot and one final empty line.
    l << antesDeFeed << QString() << QString() << QStringLiteral(".") << QString();
    return l;
}

// Covers the "Imprimir" path end to end: the ticket's bytes, the paper cut, the check going back
// to open, the print marks and the return to the checks screen.
TEST_F(TicketTest, QuickPrintOfAPlainCheckPrintsItsTicketAndMarksItPrinted)
{
    comoCajero();
    cuenta({.folio = 7, .mesa = QStringLiteral("5"), .total = 240.0});
    linea(7, 1, 1, 1, 85);
    linea(7, 2, 1, 1, 85); // the same product at the same price: one line
    linea(7, 3, 2, 1, 70);
    linea(7, 4, 5, 1, 110, QStringLiteral("X")); // cancelled: not printed
    // The list is refreshed after the inserts so that it holds the new check before aImprime acts.
    lista->refresca();
    // On failure the terminal's messages are joined with '|' into the assertion output to show why
    // printing stopped.
    ASSERT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Impreso) << mensajes().join(u'|').toStdString();

    QStringList esperado = cabecera40();
    esperado << QString() << QStringLiteral("Mesa: 5                         Folio: 7")
             << QStringLiteral("Personas: 2             Num.Impresion: 1") << QStringLiteral("Mesero: 3-MESERO")
             << QString(40, u'-') << QStringLiteral("GUACAMOLE                         170.00")
             << QStringLiteral("     2 @ 85.00") << QStringLiteral("SOPA DE TORTILLA                   70.00")
             << QStringLiteral("                          --------------")
             << QStringLiteral("                   Total $        240.00")
             << QStringLiteral("        Propina sugerida $    __________")
             << QStringLiteral("           Total a pagar $    __________") << pie40();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    // The compare goes through std::string so a mismatch shows both byte strings. rollo turns the
    // expected lines into the same bytes the printer writes.
    EXPECT_EQ(t.first().toStdString(), rollo(esperado).toStdString());
    // Each printed ticket is followed by its own paper-cut document in the spool.
    EXPECT_EQ(tickets(QStringLiteral("Corte_de_papel")).size(), 1);

    // After printing, the check is open again ("A"), marked printed once, at the test clock's
    // 13:00.
    EXPECT_EQ(estado(7), QStringLiteral("A"));
    EXPECT_EQ(campo(7, QStringLiteral("impresa")).toInt(), 1);
    EXPECT_EQ(campo(7, QStringLiteral("veces_impresa")).toInt(), 1);
    EXPECT_EQ(campo(7, QStringLiteral("hora_impresion")).toTime(), QTime(13, 0));
    // -1 stands in for an empty screen list, so the comparison fails there instead of reading
    // front() of an empty list.
    EXPECT_EQ((marco->pantallas.empty() ? -1 : marco->pantallas.front()), pantalla::kCuentas);
    // The busy marker of the frame is released when the print ends.
    EXPECT_FALSE(marco->ocupacion.activa());
    sinTransacciones(*dm);
}

TEST_F(TicketTest, DialogPrintsDiscountChargeTaxesAndTipAtTheFootOn31Columns)
{
    comoCajero();
    // TICKET_33 gives the 31-column layout. MUESTRA_PROPINA 0 keeps the tip out of the totals, and
    // PROPINA_AL_PIE 1 prints the tip and the amount to pay after the foot.
    parametro(QStringLiteral("TICKET_33"), QStringLiteral("1"));
    parametro(QStringLiteral("MUESTRA_PROPINA"), QStringLiteral("0"));
    parametro(QStringLiteral("PROPINA_AL_PIE"), QStringLiteral("1"));
    cuenta({.folio = 8, .mesa = QStringLiteral("TERRAZA"), .total = 200.0});
    // impuestos 16 is the rate used to break the 200.00 total into subtotal and taxes once
    // chkImptos is set.
    ejecuta(QStringLiteral("update t_cuentas_enc set impuestos = 16 where folio = 8"));
    linea(8, 1, 6, 1, 120);
    linea(8, 2, 3, 1, 80);
    lista->refresca();
    // "Desctos / Cargos" opens the dialog and holds the check in state "B" until the dialog
    // closes.
    ASSERT_EQ(impresion->aImprimeOp(), ComandosImpresion::Resultado::Dialogo);
    EXPECT_EQ(estado(8), QStringLiteral("B"));
    ImprimeCta &d = *impresion->dialogo;
    EXPECT_EQ(d.lbMesa, QStringLiteral("Mesa: TERRAZA     Folio: 8     Importe: $200.00"));
    // The two scripted texts are used in order: "10" by the discount percentage, then "5" by the
    // charge percentage.
    preguntas->guion().respondeTexto(QStringLiteral("10")).respondeTexto(QStringLiteral("5"));
    EXPECT_EQ(d.porcentaje(true), ImprimeCta::Resultado::Cambio);
    EXPECT_EQ(d.porcentaje(false), ImprimeCta::Resultado::Cambio);
    // The edit boxes show amounts, not percentages: 10 % of 200 gives 20.00 and 5 % of 200 gives
    // 10.00.
    EXPECT_EQ(d.edDescto, QStringLiteral("20.00"));
    EXPECT_EQ(d.edCargos, QStringLiteral("10.00"));
    d.chkImptos = true;
    d.chkPropina = true;
    // confirma writes the header and prints, then closes the dialog.
    ASSERT_EQ(d.confirma(), ImprimeCta::Resultado::Cerrar) << mensajes().join(u'|').toStdString();

    // The tip is on the total less the discount: (200 - 20) x 10 %.
    EXPECT_DOUBLE_EQ(campo(8, QStringLiteral("propina")).toDouble(), 18.0);
    // The percentages, not the amounts, are stored, together with both check boxes, and the check
    // goes back to open.
    EXPECT_DOUBLE_EQ(campo(8, QStringLiteral("porcent_descto")).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(campo(8, QStringLiteral("porcent_cargo")).toDouble(), 5.0);
    EXPECT_EQ(campo(8, QStringLiteral("desglosar_imptos")).toInt(), 1);
    EXPECT_EQ(campo(8, QStringLiteral("imprimir_propina")).toInt(), 1);
    EXPECT_EQ(estado(8), QStringLiteral("A"));

    // Traced: SubTotal 172.41 is 200 / 1.16, and taxes are 200 - 172.41 = 27.59. Total is 200 - 20
    // + 10 = 190.00, and the amount to pay is 190 + 18 = 208.00. The rules and the thanks line are
    // shortened for 31 columns.
    const QStringList esperado{
        QString(),
        QStringLiteral("RESTAURANTE LA CAZUELA, S.A. DE"),
        QStringLiteral("C.V."),
        QStringLiteral("AV. JUÁREZ 123"),
        QStringLiteral("CENTRO CP 68000"),
        QStringLiteral("OAXACA DE JUÁREZ, OAXACA"),
        QStringLiteral("Tel.951 516 0000, 951 516 0001"),
        QStringLiteral("RFC RLC010101AB1"),
        QStringLiteral("COCINA OAXAQUEÑA TRADICIONAL"),
        QStringLiteral("ABIERTO DE 8:00 A 23:00"),
        QStringLiteral("¡GRACIAS POR SU VISITA!"),
        QString(),
        QString(),
        QStringLiteral("Mesa: TERRAZA          Folio: 8"),
        QStringLiteral("Personas: 2        Impresion #1"),
        QStringLiteral("Mesero: 3-MESERO"),
        QString(31, u'-'),
        QStringLiteral("QUESO FUNDIDO             80.00"),
        QStringLiteral("ENCHILADAS VERDES        120.00"),
        QStringLiteral("                     ----------"),
        QStringLiteral("           SubTotal $    172.41"),
        QStringLiteral("          Impuestos $     27.59"),
        QStringLiteral("          Descuento $     20.00"),
        QStringLiteral("             Cargos $     10.00"),
        QStringLiteral("              Total $    190.00"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("Fecha: 10/mar/26 01:00 pm"),
        QStringLiteral("Sucursal: SUCURSAL CENTRO"),
        QStringLiteral("Cajero: 2-CAJERO"),
        QString(),
        QStringLiteral("             -----"),
        QStringLiteral("Precios en moneda nacional, IVA"),
        QStringLiteral("incluido."),
        QStringLiteral("             -----"),
        QStringLiteral("Propina no incluida."),
        QStringLiteral("             -----"),
        QStringLiteral(" *Gracias por su preferencia*"),
        QStringLiteral("."),
        // The long rule spans the 31-column paper: no lone hyphen after it.
        QString(31, u'-'),
        QStringLiteral("Propina sugerida $       18.00"),
        QStringLiteral("   Total a pagar $      208.00"),
        QString(),
        QStringLiteral("."),
        QString()};
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.first().toStdString(), rollo(esperado).toStdString());
    EXPECT_FALSE(marco->ocupacion.activa());
    sinTransacciones(*dm);
}

// A paid check is re-printed through the folio prompt. The totals use its stored tip and discount,
// and only the print count and time change.
TEST_F(TicketTest, RePrintOfAPaidCheckKeepsItsTipPercentagesAndState)
{
    comoCajero();
    // The check is paid ("C"), already printed once at 12:30, with a tip of 15.00 and a 10 %
    // discount.
    cuenta({.folio = 9, .mesa = QStringLiteral("2"), .estado = QStringLiteral("C"), .impresa = 1,
            .horaImpresion = QTime(12, 30), .total = 100.0, .propina = 15.0, .descto = 10.0});
    ejecuta(QStringLiteral("update t_cuentas_enc set veces_impresa = 1, imprimir_propina = 1 where folio = 9"));
    linea(9, 1, 4, 1, 100);
    // reimprimeFolio asks for the folio by text; the scripted answer "9" picks this check.
    preguntas->guion().respondeTexto(QStringLiteral("9"));
    ASSERT_EQ(impresion->reimprimeFolio(), ComandosImpresion::Resultado::Dialogo)
        << mensajes().join(u'|').toStdString();
    ImprimeCta &d = *impresion->dialogo;
    // The percentages of a paid check do not change.
    EXPECT_EQ(d.porcentaje(true), ImprimeCta::Resultado::Rechazado);
    d.chkPropina = true;
    // With chkPropina set, the stored 15.00 tip is printed as the suggested tip.
    ASSERT_EQ(d.confirma(), ImprimeCta::Resultado::Cerrar);

    // The paid state and the stored amounts stay. Only veces_impresa goes from 1 to 2, and the
    // print time moves to the clock's 13:00.
    EXPECT_EQ(estado(9), QStringLiteral("C"));
    EXPECT_DOUBLE_EQ(campo(9, QStringLiteral("propina")).toDouble(), 15.0);
    EXPECT_DOUBLE_EQ(campo(9, QStringLiteral("porcent_descto")).toDouble(), 10.0);
    EXPECT_EQ(campo(9, QStringLiteral("veces_impresa")).toInt(), 2);
    EXPECT_EQ(campo(9, QStringLiteral("hora_impresion")).toTime(), QTime(13, 0));

    QStringList esperado = cabecera40();
    // Num.Impresion shows 2. Traced: SubTotal 100, discount 10 % gives 10.00, Total 90.00, and the
    // amount to pay is 90 + 15 = 105.00.
    esperado << QString() << QStringLiteral("Mesa: 2                         Folio: 9")
             << QStringLiteral("Personas: 2             Num.Impresion: 2") << QStringLiteral("Mesero: 3-MESERO")
             << QString(40, u'-') << QStringLiteral("ENSALADA CÉSAR                    100.00")
             << QStringLiteral("                          --------------")
             << QStringLiteral("                SubTotal $        100.00")
             << QStringLiteral("               Descuento $         10.00")
             << QStringLiteral("                   Total $         90.00")
             << QStringLiteral("        Propina sugerida $         15.00")
             << QStringLiteral("           Total a pagar $        105.00") << pie40();
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.first().toStdString(), rollo(esperado).toStdString());
    sinTransacciones(*dm);
}

TEST_F(TicketTest, LinesTicketThatIsNotANumberFeedsOneLine)
{
    comoCajero();
    // "X" replaces the "1" written in SetUp; the ticket must still end with one line of feed.
    parametro(QStringLiteral("LINEAS_TICKET"), QStringLiteral("X"));
    cuenta({.folio = 3, .mesa = QStringLiteral("1"), .total = 70.0});
    linea(3, 1, 2, 1, 70);
    lista->refresca();
    ASSERT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Impreso);
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    // The thanks line, one carriage return of feed and the dot.
    EXPECT_TRUE(t.first().endsWith(plat::codificaPc850(QStringLiteral("   *** Gracias por su preferencia ***\n\n.\n\n"))))
        << t.first().right(60).toStdString();
}

// With MUESTRA_PUBLICIDAD 1, two empty lines, the product and version line and a web address come
// after the thanks line and before the feed.
TEST_F(TicketTest, AdvertisingNamesTheProductAndTheProgramsVersion)
{
    comoCajero();
    parametro(QStringLiteral("MUESTRA_PUBLICIDAD"), QStringLiteral("1"));
    cuenta({.folio = 15, .mesa = QStringLiteral("3"), .total = 70.0});
    linea(15, 1, 2, 1, 70);
    // imprimeTicket is called directly, with an empty caller text and false, outside the dialog
    // and list commands. The header below shows Num.Impresion 0, since no print was recorded for
    // this check.
    ASSERT_TRUE(ImpresionTicket(*dm, *preguntas).imprimeTicket(1, 1, 15, QString(), false));

    QStringList esperado = cabecera40();
    esperado << QString() << QStringLiteral("Mesa: 3                        Folio: 15")
             << QStringLiteral("Personas: 2             Num.Impresion: 0") << QStringLiteral("Mesero: 3-MESERO")
             << QString(40, u'-') << QStringLiteral("SOPA DE TORTILLA                   70.00")
             << QStringLiteral("                          --------------")
             << QStringLiteral("                   Total $         70.00")
             << QStringLiteral("        Propina sugerida $    __________")
             << QStringLiteral("           Total a pagar $    __________")
             << pie40({QString(), QString(), QStringLiteral("Vendaro v") + leeVersion(QStringLiteral("FileVersion")),
                       QStringLiteral("www.vendaro.mx")});
    const auto t = tickets();
    ASSERT_EQ(t.size(), 1);
    EXPECT_EQ(t.first().toStdString(), rollo(esperado).toStdString());
}

// totalesTicket is checked alone, with no database or printer. Each case gives the header values
// and options, then the labels, amounts and foot text it must produce on the wide paper.
TEST_F(TicketTest, TotalsOfTheTicketFollowTheBranchParameters)
{
    struct Caso {
        const char *nombre;
        double total, propina, descto, cargo, impuestos;
        bool desglosa, imprimePropina, alPie, muestra;
        QStringList etiquetas, importes;
        QString pie;
    };
    // Traced: plain 100 plus a tip of 10 gives one Total of 110.00. For "with the tip", 200 less
    // 10 % (20.00) plus 5 % (10.00) is 190.00, and with the 18.00 tip the amount to pay is 208.00.
    // The last case shows thousands grouped with a comma: 123,456.78.
    const Caso casos[] = {
        {"plain total includes the tip", 100, 10, 0, 0, 0, false, false, false, false,
         {"Total $"}, {"110.00"}, {}},
        // The subtotal is the tip-inclusive total when the tip is not shown on its own.
        {"taxes itemised", 116, 0, 0, 0, 16, true, false, false, false,
         {"SubTotal $", "Impuestos $", "Total $"}, {"116.00", "16.00", "116.00"}, {}},
        {"taxes with the tip shown", 116, 0, 0, 0, 16, true, false, false, true,
         {"SubTotal $", "Impuestos $", "Total $", "Propina $", "Total a pagar $"},
         {"100.00", "16.00", "116.00", "__________", "__________"}, {}},
        {"discount and charge with the tip", 200, 18, 10, 5, 0, false, true, false, true,
         {"SubTotal $", "Descuento $", "Cargos $", "Total $", "Propina $", "Total a pagar $"},
         {"200.00", "20.00", "10.00", "190.00", "18.00", "208.00"}, {}},
        {"tip at the foot", 100, 10, 0, 0, 0, false, true, true, false, {"Total $"}, {"100.00"},
         ".\r----------------------------------------\r                  Propina $       10.00\r"
         "            Total a pagar $      110.00"},
        {"printed to the cent", 123456.78, 0, 0, 0, 0, false, false, false, false,
         {"Total $"}, {"123,456.78"}, {}},
    };
    for (const Caso &c : casos) {
        // SCOPED_TRACE names the failing case, since all the cases share the same three
        // expectations.
        SCOPED_TRACE(c.nombre);
        // Only the fields totalesTicket reads are set; the rest of CuentaTicket keeps its
        // defaults.
        CuentaTicket t;
        t.total = Moneda::desdeDouble(c.total);
        t.propina = Moneda::desdeDouble(c.propina);
        t.porcentDescto = c.descto;
        t.porcentCargo = c.cargo;
        t.impuestos = c.impuestos;
        t.desglosarImptos = c.desglosa;
        t.imprimirPropina = c.imprimePropina;
        const TotalesTicket r =
            totalesTicket(t, {.angosto = false, .propinaAlPie = c.alPie, .muestraPropina = c.muestra,
                              .textoPropina = QStringLiteral("Propina")});
        EXPECT_EQ(r.etiquetas, c.etiquetas);
        EXPECT_EQ(r.importes, c.importes);
        EXPECT_EQ(r.alPie, c.pie);
    }
}

// When there is no default printer, imprimeTicket returns false with a message, and not even the
// paper cut reaches the spool.
TEST_F(TicketTest, TicketWithNoPrinterIsReportedAndNothingIsCut)
{
    comoCajero();
    // The folder backend is rebuilt without a printer name, replacing the "CAJA" one from SetUp
    // for this test.
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool)); // no default printer
    cuenta({.folio = 4, .mesa = QStringLiteral("1"), .total = 70.0});
    linea(4, 1, 2, 1, 70);
    EXPECT_FALSE(ImpresionTicket(*dm, *preguntas).imprimeTicket(1, 1, 4, QString(), false));
    EXPECT_TRUE(mensajes().contains(QStringLiteral("No se pudo imprimir el ticket, revise la impresora predeterminada!")))
        << mensajes().join(u'|').toStdString();
    EXPECT_TRUE(QDir(spool).entryList(QDir::Files).isEmpty());
}

// Every pair of failure and print path is run, 2 x 3 = 6 rounds. In each round the check must keep
// all its prior marks, and the log must show the error.
TEST_F(TicketTest, APrintWhoseTicketDoesNotPrintLeavesTheCheckAsItWasAndLogsTheError)
{
    comoCajero();
    // The printer fails in two ways: there is no default printer, or the
    // spool folder cannot be written (a file stands where it should be).
    const struct {
        const char *falla;
        std::function<void()> rompe;
    } fallas[] = {
        {"sin impresora predeterminada", [&] { plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool)); }},
        {"carpeta no escribible",
         [&] {
             // A plain file is created at the path the backend is then given as its folder, so
             // writing a ticket under it fails.
             const QString archivo = files.dir + QStringLiteral("no_es_carpeta");
             QFile f(archivo);
             // This ASSERT leaves only the lambda, not the test.
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(archivo, QStringLiteral("CAJA")));
         }},
    };
    // The three ways a check is printed: "Imprimir", "Desctos / Cargos" with a
    // discount typed and the tip asked for, and the re-print of a paid check.
    const struct {
        const char *como;
        QString estado;
        int veces;
        std::function<void()> imprime;
    } impresiones[] = {
        {"Imprimir", QStringLiteral("A"), 0,
         [&] { EXPECT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Detenido); }},
        {"Desctos / Cargos", QStringLiteral("A"), 0,
         [&] {
             ASSERT_EQ(impresion->aImprimeOp(), ComandosImpresion::Resultado::Dialogo);
             preguntas->guion().respondeTexto(QStringLiteral("10"));
             ASSERT_EQ(impresion->dialogo->porcentaje(true), ImprimeCta::Resultado::Cambio);
             impresion->dialogo->chkPropina = true;
             impresion->dialogo->chkImptos = true;
             EXPECT_EQ(impresion->dialogo->confirma(), ImprimeCta::Resultado::Cerrar);
         }},
        {"re-impresión de pagada", QStringLiteral("C"), 1,
         [&] {
             // The folio answer "6" is scripted before reimprimeFolio asks for it.
             preguntas->guion().respondeTexto(QStringLiteral("6"));
             ASSERT_EQ(impresion->reimprimeFolio(), ComandosImpresion::Resultado::Dialogo);
             impresion->dialogo->chkPropina = true;
             EXPECT_EQ(impresion->dialogo->confirma(), ImprimeCta::Resultado::Cerrar);
         }},
    };
    for (const auto &f : fallas) {
        for (const auto &i : impresiones) {
            SCOPED_TRACE(std::string(f.falla) + ", " + i.como);
            // Both tables are emptied so each round starts with only folio 6, built fresh.
            ejecuta(QStringLiteral("delete from t_cuentas_det"));
            ejecuta(QStringLiteral("delete from t_cuentas_enc"));
            // A tip of 4.00 and a 5 % discount are set beforehand, so an overwrite by the dialog's
            // 10 % or by the tip calculation would show.
            cuenta({.folio = 6, .mesa = QStringLiteral("3"), .estado = i.estado, .impresa = i.veces,
                    .horaImpresion = i.veces ? QTime(12, 30) : QTime(), .total = 200.0, .propina = 4.0,
                    .descto = 5.0});
            // veces_impresa is set to match impresa, since the re-print path starts from a check
            // printed once.
            ejecuta(QStringLiteral("update t_cuentas_enc set veces_impresa = :v where folio = 6"), {{"v", i.veces}});
            linea(6, 1, 4, 2, 100);
            lista->refresca();
            // The printer is broken after the list is refreshed and just before the print, so only
            // the ticket step fails.
            f.rompe();
            // The log length is taken here so only the lines written by this print are checked
            // below.
            const qsizetype lineasBitacora = bitacora().size();

            i.imprime();
            EXPECT_TRUE(mensajes().contains(
                QStringLiteral("No se pudo imprimir el ticket, revise la impresora predeterminada!")));
            // Everything the print would have marked is as before it.
            EXPECT_EQ(estado(6), i.estado) << "la cuenta quedó libre como antes";
            EXPECT_EQ(campo(6, QStringLiteral("impresa")).toInt(), i.veces);
            EXPECT_EQ(campo(6, QStringLiteral("veces_impresa")).toInt(), i.veces);
            EXPECT_EQ(campo(6, QStringLiteral("hora_impresion")).toTime(), i.veces ? QTime(12, 30) : QTime());
            EXPECT_DOUBLE_EQ(campo(6, QStringLiteral("porcent_descto")).toDouble(), 5.0);
            EXPECT_DOUBLE_EQ(campo(6, QStringLiteral("propina")).toDouble(), 4.0);
            EXPECT_EQ(campo(6, QStringLiteral("desglosar_imptos")).toInt(), 0);
            EXPECT_EQ(campo(6, QStringLiteral("imprimir_propina")).toInt(), 0);
            // The log tells the failure, never a success.
            const QStringList nuevas = bitacora().mid(lineasBitacora);
            EXPECT_TRUE(nuevas.contains(QStringLiteral("ticket no impreso folio:6 - error"))) << nuevas.join(u'|').toStdString();
            EXPECT_FALSE(nuevas.contains(QStringLiteral("se imprimió la cuenta - ok"))) << nuevas.join(u'|').toStdString();
            EXPECT_FALSE(marco->ocupacion.activa());
            sinTransacciones(*dm);
            // The working "CAJA" backend is restored so the next round starts from a printer that
            // works.
            plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
        }
    }
}

TEST_F(TicketTest, AfterATicketThatDidNotPrintTheNextPrintIsStillTheFirstOne)
{
    // The waiter may print (1103) but not re-print (1112).
    cuenta({.folio = 7, .mesa = QStringLiteral("4"), .total = 70.0});
    // No comoCajero here, so the print runs under the waiter profile.
    linea(7, 1, 2, 1, 70);
    lista->refresca();
    // The first attempt fails for lack of a default printer and leaves the check open.
    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool)); // no default printer
    EXPECT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Detenido);
    EXPECT_EQ(estado(7), QStringLiteral("A"));

    plat::setBackend(std::make_unique<plat::ImpresoraCarpeta>(spool, QStringLiteral("CAJA")));
    // The list is refreshed again before the second attempt, after the failed one.
    lista->refresca();
    ASSERT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Impreso) << mensajes().join(u'|').toStdString();
    // Because the failed print recorded nothing, the second one counts as a first print and needs
    // no re-print permission. It shows Num.Impresion 1 and sets veces_impresa to 1.
    EXPECT_FALSE(mensajes().contains(QStringLiteral("1112 - Acceso denegado!")));
    EXPECT_EQ(campo(7, QStringLiteral("veces_impresa")).toInt(), 1);
    ASSERT_EQ(tickets().size(), 1);
    EXPECT_TRUE(tickets().first().contains("Num.Impresion: 1"));
    // There are two pauses of 250: one for the failed attempt and one for the ticket that printed.
    EXPECT_EQ(pausas(), (std::vector<int>{250, 250})) << "la pausa de la impresora antes de cada ticket";
}

TEST_F(TicketTest, TicketOfACheckNotAmongTheDaysChecksIsRefused)
{
    comoCajero();
    // A check in state "B" with no detail lines is refused by imprimeTicket with the
    // folio-not-found message, and nothing reaches the spool.
    cuenta({.folio = 4, .mesa = QStringLiteral("1"), .estado = QStringLiteral("B"), .total = 70.0});
    EXPECT_FALSE(ImpresionTicket(*dm, *preguntas).imprimeTicket(1, 1, 4, QString(), false));
    EXPECT_TRUE(mensajes().contains(QStringLiteral("No se encontró el número de folio!")));
    EXPECT_TRUE(QDir(spool).entryList(QDir::Files).isEmpty());
}

TEST_F(TicketTest, DialogRefusesAmountsOnAZeroTotalNegativeValuesAndDiscountsAbove100)
{
    comoCajero();
    struct Caso {
        const char *nombre;
        double total;
        bool porImporte, descuento;
        QString texto, mensaje;
    };
    const Caso casos[] = {
        {"amount on a total of 0", 0, true, true, "10",
         "La cuenta no tiene importe, indique el descuento o el cargo en porcentaje!"},
        {"negative percentage", 100, false, true, "-5", "El porcentaje no puede ser negativo!"},
        {"negative amount", 100, true, false, "-5", "El importe no puede ser negativo!"},
        {"discount above 100 %", 100, false, true, "101", "El descuento no puede ser mayor al 100%!"},
        {"discount amount above the total", 100, true, true, "150", "El descuento no puede ser mayor al 100%!"},
        {"not a number", 100, false, false, "abc", "El porcentaje indicado no es un número!"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The header is built by hand, locked and with the case's total, so the dialog can be
        // tested without a database row.
        CabeceraImpresion cab;
        cab.folio = 1;
        cab.estado = estado_cuenta::kBloqueada;
        cab.total = Moneda::desdeDouble(c.total);
        ImprimeCta d(*dm, *preguntas, *marco, cab);
        // alMostrar runs first, as when the dialog opens, before the scripted text is used.
        d.alMostrar();
        preguntas->guion().respondeTexto(c.texto);
        // porImporte picks an amount or a percentage, and descuento picks the discount or the
        // charge. Each case must be refused.
        EXPECT_EQ(c.porImporte ? d.importe(c.descuento) : d.porcentaje(c.descuento), ImprimeCta::Resultado::Rechazado);
        // The message checked is the last one shown. For example, 150 on a total of 100 is 150 %
        // and gets the over-100 % text.
        EXPECT_EQ(mensajes().value(mensajes().size() - 1), c.mensaje);
        // A refused entry leaves both percentages at 0.
        EXPECT_EQ(d.cuenta().porcentDescto, 0.0);
        EXPECT_EQ(d.cuenta().porcentCargo, 0.0);
    }
}

TEST_F(TicketTest, AmountTypedInTheDialogIsKeptAsItsPercentage)
{
    comoCajero();
    CabeceraImpresion cab;
    cab.folio = 1;
    cab.estado = estado_cuenta::kBloqueada;
    // A total of 200 pesos gives the base from which a typed amount becomes a percentage.
    cab.total = Moneda::pesos(200);
    ImprimeCta d(*dm, *preguntas, *marco, cab);
    preguntas->guion().respondeTexto(QStringLiteral("30"));
    EXPECT_EQ(d.importe(true), ImprimeCta::Resultado::Cambio);
    // Traced: 30 of 200 is 30 / 200 x 100 = 15 %. The box shows the amount formatted as 30.00.
    EXPECT_DOUBLE_EQ(d.cuenta().porcentDescto, 15.0);
    EXPECT_EQ(d.edDescto, QStringLiteral("30.00"));
}

TEST_F(TicketTest, CancelInTheDialogWritesNothingAndGivesTheCheckBack)
{
    comoCajero();
    cuenta({.folio = 5, .mesa = QStringLiteral("1"), .total = 100.0});
    lista->refresca();
    ASSERT_EQ(impresion->aImprimeOp(), ComandosImpresion::Resultado::Dialogo);
    preguntas->guion().respondeTexto(QStringLiteral("10"));
    // A 10 % discount is typed and then thrown away by the cancel.
    impresion->dialogo->porcentaje(true);
    EXPECT_EQ(impresion->dialogo->cancela(), ImprimeCta::Resultado::Cerrar);
    // After the cancel, the check is open again, with no discount and no print marks written.
    EXPECT_EQ(estado(5), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(campo(5, QStringLiteral("porcent_descto")).toDouble(), 0.0);
    EXPECT_EQ(campo(5, QStringLiteral("impresa")).toInt(), 0);
    EXPECT_FALSE(marco->ocupacion.activa());
    sinTransacciones(*dm);
}

TEST_F(TicketTest, RePrintByFolioAcceptsOnlyPaidChecks)
{
    comoCajero();
    struct Caso {
        const char *nombre;
        QString estado, mensaje;
    };
    // Open, held, saved and cancelled checks are all refused. Only "X" gets its own message; the
    // other three share the still-active text.
    const Caso casos[] = {
        {"open", "A", "La cuenta aún está activa!"},
        {"in capture elsewhere", "B", "La cuenta aún está activa!"},
        {"saved counter sale", "R", "La cuenta aún está activa!"},
        {"cancelled", "X", "La cuenta fué cancelada!"},
    };
    // Each case gets its own folio from 20 up, so the checks do not collide within one test.
    int folio = 20;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        cuenta({.folio = folio, .mesa = QString::number(folio), .estado = c.estado});
        preguntas->guion().respondeTexto(QString::number(folio));
        EXPECT_EQ(impresion->reimprimeFolio(), ComandosImpresion::Resultado::Detenido);
        EXPECT_EQ(mensajes().value(mensajes().size() - 1), c.mensaje);
        // The refusal leaves each state as it was; a held "B" is not released.
        EXPECT_EQ(estado(folio), c.estado);
        EXPECT_FALSE(marco->ocupacion.activa());
        ++folio;
    }
    // Folio 99 was never created, so the not-found message is expected.
    preguntas->guion().respondeTexto(QStringLiteral("99"));
    EXPECT_EQ(impresion->reimprimeFolio(), ComandosImpresion::Resultado::Detenido);
    EXPECT_EQ(mensajes().value(mensajes().size() - 1), QStringLiteral("No se encontró el número de folio!"));
}

TEST_F(TicketTest, FirstPrintNeedsItsProcessAndOffersNoSupervisor)
{
    comoMesero();
    // The permission row is deleted in the security database: profile 3 loses process 1103.
    ejecutaSeg(QStringLiteral("delete from PERMISOS where ID_PERFIL = 3 and ID_PROCESO = 1103"));
    cuenta({.folio = 6, .mesa = QStringLiteral("1")});
    lista->refresca();
    // Without 1103, the print stops with access denied, and no supervisor authorisation is asked
    // for. The check stays open.
    EXPECT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Detenido);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("1103 - Acceso denegado!")));
    EXPECT_EQ(estado(6), QStringLiteral("A"));
    EXPECT_FALSE(marco->ocupacion.activa());
}

// Two terminals.

TEST_F(TicketTest, PrintingACheckInCaptureElsewhereAsksBeforeUnlocking)
{
    comoCajero();
    cuenta({.folio = 11, .mesa = QStringLiteral("1")});
    lista->refresca();
    // segunda() gives a second terminal over the same database; it takes folio 11 into capture,
    // which holds it in "B".
    auto t2 = segunda();
    iniciaCapturaExistente(*t2->dm, *t2->marco, 11, QStringLiteral("1"));
    ASSERT_EQ(estado(11), QStringLiteral("B"));
    // The scripted No answers the question asked before unlocking a check held elsewhere.
    preguntas->guion().respondeMensaje(respuesta::kNo);
    EXPECT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Detenido);
    // Declining leaves the other terminal's hold, prints nothing and counts no print.
    EXPECT_EQ(estado(11), QStringLiteral("B"));
    EXPECT_TRUE(tickets().isEmpty());
    EXPECT_EQ(campo(11, QStringLiteral("veces_impresa")).toInt(), 0);
}

TEST_F(TicketTest, RePrintIsDecidedOnTheHeaderReadAfterTheLock)
{
    // The waiter's list shows the check not printed; a cashier prints it
    // before the waiter presses "Imprimir": the waiter now needs 1112.
    comoMesero();
    cuenta({.folio = 12, .mesa = QStringLiteral("1"), .total = 70.0});
    linea(12, 1, 2, 1, 70);
    lista->refresca();
    // The second terminal gets the same branch name and its own list and commands, then prints
    // folio 12 first.
    auto t2 = segunda(true);
    t2->dm->nombreSucursal = QStringLiteral("SUCURSAL CENTRO");
    t2->lista->refresca();
    ComandosImpresion otra(*t2->dm, *t2->preguntas, *t2->marco, *t2->lista);
    ASSERT_EQ(otra.aImprime(), ComandosImpresion::Resultado::Impreso);

    // Empty user and password are scripted for the supervisor request, so the re-print
    // authorisation fails.
    preguntas->respondeAutoriza(QString(), QString());
    EXPECT_EQ(impresion->aImprime(), ComandosImpresion::Resultado::Detenido);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("1112 - Acceso denegado!"))) << mensajes().join(u'|').toStdString();
    // The count stays at the other terminal's single print, and only its ticket is in the spool.
    EXPECT_EQ(campo(12, QStringLiteral("veces_impresa")).toInt(), 1);
    // The refusal gives the check back.
    EXPECT_EQ(estado(12), QStringLiteral("A"));
    EXPECT_EQ(tickets().size(), 1);
}

TEST_F(TicketTest, RePrintByFolioOfACheckBeingPaidLeavesTheOtherTerminalsLock)
{
    comoCajero();
    cuenta({.folio = 13, .mesa = QStringLiteral("1"), .impresa = 1});
    auto t2 = segunda(true);
    // The second terminal claims folio 13 from "A", which leaves it in "B".
    ASSERT_TRUE(ServicioCuentas(*t2->dm).reclamaCuenta(13, u'A'));
    preguntas->guion().respondeTexto(QStringLiteral("13"));
    // The re-print is refused as still active, and the other terminal's "B" hold stays in place.
    EXPECT_EQ(impresion->reimprimeFolio(), ComandosImpresion::Resultado::Detenido);
    EXPECT_TRUE(mensajes().contains(QStringLiteral("La cuenta aún está activa!")));
    EXPECT_EQ(estado(13), QStringLiteral("B"));
    EXPECT_TRUE(tickets().isEmpty());
}

TEST_F(TicketTest, TakeAwayDialogCollectsPercentagesAndOptionsThenStartsCapture)
{
    comoCajero();
    // DESGLOSAR_IMPTOS 1 and CALCULA_PROPINA 0 set the dialog's starting check boxes for a
    // take-away check.
    parametro(QStringLiteral("DESGLOSAR_IMPTOS"), QStringLiteral("1"));
    parametro(QStringLiteral("CALCULA_PROPINA"), QStringLiteral("0"));
    CuentaEnCurso llevar;
    llevar.descuentoLlevar = 7;
    int capturas = 0, abandonos = 0;
    ImprimeCta d(*dm, *preguntas, *marco, llevar, [&] { ++capturas; }, [&] { ++abandonos; });
    // Showing the dialog resets the take-away discount from 7 to 0 and hides the amount entries.
    d.alMostrar();
    EXPECT_EQ(d.lbMesa, QStringLiteral("SERVICIO PARA LLEVAR"));
    EXPECT_EQ(llevar.descuentoLlevar, 0.0);
    EXPECT_TRUE(d.chkImptos);
    EXPECT_FALSE(d.chkPropina);
    EXPECT_FALSE(d.importesVisibles);
    // "10" goes to the discount percentage, then "-3" to the charge, which is refused.
    preguntas->guion().respondeTexto(QStringLiteral("10")).respondeTexto(QStringLiteral("-3"));
    EXPECT_EQ(d.porcentaje(true), ImprimeCta::Resultado::Cambio);
    // With no total, the box keeps the percentage as typed, "10", not a formatted amount.
    EXPECT_EQ(d.edDescto, QStringLiteral("10"));
    EXPECT_EQ(d.porcentaje(false), ImprimeCta::Resultado::Rechazado);
    EXPECT_EQ(llevar.descuentoLlevar, 10.0);
    EXPECT_EQ(llevar.cargoLlevar, 0.0);
    // Asking for an amount on a take-away check returns Nada, with amounts hidden.
    EXPECT_EQ(d.importe(true), ImprimeCta::Resultado::Nada);
    d.chkPropina = true;
    // confirma calls the capture callback once and copies the check boxes into the take-away
    // check. The client is left as 0, "PUBLICO GENERAL".
    EXPECT_EQ(d.confirma(), ImprimeCta::Resultado::Cerrar);
    EXPECT_EQ(capturas, 1);
    EXPECT_TRUE(llevar.desglosaImpLlevar);
    EXPECT_TRUE(llevar.imprimePropinaLlevar);
    EXPECT_EQ(llevar.idCliente, 0);
    EXPECT_EQ(llevar.nombreCliente, QStringLiteral("PUBLICO GENERAL"));

    // A second dialog is cancelled while the frame is marked busy: it calls the abandon callback
    // once and releases the marker.
    ImprimeCta c(*dm, *preguntas, *marco, llevar, [&] { ++capturas; }, [&] { ++abandonos; });
    marco->ocupacion.marca();
    EXPECT_EQ(c.cancela(), ImprimeCta::Resultado::Cerrar);
    EXPECT_EQ(abandonos, 1);
    EXPECT_FALSE(marco->ocupacion.activa());
}

TEST_F(TicketTest, TakeAwayStartReservesTheNextNameAndCancelGivesItBack)
{
    comoCajero();
    // reservaLlevar gives the name "LLEVAR1" and reserves it; liberaLlevar frees it and clears the
    // name and take-away flag of the check.
    std::optional<CuentaEnCurso> llevar = comandos->reservaLlevar();
    ASSERT_TRUE(llevar);
    EXPECT_EQ(llevar->mesa, QStringLiteral("LLEVAR1"));
    EXPECT_TRUE(llevar->paraLlevar);
    EXPECT_TRUE(reservada(QStringLiteral("LLEVAR1")));
    comandos->liberaLlevar(*llevar);
    EXPECT_FALSE(reservada(QStringLiteral("LLEVAR1")));
    EXPECT_FALSE(llevar->paraLlevar);
    EXPECT_TRUE(llevar->mesa.isEmpty());

    // After the release, the next reservation gives "LLEVAR2". Starting capture keeps the
    // discount, sets one diner and opens the capture screen.
    llevar = comandos->reservaLlevar();
    ASSERT_TRUE(llevar);
    llevar->descuentoLlevar = 10;
    EXPECT_EQ(comandos->capturaLlevar(*llevar), ComandosMesa::Resultado::Captura);
    ASSERT_TRUE(comandos->paraCaptura());
    const CuentaEnCurso &enCaptura = *comandos->paraCaptura();
    EXPECT_EQ(enCaptura.mesa, QStringLiteral("LLEVAR2"));
    EXPECT_EQ(enCaptura.descuentoLlevar, 10.0);
    EXPECT_EQ(enCaptura.comensales, 1);
    EXPECT_EQ(marco->pantallas.back(), int(pantalla::kCaptura));
}

TEST_F(TicketTest, PaymentReceiptPrintsTheCallersTextUnderItsTitle)
{
    comoCajero();
    // The remarks hold a control byte that must not reach the paper.
    cuenta({.folio = 14, .mesa = QStringLiteral("1"), .estado = QStringLiteral("C"), .total = 70.0,
            .observaciones = QStringLiteral("SIN\x01 PRISA")});
    // true with a caller text prints the payment receipt. The text is split on carriage returns
    // into lines before the remarks and the title.
    ASSERT_TRUE(ImpresionTicket(*dm, *preguntas).imprimeTicket(1, 1, 14, QStringLiteral("Folio: 14\rEfectivo $70.00"),
                                                               true));
    const auto t = tickets(QStringLiteral("Comprobante_de_pago"));
    ASSERT_EQ(t.size(), 1);
    // The remarks lose their control byte; the feed of LINEAS_TICKET 1 ends it.
    EXPECT_EQ(t.first().toStdString(),
              rollo({QString(), QString(), QStringLiteral("Folio: 14"), QStringLiteral("Efectivo $70.00"),
                     QStringLiteral("** SIN PRISA"), QString(), QString(), QString(),
                     QStringLiteral("      *** Comprobante de pago ***"), QString(), QString(), QStringLiteral("."),
                     QString()})
                  .toStdString());
    // The receipt is also followed by its own paper-cut document.
    EXPECT_EQ(tickets(QStringLiteral("Corte_de_papel")).size(), 1);
}

} // namespace vendaro

namespace vendaro {

// A supervisor gives the check to another terminal while this one has it in
// the print dialog; the other terminal only holds it, or is paying it with
// its payment being written when this one prints or cancels. Nothing is
// printed or marked, and the check is never put back open.
TEST_F(TicketTest, AfterATakeoverThePrintDialogNeitherPrintsNorReopensTheCheck)
{
    comoCajero();
    auto t2 = segunda(true);
    // Four rounds use folios 21 to 24, one per pair of print or cancel and payment or hold only.
    int folio = 20;
    for (const bool imprime : {true, false}) {
        for (const bool pago : {true, false}) {
            ++folio;
            SCOPED_TRACE(std::string(imprime ? "print" : "cancel") + (pago ? ", payment held" : ", held only"));
            cuenta({.folio = folio, .mesa = QString::number(folio), .total = 100.0});
            linea(folio, 1, 1, 1, 100);
            lista->refresca();
            ASSERT_TRUE(lista->localizaFolio(folio));
            // The script is reset each round so answers left from the last round are not used.
            preguntas->guion() = PreguntasGuion();
            // The spool file count is taken before the dialog opens, so any new file of this round
            // would show.
            const qsizetype antes = QDir(spool).entryList(QDir::Files).size();
            ASSERT_EQ(impresion->aImprimeOp(), ComandosImpresion::Resultado::Dialogo);
            // The other terminal takes the check while this one has the dialog open; pago chooses
            // whether it is also paying it.
            TomaDeOtra otra(*t2, folio, pago);
            // The dialog's print or cancel runs inside protege over the script, and must close
            // with Cerrar in every round.
            EXPECT_TRUE(protege(*preguntas, [&] {
                EXPECT_EQ(imprime ? impresion->dialogo->confirma() : impresion->dialogo->cancela(),
                          ImprimeCta::Resultado::Cerrar);
            }));
            // junta is called after the dialog closes and before the state is read.
            otra.junta();
            // The check ends as the other terminal left it: "C" if paid, "B" if only held, never
            // open again and never marked printed.
            EXPECT_EQ(estado(folio), pago ? QStringLiteral("C") : QStringLiteral("B"));
            EXPECT_EQ(campo(folio, QStringLiteral("impresa")).toInt(), 0);
            EXPECT_EQ(QDir(spool).entryList(QDir::Files).size(), antes) << "nothing printed";
            // Only a print gives a message, and it is the single takeover message; a cancel shows
            // none.
            if (imprime) {
                EXPECT_EQ(mensajes(),
                          QStringList{QStringLiteral("La cuenta fue tomada por otra terminal, no se imprimió!")});
            }
            EXPECT_FALSE(marco->ocupacion.activa());
            sinTransacciones(*dm);
        }
    }
}

} // namespace vendaro
