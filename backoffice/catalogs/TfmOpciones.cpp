/*
 * Builds the options page and moves data between its grid and an EditorOpciones, in both
 * directions. muestra copies the editor's rows into the grid, and lee copies the grid back into
 * the same rows by index. "Guardar", "Nuevo" and "Borrar" call lee first, so the editor acts on
 * what the user typed. The page redraws when the editor answers Resultado::Opciones, and emits
 * terminada when it answers Resultado::Lista. The editor is held by reference and must outlive the
 * page.
 */
#include "backoffice/catalogs/TfmOpciones.h"

#include "backoffice/app/TfmBase.h"
#include "backoffice/data/Cifras.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

// Grid column indexes, in the order of the header labels set in the constructor; muestra and lee
// address cells through them, so the two must stay in step.
enum Columna { kAplicar, kDescripcion, kCantidad, kPrecio, kReceta };

// Makes a check-box cell that can be ticked and selected but has no ItemIsEditable flag, so its
// text cannot be edited; lee reads its checkState back as 1 or 0.
QTableWidgetItem *check(bool marcado)
{
    auto *it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return it;
}

} // namespace

PaginaOpciones::PaginaOpciones(EditorOpciones &editor, QWidget *parent) : QWidget(parent), editor_(editor)
{
    setObjectName(QStringLiteral("tsOpciones"));
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto *panel = panelBotones("pnBotonesOpciones", QStringLiteral("olive"), this);
    auto *h = new QHBoxLayout(panel);
    auto *guardar = botonPanel(QStringLiteral("G&uardar"), "btGuardarOpciones", panel);
    auto *cancelar = botonPanel(QStringLiteral("Ca&ncelar"), "btCancelarOpciones", panel);
    h->addWidget(guardar);
    h->addWidget(cancelar);
    h->addSpacing(20);
    lbTitulo_ = new QLabel(panel);
    lbTitulo_->setObjectName(QStringLiteral("lbTitulo"));
    lbTitulo_->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // A long name takes a second line rather than pushing the window wider
    // than the room beside the side menu.
    lbTitulo_->setWordWrap(true);
    // Stretch factor 1 gives the heading all the panel width left after the two buttons and the
    // 20-pixel gap.
    h->addWidget(lbTitulo_, 1);
    l->addWidget(panel);
    // Starts with no rows; muestra sets the row count from the editor's rows each time it runs.
    grOpciones_ = new QTableWidget(0, 5, this);
    grOpciones_->setObjectName(QStringLiteral("grOpciones"));
    grOpciones_->setHorizontalHeaderLabels({QStringLiteral("Aplicar"), QStringLiteral("Descripción"),
                                            QStringLiteral("Cantidad"), QStringLiteral("Precio"),
                                            QStringLiteral("Tiene receta")});
    // Only the description column stretches to fill the grid's width.
    grOpciones_->horizontalHeader()->setSectionResizeMode(kDescripcion, QHeaderView::Stretch);
    grOpciones_->verticalHeader()->hide();
    grOpciones_->setTabKeyNavigation(true);
    aceptaCifras(grOpciones_, {kCantidad}, kDecimalesCantidad);
    // An option may take off from the product's price.
    aceptaCifras(grOpciones_, {kPrecio}, plat::Moneda::kDecimales, true);
    l->addWidget(grOpciones_, 1);
    auto *pie = new QHBoxLayout;
    // The links are rich-text anchors; linkActivated passes the href text, which the slots ignore.
    auto *nuevo = new QLabel(QStringLiteral("<a href=\"nuevo\">Nuevo</a>"), this);
    nuevo->setObjectName(QStringLiteral("lbNuevo"));
    auto *borrar = new QLabel(QStringLiteral("<a href=\"borrar\">Borrar</a>"), this);
    borrar->setObjectName(QStringLiteral("lbBorrar"));
    pie->addWidget(nuevo);
    pie->addSpacing(20);
    pie->addWidget(borrar);
    pie->addStretch();
    l->addLayout(pie);

    connect(guardar, &QPushButton::clicked, this, &PaginaOpciones::btGuardarOpcionesClick);
    connect(cancelar, &QPushButton::clicked, this, &PaginaOpciones::btCancelarOpcionesClick);
    connect(nuevo, &QLabel::linkActivated, this, &PaginaOpciones::lbNuevoClick);
    connect(borrar, &QLabel::linkActivated, this, &PaginaOpciones::lbBorrarClick);
}

