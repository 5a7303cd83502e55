// The payment dialog's logic on values: applying methods with change and
// the ten-cent tolerance, foreign currency, references, the credit cap, the
// supervisor for a guarded method, the tip, clearing and paying; and the
// window's own display and keys. Nothing here touches the database but the
// permission check.
#include "tests/checks/AyudaCuentas.h"

#include "pos/checks/payment/PagaCta.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/shell/data/Codigos.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace vendaro {

namespace {

// Parses an amount literal into Moneda and dereferences the result unchecked, so it is only given
// well-formed amounts.
Moneda m(const char *texto)
{
    return *Moneda::desdeTexto(QString::fromLatin1(texto));
}

// Builds one payment-method row with its flags. The default exchange rate "1" makes the
// national-currency amount equal the typed amount.
EntradaPago forma(int id, const QString &desc, bool cambio = false, bool referencia = false,
                  bool autorizacion = false, const char *tc = "1")
{
    EntradaPago e;
    e.forma.idFp = id;
    e.forma.descripcion = desc;
    e.forma.tipoCambio = *Cantidad::desdeTexto(QString::fromLatin1(tc));
    e.forma.darCambio = cambio;
    e.forma.referencia = referencia;
    e.forma.autorizacion = autorizacion;
    return e;
}

// Row indices follow the order of `entradas` built in `entrada()`. `kSeparador` is the sixth row,
// which the dialog appends itself when shown, as the first test checks.
enum Fila { kEfectivo = 0, kTarjeta, kDolares, kCredito, kVales, kSeparador };

// Five methods, each exercising a different rule. Cash and dollars give change, and dollars count
// at 13.5. The card requires a reference. Vouchers require authorization. Id 4 is also
// `idFpCredito`, so that row is treated as credit.
EntradaPagaCta entrada(const char *total)
{
    EntradaPagaCta in;
    in.mesa = QStringLiteral("5");
    in.folio = QStringLiteral("12");
    in.total = m(total);
    in.idFpCredito = 4;
    in.entradas = {forma(1, QStringLiteral("EFECTIVO"), true), forma(2, QStringLiteral("TARJETA"), false, true),
                   forma(3, QStringLiteral("DOLARES TC=13.50"), true, false, false, "13.5"),
                   forma(4, QStringLiteral("CREDITO")), forma(5, QStringLiteral("VALES"), false, false, true)};
    return in;
}

} // namespace

class PagaCtaTest : public CuentasBase {
protected:
    // Every test starts as the cashier, with warnings accepted, so an informational message does
    // not stop the flow being tested.
    void SetUp() override
    {
        CuentasBase::SetUp();
        comoCajero();
        preguntas->guion().setAceptaAvisos(true);
    }
    // Calls `alMostrar` before handing the dialog back. The tests depend on it for the appended
    // separator row and the initial figures.
    std::unique_ptr<PagaCta> dialogo(EntradaPagaCta in)
    {
        auto p = std::make_unique<PagaCta>(*dm, *preguntas, std::move(in));
        p->alMostrar();
        return p;
    }
    // Types an amount into a row and applies it.
    PagaCta::Resultado aplica(PagaCta &p, int fila, const QString &importe)
    {
        EXPECT_TRUE(p.escribeImporte(fila, importe));
        // `selFormaPago` works on the current row, so `actual` must point at the row just typed
        // into, or another row would be applied.
        p.actual = fila;
        return p.selFormaPago();
    }
};

