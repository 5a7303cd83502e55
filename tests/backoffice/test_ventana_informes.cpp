// The report window's own widgets (offscreen): the page of the family, each
// look-up unchecking only its own box, the group box of the product page,
// a report handed to the preview, the progress window of a long read, and
// closing without disconnecting.
#include "tests/backoffice/Ayuda.h"

#include "backoffice/app/Tppal.h"
#include "backoffice/reports/Disenos.h"
#include "backoffice/reports/TfmInformes.h"
#include "common/Marcos.h"
#include "platform/Clock.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace vendaroad {
namespace {

// Adds nothing to BackOffice; the tests use its dm, cat and avisos members and its helpers, such
// as ejecuta, cargaHistoria and kDiaHistoria.
class VentanaInformesTest : public BackOffice {};

template <typename T>
T *hijo(QWidget *w, const char *nombre)
{
    // Looks up a descendant by object name and type. On a miss it logs a non-fatal failure naming
    // the object and still returns null, so the test goes on.
    T *h = w->findChild<T *>(QString::fromLatin1(nombre));
    EXPECT_NE(h, nullptr) << nombre;
    return h;
}

TEST_F(VentanaInformesTest, TheMainWindowOpensTheFamilyPageAsAChild)
{
    // With no main-window sign-in, opening a report action is enough to create the report window
    // as a child of the MDI area.
    Tppal ppal(*dm, *cat, {}, QString());
    ppal.show();
    // Set before the window is made: tipoInforme picks the page. Here 1 gives the accounts page,
    // so the stacked widget's index 1 and the accounts title are expected.
    dm->tipoInforme = 1;
    ppal.abreVentana(Accion::InfCuentas);
    auto *w = ppal.area()->findChild<TfmInformes *>();
    ASSERT_NE(w, nullptr);
    // A zero wait runs the queued events, so the child finishes its set-up before its widgets are
    // read.
    QTest::qWait(0);
    EXPECT_EQ(hijo<QLabel>(w, "plTitulo")->text(), QStringLiteral("Informes de cuentas"));
    EXPECT_EQ(hijo<QStackedWidget>(w, "pcInformes")->currentIndex(), 1);
    EXPECT_TRUE(hijo<QAbstractButton>(w, "rgCtasOpciones_0")->isChecked());
    EXPECT_EQ(hijo<QComboBox>(w, "cbSucursales")->currentText(), QStringLiteral("SUCURSAL CENTRO"));
}

TEST_F(VentanaInformesTest, ADayTypedIntoADateBoxTakes)
{
    // A click on the day (as the user starts) and two digits.
    const auto teclea = [](CajaFecha *fecha) {
        QLineEdit *texto = fecha->editor();
        ASSERT_NE(texto, nullptr);
        // Clicks at x = 6, halfway down, so the caret lands at the left end, on the day part of
        // the date.
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(6, texto->height() / 2));
        QTest::qWait(0);
        QTest::keyClicks(texto, QStringLiteral("15"));
        // Tab moves focus away, so the box takes the typed text before fecha() is read.
        QTest::keyClick(texto, Qt::Key_Tab);
        EXPECT_EQ(fecha->fecha().day(), 15) << fecha->texto().toStdString();
    };
    dm->tipoInforme = 0;
    TfmInformes w(*dm);
    // The window lives on the stack here, so deleting itself on close would free memory it does
    // not own.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QTest::qWait(0);
    teclea(hijo<CajaFecha>(&w, "cbDesde"));
    dm->tipoInforme = 1;
    TfmInformes cuentas(*dm);
    cuentas.setAttribute(Qt::WA_DeleteOnClose, false);
    cuentas.show();
    QTest::qWait(0);
    auto *hasta = hijo<CajaFecha>(&cuentas, "cbHasta");
    // On the accounts page the end date may be disabled; it is typed into only when enabled.
    if (hasta->isEnabled())
        teclea(hasta);
}

TEST_F(VentanaInformesTest, APickedGroupLeavesTheBranchBoxAlone)
{
    dm->tipoInforme = 2;
    TfmInformes w(*dm);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.show();
    QTest::qWait(0);
    auto *todas = hijo<QCheckBox>(&w, "chkSucTodas");
    auto *todos = hijo<QCheckBox>(&w, "chkGpoTodos");
    auto *grupos = hijo<QComboBox>(&w, "cbGrupos");
    todas->setChecked(true);
    todos->setChecked(true);
    grupos->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which is the user-pick signal. It is emitted by
    // hand so the window's pick handler runs.
    emit grupos->activated(1);
    EXPECT_TRUE(todas->isChecked());
    EXPECT_FALSE(todos->isChecked());

    // Product option 3 has no group choice: the box is disabled and its title carries the note.
    hijo<QAbstractButton>(&w, "rgProdOpciones_3")->click();
    auto *gb = hijo<QGroupBox>(&w, "gbGpo");
    EXPECT_FALSE(gb->isEnabled());
    EXPECT_EQ(gb->title(), QStringLiteral("Grupo de productos (No Disponible)  "));
}

