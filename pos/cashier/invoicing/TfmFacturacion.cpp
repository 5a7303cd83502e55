// The invoicing tab's widgets: they copy what the user typed into the logic,
// call it, and show what it holds.
#include "pos/cashier/invoicing/TfmFacturacion.h"

#include "pos/cashier/invoicing/DisenadorFactura.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

template <typename T>
T *nombrado(T *w, const char *nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

QLineEdit *caja(const char *nombre, const QString &patron = {}, int largo = 0)
{
    auto *e = nombrado(new QLineEdit, nombre);
    if (!patron.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}

// Texts typed in upper case, as the customer fields keep them.
void mayusculas(QLineEdit *e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

TfmFacturacion::TfmFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : QWidget(parent), dm_(dm), preguntas_(preguntas), logica_(dm, preguntas)
{
    setObjectName(QStringLiteral("tsFacturacion"));
    logica_.muestra = [this](const FormatoFactura &f, const ValoresFactura &v, const QString &impresora) {
        muestraFactura(f, v, impresora, window());
    };
    pcFacturacion = nombrado(new QStackedWidget, "pcFacturacion");
    pcFacturacion->addWidget(creaPaginaFactura());
    pcFacturacion->addWidget(creaPaginaCliente());
    pcFacturacion->addWidget(creaPaginaBuscar());
    pcFacturacion->addWidget(creaPaginaDiseno());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(pcFacturacion);

    edFolio->installEventFilter(this);
    edReferencia->installEventFilter(this);
    edRFC->installEventFilter(this);
    edNombreBuscar->installEventFilter(this);
    gbNumFact->installEventFilter(this);
    lbNumFact->installEventFilter(this);

    connect(rbTotal, &QRadioButton::clicked, this, &TfmFacturacion::rbTotalClick);
    connect(rbDividir, &QRadioButton::clicked, this, &TfmFacturacion::rbDividirClick);
    connect(rbImporte, &QRadioButton::clicked, this, &TfmFacturacion::rbImporteClick);
    connect(btFolioAceptar, &QPushButton::clicked, this, &TfmFacturacion::btFolioAceptarClick);
    connect(btBuscarNombre, &QPushButton::clicked, this, &TfmFacturacion::btBuscarNombreClick);
    connect(btNombreBuscar, &QPushButton::clicked, this, &TfmFacturacion::btNombreBuscarClick);
    connect(btNombreAceptar, &QPushButton::clicked, this, &TfmFacturacion::btNombreAceptarClick);
    connect(btNombresCancelar, &QPushButton::clicked, this, &TfmFacturacion::btNombresCancelarClick);
    connect(btCambiarDatos, &QPushButton::clicked, this, &TfmFacturacion::btCambiarDatosClick);
    connect(btCteAceptar, &QPushButton::clicked, this, &TfmFacturacion::btCteAceptarClick);
    connect(btCteCancelar, &QPushButton::clicked, this, &TfmFacturacion::btCteCancelarClick);
    connect(btFactImprimir, &QPushButton::clicked, this, &TfmFacturacion::btFactImprimirClick);
    connect(btFactRegresar, &QPushButton::clicked, this, &TfmFacturacion::btFactRegresarClick);
    connect(btFacturaAbrir, &QPushButton::clicked, this, &TfmFacturacion::btFacturaAbrirClick);
    connect(btFacturaGuardar, &QPushButton::clicked, this, &TfmFacturacion::btFacturaGuardarClick);
    connect(btFacturaRegresar, &QPushButton::clicked, this, &TfmFacturacion::btFacturaRegresarClick);

    accion([this] { logica_.alMostrar(); });
}

QWidget *TfmFacturacion::creaPaginaFactura()
{
    auto *pagina = nombrado(new QWidget, "tsDatosFact");
    gbDatosCta = nombrado(new QGroupBox(QStringLiteral(" Datos de la cuenta ")), "gbDatosCta");
    edFolio = caja("edFolio", QStringLiteral("\\d{0,9}"));
    btFolioAceptar = nombrado(new QPushButton(QStringLiteral("Aceptar")), "btFolioAceptar");
    rbTotal = nombrado(new QRadioButton(QStringLiteral("Por el importe total")), "rbTotal");
    rbDividir = nombrado(new QRadioButton(QStringLiteral("Dividir el total en")), "rbDividir");
    rbImporte = nombrado(new QRadioButton(QStringLiteral("Por la cantidad de")), "rbImporte");
    rbTotal->setChecked(true);
    edDividir = caja("edDividir", QStringLiteral("\\d{0,3}"));
    edImporte = caja("edImporte", QStringLiteral("\\d{0,9}(\\.\\d{0,2})?"));
    edTotal = caja("edTotal");
    edTotal->setReadOnly(true);
    edPropina = caja("edPropina", QStringLiteral("\\d{0,9}(\\.\\d{0,2})?"));
    cbxFormaPago = nombrado(new QComboBox, "cbxFormaPago");
    edReferencia = caja("edReferencia", QStringLiteral("\\d{0,30}"));
    auto *g = new QGridLayout(gbDatosCta);
    g->addWidget(new QLabel(QStringLiteral("Folio")), 0, 0);
    g->addWidget(edFolio, 0, 1);
    g->addWidget(btFolioAceptar, 0, 2);
    g->addWidget(rbTotal, 1, 0, 1, 2);
    g->addWidget(rbDividir, 2, 0);
    g->addWidget(edDividir, 2, 1);
    g->addWidget(rbImporte, 3, 0);
    g->addWidget(edImporte, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Total")), 4, 0);
    g->addWidget(edTotal, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Propina")), 5, 0);
    g->addWidget(edPropina, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Forma Pago")), 6, 0);
    g->addWidget(cbxFormaPago, 6, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Referencia")), 7, 0);
    g->addWidget(edReferencia, 7, 1, 1, 2);

    auto *gbCliente = nombrado(new QGroupBox(QStringLiteral(" Datos del cliente")), "gbDatosCte");
    edRFC = caja("edRFC", QStringLiteral("[A-Za-z0-9&Ññ-]{0,20}"));
    mayusculas(edRFC);
    btBuscarNombre = nombrado(new QPushButton(QStringLiteral("Buscar por nombre...")), "btBuscarNombre");
    btCambiarDatos = nombrado(new QPushButton(QStringLiteral("Cambiar datos")), "btCambiarDatos");
    btFactImprimir = nombrado(new QPushButton(QStringLiteral("Imprimir")), "btFactImprimir");
    btFactRegresar = nombrado(new QPushButton(QStringLiteral("Finalizar")), "btFactRegresar");
    gbNumFact = nombrado(new QGroupBox(QStringLiteral("Factura")), "gbNumFact");
    lbNumFact = nombrado(new QLabel, "lbNumFact");
    lbNumFact->setAlignment(Qt::AlignCenter);
    QFont grande = lbNumFact->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    lbNumFact->setFont(grande);
    (new QVBoxLayout(gbNumFact))->addWidget(lbNumFact);
    gbNumFact->setMinimumWidth(140);
    lbNombre = nombrado(new QLabel, "lbNombre");
    lbDomicilio = nombrado(new QLabel, "lbDomicilio");
    lbCiudad = nombrado(new QLabel, "lbCiudad");
    lbCP = nombrado(new QLabel, "lbCP");
    lbTel = nombrado(new QLabel, "lbTel");
    lbObservaciones = nombrado(new QLabel, "lbObservaciones");
    lbObservaciones->setWordWrap(true);
    auto *c = new QGridLayout(gbCliente);
    c->addWidget(new QLabel(QStringLiteral("rfc / tel")), 0, 0);
    c->addWidget(edRFC, 0, 1);
    c->addWidget(btBuscarNombre, 0, 2);
    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {btCambiarDatos, btFactImprimir, btFactRegresar}) {
        b->setMinimumHeight(40);
        botones->addWidget(b);
    }
    botones->addWidget(gbNumFact);
    botones->addStretch();
    auto *resumen = new QFormLayout;
    resumen->addRow(QStringLiteral("Nombre /Razón social"), lbNombre);
    resumen->addRow(QStringLiteral("Domicilio"), lbDomicilio);
    resumen->addRow(QStringLiteral("Ciudad"), lbCiudad);
    resumen->addRow(QStringLiteral("C.P."), lbCP);
    resumen->addRow(QStringLiteral("Tel."), lbTel);
    resumen->addRow(QStringLiteral("Observaciones"), lbObservaciones);
    c->addLayout(resumen, 1, 0, 1, 3);
    c->addLayout(botones, 0, 3, 3, 1);
    c->setRowStretch(2, 1);

    auto *lay = new QHBoxLayout(pagina);
    lay->addWidget(gbDatosCta);
    lay->addWidget(gbCliente, 1);
    return pagina;
}

QWidget *TfmFacturacion::creaPaginaCliente()
{
    auto *pagina = nombrado(new QWidget, "tsDatosCte");
    auto *generales = new QGroupBox(QStringLiteral(" Datos generales "));
    auto *otros = new QGroupBox(QStringLiteral(" Otro datos "));
    lbIdCliente = nombrado(new QLabel, "lbIdCliente");
    edCteRFC = caja("edCteRFC", QStringLiteral("[A-Za-z0-9&Ññ-]{0,15}"), 15);
    edCteNombre = caja("edCteNombre", {}, 40);
    edCteAPaterno = caja("edCteAPaterno", {}, 40);
    edCteAMaterno = caja("edCteAMaterno", {}, 40);
    edCteCalle = caja("edCteCalle", {}, 100);
    edCteColonia = caja("edCteColonia", {}, 50);
    edCteCP = caja("edCteCP", QStringLiteral("\\d{0,5}"), 5);
    cbCteEstado = nombrado(new QComboBox, "cbCteEstado");
    cbCteCiudad = nombrado(new QComboBox, "cbCteCiudad");
    for (QComboBox *cb : {cbCteEstado, cbCteCiudad}) {
        cb->setEditable(true);
        cb->lineEdit()->setMaxLength(50);
        mayusculas(cb->lineEdit());
    }
    edCteCURP = caja("edCteCURP", {}, 18);
    edCteTelefono = caja("edCteTelefono", {}, 20);
    edCteCorreo = caja("edCteCorreo", {}, 100);
    cbCteSexo = nombrado(new QComboBox, "cbCteSexo");
    cbCteSexo->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    edCteFax = caja("edCteFax", {}, 20);
    edCteFechaNac = caja("edCteFechaNac", QStringLiteral("[0-9/]{0,10}"), 10);
    edCteFechaNac->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    edCteObservaciones = caja("edCteObservaciones", {}, 255);
    edCteTarjeta = caja("edCteTarjeta", {}, 40);
    for (QLineEdit *e : {edCteRFC, edCteNombre, edCteAPaterno, edCteAMaterno, edCteCalle, edCteColonia, edCteCURP,
                         edCteObservaciones})
        mayusculas(e);
    auto *fg = new QFormLayout(generales);
    fg->addRow(QStringLiteral("No.Cliente"), lbIdCliente);
    fg->addRow(QStringLiteral("R.F.C.*"), edCteRFC);
    fg->addRow(QStringLiteral("Nombre(s)*"), edCteNombre);
    fg->addRow(QStringLiteral("A.Paterno"), edCteAPaterno);
    fg->addRow(QStringLiteral("A.Materno"), edCteAMaterno);
    fg->addRow(QStringLiteral("Calle y num*"), edCteCalle);
    fg->addRow(QStringLiteral("Colonia*"), edCteColonia);
    fg->addRow(QStringLiteral("Estado*"), cbCteEstado);
    fg->addRow(QStringLiteral("Ciudad*"), cbCteCiudad);
    fg->addRow(QStringLiteral("C.P*"), edCteCP);
    auto *fo = new QFormLayout(otros);
    fo->addRow(QStringLiteral("CURP"), edCteCURP);
    fo->addRow(QStringLiteral("Teléfono"), edCteTelefono);
    fo->addRow(QStringLiteral("Correo-E"), edCteCorreo);
    fo->addRow(QStringLiteral("Sexo"), cbCteSexo);
    fo->addRow(QStringLiteral("Fax"), edCteFax);
    fo->addRow(QStringLiteral("Fecha nac"), edCteFechaNac);
    fo->addRow(QStringLiteral("Observaciones"), edCteObservaciones);
    fo->addRow(QStringLiteral("Tarjeta"), edCteTarjeta);
    btCteAceptar = nombrado(new QPushButton(QStringLiteral("Aceptar")), "btCteAceptar");
    btCteCancelar = nombrado(new QPushButton(QStringLiteral("Cancelar")), "btCteCancelar");
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btCteAceptar);
    botones->addWidget(btCteCancelar);
    auto *lay = new QGridLayout(pagina);
    lay->addWidget(generales, 0, 0);
    lay->addWidget(otros, 0, 1);
    lay->addLayout(botones, 1, 0, 1, 2);
    lay->setRowStretch(2, 1);
    return pagina;
}

QWidget *TfmFacturacion::creaPaginaBuscar()
{
    auto *pagina = nombrado(new QWidget, "tsDatosBuscar");
    auto *gb = new QGroupBox(QStringLiteral(" Búsqueda de cliente por nombre "));
    edNombreBuscar = caja("edNombreBuscar", {}, 60);
    mayusculas(edNombreBuscar);
    btNombreBuscar = nombrado(new QPushButton(QStringLiteral("Buscar")), "btNombreBuscar");
    grBuscar = nombrado(new QTableWidget(0, 3), "grBuscar");
    grBuscar->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("R.F.C."), QStringLiteral("Nombre")});
    grBuscar->horizontalHeader()->setStretchLastSection(true);
    grBuscar->setSelectionBehavior(QAbstractItemView::SelectRows);
    grBuscar->setSelectionMode(QAbstractItemView::SingleSelection);
    grBuscar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btNombreAceptar = nombrado(new QPushButton(QStringLiteral("Aceptar")), "btNombreAceptar");
    btNombresCancelar = nombrado(new QPushButton(QStringLiteral("Cancelar")), "btNombresCancelar");
    auto *g = new QGridLayout(gb);
    g->addWidget(edNombreBuscar, 0, 0);
    g->addWidget(btNombreBuscar, 0, 1);
    g->addWidget(grBuscar, 1, 0, 1, 2);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btNombreAceptar);
    botones->addWidget(btNombresCancelar);
    g->addLayout(botones, 2, 0, 1, 2);
    connect(grBuscar, &QTableWidget::cellDoubleClicked, this, &TfmFacturacion::btNombreAceptarClick);
    (new QVBoxLayout(pagina))->addWidget(gb);
    return pagina;
}

QWidget *TfmFacturacion::creaPaginaDiseno()
{
    auto *pagina = nombrado(new QWidget, "tsFactura");
    dpFactura = nombrado(new DisenadorFactura, "dpFactura");
    btFacturaAbrir = nombrado(new QPushButton(QStringLiteral("Abrir")), "btFacturaAbrir");
    btFacturaGuardar = nombrado(new QPushButton(QStringLiteral("Guardar")), "btFacturaGuardar");
    btFacturaRegresar = nombrado(new QPushButton(QStringLiteral("Regresar")), "btFacturaRegresar");
    auto *botones = new QHBoxLayout;
    botones->addWidget(btFacturaAbrir);
    botones->addWidget(btFacturaGuardar);
    botones->addWidget(btFacturaRegresar);
    botones->addStretch();
    auto *lay = new QVBoxLayout(pagina);
    lay->addLayout(botones);
    lay->addWidget(dpFactura, 1);
    return pagina;
}

void TfmFacturacion::accion(const std::function<void()> &f)
{
    protege(preguntas_, f);
    muestraCampos();
}

void TfmFacturacion::leeCampos()
{
    Facturacion &l = logica_;
    l.folio = edFolio->text();
    l.dividir = edDividir->text();
    l.importe = edImporte->text();
    if (l.propinaEditable)
        l.propina = edPropina->text();
    l.referencia = edReferencia->text();
    l.formaPago = cbxFormaPago->currentIndex();
    l.rfc = edRFC->text();
}

void TfmFacturacion::leeCliente()
{
    ClienteFactura &c = logica_.edicion;
    c.rfc = edCteRFC->text().trimmed();
    c.nombre = edCteNombre->text().trimmed();
    c.aPaterno = edCteAPaterno->text().trimmed();
    c.aMaterno = edCteAMaterno->text().trimmed();
    c.calleNum = edCteCalle->text().trimmed();
    c.colonia = edCteColonia->text().trimmed();
    c.estado = cbCteEstado->currentText().trimmed();
    c.ciudad = cbCteCiudad->currentText().trimmed();
    c.cp = edCteCP->text().trimmed();
    c.curp = edCteCURP->text().trimmed();
    c.telefono = edCteTelefono->text().trimmed();
    c.correo = edCteCorreo->text().trimmed();
    c.sexo = cbCteSexo->currentText();
    c.fax = edCteFax->text().trimmed();
    c.fechaNacimiento = QDate::fromString(edCteFechaNac->text(), QStringLiteral("dd/MM/yyyy"));
    c.observaciones = edCteObservaciones->text();
    c.codigoTarjeta = edCteTarjeta->text().trimmed();
}

void TfmFacturacion::muestraCampos()
{
    const Facturacion &l = logica_;
    const QList<QWidget *> todos = findChildren<QWidget *>();
    std::vector<std::unique_ptr<QSignalBlocker>> bloqueos;
    for (QWidget *w : todos)
        bloqueos.push_back(std::make_unique<QSignalBlocker>(w));
    edFolio->setText(l.folio);
    edDividir->setText(l.dividir);
    edImporte->setText(l.importe);
    edTotal->setText(l.total);
    edPropina->setText(l.propina);
    edPropina->setReadOnly(!l.propinaEditable);
    edReferencia->setText(l.referencia);
    rbTotal->setChecked(l.modo == Facturacion::Modo::Total);
    rbDividir->setChecked(l.modo == Facturacion::Modo::Dividir);
    rbImporte->setChecked(l.modo == Facturacion::Modo::Importe);
    if (cbxFormaPago->count() != l.formasPago.size()) {
        cbxFormaPago->clear();
        cbxFormaPago->addItems(l.formasPago);
    }
    cbxFormaPago->setCurrentIndex(l.formaPago);
    gbDatosCta->setEnabled(l.grupoCuenta);
    edRFC->setText(l.rfc);
    lbNumFact->setText(l.numFact);
    lbNumFact->setVisible(l.numFactVisible);
    const ClienteFactura c = l.cliente.value_or(ClienteFactura());
    lbNombre->setText(c.nombreCompleto().trimmed());
    lbDomicilio->setText(l.cliente ? c.domicilio() : QString());
    lbCiudad->setText(l.cliente ? c.ciudadEdo() : QString());
    lbCP->setText(c.cp);
    lbTel->setText(c.telefono);
    lbObservaciones->setText(c.observaciones);

    const ClienteFactura &e = l.edicion;
    lbIdCliente->setText(e.idCliente > 0 ? QString::number(e.idCliente) : QString());
    edCteRFC->setText(e.rfc);
    edCteNombre->setText(e.nombre);
    edCteAPaterno->setText(e.aPaterno);
    edCteAMaterno->setText(e.aMaterno);
    edCteCalle->setText(e.calleNum);
    edCteColonia->setText(e.colonia);
    cbCteEstado->clear();
    cbCteEstado->addItems(l.estados);
    cbCteEstado->setCurrentText(e.estado);
    cbCteCiudad->clear();
    cbCteCiudad->addItems(l.ciudades);
    cbCteCiudad->setCurrentText(e.ciudad);
    edCteCP->setText(e.cp);
    edCteCURP->setText(e.curp);
    edCteTelefono->setText(e.telefono);
    edCteCorreo->setText(e.correo);
    cbCteSexo->setCurrentText(e.sexo);
    edCteFax->setText(e.fax);
    edCteFechaNac->setText(e.fechaNacimiento.isValid() ? e.fechaNacimiento.toString(QStringLiteral("dd/MM/yyyy"))
                                                        : QString());
    edCteObservaciones->setText(e.observaciones);
    edCteTarjeta->setText(e.codigoTarjeta);

    grBuscar->setRowCount(int(l.encontrados.size()));
    for (int i = 0; i < int(l.encontrados.size()); ++i) {
        const ClienteEncontrado &r = l.encontrados[size_t(i)];
        grBuscar->setItem(i, 0, new QTableWidgetItem(QString::number(r.idCliente)));
        grBuscar->setItem(i, 1, new QTableWidgetItem(r.rfc));
        grBuscar->setItem(i, 2, new QTableWidgetItem(r.nombre));
    }
    if (!l.encontrados.empty() && grBuscar->currentRow() < 0)
        grBuscar->selectRow(0);

    pcFacturacion->setCurrentIndex(int(l.pagina));
    bloqueos.clear();
    switch (l.foco) {
    case Facturacion::Foco::Folio: edFolio->setFocus(); break;
    case Facturacion::Foco::ModoTotal: rbTotal->setFocus(); break;
    case Facturacion::Foco::Dividir: edDividir->setFocus(); break;
    case Facturacion::Foco::Importe: edImporte->setFocus(); break;
    case Facturacion::Foco::Rfc: edRFC->setFocus(); break;
    case Facturacion::Foco::Nombre: edCteNombre->setFocus(); break;
    case Facturacion::Foco::Ninguno: break;
    }
    logica_.foco = Facturacion::Foco::Ninguno;
}

bool TfmFacturacion::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (o == edFolio || o == edReferencia) {
                edFolioKeyDown();
                return true;
            }
            if (o == edRFC) {
                edRFCKeyDown();
                return true;
            }
            if (o == edNombreBuscar) {
                btNombreBuscarClick();
                return true;
            }
        }
    } else if (e->type() == QEvent::MouseButtonRelease && (o == gbNumFact || o == lbNumFact)) {
        gbNumFactClick();
        return true;
    }
    return QWidget::eventFilter(o, e);
}

