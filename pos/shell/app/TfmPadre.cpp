#include "pos/shell/app/TfmPadre.h"

#include "pos/shell/data/Arranque.h"
#include "pos/shell/data/Codigos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/EsperaPintada.h"
#include "pos/shell/app/Pendientes.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/app/TfmAcceso.h"
#include "pos/shell/app/TfmInicio.h"
#include "pos/shell/app/Version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vendaro {

namespace {

constexpr int AnchoMenu = 149;
constexpr int AnchoBotonMenu = 137;
// Menu buttons and the logo take their full height when the screen has room
// and shrink down to these heights on short screens (600 pixels), so that
// every command stays on the screen.
constexpr int AltoBotonMenu = 56;
constexpr int AltoMinimoBotonMenu = 40;
constexpr int AltoLogo = 96;
constexpr int AltoMinimoLogo = 48;
// The size the main window prefers as a movable window.
constexpr QSize kTamanoPreferido(1280, 800);
// How long the window system gets to draw the "working" note before a long
// step blocks the window.
constexpr int kPintadoNotaMs = 150;

TDsFancyButton *botonMenu(const QString &caption, const QString &nombre, QWidget *parent,
                          QColor cara = QColor(0, 70, 140))
{
    auto *b = new TDsFancyButton(caption, parent);
    b->setObjectName(nombre);
    b->beginLoad();
    auto *e = b->fancyEffects();
    e->setShape(TBtnShape::btnRectangle);
    e->setTextStyle(TTextStyle::txNone);
    e->setFaceColor(cara);
    e->setFrameColor(cara.darker(220));
    e->setFrameWidth(4);
    e->setCornerRadius(10);
    e->setHoverColor(Qt::white);
    b->setFontColor(Qt::white);
    // The largest type (18 pixels down to 13) whose caption fits the button.
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    for (int px = 18; px >= 13; --px) {
        f.setPixelSize(px);
        if (QFontMetrics(f).horizontalAdvance(caption) <= AnchoBotonMenu - 16)
            break;
    }
    b->setFont(f);
    b->endLoad();
    b->setFixedWidth(AnchoBotonMenu);
    b->setMinimumHeight(AltoMinimoBotonMenu);
    b->setMaximumHeight(AltoBotonMenu);
    b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel *grupoMenu(const QString &texto, QWidget *parent)
{
    auto *lb = new QLabel(texto, parent);
    lb->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    f.setBold(true);
    lb->setFont(f);
    lb->setStyleSheet(QStringLiteral("color: #003366;"));
    return lb;
}

} // namespace

TfmPadre::TfmPadre(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TfmPadre"));
    setWindowTitle(QStringLiteral("Vendaro"));
    aplicaBanderasVentana();

    auto *raiz = new QHBoxLayout(this);
    // The window keeps the screen's size: a screen being built never widens
    // it past the screen's edge (its minimum is the screen's business).
    raiz->setSizeConstraint(QLayout::SetNoConstraint);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    creaMenu();
    raiz->addWidget(pnlMenu);

    area_ = new QWidget(this);
    area_->setObjectName(QStringLiteral("areaPantallas"));
    area_->setAutoFillBackground(true);
    QPalette pal = area_->palette();
    pal.setColor(QPalette::Window, QColor(236, 240, 244));
    area_->setPalette(pal);
    areaLayout_ = new QVBoxLayout(area_);
    areaLayout_->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(area_, 1);

    resize(kTamanoPreferido);
}

TfmPadre::~TfmPadre()
{
    if (cursorEspera_)
        QGuiApplication::restoreOverrideCursor();
}

void TfmPadre::creaMenu()
{
    pnlMenu = new QWidget(this);
    pnlMenu->setObjectName(QStringLiteral("pnlMenu"));
    pnlMenu->setFixedWidth(AnchoMenu);
    pnlMenu->setAutoFillBackground(true);
    QPalette pal = pnlMenu->palette();
    pal.setColor(QPalette::Window, Qt::white);
    pnlMenu->setPalette(pal);
    auto *col = new QVBoxLayout(pnlMenu);
    col->setContentsMargins(6, 6, 6, 6);
    col->setSpacing(6);

    imgLogo = new QLabel(pnlMenu);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedWidth(AnchoBotonMenu);
    imgLogo->setMinimumHeight(AltoMinimoLogo);
    imgLogo->setMaximumHeight(AltoLogo);
    imgLogo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    imgLogo->setAlignment(Qt::AlignCenter);
    imgLogo->setToolTip(QStringLiteral("Funciones de cajero [F12]"));
    imgLogo->setCursor(Qt::PointingHandCursor);
    QFont fl(QStringLiteral("Arial"));
    fl.setPixelSize(22);
    fl.setBold(true);
    imgLogo->setFont(fl);
    imgLogo->setStyleSheet(QStringLiteral("color: #003366;"));
    imgLogo->setText(QStringLiteral("VENDARO"));
    imgLogo->installEventFilter(this);
    // The logo shares the column's height with the menu pages, one to six,
    // up to its full height.
    col->addWidget(imgLogo, 1);
    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, &TfmPadre::imgLogoClick);

