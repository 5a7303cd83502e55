#include "pos/checks/TfmImprimeCta.h"

#include "pos/checks/ImprimeCuenta.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// The "%" and "$" links: large signs on a face as big as a finger needs.
QPushButton *enlace(const QString &texto, const QString &nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(nombre);
    b->setFlat(true);
    b->setCursor(Qt::PointingHandCursor);
    b->setFocusPolicy(Qt::NoFocus);
    b->setFixedSize(64, 44);
    b->setFont(apariencia::arial(24, true));
    b->setStyleSheet(QStringLiteral("QPushButton { color: #0033aa; text-decoration: underline; }"));
    return b;
}

QLineEdit *importe(const QString &nombre, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// A text box of the customer area: upper case as it is typed, at most
// `largo` characters, only the characters `permitidos` accepts when given.
QLineEdit *caja(const QString &nombre, QWidget *parent, int largo, const QString &permitidos = QString())
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(nombre);
    e->setMaxLength(largo);
    if (!permitidos.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(permitidos), e));
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString m = t.toUpper();
        if (m == t)
            return;
        const int pos = e->cursorPosition();
        e->setText(m);
        e->setCursorPosition(pos);
    });
    return e;
}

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
    b->setAutoDefault(false);
    b->setMinimumSize(88, 44);
    return b;
}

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
    // Smaller fields than the house style, so that the form fits 768 pixels
    // (and 14-pixel type on an 800-pixel screen); the lists to drop down as
    // high as a finger needs. On a short screen the form scrolls.
    scrCliente = new QScrollArea(this);
    scrCliente->setObjectName(QStringLiteral("scrCliente"));
    scrCliente->setWidgetResizable(true);
    scrCliente->setFrameShape(QFrame::NoFrame);
    scrCliente->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pcFacturacion = new QStackedWidget;
    pcFacturacion->setObjectName(QStringLiteral("pcFacturacion"));
    scrCliente->setWidget(pcFacturacion);
    scrCliente->setMinimumWidth(apariencia::pixeles(this, 540, 465));
    const int letra = apariencia::pixeles(this, 16, 14);
    pcFacturacion->setStyleSheet(
        QStringLiteral("QLineEdit, QComboBox { font-size: %1px; padding: 1px 4px; min-height: 26px; }"
                       "QComboBox { min-height: 36px; }"
                       "QComboBox QAbstractItemView { font-size: %1px; }")
            .arg(letra));

    // The look-up and the customer's summary.
    tsDatosFact = new QGroupBox(QStringLiteral(" Datos del cliente"), pcFacturacion);
    tsDatosFact->setObjectName(QStringLiteral("tsDatosFact"));
    auto *fact = new QVBoxLayout(tsDatosFact);
    auto *busca = new QHBoxLayout;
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
    edIdCliente = resumen(QStringLiteral("edIdCliente"), generales);
    edNombre = caja(QStringLiteral("edNombre"), generales, 40);
    edPaterno = caja(QStringLiteral("edPaterno"), generales, 40);
    edMaterno = caja(QStringLiteral("edMaterno"), generales, 40);
    edCalle = caja(QStringLiteral("edCalle"), generales, 100);
    edColonia = caja(QStringLiteral("edColonia"), generales, 50);
    cbEstado = lista(QStringLiteral("cbEstado"), generales);
    cbCiudad = lista(QStringLiteral("cbCiudad"), generales);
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
    auto *botonesCte = new QHBoxLayout;
    btCteAceptar = botonCliente(QStringLiteral("Aceptar"), QStringLiteral("btCteAceptar"), tsDatosCte);
    btCteCancelar = botonCliente(QStringLiteral("Cancelar"), QStringLiteral("btCteCancelar"), tsDatosCte);
    botonesCte->addStretch();
    botonesCte->addWidget(btCteAceptar);
    botonesCte->addWidget(btCteCancelar);
    cte->addLayout(botonesCte);
    pcFacturacion->addWidget(tsDatosCte);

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
    grBuscaCte = new QTableWidget(0, 2, tsDatosBuscar);
    grBuscaCte->setObjectName(QStringLiteral("grBuscaCte"));
    grBuscaCte->setHorizontalHeaderLabels({QStringLiteral("Teléfono"), QStringLiteral("Nombre")});
    grBuscaCte->horizontalHeader()->setStretchLastSection(true);
    grBuscaCte->verticalHeader()->hide();
    grBuscaCte->setSelectionBehavior(QAbstractItemView::SelectRows);
    grBuscaCte->setSelectionMode(QAbstractItemView::SingleSelection);
    grBuscaCte->setEditTriggers(QAbstractItemView::NoEditTriggers);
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
    connect(grBuscaCte, &QTableWidget::cellDoubleClicked, this, &TfmImprimeCta::btNombreAceptarClick);
    connect(btNombresCancelar, &QPushButton::clicked, this, &TfmImprimeCta::btNombresCancelarClick);
    for (QWidget *w : std::initializer_list<QWidget *>{edRFC, edNombreBuscar, edNombre, edPaterno, edMaterno, edCalle,
                                                       edColonia, edCP, edObservaciones})
        w->installEventFilter(this);
    cbCiudad->lineEdit()->installEventFilter(this);
    cbEstado->lineEdit()->installEventFilter(this);
    return pcFacturacion;
}

