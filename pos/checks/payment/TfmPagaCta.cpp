/*
 * The window over PagaCta's logic: it lays out the header, figures, payment grid and buttons, and
 * turns each user action into one call on the logic. Each handler first copies the ticket box and
 * the current row into the logic (leeCampos), runs the call inside protege so its errors reach
 * preguntas_, and hands the returned Resultado to tras, which closes, moves to a cell or just
 * redraws from the logic's figures. logica_ is set by usa and cleared when ejecuta returns, and
 * the handlers do nothing of their own while it is null. terminado_ keeps a close by Pagar or
 * Cancelar from cancelling again, and filaTecleada_ carries the row an amount was typed in from
 * itemChanged to the editor's closing.
 */
#include "pos/checks/payment/TfmPagaCta.h"

#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vendaro {

namespace {

// Payment rows the grid keeps in sight without scrolling.
constexpr int kFilasALaVista = 5;

// Pesos format for the read-only figures; plano gives the Miles format used for the grid amounts,
// the tip box and the balance.
QString texto(Moneda m)
{
    return m.texto(Moneda::Formato::Pesos);
}

QString plano(Moneda m)
{
    return m.texto(Moneda::Formato::Miles);
}

} // namespace

// Each call builds a fresh window and runs it modally; preguntas is captured by reference and
// parent by pointer, so both must outlive the returned function.
DialogoPago TfmPagaCta::dialogo(PreguntasFrente &preguntas, QWidget *parent)
{
    return [&preguntas, parent](PagaCta &logica) {
        TfmPagaCta fm(preguntas, parent);
        return fm.ejecuta(logica);
    };
}

TfmPagaCta::TfmPagaCta(PagaCta &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmPagaCta(preguntas, parent)
{
    usa(logica);
}

// The paid flag is read from the logic before logica_ is dropped; once it is dropped, later
// signals to this window fall through to their early returns.
bool TfmPagaCta::ejecuta(PagaCta &logica)
{
    usa(logica);
    exec();
    const bool pagado = logica.resultado().pagado;
    logica_ = nullptr;
    return pagado;
}

// terminado_ is reset so that closing the window cancels once more for this logic.
void TfmPagaCta::usa(PagaCta &logica)
{
    logica_ = &logica;
    terminado_ = false;
    lbEtiquetaMesa->setText(logica.entrada().etiquetaMesa);
    lbEtiquetaFolio->setText(logica.entrada().etiquetaFolio);
}

// The event filters on the grid and tip box let eventFilter see their keys and touches before the
// widgets do.
TfmPagaCta::TfmPagaCta(PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmPagaCta"));
    setWindowTitle(QStringLiteral("Formas de pago"));
    auto *raiz = new QVBoxLayout(this);
    const int margen = apariencia::pixeles(this, 11, 6);
    raiz->setContentsMargins(margen, margen, margen, margen);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Formas de pago"), this));
    raiz->addLayout(creaDatos());
    auto *cuerpo = new QHBoxLayout;
    cuerpo->addLayout(creaCifras());
    cuerpo->addLayout(creaPagos(), 1);
    raiz->addLayout(cuerpo, 1);
    raiz->addLayout(creaBotones());
    lbTeclas = new QLabel(this);
    lbTeclas->setObjectName(QStringLiteral("lbTeclas"));
    lbTeclas->setText(QStringLiteral(" Esc=Cancelar | F10=Ticket de venta (Si / No) | F11=Pagar"));
    raiz->addWidget(lbTeclas);

    grFormasPago->installEventFilter(this);
    dbePropina->installEventFilter(this);
    connect(grFormasPago, &QTableWidget::cellClicked, this, &TfmPagaCta::grFormasPagoCellClick);
    connect(grFormasPago, &QTableWidget::itemChanged, this, &TfmPagaCta::grFormasPagoItemChanged);
    // Enter in an amount being typed posts it and applies the entry (the
    // grid closed its editor first: it was connected before). An amount
    // typed and left any other way (Tab, an arrow, a click elsewhere) is
    // applied too: what shows in the row is what the balance counts. By
    // then the grid may have moved on, so the row is the one typed in.
    connect(grFormasPago->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // The typed row is taken and reset first, so a later editor close with no typing
                // does not apply it again; RevertModelCache (the editor abandoned) drops the
                // typing without applying.
                const int tecleada = filaTecleada_;
                filaTecleada_ = -1;
                if (hint == QAbstractItemDelegate::RevertModelCache)
                    return;
                // A row typed in wins over the grid's current cell; with no typing, only a
                // committed edit in the amount column applies the current entry.
                if (tecleada >= 0)
                    aplica(tecleada);
                else if (hint == QAbstractItemDelegate::SubmitModelCache &&
                         grFormasPago->currentColumn() == PagaCta::kImporte)
                    aplica();
            });
    connect(dbePropina, &QLineEdit::editingFinished, this, &TfmPagaCta::dbePropinaExit);
    connect(btnBorra, &QPushButton::clicked, this, &TfmPagaCta::btnBorraClick);
    connect(fbtnPaga, &TDsFancyButton::clicked, this, &TfmPagaCta::fbtnPagaClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmPagaCta::fbtnCancelarClick);
}

