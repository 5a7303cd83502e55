// Every window of the front on a touch terminal's screen (the run's screen
// size, no window manager, the on-screen keyboards on), filled with the data
// a restaurant's day holds at its longest: the demo's longest user, method and
// product names, eight-character tables, two take-away checks, 13-character
// RFCs. Each screen and dialog lies inside the screen, shows every text whole,
// has controls a finger can press and fields that open their keyboard at a
// touch; each is saved as a picture in the build folder.
#include "common/Idioma.h"
#include "platform/report/VistaPrevia.h"
#include "pos/cashier/ModulosFrente.h"
#include "pos/cashier/functions/TfmFuncCaja.h"
#include "pos/cashier/invoicing/DisenadorFactura.h"
#include "pos/cashier/invoicing/FormatoFactura.h"
#include "pos/cashier/invoicing/TfmFacturacion.h"
#include "pos/cashier/sales/TfmCuentasCxc.h"
#include "pos/cashier/sales/TfmPrecios.h"
#include "pos/cashier/sales/TfmVentas.h"
#include "pos/checks/payment/PagaCta.h"
#include "pos/checks/payment/TfmPagaCta.h"
#include "pos/checks/ModuloCuentas.h"
#include "pos/checks/TfmCuentas.h"
#include "pos/checks/capture/TfmCaptura.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/data/Codigos.h"
#include "pos/checks/DatosCuenta.h"
#include "pos/checks/TfmDatosCta.h"
#include "pos/checks/TfmImprimeCta.h"
#include "pos/checks/capture/DatosProd.h"
#include "pos/checks/capture/TfmDatosProd.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/TfmAutoriza.h"
#include "pos/shell/app/TfmBase.h"
#include "pos/shell/app/TfmBuscar.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/touch/Teclados.h"
#include "tests/shell/app/Ayuda.h"
#include "tests/support/Pantallas.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QPrintDialog>
#include <QGroupBox>
#include <QLabel>
#include <QCheckBox>
#include <QFile>
#include <QTabWidget>
#include <QTableView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSet>
#include <QScrollBar>
#include <QSpinBox>
#include <QDoubleSpinBox>
#include <QTabBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace vendaro {

namespace {

// A touch button's caption has the button's face, inside its frame (the
// button is never drawn larger than its maximum size).
std::optional<pantallas::Medida> botonTactil(const QWidget *w)
{
    const auto *b = qobject_cast<const TDsFancyButton *>(w);
    if (!b)
        return std::nullopt;
    const int marco = b->fancyEffects()->frameWidth();
    const QRect cara(0, 0, std::min(b->width(), int(TDsFancyButton::TamanoMaximo)),
                     std::min(b->height(), int(TDsFancyButton::TamanoMaximo)));
    return pantallas::Medida{b->caption(), b->font(), cara.adjusted(marco, marco, -marco, -marco), true};
}

// Whether the whole widget shows: inside the screen and inside every area
// that scrolls it, as it is scrolled now.
bool aLaVista(const QWidget *w)
{
    if (!w->isVisible())
        return false;
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    if (!pantallas::pantalla().contains(r))
        return false;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto *a = qobject_cast<const QAbstractScrollArea *>(p)) {
            const QRect vista(a->viewport()->mapToGlobal(QPoint(0, 0)), a->viewport()->size());
            if (!vista.contains(r))
                return false;
        }
    return true;
}

} // namespace

class PantallasFrente : public ProgramaBase {
protected:
    ModulosFrente modulos() const override { return modulosDelFrente(); }

