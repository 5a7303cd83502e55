// The main window: exit rules on cashier and waiter terminals, the logo
// click, the screen switch and its services.
#include "tests/shell/app/Ayuda.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/Programa.h"
#include "pos/shell/app/ServiciosPadre.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmPadre.h"
#include "pos/shell/app/Version.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

namespace vendaro {

// Fixture for the main window's services without a real window: a ServiciosPadre built over the
// base fixture's dm, preguntas and marco, so each test calls a service and then reads back what
// marco recorded (screens switched to, closed, busy state).
class PadreTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        // The data module is connected before the services are built, so they start over a
        // connected dm.
        conectaDm();
        servicios = std::make_unique<ServiciosPadre>(*dm, *preguntas, *marco);
    }
    // Signs a user in on dm (id looked up by name, profile and name); tests call it before salir
    // or clicLogo so the services act for that user.
    void firma(const Usuario &u)
    {
        dm->idUsuario = idUsuario(u.nombre);
        dm->idPerfil = u.perfil;
        dm->nombreUsuario = u.nombre;
    }
    std::unique_ptr<ServiciosPadre> servicios;
};

TEST_F(PadreTest, ExitOnACashierTerminalAsks)
{
    dm->terminalCaja = true;
    firma(kCajero);
    // Escape ('X') and 'No' both leave the program open and leave no busy state behind; only the
    // 'S' below closes it.
    for (QChar respuesta : {u'X', u'N'}) {
        preguntas->guion().respondeMensaje(respuesta);
        servicios->salir();
        EXPECT_FALSE(marco->cerrado);
        EXPECT_FALSE(marco->ocupacion.activa());
    }
    preguntas->guion().respondeMensaje(u'S');
    servicios->salir();
    EXPECT_TRUE(marco->cerrado);
    // Three questions in all, two refused and one accepted, each with the same text; the log line
    // is written only by the accepted close.
    EXPECT_EQ(mensajes(), QStringList(3, QStringLiteral("Desea cerrar el programa?")));
    EXPECT_TRUE(preguntas->guion().ultima().teclas);
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("cerrando programa - Ok")});
    // Closing on a cashier terminal switches to no screen at all.
    EXPECT_TRUE(marco->pantallas.empty());
}

