// The frame every dialog draws itself (no window manager draws one on a
// terminal) and Qt's own texts in Spanish.
#include "common/Avance.h"
#include "common/Idioma.h"
#include "common/Marcos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace comun {

namespace {

// Creates the one QApplication the widget tests need, on the first call only. Later calls find
// QCoreApplication::instance() already set and do nothing, so the tests can run in any order and
// share it for the rest of the run.
void aseguraAplicacion()
{
    // Static because QApplication keeps the argc and argv it is given and reads them after its
    // constructor returns. Locals would be gone once this function returns.
    static int argc = 1;
    static char nombre[] = "test_common";
    static char *argv[] = {nombre, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
}

} // namespace

TEST(Marcos, ADialogShowsItsTitleInsideItsFrameAndFollowsIt)
{
    aseguraAplicacion();
    QDialog d;
    d.setWindowTitle(QStringLiteral("Contraseña"));
    enmarca(&d);
    auto *l = new QVBoxLayout(&d);
    auto *boton = new QPushButton(QStringLiteral("Aceptar"), &d);
    l->addWidget(boton);
    // Shown and then given one pass of the event loop, so the layout has placed the button and the
    // strip before their geometry is compared.
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    // True here because the dialog has no label of its own named "encabezado". The third test adds
    // one and expects false.
    ASSERT_TRUE(muestraTituloMarco(&d));
    auto *titulo = d.findChild<QLabel *>(QStringLiteral("marcoTitulo"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), QStringLiteral("Contraseña"));
    // The dialog's controls lie below the strip, inside the border.
    EXPECT_GE(boton->y(), titulo->geometry().bottom());
    // The area inside the border on all four sides. For a dialog 300 wide it starts at x =
    // kBordeMarco and spans 300 − 2·kBordeMarco pixels, and the button must lie wholly within it.
    EXPECT_TRUE(QRect(kBordeMarco, kBordeMarco, d.width() - 2 * kBordeMarco, d.height() - 2 * kBordeMarco)
                    .contains(boton->geometry()));
    // No events are processed between the new title and the check, so the strip's text must follow
    // at once.
    d.setWindowTitle(QStringLiteral("Confirmar"));
    EXPECT_EQ(titulo->text(), QStringLiteral("Confirmar"));
    // Twice frames it once.
    enmarca(&d);
    // Counted by object name, so a second strip under the same name would make this 2.
    EXPECT_EQ(d.findChildren<QLabel *>(QStringLiteral("marcoTitulo")).size(), 1);
}

TEST(Marcos, AProgressWindowShowsItsTextBelowItsTitleAndCancelsByEscape)
{
    aseguraAplicacion();
    QWidget ventana;
    ventana.show();
    Avance avance(QStringLiteral("PDF"), QStringLiteral("Escribiendo el PDF..."), &ventana);
    // Visibility is only checked after a step has been set and events have run.
    avance.fijaPaso(3, 10);
    QCoreApplication::processEvents();
    ASSERT_TRUE(avance.isVisible());
    ASSERT_TRUE(muestraTituloMarco(&avance));
    const auto *titulo = avance.findChild<QLabel *>(QStringLiteral("marcoTitulo"));
    const auto *texto = avance.findChild<QLabel *>(QStringLiteral("lbAvance"));
    ASSERT_TRUE(titulo && texto);
    EXPECT_EQ(titulo->text(), QStringLiteral("PDF"));
    EXPECT_EQ(texto->text(), QStringLiteral("Escribiendo el PDF..."));
    // The strip covers none of the text, the bar or the button.
    for (const QWidget *w : {static_cast<const QWidget *>(texto),
                             static_cast<const QWidget *>(avance.findChild<QProgressBar *>()),
                             static_cast<const QWidget *>(avance.findChild<QPushButton *>(QStringLiteral("btCancelar")))}) {
        // The braced list casts all three to one pointer type so it has a single element type. A
        // widget that is not found is null, and this stops the test.
        ASSERT_TRUE(w);
        // Strictly below the strip's last row, while the first test lets the button start on that
        // row.
        EXPECT_GT(w->y(), titulo->geometry().bottom());
    }
    EXPECT_FALSE(avance.cancelado());
    // Escape must only raise the cancel flag. The window stays open until the work's own step ends
    // it.
    QTest::keyClick(&avance, Qt::Key_Escape);
    EXPECT_TRUE(avance.cancelado());
    EXPECT_TRUE(avance.isVisible()) << "the step ends it, not the key";
}

TEST(Marcos, ADialogWithItsOwnHeadingKeepsTheBorderAlone)
{
    aseguraAplicacion();
    QDialog d;
    d.setWindowTitle(QStringLiteral("Formas de pago"));
    enmarca(&d);
    auto *l = new QVBoxLayout(&d);
    auto *encabezado = new QLabel(QStringLiteral("Formas de pago"), &d);
    encabezado->setObjectName(QStringLiteral("encabezado"));
    l->addWidget(encabezado);
    d.show();
    QCoreApplication::processEvents();
    // With its own heading the dialog gets no strip. Its margins are the bare border on every
    // side, with no extra room at the top.
    EXPECT_FALSE(muestraTituloMarco(&d));
    EXPECT_EQ(d.contentsMargins(), QMargins(kBordeMarco, kBordeMarco, kBordeMarco, kBordeMarco));
}

// A dialog that may be left without an answer gets a close control a finger
// can press, on the frame's strip or on its own heading strip, at the
// strip's right end whatever the dialog's width; a press rejects it.
TEST(Marcos, TheCloseControlSitsOnTheStripAndClosesTheDialog)
{
    aseguraAplicacion();
    for (const bool propio : {false, true}) {
        SCOPED_TRACE(propio ? "own heading" : "frame's strip");
        QDialog d;
        d.setWindowTitle(QStringLiteral("Autorización requerida"));
        // Called once before the layout and again after the widgets. The count of exactly one
        // control below proves that the second call adds nothing.
        ponCierre(&d);
        auto *l = new QVBoxLayout(&d);
        if (propio) {
            auto *encabezado = new QLabel(QStringLiteral("Autorización requerida"), &d);
            encabezado->setObjectName(QStringLiteral("encabezado"));
            // A fixed height gives the heading a known size for the containment checks below.
            encabezado->setFixedHeight(64);
            l->addWidget(encabezado);
        }
        auto *boton = new QPushButton(QStringLiteral("Autorizar"), &d);
        l->addWidget(boton);
        ponCierre(&d);
        d.show();
        // Resized after showing, so the control has to move to the new right end rather than stay
        // where it was first placed.
        d.resize(500, 300);
        QCoreApplication::processEvents();
        const auto cierres = d.findChildren<QAbstractButton *>(QStringLiteral("marcoCerrar"));
        ASSERT_EQ(cierres.size(), 1);
        QAbstractButton *cierre = cierres.front();
        const QWidget *tira = propio ? d.findChild<QWidget *>(QStringLiteral("encabezado"))
                                     : d.findChild<QWidget *>(QStringLiteral("marcoTitulo"));
        ASSERT_TRUE(tira);
        EXPECT_TRUE(tira->geometry().contains(cierre->geometry()));
        // The control's right edge must be 0 to 12 pixels left of the strip's. For a strip ending
        // at x = 495 it must end between 483 and 495.
        EXPECT_GE(tira->geometry().right() - cierre->geometry().right(), 0);
        EXPECT_LE(tira->geometry().right() - cierre->geometry().right(), 12);
        EXPECT_EQ(cierre->size(), QSize(kAnchoCierreMarco, kAltoCierreMarco));
        EXPECT_FALSE(cierre->geometry().intersects(boton->geometry()));
        QTest::mouseClick(cierre, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Rejected);
    }
}

TEST(Idioma, QtsFileDialogSpeaksSpanish)
{
    aseguraAplicacion();
    // Without the loaded translations the texts below stay untranslated, so the test stops here
    // and names the package to install.
    ASSERT_TRUE(cargaTraducciones()) << "qt6-translations-l10n is not installed";
    QFileDialog d(nullptr, QStringLiteral("Guardar como PDF"));
    // Qt's own widget dialog rather than the platform's, so its labels and button box exist as
    // children with these object names.
    d.setOption(QFileDialog::DontUseNativeDialog);
    d.setAcceptMode(QFileDialog::AcceptSave);
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Ver en:"));
    EXPECT_EQ(d.findChild<QLabel *>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("&Nombre de fichero:"));
    auto *botones = d.findChild<QDialogButtonBox *>();
    ASSERT_TRUE(botones);
    EXPECT_EQ(botones->button(QDialogButtonBox::Save)->text(), QStringLiteral("&Guardar"));
    EXPECT_EQ(botones->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancelar"));
}

} // namespace comun
