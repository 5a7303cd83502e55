/*
 * Main window of the back office: it holds the area where the child windows open, a status bar of
 * three panels, the menus, a tool bar and two side docks. Every menu entry, tool button and dock
 * item forwards to one named action, and each action calls the Principal logic or opens a window
 * through abreVentana and creaVentana. The bars are built after the menus because they look the
 * actions up by name. The menus, tool bar and docks stay disabled or hidden until entraSesion and
 * return to that state in saleSesion. An application-wide event filter lets a child window's Alt
 * mnemonics win over the menu bar's.
 */
#include "backoffice/app/Tppal.h"

#include "backoffice/app/TfmAcceso.h"
#include "backoffice/catalogs/TfmCartas.h"
#include "backoffice/catalogs/TfmProductos.h"
#include "backoffice/catalogs/TfmSimples.h"
#include "backoffice/inventory/InformesExistencias.h"
#include "backoffice/inventory/TfmInformesInv.h"
#include "backoffice/inventory/TfmInventario.h"
#include "backoffice/inventory/TfmRecetas.h"
#include "backoffice/inventory/TfmMovimientos.h"
#include "backoffice/reports/TfmInformes.h"
#include "backoffice/catalogs/TfmParametros.h"
#include "backoffice/catalogs/TfmSucursales.h"
#include "common/Dialogos.h"
#include "common/Marcos.h"
#include "platform/db/UnidadTrabajo.h"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QDockWidget>
#include <QGuiApplication>
#include <QScreen>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolBox>
#include <QVBoxLayout>
#include <QStyle>
#include <QWidgetAction>

namespace vendaroad {

namespace {

// Keeps a child window's frame as large as its window needs. The area
// maximises a frame to its own size, below what the window's layout needs
// when the side menu leaves too little room, and its controls would be cut;
// held at that size instead, the area scrolls to the rest of it.
class MinimoDeHija : public QObject {
public:
    using QObject::QObject;

protected:
    // On each layout request of the frame it watches, raises the frame's minimum size to what the
    // window's layout now asks for. It returns false, so the frame still handles the event itself.
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            if (auto *sub = qobject_cast<QMdiSubWindow *>(obj))
                sub->setMinimumSize(sub->minimumSizeHint());
        return false;
    }
};

} // namespace

// Builds the area, the status panels, the menus and then the bars, in that order: construyeBarras
// connects its buttons to the actions that construyeMenus stored in acciones_. It then installs
// the window as a filter on the whole application, so eventFilter sees the key events of every
// widget. The destructor removes that filter.
Tppal::Tppal(Tdm &dm, TdmCat &cat, QStringList argumentos, QString boleto, QWidget *parent)
    : QMainWindow(parent), dm_(dm), cat_(cat), principal_(dm, *this), argumentos_(std::move(argumentos)),
      boleto_(std::move(boleto))
{
    setObjectName(QStringLiteral("Tppal"));
    setWindowTitle(QStringLiteral("Vendaro"));
    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("area"));
    // A child window that needs more room than the area has beside the side
    // menu keeps its size and the area scrolls to the rest of it.
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    // Minimum widths of the user, date and version panels, in the order muestraPaneles fills them.
    const int anchos[3] = {250, 300, 50};
    for (int i = 0; i < 3; ++i) {
        paneles_[i] = new QLabel(this);
        paneles_[i]->setObjectName(QStringLiteral("panel%1").arg(i));
        paneles_[i]->setMinimumWidth(anchos[i]);
        statusBar()->addWidget(paneles_[i]);
    }
    construyeMenus();
    construyeBarras();
    qApp->installEventFilter(this);
}

Tppal::~Tppal()
{
    qApp->removeEventFilter(this);
}

// Makes an action owned by the window and files it in acciones_ under `nombre`, the key by which
// the menus, the tool bar and the dock lists find it.
QAction *Tppal::nueva(const QString &nombre, const QString &texto)
{
    auto *a = new QAction(texto, this);
    a->setObjectName(nombre);
    acciones_.insert(nombre, a);
    return a;
}

