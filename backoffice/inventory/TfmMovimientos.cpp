#include "backoffice/inventory/TfmMovimientos.h"

#include "backoffice/inventory/Controles.h"
#include "backoffice/inventory/InformesInventario.h"
#include "backoffice/inventory/TfmArtBuscar.h"
#include "backoffice/inventory/data/Cantidades.h"
#include "common/Dialogos.h"
#include "platform/db/UnidadTrabajo.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vendaroad {

using namespace controles;

TfmMovimientos::TfmMovimientos(TdmCat &cat, int tipo, QWidget *parent)
    : TfmBase(parent), cat_(cat), svc_(std::make_unique<ServicioInventario>(cat)),
      logica_(std::make_unique<Movimientos>(*svc_, TfmArtBuscar::instancia(cat), tipo))
{
    setObjectName(QStringLiteral("TfmMovimientos"));
    setWindowTitle(logica_->titulo());
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);
    plTitulo_ = new QLabel(logica_->titulo(), this);
    plTitulo_->setObjectName(QStringLiteral("plTitulo"));
    plTitulo_->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(plTitulo_);
    pcMovimientos_ = new QStackedWidget(this);
    raiz->addWidget(pcMovimientos_, 1);

    // List page.
    tsLista_ = new QWidget(pcMovimientos_);
    tsLista_->setObjectName(QStringLiteral("tsLista"));
    auto *lLista = new QVBoxLayout(tsLista_);
    lLista->setContentsMargins(0, 0, 0, 0);
    auto *pbLista = panelBotones("pnBotonesLista", QStringLiteral("teal"), tsLista_);
    auto *hb = new QHBoxLayout(pbLista);
    btAgregar_ = boton(QStringLiteral("&Agregar"), "btAgregar", pbLista);
    btModificar_ = boton(QStringLiteral("&Modificar"), "btModificar", pbLista);
    btImprimir_ = boton(QStringLiteral("&Imprimir"), "btImprimir", pbLista);
    btSalir_ = boton(QStringLiteral("&Salir"), "btSalir", pbLista);
    for (auto *b : {btAgregar_, btModificar_, btImprimir_})
        hb->addWidget(b);
    hb->addStretch();
    hb->addWidget(btSalir_);
    lLista->addWidget(pbLista);
    grLista_ = rejilla("grLista",
                       {QStringLiteral("Mov."), QStringLiteral("Edo."), QStringLiteral("Fecha"), QStringLiteral("Almacén"),
                        QStringLiteral("Almacén destino"), QStringLiteral("Referencia"), QStringLiteral("Impuestos"),
                        QStringLiteral("Total"), QStringLiteral("Proveedor")},
                       tsLista_);
    lLista->addWidget(grLista_, 1);
    pcMovimientos_->addWidget(tsLista_);

    // Record page: header, line entry, lines.
    tsRegistro_ = new QWidget(pcMovimientos_);
    tsRegistro_->setObjectName(QStringLiteral("tsRegistro"));
    auto *lReg = new QVBoxLayout(tsRegistro_);
    auto *enc = new QGridLayout;
    cbProveedor_ = new QComboBox(tsRegistro_);
    cbProveedor_->setObjectName(QStringLiteral("cbProveedor"));
    cbAlmacen_ = new QComboBox(tsRegistro_);
    cbAlmacen_->setObjectName(QStringLiteral("cbAlmacen"));
    cbAlmacenDest_ = new QComboBox(tsRegistro_);
    cbAlmacenDest_->setObjectName(QStringLiteral("cbAlmacenDest"));
    edReferencia_ = caja("edReferencia", tsRegistro_);
    deFecha_ = new QDateEdit(tsRegistro_);
    deFecha_->setObjectName(QStringLiteral("deFecha"));
    deFecha_->setCalendarPopup(true);
    deFecha_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edImpuestos_ = caja("edImpuestos", tsRegistro_);
    edTotal_ = caja("edTotal", tsRegistro_);
    for (auto *e : {edImpuestos_, edTotal_}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    enc->addWidget(new QLabel(QStringLiteral("Proveedor")), 0, 0);
    enc->addWidget(cbProveedor_, 0, 1);
    enc->addWidget(new QLabel(QStringLiteral("Almacén")), 1, 0);
    enc->addWidget(cbAlmacen_, 1, 1);
    enc->addWidget(new QLabel(QStringLiteral("Almacén destino")), 2, 0);
    enc->addWidget(cbAlmacenDest_, 2, 1);
    enc->addWidget(new QLabel(QStringLiteral("Referencia")), 0, 2);
    enc->addWidget(edReferencia_, 0, 3);
    enc->addWidget(new QLabel(QStringLiteral("Fecha")), 1, 2);
    enc->addWidget(deFecha_, 1, 3);
    enc->addWidget(new QLabel(QStringLiteral("Impuestos")), 0, 4);
    enc->addWidget(edImpuestos_, 0, 5);
    enc->addWidget(new QLabel(QStringLiteral("Total del movimiento")), 1, 4);
    enc->addWidget(edTotal_, 1, 5);
    enc->setColumnStretch(1, 2);
    enc->setColumnStretch(3, 2);
    enc->setColumnStretch(5, 1);
    lReg->addLayout(enc);

    auto *detalle = new QLabel(QStringLiteral("Detalle"), tsRegistro_);
    detalle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    lReg->addWidget(detalle);
    auto *entrada = new QGridLayout;
    edCodigo_ = caja("edCodigo", tsRegistro_);
    btBuscarArt_ = boton(QStringLiteral("..."), "btBuscarArt", tsRegistro_, false);
    chkPorciones_ = new QCheckBox(QStringLiteral("&Porciones"), tsRegistro_);
    chkPorciones_->setObjectName(QStringLiteral("chkPorciones"));
    edCantidad_ = caja("edCantidad", tsRegistro_, true);
    edCosto_ = caja("edCosto", tsRegistro_, true);
    edExistencia_ = caja("edExistencia", tsRegistro_);
    edExistencia_->setReadOnly(true);
    edExistencia_->setAlignment(Qt::AlignRight);
    edObservaciones_ = caja("edObservaciones", tsRegistro_);
    lbArticulo_ = new QLabel(tsRegistro_);
    lbArticulo_->setObjectName(QStringLiteral("lbArticulo"));
    btArtAplicar_ = boton(QStringLiteral("Aplicar"), "btArtAplicar", tsRegistro_, false);
    const QStringList titulos = {QStringLiteral("F5 - Artículo"), QString(), QString(), QStringLiteral("Cantidad"),
                                 QStringLiteral("Costo"), QStringLiteral("Existencia"), QStringLiteral("Observaciones")};
    for (int i = 0; i < titulos.size(); ++i)
        entrada->addWidget(new QLabel(titulos[i]), 0, i);
    entrada->addWidget(edCodigo_, 1, 0);
    entrada->addWidget(btBuscarArt_, 1, 1);
    entrada->addWidget(chkPorciones_, 1, 2);
    entrada->addWidget(edCantidad_, 1, 3);
    entrada->addWidget(edCosto_, 1, 4);
    entrada->addWidget(edExistencia_, 1, 5);
    entrada->addWidget(edObservaciones_, 1, 6);
    entrada->addWidget(btArtAplicar_, 1, 7);
    entrada->addWidget(lbArticulo_, 2, 0, 1, 7);
    entrada->setColumnStretch(6, 2);
    lReg->addLayout(entrada);
    grLineas_ = rejilla("grLineas",
                        {QStringLiteral("#"), QStringLiteral("Artículo"), QStringLiteral("Cantidad"),
                         QStringLiteral("Costo Unitario"), QStringLiteral("Impuestos"), QStringLiteral("Total")},
                        tsRegistro_);
    grLineas_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grLineas_->horizontalHeader()->setStretchLastSection(false);
    lReg->addWidget(grLineas_, 1);
    auto *pbReg = panelBotones("pnBotonesRegistro", QStringLiteral("olive"), tsRegistro_);
    auto *hr = new QHBoxLayout(pbReg);
    btGuardar_ = boton(QStringLiteral("&Guardar"), "btGuardar", pbReg);
    btCancelar_ = boton(QStringLiteral("&Cancelar"), "btCancelar", pbReg);
    hr->addWidget(btGuardar_);
    hr->addWidget(btCancelar_);
    hr->addStretch();
    lReg->addWidget(pbReg);
    pcMovimientos_->addWidget(tsRegistro_);

    for (QWidget *w : {static_cast<QWidget *>(edCodigo_), static_cast<QWidget *>(edCantidad_),
                       static_cast<QWidget *>(edCosto_), static_cast<QWidget *>(grLineas_)})
        w->installEventFilter(this);
    connect(edCodigo_, &QLineEdit::textEdited, edCodigo_, [this](const QString &t) {
        const int pos = edCodigo_->cursorPosition();
        edCodigo_->setText(t.toUpper());
        edCodigo_->setCursorPosition(pos);
    });
    auto *f5 = new QShortcut(QKeySequence(Qt::Key_F5), this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    connect(f5, &QShortcut::activated, this, &TfmMovimientos::btBuscarArtClick);
    connect(chkPorciones_, &QCheckBox::toggled, this, [this](bool on) {
        logica_->porciones = on;
        edExistencia_->setText(logica_->existenciaTexto());
    });
    connect(btAgregar_, &QPushButton::clicked, this, &TfmMovimientos::btAgregarClick);
    connect(btModificar_, &QPushButton::clicked, this, &TfmMovimientos::btModificarClick);
    connect(grLista_, &QTableWidget::doubleClicked, this, &TfmMovimientos::btModificarClick);
    connect(btImprimir_, &QPushButton::clicked, this, &TfmMovimientos::btImprimirClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmMovimientos::btSalirClick);
    connect(btArtAplicar_, &QPushButton::clicked, this, &TfmMovimientos::btArtAplicarClick);
    connect(btBuscarArt_, &QPushButton::clicked, this, &TfmMovimientos::btBuscarArtClick);
    connect(btGuardar_, &QPushButton::clicked, this, &TfmMovimientos::btGuardarClick);
    connect(btCancelar_, &QPushButton::clicked, this, &TfmMovimientos::btCancelarClick);
}

TfmMovimientos::~TfmMovimientos() = default;

bool TfmMovimientos::enRegistro() const
{
    return pcMovimientos_->currentWidget() == tsRegistro_;
}

void TfmMovimientos::protege(const std::function<Movimientos::Resultado()> &accion)
{
    try {
        aplica(accion());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
        muestraCampos();
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
        muestraCampos();
    }
}

void TfmMovimientos::aplica(Movimientos::Resultado r)
{
    using R = Movimientos::Resultado;
    if (r == R::Lista) {
        muestraLista();
        pcMovimientos_->setCurrentWidget(tsLista_);
        grLista_->setFocus();
        return;
    }
    muestraCampos();
    switch (r) {
    case R::Nada:
    case R::Lista:
        return;
    case R::Registro:
        pcMovimientos_->setCurrentWidget(tsRegistro_);
        edCodigo_->setFocus();
        return;
    case R::FocoCodigo:
        edCodigo_->setFocus();
        return;
    case R::FocoCantidad:
        edCantidad_->setFocus();
        edCantidad_->selectAll();
        return;
    case R::FocoAlmacen:
        cbAlmacen_->setFocus();
        return;
    }
}

void TfmMovimientos::alMostrarse()
{
    protege([this] {
        logica_->alMostrar();
        return Movimientos::Resultado::Lista;
    });
}

void TfmMovimientos::alCerrarse()
{
    logica_->cerrar();
}

void TfmMovimientos::muestraLista()
{
    const auto &lista = logica_->lista();
    grLista_->setRowCount(int(lista.size()));
    for (size_t i = 0; i < lista.size(); ++i) {
        const MovimientoLista &m = lista[i];
        const int f = int(i);
        celda(grLista_, f, 0, QString::number(m.mov), true);
        celda(grLista_, f, 1, m.estatus);
        celda(grLista_, f, 2, m.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        celda(grLista_, f, 3, m.almacen);
        celda(grLista_, f, 4, m.almacenDest);
        celda(grLista_, f, 5, m.referencia);
        celda(grLista_, f, 6, m.imptos.texto(plat::Moneda::Formato::Pesos), true);
        celda(grLista_, f, 7, m.total.texto(plat::Moneda::Formato::Pesos), true);
        celda(grLista_, f, 8, m.proveedor);
    }
    grLista_->resizeColumnsToContents();
    if (!lista.empty())
        grLista_->selectRow(int(lista.size()) - 1);
}

void TfmMovimientos::llena(QComboBox *c, const std::vector<std::pair<int, QString>> &opciones, int valor)
{
    const QSignalBlocker b(c);
    c->clear();
    for (const auto &[id, texto] : opciones)
        c->addItem(texto, id);
    c->setCurrentIndex(c->findData(valor));
}

void TfmMovimientos::muestraCampos()
{
    const Movimientos &m = *logica_;
    llena(cbProveedor_, m.proveedores(), m.enc.idProv);
    llena(cbAlmacen_, m.almacenes(), m.enc.idAlm);
    llena(cbAlmacenDest_, m.almacenesDestino(), m.enc.idAlmDest);
    cbProveedor_->setEnabled(m.proveedorActivo);
    cbAlmacenDest_->setEnabled(m.destinoActivo);
    edCosto_->setEnabled(m.costoActivo);
    const QSignalBlocker b1(edReferencia_), b2(deFecha_), b3(chkPorciones_);
    edReferencia_->setText(m.enc.referencia);
    deFecha_->setDate(m.enc.fecha);
    edImpuestos_->setText(m.enc.imptos.texto(plat::Moneda::Formato::Pesos));
    edTotal_->setText(m.enc.total.texto(plat::Moneda::Formato::Pesos));
    edCodigo_->setText(m.codigo);
    edCantidad_->setText(m.cantidad);
    edCosto_->setText(m.costo);
    chkPorciones_->setChecked(m.porciones);
    edExistencia_->setText(m.existenciaTexto());
    edObservaciones_->setText(m.observaciones);
    lbArticulo_->setText(m.etiqueta);
    const auto lineas = m.lineasVisibles();
    grLineas_->setRowCount(int(lineas.size()));
    for (size_t i = 0; i < lineas.size(); ++i) {
        const LineaMov &l = *lineas[i];
        const int f = int(i);
        celda(grLineas_, f, 0, QString::number(l.partida), true);
        celda(grLineas_, f, 1, l.articulo);
        celda(grLineas_, f, 2, cant::texto(l.cant), true);
        celda(grLineas_, f, 3, l.costo.texto(), true);
        celda(grLineas_, f, 4, l.imptos.texto(), true);
        celda(grLineas_, f, 5, l.importe.texto(), true);
    }
    if (!lineas.empty())
        grLineas_->selectRow(int(lineas.size()) - 1);
}

void TfmMovimientos::leeCampos()
{
    Movimientos &m = *logica_;
    m.enc.idProv = cbProveedor_->currentData().toInt();
    m.enc.idAlm = cbAlmacen_->currentData().toInt();
    m.enc.idAlmDest = cbAlmacenDest_->currentData().toInt();
    m.enc.referencia = edReferencia_->text();
    m.enc.fecha = deFecha_->date();
    m.codigo = edCodigo_->text();
    m.cantidad = edCantidad_->text();
    m.costo = edCosto_->text();
    m.porciones = chkPorciones_->isChecked();
    m.observaciones = edObservaciones_->text();
}

void TfmMovimientos::btAgregarClick()
{
    if (enRegistro())
        return;
    protege([this] { return logica_->agregar(); });
}

void TfmMovimientos::btModificarClick()
{
    if (enRegistro())
        return;
    const int fila = grLista_->currentIndex().isValid() ? grLista_->currentIndex().row() : -1;
    protege([this, fila] { return logica_->modificar(fila); });
}

void TfmMovimientos::btImprimirClick()
{
    const int fila = grLista_->currentIndex().isValid() ? grLista_->currentIndex().row() : -1;
    if (enRegistro() || fila < 0 || fila >= int(logica_->lista().size()))
        return;
    protege([this, fila] {
        if (logica_->autorizaImpresion())
            imprimeMovimiento(cat_, logica_->lista()[size_t(fila)].mov, logica_->tipo(), this);
        return Movimientos::Resultado::Nada;
    });
}

void TfmMovimientos::btSalirClick()
{
    if (QWidget *marco = parentWidget(); marco && marco->inherits("QMdiSubWindow"))
        marco->close();
    else
        close();
}

void TfmMovimientos::edCodigoEnter()
{
    leeCampos();
    if (logica_->codigo.trimmed().isEmpty())
        return;
    protege([this] { return logica_->localizaArt(); });
}

void TfmMovimientos::btBuscarArtClick()
{
    if (!enRegistro())
        return;
    leeCampos();
    protege([this] { return logica_->buscaArticulo(); });
}

void TfmMovimientos::btArtAplicarClick()
{
    leeCampos();
    protege([this] { return logica_->aplicar(); });
}

void TfmMovimientos::btGuardarClick()
{
    leeCampos();
    protege([this] { return logica_->guardar(); });
}

void TfmMovimientos::btCancelarClick()
{
    leeCampos();
    protege([this] { return logica_->cancelar(); });
}

bool TfmMovimientos::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return TfmBase::eventFilter(obj, event);
    const auto *k = static_cast<QKeyEvent *>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (obj == edCodigo_ && enter) {
        edCodigoEnter();
        return true;
    }
    if (obj == edCantidad_) {
        if (k->key() == Qt::Key_P) {
            chkPorciones_->toggle();
            return true;
        }
        if (enter) {
            if (edCosto_->isEnabled()) {
                edCosto_->setFocus();
                edCosto_->selectAll();
            } else {
                btArtAplicarClick();
            }
            return true;
        }
    }
    if (obj == edCosto_ && enter) {
        btArtAplicarClick();
        return true;
    }
    if (obj == grLineas_ && k->key() == Qt::Key_Delete) {
        const int fila = grLineas_->currentIndex().isValid() ? grLineas_->currentIndex().row() : -1;
        leeCampos();
        protege([this, fila] { return logica_->borraLinea(fila); });
        return true;
    }
    return TfmBase::eventFilter(obj, event);
}

} // namespace vendaroad
