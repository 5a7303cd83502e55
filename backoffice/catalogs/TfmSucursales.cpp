/*
 * The branches window: the constructor gives TfmCatBase a Sucursales logic object, the record rows
 * and the list columns, then adds a payment-methods page and a menus page, each with a grid and
 * its own return button. A list button asks Sucursales to open that detail for the current row,
 * copies the rows it loaded into the grid and shows the page. Either return button goes through
 * leePagina, which writes the grid edits back into the same Sucursales rows by index, and only
 * leaves the page when Sucursales::regresa accepts them. Grid row i and vector element i must
 * therefore always describe the same row.
 */
#include "backoffice/catalogs/TfmSucursales.h"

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

using T = FilaRegistro::Tipo;
using C = ColumnaLista::Tipo;

// The three shift keys with their names, shared by the record's list row and the list column so
// both show the same name for keys 1 to 3.
std::vector<std::pair<QVariant, QString>> turnos()
{
    return {{1, nombreTurno(1)}, {2, nombreTurno(2)}, {3, nombreTurno(3)}};
}

// A cell without Qt::ItemIsEditable: the user can only toggle its check state, which leePagina
// reads back as seleccionado.
QTableWidgetItem *check(bool marcado)
{
    auto *it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
    it->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return it;
}

// Enabled and selectable but not editable, so the description can't be typed over.
QTableWidgetItem *soloLectura(const QString &texto)
{
    auto *it = new QTableWidgetItem(texto);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

// A page with its title, its return button and its grid.
QTableWidget *llenaPagina(QWidget *pagina, const QString &titulo, const QString &regresar, const char *boton,
                          const char *grid, QPushButton *&btRegresar)
{
    auto *l = new QVBoxLayout(pagina);
    l->setContentsMargins(0, 0, 0, 0);
    auto *panel = panelBotones("pnBotonesPagina", QStringLiteral("olive"), pagina);
    auto *h = new QHBoxLayout(panel);
    auto *lb = new QLabel(titulo, panel);
    lb->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    // btRegresar is an out-parameter so the constructor can connect each page's return button
    // after the page is built.
    btRegresar = botonPanel(regresar, boton, panel);
    h->addWidget(lb);
    h->addSpacing(20);
    h->addWidget(btRegresar);
    h->addStretch();
    l->addWidget(panel);
    auto *g = new QTableWidget(pagina);
    g->setObjectName(QString::fromLatin1(grid));
    g->verticalHeader()->hide();
    // Rows must stay in the order of the Sucursales vectors, because leePagina pairs grid row i
    // with element i; sorting would write values onto the wrong rows.
    g->setSortingEnabled(false);
    l->addWidget(g, 1);
    return g;
}

} // namespace

// Both lambdas run at once, before the base class is built, and each makes its own Sucursales over
// dm to read datosGenerales, so the ticket-data choices are read once, when the window is created.
TfmSucursales::TfmSucursales(TdmCat &dm, QWidget *parent)
    : TfmCatBase(std::make_unique<Sucursales>(dm), QStringLiteral("Sucursales"), QStringLiteral("Sucursales"),
                 [&dm] {
                     FilaRegistro turno = fila("turno_operacion", "Turno", T::Lista, true);
                     turno.opciones = turnos();
                     FilaRegistro datos = fila("id_datos_generales", "Datos para el ticket de venta *", T::Lista);
                     for (const auto &[id, nombre] : Sucursales(dm).datosGenerales())
                         datos.opciones.emplace_back(id, nombre);
                     return std::vector<FilaRegistro>{
                         fila("id_sucursal", "Id", T::Entero, true), fila("descripcion", "Nombre de la sucursal *"),
                         fila("fecha_operacion", "Fecha", T::Fecha, true), turno,
                         fila("folio_cuentas", "Ultimo folio", T::Entero, true),
                         fila("folio_cortes", "Ultimo corte", T::Entero, true),
                         fila("efectivo_inicial", "Efectivo inicial", T::Moneda),
                         fila("efectivo_maximo", "Efectivo máximo", T::Moneda),
                         fila("corte_caja", "Corte de caja", T::Check, true),
                         fila("corte_turno", "Corte de turno", T::Check, true), datos};
                 }(),
                 [&dm] {
                     ColumnaLista turno = col("turno_operacion", "Turno");
                     turno.textos = turnos();
                     ColumnaLista datos = col("id_datos_generales", "Datos del ticket");
                     // A long company name gives way to the cash figures after it.
                     datos.anchoMaximo = 240;
                     // Together with the maximum, the column stays between 160 and 240 pixels
                     // wide.
                     datos.anchoMinimo = 160;
                     for (const auto &[id, nombre] : Sucursales(dm).datosGenerales())
                         datos.textos.emplace_back(id, nombre);
                     return std::vector<ColumnaLista>{
                         col("id_sucursal", "Id"), col("descripcion", "Nombre de la sucursal"),
                         col("fecha_operacion", "Fecha"), turno, col("corte_caja", "Corte de caja", C::Check),
                         col("corte_turno", "Corte de turno", C::Check), col("folio_cuentas", "Ultimo folio"),
                         col("folio_cortes", "Ultimo corte"), datos,
                         col("efectivo_inicial", "Efectivo inicial", C::Moneda),
                         col("efectivo_maximo", "Efectivo máximo", C::Moneda)};
                 }(),
                 parent)
{
    setObjectName(QStringLiteral("TfmSucursales"));
    // Both buttons sit on the list, so the detail pages open for whichever branch is the current
    // row.
    auto *btFormasPago = agregaBotonLista(QStringLiteral("&Formas de pago"), "btFormasPago");
    auto *btCartas = agregaBotonLista(QStringLiteral("&Cartas"), "btCartas");
    QPushButton *btRegresarFp = nullptr, *btRegresarCartas = nullptr;
    tsFormasPago_ = agregaPagina("tsFormasPago");
    grFormasPago_ = llenaPagina(tsFormasPago_, QStringLiteral("Formas de pago"), QStringLiteral("&Regresar"),
                                "btRegresar", "grFormasPago", btRegresarFp);
    grFormasPago_->setColumnCount(4);
    grFormasPago_->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("% Descuento"),
                                              QStringLiteral("% Cargo"), QStringLiteral("Seleccionar")});
    grFormasPago_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Only the two percent columns take typed figures, with kDecimalesCantidad decimals; column 0
    // is read-only and column 3 is a check.
    aceptaCifras(grFormasPago_, {1, 2}, kDecimalesCantidad);
    tsCartas_ = agregaPagina("tsCartas");
    grCartas_ = llenaPagina(tsCartas_, QStringLiteral("Cartas disponibles"), QStringLiteral("R&egresar"),
                            "btRegresarCartas", "grCartas", btRegresarCartas);
    grCartas_->setColumnCount(2);
    grCartas_->setHorizontalHeaderLabels({QStringLiteral("Descripción"), QStringLiteral("Seleccionar")});
    grCartas_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);

    connect(btFormasPago, &QPushButton::clicked, this, &TfmSucursales::btFormasPagoClick);
    connect(btCartas, &QPushButton::clicked, this, &TfmSucursales::btCartasClick);
    connect(btRegresarFp, &QPushButton::clicked, this, &TfmSucursales::btRegresarClick);
    connect(btRegresarCartas, &QPushButton::clicked, this, &TfmSucursales::btRegresarClick);
}

