// The open-checks screen and the check-header dialog as widgets, in the
// real program with the checks module: the grid's colours and pictures, the
// keys and the double click, the summary panel, the timer that keeps running
// after a refused command, and a cashier's road from sign-in through
// "M e s a" to capture, and a new table captured and sent on the real
// capture screen with its kitchen orders in the spool folder.
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/TfmDatosCta.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/checks/capture/TfmDatosProd.h"
#include "pos/checks/data/ServicioCaptura.h"
#include "pos/checks/cancel/TfmCancelaCta.h"
#include "pos/checks/cancel/TfmCancelaProd.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "platform/print/Impresora.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/app/Ayuda.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <csignal>

namespace vendaro {

// Fixture for the checks screens, started through ProgramaBase with the checks module. Tests call
// terminal() first, because it starts the program. firma and abreDiaComoCajero then drive the
// sign-in and start screens that padre shows, and cuentaImpresa seeds open checks straight into
// t_cuentas_enc.
class VentanasCuentasTest : public ProgramaBase {
protected:
    // The started program carries the modules ModuloCuentas lists, so the real open-checks,
    // capture, print and payment windows are the ones these tests drive.
    ModulosFrente modulos() const override { return ModuloCuentas::modulos(); }

    // The branch's day is open today; the terminal is a cashier's or a
    // waiter's, without on-screen keyboards.
    void terminal(bool mesero)
    {
        // Puts branch 1 on today's date, turn 1, with cashier 2. The date is bound as :hoy, so the
        // row matches whatever day the test runs on.
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0, id_cajero = 2 where id_sucursal = 1"),
                {{"hoy", QDate::currentDate()}});
        // The terminal's settings are name T1, branch 1 and no on-screen keyboard. A waiter
        // terminal also gets terminal_meseros; the tests show that it makes the screen show the
        // countdown label lblCont instead of the summary panel plInfo.
        QMap<QString, QString> a{{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                 {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                 {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}};
        if (mesero)
            a.insert(QStringLiteral("terminal_meseros"), QStringLiteral("1"));
        testdb::writeSettings(files, a);
        // The branch row and the settings file are both written before arranca starts the program
        // at 1280 by 800. Everything the fixture does after this needs the started program's
        // padre.
        arranca(QSize(1280, 800));
    }
    // Types the user and the password into the sign-in window, each ended with Return, then lets
    // the program process what they set off. The ASSERT fails the test if no sign-in window is up.
    void firma(const QString &usuario, const QString &clave)
    {
        TfmAcceso *acceso = padre->acceso();
        ASSERT_TRUE(acceso);
        QTest::keyClicks(acceso->edUsuario, usuario);
        QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
        QTest::keyClicks(acceso->edContrasena, clave);
        QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
        procesaEventos();
    }
    // Null when the screen shown is not the open-checks screen, because qobject_cast checks the
    // type. Tests use it both to fetch the screen and to assert that they are back on it.
    TfmCuentas *cuentas() { return qobject_cast<TfmCuentas *>(padre->pantalla()); }
    // The cashier signs in and opens the day: the open-checks screen.
    TfmCuentas *abreDiaComoCajero()
    {
        // After the cashier signs in, the start screen's fbtnIniciar opens the day. The result is
        // null if that does not end on the open-checks screen.
        firma(QStringLiteral("cajero"), QStringLiteral("1111"));
        QTest::mouseClick(qobject_cast<TfmInicio *>(padre->pantalla())->fbtnIniciar, Qt::LeftButton);
        procesaEventos();
        return cuentas();
    }
    // Inserts an open, printed check for today in branch 1 with the given folio, table and print
    // time, plus PUBLICO, waiter 3, two diners, total 150 and area 1. The first window test varies
    // only the print time: printed an hour back the row is drawn red, printed now it is drawn
    // green.
    void cuentaImpresa(int folio, const QString &mesa, const QTime &hora)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, "
                               "id_cliente, cliente, id_mesero, mesero, comensales, total, impresa, hora_impresion, "
                               "estado_actual, id_area) values (1, :f, :hoy, 1, '12:00:00', :m, 0, 'PUBLICO', 3, "
                               "'MESERO DE DEMOSTRACIÓN', 2, 150, 1, :h, 'A', 1)"),
                {{"f", folio}, {"hoy", QDate::currentDate()}, {"m", mesa}, {"h", hora}});
    }
};

// comandoDeTecla is static and needs no running program. Each case is a key, whether Shift is
// held, and the command name expected for it.
TEST_F(VentanasCuentasTest, EachKeyRunsItsCommand)
{
    struct Caso {
        int tecla;
        bool shift;
        const char *comando;
    };
    // F7, F10 and F11 name different commands with and without Shift. F5 expects an empty name,
    // which is the result for a key that has no command.
    const Caso casos[] = {
        {Qt::Key_Escape, false, "aSalirExecute"},   {Qt::Key_F7, false, "aLlevarOpExecute"},
        {Qt::Key_F7, true, "aPagarCxcExecute"},     {Qt::Key_F8, true, "aMesaExecute"},
        {Qt::Key_F9, false, "aCapturaExecute"},     {Qt::Key_F10, false, "aImprimeOpExecute"},
        {Qt::Key_F10, true, "reimprimeFolio"},      {Qt::Key_F11, false, "aPagarOpExecute"},
        {Qt::Key_F11, true, "aCambiarFPExecute"},   {Qt::Key_F12, true, "imgLogoClick"},
        {Qt::Key_F5, false, ""},
    };
    for (const Caso &c : casos) {
        // The trace labels each failing case with its command; the F5 case gets an empty label.
        SCOPED_TRACE(c.comando);
        EXPECT_EQ(TfmCuentas::comandoDeTecla(c.tecla, c.shift), QString::fromLatin1(c.comando));
    }
}

TEST_F(VentanasCuentasTest, ACashierFindsATableAndOpensItsCapture)
{
    // A cashier terminal. The assertions below expect plInfo and lbNumCtas to show and lblCont to
    // stay hidden.
    terminal(false);
    // Printed an hour ago: overdue.
    cuentaImpresa(1, QStringLiteral("3"), QTime::currentTime().addSecs(-3600));
    // Table 4, printed just now, is the second row of the grid; table 3 is listed first.
    cuentaImpresa(2, QStringLiteral("4"), QTime::currentTime());
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->isVisible());
    // The refresh timer is already running, every 10 seconds, as soon as the screen opens.
    EXPECT_TRUE(s->tmActualiza->isActive());
    EXPECT_EQ(s->tmActualiza->interval(), 10000);
    auto *m = s->grCuentasEnc->model();
    ASSERT_EQ(m->rowCount(), 2);
    // Row 0 is folio 1 (table 3). Its column 1 is red because it was printed an hour ago; row 1's
    // column 0, printed now, is green 0,128,0. Column 2 of row 0 must carry a picture.
    EXPECT_EQ(m->data(m->index(0, 0)).toString(), QStringLiteral("3"));
    EXPECT_EQ(m->data(m->index(0, 1), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->data(m->index(1, 0), Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_FALSE(m->data(m->index(0, 2), Qt::DecorationRole).isNull());
    EXPECT_TRUE(s->plInfo->isVisible());
    // lbNumCtas counts the two checks seeded above.
    EXPECT_EQ(s->lbNumCtas->text(), QStringLiteral("2"));
    EXPECT_TRUE(s->lblMenuOp->isVisible());
    EXPECT_FALSE(s->lblCont->isVisible());
    captura(padre, QStringLiteral("cuentas-caja-con-cuentas"));

    // F8 and "4": the check of table 4 is selected.
    guion->guion().respondeTexto(QStringLiteral("4"));
    // F8 is sent to the lines grid, not to the checks grid, and the test still expects the table
    // to be found.
    QTest::keyClick(s->grCuentasDet, Qt::Key_F8);
    procesaEventos();
    // Finding a table keeps the same screen object. It selects row 1, makes folio 2 the module's
    // selection, claims no capture (ocupacion stays inactive) and leaves the timer running.
    ASSERT_EQ(cuentas(), s);
    EXPECT_EQ(s->grCuentasEnc->currentIndex().row(), 1);
    EXPECT_EQ(ModuloCuentas::de(*programa)->lista().seleccion.folio, 2);
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());
    EXPECT_TRUE(s->tmActualiza->isActive());

    // The double click opens its capture, claimed for this terminal.
    const QRect celda = s->grCuentasEnc->visualRect(m->index(1, 0));
    // The single click selects row 1 first; the double click on the same cell then opens its
    // capture.
    QTest::mouseClick(s->grCuentasEnc->viewport(), Qt::LeftButton, {}, celda.center());
    QTest::mouseDClick(s->grCuentasEnc->viewport(), Qt::LeftButton, {}, celda.center());
    procesaEventos();
    EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCaptura));
    // Opening the capture moves folio 2's estado_actual to B and makes ocupacion active.
    // guion->fallos must stay empty, and whatever it holds is joined into the failure text.
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 2")).toString(),
              QStringLiteral("B"));
    EXPECT_TRUE(programa->fmPadre->ocupacion.activa());
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