    // The page control's tabs are never shown: the two pages change by the
    // "Opciones" and "Regresar" buttons.
    pcMenu = new QStackedWidget(pnlMenu);
    pcMenu->setObjectName(QStringLiteral("pcMenu"));
    col->addWidget(pcMenu, 6);

    tsPpal = new QWidget(pcMenu);
    tsPpal->setObjectName(QStringLiteral("tsPpal"));
    auto *ppal = new QVBoxLayout(tsPpal);
    ppal->setContentsMargins(0, 0, 0, 0);
    ppal->setSpacing(6);
    const std::pair<const char *, const char *> principales[] = {
        {"M e s a", "fbtnMesa"},       {"C a r t a", "fbtnCarta"},  {"Desctos / Cargos", "fbtnDesctos"},
        {"Imprimir", "fbtnImprimir"},  {"Pagar", "fbtnPagarOp"},    {"Efectivo", "fbtnPagar"},
        {"Llevar", "fbtnLlevar"},      {"Directo", "fbtnDirecto"},  {"Opciones", "fbtnOpciones"},
    };
    for (const auto &[caption, nombre] : principales)
        ppal->addWidget(botonMenu(QString::fromUtf8(caption), QString::fromLatin1(nombre), tsPpal), 0,
                        Qt::AlignHCenter);
    ppal->addStretch();
    auto *salir = botonMenu(QStringLiteral("Salir"), QStringLiteral("fbtnSalir"), tsPpal, QColor(200, 0, 0));
    ppal->addWidget(salir, 0, Qt::AlignHCenter);
    pcMenu->addWidget(tsPpal);

    tsOps = new QWidget(pcMenu);
    tsOps->setObjectName(QStringLiteral("tsOps"));
    auto *ops = new QVBoxLayout(tsOps);
    ops->setContentsMargins(0, 0, 0, 0);
    ops->setSpacing(6);
    ops->addWidget(grupoMenu(QStringLiteral("|-------Mesa-------|"), tsOps));
    ops->addWidget(botonMenu(QStringLiteral("Cambiar datos"), QStringLiteral("fbtnCambiarDatos"), tsOps), 0,
                   Qt::AlignHCenter);
    ops->addWidget(botonMenu(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), tsOps), 0,
                   Qt::AlignHCenter);
    ops->addSpacing(12);
    ops->addWidget(grupoMenu(QStringLiteral("|----Productos----|"), tsOps));
    ops->addWidget(botonMenu(QStringLiteral("Mover"), QStringLiteral("fbtnMover"), tsOps), 0, Qt::AlignHCenter);
    ops->addWidget(botonMenu(QStringLiteral("Eliminar"), QStringLiteral("fbtnEliminar"), tsOps), 0,
                   Qt::AlignHCenter);
    ops->addWidget(botonMenu(QStringLiteral("Re-imprimir"), QStringLiteral("fbtnReimprimir"), tsOps), 0,
                   Qt::AlignHCenter);
    ops->addStretch();
    ops->addWidget(botonMenu(QStringLiteral("Regresar"), QStringLiteral("fbtnRegresar"), tsOps, QColor(90, 90, 90)),
                   0, Qt::AlignHCenter);
    pcMenu->addWidget(tsOps);
    pcMenu->setCurrentWidget(tsPpal);

    connect(salir, &TDsFancyButton::clicked, this, &TfmPadre::fbtnSalirClick);
    connect(boton(QStringLiteral("fbtnOpciones")), &TDsFancyButton::clicked, this, &TfmPadre::fbtnOpcionesClick);
    connect(boton(QStringLiteral("fbtnRegresar")), &TDsFancyButton::clicked, this, &TfmPadre::fbtnRegresarClick);
}

