/*
 * Builds the inventory reports window and the physical count window over the InformesInv and
 * InvFisico logic, and moves values between widgets and logic in both directions. In the reports
 * window, each change and the report button call leeCampos to copy the boxes into the logic, then
 * the logic step, then muestraCampos to redraw from the logic. aplica turns the result into a
 * focus change, a print preview, or a new count window. The count window receives its own
 * ServicioExistencias and the counted rows from the reports logic, and redraws its grid after
 * every edited figure and during processing. protege catches the logic's errors and shows them as
 * messages.
 */
#include "backoffice/inventory/TfmInformesInv.h"

#include "backoffice/inventory/Controles.h"
#include "backoffice/inventory/InformesExistencias.h"
#include "backoffice/data/Cifras.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "backoffice/reports/Disenos.h"
#include "common/Dialogos.h"
#include "platform/Clock.h"
#include "platform/db/UnidadTrabajo.h"
#include "platform/report/VistaPrevia.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

using namespace controles;

namespace {

// A black title band used by both windows; its text is set later from the logic's titulo.
QLabel *titulo(QWidget *padre)
{
    auto *l = new QLabel(padre);
    l->setObjectName(QStringLiteral("plTitulo"));
    l->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    return l;
}

// A list with its "Todos" box in a titled group.
QGroupBox *grupoLista(const QString &tituloGrupo, QComboBox *&lista, QCheckBox *&todos, const char *nLista,
                      const char *nTodos, QWidget *padre)
{
    auto *g = new QGroupBox(tituloGrupo, padre);
    auto *l = new QHBoxLayout(g);
    lista = new QComboBox(g);
    lista->setObjectName(QString::fromLatin1(nLista));
    lista->setMinimumWidth(320);
    todos = new QCheckBox(QStringLiteral("Todos"), g);
    todos->setObjectName(QString::fromLatin1(nTodos));
    l->addWidget(lista, 1);
    l->addWidget(todos);
    return g;
}

void llena(QComboBox *c, const std::vector<std::pair<int, QString>> &opciones, const std::optional<int> &valor)
{
    // Signals are blocked while the list is rebuilt, so refilling emits no change signals. No
    // value, or a value not in the list, leaves nothing selected, because findData gives -1.
    const QSignalBlocker b(c);
    c->clear();
    for (const auto &[id, texto] : opciones)
        c->addItem(texto, id);
    c->setCurrentIndex(valor ? c->findData(*valor) : -1);
}

void protege(const std::function<void()> &accion)
{
    // Database errors show their user message and any other std::exception shows its what() text;
    // anything else is not caught here.
    try {
        accion();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
    }
}

// Closes a child of the main window through its frame, or the window itself.
void cierraVentana(QWidget *w)
{
    // Inside an MDI area the frame is closed; otherwise the widget itself is closed.
    if (QWidget *marco = w->parentWidget(); marco && marco->inherits("QMdiSubWindow"))
        marco->close();
    else
        w->close();
}

} // namespace

// ---- selection window -------------------------------------------------------