TEST_F(PadreTest, ExitOnAWaiterTerminal)
{
    dm->terminalCaja = false;
    struct Caso {
        const char *nombre;
        Usuario usuario;
        bool con1002;
        QChar respuesta; // 0: no question expected
        bool cierra;
    };
    // Each case gives the signed-in user, whether that profile holds permission 1002, the scripted
    // answer and whether the program closes; every case that stays open switches to screen 2, the
    // sign-in.
    const Caso casos[] = {
        {"waiter profile never asked", kMesero, true, QChar(), false},
        {"1002 answered Escape closes", kAdmin, true, u'X', true},
        {"1002 answered No signs in again", kAdmin, true, u'N', false},
        {"without 1002 signs in again", kCajero, false, QChar(), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        // The same services and frame serve every case, so what the previous case recorded is
        // cleared first.
        marco->pantallas.clear();
        marco->cerrado = false;
        firma(c.usuario);
        permiso(c.usuario.perfil, 1002, c.con1002);
        // Messages so far are counted so that only this case's question is checked: one when an
        // answer is scripted, none otherwise.
        const int antes = int(mensajes().size());
        if (!c.respuesta.isNull())
            preguntas->guion().respondeMensaje(c.respuesta);
        servicios->salir();
        EXPECT_EQ(int(mensajes().size()) - antes, c.respuesta.isNull() ? 0 : 1);
        EXPECT_EQ(marco->cerrado, c.cierra);
        // Staying open means exactly one switch to screen 2; closing switches nowhere.
        EXPECT_EQ(marco->pantallas, c.cierra ? std::vector<int>{} : std::vector<int>{2});
    }
    // The question script recorded no failures across all four cases.
    EXPECT_TRUE(preguntas->fallos().isEmpty());
}

TEST_F(PadreTest, WaiterProfileThatIsNotANumberStopsTheExit)
{
    dm->terminalCaja = false;
    firma(kMesero);
    // PERFIL_MESERO now holds text that is not a number, and salir throws the conversion error
    // before it switches a screen or closes.
    parametro(0, QStringLiteral("PERFIL_MESERO"), QStringLiteral("tres"));
    EXPECT_THROW(servicios->salir(), ErrorConversion);
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_FALSE(marco->cerrado);
}

TEST_F(PadreTest, LogoClick)
{
    dm->terminalCaja = true;
    firma(kCajero);
    // Without permission 1401 the click does nothing: no screen, no message and no busy state.
    permiso(kCajero.perfil, 1401, false);
    servicios->clicLogo();
    EXPECT_TRUE(marco->pantallas.empty());
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_FALSE(marco->ocupacion.activa());

    // With 1401 granted the click switches to screen 4, leaves the busy state active and logs the
    // access.
    permiso(kCajero.perfil, 1401, true);
    servicios->clicLogo();
    EXPECT_EQ(marco->pantallas, std::vector<int>{4});
    EXPECT_TRUE(marco->ocupacion.activa());
    EXPECT_EQ(bitacora(), QStringList{QStringLiteral("acceso a las funciones de cajero - ok")});

    // On a waiter terminal the logo is the exit command.
    dm->terminalCaja = false;
    firma(kMesero);
    servicios->clicLogo();
    // The waiter profile gets no question, so screen 2 is appended after the earlier 4.
    EXPECT_EQ(marco->pantallas, (std::vector<int>{4, 2}));
}

TEST_F(PadreTest, CierraTransaccionClosesDatasetsAndCommits)
{
    dm->trConsultas.start();
    dm->qrCuentasEnc.execute();
    // The detail query needs its folio and branch parameters bound before it can execute.
    dm->qrCuentasDet.bind({{"folio", 1}, {"id_sucursal", 1}});
    dm->qrCuentasDet.execute();
    // Closing the transaction also closes every dataset opened under it, here both the header and
    // the detail query.
    cierraTransaccion(*dm, dm->trConsultas);
    EXPECT_FALSE(dm->qrCuentasEnc.isOpen());
    EXPECT_FALSE(dm->qrCuentasDet.isOpen());
    EXPECT_FALSE(dm->trConsultas.active());
    cierraTransaccion(*dm, dm->trConsultas); // idle: nothing to do
}

TEST(Version, ReadsTheBuildsVersionBlock)
{
    EXPECT_FALSE(leeVersion(QStringLiteral("FileVersion")).isEmpty());
    EXPECT_EQ(leeVersion(QStringLiteral("ProductName")), QStringLiteral("Vendaro"));
    try {
        leeVersion(QStringLiteral("NoExiste"));
        // Reached only when no exception is thrown, which fails the test.
        ADD_FAILURE();
    } catch (const ErrorVersion &e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("No existe esa informacion en este ejecutable"));
    }
    try {
        // An empty block means no version information at all, which has its own message, distinct
        // from a missing key.
        leeVersionDe({}, QStringLiteral("FileVersion"));
        ADD_FAILURE();
    } catch (const ErrorVersion &e) {
        EXPECT_EQ(e.mensaje(), QStringLiteral("Lo siento, no hay VersionInfo disponible en este ejecutable."));
    }
    // A 300-character value comes back cut to 261 characters.
    EXPECT_EQ(leeVersionDe({{QStringLiteral("FileVersion"), QString(300, u'9')}}, QStringLiteral("FileVersion")).size(),
              261);
}

// The real main window, with scripted questions.
class VentanaTest : public FrenteBase {
protected:
    void SetUp() override
    {
        FrenteBase::SetUp();
        // The factory builds the scripted questions on Programa's own data module and keeps a
        // plain pointer to them in guion for the tests.
        programa = std::make_unique<Programa>([this](Tdm &d) {
            auto *p = new PreguntasFrenteGuion(d);
            guion = p;
            return p;
        });
        // The working folder is the fixture's files folder and the terminal is named T1 before any
        // test drives the window.
        programa->dm->fijaCarpetaTrabajo(files.dir);
        programa->dm->nombreTerminal = QStringLiteral("T1");
        padre = programa->fmPadre;
    }
    // Programa is destroyed first and its pending events are processed, so they run while the base
    // fixture still stands.
    void TearDown() override
    {
        programa.reset();
        procesaEventos();
        FrenteBase::TearDown();
    }
    std::unique_ptr<Programa> programa;
    PreguntasFrenteGuion *guion = nullptr;
    // Taken from programa in SetUp; TearDown resets programa before anything else.
    TfmPadre *padre = nullptr;
};

