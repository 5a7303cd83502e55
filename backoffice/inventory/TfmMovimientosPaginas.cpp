// The two pages of the inventory movements window TfmMovimientos as
// widgets: the list of movements and the record of one.
#include "backoffice/inventory/TfmMovimientos.h"

#include "backoffice/inventory/Controles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

using namespace controles;

// The list page: the buttons over the movements.
QWidget *TfmMovimientos::creaPaginaLista()
{
    // The page is parented to pcMovimientos_, which must therefore exist before this runs;
    // parenting alone does not make it one of the stack's pages.
    tsLista_ = new QWidget(pcMovimientos_);
    tsLista_->setObjectName(QStringLiteral("tsLista"));
    auto *lLista = new QVBoxLayout(tsLista_);
    lLista->setContentsMargins(0, 0, 0, 0);
    // The teal panel holds the list's buttons in its own row layout above the grid.
    auto *pbLista = panelBotones("pnBotonesLista", QStringLiteral("teal"), tsLista_);
    auto *hb = new QHBoxLayout(pbLista);
    btAgregar_ = boton(QStringLiteral("&Agregar"), "btAgregar", pbLista);
    btModificar_ = boton(QStringLiteral("&Modificar"), "btModificar", pbLista);
    btImprimir_ = boton(QStringLiteral("&Imprimir"), "btImprimir", pbLista);
    btSalir_ = boton(QStringLiteral("&Salir"), "btSalir", pbLista);
    // Agregar, Modificar and Imprimir stay together at the left, while the stretch pushes Salir to
    // the panel's right end.
    for (auto *b : {btAgregar_, btModificar_, btImprimir_})
        hb->addWidget(b);
    hb->addStretch();
    hb->addWidget(btSalir_);
    lLista->addWidget(pbLista);
    // The nine headings set the order in which the list's cells are filled; with stretch factor 1
    // below, the grid takes all of the page's spare height.
    grLista_ = rejilla("grLista",
                       {QStringLiteral("Mov."), QStringLiteral("Edo."), QStringLiteral("Fecha"), QStringLiteral("Almacén"),
                        QStringLiteral("Almacén destino"), QStringLiteral("Referencia"), QStringLiteral("Impuestos"),
                        QStringLiteral("Total"), QStringLiteral("Proveedor")},
                       tsLista_);
    lLista->addWidget(grLista_, 1);
    return tsLista_;
}

// The record page: the header, the line entry, the lines and the buttons.
QWidget *TfmMovimientos::creaPaginaRegistro()
{
    // The header and entry builders parent their widgets to tsRegistro_, so it must be assigned
    // before they are called below.
    tsRegistro_ = new QWidget(pcMovimientos_);
    tsRegistro_->setObjectName(QStringLiteral("tsRegistro"));
    auto *lReg = new QVBoxLayout(tsRegistro_);
    // From top to bottom the page stacks the header grid, the bold Detalle caption, the entry
    // grid, the lines and the olive button panel.
    lReg->addLayout(creaEncabezado());
    auto *detalle = new QLabel(QStringLiteral("Detalle"), tsRegistro_);
    detalle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lReg->addWidget(detalle);
    lReg->addLayout(creaEntrada());
    grLineas_ = rejilla("grLineas",
                        {QStringLiteral("#"), QStringLiteral("Artículo"), QStringLiteral("Cantidad"),
                         QStringLiteral("Costo Unitario"), QStringLiteral("Impuestos"), QStringLiteral("Total")},
                        tsRegistro_);
    // The article column takes the grid's spare width; with the last-section stretch off, Total
    // keeps its own width instead of growing.
    grLineas_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grLineas_->horizontalHeader()->setStretchLastSection(false);
    lReg->addWidget(grLineas_, 1);
    auto *pbReg = panelBotones("pnBotonesRegistro", QStringLiteral("olive"), tsRegistro_);
    auto *hr = new QHBoxLayout(pbReg);
    btGuardar_ = boton(QStringLiteral("&Guardar"), "btGuardar", pbReg);
    btCancelar_ = boton(QStringLiteral("&Cancelar"), "btCancelar", pbReg);
    hr->addWidget(btGuardar_);
    hr->addWidget(btCancelar_);
    hr->addStretch();
    lReg->addWidget(pbReg);
    return tsRegistro_;
}