TDsFancyButton *TfmPadre::boton(const QString &nombre) const
{
    return pnlMenu->findChild<TDsFancyButton *>(nombre);
}

void TfmPadre::conecta(Tdm &dm, PreguntasFrente &preguntas)
{
    dm_ = &dm;
    preguntas_ = &preguntas;
    servicios_ = std::make_unique<ServiciosPadre>(dm, preguntas, *this);
}

void TfmPadre::registraPantalla(int numero, FabricaPantalla fabrica)
{
    fabricas_[numero] = std::move(fabrica);
}

// ------------------------------------------------------------------ services

QChar TfmPadre::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    return preguntas_->muestraMensaje(tipo, texto, teclas);
}

void TfmPadre::cierraTransaccion(fb::Transaction &tr)
{
    vendaro::cierraTransaccion(*dm_, tr);
}

QString TfmPadre::leeVersion(const QString &nombre)
{
    return vendaro::leeVersion(nombre);
}

QWidget *TfmPadre::creaPantalla(int numero)
{
    const auto f = fabricas_.find(numero);
    if (f != fabricas_.end() && f->second)
        return f->second(*this, area_);
    switch (numero) {
    case pantalla::kInicioOperaciones:
        return new TfmInicio(*dm_, *preguntas_, *this, area_);
    case pantalla::kCuentas:
        return new TfmPendiente(QStringLiteral("TfmCuentas"), QStringLiteral("Cuentas abiertas"), true, area_);
    case pantalla::kAcceso:
        return new TfmAcceso(*dm_, *preguntas_, *this, area_);
    case pantalla::kCaptura:
        return new TfmPendiente(QStringLiteral("TfmCaptura"), QStringLiteral("Captura de pedido"), false, area_);
    case pantalla::kFuncionesCaja:
        return new TfmPendiente(QStringLiteral("TfmFuncCaja"), QStringLiteral("Funciones de cajero"), false, area_);
    case pantalla::kVentasMostrador:
        return new TfmPendiente(QStringLiteral("TfmVentas"), QStringLiteral("Ventas de mostrador"), true, area_);
    default:
        return nullptr;
    }
}

void TfmPadre::cierraPantallaActiva()
{
    QPointer<QWidget> anterior = pantalla_;
    pantalla_ = nullptr;
    numeroPantalla_ = -1;
    if (!anterior)
        return;
    // The switch may start inside one of the old screen's own handlers: the
    // screen is only hidden and detached here, and freed once control is
    // back in the event loop.
    try {
        anterior->close();
    } catch (...) {
        // An error while closing the old screen does not stop the switch.
    }
    if (anterior) {
        anterior->hide();
        areaLayout_->removeWidget(anterior);
        anterior->deleteLater();
    }
}

void TfmPadre::instalaPantalla(QWidget *pantalla, int numero)
{
    pantalla_ = pantalla;
    numeroPantalla_ = numero;
    areaLayout_->addWidget(pantalla);
}

void TfmPadre::fijaVersionPantalla(QWidget *pantalla)
{
    auto *lb = pantalla->findChild<QLabel *>(QStringLiteral("lbVersion"));
    if (!lb)
        return;
    protege(*preguntas_, [&] { lb->setText(QStringLiteral("Versión ") + leeVersion(QStringLiteral("FileVersion"))); });
}

void TfmPadre::cambiaPantalla(int pantalla)
{
    if (pantalla < pantalla::kPrimera || pantalla > pantalla::kUltima)
        return;
    cierraPantallaActiva();
    QWidget *nueva = creaPantalla(pantalla);
    if (!nueva)
        return;
    instalaPantalla(nueva, pantalla);
    if (pantalla == pantalla::kAcceso) {
        acceso()->logica().setBanderaInicio(false);
        acceso()->ocultaCerrar();
    }
    if (pantalla == pantalla::kCuentas || pantalla == pantalla::kAcceso || pantalla == pantalla::kVentasMostrador)
        fijaVersionPantalla(nueva);
    nueva->show();
}

TfmAcceso *TfmPadre::acceso() const
{
    return qobject_cast<TfmAcceso *>(pantalla_.data());
}

// ------------------------------------------------------------------ start-up

void TfmPadre::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!arrancado_ && dm_) {
        arrancado_ = true;
        // After the show has finished: start-up may show messages and close
        // the window.
        QTimer::singleShot(0, this, &TfmPadre::ejecutaArranque);
    }
}