void TfmFacturacion::alEntrarTab()
{
    leeCampos();
    accion([this] { logica_.alEntrar(); });
}

void TfmFacturacion::alDejarTab()
{
    protege(preguntas_, [this] { logica_.dejaTab(); });
    dpFactura->fijaFormato(std::nullopt);
    muestraCampos();
}

void TfmFacturacion::edFolioKeyDown()
{
    leeCampos();
    accion([this] { logica_.cargaFolio(); });
}

void TfmFacturacion::rbTotalClick()
{
    leeCampos();
    accion([this] { logica_.eligeModo(Facturacion::Modo::Total); });
}

void TfmFacturacion::rbDividirClick()
{
    leeCampos();
    accion([this] { logica_.eligeModo(Facturacion::Modo::Dividir); });
}

void TfmFacturacion::rbImporteClick()
{
    leeCampos();
    accion([this] { logica_.eligeModo(Facturacion::Modo::Importe); });
}

void TfmFacturacion::btFolioAceptarClick()
{
    leeCampos();
    accion([this] { logica_.aceptar(); });
}

void TfmFacturacion::edRFCKeyDown()
{
    leeCampos();
    accion([this] { logica_.buscaRfc(); });
}

void TfmFacturacion::btBuscarNombreClick()
{
    leeCampos();
    edNombreBuscar->clear();
    accion([this] { logica_.abreBusqueda(); });
    edNombreBuscar->setFocus();
}