    void SetUp() override
    {
        ProgramaBase::SetUp();
        comun::cargaTraducciones();
        hoy = QDate::currentDate();
        ejecuta(QStringLiteral("update t_sucursales set fecha_operacion = :hoy, turno_operacion = 1, corte_caja = 0, "
                               "corte_turno = 0, id_cajero = 1 where id_sucursal = 1"),
                {{"hoy", hoy}});
        parametro(1, QStringLiteral("RESUMEN_CTAS_A"), QStringLiteral("1"));
        // The administrator under the demo's longest user name.
        ejecutaSeg(QStringLiteral("update USUARIOS set DESCRIPCION = 'ADMINISTRADOR DE LA TERMINAL TÁCTIL' "
                                  "where ID_SISTEMA = 9 and ID_USUARIO = 1"));
        // The longest names of a day: the demo's administrator as the waiter,
        // a long customer, eight-character tables and two take-away checks.
        // The largest check a terminal shows whole: 9,999,999.99.
        cuenta(1, QStringLiteral("ABCDEFGH"), QStringLiteral("MARÍA GUADALUPE HERNÁNDEZ RUIZ"), 9999999.99);
        cuenta(2, QStringLiteral("LLEVAR1"), QStringLiteral("PUBLICO GENERAL"), 85);
        cuenta(3, QStringLiteral("LLEVAR2"), QStringLiteral("PUBLICO GENERAL"), 170);
        cuenta(4, QStringLiteral("M1"), QStringLiteral("PUBLICO GENERAL"), 35);
        // Its lines: the demo's longest product names and large figures.
        const std::pair<int, double> lineas[] = {{9, 12}, {14, 3}, {22, 24}, {10, 1}, {23, 2}};
        int partida = 0;
        for (const auto &[producto, cantidad] : lineas)
            ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                                   "cantidad, precio, importe, id_mesero, mesero, hora_captura, estado_actual, "
                                   "comensal, tiempo) select 1, 1, 1, :partida, id_producto, :cantidad, precio, "
                                   "precio * :cantidad, 1, 'ADMINISTRADOR DE LA TERMINAL TÁCTIL', '12:00:00', 'A', 1, 1 "
                                   "from t_productos where id_producto = :producto"),
                    {{"partida", ++partida}, {"cantidad", cantidad}, {"producto", producto}});
        // A quantity of 1000 and an amount of 9,999,999.99.
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, id_mesero, mesero, hora_captura, estado_actual, "
                               "comensal, tiempo) values (1, 1, 1, :partida, 9, 1000, 9999.99999, 9999999.99, 1, "
                               "'ADMINISTRADOR DE LA TERMINAL TÁCTIL', '12:00:00', 'A', 1, 1)"),
                {{"partida", ++partida}});
        testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                      {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                      {QStringLiteral("teclado_pantalla"), QStringLiteral("1")}});
    }

    void cuenta(int folio, const QString &mesa, const QString &cliente, double total)
    {
        ejecuta(QStringLiteral("insert into t_cuentas_enc (id_sucursal, folio, fecha, turno, hora_inicio, mesa, "
                               "id_cliente, cliente, id_mesero, mesero, comensales, total, impresa, estado_actual, "
                               "id_area) values (1, :f, :hoy, 1, '12:00:00', :m, 0, :c, 1, "
                               "'ADMINISTRADOR DE LA TERMINAL TÁCTIL', 4, :t, 0, 'A', 2)"),
                {{"f", folio}, {"hoy", hoy}, {"m", mesa}, {"c", cliente}, {"t", total}});
    }

    // The rules of the front's windows: a touch program.
    pantallas::Reglas reglas() const
    {
        pantallas::Reglas r;
        r.tactil = true;
        r.medidor = botonTactil;
        // The capture's lists show a long name on two lines, their rows
        // grow with it.
        // The print window's customer form scrolls on a short screen.
        // The invoice designer's sheet and its properties scroll.
        // The print dialog's printer and options scroll on a short screen.
        r.desplazanPorDiseno = {QStringLiteral("scrCliente"), QStringLiteral("scrHoja"),
                                QStringLiteral("scrPropiedades"), QStringLiteral("scrImpresion")};
        // (The capture's quantities and amounts never wrap: only its
        // descriptions.)
        r.envuelvenPorDiseno = {QStringLiteral("grCuentaDet:1"), QStringLiteral("grSecciones"),
                                QStringLiteral("grProductos")};
        // Qt's own file and print dialogs keep their sizes: the rows of the
        // file dialog's side bar and the two check boxes of the print
        // dialog (its style sheet keeps their press on the box and caption).
        r.toquePendiente = {QStringLiteral("sidebar"), QStringLiteral("collate"), QStringLiteral("reverse")};
        // A touch terminal: every field typed into opens a keyboard (the
        // script answers it with nothing typed). Qt's file and print
        // dialogs (and the printer's properties) are left as Qt makes them:
        // the name, the printer and the page they propose are taken by
        // touch; only the print dialog's number boxes (copies, margins)
        // take the numeric keypad.
        r.abreTeclado = [this](QWidget *campo, const std::function<void()> &toque) {
            for (QObject *o = campo->window(); o; o = o->parent())
                if (qobject_cast<QFileDialog *>(o)
                    || (qobject_cast<QPrintDialog *>(o) && !qobject_cast<QAbstractSpinBox *>(campo)))
                    return true;
            PreguntasGuion &g = guion->guion();
            const int antes = g.pendientes();
            g.respondeTexto(QString());
            toque();
            procesaEventos();
            if (g.pendientes() == antes)
                return true;
            g.retiraUltimaRespuesta();
            return false;
        };
        return r;
    }

    // Checks the window as the screen shows it now and saves its picture.
    void revisa(const QString &nombre, QWidget *ventana, pantallas::Reglas r)
    {
        SCOPED_TRACE(nombre.toStdString());
        procesaEventos();
        const QStringList fallos = pantallas::revisa(ventana, r);
        EXPECT_TRUE(fallos.isEmpty()) << fallos.join(QLatin1Char('\n')).toStdString();
        pantallas::captura(QStringLiteral("frente"), nombre);
    }
    void revisa(const QString &nombre, QWidget *ventana) { revisa(nombre, ventana, reglas()); }

    // The front as it starts on a terminal: over the whole screen.
    void arrancaEnPantalla()
    {
        arranca();
        padre->muestraEnPantalla();
        procesaEventos();
    }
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
    TfmCuentas *cuentas() { return qobject_cast<TfmCuentas *>(padre->pantalla()); }
    void ejecutaComando(const QString &comando)
    {
        ModuloCuentas::de(*programa)->ejecuta(comando);
        procesaEventos();
    }
    void selecciona(int folio)
    {
        TfmCuentas *s = cuentas();
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->logica().lista().localizaFolio(folio));
        s->refresca();
    }

    // Checks the modal dialog that `abre` shows (its first one) and closes it.
    void revisaDialogo(const QString &nombre, const std::function<void()> &abre,
                       const std::function<void(QWidget *)> &ademas = {})
    {
        SCOPED_TRACE(nombre.toStdString());
        const bool visto = pantallas::conDialogo(abre, [&](QWidget *d) {
            revisa(nombre, d);
            if (ademas)
                ademas(d);
        });
        EXPECT_TRUE(visto) << "no dialog came up";
        procesaEventos();
    }
    // Signs the administrator in and opens the day: the open-checks screen.
    void abreDia()
    {
        arrancaEnPantalla();
        firma(QStringLiteral("admin"), QStringLiteral("admin"));
        ASSERT_TRUE(qobject_cast<TfmInicio *>(padre->pantalla()));
        QTest::mouseClick(qobject_cast<TfmInicio *>(padre->pantalla())->fbtnIniciar, Qt::LeftButton);
        procesaEventos();
        ASSERT_TRUE(cuentas()) << guion->guion().mensajes().join(u'|').toStdString();
    }
    void imprimida(int folio)
    {
        ejecuta(QStringLiteral("update t_cuentas_enc set impresa = 1, hora_impresion = '12:30:00', veces_impresa = 1 "
                               "where folio = :f"),
                {{"f", folio}});
    }

    // The date's month as a finger opens it (a day is cut): in Spanish, with
    // days and buttons of the touch size, on the screen.
    void revisaCalendario(QDateEdit *fecha)
    {
        SCOPED_TRACE("calendario");
        fecha->setEnabled(true);
        // A month of its own for the picture; the day shown before comes
        // back afterwards, so that "Iniciar" goes on with today.
        const QDate antes = fecha->date();
        fecha->setDate(QDate(2026, 12, 13));
        procesaEventos();
        QTest::mouseClick(fecha, Qt::LeftButton, {}, QPoint(fecha->width() - 12, fecha->height() / 2));
        procesaEventos();
        QCalendarWidget *mes = fecha->calendarWidget();
        ASSERT_TRUE(mes);
        QWidget *emergente = mes->window();
        ASSERT_TRUE(emergente->isVisible());
        const auto *dias = mes->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
        ASSERT_TRUE(dias);
        EXPECT_GE(dias->rowHeight(1), pantallas::kToqueCorto);
        EXPECT_GE(dias->columnWidth(1), pantallas::kToqueCorto);
        for (const char *boton : {"qt_calendar_prevmonth", "qt_calendar_nextmonth", "qt_calendar_monthbutton"}) {
            const auto *b = mes->findChild<QToolButton *>(QString::fromLatin1(boton));
            ASSERT_TRUE(b) << boton;
            EXPECT_GE(b->height(), pantallas::kToqueCorto) << boton;
            EXPECT_GE(b->width(), pantallas::kToqueCorto) << boton;
        }
        EXPECT_EQ(mes->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"))->text(),
                  QStringLiteral("diciembre"));
        QStringList nombres; // the row of day names
        for (int c = 0; c < dias->model()->columnCount(); ++c)
            nombres << dias->model()->index(0, c).data().toString();
        EXPECT_TRUE(nombres.join(u' ').contains(QStringLiteral("lun"))) << nombres.join(u' ').toStdString();
        EXPECT_TRUE(pantallas::pantalla().contains(emergente->frameGeometry()))
            << emergente->frameGeometry().x() << "," << emergente->frameGeometry().y() << " "
            << emergente->frameGeometry().width() << "x" << emergente->frameGeometry().height();
        pantallas::captura(QStringLiteral("frente"), QStringLiteral("inicio-calendario"));
        emergente->hide();
        fecha->setDate(antes);
        fecha->setEnabled(false);
        procesaEventos();
    }

    QDate hoy;
};