// Each DefAccion becomes an action whose trigger hands its Accion to principal_.ejecuta; the
// remaining handlers get fixed names. The menu entries are separate actions with their own
// captions and mnemonics, named "mn_" plus the action's name, and they only forward to the named
// action. inicia later finds entries by those names to hide or rename them.
void Tppal::construyeMenus()
{
    // One QAction per handler; menu entries with their own mnemonics trigger it.
    for (const DefAccion &d : acciones()) {
        // The action's own text is just its name; the user sees the captions of the entries that
        // forward to it.
        QAction *a = nueva(QString::fromLatin1(d.nombre), QString::fromLatin1(d.nombre));
        // Copied into the lambda, because `d` refers to an element that is only valid during this
        // pass of the loop.
        const Accion cual = d.accion;
        connect(a, &QAction::triggered, this, [this, cual] { principal_.ejecuta(cual); });
    }
    connect(nueva(QStringLiteral("SeguridadSist"), {}), &QAction::triggered, this, [this] { principal_.seguridad(); });
    connect(nueva(QStringLiteral("CambiarUsuario"), {}), &QAction::triggered, this, [this] { principal_.cambiarUsuario(); });
    connect(nueva(QStringLiteral("CerrarPrograma"), {}), &QAction::triggered, this, [this] { principal_.cerrarPrograma(); });
    connect(nueva(QStringLiteral("calculadoraWin"), {}), &QAction::triggered, this, [this] { principal_.calculadora(); });
    connect(nueva(QStringLiteral("BloqueNotasWin"), {}), &QAction::triggered, this, [this] { principal_.blocDeNotas(); });
    connect(nueva(QStringLiteral("calendarioMes"), {}), &QAction::triggered, this, [this] { muestraCalendario(); });

    // Adds an entry captioned `texto` to menu `m`. Its trigger fires the action named `accion`, so
    // one handler can be reached from several menus, such as "catUnidades" in both catalog menus.
    const auto entrada = [this](QMenu *m, const char *texto, const char *accion) {
        QAction *e = m->addAction(QString::fromUtf8(texto));
        e->setObjectName(QStringLiteral("mn_") + QString::fromLatin1(accion));
        connect(e, &QAction::triggered, acciones_.value(QString::fromLatin1(accion)), &QAction::trigger);
        return e;
    };
    mnPuntoVenta_ = menuBar()->addMenu(QStringLiteral("&Punto de venta"));
    QMenu *sis = mnPuntoVenta_->addMenu(QStringLiteral("&Sistema"));
    entrada(sis, "&Parámetros", "Parametros");
    entrada(sis, "&Usuarios y perfiles", "SeguridadSist");
    sis->addAction(QStringLiteral("&Acerca de..."));
    QMenu *cat = mnPuntoVenta_->addMenu(QStringLiteral("&Catálogos"));
    entrada(cat, "&Datos generales", "catDatosGenerales");
    entrada(cat, "&Areas de trabajo", "catAreas");
    entrada(cat, "&Movimientos de caja", "catMovCaja");
    entrada(cat, "&Formas de pago", "catFormasPago");
    entrada(cat, "&Sucursales", "catSucursales");
    entrada(cat, "&Unidades de medida", "catUnidades");
    entrada(cat, "&Grupos de producto", "catGrupos");
    entrada(cat, "&Lugares de impresión", "catLugaresImp");
    entrada(cat, "&Productos (platillos)", "catProductos");
    entrada(cat, "&Cartas y secciones", "catCartasSecciones");
    entrada(cat, "Clientes", "catClientes");
    entrada(cat, "Control de facturas", "catFactFolios");
    cat->addAction(QStringLiteral("Fac&turas CBB"));
    QMenu *inf = mnPuntoVenta_->addMenu(QStringLiteral("&Informes"));
    entrada(inf, "&Ingresos diarios", "repIngresos");
    entrada(inf, "&Cuentas", "repCuentas");
    entrada(inf, "&Productos", "repProductos");

    mnInventarios_ = menuBar()->addMenu(QStringLiteral("&Inventarios"));
    QMenu *icat = mnInventarios_->addMenu(QStringLiteral("&Catálogos"));
    entrada(icat, "&Almacenes", "catAlmacenes");
    entrada(icat, "&Proveedores", "catProvee");
    entrada(icat, "&Unidades de medida", "catUnidades");
    entrada(icat, "&Impuestos", "catImptos");
    entrada(icat, "Ar&tículos (insumos)", "catArticulos");
    entrada(icat, "&Recetas", "catRecetas");
    entrada(icat, "&Sub-recetas", "catSubrecetas");
    QMenu *mov = mnInventarios_->addMenu(QStringLiteral("&Movimientos"));
    entrada(mov, "&Entradas", "movEntradas");
    entrada(mov, "&Salidas", "movSalidas");
    entrada(mov, "&Traspasos", "movTraspasos");
    entrada(mov, "&Inventario físico", "movFisico");
    entrada(mov, "&Cierre del período", "movCierre");
    QMenu *iinf = mnInventarios_->addMenu(QStringLiteral("&Informes"));
    entrada(iinf, "&Existencias", "repExistencias");
    entrada(iinf, "&Sugerencia de compra", "repReorden");
    entrada(iinf, "&Kardex de artículos", "repKardexArt");
    entrada(iinf, "&Recetario", "repRecetas");
    QMenu *her = mnInventarios_->addMenu(QStringLiteral("&Herramientas"));
    entrada(her, "&Calculadora", "calculadoraWin");
    entrada(her, "&Bloc de notas", "BloqueNotasWin");
    entrada(her, "C&alendario", "calendarioMes");
    // These two sit directly on the menu bar rather than inside a menu, and forward to their named
    // actions.
    mnCambiarUsuario_ = menuBar()->addAction(QStringLiteral("&Cambiar de usuario"));
    connect(mnCambiarUsuario_, &QAction::triggered, acciones_.value(QStringLiteral("CambiarUsuario")), &QAction::trigger);
    QAction *salir = menuBar()->addAction(QStringLiteral("&Salir"));
    connect(salir, &QAction::triggered, acciones_.value(QStringLiteral("CerrarPrograma")), &QAction::trigger);
}

