/*
 * Builds the recipes and kits window and passes its widgets' actions to the Recetas logic. Each
 * action copies the edit boxes into the logic with leeCampos when it needs them, then runs one
 * Recetas call inside protege, which turns errors into a message box. After that, aplica redraws
 * every widget from the logic with muestraCampos and moves the focus to the widget the result
 * names. muestraCampos blocks the widgets' signals while refilling, so a refill never feeds back
 * into the logic. ajustandoLista_ and anchosUsuario_ let the list's columns fit their contents on
 * each refill, except the columns the user dragged.
 */
#include "backoffice/inventory/TfmRecetas.h"

#include "backoffice/data/Cifras.h"
#include "backoffice/inventory/Controles.h"
#include "backoffice/inventory/TfmArtBuscar.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

using namespace controles;

TfmRecetas::TfmRecetas(TdmCat &cat, bool kits, const QString &titulo, QWidget *parent)
    : TfmBase(parent), cat_(cat), svc_(std::make_unique<ServicioRecetas>(cat)),
      logica_(std::make_unique<Recetas>(*svc_, TfmArtBuscar::instancia(cat), kits))
{
    setObjectName(kits ? QStringLiteral("TfmSubrecetas") : QStringLiteral("TfmRecetas"));
    setWindowTitle(titulo);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    auto *plTitulo = new QLabel(titulo, this);
    plTitulo->setObjectName(QStringLiteral("plTitulo"));
    plTitulo->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(plTitulo);
    auto *cuerpo = new QHBoxLayout;
    cuerpo->setContentsMargins(8, 8, 8, 8);
    raiz->addLayout(cuerpo, 1);

    auto *izq = new QVBoxLayout;
    tcPestanas_ = new QTabBar(this);
    tcPestanas_->setObjectName(QStringLiteral("tcPestanas"));
    tcPestanas_->addTab(QStringLiteral("Productos"));
    tcPestanas_->addTab(QStringLiteral("Opciones de productos"));
    // The kits window has no tabs and no sub-recipe box; kits also hides the list's third column
    // and changes the deletion note.
    tcPestanas_->setVisible(!kits);
    izq->addWidget(tcPestanas_);
    grLista_ = rejilla("grLista", {QStringLiteral("Id"), QStringLiteral("Descripción"), QStringLiteral("Precio")}, this);
    // The names take the room the list has beyond its columns.
    grLista_->horizontalHeader()->setStretchLastSection(false);
    grLista_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    izq->addWidget(grLista_, 1);
    cuerpo->addLayout(izq, 1);

    auto *der = new QGridLayout;
    cbSucursal_ = new QComboBox(this);
    cbSucursal_->setObjectName(QStringLiteral("cbSucursal"));
    cbSucursal_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cbAlmacen_ = new QComboBox(this);
    cbAlmacen_->setObjectName(QStringLiteral("cbAlmacen"));
    lbPropietario_ = new QLabel(this);
    lbPropietario_->setObjectName(QStringLiteral("lbPropietario"));
    lbPropietario_->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 15px;"));
    edCodigo_ = caja("edCodigo", this);
    btBuscar_ = boton(QStringLiteral("..."), "btBuscar", this, false);
    // As wide as its three dots, so that the list keeps the room.
    btBuscar_->setMaximumWidth(btBuscar_->fontMetrics().horizontalAdvance(btBuscar_->text()) + 24);
    chkSubreceta_ = new QCheckBox(QStringLiteral("Sub-receta"), this);
    chkSubreceta_->setObjectName(QStringLiteral("chkSubreceta"));
    chkSubreceta_->setEnabled(false); // follows the article found
    chkSubreceta_->setVisible(!kits);
    edCantidad_ = caja("edCantidad", this, true);
    btAgregar_ = boton(QStringLiteral("Agregar"), "btAgregar", this, false);
    lbArticulo_ = new QLabel(this);
    lbArticulo_->setObjectName(QStringLiteral("lbArticulo"));
    der->addWidget(new QLabel(QStringLiteral("Sucursal")), 0, 0);
    der->addWidget(cbSucursal_, 0, 1, 1, 3);
    der->addWidget(lbPropietario_, 1, 0, 1, 4);
    der->addWidget(new QLabel(QStringLiteral("F5 - Artículo")), 2, 0);
    der->addWidget(edCodigo_, 2, 1);
    der->addWidget(btBuscar_, 2, 2);
    der->addWidget(chkSubreceta_, 2, 3);
    der->addWidget(new QLabel(QStringLiteral("Cantidad")), 3, 0);
    der->addWidget(edCantidad_, 3, 1);
    // On two lines, so that the captions' column leaves the room to the
    // branch's name beside the list.
    der->addWidget(new QLabel(QStringLiteral("Almacén de\ndescarga")), 4, 0);
    der->addWidget(cbAlmacen_, 4, 1, 1, 2);
    der->addWidget(btAgregar_, 4, 3);
    der->addWidget(lbArticulo_, 5, 0, 1, 4);
    der->addWidget(new QLabel(kits ? QStringLiteral("NOTA: Doble clic sobre el registro para eliminar")
                                   : QStringLiteral("NOTA: Doble clic sobre el artículo para eliminarlo")),
                   6, 0, 1, 4);
    grLineas_ = rejilla("grLineas", {QStringLiteral("Artículo"), QStringLiteral("Cantidad")}, this);
    // Editing opens only on a key press, so a double click never opens the editor; it deletes the
    // line through cellDoubleClicked instead.
    grLineas_->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    aceptaCifras(grLineas_, {1}, kDecimalesCantidad);
    // The articles' names take the grid's room beside their quantities, with
    // lines or without (a product or option without a recipe left both
    // columns as narrow as their headings).
    grLineas_->horizontalHeader()->setStretchLastSection(false);
    grLineas_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grLineas_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    der->addWidget(grLineas_, 7, 0, 1, 4);
    der->setRowStretch(7, 1);
    cuerpo->addLayout(der, 1);

    // Enter in the code and quantity boxes is handled in eventFilter.
    edCodigo_->installEventFilter(this);
    edCantidad_->installEventFilter(this);
    // F5 opens the article search from anywhere in the window, as the caption says.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    connect(f5, &QShortcut::activated, this, &TfmRecetas::btBuscarClick);
    connect(btAgregar_, &QPushButton::clicked, this, &TfmRecetas::btAgregarClick);
    connect(btBuscar_, &QPushButton::clicked, this, &TfmRecetas::btBuscarClick);
    // Resizes made by muestraCampos also emit sectionResized; ajustandoLista_ is true during them,
    // so only the user's drags are recorded.
    connect(grLista_->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int columna, int, int) {
        if (!ajustandoLista_)
            anchosUsuario_.insert(columna);
    });
    connect(tcPestanas_, &QTabBar::currentChanged, this, [this](int i) {
        protege([this, i] {
            logica_->cambiaPestana(i);
            return Recetas::Resultado::Nada;
        });
    });
    // Moving to another column of the same row, or losing the current cell (row -1), does not
    // change the owner.
    connect(grLista_, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
        if (fila == anterior || fila < 0)
            return;
        protege([this, fila] {
            logica_->cambiaPropietario(fila);
            return Recetas::Resultado::Nada;
        });
    });
    // activated fires only on the user's choice, not on the setCurrentIndex made in muestraCampos.
    connect(cbSucursal_, &QComboBox::activated, this, [this](int i) {
        const int id = cbSucursal_->itemData(i).toInt();
        protege([this, id] {
            logica_->cambiaSucursal(id);
            return Recetas::Resultado::Nada;
        });
    });
    connect(grLineas_, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) {
        // The boxes are read first because the redraw after the deletion writes the code and
        // quantity boxes back from the logic, which would drop what was typed.
        leeCampos();
        protege([this, fila] { return logica_->borraLinea(fila); });
    });
    connect(grLineas_, &QTableWidget::cellChanged, this, [this](int fila, int col) {
        // Only the quantity column matters here; the fills made by muestraCampos emit nothing
        // because its signals are blocked.
        if (col != 1)
            return;
        QString t = grLineas_->item(fila, col)->text();
        // Thousands separators are removed before parsing, so "1,250.5" becomes "1250.5"; an
        // unreadable text becomes 0.
        t.remove(QLatin1Char(','));
        const plat::Cantidad c = cant::desdeTexto(t);
        protege([this, fila, c] {
            logica_->cambiaCantidad(fila, c);
            return Recetas::Resultado::Nada;
        });
    });
}