// If abreFormasPago returns false the window stays on the list; an fb::Error is shown with its
// user message and the list stays too. Only after a successful open is the grid rebuilt from
// sucursales().formasPago().
void TfmSucursales::btFormasPagoClick()
{
    try {
        if (!sucursales().abreFormasPago(filaActual()))
            return;
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return;
    }
    const auto &filas = sucursales().formasPago();
    // setRowCount drops any row left from an earlier branch before the cells are replaced.
    grFormasPago_->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const FormaPagoSucursal &f = filas[size_t(i)];
        grFormasPago_->setItem(i, 0, soloLectura(f.descripcion));
        grFormasPago_->setItem(i, 1, celdaCifra(cifraPorcentaje(f.porcentDescto)));
        grFormasPago_->setItem(i, 2, celdaCifra(cifraPorcentaje(f.porcentCargo)));
        // Only seleccionado 1 is shown checked; any other stored value shows unchecked and is
        // saved back as 0.
        grFormasPago_->setItem(i, 3, check(f.seleccionado == 1));
    }
    muestraPagina(tsFormasPago_);
    grFormasPago_->setFocus();
}

// Same flow as the payment-methods button, over abreCartas and cartas().
void TfmSucursales::btCartasClick()
{
    try {
        if (!sucursales().abreCartas(filaActual()))
            return;
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        return;
    }
    const auto &filas = sucursales().cartas();
    grCartas_->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        grCartas_->setItem(i, 0, soloLectura(filas[size_t(i)].descripcion));
        grCartas_->setItem(i, 1, check(filas[size_t(i)].seleccionado == 1));
    }
    muestraPagina(tsCartas_);
    grCartas_->setFocus();
}

// Both grids are read on every return; the page not opened has 0 rows, since btRegresarClick
// clears both, so its loop does nothing.
void TfmSucursales::leePagina()
{
    // An editor still open holds its text outside the item; committing it first makes the value
    // just typed reach item(i, 1)->text().
    confirmaEdicion(grFormasPago_);
    confirmaEdicion(grCartas_);
    auto &fp = sucursales().formasPago();
    // Bounded by both the grid's rows and the vector's size, so a count that differs never indexes
    // past either.
    for (int i = 0; i < grFormasPago_->rowCount() && i < int(fp.size()); ++i) {
        // A percent is shown with every decimal it holds, so one left as
        // shown reads back as the value read.
        if (const auto d = plat::Cantidad::desdeTexto(grFormasPago_->item(i, 1)->text()))
            fp[size_t(i)].porcentDescto = *d;
        // desdeTexto gives nothing for text it can't read, and then the previous value is kept
        // rather than overwritten.
        if (const auto c = plat::Cantidad::desdeTexto(grFormasPago_->item(i, 2)->text()))
            fp[size_t(i)].porcentCargo = *c;
        fp[size_t(i)].seleccionado = grFormasPago_->item(i, 3)->checkState() == Qt::Checked ? 1 : 0;
    }
    auto &cartas = sucursales().cartas();
    for (int i = 0; i < grCartas_->rowCount() && i < int(cartas.size()); ++i)
        cartas[size_t(i)].seleccionado = grCartas_->item(i, 1)->checkState() == Qt::Checked ? 1 : 0;
}

// Both return buttons land here. When regresa refuses, the page and the grid contents stay, so the
// user can correct them and return again.
void TfmSucursales::btRegresarClick()
{
    leePagina();
    if (!sucursales().regresa())
        return;
    // Clearing the rows keeps the next leePagina from reading stale rows of a page that was not
    // opened.
    grFormasPago_->setRowCount(0);
    grCartas_->setRowCount(0);
    regresaALista();
}

} // namespace vendaroad
