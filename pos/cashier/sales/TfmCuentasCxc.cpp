/*
 * The window of the receivables dialog, built over a CuentasCxc logic. It is a two-page stack:
 * page 0 lists the receivables and page 1 captures the payment. Both grids use models that read
 * the logic's own vectors. Each action calls the logic, mostly inside protege, and then
 * muestraCampos redraws everything from the logic's state, including which page is shown. A Cerrar
 * result closes the dialog with accept.
 */
#include "pos/cashier/sales/TfmCuentasCxc.h"

#include "pos/cashier/sales/ModeloPagos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace vendaro {

TfmCuentasCxc::TfmCuentasCxc(CuentasCxc &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), logica_(logica), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmCuentasCxc"));
    setWindowTitle(QStringLiteral("Cuentas Cxc pendientes"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Cuentas por cobrar (cxc)"), this));
    pcPaginas = new QStackedWidget(this);
    pcPaginas->setObjectName(QStringLiteral("pcPaginas"));

    auto *lista = new QWidget(pcPaginas);
    auto *fl = new QVBoxLayout(lista);
    grCuentas = new QTableView(lista);
    grCuentas->setObjectName(QStringLiteral("grCuentas"));
    // The model references logica_.cuentas, so the list the logic reloads after a payment appears
    // on the next refresh.
    modeloCxc_ = new ModeloCxc(logica_.cuentas, this);
    grCuentas->setModel(modeloCxc_);
    grCuentas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grCuentas->setSelectionMode(QAbstractItemView::SingleSelection);
    grCuentas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grCuentas->verticalHeader()->hide();
    grCuentas->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Column 3, the customer name, takes the spare width.
    grCuentas->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    grCuentas->setMinimumSize(700, 260);
    fl->addWidget(grCuentas, 1);
    auto *bl = new QHBoxLayout;
    bl->addStretch();
    fbtnPagar = apariencia::boton(QStringLiteral("Pagar"), QStringLiteral("fbtnPagar"), lista);
    fbtnCerrar = apariencia::boton(QStringLiteral("Cerrar"), QStringLiteral("fbtnCerrar"), lista);
    bl->addWidget(fbtnPagar);
    bl->addWidget(fbtnCerrar);
    fl->addLayout(bl);
    pcPaginas->addWidget(lista);

    auto *pago = new QWidget(pcPaginas);
    auto *fp = new QVBoxLayout(pago);
    grFormasPago = new QTableView(pago);
    grFormasPago->setObjectName(QStringLiteral("grFormasPago"));
    // Also bound by reference, here to the logic's CapturaPagos.
    modeloFormas_ = new ModeloFormasPago(logica_.pagos, this);
    grFormasPago->setModel(modeloFormas_);
    grFormasPago->horizontalHeader()->hide();
    grFormasPago->verticalHeader()->hide();
    grFormasPago->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grFormasPago->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    apariencia::filasTactiles(grCuentas);
    apariencia::filasTactiles(grFormasPago);
    fp->addWidget(grFormasPago, 1);
    auto *totales = new QHBoxLayout;
    totales->addWidget(apariencia::etiqueta(QStringLiteral("Total a pagar"), pago));
    lbTotal = apariencia::etiqueta({}, pago);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    totales->addWidget(lbTotal);
    totales->addStretch();
    totales->addWidget(apariencia::etiqueta(QStringLiteral("Cambio"), pago));
    lbCambio = apariencia::etiqueta({}, pago);
    lbCambio->setObjectName(QStringLiteral("lbCambio"));
    totales->addWidget(lbCambio);
    fp->addLayout(totales);
    auto *bp = new QHBoxLayout;
    bp->addStretch();
    fbtnAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), pago);
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), pago);
    bp->addWidget(fbtnAceptar);
    bp->addWidget(fbtnCancelar);
    fp->addLayout(bp);
    pcPaginas->addWidget(pago);
    raiz->addWidget(pcPaginas, 1);

    connect(fbtnPagar, &TDsFancyButton::clicked, this, &TfmCuentasCxc::fbtnPagarClick);
    connect(fbtnCerrar, &TDsFancyButton::clicked, this, &TfmCuentasCxc::fbtnCerrarClick);
    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmCuentasCxc::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmCuentasCxc::fbtnCancelarClick);
    connect(grFormasPago, &QTableView::clicked, this, &TfmCuentasCxc::grFormasPagoClick);
}