TfmRecetas::~TfmRecetas() = default;

// fb::Error is caught first so that it shows its user message; any other std::exception shows its
// what() text. Either way the widgets are redrawn from the logic, so a cell edit the logic
// rejected is undone on screen.
void TfmRecetas::protege(const std::function<Recetas::Resultado()> &accion)
{
    try {
        aplica(accion());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        muestraCampos();
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
        muestraCampos();
    }
}

void TfmRecetas::aplica(Recetas::Resultado r)
{
    // Every result redraws first, so the focus lands on the refreshed widgets.
    muestraCampos();
    switch (r) {
    case Recetas::Resultado::Nada:
        return;
    case Recetas::Resultado::FocoCodigo:
        edCodigo_->setFocus();
        return;
    case Recetas::Resultado::FocoCantidad:
        edCantidad_->setFocus();
        // The quantity is selected whole, so the next keys replace it.
        edCantidad_->selectAll();
        return;
    case Recetas::Resultado::FocoSucursal:
        cbSucursal_->setFocus();
        return;
    case Recetas::Resultado::FocoAlmacen:
        cbAlmacen_->setFocus();
        return;
    }
}

void TfmRecetas::muestraCampos()
{
    const Recetas &l = *logica_;
    // Blocking signals keeps clearing and refilling from emitting currentChanged,
    // currentCellChanged or cellChanged back into the logic; the blockers release on return.
    const QSignalBlocker b1(cbSucursal_), b2(cbAlmacen_), b3(grLista_), b4(grLineas_), b5(tcPestanas_);
    tcPestanas_->setCurrentIndex(l.pestana);
    cbSucursal_->clear();
    for (const auto &[id, t] : l.sucursales())
        cbSucursal_->addItem(t, id);
    // With no branch, or with one that is absent from the items, the index is -1 and the box shows
    // empty.
    cbSucursal_->setCurrentIndex(l.sucursal ? cbSucursal_->findData(*l.sucursal) : -1);
    // The longest branch name whole: a list to drop down shrinks below it.
    cbSucursal_->setMinimumWidth(cbSucursal_->sizeHint().width());
    cbAlmacen_->clear();
    for (const auto &[id, t] : l.almacenes())
        cbAlmacen_->addItem(t, id);
    // findData gives -1 when the warehouse is not among the items, which leaves no selection.
    cbAlmacen_->setCurrentIndex(cbAlmacen_->findData(l.almacen));
    const auto &lista = l.lista();
    // The flag is set before the heading and column changes, so their resizes are not counted as
    // the user's.
    ajustandoLista_ = true;
    // The third heading follows the window and the tab: blank and hidden for kits, Precio on tab
    // 0, and Receta on tab 1, where the cell shows a check mark for an owner that has a recipe.
    grLista_->setHorizontalHeaderItem(2, new QTableWidgetItem(l.kits() ? QString()
                                                              : l.pestana == 0 ? QStringLiteral("Precio")
                                                                               : QStringLiteral("Receta")));
    grLista_->setColumnHidden(2, l.kits());
    grLista_->setRowCount(int(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i) {
        const Propietario &p = lista[i];
        celda(grLista_, int(i), 0, QString::number(p.id), true);
        celda(grLista_, int(i), 1, p.descripcion);
        celda(grLista_, int(i), 2,
              l.pestana == 0 ? cifraImporte(p.precio) : (p.conReceta ? QStringLiteral("✔") : QString()), l.pestana == 0);
    }
    // A negative owner leaves the list without a current row.
    if (l.propietario >= 0)
        grLista_->setCurrentCell(l.propietario, 1);
    // Column by column: resizing them all at once would undo the names'
    // stretching, and the list would end short of its grid's edge. A width
    // the user dragged stays as it is.
    for (const int c : {0, 2})
        if (!anchosUsuario_.contains(c))
            grLista_->resizeColumnToContents(c);
    ajustandoLista_ = false;
    // The list is never narrower than its columns: narrower, it scrolled
    // sideways to the current name and showed only its end.
    const QAbstractItemView *vista = grLista_;
    // The minimum width adds both frames, the vertical scroll bar and, for each visible column,
    // the wider of its content and its heading; for example, frame 1, bar 17 and columns of 40,
    // 200 and 60 give 319.
    int ancho = 2 * grLista_->frameWidth() + grLista_->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grLista_->columnCount(); ++c)
        if (!grLista_->isColumnHidden(c))
            ancho += std::max(vista->sizeHintForColumn(c), grLista_->horizontalHeader()->sectionSizeHint(c));
    grLista_->setMinimumWidth(ancho);
    lbPropietario_->setText(l.nombrePropietario());
    edCodigo_->setText(l.codigo);
    edCantidad_->setText(l.cantidad);
    chkSubreceta_->setChecked(l.subreceta);
    lbArticulo_->setText(l.etiqueta);
    grLineas_->setRowCount(int(l.lineas().size()));
    for (size_t i = 0; i < l.lineas().size(); ++i) {
        celda(grLineas_, int(i), 0, l.lineas()[i].articulo);
        celda(grLineas_, int(i), 1, cifraCantidad(l.lineas()[i].cantidad), true);
        // The article cell is locked and the quantity cell is opened explicitly, whatever flags
        // celda set.
        grLineas_->item(int(i), 0)->setFlags(grLineas_->item(int(i), 0)->flags() & ~Qt::ItemIsEditable);
        grLineas_->item(int(i), 1)->setFlags(grLineas_->item(int(i), 1)->flags() | Qt::ItemIsEditable);
    }
}

