// One walk-through of the real back-office windows (offscreen): a manager
// signs in and keeps a simple catalog; the child's mnemonic wins over the menu's.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/app/Tppal.h"
#include "backoffice/catalogs/TfmSimples.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace vendaroad {
namespace {

class VentanasTest : public BackOffice {};

TEST_F(VentanasTest, AManagerSignsInAndKeepsTheWorkAreas)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ASSERT_TRUE(ppal.inicia());
    auto *acceso = ppal.findChild<TfmAcceso *>();
    ASSERT_NE(acceso, nullptr);
    acceso->edUsuario()->setText(QStringLiteral("admin"));
    acceso->edContrasena()->setText(QStringLiteral("admin"));
    QTest::keyClick(acceso->edContrasena(), Qt::Key_Return);
    EXPECT_EQ(ppal.panel(0)->text(), QStringLiteral("ADMINISTRADOR DEL SISTEMA"));
    EXPECT_TRUE(avisos.mostrados.isEmpty());

    ppal.accion(QStringLiteral("catAreas"))->trigger();
    auto *areas = ppal.findChild<TfmAreas *>();
    ASSERT_NE(areas, nullptr);
    QTest::qWait(0);
    areas->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    ASSERT_TRUE(areas->enRegistro());
    static_cast<QLineEdit *>(areas->editor(QStringLiteral("descripcion")))->setText(QStringLiteral("JARDÍN"));
    // Alt+G is the child's "&Guardar"; Alt+C would be the menu's "&Cambiar de usuario" and the child's "&Cancelar".
    QTest::keyClick(areas->editor(QStringLiteral("descripcion")), Qt::Key_G, Qt::AltModifier);
    EXPECT_FALSE(areas->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    areas->findChild<QPushButton *>(QStringLiteral("btAgregar"))->click();
    QTest::keyClick(areas->editor(QStringLiteral("descripcion")), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(areas->enRegistro());
    EXPECT_TRUE(avisos.mostrados.isEmpty()); // no "Cambiar usuario" question

    // Another window closes the areas window, which commits its work.
    const QPointer<TfmAreas> cerrada(areas);
    ppal.accion(QStringLiteral("catUnidades"))->trigger();
    EXPECT_TRUE(cerrada.isNull() || !cerrada->isVisible());
    EXPECT_NE(ppal.findChild<TfmUnidades *>(), nullptr);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_catalogos where id_catalogo = 9 and descripcion = 'JARDÍN'")).toInt(), 1);
}

TEST_F(VentanasTest, ARefusedCommandLeavesNoChildOpen)
{
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    ppal.accion(QStringLiteral("catClientes"))->trigger();
    QTest::qWait(0);
    ASSERT_NE(ppal.findChild<TfmClientes *>(), nullptr);
    firma(2);
    ppal.accion(QStringLiteral("catSucursales"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ppal.findChild<TfmClientes *>(), nullptr);
    EXPECT_EQ(avisos.textos(), QStringList{QStringLiteral("5200 - Acceso denegado...!")});
}

} // namespace
} // namespace vendaroad
