/*
 * Runs one kind of movement's window over Movimientos, on two pages of a QStackedWidget: the list
 * of movements and the record of one movement with its lines. Each action copies the widgets into
 * the logic with leeCampos and calls one Movimientos method inside protege. protege hands the
 * returned Resultado to aplica, which redraws the list or the record and moves page and focus.
 * muestraCampos redraws the whole record from the logic, so the widgets keep no state of their own
 * between actions. Keys on the code, quantity, cost and lines widgets go through eventFilter.
 */
#include "backoffice/inventory/TfmMovimientos.h"

#include "backoffice/inventory/Controles.h"
#include "backoffice/inventory/InformesInventario.h"
#include "backoffice/inventory/TfmArtBuscar.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "backoffice/data/Cifras.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

using namespace controles;

TfmMovimientos::TfmMovimientos(TdmCat &cat, int tipo, QWidget *parent)
    : TfmBase(parent), cat_(cat), svc_(std::make_unique<ServicioInventario>(cat)),
      logica_(std::make_unique<Movimientos>(*svc_, TfmArtBuscar::instancia(cat), tipo))
{
    setObjectName(QStringLiteral("TfmMovimientos"));
    setWindowTitle(logica_->titulo());
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    plTitulo_ = new QLabel(logica_->titulo(), this);
    plTitulo_->setObjectName(QStringLiteral("plTitulo"));
    plTitulo_->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(plTitulo_);
    pcMovimientos_ = new QStackedWidget(this);
    raiz->addWidget(pcMovimientos_, 1);
    pcMovimientos_->addWidget(creaPaginaLista());
    pcMovimientos_->addWidget(creaPaginaRegistro());

    // These four widgets send their keys through this window's eventFilter, which handles Enter, P
    // and Delete for them.
    for (QWidget *w : {static_cast<QWidget *>(edCodigo_), static_cast<QWidget *>(edCantidad_),
                       static_cast<QWidget *>(edCosto_), static_cast<QWidget *>(grLineas_)})
        w->installEventFilter(this);
    connect(edCodigo_, &QLineEdit::textEdited, edCodigo_, [this](const QString &t) {
        const int pos = edCodigo_->cursorPosition();
        edCodigo_->setText(t.toUpper());
        edCodigo_->setCursorPosition(pos);
    });
    // F5 works while the focus is anywhere inside this window; btBuscarArtClick itself ignores it
    // on the list page.
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TfmMovimientos::btBuscarArtClick);
    // Toggling portions updates the logic and the stock text at once, without a full redraw.
    connect(chkPorciones_, &QCheckBox::toggled, this, [this](bool on) {
        logica_->porciones = on;
        edExistencia_->setText(logica_->existenciaTexto());
    });
    connect(btAgregar_, &QPushButton::clicked, this, &TfmMovimientos::btAgregarClick);
    connect(btModificar_, &QPushButton::clicked, this, &TfmMovimientos::btModificarClick);
    connect(grLista_, &QTableWidget::doubleClicked, this, &TfmMovimientos::btModificarClick);
    connect(btImprimir_, &QPushButton::clicked, this, &TfmMovimientos::btImprimirClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmMovimientos::btSalirClick);
    connect(btArtAplicar_, &QPushButton::clicked, this, &TfmMovimientos::btArtAplicarClick);
    connect(btBuscarArt_, &QPushButton::clicked, this, &TfmMovimientos::btBuscarArtClick);
    connect(btGuardar_, &QPushButton::clicked, this, &TfmMovimientos::btGuardarClick);
    connect(btCancelar_, &QPushButton::clicked, this, &TfmMovimientos::btCancelarClick);
}

TfmMovimientos::~TfmMovimientos() = default;

bool TfmMovimientos::enRegistro() const
{
    return pcMovimientos_->currentWidget() == tsRegistro_;
}

// On an fb::Error or std::exception, the message is shown and the record is redrawn from the
// logic, so the widgets show what the logic kept. Page and focus stay as they were.
void TfmMovimientos::protege(const std::function<Movimientos::Resultado()> &accion)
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

// Lista rebuilds the grid and shows the list page. Every other result first redraws the record.
// Then Registro switches to the record page, and the Foco results only move the focus, with the
// quantity selected so typing replaces it.
void TfmMovimientos::aplica(Movimientos::Resultado r)
{
    using R = Movimientos::Resultado;
    if (r == R::Lista) {
        muestraLista();
        pcMovimientos_->setCurrentWidget(tsLista_);
        grLista_->setFocus();
        return;
    }
    muestraCampos();
    switch (r) {
    case R::Nada:
    case R::Lista:
        return;
    case R::Registro:
        pcMovimientos_->setCurrentWidget(tsRegistro_);
        edCodigo_->setFocus();
        return;
    case R::FocoCodigo:
        edCodigo_->setFocus();
        return;
    case R::FocoCantidad:
        edCantidad_->setFocus();
        edCantidad_->selectAll();
        return;
    case R::FocoAlmacen:
        cbAlmacen_->setFocus();
        return;
    case R::FocoReferencia:
        edReferencia_->setFocus();
        return;
    }
}