// Worked figures: discount is 10% of 270 = 27, charge is 5% of 270 = 13.5, and 270 − 27 + 13.5 +
// tip 20 = 276.5. All of it is owed before anything is tendered.
TEST_F(PagaCtaTest, ShowingAppendsTheSeparatorAndOwesTheWholeTotal)
{
    EntradaPagaCta in = entrada("270");
    in.porcentDescto = Cantidad::entera(10);
    in.porcentCargo = Cantidad::entera(5);
    in.propina = m("20");
    auto p = dialogo(in);
    ASSERT_EQ(p->entradas().size(), 6u);
    EXPECT_EQ(p->entradas().back().forma.idFp, kIdFpSeparador);
    EXPECT_EQ(p->entradas().back().forma.descripcion, QStringLiteral("-----"));
    EXPECT_EQ(p->descuentos(), m("27"));
    EXPECT_EQ(p->cargos(), m("13.5"));
    EXPECT_EQ(p->totalPagar(), m("276.5"));
    EXPECT_TRUE(p->faltan());
    EXPECT_EQ(p->importeSaldo(), m("276.5"));
    EXPECT_TRUE(p->pagarHabilitado());
}

// Each case checks whether the row ends up applied, its national-currency amount and the one
// message expected. Cash 300 on 270 keeps 270 and leaves 30 as change. Card 270.05 is within ten
// cents, so it is applied but warns about its reference. Card 270.20 is refused because the card
// gives no change.
TEST_F(PagaCtaTest, TenderingAMethodAppliesWhatIsOwedAndKeepsTheChange)
{
    struct Caso {
        const char *nombre;
        int fila;
        const char *importe;
        bool aplicada;
        const char *importeMn;
        const char *mensaje;
    } casos[] = {
        {"cash over-tendered gives change", kEfectivo, "300", true, "270", nullptr},
        {"card within ten cents is taken", kTarjeta, "270.05", true, "270.05",
         "La forma de pago TARJETA requiere de una referencia!"},
        {"card over ten cents is refused", kTarjeta, "270.20", false, "0",
         "La forma de pago seleccionada no permite dar cambio!"},
        {"an empty amount is filled with the missing balance", kEfectivo, "", true, "270", nullptr},
        {"dollars are filled at the exchange rate", kDolares, "", true, "270", nullptr},
        {"a negative amount does nothing", kEfectivo, "-5", false, "0", nullptr},
        {"the separator is never applied", kSeparador, "50", false, "0", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // Each case gets a fresh script with warnings re-accepted, so no case inherits the
        // previous case's answers or messages.
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
        auto p = dialogo(entrada("270"));
        aplica(*p, c.fila, QString::fromLatin1(c.importe));
        const EntradaPago &e = p->entradas()[size_t(c.fila)];
        EXPECT_EQ(e.aplicada(), c.aplicada);
        EXPECT_EQ(e.importeMn, m(c.importeMn));
        if (c.mensaje)
            EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        else
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    }
}

// The missing 270 is divided by the 13.5 rate, giving 20 dollars, and the balance becomes exactly
// zero.
TEST_F(PagaCtaTest, DollarsFilledEmptyTenderTwentyAtThirteenFifty)
{
    auto p = dialogo(entrada("270"));
    aplica(*p, kDolares, QString());
    EXPECT_EQ(p->entradas()[kDolares].importe, m("20"));
    EXPECT_EQ(p->saldo(), Moneda());
}

// 200 / 17.5 = 11.428571…, kept as 11.4286. Multiplying back would give 200.0005, but the national
// amount is the exact 200 that was missing, not the rounded product.
TEST_F(PagaCtaTest, AFilledForeignAmountThatDoesNotDivideEvenlyAppliesExactlyWhatWasMissing)
{
    EntradaPagaCta in = entrada("200");
    in.entradas[kDolares] = forma(3, QStringLiteral("DOLARES TC=17.50"), true, false, false, "17.5");
    auto p = dialogo(in);
    aplica(*p, kDolares, QString());
    EXPECT_EQ(p->entradas()[kDolares].importe, m("11.4286"));
    EXPECT_EQ(p->entradas()[kDolares].importeMn, m("200"));
}

// Shortfalls up to ten cents still pay: 269.95 pays and 269.85 does not. Change up to fifty cents
// goes unannounced (270.50), while 270.51 and above are announced.
TEST_F(PagaCtaTest, PayingAcceptsTenCentsMissingAndAnnouncesChangeAboveFiftyCents)
{
    struct Caso {
        const char *entregado;
        bool pagado;
        const char *mensaje;
    } casos[] = {
        {"269.95", true, nullptr},
        {"269.85", false, "Faltan $0.15 para poder pagar la cuenta!"},
        {"270.50", true, nullptr},
        {"270.51", true, "Cambio: $0.51"},
        {"300", true, "Cambio: $30.00"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entregado);
        preguntas->guion() = PreguntasGuion();
        preguntas->guion().setAceptaAvisos(true);
        auto p = dialogo(entrada("270"));
        aplica(*p, kEfectivo, QString::fromLatin1(c.entregado));
        EXPECT_EQ(p->paga(), c.pagado ? PagaCta::Resultado::Cerrar : PagaCta::Resultado::Nada);
        EXPECT_EQ(p->resultado().pagado, c.pagado);
        // Only a successful payment reaches the caller's step. That step is what produces the
        // change message, from the balance carried in the result.
        if (c.pagado) {
            // The dialog itself announces nothing: the change is told once
            // the caller has written the payment.
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
            entregaPago(*dm, *preguntas, false, p->resultado().saldo);
        }
        if (c.mensaje)
            EXPECT_EQ(mensajes(), QStringList{QString::fromUtf8(c.mensaje)});
        else
            EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
    }
}

// 200 in cash is applied and 100 is only typed on the card, so 100 is still missing. The result
// lists the cash entry alone.
TEST_F(PagaCtaTest, ATypedAmountThatWasNotAppliedDoesNotPay)
{
    auto p = dialogo(entrada("300"));
    aplica(*p, kEfectivo, QStringLiteral("200"));
    ASSERT_TRUE(p->escribeImporte(kTarjeta, QStringLiteral("100"))); // typed, never applied
    EXPECT_EQ(p->paga(), PagaCta::Resultado::Nada);
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("Faltan $100.00 para poder pagar la cuenta!")});
    const ResultadoPagaCta r = p->resultado();
    EXPECT_FALSE(r.pagado);
    ASSERT_EQ(r.aplicadas.size(), 1u);
    EXPECT_EQ(r.aplicadas[0].forma.idFp, 1);
}

