/*
 * Builds the inventory catalog windows on TfmCatBase. Warehouses, suppliers and taxes only pass a
 * logic object, captions, record-form rows and list columns. The articles window adds print and
 * search buttons and a "Captura inicial " group for quantity and cost. The group's boxes copy
 * their text into Articulos on every change. Extra handlers on the base's Agregar, Modificar,
 * Guardar and Cancelar buttons and on the list's double click set Articulos::capturaVisible, then
 * call muestraCaptura, which writes the stored text back and shows or hides the group.
 */
#include "backoffice/inventory/TfmInventario.h"

#include "backoffice/inventory/Controles.h"
#include "backoffice/inventory/TfmArtBuscar.h"
#include "backoffice/inventory/InformesInventario.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

using T = FilaRegistro::Tipo;
using C = ColumnaLista::Tipo;

// Makes a T::Lista row through fila and appends every (id, text) pair to its options in the given
// order; an empty vector gives a list row with no options.
FilaRegistro lista(const char *columna, const char *titulo, const std::vector<std::pair<int, QString>> &opciones)
{
    FilaRegistro f = fila(columna, titulo, T::Lista);
    for (const auto &[id, texto] : opciones)
        f.opciones.emplace_back(id, texto);
    return f;
}

// Enter in a box moves the focus to the next one.
class EnterPasa : public QObject {
public:
    // Keeps the target box without owning it; the filter itself belongs to the QObject parent
    // passed in, and is deleted with it.
    EnterPasa(QLineEdit *siguiente, QObject *parent) : QObject(parent), siguiente_(siguiente) {}
    // Only Return and Enter key presses are taken. The focus moves to siguiente_ with its text
    // selected, so typing replaces it, and returning true keeps the key from the watched box.
    // Every other event goes to QObject's default handling.
    bool eventFilter(QObject *obj, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(event)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                siguiente_->setFocus();
                siguiente_->selectAll();
                return true;
            }
        }
        return QObject::eventFilter(obj, event);
    }

private:
    QLineEdit *siguiente_;
};

} // namespace

TfmAlmacenes::TfmAlmacenes(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Almacenes>(dm), QStringLiteral("Almacenes"), QStringLiteral("Almacenes"),
                 {fila("id", "Id", T::Entero, true), fila("descripcion", "Descripción*"),
                  fila("num_1", "Es sub-almacen?", T::Check), fila("observaciones", "Observaciones", T::Memo)},
                 {col("id", "Id"), col("descripcion", "Descripción"), col("num_1", "Sub-almacen", C::Check),
                  col("observaciones", "Observaciones")},
                 parent)
{
}

TfmProveedores::TfmProveedores(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Proveedores>(dm), QStringLiteral("Proveedores"), QStringLiteral("Proveedores"),
                 {fila("id_prov", "Id", T::Entero, true), fila("nombre", "Nombre*"), fila("direccion", "Dirección"),
                  fila("telefono", "Teléfono"), fila("fax", "Fax"), fila("contacto", "Nombre del contacto")},
                 {col("id_prov", "Id"), col("nombre", "Nombre"), col("telefono", "Teléfono"), col("fax", "Fax"),
                  col("contacto", "Nombre del contacto"), col("direccion", "Dirección")},
                 parent)
{
}

TfmImpuestos::TfmImpuestos(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Impuestos>(dm), QStringLiteral("Impuestos"), QStringLiteral("Impuestos"),
                 {fila("id", "Id", T::Entero, true), fila("descripcion", "Descripción*"),
                  fila("num_1", "Valor*", T::Moneda), fila("texto_1", "Referencia")},
                 {col("id", "Id"), col("descripcion", "Descripción"), col("num_1", "Valor"),
                  col("texto_1", "Referencia")},
                 parent)
{
}