TEST_F(PantallasFrente, EveryScreenFitsWithItsTextsWholeAndItsControlsTouchSized)
{
    arrancaEnPantalla();
    revisa(QStringLiteral("acceso"), padre);
    firma(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(qobject_cast<TfmInicio *>(padre->pantalla()));
    revisa(QStringLiteral("inicio"), padre);
    revisaCalendario(qobject_cast<TfmInicio *>(padre->pantalla())->cbFecha);

    QTest::mouseClick(qobject_cast<TfmInicio *>(padre->pantalla())->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    ASSERT_TRUE(cuentas()) << guion->guion().mensajes().join(u'|').toStdString();
    selecciona(1);
    revisa(QStringLiteral("cuentas"), padre);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnOpciones")), Qt::LeftButton);
    revisa(QStringLiteral("cuentas-opciones"), padre);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnRegresar")), Qt::LeftButton);

    // The capture of the first check, down to a section's products.
    ejecutaComando(QStringLiteral("aCapturaExecute"));
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c);
    revisa(QStringLiteral("captura"), padre);
    auto toca = [](QTableWidget *g, int fila) {
        g->setCurrentCell(fila, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
        procesaEventos();
    };
    toca(c->grSecciones, 0);
    toca(c->grSecciones, 1);
    revisa(QStringLiteral("captura-productos"), padre);
    // The path shows each section's whole name (on two lines where it must).
    ASSERT_TRUE(c->bt[1]->isVisible());
    EXPECT_EQ(c->bt[0]->caption().replace(u'\n', u' '), QStringLiteral("ALIMENTOS"));
    EXPECT_EQ(c->bt[1]->caption().replace(u'\n', u' '), QStringLiteral("PLATOS FUERTES"));

    // A line of this order selected: "Borrar" comes up beside "Enviar
    // pedido" and "Cancelar".
    guion->respondeDatosProducto([](DatosProd &d) { return d.acepta() == DatosProd::Resultado::Aceptado; });
    toca(c->grProductos, 0);
    const int linea = c->grCuentaDet->rowCount() - 1;
    ASSERT_GE(linea, 0);
    toca(c->grCuentaDet, linea);
    ASSERT_TRUE(c->fbtnEliminar->isVisible());
    revisa(QStringLiteral("captura-borrar"), padre);
}

} // namespace vendaro

namespace vendaro {

TEST_F(PantallasFrente, EveryDialogOfTheChecksFitsWithItsTextsWholeAndItsControlsTouchSized)
{
    // Customers with long names and 13-character RFCs, for the searches and
    // the home-delivery area.
    ejecuta(QStringLiteral("update t_clientes set nombre = 'MARÍA GUADALUPE', a_paterno = 'HERNÁNDEZ', "
                           "a_materno = 'DE LA FUENTE', rfc = 'HEFM800101AB1', calle_num = 'AV. INDEPENDENCIA 1234 "
                           "INTERIOR 5', colonia = 'CENTRO HISTÓRICO', telefono = '9515160200' where id_cliente = 2"));
    parametro(1, QStringLiteral("SERV_DOMICILIO"), QStringLiteral("1"));
    abreDia();
    selecciona(1);

    // The message box and the keyboards.
    const QString largo = QStringLiteral("La cuenta de la mesa ABCDEFGH tiene productos sin enviar a cocina y una "
                                         "propina pendiente; desea cerrarla de todas formas y enviar los productos "
                                         "que faltan antes de imprimir el ticket del cliente?");
    revisaDialogo(QStringLiteral("mensaje-pregunta"), [&] { programa->fmMsg->muestra(u'C', largo, true); });
    revisaDialogo(QStringLiteral("mensaje-aviso"),
                  [&] { programa->fmMsg->muestra(u'A', QStringLiteral("La cuenta aún está activa!"), true); });
    // A payment that failed while the server stalled: its whole text.
    const QString caida = QStringLiteral(
        "No se pudo registrar el pago, la cuenta sigue abierta!\rLa base de datos BDD_VD.FDB no responde: se "
        "canceló la operación tras 7 segundos de espera. Lo que estaba pendiente no se guardó. Revise la red o el "
        "servidor de base de datos. La siguiente operación se conecta de nuevo.");
    revisaDialogo(QStringLiteral("mensaje-caida"), [&] { programa->fmMsg->muestra(u'E', caida, true); },
                  [](QWidget *d) {
                      EXPECT_TRUE(static_cast<TfmMsg *>(d)->textoMostrado().endsWith(
                          QStringLiteral("La siguiente operación se conecta de nuevo.")));
                  });
    revisaDialogo(QStringLiteral("teclado-numerico"),
                  [&] { programa->frmTecladoNum->pideTexto(false, QStringLiteral("Número de folio"), false); });
    revisaDialogo(QStringLiteral("teclado-alfanumerico"),
                  [&] { programa->frmTecladoAlfa->pideTexto(false, QStringLiteral("Nombre de la mesa"), false); });

    // Supervisor authorisation, the card, the searches.
    programa->fmAutoriza->logica().fijaProceso(1109);
    revisaDialogo(QStringLiteral("autoriza"), [&] { programa->fmAutoriza->exec(); });
    revisaDialogo(QStringLiteral("tarjeta-cliente"), [&] { programa->fmTarjetaCte->lee(); });
    revisaDialogo(QStringLiteral("busqueda-clientes"), [&] {
        programa->fmBuscar->prepara({ModoBusqueda::Clientes, QStringLiteral("Búsqueda de clientes"), QStringLiteral("%")});
        programa->fmBuscar->exec();
    });
    revisaDialogo(QStringLiteral("busqueda-articulos"), [&] {
        programa->fmBuscar->prepara({ModoBusqueda::Articulos, QStringLiteral("Búsqueda de artículos"), QStringLiteral("%")});
        programa->fmBuscar->exec();
    });

    // The header dialog for a new table of eight letters, and "Cambiar datos".
    auto *datosCta = static_cast<TfmDatosCta *>(programa->fmDatosCta);
    guion->guion().respondeTexto(QStringLiteral("MWMWMWMW"));
    guion->respondeDatosCuenta([&](DatosCuenta &d) {
        revisaDialogo(QStringLiteral("datos-cuenta"), [&] { datosCta->ejecuta(d); });
        return false;
    });
    ejecutaComando(QStringLiteral("aMesaExecute"));
    selecciona(1);
    guion->respondeDatosCuenta([&](DatosCuenta &d) {
        revisaDialogo(QStringLiteral("cambiar-datos"), [&] { datosCta->ejecuta(d); });
        return false;
    });
    ejecutaComando(QStringLiteral("aCtaCambiarExecute"));

    // The print-check window, then the take-away start with its customer area.
    selecciona(1);
    revisaDialogo(QStringLiteral("imprime-cuenta"), [&] { ejecutaComando(QStringLiteral("aImprimeOpExecute")); });
    revisaDialogo(QStringLiteral("imprime-llevar"), [&] { ejecutaComando(QStringLiteral("aLlevarOpExecute")); },
                  [&](QWidget *d) {
                      auto *fm = qobject_cast<TfmImprimeCta *>(d);
                      ASSERT_TRUE(fm);
                      fm->edRFC->setText(QStringLiteral("HEFM800101AB1"));
                      QTest::keyClick(fm->edRFC, Qt::Key_Return);
                      revisa(QStringLiteral("imprime-llevar-cliente"), d);
                      QTest::mouseClick(fm->btCambiarDatos, Qt::LeftButton);
                      revisa(QStringLiteral("imprime-llevar-datos"), d);
                      // Each list of the form drops its choices in rows a
                      // finger picks ("Sexo", "Estado", "Ciudad").
                      for (QComboBox *c : {fm->cbSexo, fm->cbEstado, fm->cbCiudad}) {
                          if (c->count() == 0)
                              c->addItem(QStringLiteral("JALISCO"));
                          c->showPopup();
                          for (int i = 0; i < c->count(); ++i)
                              EXPECT_GE(c->view()->visualRect(c->model()->index(i, 0)).height(),
                                        apariencia::kAltoToque)
                                  << c->objectName().toStdString() << " row " << i;
                          c->hidePopup();
                      }
                      // The form's own buttons are in sight without scrolling.
                      EXPECT_TRUE(aLaVista(fm->btCteAceptar));
                      EXPECT_TRUE(aLaVista(fm->btCteCancelar));
                      // Scrolled down through the form and accepted: the
                      // customer's summary opens from its top.
                      fm->scrCliente->verticalScrollBar()->setValue(fm->scrCliente->verticalScrollBar()->maximum());
                      QTest::mouseClick(fm->btCteAceptar, Qt::LeftButton);
                      revisa(QStringLiteral("imprime-llevar-aceptado"), d);
                      ASSERT_EQ(fm->pcFacturacion->currentWidget(), fm->tsDatosFact);
                      EXPECT_TRUE(aLaVista(fm->edRFC));
                      EXPECT_TRUE(aLaVista(fm->edNombreCompleto));
                      // The search by name lists its customers in rows a
                      // finger picks.
                      fm->edRFC->clear();
                      QTest::mouseClick(fm->btBuscarNombre, Qt::LeftButton);
                      QTest::keyClicks(fm->edNombreBuscar, QStringLiteral("MAR"));
                      QTest::mouseClick(fm->btNombreBuscar, Qt::LeftButton);
                      ASSERT_GT(fm->grBuscaCte->rowCount(), 0);
                      revisa(QStringLiteral("imprime-llevar-busqueda"), d);
                  });

    // The product dialog, from capture.
    selecciona(1);
    ejecutaComando(QStringLiteral("aCapturaExecute"));
    auto *c = qobject_cast<TfmCaptura *>(padre->pantalla());
    ASSERT_TRUE(c) << guion->guion().mensajes().join(u'|').toStdString() << padre->numeroPantalla() << " "
                   << valor(QStringLiteral("select estado_actual from t_cuentas_enc where folio = 1")).toString().toStdString()
                   << programa->fmPadre->ocupacion.activa() << " " << ModuloCuentas::de(*programa)->lista().seleccion.folio;
    auto toca = [](QTableWidget *g, int fila) {
        g->setCurrentCell(fila, 1);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(fila, 1)).center());
        procesaEventos();
    };
    toca(c->grSecciones, 0);
    toca(c->grSecciones, 1);
    auto *datosProd = static_cast<TfmDatosProd *>(programa->fmDatosProd);
    guion->respondeDatosProducto([&](DatosProd &d) {
        revisaDialogo(QStringLiteral("datos-producto"), [&] { datosProd->ejecuta(d); }, [](QWidget *dialogo) {
            // Paging down the offered options shows each of them whole on
            // the way, however few rows fit.
            auto *lista = dialogo->findChild<QListWidget *>(QStringLiteral("grOpcionesDisp"));
            auto *abajo = dialogo->findChild<QWidget *>(QStringLiteral("btDN"));
            ASSERT_TRUE(lista && abajo);
            QSet<int> vistas;
            const auto anota = [&] {
                for (int i = 0; i < lista->count(); ++i) {
                    const QRect r = lista->visualItemRect(lista->item(i));
                    if (r.top() >= 0 && r.bottom() < lista->viewport()->height())
                        vistas.insert(i);
                }
            };
            anota();
            ASSERT_LT(vistas.size(), lista->count()) << "more options than the list shows";
            for (int vez = 0; vez < lista->count(); ++vez) {
                QTest::mouseClick(abajo, Qt::LeftButton);
                procesaEventos();
                anota();
            }
            EXPECT_EQ(vistas.size(), lista->count());
        });
        return false;
    });
    // Every option for every product: more than the dialog's list shows.
    ejecuta(QStringLiteral("insert into t_opcion_gpo_prod (op_gpo_prod, id_gpo_prod, id_opcion, id_sucursal, cantidad, "
                           "precio) select 1, p.id_producto, c.id, 1, 1, 0 from t_productos p cross join t_catalogos c "
                           "where c.id_catalogo = 5 and not exists (select 1 from t_opcion_gpo_prod o where "
                           "o.op_gpo_prod = 1 and o.id_gpo_prod = p.id_producto and o.id_opcion = c.id and "
                           "o.id_sucursal = 1)"));
    // The line is not taken: cancelling the capture asks nothing.
    toca(c->grProductos, 4);
    QTest::mouseClick(c->fbtnCancelar, Qt::LeftButton);
    procesaEventos();
    ASSERT_TRUE(cuentas());

    // Paying (a customer with credit), cancelling, moving and deleting a line
    // of a printed check.
    imprimida(1);
    ejecuta(QStringLiteral("update t_cuentas_enc set id_cliente = 1 where folio = 1"));
    selecciona(1);
    revisaDialogo(QStringLiteral("paga-cuenta"), [&] { ejecutaComando(QStringLiteral("aPagarOpExecute")); },
                  [&](QWidget *d) {
                      // The card's row touched: it takes the whole amount, 9,999,999.99.
                      auto *fm = qobject_cast<TfmPagaCta *>(d);
                      ASSERT_TRUE(fm);
                      QTableWidget *g = fm->grFormasPago;
                      guion->guion().respondeMensaje(u'S'); // its reference is asked for
                      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
                      procesaEventos();
                      ASSERT_EQ(g->item(1, PagaCta::kImporte)->text(), QStringLiteral("9,999,999.99"));
                      revisa(QStringLiteral("paga-cuenta-tarjeta"), d);
                  });
    // Without a customer (no credit line widens its figures' column).
    ejecuta(QStringLiteral("update t_cuentas_enc set total = 9999999.99 where folio = 4"));
    imprimida(4);
    selecciona(4);
    revisaDialogo(QStringLiteral("paga-cuenta-sin-cliente"), [&] { ejecutaComando(QStringLiteral("aPagarOpExecute")); },
                  [&](QWidget *d) {
                      auto *fm = qobject_cast<TfmPagaCta *>(d);
                      ASSERT_TRUE(fm);
                      QTableWidget *g = fm->grFormasPago;
                      guion->guion().respondeMensaje(u'S');
                      QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(1, 0)).center());
                      procesaEventos();
                      revisa(QStringLiteral("paga-cuenta-sin-cliente-tarjeta"), d);
                  });
    selecciona(1);
    revisaDialogo(QStringLiteral("cancela-cuenta"), [&] { ejecutaComando(QStringLiteral("aCtaCancelarExecute")); });
    selecciona(1);
    revisaDialogo(QStringLiteral("elimina-producto"), [&] { ejecutaComando(QStringLiteral("arExecute")); });
    selecciona(1);
    revisaDialogo(QStringLiteral("mueve-producto"), [&] { ejecutaComando(QStringLiteral("aProdMoverExecute")); });
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(u'|').toStdString();
}

} // namespace vendaro

