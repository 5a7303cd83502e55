/*
 * The menus window builds its three stacked pages and turns each Cartas::Resultado from the logic
 * into a refresh of the widgets and a change of page. Handlers run logic actions through protege,
 * which hands the result to aplica or, on an fb::Error, shows the message and redraws the menus
 * grid and section tree from the logic. muestraCartas sets llenando_ while it fills the grid so
 * that the grid's handlers ignore its own changes. muestraArbol keeps the chosen section across a
 * rebuild by reading its id before clearing the tree. leeCampos writes the record page back into
 * the logic's section before a save.
 */
#include "backoffice/catalogs/TfmCartas.h"

#include "common/Dialogos.h"
#include "backoffice/data/Cifras.h"
#include "platform/Moneda.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

// The text is v.toString(). Unless editable, the flags are set to only enabled and selectable,
// which drops Qt's editable flag, so the cell cannot be edited.
QTableWidgetItem *celda(const QVariant &v, bool editable = false)
{
    auto *it = new QTableWidgetItem(v.toString());
    if (!editable)
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

// setRowCount first trims or grows the grid to the list's size, then every row is overwritten.
// Column 0 holds the code, column 1 the description and column 2 the price, formatted by
// cifraImporte and right-aligned. Column 3 holds the position only when conPosicion is set, which
// is the case for the four-column assigned grid.
void llenaProductos(QTableWidget *t, const std::vector<ProductoCarta> &lista, bool conPosicion)
{
    t->setRowCount(int(lista.size()));
    for (int i = 0; i < int(lista.size()); ++i) {
        const ProductoCarta &p = lista[size_t(i)];
        t->setItem(i, 0, celda(p.idProducto));
        t->setItem(i, 1, celda(p.descripcion));
        auto *precio = celda(cifraImporte(p.precio));
        precio->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(i, 2, precio);
        if (conPosicion)
            t->setItem(i, 3, celda(p.posicion));
    }
}

// Picture 2 of the tree: an inactive section.
QIcon iconoInactiva()
{
    // A 16×16 transparent pixmap with a red cross drawn across it, antialiased.
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(200, 0, 0), 3));
    g.drawLine(3, 3, 13, 13);
    g.drawLine(13, 3, 3, 13);
    return QIcon(p);
}

} // namespace

