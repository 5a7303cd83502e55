#include "pos/checks/TfmCuentas.h"

#include "platform/Clock.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/ModelosCuentas.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QStyle>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vendaro {

namespace {

constexpr int kIntervalo = 10000; // ms between refreshes

QLabel *texto(const QString &t, QWidget *parent, int px = 16, bool negrita = false, const char *nombre = nullptr)
{
    auto *lb = new QLabel(t, parent);
    if (nombre)
        lb->setObjectName(QString::fromLatin1(nombre));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(negrita);
    lb->setFont(f);
    return lb;
}

// Holds a grid so that it shows whole rows only: the grid takes the height
// of the rows that fit whole in the room it is given, the rest stays blank
// under it (a row cut at the bottom edge is never shown).
class FilasEnteras : public QWidget {
public:
    FilasEnteras(QTableView *rejilla, QWidget *parent) : QWidget(parent), rejilla_(rejilla)
    {
        setObjectName(rejilla->objectName() + QStringLiteral("Filas"));
        rejilla->setParent(this);
        setSizePolicy(rejilla->sizePolicy());
        setMinimumWidth(rejilla->minimumWidth());
        setMaximumWidth(rejilla->maximumWidth());
    }
    QSize sizeHint() const override { return rejilla_->sizeHint(); }
    QSize minimumSizeHint() const override { return rejilla_->minimumSizeHint(); }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        const QHeaderView *titulos = rejilla_->horizontalHeader();
        const int fijo = 2 * rejilla_->frameWidth() + (titulos->isHidden() ? 0 : titulos->sizeHint().height());
        const int fila = std::max(1, rejilla_->verticalHeader()->defaultSectionSize());
        const int filas = std::max(1, (height() - fijo) / fila);
        rejilla_->setGeometry(0, 0, width(), std::min(height(), fijo + filas * fila));
        // The grid may have been scrolled for a taller room (as the screen
        // first lays itself out): its selected row stays in sight.
        if (rejilla_->currentIndex().isValid())
            rejilla_->scrollTo(rejilla_->currentIndex());
    }

private:
    QTableView *rejilla_;
};

} // namespace

// The top band: operating date and turn, user, version and clock.
QWidget *TfmCuentas::creaBandaSuperior()
{
    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("plSuperior"));
    banda->setAutoFillBackground(true);
    QPalette pal = banda->palette();
    pal.setColor(QPalette::Window, QColor(0, 51, 102));
    banda->setPalette(pal);
    banda->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    // Two lines, so that the date, the turn and a long user name are whole
    // on any screen: the date and the turn with the version, then the user
    // with the clock.
    auto *fb = new QVBoxLayout(banda);
    fb->setContentsMargins(12, 4, 12, 4);
    fb->setSpacing(2);
    auto *fb1 = new QHBoxLayout;
    auto *fb2 = new QHBoxLayout;
    fb1->setSpacing(8);
    fb2->setSpacing(8);
    fb1->addWidget(texto(QStringLiteral("Fecha de operación:"), banda));
    lbFecha = texto({}, banda, 16, true, "lbFecha");
    fb1->addWidget(lbFecha);
    fb1->addSpacing(12);
    fb1->addWidget(texto(QStringLiteral("Turno de operación:"), banda));
    lbTurno = texto({}, banda, 16, true, "lbTurno");
    fb1->addWidget(lbTurno);
    fb2->addWidget(texto(QStringLiteral("Usuario:"), banda));
    lbUsuario = texto({}, banda, 16, true, "lbUsuario");
    fb2->addWidget(lbUsuario, 1);
    fb1->addStretch(1);
    lbVersion = texto({}, banda, 14, false, "lbVersion");
    fb1->addWidget(lbVersion);
    dxfClock1 = texto({}, banda, 20, true, "dxfClock1");
    fb2->addWidget(dxfClock1);
    fb->addLayout(fb1);
    fb->addLayout(fb2);
    return banda;
}