// The movement's header: supplier, warehouses, reference, date, taxes and
// total.
QLayout *TfmMovimientos::creaEncabezado()
{
    // The grid has no parent yet; it and its parentless caption labels are taken by tsRegistro_
    // once creaPaginaRegistro adds it to lReg.
    auto *enc = new QGridLayout;
    cbProveedor_ = new QComboBox(tsRegistro_);
    cbProveedor_->setObjectName(QStringLiteral("cbProveedor"));
    cbAlmacen_ = new QComboBox(tsRegistro_);
    cbAlmacen_->setObjectName(QStringLiteral("cbAlmacen"));
    cbAlmacenDest_ = new QComboBox(tsRegistro_);
    cbAlmacenDest_->setObjectName(QStringLiteral("cbAlmacenDest"));
    edReferencia_ = caja("edReferencia", tsRegistro_);
    deFecha_ = cajaFecha(tsRegistro_);
    deFecha_->setObjectName(QStringLiteral("deFecha"));
    edImpuestos_ = caja("edImpuestos", tsRegistro_);
    edTotal_ = caja("edTotal", tsRegistro_);
    // Taxes and total are right-aligned and read-only, so they are only shown, never typed.
    for (auto *e : {edImpuestos_, edTotal_}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    enc->addWidget(new QLabel(QStringLiteral("Proveedor")), 0, 0);
    enc->addWidget(cbProveedor_, 0, 1);
    enc->addWidget(new QLabel(QStringLiteral("Almacén")), 1, 0);
    enc->addWidget(cbAlmacen_, 1, 1);
    enc->addWidget(new QLabel(QStringLiteral("Almacén destino")), 2, 0);
    enc->addWidget(cbAlmacenDest_, 2, 1);
    enc->addWidget(new QLabel(QStringLiteral("Referencia")), 0, 2);
    enc->addWidget(edReferencia_, 0, 3);
    enc->addWidget(new QLabel(QStringLiteral("Fecha")), 1, 2);
    enc->addWidget(deFecha_, 1, 3);
    enc->addWidget(new QLabel(QStringLiteral("Impuestos")), 0, 4);
    enc->addWidget(edImpuestos_, 0, 5);
    enc->addWidget(new QLabel(QStringLiteral("Total del movimiento")), 1, 4);
    enc->addWidget(edTotal_, 1, 5);
    // Even columns hold captions and odd ones hold fields; the stretches 2, 2 and 1 share out the
    // spare width, so 500 extra pixels go 200, 200 and 100 to the supplier, reference and taxes
    // columns.
    enc->setColumnStretch(1, 2);
    enc->setColumnStretch(3, 2);
    enc->setColumnStretch(5, 1);
    return enc;
}

// The entry of one line: the article, portions, quantity, cost, stock and
// notes, with the article's name under them.
QLayout *TfmMovimientos::creaEntrada()
{
    auto *entrada = new QGridLayout;
    edCodigo_ = caja("edCodigo", tsRegistro_);
    btBuscarArt_ = boton(QStringLiteral("..."), "btBuscarArt", tsRegistro_, false);
    chkPorciones_ = new QCheckBox(QStringLiteral("&Porciones"), tsRegistro_);
    chkPorciones_->setObjectName(QStringLiteral("chkPorciones"));
    edCantidad_ = caja("edCantidad", tsRegistro_, true);
    edCosto_ = caja("edCosto", tsRegistro_, true);
    edExistencia_ = caja("edExistencia", tsRegistro_);
    edExistencia_->setReadOnly(true);
    edExistencia_->setAlignment(Qt::AlignRight);
    edObservaciones_ = caja("edObservaciones", tsRegistro_);
    lbArticulo_ = new QLabel(tsRegistro_);
    lbArticulo_->setObjectName(QStringLiteral("lbArticulo"));
    btArtAplicar_ = boton(QStringLiteral("Aplicar"), "btArtAplicar", tsRegistro_, false);
    // There are seven headings for columns 0 to 6; the two empty ones sit over the search button
    // and the Porciones box, and the Aplicar button in column 7 gets none.
    const QStringList titulos = {QStringLiteral("F5 - Artículo"), QString(), QString(), QStringLiteral("Cantidad"),
                                 QStringLiteral("Costo"), QStringLiteral("Existencia"), QStringLiteral("Observaciones")};
    for (int i = 0; i < titulos.size(); ++i)
        entrada->addWidget(new QLabel(titulos[i]), 0, i);
    entrada->addWidget(edCodigo_, 1, 0);
    entrada->addWidget(btBuscarArt_, 1, 1);
    entrada->addWidget(chkPorciones_, 1, 2);
    entrada->addWidget(edCantidad_, 1, 3);
    entrada->addWidget(edCosto_, 1, 4);
    entrada->addWidget(edExistencia_, 1, 5);
    entrada->addWidget(edObservaciones_, 1, 6);
    entrada->addWidget(btArtAplicar_, 1, 7);
    // The article's name spans the seven columns under the entry boxes.
    entrada->addWidget(lbArticulo_, 2, 0, 1, 7);
    // Observaciones is the only stretched column, so it takes all of the row's spare width.
    entrada->setColumnStretch(6, 2);
    return entrada;
}

} // namespace vendaroad
