// The invoicing tab's widgets: they copy what the user typed into the logic,
// call it, and show what it holds.
#include "pos/cashier/invoicing/TfmFacturacion.h"

#include "pos/cashier/invoicing/DisenadorFactura.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/app/TecladoEnImpresion.h"
#include "pos/cashier/invoicing/VistaFactura.h"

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

// Builds the invoicing tab as four pages on one QStackedWidget over a Facturacion logic object.
// Each handler follows the same order: leeCampos or leeCliente copies the widgets' text into
// logica_, then accion runs one logic call under protege, and muestraCampos repaints every widget
// from the logic's state, including the page, the focus and the found-customers grid. Enter in the
// folio, reference, RFC and search fields, and a click on the invoice-number box, are caught by
// eventFilter and routed to the same handlers, and the on-screen keyboards call them too. The
// logic's muestra callback opens the invoice preview and puts the on-screen keyboard on its
// dialog.
template <typename T>
T *nombrado(T *w, const char *nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

} // namespace

TfmFacturacion::TfmFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *parent)
    : QWidget(parent), dm_(dm), preguntas_(preguntas), logica_(dm, preguntas)
{
    setObjectName(QStringLiteral("tsFacturacion"));
    // The logic calls this callback to preview an invoice for the named printer. The preview's
    // dialog gets the on-screen keyboard for its own fields.
    logica_.muestra = [this](const FormatoFactura &f, const ValoresFactura &v, const QString &impresora) {
        muestraFactura(f, v, impresora, window(), [this](QDialog &d) { tecladoEnImpresion(d, dm_, preguntas_); });
    };
    // The pages are added in the order that muestraCampos relies on, since it uses int(l.pagina)
    // as the stack index; reordering them breaks page switching.
    pcFacturacion = nombrado(new QStackedWidget, "pcFacturacion");
    pcFacturacion->addWidget(creaPaginaFactura());
    pcFacturacion->addWidget(creaPaginaCliente());
    pcFacturacion->addWidget(creaPaginaBuscar());
    pcFacturacion->addWidget(creaPaginaDiseno());
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(pcFacturacion);

    // The filters go on after the pages exist, because the creaPagina functions create these
    // widgets. Qt runs the filter installed last first, so on edRFC and edNombreBuscar this filter
    // sees events before any filter that tecladosEnCampos adds, and on edFolio and edReferencia
    // after it.
    edFolio->installEventFilter(this);
    edReferencia->installEventFilter(this);
    tecladosEnCampos();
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

    // The first repaint happens here, after the logic's alMostrar.
    accion([this] { logica_.alMostrar(); });
}

// A touch terminal types every field on the on-screen keyboards: numbers
// on the keypad; the RFC or phone, names, addresses and notes on the
// alphanumeric keyboard. A folio, an RFC or a name typed there is looked up
// at once, as Enter does.
void TfmFacturacion::tecladosEnCampos()
{
    auto *t = new TecladoEnCampos(dm_, preguntas_, this);
    using P = TecladoEnCampos::Peticion;
    const auto numero = [](const char *mensaje) { return P{QString::fromUtf8(mensaje), true}; };
    // numero and texto differ only in which of P's flags they set. The e-mail, birth date and card
    // entries build P directly and set neither flag.
    const auto texto = [](const char *mensaje) { return P{QString::fromUtf8(mensaje), false, true}; };
    P folio = numero("Indique número de folio...");
    folio.despues = [this] { edFolioKeyDown(); };
    t->agrega(edFolio, folio);
    t->agrega(edDividir, numero("Dividir el total en..."));
    t->agrega(edImporte, numero("Importe..."));
    t->agrega(edPropina, numero("Propina..."));
    t->agrega(edReferencia, numero("Referencia..."));
    P rfc = texto("Teléfono ó RFC...");
    rfc.despues = [this] { edRFCKeyDown(); };
    t->agrega(edRFC, rfc);
    P nombre = texto("Nombre ó apellidos...");
    nombre.despues = [this] { btNombreBuscarClick(); };
    t->agrega(edNombreBuscar, nombre);
    t->agrega(edCteRFC, texto("R.F.C..."));
    t->agrega(edCteNombre, texto("Nombre..."));
    t->agrega(edCteAPaterno, texto("Apellido paterno..."));
    t->agrega(edCteAMaterno, texto("Apellido materno..."));
    t->agrega(edCteCalle, texto("Calle y número..."));
    t->agrega(edCteColonia, texto("Colonia..."));
    t->agrega(cbCteEstado, texto("Estado..."));
    t->agrega(cbCteCiudad, texto("Ciudad..."));
    t->agrega(edCteCP, numero("Código postal..."));
    t->agrega(edCteCURP, texto("CURP..."));
    t->agrega(edCteTelefono, numero("Teléfono..."));
    t->agrega(edCteCorreo, P{QStringLiteral("Correo electrónico..."), false});
    t->agrega(edCteFax, numero("Fax..."));
    // The keypad has no "/": the date on the alphanumeric keyboard.
    t->agrega(edCteFechaNac, P{QStringLiteral("Fecha de nacimiento (dd/mm/aaaa)..."), false});
    t->agrega(edCteObservaciones, texto("Observaciones..."));
    t->agrega(edCteTarjeta, P{QStringLiteral("Tarjeta..."), false});
    // The designer page registers its own fields on the same keyboard object.
    dpFactura->tecladosEnCampos(*t);
    TecladoEnCampos::vigilaCaracteres(this, preguntas_);
}