void PaginaOpciones::muestra()
{
    lbTitulo_->setText(editor_.titulo());
    // Blocks the grid's signals while every cell is replaced, so rebuilding fires no item-change
    // signals.
    const QSignalBlocker bloqueo(grOpciones_);
    const auto &filas = editor_.filas();
    grOpciones_->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const FilaOpcion &f = filas[size_t(i)];
        // selec and receta are integers; only the value 1 shows ticked, and any other value shows
        // unticked.
        grOpciones_->setItem(i, kAplicar, check(f.selec == 1));
        grOpciones_->setItem(i, kDescripcion, new QTableWidgetItem(f.descripcion));
        grOpciones_->setItem(i, kCantidad, celdaCifra(cifraCantidad(f.cantidad)));
        grOpciones_->setItem(i, kPrecio, celdaCifra(cifraImporte(f.precio)));
        grOpciones_->setItem(i, kReceta, check(f.receta == 1));
        // Rows the editor marks kBorrada stay in the grid and are painted red in all five columns;
        // every other row is black.
        for (int c = 0; c < 5; ++c)
            grOpciones_->item(i, c)->setForeground(f.nuevo == FilaOpcion::kBorrada ? Qt::red : Qt::black);
    }
    grOpciones_->resizeColumnToContents(kAplicar);
}

void PaginaOpciones::lee()
{
    confirmaEdicion(grOpciones_);
    auto &filas = editor_.filas();
    // Grid rows pair with editor rows by index; the bound on both counts stops either from being
    // indexed past its end.
    for (int i = 0; i < grOpciones_->rowCount() && i < int(filas.size()); ++i) {
        FilaOpcion &f = filas[size_t(i)];
        f.selec = grOpciones_->item(i, kAplicar)->checkState() == Qt::Checked ? 1 : 0;
        f.descripcion = grOpciones_->item(i, kDescripcion)->text();
        // A figure is shown with every decimal it holds, so one left as shown
        // reads back as the value read.
        if (const auto c = plat::Cantidad::desdeTexto(grOpciones_->item(i, kCantidad)->text()))
            f.cantidad = *c;
        // Text that does not parse leaves the stored price as it was rather than zeroing it; the
        // quantity above is handled the same way.
        if (const auto p = plat::Moneda::desdeTexto(grOpciones_->item(i, kPrecio)->text()))
            f.precio = *p;
        f.receta = grOpciones_->item(i, kReceta)->checkState() == Qt::Checked ? 1 : 0;
    }
}

// The page is left only when the save answers Lista; any other answer keeps the page open with the
// user's edits still in the grid.
void PaginaOpciones::btGuardarOpcionesClick()
{
    lee();
    if (editor_.guardar() == EditorOpciones::Resultado::Lista)
        emit terminada();
}

// Cancel does not call lee, so cell edits are never passed to the editor.
void PaginaOpciones::btCancelarOpcionesClick()
{
    if (editor_.cancelar() == EditorOpciones::Resultado::Lista)
        emit terminada();
}

// Reads the grid first so rows already typed are kept. After the editor adds a row, the grid is
// redrawn and the cursor goes to the last row's description. An fb::Error from the editor is shown
// as a message.
void PaginaOpciones::lbNuevoClick()
{
    lee();
    try {
        if (editor_.nuevo() == EditorOpciones::Resultado::Opciones) {
            muestra();
            grOpciones_->setCurrentCell(grOpciones_->rowCount() - 1, kDescripcion);
            grOpciones_->setFocus();
        }
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
}

// Passes the grid's current row, which Qt gives as -1 when none is current, and redraws only if
// the editor answers Opciones.
void PaginaOpciones::lbBorrarClick()
{
    lee();
    if (editor_.borrar(grOpciones_->currentRow()) == EditorOpciones::Resultado::Opciones)
        muestra();
}

} // namespace vendaroad
