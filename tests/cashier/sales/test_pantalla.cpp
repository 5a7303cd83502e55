// The counter-sales screen's own behaviour: keys of the code box and the
// grid, the fields shown, and the walk-through of the real program from the
// cashier's sign-in to a paid sale on screen 5.
#include "tests/cashier/sales/AyudaVentas.h"

#include "pos/cashier/sales/CuentasCxc.h"
#include "pos/cashier/sales/ModuloVentas.h"
#include "pos/cashier/sales/TfmCuentasCxc.h"
#include "pos/cashier/sales/TfmPrecios.h"
#include "pos/cashier/sales/TfmVentas.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/shell/app/GuardaTeclas.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QHostAddress>
#include <QPointer>
#include <QTableView>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace vendaro {

// Fixture around the real TfmVentas at 1024×700; its exit action only counts calls in salidas.
class PantallaVentasTest : public VentasBase {
protected:
    void SetUp() override
    {
        VentasBase::SetUp();
        // No point-of-sale branch is set, so the screen takes its settings from the file at ruta.
        dm->estado.sucursalPdv = 0;
        fm = std::make_unique<TfmVentas>(*dm, *preguntas, caja->dialogos, *marco, *caja->intercambio,
                                         [this] { ++salidas; }, nullptr);
        fm->fijaRutaAjustes(ruta);
        fm->resize(1024, 700);
        fm->show();
        // Lets the show handling run before the test looks at the screen.
        procesaEventos();
    }
    void TearDown() override
    {
        fm.reset();
        VentasBase::TearDown();
    }
    void escribe(const QString &texto)
    {
        QTest::keyClicks(fm->edCodigo, texto);
    }
    // Notes when a dialog is shown and drawn.
    struct VistaDialogo : QObject {
        std::function<void(int)> alMostrar = [](int) {};
        int mostrado = 0;
        bool dibujado = false;
        // Only a Show sent by the program counts: it resets dibujado so that a later paint is
        // needed, and gives alMostrar the count starting at 1; returning false lets every event
        // through.
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show && !e->spontaneous()) {
                dibujado = false;
                alMostrar(++mostrado);
            } else if (e->type() == QEvent::Paint) {
                dibujado = true;
            }
            return false;
        }
    };
    // Runs `accion` on `dlg` once the cashier can see it (as a cashier
    // answers it); a dialog never drawn is closed after five seconds.
    static void cuandoSeVea(QDialog *dlg, VistaDialogo &vista, std::function<void()> accion, int intentos = 1000)
    {
        // Checks every 5 ms, up to 1000 times (about five seconds); the timer belongs to dlg, and
        // vista is held by reference, so both must outlive the wait.
        QTimer::singleShot(5, dlg, [dlg, &vista, accion, intentos] {
            if (vista.dibujado && dlg->isVisible()) {
                accion();
            } else if (intentos == 0) {
                ADD_FAILURE() << "the dialog was never drawn";
                dlg->reject();
            } else {
                cuandoSeVea(dlg, vista, accion, intentos - 1);
            }
        });
    }
    std::unique_ptr<TfmVentas> fm;
    int salidas = 0;
};

