#include "pos/checks/TfmCuentas.h"

#include "platform/Clock.h"
#include "pos/checks/ListaCuentas.h"
#include "pos/checks/ModelosCuentas.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QSignalBlocker>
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

} // namespace

TfmCuentas::TfmCuentas(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, ListaCuentas &lista,
                       std::function<void(const QString &)> ejecuta, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), cuentas_(dm, preguntas, marco, lista),
      ejecuta_(std::move(ejecuta))
{
    setObjectName(QStringLiteral("TfmCuentas"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    // Top band: operating date and turn, user, version and clock.
    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("plSuperior"));
    banda->setAutoFillBackground(true);
    QPalette pal = banda->palette();
    pal.setColor(QPalette::Window, QColor(0, 51, 102));
    banda->setPalette(pal);
    banda->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    auto *fb = new QHBoxLayout(banda);
    fb->setContentsMargins(12, 6, 12, 6);
    fb->setSpacing(8);
    fb->addWidget(texto(QStringLiteral("Fecha de operación:"), banda));
    lbFecha = texto({}, banda, 16, true, "lbFecha");
    fb->addWidget(lbFecha);
    fb->addSpacing(12);
    fb->addWidget(texto(QStringLiteral("Turno de operación:"), banda));
    lbTurno = texto({}, banda, 16, true, "lbTurno");
    fb->addWidget(lbTurno);
    fb->addSpacing(12);
    fb->addWidget(texto(QStringLiteral("Usuario:"), banda));
    lbUsuario = texto({}, banda, 16, true, "lbUsuario");
    fb->addWidget(lbUsuario);
    fb->addStretch();
    lbVersion = texto({}, banda, 14, false, "lbVersion");
    fb->addWidget(lbVersion);
    dxfClock1 = texto({}, banda, 20, true, "dxfClock1");
    fb->addWidget(dxfClock1);
    fb->setStretchFactor(lbUsuario, 1);
    raiz->addWidget(banda);

    // The two grids.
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
    for (QTableView *g : {grCuentasEnc, grCuentasDet}) {
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(18);
        f.setBold(true);
        g->setFont(f);
        g->installEventFilter(this);
        g->viewport()->installEventFilter(this);
    }
    grCuentasEnc->verticalHeader()->setDefaultSectionSize(40);
    grCuentasDet->verticalHeader()->setDefaultSectionSize(28);
    // Fixed widths for the amounts and times (wide enough for 999,999.99),
    // so that a refresh never measures every row's text.
    const QFontMetrics fm(grCuentasEnc->font());
    const int anchoImporte = fm.horizontalAdvance(QStringLiteral("999,999.99")) + 16;
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    grCuentasEnc->setColumnWidth(1, anchoImporte);
    grCuentasEnc->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    grCuentasEnc->setColumnWidth(2, 60);
    grCuentasEnc->setIconSize(QSize(22, 22));
    grCuentasDet->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grCuentasDet->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grCuentasDet->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Cant.99")) + 16);
    grCuentasDet->setColumnWidth(2, anchoImporte);
    grCuentasDet->setColumnWidth(3, fm.horizontalAdvance(QStringLiteral("Capturado")) + 16);
    izq->addWidget(grCuentasEnc, 1);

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
    centro->addLayout(izq, 2);
    centro->addWidget(grCuentasDet, 3);
    raiz->addLayout(centro, 1);

    // Bottom panel.
    plInferior = new QWidget(this);
    plInferior->setObjectName(QStringLiteral("plInferior"));
    auto *pi = new QHBoxLayout(plInferior);
    pi->setContentsMargins(8, 2, 8, 2);
    auto *datos = new QVBoxLayout;
    datos->setSpacing(0);
    auto *d1 = new QHBoxLayout;
    auto *d2 = new QHBoxLayout;
    d1->addWidget(texto(QStringLiteral("Atiende:"), plInferior));
    lbMesero = texto({}, plInferior, 16, true, "lbMesero");
    d1->addWidget(lbMesero, 1);
    d1->addWidget(texto(QStringLiteral("Cliente:"), plInferior));
    lbCliente = texto({}, plInferior, 16, true, "lbCliente");
    d1->addWidget(lbCliente, 1);
    d2->addWidget(texto(QStringLiteral("Hora inicio:"), plInferior));
    lbHoraInicio = texto({}, plInferior, 16, true, "lbHoraInicio");
    d2->addWidget(lbHoraInicio, 1);
    d2->addWidget(texto(QStringLiteral("Area:"), plInferior));
    lbArea = texto({}, plInferior, 16, true, "lbArea");
    d2->addWidget(lbArea, 1);
    datos->addLayout(d1);
    datos->addLayout(d2);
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
    // On a narrow screen the names, times and the version give way (they are
    // cut at the right) before the screen grows past its width.
    for (QLabel *l : {lbUsuario, lbVersion, lbMesero, lbCliente, lbHoraInicio, lbArea})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    raiz->addWidget(plInferior);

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
                if (i.isValid() && i.row() != cuentas_.lista().actual()) {
                    protege(preguntas_, [&] { cuentas_.lista().fijaActual(i.row()); });
                    muestraCampos();
                }
            });
    connect(grCuentasDet->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                if (i.isValid())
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
    plInferior->setFixedHeight(c.altoPanel + (c.leyendaVisible ? 16 : 0));

    const QSignalBlocker b1(grCuentasEnc->selectionModel());
    const QSignalBlocker b2(grCuentasDet->selectionModel());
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
    lbMesero->setText(f ? f->mesero : QString());
    lbCliente->setText(f ? f->cliente : QString());
    lbHoraInicio->setText(f ? f->horaInicio.toString(QStringLiteral("hh:mm:ss")) : QString());
    lbArea->setText(f ? f->area : QString());
}

bool TfmCuentas::focoEnCuentas() const
{
    return grCuentasEnc->hasFocus();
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
    if (!protege(preguntas_, [&] { r = cuentas_.muestra(focoEnCuentas()); }))
        muestraCampos();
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
    const bool cuentas = focoEnCuentas();
    protege(preguntas_, [&] { cuentas_.pagina(cuentas, false); });
    muestraCampos();
}

void TfmCuentas::btDNClick()
{
    const bool cuentas = focoEnCuentas();
    protege(preguntas_, [&] { cuentas_.pagina(cuentas, true); });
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
