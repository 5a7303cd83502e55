// The front's main road on the demo databases, driven through its windows
// with scripted answers: a cashier opens the day and leaves; then a waiter
// terminal signs straight into the open checks. On a waiter terminal whose
// day is cut, the cashier opens the day there and a waiter signs in after.
// With VENDARO_CAPTURAS set to a folder, each screen is saved there as a
// picture.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/app/TfmPadre.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

namespace vendaro {

class RecorridoTest : public ProgramaBase {
protected:
    void arranca() { ProgramaBase::arranca(QSize(1280, 800)); }
    void firma(const QString &usuario, const QString &clave)
    {
        TfmAcceso *acceso = padre->acceso();
        ASSERT_TRUE(acceso);
        ASSERT_TRUE(acceso->isVisible());
        QTest::keyClicks(acceso->edUsuario, usuario);
        QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
        QTest::keyClicks(acceso->edContrasena, clave);
        captura(padre, QStringLiteral("acceso-") + usuario);
        QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
        procesaEventos();
    }
};

TEST_F(RecorridoTest, CashierOpensTheDayThenAWaiterSignsIn)
{
    // The demo branch starts with its day and turn cut, dated today.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy where id_sucursal = 1"),
            {{"hoy", QDate::currentDate()}});
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
    arranca();
    firma(QStringLiteral("cajero"), QStringLiteral("1111"));

    ASSERT_EQ(padre->numeroPantalla(), 0);
    auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla());
    ASSERT_TRUE(inicio);
    EXPECT_TRUE(padre->pnlMenu->isHidden());
    EXPECT_EQ(inicio->cbSucursales->currentText(), QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(inicio->cbFecha->date(), QDate::currentDate());
    EXPECT_TRUE(inicio->cbFecha->isEnabled());
    EXPECT_EQ(inicio->cbTurno->currentText(), QStringLiteral("Matutino"));
    EXPECT_EQ(inicio->cbCajero->currentText(), QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(inicio->cbCartas->currentText(), QStringLiteral("CARTA GENERAL"));
    captura(padre, QStringLiteral("inicio"));

    QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    EXPECT_TRUE(guion->guion().mensajes().isEmpty()) << guion->guion().mensajes().join(',').toStdString();
    ASSERT_EQ(padre->numeroPantalla(), 1);
    EXPECT_EQ(padre->pantalla()->objectName(), QStringLiteral("TfmCuentas"));
    EXPECT_FALSE(padre->pnlMenu->isHidden());
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("SUCURSAL CENTRO - CAJA"));
    EXPECT_EQ(valor(QStringLiteral("select corte_caja + corte_turno from t_sucursales where id_sucursal = 1")).toInt(),
              0);
    captura(padre, QStringLiteral("cuentas-caja"));

    guion->guion().respondeMensaje(u'S');
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnSalir")), Qt::LeftButton);
    EXPECT_EQ(guion->guion().mensajes(), QStringList{QStringLiteral("Desea cerrar el programa?")});
    EXPECT_TRUE(padre->cerrado());
    EXPECT_FALSE(programa->dm->dbBDD_VD.connected());

    // A waiter terminal on the day just opened.
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("terminal_meseros"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
    arranca();
    ASSERT_TRUE(padre->acceso());
    EXPECT_TRUE(padre->acceso()->fbtnCerrar->isHidden());
    firma(QStringLiteral("mesero"), QStringLiteral("2222"));
    ASSERT_EQ(padre->numeroPantalla(), 1);
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("TERMINAL DE MESERO"));
    EXPECT_TRUE(padre->boton(QStringLiteral("fbtnPagar"))->isHidden());
    captura(padre, QStringLiteral("cuentas-mesero"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("1001-iniciando el programa - ok"),
                                       QStringLiteral("inicia CAJA - ok"), QStringLiteral("cerrando programa - Ok"),
                                       QStringLiteral("inicia TERMINAL DE MESERO - ok"),
                                       QStringLiteral("1101-acceso a la pantalla de cuentas - ok")}));
}