// Applying the card returns `Referencia` but still marks the entry applied. Paying keeps returning
// `Referencia` until a reference is written, and then it closes.
TEST_F(PagaCtaTest, AMethodNeedingAReferenceWarnsAndBlocksPayingUntilTyped)
{
    auto p = dialogo(entrada("270"));
    EXPECT_EQ(aplica(*p, kTarjeta, QStringLiteral("270")), PagaCta::Resultado::Referencia);
    EXPECT_TRUE(p->entradas()[kTarjeta].aplicada());
    EXPECT_EQ(p->paga(), PagaCta::Resultado::Referencia);
    EXPECT_FALSE(p->resultado().pagado);
    p->escribeReferencia(kTarjeta, QStringLiteral("VOUCHER 123"));
    EXPECT_EQ(p->paga(), PagaCta::Resultado::Cerrar);
    EXPECT_EQ(mensajes(), (QStringList{QStringLiteral("La forma de pago TARJETA requiere de una referencia!"),
                                       QStringLiteral("Falta capturar la referencia de una forma de pago!")}));
    EXPECT_EQ(p->resultado().aplicadas[0].observaciones, QStringLiteral("VOUCHER 123"));
}

// A reference is kept whole or refused naming "Referencia": typed in its
// cell or on the on-screen keyboard, longer than the 100 characters it holds
// or with a character the database's code page cannot keep.
TEST_F(PagaCtaTest, AReferenceLongerThanItHoldsOrOutsideTheCodePageIsRefusedNamingIt)
{
    // The on-screen keyboard is enabled so that touching the reference cell asks for text through
    // the script.
    EntradaPagaCta in = entrada("270");
    in.tecladoPantalla = true;
    auto p = dialogo(in);
    aplica(*p, kTarjeta, QStringLiteral("270"));
    const qsizetype antes = mensajes().size();
    const QString cabe(100, u'7');
    // Exactly 100 characters are accepted. One more is refused, and so is a character outside the
    // code page. In both refusals the stored value stays the earlier 100 characters.
    EXPECT_TRUE(p->escribeReferencia(kTarjeta, cabe));
    EXPECT_FALSE(p->escribeReferencia(kTarjeta, cabe + QStringLiteral("8")));
    EXPECT_FALSE(p->escribeReferencia(kTarjeta, QStringLiteral("VOUCHER 中")));
    // The scripted on-screen-keyboard answer is 101 characters. It is refused with the same length
    // message as a typed one.
    preguntas->guion().respondeTexto(QString(101, u'9'));
    p->toque(kTarjeta, PagaCta::kReferencia);
    EXPECT_EQ(mensajes().mid(antes),
              (QStringList{QStringLiteral("El campo \"Referencia\" admite hasta 100 caracteres!"),
                           QStringLiteral("El campo \"Referencia\" tiene caracteres que no se pueden guardar: 中"),
                           QStringLiteral("El campo \"Referencia\" admite hasta 100 caracteres!")}));
    EXPECT_EQ(p->entradas()[kTarjeta].observaciones, cabe);
    EXPECT_EQ(p->paga(), PagaCta::Resultado::Cerrar);
    EXPECT_EQ(p->resultado().aplicadas[0].observaciones, cabe);
}

