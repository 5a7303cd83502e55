// The three pages of the menus window TfmCartas as widgets: the menus grid
// with its navigator beside the section tree, the record of one section,
// and the products of one section. Each part connects its own controls.
#include "backoffice/catalogs/TfmCartas.h"

#include "common/Marcos.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

// Gives a products grid's description column the room the grid has beyond
// its other columns, and never less than its longest name: a grid with less
// room than that scrolls sideways instead of cutting the names.
class DescripcionEntera : public QObject {
public:
    // Parented to the grid, so it is deleted with it. Viewport resizes adjust the column at once;
    // data changes and row removals ask for a deferred adjustment.
    explicit DescripcionEntera(QTableWidget *t) : QObject(t), t_(t)
    {
        t->viewport()->installEventFilter(this);
        connect(t->model(), &QAbstractItemModel::dataChanged, this, &DescripcionEntera::pide);
        connect(t->model(), &QAbstractItemModel::rowsRemoved, this, &DescripcionEntera::pide);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            ajusta();
        // false lets the viewport handle its own resize as well.
        return false;
    }

private:
    // Once the rows written together have arrived.
    void pide()
    {
        // pedido_ folds the many dataChanged signals of one fill into a single queued ajusta. That
        // call runs after control returns to the event loop, when every row is written.
        if (!pedido_) {
            pedido_ = true;
            QMetaObject::invokeMethod(this, [this] {
                pedido_ = false;
                ajusta();
            }, Qt::QueuedConnection);
        }
    }
    void ajusta()
    {
        const QHeaderView *cabecera = t_->horizontalHeader();
        const QAbstractItemView *vista = t_;
        // otras is the sum of all other columns' widths. The column gets the larger of the longest
        // name and the room that is left. Example: viewport 600, others 60+80+50=190, longest name
        // 250 gives 410; with viewport 400, 210 is under 250, so the width is 250 and the grid
        // scrolls sideways.
        int otras = 0;
        for (int c = 0; c < cabecera->count(); ++c)
            if (c != kDescripcion)
                otras += cabecera->sectionSize(c);
        const int nombres = std::max(vista->sizeHintForColumn(kDescripcion), cabecera->sectionSizeHint(kDescripcion));
        t_->setColumnWidth(kDescripcion, std::max(nombres, t_->viewport()->width() - otras));
    }

    // Column 1 is the description in both product grids and the name in grCartas.
    static constexpr int kDescripcion = 1;
    QTableWidget *t_;
    bool pedido_ = false;
};

// Builds an empty grid with one column per title, a hidden row header and single whole-row
// selection.
QTableWidget *tabla(const char *nombre, const QStringList &titulos, QWidget *padre)
{
    auto *t = new QTableWidget(0, int(titulos.size()), padre);
    t->setObjectName(QString::fromLatin1(nombre));
    t->setHorizontalHeaderLabels(titulos);
    t->verticalHeader()->hide();
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    // One line per product: the code, price and position as wide as they
    // are, the description takes the rest.
    t->setWordWrap(false);
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 1 is Interactive rather than ResizeToContents, so the width DescripcionEntera sets
    // with setColumnWidth holds.
    t->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Interactive);
    // No pointer is kept; the filter lives as the grid's child.
    new DescripcionEntera(t);
    return t;
}

QToolButton *navegador(const QString &texto, const char *nombre, const QString &hint, QWidget *padre)
{
    auto *b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setToolTip(hint);
    // A minimum width of 32 keeps the one-symbol buttons from shrinking.
    b->setMinimumWidth(32);
    return b;
}

} // namespace

