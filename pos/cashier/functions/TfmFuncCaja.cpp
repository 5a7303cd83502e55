#include "pos/cashier/functions/TfmFuncCaja.h"

#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// A link: a flat button that acts on a click, as high as a finger needs.
QPushButton *enlace(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumHeight(apariencia::kAltoToque);
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0033aa; text-decoration: underline; text-align: left; "
                                    "padding: 0 6px; }"));
    return b;
}

QComboBox *lista(const QString &nombre, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nombre);
    // Narrow until it is opened: the names are read in its list.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(5);
    return c;
}

// A check box or a radio button as high as a finger needs.
template <typename T>
T *casilla(T *w, const QString &nombre)
{
    w->setObjectName(nombre);
    w->setMinimumSize(64, apariencia::kAltoToque);
    return w;
}

template <typename T>
T *nombrado(T *w, const QString &nombre)
{
    w->setObjectName(nombre);
    return w;
}

std::optional<int> elegido(QComboBox *c)
{
    if (c->currentIndex() < 0)
        return std::nullopt;
    return c->currentData().toInt();
}

void llena(QComboBox *c, const std::vector<EntradaLista> &filas)
{
    const QVariant antes = c->currentData();
    c->clear();
    for (const EntradaLista &e : filas)
        c->addItem(e.texto, e.id);
    c->setCurrentIndex(antes.isValid() ? c->findData(antes) : -1);
}

} // namespace