TEST_F(VentanaTest, MenuPagesAndScreenSwitch)
{
    EXPECT_EQ(padre->windowTitle(), QStringLiteral("Vendaro"));
    EXPECT_EQ(padre->pnlMenu->width(), 149);
    QStringList principales;
    // Captions are collected in child order, so the expected lists check order as well as content.
    for (auto *b : padre->tsPpal->findChildren<TDsFancyButton *>())
        principales << b->caption();
    EXPECT_EQ(principales, (QStringList{"M e s a", "C a r t a", "Desctos / Cargos", "Imprimir", "Pagar", "Efectivo",
                                        "Llevar", "Directo", "Opciones", "Salir"}));
    QStringList opciones;
    for (auto *b : padre->tsOps->findChildren<TDsFancyButton *>())
        opciones << b->caption();
    EXPECT_EQ(opciones, (QStringList{"Cambiar datos", "Cancelar", "Mover", "Eliminar", "Re-imprimir", "Regresar"}));
    QStringList grupos;
    for (auto *l : padre->tsOps->findChildren<QLabel *>())
        grupos << l->text();
    EXPECT_EQ(grupos, (QStringList{"|-------Mesa-------|", "|----Productos----|"}));

    // Opciones shows the options page and Regresar brings back the main page in the same stacked
    // widget.
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnOpciones")), Qt::LeftButton);
    EXPECT_EQ(padre->pcMenu->currentWidget(), padre->tsOps);
    QTest::mouseClick(padre->boton(QStringLiteral("fbtnRegresar")), Qt::LeftButton);
    EXPECT_EQ(padre->pcMenu->currentWidget(), padre->tsPpal);

    // Screens 1, 3, 4 and 5 stand in until their modules arrive; each switch
    // frees the screen before.
    const char *nombres[] = {"TfmCuentas", "TfmCuentas", "TfmAcceso", "TfmCaptura", "TfmFuncCaja", "TfmVentas"};
    // The sign-in by the switch: start flag clear, "Cerrar" hidden.
    padre->cambiaPantalla(2);
    ASSERT_TRUE(padre->acceso());
    EXPECT_FALSE(padre->acceso()->logica().banderaInicio());
    EXPECT_TRUE(padre->acceso()->fbtnCerrar->isHidden());
    EXPECT_EQ(padre->acceso()->lbVersion->text(), QStringLiteral("Versión ") + leeVersion(QStringLiteral("FileVersion")));

    // A QPointer nulls itself when its screen is freed, which is how each switch is seen to free
    // the screen before.
    QPointer<QWidget> anterior = padre->pantalla();
    for (int n : {1, 3, 4, 5}) {
        padre->cambiaPantalla(n);
        ASSERT_TRUE(padre->pantalla());
        EXPECT_EQ(padre->pantalla()->objectName(), QString::fromLatin1(nombres[n]));
        // The old screen is checked only after events run, so a deferred deletion also counts as
        // freed.
        procesaEventos();
        EXPECT_TRUE(anterior.isNull());
        anterior = padre->pantalla();
    }
    // Screen 5 carries its own version label with the same "Versión " + FileVersion text as the
    // sign-in.
    auto *version = padre->pantalla()->findChild<QLabel *>(QStringLiteral("lbVersion"));
    ASSERT_TRUE(version);
    EXPECT_EQ(version->text(), QStringLiteral("Versión ") + leeVersion(QStringLiteral("FileVersion")));

    // Any other number leaves the current screen open.
    padre->cambiaPantalla(7);
    procesaEventos();
    // Number 7 is no known screen, so both the screen and its number stay at 5.
    EXPECT_EQ(padre->pantalla(), anterior.data());
    EXPECT_EQ(padre->numeroPantalla(), 5);
}

// The switch started inside the old screen's own handler: the sign-in's
// "Entrar" switches to the start of operations, which replaces it.
TEST_F(VentanaTest, ScreenSwitchFromInsideItsOwnHandler)
{
    // Start-up on a cashier terminal shows the sign-in with its start flag.
    padre->show();
    procesaEventos();
    // Guarded because the sign-in is freed after its own Entrar handler switches screens.
    QPointer<TfmAcceso> acceso = padre->acceso();
    ASSERT_TRUE(acceso);
    EXPECT_TRUE(acceso->isVisible());
    EXPECT_TRUE(padre->pnlMenu->isHidden());
    EXPECT_TRUE(acceso->logica().banderaInicio());
    acceso->edUsuario->setText(QStringLiteral("cajero"));
    acceso->edContrasena->setText(kCajero.clave);
    QTest::mouseClick(acceso->fbtnEntrar, Qt::LeftButton);
    // The switch has taken effect when the click returns: screen 0, the start screen.
    EXPECT_EQ(padre->numeroPantalla(), 0);
    EXPECT_EQ(padre->pantalla()->objectName(), QStringLiteral("TfmInicio"));
    procesaEventos();
    // Once events are processed the sign-in has been freed.
    EXPECT_TRUE(acceso.isNull());
    EXPECT_TRUE(guion->fallos().isEmpty()) << guion->fallos().join(QLatin1Char('\n')).toStdString();
}