TEST_F(VentanaInformesTest, AReportGoesToThePreviewAndClosingKeepsTheConnection)
{
    // A fixed clock keeps the report's dates reproducible. It is cleared at the end so later tests
    // see the real time.
    plat::Clock::set(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    dm->tipoInforme = 1;
    // Made on the heap and left to the window's own close handling, unlike the stack windows in
    // the other tests.
    auto *w = new TfmInformes(*dm);
    std::vector<Variante> mostrados;
    // Replaces the preview with a recorder, so the test sees which variant reached it without a
    // preview window.
    w->muestraInforme = [&](const Informe &i) { mostrados.push_back(i.variante); };
    w->show();
    QTest::qWait(0);
    hijo<QAbstractButton>(w, "rgCtasOpciones_4")->click();
    hijo<QPushButton>(w, "btInforme")->click();
    ASSERT_EQ(mostrados, std::vector<Variante>{Variante::MovCaja});
    EXPECT_TRUE(avisos.mostrados.isEmpty());
    // A transaction opened before closing shows that closing neither disconnects nor ends other
    // transactions; the rollback undoes it.
    dm->trMovimientos.start();
    w->close();
    EXPECT_TRUE(dm->dbBDD_VD.connected());
    EXPECT_TRUE(dm->trMovimientos.active());
    EXPECT_FALSE(dm->trInformes.active());
    dm->trMovimientos.rollback();
    plat::Clock::set({});
}

// Message boxes answered by script that first let the test look at the screen.
class AvisosMirados : public comun::AvisosGuion {
public:
    // Runs mira before the scripted answer, so the test sees the screen as it is while the message
    // is up.
    int muestra(const comun::Aviso &aviso) override
    {
        if (mira)
            mira();
        return comun::AvisosGuion::muestra(aviso);
    }
    std::function<void()> mira;
};

TEST_F(VentanaInformesTest, TheProgressWindowIsFramedAndShowsOnlyWhileAReportIsRead)
{
    plat::Clock::set(QDateTime(kDiaHistoria, QTime(9, 0)));
    // More cash movements than the reading reports progress for.
    ejecuta(QStringLiteral("insert into t_mov_caja_h (id_sucursal, folio, fecha, turno, hora, id_mov, importe, "
                           "id_cajero, cajero, id_autoriza, autoriza, referencia) "
                           "with recursive n (i) as (select 1 from rdb$database union all select i + 1 from n "
                           "where i < 1000) "
                           "select 1, 100 + i, '2026-03-02', 1, '12:00:00', 2, 10, 10, 'ANA', 30, 'SUPER', 'REF' from n"));
    struct Visto {
        QString titulo;
        bool marco;
        bool textoALaVista; // its text lies below the frame's title strip
    };
    std::vector<Visto> avances;
    int progresosBajoMensajes = 0, progresosBajoVistaPrevia = 0;
    // A progress window made at all (Qt's own shows itself some seconds after it is made).
    const auto esAvance = [](const QWidget *v) {
        // Counts Qt's dialog even before it becomes visible, plus the program's own window, which
        // is named dlgAvance.
        return qobject_cast<const QProgressDialog *>(v) || v->objectName() == QLatin1String("dlgAvance");
    };
    const auto avanceVisible = [&]() -> QWidget * {
        for (QWidget *v : QApplication::allWidgets())
            if (esAvance(v) && v->isVisible())
                return v;
        return nullptr;
    };
    // Counts hidden progress windows too, so a leftover one still counts under a message or the
    // preview.
    const auto progresos = [&] {
        int n = 0;
        for (QWidget *v : QApplication::allWidgets())
            n += esAvance(v) ? 1 : 0;
        return n;
    };
    AvisosMirados mirados;
    // Adds the number of live progress windows at each message; the test expects 0.
    mirados.mira = [&] { progresosBajoMensajes += progresos(); };
    comun::fijaAvisos(&mirados);
    QTimer vigia;
    // A zero interval fires on each event-loop pass. It sees the progress window only if the long
    // read processes events.
    vigia.setInterval(0);
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        // Records only the first sighting, so avances holds at most one entry.
        if (QWidget *p = avanceVisible(); p && avances.empty()) {
            bool aLaVista = false;
            for (const QLabel *l : p->findChildren<QLabel *>())
                if (l->isVisible() && l->text().startsWith(QLatin1String("Leyendo el informe... ")))
                    aLaVista = l->geometry().top() >= comun::kAltoTituloMarco;
            avances.push_back({p->windowTitle(), comun::muestraTituloMarco(p), aLaVista});
        }
    });

    dm->tipoInforme = 2;
    TfmInformes w(*dm);
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    // Counts progress windows still alive when the preview is asked for; 0 means the window is
    // gone first.
    w.muestraInforme = [&](const Informe &) { progresosBajoVistaPrevia += progresos(); };
    w.show();
    QTest::qWait(0);
    // A missing group: the warning comes with no progress window made.
    hijo<QCheckBox>(&w, "chkGpoTodos")->setChecked(false);
    hijo<QPushButton>(&w, "btInforme")->click();
    EXPECT_EQ(mirados.textos(), QStringList{QStringLiteral("Debe seleccionar el grupo de productos para la consulta!")});

    // A long read shows it framed, with its title; it is gone before the preview.
    dm->tipoInforme = 1;
    TfmInformes cuentas(*dm);
    cuentas.setAttribute(Qt::WA_DeleteOnClose, false);
    cuentas.muestraInforme = w.muestraInforme;
    cuentas.show();
    QTest::qWait(0);
    hijo<QAbstractButton>(&cuentas, "rgCtasOpciones_4")->click();
    vigia.start();
    hijo<QPushButton>(&cuentas, "btInforme")->click();
    vigia.stop();
    // Puts back the fixture's script, so later tests do not answer through this local object.
    comun::fijaAvisos(&avisos);
    EXPECT_EQ(progresosBajoMensajes, 0);
    EXPECT_EQ(progresosBajoVistaPrevia, 0);
    ASSERT_EQ(avances.size(), 1u);
    EXPECT_EQ(avances[0].titulo, QStringLiteral("Informes"));
    EXPECT_TRUE(avances[0].marco);
    EXPECT_TRUE(avances[0].textoALaVista);
    // The only message is the missing-group warning, so the long read itself raised none.
    EXPECT_EQ(mirados.textos().size(), 1);
    plat::Clock::set({});
}