TfmFuncCaja::TfmFuncCaja(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ExtrasCaja extras, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), logica_(dm, preguntas, marco, extras),
      extras_(std::move(extras))
{
    setObjectName(QStringLiteral("TfmFuncCaja"));
    setWindowTitle(QStringLiteral("Funciones de Caja"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Funciones de Caja"), this));
    pcFuncCaja = nombrado(new QTabWidget(this), QStringLiteral("pcFuncCaja"));
    raiz->addWidget(pcFuncCaja, 1);
    // Tabs a finger can press; boxes in smaller type than the house style.
    pcFuncCaja->setStyleSheet(
        QStringLiteral("QTabBar::tab { min-height: %1px; padding: 0 16px; }"
                       "QLineEdit, QComboBox { font-size: 16px; min-height: 36px; padding: 1px 4px; }"
                       "QComboBox QAbstractItemView { font-size: 16px; }")
            .arg(apariencia::kAltoToque));

    // The tab's content scrolls on a screen smaller than it (800 × 600).
    tsCortes = nombrado(new QScrollArea, QStringLiteral("tsCortes"));
    auto *desplaza = static_cast<QScrollArea *>(tsCortes);
    desplaza->setWidgetResizable(true);
    desplaza->setFrameShape(QFrame::NoFrame);
    auto *contenido = new QWidget(desplaza);
    desplaza->setWidget(contenido);
    pcFuncCaja->addTab(tsCortes, QStringLiteral("Informes && Cortes de caja"));
    // The cashier's name over three columns that stack their groups each on
    // its own: movements and products; cuts, reports and tips; the other
    // functions.
    auto *cortes = new QGridLayout(contenido);
    auto *columna0 = new QVBoxLayout;
    auto *columna1 = new QVBoxLayout;
    auto *columna2 = new QVBoxLayout;
    cortes->setContentsMargins(6, 2, 6, 2);
    cortes->setVerticalSpacing(2);
    cortes->setHorizontalSpacing(6);
    plNombreCajero = nombrado(new QLabel(contenido), QStringLiteral("plNombreCajero"));
    plNombreCajero->setFont(apariencia::arial(apariencia::pixeles(this, 20, 18), true));
    cortes->addWidget(plNombreCajero, 0, 0, 1, 3);

    // Cash movements.
    auto *gMov = new QGroupBox(QStringLiteral("Movimientos de caja "), contenido);
    auto *lMov = new QGridLayout(gMov);
    cbTipoMovCaja = lista(QStringLiteral("cbTipoMovCaja"), gMov);
    edImporteMovCaja = nombrado(new QLineEdit(gMov), QStringLiteral("edImporteMovCaja"));
    edImporteMovCaja->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d+\\.?\\d?\\d?")), edImporteMovCaja));
    memRefMovCaja = nombrado(new QPlainTextEdit(gMov), QStringLiteral("memRefMovCaja"));
    memRefMovCaja->setMaximumHeight(40);
    lbAplicarMovCaja = enlace(QStringLiteral("Aplicar movimiento"), QStringLiteral("lbAplicarMovCaja"), gMov);
    lMov->addWidget(cbTipoMovCaja, 0, 0, 1, 2);
    lMov->addWidget(new QLabel(QStringLiteral("Importe"), gMov), 1, 0);
    lMov->addWidget(edImporteMovCaja, 1, 1);
    lMov->addWidget(new QLabel(QStringLiteral("Referencia"), gMov), 2, 0);
    lMov->addWidget(memRefMovCaja, 2, 1);
    lMov->addWidget(lbAplicarMovCaja, 3, 1);
    columna0->addWidget(gMov);

    // Cuts.
    auto *gCortes = new QGroupBox(QStringLiteral("Cortes de caja "), contenido);
    auto *lCortes = new QVBoxLayout(gCortes);
    lbCaja = enlace(QStringLiteral("Realizar el corte de caja (corte Z)"), QStringLiteral("lbCaja"), gCortes);
    lbTurno = enlace(QStringLiteral("Realizar el corte de turno (corte X)"), QStringLiteral("lbTurno"), gCortes);
    lbParcial = enlace(QStringLiteral("Imprimir corte parcial (Informativo)"), QStringLiteral("lbParcial"), gCortes);
    lCortes->setSpacing(0);
    lCortes->addWidget(lbCaja);
    lCortes->addWidget(lbTurno);
    lCortes->addWidget(lbParcial);
    columna1->addWidget(gCortes);

    // Reports.
    auto *gInf = new QGroupBox(QStringLiteral(" Informes "), contenido);
    auto *lInf = new QVBoxLayout(gInf);
    lbCtas = enlace(QStringLiteral("Imprimir cuentas y su formas de pago"), QStringLiteral("lbCtas"), gInf);
    lbMovCaja = enlace(QStringLiteral("Imprimir los movimientos de caja"), QStringLiteral("lbMovCaja"), gInf);
    lInf->setSpacing(0);
    lInf->addWidget(lbCtas);
    lInf->addWidget(lbMovCaja);
    columna1->addWidget(gInf);

    auto *gProp = new QGroupBox(QStringLiteral("Cuentas y Propinas "), contenido);
    auto *lProp = new QGridLayout(gProp);
    rbInformesProp = casilla(new QRadioButton(QStringLiteral("Informe de cuentas y propinas"), gProp),
                             QStringLiteral("rbInformesProp"));
    rbPoolProp = casilla(new QRadioButton(QStringLiteral("Pool de propinas"), gProp), QStringLiteral("rbPoolProp"));
    rbInformesProp->setChecked(true);
    dbcMeseros = lista(QStringLiteral("dbcMeseros"), gProp);
    chkTodosMeseros = casilla(new QCheckBox(QStringLiteral("Todos"), gProp), QStringLiteral("chkTodosMeseros"));
    chkTodosMeseros->setChecked(true);
    lbImprimir = enlace(QStringLiteral("Imprimir"), QStringLiteral("lbImprimir"), gProp);
    lProp->addWidget(rbInformesProp, 0, 0, 1, 3);
    lProp->addWidget(rbPoolProp, 1, 0, 1, 3);
    lProp->addWidget(new QLabel(QStringLiteral("Mesero"), gProp), 2, 0);
    lProp->addWidget(dbcMeseros, 2, 1);
    lProp->addWidget(chkTodosMeseros, 2, 2);
    lProp->addWidget(lbImprimir, 3, 1);
    columna1->addWidget(gProp);

    auto *gProd = new QGroupBox(QStringLiteral(" Productos y opciones vendidos"), contenido);
    auto *lProd = new QGridLayout(gProd);
    dbcGrupos = lista(QStringLiteral("dbcGrupos"), gProd);
    chkTodosGpos = casilla(new QCheckBox(QStringLiteral("Todos"), gProd), QStringLiteral("chkTodosGpos"));
    chkTodosGpos->setChecked(true);
    chkTurnoAct = casilla(new QCheckBox(QStringLiteral("Sólo del turno actual"), gProd), QStringLiteral("chkTurnoAct"));
    lbVentaProd = enlace(QStringLiteral("Imprimir"), QStringLiteral("lbVentaProd"), gProd);
    dbcOpciones = lista(QStringLiteral("dbcOpciones"), gProd);
    chkTodasOpc = casilla(new QCheckBox(QStringLiteral("Todas"), gProd), QStringLiteral("chkTodasOpc"));
    chkTodasOpc->setChecked(true);
    lbOpcionesCta = enlace(QStringLiteral("Imprimir"), QStringLiteral("lbOpcionesCta"), gProd);
    lblOpciones = enlace(QStringLiteral("Todas resumen"), QStringLiteral("lblOpciones"), gProd);
    // Each caption over its list, so that the column stays narrow.
    lProd->addWidget(new QLabel(QStringLiteral("Seleccione un grupo"), gProd), 0, 0, 1, 2);
    lProd->addWidget(dbcGrupos, 1, 0);
    lProd->addWidget(chkTodosGpos, 1, 1);
    lProd->addWidget(chkTurnoAct, 2, 0);
    lProd->addWidget(lbVentaProd, 2, 1);
    lProd->addWidget(new QLabel(QStringLiteral("Seleccione una opción"), gProd), 3, 0, 1, 2);
    lProd->addWidget(dbcOpciones, 4, 0);
    lProd->addWidget(chkTodasOpc, 4, 1);
    lProd->addWidget(lbOpcionesCta, 5, 0);
    lProd->addWidget(lblOpciones, 5, 1);
    lProd->setColumnStretch(0, 1);
    columna0->addWidget(gProd);

    auto *gOtras = new QGroupBox(QStringLiteral("Otras funciones "), contenido);
    auto *lOtras = new QVBoxLayout(gOtras);
    lbUsuarios = enlace(QStringLiteral("Ver usuarios del sistema"), QStringLiteral("lbUsuarios"), gOtras);
    lbCtesSalir = enlace(QStringLiteral("<< Regresar"), QStringLiteral("lbCtesSalir"), gOtras);
    lbAdmin = enlace(QStringLiteral("Abrir \"Administrador Vd\""), QStringLiteral("lbAdmin"), gOtras);
    lbMesasTmp = enlace(QStringLiteral("Liberar mesa temporal"), QStringLiteral("lbMesasTmp"), gOtras);
    lbReImpCta = enlace(QStringLiteral("Re-imprimir folio pagado"), QStringLiteral("lbReImpCta"), gOtras);
    lbCambiarFP = enlace(QStringLiteral("Cambiar forma de pago"), QStringLiteral("lbCambiarFP"), gOtras);
    Label24 = enlace(QStringLiteral("Pagar una cuenta Cxc"), QStringLiteral("Label24"), gOtras);
    Label25 = enlace(QStringLiteral("Abrir el cajón del dinero"), QStringLiteral("Label25"), gOtras);
    for (QPushButton *b : {lbUsuarios, lbAdmin, lbMesasTmp, lbReImpCta, lbCambiarFP, Label24, Label25, lbCtesSalir})
        lOtras->addWidget(b);
    lOtras->setSpacing(0);
    lOtras->addStretch(1);
    columna2->addWidget(gOtras);
    for (QVBoxLayout *c : {columna0, columna1, columna2}) {
        c->setSpacing(2);
        c->addStretch(1);
    }
    cortes->addLayout(columna0, 1, 0);
    cortes->addLayout(columna1, 1, 1);
    cortes->addLayout(columna2, 1, 2);
    cortes->setRowStretch(1, 1);
    // Compact groups: the touch-sized controls fill them.
    for (QGroupBox *g : {gMov, gCortes, gInf, gProp, gProd, gOtras}) {
        g->layout()->setContentsMargins(6, 2, 6, 2);
        g->layout()->setSpacing(2);
    }
    // Captions, links and boxes in type a little smaller than the house
    // style, so that every group fits an 800 × 600 screen at the touch size
    // (set on each: the tab's style sheet keeps the window's own font from
    // reaching them).
    const QFont letra = apariencia::arial(apariencia::pixeles(this, 15, 14));
    for (QWidget *w : contenido->findChildren<QWidget *>())
        if (w != plNombreCajero && (qobject_cast<QLabel *>(w) || qobject_cast<QAbstractButton *>(w)
                                    || qobject_cast<QGroupBox *>(w)))
            w->setFont(letra);

    tsFacturacion = nombrado(new QWidget, QStringLiteral("tsFacturacion"));
    auto *lFact = new QVBoxLayout(tsFacturacion);
    lFact->setContentsMargins(0, 0, 0, 0);
    if (extras_.paginaFacturacion) {
        paginaFacturacion = extras_.paginaFacturacion(tsFacturacion);
        if (paginaFacturacion) {
            lFact->addWidget(paginaFacturacion);
            if (extras_.alRegresar)
                // After the page's own handler has returned: leaving closes it.
                extras_.alRegresar(paginaFacturacion,
                                   [this] { QTimer::singleShot(0, this, &TfmFuncCaja::lbCtesSalirClick); });
        }
    }
    pcFuncCaja->addTab(tsFacturacion, QStringLiteral("Clientes y Facturación"));

    // The amount and the reference boxes ask through the on-screen
    // keyboards when the terminal uses them.
    edImporteMovCaja->installEventFilter(this);
    memRefMovCaja->viewport()->installEventFilter(this);

    connect(pcFuncCaja, &QTabWidget::currentChanged, this, &TfmFuncCaja::pcFuncCajaChange);
    connect(lbCtesSalir, &QPushButton::clicked, this, &TfmFuncCaja::lbCtesSalirClick);
    connect(lbUsuarios, &QPushButton::clicked, this, &TfmFuncCaja::lbUsuariosClick);
    connect(lbAdmin, &QPushButton::clicked, this, &TfmFuncCaja::lbAdminClick);
    connect(lbMesasTmp, &QPushButton::clicked, this, &TfmFuncCaja::lbMesasTmpClick);
    connect(lbReImpCta, &QPushButton::clicked, this, &TfmFuncCaja::lbReImpCtaClick);
    connect(lbCambiarFP, &QPushButton::clicked, this, &TfmFuncCaja::lbCambiarFPClick);
    connect(Label24, &QPushButton::clicked, this, &TfmFuncCaja::Label24Click);
    connect(Label25, &QPushButton::clicked, this, &TfmFuncCaja::Label25Click);
    connect(lbParcial, &QPushButton::clicked, this, &TfmFuncCaja::lbParcialClick);
    connect(lbTurno, &QPushButton::clicked, this, &TfmFuncCaja::lbTurnoClick);
    connect(lbCaja, &QPushButton::clicked, this, &TfmFuncCaja::lbCajaClick);
    connect(lbAplicarMovCaja, &QPushButton::clicked, this, &TfmFuncCaja::lbAplicarMovCajaClick);
    for (QPushButton *b : {lbCtas, lbMovCaja, lbImprimir, lbVentaProd, lblOpciones, lbOpcionesCta})
        connect(b, &QPushButton::clicked, this, &TfmFuncCaja::informeClick);
    connect(dbcMeseros, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcMeserosPropertiesEditValueChanged);
    connect(dbcGrupos, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcGruposPropertiesEditValueChanged);
    connect(dbcOpciones, &QComboBox::currentIndexChanged, this, &TfmFuncCaja::dbcOpcionesPropertiesEditValueChanged);
}

void TfmFuncCaja::muestraCampos()
{
    const QSignalBlocker b1(cbTipoMovCaja), b2(dbcMeseros), b3(dbcGrupos), b4(dbcOpciones);
    plNombreCajero->setText(logica_.plNombreCajero);
    pcFuncCaja->setTabVisible(pcFuncCaja->indexOf(tsFacturacion), logica_.facturacionVisible);
    cbTipoMovCaja->clear();
    for (const TipoMovCaja &t : logica_.tiposMov)
        cbTipoMovCaja->addItem(t.descripcion, t.id);
    cbTipoMovCaja->setCurrentIndex(logica_.tipoMov ? cbTipoMovCaja->findData(*logica_.tipoMov) : -1);
    edImporteMovCaja->setText(logica_.importeMov);
    if (memRefMovCaja->toPlainText() != logica_.referenciaMov)
        memRefMovCaja->setPlainText(logica_.referenciaMov);
    llena(dbcMeseros, logica_.meseros);
    llena(dbcGrupos, logica_.grupos);
    llena(dbcOpciones, logica_.opciones);
    const FiltrosInformes &f = logica_.filtros;
    rbPoolProp->setChecked(f.poolPropinas);
    rbInformesProp->setChecked(!f.poolPropinas);
    chkTodosMeseros->setChecked(f.todosMeseros);
    chkTodosGpos->setChecked(f.todosGrupos);
    chkTurnoAct->setChecked(f.soloTurnoActual);
    chkTodasOpc->setChecked(f.todasOpciones);
}

void TfmFuncCaja::leeCampos()
{
    logica_.tipoMov = elegido(cbTipoMovCaja);
    logica_.importeMov = edImporteMovCaja->text();
    logica_.referenciaMov = memRefMovCaja->toPlainText();
    FiltrosInformes &f = logica_.filtros;
    f.poolPropinas = rbPoolProp->isChecked();
    f.todosMeseros = chkTodosMeseros->isChecked();
    f.idMesero = elegido(dbcMeseros).value_or(0);
    f.todosGrupos = chkTodosGpos->isChecked();
    f.idGrupo = elegido(dbcGrupos).value_or(0);
    f.soloTurnoActual = chkTurnoAct->isChecked();
    f.todasOpciones = chkTodasOpc->isChecked();
    f.idOpcion = elegido(dbcOpciones).value_or(0);
}

void TfmFuncCaja::atiende(FuncCaja::Resultado r)
{
    if (r == FuncCaja::Resultado::Fin)
        return; // the program is closing: this window is going with it
    muestraCampos();
    if (r == FuncCaja::Resultado::FocoTipo)
        cbTipoMovCaja->setFocus();
    else if (r == FuncCaja::Resultado::FocoImporte)
        edImporteMovCaja->setFocus();
}

void TfmFuncCaja::ejecuta(const std::function<FuncCaja::Resultado()> &accion)
{
    leeCampos();
    FuncCaja::Resultado r = FuncCaja::Resultado::Nada;
    protege(preguntas_, [&] { r = accion(); });
    atiende(r);
}

void TfmFuncCaja::alMostrarse()
{
    pcFuncCaja->setCurrentWidget(tsCortes);
    protege(preguntas_, [&] { logica_.alMostrar(); });
    muestraCampos();
}

void TfmFuncCaja::alCerrarse()
{
    protege(preguntas_, [&] { logica_.alCerrar(); });
}

bool TfmFuncCaja::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        if (obj == edImporteMovCaja)
            edImporteMovCajaClick();
        else if (obj == memRefMovCaja->viewport())
            memRefMovCajaClick();
    }
    return TfmBase::eventFilter(obj, e);
}