// Another terminal cuts the day while the start screen shows a turn cut:
// "Iniciar" opens nothing, says so, and the screen shows the branch as it is
// now (the date can be chosen again).
TEST_F(RecorridoTest, AStartScreenLeftOpenWhileAnotherTerminalCutsTheDayShowsTheNewState)
{
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, corte_caja = 0, corte_turno = 1 "
                           "where id_sucursal = 1"),
            {{"hoy", QDate::currentDate()}});
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
    arranca();
    firma(QStringLiteral("cajero"), QStringLiteral("1111"));
    ASSERT_EQ(padre->numeroPantalla(), 0);
    auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla());
    ASSERT_TRUE(inicio);
    EXPECT_FALSE(inicio->cbFecha->isEnabled());
    EXPECT_TRUE(inicio->cbTurno->isEnabled());
    inicio->cbTurno->setCurrentIndex(1);

    ejecuta(QStringLiteral("update t_sucursales set corte_caja = 1 where id_sucursal = 1"));
    guion->guion().setAceptaAvisos(true);
    QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    ASSERT_EQ(padre->numeroPantalla(), 0);
    ASSERT_FALSE(guion->guion().mensajes().isEmpty());
    EXPECT_TRUE(guion->guion().mensajes().last().startsWith(QStringLiteral("Otra terminal hizo el corte de caja del día")))
        << guion->guion().mensajes().last().toStdString();
    EXPECT_TRUE(inicio->cbFecha->isEnabled());
    EXPECT_EQ(valor(QStringLiteral("select corte_caja + corte_turno from t_sucursales where id_sucursal = 1")).toInt(),
              2);
}

TEST_F(RecorridoTest, OnAWaiterTerminalTheCashierOpensTheDayThenAWaiterSignsIn)
{
    // The demo branch starts with its day and turn cut. On a waiter terminal
    // the sign-in closes and opens the connections while the screens keep
    // their prepared statements.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy where id_sucursal = 1"),
            {{"hoy", QDate::currentDate()}});
    ASSERT_EQ(valor(QStringLiteral("select corte_caja + corte_turno from t_sucursales where id_sucursal = 1")).toInt(),
              2);
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("terminal_meseros"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
    arranca();
    ASSERT_TRUE(padre->acceso());
    firma(QStringLiteral("cajero"), QStringLiteral("1111"));

    EXPECT_TRUE(guion->guion().mensajes().isEmpty()) << guion->guion().mensajes().join(',').toStdString();
    ASSERT_EQ(padre->numeroPantalla(), 0);
    auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla());
    ASSERT_TRUE(inicio);
    EXPECT_EQ(inicio->cbSucursales->currentText(), QStringLiteral("SUCURSAL CENTRO"));
    EXPECT_EQ(inicio->cbCajero->currentText(), QStringLiteral("CAJERO DE DEMOSTRACIÓN"));
    // The terminal stays a waiter terminal once the day is open.
    ASSERT_TRUE(inicio->chkTerminal->isVisible());
    QTest::mouseClick(inicio->chkTerminal, Qt::LeftButton);
    EXPECT_TRUE(inicio->chkTerminal->isChecked());
    captura(padre, QStringLiteral("inicio-mesero"));

    QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    EXPECT_TRUE(guion->guion().mensajes().isEmpty()) << guion->guion().mensajes().join(',').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select corte_caja + corte_turno from t_sucursales where id_sucursal = 1")).toInt(),
              0);
    captura(padre, QStringLiteral("tras-inicio-mesero"));

    // The waiter signs in on the same terminal and reaches the open checks.
    ASSERT_TRUE(padre->acceso());
    ASSERT_TRUE(padre->acceso()->isVisible());
    firma(QStringLiteral("mesero"), QStringLiteral("2222"));
    EXPECT_TRUE(guion->guion().mensajes().isEmpty()) << guion->guion().mensajes().join(',').toStdString();
    ASSERT_EQ(padre->numeroPantalla(), 1);
    EXPECT_EQ(padre->pantalla()->objectName(), QStringLiteral("TfmCuentas"));
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("TERMINAL DE MESERO"));
    captura(padre, QStringLiteral("cuentas-mesero-tras-inicio"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    EXPECT_EQ(bitacora(), (QStringList{QStringLiteral("1001-iniciando el programa - ok"),
                                       QStringLiteral("inicia TERMINAL DE MESERO - ok"),
                                       QStringLiteral("1101-acceso a la pantalla de cuentas - ok")}));
}

} // namespace vendaro
