/*
 * Builds the main sales screen and sends every button, key and touch to one Ventas object that
 * holds the sale. ejecuta copies the code, the quantity and the price-display flag into Ventas,
 * runs one action inside protege, and then either calls the exit callback on Salir or Cerrar or
 * redraws through muestraCampos, which copies every text, flag and line back out. Keys reach tecla
 * through an event filter on the code box, the quantity box and the grid, and the logo label is
 * filtered to act as the options button. Ventas can also ask for a redraw through the callback set
 * in the constructor.
 */
#include "pos/cashier/sales/TfmVentas.h"

#include "pos/cashier/sales/AjustesVentas.h"
#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/app/Errores.h"
#include "pos/shell/app/PreguntasFrente.h"
#include "pos/shell/data/Tdm.h"
#include "pos/shell/touch/CasillasTactiles.h"
#include "pos/shell/touch/DsFancyButton.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace vendaro {

// The sale lines as the grid shows them.
class ModeloVenta : public QAbstractTableModel {
public:
    // Reads the lines straight from the Ventas it references, so it holds no copy and must be told
    // of changes through refresca.
    ModeloVenta(const Ventas &ventas, QObject *parent) : QAbstractTableModel(parent), ventas_(ventas) {}
    void refresca()
    {
        // An empty reset makes every attached view re-read all rows and columns, because the lines
        // may have been added, removed or edited in any way.
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &p = {}) const override
    {
        // A flat table: an item under a valid parent has no children.
        return p.isValid() ? 0 : int(ventas_.lineas().size());
    }
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : 4; }
    QVariant data(const QModelIndex &i, int rol) const override
    {
        // Returns nothing for a row past the current line count, for example when a view asks
        // before the next refresca.
        if (!i.isValid() || i.row() >= int(ventas_.lineas().size()))
            return {};
        const LineaVenta &l = ventas_.lineas()[i.row()];
        if (rol == Qt::TextAlignmentRole)
            return i.column() == 0 ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                   : QVariant(Qt::AlignRight | Qt::AlignVCenter);
        if (rol != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case 0:
            // A note is added in parentheses after the description, for example "Café  (sin
            // azúcar)".
            return l.nota.isEmpty() ? l.descripcion : l.descripcion + QStringLiteral("  (") + l.nota + u')';
        case 1:
            // The quantity shows two decimals, so 1.5 is shown as "1.50".
            return QString::number(l.cantidad.aDouble(), 'f', 2);
        case 2:
            return Ventas::formato(l.precio);
        default:
            return Ventas::formato(l.importe);
        }
    }
    QVariant headerData(int s, Qt::Orientation o, int rol) const override
    {
        if (o != Qt::Horizontal || rol != Qt::DisplayRole)
            return {};
        static const char *const kTitulos[] = {"Artículo", "Cant.", "P.Unitario", "Importe"};
        // s ranges over 0–3, matching the 4 columns of columnCount.
        return QString::fromUtf8(kTitulos[s]);
    }

private:
    const Ventas &ventas_;
};

namespace {

// Builds an Arial label at the given pixel size; the object name is set only when one is passed.
QLabel *texto(const QString &t, QWidget *parent, int px, bool negrita, const char *nombre = nullptr)
{
    auto *lb = new QLabel(t, parent);
    if (nombre)
        lb->setObjectName(QString::fromLatin1(nombre));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(negrita);
    lb->setFont(f);
    return lb;
}

QLineEdit *caja(const char *nombre, QWidget *parent, int px, bool soloLectura)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nombre));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(px);
    f.setBold(true);
    e->setFont(f);
    e->setReadOnly(soloLectura);
    // Read-only boxes take no focus and align right, so Tab and focus moves pass only between the
    // editable boxes.
    if (soloLectura) {
        e->setFocusPolicy(Qt::NoFocus);
        e->setAlignment(Qt::AlignRight);
    }
    return e;
}

// The help line lists the same keys that tecla handles.
const char *const kAyuda = "   Esc=Cancelar | F3=Mostrar precios | F4=Buscar clientes | F5=Buscar artículos | "
                           "F6=Opciones | F7=Devolución | F10=Reimprimir ticket | F11=Pagar/Guardar venta ";

} // namespace