// The check grid with its totals panel at the left, the lines of the
// selected check beside it.
QLayout *TfmCuentas::creaRejillas(ListaCuentas &lista)
{
    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(6, 6, 6, 6);
    centro->setSpacing(6);
    auto *izq = new QVBoxLayout;
    auto *titulo = texto(QStringLiteral("Totales"), this, 16, true);
    titulo->setAlignment(Qt::AlignCenter);
    izq->addWidget(titulo);
    grCuentasEnc = new QTableView(this);
    grCuentasEnc->setObjectName(QStringLiteral("grCuentasEnc"));
    modeloCuentas_ = new ModeloCuentas(lista, this);
    grCuentasEnc->setModel(modeloCuentas_);
    grCuentasDet = new QTableView(this);
    grCuentasDet->setObjectName(QStringLiteral("grCuentasDet"));
    modeloLineas_ = new ModeloLineas(lista, this);
    grCuentasDet->setModel(modeloLineas_);
    // Large type on a wide screen; on an 800-pixel one smaller, so that the
    // product names of the lines keep their room beside the checks and the
    // largest amounts.
    const QFont letraRejillas = apariencia::arial(apariencia::pixeles(this, 18, 13), true);
    for (QTableView *g : {grCuentasEnc, grCuentasDet}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setFont(letraRejillas);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    // Rows as high as a finger needs in both: on an 800 × 600 screen the
    // lines of a check still show ten at a time.
    apariencia::filasTactiles(grCuentasEnc);
    apariencia::filasTactiles(grCuentasDet);
    // Fixed widths for the amounts and times (wide enough for 9,999,999.99),
    // so that a refresh never measures every row's text; the check list is
    // as wide as a table name of eight letters, the lines take the rest.
    const QFontMetrics fm(letraRejillas);
    // A cell keeps a margin on each side of its text and a grid line.
    const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grCuentasEnc) + 1) + 2;
    const int anchoImporte = fm.horizontalAdvance(QStringLiteral("9,999,999.99")) + margen;
    const int anchoMesa = fm.horizontalAdvance(QStringLiteral("ABCDEFGH")) + margen;
    const int anchoImpr = std::max(fm.horizontalAdvance(QStringLiteral("Impr.")) + margen, 22 + margen);
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grCuentasEnc->setColumnWidth(1, anchoImporte);
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    grCuentasEnc->setColumnWidth(2, anchoImpr);
    grCuentasEnc->setIconSize(QSize(22, 22));
    grCuentasEnc->setFixedWidth(anchoMesa + anchoImporte + anchoImpr + 2 * grCuentasEnc->frameWidth());
    grCuentasDet->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grCuentasDet->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // A quantity of 1000 as whole as its heading.
    grCuentasDet->setColumnWidth(0, std::max(fm.horizontalAdvance(QStringLiteral("Cant.")),
                                             fm.horizontalAdvance(QStringLiteral("1000"))) + margen);
    grCuentasDet->setColumnWidth(2, anchoImporte);
    grCuentasDet->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Capturado")) + margen);
    izq->addWidget(new FilasEnteras(grCuentasEnc, this), 1);

    plInfo = new QWidget(this);
    plInfo->setObjectName(QStringLiteral("plInfo"));
    auto *fi = new QHBoxLayout(plInfo);
    fi->setContentsMargins(4, 2, 4, 2);
    fi->addWidget(texto(QStringLiteral("Cuentas:"), plInfo));
    lbNumCtas = texto({}, plInfo, 16, true, "lbNumCtas");
    fi->addWidget(lbNumCtas);
    fi->addStretch();
    fi->addWidget(texto(QStringLiteral("$"), plInfo));
    lbImporteCtas = texto({}, plInfo, 16, true, "lbImporteCtas");
    fi->addWidget(lbImporteCtas);
    izq->addWidget(plInfo);
    centro->addLayout(izq);
    centro->addWidget(new FilasEnteras(grCuentasDet, this), 1);
    return centro;
}