TEST_F(VentanasCuentasTest, AWaitersNewTableGoesThroughTheHeaderDialogAndARefusalKeepsTheTimer)
{
    // A waiter terminal signed in as mesero lands directly on the open-checks screen, with no
    // start screen. It shows the countdown at [29] and no summary panel.
    terminal(true);
    firma(QStringLiteral("mesero"), QStringLiteral("2222"));
    TfmCuentas *s = cuentas();
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->lblCont->isVisible());
    EXPECT_EQ(s->lblCont->text(), QStringLiteral("[29]"));
    EXPECT_FALSE(s->plInfo->isVisible());

    // Without 1111 the new table is refused; the screen keeps refreshing.
    permiso(kMesero.perfil, 1111, false);
    guion->guion().setAceptaAvisos(true);
    guion->guion().respondeTexto(QStringLiteral("40"));
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnMesa")), Qt::LeftButton);
    procesaEventos();
    // The refusal is a message naming 1111. No capture is claimed and the timer survives it.
    EXPECT_EQ(guion->guion().mensajes().last(), QStringLiteral("1111 - Acceso denegado!"));
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());
    EXPECT_TRUE(s->tmActualiza->isActive());
    // The timeout signal is invoked directly instead of waiting 10 seconds. The test expects one
    // tick to take the label from [29] to [27].
    QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
    EXPECT_EQ(s->lblCont->text(), QStringLiteral("[27]"));

    // A tick while the header dialog is up does nothing and leaves the timer
    // running; the dialog cancelled, the countdown goes on.
    permiso(kMesero.perfil, 1111, true);
    guion->guion().respondeTexto(QStringLiteral("42"));
    // This handler runs while the header dialog is up. A tick there leaves [27] and keeps the
    // timer active, and returning false cancels the dialog.
    guion->respondeDatosCuenta([&](DatosCuenta &) {
        QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
        EXPECT_TRUE(s->tmActualiza->isActive());
        EXPECT_EQ(s->lblCont->text(), QStringLiteral("[27]"));
        return false;
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
    procesaEventos();
    // The cancelled dialog leaves no claim and no row for table 42 in t_mesas_tmp. The next tick
    // carries on from [27] to [25], two per tick as the test expects.
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());
    EXPECT_TRUE(s->tmActualiza->isActive());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = '42'")).toInt(), 0);
    QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
    EXPECT_EQ(s->lblCont->text(), QStringLiteral("[25]"));

    // With it, the header dialog is filled for the waiter and capture opens.
    permiso(kMesero.perfil, 1111, true);
    guion->guion().respondeTexto(QStringLiteral("41"));
    // The dialog comes prepared with table 41 and with the waiter list off, as on a waiter
    // terminal. The handler sets 3 diners and accepts.
    guion->respondeDatosCuenta([&](DatosCuenta &d) {
        // The real dialog shows the prepared data.
        auto *fm = static_cast<TfmDatosCta *>(programa->fmDatosCta);
        fm->findChild<QLineEdit *>(QStringLiteral("edMesa"));
        EXPECT_EQ(d.mesa, QStringLiteral("41"));
        EXPECT_FALSE(d.meseroHabilitado);
        d.personas = QStringLiteral("3");
        // Only a result of Aceptado from acepta makes the handler report the dialog as accepted.
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
    procesaEventos();
    // Once accepted, the capture screen opens with 3 diners, and table 41 has one row in
    // t_mesas_tmp while its capture is open.
    EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCaptura));
    auto *captura = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(captura);
    EXPECT_EQ(captura->logica().cuenta().comensales, 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = '41'")).toInt(), 1);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

TEST_F(VentanasCuentasTest, TheHeaderDialogShowsAndReadsItsFields)
{
    terminal(false);
    // No one signs in here. Both databases are connected and branch, user, profile and area are
    // set on dm by hand before DatosCuenta is built on it.
    auto *fm = static_cast<TfmDatosCta *>(programa->fmDatosCta);
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm->windowTitle(), QStringLiteral("Datos de la cuenta"));
    programa->dm->dbBDD_VD.connect();
    programa->dm->dbBDD_SEG.connect();
    programa->dm->idSucursal = 1;
    programa->dm->idUsuario = 3;
    programa->dm->idPerfil = 3;
    programa->dm->idArea = 2;
    DatosCuenta d(*programa->dm, *guion);
    // Prepares a new check for table 50.
    d.preparaNueva(QStringLiteral("50"));
    bool resultado = false;
    // ejecuta returns only when the dialog closes. The checks are therefore queued on a zero-time
    // single shot, which fires once the dialog is up and events run.
    QTimer::singleShot(0, fm, [&] {
        // The table box shows 50 and is locked. Diners start at 1 with focus on that box, area 2
        // shows TERRAZA, and the waiter list is off.
        EXPECT_EQ(fm->edMesa->text(), QStringLiteral("50"));
        EXPECT_FALSE(fm->edMesa->isEnabled());
        EXPECT_EQ(fm->edPersonas->text(), QStringLiteral("1"));
        EXPECT_EQ(fm->focusWidget(), fm->edPersonas);
        EXPECT_EQ(fm->cbArea->currentText(), QStringLiteral("TERRAZA"));
        EXPECT_FALSE(fm->cbMesero->isEnabled());
        captura(fm, QStringLiteral("datos-cuenta"));
        // With 300 diners Aceptar is refused and the dialog stays up, per the above-255
        // expectation. setAceptaAvisos lets the script take the warning that the refusal raises.
        fm->edPersonas->setText(QStringLiteral("300"));
        guion->guion().setAceptaAvisos(true);
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
        EXPECT_TRUE(fm->isVisible()) << "refused above 255";
        // With 2 diners and a note, the second Aceptar closes the dialog. ejecuta then returns
        // true, and the header holds 2 diners, the note and area 2.
        fm->edPersonas->setText(QStringLiteral("2"));
        fm->edObservaciones->setText(QStringLiteral("cumpleaños"));
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    resultado = fm->ejecuta(d);
    EXPECT_TRUE(resultado);
    EXPECT_EQ(d.cabecera().comensales, 2);
    EXPECT_EQ(d.cabecera().observaciones, QStringLiteral("cumpleaños"));
    EXPECT_EQ(d.cabecera().idArea, 2);
}

// At a desk keyboard the waiter number typed and left with Tab moves the
// list to that waiter, and the check gets him; a number of no waiter is
// refused with a message and the box shows the list's waiter again.
TEST_F(VentanasCuentasTest, TheWaiterNumberTypedInTheHeaderDialogIsTheWaiterStored)
{
    terminal(false);
    auto *fm = static_cast<TfmDatosCta *>(programa->fmDatosCta);
    ASSERT_TRUE(fm);
    programa->dm->dbBDD_VD.connect();
    programa->dm->dbBDD_SEG.connect();
    programa->dm->idSucursal = 1;
    // User and profile 2 with the cashier's name: the dialog opens with waiter 2 chosen in the
    // list and edMesero enabled.
    programa->dm->idUsuario = 2;
    programa->dm->idPerfil = 2;
    programa->dm->nombreUsuario = QStringLiteral("CAJERO DE DEMOSTRACIÓN");
    DatosCuenta d(*programa->dm, *guion);
    d.preparaNueva(QStringLiteral("51"));
    guion->guion().setAceptaAvisos(true);
    // Focuses the waiter box and selects all, so the typed text replaces the old one, then types
    // and leaves with Tab. It processes events afterwards, so the box's leave handling has run
    // before any value is read.
    auto teclea = [fm](const QString &texto) {
        fm->edMesero->setFocus();
        fm->edMesero->selectAll();
        QTest::keyClicks(fm->edMesero, texto);
        QTest::keyClick(fm->edMesero, Qt::Key_Tab);
        QApplication::processEvents();
    };
    QString lista, caja, trasRechazo;
    QTimer::singleShot(0, fm, [&] {
        // Keyboard focus and Tab need the dialog to be the active window. qWaitFor waits for that,
        // and the ASSERT ends the lambda if it never happens.
        fm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([fm] { return fm->isActiveWindow(); }));
        ASSERT_TRUE(fm->edMesero->isEnabled());
        EXPECT_EQ(fm->cbMesero->currentData().toInt(), 2);
        // Typing 3 moves the list to MESERO DE DEMOSTRACIÓN. Typing 77 matches no waiter, so a
        // message comes up, the box goes back to 3 and the list keeps its waiter.
        teclea(QStringLiteral("3"));
        lista = fm->cbMesero->currentText();
        teclea(QStringLiteral("77"));
        caja = fm->edMesero->text();
        trasRechazo = fm->cbMesero->currentText();
        // Typed and not left: "Aceptar" takes it as well.
        fm->edMesero->setText(QStringLiteral("6"));
        // 6 is set without leaving the box, and Aceptar still looks it up. The header therefore
        // gets waiter 6, MESERO DE LA TERMINAL TÁCTIL.
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(fm->ejecuta(d));
    EXPECT_EQ(lista, QStringLiteral("MESERO DE DEMOSTRACIÓN"));
    EXPECT_EQ(caja, QStringLiteral("3"));
    EXPECT_EQ(trasRechazo, QStringLiteral("MESERO DE DEMOSTRACIÓN"));
    // Exactly one message is recorded: the refusal of 77.
    EXPECT_EQ(guion->guion().mensajes(), QStringList{QStringLiteral("No se encontró mesero con ese número!")});
    EXPECT_EQ(d.cabecera().idMesero, 6);
    EXPECT_EQ(d.cabecera().nombreMesero, QStringLiteral("MESERO DE LA TERMINAL TÁCTIL"));
}

// At a desk keyboard the customer number typed and left with Tab shows that
// customer's name, as Enter does, and the check gets the customer shown; a
// number of no customer is refused with a message and the box shows the
// customer's number again. A number typed and not left is taken by
// "Aceptar"; one left in the box by "Cancelar" asks nothing.
TEST_F(VentanasCuentasTest, TheCustomerNumberTypedInTheHeaderDialogIsTheCustomerStored)
{
    terminal(false);
    auto *fm = static_cast<TfmDatosCta *>(programa->fmDatosCta);
    ASSERT_TRUE(fm);
    programa->dm->dbBDD_VD.connect();
    programa->dm->dbBDD_SEG.connect();
    programa->dm->idSucursal = 1;
    programa->dm->idUsuario = 2;
    programa->dm->idPerfil = 2;
    DatosCuenta d(*programa->dm, *guion);
    d.preparaNueva(QStringLiteral("52"));
    // Keeps the customer name that a fresh check starts with, for comparison with the cancelled
    // dialogs at the end.
    const QString nombreCero = d.nomCliente;
    guion->guion().setAceptaAvisos(true);
    auto teclea = [fm](const QString &texto) {
        fm->edCliente->setFocus();
        fm->edCliente->selectAll();
        QTest::keyClicks(fm->edCliente, texto);
        QTest::keyClick(fm->edCliente, Qt::Key_Tab);
        QApplication::processEvents();
    };
    QString nombre, caja, trasRechazo, foco, cajaTrasAceptar;
    QTimer::singleShot(0, fm, [&] {
        fm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([fm] { return fm->isActiveWindow(); }));
        ASSERT_TRUE(fm->edCliente->isEnabled());
        // Tab after 1 fills in JUAN PÉREZ LÓPEZ. Tab after 999 puts the box back to 1, keeps the
        // name and returns focus to edCliente.
        teclea(QStringLiteral("1"));
        nombre = fm->edNomCliente->text();
        teclea(QStringLiteral("999"));
        caja = fm->edCliente->text();
        trasRechazo = fm->edNomCliente->text();
        foco = fm->focusWidget() ? fm->focusWidget()->objectName() : QString();
        // Typed and not left: "Aceptar" takes it as well, and refuses an
        // unknown one with the box back on the customer shown.
        fm->edCliente->setFocus();
        fm->edCliente->selectAll();
        // 998 followed by Aceptar gives the second refusal message and puts the box back to 1.
        // Then 2 followed by Aceptar is taken, so the header gets customer 2, MARÍA GARCÍA RUIZ.
        QTest::keyClicks(fm->edCliente, QStringLiteral("998"));
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
        cajaTrasAceptar = fm->edCliente->text();
        fm->edCliente->setFocus();
        fm->edCliente->selectAll();
        QTest::keyClicks(fm->edCliente, QStringLiteral("2"));
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(fm->ejecuta(d));
    EXPECT_EQ(nombre, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_EQ(caja, QStringLiteral("1"));
    EXPECT_EQ(trasRechazo, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_EQ(foco, QStringLiteral("edCliente"));
    EXPECT_EQ(cajaTrasAceptar, QStringLiteral("1"));
    // Two refusals, for 999 and for 998, each with the same message.
    EXPECT_EQ(guion->guion().mensajes(), QStringList(2, QStringLiteral("No se encontró cliente con ese código!")));
    EXPECT_EQ(d.cabecera().idCliente, 2);
    EXPECT_EQ(d.cabecera().nombreCliente, QStringLiteral("MARÍA GARCÍA RUIZ"));

    // Nor does a waiter number left in its box.
    const qsizetype mensajesAntes = guion->guion().mensajes().size();
    // Here caja is a box, not the string declared earlier. For each box a new check for table 53
    // is prepared and 999 is left typed in that box.
    for (QLineEdit *caja : {fm->edCliente, fm->edMesero}) {
        SCOPED_TRACE(caja->objectName().toStdString());
        d.preparaNueva(QStringLiteral("53"));
        QTimer::singleShot(0, fm, [&] {
            fm->activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([fm] { return fm->isActiveWindow(); }));
            caja->setFocus();
            caja->selectAll();
            QTest::keyClicks(caja, QStringLiteral("999"));
            // Cancelar makes ejecuta return false. It adds no message, and the header's customer
            // name stays the one a new check starts with.
            QTest::mouseClick(fm->fbtnCancelar, Qt::LeftButton);
        });
        EXPECT_FALSE(fm->ejecuta(d));
        QApplication::processEvents();
        EXPECT_EQ(guion->guion().mensajes().size(), mensajesAntes)
            << guion->guion().mensajes().join(u'|').toStdString();
        EXPECT_EQ(d.cabecera().nombreCliente, nombreCero);
    }
}

// On a touch terminal the number of diners is asked on the keypad; an
// answer the box cannot hold ("12.5") is refused naming the box as the
// dialog labels it, and the box keeps its number.
TEST_F(VentanasCuentasTest, DinersThatAreNoWholeNumberAreRefusedNamingTheField)
{
    terminal(false);
    // tecladoPantalla is set on dm, so each click on edPersonas asks through one keypad text
    // prompt.
    programa->dm->tecladoPantalla = true;
    auto *fm = static_cast<TfmDatosCta *>(programa->fmDatosCta);
    programa->dm->dbBDD_VD.connect();
    programa->dm->dbBDD_SEG.connect();
    programa->dm->idSucursal = 1;
    programa->dm->idUsuario = 2;
    programa->dm->idPerfil = 2;
    DatosCuenta d(*programa->dm, *guion);
    d.preparaNueva(QStringLiteral("54"));
    guion->guion().setAceptaAvisos(true);
    QString trasRechazo;
    QTimer::singleShot(0, fm, [&] {
        // The first answer, 12.5, is refused: the box keeps 1 and the message names the field as
        // No. de Personas and the "." character. The second answer, 3, is taken.
        guion->guion().respondeTexto(QStringLiteral("12.5"));
        QTest::mouseClick(fm->edPersonas, Qt::LeftButton, {}, QPoint(10, 10));
        trasRechazo = fm->edPersonas->text();
        guion->guion().respondeTexto(QStringLiteral("3"));
        QTest::mouseClick(fm->edPersonas, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(fm->ejecuta(d));
    EXPECT_EQ(trasRechazo, QStringLiteral("1"));
    // Only prompts of class Texto are kept. Two clicks must give exactly two keypad prompts, both
    // with the same text.
    QStringList teclados;
    for (const auto &p : guion->guion().preguntas())
        if (p.clase == PreguntasGuion::Pregunta::Texto)
            teclados << p.texto;
    EXPECT_EQ(teclados, QStringList(2, QStringLiteral("Número de personas..."))) << "one keypad a touch";
    EXPECT_EQ(guion->guion().mensajes(),
              QStringList{QStringLiteral("El campo \"No. de Personas\" no acepta el carácter \".\"!")});
    EXPECT_EQ(d.cabecera().comensales, 3);
}

TEST_F(VentanasCuentasTest, ANewTableIsCapturedWithOptionsAndSentToTheKitchens)
{
    const QString spool = files.dir + QStringLiteral("spool");
    // The spool folder is set through the environment before terminal() starts the program, and it
    // is unset at the end of the test.
    qputenv("VENDARO_SPOOL_DIR", spool.toLocal8Bit());
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    // F8 with table 60 and an accepted header opens the capture. On an empty check the breadcrumb
    // plRuta and fbtnEliminar are both hidden.
    guion->guion().respondeTexto(QStringLiteral("60"));
    guion->respondeDatosCuenta([](DatosCuenta &d) { return d.acepta() == DatosCuenta::Resultado::Aceptado; });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
    procesaEventos();
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->lbMesa->text(), QStringLiteral("60"));
    EXPECT_FALSE(c->plRuta->isVisible());
    EXPECT_FALSE(c->fbtnEliminar->isVisible());

    // ALIMENTOS, then PLATOS FUERTES: its products, the breadcrumb shows two steps.
    auto toca = [](QTableWidget *g, int fila) {
        g->setCurrentCell(fila, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
        procesaEventos();
    };
    ASSERT_GE(c->grSecciones->rowCount(), 1);
    EXPECT_EQ(c->grSecciones->item(0, 1)->text(), QStringLiteral("ALIMENTOS"));
    // Row 0 is ALIMENTOS. Clicking it shows the breadcrumb with ALIMENTOS on bt[0]; clicking row 1
    // of the sections then brings up the products grid.
    toca(c->grSecciones, 0);
    EXPECT_TRUE(c->plRuta->isVisible());
    EXPECT_EQ(c->bt[0]->caption(), QStringLiteral("ALIMENTOS"));
    toca(c->grSecciones, 1);
    ASSERT_EQ(c->pcCentro->currentWidget(), c->grProductos);
    EXPECT_EQ(c->grProductos->item(0, 1)->text(), QStringLiteral("TACOS AL PASTOR"));
    // The answer to the product dialog: sin set, option 0 added, note "bien dorados", and
    // accepted.
    guion->respondeDatosProducto([](DatosProd &d) {
        d.sin = true;
        d.agregaOpcion(0);
        d.linea.nota = QStringLiteral("bien dorados");
        return d.acepta() == DatosProd::Resultado::Aceptado;
    });
    toca(c->grProductos, 0);
    ASSERT_EQ(c->grCuentaDet->rowCount(), 1);
    // The line's text stacks the product, then the option marked with one star, then the note
    // marked with two stars, each on its own line. The amount shown is $ 110.00.
    EXPECT_EQ(c->grCuentaDet->item(0, 1)->text(), QStringLiteral("TACOS AL PASTOR\n *SIN CEBOLLA\n **bien dorados"));
    EXPECT_EQ(c->lbImporte->text(), QStringLiteral("$ 110.00"));
    captura(padre, QStringLiteral("captura"));

    // Enviar returns to the open-checks screen and releases the claim. It leaves one stored line
    // for table 60 and one kitchen order file matching *_COCINA_Comanda.prn in the spool folder.
    QTest::mouseClick(c->fbtnEnviar, Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCuentas));
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det d join t_cuentas_enc e on e.folio = d.folio "
                                   "where e.mesa = '60'"))
                  .toInt(),
              1);
    const QStringList trabajos = QDir(spool).entryList({QStringLiteral("*_COCINA_Comanda.prn")}, QDir::Files);
    EXPECT_EQ(trabajos.size(), 1);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    // Unset so that later tests do not find the spool folder set; the print backend is set back to
    // null as well.
    qunsetenv("VENDARO_SPOOL_DIR");
    plat::setBackend(nullptr);
}

TEST_F(VentanasCuentasTest, ClosingTheProgramDuringCaptureCancelsIt)
{
    terminal(false);
    cuentaImpresa(7, QStringLiteral("7"), QTime::currentTime());
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    // F9 on the only check, folio 7, opens its capture and moves its estado_actual to B.
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F9);
    procesaEventos();
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 7")).toString(),
              QStringLiteral("B"));
    // The capture's product list is replaced by product 1 from ServicioCaptura, so
    // agregaProducto(0) adds that product with its dialog accepted.
    c->logica().productos = {*ServicioCaptura(*programa->dm).producto(1)};
    guion->respondeDatosProducto([](DatosProd &d) { return d.acepta() == DatosProd::Resultado::Aceptado; });
    c->logica().agregaProducto(0);
    // Closing the main window during the capture puts folio 7 back to A, drops the unsent line and
    // leaves the check printed.
    padre->close();
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 7")).toString(),
              QStringLiteral("A"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det where folio = 7")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select impresa from t_cuentas_enc where folio = 7")).toInt(), 1);
}

// A signal while a new table is being captured: the capture is dropped and
// the table's name released while the connection is still up, then the
// connections go and the signal's line closes the log; nothing is asked.
TEST_F(VentanasCuentasTest, ASignalDuringCaptureReleasesTheTableBeforeTheConnectionGoes)
{
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    guion->guion().respondeTexto(QStringLiteral("61"));
    guion->respondeDatosCuenta([](DatosCuenta &d) { return d.acepta() == DatosCuenta::Resultado::Aceptado; });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
    procesaEventos();
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    c->logica().productos = {*ServicioCaptura(*programa->dm).producto(1)};
    guion->respondeDatosProducto([](DatosProd &d) { return d.acepta() == DatosProd::Resultado::Aceptado; });
    c->logica().agregaProducto(0);
    // Before the signal, the new table 61 holds one row in t_mesas_tmp.
    ASSERT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp where mesa = '61'")).toInt(), 1);
    // Messages and log lines are counted first, so only what the signal adds is compared below.
    const qsizetype mensajesAntes = guion->guion().mensajes().size();
    const qsizetype lineas = bitacora().size();

    // terminaPorSenal is called directly with SIGTERM. Afterwards padre is closed, t_mesas_tmp is
    // empty and no header for table 61 is left.
    padre->terminaPorSenal(SIGTERM);
    EXPECT_TRUE(padre->cerrado());
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mesas_tmp")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where mesa = '61'")).toInt(), 0);
    EXPECT_EQ(guion->guion().mensajes().mid(mensajesAntes), QStringList{});
    // The log gets exactly two lines, the aborted capture before the closing. Both connections are
    // down at the end.
    EXPECT_EQ(bitacora().mid(lineas), (QStringList{QStringLiteral("se abortó la operación de captura - ok"),
                                                   QStringLiteral("cerrando programa por señal SIGTERM - ok")}));
    EXPECT_FALSE(programa->dm->dbBDD_VD.connected());
    EXPECT_FALSE(programa->dm->dbBDD_SEG.connected());
}