// The top bar: the date, the cashier and the turn over the buttons and the
// logo that opens the cashier's options.
QWidget *TfmVentas::creaBandaSuperior(Tdm &dm)
{
    auto *banda = new QWidget(this);
    banda->setObjectName(QStringLiteral("plSuperior"));
    banda->setAutoFillBackground(true);
    QPalette pal = banda->palette();
    pal.setColor(QPalette::Window, QColor(0, 51, 102));
    banda->setPalette(pal);
    banda->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    // Two rows, so that an 800-pixel screen holds the labels and the buttons.
    auto *filas = new QVBoxLayout(banda);
    filas->setContentsMargins(8, 4, 8, 4);
    filas->setSpacing(2);
    auto *datos = new QHBoxLayout;
    lbFecha = texto({}, banda, 15, true, "lbFecha");
    lbCajero = texto({}, banda, 15, true, "lbCajero");
    lbTurno = texto({}, banda, 15, true, "lbTurno");
    datos->addWidget(lbFecha);
    datos->addSpacing(16);
    datos->addWidget(lbCajero, 1);
    datos->addWidget(lbTurno);
    filas->addLayout(datos);
    auto *fb = new QHBoxLayout;
    filas->addLayout(fb);
    fb->addStretch();
    btActualiza = apariencia::boton(QStringLiteral("Actualizar"), QStringLiteral("btActualiza"), banda, 126, 52);
    btClientes = apariencia::boton(QStringLiteral("Buscar Clientes"), QStringLiteral("btClientes"), banda, 126, 52);
    btArticulos = apariencia::boton(QStringLiteral("Buscar artículos"), QStringLiteral("btArticulos"), banda, 126, 52);
    btPagaVta = apariencia::boton(QStringLiteral("Pagar venta"), QStringLiteral("btPagaVta"), banda, 126, 52);
    btSalir = apariencia::boton(QStringLiteral("Salir del programa"), QStringLiteral("btSalir"), banda, 126, 52);
    QFont letra(QStringLiteral("Arial"));
    letra.setPixelSize(14);
    letra.setBold(true);
    for (TDsFancyButton *b : {btActualiza, btClientes, btArticulos, btPagaVta, btSalir}) {
        b->setFont(letra);
        // A long caption takes a pixel or two less.
        apariencia::ajustaLetra(b, 14, 12);
        fb->addWidget(b);
    }
    imgSeguridad = new QLabel(banda);
    imgSeguridad->setObjectName(QStringLiteral("imgSeguridad"));
    imgSeguridad->setFixedSize(64, 56);
    imgSeguridad->setScaledContents(true);
    imgSeguridad->setCursor(Qt::PointingHandCursor);
    imgSeguridad->setToolTip(QStringLiteral("Opciones de cajero"));
    // The logo appears only when mdLogo has a record and its first record's data loads as an
    // image; otherwise the label stays blank but can still be clicked.
    if (!dm.mdLogo.empty()) {
        QPixmap logo;
        if (logo.loadFromData(dm.mdLogo.front().logo))
            imgSeguridad->setPixmap(logo);
    }
    // The filter turns a mouse release on the label into imgSeguridadClick; see eventFilter.
    imgSeguridad->installEventFilter(this);
    fb->addWidget(imgSeguridad);
    return banda;
}

// The entry boxes: quantity, code and price.
QLayout *TfmVentas::creaEntrada()
{
    auto *entrada = new QHBoxLayout;
    entrada->setContentsMargins(8, 8, 8, 4);
    entrada->addWidget(texto(QStringLiteral("Cantidad"), this, 16, false));
    edCantidad = caja("edCantidad", this, 22, false);
    edCantidad->setFixedWidth(110);
    entrada->addWidget(edCantidad);
    entrada->addWidget(texto(QStringLiteral("Código"), this, 16, false));
    edCodigo = caja("edCodigo", this, 22, false);
    entrada->addWidget(edCodigo, 1);
    entrada->addWidget(texto(QStringLiteral("Precio"), this, 16, false));
    edPrecio = caja("edPrecio", this, 22, true);
    edPrecio->setFixedWidth(130);
    entrada->addWidget(edPrecio);
    return entrada;
}

