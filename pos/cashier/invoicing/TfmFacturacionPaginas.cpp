// The invoicing tab's four pages as widgets: the invoice, the customer's
// data, the name search and the layout designer.
#include "pos/cashier/invoicing/DisenadorFactura.h"
#include "pos/cashier/invoicing/TfmFacturacion.h"
#include "pos/shell/app/TfmBase.h"
#include "pos/shell/touch/CasillasTactiles.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaro {

namespace {

// Returns the same pointer it was given, so a widget can be created and named in one expression.
// The name is read as Latin-1, and every name passed in this file is a plain ASCII literal.
template <typename T>
T *nombrado(T *w, const char *nombre)
{
    w->setObjectName(QString::fromLatin1(nombre));
    return w;
}

// An empty pattern means no validator, and a length of zero or less keeps Qt's default maximum
// length. For example, caja("edCteCP", "\\d{0,5}", 5) takes at most five digits. The validator is
// parented to the box, so it is deleted with it.
QLineEdit *caja(const char *nombre, const QString &patron = {}, int largo = 0)
{
    auto *e = nombrado(new QLineEdit, nombre);
    if (!patron.isEmpty())
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(patron), e));
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}

// A button and a radio button as large as a finger needs (the radio button
// takes a touch anywhere on it).
QPushButton *boton(const QString &texto, const char *nombre)
{
    // Auto-default is turned off so that Enter in a field is not taken as a press of this button
    // when the page sits inside a dialog. Only the minimum size is fixed, at 88 pixels wide and
    // kAltoToque high, so a longer caption still widens the button.
    auto *b = nombrado(new QPushButton(texto), nombre);
    b->setAutoDefault(false);
    b->setMinimumSize(88, apariencia::kAltoToque);
    return b;
}

QRadioButton *radio(const QString &texto, const char *nombre)
{
    // Only the height is forced; the width follows the text.
    auto *r = nombrado(new OpcionTactil(texto), nombre);
    r->setMinimumHeight(apariencia::kAltoToque);
    return r;
}

// Texts typed in upper case, as the customer fields keep them.
void mayusculas(QLineEdit *e)
{
    // textEdited fires only on the user's typing, not on setText, so the setText inside the
    // handler does not call it again. setText moves the cursor to the end, so the position is put
    // back. Typing "a" after "AB" in "ABC" gives "ABaC" with the cursor at 3, which becomes "ABAC"
    // with the cursor still at 3.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const int pos = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(pos);
    });
}

} // namespace

