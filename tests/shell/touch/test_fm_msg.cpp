/*
 * Checks the touch message box TfmMsg: which keys and buttons answer and close each kind of box,
 * how the kind sets the title, picture and buttons, how the text is shown, how a long text fits on
 * screen, and the modal `muestraMensaje` path through a registered instance. Every test runs in a
 * fixture that moves the working folder to a fresh temporary one. Pictures only exist there when a
 * test calls `creaImagenes` before showing a box. Each box is configured through `muestra` and
 * then driven by key clicks, taps or `close`. The test then reads back the answer and whether the
 * box is still visible.
 */
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/touch/Eventos.h"
#include "pos/shell/touch/FmMsg.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace vendaro {

namespace {

// Runs each test in a scratch working folder, with or without the pictures.
class MensajeTest : public ::testing::Test {
protected:
    // Saves the previous working folder before switching, so `TearDown` can return to it and later
    // tests do not run inside a folder that `QTemporaryDir` deletes.
    void SetUp() override
    {
        m_anterior = QDir::currentPath();
        // Stops the test before `setCurrent` if the temporary folder could not be made, so no test
        // runs in the caller's real folder.
        ASSERT_TRUE(m_carpeta.isValid());
        QDir::setCurrent(m_carpeta.path());
    }
    void TearDown() override { QDir::setCurrent(m_anterior); }

    // Writes one 20 × 20 blue JPEG for each of the kinds A, C, E and I, named by the lower-case
    // letter under `vdImg` relative to the temporary folder. `MissingPictureShowsNone` skips this,
    // so its box finds no picture.
    void creaImagenes()
    {
        QDir().mkpath(QStringLiteral("vdImg"));
        for (const char *n : {"a", "c", "e", "i"}) {
            QImage img(20, 20, QImage::Format_RGB32);
            img.fill(Qt::blue);
            ASSERT_TRUE(img.save(QStringLiteral("vdImg/%1.jpg").arg(QLatin1String(n))));
        }
    }

    // Sets kind, text and keys flag before `show`, so the title, picture and button checks that
    // follow read the state `show` produced.
    static void muestra(TfmMsg &m, char tipo, bool teclas, const QString &texto = QStringLiteral("Mensaje"))
    {
        m.setTipo(QLatin1Char(tipo));
        m.setTexto(texto);
        m.setTeclas(teclas);
        m.show();
    }

    QTemporaryDir m_carpeta;
    QString m_anterior;
};

} // namespace

// Each row gives a kind, the keys flag, the key pressed, the expected answer and whether the box
// closes. For example, with keys off a 'C' box ignores Return, Space and S (answer stays 'X', box
// stays open), yet N still answers 'N'. Escape closes with 'X' in either mode.
TEST_F(MensajeTest, KeysTable)
{
    const struct {
        char tipo;
        bool teclas;
        int tecla;
        char respuesta;
        bool cierra;
    } tabla[] = {
        {'C', true, Qt::Key_Return, 'S', true},
        {'C', true, Qt::Key_Enter, 'S', true},
        {'C', true, Qt::Key_Space, 'S', true},
        {'C', true, Qt::Key_S, 'S', true},
        {'C', true, Qt::Key_N, 'N', true},
        {'C', false, Qt::Key_Return, 'X', false},
        {'C', false, Qt::Key_Space, 'X', false},
        {'C', false, Qt::Key_S, 'X', false},
        {'C', false, Qt::Key_N, 'N', true},
        {'C', true, Qt::Key_Escape, 'X', true},
        {'A', true, Qt::Key_Return, 'A', true},
        {'A', true, Qt::Key_S, 'A', true},
        {'A', false, Qt::Key_Return, 'X', false},
        {'A', false, Qt::Key_Space, 'X', false},
        {'A', true, Qt::Key_N, 'X', false},
        {'A', false, Qt::Key_Escape, 'X', true},
        {'E', true, Qt::Key_Space, 'A', true},
        {'I', true, Qt::Key_Enter, 'A', true},
        {'I', true, Qt::Key_F1, 'X', false},
    };
    for (const auto &c : tabla) {
        // Prints the key code in hex, e.g. `Qt::Key_Return` as 1000004, to tell failing rows
        // apart.
        SCOPED_TRACE(QStringLiteral("%1 teclas=%2 tecla=%3").arg(c.tipo).arg(c.teclas).arg(c.tecla, 0, 16).toStdString());
        // A fresh box per row keeps one row's answer or closed state from carrying into the next.
        TfmMsg m;
        muestra(m, c.tipo, c.teclas);
        QTest::keyClick(&m, Qt::Key(c.tecla));
        EXPECT_EQ(m.respuesta(), QLatin1Char(c.respuesta));
        EXPECT_EQ(m.isVisible(), !c.cierra);
    }
}