void TfmPadre::ejecutaArranque()
{
    if (arranqueHecho_)
        return;
    arranqueHecho_ = true;
    QString version;
    protege(*preguntas_, [&] { version = leeVersion(QStringLiteral("FileVersion")); });
    const bool ok = protege(*preguntas_, [&] { Arranque(*dm_, *this).ejecuta(version); });
    // A database fault on the waiter path still leaves the sign-in usable.
    if (!ok && !cerrado_ && pantalla_ && !pantalla_->isVisible())
        pantalla_->show();
}

void TfmPadre::muestraMenuPrincipal()
{
    pcMenu->setCurrentWidget(tsPpal);
}

// mover_pantalla "1" lets the user move the main window by its title bar.
// Any other value keeps it fixed: a window without a frame over the whole
// screen that cannot be dragged, as a touch terminal needs (the counterpart
// of docking the form in place).
void TfmPadre::fijaArrastre(bool arrastrable)
{
    if (arrastrable == arrastrable_)
        return;
    arrastrable_ = arrastrable;
    const bool visible = isVisible();
    aplicaBanderasVentana();
    if (visible)
        muestraEnPantalla();
}

QRect TfmPadre::geometriaEn(const QRect &disponible, bool arrastrable, int marco)
{
    if (!arrastrable)
        return disponible;
    const QSize tamano = kTamanoPreferido.boundedTo(disponible.size() - QSize(0, marco));
    QRect r(QPoint(), tamano);
    r.moveCenter(disponible.center());
    r.moveTop(std::max(r.top(), disponible.top() + marco));
    return r;
}

// Touch terminals often run without a window manager, so "maximised" is not
// asked of one: the window takes the screen's free area itself.
void TfmPadre::muestraEnPantalla()
{
    ajustaAPantalla();
    show();
    QScreen *pantalla = screen();
    disconnect(pantallaCambia_);
    if (pantalla)
        pantallaCambia_ = connect(pantalla, &QScreen::availableGeometryChanged, this, [this] {
            if (!arrastrable_)
                ajustaAPantalla();
        });
}

void TfmPadre::ajustaAPantalla()
{
    QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!pantalla)
        return;
    const int marco = arrastrable_ ? style()->pixelMetric(QStyle::PM_TitleBarHeight) : 0;
    setGeometry(geometriaEn(pantalla->availableGeometry(), arrastrable_, marco));
}

void TfmPadre::aplicaBanderasVentana()
{
    if (arrastrable_)
        setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    else
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
}

void TfmPadre::cierraPrograma()
{
    close();
}

void TfmPadre::creaAcceso()
{
    cierraPantallaActiva();
    instalaPantalla(new TfmAcceso(*dm_, *preguntas_, *this, area_), pantalla::kAcceso);
    pantalla_->hide();
}

void TfmPadre::fijaBanderaInicio(bool inicio)
{
    if (TfmAcceso *a = acceso())
        a->logica().setBanderaInicio(inicio);
}

void TfmPadre::modoMesero()
{
    boton(QStringLiteral("fbtnPagar"))->hide();
    boton(QStringLiteral("fbtnPagarOp"))->hide();
    setWindowTitle(QStringLiteral("TERMINAL DE MESERO"));
}

void TfmPadre::ocultaCerrarAcceso()
{
    if (TfmAcceso *a = acceso())
        a->ocultaCerrar();
}

void TfmPadre::muestraAcceso(const QString &version)
{
    if (TfmAcceso *a = acceso()) {
        a->fijaVersion(version);
        a->show();
    }
}

void TfmPadre::muestraMenuIzquierdo(bool visible)
{
    pnlMenu->setVisible(visible);
}

void TfmPadre::fijaTitulo(const QString &titulo)
{
    setWindowTitle(titulo);
}

void TfmPadre::cargaImagenLogo(const QString &archivo)
{
    QPixmap px;
    if (px.load(dm_->carpetaTrabajo() + QLatin1Char('/') + archivo)) {
        logo_ = px;
        muestraLogo();
    }
}

