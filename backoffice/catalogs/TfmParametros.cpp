/*
 * Builds the parameters window and sends every edit to its Parametros logic object. Each of the
 * two tabs holds a two-column grid, with descriptions on the left and one editor per row on the
 * right. muestraFilas rebuilds only the shown tab's grid from logica_.filas(), picking each editor
 * by tipoEditor, and each editor writes its row's text back through fijaValor. A change of row
 * calls publica, and a change of tab or branch informs the logic before the grid is rebuilt.
 * alMostrarse loads the logic and the branch list with signals blocked, so setup does not run the
 * change handlers.
 */
#include "backoffice/catalogs/TfmParametros.h"

#include "platform/Clock.h"

#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

// The numeric editor of a parameter: a spin box that shows the number as
// written ("16", "10.5"), not padded with decimals.
class EditorNumero : public QDoubleSpinBox {
public:
    // The range limits values to ±1e9, and setDecimals(4) rounds anything finer when a value is
    // set, e.g. 0.12345 becomes 0.1235.
    EditorNumero()
    {
        setRange(-1e9, 1e9);
        setDecimals(4);
    }
    // Format 'g' with 15 significant digits drops trailing zeros, and the C locale always uses '.'
    // as the decimal point, matching the QString::number text that the valueChanged handler
    // stores.
    QString textFromValue(double v) const override { return QLocale::c().toString(v, 'g', 15); }
};

} // namespace