// While a message or a dialog is up, the refresh timer does nothing: a
// refresh that fails again (the database is gone) must not open a second
// message over the first. Once it is closed, the next tick refreshes.
TEST_F(VentanasCuentasTest, ATickWhileAMessageIsUpOpensNoSecondMessage)
{
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    guion->guion().setAceptaAvisos(true);
    // BDD_VD is disconnected, so any refresh fails with a message.
    programa->dm->dbBDD_VD.disconnect();
    const qsizetype antes = guion->guion().mensajes().size();

    // The test's own application-modal dialog is shown over padre. The ASSERT checks that it is
    // the active modal widget before any tick.
    QDialog mensaje(padre);
    mensaje.setWindowModality(Qt::ApplicationModal);
    mensaje.show();
    procesaEventos();
    ASSERT_EQ(QApplication::activeModalWidget(), &mensaje);
    // Two ticks while the dialog is up add no message and leave the timer running.
    QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
    QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
    EXPECT_EQ(guion->guion().mensajes().size(), antes);
    EXPECT_TRUE(s->tmActualiza->isActive());

    // Once the dialog is hidden, one tick refreshes, fails and adds exactly one message, naming
    // BDD_VD.FDB.
    mensaje.hide();
    procesaEventos();
    QMetaObject::invokeMethod(s->tmActualiza, "timeout", Qt::DirectConnection);
    ASSERT_EQ(guion->guion().mensajes().size(), antes + 1);
    EXPECT_EQ(guion->guion().mensajes().last(), QStringLiteral("La base de datos BDD_VD.FDB no está conectada."));
}

