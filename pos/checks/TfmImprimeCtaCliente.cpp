// The customer area of the print-check window TfmImprimeCta (its invoice
// data page, the customer's record and the search by name), what it shows
// and its handlers, apart from the check's own rows so that each file stays
// short.
#include "pos/checks/TfmImprimeCta.h"

#include "pos/checks/ImprimeCuenta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vendaro {

namespace {

// A text box of the customer area: upper case as it is typed, at most
// `largo` characters, only the characters `permitidos` accepts when given.
QLineEdit *caja(const QString &nombre, QWidget *parent, int largo, const QString &permitidos = QString())
{
    // Every customer box is made here, so the upper-casing rule and the length limit apply alike
    // to the record, the look-up and the name search.
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    // With no pattern there is no validator, and any character up to the length limit is accepted.
    if (!permitidos.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(permitidos), e));
    // textEdited fires only on the user's edits, never on setText. The setText calls in
    // muestraCliente and in this lambda therefore do not re-enter it.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toUpper();
        // Text already in upper case returns early, so the cursor is not touched.
        if (m == t)
            return;
        // setText puts the cursor at the end, so it is restored afterwards. Example: typing "x"
        // into "AB|C" leaves "ABXC" with the cursor after the X rather than after the C.
        const int pos = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(pos);
    });
    return e;
}

// Read-only, focus-less boxes of the summary, filled only by muestraCliente.
QLineEdit *resumen(const QString &nombre, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

QPushButton *botonCliente(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    // autoDefault is off so that Enter in a box, which triggers returnPressed on edRFC or
    // edNombreBuscar, is not also taken as a click on one of these buttons.
    b->setAutoDefault(false);
    b->setMinimumSize(88, 44);
    return b;
}

// An editable list whose typed text is kept as the edit text but never added as an item, capped at
// 50 characters and upper-cased as typed.
QComboBox *lista(const QString &nombre, QWidget *parent)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(nombre);
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->lineEdit()->setMaxLength(50);
    QObject::connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString &t) {
        if (t != t.toUpper())
            c->setEditText(t.toUpper());
    });
    return c;
}

// The blocker keeps the refill from emitting index or text signals. setEditText runs last so the
// box shows the logic's value even when that value is not one of the items, or is empty.
void llenaLista(QComboBox *c, const QStringList &valores, const QString &actual)
{
    const QSignalBlocker b(c);
    c->clear();
    c->addItems(valores);
    c->setEditText(actual);
}

} // namespace

