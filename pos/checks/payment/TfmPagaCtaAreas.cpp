// The areas of the payment dialog TfmPagaCta as widgets: the check's data,
// its figures, the payment methods with the balance, and the buttons.
#include "pos/checks/payment/TfmPagaCta.h"

#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// A caption or a figure of the check in large type; smaller on an 800-pixel
// screen, where the largest check's figures ($9,999,999.99) and the methods'
// grid share the dialog's width.
QLabel *etiqueta(const QString &texto, QWidget *parent)
{
    auto *l = apariencia::etiqueta(texto, parent);
    l->setFont(apariencia::arial(apariencia::pixeles(parent, 24, 20), true));
    return l;
}

QLabel *importe(const QString &nombre, QWidget *parent)
{
    auto *l = etiqueta(QString(), parent);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The largest check's figures whole: $9,999,999.99.
    l->setMinimumWidth(QFontMetrics(l->font()).horizontalAdvance(QStringLiteral("$9,999,999.99")) + 4);
    return l;
}

QLabel *valor(const QString &nombre, QWidget *parent)
{
    auto *l = etiqueta(QString(), parent);
    l->setObjectName(nombre);
    return l;
}

} // namespace

// The table or take-away number, the folio and the customer.
QLayout *TfmPagaCta::creaDatos()
{
    const EntradaPagaCta in;
    auto *datos = new QGridLayout;
    lbEtiquetaMesa = etiqueta(in.etiquetaMesa, this);
    lbEtiquetaFolio = etiqueta(in.etiquetaFolio, this);
    lbMesa = valor(QStringLiteral("lbMesa"), this);
    lbFolio = valor(QStringLiteral("lbFolio"), this);
    lbCliente = valor(QStringLiteral("lbCliente"), this);
    datos->addWidget(lbEtiquetaMesa, 0, 0);
    datos->addWidget(lbMesa, 0, 1);
    datos->addWidget(lbEtiquetaFolio, 0, 2);
    datos->addWidget(lbFolio, 0, 3);
    datos->addWidget(etiqueta(QStringLiteral("Cliente"), this), 1, 0);
    datos->addWidget(lbCliente, 1, 1, 1, 3);
    return datos;
}

// The check's figures: subtotal, discounts, charges, tip, total and the
// customer's credit.
QLayout *TfmPagaCta::creaCifras()
{
    auto *cifras = new QGridLayout;
    lbSubTotal = importe(QStringLiteral("lbSubTotal"), this);
    lbDesctos = importe(QStringLiteral("lbDesctos"), this);
    lbCargos = importe(QStringLiteral("lbCargos"), this);
    lbTotal = importe(QStringLiteral("lbTotal"), this);
    lbPropina = etiqueta(QStringLiteral("Propina"), this);
    lbPropina->setObjectName(QStringLiteral("lbPropina"));
    dbePropina = new QLineEdit(this);
    dbePropina->setObjectName(QStringLiteral("dbePropina"));
    dbePropina->setAlignment(Qt::AlignRight);
    dbePropina->setMaximumWidth(140);
    cifras->addWidget(etiqueta(QStringLiteral("Subtotal"), this), 0, 0);
    cifras->addWidget(lbSubTotal, 0, 1);
    cifras->addWidget(etiqueta(QStringLiteral("Descuentos"), this), 1, 0);
    cifras->addWidget(lbDesctos, 1, 1);
    cifras->addWidget(etiqueta(QStringLiteral("Cargos"), this), 2, 0);
    cifras->addWidget(lbCargos, 2, 1);
    cifras->addWidget(lbPropina, 3, 0);
    cifras->addWidget(dbePropina, 3, 1);
    cifras->addWidget(etiqueta(QStringLiteral("Total"), this), 4, 0);
    cifras->addWidget(lbTotal, 4, 1);
    lbCredito = new QLabel(this);
    lbCredito->setObjectName(QStringLiteral("lbCredito"));
    // On one line: the left column is as wide as it needs (in smaller type
    // on an 800-pixel screen, so that the dialog keeps to its width).
    lbCredito->setWordWrap(false);
    if (apariencia::pantallaEstrecha(this))
        lbCredito->setFont(apariencia::arial(11));
    cifras->addWidget(lbCredito, 5, 0, 1, 2);
    cifras->setRowStretch(6, 1);
    return cifras;
}

// The payment methods' grid, with the delete button and the balance under
// it.
QLayout *TfmPagaCta::creaPagos()
{
    auto *pagos = new QVBoxLayout;
    grFormasPago = new QTableWidget(0, 3, this);
    grFormasPago->setObjectName(QStringLiteral("grFormasPago"));
    grFormasPago->horizontalHeader()->hide();
    grFormasPago->verticalHeader()->hide();
    grFormasPago->setSelectionMode(QAbstractItemView::SingleSelection);
    grFormasPago->setSelectionBehavior(QAbstractItemView::SelectItems);
    grFormasPago->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
    // The amount and the reference as wide as their longest values; the
    // method's name takes the rest, so that the dialog fits 800 pixels.
    grFormasPago->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    const QFontMetrics fm(grFormasPago->font());
    // An applied amount shows in bold: 9,999,999.99 whole on one line.
    QFont negrita = grFormasPago->font();
    negrita.setBold(true);
    grFormasPago->setColumnWidth(1, QFontMetrics(negrita).horizontalAdvance(QStringLiteral("9,999,999.99")) + 16);
    grFormasPago->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("9999999999")) + 16);
    apariencia::filasTactiles(grFormasPago);
    pagos->addWidget(grFormasPago);
    auto *saldo = new QHBoxLayout;
    btnBorra = new QPushButton(QStringLiteral("Borrar"), this);
    btnBorra->setObjectName(QStringLiteral("btnBorra"));
    btnBorra->setFocusPolicy(Qt::NoFocus);
    btnBorra->setMinimumSize(88, 44);
    lbCambio = apariencia::etiqueta(QStringLiteral("Faltan..."), this);
    lbCambio->setObjectName(QStringLiteral("lbCambio"));
    lbCambio0 = importe(QStringLiteral("lbCambio0"), this);
    // Room for the balance in its large type (28 points, bold).
    QFont grande = lbCambio0->font();
    grande.setPointSize(28);
    grande.setBold(true);
    lbCambio0->setMinimumWidth(QFontMetrics(grande).horizontalAdvance(QStringLiteral("9,999,999.99")) + 4);
    saldo->addWidget(btnBorra);
    saldo->addStretch();
    saldo->addWidget(lbCambio);
    saldo->addWidget(lbCambio0);
    pagos->addLayout(saldo);
    return pagos;
}

// The ticket option and the buttons "Pagar" (maroon) and "Cancelar".
QLayout *TfmPagaCta::creaBotones()
{
    auto *botones = new QHBoxLayout;
    // Its whole face takes the touch.
    chkTicket = new CasillaTactil(QStringLiteral("Imprimir ticket de venta"), this);
    chkTicket->setObjectName(QStringLiteral("chkTicket"));
    chkTicket->setFocusPolicy(Qt::NoFocus);
    chkTicket->setMinimumHeight(44);
    chkTicket->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 26px; height: 26px; }"));
    fbtnPaga = apariencia::boton(QStringLiteral("Pagar"), QStringLiteral("fbtnPaga"), this);
    fbtnPaga->fancyEffects()->setFaceColor(QColor(128, 0, 0));
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    botones->addWidget(chkTicket);
    botones->addStretch();
    botones->addWidget(fbtnPaga);
    botones->addWidget(fbtnCancelar);
    return botones;
}

} // namespace vendaro
