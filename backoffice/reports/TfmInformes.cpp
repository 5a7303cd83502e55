/*
 * Builds the report window and keeps it in step with `Informes`. The window has a toolbar, a title
 * band, the branch and date boxes, and one stacked page per report family. Every handler follows
 * the same sequence. `leeCampos` copies all widgets into `logica_`, then one logic method applies
 * its rule, then `muestraCampos` writes the whole state back with the widgets' signals blocked.
 * "Ver informe" runs the logic under a wait cursor and a progress window made on demand. Database
 * errors become messages, and a finished report goes to `muestraInforme`.
 */
#include "backoffice/reports/TfmInformes.h"

#include "backoffice/reports/Disenos.h"

#include "common/Dialogos.h"
#include "common/Avance.h"
#include "platform/db/UnidadTrabajo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

// Lays the radios out column by column. Example: 7 texts in 2 columns give 4 rows, so buttons 0-3
// fill the first column and 4-6 the second. Each button's id is its index, the same number
// `Informes` uses as the page's option. Buttons are named "<nombre>_<index>".
QButtonGroup *grupoRadios(QGroupBox *caja, const char *nombre, std::initializer_list<const char *> textos, int columnas)
{
    auto *g = new QButtonGroup(caja);
    g->setObjectName(QString::fromLatin1(nombre));
    auto *l = new QGridLayout(caja);
    const int filas = (int(textos.size()) + columnas - 1) / columnas;
    int i = 0;
    for (const char *t : textos) {
        auto *r = new QRadioButton(QString::fromUtf8(t), caja);
        r->setObjectName(QStringLiteral("%1_%2").arg(QString::fromLatin1(nombre)).arg(i));
        g->addButton(r, i);
        l->addWidget(r, i % filas, i / filas);
        ++i;
    }
    return g;
}

CajaFecha *fecha(const char *nombre, QWidget *parent)
{
    CajaFecha *d = cajaFecha(parent);
    d->setObjectName(QString::fromLatin1(nombre));
    return d;
}

} // namespace