void TfmRecetas::leeCampos()
{
    Recetas &l = *logica_;
    // With no warehouse selected, currentData is invalid and toInt gives 0. The sub-recipe box is
    // never read back; it only shows the logic's value.
    l.almacen = cbAlmacen_->currentData().toInt();
    l.codigo = edCodigo_->text();
    l.cantidad = edCantidad_->text();
}

void TfmRecetas::alMostrarse()
{
    // An error reading the lists leaves for the base, which closes the window.
    logica_->alMostrar();
    // Redraws all widgets and puts the cursor in the code box.
    aplica(Recetas::Resultado::FocoCodigo);
}

void TfmRecetas::alCerrarse()
{
    // Unlike opening, an error while closing only shows its message.
    protege([this] {
        logica_->cerrar();
        return Recetas::Resultado::Nada;
    });
}

void TfmRecetas::btAgregarClick()
{
    leeCampos();
    protege([this] { return logica_->agregar(); });
}

void TfmRecetas::btBuscarClick()
{
    leeCampos();
    protege([this] { return logica_->buscaArticulo(); });
}

void TfmRecetas::edCodigoEnter()
{
    leeCampos();
    // Enter on a blank or spaces-only code does nothing: no lookup and no message.
    if (logica_->codigo.trimmed().isEmpty())
        return;
    protege([this] { return logica_->localizaArt(); });
}

bool TfmRecetas::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Return and keypad Enter are consumed here, so the box never receives them: in the code
        // box they look the article up, and in the quantity box they add the line.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == edCodigo_) {
                edCodigoEnter();
                return true;
            }
            if (obj == edCantidad_) {
                btAgregarClick();
                return true;
            }
        }
    }
    // Other keys and other watched objects go to the base's filter.
    return TfmBase::eventFilter(obj, event);
}

} // namespace vendaroad