void TfmCuentasCxc::alMostrarse()
{
    // The branch's payment methods are loaded on each showing. If loading fails, protege reports
    // the error and the fields are still drawn.
    protege(preguntas_, [&] { logica_.alMostrar(); });
    muestraCampos();
}

void TfmCuentasCxc::muestraCampos()
{
    // The current row is read before the reset loses it, then reselected within range. For
    // example, if the list shrinks from 3 rows to 2 while row 2 is current, row 1 is selected.
    const int fila = grCuentas->currentIndex().isValid() ? grCuentas->currentIndex().row() : 0;
    modeloCxc_->refresca();
    modeloFormas_->refresca();
    if (modeloCxc_->rowCount() > 0)
        grCuentas->selectRow(qBound(0, fila, modeloCxc_->rowCount() - 1));
    // The page comes from the logic's paginaPago flag; the window does not track it.
    pcPaginas->setCurrentIndex(logica_.paginaPago ? 1 : 0);
    lbTotal->setText(logica_.totalTexto());
    lbCambio->setText(logica_.cambioTexto());
    lbCambio->setStyleSheet(logica_.cambioEnRojo() ? QStringLiteral("color: red;") : QStringLiteral("color: green;"));
}

void TfmCuentasCxc::atiende(CuentasCxc::Resultado r)
{
    // Cerrar comes back when no receivable is left; any other result redraws.
    if (r == CuentasCxc::Resultado::Cerrar) {
        accept();
        return;
    }
    muestraCampos();
}

void TfmCuentasCxc::fbtnPagarClick()
{
    // With no current row, row 0 is used. pagar returns Nada for a row out of range and Cerrar for
    // an empty list.
    const int fila = grCuentas->currentIndex().isValid() ? grCuentas->currentIndex().row() : 0;
    CuentasCxc::Resultado r = CuentasCxc::Resultado::Nada;
    // If pagar throws, r stays Nada and the window only redraws.
    protege(preguntas_, [&] { r = logica_.pagar(fila); });
    atiende(r);
    // Focus goes to the amount cell of the first method, ready for Enter.
    if (logica_.paginaPago) {
        grFormasPago->setCurrentIndex(modeloFormas_->index(0, 1));
        grFormasPago->setFocus();
    }
}

void TfmCuentasCxc::fbtnCerrarClick()
{
    accept();
}

void TfmCuentasCxc::fbtnAceptarClick()
{
    CuentasCxc::Resultado r = CuentasCxc::Resultado::Nada;
    protege(preguntas_, [&] { r = logica_.aceptar(); });
    atiende(r);
}

void TfmCuentasCxc::fbtnCancelarClick()
{
    atiende(logica_.cancelar());
}

void TfmCuentasCxc::grFormasPagoClick(const QModelIndex &i)
{
    if (!i.isValid())
        return;
    protege(preguntas_, [&] {
        // A click on column 2 captures the reference, and a click on column 1 captures the amount.
        // A click on the description column only redraws.
        if (i.column() == 2)
            logica_.pagos.capturaReferencia(i.row());
        else if (i.column() == 1)
            logica_.pagos.capturaImporte(i.row());
    });
    muestraCampos();
}

void TfmCuentasCxc::keyPressEvent(QKeyEvent *e)
{
    // On the payment page, Enter applies the selected method to the current row. On the list page,
    // Enter goes to the base handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && logica_.paginaPago) {
        const QModelIndex i = grFormasPago->currentIndex();
        if (i.isValid()) {
            protege(preguntas_, [&] { logica_.pagos.selFormaPago(i.row()); });
            muestraCampos();
        }
        // Enter on the payment page is consumed even when no cell is current, so the base class
        // never receives it there.
        return;
    }
    TfmBase::keyPressEvent(e);
}

} // namespace vendaro