TEST_F(MensajeTest, LowerCaseLettersAnswerToo)
{
    TfmMsg m;
    muestra(m, 'C', true);
    // A char click sends the lower-case letter. The box is then re-shown with keys off, and 'n'
    // still answers 'N', replacing the earlier 'S'.
    QTest::keyClick(&m, 's');
    EXPECT_EQ(m.respuesta(), QLatin1Char('S'));
    muestra(m, 'C', false);
    QTest::keyClick(&m, 'n');
    EXPECT_EQ(m.respuesta(), QLatin1Char('N'));
}

TEST_F(MensajeTest, ButtonsAndCloseBox)
{
    // A pointer-to-member getter per row lets one loop tap Sí, No or Aceptar on each kind.
    const struct { char tipo; TDsFancyButton *(TfmMsg::*boton)() const; char respuesta; } tabla[] = {
        {'C', &TfmMsg::fbtnSi, 'S'},
        {'C', &TfmMsg::fbtnNo, 'N'},
        {'A', &TfmMsg::fbtnAceptar, 'A'},
        {'I', &TfmMsg::fbtnAceptar, 'A'},
    };
    for (const auto &c : tabla) {
        TfmMsg m;
        muestra(m, c.tipo, false);
        eventos::toca((m.*c.boton)());
        EXPECT_EQ(m.respuesta(), QLatin1Char(c.respuesta));
        EXPECT_FALSE(m.isVisible());
    }
    // Closing through the window, not a button, must leave the answer 'X'.
    TfmMsg m;
    muestra(m, 'C', true);
    m.close();
    EXPECT_EQ(m.respuesta(), QLatin1Char('X'));
    EXPECT_FALSE(m.isVisible());
}

TEST_F(MensajeTest, KindsSetTitlePictureAndButtons)
{
    creaImagenes();
    const struct { char tipo; const char *titulo; bool siNo; } tabla[] = {
        {'A', "Advertencia", false},
        {'C', "Confirmación", true},
        {'E', "Error", false},
        {'I', "Información", false},
    };
    for (const auto &c : tabla) {
        TfmMsg m;
        muestra(m, c.tipo, false);
        EXPECT_EQ(m.windowTitle(), QString::fromUtf8(c.titulo));
        EXPECT_TRUE(m.tieneImagen());
        EXPECT_EQ(m.muestraSiNo(), c.siNo);
        EXPECT_EQ(m.muestraAceptar(), !c.siNo);
        // Showing alone gives no answer yet, so the answer reads 'X' until a key or tap.
        EXPECT_EQ(m.respuesta(), QLatin1Char('X'));
        m.hide();
    }

    // Another kind keeps the previous title and picture and shows "Aceptar".
    TfmMsg m;
    // Showing 'C' and then an unknown kind 'Z' on the same box: the 'C' title and picture remain,
    // only Aceptar is shown, and N no longer answers or closes.
    muestra(m, 'C', false);
    m.hide();
    muestra(m, 'Z', false);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Confirmación"));
    EXPECT_TRUE(m.tieneImagen());
    EXPECT_TRUE(m.muestraAceptar());
    EXPECT_FALSE(m.muestraSiNo());
    QTest::keyClick(&m, Qt::Key_N);
    EXPECT_TRUE(m.isVisible());
}

TEST_F(MensajeTest, MissingPictureShowsNone)
{
    TfmMsg m;
    muestra(m, 'E', true);
    EXPECT_EQ(m.windowTitle(), QStringLiteral("Error"));
    EXPECT_FALSE(m.tieneImagen());
}