// The bottom panel: the check's waiter, customer, start time and area, the
// key legend, the paging buttons and the countdown.
QWidget *TfmCuentas::creaPanelInferior()
{
    plInferior = new QWidget(this);
    plInferior->setObjectName(QStringLiteral("plInferior"));
    auto *pi = new QHBoxLayout(plInferior);
    pi->setContentsMargins(8, 2, 8, 2);
    // The waiter and the customer one under the other, where a long name
    // has the panel's width; the start time and the area beside them.
    auto *datos = new QVBoxLayout;
    datos->setSpacing(0);
    auto *d = new QGridLayout;
    d->setHorizontalSpacing(6);
    d->setVerticalSpacing(0);
    const int px = apariencia::pixeles(this, 16, 13);
    d->addWidget(texto(QStringLiteral("Atiende:"), plInferior, px), 0, 0);
    lbMesero = texto({}, plInferior, px, true, "lbMesero");
    d->addWidget(lbMesero, 0, 1);
    d->addWidget(texto(QStringLiteral("Cliente:"), plInferior, px), 1, 0);
    lbCliente = texto({}, plInferior, px, true, "lbCliente");
    d->addWidget(lbCliente, 1, 1);
    d->addWidget(texto(QStringLiteral("Hora inicio:"), plInferior, px), 0, 2);
    lbHoraInicio = texto({}, plInferior, px, true, "lbHoraInicio");
    d->addWidget(lbHoraInicio, 0, 3);
    d->addWidget(texto(QStringLiteral("Area:"), plInferior, px), 1, 2);
    lbArea = texto({}, plInferior, px, true, "lbArea");
    d->addWidget(lbArea, 1, 3);
    // The start time and the area take the room of a time; the waiter's and
    // the customer's names the rest (on a waiter terminal the countdown
    // shares the row).
    d->setHorizontalSpacing(4);
    const int anchoHora = QFontMetrics(lbHoraInicio->font()).horizontalAdvance(QStringLiteral("00:00:00")) + 2;
    lbHoraInicio->setFixedWidth(anchoHora);
    // The area's name whole (it is never cut under the paging buttons).
    lbArea->setMinimumWidth(anchoHora);
    lbArea->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    d->setColumnStretch(1, 1);
    datos->addLayout(d);
    lblMenuOp = texto(QStringLiteral("F7 Para llevar | F8 Mesa | F9 Captura | F10 Imprime | F11 Paga |--| "
                                     "Shift + F7 Paga Cxc | Shift + F10 Imprime pagada | Shift + 11 Cambia FP"),
                      plInferior, 12, false, "lblMenuOp");
    // The key legend wraps on a narrow screen instead of widening it.
    lblMenuOp->setWordWrap(true);
    datos->addWidget(lblMenuOp);
    pi->addLayout(datos, 1);
    btUP = apariencia::boton(QStringLiteral("▲"), QStringLiteral("btUP"), plInferior, 60, 44);
    btDN = apariencia::boton(QStringLiteral("▼"), QStringLiteral("btDN"), plInferior, 60, 44);
    btUP->setFocusPolicy(Qt::NoFocus);
    btDN->setFocusPolicy(Qt::NoFocus);
    pi->addWidget(btUP);
    pi->addWidget(btDN);
    lblCont = texto(QStringLiteral("[5]"), plInferior, 20, true, "lblCont");
    pi->addWidget(lblCont);
    // On a narrow screen the names give way (they are cut at the right)
    // before the screen grows past its width.
    for (QLabel *l : {lbUsuario, lbMesero, lbCliente})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return plInferior;
}