// An empty tender on credit would fill the whole 500 but is capped at the 300 available, so the
// balance is −200 (negative means still owed). The cap is announced once.
TEST_F(PagaCtaTest, CreditIsCappedByTheAvailableAmountAndRefusedWhenInactive)
{
    EntradaPagaCta in = entrada("500");
    in.creditoVisible = true;
    in.creditoActivo = true;
    in.creditoDisponible = m("300");
    auto p = dialogo(in);
    aplica(*p, kCredito, QString());
    EXPECT_EQ(p->entradas()[kCredito].importeMn, m("300"));
    EXPECT_EQ(p->saldo(), -m("200"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El crédito disponible del cliente es de $300.00")});

    preguntas->guion() = PreguntasGuion();
    preguntas->guion().setAceptaAvisos(true);
    // With credit inactive, even an explicit 100 is refused and leaves no amount at all on the
    // row.
    in.creditoActivo = false;
    auto q = dialogo(in);
    aplica(*q, kCredito, QStringLiteral("100"));
    EXPECT_FALSE(q->entradas()[kCredito].aplicada());
    EXPECT_FALSE(q->entradas()[kCredito].importe.has_value());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("El cliente no tiene crédito activo ó disponible para utilizar "
                                                     "la forma de pago seleccionada!")});
}

// `creditoVisible` is left unset here, and then credit takes the whole 500 with no cap or message.
TEST_F(PagaCtaTest, CreditWithTheLabelHiddenIsAcceptedWithoutChecks)
{
    auto p = dialogo(entrada("500"));
    aplica(*p, kCredito, QString());
    EXPECT_EQ(p->entradas()[kCredito].importeMn, m("500"));
    EXPECT_TRUE(mensajes().isEmpty());
}

// While the permission is denied, the vouchers tender is refused with the access-denied message
// and no amount is kept. Granting it lets the same 100 through on the same dialog.
TEST_F(PagaCtaTest, AGuardedMethodNeedsTheSupervisor)
{
    permiso(2, proceso::kFormaPagoAutorizada, false);
    preguntas->cierraAutoriza();
    auto p = dialogo(entrada("270"));
    aplica(*p, kVales, QStringLiteral("100"));
    EXPECT_FALSE(p->entradas()[kVales].aplicada());
    EXPECT_FALSE(p->entradas()[kVales].importe.has_value());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("1107 - Acceso denegado!")});

    permiso(2, proceso::kFormaPagoAutorizada, true);
    aplica(*p, kVales, QStringLiteral("100"));
    EXPECT_EQ(p->entradas()[kVales].importeMn, m("100"));
}

