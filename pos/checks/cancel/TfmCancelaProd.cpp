/*
 * Builds, in code, the product dialog used both to cancel and to move a quantity of a line, and
 * binds it to a CancelaProd logic that supplies the titles, labels, field values and which parts
 * are shown. muestraCampos paints the logic into the widgets, once at construction and again in
 * alMostrarse. leeCampos copies the editable fields back before each logic call. The event filter,
 * the reason list and the two buttons each call one logic method. After Aceptar the dialog either
 * closes, when the logic answers Cerrar or is done, or moves focus to the field the logic names in
 * foco.
 */
#include "pos/checks/cancel/TfmCancelaProd.h"

#include "pos/checks/cancel/Apariencia.h"
#include "pos/checks/cancel/CancelaProd.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// Read-only fields also lose focus so tabbing and taps skip them; editable ones keep the default
// focus policy.
QLineEdit *campo(const char *nombre, bool soloLectura, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setReadOnly(soloLectura);
    if (soloLectura)
        e->setFocusPolicy(Qt::NoFocus);
    return e;
}

} // namespace

TfmCancelaProd::TfmCancelaProd(CancelaProd &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), logica_(logica), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmCancelaProd"));
    setWindowTitle(logica.titulo);
    // Wide enough for a long product's name.
    resize(640, 400);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *raiz = new QVBoxLayout(this);
    // The dialog's heading: its title in the maroon band.
    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("encabezado"));
    banda->setAutoFillBackground(true);
    banda->setStyleSheet(QStringLiteral("background-color: maroon;"));
    auto *fb = new QHBoxLayout(banda);
    // The text given here is replaced by logica_.titulo when muestraCampos runs at the end of the
    // constructor.
    lbTitulo = new QLabel(QStringLiteral("Cancelación de producto"), banda);
    lbTitulo->setObjectName(QStringLiteral("lbTitulo"));
    QFont ft(QStringLiteral("Arial"));
    ft.setPixelSize(22);
    ft.setBold(true);
    lbTitulo->setFont(ft);
    lbTitulo->setStyleSheet(QStringLiteral("color: white;"));
    fb->addWidget(lbTitulo);
    raiz->addWidget(banda);

    auto *rejilla = new QGridLayout;
    edProducto = campo("edProducto", true, this);
    edMesa = campo("edMesa", true, this);
    // dbeCant shows the line's current quantity and is never edited; edCant holds the amount to
    // cancel or move.
    dbeCant = campo("dbeCant", true, this);
    dbeCant->setAlignment(Qt::AlignRight);
    edCant = campo("edCant", false, this);
    edCant->setAlignment(Qt::AlignRight);
    // Accepts only digits with at most one point, such as "2", "1.5", ".5" or "3.", and also the
    // empty string; a sign, a second point or a letter is refused while typing.
    edCant->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*[.]?\\d*")), edCant));
    lbMesa = cancelacion::etiquetaGuinda(QStringLiteral("Mesa"), this, "lbMesa");
    lbAccion = cancelacion::etiquetaGuinda(QStringLiteral("Cancelar"), this, "lbAccion");
    lbMotivo = cancelacion::etiquetaGuinda(QStringLiteral("Motivo"), this, "lbMotivo");
    cbMotivo = new QComboBox(this);
    cbMotivo->setObjectName(QStringLiteral("cbMotivo"));
    // A long reason gives way to the dialog's width instead of widening it.
    cbMotivo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cbMotivo->setMinimumContentsLength(12);
    chkAfecta = cancelacion::casillaAfecta(this);
    rejilla->addWidget(cancelacion::etiquetaGuinda(QStringLiteral("Producto"), this), 0, 0);
    rejilla->addWidget(edProducto, 0, 1);
    rejilla->addWidget(lbMesa, 1, 0);
    rejilla->addWidget(edMesa, 1, 1);
    rejilla->addWidget(cancelacion::etiquetaGuinda(QStringLiteral("Cantidad"), this), 2, 0);
    rejilla->addWidget(dbeCant, 2, 1);
    rejilla->addWidget(lbAccion, 3, 0);
    rejilla->addWidget(edCant, 3, 1);
    rejilla->addWidget(lbMotivo, 4, 0);
    rejilla->addWidget(cbMotivo, 4, 1);
    rejilla->addWidget(chkAfecta, 5, 1);
    rejilla->setColumnStretch(1, 1);
    raiz->addLayout(rejilla);
    raiz->addStretch();

    cancelacion::botonesAceptarCancelar(this, raiz, fbtnAceptar, fbtnCancelar);

    // The filters send taps on the quantity and the table to eventFilter, which opens the logic's
    // keyboards.
    edCant->installEventFilter(this);
    edMesa->installEventFilter(this);
    connect(cbMotivo, &QComboBox::currentIndexChanged, this, &TfmCancelaProd::cbMotivoChange);
    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmCancelaProd::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmCancelaProd::fbtnCancelarClick);
    // The logic was prepared before the window is made.
    muestraCampos();
}