// Only tsLista_, grCartas_ and tvSecciones_ are kept as members. The buttons stay local and are
// reached through their connections and object names.
QWidget *TfmCartas::creaPaginaLista()
{
    tsLista_ = new QWidget(pcCartas_);
    tsLista_->setObjectName(QStringLiteral("tsLista"));
    auto *lLista = new QVBoxLayout(tsLista_);
    lLista->setContentsMargins(0, 0, 0, 0);
    auto *pbLista = panelBotones("pnBotonesLista", QStringLiteral("teal"), tsLista_);
    auto *hb = new QHBoxLayout(pbLista);
    auto *btAgregar = botonPanel(QStringLiteral("&Agregar"), "btAgregar", pbLista);
    auto *btModificar = botonPanel(QStringLiteral("&Modificar"), "btModificar", pbLista);
    auto *btBorrar = botonPanel(QStringLiteral("&Borrar"), "btBorrar", pbLista);
    auto *btAsignar = botonPanel(QStringLiteral("Asignar &productos"), "btAsignar", pbLista);
    auto *btSalir = botonPanel(QStringLiteral("&Salir"), "btSalir", pbLista);
    for (auto *b : {btAgregar, btModificar, btBorrar, btAsignar})
        hb->addWidget(b);
    // The stretch pushes Salir to the right end of the panel.
    hb->addStretch();
    hb->addWidget(btSalir);
    lLista->addWidget(pbLista);
    auto *cuerpo = new QHBoxLayout;
    auto *izq = new QVBoxLayout;
    grCartas_ = tabla("grCartas", {QStringLiteral("#"), QStringLiteral("Carta")}, tsLista_);
    grCartas_->horizontalHeader()->setSectionsClickable(false);
    grCartas_->horizontalHeader()->setSectionsMovable(false);
    // Editing a menu's name starts on a double click, the edit key or any typed key; the id cells
    // stay read-only through celda.
    grCartas_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    grCartas_->setMinimumWidth(300);
    izq->addWidget(grCartas_, 1);
    auto *nav = new QHBoxLayout;
    auto *navInsertar = navegador(QStringLiteral("+"), "navInsertar", QStringLiteral("Agregar carta"), tsLista_);
    auto *navBorrar = navegador(QStringLiteral("−"), "navBorrar", QStringLiteral("Borrar carta"), tsLista_);
    auto *navEditar = navegador(QStringLiteral("▲"), "navEditar", QStringLiteral("Modificar nombre de la carta"), tsLista_);
    auto *navGuardar = navegador(QStringLiteral("✓"), "navGuardar", QStringLiteral("Guardar carta"), tsLista_);
    auto *navCancelar = navegador(QStringLiteral("✗"), "navCancelar", QStringLiteral("Cancelar"), tsLista_);
    for (auto *b : {navInsertar, navBorrar, navEditar, navGuardar, navCancelar})
        nav->addWidget(b);
    nav->addStretch();
    izq->addLayout(nav);
    cuerpo->addLayout(izq, 1);
    tvSecciones_ = new QTreeWidget(tsLista_);
    tvSecciones_->setObjectName(QStringLiteral("tvSecciones"));
    tvSecciones_->setHeaderHidden(true);
    tvSecciones_->setIndentation(25);
    tvSecciones_->setStyleSheet(QStringLiteral("QTreeWidget { font-family: 'MS Sans Serif'; font-size: 15px; }"));
    // The tree gets stretch 2 against the grid's 1, so it takes two thirds of the width.
    cuerpo->addWidget(tvSecciones_, 2);
    lLista->addLayout(cuerpo, 1);

    connect(btAgregar, &QPushButton::clicked, this, &TfmCartas::btAgregarClick);
    connect(btModificar, &QPushButton::clicked, this, &TfmCartas::btModificarClick);
    // Double-clicking a section does the same as Modificar.
    connect(tvSecciones_, &QTreeWidget::itemDoubleClicked, this, &TfmCartas::btModificarClick);
    connect(btBorrar, &QPushButton::clicked, this, &TfmCartas::btBorrarClick);
    connect(btAsignar, &QPushButton::clicked, this, &TfmCartas::btAsignarClick);
    connect(btSalir, &QPushButton::clicked, this, &TfmCartas::btSalirClick);
    // Both signals also fire during programmatic fills, which is why muestraCartas guards them.
    connect(grCartas_, &QTableWidget::itemSelectionChanged, this, &TfmCartas::grCartasCambio);
    connect(grCartas_, &QTableWidget::itemChanged, this, &TfmCartas::grCartasEditada);
    connect(navInsertar, &QToolButton::clicked, this, &TfmCartas::navInsertarClick);
    connect(navBorrar, &QToolButton::clicked, this, &TfmCartas::navBorrarClick);
    connect(navEditar, &QToolButton::clicked, this, &TfmCartas::navEditarClick);
    connect(navGuardar, &QToolButton::clicked, this, &TfmCartas::navGuardarClick);
    connect(navCancelar, &QToolButton::clicked, this, &TfmCartas::navCancelarClick);
    return tsLista_;
}