// muestraCampos follows every protected call, so the widgets show the logic's state after each
// attempt, whatever f did.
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
    // A read-only tip is left as the logic computed it, so the widget's text cannot overwrite it.
    if (l.propinaEditable)
        l.propina = edPropina->text();
    l.referencia = edReferencia->text();
    l.formaPago = cbxFormaPago->currentIndex();
    l.rfc = edRFC->text();
}

// Every text is trimmed except the notes and the sex combo. A birth date that does not parse as
// dd/MM/yyyy gives an invalid QDate, while fechaNacimientoTexto keeps what was typed so the logic
// can refuse it.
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
    c.fechaNacimientoTexto = edCteFechaNac->text().trimmed();
    c.fechaNacimiento = QDate::fromString(c.fechaNacimientoTexto, QStringLiteral("dd/MM/yyyy"));
    c.observaciones = edCteObservaciones->text();
    c.codigoTarjeta = edCteTarjeta->text().trimmed();
}

void TfmFacturacion::muestraCampos()
{
    const Facturacion &l = logica_;
    const QList<QWidget *> todos = findChildren<QWidget *>();
    // Each child's signals are blocked, so the setters below fire no connected handler back into
    // the logic. Clearing bloqueos before the focus step lifts the blocks.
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
    // The combo is refilled only when the number of methods changes, so repeated repaints keep its
    // list.
    if (cbxFormaPago->count() != l.formasPago.size()) {
        cbxFormaPago->clear();
        cbxFormaPago->addItems(l.formasPago);
    }
    cbxFormaPago->setCurrentIndex(l.formaPago);
    gbDatosCta->setEnabled(l.grupoCuenta);
    edRFC->setText(l.rfc);
    lbNumFact->setText(l.numFact);
    lbNumFact->setVisible(l.numFactVisible);
    // value_or gives an empty customer, so the name, postal code, phone and notes labels clear
    // when none is loaded. The address and city lines are set empty directly in that case.
    const ClienteFactura c = l.cliente.value_or(ClienteFactura());
    lbNombre->setText(c.nombreCompleto().trimmed());
    lbDomicilio->setText(l.cliente ? c.domicilio() : QString());
    lbCiudad->setText(l.cliente ? c.ciudadEdo() : QString());
    lbCP->setText(c.cp);
    lbTel->setText(c.telefono);
    lbObservaciones->setText(c.observaciones);

    const ClienteFactura &e = l.edicion;
    // The key is shown only when positive; a new customer (0 or -1) shows an empty label.
    lbIdCliente->setText(e.idCliente > 0 ? QString::number(e.idCliente) : QString());
    edCteRFC->setText(e.rfc);
    edCteNombre->setText(e.nombre);
    edCteAPaterno->setText(e.aPaterno);
    edCteAMaterno->setText(e.aMaterno);
    edCteCalle->setText(e.calleNum);
    edCteColonia->setText(e.colonia);
    // The lists are refilled before the current text is set, so a value that is in the list is the
    // one shown.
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
    // A birth date that did not parse comes back empty on the next repaint.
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
    // The first row is selected only when none is current, so the user's choice survives repaints.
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
    // A focus request is used once and then cleared, so later repaints leave the focus where it
    // is.
    logica_.foco = Facturacion::Foco::Ninguno;
}

bool TfmFacturacion::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Enter in the reference field also runs the folio handler. Returning true consumes
            // the key, so it does not reach the widget.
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
    // dejaTab runs under protege. Then the designer drops its format and the widgets are
    // repainted, whatever dejaTab did.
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
    // The search text is cleared before the page opens, and focus is set after accion because Foco
    // has no case for the search field.
    edNombreBuscar->clear();
    accion([this] { logica_.abreBusqueda(); });
    edNombreBuscar->setFocus();
}

void TfmFacturacion::btNombreBuscarClick()
{
    // The search page's text is taken as is, without leeCampos, and copied into the lambda.
    const QString texto = edNombreBuscar->text();
    accion([this, texto] { logica_.buscaNombre(texto); });
}

void TfmFacturacion::btNombreAceptarClick()
{
    // With no row selected, currentRow is -1, and that value is passed on to the logic.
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
    // r starts as Listo, so if imprimir throws inside protege, regresa is not emitted.
    Facturacion::Resultado r = Facturacion::Resultado::Listo;
    accion([this, &r] { r = logica_.imprimir(); });
    if (r == Facturacion::Resultado::Sale)
        emit regresa();
}

void TfmFacturacion::btFactRegresarClick()
{
    leeCampos();
    accion([this] { logica_.finalizar(); });
    // regresa is emitted after finalizar, whatever finalizar did inside accion.
    emit regresa();
}

void TfmFacturacion::gbNumFactClick()
{
    accion([this] { logica_.abreDisenador(); });
}

void TfmFacturacion::btFacturaAbrirClick()
{
    accion([this] {
        // The designer receives the design only when abrirDiseno succeeds.
        if (logica_.abrirDiseno())
            dpFactura->fijaFormato(logica_.diseno);
    });
}

void TfmFacturacion::btFacturaGuardarClick()
{
    // Without a loaded format in the designer, nothing is saved. Otherwise the designer's format
    // is copied into the logic first, and the designer is cleared only after a successful save.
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
    // The designer is cleared before the logic leaves the design page.
    dpFactura->fijaFormato(std::nullopt);
    accion([this] { logica_.regresarDiseno(); });
}

QWidget *creaPaginaFacturacion(Tdm &dm, PreguntasFrente &preguntas, QWidget *padre)
{
    return new TfmFacturacion(dm, preguntas, padre);
}

void dejaFacturacion(QWidget *pagina)
{
    // A page that is not a TfmFacturacion makes the cast return null and is ignored.
    if (auto *p = qobject_cast<TfmFacturacion *>(pagina))
        p->alDejarTab();
}

} // namespace vendaro