TfmInformes::TfmInformes(Tdm &dm, QWidget *parent) : TfmBase(parent), servicio_(dm), logica_(dm, servicio_)
{
    setObjectName(QStringLiteral("TfmInformes"));
    // Shows the report in the print preview by default. The member can be replaced, and
    // `btInformeClick` shows nothing when it is empty.
    muestraInforme = [this](const Informe &i) { vendaroad::muestraVistaPrevia(i, this); };
    setWindowTitle(QStringLiteral("Informes"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    auto *barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("tbInformes"));
    auto *lb = new QHBoxLayout(barra);
    btInforme_ = new QPushButton(QStringLiteral("&Ver informe"), barra);
    btInforme_->setObjectName(QStringLiteral("btInforme"));
    btSalir_ = new QPushButton(QStringLiteral("&Salir"), barra);
    btSalir_->setObjectName(QStringLiteral("btSalir"));
    for (QPushButton *b : {btInforme_, btSalir_})
        b->setAutoDefault(false);
    lb->addWidget(btInforme_);
    lb->addWidget(btSalir_);
    lb->addStretch();
    raiz->addWidget(barra);

    plTitulo_ = new QLabel(this);
    plTitulo_->setObjectName(QStringLiteral("plTitulo"));
    plTitulo_->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(plTitulo_);

    auto *cuerpo = new QWidget(this);
    auto *lc = new QVBoxLayout(cuerpo);
    auto *gbSuc = new QGroupBox(QStringLiteral("Sucursal  "), cuerpo);
    gbSuc->setObjectName(QStringLiteral("gbSucursal"));
    auto *ls = new QHBoxLayout(gbSuc);
    cbSucursales_ = new QComboBox(gbSuc);
    cbSucursales_->setObjectName(QStringLiteral("cbSucursales"));
    cbSucursales_->setMinimumWidth(260);
    chkSucTodas_ = new QCheckBox(QStringLiteral("Todas"), gbSuc);
    chkSucTodas_->setObjectName(QStringLiteral("chkSucTodas"));
    ls->addWidget(cbSucursales_);
    ls->addWidget(chkSucTodas_);
    ls->addStretch();
    lc->addWidget(gbSuc);

    auto *gbFechas = new QGroupBox(QStringLiteral("Rango de fechas a consultar  "), cuerpo);
    gbFechas->setObjectName(QStringLiteral("gbFechas"));
    auto *lf = new QHBoxLayout(gbFechas);
    cbDesde_ = fecha("cbDesde", gbFechas);
    cbHasta_ = fecha("cbHasta", gbFechas);
    lf->addWidget(new QLabel(QStringLiteral("Desde"), gbFechas));
    lf->addWidget(cbDesde_);
    lf->addSpacing(20);
    lf->addWidget(new QLabel(QStringLiteral("Hasta"), gbFechas));
    lf->addWidget(cbHasta_);
    lf->addStretch();
    lc->addWidget(gbFechas);

    pcInformes_ = new QStackedWidget(cuerpo);
    pcInformes_->setObjectName(QStringLiteral("pcInformes"));
    // Income.
    auto *tsIngre = new QWidget(pcInformes_);
    tsIngre->setObjectName(QStringLiteral("tsIngre"));
    auto *li = new QVBoxLayout(tsIngre);
    auto *gi = new QGroupBox(QStringLiteral("Informes de ingresos  "), tsIngre);
    // The order of these texts is the option order that `Informes::variante` maps to reports.
    // Reordering one without the other shows a different report.
    rgIngreOpciones_ = grupoRadios(gi, "rgIngreOpciones", {"Informe de cajeros", "Ingresos por día (resumen)"}, 1);
    li->addWidget(gi);
    chkDesglosar_ = new QCheckBox(QStringLiteral("Desglosar impuestos"), tsIngre);
    chkDesglosar_->setObjectName(QStringLiteral("chkDesglosar"));
    chkPropinas_ = new QCheckBox(QStringLiteral("Mostrar propinas"), tsIngre);
    chkPropinas_->setObjectName(QStringLiteral("chkPropinas"));
    li->addWidget(chkDesglosar_);
    li->addWidget(chkPropinas_);
    li->addStretch();
    pcInformes_->addWidget(tsIngre);
    // Checks.
    auto *tsCtas = new QWidget(pcInformes_);
    tsCtas->setObjectName(QStringLiteral("tsCtas"));
    auto *lt = new QVBoxLayout(tsCtas);
    auto *gc = new QGroupBox(QStringLiteral("Histórico de cuentas  "), tsCtas);
    rgCtasOpciones_ = grupoRadios(gc, "rgCtasOpciones",
                                  {"Consecutivo y formas de pago", "Detalle de cuentas", "Productividad de meseros",
                                   "Cancelaciones", "Movimientos de caja", "Folios, cliente y consumo",
                                   "Folios, cliente y forma de pago"},
                                  2);
    lt->addWidget(gc);
    lt->addStretch();
    pcInformes_->addWidget(tsCtas);
    // Products.
    auto *tsProd = new QWidget(pcInformes_);
    tsProd->setObjectName(QStringLiteral("tsProd"));
    auto *lp = new QVBoxLayout(tsProd);
    auto *gp = new QGroupBox(QStringLiteral("Histórico de productos  "), tsProd);
    rgProdOpciones_ = grupoRadios(gp, "rgProdOpciones",
                                  {"Los más vendidos", "Productos por mesero", "Productos por área",
                                   "Productos de cortesía", "Cancelaciones", "Productos por mesero (grupos)"},
                                  2);
    lp->addWidget(gp);
    // Created without a title: `muestraCampos` sets it from `tituloGrupo`, which notes when the
    // product chosen takes no group.
    gbGpo_ = new QGroupBox(tsProd);
    gbGpo_->setObjectName(QStringLiteral("gbGpo"));
    auto *lg = new QHBoxLayout(gbGpo_);
    cbGrupos_ = new QComboBox(gbGpo_);
    cbGrupos_->setObjectName(QStringLiteral("cbGrupos"));
    cbGrupos_->setMinimumWidth(260);
    chkGpoTodos_ = new QCheckBox(QStringLiteral("Todos"), gbGpo_);
    chkGpoTodos_->setObjectName(QStringLiteral("chkGpoTodos"));
    lg->addWidget(cbGrupos_);
    lg->addWidget(chkGpoTodos_);
    lg->addStretch();
    lp->addWidget(gbGpo_);
    lp->addStretch();
    pcInformes_->addWidget(tsProd);
    lc->addWidget(pcInformes_);
    lc->addStretch();
    raiz->addWidget(cuerpo, 1);

    // The checks page, "Hasta" and the check boxes have no handler. `leeCampos` reads them when
    // any handler or "Ver informe" runs.
    connect(btInforme_, &QPushButton::clicked, this, &TfmInformes::btInformeClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmInformes::btSalirClick);
    connect(rgIngreOpciones_, &QButtonGroup::idClicked, this, &TfmInformes::rgIngreOpcionesClick);
    connect(rgProdOpciones_, &QButtonGroup::idClicked, this, &TfmInformes::rgProdOpcionesClick);
    connect(cbDesde_, &CajaFecha::fechaCambiada, this, &TfmInformes::cbDesdePropertiesEditValueChanged);
    // `activated` comes only from the user, so filling or repositioning the list in code never
    // picks a branch.
    connect(cbSucursales_, &QComboBox::activated, this, &TfmInformes::cbSucursalesPropertiesEditValueChanged);
    // Each look-up has its own handler: a group picked leaves "Todas" alone.
    connect(cbGrupos_, &QComboBox::activated, this, &TfmInformes::cbGruposPropertiesEditValueChanged);
}

TfmInformes::~TfmInformes() = default;

void TfmInformes::alMostrarse()
{
    // A report whose lists cannot be read is not left open empty: the error
    // reaches the frame, which shows it and closes the window.
    logica_.alMostrar();
    {
        // Blocks the combos' signals while their lists are rebuilt, so no combo signal fires over
        // a half-filled list.
        const QSignalBlocker b1(cbSucursales_), b2(cbGrupos_);
        cbSucursales_->clear();
        for (const auto &[id, nombre] : logica_.sucursales)
            cbSucursales_->addItem(nombre, id);
        cbGrupos_->clear();
        for (const GrupoProducto &g : logica_.grupos)
            cbGrupos_->addItem(g.descripcion, g.id);
        cbGrupos_->setCurrentIndex(-1);
    }
    chkPropinas_->setChecked(logica_.mostrarPropinas);
    muestraCampos();
    cbSucursales_->setFocus();
}

void TfmInformes::muestraCampos()
{
    // With signals blocked, writing the widgets cannot re-enter a handler. Otherwise that handler
    // would call `leeCampos` on a half-written form.
    const QSignalBlocker b1(cbSucursales_), b2(cbGrupos_), b3(cbDesde_), b4(cbHasta_), b5(chkSucTodas_),
        b6(chkGpoTodos_);
    plTitulo_->setText(logica_.titulo);
    pcInformes_->setCurrentIndex(logica_.tipo);
    // A branch that is not in the list gives -1 from `findData`, which leaves the look-up empty.
    cbSucursales_->setCurrentIndex(logica_.idSucursal ? cbSucursales_->findData(*logica_.idSucursal) : -1);
    chkSucTodas_->setChecked(logica_.todas);
    chkSucTodas_->setEnabled(logica_.todasHabilitada);
    // Only a changed date is written back, so a date being typed keeps its cursor.
    if (cbDesde_->fecha() != logica_.desde)
        cbDesde_->fijaFecha(logica_.desde);
    if (cbHasta_->fecha() != logica_.hasta)
        cbHasta_->fijaFecha(logica_.hasta);
    cbHasta_->setEnabled(logica_.hastaHabilitada);
    // An option of -1 has no button, so the page keeps its current radio.
    if (QAbstractButton *b = rgIngreOpciones_->button(logica_.opcionIngre))
        b->setChecked(true);
    if (QAbstractButton *b = rgCtasOpciones_->button(logica_.opcionCtas))
        b->setChecked(true);
    if (QAbstractButton *b = rgProdOpciones_->button(logica_.opcionProd))
        b->setChecked(true);
    cbGrupos_->setCurrentIndex(logica_.idGrupo ? cbGrupos_->findData(*logica_.idGrupo) : -1);
    chkGpoTodos_->setChecked(logica_.gposTodos);
    gbGpo_->setEnabled(logica_.grupoHabilitado);
    gbGpo_->setTitle(logica_.tituloGrupo);
}

void TfmInformes::leeCampos()
{
    // An empty look-up has no current data. The invalid value becomes "no branch", and likewise
    // "no group" below.
    const QVariant s = cbSucursales_->currentData();
    logica_.idSucursal = s.isValid() ? std::optional<int>(s.toInt()) : std::nullopt;
    logica_.todas = chkSucTodas_->isChecked();
    logica_.desde = cbDesde_->fecha();
    logica_.hasta = cbHasta_->fecha();
    // `checkedId` is -1 when no radio is checked, which `Informes::codigo` turns into code 0 and
    // the "no report selected" warning.
    logica_.opcionIngre = rgIngreOpciones_->checkedId();
    logica_.opcionCtas = rgCtasOpciones_->checkedId();
    logica_.opcionProd = rgProdOpciones_->checkedId();
    logica_.desglosar = chkDesglosar_->isChecked();
    logica_.mostrarPropinas = chkPropinas_->isChecked();
    const QVariant g = cbGrupos_->currentData();
    logica_.idGrupo = g.isValid() ? std::optional<int>(g.toInt()) : std::nullopt;
    logica_.gposTodos = chkGpoTodos_->isChecked();
}

void TfmInformes::btInformeClick()
{
    leeCampos();
    // Long reports tell how far they are and may be stopped. The progress
    // window is made when the reading first reports, never before: the
    // checks' warnings come first, and a progress window waiting to show
    // itself would come up over them. It goes before any message or preview.
    std::unique_ptr<comun::Avance> avance;
    // Called by the reads with the number of rows so far. The first call makes the progress
    // window. Processing events lets the window draw and its cancel button be clicked. Returning
    // false asks the read to stop, which ends in `Cancelado`.
    const Avance informa = [this, &avance](qint64 n) {
        if (!avance)
            avance = std::make_unique<comun::Avance>(QStringLiteral("Informes"), QString(), this);
        avance->fijaTexto(QStringLiteral("Leyendo el informe... %1 renglones").arg(n));
        QApplication::processEvents();
        return !avance->cancelado();
    };
    Informes::Resultado r = Informes::Resultado::Nada;
    QString error;
    // The override cursor is restored after the try block, so it is removed even when `verInforme`
    // throws.
    try {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        r = logica_.verInforme(informa);
    } catch (const fb::Error &e) {
        error = fb::mensajeUsuario(e);
    }
    QApplication::restoreOverrideCursor();
    if (avance) {
        // The progress window is destroyed before any error message or preview, so neither opens
        // beneath it.
        avance.reset();
        // The window behind is drawn again before the preview lays out its pages.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    // After an error `r` is still `Nada`, so the switch shows nothing further.
    if (!error.isEmpty())
        comun::muestraError(error, QStringLiteral("Error"));
    switch (r) {
    case Informes::Resultado::Listo:
        try {
            // Errors from laying out or previewing the report are shown as messages, so a failed
            // preview leaves the window usable.
            if (muestraInforme)
                muestraInforme(logica_.informe);
        } catch (const std::exception &e) {
            comun::muestraError(QString::fromUtf8(e.what()), QStringLiteral("Error"));
        }
        // Drops the rows once shown. Each "Ver informe" reads the report again.
        logica_.informe = {};
        break;
    case Informes::Resultado::Nada:
    case Informes::Resultado::Negado:
    case Informes::Resultado::Falta:
    case Informes::Resultado::Cancelado:
        break;
    }
    // Writes the state back even after a warning or a cancel, so the form matches `logica_`.
    muestraCampos();
}

void TfmInformes::btSalirClick()
{
    close();
}

void TfmInformes::rgIngreOpcionesClick()
{
    leeCampos();
    // `leeCampos` has already stored the same option. `eligeIngre` adds the linked changes:
    // "Hasta" enabled or disabled and reset to "Desde".
    logica_.eligeIngre(rgIngreOpciones_->checkedId());
    muestraCampos();
}

void TfmInformes::rgProdOpcionesClick()
{
    leeCampos();
    logica_.eligeProd(rgProdOpciones_->checkedId());
    muestraCampos();
}

void TfmInformes::cbDesdePropertiesEditValueChanged()
{
    leeCampos();
    // "Hasta" follows the new "Desde"; `muestraCampos` then writes it into its box.
    logica_.cambiaDesde(cbDesde_->fecha());
    muestraCampos();
}

void TfmInformes::cbSucursalesPropertiesEditValueChanged()
{
    leeCampos();
    const QVariant s = cbSucursales_->currentData();
    // Picking a branch unchecks "Todas". Clearing the look-up leaves "Todas" as it is.
    logica_.eligeSucursal(s.isValid() ? std::optional<int>(s.toInt()) : std::nullopt);
    muestraCampos();
}

void TfmInformes::cbGruposPropertiesEditValueChanged()
{
    leeCampos();
    const QVariant g = cbGrupos_->currentData();
    logica_.eligeGrupo(g.isValid() ? std::optional<int>(g.toInt()) : std::nullopt);
    muestraCampos();
}

void TfmInformes::alCerrarse()
{
    // Commits the window's own transaction through the logic and service when the window closes.
    logica_.cierra();
}

} // namespace vendaroad