TEST_F(VentanasCuentasTest, TheProductDialogShowsTheLineAndItsAmount)
{
    terminal(false);
    auto *fm = static_cast<TfmDatosProd *>(programa->fmDatosProd);
    ASSERT_TRUE(fm);
    EXPECT_EQ(fm->windowTitle(), QStringLiteral("Opciones del producto"));
    DatosProd d(*programa->dm, *guion);
    LineaCaptura l;
    l.precio = plat::Moneda::pesos(50);
    l.cantidad = plat::Cantidad::entera(1);
    // A line at 50 pesos, quantity 1, with one available option priced at 15 pesos.
    d.prepara(l, QStringLiteral("ARRACHERA"), false, true, true,
              {{1, 5, QStringLiteral("QUESO EXTRA"), 1, plat::Moneda::pesos(15)}});
    QTimer::singleShot(0, fm, [&] {
        EXPECT_EQ(fm->lbProducto->text(), QStringLiteral("ARRACHERA"));
        // Before any option is chosen, lblRequerida shows, Aceptar is disabled and fbtnActivar
        // reads Activar.
        EXPECT_TRUE(fm->lblRequerida->isVisible());
        EXPECT_FALSE(fm->fbtnAceptar->isEnabled());
        EXPECT_EQ(fm->fbtnActivar->caption(), QStringLiteral("Activar"));
        // Choosing the first available option moves it into grCuentasOp, and the amount becomes 50
        // + 15 = 65.00.
        fm->grOpcionesDisp->setCurrentRow(0);
        QTest::mouseClick(fm->grOpcionesDisp->viewport(), Qt::LeftButton, {},
                          fm->grOpcionesDisp->visualItemRect(fm->grOpcionesDisp->item(0)).center());
        EXPECT_EQ(fm->grCuentasOp->count(), 1);
        EXPECT_EQ(fm->lbImporte->text(), QStringLiteral("65.00"));
        captura(fm, QStringLiteral("datos-producto"));
        // Cancelar makes ejecuta return false.
        QTest::mouseClick(fm->fbtnCancelar, Qt::LeftButton);
    });
    EXPECT_FALSE(fm->ejecuta(d));
}