// Once cash covers the full 100, any further tender is refused before an amount is stored.
TEST_F(PagaCtaTest, NothingMissingRefusesAnotherAmount)
{
    auto p = dialogo(entrada("100"));
    aplica(*p, kEfectivo, QStringLiteral("100"));
    aplica(*p, kTarjeta, QStringLiteral("20"));
    EXPECT_FALSE(p->entradas()[kTarjeta].importe.has_value());
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("No hay saldo pendiente para seleccionar la forma de pago!")});
}

// Clearing asks first. "No" leaves the 270 applied; "Si" empties the row, returns `Cambio`, and
// the whole 270 is owed again, shown as −270.
TEST_F(PagaCtaTest, ClearingAnEntryAsksAndGivesBackItsAmount)
{
    auto p = dialogo(entrada("270"));
    aplica(*p, kEfectivo, QStringLiteral("300"));
    preguntas->guion().respondeMensaje(respuesta::kNo);
    EXPECT_EQ(p->borrarFP(), PagaCta::Resultado::Nada);
    EXPECT_TRUE(p->entradas()[kEfectivo].aplicada());
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(p->borrarFP(), PagaCta::Resultado::Cambio);
    EXPECT_FALSE(p->entradas()[kEfectivo].importe.has_value());
    EXPECT_EQ(p->saldo(), -m("270"));
}

// The credit row comes in already applied, so the balance starts at zero. Because its receivable
// has payments, clearing is refused even after "Si".
TEST_F(PagaCtaTest, ChangeModeRefusesClearingACreditAlreadyPartlyPaid)
{
    EntradaPagaCta in = entrada("300");
    in.modoCambioFP = true;
    in.creditoConAbonos = true;
    in.entradas[kCredito].importe = m("300");
    in.entradas[kCredito].importeMn = m("300");
    auto p = dialogo(in);
    EXPECT_EQ(p->saldo(), Moneda());
    p->actual = kCredito;
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(p->borrarFP(), PagaCta::Resultado::Nada);
    EXPECT_TRUE(p->entradas()[kCredito].aplicada());
    EXPECT_EQ(mensajes().last(),
              QStringLiteral("La cuenta por cobrar de esta cuenta ya tiene abonos, no se puede borrar su importe!"));
}

// In change mode, clearing the 300 returns it to available, 1,200 + 300 = 1,500. Taking 200 again
// leaves 1,300. Outside change mode the label is not recomputed.
TEST_F(PagaCtaTest, ChangeModeGivesTheChecksCreditBackToTheAvailableFigureWhenItsEntryIsCleared)
{
    // The customer has 5,000 assigned; the check's own 300 on credit already
    // left 1,200 available.
    EntradaPagaCta in = entrada("300");
    in.modoCambioFP = true;
    in.creditoVisible = true;
    in.creditoActivo = true;
    in.creditoAsignado = m("5000");
    in.creditoDisponible = m("1200");
    in.textoCredito = textoCredito(in.creditoAsignado, in.creditoDisponible);
    in.entradas[kCredito].importe = m("300");
    in.entradas[kCredito].importeMn = m("300");
    auto p = dialogo(in);
    EXPECT_EQ(p->textoCredito(), QStringLiteral("crédito: $5,000.00  disponible: $1,200.00"));
    p->actual = kCredito;
    preguntas->guion().respondeMensaje(respuesta::kSi);
    EXPECT_EQ(p->borrarFP(), PagaCta::Resultado::Cambio);
    EXPECT_EQ(p->textoCredito(), QStringLiteral("crédito: $5,000.00  disponible: $1,500.00"));
    // Taken again up to what is available now.
    aplica(*p, kCredito, QStringLiteral("200"));
    EXPECT_EQ(p->textoCredito(), QStringLiteral("crédito: $5,000.00  disponible: $1,300.00"));

    // Outside change mode the label stays as given.
    in.modoCambioFP = false;
    in.entradas[kCredito].importe.reset();
    in.entradas[kCredito].importeMn = Moneda();
    auto q = dialogo(in);
    aplica(*q, kCredito, QStringLiteral("100"));
    EXPECT_EQ(q->textoCredito(), QStringLiteral("crédito: $5,000.00  disponible: $1,200.00"));
}