TfmCuentas::TfmCuentas(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
                       std::function<void(const QString &)> ejecuta, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), cuentas_(dm, preguntas, marco, lista),
      ejecuta_(std::move(ejecuta))
{
    setObjectName(QStringLiteral("TfmCuentas"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    raiz->addWidget(creaBandaSuperior());
    raiz->addLayout(creaRejillas(lista), 1);
    raiz->addWidget(creaPanelInferior());

    tmActualiza = new QTimer(this);
    tmActualiza->setObjectName(QStringLiteral("tmActualiza"));
    tmActualiza->setInterval(kIntervalo);
    reloj_ = new QTimer(this);
    reloj_->setInterval(1000);

    connect(tmActualiza, &QTimer::timeout, this, &TfmCuentas::tmActualizaTimer);
    connect(reloj_, &QTimer::timeout, this, &TfmCuentas::dxfClock1Tick);
    connect(grCuentasEnc, &QTableView::clicked, this, &TfmCuentas::grCuentasEncClick);
    connect(grCuentasEnc, &QTableView::doubleClicked, this, &TfmCuentas::grCuentasEncDblClick);
    connect(grCuentasDet, &QTableView::clicked, this, &TfmCuentas::grCuentasDetClick);
    // Moving through a grid with the keys selects as a click does, without
    // counting as activity.
    connect(grCuentasEnc->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (!mostrando_ && i.isValid() && i.row() != cuentas_.lista().actual()) {
                    protege(preguntas_, [&] { cuentas_.lista().fijaActual(i.row()); });
                    muestraCampos();
                }
            });
    connect(grCuentasDet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (!mostrando_ && i.isValid())
                    cuentas_.lista().fijaLineaActual(i.row());
            });
    installEventFilter(this);
    connect(btUP, &TDsFancyButton::clicked, this, &TfmCuentas::btUPClick);
    connect(btDN, &TDsFancyButton::clicked, this, &TfmCuentas::btDNClick);
}

TfmCuentas::~TfmCuentas() = default;

QString TfmCuentas::comandoDeTecla(int tecla, bool shift)
{
    switch (tecla) {
    case Qt::Key_Escape:
        return QStringLiteral("aSalirExecute");
    case Qt::Key_F7:
        return shift ? QStringLiteral("aPagarCxcExecute") : QStringLiteral("aLlevarOpExecute");
    case Qt::Key_F8:
        return QStringLiteral("aMesaExecute");
    case Qt::Key_F9:
        return QStringLiteral("aCapturaExecute");
    case Qt::Key_F10:
        return shift ? QStringLiteral("reimprimeFolio") : QStringLiteral("aImprimeOpExecute");
    case Qt::Key_F11:
        return shift ? QStringLiteral("aCambiarFPExecute") : QStringLiteral("aPagarOpExecute");
    case Qt::Key_F12:
        return QStringLiteral("imgLogoClick");
    default:
        return {};
    }
}

void TfmCuentas::muestraCampos()
{
    const Cuentas &c = cuentas_;
    ListaCuentas &lista = cuentas_.lista();
    lbFecha->setText(c.textoFecha);
    lbTurno->setText(c.textoTurno);
    lbUsuario->setText(c.textoUsuario);
    plInfo->setVisible(c.resumenVisible);
    lbNumCtas->setText(c.numCtas);
    lbImporteCtas->setText(c.importeCtas);
    lblMenuOp->setVisible(c.leyendaVisible);
    lblCont->setVisible(c.contadorVisible);
    lblCont->setText(c.textoContador);
    // At least the panel's height; more where the key legend takes two lines.
    plInferior->setMinimumHeight(c.altoPanel + (c.leyendaVisible ? 16 : 0));

    // The grids hear of the new selection (so that they paint the rows it
    // leaves and takes) while the screen's own handlers ignore it.
    const QScopedValueRollback<bool> mostrando(mostrando_, true);
    modeloCuentas_->recarga();
    modeloLineas_->recarga();
    if (lista.actual() >= 0) {
        grCuentasEnc->selectRow(lista.actual());
        grCuentasEnc->scrollTo(modeloCuentas_->index(lista.actual(), 0));
    }
    if (lista.lineaActual() >= 0) {
        grCuentasDet->selectRow(lista.lineaActual());
        grCuentasDet->scrollTo(modeloLineas_->index(lista.lineaActual(), 0));
    }
    const FilaCuenta *f = lista.cuentaActual();
    folioMostrado_ = f ? f->folio : 0;
    lbMesero->setText(f ? f->mesero : QString());
    lbCliente->setText(f ? f->cliente : QString());
    lbHoraInicio->setText(f ? f->horaInicio.toString(QStringLiteral("hh:mm:ss")) : QString());
    lbArea->setText(f ? f->area : QString());
}

bool TfmCuentas::focoEnCuentas() const
{
    // Only the line grid's own focus makes the lines the focused list.
    return !grCuentasDet->hasFocus();
}