// Builds the invoice page and fills the member pointers for its widgets, so it must run before any
// slot or muestraCampos reads them. The account's group sits on the left and the customer's group
// on the right.
QWidget *TfmFacturacion::creaPaginaFactura()
{
    auto *pagina = nombrado(new QWidget, "tsDatosFact");
    gbDatosCta = nombrado(new QGroupBox(QStringLiteral(" Datos de la cuenta ")), "gbDatosCta");
    // Up to nine digits; an empty box is accepted too.
    edFolio = caja("edFolio", QStringLiteral("\\d{0,9}"));
    btFolioAceptar = boton(QStringLiteral("Aceptar"), "btFolioAceptar");
    rbTotal = radio(QStringLiteral("Por el importe total"), "rbTotal");
    rbDividir = radio(QStringLiteral("Dividir el total en"), "rbDividir");
    rbImporte = radio(QStringLiteral("Por la cantidad de"), "rbImporte");
    // Checked at start so that one of the three modes is always chosen. The three buttons end up
    // under the same group box, so Qt keeps them mutually exclusive.
    rbTotal->setChecked(true);
    edDividir = caja("edDividir", QStringLiteral("\\d{0,3}"));
    // Accepts "12", "12." and "12.50" but not a third decimal.
    edImporte = caja("edImporte", QStringLiteral("\\d{0,9}(\\.\\d{0,2})?"));
    edTotal = caja("edTotal");
    // No validator: the box is only shown, never typed into.
    edTotal->setReadOnly(true);
    edPropina = caja("edPropina", QStringLiteral("\\d{0,9}(\\.\\d{0,2})?"));
    cbxFormaPago = nombrado(new QComboBox, "cbxFormaPago");
    edReferencia = caja("edReferencia", QStringLiteral("\\d{0,30}"));
    auto *g = new QGridLayout(gbDatosCta);
    // Two columns, "Aceptar" under the folio's box, so that the group
    // leaves the customer's group its room on an 800-pixel screen.
    g->addWidget(new QLabel(QStringLiteral("Folio")), 0, 0);
    g->addWidget(edFolio, 0, 1);
    g->addWidget(btFolioAceptar, 1, 1);
    // The whole-amount option has no box of its own, so it spans both columns.
    g->addWidget(rbTotal, 2, 0, 1, 2);
    g->addWidget(rbDividir, 3, 0);
    g->addWidget(edDividir, 3, 1);
    g->addWidget(rbImporte, 4, 0);
    g->addWidget(edImporte, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Total")), 5, 0);
    g->addWidget(edTotal, 5, 1);
    g->addWidget(new QLabel(QStringLiteral("Propina")), 6, 0);
    g->addWidget(edPropina, 6, 1);
    // The payment method under its caption, across the group: its whole
    // name ("TARJETA DE CRÉDITO O DÉBITO") has the group's width.
    g->addWidget(new QLabel(QStringLiteral("Forma Pago")), 7, 0);
    g->addWidget(cbxFormaPago, 8, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Referencia")), 9, 0);
    g->addWidget(edReferencia, 9, 1);
    g->setRowStretch(10, 1); // a tall screen's spare room under the fields
    g->setVerticalSpacing(2);
    // Only the boxes and the folio's button are capped at 170 pixels. Labels and radio buttons
    // keep their natural width, which keeps the group narrow.
    for (QWidget *w : std::initializer_list<QWidget *>{edFolio, btFolioAceptar, edDividir, edImporte, edTotal,
                                                       edPropina, edReferencia})
        w->setMaximumWidth(170);


    // The customer's group is a local, not a member, and its object name is "gbDatosCte".
    auto *gbCliente = nombrado(new QGroupBox(QStringLiteral(" Datos del cliente")), "gbDatosCte");
    // The same box takes an RFC or a phone number, as its caption says. It accepts letters,
    // digits, '&', 'Ñ', 'ñ' and '-', up to 20 characters, and lower case is raised as it is typed.
    edRFC = caja("edRFC", QStringLiteral("[A-Za-z0-9&Ññ-]{0,20}"));
    mayusculas(edRFC);
    // An RFC of 13 characters (in the box's type, Arial of 16 pixels) or a
    // phone of 10 stays whole.
    edRFC->setMinimumWidth(QFontMetrics(apariencia::arial(16)).horizontalAdvance(QStringLiteral("MMMM999999MM9")) + 20);
    btBuscarNombre = boton(QStringLiteral("Buscar por nombre..."), "btBuscarNombre");
    btCambiarDatos = boton(QStringLiteral("Cambiar datos"), "btCambiarDatos");
    btFactImprimir = boton(QStringLiteral("Imprimir"), "btFactImprimir");
    btFactRegresar = boton(QStringLiteral("Finalizar"), "btFactRegresar");
    gbNumFact = nombrado(new QGroupBox(QStringLiteral("Factura")), "gbNumFact");
    lbNumFact = nombrado(new QLabel, "lbNumFact");
    lbNumFact->setAlignment(Qt::AlignCenter);
    // The invoice number is shown bold and six points larger than the label's own font.
    QFont grande = lbNumFact->font();
    grande.setPointSize(grande.pointSize() + 6);
    grande.setBold(true);
    lbNumFact->setFont(grande);
    (new QVBoxLayout(gbNumFact))->addWidget(lbNumFact);
    // A finger opens the invoice designer on it, even while it shows no
    // invoice number.
    gbNumFact->setMinimumSize(140, 60);
    lbNombre = nombrado(new QLabel, "lbNombre");
    lbDomicilio = nombrado(new QLabel, "lbDomicilio");
    lbCiudad = nombrado(new QLabel, "lbCiudad");
    lbCP = nombrado(new QLabel, "lbCP");
    lbTel = nombrado(new QLabel, "lbTel");
    lbObservaciones = nombrado(new QLabel, "lbObservaciones");
    // Long addresses wrap in the summary.
    for (QLabel *l : {lbNombre, lbDomicilio, lbCiudad, lbCP, lbTel, lbObservaciones})
        l->setWordWrap(true);
    auto *c = new QGridLayout(gbCliente);
    // The look-up's button under its box, so that both keep their room.
    c->addWidget(new QLabel(QStringLiteral("rfc / tel")), 0, 0);
    c->addWidget(edRFC, 0, 1);
    // The search button is left-aligned under the RFC box, in the same column.
    c->addWidget(btBuscarNombre, 1, 1, Qt::AlignLeft);
    // The action buttons and the invoice-number group form a column to the right. The trailing
    // stretch keeps them at the top.
    auto *botones = new QVBoxLayout;
    for (QPushButton *b : {btCambiarDatos, btFactImprimir, btFactRegresar})
        botones->addWidget(b);
    botones->addWidget(gbNumFact);
    botones->addStretch();
    // The values under their captions, with the group's width.
    auto *resumen = new QFormLayout;
    // Each caption goes above its value, so long values get the full width of the group.
    resumen->setRowWrapPolicy(QFormLayout::WrapAllRows);
    resumen->addRow(QStringLiteral("Nombre /Razón social"), lbNombre);
    resumen->addRow(QStringLiteral("Domicilio"), lbDomicilio);
    resumen->addRow(QStringLiteral("Ciudad"), lbCiudad);
    resumen->addRow(QStringLiteral("C.P."), lbCP);
    resumen->addRow(QStringLiteral("Tel."), lbTel);
    resumen->addRow(QStringLiteral("Observaciones"), lbObservaciones);
    c->addLayout(resumen, 2, 0, 1, 2);
    c->addLayout(botones, 0, 2, 4, 1);
    // Column 1 (the box and the values) takes any extra width, and row 3 takes any extra height.
    c->setColumnStretch(1, 1);
    c->setRowStretch(3, 1);

    auto *lay = new QHBoxLayout(pagina);
    lay->addWidget(gbDatosCta);
    // Only the customer's group stretches, so the account's group keeps its capped width.
    lay->addWidget(gbCliente, 1);
    return pagina;
}

// Builds the customer form. Limits are set per field: validators on the RFC, the postal code and
// the date, and maximum lengths on the boxes and on the editable combos.
QWidget *TfmFacturacion::creaPaginaCliente()
{
    auto *pagina = nombrado(new QWidget, "tsDatosCte");
    auto *generales = new QGroupBox(QStringLiteral(" Datos generales "));
    auto *otros = new QGroupBox(QStringLiteral(" Otro datos "));
    lbIdCliente = nombrado(new QLabel, "lbIdCliente");
    // The RFC here is capped at 15 characters, both by pattern and by length. The invoice page's
    // look-up box takes up to 20, since it also accepts phone numbers.
    edCteRFC = caja("edCteRFC", QStringLiteral("[A-Za-z0-9&Ññ-]{0,15}"), 15);
    edCteNombre = caja("edCteNombre", {}, 40);
    edCteAPaterno = caja("edCteAPaterno", {}, 40);
    edCteAMaterno = caja("edCteAMaterno", {}, 40);
    edCteCalle = caja("edCteCalle", {}, 100);
    edCteColonia = caja("edCteColonia", {}, 50);
    edCteCP = caja("edCteCP", QStringLiteral("\\d{0,5}"), 5);
    cbCteEstado = nombrado(new QComboBox, "cbCteEstado");
    cbCteCiudad = nombrado(new QComboBox, "cbCteCiudad");
    // State and city are editable, so a value missing from the list can be typed. The typed text
    // is limited to 50 characters and raised to upper case.
    for (QComboBox *cb : {cbCteEstado, cbCteCiudad}) {
        cb->setEditable(true);
        cb->lineEdit()->setMaxLength(50);
        mayusculas(cb->lineEdit());
    }
    edCteCURP = caja("edCteCURP", {}, 18);
    edCteTelefono = caja("edCteTelefono", {}, 20);
    edCteCorreo = caja("edCteCorreo", {}, 100);
    cbCteSexo = nombrado(new QComboBox, "cbCteSexo");
    // The empty first item leaves the sex unset by default.
    cbCteSexo->addItems({QString(), QStringLiteral("M"), QStringLiteral("F")});
    edCteFax = caja("edCteFax", {}, 20);
    // Only the characters (digits and '/') and the length of ten are checked. The order of day,
    // month and year is not.
    edCteFechaNac = caja("edCteFechaNac", QStringLiteral("[0-9/]{0,10}"), 10);
    edCteFechaNac->setPlaceholderText(QStringLiteral("dd/mm/aaaa"));
    edCteObservaciones = caja("edCteObservaciones", {}, 255);
    edCteTarjeta = caja("edCteTarjeta", {}, 40);
    // Phone, email, fax, postal code, birth date and card number are left as typed; only the
    // fields listed here are raised to upper case.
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
    btCteAceptar = boton(QStringLiteral("Aceptar"), "btCteAceptar");
    btCteCancelar = boton(QStringLiteral("Cancelar"), "btCteCancelar");
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btCteAceptar);
    botones->addWidget(btCteCancelar);
    // The two groups sit side by side with the buttons below them. The stretch in row 2 keeps the
    // form at the top of a taller page.
    auto *lay = new QGridLayout(pagina);
    lay->addWidget(generales, 0, 0);
    lay->addWidget(otros, 0, 1);
    lay->addLayout(botones, 1, 0, 1, 2);
    lay->setRowStretch(2, 1);
    return pagina;
}

// Builds the name search page. The results table starts with no rows and three columns; its rows
// are filled elsewhere.
QWidget *TfmFacturacion::creaPaginaBuscar()
{
    auto *pagina = nombrado(new QWidget, "tsDatosBuscar");
    auto *gb = new QGroupBox(QStringLiteral(" Búsqueda de cliente por nombre "));
    edNombreBuscar = caja("edNombreBuscar", {}, 60);
    mayusculas(edNombreBuscar);
    btNombreBuscar = boton(QStringLiteral("Buscar"), "btNombreBuscar");
    grBuscar = nombrado(new QTableWidget(0, 3), "grBuscar");
    grBuscar->setHorizontalHeaderLabels({QStringLiteral("No."), QStringLiteral("R.F.C."), QStringLiteral("Nombre")});
    // The number and the RFC as wide as they are, the name takes the rest.
    grBuscar->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grBuscar->horizontalHeader()->setStretchLastSection(true);
    // The row numbers are hidden.
    grBuscar->verticalHeader()->hide();
    // A touch selects the whole row, only one row at a time, and cells cannot be edited.
    grBuscar->setSelectionBehavior(QAbstractItemView::SelectRows);
    grBuscar->setSelectionMode(QAbstractItemView::SingleSelection);
    grBuscar->setEditTriggers(QAbstractItemView::NoEditTriggers);
    apariencia::filasTactiles(grBuscar); // a finger picks the customer
    btNombreAceptar = boton(QStringLiteral("Aceptar"), "btNombreAceptar");
    btNombresCancelar = boton(QStringLiteral("Cancelar"), "btNombresCancelar");
    auto *g = new QGridLayout(gb);
    g->addWidget(edNombreBuscar, 0, 0);
    g->addWidget(btNombreBuscar, 0, 1);
    g->addWidget(grBuscar, 1, 0, 1, 2);
    auto *botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(btNombreAceptar);
    botones->addWidget(btNombresCancelar);
    g->addLayout(botones, 2, 0, 1, 2);
    // A double click on any cell does what "Aceptar" does. The cell's row and column arguments are
    // dropped, since the slot takes none.
    connect(grBuscar, &QTableWidget::cellDoubleClicked, this, &TfmFacturacion::btNombreAceptarClick);
    (new QVBoxLayout(pagina))->addWidget(gb);
    return pagina;
}

// Builds the designer page: its buttons on one row at the top, and the designer taking all the
// remaining height.
QWidget *TfmFacturacion::creaPaginaDiseno()
{
    auto *pagina = nombrado(new QWidget, "tsFactura");
    dpFactura = nombrado(new DisenadorFactura, "dpFactura");
    btFacturaAbrir = boton(QStringLiteral("Abrir"), "btFacturaAbrir");
    btFacturaGuardar = boton(QStringLiteral("Guardar"), "btFacturaGuardar");
    btFacturaRegresar = boton(QStringLiteral("Regresar"), "btFacturaRegresar");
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

} // namespace vendaro