// A negative tip is refused and the earlier 5 stays. 15 makes the total 115, and an empty value
// makes it 100. Cancelling gives back the tip the dialog was opened with (5), not the last one
// typed (12).
TEST_F(PagaCtaTest, TheTipCountsRefusesANegativeValueAndIsDiscardedOnCancel)
{
    EntradaPagaCta in = entrada("100");
    in.propina = m("5");
    auto p = dialogo(in);
    p->fijaPropina(QStringLiteral("-3"));
    EXPECT_EQ(p->propina(), m("5"));
    EXPECT_EQ(mensajes(), QStringList{QStringLiteral("La propina no puede ser negativa!")});
    p->fijaPropina(QStringLiteral("15"));
    EXPECT_EQ(p->totalPagar(), m("115"));
    p->fijaPropina(QString());
    EXPECT_EQ(p->totalPagar(), m("100"));
    p->fijaPropina(QStringLiteral("12"));
    EXPECT_EQ(p->cancela(), PagaCta::Resultado::Cerrar);
    EXPECT_FALSE(p->resultado().pagado);
    EXPECT_EQ(p->resultado().propina, m("5"));
}

// The reference is written first, so the card applies without returning `Referencia`. Card 200
// plus dollars 10 × 13.5 = 135 leaves 165 owed. Cash 200 then applies 165 and 35 is change. The
// result lists rows in row order, not in the order they were applied.
TEST_F(PagaCtaTest, SeveralMethodsAtOnceGiveTheirEntriesAndTheChange)
{
    auto p = dialogo(entrada("500"));
    p->escribeReferencia(kTarjeta, QStringLiteral("1234"));
    aplica(*p, kTarjeta, QStringLiteral("200"));
    aplica(*p, kDolares, QStringLiteral("10"));  // 135.00
    aplica(*p, kEfectivo, QStringLiteral("200")); // 165.00 owed, 35.00 change
    EXPECT_EQ(p->paga(), PagaCta::Resultado::Cerrar);
    const ResultadoPagaCta r = p->resultado();
    ASSERT_EQ(r.aplicadas.size(), 3u);
    EXPECT_EQ(r.aplicadas[0].forma.idFp, 1);
    EXPECT_EQ(r.aplicadas[0].importeMn, m("165"));
    EXPECT_EQ(r.aplicadas[1].importeMn, m("200"));
    EXPECT_EQ(r.aplicadas[2].importeMn, m("135"));
    EXPECT_EQ(r.cambio, m("35"));
    EXPECT_EQ(r.saldo, m("35"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString();
}

// A second amount on the same row replaces the first rather than adding to it. 300 over the 270
// total keeps 270 with 30 change. Text that is not a number, or touching the separator's
// description, does nothing.
TEST_F(PagaCtaTest, TouchKeyboardTypesAnAmountAndReplacesAnAppliedOne)
{
    EntradaPagaCta in = entrada("270");
    in.tecladoPantalla = true;
    auto p = dialogo(in);
    preguntas->guion().respondeTexto(QStringLiteral("100"));
    p->toque(kEfectivo, PagaCta::kImporte);
    EXPECT_EQ(p->entradas()[kEfectivo].importeMn, m("100"));
    preguntas->guion().respondeTexto(QStringLiteral("300"));
    p->toque(kEfectivo, PagaCta::kImporte);
    EXPECT_EQ(p->entradas()[kEfectivo].importeMn, m("270"));
    EXPECT_EQ(p->saldo(), m("30"));
    preguntas->guion().respondeTexto(QStringLiteral("abc"));
    EXPECT_EQ(p->toque(kEfectivo, PagaCta::kImporte), PagaCta::Resultado::Nada);
    EXPECT_EQ(p->toque(kSeparador, PagaCta::kDescripcion), PagaCta::Resultado::Nada);
}

// The window itself: what it shows, the keys, the grid's Enter and Del.

class TfmPagaCtaTest : public PagaCtaTest {
protected:
    // The logic is built before the window because the window is given a reference to it.
    // `procesaEventos` lets the window finish showing before the checks.
    void muestra(EntradaPagaCta in)
    {
        logica = std::make_unique<PagaCta>(*dm, *preguntas, std::move(in));
        fm = std::make_unique<TfmPagaCta>(*logica, *preguntas, nullptr);
        fm->show();
        procesaEventos();
    }
    // Types an amount into the amount cell of a row and presses Enter.
    void teclea(int fila, const QString &importe)
    {
        // F2 opens the cell editor, which then has the focus. The assertion stops the test if no
        // editor opened, because the typed keys would otherwise go to the grid.
        fm->grFormasPago->setFocus();
        fm->grFormasPago->setCurrentCell(fila, PagaCta::kImporte);
        QTest::keyClick(fm->grFormasPago, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != fm->grFormasPago);
        QTest::keyClicks(editor, importe);
        QTest::keyClick(editor, Qt::Key_Return);
        procesaEventos();
    }
    void TearDown() override
    {
        // The window is released before the logic it refers to.
        fm.reset();
        logica.reset();
        PagaCtaTest::TearDown();
    }
    std::unique_ptr<PagaCta> logica;
    std::unique_ptr<TfmPagaCta> fm;
};

// 270 − 27 = 243 is shown as missing, in red. The ticket box stays hidden because `ticketVisible`
// is not set. The separator row cannot be edited, and the focus starts in the tip field.
TEST_F(TfmPagaCtaTest, ShowsTheFiguresAndWhatIsMissingInRed)
{
    EntradaPagaCta in = entrada("270");
    in.porcentDescto = Cantidad::entera(10);
    in.creditoVisible = true;
    in.textoCredito = textoCredito(Moneda::pesos(1000), Moneda::pesos(400));
    muestra(in);
    EXPECT_EQ(fm->windowTitle(), QStringLiteral("Formas de pago"));
    EXPECT_EQ(fm->lbSubTotal->text(), QStringLiteral("$270.00"));
    EXPECT_EQ(fm->lbDesctos->text(), QStringLiteral("$27.00"));
    EXPECT_EQ(fm->lbTotal->text(), QStringLiteral("$243.00"));
    EXPECT_EQ(fm->lbCambio->text(), QStringLiteral("Faltan..."));
    EXPECT_TRUE(fm->lbCambio->styleSheet().contains(QStringLiteral("red")));
    EXPECT_EQ(fm->lbCambio0->text(), QStringLiteral("243.00"));
    EXPECT_EQ(fm->lbCredito->text(), QStringLiteral("crédito: $1,000.00  disponible: $400.00"));
    EXPECT_TRUE(fm->lbCredito->isVisible());
    EXPECT_FALSE(fm->chkTicket->isVisible());
    EXPECT_EQ(fm->grFormasPago->rowCount(), 6);
    EXPECT_EQ(fm->grFormasPago->item(5, 0)->text(), QStringLiteral("-----"));
    EXPECT_FALSE(fm->grFormasPago->item(5, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(fm->lbTeclas->text(), QStringLiteral(" Esc=Cancelar | F10=Ticket de venta (Si / No) | F11=Pagar"));
    EXPECT_EQ(QApplication::focusWidget(), fm->dbePropina);
    captura(fm.get(), QStringLiteral("formas-de-pago"));
}

// 300 typed on the 270 bill applies 270 and shows 30 change in green. The tip field is disabled
// once an amount is applied. F11 accepts the dialog, and the change message is left to the caller.
TEST_F(TfmPagaCtaTest, EnterAppliesTheTypedAmountAndF11Pays)
{
    muestra(entrada("270"));
    teclea(kEfectivo, QStringLiteral("300"));
    EXPECT_EQ(logica->entradas()[kEfectivo].importeMn, m("270"));
    EXPECT_EQ(fm->lbCambio->text(), QStringLiteral("Cambio"));
    EXPECT_TRUE(fm->lbCambio->styleSheet().contains(QStringLiteral("green")));
    EXPECT_EQ(fm->lbCambio0->text(), QStringLiteral("30.00"));
    EXPECT_FALSE(fm->dbePropina->isEnabled());
    QTest::keyClick(fm.get(), Qt::Key_F11);
    procesaEventos();
    EXPECT_TRUE(logica->resultado().pagado);
    EXPECT_EQ(fm->result(), int(QDialog::Accepted));
    EXPECT_EQ(logica->resultado().saldo, m("30"));
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(u'|').toStdString(); // the caller's, after its write
}

// An amount typed and left with Tab, or with a click elsewhere, is counted
// like one left with Enter; Esc in the cell keeps nothing of it.
TEST_F(TfmPagaCtaTest, AnAmountLeftWithTabOrAClickIsCountedAsWithEnter)
{
    muestra(entrada("270"));
    // `Qt::Key_unknown` is used as a marker meaning "move the focus away" instead of pressing a
    // key.
    auto tecleaYSale = [&](int fila, const QString &importe, Qt::Key tecla) {
        fm->grFormasPago->setFocus();
        fm->grFormasPago->setCurrentCell(fila, PagaCta::kImporte);
        QTest::keyClick(fm->grFormasPago, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        ASSERT_TRUE(editor && editor != fm->grFormasPago);
        QTest::keyClicks(editor, importe);
        if (tecla == Qt::Key_unknown)
            fm->dbePropina->setFocus(); // the focus leaves the cell
        else
            QTest::keyClick(editor, tecla);
        procesaEventos();
    };
    // Cash 95 applied by Tab leaves 270 − 95 = 175 missing. Dollars 10 = 135 by losing focus
    // leaves 40. Vouchers 5 left with Esc store nothing, so the 40 stays.
    tecleaYSale(kEfectivo, QStringLiteral("95"), Qt::Key_Tab);
    EXPECT_EQ(logica->entradas()[kEfectivo].importeMn, m("95"));
    EXPECT_EQ(fm->lbCambio->text() + u' ' + fm->lbCambio0->text(), QStringLiteral("Faltan... 175.00"));
    tecleaYSale(kDolares, QStringLiteral("10"), Qt::Key_unknown);
    EXPECT_EQ(logica->entradas()[kDolares].importeMn, m("135"));
    EXPECT_EQ(fm->lbCambio0->text(), QStringLiteral("40.00"));
    tecleaYSale(kVales, QStringLiteral("5"), Qt::Key_Escape);
    EXPECT_FALSE(logica->entradas()[kVales].importe.has_value());
    EXPECT_EQ(fm->lbCambio0->text(), QStringLiteral("40.00"));
}

// F10 flips the pre-checked ticket box. Del on the applied cash cell asks, and the scripted "Si"
// clears it, so the amount is missing again. Esc then closes the window unpaid.
TEST_F(TfmPagaCtaTest, DelClearsTheEntryF10TogglesTheTicketAndEscCancels)
{
    EntradaPagaCta in = entrada("100");
    in.ticketVisible = true;
    in.ticketMarcado = true;
    muestra(in);
    EXPECT_TRUE(fm->chkTicket->isChecked());
    QTest::keyClick(fm.get(), Qt::Key_F10);
    EXPECT_FALSE(fm->chkTicket->isChecked());
    teclea(kEfectivo, QStringLiteral("100"));
    ASSERT_TRUE(logica->entradas()[kEfectivo].aplicada());
    preguntas->guion().respondeMensaje(respuesta::kSi);
    fm->grFormasPago->setCurrentCell(kEfectivo, PagaCta::kImporte);
    QTest::keyClick(fm->grFormasPago, Qt::Key_Delete);
    procesaEventos();
    EXPECT_FALSE(logica->entradas()[kEfectivo].importe.has_value());
    EXPECT_EQ(fm->lbCambio->text(), QStringLiteral("Faltan..."));
    QTest::keyClick(fm.get(), Qt::Key_Escape);
    procesaEventos();
    EXPECT_FALSE(logica->resultado().pagado);
    EXPECT_FALSE(fm->isVisible());
}

} // namespace vendaro