void TfmPagaCta::llenaRejilla()
{
    if (!logica_)
        return;
    // Signals are blocked and llenando_ is set, so replacing every item does not come back through
    // grFormasPagoItemChanged as typing.
    const QSignalBlocker b(grFormasPago);
    llenando_ = true;
    const auto &entradas = logica_->entradas();
    grFormasPago->setRowCount(int(entradas.size()));
    const QFontMetrics fm(grFormasPago->font());
    int anchoNombres = 0;
    for (int i = 0; i < int(entradas.size()); ++i) {
        const EntradaPago &e = entradas[size_t(i)];
        auto *desc = new QTableWidgetItem(e.forma.descripcion);
        desc->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        auto *imp = new QTableWidgetItem(e.importe ? plano(*e.importe) : QString());
        imp->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *ref = new QTableWidgetItem(e.observaciones);
        Qt::ItemFlags editable = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (!e.forma.separador())
            editable |= Qt::ItemIsEditable;
        // An applied amount is cleared before it is typed again.
        imp->setFlags(e.aplicada() ? (Qt::ItemIsEnabled | Qt::ItemIsSelectable) : editable);
        // References stay editable on applied rows; only the separator's cells are locked.
        ref->setFlags(editable);
        if (e.aplicada()) {
            QFont f = imp->font();
            f.setBold(true);
            imp->setFont(f);
        }
        anchoNombres = std::max(anchoNombres, fm.horizontalAdvance(e.forma.descripcion));
        grFormasPago->setItem(i, PagaCta::kDescripcion, desc);
        grFormasPago->setItem(i, PagaCta::kImporte, imp);
        grFormasPago->setItem(i, PagaCta::kReferencia, ref);
    }
    llenando_ = false;
    // Up to kFilasALaVista touch-high rows in sight; more scroll, beside
    // the scroll bar.
    const int filas = grFormasPago->rowCount();
    // With 8 entries aLaVista is 5, the height fits 5 rows plus both frames, and the scroll bar's
    // width is added because 8 > 5; with 3 entries the height fits 3 rows and barra is 0.
    const int aLaVista = std::min(filas, kFilasALaVista);
    grFormasPago->setMinimumHeight(aLaVista * grFormasPago->verticalHeader()->defaultSectionSize() +
                                   2 * grFormasPago->frameWidth());
    const int barra = filas > aLaVista ? style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grFormasPago) : 0;
    // The longest method's name whole beside the amount and the reference.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grFormasPago) + 1) + 2;
    grFormasPago->setMinimumWidth(anchoNombres + margen + grFormasPago->columnWidth(PagaCta::kImporte) +
                                  grFormasPago->columnWidth(PagaCta::kReferencia) + 2 * grFormasPago->frameWidth() +
                                  barra);
}

