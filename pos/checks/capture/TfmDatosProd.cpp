/*
 * Runs a modal dialog that edits one product line held by a DatosProd: quantity, course, seat,
 * note, and the options offered and chosen, with CON/SIN. ejecuta points datos_ at the DatosProd
 * only for the length of the modal run. Every handler first checks datos_, or is only reached
 * while it is set. Before any action, leeCampos copies the note and CON/SIN into DatosProd and
 * validates the course and seat boxes; a refused box is focused and selected, and the action does
 * not run. The DatosProd actions return a Resultado that resultado turns into accept, reject or a
 * repaint. With the on-screen keyboard enabled, a press on a field opens that field's keyboard
 * through DatosProd instead of reaching the field.
 */
#include "pos/checks/capture/TfmDatosProd.h"

#include "pos/checks/capture/DatosProd.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace vendaro {

using plat::Cantidad;

namespace {

// The options the paging buttons move at most.
constexpr int kPaginaOpciones = 10;

// The font scaled by `factor`, whether it is sized in points or pixels.
QFont agrandada(QFont f, double factor)
{
    // Qt reports a size of -1 for whichever unit the font does not use, so at most one branch
    // runs. A 16-pixel font at 1.5 becomes 24 pixels; pixel sizes are truncated to int.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * factor));
    return f;
}

} // namespace

