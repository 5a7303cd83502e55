/*
 * Builds the article search dialog and turns each ArtBuscar result into widget changes. busca sets
 * the logic's preset text, runs the dialog modally and reads idArticuloElegido afterwards.
 * showEvent runs the logic's opening step. The Buscar button and Enter in the text box run buscar,
 * while Regresar, a double click and Enter in the list run elegir on the current row. aplica
 * redraws the list from the logic after every step, then moves the focus or accepts the dialog.
 */
#include "backoffice/inventory/TfmArtBuscar.h"

#include "common/Marcos.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

TfmArtBuscar::TfmArtBuscar(ServicioInventario &svc, QWidget *parent) : QDialog(parent), logica_(svc)
{
    setObjectName(QStringLiteral("TfmArtBuscar"));
    setWindowTitle(QStringLiteral("Buscar artículo"));
    // No window manager draws its frame and title on a terminal.
    comun::enmarca(this);
    resize(520, 420);
    auto *raiz = new QVBoxLayout(this);
    auto *fila = new QHBoxLayout;
    fila->addWidget(new QLabel(QStringLiteral("Referencia"), this));
    edReferencia_ = new QLineEdit(this);
    edReferencia_->setObjectName(QStringLiteral("edReferencia"));
    fila->addWidget(edReferencia_, 1);
    btBuscar_ = new QPushButton(QStringLiteral("&Buscar"), this);
    btBuscar_->setObjectName(QStringLiteral("btBuscar"));
    btRegresar_ = new QPushButton(QStringLiteral("&Regresar"), this);
    btRegresar_->setObjectName(QStringLiteral("btRegresar"));
    for (auto *b : {btBuscar_, btRegresar_}) {
        // Buttons are not auto-default, so Enter is handled by eventFilter rather than pressing a
        // button.
        b->setAutoDefault(false);
        fila->addWidget(b);
    }
    raiz->addLayout(fila);
    grResultado_ = new QTableWidget(0, 2, this);
    grResultado_->setObjectName(QStringLiteral("grResultado"));
    grResultado_->horizontalHeader()->hide();
    grResultado_->verticalHeader()->hide();
    grResultado_->horizontalHeader()->setStretchLastSection(true);
    // The list is read-only and selects one whole row at a time; the chosen article is the current
    // row's.
    grResultado_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grResultado_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grResultado_->setSelectionMode(QAbstractItemView::SingleSelection);
    raiz->addWidget(grResultado_, 1);
    // Both filters send Enter through eventFilter.
    edReferencia_->installEventFilter(this);
    grResultado_->installEventFilter(this);

    connect(btBuscar_, &QPushButton::clicked, this, &TfmArtBuscar::btBuscarClick);
    connect(btRegresar_, &QPushButton::clicked, this, &TfmArtBuscar::btRegresarClick);
    connect(grResultado_, &QTableWidget::doubleClicked, this, &TfmArtBuscar::btRegresarClick);
}

TfmArtBuscar &TfmArtBuscar::instancia(TdmCat &cat)
{
    // Kept until the program ends (never destroyed after the application):
    // remade only for another data module, as each test has its own.
    static ServicioInventario *svc = nullptr;
    static TfmArtBuscar *ventana = nullptr;
    // A window built for another TdmCat is replaced. The old window is deleted before the service
    // it was built on.
    if (!ventana || &svc->cat != &cat) {
        delete ventana;
        delete svc;
        svc = new ServicioInventario(cat);
        ventana = new TfmArtBuscar(*svc);
    }
    return *ventana;
}

std::optional<ArticuloEncontrado> TfmArtBuscar::busca(const QString &texto, bool buscarAlMostrar)
{
    logica_.buscarAlMostrar = buscarAlMostrar;
    // The text is passed only when the search is to run on showing; otherwise referencia keeps
    // what the logic already holds.
    if (buscarAlMostrar)
        logica_.referencia = texto;
    exec();
    // A number of 0 or less means nothing was chosen. The name is left empty, and the kit flag is
    // read from esSubreceta == 1.
    if (logica_.idArticuloElegido <= 0)
        return std::nullopt;
    return ArticuloEncontrado{logica_.idArticuloElegido, QString(), logica_.esSubreceta == 1};
}

void TfmArtBuscar::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // An error in the opening step is shown and the dialog stays open; the box is filled from
    // referencia either way.
    try {
        aplica(logica_.alMostrar());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
    edReferencia_->setText(logica_.referencia);
}

void TfmArtBuscar::aplica(ArtBuscar::Resultado r)
{
    // The grid is refilled before any focus change or accept, so after every result, even Nada, it
    // matches the logic.
    muestraResultado();
    switch (r) {
    case ArtBuscar::Resultado::Nada:
        return;
    case ArtBuscar::Resultado::FocoReferencia:
        edReferencia_->setFocus();
        return;
    case ArtBuscar::Resultado::FocoLista:
        grResultado_->setFocus();
        // Row 0 is selected so that Enter pressed at once picks the first article.
        grResultado_->selectRow(0);
        return;
    case ArtBuscar::Resultado::Cierra:
        // accept ends exec in busca, which then reads the choice.
        accept();
        return;
    }
}

void TfmArtBuscar::muestraResultado()
{
    const auto &filas = logica_.resultado();
    // setRowCount drops surplus rows and new items replace old ones: 10 rows followed by 3 results
    // leaves exactly 3.
    grResultado_->setRowCount(int(filas.size()));
    for (size_t i = 0; i < filas.size(); ++i) {
        auto *n = new QTableWidgetItem(QString::number(filas[i].id));
        n->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grResultado_->setItem(int(i), 0, n);
        grResultado_->setItem(int(i), 1, new QTableWidgetItem(filas[i].descripcion));
    }
    grResultado_->resizeColumnToContents(0);
}

void TfmArtBuscar::btBuscarClick()
{
    logica_.referencia = edReferencia_->text();
    try {
        aplica(logica_.buscar());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    }
}

void TfmArtBuscar::btRegresarClick()
{
    const QModelIndex i = grResultado_->currentIndex();
    // With no current cell, elegir gets -1.
    aplica(logica_.elegir(i.isValid() ? i.row() : -1));
}

bool TfmArtBuscar::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Enter in the box searches; in the list it chooses only when there are rows. It is
        // consumed in both cases, even on an empty list, so the dialog never sees it.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (obj == edReferencia_)
                btBuscarClick();
            else if (obj == grResultado_ && grResultado_->rowCount() > 0)
                btRegresarClick();
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

} // namespace vendaroad
