// The security program's windows over a real database: what the main window
// shows and hides, and that a password never reaches the screen.
#include "tests/security/Ayuda.h"
#include "security/Seguridad.h"
#include "security/TfmPassConf.h"
#include "security/Tmain.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>

namespace seguridad {

namespace {
// Calls asegura_aplicacion before the base SetUp, because every test of this fixture builds real
// widgets.
class Ventanas : public SeguridadBase {
protected:
    void SetUp() override
    {
        asegura_aplicacion();
        SeguridadBase::SetUp();
    }
};
} // namespace

// Builds the main window twice over the same opened Seguridad, without and then with processes.
// Tab 2's visibility is the only check that should change between the two.
TEST_F(Ventanas, PestanasTituloYListas)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    for (bool procesos : {false, true}) {
        Tmain w(seg, procesos);
        // The title must start with the version prefix and not end there, so something follows
        // "versión ".
        EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Seguridad de Usuarios - versión ")));
        EXPECT_FALSE(w.windowTitle().endsWith(QStringLiteral("versión ")));
        // Both windows have three tabs: without processes the third tab is hidden, not removed.
        ASSERT_EQ(w.pcPrincipal()->count(), 3);
        EXPECT_EQ(w.pcPrincipal()->tabText(0), QStringLiteral("&Usuarios"));
        EXPECT_EQ(w.pcPrincipal()->tabText(1), QStringLiteral("&Perfiles"));
        EXPECT_EQ(w.pcPrincipal()->tabText(2), QStringLiteral("P&rocesos"));
        EXPECT_EQ(w.pcPrincipal()->isTabVisible(2), procesos);
        EXPECT_EQ(w.pcPrincipal()->currentIndex(), 0);
        EXPECT_EQ(w.usuarios().paginas->currentIndex(), 0);
        // The users list shows one row per user that seg.usuarios() holds.
        EXPECT_EQ(w.usuarios().modelo->rowCount(), seg.usuarios().size());
        EXPECT_EQ(w.usuarios().modelo->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Perfil"));
        EXPECT_EQ(w.usuarios().btNuevo->toolTip(), QStringLiteral("Nuevo registro"));
        EXPECT_EQ(w.usuarios().btGuardar->toolTip(), QStringLiteral("Aceptar"));
    }
}

// Opens the first user for editing. Page 1 of the users' stacked pages is the edit page and page 0
// is the list.
TEST_F(Ventanas, ModificarNoMuestraLaContrasena)
{
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    Tmain w(seg, false);
    w.show();
    w.usuarios().lista->selectRow(0);
    w.usuarios().btModificar->click();
    ASSERT_EQ(w.usuarios().paginas->currentIndex(), 1);
    auto *pwd = w.findChild<QLineEdit *>(QStringLiteral("edContrasena"));
    ASSERT_NE(pwd, nullptr);
    EXPECT_TRUE(pwd->text().isEmpty());
    EXPECT_EQ(pwd->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w.findChild<QLineEdit *>(QStringLiteral("edCodigoUsr"))->isReadOnly());
    // While one record is edited the other tabs wait.
    EXPECT_FALSE(w.pcPrincipal()->isTabEnabled(1));
    // Saving untouched asks no confirmation.
    w.usuarios().btGuardar->click();
    // The password field was left empty, so saving asks no confirmation and the list page returns
    // without any message.
    EXPECT_EQ(preguntas.confirmacionesPedidas, 0);
    EXPECT_EQ(w.usuarios().paginas->currentIndex(), 0);
    EXPECT_TRUE(avisos.mostrados.isEmpty()) << avisos.textos().join(QLatin1Char('|')).toStdString();

    // "Nuevo" proposes the next code and an empty password.
    w.usuarios().btNuevo->click();
    // "Nuevo" reuses the same password field as Modificar, so pwd is still the right widget to
    // check.
    EXPECT_EQ(w.findChild<QLineEdit *>(QStringLiteral("edCodigoUsr"))->text(), QString::number(seg.nuevoCodigoUsuario()));
    EXPECT_TRUE(pwd->text().isEmpty());
    // Cancel goes back to the list and enables the other tabs again.
    w.usuarios().btCancelar->click();
    EXPECT_EQ(w.usuarios().paginas->currentIndex(), 0);
    EXPECT_TRUE(w.pcPrincipal()->isTabEnabled(1));
    w.close();
}

// Has no fixture, so asegura_aplicacion is called here directly.
TEST(Confirmacion, EmpiezaVacia)
{
    asegura_aplicacion();
    TfmPassConf dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Contraseña"));
    // A text set before show must be gone once the dialog is shown, so the dialog never starts
    // with an earlier password.
    dlg.edPassConf()->setText(QStringLiteral("vieja"));
    dlg.show();
    EXPECT_TRUE(dlg.edPassConf()->text().isEmpty());
    EXPECT_EQ(dlg.edPassConf()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.btAceptar()->toolTip(), QStringLiteral("Aceptar"));
    dlg.close();
}

// On an 800 × 600 screen the main window keeps that size and every button of
// every tab, list or edit page, lies inside it.
TEST_F(Ventanas, MainWindowFitsAnSvgaScreen)
{
    // Built with processes so the third tab is checked too. Every tab must hold a QStackedWidget
    // whose pages 0 and 1 are walked.
    Seguridad seg(db, 9, preguntas);
    seg.abre();
    Tmain w(seg, true);
    const QRect pantalla(0, 0, 800, 600);
    w.setGeometry(pantalla);
    w.show();
    for (int pestana = 0; pestana < w.pcPrincipal()->count(); ++pestana) {
        w.pcPrincipal()->setCurrentIndex(pestana);
        auto *paginas = w.pcPrincipal()->currentWidget()->findChild<QStackedWidget *>();
        ASSERT_NE(paginas, nullptr);
        for (int pagina : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "tab " << pestana << " page " << pagina);
            paginas->setCurrentIndex(pagina);
            // Lets the layout settle after the page change before any size or position is
            // measured.
            QCoreApplication::processEvents();
            EXPECT_EQ(w.size(), pantalla.size());
            for (QPushButton *b : w.findChildren<QPushButton *>()) {
                // Only buttons visible within the window count, which leaves out those on the
                // hidden page. mapTo gives each button's corner in window coordinates, and the
                // whole button rectangle must lie inside w.rect().
                if (b->isVisibleTo(&w)) {
                    EXPECT_TRUE(w.rect().contains(QRect(b->mapTo(&w, QPoint(0, 0)), b->size())))
                        << b->text().toStdString();
                }
            }
        }
    }
}

} // namespace seguridad