TfmImprimeCta::TfmImprimeCta(ImprimeCta &logica, PreguntasFrente &preguntas, QWidget *parent)
    : TfmBase(Clase::Dialogo, parent), logica_(logica), preguntas_(preguntas)
{
    setObjectName(QStringLiteral("fmImprimeCta"));
    setWindowTitle(QStringLiteral("Imprimir cuenta"));
    auto *raiz = new QVBoxLayout(this);
    raiz->addWidget(apariencia::encabezado(QStringLiteral("Imprimir cuenta"), this));
    lbMesa = new QLabel(this);
    lbMesa->setObjectName(QStringLiteral("lbMesa"));
    raiz->addWidget(lbMesa);
    auto *cuerpo = new QHBoxLayout;
    auto *izquierda = new QVBoxLayout;
    cuerpo->addLayout(izquierda);
    raiz->addLayout(cuerpo, 1);

    auto *rejilla = new QGridLayout;
    lbPorcentDescto = enlace(QStringLiteral("%"), QStringLiteral("lbPorcentDescto"), this);
    lbImporteDescto = enlace(QStringLiteral("$"), QStringLiteral("lbImporteDescto"), this);
    lbPorcentCargo = enlace(QStringLiteral("%"), QStringLiteral("lbPorcentCargo"), this);
    lbImporteCargo = enlace(QStringLiteral("$"), QStringLiteral("lbImporteCargo"), this);
    edDescto = importe(QStringLiteral("edDescto"), this);
    edCargos = importe(QStringLiteral("edCargos"), this);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("<u>D</u>escuento"), this), 0, 0);
    // The underlined letters are the Alt keys of the two percentages.
    rejilla->addWidget(lbPorcentDescto, 0, 1);
    rejilla->addWidget(lbImporteDescto, 0, 2);
    rejilla->addWidget(edDescto, 0, 3);
    rejilla->addWidget(apariencia::etiqueta(QStringLiteral("<u>C</u>argo"), this), 1, 0);
    rejilla->addWidget(lbPorcentCargo, 1, 1);
    rejilla->addWidget(lbImporteCargo, 1, 2);
    rejilla->addWidget(edCargos, 1, 3);
    izquierda->addLayout(rejilla);

    gbOpciones = new QGroupBox(QStringLiteral("Otras opciones de impresión "), this);
    gbOpciones->setObjectName(QStringLiteral("gbOpciones"));
    auto *opciones = new QVBoxLayout(gbOpciones);
    chkImptos = new QCheckBox(QStringLiteral("Desglosar impuestos"), gbOpciones);
    chkImptos->setObjectName(QStringLiteral("chkImptos"));
    chkPropina = new QCheckBox(QStringLiteral("Imprimir propina"), gbOpciones);
    chkPropina->setObjectName(QStringLiteral("chkPropina"));
    // As high as a finger needs, with a box to match.
    for (QCheckBox *c : {chkImptos, chkPropina}) {
        c->setMinimumHeight(44);
        c->setStyleSheet(QStringLiteral("QCheckBox::indicator { width: 26px; height: 26px; }"));
    }
    opciones->addWidget(chkImptos);
    opciones->addWidget(chkPropina);
    izquierda->addWidget(gbOpciones);
    izquierda->addStretch();

    auto *botones = new QHBoxLayout;
    // "Imprimir" on maroon; "Capturar" on blue when a take-away sale starts.
    fbtnImprime = apariencia::boton(logica.paraLlevar() ? QStringLiteral("Capturar") : QStringLiteral("Imprimir"),
                                    QStringLiteral("fbtnImprime"), this);
    fbtnImprime->fancyEffects()->setFaceColor(logica.paraLlevar() ? QColor(83, 115, 198) : QColor(128, 0, 0));
    fbtnCancelar = apariencia::boton(QStringLiteral("Cancelar"), QStringLiteral("fbtnCancelar"), this);
    botones->addStretch();
    botones->addWidget(fbtnImprime);
    botones->addWidget(fbtnCancelar);
    izquierda->addLayout(botones);
    // The customer area, at the right when the branch delivers.
    creaAreaCliente();
    cuerpo->addWidget(scrCliente, 1);
    scrCliente->setVisible(logica.domicilio != nullptr);

    connect(lbPorcentDescto, &QPushButton::clicked, this, &TfmImprimeCta::lbPorcentDesctoClick);
    connect(lbPorcentCargo, &QPushButton::clicked, this, &TfmImprimeCta::lbPorcentCargoClick);
    connect(lbImporteDescto, &QPushButton::clicked, this, &TfmImprimeCta::lbImporteDesctoClick);
    connect(lbImporteCargo, &QPushButton::clicked, this, &TfmImprimeCta::lbImporteCargoClick);
    connect(fbtnImprime, &TDsFancyButton::clicked, this, &TfmImprimeCta::fbtnImprimeClick);
    connect(fbtnCancelar, &TDsFancyButton::clicked, this, &TfmImprimeCta::fbtnCancelarClick);
}

