// The two tabs of the cashier functions screen TfmFuncCaja as widgets: the
// cuts, reports and other functions, in groups; and the invoicing page.
#include "pos/cashier/functions/TfmFuncCaja.h"

#include "pos/shell/touch/CasillasTactiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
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

// A link whose text alone is smaller than a finger ("Imprimir"): its face
// is drawn, as wide as the screen's other touch buttons (placed at the left
// of its cell), and the finger sees all of it that takes a touch.
QPushButton *enlaceConCara(const QString &texto, const QString &nombre, QWidget *parent)
{
    QPushButton *b = enlace(texto, nombre, parent);
    apariencia::caraDeEnlace(b);
    b->setMinimumWidth(88);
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

// A check box or a radio button as high as a finger needs (made as a
// CasillaTactil or an OpcionTactil, which take a touch anywhere on them).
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

} // namespace

// The first tab: the cashier's name over three columns of groups, in a
// scroll area.
void TfmFuncCaja::creaPaginaCortes()
{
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

    auto *gMov = creaMovimientos(contenido);
    columna0->addWidget(gMov);
    auto *gCortes = creaCortesCaja(contenido);
    columna1->addWidget(gCortes);
    auto *gInf = creaInformes(contenido);
    columna1->addWidget(gInf);
    auto *gProp = creaPropinas(contenido);
    columna1->addWidget(gProp);
    auto *gProd = creaProductos(contenido);
    columna0->addWidget(gProd);
    auto *gOtras = creaOtrasFunciones(contenido);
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
}

// The cash movements: the kind, the amount, the reference and the link that
// applies them.
QGroupBox *TfmFuncCaja::creaMovimientos(QWidget *contenido)
{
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
    return gMov;
}

// The links of the three cuts.
QGroupBox *TfmFuncCaja::creaCortesCaja(QWidget *contenido)
{
    auto *gCortes = new QGroupBox(QStringLiteral("Cortes de caja "), contenido);
    auto *lCortes = new QVBoxLayout(gCortes);
    lbCaja = enlace(QStringLiteral("Realizar el corte de caja (corte Z)"), QStringLiteral("lbCaja"), gCortes);
    lbTurno = enlace(QStringLiteral("Realizar el corte de turno (corte X)"), QStringLiteral("lbTurno"), gCortes);
    lbParcial = enlace(QStringLiteral("Imprimir corte parcial (Informativo)"), QStringLiteral("lbParcial"), gCortes);
    lCortes->setSpacing(0);
    lCortes->addWidget(lbCaja);
    lCortes->addWidget(lbTurno);
    lCortes->addWidget(lbParcial);
    return gCortes;
}

// The links of the cashier's reports.
QGroupBox *TfmFuncCaja::creaInformes(QWidget *contenido)
{
    auto *gInf = new QGroupBox(QStringLiteral(" Informes "), contenido);
    auto *lInf = new QVBoxLayout(gInf);
    lbCtas = enlace(QStringLiteral("Imprimir cuentas y su formas de pago"), QStringLiteral("lbCtas"), gInf);
    lbMovCaja = enlace(QStringLiteral("Imprimir los movimientos de caja"), QStringLiteral("lbMovCaja"), gInf);
    lInf->setSpacing(0);
    lInf->addWidget(lbCtas);
    lInf->addWidget(lbMovCaja);
    return gInf;
}

