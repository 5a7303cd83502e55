/*
 * Builds the cancel-check dialog in code and binds it to a CancelaCta logic object that holds
 * every value shown. muestraCampos copies the table, folio, reasons, chosen reason and stock flag
 * from the logic into the widgets, both at construction and again in alMostrarse. Choosing a
 * reason hands its id to cambiaMotivo and then shows the flag the logic holds. Aceptar copies the
 * box into the logic and calls acepta, and it closes the dialog only when the logic answers Cerrar
 * or reports itself done. Cancelar calls cancela and then always closes with reject.
 */
#include "pos/checks/cancel/TfmCancelaCta.h"

#include "pos/checks/cancel/Apariencia.h"
#include "pos/checks/cancel/CancelaCta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

TfmCancelaCta::TfmCancelaCta(CancelaCta &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), logica_(logica), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmCancelaCta"));
    setWindowTitle(QStringLiteral("Cancelación de la cuenta"));
    resize(531, 356);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *raiz = new QVBoxLayout(this);
    QWidget *banda = apariencia::encabezado(QStringLiteral("Cancelación de la cuenta"), this);
    banda->setStyleSheet(QStringLiteral("background-color: maroon; color: white;"));
    raiz->addWidget(banda);

    auto *rejilla = new QGridLayout;
    edMesa = new QLineEdit(this);
    edMesa->setObjectName(QStringLiteral("edMesa"));
    edMesa->setReadOnly(true);
    edFolio = new QLineEdit(this);
    edFolio->setObjectName(QStringLiteral("edFolio"));
    edFolio->setReadOnly(true);
    edFolio->setAlignment(Qt::AlignRight);
    // Table and folio are display only: taking focus away lets the reason list be the first stop.
    edMesa->setFocusPolicy(Qt::NoFocus);
    edFolio->setFocusPolicy(Qt::NoFocus);
    cbMotivo = new QComboBox(this);
    cbMotivo->setObjectName(QStringLiteral("cbMotivo"));
    // A long reason gives way to the dialog's width instead of widening it.
    cbMotivo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMotivo->setMinimumContentsLength(12);
    chkAfecta = cancelacion::casillaAfecta(this);
    rejilla->addWidget(cancelacion::etiquetaGuinda(QStringLiteral("Mesa"), this), 0, 0);
    rejilla->addWidget(edMesa, 0, 1);
    rejilla->addWidget(cancelacion::etiquetaGuinda(QStringLiteral("Folio"), this), 1, 0);
    rejilla->addWidget(edFolio, 1, 1);
    rejilla->addWidget(cancelacion::etiquetaGuinda(QStringLiteral("Motivo"), this), 2, 0);
    rejilla->addWidget(cbMotivo, 2, 1);
    rejilla->addWidget(chkAfecta, 3, 1);
    rejilla->setColumnStretch(1, 1);
    raiz->addLayout(rejilla);
    raiz->addStretch();

    // The connects below use fbtnAceptar and fbtnCancelar, so the buttons must be built by this
    // call first.
    cancelacion::botonesAceptarCancelar(this, raiz, fbtnAceptar, fbtnCancelar);

    connect(cbMotivo, &QComboBox::currentIndexChanged, this, &TfmCancelaCta::cbMotivoChange);
    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmCancelaCta::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmCancelaCta::fbtnCancelarClick);
    // The logic was prepared before the window is made.
    muestraCampos();
}

void TfmCancelaCta::muestraCampos()
{
    // Without the blocker, clear, addItem and setCurrentIndex would fire cbMotivoChange and call
    // cambiaMotivo on the logic during a mere redisplay.
    const QSignalBlocker b(cbMotivo);
    edMesa->setText(logica_.mesa);
    edFolio->setText(logica_.folio);
    cbMotivo->clear();
    for (const MotivoCancela &m : logica_.motivos)
        cbMotivo->addItem(m.descripcion, m.id);
    // No chosen reason, or an id missing from the list, leaves the list empty at index -1; for
    // example motivo 7 with ids {3, 5} gives findData -1.
    cbMotivo->setCurrentIndex(logica_.motivo ? cbMotivo->findData(*logica_.motivo) : -1);
    chkAfecta->setChecked(logica_.afecta);
}

void TfmCancelaCta::alMostrarse()
{
    // Refreshes from the logic each time the window is shown, then puts focus on the reason list.
    muestraCampos();
    cbMotivo->setFocus();
}

void TfmCancelaCta::cbMotivoChange()
{
    const QVariant id = cbMotivo->currentData();
    // With no current item the data is invalid and the logic is not told; the box still mirrors
    // logica_.afecta.
    if (id.isValid())
        logica_.cambiaMotivo(id.toInt());
    chkAfecta->setChecked(logica_.afecta);
}

void TfmCancelaCta::fbtnAceptarClick()
{
    // The box is read into the logic before acepta, so a change the user made by hand wins over
    // the default the reason set.
    logica_.afecta = chkAfecta->isChecked();
    CancelaCta::Resultado r = CancelaCta::Resultado::Sigue;
    // r stays Sigue if the lambda ends without assigning it, and then only terminada() can close
    // the dialog.
    protege(preguntas_, [&] { r = logica_.acepta(); });
    if (r == CancelaCta::Resultado::Cerrar || logica_.terminada())
        accept();
}

void TfmCancelaCta::fbtnCancelarClick()
{
    // reject runs once protege returns, whatever cancela did, so this button always closes the
    // window.
    protege(preguntas_, [&] { logica_.cancela(); });
    reject();
}

} // namespace vendaro
