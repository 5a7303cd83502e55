/*
 * Runs one reusable search dialog over a Busqueda object whose result model feeds the grid. The
 * caller calls prepara to set mode, initial text and title before showing it; each fresh showing
 * puts busqueda_'s initial text in the field and selects the first row when there are results. An
 * event filter on the field and the grid makes Enter search or accept, and a tap on the field asks
 * for the text through PreguntasFrente when the on-screen keyboard is on. cerrando_ tells a close
 * by the buttons from a close by the close box or Escape, which reject routes through the cancel
 * path.
 */
#include "pos/shell/app/TfmBuscar.h"

#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace vendaro {

TfmBuscar::TfmBuscar(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), dm_(dm), preguntas_(preguntas), busqueda_(dm)
{
    setObjectName(QStringLiteral("TfmBuscar"));
    setWindowTitle(QStringLiteral("Búsqueda"));
    resize(860, 620);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(24, 18, 24, 18);
    raiz->setSpacing(12);

    lbTitulo = apariencia::etiqueta(QStringLiteral("Escriba texto a buscar..."), this);
    raiz->addWidget(lbTitulo);
    auto *fila = new QHBoxLayout;
    edBuscar = new QLineEdit(this);
    edBuscar->setObjectName(QStringLiteral("edBuscar"));
    edBuscar->installEventFilter(this);
    // The field shows and searches its text in upper case.
    connect(edBuscar, &QLineEdit::textEdited, this, [this](const QString &t) {
        const QString mayus = t.toUpper();
        if (mayus != t) {
            const int pos = edBuscar->cursorPosition();
            edBuscar->setText(mayus);
            edBuscar->setCursorPosition(pos);
        }
    });
    fbtnBuscar = apariencia::boton(QStringLiteral("Buscar"), QStringLiteral("fbtnBuscar"), this, 120, 52);
    fila->addWidget(edBuscar, 1);
    fila->addWidget(fbtnBuscar);
    raiz->addLayout(fila);

    grBuscar = new QTableView(this);
    grBuscar->setObjectName(QStringLiteral("grBuscar"));
    grBuscar->setModel(&busqueda_.resultado());
    grBuscar->setSelectionBehavior(QAbstractItemView::SelectRows);
    grBuscar->setSelectionMode(QAbstractItemView::SingleSelection);
    grBuscar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grBuscar->verticalHeader()->hide();
    grBuscar->verticalHeader()->setDefaultSectionSize(40);
    // Each column as wide as its longest text; the name or description
    // takes the rest of the grid.
    grBuscar->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // After every column is sized to its contents, column 1 is switched to stretch and takes the
    // remaining width.
    grBuscar->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    QFont fg(QStringLiteral("Arial"));
    fg.setPixelSize(20);
    grBuscar->setFont(fg);
    QFont fh(QStringLiteral("Arial"));
    fh.setPixelSize(16);
    fh.setBold(true);
    grBuscar->horizontalHeader()->setFont(fh);
    // The filter is on both the field and the grid, and eventFilter tells them apart by obj.
    grBuscar->installEventFilter(this);
    raiz->addWidget(grBuscar, 1);

    auto *botones = new QHBoxLayout;
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    fbtnAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), this);
    botones->addStretch();
    botones->addWidget(fbtnCancelar);
    botones->addSpacing(24);
    botones->addWidget(fbtnAceptar);
    raiz->addLayout(botones);

    connect(fbtnBuscar, &TDsFancyButton::clicked, this, &TfmBuscar::fbtnBuscarClick);
    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmBuscar::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmBuscar::fbtnCancelarClick);
}

void TfmBuscar::prepara(const PeticionBusqueda &peticion)
{
    busqueda_.modo = peticion.modo;
    busqueda_.textoInicial = peticion.textoInicial;
    busqueda_.resultado().fijaModo(peticion.modo);
    // A customer has no stock column.
    grBuscar->setColumnHidden(3, peticion.modo == ModoBusqueda::Clientes);
    setWindowTitle(peticion.titulo.isEmpty() ? QStringLiteral("Búsqueda") : peticion.titulo);
}

void TfmBuscar::alMostrarse()
{
    // The dialog is reused, so the flag left by the previous close is reset here.
    cerrando_ = false;
    protege(preguntas_, [&] { edBuscar->setText(busqueda_.alMostrar()); });
    if (busqueda_.filas() > 0) {
        // With results, the first row is selected and the grid takes focus so Enter accepts it;
        // otherwise the field takes focus for a new search.
        grBuscar->selectRow(0);
        grBuscar->setFocus();
    } else {
        edBuscar->setFocus();
    }
}

void TfmBuscar::busca()
{
    protege(preguntas_, [&] { busqueda_.busca(edBuscar->text()); });
    if (busqueda_.filas() > 0) {
        grBuscar->selectRow(0);
        grBuscar->setFocus();
    } else {
        edBuscar->setFocus();
    }
}

void TfmBuscar::fbtnBuscarClick()
{
    busca();
}

void TfmBuscar::fbtnAceptarClick()
{
    const QModelIndex actual = grBuscar->currentIndex();
    // With no current cell, row 0 is what gets accepted.
    protege(preguntas_, [&] { busqueda_.acepta(actual.isValid() ? actual.row() : 0); });
    cerrando_ = true;
    accept();
}

void TfmBuscar::fbtnCancelarClick()
{
    protege(preguntas_, [&] { busqueda_.cancela(); });
    // Set before closing, so that a reject arriving afterwards goes straight to QDialog::reject
    // instead of cancelling again.
    cerrando_ = true;
    QDialog::reject();
}

void TfmBuscar::reject()
{
    if (cerrando_) {
        QDialog::reject();
        return;
    }
    // Close box and Escape land here and take the same path as the Cancelar button, which calls
    // cancela once and sets cerrando_.
    fbtnCancelarClick();
}

bool TfmBuscar::eventFilter(QObject *obj, QEvent *e)
{
    // With the on-screen keyboard on, a press on the field opens the text prompt instead of
    // placing the cursor; the press is consumed either way, and an empty answer leaves the field
    // and the results as they were.
    if (obj == edBuscar && e->type() == QEvent::MouseButtonPress && dm_.tecladoPantalla) {
        const QString texto = preguntas_.pideTexto(false, QStringLiteral("Escriba nombre..."), true, false);
        if (!texto.isEmpty()) {
            edBuscar->setText(texto.toUpper());
            busca();
        }
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (obj == edBuscar && enter) {
            busca();
            return true;
        }
        if (obj == grBuscar && enter) {
            // Enter in an empty list does nothing.
            if (busqueda_.filas() > 0)
                fbtnAceptarClick();
            return true;
        }
    }
    // Every other event goes on to the base handling.
    return TfmBase::eventFilter(obj, e);
}

} // namespace vendaro
