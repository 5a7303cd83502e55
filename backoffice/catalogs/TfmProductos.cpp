/*
 * Sets up the product groups and products windows on TfmCatBase and gives each one an options
 * page. Each constructor passes its logic object, record rows and list columns to the base. It
 * then adds an "Opciones" list button and a page holding a PaginaOpciones bound to the logic's
 * option editor; the page's terminada signal returns to the list. The button asks the logic to
 * open options for the current list row, and the page shows only when it answers
 * Resultado::Opciones. Products also get "Imprimir", which previews a report of the logic's rows.
 */
#include "backoffice/catalogs/TfmProductos.h"

#include "backoffice/catalogs/InformeProductos.h"
#include "backoffice/catalogs/TfmOpciones.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/report/VistaPrevia.h"

#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

using T = FilaRegistro::Tipo;
using C = ColumnaLista::Tipo;

// Turns integer ids into QVariant keys so an id-and-text list can fill a list row's options.
std::vector<std::pair<QVariant, QString>> opcionesDe(const std::vector<std::pair<int, QString>> &valores)
{
    std::vector<std::pair<QVariant, QString>> r;
    for (const auto &[id, texto] : valores)
        r.emplace_back(id, texto);
    return r;
}

FilaRegistro lista(const char *columna, const char *titulo, const std::vector<std::pair<int, QString>> &valores)
{
    FilaRegistro f = fila(columna, titulo, T::Lista);
    f.opciones = opcionesDe(valores);
    return f;
}

// The parents offered: every group as it is when the record page shows, so a
// group just saved can be the parent of the next one.
FilaRegistro grupoPadre(TdmCat &dm)
{
    FilaRegistro f = fila("num_1", "Grupo padre", T::Lista);
    // leeOpciones captures dm by reference, so the TdmCat must outlive the record row; the options
    // are also read once here for the first showing.
    f.leeOpciones = [&dm] { return opcionesDe(ServicioProductos(dm).grupos(false)); };
    f.opciones = f.leeOpciones();
    return f;
}

// The options page inside a page of the window.
PaginaOpciones *colocaOpciones(EditorOpciones &editor, QWidget *pagina)
{
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    // The page holds the editor by reference, so the logic that owns the editor must outlive the
    // page.
    auto *p = new PaginaOpciones(editor, pagina);
    l->addWidget(p);
    return p;
}

} // namespace

// The list carries id_grupo_padre as a hidden column beside the parent's name.
TfmGrupos::TfmGrupos(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Grupos>(dm), QStringLiteral("Grupos"), QStringLiteral("Grupos de productos"),
                 {fila("id", "Id", T::Entero, true), fila("descripcion", "Nombre del grupo *"),
                  grupoPadre(dm),
                  fila("observaciones", "Observaciones", T::Memo)},
                 {col("id", "Id"), col("descripcion", "Nombre del grupo"), col("grupo_padre", "Grupo padre"),
                  col("id_grupo_padre", "id_grupo_padre", C::Oculta)},
                 parent)
{
    setObjectName(QStringLiteral("TfmGrupos"));
    auto *btOpciones = agregaBotonLista(QStringLiteral("&Opciones"), "btOpciones");
    tsOpciones_ = agregaPagina("tsOpciones");
    // grupos() casts the base's logic back to Grupos, which is correct only because this
    // constructor passed a Grupos to the base.
    opciones_ = colocaOpciones(grupos().opciones(), tsOpciones_);
    connect(btOpciones, &QPushButton::clicked, this, &TfmGrupos::btOpcionesClick);
    connect(opciones_, &PaginaOpciones::terminada, this, [this] { regresaALista(); });
}

void TfmGrupos::btOpcionesClick()
{
    try {
        // The page shows only when the logic answers Opciones. An fb::Error from opening is shown
        // as a message and the list stays in view.
        if (grupos().abrirOpciones(filaActual()) == EditorOpciones::Resultado::Opciones) {
            opciones_->muestra();
            muestraPagina(tsOpciones_);
        }
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
}

// The record rows are built in a lambda called on the spot, so one ServicioProductos serves all
// three pick lists; each list is read once, when the window is built.
TfmProductos::TfmProductos(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Productos>(dm), QStringLiteral("Productos"), QStringLiteral("Productos"),
                 [&dm] {
                     ServicioProductos s(dm);
                     return std::vector<FilaRegistro>{
                         fila("id_producto", "Código", T::Entero, true), fila("descripcion", "Descripción *"),
                         // Products go only in groups below a top-level group.
                         lista("id_grupo", "Grupo *", s.grupos(true)),
                         lista("id_tipo", "Unidad de medida *", s.unidades()),
                         fila("precio", "Precio de venta *", T::Moneda),
                         lista("id_lugar_impresion", "Lugar de impresión *", s.lugaresImpresion()),
                         fila("requiere_nota", "Requiere nota ó referencia", T::Check),
                         fila("imagen", "Imagen", T::Imagen)};
                 }(),
                 {col("id_producto", "Código"), col("descripcion", "Producto"), col("grupo", "Grupo"),
                  col("tipo", "Tipo"), col("precio", "Precio", C::Moneda), col("lugar_impresion", "Lugar de impresión")},
                 parent)
{
    setObjectName(QStringLiteral("TfmProductos"));
    auto *btOpciones = agregaBotonLista(QStringLiteral("&Opciones"), "btOpciones");
    auto *btImprimir = agregaBotonLista(QStringLiteral("&Imprimir"), "btImprimir");
    tsOpciones_ = agregaPagina("tsOpciones");
    opciones_ = colocaOpciones(productos().opciones(), tsOpciones_);
    connect(btOpciones, &QPushButton::clicked, this, &TfmProductos::btOpcionesClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfmProductos::btImprimirClick);
    connect(opciones_, &PaginaOpciones::terminada, this, [this] { regresaALista(); });
}

void TfmProductos::btOpcionesClick()
{
    try {
        if (productos().abrirOpciones(filaActual()) == EditorOpciones::Resultado::Opciones) {
            opciones_->muestra();
            muestraPagina(tsOpciones_);
        }
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
}

void TfmProductos::btImprimirClick()
{
    // Nothing prints unless the logic authorises it.
    if (!productos().autorizaImprimir())
        return;
    // The list stays on the product it showed.
    const int fila = filaActual();
    // The report is built from the logic's rows; a report with no rows opens no preview.
    const plat::Informe informe = rpCatProductos(productos().filas());
    try {
        // Preview errors are caught as std::exception and shown as a message; the list position is
        // restored either way.
        if (!informe.filas.empty())
            plat::muestraVistaPrevia(informe, this);
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
    }
    // fila is -1 when no row was current, and in that case the selection is left alone.
    if (fila >= 0)
        grLista()->setCurrentIndex(grLista()->model()->index(fila, 0));
}

} // namespace vendaroad