void TfmFuncCaja::pcFuncCajaChange()
{
    if (extras_.dejaFacturacion && paginaFacturacion)
        extras_.dejaFacturacion(paginaFacturacion);
    protege(preguntas_, [&] { logica_.alCambiarPestana(); });
    if (pcFuncCaja->currentWidget() != tsFacturacion)
        return;
    // Entering the invoicing tab asks for 1601; a refusal goes back.
    FuncCaja::Resultado r = FuncCaja::Resultado::Rechazado;
    protege(preguntas_, [&] { r = logica_.entraFacturacion(); });
    if (r != FuncCaja::Resultado::Hecho) {
        const QSignalBlocker b(pcFuncCaja);
        pcFuncCaja->setCurrentWidget(tsCortes);
        return;
    }
    if (extras_.entraFacturacion && paginaFacturacion)
        extras_.entraFacturacion(paginaFacturacion);
}

void TfmFuncCaja::lbCtesSalirClick()
{
    ejecuta([&] { return logica_.regresar(); });
}

void TfmFuncCaja::lbUsuariosClick()
{
    ejecuta([&] { return logica_.usuarios(); });
}

void TfmFuncCaja::lbAdminClick()
{
    ejecuta([&] { return logica_.admin(); });
}

void TfmFuncCaja::lbMesasTmpClick()
{
    ejecuta([&] { return logica_.liberaMesa(); });
}