// At a desk keyboard a course or seat typed beyond what the line holds is
// refused with the keypad's message naming the field, never cut to 255 or
// 32767: the dialog stays up with the box to correct and the line keeps its
// value; once corrected the line takes what was typed.
TEST_F(VentanasCuentasTest, ACourseOrSeatTypedBeyondWhatTheLineHoldsIsRefusedByName)
{
    terminal(false);
    auto *fm = static_cast<TfmDatosProd *>(programa->fmDatosProd);
    DatosProd d(*programa->dm, *guion);
    LineaCaptura l;
    // Price 240, quantity 1, course 1 and seat 2: the values that the refused entries must leave
    // in place.
    l.precio = plat::Moneda::pesos(240);
    l.cantidad = plat::Cantidad::entera(1);
    l.tiempo = 1;
    l.comensal = 2;
    d.prepara(l, QStringLiteral("ARRACHERA"), true, false, true,
              {{1, 5, QStringLiteral("QUESO EXTRA"), 1, plat::Moneda::pesos(15)}});
    guion->guion().setAceptaAvisos(true);
    // Each case holds the box, the LineaCaptura field it fills (a pointer to member, so one loop
    // reads either field), its value before, the expected message and the corrected text.
    struct Caso {
        QLineEdit *caja;
        int LineaCaptura::*campo;
        int antes;
        const char *mensaje;
        const char *corregido;
    };
    // Each limit is written in its message: 0 to 255 for Tiempo and 0 to 32767 for Comensal. 99999
    // exceeds both, and 32767 is the highest value accepted.
    const Caso casos[] = {
        {fm->dbeTiempo, &LineaCaptura::tiempo, 1, "El campo \"Tiempo\" admite números enteros de 0 a 255!", "7"},
        {fm->dbeSilla, &LineaCaptura::comensal, 2, "El campo \"Comensal\" admite números enteros de 0 a 32767!",
         "32767"},
    };
    QTimer::singleShot(0, fm, [&] {
        fm->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([fm] { return fm->isActiveWindow(); }));
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.mensaje);
            c.caja->setFocus();
            c.caja->selectAll();
            QTest::keyClicks(c.caja, QStringLiteral("99999"));
            // Neither "Aceptar" nor an option takes the line with it.
            for (QWidget *donde : {static_cast<QWidget *>(fm->fbtnAceptar), fm->grOpcionesDisp->viewport()}) {
                const qsizetype antes = guion->guion().mensajes().size();
                QTest::mouseClick(donde, Qt::LeftButton, {},
                                  donde == fm->fbtnAceptar
                                      ? QPoint(10, 10)
                                      : fm->grOpcionesDisp->visualItemRect(fm->grOpcionesDisp->item(0)).center());
                EXPECT_TRUE(fm->isVisible());
                EXPECT_EQ(guion->guion().mensajes().mid(antes), QStringList{QString::fromUtf8(c.mensaje)});
                EXPECT_EQ(fm->focusWidget(), c.caja);
                EXPECT_EQ(d.linea.*c.campo, c.antes);
                EXPECT_TRUE(d.linea.opciones.empty());
            }
            c.caja->selectAll();
            QTest::keyClicks(c.caja, QString::fromLatin1(c.corregido));
        }
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    EXPECT_TRUE(fm->ejecuta(d));
    EXPECT_EQ(d.linea.tiempo, 7);
    EXPECT_EQ(d.linea.comensal, 32767);
    // Two boxes times two clicks each give four messages, and no more.
    EXPECT_EQ(guion->guion().mensajes().size(), 4);
}

// On a touch terminal each of the line's fields is typed on its keyboard,
// the note as well (a touch lands on the note box's viewport, not on the
// box), so that a product that needs a note can be ordered.
TEST_F(VentanasCuentasTest, OnATouchTerminalEachFieldOfTheLineOpensItsKeyboard)
{
    terminal(false);
    programa->dm->tecladoPantalla = true;
    auto *fm = static_cast<TfmDatosProd *>(programa->fmDatosProd);
    DatosProd d(*programa->dm, *guion);
    LineaCaptura l;
    l.precio = plat::Moneda::pesos(240);
    l.cantidad = plat::Cantidad::entera(1);
    // No options; the line has price 240 and quantity 1.
    d.prepara(l, QStringLiteral("ARRACHERA"), true, true, true, {});
    QTimer::singleShot(0, fm, [&] {
        struct Caso {
            QWidget *donde;
            const char *respuesta;
            const char *indicacion;
        };
        // The note is clicked on its viewport. Each click must raise one text prompt with the
        // given label, and the scripted answer goes into the field.
        const Caso casos[] = {
            {fm->dbmNota->viewport(), "TERMINO MEDIO", "Nota adicional..."},
            {fm->dbeCantidad, "2", "Cantidad..."},
            {fm->dbeTiempo, "3", "Tiempo..."},
            {fm->dbeSilla, "4", "Silla (núm. de comensal)..."},
        };
        for (const Caso &c : casos) {
            SCOPED_TRACE(c.indicacion);
            const qsizetype antes = guion->guion().preguntas().size();
            guion->guion().respondeTexto(QString::fromUtf8(c.respuesta));
            QTest::mouseClick(c.donde, Qt::LeftButton, {}, QPoint(10, 10));
            EXPECT_EQ(guion->guion().preguntas().size(), antes + 1) << "no keyboard came up";
            EXPECT_EQ(guion->guion().ultima().texto, QString::fromUtf8(c.indicacion));
        }
        // Quantity 2 at 240 gives 480.00.
        EXPECT_EQ(fm->lbImporte->text(), QStringLiteral("480.00"));
        // Without the note "Aceptar" would only warn and keep the dialog up.
        const bool conNota = fm->dbmNota->toPlainText() == QStringLiteral("TERMINO MEDIO");
        EXPECT_TRUE(conNota) << fm->dbmNota->toPlainText().toStdString();
        // Without the note, Cancelar is clicked instead, so ejecuta still returns and the EXPECT
        // above reports the failure.
        QTest::mouseClick(conNota ? fm->fbtnAceptar : fm->fbtnCancelar, Qt::LeftButton);
    });
    EXPECT_TRUE(fm->ejecuta(d));
    EXPECT_EQ(d.linea.nota, QStringLiteral("TERMINO MEDIO"));
    EXPECT_EQ(d.linea.tiempo, 3);
    EXPECT_EQ(d.linea.comensal, 4);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(u'|').toStdString();
}

} // namespace vendaro