// The article rows are built in a lambda called on the spot, because they are an argument to the
// base constructor. The warehouse, group, unit and tax option lists are read from a
// ServicioInventario once, when the window is made.
TfmArticulos::TfmArticulos(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Articulos>(dm), QStringLiteral("Artículos"), QStringLiteral("Artículos (insumos)"),
                 [&dm] {
                     ServicioInventario svc(dm);
                     FilaRegistro barras = fila("codigo_barras", "Código de barras");
                     FilaRegistro minimo = fila("minimo", "Mínimo", T::Moneda);
                     // The order of these rows matters: "minimo" is the eleventh (index 10), and
                     // the constructor hides row 10 by number, so a row inserted before it would
                     // hide a different row.
                     return std::vector<FilaRegistro>{
                         fila("id_articulo", "Código", T::Entero, true), fila("descripcion", "Descripción*"),
                         lista("id_almacen", "Almacén de entrada*", svc.almacenes(true)),
                         lista("id_grupo", "Grupo*", svc.catalogo(1)),
                         lista("id_unidad", "Unidad de compra*", svc.catalogo(2)),
                         fila("porciones", "Porciones por unidad / Rendimiento *", T::Moneda),
                         lista("id_unidad_porc", "Unidad de la porción*", svc.catalogo(2)),
                         lista("id_porcent_imptos", "% de impuestos*", svc.impuestos()),
                         fila("porcent_merma", "% de merma", T::Moneda), barras, minimo,
                         fila("reorden", "Mínimo (re-orden)", T::Moneda), fila("maximo", "Máximo", T::Moneda),
                         fila("precio_venta_1", "Precio de venta (1)*", T::Moneda),
                         fila("precio_venta_2", "Precio de venta (2)", T::Moneda),
                         fila("precio_venta_3", "Precio de venta (3)", T::Moneda)};
                 }(),
                 {col("id_articulo", "Código"), col("descripcion", "Descripción"), col("grupo", "Grupo"),
                  col("unidad", "Unidad de compra"), col("porciones", "Porciones"),
                  col("unidad_porcion", "Unidad de porción"), col("precio_1", "Precio de venta", C::Moneda),
                  col("almacen", "Almacén"), col("reorden", "Re-orden"), col("maximo", "Máximo")},
                 parent),
      cat_(dm)
{
    // The hidden "Mínimo" row, and the barcode in upper case.
    vgRegistro()->setRowHidden(10, true);
    // qobject_cast gives null when the editor for codigo_barras is not a QLineEdit, and then no
    // upper-casing is wired.
    if (auto *b = qobject_cast<QLineEdit *>(editor(QStringLiteral("codigo_barras"))))
        connect(b, &QLineEdit::textEdited, b, [b](const QString &t) {
            // textEdited fires for user typing, not for setText, so rewriting the text here does
            // not loop. The cursor is saved and put back because setText moves it to the end.
            const int pos = b->cursorPosition();
            b->setText(t.toUpper());
            b->setCursorPosition(pos);
        });

    // "&Imprimir" and "B&uscar" on the list's button panel, before "&Salir".
    auto *panel = findChild<QWidget *>(QStringLiteral("pnBotonesLista"));
    // The panel named pnBotonesLista must exist and have a QHBoxLayout; static_cast does not test
    // the type.
    auto *botones = static_cast<QHBoxLayout *>(panel->layout());
    btImprimir_ = controles::boton(QStringLiteral("&Imprimir"), "btImprimir", panel);
    btBuscar_ = controles::boton(QStringLiteral("B&uscar"), "btBuscar", panel);
    botones->insertWidget(3, btImprimir_);
    botones->insertWidget(4, btBuscar_);

    // The capture group beside the record grid.
    gbCaptura_ = new QGroupBox(QStringLiteral("Captura inicial "));
    gbCaptura_->setObjectName(QStringLiteral("gbCaptura"));
    auto *form = new QFormLayout(gbCaptura_);
    edCantidad_ = new QLineEdit(gbCaptura_);
    edCantidad_->setObjectName(QStringLiteral("edCantidad"));
    edCosto_ = new QLineEdit(gbCaptura_);
    edCosto_->setObjectName(QStringLiteral("edCosto"));
    for (auto *e : {edCantidad_, edCosto_}) {
        e->setValidator(controles::decimales(e));
        e->setAlignment(Qt::AlignRight);
    }
    form->addRow(QStringLiteral("Cantidad"), edCantidad_);
    form->addRow(QStringLiteral("Costo"), edCosto_);
    auto *registro = vgRegistro()->parentWidget();
    // The record page's layout must hold a horizontal layout as its second item; the capture
    // column goes right after that layout's first item.
    auto *fila = static_cast<QHBoxLayout *>(registro->layout()->itemAt(1)->layout());
    auto *columna = new QVBoxLayout;
    columna->addWidget(gbCaptura_);
    columna->addStretch();
    fila->insertLayout(1, columna);
    gbCaptura_->hide();
    edCantidad_->installEventFilter(new EnterPasa(edCosto_, edCantidad_));

    // Every edit is copied into Articulos at once, so the logic holds the capture values even
    // while the group is hidden.
    connect(edCantidad_, &QLineEdit::textChanged, this, [this](const QString &t) { articulos().cantidadCaptura = t; });
    connect(edCosto_, &QLineEdit::textChanged, this, [this](const QString &t) { articulos().costoCaptura = t; });
    // After the base handlers: the capture shows while an article is added.
    const auto sigue = [this] { muestraCaptura(); };
    // Slots run in connection order, so this one sees the state the base's handler left. Only the
    // first click into insertion shows the group and resets both values to "0"; a later click
    // while it is visible keeps what was typed.
    connect(findChild<QPushButton *>(QStringLiteral("btAgregar")), &QPushButton::clicked, this, [this] {
        if (articulos().estado() == Catalogo::Estado::Insercion && !articulos().capturaVisible) {
            articulos().capturaVisible = true;
            articulos().cantidadCaptura = articulos().costoCaptura = QStringLiteral("0");
        }
        muestraCaptura();
    });
    // Modifying an existing article (estado Edicion) clears the flag, so the capture shows only
    // while inserting.
    connect(findChild<QPushButton *>(QStringLiteral("btModificar")), &QPushButton::clicked, this, [this] {
        if (articulos().estado() == Catalogo::Estado::Edicion)
            articulos().capturaVisible = false;
        muestraCaptura();
    });
    connect(grLista(), &QTableView::doubleClicked, this, [this] {
        if (articulos().estado() == Catalogo::Estado::Edicion)
            articulos().capturaVisible = false;
        muestraCaptura();
    });
    // Guardar leaves capturaVisible as it is; muestraCaptura still hides the group once Articulos
    // no longer reports the record page.
    connect(findChild<QPushButton *>(QStringLiteral("btGuardar")), &QPushButton::clicked, this, sigue);
    connect(findChild<QPushButton *>(QStringLiteral("btCancelar")), &QPushButton::clicked, this, [this] {
        articulos().capturaVisible = false;
        muestraCaptura();
    });
    connect(btImprimir_, &QPushButton::clicked, this, &TfmArticulos::btImprimirClick);
    connect(btBuscar_, &QPushButton::clicked, this, &TfmArticulos::btBuscarClick);
}