void TfmFuncCaja::lbReImpCtaClick()
{
    ejecuta([&] { return logica_.reimprime(); });
}

void TfmFuncCaja::lbCambiarFPClick()
{
    ejecuta([&] { return logica_.cambiaFormaPago(); });
}

void TfmFuncCaja::Label24Click()
{
    ejecuta([&] { return logica_.pagaCxc(); });
}

void TfmFuncCaja::Label25Click()
{
    ejecuta([&] { return logica_.abreCajon(); });
}

void TfmFuncCaja::lbParcialClick()
{
    ejecuta([&] { return logica_.corteParcial(); });
}

void TfmFuncCaja::lbTurnoClick()
{
    ejecuta([&] { return logica_.corteTurno(); });
}

void TfmFuncCaja::lbCajaClick()
{
    ejecuta([&] { return logica_.corteCaja(); });
}

void TfmFuncCaja::lbAplicarMovCajaClick()
{
    ejecuta([&] { return logica_.aplicaMovimiento(); });
}

void TfmFuncCaja::edImporteMovCajaClick()
{
    leeCampos();
    protege(preguntas_, [&] { logica_.pideImporte(); });
    edImporteMovCaja->setText(logica_.importeMov);
}

void TfmFuncCaja::memRefMovCajaClick()
{
    leeCampos();
    protege(preguntas_, [&] { logica_.pideReferencia(); });
    if (memRefMovCaja->toPlainText() != logica_.referenciaMov)
        memRefMovCaja->setPlainText(logica_.referenciaMov);
}

void TfmFuncCaja::informeClick()
{
    const QString enlace = sender() ? sender()->objectName() : QString();
    leeCampos();
    protege(preguntas_, [&] { logica_.informe(enlace); });
}

void TfmFuncCaja::dbcMeserosPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeMesero(elegido(dbcMeseros));
    chkTodosMeseros->setChecked(logica_.filtros.todosMeseros);
}

void TfmFuncCaja::dbcGruposPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeGrupo(elegido(dbcGrupos));
    chkTodosGpos->setChecked(logica_.filtros.todosGrupos);
}

void TfmFuncCaja::dbcOpcionesPropertiesEditValueChanged()
{
    leeCampos();
    logica_.eligeOpcion(elegido(dbcOpciones));
    chkTodasOpc->setChecked(logica_.filtros.todasOpciones);
}

} // namespace vendaro