namespace vendaro {

// The options page's five buttons on the real program: a line cancelled in
// part and moved through the product window (Esc releases the check), the
// check renamed, one kitchen order printed again, and the check cancelled
// through its window.
TEST_F(VentanasCuentasTest, TheOptionButtonsCancelMoveRenameReprintAndCancelTheCheck)
{
    const QString spool = files.dir + QStringLiteral("spool");
    qputenv("VENDARO_SPOOL_DIR", spool.toLocal8Bit());
    // The cashier profile is given permissions 1108, 1109, 1202, 1203 and 1206 before the program
    // starts.
    for (int p : {1108, 1109, 1202, 1203, 1206})
        permiso(kCajero.perfil, p, true);
    terminal(false);
    // Folio 31 on table 8 gets one line of 3 units at 50 below. Folio 32 on table 9 starts with no
    // lines.
    cuentaImpresa(31, QStringLiteral("8"), QTime::currentTime());
    cuentaImpresa(32, QStringLiteral("9"), QTime::currentTime());
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual, id_lugar_impresion) values (31, 1, 1, 1, 1, 3, 50, 150, "
                           "'P', 1)"));
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    guion->guion().setAceptaAvisos(true);
    // fbtnOpciones brings up the options page whose buttons are clicked below.
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnOpciones")), Qt::LeftButton);
    // Registers a handler for the next TfmCancelaProd, clicks the named button and returns the
    // window's action label. The handler either presses Esc, or sets the quantity (and for a move
    // the table) and accepts.
    auto producto = [&](const char *boton, const QString &cantidad, const QString &mesa, bool escape) {
        QString accion;
        alAbrirse<TfmCancelaProd>([&, cantidad, mesa, escape](TfmCancelaProd *fm) {
            accion = fm->lbAccion->text();
            if (escape) {
                QTest::keyClick(fm, Qt::Key_Escape);
                return;
            }
            fm->edCant->setText(cantidad);
            if (!mesa.isEmpty())
                fm->edMesa->setText(mesa);
            captura(fm, QStringLiteral("cancela-producto"));
            QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
        });
        QTest::mouseClick(padre->boton(QString::fromLatin1(boton)), Qt::LeftButton);
        procesaEventos();
        return accion;
    };
    // The total units on a folio's lines, cast to integer. A folio without lines sums to null,
    // which toInt reads as 0.
    auto lineaDe = [&](int folio) {
        return valor(QStringLiteral("select cast(sum(cantidad) as integer) from t_cuentas_det where folio = :f"),
                     {{"f", folio}})
            .toInt();
    };
    // Esc in the cancel window leaves folio 31 at A.
    EXPECT_EQ(producto("fbtnEliminar", QString(), QString(), true), QStringLiteral("Cantidad a cancelar"));
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 31")).toString(),
              QStringLiteral("A"));
    // Cancelling 1 of the 3 units leaves 2 and prints one kitchen order. Moving 1 unit to table 9
    // then leaves 1 on each folio.
    EXPECT_EQ(producto("fbtnEliminar", QStringLiteral("1"), QString(), false), QStringLiteral("Cantidad a cancelar"));
    EXPECT_EQ(lineaDe(31), 2);
    EXPECT_EQ(QDir(spool).entryList({QStringLiteral("*_COCINA_Comanda.prn")}, QDir::Files).size(), 1);
    EXPECT_EQ(producto("fbtnMover", QStringLiteral("1"), QStringLiteral("9"), false),
              QStringLiteral("Cantidad a mover"));
    EXPECT_EQ(lineaDe(31), 1);
    EXPECT_EQ(lineaDe(32), 1);

    // "Cambiar datos": table 8 becomes 8A.
    s = cuentas();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->logica().lista().localizaFolio(31));
    // The header handler renames table 8 to 8A and accepts.
    guion->respondeDatosCuenta([](DatosCuenta &d) {
        d.mesa = QStringLiteral("8A");
        return d.acepta() == DatosCuenta::Resultado::Aceptado;
    });
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnCambiarDatos")), Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select mesa from t_cuentas_enc where folio = 31")).toString(),
              QStringLiteral("8A"));

    // "Re-imprimir" the first order of the selected check.
    s = cuentas();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->logica().lista().localizaFolio(31));
    // Yes is queued for the confirm question. The last message must report order 1 as reprinted.
    guion->guion().respondeMensaje(respuesta::kSi);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnReimprimir")), Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(guion->guion().mensajes().last(), QStringLiteral("La comanda: 1 ha sido reimpresa!"));

    // "Cancelar": printed again first, then cancelled through its window.
    ejecuta(QStringLiteral("update t_cuentas_enc set impresa = 1 where folio = 31"));
    s = cuentas();
    ASSERT_TRUE(s);
    s->refresca();
    ASSERT_TRUE(s->logica().lista().localizaFolio(31));
    QString motivo;
    // Reads the cancel window's chosen motive, queues yes for its question and clicks Aceptar.
    // Folio 31 ends at X, back on the open-checks screen with no claim.
    alAbrirse<TfmCancelaCta>([&](TfmCancelaCta *fm) {
        motivo = fm->cbMotivo->currentText();
        captura(fm, QStringLiteral("cancela-cuenta"));
        guion->guion().respondeMensaje(respuesta::kSi);
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnCancelar")), Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(motivo, QStringLiteral("EL CLIENTE SE RETIRÓ"));
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 31")).toString(),
              QStringLiteral("X"));
    EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCuentas));
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    qunsetenv("VENDARO_SPOOL_DIR");
    plat::setBackend(nullptr);
}

TEST_F(VentanasCuentasTest, ACashierGivesADiscountAndPrintsTheCheckThenRePrintsItOncePaid)
{
    const QString spool = files.dir + QStringLiteral("spool");
    qputenv("VENDARO_SPOOL_DIR", spool.toLocal8Bit());
    // Both spool variables are set before the program starts and unset at the end.
    qputenv("VENDARO_SPOOL_DEFAULT", "CAJA");
    terminal(false);
    // Folio 31 on table 8, not printed, total 200, with one line of product 6 at 200.
    ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, "
                           "id_cliente, cliente, id_mesero, mesero, comensales, total, impresa, estado_actual, id_area) "
                           "values (1, 31, :hoy, 1, '12:00:00', '8', 0, 'PUBLICO', 3, 'MESERO', 2, 200, 0, 'A', 1)"),
            {{"hoy", QDate::currentDate()}});
    ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, cantidad, "
                           "precio, importe, estado_actual) values (31, 1, 1, 1, 6, 1, 200, 200, 'P')"));
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);

    // F10: the dialog; 10 % discount through its "%" link, then F10 prints.
    QString visto, descuento;
    bool opciones = false;
    // 10 answers the prompt raised by the % link, and 10 % of 200 gives 20.00 in edDescto.
    guion->guion().respondeTexto(QStringLiteral("10"));
    alAbrirse<TfmImprimeCta>([&](TfmImprimeCta *fm) {
        visto = fm->lbMesa->text();
        QTest::mouseClick(fm->lbPorcentDescto, Qt::LeftButton);
        descuento = fm->edDescto->text();
        opciones = fm->chkImptos->isEnabled();
        captura(fm, QStringLiteral("imprime-cuenta"));
        // F10 inside the dialog prints. The check stays at A, porcent_descto is 10, and one
        // *_Ticket.prn lands in the spool folder.
        QTest::keyClick(fm, Qt::Key_F10);
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F10);
    procesaEventos();
    EXPECT_EQ(visto, QStringLiteral("Mesa: 8     Folio: 31     Importe: $200.00"));
    EXPECT_EQ(descuento, QStringLiteral("20.00"));
    EXPECT_TRUE(opciones);
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 31")).toString(),
              QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select porcent_descto from t_cuentas_enc where folio = 31")).toDouble(),
                     10.0);
    EXPECT_EQ(QDir(spool).entryList({QStringLiteral("*_Ticket.prn")}, QDir::Files).size(), 1);
    EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCuentas));
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());

    // Paid: Shift+F10 and its folio re-print it; Esc would only close.
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'C', propina = 18 where folio = 31"));
    guion->guion().respondeTexto(QStringLiteral("31"));
    alAbrirse<TfmImprimeCta>([](TfmImprimeCta *fm) { QTest::mouseClick(fm->fbtnImprime, Qt::LeftButton); });
    s = cuentas();
    ASSERT_TRUE(s);
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F10, Qt::ShiftModifier);
    procesaEventos();
    // A second ticket appears and veces_impresa is 2, while the tip and the state stay as they
    // were.
    EXPECT_EQ(QDir(spool).entryList({QStringLiteral("*_Ticket.prn")}, QDir::Files).size(), 2);
    EXPECT_EQ(valor(QStringLiteral("select veces_impresa from t_cuentas_enc where folio = 31")).toInt(), 2);
    EXPECT_DOUBLE_EQ(valor(QStringLiteral("select propina from t_cuentas_enc where folio = 31")).toDouble(), 18.0);
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 31")).toString(),
              QStringLiteral("C"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    qunsetenv("VENDARO_SPOOL_DIR");
    qunsetenv("VENDARO_SPOOL_DEFAULT");
    plat::setBackend(nullptr);
}

} // namespace vendaro