void TfmPagaCta::muestraCampos()
{
    if (!logica_)
        return;
    const EntradaPagaCta &in = logica_->entrada();
    // Blocking the check box and the tip box keeps setChecked and setText from firing their own
    // handlers during the redraw.
    const QSignalBlocker b1(chkTicket), b2(dbePropina);
    lbMesa->setText(in.mesa);
    lbFolio->setText(in.folio);
    lbCliente->setText(in.cliente);
    lbSubTotal->setText(texto(logica_->subtotal()));
    lbDesctos->setText(texto(logica_->descuentos()));
    lbCargos->setText(texto(logica_->cargos()));
    lbTotal->setText(texto(logica_->totalPagar()));
    // A tip being typed is not overwritten by a redraw while the box has focus.
    if (!dbePropina->hasFocus())
        dbePropina->setText(plano(logica_->propina()));
    lbPropina->setVisible(in.propinaVisible);
    dbePropina->setVisible(in.propinaVisible);
    dbePropina->setEnabled(logica_->propinaHabilitada());
    lbCredito->setVisible(in.creditoVisible);
    lbCredito->setText(logica_->textoCredito());
    chkTicket->setVisible(in.ticketVisible);
    chkTicket->setChecked(logica_->ticket);
    fbtnPaga->setEnabled(logica_->pagarHabilitado());
    const bool faltan = logica_->faltan();
    lbCambio->setText(faltan ? QStringLiteral("Faltan...") : QStringLiteral("Cambio"));
    const QString color = faltan ? QStringLiteral("color: red;") : QStringLiteral("color: green;");
    lbCambio->setStyleSheet(color);
    lbCambio0->setStyleSheet(color + QStringLiteral(" font-size: 28pt; font-weight: bold;"));
    lbCambio0->setText(plano(logica_->importeSaldo()));
    // The current cell is saved before llenaRejilla rebuilds the rows and put back afterwards, in
    // the amount column when no column was current.
    const int fila = grFormasPago->currentRow();
    const int col = grFormasPago->currentColumn();
    llenaRejilla();
    if (fila >= 0)
        grFormasPago->setCurrentCell(fila, col < 0 ? PagaCta::kImporte : col);
}

// Every action calls this first, so the logic acts on the entry the user is on; with no current
// row (-1) actual keeps its value.
void TfmPagaCta::leeCampos()
{
    if (!logica_)
        return;
    logica_->ticket = chkTicket->isChecked();
    if (grFormasPago->currentRow() >= 0)
        logica_->actual = grFormasPago->currentRow();
}

// The figures are counted by alMostrar before anything is drawn; the cursor starts on the first
// amount, and focus goes to the tip box when it can be typed, else to the grid.
void TfmPagaCta::alMostrarse()
{
    if (!logica_)
        return;
    terminado_ = false;
    logica_->alMostrar();
    muestraCampos();
    grFormasPago->setCurrentCell(0, PagaCta::kImporte);
    if (dbePropina->isVisible() && dbePropina->isEnabled())
        dbePropina->setFocus();
    else
        grFormasPago->setFocus();
}

// Closing the window while it is not already finished cancels through the logic; terminado_
// prevents a second cancel and one after Pagar or Cancelar.
void TfmPagaCta::alCerrarse()
{
    if (terminado_ || !logica_)
        return;
    terminado_ = true;
    protege(preguntas_, [&] { logica_->cancela(); });
}

// Cerrar accepts or rejects according to resultado().pagado, so a cancel's Cerrar rejects;
// Referencia and Importe redraw and put the cursor in that column of the logic's current entry.
void TfmPagaCta::tras(int resultado)
{
    if (!logica_)
        return;
    switch (PagaCta::Resultado(resultado)) {
    case PagaCta::Resultado::Cerrar:
        terminado_ = true;
        if (logica_->resultado().pagado)
            accept();
        else
            reject();
        return;
    case PagaCta::Resultado::Referencia:
        muestraCampos();
        grFormasPago->setCurrentCell(logica_->actual, PagaCta::kReferencia);
        grFormasPago->setFocus();
        return;
    case PagaCta::Resultado::Importe:
        muestraCampos();
        grFormasPago->setCurrentCell(logica_->actual, PagaCta::kImporte);
        grFormasPago->setFocus();
        return;
    case PagaCta::Resultado::Cambio:
    case PagaCta::Resultado::Nada:
        muestraCampos();
        return;
    }
}

// True while a cell editor inside the grid holds the focus; focus on the grid itself does not
// count.
bool TfmPagaCta::editando() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && f != grFormasPago && grFormasPago->isAncestorOf(f);
}

// With fila -1 the entry applied is the current row read by leeCampos; a row passed from
// closeEditor overrides it because the grid may have moved on.
void TfmPagaCta::aplica(int fila)
{
    if (!logica_)
        return;
    leeCampos();
    if (fila >= 0)
        logica_->actual = fila;
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_->selFormaPago()); });
    tras(r);
}

void TfmPagaCta::grFormasPagoItemChanged(QTableWidgetItem *item)
{
    if (!logica_)
        return;
    if (llenando_ || !item)
        return;
    if (item->column() == PagaCta::kImporte) {
        // A refused amount is redrawn on the next pass of the event loop rather than by rebuilding
        // the grid inside its own itemChanged signal. Only a non-empty amount marks the row for
        // applying when its editor closes; clearing the text does not apply anything.
        if (!logica_->escribeImporte(item->row(), item->text()))
            QTimer::singleShot(0, this, [this] { muestraCampos(); }); // not an amount: as before
        else if (!item->text().trimmed().isEmpty())
            filaTecleada_ = item->row();
    } else if (item->column() == PagaCta::kReferencia) {
        if (!logica_->escribeReferencia(item->row(), item->text()))
            QTimer::singleShot(0, this, [this] { muestraCampos(); }); // refused: the reference kept
    }
}

