// The frame every dialog draws itself (no window manager draws one on a
// terminal) and Qt's own texts in Spanish.
#include "common/Idioma.h"
#include "common/Marcos.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace comun {

namespace {

void aseguraAplicacion()
{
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
    d.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(d.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_TRUE(muestraTituloMarco(&d));
    auto *titulo = d.findChild<QLabel *>(QStringLiteral("marcoTitulo"));
    ASSERT_TRUE(titulo);
    EXPECT_EQ(titulo->text(), QStringLiteral("Contraseña"));
    // The dialog's controls lie below the strip, inside the border.
    EXPECT_GE(boton->y(), titulo->geometry().bottom());
    EXPECT_TRUE(QRect(kBordeMarco, kBordeMarco, d.width() - 2 * kBordeMarco, d.height() - 2 * kBordeMarco)
                    .contains(boton->geometry()));
    d.setWindowTitle(QStringLiteral("Confirmar"));
    EXPECT_EQ(titulo->text(), QStringLiteral("Confirmar"));
    // Twice frames it once.
    enmarca(&d);
    EXPECT_EQ(d.findChildren<QLabel *>(QStringLiteral("marcoTitulo")).size(), 1);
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
    EXPECT_FALSE(muestraTituloMarco(&d));
    EXPECT_EQ(d.contentsMargins(), QMargins(kBordeMarco, kBordeMarco, kBordeMarco, kBordeMarco));
}

TEST(Idioma, QtsFileDialogSpeaksSpanish)
{
    aseguraAplicacion();
    ASSERT_TRUE(cargaTraducciones()) << "qt6-translations-l10n is not installed";
    QFileDialog d(nullptr, QStringLiteral("Guardar como PDF"));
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
