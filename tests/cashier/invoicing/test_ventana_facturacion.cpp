// The invoicing page as widgets: Enter in the folio box loads the check,
// Enter in "rfc / tel" finds the customer, a click on the box "Factura"
// opens the designer page, "Abrir" gives the layout to the designer panel,
// "Finalizar" asks the screen to go back, and on a touch terminal each field
// is typed on its keyboard.
#include "tests/cashier/AyudaCaja.h"

#include "pos/cashier/invoicing/ArmaExtras.h"
#include "pos/cashier/invoicing/DisenadorFactura.h"
#include "pos/cashier/invoicing/TfmFacturacion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace vendaro {

class VentanaFacturacionTest : public CajaBase {
protected:
    void SetUp() override
    {
        CajaBase::SetUp();
        preguntas->guion().setAceptaAvisos(true);
        ASSERT_TRUE(guardaFormato(formatoPredeterminado(), QDir(files.dir).filePath("facturaCBB.prt")));
        w = std::make_unique<TfmFacturacion>(*dm, *preguntas);
        w->resize(1024, 600);
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        CajaBase::TearDown();
    }
    std::unique_ptr<TfmFacturacion> w;
};

TEST_F(VentanaFacturacionTest, TheKeysAndButtonsDriveTheInvoice)
{
    cuenta({.folio = 7, .total = 1160, .impuestos = 16});
    EXPECT_EQ(w->cbxFormaPago->itemText(0), QStringLiteral("Seleccione..."));
    EXPECT_GT(w->cbxFormaPago->count(), 1);
    QTest::keyClicks(w->edFolio, "7");
    QTest::keyClick(w->edFolio, Qt::Key_Return);
    EXPECT_EQ(w->edTotal->text(), QStringLiteral("1,160.00"));
    EXPECT_TRUE(w->edPropina->isReadOnly());
    w->rbImporte->click();
    EXPECT_FALSE(w->edPropina->isReadOnly());
    w->rbDividir->click();
    w->edDividir->setText(QStringLiteral("2"));
    w->cbxFormaPago->setCurrentIndex(1);
    w->btFolioAceptar->click();
    EXPECT_FALSE(w->gbDatosCta->isEnabled());
    EXPECT_EQ(w->logica().facturas.size(), 2u);
    QTest::keyClicks(w->edRFC, "pelj800101ab1");
    EXPECT_EQ(w->edRFC->text(), QStringLiteral("PELJ800101AB1"));
    QTest::keyClick(w->edRFC, Qt::Key_Return);
    EXPECT_EQ(w->lbNombre->text(), QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_TRUE(w->lbNumFact->isVisible());
    EXPECT_EQ(w->lbNumFact->text(), QStringLiteral("1 de 2"));

    QTest::mouseClick(w->gbNumFact, Qt::LeftButton);
    EXPECT_EQ(w->pcFacturacion->currentWidget()->objectName(), QStringLiteral("tsFactura"));
    w->btFacturaAbrir->click();
    EXPECT_TRUE(w->dpFactura->tieneFormato());
    w->btFacturaRegresar->click();
    EXPECT_FALSE(w->dpFactura->tieneFormato());
    EXPECT_EQ(w->pcFacturacion->currentWidget()->objectName(), QStringLiteral("tsDatosFact"));

    QSignalSpy regresa(w.get(), &TfmFacturacion::regresa);
    w->btFactRegresar->click();
    EXPECT_EQ(regresa.size(), 1);
    EXPECT_TRUE(w->gbDatosCta->isEnabled());
    EXPECT_FALSE(dm->trCaptura.active());
}

// On a touch terminal a touch on a field asks it on its keyboard: the folio
// and the RFC typed there are looked up at once, the customer's data are
// put in their boxes as typed ones would be (upper case, digits only).
TEST_F(VentanaFacturacionTest, OnATouchTerminalEachFieldIsTypedOnItsKeyboard)
{
    dm->tecladoPantalla = true;
    cuenta({.folio = 7, .total = 1160, .impuestos = 16});
    PreguntasGuion &g = preguntas->guion();
    const auto toca = [](QWidget *campo) {
        QTest::mouseClick(campo, Qt::LeftButton);
        QApplication::processEvents();
    };
    g.respondeTexto(QStringLiteral("7"));
    toca(w->edFolio);
    EXPECT_EQ(g.ultima().texto, QStringLiteral("Indique número de folio..."));
    EXPECT_TRUE(g.ultima().numerico);
    EXPECT_EQ(w->edTotal->text(), QStringLiteral("1,160.00"));
    // ESC on a field changes nothing.
    g.respondeTexto(QString());
    toca(w->edFolio);
    EXPECT_EQ(w->edFolio->text(), QStringLiteral("7"));

    // An RFC nobody has: the new customer's form, its boxes typed by touch.
    g.respondeTexto(QStringLiteral("xaxx010101000"));
    g.respondeMensaje(respuesta::kSi);
    toca(w->edRFC);
    EXPECT_FALSE(g.ultima().numerico);
    EXPECT_EQ(w->edRFC->text(), QStringLiteral("XAXX010101000"));
    ASSERT_EQ(w->pcFacturacion->currentWidget()->objectName(), QStringLiteral("tsDatosCte"));
    struct Caso {
        QLineEdit *caja;
        const char *respuesta, *queda;
        bool numerico;
        const char *rechazo; // the message of an answer the box cannot hold
    };
    const Caso casos[] = {
        {w->edCteNombre, "maría", "MARÍA", false, nullptr},
        {w->edCteCP, "68000", "68000", true, nullptr},
        // The box takes five digits at most: refused by its label, kept.
        {w->edCteCP, "6800A", "68000", true, "El campo \"C.P*\" no acepta el carácter \"A\"!"},
        {w->edCteCP, "6800012", "68000", true, "El campo \"C.P*\" admite hasta 5 caracteres!"},
        {w->edCteTelefono, "9515551234", "9515551234", true, nullptr},
        {w->edCteCorreo, "ventas@ejemplo.mx", "ventas@ejemplo.mx", false, nullptr},
        // A character the database's code page cannot keep: refused, kept.
        {w->edCteColonia, "centro 中", "", false,
         "El campo \"Colonia*\" tiene caracteres que no se pueden guardar: 中"},
    };
    g.setAceptaAvisos(true);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.respuesta);
        const qsizetype antes = g.mensajes().size();
        g.respondeTexto(QString::fromUtf8(c.respuesta));
        toca(c.caja);
        if (c.rechazo)
            EXPECT_EQ(g.mensajes().mid(antes), QStringList{QString::fromUtf8(c.rechazo)});
        else
            EXPECT_EQ(g.ultima().numerico, c.numerico);
        EXPECT_EQ(c.caja->text(), QString::fromUtf8(c.queda));
    }
    // The city, a list with free text, on a double touch.
    g.respondeTexto(QStringLiteral("oaxaca"));
    QTest::mouseDClick(w->cbCteCiudad->lineEdit(), Qt::LeftButton);
    EXPECT_EQ(w->cbCteCiudad->currentText(), QStringLiteral("OAXACA"));
    // Typed in on a keyboard of the PC: the box keeps the rest, the message
    // names the field as its label reads.
    const qsizetype antes = g.mensajes().size();
    w->edCteColonia->clear();
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("centro😀"));
    QApplication::sendEvent(w->edCteColonia, &tecla);
    EXPECT_EQ(w->edCteColonia->text(), QStringLiteral("CENTRO"));
    EXPECT_EQ(g.mensajes().mid(antes),
              QStringList{QStringLiteral("El campo \"Colonia*\" tiene caracteres que no se pueden guardar: 😀")});
    EXPECT_EQ(g.pendientes(), 0);
    EXPECT_TRUE(g.fallos().isEmpty()) << g.fallos().join(u'|').toStdString();
}