// Everything the main window shows lies inside the screen it fills: each
// command of both menu pages, the version label, the sign-in's fields,
// buttons and logo, on a 1024 × 768 and on an 800 × 600 touch screen.
TEST_F(VentanaTest, FixedWindowFillsTheScreenWithEverythingOnIt)
{
    // Shown as the program does, it takes the whole (offscreen) screen.
    padre->muestraEnPantalla();
    procesaEventos();
    ASSERT_TRUE(padre->screen());
    EXPECT_EQ(padre->geometry(), padre->screen()->availableGeometry());

    // Collects each visible child that is not a window of its own and whose rectangle, mapped into
    // the window's coordinates, is not wholly inside the window, named by object and class.
    const auto fueraDeLaVentana = [this] {
        QStringList fuera;
        for (QWidget *w : padre->findChildren<QWidget *>()) {
            if (w->isWindow() || !w->isVisibleTo(padre))
                continue;
            const QRect r(w->mapTo(padre, QPoint(0, 0)), w->size());
            if (!padre->rect().contains(r))
                fuera << w->objectName() + QLatin1Char(' ') + w->metaObject()->className();
        }
        return fuera;
    };
    for (const QRect disponible : {QRect(0, 0, 1024, 768), QRect(0, 0, 800, 600)}) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(disponible.width()).arg(disponible.height()).toStdString());
        // A fixed window's geometry is exactly the free area, as the GeometriaVentana cases show.
        padre->setGeometry(TfmPadre::geometriaEn(disponible, false));
        // The sign-in (menu hidden) and a screen with the menu and version.
        padre->cambiaPantalla(2);
        // The sign-in is shown with the left menu hidden, as the program shows it.
        padre->muestraMenuIzquierdo(false);
        procesaEventos();
        EXPECT_EQ(padre->geometry(), disponible); // no minimum size pushes it out
        EXPECT_TRUE(padre->acceso()->lbVersion->isVisibleTo(padre));
        EXPECT_EQ(fueraDeLaVentana(), QStringList());
        padre->cambiaPantalla(1);
        padre->muestraMenuIzquierdo(true);
        // Only the current page's buttons are visible, so each menu page is checked in turn.
        for (QWidget *pagina : {padre->tsPpal, padre->tsOps}) {
            padre->pcMenu->setCurrentWidget(pagina);
            procesaEventos();
            EXPECT_EQ(padre->geometry(), disponible);
            EXPECT_TRUE(padre->pantalla()->findChild<QLabel *>(QStringLiteral("lbVersion"))->isVisibleTo(padre));
            // Ten commands on the main page and six on the options page, matching the captions
            // checked in MenuPagesAndScreenSwitch.
            EXPECT_EQ(pagina->findChildren<TDsFancyButton *>().size(), pagina == padre->tsPpal ? 10 : 6);
            EXPECT_EQ(fueraDeLaVentana(), QStringList());
        }
    }
}

// A long step announces itself before the window thread blocks: a note over
// the current screen with the wait cursor, both gone when it ends.
TEST_F(VentanaTest, AWorkingNoteShowsOverTheScreenWithTheWaitCursorUntilTheStepEnds)
{
    padre->setGeometry(TfmPadre::geometriaEn(QRect(0, 0, 1024, 768), false));
    padre->show();
    padre->cambiaPantalla(4);
    procesaEventos();
    const QString texto = QStringLiteral("Realizando el corte de caja, espere un momento...");
    // A non-empty text shows the note lbTrabajando and sets the wait cursor as the application's
    // override cursor.
    padre->indicaTrabajo(texto);
    auto *nota = padre->findChild<QLabel *>(QStringLiteral("lbTrabajando"));
    ASSERT_TRUE(nota);
    EXPECT_TRUE(nota->isVisible());
    EXPECT_EQ(nota->text(), texto);
    const QRect area(nota->pos(), nota->size());
    EXPECT_TRUE(padre->rect().contains(area));
    // Drawn over the screen, not under it.
    EXPECT_EQ(padre->grab().toImage().pixelColor(area.left() + 8, area.center().y()), QColor(0x00, 0x33, 0x66));
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

    // An empty text hides the note and restores the cursor.
    padre->indicaTrabajo(QString());
    EXPECT_FALSE(nota->isVisible());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
}