void TfmImprimeCta::muestraCampos()
{
    const QSignalBlocker b1(chkImptos), b2(chkPropina);
    lbMesa->setText(logica_.lbMesa);
    edDescto->setText(logica_.edDescto);
    edCargos->setText(logica_.edCargos);
    chkImptos->setChecked(logica_.chkImptos);
    chkPropina->setChecked(logica_.chkPropina);
    chkImptos->setEnabled(logica_.opcionesHabilitadas);
    chkPropina->setEnabled(logica_.opcionesHabilitadas);
    lbImporteDescto->setVisible(logica_.importesVisibles);
    lbImporteCargo->setVisible(logica_.importesVisibles);
    muestraCliente();
}

void TfmImprimeCta::muestraCliente()
{
    scrCliente->setVisible(logica_.domicilio != nullptr);
    if (!logica_.domicilio)
        return;
    const ClienteDomicilio &c = *logica_.domicilio;
    edRFC->setText(c.edRFC);
    lblMesActual->setText(c.mesActual);
    lblMesAnterior->setText(c.mesAnterior);
    edNombreCompleto->setText(c.nombreCompleto());
    edDomicilio->setText(c.domicilio());
    edCiudadEdo->setText(c.ciudadEdo());
    edCPResumen->setText(c.cliente ? c.cliente->cp : QString());
    edTelResumen->setText(c.cliente ? c.cliente->telefono : QString());
    edObsResumen->setText(c.cliente ? c.cliente->observaciones : QString());
    switch (c.pagina) {
    case ClienteDomicilio::Pagina::Datos:
        pcFacturacion->setCurrentWidget(tsDatosFact);
        break;
    case ClienteDomicilio::Pagina::Ficha: {
        const bool nueva = pcFacturacion->currentWidget() != tsDatosCte;
        pcFacturacion->setCurrentWidget(tsDatosCte);
        if (!nueva)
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
        cbSexo->setCurrentIndex(std::max(0, cbSexo->findText(f.sexo)));
        edObservaciones->setText(f.observaciones);
        edNombre->setFocus();
        break;
    }
    case ClienteDomicilio::Pagina::Busqueda:
        if (pcFacturacion->currentWidget() != tsDatosBuscar) {
            pcFacturacion->setCurrentWidget(tsDatosBuscar);
            edNombreBuscar->setFocus();
        }
        edNombreBuscar->setText(c.edNombreBuscar);
        grBuscaCte->setRowCount(int(c.hallados.size()));
        for (int i = 0; i < int(c.hallados.size()); ++i) {
            grBuscaCte->setItem(i, 0, new QTableWidgetItem(c.hallados.at(std::size_t(i)).telefono));
            grBuscaCte->setItem(i, 1, new QTableWidgetItem(c.hallados.at(std::size_t(i)).nombre));
        }
        if (!c.hallados.empty() && grBuscaCte->currentRow() < 0)
            grBuscaCte->selectRow(0);
        break;
    }
}