// The checks and tips report or the tips pool, of one waiter or of all.
QGroupBox *TfmFuncCaja::creaPropinas(QWidget *contenido)
{
    auto *gProp = new QGroupBox(QStringLiteral("Cuentas y Propinas "), contenido);
    auto *lProp = new QGridLayout(gProp);
    rbInformesProp = casilla(new OpcionTactil(QStringLiteral("Informe de cuentas y propinas"), gProp),
                             QStringLiteral("rbInformesProp"));
    rbPoolProp = casilla(new OpcionTactil(QStringLiteral("Pool de propinas"), gProp), QStringLiteral("rbPoolProp"));
    rbInformesProp->setChecked(true);
    dbcMeseros = lista(QStringLiteral("dbcMeseros"), gProp);
    chkTodosMeseros = casilla(new CasillaTactil(QStringLiteral("Todos"), gProp), QStringLiteral("chkTodosMeseros"));
    chkTodosMeseros->setChecked(true);
    lbImprimir = enlaceConCara(QStringLiteral("Imprimir"), QStringLiteral("lbImprimir"), gProp);
    lProp->addWidget(rbInformesProp, 0, 0, 1, 3);
    lProp->addWidget(rbPoolProp, 1, 0, 1, 3);
    lProp->addWidget(new QLabel(QStringLiteral("Mesero"), gProp), 2, 0);
    lProp->addWidget(dbcMeseros, 2, 1);
    lProp->addWidget(chkTodosMeseros, 2, 2);
    lProp->addWidget(lbImprimir, 3, 1, Qt::AlignLeft);
    return gProp;
}

// The products and the options sold, of one group or option or of all.
QGroupBox *TfmFuncCaja::creaProductos(QWidget *contenido)
{
    auto *gProd = new QGroupBox(QStringLiteral(" Productos y opciones vendidos"), contenido);
    auto *lProd = new QGridLayout(gProd);
    dbcGrupos = lista(QStringLiteral("dbcGrupos"), gProd);
    chkTodosGpos = casilla(new CasillaTactil(QStringLiteral("Todos"), gProd), QStringLiteral("chkTodosGpos"));
    chkTodosGpos->setChecked(true);
    chkTurnoAct = casilla(new CasillaTactil(QStringLiteral("Sólo del turno actual"), gProd), QStringLiteral("chkTurnoAct"));
    lbVentaProd = enlaceConCara(QStringLiteral("Imprimir"), QStringLiteral("lbVentaProd"), gProd);
    dbcOpciones = lista(QStringLiteral("dbcOpciones"), gProd);
    chkTodasOpc = casilla(new CasillaTactil(QStringLiteral("Todas"), gProd), QStringLiteral("chkTodasOpc"));
    chkTodasOpc->setChecked(true);
    lbOpcionesCta = enlaceConCara(QStringLiteral("Imprimir"), QStringLiteral("lbOpcionesCta"), gProd);
    lblOpciones = enlace(QStringLiteral("Todas resumen"), QStringLiteral("lblOpciones"), gProd);
    // Each caption over its list, so that the column stays narrow.
    lProd->addWidget(new QLabel(QStringLiteral("Seleccione un grupo"), gProd), 0, 0, 1, 2);
    lProd->addWidget(dbcGrupos, 1, 0);
    lProd->addWidget(chkTodosGpos, 1, 1);
    lProd->addWidget(chkTurnoAct, 2, 0);
    lProd->addWidget(lbVentaProd, 2, 1, Qt::AlignLeft);
    lProd->addWidget(new QLabel(QStringLiteral("Seleccione una opción"), gProd), 3, 0, 1, 2);
    lProd->addWidget(dbcOpciones, 4, 0);
    lProd->addWidget(chkTodasOpc, 4, 1);
    lProd->addWidget(lbOpcionesCta, 5, 0, Qt::AlignLeft);
    lProd->addWidget(lblOpciones, 5, 1);
    lProd->setColumnStretch(0, 1);
    return gProd;
}

// The other functions: users, the back office, a temporary table, a
// reprint, a change of payment, a receivable, the drawer and the way back.
QGroupBox *TfmFuncCaja::creaOtrasFunciones(QWidget *contenido)
{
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
    return gOtras;
}

// The second tab: the invoicing page the invoicing part provides, when it
// is linked in.
void TfmFuncCaja::creaPaginaFacturacion()
{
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
}

} // namespace vendaro
