// A cashier's whole day on the real program: the day opened, three tables
// captured and sent to the kitchen, their checks printed, one paid in cash
// ("Efectivo"), one with two methods (the payment window), one cancelled
// (its window), a cash movement on the cashier
// screen, the turn cut (the program ends), the next turn opened and the day
// cut (the program ends again). Afterwards the history tables, the daily
// interface file and the spool folder hold exactly that day, the cut and
// the voucher byte for byte.
#include "platform/Clock.h"
#include "platform/print/Impresora.h"
#include "platform/print/TextoRollo.h"
#include "pos/cashier/ModulosFrente.h"
#include "pos/cashier/invoicing/TfmFacturacion.h"
#include "pos/cashier/functions/TfmFuncCaja.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/checks/capture/DatosProd.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/checks/cancel/TfmCancelaCta.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "tests/shell/app/Ayuda.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace vendaro {

namespace {

// Reads a whole file as raw bytes; an unopenable or missing file gives an empty array, so a
// comparison against expected bytes fails instead of the test stopping.
QByteArray lee(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Runs the real program through ProgramaBase, with the clock fixed and printing redirected to a
// spool folder inside the test's own files; the helpers below drive its screens as a user would.
class DiaCajaTest : public ProgramaBase {
protected:
    // The front as it starts: every module joined.
    ModulosFrente modulos() const override { return modulosDelFrente(); }

    void SetUp() override
    {
        ProgramaBase::SetUp();
        hoy = QDate::currentDate();
        // The clock is pinned to 13:00 of the current day, which is why the voucher and both cuts
        // expect " 01:00 pm" after the operating date.
        plat::Clock::set(QDateTime(hoy, QTime(13, 0)));
        // Printed documents land here as files; the environment is set in SetUp so it is in place
        // before the program is started.
        spool = files.dir + QStringLiteral("spool");
        qputenv("VENDARO_SPOOL_DIR", spool.toLocal8Bit());
        qputenv("VENDARO_SPOOL_DEFAULT", "CAJA");
        // The print backend is reset both here and in TearDown, so each test begins and ends with
        // the same one.
        plat::setBackend(nullptr);
    }
    void TearDown() override
    {
        // The base teardown runs first; the spool variables and the clock are cleared only after
        // it.
        ProgramaBase::TearDown();
        qunsetenv("VENDARO_SPOOL_DIR");
        qunsetenv("VENDARO_SPOOL_DEFAULT");
        plat::setBackend(nullptr);
        plat::Clock::set(QDateTime());
    }
    // Signs the cashier in and starts the operating day on the turn given
    // (0 the first).
    void inicia(int turno = 0)
    {
        // Settings are rewritten before each start, since inicia runs twice in one test and each
        // run starts the program anew through arranca.
        testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                      {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                      {QStringLiteral("teclado_pantalla"), QStringLiteral("0")}});
        arranca(QSize(1280, 800));
        guion->guion().setAceptaAvisos(true);
        TfmAcceso *acceso = padre->acceso();
        ASSERT_TRUE(acceso);
        // Each field is confirmed with Return, the same keys a cashier would press.
        QTest::keyClicks(acceso->edUsuario, QStringLiteral("cajero"));
        QTest::keyClick(acceso->edUsuario, Qt::Key_Return);
        QTest::keyClicks(acceso->edContrasena, QStringLiteral("1111"));
        QTest::keyClick(acceso->edContrasena, Qt::Key_Return);
        procesaEventos();
        auto *inicio = qobject_cast<TfmInicio *>(padre->pantalla());
        ASSERT_TRUE(inicio);
        // Index 0 is left as it comes; any later turn is picked from the combo before starting, as
        // the second start does with turn 1.
        if (turno > 0)
            inicio->cbTurno->setCurrentIndex(turno);
        QTest::mouseClick(inicio->fbtnIniciar, Qt::LeftButton);
        procesaEventos();
        // On failure the queued messages and recorded failures are printed, which shows why the
        // checks screen was not reached.
        ASSERT_TRUE(qobject_cast<TfmCuentas *>(padre->pantalla()))
            << guion->guion().mensajes().join(u'|').toStdString() << guion->fallos().join(u'|').toStdString();
    }
    // A new table with one TACOS AL PASTOR, sent to the kitchen.
    void mesa(const QString &nombre)
    {
        auto *s = qobject_cast<TfmCuentas *>(padre->pantalla());
        ASSERT_TRUE(s);
        // The table name answers the name prompt, and the check-data dialog is accepted through
        // its callback; both are queued before F8 opens the new check.
        guion->guion().respondeTexto(nombre);
        guion->respondeDatosCuenta([](DatosCuenta &d) { return d.acepta() == DatosCuenta::Resultado::Aceptado; });
        QTest::keyClick(s->grCuentasEnc, Qt::Key_F8);
        procesaEventos();
        auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
        ASSERT_TRUE(c);
        // Selects the cell in column 1, then clicks the centre of that cell's rectangle in the
        // viewport, and lets events run so the screen reacts before the next touch.
        auto toca = [](QTableWidget *g, int fila) {
            g->setCurrentCell(fila, 1);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
            procesaEventos();
        };
        toca(c->grSecciones, 0);
        toca(c->grSecciones, 1);
        // The product-data dialog is answered with acceptance before the product row is touched,
        // since touching it is what opens the dialog.
        guion->respondeDatosProducto([](DatosProd &d) { return d.acepta() == DatosProd::Resultado::Aceptado; });
        toca(c->grProductos, 0);
        QTest::mouseClick(c->fbtnEnviar, Qt::LeftButton);
        procesaEventos();
        // Sending returns to the open-checks screen; any other screen means the send did not
        // finish.
        ASSERT_EQ(padre->numeroPantalla(), int(pantalla::kCuentas));
    }
    // Quick print of the check of a table.
    void imprime(const QString &nombre)
    {
        // Printing goes through the checks module by action name rather than a button: the list is
        // refreshed so it holds the new check, and the folio must be found so the action applies
        // to that check.
        const int folio = folioDe(nombre);
        ModuloCuentas *m = ModuloCuentas::de(*programa);
        ASSERT_TRUE(m);
        m->lista().refresca();
        ASSERT_TRUE(m->lista().localizaFolio(folio));
        m->ejecuta(QStringLiteral("aImprimeExecute"));
        procesaEventos();
    }
    // The check of that folio selected on the open-checks screen.
    void selecciona(int folio)
    {
        auto *s = qobject_cast<TfmCuentas *>(padre->pantalla());
        ASSERT_TRUE(s);
        // Refreshed first so checks created or changed since the last look are in the list before
        // the folio is searched.
        s->refresca();
        ASSERT_TRUE(s->logica().lista().localizaFolio(folio));
        s->refresca();
    }
    int folioDe(const QString &mesa)
    {
        // Takes the folio of the check whose table name matches; each table here holds exactly one
        // check.
        return valor(QStringLiteral("select folio from t_cuentas_enc where mesa = :m"), {{"m", mesa}}).toInt();
    }
    TfmFuncCaja *funciones()
    {
        // Opens the cashier screen by running the module action by name; the cast gives null when
        // any other screen is showing, which callers assert.
        ModuloCuentas::de(*programa)->ejecuta(QStringLiteral("imgLogoClick"));
        procesaEventos();
        return qobject_cast<TfmFuncCaja *>(padre->pantalla());
    }
    // Lists spool files named "*_<documento>.prn" as full paths, sorted by name; for example
    // "Ticket" matches every "*_Ticket.prn". The name order is what makes cortes[0] the turn cut
    // and cortes[1] the day cut below.
    QStringList impresos(const QString &documento) const
    {
        QStringList r;
        for (const QString &n : QDir(spool).entryList({QStringLiteral("*_") + documento + QStringLiteral(".prn")},
                                                      QDir::Files, QDir::Name))
            r << spool + u'/' + n;
        return r;
    }

    // Read once in SetUp and used both for the branch's operating date and for the expected dates
    // and file names.
    QDate hoy;
    QString spool;
};

TEST_F(DiaCajaTest, ACashierRunsAWholeDayToItsCut)
{
    // The branch starts today on turn 1, with neither cut done and cashier 2 on duty; that id
    // reappears as "2 - CAJERO DE DEMOSTRACIÓN" on the voucher and the cut.
    ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                           "corte_turno = 0, id_cajero = 2 where id_sucursal = 1"),
            {{"hoy", hoy}});
    // The interface file is switched on and its folder created before the program starts, so the
    // day cut can write into it.
    parametro(1, QStringLiteral("ARCHIVO_INTERFAZ"), QStringLiteral("1"));
    const QString carpeta = files.dir + QStringLiteral("interfaz/");
    QDir().mkpath(carpeta);
    parametro(1, QStringLiteral("RUTA_INTERFAZ"), carpeta);
    inicia();

    for (const char *m : {"11", "12", "13"})
        mesa(QString::fromLatin1(m));
    for (const char *m : {"11", "12", "13"})
        imprime(QString::fromLatin1(m));
    // One ticket per table, and each check flagged as printed.
    EXPECT_EQ(impresos(QStringLiteral("Ticket")).size(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc where impresa = 1")).toInt(), 3);

    // Paying: table 11 all in cash ("Efectivo"), table 12 with card and cash
    // through the payment window (F11); table 13 cancelled through its window.
    const int f11 = folioDe(QStringLiteral("11")), f12 = folioDe(QStringLiteral("12")),
              f13 = folioDe(QStringLiteral("13"));
    // Table 12 pays 50 in cash and the rest by card, so its total must be above 50; it is pinned
    // to 110 further down.
    const double total = valor(QStringLiteral("select total from t_cuentas_enc where folio = :f"), {{"f", f11}}).toDouble();
    ASSERT_GT(total, 50.0);
    guion->guion().setAceptaAvisos(true);
    selecciona(f11);
    // The answer is queued before the click, because the question appears during the click's
    // handling.
    guion->guion().respondeMensaje(respuesta::kSi); // "Desea pagar la cuenta seleccionada en efectivo?"
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnPagar")), Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = :f"), {{"f", f11}}).toString(),
              QStringLiteral("C"));

    selecciona(f12);
    // The callback runs once the payment window opens. teclea writes a cell and presses Return
    // only after an amount, so the window takes each amount in turn.
    alAbrirse<TfmPagaCta>([&](TfmPagaCta *fm) {
        auto teclea = [fm](int fila, int columna, const QString &texto) {
            fm->grFormasPago->setCurrentCell(fila, columna);
            fm->grFormasPago->item(fila, columna)->setText(texto);
            if (columna == PagaCta::kImporte)
                QTest::keyClick(fm->grFormasPago, Qt::Key_Return);
        };
        teclea(1, PagaCta::kReferencia, QStringLiteral("4321"));
        // The card row gets the remainder, which is 110 - 50 = 60 with the demo price; that is the
        // 60.00 under TARJETA DE CRÉDITO in the cut.
        teclea(1, PagaCta::kImporte, plat::Moneda::desdeDouble(total - 50).texto(plat::Moneda::Formato::Plano));
        // Row 0 takes the 50 that the cut counts under EFECTIVO together with table 11: 110 + 50 =
        // 160.
        teclea(0, PagaCta::kImporte, QStringLiteral("50"));
        QTest::keyClick(fm, Qt::Key_F11);
        // If F11 did not close the window, Escape closes it so the test goes on, and the state
        // check below reports the failure.
        if (fm->isVisible())
            QTest::keyClick(fm, Qt::Key_Escape);
    });
    auto *s = qobject_cast<TfmCuentas *>(padre->pantalla());
    ASSERT_TRUE(s);
    QTest::keyClick(s->grCuentasEnc, Qt::Key_F11);
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = :f"), {{"f", f12}}).toString(),
              QStringLiteral("C"));

    selecciona(f13);
    // The cancel window's confirmation is answered yes before Aceptar; the cancelled check ends in
    // state X.
    alAbrirse<TfmCancelaCta>([&](TfmCancelaCta *fm) {
        guion->guion().respondeMensaje(respuesta::kSi);
        QTest::mouseClick(fm->fbtnAceptar, Qt::LeftButton);
    });
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnCancelar")), Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = :f"), {{"f", f13}}).toString(),
              QStringLiteral("X"));
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();

    // The cashier screen: a cash movement with its voucher.
    TfmFuncCaja *fc = funciones();
    ASSERT_TRUE(fc);
    EXPECT_EQ(fc->plNombreCajero->text(), QStringLiteral("Cajero(a): CAJERO DE DEMOSTRACIÓN"));
    captura(padre, QStringLiteral("funciones-caja"));

    // A paid check re-printed by its folio from here; the cashier comes back.
    guion->guion().respondeTexto(QString::number(f12));
    QTest::mouseClick(fc->lbReImpCta, Qt::LeftButton);
    QTimer::singleShot(0, [] {
        if (auto *d = qobject_cast<TfmImprimeCta *>(QApplication::activeModalWidget()))
            QTest::mouseClick(d->fbtnImprime, Qt::LeftButton);
    });
    procesaEventos();
    QCoreApplication::processEvents();
    procesaEventos();
    // The re-print adds a fourth ticket and raises the check's print count to 2.
    EXPECT_EQ(impresos(QStringLiteral("Ticket")).size(), 4);
    EXPECT_EQ(valor(QStringLiteral("select veces_impresa from t_cuentas_enc where folio = :f"), {{"f", f12}}).toInt(),
              2);
    // Fetched again from the current screen instead of reusing the earlier pointer.
    fc = qobject_cast<TfmFuncCaja *>(padre->pantalla());
    ASSERT_TRUE(fc);

    // "Cambiar forma de pago": the payment window of the folio, left as it was.
    guion->guion().respondeTexto(QString::number(f11));
    // The flag proves the payment window opened; Escape leaves it, so folio 11 still has its
    // single payment row.
    bool ventanaPago = false;
    // The window opens after the claim of the check, which draws its
    // working note first: answered once it is up.
    alAbrirse<TfmPagaCta>([&](TfmPagaCta *d) {
        ventanaPago = true;
        QTest::keyClick(d, Qt::Key_Escape);
    });
    QTest::mouseClick(fc->lbCambiarFP, Qt::LeftButton);
    procesaEventos();
    QCoreApplication::processEvents();
    procesaEventos();
    EXPECT_TRUE(ventanaPago);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp where folio = :f"), {{"f", f11}}).toInt(), 1);
    // The cashier screen is reopened only if closing the payment window left it.
    if (padre->numeroPantalla() != pantalla::kFuncionesCaja)
        fc = funciones();
    else
        fc = qobject_cast<TfmFuncCaja *>(padre->pantalla());
    ASSERT_TRUE(fc);
    // The screen's report links and its invoicing tab are the real ones.
    QTest::mouseClick(fc->lbImprimir, Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(impresos(QStringLiteral("Informe_de_propinas")).size(), 1);
    // The invoicing tab holds the real invoicing page; the cuts tab is shown again before the cash
    // movement.
    fc->pcFuncCaja->setCurrentWidget(fc->tsFacturacion);
    procesaEventos();
    EXPECT_EQ(fc->pcFuncCaja->currentWidget(), fc->tsFacturacion);
    EXPECT_TRUE(qobject_cast<TfmFacturacion *>(fc->paginaFacturacion));
    fc->pcFuncCaja->setCurrentWidget(fc->tsCortes);
    procesaEventos();
    fc->cbTipoMovCaja->setCurrentIndex(fc->cbTipoMovCaja->findText(QStringLiteral("FONDO DE CAJA")));
    // Typing "500.009" leaves "500.00": the field holds at most two decimals.
    QTest::keyClicks(fc->edImporteMovCaja, QStringLiteral("500.009"));
    EXPECT_EQ(fc->edImporteMovCaja->text(), QStringLiteral("500.00"));
    // The apostrophe must reach the table unchanged.
    fc->memRefMovCaja->setPlainText(QStringLiteral("Fondo de O'Hara"));
    QTest::mouseClick(fc->lbAplicarMovCaja, Qt::LeftButton);
    procesaEventos();
    EXPECT_EQ(valor(QStringLiteral("select referencia from t_mov_caja")).toString(), QStringLiteral("Fondo de O'Hara"));
    const QStringList vales = impresos(QStringLiteral("Movimiento_de_caja"));
    ASSERT_EQ(vales.size(), 1);
    const int folioMov = valor(QStringLiteral("select folio from t_mov_caja")).toInt();
    // Built like the printed voucher: the month number picks the Spanish abbreviation (month 3
    // gives "mar"), and the 40-dash rule matches the 40-column width of the cut lines.
    const QString voucher = QStringLiteral("\n\nFolio: ") + QString::number(folioMov) +
                            QStringLiteral("\nSucursal: 1-") +
                            valor(QStringLiteral("select descripcion from t_sucursales where id_sucursal = 1")).toString() +
                            QStringLiteral("\nFecha operación: ") + hoy.toString(QStringLiteral("dd")) + u'/' +
                            QStringList{"ene", "feb", "mar", "abr", "may", "jun", "jul", "ago", "sep", "oct", "nov",
                                        "dic"}[hoy.month() - 1] +
                            u'/' + hoy.toString(QStringLiteral("yy")) +
                            QStringLiteral(" 01:00 pm\nTurno: Matutino\n\nCajero(a): 2 - CAJERO DE DEMOSTRACIÓN\n") +
                            QString(40, u'-') +
                            QStringLiteral("\nFONDO DE CAJA\nImporte:                $ 500.00\n\nReferencia: Fondo de "
                                           "O'Hara\n\n\n     ______________________________\n             Firma "
                                           "recibido\n\n\n     ______________________________\n           Firma "
                                           "autorizacion\n\n\n\n\n\n.\n\n");
    // Compared byte for byte: the code-page selection bytes, then the text in PC850; comparing as
    // std::string lets a mismatch print both sides.
    EXPECT_EQ(lee(vales[0]).toStdString(), (plat::seleccionaPaginaCodigos() + plat::codificaPc850(voucher)).toStdString());

    // The turn cut ends the program.
    guion->guion().respondeMensaje(respuesta::kSi);
    QTest::mouseClick(fc->lbTurno, Qt::LeftButton);
    procesaEventos();
    EXPECT_TRUE(padre->cerrado());
    ASSERT_EQ(impresos(QStringLiteral("Corte_de_caja")).size(), 1);
    EXPECT_EQ(valor(QStringLiteral("select corte_turno from t_sucursales where id_sucursal = 1")).toInt(), 1);
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();

    // The next turn, then the day cut.
    inicia(1);
    fc = funciones();
    ASSERT_TRUE(fc);
    guion->guion().respondeMensaje(respuesta::kSi).respondeMensaje(respuesta::kSi);
    QTest::mouseClick(fc->lbCaja, Qt::LeftButton);
    procesaEventos();
    EXPECT_TRUE(padre->cerrado());
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(',').toStdString();

    // History holds the day; the live tables are empty.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc_h")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_enc_h where estado_actual = 'X'")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_fp_h")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_cuentas_det_h")).toInt(), 3);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja_h")).toInt(), 1);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from t_mov_caja")).toInt(), 0);
    EXPECT_EQ(valor(QStringLiteral("select corte_caja from t_sucursales where id_sucursal = 1")).toInt(), 1);

    // The interface file: the two paid checks' products.
    const QString precio = plat::Moneda::desdeDouble(total).texto(plat::Moneda::Formato::Plano);
    const QString importe = plat::Moneda::desdeDouble(2 * total).texto(plat::Moneda::Formato::Plano);
    const int producto =
        valor(QStringLiteral("select first 1 id_producto from t_cuentas_det_h where folio = :f"), {{"f", f11}}).toInt();
    const QByteArray interfaz = lee(carpeta + QStringLiteral("venta_") + hoy.toString(QStringLiteral("yyyyMMdd")) +
                                    QStringLiteral(".vi"));
    EXPECT_EQ(interfaz, (hoy.toString(QStringLiteral("dd/MM/yyyy")) + u',' + QString::number(producto) +
                         QStringLiteral(",TACOS AL PASTOR,2,") + precio +
                         u',' + importe + QStringLiteral(",1,0,0\r\n"))
                            .toLatin1());

    // The spool folder: three kitchen orders, three tickets and the re-print, the voucher,
    // the turn cut and the day cut of turn 1, each followed by its paper cut.
    EXPECT_EQ(impresos(QStringLiteral("Comanda")).size(), 3);
    EXPECT_EQ(impresos(QStringLiteral("Ticket")).size(), 4);
    const QStringList cortes = impresos(QStringLiteral("Corte_de_caja"));
    ASSERT_EQ(cortes.size(), 2);
    // The demo's TACOS AL PASTOR: 110.00 a check.
    ASSERT_DOUBLE_EQ(total, 110.0);
    // The date is taken from the voucher's fifth line, third word ("Fecha", "operación:", date),
    // so it is formatted exactly as printed.
    const QString fecha = QString::fromLatin1(lee(vales[0])).section(u'\n', 4, 4).section(u' ', 2, 2);
    const QStringList corte{
        QString(),
        QStringLiteral("Sucursal: 1-SUCURSAL CENTRO"),
        QStringLiteral("Fecha operación: ") + fecha + QStringLiteral(" 01:00 pm"),
        QStringLiteral("Tipo:   Corte de caja"),
        QStringLiteral("Turno:  Matutino"),
        QString(),
        QString(),
        QStringLiteral("Cajero:2-CAJERO DE DEMOSTRACIÓN"),
        QString(),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("  Forma de pago   Informativo  Importe"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("EFECTIVO                          160.00"),
        QStringLiteral("TARJETA DE CRÉDITO                 60.00"), // cut at column 19, not wrapped
        QStringLiteral("  FONDO DE CAJA                   500.00"),
        QStringLiteral("PROPINAS                           -0.00"),
        QStringLiteral("----------------------------------------"),
        QStringLiteral("  Venta del cajero       0.00     720.00"),
        QStringLiteral("   Entradas a caja                500.00"),
        QStringLiteral("   Salidas de caja                  0.00"),
        QString(),
        QStringLiteral("   Efectivo cajero                660.00"),
        QString(),
        QString(),
        QStringLiteral("========================================"),
        QStringLiteral("       Venta total       0.00     720.00"),
        QStringLiteral("   Entradas a caja                500.00"),
        QStringLiteral("   Salidas de caja                  0.00"),
        QString(),
        QString(),
        QString(),
        QStringLiteral("    Total propinas       0.00"),
        QStringLiteral("    Total personas          2"),
        QStringLiteral("****************************************"),
        QStringLiteral("Total efectivo en caja            660.00"),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("."),
        QString(),
    };
    // Lines joined with newlines plus a final one, then encoded like the voucher.
    const QByteArray esperado = plat::seleccionaPaginaCodigos() + plat::codificaPc850(corte.join(u'\n') + u'\n');
    EXPECT_EQ(lee(cortes[1]).toStdString(), esperado.toStdString());
    // The turn cut printed the same turn under its own heading.
    EXPECT_EQ(lee(cortes[0]).mid(lee(cortes[0]).indexOf("\n\n\nCajero")),
              lee(cortes[1]).mid(lee(cortes[1]).indexOf("\n\n\nCajero")));
}

} // namespace vendaro