void TfmImprimeCta::leeCampos()
{
    logica_.chkImptos = chkImptos->isChecked();
    logica_.chkPropina = chkPropina->isChecked();
    if (!logica_.domicilio)
        return;
    ClienteDomicilio &c = *logica_.domicilio;
    c.edRFC = edRFC->text();
    c.edNombreBuscar = edNombreBuscar->text();
    if (c.pagina != ClienteDomicilio::Pagina::Ficha)
        return;
    FichaCliente &f = c.ficha;
    f.datos.nombre = edNombre->text();
    f.datos.a_paterno = edPaterno->text();
    f.datos.a_materno = edMaterno->text();
    f.datos.calle_num = edCalle->text();
    f.datos.colonia = edColonia->text();
    f.datos.estado = cbEstado->currentText();
    f.datos.ciudad = cbCiudad->currentText();
    f.cp = edCP->text();
    f.telefono = edTelefono->text();
    f.fax = edFax->text();
    f.sexo = cbSexo->currentText();
    f.observaciones = edObservaciones->text();
}

// Runs a handler of the customer area over the fields as typed and shows
// the result.
void TfmImprimeCta::cliente(const std::function<void()> &accion)
{
    if (!logica_.domicilio)
        return;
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
    edRFC->setFocus();
}

void TfmImprimeCta::btNombreBuscarClick()
{
    grBuscaCte->setRowCount(0);
    cliente([&] { logica_.domicilio->buscaNombre(); });
}

void TfmImprimeCta::btNombreAceptarClick()
{
    const int fila = grBuscaCte->currentRow();
    cliente([&] { logica_.domicilio->aceptaNombre(fila); });
}

void TfmImprimeCta::btNombresCancelarClick()
{
    cliente([&] { logica_.domicilio->cancelaNombre(); });
}

void TfmImprimeCta::alMostrarse()
{
    muestraCampos();
}

void TfmImprimeCta::alCerrarse()
{
    if (terminado_)
        return;
    terminado_ = true;
    protege(preguntas_, [&] { logica_.cancela(); });
}

void TfmImprimeCta::tras(int resultado)
{
    if (resultado == int(ImprimeCta::Resultado::Cerrar)) {
        terminado_ = true;
        accept();
        return;
    }
    // A change of percentage shows the header again; the options typed so
    // far stay.
    const bool imptos = chkImptos->isChecked(), propina = chkPropina->isChecked();
    muestraCampos();
    const QSignalBlocker b1(chkImptos), b2(chkPropina);
    chkImptos->setChecked(imptos);
    chkPropina->setChecked(propina);
}

