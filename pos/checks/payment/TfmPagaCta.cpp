#include "pos/checks/payment/TfmPagaCta.h"

#include "pos/checks/payment/PagaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QFontMetrics>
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

QLabel *importe(const QString &nombre, QWidget *parent)
{
    auto *l = apariencia::etiqueta(QString(), parent);
    l->setObjectName(nombre);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(120);
    return l;
}

QLabel *valor(const QString &nombre, QWidget *parent)
{
    auto *l = apariencia::etiqueta(QString(), parent);
    l->setObjectName(nombre);
    return l;
}

QString texto(Moneda m)
{
    return m.texto(Moneda::Formato::Pesos);
}

QString plano(Moneda m)
{
    return m.texto(Moneda::Formato::Miles);
}

} // namespace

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

bool TfmPagaCta::ejecuta(PagaCta &logica)
{
    usa(logica);
    exec();
    const bool pagado = logica.resultado().pagado;
    logica_ = nullptr;
    return pagado;
}

void TfmPagaCta::usa(PagaCta &logica)
{
    logica_ = &logica;
    terminado_ = false;
    lbEtiquetaMesa->setText(logica.entrada().etiquetaMesa);
    lbEtiquetaFolio->setText(logica.entrada().etiquetaFolio);
}

TfmPagaCta::TfmPagaCta(PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmPagaCta"));
    setWindowTitle(QStringLiteral("Formas de pago"));
    const EntradaPagaCta in;
    auto *raiz = new QVBoxLayout(this);
    const int margen = apariencia::pixeles(this, 11, 6);
    raiz->setContentsMargins(margen, margen, margen, margen);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Formas de pago"), this));

    auto *datos = new QGridLayout;
    lbEtiquetaMesa = apariencia::etiqueta(in.etiquetaMesa, this);
    lbEtiquetaFolio = apariencia::etiqueta(in.etiquetaFolio, this);
    lbMesa = valor(QStringLiteral("lbMesa"), this);
    lbFolio = valor(QStringLiteral("lbFolio"), this);
    lbCliente = valor(QStringLiteral("lbCliente"), this);
    datos->addWidget(lbEtiquetaMesa, 0, 0);
    datos->addWidget(lbMesa, 0, 1);
    datos->addWidget(lbEtiquetaFolio, 0, 2);
    datos->addWidget(lbFolio, 0, 3);
    datos->addWidget(apariencia::etiqueta(QStringLiteral("Cliente"), this), 1, 0);
    datos->addWidget(lbCliente, 1, 1, 1, 3);
    raiz->addLayout(datos);

    auto *cuerpo = new QHBoxLayout;
    auto *cifras = new QGridLayout;
    lbSubTotal = importe(QStringLiteral("lbSubTotal"), this);
    lbDesctos = importe(QStringLiteral("lbDesctos"), this);
    lbCargos = importe(QStringLiteral("lbCargos"), this);
    lbTotal = importe(QStringLiteral("lbTotal"), this);
    lbPropina = apariencia::etiqueta(QStringLiteral("Propina"), this);
    lbPropina->setObjectName(QStringLiteral("lbPropina"));
    dbePropina = new QLineEdit(this);
    dbePropina->setObjectName(QStringLiteral("dbePropina"));
    dbePropina->setAlignment(Qt::AlignRight);
    dbePropina->setMaximumWidth(140);
    cifras->addWidget(apariencia::etiqueta(QStringLiteral("Subtotal"), this), 0, 0);
    cifras->addWidget(lbSubTotal, 0, 1);
    cifras->addWidget(apariencia::etiqueta(QStringLiteral("Descuentos"), this), 1, 0);
    cifras->addWidget(lbDesctos, 1, 1);
    cifras->addWidget(apariencia::etiqueta(QStringLiteral("Cargos"), this), 2, 0);
    cifras->addWidget(lbCargos, 2, 1);
    cifras->addWidget(lbPropina, 3, 0);
    cifras->addWidget(dbePropina, 3, 1);
    cifras->addWidget(apariencia::etiqueta(QStringLiteral("Total"), this), 4, 0);
    cifras->addWidget(lbTotal, 4, 1);
    lbCredito = new QLabel(this);
    lbCredito->setObjectName(QStringLiteral("lbCredito"));
    // On one line: the left column is as wide as it needs.
    lbCredito->setWordWrap(false);
    cifras->addWidget(lbCredito, 5, 0, 1, 2);
    cifras->setRowStretch(6, 1);
    cuerpo->addLayout(cifras);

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
    grFormasPago->setColumnWidth(1, fm.horizontalAdvance(QStringLiteral("999,999.99")) + 16);
    grFormasPago->setColumnWidth(2, fm.horizontalAdvance(QStringLiteral("9999999999")) + 16);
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
    lbCambio0->setMinimumWidth(QFontMetrics(grande).horizontalAdvance(QStringLiteral("999,999.99")) + 4);
    saldo->addWidget(btnBorra);
    saldo->addStretch();
    saldo->addWidget(lbCambio);
    saldo->addWidget(lbCambio0);
    pagos->addLayout(saldo);
    cuerpo->addLayout(pagos, 1);
    raiz->addLayout(cuerpo, 1);

    auto *botones = new QHBoxLayout;
    chkTicket = new QCheckBox(QStringLiteral("Imprimir ticket de venta"), this);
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
    raiz->addLayout(botones);
    lbTeclas = new QLabel(this);
    lbTeclas->setObjectName(QStringLiteral("lbTeclas"));
    lbTeclas->setText(QStringLiteral(" Esc=Cancelar | F10=Ticket de venta (Si / No) | F11=Pagar"));
    raiz->addWidget(lbTeclas);

    grFormasPago->installEventFilter(this);
    dbePropina->installEventFilter(this);
    connect(grFormasPago, &QTableWidget::cellClicked, this, &TfmPagaCta::grFormasPagoCellClick);
    connect(grFormasPago, &QTableWidget::itemChanged, this, &TfmPagaCta::grFormasPagoItemChanged);
    // Enter in an amount being typed posts it and applies the entry (the
    // grid closed its editor first: it was connected before).
    connect(grFormasPago->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                if (hint == QAbstractItemDelegate::SubmitModelCache &&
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
    // The longest method's name whole beside the amount and the reference.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grFormasPago) + 1) + 2;
    grFormasPago->setMinimumWidth(anchoNombres + margen + grFormasPago->columnWidth(PagaCta::kImporte) +
                                  grFormasPago->columnWidth(PagaCta::kReferencia) + 2 * grFormasPago->frameWidth());
}

void TfmPagaCta::muestraCampos()
{
    if (!logica_)
        return;
    const EntradaPagaCta &in = logica_->entrada();
    const QSignalBlocker b1(chkTicket), b2(dbePropina);
    lbMesa->setText(in.mesa);
    lbFolio->setText(in.folio);
    lbCliente->setText(in.cliente);
    lbSubTotal->setText(texto(logica_->subtotal()));
    lbDesctos->setText(texto(logica_->descuentos()));
    lbCargos->setText(texto(logica_->cargos()));
    lbTotal->setText(texto(logica_->totalPagar()));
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
    const int fila = grFormasPago->currentRow();
    const int col = grFormasPago->currentColumn();
    llenaRejilla();
    if (fila >= 0)
        grFormasPago->setCurrentCell(fila, col < 0 ? PagaCta::kImporte : col);
}

void TfmPagaCta::leeCampos()
{
    if (!logica_)
        return;
    logica_->ticket = chkTicket->isChecked();
    if (grFormasPago->currentRow() >= 0)
        logica_->actual = grFormasPago->currentRow();
}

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

void TfmPagaCta::alCerrarse()
{
    if (terminado_ || !logica_)
        return;
    terminado_ = true;
    protege(preguntas_, [&] { logica_->cancela(); });
}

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

bool TfmPagaCta::editando() const
{
    const QWidget *f = QApplication::focusWidget();
    return f && f != grFormasPago && grFormasPago->isAncestorOf(f);
}

void TfmPagaCta::aplica()
{
    if (!logica_)
        return;
    leeCampos();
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
        if (!logica_->escribeImporte(item->row(), item->text()))
            QTimer::singleShot(0, this, [this] { muestraCampos(); }); // not an amount: as before
    } else if (item->column() == PagaCta::kReferencia) {
        logica_->escribeReferencia(item->row(), item->text());
    }
}

void TfmPagaCta::grFormasPagoCellClick(int fila, int columna)
{
    if (!logica_)
        return;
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
    if (!dbePropina->isEnabled() || terminado_)
        return;
    leeCampos();
    int r = 0;
    const QString t = dbePropina->text();
    protege(preguntas_, [&] { r = int(logica_->fijaPropina(t)); });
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
    int r = int(PagaCta::Resultado::Cerrar);
    protege(preguntas_, [&] { r = int(logica_->cancela()); });
    tras(r);
}

bool TfmPagaCta::eventFilter(QObject *o, QEvent *e)
{
    if (!logica_)
        return TfmBase::eventFilter(o, e);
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