namespace vendaro {

TEST_F(PantallasFrente, TheCashierScreenItsInvoicingAndItsReportsFitWithTheirTextsWhole)
{
    // A paid check of the day with the longest method, a cash movement, the
    // invoice layout in the working folder.
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'C', impresa = 1, id_cajero = 1, "
                           "cajero = 'ADMINISTRADOR DE LA TERMINAL TÁCTIL', id_cliente = 1 where folio = 2"));
    ejecuta(QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                           "importe_mn, observaciones) values (1, 2, 1, 2, 85, 1, 85, '4321')"));
    ejecuta(QStringLiteral("insert into t_mov_caja (id_sucursal, folio, fecha, turno, hora, id_mov, importe, "
                           "id_cajero, cajero, id_autoriza, autoriza, referencia) values (1, 1, :hoy, 1, '13:00:00', "
                           "2, 1500, 1, 'ADMINISTRADOR DE LA TERMINAL TÁCTIL', 1, 'ADMINISTRADOR DE LA TERMINAL TÁCTIL', "
                           "'CAMBIO PARA EL TURNO NOCTURNO')"),
            {{"hoy", hoy}});
    for (const char *archivo : {"factura.prt", "facturaCBB.prt"})
        ASSERT_TRUE(guardaFormato(formatoPredeterminado(), QDir(files.dir).filePath(QString::fromLatin1(archivo))));
    abreDia();
    ejecutaComando(QStringLiteral("imgLogoClick"));
    auto *fc = qobject_cast<TfmFuncCaja *>(padre->pantalla());
    ASSERT_TRUE(fc) << guion->guion().mensajes().join(u'|').toStdString();
    revisa(QStringLiteral("funciones-caja"), padre);


    // A report's preview with its PDF file dialog, in Spanish.
    revisaDialogo(QStringLiteral("informe-cuentas"), [&] { QTest::mouseClick(fc->lbCtas, Qt::LeftButton); },
                  [&](QWidget *d) {
                      auto *vista = qobject_cast<plat::VistaPrevia *>(d);
                      ASSERT_TRUE(vista);
                      revisaDialogo(QStringLiteral("informe-pdf"),
                                    [&] { QTest::mouseClick(vista->btPdf, Qt::LeftButton); }, [](QWidget *f) {
                                        auto *archivo = qobject_cast<QFileDialog *>(f);
                                        ASSERT_TRUE(archivo);
                                        auto *botones = archivo->findChild<QDialogButtonBox *>();
                                        ASSERT_TRUE(botones);
                                        EXPECT_EQ(botones->button(QDialogButtonBox::Save)->text(),
                                                  QStringLiteral("&Guardar"));
                                        EXPECT_EQ(archivo->findChild<QLabel *>(QStringLiteral("lookInLabel"))->text(),
                                                  QStringLiteral("Ver en:"));
                                    });
                      // The print dialog with its options shown ("Opciones
                      // >>"), its buttons within reach.
                      revisaDialogo(QStringLiteral("informe-imprimir"),
                                    [&] { QTest::mouseClick(vista->btImprimir, Qt::LeftButton); }, [&](QWidget *p) {
                                        auto *botones = p->findChild<QDialogButtonBox *>();
                                        ASSERT_TRUE(botones);
                                        QAbstractButton *opciones = nullptr;
                                        for (QAbstractButton *b : botones->buttons())
                                            if (botones->buttonRole(b) == QDialogButtonBox::ResetRole)
                                                opciones = b;
                                        ASSERT_TRUE(opciones);
                                        opciones->click();
                                        revisa(QStringLiteral("informe-imprimir-opciones"), p);
                                        // "Copias" by touch: the numeric keypad,
                                        // its answer in the box; what the box
                                        // cannot take is refused by its name and
                                        // the box keeps its value.
                                        auto *copias = p->findChild<QSpinBox *>(QStringLiteral("copies"));
                                        ASSERT_TRUE(copias);
                                        PreguntasGuion &g = guion->guion();
                                        struct Caso {
                                            const char *tecleado;
                                            const char *rechazo;
                                        };
                                        for (const Caso &c :
                                             {Caso{"3", nullptr}, Caso{"0", "admite de 1 a 999"},
                                              Caso{"1000", "admite de 1 a 999"}, Caso{"2.5", "requiere un número entero"}}) {
                                            SCOPED_TRACE(c.tecleado);
                                            const qsizetype mensajes = g.mensajes().size();
                                            g.respondeTexto(QString::fromLatin1(c.tecleado));
                                            if (c.rechazo)
                                                g.respondeMensaje(respuesta::kAceptar);
                                            QTest::mouseClick(copias->findChild<QLineEdit *>(), Qt::LeftButton);
                                            procesaEventos();
                                            EXPECT_EQ(g.pendientes(), 0);
                                            const auto pedida = std::find_if(
                                                g.preguntas().rbegin(), g.preguntas().rend(), [](const auto &q) {
                                                    return q.clase == PreguntasGuion::Pregunta::Texto;
                                                });
                                            ASSERT_NE(pedida, g.preguntas().rend());
                                            EXPECT_TRUE(pedida->numerico);
                                            EXPECT_EQ(pedida->texto, QStringLiteral("Copias..."));
                                            EXPECT_EQ(copias->value(), 3);
                                            if (c.rechazo) {
                                                ASSERT_EQ(g.mensajes().size(), mensajes + 1);
                                                EXPECT_EQ(g.mensajes().last(),
                                                          QStringLiteral("El campo \"Copias\" %1!")
                                                              .arg(QString::fromUtf8(c.rechazo)));
                                            } else {
                                                EXPECT_EQ(g.mensajes().size(), mensajes);
                                            }
                                        }
                                        // The page range's boxes have no label of
                                        // their own: the keypad names what they hold.
                                        auto *intervalo = p->findChild<QRadioButton *>(QStringLiteral("printRange"));
                                        auto *desde = p->findChild<QSpinBox *>(QStringLiteral("from"));
                                        ASSERT_TRUE(intervalo && desde);
                                        intervalo->click();
                                        ASSERT_TRUE(desde->isEnabled());
                                        g.respondeTexto(QString());
                                        QTest::mouseClick(desde->findChild<QLineEdit *>(), Qt::LeftButton);
                                        procesaEventos();
                                        EXPECT_EQ(g.pendientes(), 0);
                                        EXPECT_EQ(g.ultima().texto, QStringLiteral("Página inicial..."));
                                        // The printer's properties: on the screen,
                                        // "Aceptar" and "Cancelar" within reach.
                                        auto *propiedades = p->findChild<QPushButton *>(QStringLiteral("properties"));
                                        ASSERT_TRUE(propiedades);
                                        // Its page's margins take the keypad too,
                                        // named by their side.
                                        revisaDialogo(
                                            QStringLiteral("informe-imprimir-propiedades"), [&] { propiedades->click(); },
                                            [&](QWidget *d) {
                                                auto *arriba = d->findChild<QDoubleSpinBox *>(QStringLiteral("topMargin"));
                                                ASSERT_TRUE(arriba);
                                                PreguntasGuion &g = guion->guion();
                                                g.respondeTexto(QStringLiteral("12.5"));
                                                QTest::mouseClick(arriba->findChild<QLineEdit *>(), Qt::LeftButton);
                                                procesaEventos();
                                                EXPECT_EQ(g.pendientes(), 0);
                                                EXPECT_EQ(g.ultima().texto, QStringLiteral("Margen superior..."));
                                                EXPECT_DOUBLE_EQ(arriba->value(), 12.5);
                                                g.respondeTexto(QStringLiteral("99999")).respondeMensaje(respuesta::kAceptar);
                                                QTest::mouseClick(arriba->findChild<QLineEdit *>(), Qt::LeftButton);
                                                procesaEventos();
                                                EXPECT_EQ(g.pendientes(), 0);
                                                EXPECT_TRUE(g.mensajes().last().startsWith(
                                                    QStringLiteral("El campo \"Margen superior\" admite de 0.00 a ")))
                                                    << g.mensajes().last().toStdString();
                                                EXPECT_DOUBLE_EQ(arriba->value(), 12.5);
                                                g.respondeTexto(QStringLiteral("12.345")).respondeMensaje(respuesta::kAceptar);
                                                QTest::mouseClick(arriba->findChild<QLineEdit *>(), Qt::LeftButton);
                                                procesaEventos();
                                                EXPECT_EQ(g.mensajes().last(),
                                                          QStringLiteral("El campo \"Margen superior\" admite hasta 2 decimales!"));
                                                EXPECT_DOUBLE_EQ(arriba->value(), 12.5);
                                            });
                                    });
                  });
    revisaDialogo(QStringLiteral("informe-movimientos"), [&] { QTest::mouseClick(fc->lbMovCaja, Qt::LeftButton); });

    // The invoicing tab and its pages: a paid check's invoice for a customer
    // with a 13-character RFC, the customer's form, the name search, the
    // designer.
    fc->pcFuncCaja->setCurrentWidget(fc->tsFacturacion);
    procesaEventos();
    auto *fa = qobject_cast<TfmFacturacion *>(fc->paginaFacturacion);
    ASSERT_TRUE(fa);
    QTest::keyClicks(fa->edFolio, QStringLiteral("2"));
    QTest::keyClick(fa->edFolio, Qt::Key_Return);
    QTest::keyClicks(fa->edRFC, QStringLiteral("PELJ800101AB1"));
    QTest::keyClick(fa->edRFC, Qt::Key_Return);
    // The longest payment method chosen.
    fa->cbxFormaPago->setCurrentIndex(fa->cbxFormaPago->findText(QStringLiteral("TARJETA DE CRÉDITO O DÉBITO")));
    ASSERT_GT(fa->cbxFormaPago->currentIndex(), 0);
    revisa(QStringLiteral("facturacion"), padre);
    // The box "Factura" opens the designer at a touch: as large as a finger
    // needs, also while it shows no invoice number.
    EXPECT_GE(fa->gbNumFact->height(), pantallas::kToqueCorto);
    EXPECT_GE(fa->gbNumFact->width(), pantallas::kToqueLargo);
    fa->btCambiarDatos->click();
    revisa(QStringLiteral("facturacion-cliente"), padre);
    fa->btCteCancelar->click();
    fa->btBuscarNombre->click();
    QTest::keyClicks(fa->edNombreBuscar, QStringLiteral("A"));
    fa->btNombreBuscar->click();
    revisa(QStringLiteral("facturacion-busqueda"), padre);
    fa->btNombresCancelar->click();
    QTest::mouseClick(fa->gbNumFact, Qt::LeftButton);
    fa->btFacturaAbrir->click();
    revisa(QStringLiteral("facturacion-diseno"), padre);
    // A text of the layout selected: its measures, type and alignment.
    fa->dpFactura->selecciona(0);
    revisa(QStringLiteral("facturacion-diseno-texto"), padre);
    fa->btFacturaRegresar->click();
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(u'|').toStdString();
}

} // namespace vendaro