// The sale prices option and the sale's total.
QLayout *TfmVentas::creaOpciones()
{
    auto *opciones = new QHBoxLayout;
    opciones->setContentsMargins(8, 0, 8, 4);
    chkPrecios = new CasillaTactil(QStringLiteral("Mostrar precios de venta "), this);
    chkPrecios->setObjectName(QStringLiteral("chkPrecios"));
    chkPrecios->setFocusPolicy(Qt::NoFocus);
    chkPrecios->setMinimumHeight(apariencia::kAltoToque);
    opciones->addWidget(chkPrecios);
    opciones->addStretch();
    opciones->addWidget(texto(QStringLiteral("Total"), this, 22, true));
    edTotal = caja("edTotal", this, 28, true);
    edTotal->setFixedWidth(200);
    opciones->addWidget(edTotal);
    return opciones;
}

// The sale's lines.
QWidget *TfmVentas::creaRejilla()
{
    grVentaDet = new QTableView(this);
    grVentaDet->setObjectName(QStringLiteral("grVentaDet"));
    // The model reads ventas_, which the constructor's initializer list has built before this body
    // runs.
    modelo_ = new ModeloVenta(ventas_, this);
    grVentaDet->setModel(modelo_);
    grVentaDet->setSelectionBehavior(QAbstractItemView::SelectRows);
    grVentaDet->setSelectionMode(QAbstractItemView::SingleSelection);
    grVentaDet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grVentaDet->verticalHeader()->hide();
    grVentaDet->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    grVentaDet->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grVentaDet->horizontalHeader()->setMinimumSectionSize(110); // amounts keep room to grow
    {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(18);
        grVentaDet->setFont(f);
    }
    // Rows a finger picks (a double touch sets the quantity): eight lines in
    // sight on an 800 × 600 screen, more scroll.
    apariencia::filasTactiles(grVentaDet);
    // Keys typed while the grid has focus also go through tecla.
    grVentaDet->installEventFilter(this);
    return grVentaDet;
}

TfmVentas::TfmVentas(Tdm &dm, PreguntasFrente &preguntas, PreguntasVentas &dialogos, Marco &marco,
                     Intercambio &intercambio, std::function<void()> salir, QWidget *parent)
    : TfmBase(Clase::Pantalla, parent), preguntas_(preguntas), ventas_(dm, preguntas, dialogos, marco, intercambio),
      salir_(std::move(salir)), ruta_(rutaAjustesPdv(dm.carpetaTrabajo()))
{
    setObjectName(QStringLiteral("TfmVentas"));
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    // The builders create the boxes and the grid, so they must run before the event filters and
    // keyboards below use edCodigo, edCantidad and grVentaDet.
    raiz->addWidget(creaBandaSuperior(dm));
    raiz->addLayout(creaEntrada());
    raiz->addLayout(creaOpciones());
    raiz->addWidget(creaRejilla(), 1);

    lbEstatus = texto(QStringLiteral("..."), this, 16, true, "lbEstatus");
    lbEstatus->setContentsMargins(8, 2, 8, 2);
    raiz->addWidget(lbEstatus);
    lbAyuda = texto(QString::fromUtf8(kAyuda), this, 13, false, "lbAyuda");
    lbAyuda->setContentsMargins(8, 2, 8, 4);
    lbAyuda->setWordWrap(true);
    lbEstatus->setWordWrap(true);
    lbVersion = texto({}, this, 12, false, "lbVersion");
    auto *pie = new QHBoxLayout;
    pie->addWidget(lbAyuda, 1);
    pie->addWidget(lbVersion);
    raiz->addLayout(pie);

    // These filters let Enter, Esc, Delete, the function keys and * + / reach tecla before the
    // boxes handle them.
    edCodigo->installEventFilter(this);
    edCantidad->installEventFilter(this);
    // A touch terminal types the code (or a description) and the quantity
    // on the on-screen keyboards; the answer is entered as Enter does. A
    // scanner still types into the code box.
    auto *teclado = new TecladoEnCampos(dm, preguntas, this);
    // An answer from the on-screen keyboard goes through ejecuta exactly as the Enter key does.
    const auto entra = [this] { ejecuta([this] { return ventas_.enter(); }); };
    teclado->agrega(edCodigo, {QStringLiteral("Código o descripción..."), false, false, false, entra});
    teclado->agrega(edCantidad, {QStringLiteral("Cantidad..."), true, false, false, entra});
    // Status text from the exchange goes straight to the label; the next muestraCampos replaces it
    // with ventas_.estatus.
    connect(&intercambio, &Intercambio::estatus, this, [this](const QString &t) { lbEstatus->setText(t); });
    connect(&intercambio, &Intercambio::terminado, this, [this] {
        // Redraws only when finActualizacion returns true.
        if (ventas_.finActualizacion())
            muestraCampos();
    });
    // A step that holds the screen shows its text in the code box first.
    ventas_.fijaRefresco([this] {
        muestraCampos();
        // repaint draws now instead of queuing a paint, so the code box shows its text while the
        // step still runs.
        edCodigo->repaint();
    });
    connect(btActualiza, &TDsFancyButton::clicked, this, &TfmVentas::btActualizaClick);
    connect(btClientes, &TDsFancyButton::clicked, this, &TfmVentas::btClientesClick);
    connect(btArticulos, &TDsFancyButton::clicked, this, &TfmVentas::btArticulosClick);
    connect(btPagaVta, &TDsFancyButton::clicked, this, &TfmVentas::btPagaVtaClick);
    connect(btSalir, &TDsFancyButton::clicked, this, &TfmVentas::btSalirClick);
    connect(grVentaDet, &QTableView::doubleClicked, this, &TfmVentas::grVentaDetDblClick);
}