void TfmCancelaProd::muestraCampos()
{
    const QSignalBlocker b(cbMotivo);
    lbTitulo->setText(logica_.titulo);
    setWindowTitle(logica_.titulo);
    lbMesa->setText(logica_.etiquetaMesa);
    lbAccion->setText(logica_.etiquetaAccion);
    edProducto->setText(logica_.producto);
    edMesa->setText(logica_.mesa);
    // When the logic does not allow a table, the field is read-only, disabled and unfocusable;
    // when it does, it takes focus and typing.
    edMesa->setReadOnly(!logica_.mesaHabilitada);
    edMesa->setEnabled(logica_.mesaHabilitada);
    edMesa->setFocusPolicy(logica_.mesaHabilitada ? Qt::StrongFocus : Qt::NoFocus);
    dbeCant->setText(logica_.cantidadActual);
    edCant->setText(logica_.cantidad);
    cbMotivo->clear();
    for (const MotivoCancela &m : logica_.motivos)
        cbMotivo->addItem(m.descripcion, m.id);
    cbMotivo->setCurrentIndex(logica_.motivo ? cbMotivo->findData(*logica_.motivo) : -1);
    chkAfecta->setChecked(logica_.afecta);
    // Label, list and stock box hide or show together, driven only by motivoVisible.
    for (QWidget *w : {static_cast<QWidget *>(lbMotivo), static_cast<QWidget *>(cbMotivo),
                       static_cast<QWidget *>(chkAfecta)})
        w->setVisible(logica_.motivoVisible);
}

void TfmCancelaProd::leeCampos()
{
    logica_.cantidad = edCant->text();
    // The table is copied back only when it is editable, so a disabled field never overwrites the
    // logic's mesa.
    if (logica_.mesaHabilitada)
        logica_.mesa = edMesa->text();
    logica_.afecta = chkAfecta->isChecked();
}

void TfmCancelaProd::alMostrarse()
{
    muestraCampos();
    // Focus lands on the amount with its text selected, so the first keystroke replaces it.
    edCant->setFocus();
    edCant->selectAll();
}

void TfmCancelaProd::cbMotivoChange()
{
    const QVariant id = cbMotivo->currentData();
    if (id.isValid())
        logica_.cambiaMotivo(id.toInt());
    chkAfecta->setChecked(logica_.afecta);
}

// A touch on the quantity or the target table opens its keyboard.
bool TfmCancelaProd::eventFilter(QObject *obj, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonRelease && (obj == edCant || obj == edMesa)) {
        // The fields are read first so the keyboard starts from what is typed now; both are
        // rewritten from the logic afterwards because clicCantidad or clicMesa may change either.
        leeCampos();
        protege(preguntas_, [&] {
            if (obj == edCant)
                logica_.clicCantidad();
            else
                logica_.clicMesa();
        });
        edCant->setText(logica_.cantidad);
        edMesa->setText(logica_.mesa);
    }
    // The base filter's answer is returned, so the release still reaches the line edit itself.
    return TfmBase::eventFilter(obj, e);
}

void TfmCancelaProd::fbtnAceptarClick()
{
    // Typed values must reach the logic before acepta checks them.
    leeCampos();
    CancelaProd::Resultado r = CancelaProd::Resultado::Sigue;
    protege(preguntas_, [&] { r = logica_.acepta(); });
    if (r == CancelaProd::Resultado::Cerrar || logica_.terminada()) {
        accept();
        return;
    }
    // When the dialog stays open, foco names the field to correct; Cantidad also selects its text,
    // and Ninguno leaves focus where it is.
    switch (logica_.foco) {
    case CancelaProd::Foco::Cantidad:
        edCant->setFocus();
        edCant->selectAll();
        break;
    case CancelaProd::Foco::Mesa:
        edMesa->setFocus();
        break;
    case CancelaProd::Foco::Motivo:
        cbMotivo->setFocus();
        break;
    case CancelaProd::Foco::Ninguno:
        break;
    }
}

void TfmCancelaProd::fbtnCancelarClick()
{
    protege(preguntas_, [&] { logica_.cancela(); });
    // reject follows whatever cancela did, so this button always closes the window.
    reject();
}

} // namespace vendaro