namespace vendaro {

TEST_F(PantallasFrente, CounterSalesReceivablesAndAPaymentChangeFitWithTheirTextsWhole)
{
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("1")},
                                  {QStringLiteral("operacion_pdv"), QStringLiteral("1")}});
    QFile ini(files.dir + QStringLiteral("vendixPDV.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[vendixPDV]\nsucursal=1\nservidor=localhost\npuerto=51\nutiliza_timer=0\ntiempo_timer=60\n"
              "tiempo_espera=9\ntexto_precio1=P\xc3\xba" "blico\ntexto_precio2=Mayoreo\ntexto_precio3=Especial\n");
    ini.close();
    // A check paid partly on credit by the long-named customer with credit,
    // and a receivable of hers.
    ejecuta(QStringLiteral("update t_clientes set nombre = 'MARÍA GUADALUPE', a_paterno = 'HERNÁNDEZ', "
                           "a_materno = 'RUIZ', credito_utilizado = 300 where id_cliente = 1"));
    ejecuta(QStringLiteral("update t_cuentas_enc set estado_actual = 'C', impresa = 1, id_cliente = 1 where folio = 2"));
    ejecuta(QStringLiteral("insert into t_cuentas_fp (id_sucursal, folio, partida, id_fp, importe, tipo_cambio, "
                           "importe_mn) values (1, 2, 1, 4, 85, 1, 85)"));
    ejecuta(QStringLiteral("insert into t_cuentas_cxc (id_sucursal, folio, fecha, id_cliente, importe_original, "
                           "importe_pagado, fecha_vencimiento, pagada) values (1, 2, :d, 1, 85, 0, :d, 0)"),
            {{"d", hoy}});
    arrancaEnPantalla();
    firma(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(qobject_cast<TfmInicio *>(padre->pantalla()));
    QTest::mouseClick(qobject_cast<TfmInicio *>(padre->pantalla())->fbtnIniciar, Qt::LeftButton);
    procesaEventos();
    auto *ventas = qobject_cast<TfmVentas *>(padre->pantalla());
    ASSERT_TRUE(ventas) << guion->guion().mensajes().join(u'|').toStdString();
    revisa(QStringLiteral("ventas"), padre);

    // A line through the price dialog, then the payment dialog of the sale.
    QTest::keyClick(ventas->edCodigo, Qt::Key_F3);
    QTest::keyClicks(ventas->edCodigo, QStringLiteral("1000*7501055300075"));
    revisaDialogo(QStringLiteral("ventas-precios"), [&] { QTest::keyClick(ventas->edCodigo, Qt::Key_Return); },
                  [](QWidget *d) { QTest::keyClick(d, Qt::Key_Return); });
    QTest::keyClick(ventas->edCodigo, Qt::Key_F3);
    revisa(QStringLiteral("ventas-linea"), padre);
    revisaDialogo(QStringLiteral("ventas-pago"), [&] { QTest::keyClick(ventas->edCodigo, Qt::Key_F11); });

    // The receivables, on their list and their payment page.
    revisaDialogo(QStringLiteral("cuentas-cxc"), [&] { ejecutaComando(QStringLiteral("aPagarCxcExecute")); },
                  [&](QWidget *d) {
                      auto *cxc = qobject_cast<TfmCuentasCxc *>(d);
                      ASSERT_TRUE(cxc);
                      QTest::mouseClick(cxc->fbtnPagar, Qt::LeftButton);
                      revisa(QStringLiteral("cuentas-cxc-pago"), d);
                  });

    // Changing the paid check's payment: clearing its credit gives the credit
    // back on the label.
    guion->guion().respondeTexto(QStringLiteral("2"));
    revisaDialogo(QStringLiteral("cambia-pago"), [&] { ejecutaComando(QStringLiteral("aCambiarFPExecute")); },
                  [&](QWidget *d) {
                      auto *fm = qobject_cast<TfmPagaCta *>(d);
                      ASSERT_TRUE(fm);
                      guion->guion().respondeMensaje(u'S');
                      EXPECT_TRUE(fm->lbCredito->text().endsWith(QStringLiteral("disponible: $4,700.00")))
                          << fm->lbCredito->text().toStdString();
                      fm->grFormasPago->setCurrentCell(3, PagaCta::kImporte);
                      QTest::mouseClick(fm->btnBorra, Qt::LeftButton);
                      EXPECT_TRUE(fm->lbCredito->text().endsWith(QStringLiteral("disponible: $4,785.00")))
                          << fm->lbCredito->text().toStdString();
                      revisa(QStringLiteral("cambia-pago-sin-credito"), d);
                  });
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(u'|').toStdString();
}

} // namespace vendaro

