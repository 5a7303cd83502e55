/*
 * Builds the order-capture screen and keeps it in step with a Captura object, which holds all the
 * capture state. Each user action (a press on a section, a click on a product, a double-click on a
 * line, a breadcrumb button, INICIO, Borrar, Enviar pedido, Cancelar) calls one Captura method
 * inside protege with the question front. muestraCampos then repaints the labels, breadcrumb, menu
 * grids and check lines from Captura's fields. The stacked centre shows sections or products
 * according to captura_.muestraProductos. Showing the screen calls alMostrar and closing it calls
 * abandona; once Captura reports itself terminated after a send or cancel, the screen is not
 * repainted.
 */
#include "pos/checks/capture/TfmCaptura.h"

#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QFontMetrics>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// The font scaled by `factor`, whether it is sized in points or pixels.
QFont agrandada(QFont f, double factor)
{
    // Qt reports a size of -1 for whichever unit the font does not use, so at most one branch
    // runs. A font with neither size is returned unchanged. Pixel sizes are truncated to int: 16
    // px at 1.5 gives 24 px, and 15 px gives 22.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() * factor);
    else if (f.pixelSize() > 0)
        f.setPixelSize(int(f.pixelSize() * factor));
    return f;
}

// A read-only grid with no headers that selects one whole row at a time. Both scroll bars are off,
// so the arrow buttons move through rows by way of pagina. Word wrap lets a long description take
// several text lines.
QTableWidget *rejilla(const char *nombre, int columnas, QWidget *parent)
{
    auto *g = new QTableWidget(0, columnas, parent);
    g->setObjectName(QString::fromLatin1(nombre));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setShowGrid(false);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setWordWrap(true);
    return g;
}

// The item is returned unowned; setItem hands it to the grid.
QTableWidgetItem *celda(const QString &texto, Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *i = new QTableWidgetItem(texto);
    i->setTextAlignment(alineacion);
    return i;
}