void Tppal::construyeBarras()
{
    tbHerramientas_ = addToolBar(QStringLiteral("Herramientas"));
    tbHerramientas_->setObjectName(QStringLiteral("tbHerramientas"));
    tbHerramientas_->setMovable(false);
    // Adds a tool button named "tb_" plus `accion` and forwards it to the action of that name when
    // one exists. "PuntoVenta", "Inventarios" and "OcultarMenu" get their handlers once the docks
    // have been built.
    const auto boton = [this](const char *texto, const char *accion, const char *hint = nullptr) {
        QAction *b = tbHerramientas_->addAction(QString::fromUtf8(texto));
        b->setObjectName(QStringLiteral("tb_") + QString::fromLatin1(accion));
        if (hint)
            b->setToolTip(QString::fromUtf8(hint));
        if (QAction *a = acciones_.value(QString::fromLatin1(accion)))
            connect(b, &QAction::triggered, a, &QAction::trigger);
        return b;
    };
    boton("Parámetros", "Parametros");
    boton("Usuarios/Perfiles", "SeguridadSist");
    boton("Cambiar usuario", "CambiarUsuario");
    QAction *pv = boton("Punto de venta", "PuntoVenta", "Menú Punto de Venta");
    QAction *inv = boton("Inventarios", "Inventarios", "Menú Inventarios");
    QAction *oc = boton("Ocultar menú", "OcultarMenu", "Ocultar menú");
    boton("Calculadora", "calculadoraWin");
    boton("Notas", "BloqueNotasWin");
    boton("Calendario", "calendarioMes");
    // The expanding spacer pushes "Cerrar programa" to the right end of the bar.
    auto *relleno = new QWidget(tbHerramientas_);
    relleno->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    tbHerramientas_->addWidget(relleno);
    boton("Cerrar programa", "CerrarPrograma");
    // The tool bar stays hidden until entraSesion shows it.
    tbHerramientas_->hide();

    // Builds a fixed side dock holding a tool box with one list per section. Each item stores its
    // action's name in Qt::UserRole, and a click triggers that action. The tool box is also
    // returned through `secciones`, so that muestraBarra and inicia can reach its pages.
    const auto barra = [this](const char *titulo, const char *nombre, QToolBox *&secciones,
                              std::initializer_list<std::pair<const char *, std::initializer_list<std::pair<const char *, const char *>>>> grupos) {
        auto *dock = new QDockWidget(QString::fromUtf8(titulo), this);
        dock->setObjectName(QString::fromLatin1(nombre));
        dock->setFeatures(QDockWidget::NoDockWidgetFeatures);
        secciones = new QToolBox(dock);
        for (const auto &[seccion, entradas] : grupos) {
            auto *lista = new QListWidget(secciones);
            // As wide as its entries, so that the child windows keep the rest.
            lista->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
            for (const auto &[texto, accion] : entradas) {
                auto *it = new QListWidgetItem(QString::fromUtf8(texto), lista);
                it->setData(Qt::UserRole, QString::fromLatin1(accion));
            }
            connect(lista, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
                if (QAction *a = acciones_.value(it->data(Qt::UserRole).toString()))
                    a->trigger();
            });
            secciones->addItem(lista, QString::fromUtf8(seccion));
        }
        // Every section as wide as the widest, so that opening another one
        // leaves the child windows their room.
        int ancho = 0;
        // The size hint follows the current page, so each page is made current in turn. Running
        // from last to first leaves page 0 current at the end. With three sections, the hints of
        // pages 2, 1 and 0 are measured, the widest is kept, and page 0 stays shown.
        for (int i = secciones->count() - 1; i >= 0; --i) {
            secciones->setCurrentIndex(i);
            ancho = std::max(ancho, secciones->sizeHint().width());
        }
        secciones->setMinimumWidth(ancho);
        dock->setWidget(secciones);
        addDockWidget(Qt::LeftDockWidgetArea, dock);
        // Both docks start hidden; muestraBarra shows one of them at a time.
        dock->hide();
        return dock;
    };
    nbPuntoVenta_ = barra(":: Punto de Venta", "nbPuntoVenta", tbxPuntoVenta_,
        {{"Catálogos", {{"Datos generales", "catDatosGenerales"}, {"Areas de trabajo", "catAreas"},
                        {"Movimientos de caja", "catMovCaja"}, {"Formas de pago", "catFormasPago"},
                        {"Sucursales", "catSucursales"}, {"Unidades de medida", "catUnidades"},
                        {"Grupos de productos", "catGrupos"}, {"Lugares de impresión", "catLugaresImp"},
                        {"Productos/Platillos", "catProductos"}, {"Cartas y secciones", "catCartasSecciones"},
                        {"Clientes", "catClientes"}, {"Control de facturas", "catFactFolios"}}},
         {"Informes", {{"Informes de ingresos", "repIngresos"}, {"Informes de cuentas", "repCuentas"},
                       {"Informes de productos", "repProductos"}}}});
    nbInventarios_ = barra(":: Inventarios", "nbInventarios", tbxInventarios_,
        {{"Catálogos", {{"Almacenes", "catAlmacenes"}, {"Proveedores", "catProvee"}, {"Impuestos", "catImptos"},
                        {"Unidades de medida", "catUnidades"}, {"Grupos de productos", "catGrupos"},
                        {"Artículos", "catArticulos"}, {"Subrecetas", "catSubrecetas"}, {"Recetas", "catRecetas"}}},
         {"Movimientos", {{"Entradas", "movEntradas"}, {"Salidas", "movSalidas"}, {"Traspasos", "movTraspasos"},
                          {"Directos", "movDirectos"}, {"Inventario físico", "movFisico"},
                          {"Cierre del periodo", "movCierre"}}},
         {"Informes", {{"Existencias", "repExistencias"}, {"Sugerencia de compra", "repReorden"},
                       {"Kardex de artículos", "repKardexArt"}, {"Recetario", "repRecetas"}}}});
    // These three buttons now act on the docks: each of the first two shows its own dock and hides
    // the other, and the third hides both.
    connect(pv, &QAction::triggered, this, [this] { muestraBarra(nbPuntoVenta_, tbxPuntoVenta_); });
    connect(inv, &QAction::triggered, this, [this] { muestraBarra(nbInventarios_, tbxInventarios_); });
    connect(oc, &QAction::triggered, this, [this] { ocultaBarras(); });
    // Disabled until entraSesion; saleSesion disables them again.
    mnPuntoVenta_->setEnabled(false);
    mnInventarios_->setEnabled(false);
    mnCambiarUsuario_->setEnabled(false);
}