namespace vendaro {

TEST_F(VentanasCuentasTest, LlevarAsksTheTakeAwayOptionsThenOpensCapture)
{
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    QString visto, boton;
    bool importes = true;
    // The answer 10 is what the capture's descuentoLlevar is expected to hold after Alt+D and F7
    // in the dialog.
    guion->guion().respondeTexto(QStringLiteral("10"));
    // In take-away mode the dialog shows SERVICIO PARA LLEVAR, labels fbtnImprime Capturar and
    // hides lbImporteDescto. F7 in the dialog opens the capture.
    alAbrirse<TfmImprimeCta>([&](TfmImprimeCta *fm) {
        visto = fm->lbMesa->text();
        boton = fm->fbtnImprime->caption();
        importes = fm->lbImporteDescto->isVisible();
        QTest::keyClick(fm, Qt::Key_D, Qt::AltModifier);
        QTest::keyClick(fm, Qt::Key_F7);
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F7);
    procesaEventos();
    EXPECT_EQ(visto, QStringLiteral("SERVICIO PARA LLEVAR"));
    EXPECT_EQ(boton, QStringLiteral("Capturar"));
    EXPECT_FALSE(importes);
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    // The new take-away check is named LLEVAR1 and flagged paraLlevar.
    EXPECT_EQ(c->lbMesa->text(), QStringLiteral("LLEVAR1"));
    EXPECT_EQ(c->logica().cuenta().descuentoLlevar, 10.0);
    EXPECT_TRUE(c->logica().cuenta().paraLlevar);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

TEST_F(VentanasCuentasTest, ACashierPaysACheckWithTwoMethodsThenChangesOneOfThem)
{
    const QString spool = files.dir + QStringLiteral("spool");
    qputenv("VENDARO_SPOOL_DIR", spool.toLocal8Bit());
    qputenv("VENDARO_SPOOL_DEFAULT", "CAJA");
    terminal(false);
    // Folio 41, total 150, printed at noon.
    cuentaImpresa(41, QStringLiteral("5"), QTime(12, 0));
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    guion->guion().setAceptaAvisos(true);
    // Puts a text into a cell of the payment grid as the cell's editor posts it;
    // for an amount, Enter on the grid then applies it.
    auto teclea = [](TfmPagaCta *fm, int fila, int columna, const QString &texto) {
        fm->grFormasPago->setCurrentCell(fila, columna);
        fm->grFormasPago->item(fila, columna)->setText(texto);
        // Return is pressed only for an amount column; the reference is set as text alone.
        if (columna == PagaCta::kImporte)
            QTest::keyClick(fm->grFormasPago, Qt::Key_Return);
    };

    // F11: card 100.00 with its voucher, cash 100.00 (50.00 change), F11.
    QString faltan, cambio;
    // Before anything is typed the labels read Faltan... 150.00. Card 100 plus cash 100 makes 200
    // against 150, so they then read Cambio 50.00.
    alAbrirse<TfmPagaCta>([&](TfmPagaCta *fm) {
        faltan = fm->lbCambio->text() + u' ' + fm->lbCambio0->text();
        teclea(fm, 1, PagaCta::kReferencia, QStringLiteral("VOUCHER 5"));
        teclea(fm, 1, PagaCta::kImporte, QStringLiteral("100"));
        teclea(fm, 0, PagaCta::kImporte, QStringLiteral("100"));
        cambio = fm->lbCambio->text() + u' ' + fm->lbCambio0->text();
        captura(fm, QStringLiteral("formas-de-pago"));
        // F11 pays. The message Cambio: $50.00 is recorded, folio 41 becomes C and two payment
        // rows are stored.
        QTest::keyClick(fm, Qt::Key_F11);
        if (fm->isVisible()) // not paid: closed, so that the test goes on to fail
            QTest::keyClick(fm, Qt::Key_Escape);
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F11);
    procesaEventos();
    EXPECT_EQ(faltan, QStringLiteral("Faltan... 150.00"));
    EXPECT_EQ(cambio, QStringLiteral("Cambio 50.00"));
    EXPECT_TRUE(guion->guion().mensajes().contains(QStringLiteral("Cambio: $50.00")))
        << guion->guion().mensajes().join(u'|').toStdString();
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 41")).toString(),
              QStringLiteral("C"));
    EXPECT_EQ(valor(QStringLiteral("select list(id_fp || ':' || cast(importe_mn as numeric(18,2)), ',') "
                                   "from t_cuentas_fp where folio = 41"))
                  .toString()
                  .split(u',')
                  .size(),
              2);
    EXPECT_FALSE(programa->fmPadre->ocupacion.activa());

    // Shift+F11 and the folio: the card cleared, the dollars fill the rest.
    guion->guion().respondeTexto(QStringLiteral("41"));
    guion->guion().respondeMensaje(respuesta::kSi);
    alAbrirse<TfmPagaCta>([&](TfmPagaCta *fm) {
        fm->grFormasPago->setCurrentCell(1, PagaCta::kImporte);
        QTest::keyClick(fm->grFormasPago, Qt::Key_Delete);
        fm->grFormasPago->setCurrentCell(2, PagaCta::kImporte);
        QTest::keyClick(fm->grFormasPago, Qt::Key_Return);
        QTest::keyClick(fm, Qt::Key_F11);
        if (fm->isVisible())
            QTest::keyClick(fm, Qt::Key_Escape);
    });
    s = cuentas();
    ASSERT_TRUE(s);
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F11, Qt::ShiftModifier);
    procesaEventos();
    // After paying again, the card row (id_fp 2) is gone and id_fp 3 holds 50; the check stays at
    // C.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp where folio = 41 and id_fp = 2")).toInt(), 0);
    EXPECT_DOUBLE_EQ(
        valor(QStringLiteral("select importe_mn from t_cuentas_fp where folio = 41 and id_fp = 3")).toDouble(), 50.0);
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 41")).toString(),
              QStringLiteral("C"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
    qunsetenv("VENDARO_SPOOL_DIR");
    qunsetenv("VENDARO_SPOOL_DEFAULT");
    plat::setBackend(nullptr);
}

} // namespace vendaro

namespace vendaro {

// A small touch screen: capture keeps the window on the screen and "Enviar
// pedido" within reach, with the breadcrumb shown.
TEST_F(VentanasCuentasTest, CaptureFitsSmallScreens)
{
    // For each small size the same branch row and settings as terminal() are written, and the
    // program is started again at that size.
    for (const QSize pantallaChica : {QSize(1024, 768), QSize(800, 600)}) {
        SCOPED_TRACE(pantallaChica.width());
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0, id_cajero = 2 where id_sucursal = 1"),
                {{"hoy", QDate::currentDate()}});
        testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                      {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                      {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
        arranca(pantallaChica);
        TfmCuentas *s = abreDiaComoCajero();
        ASSERT_TRUE(s);
        // The table names come out as 61024 and 6800, a different new table on each pass.
        guion->guion().respondeTexto(QStringLiteral("6%1").arg(pantallaChica.width()));
        guion->respondeDatosCuenta([](DatosCuenta &d) { return d.acepta() == DatosCuenta::Resultado::Aceptado; });
        QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
        procesaEventos();
        auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
        ASSERT_TRUE(c);
        // Opening the first section shows the breadcrumb; the size checks are made with it
        // visible.
        c->grSecciones->setCurrentCell(0, 1);
        QTest::mouseClick(c->grSecciones->viewport(), Qt::LeftButton, {},
                          c->grSecciones->visualItemRect(c->grSecciones->item(0, 1)).center());
        procesaEventos();
        ASSERT_TRUE(c->plRuta->isVisible());
        // The window must be no wider than the screen, and fbtnEnviar, mapped into padre's
        // coordinates, must lie inside padre.
        EXPECT_LE(padre->width(), pantallaChica.width());
        const QRect enviar(c->fbtnEnviar->mapTo(padre, QPoint(0, 0)), c->fbtnEnviar->size());
        EXPECT_TRUE(padre->rect().contains(enviar)) << enviar.right() << " " << padre->width();
        // Cancelar returns to the open-checks screen before the next size.
        QTest::mouseClick(c->fbtnCancelar, Qt::LeftButton);
        procesaEventos();
        EXPECT_EQ(padre->numeroPantalla(), int(pantalla::kCuentas));
    }
}

TEST_F(VentanasCuentasTest, LlevarWithHomeDeliveryFindsTheCustomerByTelephoneAndByName)
{
    terminal(false);
    // The cashier profile gets the permission to change home-delivery customer data.
    permiso(kCajero.perfil, proceso::kCambiarDatosClienteDomicilio, true);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    bool area = false, ficha = false;
    QString nombreTel, consumo, nombreBuscado;
    int filas = -1;
    // In the dialog the billing area shows, and the number typed in edRFC with Return finds JUAN
    // PÉREZ LÓPEZ with 0.00 for the month. btCambiarDatos then shows the customer's sheet with
    // CALLE REFORMA 45.
    alAbrirse<TfmImprimeCta>([&](TfmImprimeCta *fm) {
        area = fm->pcFacturacion->isVisible();
        QTest::keyClicks(fm->edRFC, QStringLiteral("9515160100"));
        QTest::keyClick(fm->edRFC, Qt::Key_Return);
        nombreTel = fm->edNombreCompleto->text();
        consumo = fm->lblMesActual->text();
        captura(fm, QStringLiteral("imprime-cuenta-domicilio"));
        QTest::mouseClick(fm->btCambiarDatos, Qt::LeftButton);
        ficha = fm->pcFacturacion->currentWidget() == fm->tsDatosCte && fm->edCalle->text() == "CALLE REFORMA 45";
        captura(fm, QStringLiteral("imprime-cuenta-datos-cliente"));
        QTest::mouseClick(fm->btCteCancelar, Qt::LeftButton);
        // With the sheet cancelled and edRFC cleared, a name search for garc gives one row, MARÍA
        // GARCÍA RUIZ, taken with btNombreAceptar. F7 then opens a capture for customer 2.
        fm->edRFC->clear();
        QTest::mouseClick(fm->btBuscarNombre, Qt::LeftButton);
        QTest::keyClicks(fm->edNombreBuscar, QStringLiteral("garc"));
        QTest::keyClick(fm->edNombreBuscar, Qt::Key_Return);
        filas = fm->grBuscaCte->rowCount();
        captura(fm, QStringLiteral("imprime-cuenta-busca-cliente"));
        QTest::mouseClick(fm->btNombreAceptar, Qt::LeftButton);
        nombreBuscado = fm->edNombreCompleto->text();
        QTest::keyClick(fm, Qt::Key_F7);
    });
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F7);
    procesaEventos();
    EXPECT_TRUE(area);
    EXPECT_TRUE(ficha);
    EXPECT_EQ(nombreTel, QStringLiteral("JUAN PÉREZ LÓPEZ"));
    EXPECT_EQ(consumo, QStringLiteral("0.00"));
    EXPECT_EQ(filas, 1);
    EXPECT_EQ(nombreBuscado, QStringLiteral("MARÍA GARCÍA RUIZ"));
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->logica().cuenta().idCliente, 2);
    EXPECT_EQ(c->logica().cuenta().nombreCliente, QStringLiteral("MARÍA GARCÍA RUIZ"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

} // namespace vendaro

namespace vendaro {

// The open-checks grid as the screen shows it (what was last drawn, not
// drawn anew): whether the row is painted selected, read at the left of
// its "Total" cell against a row that was never selected.
bool pintadaSeleccionada(QTableView *g, int fila, int nuncaSeleccionada)
{
    // grabWindow reads the window as last painted, so callers process events after a change before
    // checking it.
    const QImage pantalla = g->window()->screen()->grabWindow(g->window()->winId()).toImage();
    // The point sits 3 pixels inside the left edge of the row's column 1 cell, halfway down,
    // mapped from the viewport to the window.
    const auto punto = [g](int f) {
        const QRect celda = g->visualRect(g->model()->index(f, 1));
        return g->viewport()->mapTo(g->window(), QPoint(celda.left() + 3, celda.center().y()));
    };
    // Rows drawn alike give false; any difference in that one pixel counts as painted selected.
    return pantalla.pixel(punto(fila)) != pantalla.pixel(punto(nuncaSeleccionada));
}

TEST_F(VentanasCuentasTest, PagingAndComingBackFromCaptureShowOneSelectedCheckInSight)
{
    // More checks than the grid shows.
    for (int folio = 10; folio < 40; ++folio)
        cuentaImpresa(folio, QStringLiteral("M%1").arg(folio), QTime(12, 0));
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    QTableView *g = s->grCuentasEnc;
    // rowAt on the viewport's last pixel gives the last row in sight, even one that is cut off. At
    // least five rows must be in sight, and at least five more below them.
    const int enVista = g->rowAt(g->viewport()->height() - 1);
    ASSERT_GT(enVista, 4);
    ASSERT_GT(g->model()->rowCount(), enVista + 5);
    const auto toca = [g](int fila) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, 0)).center());
        procesaEventos();
    };

    // From the fourth row up a page: the first row is the one drawn
    // selected, the fourth is drawn as any other.
    toca(3);
    // btUP from row 3 lands on row 0. Row 2, never selected, is the reference for both pixel
    // checks.
    QTest::mouseClick(s->btUP, Qt::LeftButton);
    procesaEventos();
    ASSERT_EQ(g->currentIndex().row(), 0);
    EXPECT_TRUE(pintadaSeleccionada(g, 0, 2));
    EXPECT_FALSE(pintadaSeleccionada(g, 3, 2));

    // A page down from the last row in sight, into its capture and back:
    // the selected check is the one in sight and selected.
    toca(enVista);
    // btDN from the last row in sight moves past it. The folio selected there is kept for
    // comparison after the capture.
    QTest::mouseClick(s->btDN, Qt::LeftButton);
    procesaEventos();
    const int fila = g->currentIndex().row();
    ASSERT_GT(fila, enVista);
    const int folio = ModuloCuentas::de(*programa)->lista().seleccion.folio;
    QTest::keyClick(g, Qt::Key_F9);
    procesaEventos();
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    // After the capture is cancelled, the screen and grid are read again. The same folio and row
    // must be selected, with the row's rectangle inside the viewport.
    QTest::mouseClick(c->fbtnCancelar, Qt::LeftButton);
    procesaEventos();
    s = cuentas();
    ASSERT_TRUE(s);
    g = s->grCuentasEnc;
    EXPECT_EQ(ModuloCuentas::de(*programa)->lista().seleccion.folio, folio);
    ASSERT_EQ(g->currentIndex().row(), fila);
    const QRect r = g->visualRect(g->currentIndex());
    EXPECT_TRUE(g->viewport()->rect().contains(r)) << r.top() << " " << r.bottom() << " of "
                                                    << g->viewport()->height();
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

} // namespace vendaro

namespace vendaro {

TEST_F(VentanasCuentasTest, BackFromCaptureAndAfterMesaTheArrowsPageTheChecks)
{
    // More checks than the grid shows; the first has two lines.
    for (int folio = 10; folio < 40; ++folio)
        cuentaImpresa(folio, QStringLiteral("M%1").arg(folio), QTime(12, 0));
    // Folio 10 gets two lines, partidas 1 and 2, so the lines grid has a second row to page to.
    for (int partida : {1, 2})
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, id_mesero, mesero, hora_captura, estado_actual, comensal) "
                               "values (10, 1, 1, :p, 1, 1, 50, 50, 3, 'MESERO', '12:00:00', 'A', 1)"),
                {{"p", partida}});
    terminal(false);
    TfmCuentas *s = abreDiaComoCajero();
    ASSERT_TRUE(s);
    // fila reads the checks grid's current row from whichever screen is shown at the moment; baja
    // clicks btDN and processes events.
    const auto fila = [&] { return cuentas()->grCuentasEnc->currentIndex().row(); };
    const auto baja = [&] {
        QTest::mouseClick(cuentas()->btDN, Qt::LeftButton);
        procesaEventos();
    };

    // Into the first check's capture and cancelled: a page down moves the
    // checks' selection (the list that shows the selected check).
    ASSERT_EQ(fila(), 0);
    // F9 on row 0 opens folio 10's capture. Once it is cancelled the row is still 0, and btDN then
    // moves the checks' row forward.
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F9);
    procesaEventos();
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    QTest::mouseClick(c->fbtnCancelar, Qt::LeftButton);
    procesaEventos();
    ASSERT_TRUE(cuentas());
    ASSERT_EQ(fila(), 0);
    baja();
    EXPECT_GT(fila(), 0);

    // The lines touched, the arrows page the lines.
    s = cuentas();
    // Row 0 is selected and clicked, then the first line is clicked. btDN now moves the lines grid
    // to row 1 and leaves the checks on row 0.
    s->grCuentasEnc->selectRow(0);
    QTest::mouseClick(s->grCuentasEnc->viewport(), Qt::LeftButton, {},
                      s->grCuentasEnc->visualRect(s->grCuentasEnc->model()->index(0, 0)).center());
    QTest::mouseClick(s->grCuentasDet->viewport(), Qt::LeftButton, {},
                      s->grCuentasDet->visualRect(s->grCuentasDet->model()->index(0, 0)).center());
    procesaEventos();
    ASSERT_EQ(fila(), 0);
    baja();
    EXPECT_EQ(fila(), 0);
    EXPECT_EQ(s->grCuentasDet->currentIndex().row(), 1);

    // "Mesa" finds table M12: the arrows page the checks from it.
    guion->guion().respondeTexto(QStringLiteral("M12"));
    // M12 is folio 12. After Mesa, btDN moves past its row and the selection leaves folio 12.
    QTest::keyClick(s->grCuentasDet, Qt::Key_F8);
    procesaEventos();
    s = cuentas();
    ASSERT_TRUE(s);
    ASSERT_EQ(ModuloCuentas::de(*programa)->lista().seleccion.folio, 12);
    const int mesa = fila();
    baja();
    EXPECT_GT(fila(), mesa);
    EXPECT_NE(ModuloCuentas::de(*programa)->lista().seleccion.folio, 12);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();
}

} // namespace vendaro