TEST_F(MensajeTest, TextIsKeptWholeAndBrokenAtCarriageReturns)
{
    TfmMsg m;
    // 300 characters in, 300 out: `setTexto` keeps long text whole.
    const QString largo = QString(200, QLatin1Char('a')) + QString(100, QLatin1Char('b'));
    m.setTexto(largo);
    EXPECT_EQ(m.texto(), largo);

    m.setTexto(QStringLiteral("La cuenta está cerrada\rDesea continuar?"));
    m.setTipo(QLatin1Char('C'));
    // Called without `show`, `preparaMensaje` alone turns each '\r' into '\n' in the shown text.
    m.preparaMensaje();
    EXPECT_EQ(m.textoMostrado(), QStringLiteral("La cuenta está cerrada\nDesea continuar?"));

    // Markup is shown as typed.
    m.setTexto(QStringLiteral("<b>Mesa 5</b>"));
    m.preparaMensaje();
    EXPECT_EQ(m.textoMostrado(), QStringLiteral("<b>Mesa 5</b>"));
}

// A text longer than the box was drawn for shows whole, inside the screen:
// a payment that failed during a server stall in smaller type, a longer
// text in a box that grows.
TEST_F(MensajeTest, ALongTextShowsWholeInsideTheScreen)
{
    // One failed-payment text, and four copies of it; only the longer one must make the box grow
    // beyond its designed size.
    const QString caida = QStringLiteral(
        "No se pudo registrar el pago, la cuenta sigue abierta!\rLa base de datos BDD_VD.FDB no responde: se "
        "canceló la operación tras 7 segundos de espera. Lo que estaba pendiente no se guardó. Revise la red o el "
        "servidor de base de datos. La siguiente operación se conecta de nuevo.");
    const struct {
        const char *caso;
        QString texto;
        bool crece;
    } casos[] = {{"caida", caida, false}, {"cuatro veces", caida + caida + caida + caida, true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TfmMsg m;
        // Size before `show` is taken as the box's designed size for the growth check.
        const QSize normal = m.size();
        muestra(m, 'E', true, c.texto);
        QString mostrado = c.texto;
        mostrado.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        EXPECT_EQ(m.textoMostrado().toStdString(), mostrado.toStdString());
        QLabel *etiqueta = nullptr;
        // The label is found by its shown text, since the box exposes no accessor for it.
        for (QLabel *l : m.findChildren<QLabel *>())
            if (l->text() == mostrado)
                etiqueta = l;
        ASSERT_TRUE(etiqueta);
        // Word-wrapping at the label's width with a 100000-pixel height gives the height the whole
        // text needs; it must fit inside the label's actual height, so no line is cut off.
        const QRect necesita = QFontMetrics(etiqueta->font())
                                   .boundingRect(QRect(0, 0, etiqueta->width(), 100000), Qt::TextWordWrap, mostrado);
        EXPECT_LE(necesita.height(), etiqueta->height());
        EXPECT_TRUE(m.screen()->availableGeometry().contains(m.frameGeometry())) << m.frameGeometry().height();
        EXPECT_EQ(m.size() != normal, c.crece);
        // Aceptar is mapped into the box's coordinates; it must lie inside the box and start at or
        // below the label's bottom edge.
        const QRect boton(m.fbtnAceptar()->mapTo(&m, QPoint(0, 0)), m.fbtnAceptar()->size());
        EXPECT_TRUE(m.rect().contains(boton));
        EXPECT_GE(boton.top(), etiqueta->mapTo(&m, QPoint(0, etiqueta->height())).y());
        m.close();
    }
}

TEST_F(MensajeTest, MuestraMensajeUsesTheLongLivedBoxModally)
{
    TfmMsg caja;
    // Registers `caja` as the instance `muestraMensaje` uses; it is reset to null at the end so
    // nothing points at `caja` after it is destroyed.
    TfmMsg::setInstancia(&caja);
    // A zero-delay timer fires only once the modal loop inside `muestraMensaje` is running, so
    // Return reaches the box while the call is blocked.
    QTimer::singleShot(0, &caja, [&] { QTest::keyClick(&caja, Qt::Key_Return); });
    EXPECT_EQ(muestraMensaje(QLatin1Char('C'), QStringLiteral("Desea cerrar el programa?"), true),
              QLatin1Char('S'));
    EXPECT_EQ(caja.texto(), QStringLiteral("Desea cerrar el programa?"));

    QTimer::singleShot(0, &caja, [&] { QTest::keyClick(&caja, Qt::Key_Escape); });
    EXPECT_EQ(muestraMensaje(QLatin1Char('C'), QStringLiteral("Otra vez?"), true), QLatin1Char('X'));
    TfmMsg::setInstancia(nullptr);
}

} // namespace vendaro