// A picture cell: the JPEG stretched to the cell.
QTableWidgetItem *imagen(const QByteArray &jpeg)
{
    // An empty or undecodable JPEG leaves the cell without a picture, but the row is still filled.
    // A decoded picture is forced to 64×48 without keeping its aspect ratio.
    auto *i = new QTableWidgetItem;
    QPixmap p;
    if (!jpeg.isEmpty() && p.loadFromData(jpeg))
        i->setData(Qt::DecorationRole, p.scaled(64, 48, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return i;
}

} // namespace

// The check being captured is moved into captura_, which owns it from here on; the widgets below
// only display what captura_ holds.
TfmCaptura::TfmCaptura(Tdm &dm, PreguntasFrente &preguntas, Marco &marco, CuentaEnCurso cuenta, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), captura_(dm, preguntas, marco, std::move(cuenta))
{
    setObjectName(QStringLiteral("TfmCaptura"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);

    auto *arriba = new QHBoxLayout;
    lbMesa = apariencia::etiqueta(QString(), this);
    lbMesa->setObjectName(QStringLiteral("lbMesa"));
    lbCliente = apariencia::etiqueta(QString(), this);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    auto *lbTituloMesa = apariencia::etiqueta(QStringLiteral("Mesa:"), this);
    auto *lbTituloCliente = apariencia::etiqueta(QStringLiteral("Cliente:"), this);
    // A long customer's name is whole on an 800-pixel screen in smaller type.
    for (QLabel *l : {lbTituloMesa, lbMesa, lbTituloCliente, lbCliente})
        l->setFont(apariencia::arial(apariencia::pixeles(this, 24, 20), true));
    arriba->addWidget(lbTituloMesa);
    arriba->addWidget(lbMesa);
    arriba->addSpacing(apariencia::pixeles(this, 30, 16));
    arriba->addWidget(lbTituloCliente);
    arriba->addWidget(lbCliente, 1);
    raiz->addLayout(arriba);

    auto *cuerpo = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    // Column 1, the description, takes the width the fixed quantity and amount columns set below
    // leave over.
    grCuentaDet = rejilla("grCuentaDet", 3, this);
    grCuentaDet->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // On an 800-pixel screen the list gives up some width, so that the row
    // under the menu holds "Borrar", "Enviar pedido" and "Cancelar" whole.
    grCuentaDet->setMinimumWidth(apariencia::pixeles(this, 340, 310));
    // Large type; a little smaller on an 800-pixel screen, where a long
    // word of a name keeps its room beside the largest amount.
    grCuentaDet->setFont(agrandada(grCuentaDet->font(), apariencia::pantallaEstrecha(this) ? 1.15 : 1.3));
    // A quantity of 1000 and an amount of 9,999,999.99 whole on one line
    // (only the description wraps), in the list's type.
    {
        const QFontMetrics fm(grCuentaDet->font());
        // The margin is twice the style's horizontal focus-frame margin plus one, plus 4. For a
        // margin of 2 that is 2*(2+1)+4 = 10, so "1000" at 40 pixels of advance gives a column of
        // max(50, 50) = 50.
        const int margen = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grCuentaDet) + 1) + 4;
        grCuentaDet->setColumnWidth(0, std::max(50, fm.horizontalAdvance(QStringLiteral("1000")) + margen));
        grCuentaDet->setColumnWidth(2, std::max(90, fm.horizontalAdvance(QStringLiteral("9,999,999.99")) + margen));
    }
    // A line of one text line is as high as a finger needs; a longer name,
    // its options and its note make it taller.
    apariencia::filasTactiles(grCuentaDet);
    izquierda->addWidget(apariencia::etiqueta(QStringLiteral("PRODUCTOS"), this));
    izquierda->addWidget(grCuentaDet, 1);
    auto *pagLineas = new QHBoxLayout;
    btUP = apariencia::boton(QStringLiteral("▲"), QStringLiteral("btUP"), this, 60, 50);
    btDN = apariencia::boton(QStringLiteral("▼"), QStringLiteral("btDN"), this, 60, 50);
    lbImporte = apariencia::etiqueta(QStringLiteral("$ 0.00"), this);
    lbImporte->setObjectName(QStringLiteral("lbImporte"));
    pagLineas->addWidget(btUP);
    pagLineas->addWidget(btDN);
    pagLineas->addStretch();
    pagLineas->addWidget(lbImporte);
    izquierda->addLayout(pagLineas);
    // The stretch factors come from pixeles: the list takes 2 parts against the centre's 3, or 1
    // against 2.
    cuerpo->addLayout(izquierda, apariencia::pixeles(this, 2, 1));

    auto *centro = new QVBoxLayout;
    plRuta = new QWidget(this);
    plRuta->setObjectName(QStringLiteral("plRuta"));
    auto *ruta = new QHBoxLayout(plRuta);
    ruta->setContentsMargins(0, 0, 0, 0);
    btInicio = apariencia::boton(QStringLiteral("INICIO"), QStringLiteral("btInicio"), plRuta, 100, 50);
    ruta->addWidget(btInicio);
    // Five breadcrumb buttons; bt[i] stands for route level i+1, which is the number passed to
    // btRutaClick. The "SeccionN" captions are replaced by ajustaTexto once a route is shown.
    for (int i = 0; i < 5; ++i) {
        bt[i] = apariencia::boton(QStringLiteral("Seccion%1").arg(i + 1), QStringLiteral("bt%1").arg(i + 1), plRuta,
                                  130, 50);
        // Five steps deep the breadcrumb still fits a 1024-pixel screen:
        // the buttons give up width down to what a short caption needs.
        bt[i]->setMinimumWidth(70);
        bt[i]->setMaximumWidth(130);
        bt[i]->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        bt[i]->hide();
        // The section's whole name fits the width the row gives the button.
        bt[i]->installEventFilter(this);
        // A stretch of 10 against the trailing stretch of 1 lets the buttons take nearly all of
        // the row's spare width, up to their 130-pixel maximum.
        ruta->addWidget(bt[i], 10);
        connect(bt[i], &TDsFancyButton::clicked, this, [this, i] { btRutaClick(i + 1); });
    }
    ruta->addStretch(1); // what the buttons leave at their full width
    // The breadcrumb stays hidden until muestraCampos finds a non-empty route.
    plRuta->hide();
    centro->addWidget(plRuta);
    pcCentro = new QStackedWidget(this);
    pcCentro->setObjectName(QStringLiteral("pcCentro"));
    // Both menu grids are pages of pcCentro, and only one is visible at a time.
    grSecciones = rejilla("grSecciones", 2, pcCentro);
    grProductos = rejilla("grProductos", 2, pcCentro);
    for (QTableWidget *g : {grSecciones, grProductos}) {
        g->setColumnWidth(0, 70);
        g->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
        g->verticalHeader()->setDefaultSectionSize(56);
        QFont f = agrandada(g->font(), 1.4);
        f.setBold(true);
        g->setFont(f);
        pcCentro->addWidget(g);
    }
    centro->addWidget(pcCentro, 1);
    auto *abajo = new QHBoxLayout;
    btUP1 = apariencia::boton(QStringLiteral("▲"), QStringLiteral("btUP1"), this, 60, 50);
    btDN1 = apariencia::boton(QStringLiteral("▼"), QStringLiteral("btDN1"), this, 60, 50);
    // Narrower on an 800-pixel screen, where the three share the row with
    // the two paging buttons (their captions then take smaller type).
    fbtnEliminar =
        apariencia::boton(QStringLiteral("Borrar"), QStringLiteral("fbtnEliminar"), this, apariencia::pixeles(this, 140, 95));
    fbtnEnviar = apariencia::boton(QStringLiteral("Enviar pedido"), QStringLiteral("fbtnEnviar"), this,
                                   apariencia::pixeles(this, TDsFancyButton::TamanoMaximo, 115));
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this,
                                     apariencia::pixeles(this, 140, 100));
    abajo->addWidget(btUP1);
    abajo->addWidget(btDN1);
    abajo->addStretch();
    abajo->addWidget(fbtnEliminar);
    abajo->addWidget(fbtnEnviar);
    abajo->addWidget(fbtnCancelar);
    centro->addLayout(abajo);
    cuerpo->addLayout(centro, apariencia::pixeles(this, 3, 2));
    raiz->addLayout(cuerpo, 1);

    connect(grSecciones, &QTableWidget::cellPressed, this, &TfmCaptura::grSeccionesMouseDown);
    connect(grProductos, &QTableWidget::cellClicked, this, &TfmCaptura::grProductosClick);
    connect(grCuentaDet, &QTableWidget::cellPressed, this, &TfmCaptura::grCuentaDetMouseDown);
    connect(grCuentaDet, &QTableWidget::cellDoubleClicked, this, &TfmCaptura::grCuentaDetDblClick);
    connect(btInicio, &TDsFancyButton::clicked, this, &TfmCaptura::btInicioClick);
    connect(fbtnEliminar, &TDsFancyButton::clicked, this, &TfmCaptura::fbtnEliminarClick);
    connect(fbtnEnviar, &TDsFancyButton::clicked, this, &TfmCaptura::fbtnEnviarClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmCaptura::fbtnCancelarClick);
    // The check list pages by up to 15 rows. Under the menu, the arrows page by 10 rows when
    // products are shown and by 5 when sections are.
    connect(btUP, &TDsFancyButton::clicked, this, [this] { pagina(grCuentaDet, -15); });
    connect(btDN, &TDsFancyButton::clicked, this, [this] { pagina(grCuentaDet, 15); });
    connect(btUP1, &TDsFancyButton::clicked, this, [this] {
        pagina(pcCentro->currentWidget() == grProductos ? grProductos : grSecciones,
               pcCentro->currentWidget() == grProductos ? -10 : -5);
    });
    connect(btDN1, &TDsFancyButton::clicked, this, [this] {
        pagina(pcCentro->currentWidget() == grProductos ? grProductos : grSecciones,
               pcCentro->currentWidget() == grProductos ? 10 : 5);
    });
}