TEST_F(VentanaInformesTest, EveryReportIsLaidOutAndWrittenToPdf)
{
    cargaHistoria();
    QTemporaryDir dir;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    // The number of options per report type: 2 income, 7 account and 6 product reports.
    const int opciones[3] = {2, 7, 6};
    for (int t = 0; t < 3; ++t) {
        dm->tipoInforme = quint8(t);
        inf.alMostrar();
        inf.cambiaDesde(kDiaHistoria);
        inf.marcaGposTodos(true);
        for (int o = 0; o < opciones[t]; ++o) {
            // Labels each failure with type and option; for example type 1, option 4 shows 14.
            SCOPED_TRACE(t * 10 + o);
            if (t == 0)
                inf.eligeIngre(o);
            else if (t == 1)
                inf.eligeCtas(o);
            else
                inf.eligeProd(o);
            // Income option 1 is also run with tips hidden.
            if (t == 0 && o == 1)
                inf.mostrarPropinas = false;
            ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
            const plat::Informe rep = diseno(inf.informe);
            EXPECT_EQ(rep.titulo, inf.informe.titulo);
            EXPECT_FALSE(rep.filas.empty());
            const QString pdf = dir.filePath(QStringLiteral("%1_%2.pdf").arg(t).arg(o));
            ASSERT_TRUE(plat::escribePdf(rep, pdf));
            QFile f(pdf);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Every PDF file begins with the bytes "%PDF".
            EXPECT_TRUE(f.read(4) == "%PDF");
        }
    }
    EXPECT_TRUE(avisos.mostrados.isEmpty());
}

TEST_F(VentanaInformesTest, TheCashierLayoutPutsEachPaymentUnderItsCheck)
{
    cargaHistoria();
    dm->tipoInforme = 0;
    ServicioInformes s(*dm);
    Informes inf(*dm, s);
    inf.alMostrar();
    inf.cambiaDesde(kDiaHistoria);
    ASSERT_EQ(inf.verInforme(), Informes::Resultado::Listo);
    const plat::Informe rep = diseno(inf.informe);
    // Three checks and three payments.
    ASSERT_EQ(rep.filas.size(), 6u);
    EXPECT_EQ(rep.filas[1][15].toString(), QStringLiteral("1 EFECTIVO"));
    EXPECT_EQ(rep.filas[2][15].toString(), QStringLiteral("2 TARJETA DE CRÉDITO O DÉBITO 4321"));
    EXPECT_EQ(rep.resumen.notas.front(), QStringLiteral("RESUMEN FORMAS DE PAGO"));
    // Only the first 24 characters are compared.
    EXPECT_EQ(rep.identificacion.left(24), QStringLiteral("\"Vendaro\" - cajeros.prt "));
}

} // namespace
} // namespace vendaroad
