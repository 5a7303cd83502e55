/*
 * Builds the payment dialog of a sale and keeps its grid and totals in step with a CapturaPagos
 * object that holds the amounts being captured. The constructor seeds that capture from the
 * PagoVenta passed in. Each cell click, or Enter on a row, runs one capture step inside protege,
 * and then muestraCampos redraws the grid, the total and the change. Only "Aceptar" writes back:
 * when the capture reports the total covered, the captured methods and the print choice go into
 * the same PagoVenta and the dialog is accepted. "Cancelar" only rejects.
 */
#include "pos/cashier/sales/TfmPagoVenta.h"

#include "pos/cashier/sales/ModeloPagos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace vendaro {

TfmPagoVenta::TfmPagoVenta(Tdm &dm, PreguntasFrente &preguntas, PagoVenta &pago, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), preguntas_(preguntas), pago_(pago), captura_(dm, preguntas)
{
    setObjectName(QStringLiteral("fmPagoVenta"));
    setWindowTitle(QStringLiteral("Pagar venta"));
    // The capture is seeded before the model is built and before the first muestraCampos, because
    // both read their rows, total and saldo from captura_.
    captura_.inicia(pago.total, pago.formas, pago.credito);
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Pago de la cuenta"), this));
    lbMesa = apariencia::etiqueta(QStringLiteral("Venta"), this);
    lbMesa->setObjectName(QStringLiteral("lbMesa"));
    raiz->addWidget(lbMesa);
    lbCredito = new QLabel(this);
    lbCredito->setObjectName(QStringLiteral("lbCredito"));
    // The credit line is filled only when the sale carries a credit; otherwise the label stays
    // empty and is hidden on the next statement.
    if (pago.credito)
        lbCredito->setText(QStringLiteral("crédito: ") + pago.credito->asignado.redondeada().texto(Moneda::Formato::Pesos) +
                           QStringLiteral("  disponible: ") +
                           pago.credito->disponible.redondeada().texto(Moneda::Formato::Pesos));
    lbCredito->setVisible(pago.credito.has_value());
    raiz->addWidget(lbCredito);
    grFormasPago = new QTableView(this);
    grFormasPago->setObjectName(QStringLiteral("grFormasPago"));
    // The model reads its rows from captura_ itself, so capture changes show only after the
    // refresca call in muestraCampos.
    modelo_ = new ModeloFormasPago(captura_, this);
    grFormasPago->setModel(modelo_);
    grFormasPago->horizontalHeader()->hide();
    grFormasPago->verticalHeader()->hide();
    grFormasPago->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grFormasPago->setSelectionMode(QAbstractItemView::SingleSelection);
    grFormasPago->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grFormasPago->setMinimumSize(560, 220);
    raiz->addWidget(grFormasPago, 1);
    auto *totales = new QHBoxLayout;
    totales->addWidget(apariencia::etiqueta(QStringLiteral("Total a pagar"), this));
    lbTotal = apariencia::etiqueta({}, this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    totales->addWidget(lbTotal);
    totales->addStretch();
    totales->addWidget(apariencia::etiqueta(QStringLiteral("Cambio"), this));
    lbCambio = apariencia::etiqueta({}, this);
    lbCambio->setObjectName(QStringLiteral("lbCambio"));
    totales->addWidget(lbCambio);
    raiz->addLayout(totales);
    chkImprimir = new QCheckBox(QStringLiteral("Imprimir ticket de venta"), this);
    chkImprimir->setObjectName(QStringLiteral("chkImprimir"));
    chkImprimir->setChecked(pago.imprimir);
    raiz->addWidget(chkImprimir);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    btAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("btAceptar"), this);
    btCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("btCancelar"), this);
    botones->addWidget(btAceptar);
    botones->addWidget(btCancelar);
    raiz->addLayout(botones);
    connect(grFormasPago, &QTableView::clicked, this, &TfmPagoVenta::grFormasPagoClick);
    connect(btAceptar, &TDsFancyButton::clicked, this, &TfmPagoVenta::btAceptarClick);
    // Cancel goes straight to reject and skips btAceptarClick, so this class writes nothing to
    // pago_ on that path.
    connect(btCancelar, &TDsFancyButton::clicked, this, &QDialog::reject);
    muestraCampos();
}

// The change label uses the rounded saldo and turns red below zero, green at zero or above; for
// example, a saldo of -12.50 shows red.
void TfmPagoVenta::muestraCampos()
{
    modelo_->refresca();
    lbTotal->setText(captura_.total.redondeada().texto(Moneda::Formato::Pesos));
    const Moneda s = captura_.saldo.redondeada();
    lbCambio->setText(s.texto());
    lbCambio->setStyleSheet(s.esNegativo() ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
}

void TfmPagoVenta::grFormasPagoClick(const QModelIndex &i)
{
    if (!i.isValid())
        return;
    protege(preguntas_, [&] {
        // A click in column 2 captures that row's reference; a click in any other column captures
        // its amount.
        if (i.column() == 2)
            captura_.capturaReferencia(i.row());
        else
            captura_.capturaImporte(i.row());
    });
    // Redraws even when the step did not finish inside protege, so the grid always shows what the
    // capture holds now.
    muestraCampos();
}

void TfmPagoVenta::btAceptarClick()
{
    bool ok = false;
    // ok starts false, so if cubierto does not return inside protege the dialog stays open, just
    // as when the amounts fall short.
    protege(preguntas_, [&] { ok = captura_.cubierto(); });
    if (!ok)
        return;
    // Only the methods and the print flag are copied back; pago_'s total and credit are not
    // written here.
    pago_.formas = captura_.formas;
    pago_.imprimir = chkImprimir->isChecked();
    accept();
}

void TfmPagoVenta::keyPressEvent(QKeyEvent *e)
{
    // Enter selects the current row's method through selFormaPago and is consumed even with no
    // valid row, so it never reaches TfmBase.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        const QModelIndex i = grFormasPago->currentIndex();
        if (i.isValid()) {
            protege(preguntas_, [&] { captura_.selFormaPago(i.row()); });
            muestraCampos();
        }
        return;
    }
    TfmBase::keyPressEvent(e);
}

} // namespace vendaro