QWidget *TfmImprimeCta::creaAreaCliente()
{
    // Smaller type than the house style (14 pixels on an 800-pixel screen),
    // the boxes and lists as high as a finger needs. The form scrolls, by a bar
    // as wide as a finger; the form's "Aceptar" and "Cancelar" stay in sight
    // under it.
    plCliente = new QWidget(this);
    plCliente->setObjectName(QStringLiteral("plCliente"));
    auto *area = new QVBoxLayout(plCliente);
    area->setContentsMargins(0, 0, 0, 0);
    scrCliente = new QScrollArea(plCliente);
    scrCliente->setObjectName(QStringLiteral("scrCliente"));
    // widgetResizable with no horizontal bar makes the stack follow the viewport's width, so only
    // vertical scrolling remains.
    scrCliente->setWidgetResizable(true);
    scrCliente->setFrameShape(QFrame::NoFrame);
    scrCliente->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A 40-pixel bar with a 60-pixel minimum handle and zero-height arrow buttons, so the whole
    // bar is handle and track.
    scrCliente->verticalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:vertical { width: 40px; background: #e8e8e8; margin: 0px; }"
                       "QScrollBar::handle:vertical { background: #9a9a9a; min-height: 60px; margin: 3px; "
                       "border-radius: 4px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0px; }"));
    area->addWidget(scrCliente, 1);
    // pcFacturacion holds the three pages in the order added: summary, form, search. The summary,
    // added first, is the page shown at the start.
    pcFacturacion = new QStackedWidget;
    pcFacturacion->setObjectName(QStringLiteral("pcFacturacion"));
    scrCliente->setWidget(pcFacturacion);
    // Room for the summary's long address beside the finger-wide bar.
    scrCliente->setMinimumWidth(apariencia::pixeles(this, 540, 482));
    const int letra = apariencia::pixeles(this, 16, 14);
    // One stylesheet sets the font size and height of every box and list on all three pages, with
    // %1 replaced by letra.
    pcFacturacion->setStyleSheet(
        QStringLiteral("QLineEdit, QComboBox { font-size: %1px; padding: 1px 4px; min-height: 36px; }"
                       "QComboBox QAbstractItemView { font-size: %1px; }")
            .arg(letra));

    // The look-up and the customer's summary.
    tsDatosFact = new QGroupBox(QStringLiteral(" Datos del cliente"), pcFacturacion);
    tsDatosFact->setObjectName(QStringLiteral("tsDatosFact"));
    auto *fact = new QVBoxLayout(tsDatosFact);
    auto *busca = new QHBoxLayout;
    // The look-up box takes at most 20 letters, digits or hyphens.
    edRFC = caja(QStringLiteral("edRFC"), tsDatosFact, 20, QStringLiteral("[A-Za-z0-9-]*"));
    btBuscarNombre = botonCliente(QStringLiteral("Buscar"), QStringLiteral("btBuscarNombre"), tsDatosFact);
    btCambiarDatos = botonCliente(QStringLiteral("Cambiar datos"), QStringLiteral("btCambiarDatos"), tsDatosFact);
    // The look-up, then its two buttons under it.
    busca->addWidget(new QLabel(QStringLiteral("Teléfono (10 dígitos)"), tsDatosFact));
    busca->addWidget(edRFC, 1);
    fact->addLayout(busca);
    auto *botonesBusca = new QHBoxLayout;
    botonesBusca->addStretch();
    botonesBusca->addWidget(btBuscarNombre);
    botonesBusca->addWidget(btCambiarDatos);
    fact->addLayout(botonesBusca);
    auto *consumos = new QGroupBox(QStringLiteral("Consumos"), tsDatosFact);
    auto *filaConsumos = new QHBoxLayout(consumos);
    // The two consumption labels show "0" until muestraCliente writes mesActual and mesAnterior.
    lblMesActual = new QLabel(QStringLiteral("0"), consumos);
    lblMesActual->setObjectName(QStringLiteral("lblMesActual"));
    lblMesAnterior = new QLabel(QStringLiteral("0"), consumos);
    lblMesAnterior->setObjectName(QStringLiteral("lblMesAnterior"));
    filaConsumos->addWidget(new QLabel(QStringLiteral("Mes actual"), consumos));
    filaConsumos->addWidget(lblMesActual, 1);
    filaConsumos->addWidget(new QLabel(QStringLiteral("Mes anterior"), consumos));
    filaConsumos->addWidget(lblMesAnterior, 1);
    fact->addWidget(consumos);
    // The summary's values under their captions, with the area's width.
    auto *datos = new QFormLayout;
    // WrapAllRows puts each caption above its value, so every value gets the full width of the
    // page.
    datos->setRowWrapPolicy(QFormLayout::WrapAllRows);
    edNombreCompleto = resumen(QStringLiteral("edNombreCompleto"), tsDatosFact);
    edDomicilio = resumen(QStringLiteral("edDomicilio"), tsDatosFact);
    edCiudadEdo = resumen(QStringLiteral("edCiudadEdo"), tsDatosFact);
    edCPResumen = resumen(QStringLiteral("edCPResumen"), tsDatosFact);
    edTelResumen = resumen(QStringLiteral("edTelResumen"), tsDatosFact);
    edObsResumen = resumen(QStringLiteral("edObsResumen"), tsDatosFact);
    datos->addRow(QStringLiteral("Nombre / Razón social"), edNombreCompleto);
    datos->addRow(QStringLiteral("Domicilio"), edDomicilio);
    datos->addRow(QStringLiteral("Ciudad"), edCiudadEdo);
    datos->addRow(QStringLiteral("C.P."), edCPResumen);
    datos->addRow(QStringLiteral("Tel."), edTelResumen);
    datos->addRow(QStringLiteral("Observaciones"), edObsResumen);
    fact->addLayout(datos);
    fact->addStretch();
    pcFacturacion->addWidget(tsDatosFact);

    // The customer's form.
    tsDatosCte = new QWidget(pcFacturacion);
    tsDatosCte->setObjectName(QStringLiteral("tsDatosCte"));
    auto *cte = new QVBoxLayout(tsDatosCte);
    auto *generales = new QGroupBox(QStringLiteral(" Datos generales "), tsDatosCte);
    auto *fg = new QFormLayout(generales);
    // The customer number is shown but not typed. muestraCliente leaves it empty when the form's
    // id is 0 or less.
    edIdCliente = resumen(QStringLiteral("edIdCliente"), generales);
    edNombre = caja(QStringLiteral("edNombre"), generales, 40);
    edPaterno = caja(QStringLiteral("edPaterno"), generales, 40);
    edMaterno = caja(QStringLiteral("edMaterno"), generales, 40);
    edCalle = caja(QStringLiteral("edCalle"), generales, 100);
    edColonia = caja(QStringLiteral("edColonia"), generales, 50);
    cbEstado = lista(QStringLiteral("cbEstado"), generales);
    cbCiudad = lista(QStringLiteral("cbCiudad"), generales);
    // At most five digits, the same length the keyboard's answer is cut to in eventFilter.
    edCP = caja(QStringLiteral("edCP"), generales, 5, QStringLiteral("[0-9]*"));
    fg->addRow(QStringLiteral("No.Cliente"), edIdCliente);
    fg->addRow(QStringLiteral("Nombre(s)*"), edNombre);
    fg->addRow(QStringLiteral("A.Paterno"), edPaterno);
    fg->addRow(QStringLiteral("A.Materno"), edMaterno);
    fg->addRow(QStringLiteral("Calle y num*"), edCalle);
    fg->addRow(QStringLiteral("Colonia*"), edColonia);
    fg->addRow(QStringLiteral("Estado"), cbEstado);
    fg->addRow(QStringLiteral("Ciudad"), cbCiudad);
    fg->addRow(QStringLiteral("C.P"), edCP);
    cte->addWidget(generales);
    auto *otros = new QGroupBox(QStringLiteral(" Otro datos "), tsDatosCte);
    auto *fo = new QGridLayout(otros);
    edTelefono = caja(QStringLiteral("edTelefono"), otros, 20, QStringLiteral("[0-9]*"));
    edFax = caja(QStringLiteral("edFax"), otros, 20, QStringLiteral("[0-9]*"));
    cbSexo = new QComboBox(otros);
    cbSexo->setObjectName(QStringLiteral("cbSexo"));
    cbSexo->setMinimumWidth(64);
    // The first item is empty, so a sex the list lacks falls back to a blank entry in
    // muestraCliente.
    cbSexo->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    edObservaciones = caja(QStringLiteral("edObservaciones"), otros, 500);
    fo->addWidget(new QLabel(QStringLiteral("Teléfono"), otros), 0, 0);
    fo->addWidget(edTelefono, 0, 1);
    fo->addWidget(new QLabel(QStringLiteral("Sexo"), otros), 0, 2);
    fo->addWidget(cbSexo, 0, 3);
    fo->addWidget(new QLabel(QStringLiteral("Fax"), otros), 1, 0);
    fo->addWidget(edFax, 1, 1);
    fo->addWidget(new QLabel(QStringLiteral("Observaciones"), otros), 2, 0);
    fo->addWidget(edObservaciones, 2, 1, 1, 3);
    cte->addWidget(otros);
    cte->addStretch();
    pcFacturacion->addWidget(tsDatosCte);
    // The form's buttons, under the area (shown with the form).
    plBotonesCte = new QWidget(plCliente);
    plBotonesCte->setObjectName(QStringLiteral("plBotonesCte"));
    auto *botonesCte = new QHBoxLayout(plBotonesCte);
    botonesCte->setContentsMargins(0, 4, 0, 0);
    btCteAceptar = botonCliente(QStringLiteral("Aceptar"), QStringLiteral("btCteAceptar"), plBotonesCte);
    btCteCancelar = botonCliente(QStringLiteral("Cancelar"), QStringLiteral("btCteCancelar"), plBotonesCte);
    botonesCte->addStretch();
    botonesCte->addWidget(btCteAceptar);
    botonesCte->addWidget(btCteCancelar);
    // Hidden at the start; muestraPagina shows them only while the form page is current.
    plBotonesCte->hide();
    area->addWidget(plBotonesCte);

    // The search by name.
    tsDatosBuscar = new QGroupBox(QStringLiteral(" Búsqueda de cliente por nombre "), pcFacturacion);
    tsDatosBuscar->setObjectName(QStringLiteral("tsDatosBuscar"));
    auto *buscar = new QVBoxLayout(tsDatosBuscar);
    auto *filaBuscar = new QHBoxLayout;
    edNombreBuscar = caja(QStringLiteral("edNombreBuscar"), tsDatosBuscar, 50);
    btNombreBuscar = botonCliente(QStringLiteral("Buscar"), QStringLiteral("btNombreBuscar"), tsDatosBuscar);
    filaBuscar->addWidget(edNombreBuscar, 1);
    filaBuscar->addWidget(btNombreBuscar);
    buscar->addLayout(filaBuscar);
    // The table starts with no rows and two columns. muestraCliente fills it from hallados, one
    // row per customer found.
    grBuscaCte = new QTableWidget(0, 2, tsDatosBuscar);
    grBuscaCte->setObjectName(QStringLiteral("grBuscaCte"));
    grBuscaCte->setHorizontalHeaderLabels({QStringLiteral("Teléfono"), QStringLiteral("Nombre")});
    grBuscaCte->horizontalHeader()->setStretchLastSection(true);
    grBuscaCte->verticalHeader()->hide();
    grBuscaCte->setSelectionBehavior(QAbstractItemView::SelectRows);
    grBuscaCte->setSelectionMode(QAbstractItemView::SingleSelection);
    grBuscaCte->setEditTriggers(QAbstractItemView::NoEditTriggers);
    apariencia::filasTactiles(grBuscaCte); // a finger picks the customer
    buscar->addWidget(grBuscaCte, 1);
    auto *botonesBuscar = new QHBoxLayout;
    btNombreAceptar = botonCliente(QStringLiteral("Aceptar"), QStringLiteral("btNombreAceptar"), tsDatosBuscar);
    btNombresCancelar = botonCliente(QStringLiteral("Cancelar"), QStringLiteral("btNombresCancelar"), tsDatosBuscar);
    botonesBuscar->addStretch();
    botonesBuscar->addWidget(btNombreAceptar);
    botonesBuscar->addWidget(btNombresCancelar);
    buscar->addLayout(botonesBuscar);
    pcFacturacion->addWidget(tsDatosBuscar);

    connect(edRFC, &QLineEdit::returnPressed, this, &TfmImprimeCta::edRFCEnter);
    connect(btBuscarNombre, &QPushButton::clicked, this, &TfmImprimeCta::btBuscarNombreClick);
    connect(btCambiarDatos, &QPushButton::clicked, this, &TfmImprimeCta::btCambiarDatosClick);
    connect(btCteAceptar, &QPushButton::clicked, this, &TfmImprimeCta::btCteAceptarClick);
    connect(btCteCancelar, &QPushButton::clicked, this, &TfmImprimeCta::btCteCancelarClick);
    connect(edNombreBuscar, &QLineEdit::returnPressed, this, &TfmImprimeCta::btNombreBuscarClick);
    connect(btNombreBuscar, &QPushButton::clicked, this, &TfmImprimeCta::btNombreBuscarClick);
    connect(btNombreAceptar, &QPushButton::clicked, this, &TfmImprimeCta::btNombreAceptarClick);
    // A double-click on any cell acts like "Aceptar" on the row that is current.
    connect(grBuscaCte, &QTableWidget::cellDoubleClicked, this, &TfmImprimeCta::btNombreAceptarClick);
    connect(btNombresCancelar, &QPushButton::clicked, this, &TfmImprimeCta::btNombresCancelarClick);
    // The filter lets eventFilter send clicks on these boxes to the on-screen keyboards. It does
    // nothing unless the logic reports conTeclado().
    for (QWidget *w : std::initializer_list<QWidget *>{edRFC, edNombreBuscar, edNombre, edPaterno, edMaterno, edCalle,
                                                       edColonia, edCP, edTelefono, edFax, edObservaciones})
        w->installEventFilter(this);
    // A combo's mouse events arrive at its line edit, so that is where the filter goes.
    cbCiudad->lineEdit()->installEventFilter(this);
    cbEstado->lineEdit()->installEventFilter(this);
    // The two pages not shown start out Ignored, so the stack first takes its size from the
    // summary alone. muestraPagina keeps this rule on every change of page.
    for (QWidget *p : {tsDatosCte, tsDatosBuscar})
        p->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    return plCliente;
}