// Lets Principal start from the arguments and the ticket, then fills the panels. It shows the
// Punto de venta and Inventarios menus and tool buttons according to the options. In PDV operation
// it hides recipes and renames sub-recipes to kits, both in the menus and in the Inventarios dock.
// It returns false only for Termina; for Ventana it also opens the sign-in window.
bool Tppal::inicia()
{
    const Principal::Inicio r = principal_.alMostrar(argumentos_, boleto_);
    muestraPaneles();
    const OpcionesRegistro &o = principal_.opciones();
    mnPuntoVenta_->menuAction()->setVisible(o.puntoDeVenta);
    mnInventarios_->menuAction()->setVisible(o.inventarios);
    // These actions were made by construyeBarras under these names, so the lookup finds them.
    findChild<QAction *>(QStringLiteral("tb_PuntoVenta"))->setVisible(o.puntoDeVenta);
    findChild<QAction *>(QStringLiteral("tb_Inventarios"))->setVisible(o.inventarios);
    if (o.operacionPdv) {
        // No recipes; sub-recipes are kits.
        for (QAction *a : findChildren<QAction *>()) {
            if (a->objectName() == QLatin1String("mn_catRecetas") || a->objectName() == QLatin1String("mn_repRecetas"))
                a->setVisible(false);
            if (a->objectName() == QLatin1String("mn_catSubrecetas"))
                a->setText(QStringLiteral("&Kits"));
        }
        for (int s = 0; s < tbxInventarios_->count(); ++s) {
            // Every page that barra adds to a tool box is a QListWidget, so this cast matches what
            // the page is.
            auto *lista = static_cast<QListWidget *>(tbxInventarios_->widget(s));
            for (int i = 0; i < lista->count(); ++i) {
                const QString a = lista->item(i)->data(Qt::UserRole).toString();
                if (a == QLatin1String("catRecetas") || a == QLatin1String("repRecetas"))
                    lista->item(i)->setHidden(true);
                if (a == QLatin1String("catSubrecetas"))
                    lista->item(i)->setText(QStringLiteral("Kits"));
            }
        }
    }
    switch (r) {
    case Principal::Inicio::Termina:
        return false;
    case Principal::Inicio::Detenido:
    case Principal::Inicio::Firmado:
        return true;
    case Principal::Inicio::Ventana:
        muestraAcceso();
        return true;
    }
    // Reached only when `r` holds a value that none of the cases lists.
    return true;
}