// The record is a one-column grid whose row header carries the labels and whose cells hold the
// editors. Rows 0 to 5 are id, name, parent, position, active and image, matching the labels.
QWidget *TfmCartas::creaPaginaRegistro()
{
    tsRegistro_ = new QWidget(pcCartas_);
    tsRegistro_->setObjectName(QStringLiteral("tsRegistro"));
    auto *lReg = new QVBoxLayout(tsRegistro_);
    lReg->setContentsMargins(0, 0, 0, 0);
    auto *pbReg = panelBotones("pnBotonesRegistro", QStringLiteral("olive"), tsRegistro_);
    auto *hr = new QHBoxLayout(pbReg);
    auto *btGuardar = botonPanel(QStringLiteral("&Guardar"), "btGuardar", pbReg);
    auto *btCancelar = botonPanel(QStringLiteral("&Cancelar"), "btCancelar", pbReg);
    hr->addWidget(btGuardar);
    hr->addWidget(btCancelar);
    hr->addSpacing(20);
    hr->addWidget(new QLabel(QStringLiteral("(*) Datos requeridos"), pbReg));
    hr->addStretch();
    lReg->addWidget(pbReg);
    auto *vg = new QTableWidget(6, 1, tsRegistro_);
    vg->setObjectName(QStringLiteral("vgRegistro"));
    vg->horizontalHeader()->hide();
    vg->horizontalHeader()->setStretchLastSection(true);
    // A 269-pixel label column inside a grid fixed at 537 pixels leaves the rest for the editors.
    vg->verticalHeader()->setFixedWidth(269);
    vg->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    vg->setFixedWidth(537);
    vg->setVerticalHeaderLabels({QStringLiteral("Id"), QStringLiteral("Nombre de la sección *"),
                                 QStringLiteral("Sección padre"), QStringLiteral("Posición"), QStringLiteral("Activo"),
                                 QStringLiteral("Imagen")});
    // The editors are created without a parent; setCellWidget later gives them to the grid.
    edId_ = new QLineEdit;
    edId_->setObjectName(QStringLiteral("ed_id_seccion"));
    edId_->setReadOnly(true);
    edNombre_ = new QLineEdit;
    edNombre_->setObjectName(QStringLiteral("ed_descripcion"));
    // A name holds at most 100 characters.
    edNombre_->setMaxLength(100);
    cbPadre_ = new QComboBox;
    cbPadre_->setObjectName(QStringLiteral("ed_id_seccion_padre"));
    edPosicion_ = new QSpinBox;
    edPosicion_->setObjectName(QStringLiteral("ed_posicion"));
    // The position is kept between 0 and 32767.
    edPosicion_->setRange(0, 32767);
    chActivo_ = new QCheckBox;
    chActivo_->setObjectName(QStringLiteral("ed_activo"));
    auto *imagen = new QWidget;
    auto *hi = new QHBoxLayout(imagen);
    hi->setContentsMargins(0, 0, 0, 0);
    imImagen_ = new QLabel(QStringLiteral("Sin imagen"), imagen);
    imImagen_->setObjectName(QStringLiteral("ed_imagen"));
    imImagen_->setFixedSize(160, 90);
    // The picture is stretched to the label's fixed 160×90 size.
    imImagen_->setScaledContents(true);
    imImagen_->setAlignment(Qt::AlignCenter);
    imImagen_->setFrameShape(QFrame::Box);
    auto *carga = new QPushButton(QStringLiteral("..."), imagen);
    carga->setAutoDefault(false);
    hi->addWidget(imImagen_);
    hi->addWidget(carga);
    hi->addStretch();
    vg->setCellWidget(0, 0, edId_);
    vg->setCellWidget(1, 0, edNombre_);
    vg->setCellWidget(2, 0, cbPadre_);
    vg->setCellWidget(3, 0, edPosicion_);
    vg->setCellWidget(4, 0, chActivo_);
    vg->setCellWidget(5, 0, imagen);
    // Row 5 is 96 pixels tall so the 90-pixel image fits.
    vg->setRowHeight(5, 96);
    auto *hReg = new QHBoxLayout;
    hReg->addWidget(vg);
    hReg->addStretch();
    lReg->addLayout(hReg, 1);

    connect(btGuardar, &QPushButton::clicked, this, &TfmCartas::btGuardarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfmCartas::btCancelarClick);
    // An empty path or a file that cannot be opened leaves imagen_ as it was. Otherwise the file's
    // bytes replace imagen_ and are shown, and they are stored only when Guardar runs leeCampos.
    connect(carga, &QPushButton::clicked, this, [this] {
        const QString archivo =
            comun::pideArchivo(this, QStringLiteral("Imagen"), QString(), QStringLiteral("Imágenes (*.jpg *.jpeg)"), false);
        QFile f(archivo);
        if (archivo.isEmpty() || !f.open(QIODevice::ReadOnly))
            return;
        imagen_ = f.readAll();
        QPixmap p;
        p.loadFromData(imagen_);
        imImagen_->setPixmap(p);
    });
    return tsRegistro_;
}