bool TfmImprimeCta::muestraPagina(QWidget *pagina)
{
    // A false return tells muestraCliente that the page was already up, so the fields being typed
    // are not reloaded.
    if (pcFacturacion->currentWidget() == pagina)
        return false;
    // The area is as tall as the page shown (not as the tallest page) and
    // shows it from its top.
    for (int i = 0; i < pcFacturacion->count(); ++i) {
        QWidget *p = pcFacturacion->widget(i);
        const QSizePolicy::Policy politica = p == pagina ? QSizePolicy::Preferred : QSizePolicy::Ignored;
        p->setSizePolicy(politica, politica);
    }
    pcFacturacion->setCurrentWidget(pagina);
    // The form's buttons appear only with the form.
    plBotonesCte->setVisible(pagina == tsDatosCte);
    scrCliente->verticalScrollBar()->setValue(0);
    // Before the window is shown, only the page is switched; the window size is left alone.
    if (!isVisible())
        return true;
    // A page taller than the area: the window grows, within its screen, so
    // that as much of the page shows as fits.
    pagina->ensurePolished();
    layout()->activate();
    // Example: a page needing 700 pixels in a 500-pixel viewport gives falta 200. A 600-pixel
    // window on a screen with 768 free pixels grows to min(800, 768) = 768.
    const int falta = pagina->sizeHint().height() - scrCliente->viewport()->height();
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (falta > 0 && s) {
        const QRect libre = s->availableGeometry();
        const int alto = std::min(height() + falta, libre.height());
        // The window only grows, never shrinks, and it is then centred on the screen's free area.
        if (alto > height()) {
            resize(width(), alto);
            QRect r(QPoint(), size());
            r.moveCenter(libre.center());
            move(r.topLeft());
        }
    }
    return true;
}