void TfmVentas::alMostrarse()
{
    Ventas::Resultado r = Ventas::Resultado::Nada;
    // r stays Nada if alMostrar does not return inside protege, which leaves the screen open.
    protege(preguntas_, [&] { r = ventas_.alMostrar(ruta_); });
    muestraCampos();
    if (r == Ventas::Resultado::Cerrar && salir_)
        QTimer::singleShot(0, this, [this] { salir_(); });
}

void TfmVentas::leeCampos()
{
    // Only the editable inputs are read back; the price and total boxes are display only and come
    // from Ventas.
    ventas_.codigoTexto = edCodigo->text();
    ventas_.cantidadTexto = edCantidad->text();
    ventas_.mostrarPrecios = chkPrecios->isChecked();
}

void TfmVentas::muestraCampos()
{
    const QSignalBlocker b1(edCodigo), b2(edCantidad), b3(chkPrecios);
    lbFecha->setText(QStringLiteral("Fecha: ") + ventas_.fechaTexto);
    lbCajero->setText(QStringLiteral("Cajero: ") + ventas_.cajeroTexto);
    lbTurno->setText(QStringLiteral("Turno: ") + ventas_.turnoTexto);
    edCodigo->setText(ventas_.codigoTexto);
    edCodigo->setEnabled(ventas_.codigoHabilitado);
    edCantidad->setText(ventas_.cantidadTexto);
    edCantidad->setEnabled(ventas_.cantidadHabilitada);
    edPrecio->setText(ventas_.precioTexto);
    edTotal->setText(ventas_.totalTexto());
    chkPrecios->setChecked(ventas_.mostrarPrecios);
    lbEstatus->setText(ventas_.estatus);
    // The current row is taken before refresca because the model reset clears the grid's current
    // index.
    const int fila = filaActual();
    const int antes = filasMostradas_;
    modelo_->refresca();
    const int filas = modelo_->rowCount();
    filasMostradas_ = filas;
    // A new line is selected; otherwise the selection stays where it was.
    // The grid lays out its new rows first, so that it can scroll to the
    // new line and show it whole.
    grVentaDet->doItemsLayout();
    // With 3 rows before and row 1 current, a 4th line selects row 3; after a deletion down to 2
    // rows, row 1 stays selected; if row 2 was current, qMin moves the selection to row 1; with no
    // current row, the last row is selected.
    if (filas > 0)
        grVentaDet->selectRow(filas > antes || fila < 0 ? filas - 1 : qMin(fila, filas - 1));
    // Focus goes to the quantity box when Ventas enables it, and to the code box otherwise.
    if (ventas_.cantidadHabilitada)
        edCantidad->setFocus();
    else
        edCodigo->setFocus();
}

