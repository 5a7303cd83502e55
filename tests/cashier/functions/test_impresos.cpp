// The cut on 40 and 31 columns and the cash-movement voucher, character for
// character, and what the printer receives of a text with control bytes.
#include "pos/cashier/functions/ImpresosCaja.h"

#include <gtest/gtest.h>

#include <QDate>

namespace vendaro {

namespace {

// Builds a payment row (tipo 0) for cashier 2 "CAJERO", so every row of the fixture falls under
// one cashier block; the double amounts go through Moneda::desdeDouble.
FilaCorte pago(int id, const QString &desc, double importe, double efectivo, double info, double propina,
               int personas)
{
    FilaCorte f;
    f.idFp = id;
    f.descripcion = desc;
    f.idCajero = 2;
    f.cajero = QStringLiteral("CAJERO");
    f.tipo = 0;
    f.importe = Moneda::desdeDouble(importe);
    f.efectivo = Moneda::desdeDouble(efectivo);
    f.info = Moneda::desdeDouble(info);
    f.propina = Moneda::desdeDouble(propina);
    f.personas = personas;
    return f;
}

// Builds a cash-movement row (tipo 1) whose signed amount is also stored in entradas when positive
// and in salidas otherwise, so a zero amount lands in salidas.
FilaCorte movimiento(int id, const QString &desc, double importe)
{
    FilaCorte f;
    f.idFp = id;
    f.descripcion = desc;
    f.idCajero = 2;
    f.cajero = QStringLiteral("CAJERO");
    f.tipo = 1;
    f.importe = Moneda::desdeDouble(importe);
    (importe > 0 ? f.entradas : f.salidas) = Moneda::desdeDouble(importe);
    return f;
}

// The expected totals follow from these rows: cash 1,500 plus fund 500, minus withdrawal 250 and
// tips 50, gives the 1,700.00 cash in the drawer; 4 plus 1 persons gives 5.
std::vector<FilaCorte> filas()
{
    return {pago(1, QStringLiteral("EFECTIVO"), 1500, 1500, 0, 50, 4),
            pago(2, QStringLiteral("TARJETA DE CRÉDITO O DÉBITO"), 250, 0, 0, 0, 0),
            pago(5, QStringLiteral("CORTESIA"), 0, 0, 80, 0, 1), movimiento(1, QStringLiteral("FONDO DE CAJA"), 500),
            movimiento(3, QStringLiteral("RETIRO PARCIAL"), -250)};
}

// One heading is shared by every cut test; the date and 22:05 print as "10/mar/26 10:05 pm" in the
// expected text.
const QString kEncabezado = encabezadoCorte(1, QStringLiteral("CENTRO"), QDate(2026, 3, 10), QTime(22, 5), true,
                                            QStringLiteral("Corte de caja"), QStringLiteral("Matutino"));

} // namespace

// Pins the 40-column cut line by line, blank lines and the closing "." included.
TEST(ImpresosCaja, TheCutOnFortyColumnsPutsEveryFigureInItsColumns)
{
    const QStringList esperado{
        QString(),
        QStringLiteral("Sucursal: 1-CENTRO"),
        QStringLiteral("Fecha operación: 10/mar/26 10:05 pm"),
        QStringLiteral("Tipo:   Corte de caja"),
        QStringLiteral("Turno:  Matutino"),
        QString(),
        QString(),
        QStringLiteral("Cajero:2-CAJERO"),
        QString(),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("  Forma de pago   Informativo  Importe"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("EFECTIVO                        1,500.00"),
        QStringLiteral("TARJETA DE CRÉDITO                250.00"), // cut at column 19, not wrapped
        QStringLiteral("CORTESIA                80.00       0.00"),
        QStringLiteral("  FONDO DE CAJA                   500.00"),
        QStringLiteral("  RETIRO PARCIAL                 -250.00"),
        QStringLiteral("PROPINAS                          -50.00"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("  Venta del cajero      80.00   1,950.00"),
        QStringLiteral("   Entradas a caja                500.00"),
        QStringLiteral("   Salidas de caja               -250.00"),
        QString(),
        QStringLiteral("   Efectivo cajero              1,700.00"),
        QString(),
        QString(),
        QStringLiteral("========================================"),
        QStringLiteral("       Venta total      80.00   1,950.00"),
        QStringLiteral("   Entradas a caja                500.00"),
        QStringLiteral("   Salidas de caja               -250.00"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("    Total propinas      50.00"),
        QStringLiteral("    Total personas          5"),
        QStringLiteral("****************************************"),
        QStringLiteral("Total efectivo en caja          1,700.00"),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("."),
        QString(),
    };
    // Both sides are joined with newlines, so a mismatch shows the whole report as one string
    // rather than a single differing entry.
    const QStringList hecho = rpCorteCaja(kEncabezado, filas(), 40).lineas();
    EXPECT_EQ(hecho.join(u'\n').toStdString(), esperado.join(u'\n').toStdString());
}

TEST(ImpresosCaja, TheCutOnThirtyOneColumnsUsesItsShortTexts)
{
    // On 31 columns only selected lines are checked, because the heading and the short labels
    // differ from the 40-column layout.
    const QStringList hecho = rpCorteCaja(kEncabezado, filas(), 31).lineas();
    const QStringList esperado{
        QStringLiteral("-------------------------------"),
        QStringLiteral("Forma de pago Info      Importe"),
        QStringLiteral("-------------------------------"),
        QStringLiteral("EFECTIVO               1,500.00"),
    };
    // indexOf finds the first dashed rule, which sits above the table heading, and the next four
    // lines are compared from there.
    const qsizetype i = hecho.indexOf(esperado.first());
    ASSERT_GE(i, 0);
    EXPECT_EQ(hecho.mid(i, 4), esperado);
    // The method name is cut to its first 15 characters and its tail "O DÉBITO" never appears as a
    // line of its own.
    EXPECT_TRUE(hecho.contains(QStringLiteral("TARJETA DE CRÉD          250.00")));
    EXPECT_FALSE(hecho.contains(QStringLiteral("O DÉBITO")));
    EXPECT_TRUE(hecho.contains(QStringLiteral("Venta cajero     80.00 1,950.00")));
    EXPECT_TRUE(hecho.contains(QStringLiteral("Efectivo en caja       1,700.00")));
    // No line may exceed the 31 columns, so any text that is too long must be cut.
    for (const QString &l : hecho)
        EXPECT_LE(l.size(), 31) << l.toStdString();
}

// With no rows, the cut still prints the heading and the summary with zero figures.
TEST(ImpresosCaja, ACutWithoutRowsPrintsItsHeadingAndZeroSummary)
{
    const QStringList hecho = rpCorteCaja(kEncabezado, {}, 40).lineas();
    // No tips line showing a negative zero may appear when there are no tips.
    EXPECT_FALSE(hecho.contains(QStringLiteral("PROPINAS                           -0.00")));
    EXPECT_TRUE(hecho.contains(QStringLiteral("Total efectivo en caja              0.00")));
    EXPECT_EQ(hecho.size(), 5 + 20 + 1);
}

TEST(ImpresosCaja, TheVoucherOfAnOutflowPrintsTheAmountWithoutItsSign)
{
    DatosComprobante d;
    d.folio = 7;
    d.idSucursal = 1;
    d.nombreSucursal = QStringLiteral("CENTRO");
    d.fecha = QDate(2026, 3, 10);
    d.hora = QTime(9, 30);
    d.nombreTurno = QStringLiteral("Matutino");
    d.idCajero = 2;
    d.nombreCajero = QStringLiteral("CAJERO");
    d.tipo = QStringLiteral("RETIRO PARCIAL");
    // A withdrawal is stored as a negative amount, yet the voucher prints "$ 250.00" without the
    // sign.
    d.importe = Moneda::pesos(-250);
    d.referencia = QStringLiteral("O'Hara");
    const QString esperado = QStringLiteral(
        "Folio: 7\n"
        "Sucursal: 1-CENTRO\n"
        "Fecha operación: 10/mar/26 09:30 am\n"
        "Turno: Matutino\n"
        "\n"
        "Cajero(a): 2 - CAJERO\n"
        "----------------------------------------\n"
        "RETIRO PARCIAL\n"
        "Importe:                $ 250.00\n"
        "\n"
        "Referencia: O'Hara\n"
        "\n"
        "\n"
        "     ______________________________\n"
        "             Firma recibido\n"
        "\n"
        "\n"
        "     ______________________________\n"
        "           Firma autorizacion\n\n\n\n.");
    // The last argument sets the blank lines before the final ".": 3 gives four newlines after
    // "Firma autorizacion", 0 gives one, and -1 gives none.
    EXPECT_EQ(textoComprobante(d, false, 3).toStdString(), esperado.toStdString());

    // The narrow form uses the 31-dash rule and the shorter label "Fecha:".
    const QString angosto = textoComprobante(d, true, -1);
    EXPECT_TRUE(angosto.contains(QStringLiteral("\nFecha: 10/mar/26 09:30 am\n")));
    EXPECT_TRUE(angosto.contains(QStringLiteral("\n-------------------------------\n")));
    EXPECT_TRUE(angosto.endsWith(QStringLiteral("      Firma autorizacion.")));
    EXPECT_TRUE(textoComprobante(d, true, 0).endsWith(QStringLiteral("autorizacion\n.")));
}

// Control bytes in user text must not reach the printer, where ESC or BEL could act as commands.
TEST(ImpresosCaja, AReferenceCannotSendPrinterCommands)
{
    DatosComprobante d;
    // The ESC byte is dropped while the characters after it stay, so the reference reads "abrep0
    // cajón"; the UTF-8 "ó" survives.
    d.referencia = QString::fromUtf8("abre\x1b" "p0 caj\xc3\xb3n");
    d.tipo = QStringLiteral("FONDO\x07");
    const QString texto = textoComprobante(d, false, 0);
    // Each character must be a newline or at least 0x20, which rejects the ESC in the reference
    // and the BEL in the type.
    for (QChar c : texto)
        EXPECT_TRUE(c == u'\n' || c.unicode() >= 0x20) << int(c.unicode());
    EXPECT_TRUE(texto.contains(QStringLiteral("Referencia: abrep0 cajón")));
    // ESC is placed in both the heading and a movement's description to check that neither passes
    // into the printer bytes.
    const QByteArray bytes = rpCorteCaja(QStringLiteral("x\x1b" "p"), {movimiento(1, QStringLiteral("A\x1b" "p0"), 1)}, 40).bytes();
    // Only the code-page selection at the start is a control sequence.
    EXPECT_EQ(bytes.count('\x1b'), 1);
}

} // namespace vendaro