void Tppal::muestraPaneles()
{
    paneles_[0]->setText(principal_.panelUsuario);
    paneles_[1]->setText(principal_.panelFecha);
    paneles_[2]->setText(principal_.panelVersion);
}

// Opens the sign-in window as a child with a title bar but no close box; it is deleted when
// closed. A successful sign-in tells Principal, refreshes the panels and closes the frame, while
// cancelling closes the program. The frame is centred across the area and placed one third of the
// way down: in a 1000 x 600 area, a 400 x 300 frame lands at (300, 100).
void Tppal::muestraAcceso()
{
    auto *acceso = new TfmAcceso(dm_);
    QMdiSubWindow *sub = area_->addSubWindow(acceso, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(acceso, &TfmAcceso::entrado, this, [this, sub] {
        principal_.entrado();
        muestraPaneles();
        sub->close();
    });
    connect(acceso, &TfmAcceso::cancelado, this, [this] { cierraPrograma(); });
    sub->show();
    sub->move((area_->width() - sub->width()) / 2, (area_->height() - sub->height()) / 3);
    acceso->edUsuario()->setFocus();
}

// Closes the open catalog windows first, so the child area is empty when the dock opens. It then
// opens the dock's first section, hides the other dock and shows this one.
void Tppal::muestraBarra(QDockWidget *barra, QToolBox *secciones)
{
    cierraHija();
    secciones->setCurrentIndex(0);
    (barra == nbPuntoVenta_ ? nbInventarios_ : nbPuntoVenta_)->hide();
    barra->show();
}

// A non-modal calendar that stays on top and is deleted when closed, so each call makes a new one.
void Tppal::muestraCalendario()
{
    auto *cal = new QDialog(this, Qt::Dialog | Qt::WindowStaysOnTopHint);
    cal->setObjectName(QStringLiteral("TfmCalendario"));
    cal->setWindowTitle(QStringLiteral("Calendario"));
    cal->setAttribute(Qt::WA_DeleteOnClose);
    comun::enmarca(cal);
    // The month takes the client area of 473 x 343; the button row is added under it.
    cal->resize(473, 343 + 52);
    auto *mes = new QCalendarWidget(cal);
    mes->setObjectName(QStringLiteral("calMes"));
    mes->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    mes->setSelectedDate(QDate::currentDate());
    // Without a window manager there is no close box: the window closes
    // with its own button (or Escape).
    auto *btCerrar = new QPushButton(QStringLiteral("&Cerrar"), cal);
    btCerrar->setObjectName(QStringLiteral("btCerrar"));
    connect(btCerrar, &QPushButton::clicked, cal, &QDialog::close);
    auto *l = new QVBoxLayout(cal);
    l->addWidget(mes, 1);
    l->addWidget(btCerrar, 0, Qt::AlignRight);
    cal->show();
}

// Each frame's close sits in its own try, so an exception from one window does not stop the rest
// from closing.
void Tppal::cierraHija()
{
    // Only child windows of the catalogs close; the sign-in stays.
    for (QMdiSubWindow *s : area_->subWindowList())
        if (!qobject_cast<TfmAcceso *>(s->widget())) {
            try {
                s->close();
            } catch (...) {
            }
        }
}

// Creates the window for `accion` and shows it maximised in its own frame, which is deleted when
// closed. An error while building the window is shown and nothing opens, and nullptr (an action
// without a window) opens nothing either.
void Tppal::abreVentana(Accion accion)
{
    // Some windows read their pick lists as they are made: one that cannot
    // read them is not opened, after the message.
    QWidget *w = nullptr;
    try {
        w = creaVentana(accion);
    } catch (const std::exception &e) {
        // A database error is shown through its user message; any other exception is shown by its
        // what() text.
        const auto *f = dynamic_cast<const fb::Error *>(&e);
        comun::muestraError(f ? fb::mensajeUsuario(*f) : QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
        return;
    }
    if (!w)
        return;
    QMdiSubWindow *sub = area_->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The filter is parented to the frame, so it is deleted with it. It keeps the minimum size
    // current as the window's layout changes.
    sub->installEventFilter(new MinimoDeHija(sub));
    // Sets the first minimum now, before any layout request reaches the filter.
    sub->setMinimumSize(sub->minimumSizeHint());
    sub->showMaximized();
    area_->setActiveSubWindow(sub);
}

// Returns a new window for `accion`, or nullptr when the action opens none. Several actions share
// one window class: the movement windows take principal_.tipoMovto and the inventory reports take
// dm_.tipoInforme, as those values stand at this call.
QWidget *Tppal::creaVentana(Accion accion)
{
    QWidget *w = nullptr;
    switch (accion) {
    case Accion::Areas: w = new TfmAreas(cat_); break;
    case Accion::Unidades: w = new TfmUnidades(cat_); break;
    case Accion::MovCaja: w = new TfmMovCaja(cat_); break;
    case Accion::LugaresImp: w = new TfmLugaresImp(cat_); break;
    case Accion::FormasPago: w = new TfmFormasPago(cat_); break;
    case Accion::DatosGenerales: w = new TfmDatosGen(cat_); break;
    case Accion::FactFolios: w = new TfmFactFolios(cat_); break;
    case Accion::Clientes: w = new TfmClientes(cat_); break;
    case Accion::Almacenes: w = new TfmAlmacenes(cat_); break;
    case Accion::Proveedores: w = new TfmProveedores(cat_); break;
    case Accion::Impuestos: w = new TfmImpuestos(cat_); break;
    case Accion::Articulos: w = new TfmArticulos(cat_); break;
    case Accion::Entradas:
    case Accion::Salidas:
    case Accion::Traspasos:
    case Accion::Directos: w = new TfmMovimientos(cat_, principal_.tipoMovto); break;
    case Accion::InfIngresos:
    case Accion::InfCuentas:
    case Accion::InfProductos: w = new TfmInformes(dm_); break;
    case Accion::CartasSecciones: w = new TfmCartas(cat_); break;
    case Accion::Grupos: w = new TfmGrupos(cat_); break;
    case Accion::Productos: w = new TfmProductos(cat_); break;
    case Accion::Sucursales: w = new TfmSucursales(cat_); break;
    case Accion::Parametros: w = new TfmParametros(cat_); break;
    case Accion::Recetas: w = new TfmRecetas(cat_, false, QStringLiteral("Recetas")); break;
    case Accion::Subrecetas:
        w = new TfmRecetas(cat_, true, principal_.opciones().operacionPdv ? QStringLiteral("Kits") : QStringLiteral("Sub-recetas"));
        break;
    case Accion::Fisico:
    case Accion::Existencias:
    case Accion::Kardex: w = new TfmInformesInv(cat_, dm_.tipoInforme); break;
    case Accion::Cierre:
    case Accion::Reorden:
    case Accion::Recetario:
        // The closing and the two direct reports open no window.
        try {
            if (accion == Accion::Cierre) {
                ServicioExistencias svc(cat_);
                // The period closing is given a callback that closes the open child windows.
                cierraPeriodo(svc, [this] { cierraHija(); });
            } else if (accion == Accion::Reorden) {
                imprimeReorden(cat_, this);
            } else {
                imprimeRecetas(cat_, this);
            }
        } catch (const fb::Error &e) {
            comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        }
        return nullptr;
    // Any action not listed opens nothing.
    default: return nullptr; // windows of later parts of the back office
    }
    return w;
}

void Tppal::ocultaBarras()
{
    nbPuntoVenta_->hide();
    nbInventarios_->hide();
}

// After a sign-in, shows the tool bar, fits its captions, enables the menus and fills the screen.
void Tppal::entraSesion()
{
    tbHerramientas_->show();
    ajustaBarra();
    mnPuntoVenta_->setEnabled(true);
    mnInventarios_->setEnabled(true);
    mnCambiarUsuario_->setEnabled(true);
    muestraEnPantalla();
}

namespace {

// A caption of two words on two lines ("Cerrar\nprograma"); after a '/'
// when it has one.
QString enDosLineas(const QString &texto)
{
    const qsizetype barra = texto.indexOf(u'/');
    if (barra > 0)
        return texto.left(barra + 1) + u'\n' + texto.mid(barra + 1);
    const qsizetype medio = texto.size() / 2;
    qsizetype corte = -1;
    for (qsizetype i = 0; i < texto.size(); ++i)
        if (texto.at(i) == u' ' && (corte < 0 || qAbs(i - medio) < qAbs(corte - medio)))
            corte = i;
    return corte < 0 ? texto : texto.left(corte) + u'\n' + texto.mid(corte + 1);
}

} // namespace

// Emptying the icon texts first makes each button measure its one-line caption. The buttons are
// then summed, and all of them switch to two lines only when the total exceeds the window's width.
// Widget actions, such as the spacer, are skipped in both passes.
void Tppal::ajustaBarra()
{
    // Every button of the tool bar stays in sight: when their captions on
    // one line do not fit the window's width (an 800-pixel screen), the
    // captions of two words take two lines.
    const QList<QAction *> botones = tbHerramientas_->actions();
    for (QAction *a : botones)
        if (!qobject_cast<QWidgetAction *>(a))
            a->setIconText(QString());
    const auto ancho = [&] {
        const QStyle *estilo = tbHerramientas_->style();
        // Both side margins of the bar and of its layout, the handle, and the frame on both sides,
        // before the visible buttons and their spacing are added.
        int total = 2 * (tbHerramientas_->contentsMargins().left() + tbHerramientas_->layout()->contentsMargins().left()) +
                    estilo->pixelMetric(QStyle::PM_ToolBarHandleExtent, nullptr, tbHerramientas_) +
                    2 * estilo->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, tbHerramientas_);
        for (QAction *a : botones)
            if (a->isVisible() && !qobject_cast<QWidgetAction *>(a))
                if (const QWidget *b = tbHerramientas_->widgetForAction(a))
                    total += b->sizeHint().width() + tbHerramientas_->layout()->spacing();
        return total;
    };
    if (ancho() <= width())
        return;
    for (QAction *a : botones)
        if (!qobject_cast<QWidgetAction *>(a))
            a->setIconText(enDosLineas(a->text()));
}

// Every resize measures the bar again, so the captions return to one line when the window is wide
// enough.
void Tppal::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    ajustaBarra();
}