void TfmImprimeCta::muestraCliente()
{
    // With no customer area, the area is hidden and nothing else is shown.
    plCliente->setVisible(logica_.domicilio != nullptr);
    if (!logica_.domicilio)
        return;
    const ClienteDomicilio &c = *logica_.domicilio;
    edRFC->setText(c.edRFC);
    lblMesActual->setText(c.mesActual);
    lblMesAnterior->setText(c.mesAnterior);
    edNombreCompleto->setText(c.nombreCompleto());
    edDomicilio->setText(c.domicilio());
    edCiudadEdo->setText(c.ciudadEdo());
    // With no customer loaded, c.cliente is null and the three summary boxes are cleared.
    edCPResumen->setText(c.cliente ? c.cliente->cp : QString());
    edTelResumen->setText(c.cliente ? c.cliente->telefono : QString());
    edObsResumen->setText(c.cliente ? c.cliente->observaciones : QString());
    switch (c.pagina) {
    case ClienteDomicilio::Pagina::Datos:
        muestraPagina(tsDatosFact);
        break;
    case ClienteDomicilio::Pagina::Ficha: {
        // The form is loaded from c.ficha only when the page has just come up. A redraw of a form
        // already on screen keeps the widgets as they are.
        if (!muestraPagina(tsDatosCte))
            break; // what is being typed stays
        const FichaCliente &f = c.ficha;
        edIdCliente->setText(f.id > 0 ? QString::number(f.id) : QString());
        edNombre->setText(f.datos.nombre);
        edPaterno->setText(f.datos.a_paterno);
        edMaterno->setText(f.datos.a_materno);
        edCalle->setText(f.datos.calle_num);
        edColonia->setText(f.datos.colonia);
        llenaLista(cbEstado, c.estados, f.datos.estado);
        llenaLista(cbCiudad, c.ciudades, f.datos.ciudad);
        edCP->setText(f.cp);
        edTelefono->setText(f.telefono);
        edFax->setText(f.fax);
        // findText returns -1 for a value the list lacks, and max turns that into the blank first
        // item.
        cbSexo->setCurrentIndex(std::max(0, cbSexo->findText(f.sexo)));
        edObservaciones->setText(f.observaciones);
        edNombre->setFocus();
        break;
    }
    case ClienteDomicilio::Pagina::Busqueda:
        // Focus moves to the name box only when the search page has just come up. The name text
        // and the result rows are refreshed on every redraw.
        if (muestraPagina(tsDatosBuscar))
            edNombreBuscar->setFocus();
        edNombreBuscar->setText(c.edNombreBuscar);
        // setRowCount trims or extends the table to the number found. setItem then replaces each
        // cell, and the table takes ownership of the new items.
        grBuscaCte->setRowCount(int(c.hallados.size()));
        for (int i = 0; i < int(c.hallados.size()); ++i) {
            grBuscaCte->setItem(i, 0, new QTableWidgetItem(c.hallados.at(std::size_t(i)).telefono));
            grBuscaCte->setItem(i, 1, new QTableWidgetItem(c.hallados.at(std::size_t(i)).nombre));
        }
        // The first row is selected only when no row is current, so a row the user picked survives
        // later redraws.
        if (!c.hallados.empty() && grBuscaCte->currentRow() < 0)
            grBuscaCte->selectRow(0);
        break;
    }
}