// Pages by moving the current cell, so the highlight moves with the view. With no current row it
// starts from row 0. With 40 rows, current row 30 and a step of 15, the target 45 is clamped to
// 39. An empty grid is left untouched. Moving the cell this way emits no cellPressed, so Captura's
// selected line does not change.
void TfmCaptura::pagina(QTableWidget *grid, int filas)
{
    const int actual = std::max(0, grid->currentRow());
    // The step is computed from the magnitude of filas; its sign is applied again in the next
    // line.
    const int paso = apariencia::paginaEnVista(grid, std::abs(filas));
    const int destino = std::clamp(actual + (filas < 0 ? -paso : paso), 0, std::max(0, grid->rowCount() - 1));
    if (grid->rowCount() > 0) {
        grid->setCurrentCell(destino, 0);
        grid->scrollToItem(grid->item(destino, 0));
    }
}

void TfmCaptura::alMostrarse()
{
    // muestraCampos runs after protege returns, so the screen shows whatever state alMostrar left
    // in Captura.
    protege(preguntas_, [&] { captura_.alMostrar(); });
    muestraCampos();
}

void TfmCaptura::alCerrarse()
{
    // Leaving the screen any other way than by the send or "Cancelar" (the
    // program closes) cancels the capture: nothing half-captured is stored,
    // the name and the check are given back.
    protege(preguntas_, [&] { captura_.abandona(); });
}