void TfmCuentas::atiende(Cuentas::Resultado r)
{
    if (r == Cuentas::Resultado::Listo) {
        muestraCampos();
        if (cuentas_.focoEnCuentas)
            grCuentasEnc->setFocus();
        else
            grCuentasDet->setFocus();
    } else if (r == Cuentas::Resultado::Acceso || r == Cuentas::Resultado::Terminado) {
        tmActualiza->stop();
    }
}

void TfmCuentas::alMostrarse()
{
    dxfClock1Tick();
    reloj_->start();
    Cuentas::Resultado r = Cuentas::Resultado::Listo;
    const bool ok = protege(preguntas_, [&] { r = cuentas_.muestra(focoEnCuentas()); });
    if (!ok)
        muestraCampos();
    atiende(r);
    // The timer runs as long as the screen is up; a tick during a command
    // is skipped, never the timer stopped.
    if (r == Cuentas::Resultado::Listo || !ok)
        tmActualiza->start();
}

void TfmCuentas::alCerrarse()
{
    cerrando_ = true;
    tmActualiza->stop();
    reloj_->stop();
}

void TfmCuentas::refresca()
{
    if (cerrando_)
        return;
    Cuentas::Resultado r = Cuentas::Resultado::Listo;
    const int antes = folioMostrado_;
    if (!protege(preguntas_, [&] { r = cuentas_.muestra(focoEnCuentas()); }))
        muestraCampos();
    // A command that chose another check ("Mesa" finding a table) leaves the
    // check grid focused: the paging buttons page the list that shows it.
    if (r == Cuentas::Resultado::Listo && cuentas_.lista().seleccion.folio != antes)
        cuentas_.focoEnCuentas = true;
    atiende(r);
    if (r == Cuentas::Resultado::Listo && !tmActualiza->isActive())
        tmActualiza->start();
}

void TfmCuentas::tmActualizaTimer()
{
    // While any message or dialog is up (this screen's own error of the
    // last refresh among them) the tick does nothing: a refresh that failed
    // again would open a second message over the first.
    if (cerrando_ || QApplication::activeModalWidget())
        return;
    Cuentas::Resultado r = Cuentas::Resultado::Omitido;
    if (!protege(preguntas_, [&] { r = cuentas_.tick(focoEnCuentas()); }))
        muestraCampos();
    if (r != Cuentas::Resultado::Omitido)
        atiende(r);
}

void TfmCuentas::grCuentasEncClick()
{
    protege(preguntas_, [&] { cuentas_.clicCuentas(grCuentasEnc->currentIndex().row()); });
    muestraCampos();
    grCuentasEnc->setToolTip(cuentas_.hintCuenta().replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TfmCuentas::grCuentasDetClick()
{
    QString hint;
    protege(preguntas_, [&] {
        cuentas_.clicLineas(grCuentasDet->currentIndex().row());
        hint = cuentas_.hintLinea();
    });
    grCuentasDet->setToolTip(hint.replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void TfmCuentas::grCuentasEncDblClick()
{
    ejecuta_(QStringLiteral("aCapturaExecute"));
}

void TfmCuentas::btUPClick()
{
    pagina(false);
}

void TfmCuentas::btDNClick()
{
    pagina(true);
}

void TfmCuentas::pagina(bool abajo)
{
    const bool cuentas = focoEnCuentas();
    const int enVista = apariencia::paginaEnVista(cuentas ? grCuentasEnc : grCuentasDet,
                                                  cuentas ? Cuentas::kPaginaCuentas : Cuentas::kPaginaLineas);
    protege(preguntas_, [&] { cuentas_.pagina(cuentas, abajo, enVista); });
    muestraCampos();
}

void TfmCuentas::dxfClock1Tick()
{
    dxfClock1->setText(QLocale::c().toString(plat::Clock::time(), QStringLiteral("hh:mm ap")).toLower());
}

// The screen sees the keys before its grids: each runs its command.
bool TfmCuentas::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const QString comando = comandoDeTecla(k->key(), k->modifiers() & Qt::ShiftModifier);
        if (!comando.isEmpty()) {
            ejecuta_(comando);
            return true;
        }
    }
    return TfmBase::eventFilter(obj, e);
}

} // namespace vendaro