void TfmMovimientos::alMostrarse()
{
    // An error reading the list leaves for the base, which closes the window.
    logica_->alMostrar();
    aplica(Movimientos::Resultado::Lista);
}

void TfmMovimientos::alCerrarse()
{
    logica_->cerrar();
}

void TfmMovimientos::muestraLista()
{
    // Fills one row per movement, with dates as dd/MM/yyyy and amounts in pesos format, then
    // selects the last row. Three movements select row 2; an empty list selects none.
    const auto &lista = logica_->lista();
    grLista_->setRowCount(int(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i) {
        const MovimientoLista &m = lista[i];
        const int f = int(i);
        celda(grLista_, f, 0, QString::number(m.mov), true);
        celda(grLista_, f, 1, m.estatus);
        celda(grLista_, f, 2, m.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        celda(grLista_, f, 3, m.almacen);
        celda(grLista_, f, 4, m.almacenDest);
        celda(grLista_, f, 5, m.referencia);
        celda(grLista_, f, 6, m.imptos.texto(plat::Moneda::Formato::Pesos), true);
        celda(grLista_, f, 7, m.total.texto(plat::Moneda::Formato::Pesos), true);
        celda(grLista_, f, 8, m.proveedor);
    }
    grLista_->resizeColumnsToContents();
    if (!lista.empty())
        grLista_->selectRow(int(lista.size()) - 1);
}

void TfmMovimientos::llena(QComboBox *c, const std::vector<std::pair<int, QString>> &opciones, int valor)
{
    // Signals are blocked while refilling. findData gives -1 when valor is not among the options,
    // leaving the combo blank; leeCampos then reads the empty currentData() as 0.
    const QSignalBlocker b(c);
    c->clear();
    for (const auto &[id, texto] : opciones)
        c->addItem(texto, id);
    c->setCurrentIndex(c->findData(valor));
}

void TfmMovimientos::muestraCampos()
{
    const Movimientos &m = *logica_;
    llena(cbProveedor_, m.proveedores(), m.enc.idProv);
    llena(cbAlmacen_, m.almacenes(), m.enc.idAlm);
    llena(cbAlmacenDest_, m.almacenesDestino(), m.enc.idAlmDest);
    cbProveedor_->setEnabled(m.proveedorActivo);
    cbAlmacenDest_->setEnabled(m.destinoActivo);
    edCosto_->setEnabled(m.costoActivo);
    // Blocking chkPorciones_ keeps setChecked from running the toggled handler, which would write
    // back into the logic during the redraw.
    const QSignalBlocker b1(edReferencia_), b2(deFecha_), b3(chkPorciones_);
    edReferencia_->setText(m.enc.referencia);
    deFecha_->fijaFecha(m.enc.fecha);
    edImpuestos_->setText(m.enc.imptos.texto(plat::Moneda::Formato::Pesos));
    edTotal_->setText(m.enc.total.texto(plat::Moneda::Formato::Pesos));
    edCodigo_->setText(m.codigo);
    edCantidad_->setText(m.cantidad);
    edCosto_->setText(m.costo);
    chkPorciones_->setChecked(m.porciones);
    edExistencia_->setText(m.existenciaTexto());
    edObservaciones_->setText(m.observaciones);
    lbArticulo_->setText(m.etiqueta);
    // Uses the same last-row rule as the list: n visible lines select row n-1.
    const auto lineas = m.lineasVisibles();
    grLineas_->setRowCount(int(lineas.size()));
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaMov &l = *lineas[i];
        const int f = int(i);
        celda(grLineas_, f, 0, QString::number(l.partida), true);
        celda(grLineas_, f, 1, l.articulo);
        celda(grLineas_, f, 2, cant::texto(l.cant), true);
        celda(grLineas_, f, 3, cifraImporte(l.costo), true);
        celda(grLineas_, f, 4, l.imptos.texto(), true);
        celda(grLineas_, f, 5, l.importe.texto(), true);
    }
    if (!lineas.empty())
        grLineas_->selectRow(int(lineas.size()) - 1);
}

// Called before each logic call that depends on the form, so the logic acts on what is on screen,
// with combos read as their ids.
void TfmMovimientos::leeCampos()
{
    Movimientos &m = *logica_;
    m.enc.idProv = cbProveedor_->currentData().toInt();
    m.enc.idAlm = cbAlmacen_->currentData().toInt();
    m.enc.idAlmDest = cbAlmacenDest_->currentData().toInt();
    m.enc.referencia = edReferencia_->text();
    m.enc.fecha = deFecha_->fecha();
    m.codigo = edCodigo_->text();
    m.cantidad = edCantidad_->text();
    m.costo = edCosto_->text();
    m.porciones = chkPorciones_->isChecked();
    m.observaciones = edObservaciones_->text();
}

// Returns false after showing why when the date box is empty or mensajeFechaInvalida gives a
// reason; an empty reason means the typed date is accepted.
bool TfmMovimientos::fechaTomada()
{
    // The movement's date is the one typed, or it is refused by its name.
    const QString motivo = deFecha_->vacia() ? QStringLiteral("El campo \"Fecha\" está vacío. Escriba la fecha como %1.")
                                                   .arg(deFecha_->formato())
                                             : mensajeFechaInvalida(QStringLiteral("Fecha"), *deFecha_);
    if (motivo.isEmpty())
        return true;
    comun::muestraError(motivo, QStringLiteral("Error"));
    deFecha_->setFocus();
    return false;
}

void TfmMovimientos::btAgregarClick()
{
    if (enRegistro())
        return;
    protege([this] { return logica_->agregar(); });
}

void TfmMovimientos::btModificarClick()
{
    if (enRegistro())
        return;
    // The row is -1 when no row is current; Movimientos::modificar receives it as is.
    const int fila = grLista_->currentIndex().isValid() ? grLista_->currentIndex().row() : -1;
    protege([this, fila] { return logica_->modificar(fila); });
}

void TfmMovimientos::btImprimirClick()
{
    const int fila = grLista_->currentIndex().isValid() ? grLista_->currentIndex().row() : -1;
    // The row must lie inside the logic's list, since it indexes lista() below.
    if (enRegistro() || fila < 0 || fila >= int(logica_->lista().size()))
        return;
    protege([this, fila] {
        if (logica_->autorizaImpresion())
            imprimeMovimiento(cat_, logica_->lista()[size_t(fila)].mov, logica_->tipo(), this);
        return Movimientos::Resultado::Nada;
    });
}

void TfmMovimientos::btSalirClick()
{
    // Inside an MDI area, the frame is closed rather than the widget, so the sub-window does not
    // stay open empty.
    if (QWidget *marco = parentWidget(); marco && marco->inherits("QMdiSubWindow"))
        marco->close();
    else
        close();
}

void TfmMovimientos::edCodigoEnter()
{
    leeCampos();
    // Enter on a blank code does nothing; a code made only of spaces counts as blank.
    if (logica_->codigo.trimmed().isEmpty())
        return;
    protege([this] { return logica_->localizaArt(); });
}

void TfmMovimientos::btBuscarArtClick()
{
    // Article search, by button or F5, works only on the record page.
    if (!enRegistro())
        return;
    leeCampos();
    protege([this] { return logica_->buscaArticulo(); });
}

void TfmMovimientos::btArtAplicarClick()
{
    // The date is checked before the fields are read, so a bad date stops the apply without any
    // logic call.
    if (!fechaTomada())
        return;
    leeCampos();
    protege([this] { return logica_->aplicar(); });
}

void TfmMovimientos::btGuardarClick()
{
    if (!fechaTomada())
        return;
    leeCampos();
    protege([this] { return logica_->guardar(); });
}

void TfmMovimientos::btCancelarClick()
{
    // Cancelling also reads the fields first, so cancelar sees the current form.
    leeCampos();
    protege([this] { return logica_->cancelar(); });
}

// Only key presses are handled here; other events, and any key not matched below, go to TfmBase.
bool TfmMovimientos::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TfmBase::eventFilter(obj, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (obj == edCodigo_ && enter) {
        edCodigoEnter();
        return true;
    }
    if (obj == edCantidad_) {
        // P in the quantity box toggles portions and is consumed, so it is never typed into the
        // quantity.
        if (k->key() == Qt::Key_P) {
            chkPorciones_->toggle();
            return true;
        }
        if (enter) {
            // Enter in the quantity goes to the cost when costoActivo left the cost box enabled;
            // otherwise it applies the line at once.
            if (edCosto_->isEnabled()) {
                edCosto_->setFocus();
                edCosto_->selectAll();
            } else {
                btArtAplicarClick();
            }
            return true;
        }
    }
    if (obj == edCosto_ && enter) {
        btArtAplicarClick();
        return true;
    }
    // Delete on the lines grid reads the form, then passes the current line to borraLinea, or -1
    // when no line is current.
    if (obj == grLineas_ && k->key() == Qt::Key_Delete) {
        const int fila = grLineas_->currentIndex().isValid() ? grLineas_->currentIndex().row() : -1;
        leeCampos();
        protege([this, fila] { return logica_->borraLinea(fila); });
        return true;
    }
    return TfmBase::eventFilter(obj, event);
}

} // namespace vendaroad