int TfmVentas::filaActual() const
{
    const QModelIndex i = grVentaDet->currentIndex();
    // Gives -1 when the grid has no current row; callers pass that value on to Ventas as it is.
    return i.isValid() ? i.row() : -1;
}

void TfmVentas::ejecuta(const std::function<Ventas::Resultado()> &accion)
{
    leeCampos();
    Ventas::Resultado r = Ventas::Resultado::Nada;
    protege(preguntas_, [&] { r = accion(); });
    // Salir and Cerrar both call the exit callback, if one was given, and skip the redraw.
    if (r == Ventas::Resultado::Salir || r == Ventas::Resultado::Cerrar) {
        if (salir_)
            salir_();
        return;
    }
    // An action may have switched the screen: this one is then closing.
    if (isVisible())
        muestraCampos();
}

bool TfmVentas::tecla(int t, const QString &texto, QObject *origen)
{
    // In the code box, * or + runs teclaCantidad and / runs teclaImporte; in the quantity box the
    // same characters fall through to default and are typed normally.
    if (origen == edCodigo && (texto == QStringLiteral("*") || texto == QStringLiteral("+"))) {
        ejecuta([this] { return ventas_.teclaCantidad(); });
        return true;
    }
    if (origen == edCodigo && texto == QStringLiteral("/")) {
        ejecuta([this] { return ventas_.teclaImporte(); });
        return true;
    }
    switch (t) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ejecuta([this] { return ventas_.enter(); });
        return true;
    case Qt::Key_Escape:
        ejecuta([this] { return ventas_.escape(); });
        return true;
    case Qt::Key_Delete:
        // Delete in a non-empty code box is left to the box to erase text; otherwise it removes
        // the grid's current line.
        if (origen == edCodigo && !edCodigo->text().isEmpty())
            return false;
        ejecuta([this] { return ventas_.eliminaLinea(filaActual()); });
        return true;
    case Qt::Key_F3:
        // F3 flips the check box and copies the flag without ejecuta, so no redraw or Ventas
        // action follows.
        chkPrecios->setChecked(!chkPrecios->isChecked());
        ventas_.mostrarPrecios = chkPrecios->isChecked();
        return true;
    case Qt::Key_F4:
        btClientesClick();
        return true;
    case Qt::Key_F5:
        btArticulosClick();
        return true;
    case Qt::Key_F6:
        imgSeguridadClick();
        return true;
    case Qt::Key_F7:
        ejecuta([this] { return ventas_.devolucion(); });
        return true;
    case Qt::Key_F10:
        ejecuta([this] { return ventas_.reimprimeTicket(); });
        return true;
    case Qt::Key_F11:
        btPagaVtaClick();
        return true;
    default:
        return false;
    }
}

bool TfmVentas::eventFilter(QObject *obj, QEvent *e)
{
    if (obj == imgSeguridad && e->type() == QEvent::MouseButtonRelease) {
        imgSeguridadClick();
        return true;
    }
    if (e->type() == QEvent::KeyPress && (obj == edCodigo || obj == edCantidad || obj == grVentaDet)) {
        auto *k = static_cast<QKeyEvent *>(e);
        // tecla's answer decides the key's fate: true consumes it, and false lets the box or the
        // grid handle it as usual.
        return tecla(k->key(), k->text(), obj);
    }
    return TfmBase::eventFilter(obj, e);
}

void TfmVentas::btActualizaClick()
{
    ejecuta([this] { return ventas_.actualizar(); });
}

void TfmVentas::btClientesClick()
{
    ejecuta([this] { return ventas_.buscaClientes(); });
}

void TfmVentas::btArticulosClick()
{
    ejecuta([this] { return ventas_.buscaArticulos(); });
}

void TfmVentas::btPagaVtaClick()
{
    ejecuta([this] { return ventas_.pagar(); });
}

void TfmVentas::btSalirClick()
{
    ejecuta([this] { return ventas_.salir(); });
}

void TfmVentas::imgSeguridadClick()
{
    ejecuta([this] { return ventas_.opciones(); });
}

void TfmVentas::grVentaDetDblClick()
{
    // The double click has already made the touched row current, so filaActual gives that row.
    ejecuta([this] { return ventas_.dobleClic(filaActual()); });
}

} // namespace vendaro