// A database step under the working note runs beside the window thread: a
// window marked for drawing is drawn while the step runs, a call queued
// during the step waits for its end (and then runs), no timer fires
// meanwhile, and the step's error reaches the caller.
TEST_F(VentanaTest, AStepUnderTheWorkingNoteLetsTheWindowPaintAndHoldsEverythingElse)
{
    class Lienzo : public QWidget {
    public:
        // Atomic because paint events bump it on the window thread while the step polls it from
        // its own thread.
        std::atomic<int> pintadas{0};

    protected:
        void paintEvent(QPaintEvent *) override { ++pintadas; }
    };
    Lienzo lienzo;
    lienzo.resize(200, 100);
    lienzo.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&lienzo));
    procesaEventos();
    std::atomic<bool> tic{false}, cola{false};
    // A 5 ms timer; if any timer fired during the step, tic would be set while the step is still
    // sleeping.
    QTimer reloj;
    reloj.setInterval(5);
    QObject::connect(&reloj, &QTimer::timeout, [&] { tic = true; });
    reloj.start();
    const int antes = lienzo.pintadas.load();
    // The canvas is marked for drawing before the step, so a paint seen during the step proves
    // drawing went on beside it.
    lienzo.update();
    bool pintada = false, ticDurante = true, colaDurante = true;
    padre->ejecutaEnEspera([&] {
        QElapsedTimer t;
        t.start();
        // Cleared at the step's start so that only a tick during the step counts.
        tic = false;
        QMetaObject::invokeMethod(qApp, [&] { cola = true; }, Qt::QueuedConnection);
        // Waits up to 5000 ms for the canvas to be drawn, polling every 10 ms.
        while (lienzo.pintadas.load() == antes && t.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        pintada = lienzo.pintadas.load() > antes;
        // A further 200 ms, forty timer intervals, gives a timer or the queued call ample time to
        // run if the step let it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ticDurante = tic;
        colaDurante = cola;
    });
    reloj.stop();
    EXPECT_TRUE(pintada) << "the window was not drawn while the step ran";
    EXPECT_FALSE(ticDurante);
    EXPECT_FALSE(colaDurante);
    procesaEventos();
    EXPECT_TRUE(cola) << "the queued call runs once the step has ended";
    // An exception thrown in the step reaches the caller of ejecutaEnEspera unchanged.
    EXPECT_THROW(padre->ejecutaEnEspera([] { throw std::runtime_error("falla del paso"); }), std::runtime_error);
}

// A movable window is an ordinary window of its preferred size, never larger
// than the screen's free area below a title bar; a fixed one covers it all.
TEST(GeometriaVentana, FitsTheScreen)
{
    const struct {
        QRect disponible;
        bool arrastrable;
        QRect esperada;
    } casos[] = {
        {QRect(0, 0, 800, 600), false, QRect(0, 0, 800, 600)},
        {QRect(0, 24, 1024, 744), false, QRect(0, 24, 1024, 744)},
        {QRect(0, 0, 800, 600), true, QRect(0, 30, 800, 570)},
        {QRect(0, 0, 1024, 768), true, QRect(0, 30, 1024, 738)},
        {QRect(0, 0, 1920, 1080), true, QRect(320, 140, 1280, 800)},
        {QRect(1920, 0, 1920, 1080), true, QRect(2240, 140, 1280, 800)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.disponible.x() << ',' << c.disponible.y() << ' ' << c.disponible.width()
                                        << 'x' << c.disponible.height() << (c.arrastrable ? " movable" : " fixed"));
        // The third argument is the title bar's height, 30. Fixed cases return the free area
        // itself; a movable 800 × 600 loses 30 at the top (0,30,800,570); a movable 1920 × 1080
        // gets 1280 × 800 centred at (1920−1280)/2 = 320 and (1080−800)/2 = 140, shifted by the
        // area's own x of 1920 on the second screen.
        EXPECT_EQ(TfmPadre::geometriaEn(c.disponible, c.arrastrable, 30), c.esperada);
    }
}

} // namespace vendaro