TfmParametros::TfmParametros(TdmCat &dm, QWidget *parent) : TfmBase(parent), logica_(dm)
{
    setObjectName(QStringLiteral("TfmParametros"));
    setWindowTitle(QStringLiteral("Párametros"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    auto *titulo = new QLabel(QStringLiteral("Parámetros de operación del sistema"), this);
    titulo->setObjectName(QStringLiteral("plTitulo"));
    titulo->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(titulo);
    auto *panel = panelBotones("pnBotones", QStringLiteral("teal"), this);
    auto *h = new QHBoxLayout(panel);
    auto *btGuardar = botonPanel(QStringLiteral("&Guardar"), "btGuardar", panel);
    auto *btCancelar = botonPanel(QStringLiteral("&Cancelar"), "btCancelar", panel);
    h->addWidget(btGuardar);
    h->addWidget(btCancelar);
    h->addStretch();
    raiz->addWidget(panel);

    pcParametros_ = new QTabWidget(this);
    pcParametros_->setObjectName(QStringLiteral("pcParametros"));
    // Both tabs' grids are built alike: no headers, a 560-pixel description column, a 180-pixel
    // editor column, and single whole-row selection.
    const auto grid = [](const char *nombre, QWidget *padre) {
        auto *g = new QTableWidget(0, 2, padre);
        g->setObjectName(QString::fromLatin1(nombre));
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setColumnWidth(0, 560);
        g->setColumnWidth(1, 180);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        return g;
    };
    auto *generales = new QWidget(pcParametros_);
    auto *lg = new QVBoxLayout(generales);
    grGenerales_ = grid("grGenerales", generales);
    lg->addWidget(grGenerales_);
    auto *porSucursal = new QWidget(pcParametros_);
    auto *ls = new QVBoxLayout(porSucursal);
    auto *hs = new QHBoxLayout;
    hs->addWidget(new QLabel(QStringLiteral("Sucursal"), porSucursal));
    cbSucursales_ = new QComboBox(porSucursal);
    cbSucursales_->setObjectName(QStringLiteral("cbSucursales"));
    cbSucursales_->setMinimumWidth(250);
    hs->addWidget(cbSucursales_);
    hs->addStretch();
    ls->addLayout(hs);
    grSucursal_ = grid("grSucursal", porSucursal);
    ls->addWidget(grSucursal_);
    pcParametros_->addTab(generales, QStringLiteral("Generales"));
    pcParametros_->addTab(porSucursal, QStringLiteral("Por Sucursal"));
    raiz->addWidget(pcParametros_, 1);

    connect(btGuardar, &QPushButton::clicked, this, &TfmParametros::btGuardarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfmParametros::btCancelarClick);
    connect(pcParametros_, &QTabWidget::currentChanged, this, &TfmParametros::pcParametrosChange);
    connect(cbSucursales_, &QComboBox::currentIndexChanged, this, &TfmParametros::cbSucursalesChange);
    // An fb::Error raised by publica is shown as a message, and the grid stays on the row just
    // entered.
    for (QTableWidget *g : {grGenerales_, grSucursal_})
        connect(g, &QTableWidget::currentCellChanged, this, [this](int fila, int, int anterior, int) {
            // Moving to another row posts the row being edited.
            if (fila != anterior) {
                try {
                    logica_.publica();
                } catch (const fb::Error &e) {
                    comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
                }
            }
        });
}

QTableWidget *TfmParametros::grParametros() const
{
    // Tab index 0 is "Generales"; any other index gives the branch grid.
    return pcParametros_->currentIndex() == 0 ? grGenerales_ : grSucursal_;
}

void TfmParametros::alMostrarse()
{
    // A parameter list that cannot be read closes the window after its
    // message (the base): with an empty grid "Guardar" would save nothing.
    logica_.alMostrar();
    // Blocking both widgets keeps the clearing, the refilling and the tab reset from reaching
    // cbSucursalesChange or pcParametrosChange. muestraFilas then fills the Generales grid once.
    const QSignalBlocker b1(cbSucursales_), b2(pcParametros_);
    cbSucursales_->clear();
    for (const auto &[id, nombre] : logica_.sucursales())
        cbSucursales_->addItem(nombre, id);
    pcParametros_->setCurrentIndex(0);
    muestraFilas();
}

void TfmParametros::muestraFilas()
{
    QTableWidget *g = grParametros();
    // Blocks the grid while it is rebuilt, so filling it does not fire currentCellChanged and call
    // publica.
    const QSignalBlocker bloqueo(g);
    g->clearContents();
    const auto filas = logica_.filas();
    g->setRowCount(int(filas.size()));
    for (int i = 0; i < int(filas.size()); ++i) {
        const Parametro &p = filas[size_t(i)];
        auto *d = new QTableWidgetItem(p.descripcion);
        d->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        g->setItem(i, 0, d);
        QWidget *e = nullptr;
        // tipoEditor 0 gives a number box, 2 a check box and 3 a date box; 1 and any other value
        // fall through to a plain text box.
        switch (p.tipoEditor) {
        case 0: {
            auto *s = new EditorNumero;
            s->setValue(p.valor.trimmed().toDouble());
            // Each lambda captures its row index i, so an editor always writes to the row it was
            // built for; the rows get new editors whenever the tab or branch changes.
            connect(s, &QDoubleSpinBox::valueChanged, this, [this, i](double v) {
                logica_.fijaValor(i, QString::number(v, 'g', 15));
            });
            e = s;
            break;
        }
        case 2: {
            auto *c = new QCheckBox;
            // Only text that is exactly "1" after trimming shows ticked; "0", empty or any other
            // text shows unticked.
            c->setChecked(p.valor.trimmed() == QLatin1String("1"));
            connect(c, &QCheckBox::toggled, this, [this, i](bool v) { logica_.fijaValor(i, Parametros::textoCheck(v)); });
            e = c;
            break;
        }
        case 3: {
            auto *f = cajaFecha();
            // The stored text goes through textoFecha and is then parsed as yyyy-MM-dd; text that
            // does not parse gives an invalid QDate.
            f->fijaFecha(QDate::fromString(Parametros::textoFecha(p.valor), QStringLiteral("yyyy-MM-dd")));
            connect(f, &CajaFecha::fechaCambiada, this, [this, i](const QDate &v) {
                logica_.fijaValor(i, Parametros::textoFecha(v.toString(QStringLiteral("yyyy-MM-dd"))));
            });
            // A date that cannot be read becomes today once the user leaves the box.
            connect(f->editor(), &QLineEdit::editingFinished, f, [f] {
                if (f->vacia() || !f->valida())
                    f->fijaFecha(plat::Clock::today());
            });
            e = f;
            break;
        }
        default: {
            // textEdited fires only for user typing, not for the text set at construction, so a
            // value is written on each keystroke but never just for being shown.
            auto *t = new QLineEdit(p.valor);
            connect(t, &QLineEdit::textEdited, this, [this, i](const QString &v) { logica_.fijaValor(i, v); });
            e = t;
        }
        }
        e->setObjectName(QStringLiteral("ed_") + p.nombre);
        // Focusing an editor makes its row the grid's current row.
        e->installEventFilter(this);
        g->setCellWidget(i, 1, e);
    }
}

bool TfmParametros::eventFilter(QObject *obj, QEvent *event)
{
    // When an editor gains focus, finds its row among the shown grid's cell widgets and makes that
    // row current unless it already is; the resulting currentCellChanged may post the previous
    // row.
    if (event->type() == QEvent::FocusIn) {
        QTableWidget *g = grParametros();
        for (int i = 0; i < g->rowCount(); ++i)
            if (g->cellWidget(i, 1) == obj && g->currentRow() != i)
                g->setCurrentCell(i, 1);
    }
    // Returns the base's answer, so the focus event still reaches the editor.
    return TfmBase::eventFilter(obj, event);
}

void TfmParametros::pcParametrosChange(int pestana)
{
    // An empty combo box reports -1, which becomes 0 before it is handed to the logic.
    const int actual = qMax(0, cbSucursales_->currentIndex());
    logica_.cambiaPestana(pestana == 0 ? Parametros::Pestana::Generales : Parametros::Pestana::PorSucursal, actual);
    if (pestana == 1) {
        const QSignalBlocker b(cbSucursales_);
        // On the branch tab the combo box follows the row the logic chose. Its signals are blocked
        // so that cbSucursalesChange does not switch a second time, and muestraFilas then shows
        // that branch.
        cbSucursales_->setCurrentIndex(logica_.filaSucursal());
    }
    muestraFilas();
}

void TfmParametros::cbSucursalesChange(int fila)
{
    // -1 means the combo box has no current item, so there is no branch to switch to.
    if (fila < 0)
        return;
    logica_.cambiaSucursal(fila);
    muestraFilas();
}

void TfmParametros::btGuardarClick()
{
    try {
        // The window closes only on Resultado::Cerrar. Any other answer, or an fb::Error shown as
        // a message, leaves it open for correction.
        if (logica_.guardar() == Parametros::Resultado::Cerrar)
            cierraMarco();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
}

void TfmParametros::btCancelarClick()
{
    try {
        // The window closes even when cancelling raises fb::Error, once its message has been
        // shown.
        logica_.cancelar();
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
    cierraMarco();
}

void TfmParametros::alCerrarse()
{
    logica_.alCerrar();
}

} // namespace vendaroad