// Runs a handler of the customer area over the fields as typed and shows
// the result.
void TfmImprimeCta::cliente(const std::function<void()> &accion)
{
    // A null domicilio makes every customer handler do nothing.
    if (!logica_.domicilio)
        return;
    // leeCampos runs first so the logic acts on what is typed. muestraCliente runs last so the
    // screen shows whatever page and data the logic left.
    leeCampos();
    protege(preguntas_, accion);
    muestraCliente();
}

void TfmImprimeCta::edRFCEnter()
{
    cliente([&] { logica_.domicilio->buscaCliente(); });
}

void TfmImprimeCta::btBuscarNombreClick()
{
    cliente([&] { logica_.domicilio->btBuscarNombre(); });
}

void TfmImprimeCta::btCambiarDatosClick()
{
    cliente([&] {
        // When cambiaDatos returns false, focus goes back to the look-up box; this happens inside
        // the action, before the redraw.
        if (!logica_.domicilio->cambiaDatos())
            edRFC->setFocus();
    });
}

void TfmImprimeCta::btCteAceptarClick()
{
    cliente([&] { logica_.domicilio->aceptaFicha(); });
}

void TfmImprimeCta::btCteCancelarClick()
{
    cliente([&] { logica_.domicilio->cancelaFicha(); });
    // Focus is set after the redraw, which has already switched back from the form.
    edRFC->setFocus();
}

void TfmImprimeCta::btNombreBuscarClick()
{
    // Emptying the table first also clears its current row, so muestraCliente selects the first
    // row of the new results.
    grBuscaCte->setRowCount(0);
    cliente([&] { logica_.domicilio->buscaNombre(); });
}

void TfmImprimeCta::btNombreAceptarClick()
{
    // The row is read before the redraw that may change it. It is -1 when no row is current and is
    // passed to aceptaNombre as it is.
    const int fila = grBuscaCte->currentRow();
    cliente([&] { logica_.domicilio->aceptaNombre(fila); });
}

void TfmImprimeCta::btNombresCancelarClick()
{
    cliente([&] { logica_.domicilio->cancelaNombre(); });
}

} // namespace vendaro