// pcCartas_ must exist before the creaPagina calls, because each page is parented to it. Each call
// also sets the page member and the grids that aplica uses later. The stack's order is list,
// record, products.
TfmCartas::TfmCartas(TdmCat &dm, QWidget *parent) : TfmBase(parent), logica_(dm)
{
    setObjectName(QStringLiteral("TfmCartas"));
    setWindowTitle(QStringLiteral("Cartas y secciones"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *titulo = new QLabel(QStringLiteral("Cartas y secciones"), this);
    titulo->setObjectName(QStringLiteral("plTitulo"));
    titulo->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(titulo);
    pcCartas_ = new QStackedWidget(this);
    pcCartas_->setObjectName(QStringLiteral("pcCartas"));
    raiz->addWidget(pcCartas_, 1);
    pcCartas_->addWidget(creaPaginaLista());
    pcCartas_->addWidget(creaPaginaRegistro());
    pcCartas_->addWidget(creaPaginaProductos());
}

QWidget *TfmCartas::paginaActual() const
{
    return pcCartas_->currentWidget();
}

// When accion throws, its result never reaches aplica, so the page shown does not change.
void TfmCartas::protege(const std::function<Cartas::Resultado()> &accion)
{
    try {
        aplica(accion());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        // What the window shows follows what is stored.
        muestraCartas();
        muestraArbol();
    }
}

// Arbol redraws the grid and the tree and returns to the list page. Productos passes the assigned
// grid's current row so that the same row index stays selected after the refill.
void TfmCartas::aplica(Cartas::Resultado r)
{
    switch (r) {
    case Cartas::Resultado::Nada:
        return;
    case Cartas::Resultado::Lista:
        muestraCartas();
        return;
    case Cartas::Resultado::Arbol:
        muestraCartas();
        muestraArbol();
        pcCartas_->setCurrentWidget(tsLista_);
        tvSecciones_->setFocus();
        return;
    case Cartas::Resultado::Registro:
        muestraCampos();
        pcCartas_->setCurrentWidget(tsRegistro_);
        edNombre_->setFocus();
        return;
    case Cartas::Resultado::Productos:
        muestraProductos(grAsignados_->currentRow());
        pcCartas_->setCurrentWidget(tsProductos_);
        return;
    }
}

void TfmCartas::alMostrarse()
{
    // An error reading the menus leaves for the base, which closes the window.
    logica_.alMostrar();
    // Arbol makes the first showing fill the grid and the tree and open on the list page.
    aplica(Cartas::Resultado::Arbol);
}

void TfmCartas::alCerrarse()
{
    logica_.cerrar();
}

// An unsaved new menu gets an extra last row with an empty id and the logic's pending name. For
// example, 3 stored menus plus a new one give 4 rows, and row 3 is selected. Otherwise the row
// filaCarta is selected when it is 0 or more. Only the name cells are editable. The signal blocker
// and llenando_ both keep the fill from reaching grCartasCambio and grCartasEditada.
void TfmCartas::muestraCartas()
{
    llenando_ = true;
    const QSignalBlocker bloqueo(grCartas_);
    const auto &cartas = logica_.cartas();
    const bool nueva = logica_.cartaNueva();
    grCartas_->setRowCount(int(cartas.size()) + (nueva ? 1 : 0));
    for (int i = 0; i < int(cartas.size()); ++i) {
        grCartas_->setItem(i, 0, celda(cartas[size_t(i)].id));
        grCartas_->setItem(i, 1, celda(cartas[size_t(i)].descripcion, true));
    }
    if (nueva) {
        grCartas_->setItem(int(cartas.size()), 0, celda(QString()));
        grCartas_->setItem(int(cartas.size()), 1, celda(logica_.nombreCarta(), true));
    }
    grCartas_->resizeColumnToContents(0);
    const int fila = nueva ? int(cartas.size()) : logica_.filaCarta();
    if (fila >= 0)
        grCartas_->selectRow(fila);
    llenando_ = false;
}

void TfmCartas::muestraArbol()
{
    // The id is read before clear() destroys the items. When that id no longer appears, no item
    // becomes current, and seccionElegida then gives 0.
    const int elegida = seccionElegida();
    tvSecciones_->clear();
    static const QIcon inactiva = iconoInactiva();
    // The lambda is held in a std::function so it can call itself for the children. Roots go
    // straight into the tree, and each section's id is stored in UserRole for seccionElegida.
    std::function<void(const NodoSeccion &, QTreeWidgetItem *)> pon = [&](const NodoSeccion &n, QTreeWidgetItem *padre) {
        auto *it = padre ? new QTreeWidgetItem(padre) : new QTreeWidgetItem(tvSecciones_);
        it->setText(0, n.descripcion);
        it->setData(0, Qt::UserRole, n.idSeccion);
        if (n.idSeccion == elegida)
            tvSecciones_->setCurrentItem(it);
        if (!n.activo)
            it->setIcon(0, inactiva);
        for (const NodoSeccion &h : n.hijos)
            pon(h, it);
    };
    for (const NodoSeccion &n : logica_.arbol())
        pon(n, nullptr);
    tvSecciones_->expandAll();
}

int TfmCartas::seccionElegida() const
{
    const QTreeWidgetItem *it = tvSecciones_->currentItem();
    // 0 when no item is current.
    return it ? it->data(0, Qt::UserRole).toInt() : 0;
}

void TfmCartas::muestraCampos()
{
    const Seccion &s = logica_.seccion();
    // Id 0 is shown as an empty field.
    edId_->setText(s.idSeccion ? QString::number(s.idSeccion) : QString());
    edNombre_->setText(s.descripcion);
    // The first entry is blank with data 0, meaning no parent, followed by the sections that
    // seccionesCarta gives. A parent id that is not found falls back to the blank entry.
    const QSignalBlocker bloqueo(cbPadre_);
    cbPadre_->clear();
    cbPadre_->addItem(QString(), 0);
    for (const Seccion &o : logica_.seccionesCarta())
        cbPadre_->addItem(o.descripcion, o.idSeccion);
    const int i = cbPadre_->findData(s.idSeccionPadre);
    cbPadre_->setCurrentIndex(i < 0 ? 0 : i);
    edPosicion_->setValue(s.posicion);
    chActivo_->setChecked(s.activo != 0);
    // The raw bytes are kept in imagen_ so that leeCampos writes them back unchanged unless a new
    // file is loaded. Empty or undecodable bytes show the text "Sin imagen" instead.
    imagen_ = s.imagen;
    QPixmap p;
    if (!imagen_.isEmpty() && p.loadFromData(imagen_))
        imImagen_->setPixmap(p);
    else
        imImagen_->setText(QStringLiteral("Sin imagen"));
}

void TfmCartas::leeCampos()
{
    // The id is not read back; it stays as the logic has it.
    Seccion &s = logica_.seccion();
    s.descripcion = edNombre_->text();
    s.idSeccionPadre = cbPadre_->currentData().toInt(); // empty: 0
    s.posicion = edPosicion_->value();
    s.activo = chActivo_->isChecked() ? 1 : 0;
    s.imagen = imagen_;
}

void TfmCartas::muestraProductos(int filaAsignada)
{
    lbSeccion_->setText(QStringLiteral("Seleccione los productos para la seccion: ") + logica_.nombreSeccionProductos());
    // Both grids are reselected by row index, not by product, and an index outside the refilled
    // grid selects nothing.
    const int disp = grDisponibles_->currentRow();
    llenaProductos(grDisponibles_, logica_.disponibles(), false);
    llenaProductos(grAsignados_, logica_.asignados(), true);
    if (disp >= 0 && disp < grDisponibles_->rowCount())
        grDisponibles_->selectRow(disp);
    if (filaAsignada >= 0 && filaAsignada < grAsignados_->rowCount())
        grAsignados_->selectRow(filaAsignada);
}

} // namespace vendaroad