void TfmImprimeCta::lbPorcentDesctoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.porcentaje(true)); });
    tras(r);
}

void TfmImprimeCta::lbPorcentCargoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.porcentaje(false)); });
    tras(r);
}

void TfmImprimeCta::lbImporteDesctoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.importe(true)); });
    tras(r);
}

void TfmImprimeCta::lbImporteCargoClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.importe(false)); });
    tras(r);
}

void TfmImprimeCta::fbtnImprimeClick()
{
    leeCampos();
    int r = 0;
    protege(preguntas_, [&] { r = int(logica_.confirma()); });
    tras(r);
}

void TfmImprimeCta::fbtnCancelarClick()
{
    int r = int(ImprimeCta::Resultado::Cerrar);
    protege(preguntas_, [&] { r = int(logica_.cancela()); });
    tras(r);
}

void TfmImprimeCta::keyPressEvent(QKeyEvent *e)
{
    const bool alt = e->modifiers() & Qt::AltModifier;
    switch (e->key()) {
    case Qt::Key_F7:
    case Qt::Key_F10:
        fbtnImprimeClick();
        return;
    case Qt::Key_Escape:
        fbtnCancelarClick();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return; // Enter in a field never closes the dialog
    case Qt::Key_C:
        if (alt) {
            lbPorcentCargoClick();
            return;
        }
        break;
    case Qt::Key_D:
        if (alt) {
            lbPorcentDesctoClick();
            return;
        }
        break;
    default:
        break;
    }
    TfmBase::keyPressEvent(e);
}

} // namespace vendaro

namespace vendaro {

// Touch terminals fill the customer's fields through the keyboards; the
// answer replaces the field.
bool TfmImprimeCta::eventFilter(QObject *obj, QEvent *e)
{
    if (!logica_.domicilio || !logica_.domicilio->conTeclado())
        return TfmBase::eventFilter(obj, e);
    if (e->type() == QEvent::MouseButtonRelease) {
        if (obj == edRFC) {
            cliente([&] { logica_.domicilio->clicRFC(); });
            return false;
        }
        if (obj == edNombreBuscar) {
            cliente([&] { logica_.domicilio->clicNombreBuscar(); });
            return false;
        }
        struct Campo {
            QLineEdit *caja;
            const char *texto;
        };
        const Campo campos[] = {{edNombre, "Nombre..."},          {edPaterno, "Apellido paterno..."},
                                {edMaterno, "Apellido materno..."}, {edCalle, "Calle y número..."},
                                {edColonia, "Colonia..."},        {edObservaciones, "Observaciones..."}};
        for (const Campo &c : campos) {
            if (obj != c.caja)
                continue;
            const QString t = preguntas_.pideTexto(false, QString::fromUtf8(c.texto), true, false);
            if (!t.isEmpty())
                c.caja->setText(t.toUpper().left(c.caja->maxLength()));
            return false;
        }
        if (obj == edCP) {
            QString t = preguntas_.pideTexto(false, QStringLiteral("Código postal..."), true, true).trimmed();
            if (t.isEmpty() || t == QStringLiteral("0"))
                t = QStringLiteral("00000");
            edCP->setText(t.left(5));
            return false;
        }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        QComboBox *combo = obj == cbCiudad->lineEdit() ? cbCiudad : obj == cbEstado->lineEdit() ? cbEstado : nullptr;
        if (combo) {
            const QString t = preguntas_.pideTexto(
                false, combo == cbCiudad ? QStringLiteral("Ciudad...") : QStringLiteral("Estado..."), true, false);
            if (!t.isEmpty())
                combo->setEditText(t.toUpper().left(50));
            return true;
        }
    }
    return TfmBase::eventFilter(obj, e);
}

} // namespace vendaro