void TfmCaptura::muestraLineas()
{
    // Blocking the grid's signals stops the row rebuild from reaching the connected press and
    // double-click slots.
    const QSignalBlocker b(grCuentaDet);
    grCuentaDet->setRowCount(int(captura_.filas.size()));
    for (int i = 0; i < int(captura_.filas.size()); ++i) {
        const FilaCaptura &f = captura_.filas[size_t(i)];
        QString texto = f.texto;
        // Carriage returns become line feeds, so each one starts a new text line in the wrapped
        // cell.
        texto.replace(u'\r', u'\n');
        // The quantity is written in the C locale with up to 12 significant digits, so 2 shows as
        // "2" and 1.5 as "1.5", with no trailing zeros.
        auto *c0 = celda(QLocale::c().toString(f.cantidad.aDouble(), 'g', 12), Qt::AlignRight | Qt::AlignTop);
        auto *c1 = celda(texto, Qt::AlignLeft | Qt::AlignTop);
        auto *c2 = celda(f.importe.texto(), Qt::AlignRight | Qt::AlignTop);
        for (QTableWidgetItem *c : {c0, c1, c2}) {
            // Lines already sent are drawn 10% smaller, not bold, and in red, which sets them
            // apart from the new lines of this order.
            if (f.enviada) {
                QFont fuente = agrandada(grCuentaDet->font(), 0.9);
                fuente.setBold(false);
                c->setFont(fuente);
                c->setForeground(Qt::red);
            }
        }
        grCuentaDet->setItem(i, 0, c0);
        grCuentaDet->setItem(i, 1, c1);
        grCuentaDet->setItem(i, 2, c2);
    }
    // Rows are fitted to their content first; the loop below compares each row's height with its
    // size hint to find the single-line rows.
    grCuentaDet->resizeRowsToContents();
    // A line whose texts take one line of type sits in the middle of its
    // finger-high row; a longer one keeps its figures beside its first line.
    const QAbstractItemView *vista = grCuentaDet;
    // sizeHintForRow is called through the QAbstractItemView pointer because QTableView declares
    // its override protected; the call still dispatches to the table's version.
    for (int i = 0; i < grCuentaDet->rowCount(); ++i) {
        if (vista->sizeHintForRow(i) >= grCuentaDet->rowHeight(i))
            continue;
        for (int c = 0; c < grCuentaDet->columnCount(); ++c)
            grCuentaDet->item(i, c)->setTextAlignment((c == 1 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    }
    // The line Captura marks as current is reselected in its description column. With none, the
    // list scrolls to its last line.
    if (captura_.filaActual >= 0 && captura_.filaActual < grCuentaDet->rowCount())
        grCuentaDet->setCurrentCell(captura_.filaActual, 1);
    else if (grCuentaDet->rowCount() > 0)
        grCuentaDet->scrollToBottom();
}

bool TfmCaptura::eventFilter(QObject *obj, QEvent *e)
{
    // Only a resize of one of the visible breadcrumb buttons refits its caption. The index is
    // bounded both by the five buttons and by the route's length, and the event always goes on to
    // TfmBase.
    if (e->type() == QEvent::Resize)
        for (int i = 0; i < 5 && i < int(captura_.rutaVisible.size()); ++i)
            if (obj == bt[i])
                apariencia::ajustaTexto(bt[i], captura_.rutaVisible[size_t(i)].texto);
    return TfmBase::eventFilter(obj, e);
}

// Rebuilds every part of the screen from captura_, ending with the check lines.
void TfmCaptura::muestraCampos()
{
    lbMesa->setText(captura_.mesa);
    lbCliente->setText(captura_.cliente);
    lbImporte->setText(captura_.textoImporte());
    fbtnEliminar->setVisible(captura_.borrarVisible);
    plRuta->setVisible(!captura_.rutaVisible.empty());
    // Only the first five route entries get a button; any deeper entries have no button.
    for (int i = 0; i < 5; ++i) {
        const bool visible = i < int(captura_.rutaVisible.size());
        bt[i]->setVisible(visible);
        if (visible)
            apariencia::ajustaTexto(bt[i], captura_.rutaVisible[size_t(i)].texto);
    }
    {
        const QSignalBlocker b(grSecciones);
        grSecciones->setRowCount(int(captura_.secciones.size()));
        for (int i = 0; i < int(captura_.secciones.size()); ++i) {
            grSecciones->setItem(i, 0, imagen(captura_.secciones[size_t(i)].imagen));
            grSecciones->setItem(i, 1, celda(captura_.secciones[size_t(i)].descripcion));
        }
    }
    {
        const QSignalBlocker b(grProductos);
        grProductos->setRowCount(int(captura_.productos.size()));
        for (int i = 0; i < int(captura_.productos.size()); ++i) {
            const ProductoCarta &p = captura_.productos[size_t(i)];
            auto *texto = celda(p.descripcion);
            // Inactive products are greyed but still listed, so they can still be clicked.
            if (!p.activo)
                texto->setForeground(QColor(0xC0, 0xC0, 0xC0));
            grProductos->setItem(i, 0, imagen(p.imagen));
            grProductos->setItem(i, 1, texto);
        }
    }
    pcCentro->setCurrentWidget(captura_.muestraProductos ? grProductos : grSecciones);
    muestraLineas();
}

// Sections react on press and products on click. In both cases the row sent to Captura is the
// grid's current row.
void TfmCaptura::grSeccionesMouseDown()
{
    protege(preguntas_, [&] { captura_.entraSeccion(grSecciones->currentRow()); });
    muestraCampos();
}

void TfmCaptura::grProductosClick()
{
    protege(preguntas_, [&] { captura_.agregaProducto(grProductos->currentRow()); });
    muestraCampos();
}

void TfmCaptura::grCuentaDetMouseDown()
{
    // This call is not wrapped in protege, and only the visibility of Borrar is refreshed, not the
    // whole screen.
    captura_.seleccionaLinea(grCuentaDet->currentRow());
    fbtnEliminar->setVisible(captura_.borrarVisible);
}

void TfmCaptura::grCuentaDetDblClick()
{
    protege(preguntas_, [&] { captura_.repiteLinea(grCuentaDet->currentRow()); });
    muestraCampos();
}

void TfmCaptura::btRutaClick(int n)
{
    protege(preguntas_, [&] { captura_.ruta(n); });
    muestraCampos();
}

void TfmCaptura::btInicioClick()
{
    protege(preguntas_, [&] { captura_.inicio(); });
    muestraCampos();
}

void TfmCaptura::fbtnEliminarClick()
{
    protege(preguntas_, [&] { captura_.borra(); });
    muestraCampos();
}

void TfmCaptura::fbtnEnviarClick()
{
    // The send ends by changing the screen, which frees this one.
    Captura::Resultado r = Captura::Resultado::Salida;
    // r starts as Salida, so if the send does not complete inside protege no payment is signalled.
    protege(preguntas_, [&] { r = captura_.envia(); });
    // The payment signal carries the check's folio and table as Captura holds them after the send;
    // it is emitted before the terminated check below.
    if (r == Captura::Resultado::Pago)
        emit pagoPendiente(captura_.cuenta().folio, captura_.cuenta().mesa);
    if (!captura_.terminada())
        muestraCampos();
}

void TfmCaptura::fbtnCancelarClick()
{
    // After a cancel that ends the capture the screen is left as is, like after a send.
    protege(preguntas_, [&] { captura_.cancela(); });
    if (!captura_.terminada())
        muestraCampos();
}

} // namespace vendaro