// A step that keeps the program waiting (the day cut waiting for a lock, a
// claim meeting a held row) is announced before it starts: a note in the
// middle of the window the user looks at and the wait cursor, painted at
// once (a step run through ejecutaEnEspera keeps them drawn until it ends).
// The dialog answered just before leaves no trace.
void TfmPadre::indicaTrabajo(const QString &texto)
{
    if (texto.isEmpty()) {
        if (notaTrabajo_)
            notaTrabajo_->hide();
        if (cursorEspera_) {
            QGuiApplication::restoreOverrideCursor();
            cursorEspera_ = false;
        }
        return;
    }
    // Over the window the user is looking at: a dialog still open (a move
    // or a cancel waits with its dialog up), or the main window.
    QWidget *sobre = this;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != this && modal->isVisible())
        sobre = modal;
    if (notaTrabajo_ && notaTrabajo_->parentWidget() != sobre)
        notaTrabajo_->setParent(sobre);
    if (!notaTrabajo_) {
        notaTrabajo_ = new QLabel(sobre);
        notaTrabajo_->setObjectName(QStringLiteral("lbTrabajando"));
        notaTrabajo_->setAlignment(Qt::AlignCenter);
        notaTrabajo_->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(20);
        f.setBold(true);
        notaTrabajo_->setFont(f);
        notaTrabajo_->setStyleSheet(QStringLiteral("color: white; background-color: #003366; "
                                                   "border: 3px solid #001a33; padding: 24px 36px;"));
    }
    notaTrabajo_->setText(texto);
    notaTrabajo_->adjustSize();
    notaTrabajo_->move((sobre->width() - notaTrabajo_->width()) / 2, (sobre->height() - notaTrabajo_->height()) / 2);
    notaTrabajo_->raise();
    notaTrabajo_->show();
    if (!cursorEspera_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        cursorEspera_ = true;
    }
    // The window system gets a moment to take the dialog away and have the
    // window (with the note) drawn again; no input is taken meanwhile.
    QElapsedTimer reloj;
    reloj.start();
    do {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
        QThread::msleep(10);
    } while (reloj.elapsed() < kPintadoNotaMs);
    sobre->repaint();
}

// The step runs beside the window thread, which goes on drawing the window
// (and the note over it) until the step ends.
void TfmPadre::ejecutaEnEspera(const std::function<void()> &paso)
{
    esperaPintando(paso);
}

// The logo's height follows the screen's: the picture is scaled to it.
void TfmPadre::muestraLogo()
{
    if (!logo_.isNull())
        imgLogo->setPixmap(logo_.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ------------------------------------------------------------------ commands

void TfmPadre::imgLogoClick()
{
    if (pnlMenu->isHidden() || !servicios_)
        return;
    protege(*preguntas_, [&] { servicios_->clicLogo(); });
}

void TfmPadre::fbtnSalirClick()
{
    protege(*preguntas_, [&] { servicios_->salir(); });
}

void TfmPadre::fbtnOpcionesClick()
{
    pcMenu->setCurrentWidget(tsOps);
}

void TfmPadre::fbtnRegresarClick()
{
    pcMenu->setCurrentWidget(tsPpal);
}

bool TfmPadre::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == imgLogo && e->type() == QEvent::Resize)
        muestraLogo();
    if (obj == imgLogo && e->type() == QEvent::MouseButtonRelease) {
        auto *m = static_cast<QMouseEvent *>(e);
        if (m->button() == Qt::LeftButton && imgLogo->rect().contains(m->position().toPoint()))
            imgLogoClick();
        return true;
    }
    return QWidget::eventFilter(obj, e);
}

void TfmPadre::closeEvent(QCloseEvent *e)
{
    if (cerrado_) {
        e->accept();
        return;
    }
    cerrado_ = true;
    if (porSenal_) {
        // In this order, with the connections still up (the engine's own
        // shutdown waits for this close): what was pending is rolled back, so
        // that nothing the screen does on its way out commits it; the screen
        // gives back what it holds (capture: its table name and its check,
        // with its log line); then the rest is released, the connections
        // dropped and the log line of the signal written.
        if (servicios_)
            servicios_->descartaPendiente();
        cierraPantallaActiva();
        if (servicios_)
            servicios_->cierrePorSenal(senal_);
        e->accept();
        emit programaCerrado();
        return;
    }
    cierraPantallaActiva();
    if (servicios_) {
        try {
            servicios_->cierre();
        } catch (const std::exception &err) {
            preguntas_->muestraMensaje(mensaje::kError, textoError(err), true);
        }
    }
    e->accept();
    emit programaCerrado();
}

void TfmPadre::terminaPorSenal(int senal)
{
    if (cerrado_)
        return;
    porSenal_ = true;
    senal_ = senal;
    close();
}

} // namespace vendaro