void TfmFacturacion::btNombreBuscarClick()
{
    const QString texto = edNombreBuscar->text();
    accion([this, texto] { logica_.buscaNombre(texto); });
}

void TfmFacturacion::btNombreAceptarClick()
{
    const int fila = grBuscar->currentRow();
    accion([this, fila] { logica_.aceptaBusqueda(fila); });
}

void TfmFacturacion::btNombresCancelarClick()
{
    accion([this] { logica_.cancelaBusqueda(); });
}

void TfmFacturacion::btCambiarDatosClick()
{
    leeCampos();
    accion([this] { logica_.cambiarDatos(); });
}

void TfmFacturacion::btCteAceptarClick()
{
    leeCliente();
    accion([this] { logica_.aceptaCliente(); });
}

void TfmFacturacion::btCteCancelarClick()
{
    accion([this] { logica_.cancelaCliente(); });
}

void TfmFacturacion::btFactImprimirClick()
{
    leeCampos();
    Facturacion::Resultado r = Facturacion::Resultado::Listo;
    accion([this, &r] { r = logica_.imprimir(); });
    if (r == Facturacion::Resultado::Sale)
        emit regresa();
}

void TfmFacturacion::btFactRegresarClick()
{
    leeCampos();
    accion([this] { logica_.finalizar(); });
    emit regresa();
}

void TfmFacturacion::gbNumFactClick()
{
    accion([this] { logica_.abreDisenador(); });
}

void TfmFacturacion::btFacturaAbrirClick()
{
    accion([this] {
        if (logica_.abrirDiseno())
            dpFactura->fijaFormato(logica_.diseno);
    });
}

void TfmFacturacion::btFacturaGuardarClick()
{
    if (!dpFactura->tieneFormato())
        return;
    logica_.diseno = dpFactura->formato();
    accion([this] {
        if (logica_.guardarDiseno())
            dpFactura->fijaFormato(std::nullopt);
    });
}

void TfmFacturacion::btFacturaRegresarClick()
{
    dpFactura->fijaFormato(std::nullopt);
    accion([this] { logica_.regresarDiseno(); });
}

QWidget *creaPaginaFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *padre)
{
    return new TfmFacturacion(dm, preguntas, padre);
}

void dejaFacturacion(QWidget *pagina)
{
    if (auto *p = qobject_cast<TfmFacturacion *>(pagina))
        p->alDejarTab();
}

} // namespace vendaro