void TfmPagaCta::grFormasPagoCellClick(int fila, int columna)
{
    if (!logica_)
        return;
    // Without on-screen keyboards a click only moves the cell; the logic is not told.
    if (!logica_->entrada().tecladoPantalla)
        return;
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_->toque(fila, columna)); });
    tras(r);
}

void TfmPagaCta::dbePropinaExit()
{
    if (!logica_)
        return;
    // editingFinished also fires when focus leaves the box as the dialog finishes; it is ignored
    // then, as it is for a disabled box.
    if (!dbePropina->isEnabled() || terminado_)
        return;
    leeCampos();
    int r = 0;
    const QString t = dbePropina->text();
    protege(preguntas_, [&] { r = int(logica_->fijaPropina(t)); });
    // The box is refilled from the logic after the call, so a refused tip is replaced by the
    // stored one.
    dbePropina->setText(plano(logica_->propina()));
    tras(r);
}

void TfmPagaCta::btnBorraClick()
{
    if (!logica_)
        return;
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_->borrarFP()); });
    tras(r);
}

void TfmPagaCta::fbtnPagaClick()
{
    if (!logica_)
        return;
    // Ignored while a cell editor is open. A tip still being typed is stored first so paga counts
    // it.
    if (editando() || !fbtnPaga->isEnabled())
        return;
    if (dbePropina->hasFocus())
        dbePropinaExit();
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_->paga()); });
    tras(r);
}

void TfmPagaCta::fbtnCancelarClick()
{
    if (!logica_)
        return;
    // r starts at Cerrar, so the window closes even when the call inside protege does not set it.
    int r = int(PagaCta::Resultado::Cerrar);
    protege(preguntas_, [&] { r = int(logica_->cancela()); });
    tras(r);
}

bool TfmPagaCta::eventFilter(QObject *o, QEvent *e)
{
    if (!logica_)
        return TfmBase::eventFilter(o, e);
    // With on-screen keyboards a press on the tip box goes to toquePropina and is consumed, so the
    // box itself does not take it.
    if (o == dbePropina && e->type() == QEvent::MouseButtonPress && logica_->entrada().tecladoPantalla) {
        leeCampos();
        int r = 0;
        protege(preguntas_, [&] { r = int(logica_->toquePropina()); });
        tras(r);
        return true;
    }
    if (e->type() != QEvent::KeyPress)
        return TfmBase::eventFilter(o, e);
    auto *k = static_cast<QKeyEvent *>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter in the tip box moves to the amount column of the current row (the first when none)
    // instead of reaching the dialog's default handling.
    if (o == dbePropina && enter) {
        grFormasPago->setFocus();
        grFormasPago->setCurrentCell(qMax(0, grFormasPago->currentRow()), PagaCta::kImporte);
        return true;
    }
    // A key left over by a cell being typed also comes up to the grid:
    // only the grid's own keys count.
    if (o == grFormasPago && !editando()) {
        if (enter && grFormasPago->currentColumn() == PagaCta::kImporte) {
            aplica();
            return true;
        }
        // Delete on the grid clears the current entry through the same path as the button, which
        // asks first.
        if (k->key() == Qt::Key_Delete && grFormasPago->rowCount() > 0) {
            btnBorraClick();
            return true;
        }
    }
    return TfmBase::eventFilter(o, e);
}

void TfmPagaCta::keyPressEvent(QKeyEvent *e)
{
    if (!logica_) {
        TfmBase::keyPressEvent(e);
        return;
    }
    // Esc cancels through the logic rather than the dialog's default reject; F10 toggles the
    // ticket box only when it is shown.
    switch (e->key()) {
    case Qt::Key_Escape:
        fbtnCancelarClick();
        return;
    case Qt::Key_F10:
        if (chkTicket->isVisible())
            chkTicket->setChecked(!chkTicket->isChecked());
        return;
    case Qt::Key_F11:
        fbtnPagaClick();
        return;
    default:
        break;
    }
    TfmBase::keyPressEvent(e);
}

} // namespace vendaro