void TfmArticulos::muestraCaptura()
{
    // The group shows only when the flag is set and Articulos reports the record page; a set flag
    // after leaving the record still gives a hidden group.
    const bool visible = articulos().capturaVisible && articulos().enRegistro();
    if (visible) {
        // Blocked so writing the stored text back does not re-enter the textChanged handlers.
        const QSignalBlocker b1(edCantidad_), b2(edCosto_);
        edCantidad_->setText(articulos().cantidadCaptura);
        edCosto_->setText(articulos().costoCaptura);
    }
    gbCaptura_->setVisible(visible);
}

void TfmArticulos::btImprimirClick()
{
    // Printing is possible only from the list, and only when autorizaImpresion allows it.
    if (enRegistro() || !articulos().autorizaImpresion())
        return;
    // The current list index is saved and restored after the try, so a print, or an fb::Error
    // shown in the dialog, leaves the same row current.
    const QModelIndex actual = grLista()->currentIndex();
    try {
        imprimeCatalogoArticulos(cat_, this);
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
    grLista()->setCurrentIndex(actual);
}

void TfmArticulos::btBuscarClick()
{
    if (enRegistro())
        return;
    const auto elegido = TfmArtBuscar::instancia(cat_).busca(QString(), false);
    if (!elegido)
        return;
    // A negative row from filaDe, for an article not in the list, leaves the selection unchanged.
    const int f = articulos().filaDe(elegido->id);
    if (f >= 0) {
        grLista()->selectRow(f);
        grLista()->setCurrentIndex(grLista()->model()->index(f, 0));
    }
}

} // namespace vendaroad