namespace vendaro {

TEST_F(PantallasFrente, TheWaiterTerminalListsItsChecksInWholeRows)
{
    testdb::writeSettings(files, {{QStringLiteral("nombre_terminal"), QStringLiteral("T1")},
                                  {QStringLiteral("id_sucursal"), QStringLiteral("1")},
                                  {QStringLiteral("teclado_pantalla"), QStringLiteral("1")},
                                  {QStringLiteral("terminal_meseros"), QStringLiteral("1")}});
    // More checks than either grid shows, and more lines.
    for (int folio = 10; folio < 40; ++folio)
        cuenta(folio, QStringLiteral("M%1").arg(folio), QStringLiteral("PUBLICO GENERAL"), folio);
    for (int partida = 10; partida < 40; ++partida)
        ejecuta(QStringLiteral("insert into t_cuentas_det (folio, id_sucursal, comanda, partida, id_producto, "
                               "cantidad, precio, importe, id_mesero, mesero, hora_captura, estado_actual, comensal, "
                               "tiempo) select 1, 1, 1, :partida, id_producto, 1, precio, precio, 1, 'ADMIN', "
                               "'12:00:00', 'A', 1, 1 from t_productos where id_producto = 9"),
                {{"partida", partida}});
    arrancaEnPantalla();
    firma(QStringLiteral("admin"), QStringLiteral("admin"));
    ASSERT_TRUE(cuentas()) << guion->guion().mensajes().join(u'|').toStdString();
    selecciona(1);
    revisa(QStringLiteral("cuentas-mesero"), padre);
    // The rows at the bottom of each grid are whole, none cut by its edge.
    for (QTableView *g : {cuentas()->grCuentasEnc, cuentas()->grCuentasDet}) {
        SCOPED_TRACE(g->objectName().toStdString());
        const int alto = g->viewport()->height();
        const int ultima = g->rowAt(alto - 1);
        ASSERT_GE(ultima, 0);
        EXPECT_LE(g->rowViewportPosition(ultima) + g->rowHeight(ultima), alto);
    }
    // Paging down either grid with its button shows every row whole on the
    // way, however few rows fit the screen.
    // (The lines first: paging the checks selects the last check.)
    for (QTableView *g : {cuentas()->grCuentasDet, cuentas()->grCuentasEnc}) {
        SCOPED_TRACE(g->objectName().toStdString());
        g->setFocus();
        procesaEventos();
        QSet<int> vistas;
        const auto anota = [&] {
            const int alto = g->viewport()->height();
            for (int f = std::max(0, g->rowAt(0)); f < g->model()->rowCount(); ++f) {
                const int arriba = g->rowViewportPosition(f);
                if (arriba + g->rowHeight(f) > alto)
                    break;
                if (arriba >= 0)
                    vistas.insert(f);
            }
        };
        anota();
        const int filas = g->model()->rowCount();
        ASSERT_GT(filas, 20);
        for (int vez = 0; vez < filas && g->currentIndex().row() < filas - 1; ++vez) {
            QTest::mouseClick(cuentas()->btDN, Qt::LeftButton);
            procesaEventos();
            anota();
        }
        EXPECT_EQ(g->currentIndex().row(), filas - 1);
        EXPECT_EQ(vistas.size(), filas);
    }
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(u'|').toStdString();
}

} // namespace vendaro