TEST_F(VentanaFacturacionTest, TheDesignerMovesAnItemOnTheGridAndAddsAndDeletesItems)
{
    w->logica().abreDisenador();
    w->btFacturaAbrir->click();
    DisenadorFactura *d = w->dpFactura;
    ASSERT_TRUE(d->tieneFormato());
    const size_t antes = d->formato()->elementos.size();
    // Drag the company name (50, 10 mm) by 10.4 x 5.2 mm: it snaps to whole millimetres.
    const double ppm = HojaFactura::kPixelesPorMm;
    const QPoint desde(int(60 * ppm), int(12 * ppm));
    QTest::mousePress(d->hoja(), Qt::LeftButton, {}, desde);
    QMouseEvent mover(QEvent::MouseMove, QPointF(desde) + QPointF(10.4 * ppm, 5.2 * ppm), QPointF(),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(d->hoja(), &mover);
    QTest::mouseRelease(d->hoja(), Qt::LeftButton, {}, desde + QPoint(int(10.4 * ppm), int(5.2 * ppm)));
    ASSERT_EQ(d->seleccion(), 1);
    EXPECT_DOUBLE_EQ(d->formato()->elementos[1].x, 60);
    EXPECT_DOUBLE_EQ(d->formato()->elementos[1].y, 15);
    d->agrega(TipoElemento::Marco);
    EXPECT_EQ(d->formato()->elementos.size(), antes + 1);
    d->borra();
    d->selecciona(0);
    d->borra();
    EXPECT_EQ(d->formato()->elementos.size(), antes - 1);
    w->btFacturaGuardar->click();
    const auto leido = cargaFormato(QDir(files.dir).filePath("facturaCBB.prt"));
    ASSERT_TRUE(leido.has_value());
    EXPECT_EQ(leido->elementos.size(), antes - 1);
    EXPECT_DOUBLE_EQ(leido->elementos[0].x, 60);
}

TEST_F(VentanaFacturacionTest, TheScreensSeamMakesThePageAndLetsItGo)
{
    ExtrasCaja extras = armaExtrasCaja(*dm, *preguntas);
    QWidget padre;
    QWidget *pagina = extras.paginaFacturacion(&padre);
    auto *tfm = qobject_cast<TfmFacturacion *>(pagina);
    ASSERT_NE(tfm, nullptr);
    EXPECT_EQ(pagina->parent(), &padre);
    cuenta({.folio = 3});
    tfm->edFolio->setText(QStringLiteral("3"));
    QTest::keyClick(tfm->edFolio, Qt::Key_Return);
    EXPECT_TRUE(dm->trCaptura.active());
    extras.dejaFacturacion(pagina);
    EXPECT_FALSE(dm->trCaptura.active());
    // A report link that is not one does nothing.
    extras.informe(QStringLiteral("lbNada"), FiltrosInformes{});
    EXPECT_TRUE(mensajes().isEmpty());
}

} // namespace vendaro