TEST_F(PantallaVentasTest, TheScreenShowsItsDayCashierAndHelp)
{
    EXPECT_EQ(fm->lbCajero->text(), QStringLiteral("Cajero: %1-CAJERO DE DEMOSTRACIÓN").arg(dm->idCajero));
    EXPECT_EQ(fm->lbFecha->text(), QStringLiteral("Fecha: 10/mar/2026"));
    EXPECT_EQ(fm->lbAyuda->text(),
              QStringLiteral("   Esc=Cancelar | F3=Mostrar precios | F4=Buscar clientes | F5=Buscar artículos | "
                             "F6=Opciones | F7=Devolución | F10=Reimprimir ticket | F11=Pagar/Guardar venta "));
    EXPECT_EQ(fm->edTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(fm->edCantidad->text(), QStringLiteral("1"));
    // The quantity is set by typing "n*" in the code box, not by editing this field.
    EXPECT_FALSE(fm->edCantidad->isEnabled());
    EXPECT_EQ(fm->lbEstatus->text(), QStringLiteral("..."));
    EXPECT_FALSE(marco->menuVisible);
    EXPECT_EQ(salidas, 0);
}

TEST_F(PantallaVentasTest, KeysOfTheCodeBoxEnterQuantityCodeAndPayment)
{
    // "3*" moves 3 into the quantity box and clears the code box.
    escribe(QStringLiteral("3*"));
    EXPECT_EQ(fm->edCantidad->text(), QStringLiteral("3"));
    EXPECT_TRUE(fm->edCodigo->text().isEmpty());
    escribe(QStringLiteral("2001"));
    QTest::keyClick(fm->edCodigo, Qt::Key_Return);
    ASSERT_EQ(fm->grVentaDet->model()->rowCount(), 1);
    EXPECT_EQ(fm->grVentaDet->model()->index(0, 0).data().toString(), QStringLiteral("REFRESCO 355 ML"));
    // Column 1 is the quantity and column 3 the amount: 3 × 20 = 60.
    EXPECT_EQ(fm->grVentaDet->model()->index(0, 1).data().toString(), QStringLiteral("3.00"));
    EXPECT_EQ(fm->grVentaDet->model()->index(0, 3).data().toString(), QStringLiteral("60.00"));
    EXPECT_EQ(fm->edTotal->text(), QStringLiteral("60.00"));
    // The quantity returns to 1 after each line.
    EXPECT_EQ(fm->edCantidad->text(), QStringLiteral("1"));

    // F3 toggles the price-list check box.
    QTest::keyClick(fm->edCodigo, Qt::Key_F3);
    EXPECT_TRUE(fm->chkPrecios->isChecked());
    QTest::keyClick(fm->edCodigo, Qt::Key_F3);
    EXPECT_FALSE(fm->chkPrecios->isChecked());

    caja->dialogos.respondePago(pagaCon({{1, 60}}));
    QTest::keyClick(fm->edCodigo, Qt::Key_F11);
    EXPECT_EQ(fm->grVentaDet->model()->rowCount(), 0);
    EXPECT_EQ(fm->edTotal->text(), QStringLiteral("0.00"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where estado_actual = 'C'")).toInt(), 1);
}

TEST_F(PantallaVentasTest, EscapeAsksBeforeDroppingTheSaleAndDeleteAsksForTheLine)
{
    escribe(QStringLiteral("2001"));
    QTest::keyClick(fm->edCodigo, Qt::Key_Return);
    escribe(QString::number(kSalsa));
    QTest::keyClick(fm->edCodigo, Qt::Key_Return);
    ASSERT_EQ(fm->grVentaDet->model()->rowCount(), 2);
    // Yes to the delete question; the drink line goes, leaving the 50.00 line.
    preguntas->guion().respondeMensaje(respuesta::kSi);
    fm->grVentaDet->selectRow(0);
    QTest::keyClick(fm->grVentaDet, Qt::Key_Delete);
    EXPECT_EQ(preguntas->guion().ultima().texto, QStringLiteral("Desea eliminar el registro seleccionado?"));
    ASSERT_EQ(fm->grVentaDet->model()->rowCount(), 1);
    EXPECT_EQ(fm->edTotal->text(), QStringLiteral("50.00"));

    // No keeps the sale; the next Esc with Yes drops it, and nothing was ever stored.
    preguntas->guion().respondeMensaje(respuesta::kNo);
    QTest::keyClick(fm->edCodigo, Qt::Key_Escape);
    EXPECT_EQ(preguntas->guion().ultima().texto, QStringLiteral("Desea cancelar la venta actual?"));
    EXPECT_EQ(fm->grVentaDet->model()->rowCount(), 1);
    preguntas->guion().respondeMensaje(respuesta::kSi);
    QTest::keyClick(fm->edCodigo, Qt::Key_Escape);
    EXPECT_EQ(fm->grVentaDet->model()->rowCount(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det")).toInt(), 0);
}

TEST_F(PantallaVentasTest, EachNewLineIsSelectedWholeInSightBelowTheOthers)
{
    // More lines than the grid shows: each one added is the selected row,
    // whole inside the grid (the grid scrolls to it as it comes).
    for (int n = 1; n <= 30; ++n) {
        escribe(QStringLiteral("2001"));
        QTest::keyClick(fm->edCodigo, Qt::Key_Return);
        ASSERT_EQ(fm->grVentaDet->model()->rowCount(), n);
        const QModelIndex actual = fm->grVentaDet->currentIndex();
        ASSERT_EQ(actual.row(), n - 1);
        const QRect fila = fm->grVentaDet->visualRect(actual);
        ASSERT_TRUE(fm->grVentaDet->viewport()->rect().contains(fila))
            << "line " << n << " at " << fila.top() << ".." << fila.bottom() << " of "
            << fm->grVentaDet->viewport()->height();
    }
}

TEST_F(PantallaVentasTest, ABadSettingsFileClosesTheScreenThroughTheExitAction)
{
    // The screen is destroyed so that it is built again over the settings written next.
    fm.reset();
    dm->estado.sucursalPdv = 0;
    escribeAjustes(QStringLiteral("localhost"), QStringLiteral("puerto=0\n"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The file is overwritten with a port of 0; building the screen reports it and calls the exit
    // action once.
    f.write("[vendixPDV]\nsucursal=1\nservidor=localhost\npuerto=0\ntiempo_timer=60\ntiempo_espera=9\n");
    f.close();
    fm = std::make_unique<TfmVentas>(*dm, *preguntas, caja->dialogos, *marco, *caja->intercambio,
                                     [this] { ++salidas; }, nullptr);
    fm->fijaRutaAjustes(ruta);
    fm->show();
    procesaEventos();
    EXPECT_EQ(salidas, 1);
    EXPECT_TRUE(mensajes().last().contains(QStringLiteral("puerto")));
}

TEST_F(PantallaVentasTest, TheCodeBoxIsDisabledWhileTheItemsDownloadAndComesBackAtItsEnd)
{
    // A head office on 127.0.0.2 that answers the download's start with its end.
    QTcpServer oficina;
    ASSERT_TRUE(oficina.listen(QHostAddress(QStringLiteral("127.0.0.2")), 0));
    QByteArray recibido;
    bool responder = false;
    QPointer<QTcpSocket> cliente;
    // Answers IDSFIN only once IDSINI has arrived and responder is set, so the download stays open
    // until the test allows it to end.
    QObject::connect(&oficina, &QTcpServer::newConnection, &oficina, [&] {
        cliente = oficina.nextPendingConnection();
        QObject::connect(cliente, &QTcpSocket::readyRead, &oficina, [&] {
            recibido += cliente->readAll();
            if (responder && recibido.contains("IDSINI")) {
                cliente->write("IDSFIN");
                responder = false;
            }
        });
    });
    fm.reset();
    dm->estado.sucursalPdv = 0;
    escribeAjustes(QStringLiteral("127.0.0.2"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The port in the settings is replaced with the port the test server took.
    const QByteArray ajustes = f.readAll().replace("puerto=5151", "puerto=" + QByteArray::number(oficina.serverPort()));
    f.close();
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(ajustes);
    f.close();
    fm = std::make_unique<TfmVentas>(*dm, *preguntas, caja->dialogos, *marco, *caja->intercambio,
                                     [this] { ++salidas; }, nullptr);
    fm->fijaRutaAjustes(ruta);
    fm->show();
    procesaEventos();
    ASSERT_FALSE(caja->intercambio->ajustes().servidorLocal);

    preguntas->guion().respondeMensaje(respuesta::kSi);
    QTest::mouseClick(fm->btActualiza, Qt::LeftButton);
    EXPECT_EQ(fm->edCodigo->text(), QStringLiteral("Actualizando, favor de esperar..."));
    EXPECT_FALSE(fm->edCodigo->isEnabled());
    EXPECT_EQ(fm->lbEstatus->text(), QStringLiteral("Iniciando comunicación con el servidor..."));
    // Enter while it downloads looks nothing up.
    QTest::keyClick(fm->grVentaDet, Qt::Key_Return);
    EXPECT_TRUE(fm->edCodigo->text().startsWith(QStringLiteral("Actualizando")));
    EXPECT_EQ(fm->grVentaDet->model()->rowCount(), 0);

    // IDSINI may already have arrived before responder was set, and readyRead will not fire again
    // for it, so the reply is sent here in that case.
    responder = true;
    if (cliente && recibido.contains("IDSINI")) {
        cliente->write("IDSFIN");
        responder = false;
    }
    // Waits up to five seconds for the end of the download to enable the code box.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fm->edCodigo->isEnabled(); }, 5000));
    EXPECT_TRUE(fm->edCodigo->text().isEmpty());
    EXPECT_EQ(fm->edCantidad->text(), QStringLiteral("1"));
    EXPECT_EQ(fm->lbEstatus->text(), QStringLiteral("Actualización exitosa, cerrando comunicación..."));
}

TEST_F(PantallaVentasTest, ThePriceDialogAcceptsWithEnterAndClosesWithEscape)
{
    Precios p(*dm, *preguntas);
    const Moneda precios[3] = {Moneda::pesos(20), Moneda::pesos(18), Moneda::pesos(16)};
    const QString etiquetas[3] = {QStringLiteral("Publico"), QStringLiteral("Mayoreo"), QStringLiteral("Especial")};
    // Prices 20, 18 and 16 for the three lists.
    p.fijaPrecios(precios, etiquetas);
    p.alMostrar();
    TfmPrecios dlg(*dm, *preguntas, nullptr);
    VistaDialogo vista;
    dlg.installEventFilter(&vista);
    // Scheduled before ejecuta, which blocks until the dialog closes.
    cuandoSeVea(&dlg, vista, [&] {
        EXPECT_EQ(dlg.rbPrecio3->text(), QStringLiteral("    16.00  Especial          "));
        EXPECT_TRUE(dlg.rbPrecio1->isChecked());
        EXPECT_TRUE(dlg.edDescto->isEnabled());
        dlg.rbPrecio2->setChecked(true);
        dlg.edDescto->setText(QStringLiteral("5"));
        QTest::keyClick(&dlg, Qt::Key_Return);
    });
    EXPECT_TRUE(dlg.ejecuta(p));
    EXPECT_TRUE(p.aceptado);
    // The second list is index 1.
    EXPECT_EQ(p.elegida, 1);
    EXPECT_EQ(p.textoDescuento, QStringLiteral("5"));

    // Shown again for the next line: Escape closes it without accepting.
    p.alMostrar();
    cuandoSeVea(&dlg, vista, [&] {
        EXPECT_TRUE(dlg.rbPrecio1->isChecked());
        QTest::keyClick(&dlg, Qt::Key_Escape);
    });
    EXPECT_FALSE(dlg.ejecuta(p));
    EXPECT_FALSE(p.aceptado);
}

// The screen over the real price dialog, which the test answers as a
// cashier does once it can be seen.
class TecleoRapidoTest : public PantallaVentasTest {
protected:
    // Runs the real price dialog for each line; a payment request is only counted and refused, so
    // a stray pay click stays visible.
    struct Dialogos : PreguntasVentas {
        TfmPrecios *dlg = nullptr;
        int pagos = 0;
        bool precios(Precios &p) override { return dlg->ejecuta(p); }
        bool pagaVenta(PagoVenta &) override
        {
            ++pagos;
            return false;
        }
    };
    void SetUp() override
    {
        PantallaVentasTest::SetUp();
        fm.reset();
        // The screen is built again over these dialogos instead of the fixture's.
        fm = std::make_unique<TfmVentas>(*dm, *preguntas, dialogos, *marco, *caja->intercambio, [] {}, nullptr);
        fm->fijaRutaAjustes(ruta);
        fm->resize(1024, 700);
        fm->show();
        procesaEventos();
        // Parented to the screen, so it opens over it.
        dlg = std::make_unique<TfmPrecios>(*dm, *preguntas, fm.get());
        dialogos.dlg = dlg.get();
        dlg->installEventFilter(&observador);
    }
    void TearDown() override
    {
        dlg.reset();
        PantallaVentasTest::TearDown();
    }
    void cuandoSeVea(std::function<void()> accion)
    {
        PantallaVentasTest::cuandoSeVea(dlg.get(), observador, std::move(accion));
    }
    Dialogos dialogos;
    VistaDialogo observador;
    std::unique_ptr<TfmPrecios> dlg;
};

TEST_F(TecleoRapidoTest, KeysTypedWhileThePriceDialogOpensGoBackToTheCodeBox)
{
    QWindow *pantalla = fm->windowHandle();
    ASSERT_TRUE(pantalla);
    // With F3 on, each line opens the price dialog.
    QTest::keyClick(pantalla, Qt::Key_F3);
    ASSERT_TRUE(fm->chkPrecios->isChecked());
    observador.alMostrar = [&](int vez) {
        if (vez == 1) {
            // The next code is typed at once: its first key reaches the
            // dialog before it is drawn, the rest still reach the screen
            // while the dialog opens.
            QTest::keyClick(dlg->rbPrecio1, Qt::Key_2, Qt::NoModifier);
            QTimer::singleShot(0, dlg.get(), [&] {
                for (Qt::Key k : {Qt::Key_0, Qt::Key_0, Qt::Key_1, Qt::Key_Return})
                    QTest::keyClick(pantalla, k);
            });
            // Once it can be seen the cashier picks list 2; a click on the
            // screen below does nothing meanwhile.
            cuandoSeVea([&] {
                // The click on the pay button below must not pay: dialogos.pagos stays 0.
                QTest::mouseClick(fm->btPagaVta, Qt::LeftButton);
                QTest::mouseClick(dlg->rbPrecio2, Qt::LeftButton);
                QTest::keyClick(dlg.get(), Qt::Key_Return);
            });
        } else {
            cuandoSeVea([&] { QTest::keyClick(dlg.get(), Qt::Key_Return); });
        }
    };
    // Typing 2001 and Enter opens the dialog for the first line; the keys typed while it opens
    // make the second line.
    for (Qt::Key k : {Qt::Key_2, Qt::Key_0, Qt::Key_0, Qt::Key_1, Qt::Key_Return})
        QTest::keyClick(pantalla, k);

    // First line at list 2 (18.00), second at list 1 (20.00): 18 + 20 = 38.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fm->grVentaDet->model()->rowCount() == 2; }, 5000))
        << fm->grVentaDet->model()->rowCount() << " line(s)";
    EXPECT_EQ(observador.mostrado, 2);
    EXPECT_EQ(fm->grVentaDet->model()->index(0, 2).data().toString(), QStringLiteral("18.00"));
    EXPECT_EQ(fm->grVentaDet->model()->index(1, 2).data().toString(), QStringLiteral("20.00"));
    EXPECT_EQ(fm->edTotal->text(), QStringLiteral("38.00"));
    EXPECT_TRUE(fm->edCodigo->text().isEmpty());
    EXPECT_EQ(dialogos.pagos, 0);
    // No typed keys are left waiting.
    EXPECT_EQ(GuardaTeclas::pendientes(), 0);
}

TEST_F(PantallaVentasTest, TheReceivablesDialogMovesBetweenItsListAndPaymentPages)
{
    // One receivable of 80 for client 1, due today.
    ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                           "importe_pagado, fecha_vencimiento, pagada) values (1, 42, :d, 1, 80, 0, :d, 0)"),
            {{"d", kHoy}});
    CuentasCxc logica(*dm, *preguntas);
    ASSERT_TRUE(logica.abre());
    TfmCuentasCxc dlg(logica, *preguntas, nullptr);
    dlg.show();
    procesaEventos();
    // Page 0 is the list, with the amount in column 6; Pagar goes to page 1 and Cancelar back.
    EXPECT_EQ(dlg.pcPaginas->currentIndex(), 0);
    ASSERT_EQ(dlg.grCuentas->model()->rowCount(), 1);
    EXPECT_EQ(dlg.grCuentas->model()->index(0, 6).data().toString(), QStringLiteral("80.00"));
    QTest::mouseClick(dlg.fbtnPagar, Qt::LeftButton);
    EXPECT_EQ(dlg.pcPaginas->currentIndex(), 1);
    EXPECT_EQ(dlg.lbTotal->text(), QStringLiteral("$80.00"));
    EXPECT_EQ(dlg.lbCambio->text(), QStringLiteral("$0.00"));
    QTest::mouseClick(dlg.fbtnCancelar, Qt::LeftButton);
    EXPECT_EQ(dlg.pcPaginas->currentIndex(), 0);
}

// The real program: the cashier opens the day on a counter-sales terminal
// and sells by bar code through the real screen.
class RecorridoVentasTest : public ProgramaBase {
protected:
    ModulosFrente modulos() const override
    {
        return ModuloVentas::modulos(ModuloCuentas::modulos());
    }
};

TEST_F(RecorridoVentasTest, ACashierOpensTheDayAndSellsOnScreen5)
{
    // Opens today's business day with turn 1 and no cut pending, so the cashier can start the day.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                           "corte_turno = 0, id_cajero = 2 where id_sucursal = 1"),
            {{"hoy", QDate::currentDate()}});
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("0")},
                                  {QStringLiteral("operacion_pdv"), QStringLiteral("1")}});
    QFile ini(files.dir + QStringLiteral("vendixPDV.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Port 51 here is what the sales module reads back as its exchange port.
    ini.write("[vendixPDV]\nsucursal=1\nservidor=localhost\npuerto=51\nutiliza_timer=0\ntiempo_timer=60\n"
              "tiempo_espera=9\ntexto_precio1=Publico\ntexto_precio2=Mayoreo\ntexto_precio3=Especial\n");
    ini.close();
    arranca(QSize(800, 600));
    TfmAcceso *acceso = padre->acceso();
    ASSERT_TRUE(acceso);
    QTest::keyClicks(acceso->edUsuario, QStringLiteral("cajero"));
    QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
    QTest::keyClicks(acceso->edContrasena, QStringLiteral("1111"));
    QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
    procesaEventos();
    auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla());
    ASSERT_TRUE(inicio);
    QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    auto *ventas = qobject_cast<TfmVentas *>(padre->pantalla());
    ASSERT_TRUE(ventas) << guion->guion().mensajes().join(u'|').toStdString();
    EXPECT_EQ(padre->numeroPantalla(), pantalla::kVentasMostrador);
    EXPECT_EQ(programa->dm->estado.sucursalPdv, 1);
    EXPECT_EQ(ModuloVentas::de(*programa)->intercambio().ajustes().puerto, 51);
    procesaEventos();
    EXPECT_LE(padre->width(), 800);
    captura(padre, QStringLiteral("ventas-inicio"));

    // "2*" sets a quantity of 2 and the bar code adds the line: 70.00 in total.
    QTest::keyClicks(ventas->edCodigo, QStringLiteral("2*7501055300075"));
    QTest::keyClick(ventas->edCodigo, Qt::Key_Return);
    ASSERT_EQ(ventas->grVentaDet->model()->rowCount(), 1);
    EXPECT_EQ(ventas->edTotal->text(), QStringLiteral("70.00"));
    captura(padre, QStringLiteral("ventas-linea"));

    // F7 and F10 wait while the sale is on screen.
    QTest::keyClick(ventas->edCodigo, Qt::Key_F7);
    // F7 starts no return while the sale is open, and the sale keeps its line.
    EXPECT_FALSE(ventas->logica().modoDevolucion());
    EXPECT_EQ(ventas->grVentaDet->model()->rowCount(), 1);

    // The receivables command is the checks module's too, for the other screens.
    ModuloCuentas::de(*programa)->ejecuta(QStringLiteral("aPagarCxcExecute"));
    EXPECT_EQ(guion->guion().mensajes().last(), QStringLiteral("No hay cuentas Cxc pendientes de pago!"));
}

} // namespace vendaro