TfmInformesInv::TfmInformesInv(TdmCat &cat, int tipo, QWidget *parent)
    : TfmBase(parent), cat_(cat), svc_(std::make_unique<ServicioExistencias>(cat)),
      logica_(std::make_unique<InformesInv>(*svc_, tipo))
{
    setObjectName(QStringLiteral("TfmInformesInv"));
    setWindowTitle(QStringLiteral("Informes de inventarios"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    plTitulo_ = titulo(this);
    raiz->addWidget(plTitulo_);
    auto *pb = panelBotones("pnBotones", QStringLiteral("teal"), this);
    auto *hb = new QHBoxLayout(pb);
    btInforme_ = boton(QStringLiteral("&Ver informe"), "btInforme", pb);
    btSalir_ = boton(QStringLiteral("&Salir"), "btSalir", pb);
    hb->addWidget(btInforme_);
    hb->addStretch();
    hb->addWidget(btSalir_);
    raiz->addWidget(pb);

    auto *cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(12, 12, 12, 12);
    // Page 0 holds the group and warehouse filters and page 1 the date range; alMostrarse picks
    // the page by report kind.
    pcPaginas_ = new QStackedWidget(this);
    pcPaginas_->setObjectName(QStringLiteral("pcPaginas"));
    auto *tsExist = new QWidget(pcPaginas_);
    tsExist->setObjectName(QStringLiteral("tsExist"));
    auto *le = new QVBoxLayout(tsExist);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(grupoLista(QStringLiteral("Grupo de artículos "), cbGrupos_, chkGpoTodos_, "cbGrupos",
                             "chkGpoTodos", tsExist));
    le->addWidget(grupoLista(QStringLiteral("Almacén / sub-almacén "), cbAlmacenes_, chkAlmTodos_, "cbAlmacenes",
                             "chkAlmTodos", tsExist));
    le->addStretch();
    pcPaginas_->addWidget(tsExist);
    auto *tsKardex = new QWidget(pcPaginas_);
    tsKardex->setObjectName(QStringLiteral("tsKardex"));
    auto *lk = new QVBoxLayout(tsKardex);
    lk->setContentsMargins(0, 0, 0, 0);
    auto *gbFechas = new QGroupBox(QStringLiteral("Rango de fechas a consultar  "), tsKardex);
    auto *lf = new QHBoxLayout(gbFechas);
    deDesde_ = cajaFecha(gbFechas);
    deDesde_->setObjectName(QStringLiteral("deDesde"));
    deHasta_ = cajaFecha(gbFechas);
    deHasta_->setObjectName(QStringLiteral("deHasta"));
    for (auto *d : {deDesde_, deHasta_})
        d->fijaFecha(plat::Clock::today());
    lf->addWidget(new QLabel(QStringLiteral("Desde"), gbFechas));
    lf->addWidget(deDesde_);
    lf->addWidget(new QLabel(QStringLiteral("Hasta"), gbFechas));
    lf->addWidget(deHasta_);
    lf->addStretch();
    lk->addWidget(gbFechas);
    lk->addStretch();
    pcPaginas_->addWidget(tsKardex);
    cuerpo->addWidget(pcPaginas_);
    // The article filter sits outside the pages, so it shows for every kind.
    cuerpo->addWidget(grupoLista(QStringLiteral("Artículo  "), cbArticulos_, chkArtTodos_, "cbArticulos",
                                 "chkArtTodos", this));
    cuerpo->addStretch();
    raiz->addLayout(cuerpo, 1);

    connect(btInforme_, &QPushButton::clicked, this, &TfmInformesInv::btInformeClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmInformesInv::btSalirClick);
    // Each handler first takes what the user set in the other boxes (a
    // "Hasta" typed, a "Todos" ticked), so that showing the logic's fields
    // again never puts back an older value.
    connect(cbGrupos_, &QComboBox::activated, this, [this](int i) {
        leeCampos();
        logica_->eligeGrupo(cbGrupos_->itemData(i).toInt());
        muestraCampos();
    });
    connect(cbAlmacenes_, &QComboBox::activated, this, [this](int i) {
        leeCampos();
        logica_->eligeAlmacen(cbAlmacenes_->itemData(i).toInt());
        muestraCampos();
    });
    connect(cbArticulos_, &QComboBox::activated, this, [this](int i) {
        leeCampos();
        logica_->eligeArticulo(cbArticulos_->itemData(i).toInt());
        muestraCampos();
    });
    // Only Desde has a handler; a Hasta typed by the user reaches the logic with the next
    // leeCampos.
    connect(deDesde_, &CajaFecha::fechaCambiada, this, [this](const QDate &d) {
        leeCampos();
        logica_->cambiaDesde(d);
        muestraCampos();
    });
}

TfmInformesInv::~TfmInformesInv() = default;

void TfmInformesInv::alMostrarse()
{
    // Lists that cannot be read reach the frame, which shows the error and
    // closes the window instead of leaving it open empty.
    const InformesInv::Resultado r = logica_->alMostrar();
    // The dates are copied from the boxes after alMostrar, replacing any the opening step set.
    logica_->desde = deDesde_->fecha();
    logica_->hasta = deHasta_->fecha();
    // Kind 1 shows the date page; every other kind shows the filters page.
    pcPaginas_->setCurrentIndex(logica_->tipo() == 1 ? 1 : 0);
    muestraCampos();
    // aplica runs last, after the boxes show the logic's values.
    aplica(r);
}

void TfmInformesInv::alCerrarse()
{
    // Errors while closing are shown and not passed on.
    protege([this] { logica_->cerrar(); });
}

void TfmInformesInv::muestraCampos()
{
    const InformesInv &l = *logica_;
    plTitulo_->setText(l.titulo);
    llena(cbGrupos_, l.grupos(), l.grupo);
    llena(cbAlmacenes_, l.almacenes(), l.almacen);
    llena(cbArticulos_, l.articulos(), l.articulo);
    // Blocked so that setting the boxes from the logic does not emit fechaCambiada and re-enter
    // the Desde handler.
    const QSignalBlocker b1(chkGpoTodos_), b2(chkAlmTodos_), b3(chkArtTodos_), b4(deDesde_), b5(deHasta_);
    chkGpoTodos_->setChecked(l.grupoTodos);
    chkAlmTodos_->setChecked(l.almTodos);
    chkAlmTodos_->setEnabled(l.almTodosActivo);
    chkArtTodos_->setChecked(l.artTodos);
    // An empty date in the logic leaves the box as it is.
    if (l.desde)
        deDesde_->fijaFecha(*l.desde);
    if (l.hasta)
        deHasta_->fijaFecha(*l.hasta);
}

void TfmInformesInv::leeCampos()
{
    InformesInv &l = *logica_;
    l.grupoTodos = chkGpoTodos_->isChecked();
    l.almTodos = chkAlmTodos_->isChecked();
    l.artTodos = chkArtTodos_->isChecked();
    // A box without a whole date holds none: the report is refused and the
    // box keeps what the user typed, to put it right.
    const auto fecha = [](const CajaFecha *caja) {
        const QDate d = caja->fecha();
        return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
    };
    l.desde = fecha(deDesde_);
    l.hasta = fecha(deHasta_);
}

void TfmInformesInv::aplica(InformesInv::Resultado r)
{
    using R = InformesInv::Resultado;
    switch (r) {
    case R::Nada:
        return;
    case R::FocoAlmacen:
        cbAlmacenes_->setFocus();
        return;
    case R::FocoGrupo:
        cbGrupos_->setFocus();
        return;
    case R::FocoArticulo:
        cbArticulos_->setFocus();
        return;
    case R::FocoDesde:
        deDesde_->setFocus();
        return;
    case R::Existencias:
        // The report is kept in ultimo_, replacing the previous one, and is previewed at the end
        // of aplica.
        ultimo_ = std::make_unique<plat::Informe>(informeExistencias(logica_->existencias, cabeceraInv(*svc_)));
        break;
    case R::Kardex:
        ultimo_ = std::make_unique<plat::Informe>(informeKardex(logica_->kardex, cabeceraInv(*svc_)));
        break;
    case R::Conteo: {
        // The count window gets a service of its own, and the counted rows are handed over from
        // the reports logic with std::move.
        auto svc = std::make_unique<ServicioExistencias>(cat_);
        auto logica = std::make_unique<InvFisico>(*svc, logica_->filtro.idAlm, logica_->nombreAlmacen,
                                                  std::move(logica_->conteo), cat_.dm.nombreUsuario);
        conteo_ = new TfmInvFisico(cat_, std::move(svc), std::move(logica));
        QMdiArea *area = nullptr;
        // The nearest QMdiArea among the ancestors receives the count window as a maximized
        // subwindow that is deleted when closed.
        for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
            area = qobject_cast<QMdiArea *>(w);
        if (area) {
            QMdiSubWindow *sub = area->addSubWindow(conteo_);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->showMaximized();
            area->setActiveSubWindow(sub);
        } else {
            // Outside the main window (tests): a window of its own, freed with this one at the latest.
            conteo_->setParent(this, Qt::Window);
            conteo_->setAttribute(Qt::WA_DeleteOnClose);
            // With soloPreparar set, the window is built but not shown.
            if (!soloPreparar)
                conteo_->show();
        }
        // Returns before the preview step, which only the two reports reach.
        return;
    }
    }
    // With soloPreparar set, the report is built and kept in ultimo_ but not previewed.
    if (!soloPreparar)
        plat::muestraVistaPrevia(*ultimo_, this);
}

void TfmInformesInv::btInformeClick()
{
    // The boxes are read before the step and redrawn after it, even when the step throws, because
    // protege catches inside.
    leeCampos();
    protege([this] { aplica(logica_->verInforme()); });
    muestraCampos();
}

void TfmInformesInv::btSalirClick()
{
    cierraVentana(this);
}

// ---- count window -----------------------------------------------------------

TfmInvFisico::TfmInvFisico(TdmCat &cat, std::unique_ptr<ServicioExistencias> svc, std::unique_ptr<InvFisico> logica,
                           QWidget *parent)
    : TfmBase(parent), cat_(cat), svc_(std::move(svc)), logica_(std::move(logica))
{
    setObjectName(QStringLiteral("TfmInvFisico"));
    setWindowTitle(QStringLiteral("Captura de inventario físico"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    plTitulo_ = titulo(this);
    raiz->addWidget(plTitulo_);
    pnBotones_ = panelBotones("pnBotones", QStringLiteral("teal"), this);
    auto *hb = new QHBoxLayout(pnBotones_);
    btProcesar_ = boton(QStringLiteral("&Procesar"), "btProcesar", pnBotones_);
    btImprimir_ = boton(QStringLiteral("&Imprimir"), "btImprimir", pnBotones_);
    btSalir_ = boton(QStringLiteral("&Salir"), "btSalir", pnBotones_);
    lbAlmacen_ = new QLabel(pnBotones_);
    lbAlmacen_->setObjectName(QStringLiteral("lbAlmacen"));
    lbAlmacen_->setStyleSheet(QStringLiteral("color: white; font-weight: bold; font-size: 15px;"));
    hb->addWidget(btProcesar_);
    hb->addWidget(btImprimir_);
    hb->addSpacing(30);
    hb->addWidget(lbAlmacen_);
    hb->addStretch();
    hb->addWidget(btSalir_);
    raiz->addWidget(pnBotones_);
    grConteo_ = rejilla("grConteo",
                        {QStringLiteral("Grupo"), QStringLiteral("Código"), QStringLiteral("Artículo"),
                         QStringLiteral("Unidad"), QStringLiteral("Sistema"), QStringLiteral("Físico"),
                         QStringLiteral("Ajuste")},
                        this);
    // Editing starts on a double click or any key, but muestraCampos leaves only column 5
    // ("Físico") editable.
    grConteo_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    grConteo_->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Column 5 accepts figures with kDecimalesCantidad decimals.
    aceptaCifras(grConteo_, {5}, kDecimalesCantidad);
    raiz->addWidget(grConteo_, 1);
    // Filled while being built, because this window receives its rows ready-made.
    muestraCampos();
    grConteo_->resizeColumnsToContents();

    connect(btProcesar_, &QPushButton::clicked, this, &TfmInvFisico::btProcesarClick);
    connect(btImprimir_, &QPushButton::clicked, this, &TfmInvFisico::btImprimirClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmInvFisico::btSalirClick);
    connect(grConteo_, &QTableWidget::cellChanged, this, &TfmInvFisico::celdaCambiada);
}

TfmInvFisico::~TfmInvFisico() = default;

void TfmInvFisico::muestraCampos()
{
    // Blocked so that writing cells does not call celdaCambiada again.
    const QSignalBlocker b(grConteo_);
    const InvFisico &l = *logica_;
    plTitulo_->setText(l.titulo);
    lbAlmacen_->setText(l.almacen());
    pnBotones_->setEnabled(l.panelActivo);
    // Each quantity with the decimals it has: the count compares figures.
    const auto num = [](plat::Cantidad c) { return cifraCantidad(c); };
    // The current row is remembered and restored on the Físico column after the refill, so typing
    // keeps its place.
    const int actual = grConteo_->currentRow();
    grConteo_->setRowCount(int(l.filas().size()));
    for (size_t i = 0; i < l.filas().size(); ++i) {
        const FilaConteo &f = l.filas()[i];
        const int r = int(i);
        celda(grConteo_, r, 0, f.grupo);
        celda(grConteo_, r, 1, QString::number(f.idArt), true);
        celda(grConteo_, r, 2, f.articulo);
        celda(grConteo_, r, 3, f.unidad);
        celda(grConteo_, r, 4, num(f.existencia), true);
        celda(grConteo_, r, 5, num(f.fisico), true);
        // The adjustment is computed again from each row on every redraw.
        celda(grConteo_, r, 6, num(f.ajuste()), true);
        for (int c = 0; c < 7; ++c) {
            QTableWidgetItem *it = grConteo_->item(r, c);
            // Only column 5 is editable; every other column has the editable flag removed.
            it->setFlags(c == 5 ? (it->flags() | Qt::ItemIsEditable) : (it->flags() & ~Qt::ItemIsEditable));
        }
    }
    if (actual >= 0 && actual < grConteo_->rowCount())
        grConteo_->setCurrentCell(actual, 5);
}

void TfmInvFisico::celdaCambiada(int fila, int col)
{
    if (col != 5)
        return;
    QString t = grConteo_->item(fila, col)->text();
    // Thousands commas are removed before parsing, so "1,250.5" becomes "1250.5".
    t.remove(QLatin1Char(','));
    logica_->fijaFisico(fila, cant::desdeTexto(t));
    // The full redraw shows the new Ajuste for the row.
    muestraCampos();
}

void TfmInvFisico::btProcesarClick()
{
    // During procesar the logic calls avance to redraw and let paint events run, with user input
    // excluded. The callback is cleared afterwards because it captures this.
    logica_->avance = [this] {
        muestraCampos();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    protege([this] { logica_->procesar(); });
    logica_->avance = nullptr;
    muestraCampos();
}

void TfmInvFisico::btImprimirClick()
{
    // The current cell is put back on the Físico column after the preview.
    const int actual = grConteo_->currentRow();
    protege([this] {
        // Nothing is printed unless autorizaImpresion allows it.
        if (logica_->autorizaImpresion())
            plat::muestraVistaPrevia(informeInvFisico(logica_->filas(), logica_->almacen()), this);
    });
    if (actual >= 0)
        grConteo_->setCurrentCell(actual, 5);
}

void TfmInvFisico::btSalirClick()
{
    cierraVentana(this);
}

void TfmInvFisico::alCerrarse()
{
    // Errors from salir are shown rather than passed on.
    protege([this] { logica_->salir(); });
}

} // namespace vendaroad
