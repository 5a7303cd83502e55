// The cashier screen's own widgets: the look-ups that uncheck their "Todos",
// the amount box's mask, the keyboards of the two movement boxes, the
// invoicing tab kept from a profile without 1601, the report links handing
// over the screen's choices, and a screen that fits 800 × 600.
#include "pos/cashier/functions/TfmFuncCaja.h"
#include "pos/shell/data/Codigos.h"
#include "tests/cashier/functions/AyudaCaja.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

namespace vendaro {

// VentanaCajaTest builds each window from the fixture's dm, preguntas and marco, so a test can set
// data or permissions on them before the window exists.
class VentanaCajaTest : public CajaBase {
protected:
    // Builds, sizes and shows a cashier window, then runs pending events so that anything queued
    // while it is shown has run before a test reads its widgets; extras carries the test's hooks
    // for the invoicing page and the report links.
    std::unique_ptr<TfmFuncCaja> ventana(ExtrasCaja extras = {})
    {
        auto fm = std::make_unique<TfmFuncCaja>(*dm, *preguntas, *marco, std::move(extras));
        // The window is sized within the 800 × 600 screen that the last test checks against.
        fm->resize(800, 560);
        fm->show();
        QCoreApplication::processEvents();
        return fm;
    }
};

TEST_F(VentanaCajaTest, PickingAWaiterUnchecksTodosAndTodosAgainKeepsTheWaiter)
{
    // A paid check is set up first so that the waiter look-up has exactly one entry, as the
    // assertion below requires.
    pagada(1, 1, {{1, 100}});
    auto fm = ventana();
    ASSERT_EQ(fm->dbcMeseros->count(), 1);
    EXPECT_TRUE(fm->chkTodosMeseros->isChecked());
    EXPECT_EQ(fm->dbcMeseros->currentIndex(), -1);
    fm->dbcMeseros->setCurrentIndex(0);
    EXPECT_FALSE(fm->chkTodosMeseros->isChecked());
    fm->chkTodosMeseros->setChecked(true);
    EXPECT_EQ(fm->dbcMeseros->currentIndex(), 0);

    ASSERT_GE(fm->dbcGrupos->count(), 1);
    fm->dbcGrupos->setCurrentIndex(0);
    EXPECT_FALSE(fm->chkTodosGpos->isChecked());
    EXPECT_TRUE(fm->chkTodasOpc->isChecked());
}

TEST_F(VentanaCajaTest, TheAmountBoxTakesDigitsWithAtMostTwoDecimals)
{
    auto fm = ventana();
    // The typed string mixes a sign, a letter, a comma and a third decimal; the mask drops each of
    // them and stops after two decimals, leaving 123.45.
    QTest::keyClicks(fm->edImporteMovCaja, QStringLiteral("-1a2,3.456"));
    EXPECT_EQ(fm->edImporteMovCaja->text(), QStringLiteral("123.45"));
}

TEST_F(VentanaCajaTest, TheMovementBoxesAskThroughTheKeyboardsOnATouchTerminal)
{
    // With the on-screen keyboard flag set, clicking a box asks through preguntas instead of
    // taking keystrokes; the two scripted text answers are used in click order, amount first, then
    // reference.
    dm->tecladoPantalla = true;
    auto fm = ventana();
    preguntas->guion().respondeTexto(QStringLiteral("75.5")).respondeTexto(QStringLiteral("Caja chica"));
    QTest::mouseClick(fm->edImporteMovCaja, Qt::LeftButton);
    QTest::mouseClick(fm->memRefMovCaja->viewport(), Qt::LeftButton);
    EXPECT_EQ(fm->edImporteMovCaja->text(), QStringLiteral("75.5"));
    EXPECT_EQ(fm->memRefMovCaja->toPlainText(), QStringLiteral("Caja chica"));
    // No message shown and no script failure mean that both answers were used and nothing else was
    // asked.
    EXPECT_EQ(preguntas->guion().mensajes().size(), 0);
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

TEST_F(VentanaCajaTest, AMovementThroughTheWindowClearsItsBoxes)
{
    auto fm = ventana();
    // The kind is chosen by its text, so the test does not depend on the combo's order.
    fm->cbTipoMovCaja->setCurrentIndex(fm->cbTipoMovCaja->findText(QStringLiteral("ENTRADA DE EFECTIVO")));
    QTest::keyClicks(fm->edImporteMovCaja, QStringLiteral("20"));
    fm->memRefMovCaja->setPlainText(QStringLiteral("cambio"));
    QTest::mouseClick(fm->lbAplicarMovCaja, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select importe from t_mov_caja")).toDouble(), 20.0);
    EXPECT_EQ(fm->cbTipoMovCaja->currentIndex(), -1);
    EXPECT_TRUE(fm->edImporteMovCaja->text().isEmpty());
    EXPECT_TRUE(fm->memRefMovCaja->toPlainText().isEmpty());
    // Without a kind nothing is written.
    QTest::keyClicks(fm->edImporteMovCaja, QStringLiteral("5"));
    // The previous movement cleared the kind, so this click writes nothing and the row count stays
    // at one.
    QTest::mouseClick(fm->lbAplicarMovCaja, Qt::LeftButton);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 1);
}

TEST_F(VentanaCajaTest, TheInvoicingTabIsTheInvoicingPartsPageAndHiddenWithout1601)
{
    // Counts the calls of dejaFacturacion; after switching to the invoicing tab it has been called
    // once.
    int dejada = 0;
    ExtrasCaja extras;
    // The page factory returns a named label so the test can find it inside tsFacturacion.
    extras.paginaFacturacion = [](QWidget *padre) {
        auto *l = new QLabel(QStringLiteral("facturación"), padre);
        l->setObjectName(QStringLiteral("paginaPrueba"));
        return l;
    };
    extras.dejaFacturacion = [&](QWidget *) { ++dejada; };
    {
        // The first window lives in this block, so it is destroyed before the permission is
        // withdrawn and a second one is built.
        auto fm = ventana(extras);
        EXPECT_TRUE(fm->pcFuncCaja->isTabVisible(fm->pcFuncCaja->indexOf(fm->tsFacturacion)));
        EXPECT_TRUE(fm->tsFacturacion->findChild<QLabel *>(QStringLiteral("paginaPrueba")));
        EXPECT_EQ(fm->pcFuncCaja->tabText(0), QStringLiteral("Informes && Cortes de caja"));
        fm->pcFuncCaja->setCurrentWidget(fm->tsFacturacion);
        EXPECT_EQ(fm->pcFuncCaja->currentWidget(), fm->tsFacturacion);
        EXPECT_EQ(dejada, 1);
    }
    // With proceso::kFacturacion withdrawn from the cashier's profile the tab is hidden, and
    // preguntas records no failure.
    permiso(kCajero.perfil, proceso::kFacturacion, false);
    auto fm = ventana(extras);
    EXPECT_FALSE(fm->pcFuncCaja->isTabVisible(fm->pcFuncCaja->indexOf(fm->tsFacturacion)));
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

TEST_F(VentanaCajaTest, EachReportLinkHandsItsNameAndTheChoices)
{
    QStringList enlaces;
    FiltrosInformes ultimo;
    ExtrasCaja extras;
    extras.informe = [&](const QString &e, const FiltrosInformes &f) {
        enlaces << e;
        ultimo = f;
    };
    auto fm = ventana(extras);
    fm->rbPoolProp->setChecked(true);
    fm->chkTurnoAct->setChecked(true);
    // Each link hands over its own object name, in click order.
    for (QPushButton *b : {fm->lbCtas, fm->lbMovCaja, fm->lbImprimir, fm->lbVentaProd, fm->lblOpciones,
                           fm->lbOpcionesCta})
        QTest::mouseClick(b, Qt::LeftButton);
    EXPECT_EQ(enlaces, (QStringList{QStringLiteral("lbCtas"), QStringLiteral("lbMovCaja"), QStringLiteral("lbImprimir"),
                                    QStringLiteral("lbVentaProd"), QStringLiteral("lblOpciones"),
                                    QStringLiteral("lbOpcionesCta")}));
    EXPECT_TRUE(ultimo.poolPropinas);
    EXPECT_TRUE(ultimo.soloTurnoActual);
    EXPECT_TRUE(ultimo.todosMeseros);
}

TEST_F(VentanaCajaTest, TheScreenFitsEightHundredBySixHundred)
{
    auto fm = ventana();
    // The minimum size hint is checked rather than the current size, so the layout can shrink to
    // 800 × 600.
    const QSize minimo = fm->minimumSizeHint();
    EXPECT_LE(minimo.width(), 800);
    EXPECT_LE(minimo.height(), 600);
}

} // namespace vendaro