// Available and assigned products sit side by side with >> and << between them. lbSeccion_ is
// filled later by muestraProductos.
QWidget *TfmCartas::creaPaginaProductos()
{
    tsProductos_ = new QWidget(pcCartas_);
    tsProductos_->setObjectName(QStringLiteral("tsProductos"));
    auto *lProd = new QVBoxLayout(tsProductos_);
    lProd->setContentsMargins(0, 0, 0, 0);
    auto *pbProd = panelBotones("pnBotonesProductos", QStringLiteral("olive"), tsProductos_);
    auto *hp = new QHBoxLayout(pbProd);
    lbSeccion_ = new QLabel(pbProd);
    lbSeccion_->setObjectName(QStringLiteral("lbSeccion"));
    lbSeccion_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto *btRegresar = botonPanel(QStringLiteral("&Regresar"), "btRegresar", pbProd);
    hp->addWidget(lbSeccion_);
    hp->addStretch();
    hp->addWidget(btRegresar);
    lProd->addWidget(pbProd);
    auto *columnas = new QHBoxLayout;
    auto *cDisp = new QVBoxLayout;
    cDisp->addWidget(new QLabel(QStringLiteral("Productos disponibles"), tsProductos_));
    grDisponibles_ = tabla("grDisponibles", {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Precio")},
                           tsProductos_);
    // Both product grids are read-only; their cells are also non-editable through celda.
    grDisponibles_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cDisp->addWidget(grDisponibles_, 1);
    auto *flechas = new QVBoxLayout;
    auto *btColoca = new QPushButton(QStringLiteral(">>"), tsProductos_);
    btColoca->setObjectName(QStringLiteral("btColoca"));
    auto *btQuita = new QPushButton(QStringLiteral("<<"), tsProductos_);
    btQuita->setObjectName(QStringLiteral("btQuita"));
    flechas->addStretch();
    flechas->addWidget(btColoca);
    flechas->addWidget(btQuita);
    flechas->addStretch();
    auto *cAsig = new QVBoxLayout;
    cAsig->addWidget(new QLabel(QStringLiteral("Productos asignados actualmente"), tsProductos_));
    grAsignados_ = tabla("grAsignados", {QStringLiteral("Código"), QStringLiteral("Descripción"), QStringLiteral("Precio"),
                                         QStringLiteral("Posición")},
                         tsProductos_);
    grAsignados_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cAsig->addWidget(grAsignados_, 1);
    // The position's buttons under the assigned products, so that both
    // grids keep their width.
    auto *orden = new QHBoxLayout;
    auto *nota = new QLabel(QStringLiteral("_____ Posición _____"), tsProductos_);
    auto *btSubir = new QPushButton(QStringLiteral("Subir"), tsProductos_);
    btSubir->setObjectName(QStringLiteral("btSubir"));
    auto *btBajar = new QPushButton(QStringLiteral("Bajar"), tsProductos_);
    btBajar->setObjectName(QStringLiteral("btBajar"));
    orden->addStretch();
    orden->addWidget(nota);
    orden->addWidget(btSubir);
    orden->addWidget(btBajar);
    cAsig->addLayout(orden);
    columnas->addLayout(cDisp, 1);
    columnas->addLayout(flechas);
    columnas->addLayout(cAsig, 1);
    lProd->addLayout(columnas, 1);

    connect(btColoca, &QPushButton::clicked, this, &TfmCartas::btColocaClick);
    // Double-clicking an available product does the same as >>.
    connect(grDisponibles_, &QTableWidget::cellDoubleClicked, this, &TfmCartas::btColocaClick);
    connect(btQuita, &QPushButton::clicked, this, &TfmCartas::btQuitaClick);
    connect(btSubir, &QPushButton::clicked, this, &TfmCartas::btSubirClick);
    connect(btBajar, &QPushButton::clicked, this, &TfmCartas::btBajarClick);
    connect(btRegresar, &QPushButton::clicked, this, &TfmCartas::btRegresarClick);
    return tsProductos_;
}

} // namespace vendaroad