// Fits the window to the available area of its own screen, or of the primary screen when it has
// none, before maximising.
void Tppal::muestraEnPantalla()
{
    if (const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    showMaximized();
}

// Returns to the signed-out state entraSesion left: docks and tool bar hidden, menus disabled,
// panels refreshed, and the sign-in window shown again.
void Tppal::saleSesion()
{
    ocultaBarras();
    tbHerramientas_->hide();
    mnPuntoVenta_->setEnabled(false);
    mnInventarios_->setEnabled(false);
    mnCambiarUsuario_->setEnabled(false);
    muestraPaneles();
    muestraAcceso();
}

void Tppal::cierraPrograma()
{
    close();
}

// Closing is never refused; cierraTodo runs first.
void Tppal::closeEvent(QCloseEvent *event)
{
    cierraTodo();
    event->accept();
}

// Sets cerrando_ before closing the child windows. Any error from dm_.cierra is ignored, so
// closing goes on.
void Tppal::cierraTodo()
{
    cerrando_ = true;
    cierraHija();
    try {
        dm_.cierra();
    } catch (...) {
    }
}

// After cierraTodo and hiding the window, rolls back each catalog, report and movement transaction
// that is still active, then disconnects the database. Errors from either step are ignored.
void Tppal::terminaPorSenal()
{
    cierraTodo();
    hide();
    for (fb::Transaction *tr : {&cat_.trCatalogos, &cat_.trFlash, &dm_.trInformes, &dm_.trMovimientos}) {
        try {
            if (tr->active())
                tr->rollback();
        } catch (const fb::Error &) {
            // Already shut by the engine.
        }
    }
    try {
        if (dm_.dbBDD_VD.connected())
            dm_.dbBDD_VD.disconnect();
    } catch (const fb::Error &) {
    }
}

// Looks for the first visible, enabled button in the active child window whose caption's mnemonic
// is Alt plus `tecla`. For example, "&Guardar" matches Alt+G. It returns nullptr when no child is
// active or no button matches.
QWidget *Tppal::botonHija(int tecla) const
{
    QMdiSubWindow *s = area_->activeSubWindow();
    if (!s || !s->widget())
        return nullptr;
    const QKeySequence buscada(Qt::ALT | Qt::Key(tecla));
    for (QAbstractButton *b : s->widget()->findChildren<QAbstractButton *>())
        if (b->isVisible() && b->isEnabled() && QKeySequence::mnemonic(b->text()) == buscada)
            return b;
    return nullptr;
}

// Acts only on keys pressed with Alt alone, in widgets inside this window. Accepting the
// ShortcutOverride and consuming it keeps the menu bar's shortcut from firing; the KeyPress that
// follows then clicks the child's button. Every other event goes on to its default handling.
bool Tppal::eventFilter(QObject *obj, QEvent *event)
{
    // Where a child's mnemonic and the main menu's collide, the child wins:
    // the key is taken before the menu bar's shortcut and clicks the button.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->modifiers() == Qt::AltModifier && obj->isWidgetType() && isAncestorOf(static_cast<QWidget *>(obj))) {
            if (auto *b = qobject_cast<QAbstractButton *>(botonHija(k->key()))) {
                if (event->type() == QEvent::ShortcutOverride) {
                    event->accept();
                    return true;
                }
                b->click();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(obj, event);
}

} // namespace vendaroad