TfmDatosProd::TfmDatosProd(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), dm_(dm), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("TfmDatosProd"));
    setWindowTitle(QStringLiteral("Opciones del producto"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(16, 12, 16, 12);
    lbProducto = apariencia::etiqueta(QString(), this);
    lbProducto->setObjectName(QStringLiteral("lbProducto"));
    QFont f = lbProducto->font();
    // A font sized in points reports a pixel size of -1, and -1*3/2 is -1 in integer arithmetic,
    // so the 24-pixel floor applies. An 18-pixel font becomes 27.
    f.setPixelSize(std::max(24, f.pixelSize() * 3 / 2));
    lbProducto->setFont(f);
    raiz->addWidget(lbProducto);

    auto *g = new QGridLayout;
    // Each box filters its own events through this dialog, which lets eventFilter catch presses on
    // it.
    auto campo = [this](const char *nombre) {
        auto *ed = new QLineEdit(this);
        ed->setObjectName(QString::fromLatin1(nombre));
        ed->setMaximumWidth(120);
        ed->installEventFilter(this);
        return ed;
    };
    dbeTiempo = campo("dbeTiempo");
    // The quantity has no validator; dbeCantidadChange parses it on every edit.
    dbeCantidad = campo("dbeCantidad");
    dbeSilla = campo("dbeSilla");
    // A course and a seat take only what the line can hold.
    dbeTiempo->setValidator(new QIntValidator(0, DatosProd::kMaxTiempo, dbeTiempo));
    dbeSilla->setValidator(new QIntValidator(0, DatosProd::kMaxComensal, dbeSilla));
    dbmNota = new QPlainTextEdit(this);
    dbmNota->setObjectName(QStringLiteral("dbmNota"));
    dbmNota->setMaximumHeight(70);
    // A touch on the note lands on its viewport, which paints the text.
    dbmNota->installEventFilter(this);
    dbmNota->viewport()->installEventFilter(this);
    lblRequerida = new QLabel(QStringLiteral("*Nota requerida"), this);
    lblRequerida->setObjectName(QStringLiteral("lblRequerida"));
    lblRequerida->setStyleSheet(QStringLiteral("color: #c00000;"));
    g->addWidget(apariencia::etiqueta(QStringLiteral("Cantidad"), this), 0, 0);
    g->addWidget(dbeCantidad, 0, 1);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Tiempo"), this), 0, 2);
    g->addWidget(dbeTiempo, 0, 3);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Comensal"), this), 0, 4);
    g->addWidget(dbeSilla, 0, 5);
    g->addWidget(apariencia::etiqueta(QStringLiteral("Nota adicional"), this), 1, 0);
    g->addWidget(dbmNota, 1, 1, 1, 5);
    g->addWidget(lblRequerida, 2, 1, 1, 3);
    raiz->addLayout(g);

    auto *opciones = new QHBoxLayout;
    grOpcionesDisp = new QListWidget(this);
    grOpcionesDisp->setObjectName(QStringLiteral("grOpcionesDisp"));
    grCuentasOp = new QListWidget(this);
    grCuentasOp->setObjectName(QStringLiteral("grCuentasOp"));
    auto *paginas = new QVBoxLayout;
    btUP = apariencia::boton(QStringLiteral("▲"), QStringLiteral("btUP"), this, 60, 60);
    btDN = apariencia::boton(QStringLiteral("▼"), QStringLiteral("btDN"), this, 60, 60);
    // CON and SIN take a touch anywhere on their framed face.
    rbCon = new OpcionTactil(QStringLiteral("CON"), this);
    rbCon->setObjectName(QStringLiteral("rbCon"));
    rbSin = new OpcionTactil(QStringLiteral("SIN"), this);
    rbSin->setObjectName(QStringLiteral("rbSin"));
    // CON is only the starting state; muestraCampos sets both buttons from DatosProd.
    rbCon->setChecked(true);
    for (QRadioButton *rb : {rbCon, rbSin}) {
        rb->setMinimumHeight(apariencia::kAltoToque + 4);
        QFont fr = agrandada(rb->font(), 1.5);
        fr.setBold(true);
        rb->setFont(fr);
        rb->setStyleSheet(QStringLiteral(
            "QRadioButton { border: 1px solid #7a7a7a; border-radius: 4px; background: white; padding: 0 8px; }"
            "QRadioButton:checked { border: 2px solid #800000; background: #fde4e4; }"
            "QRadioButton::indicator { width: 22px; height: 22px; }"));
    }
    // Rows as high as a finger needs; the arrows page through the rest
    // (a bar as thin as the style's would be smaller than a finger).
    for (QListWidget *l : {grOpcionesDisp, grCuentasOp}) {
        l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        l->setFont(agrandada(l->font(), 1.4));
        l->setStyleSheet(QStringLiteral("QListWidget::item { min-height: %1px; }").arg(apariencia::kAltoToque));
    }
    paginas->addWidget(btUP);
    paginas->addWidget(btDN);
    paginas->addWidget(rbCon);
    paginas->addWidget(rbSin);
    paginas->addStretch();
    opciones->addWidget(grOpcionesDisp, 2);
    opciones->addLayout(paginas);
    opciones->addWidget(grCuentasOp, 2);
    raiz->addLayout(opciones, 1);

    auto *importe = new QHBoxLayout;
    importe->addStretch();
    importe->addWidget(apariencia::etiqueta(QStringLiteral("Importe $"), this));
    lbImporte = apariencia::etiqueta(QString(), this);
    lbImporte->setObjectName(QStringLiteral("lbImporte"));
    importe->addWidget(lbImporte);
    raiz->addLayout(importe);

    auto *botones = new QHBoxLayout;
    // The caption switches between Desactivar and Activar as the product's state changes.
    fbtnActivar = apariencia::boton(QStringLiteral("Desactivar"), QStringLiteral("fbtnActivar"), this);
    fbtnPrecio = apariencia::boton(QStringLiteral("Cambiar precio"), QStringLiteral("fbtnPrecio"), this, 175);
    fbtnCortesia = apariencia::boton(QStringLiteral("Cortesia"), QStringLiteral("fbtnCortesia"), this);
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    fbtnAceptar = apariencia::boton(QStringLiteral("Aceptar"), QStringLiteral("fbtnAceptar"), this);
    for (TDsFancyButton *b : {fbtnActivar, fbtnPrecio, fbtnCortesia})
        botones->addWidget(b);
    botones->addStretch();
    botones->addWidget(fbtnCancelar);
    botones->addWidget(fbtnAceptar);
    raiz->addLayout(botones);
    resize(820, 560);

    connect(grOpcionesDisp, &QListWidget::itemClicked, this, &TfmDatosProd::grOpcionesDispClick);
    // An offered option is added with a single click, but a chosen option is removed only with a
    // double-click.
    connect(grCuentasOp, &QListWidget::itemDoubleClicked, this, &TfmDatosProd::grCuentasOpDblClick);
    connect(fbtnActivar, &TDsFancyButton::clicked, this, &TfmDatosProd::fbtnActivarClick);
    connect(fbtnPrecio, &TDsFancyButton::clicked, this, &TfmDatosProd::fbtnPrecioClick);
    connect(fbtnCortesia, &TDsFancyButton::clicked, this, &TfmDatosProd::fbtnCortesiaClick);
    connect(fbtnAceptar, &TDsFancyButton::clicked, this, &TfmDatosProd::fbtnAceptarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmDatosProd::fbtnCancelarClick);
    // textEdited fires only for typing, not for setText, so muestraCampos rewriting the box does
    // not call back here.
    connect(dbeCantidad, &QLineEdit::textEdited, this, &TfmDatosProd::dbeCantidadChange);
    // Ten options a page, or the options in sight when fewer fit, so that
    // paging down passes over none.
    const auto pagina = [this](int sentido) {
        const int n = grOpcionesDisp->count();
        if (n == 0)
            return;
        // Paging scrolls the list and leaves the selection alone. indexAt gives -1 when no row is
        // at the top, which counts as row 0. From top row 12 with a step of 10, up goes to row 2.
        // Down with 15 options asks for row 22, which is clamped to 14, and the scroll then goes
        // as far as it can.
        const int primera = std::max(0, grOpcionesDisp->indexAt(QPoint(0, 0)).row());
        const int paso = apariencia::paginaEnVista(grOpcionesDisp, kPaginaOpciones);
        const int destino = std::clamp(primera + sentido * paso, 0, n - 1);
        grOpcionesDisp->scrollToItem(grOpcionesDisp->item(destino), QAbstractItemView::PositionAtTop);
    };
    connect(btUP, &TDsFancyButton::clicked, this, [pagina] { pagina(-1); });
    connect(btDN, &TDsFancyButton::clicked, this, [pagina] { pagina(1); });
    TecladoEnCampos::vigilaCaracteres(this, preguntas_);
}

bool TfmDatosProd::ejecuta(DatosProd &datos)
{
    // datos_ is set only for the modal run, so the event filter and slots do nothing once the
    // dialog returns.
    datos_ = &datos;
    rbCon->setChecked(true);
    muestraCampos();
    dbeCantidad->setFocus();
    exec();
    datos_ = nullptr;
    // aceptado comes from DatosProd; Cancelar forces it to false.
    return datos.aceptado;
}

void TfmDatosProd::muestraCampos()
{
    if (!datos_)
        return;
    const DatosProd &d = *datos_;
    lbProducto->setText(d.titulo);
    {
        const QSignalBlocker b1(dbeCantidad), b2(dbmNota);
        dbeTiempo->setText(QString::number(d.linea.tiempo));
        // A quantity box that has focus and holds text is not overwritten, so a half-typed "1." is
        // not turned back into "1" while the user types.
        if (!dbeCantidad->hasFocus() || dbeCantidad->text().isEmpty())
            dbeCantidad->setText(QLocale::c().toString(d.linea.cantidad.aDouble(), 'g', 12));
        dbeSilla->setText(QString::number(d.linea.comensal));
        // The note is replaced only when it differs, which keeps its cursor and scroll position on
        // a plain repaint.
        if (dbmNota->toPlainText() != d.linea.nota)
            dbmNota->setPlainText(d.linea.nota);
    }
    // Both option lists are rebuilt from scratch, so each row index matches its position in
    // ofrecidas or opciones.
    grOpcionesDisp->clear();
    for (const OpcionOfrecida &o : d.ofrecidas)
        grOpcionesDisp->addItem(o.descripcion);
    grCuentasOp->clear();
    for (const OpcionElegida &o : d.linea.opciones)
        grCuentasOp->addItem(o.opcion);
    rbSin->setChecked(d.sin);
    rbCon->setChecked(!d.sin);
    lbImporte->setText(d.importeLinea.texto());
    lblRequerida->setVisible(d.requiereNota);
    fbtnActivar->setCaption(d.productoActivo ? QStringLiteral("Desactivar") : QStringLiteral("Activar"));
    // Aceptar is disabled while the product is inactive.
    fbtnAceptar->setEnabled(d.productoActivo);
}

// The note and CON/SIN are always copied. The course is validated before the seat, and the first
// box refused is returned. The box named by pedido is skipped, because its own keyboard is about
// to set it; called without one, both boxes are checked. The quantity is not read here, since
// dbeCantidadChange keeps it current.
QLineEdit *TfmDatosProd::leeCampos(const QObject *pedido)
{
    if (!datos_)
        return nullptr;
    DatosProd &d = *datos_;
    d.linea.nota = dbmNota->toPlainText();
    d.sin = rbSin->isChecked();
    if (pedido != dbeTiempo && !d.tiempoEscrito(dbeTiempo->text()))
        return dbeTiempo;
    if (pedido != dbeSilla && !d.comensalEscrito(dbeSilla->text()))
        return dbeSilla;
    return nullptr;
}

void TfmDatosProd::corrige(QLineEdit *caja)
{
    caja->setFocus();
    caja->selectAll();
}

bool TfmDatosProd::eventFilter(QObject *obj, QEvent *e)
{
    // A press on any watched object is consumed by returning true, so a box never gets the cursor
    // or the typing from that press. If another box holds a value that is refused, that box is
    // corrected first and no keyboard opens.
    if (datos_ && dm_.tecladoPantalla && e->type() == QEvent::MouseButtonPress) {
        if (QLineEdit *caja = leeCampos(obj)) {
            corrige(caja);
            return true;
        }
        protege(preguntas_, [&] {
            if (obj == dbeCantidad)
                datos_->cantidadTeclado();
            else if (obj == dbeTiempo)
                datos_->tiempoTeclado();
            else if (obj == dbeSilla)
                datos_->comensalTeclado();
            else if (obj == dbmNota || obj == dbmNota->viewport())
                datos_->notaTeclado();
        });
        muestraCampos();
        return true;
    }
    return TfmBase::eventFilter(obj, e);
}

void TfmDatosProd::dbeCantidadChange()
{
    if (!datos_)
        return;
    const auto c = Cantidad::desdeTexto(dbeCantidad->text());
    // Text that does not parse counts as a default Cantidad. Only the amount label is refreshed,
    // so the box being typed in is left alone.
    datos_->cantidadEscrita(c ? *c : Cantidad());
    lbImporte->setText(datos_->importeLinea.texto());
}

// The int is cast back to DatosProd's Resultado. Sigue repaints the dialog and puts the focus on
// the note when DatosProd asks for it; otherwise the focus goes to the quantity.
void TfmDatosProd::resultado(int r)
{
    switch (DatosProd::Resultado(r)) {
    case DatosProd::Resultado::Aceptado:
        accept();
        return;
    case DatosProd::Resultado::Cancelado:
        reject();
        return;
    case DatosProd::Resultado::Sigue:
        break;
    }
    muestraCampos();
    if (datos_ && datos_->foco == DatosProd::Foco::Nota)
        dbmNota->setFocus();
    else
        dbeCantidad->setFocus();
}

void TfmDatosProd::grOpcionesDispClick()
{
    // Returning here means a refused course or seat blocks the option change until it is
    // corrected.
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    protege(preguntas_, [&] { datos_->agregaOpcion(grOpcionesDisp->currentRow()); });
    muestraCampos();
}

void TfmDatosProd::grCuentasOpDblClick()
{
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    // The row removed is the current row of the chosen options, which the double-click has just
    // made current.
    protege(preguntas_, [&] { datos_->quitaOpcion(grCuentasOp->currentRow()); });
    muestraCampos();
}

void TfmDatosProd::fbtnActivarClick()
{
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    auto r = DatosProd::Resultado::Sigue;
    // r stays Sigue if the call does not complete inside protege, so the dialog stays open and is
    // repainted.
    protege(preguntas_, [&] { r = datos_->activa(); });
    resultado(int(r));
}

void TfmDatosProd::fbtnPrecioClick()
{
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    auto r = DatosProd::Resultado::Sigue;
    protege(preguntas_, [&] { r = datos_->cambiaPrecio(); });
    resultado(int(r));
}

void TfmDatosProd::fbtnCortesiaClick()
{
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    auto r = DatosProd::Resultado::Sigue;
    protege(preguntas_, [&] { r = datos_->cortesia(); });
    resultado(int(r));
}

void TfmDatosProd::fbtnAceptarClick()
{
    if (QLineEdit *caja = leeCampos())
        return corrige(caja);
    auto r = DatosProd::Resultado::Sigue;
    protege(preguntas_, [&] { r = datos_->acepta(); });
    resultado(int(r));
}

void TfmDatosProd::fbtnCancelarClick()
{
    // Cancelar skips leeCampos, so a refused course or seat never stops the user from leaving, and
    // ejecuta returns false.
    if (datos_)
        datos_->aceptado = false;
    reject();
}

} // namespace vendaro
