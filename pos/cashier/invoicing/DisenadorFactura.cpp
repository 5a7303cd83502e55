// The invoice layout designer panel.
#include "pos/cashier/invoicing/DisenadorFactura.h"

#include "pos/shell/app/TecladoEnCampos.h"
#include "pos/shell/app/TfmBase.h"
#include "pos/shell/touch/CasillasTactiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace vendaro {

namespace {

// The press test in mousePressEvent widens this square by 2 pixels on every side, so the grab zone
// is 10 by 10 pixels.
constexpr double kManija = 6; // pixels of the resize handle

double ajusta(double mm)
{
    // Rounds to the nearest grid step. With a 1 mm step, 12.4 gives 12 and 12.6 gives 13.
    // std::round sends a halfway value away from zero, so 12.5 gives 13.
    return std::round(mm / HojaFactura::kPasoRejilla) * HojaFactura::kPasoRejilla;
}

} // namespace

HojaFactura::HojaFactura(QWidget *parent) : QWidget(parent)
{
    // The page is the letter size in mm times 3 pixels per mm, plus one pixel so that the grid
    // line drawn at the far edge still falls inside the widget.
    setFixedSize(int(kAnchoCarta * kPixelesPorMm) + 1, int(kAltoCarta * kPixelesPorMm) + 1);
    // With tracking off, mouseMoveEvent arrives only while a button is held, so items move only
    // during a drag.
    setMouseTracking(false);
}

QRectF HojaFactura::rectItem(int i) const
{
    // No bounds check is made here: callers pass an index below the item count.
    const ElementoFactura &e = formato_->elementos[size_t(i)];
    // The 4-pixel floor keeps a zero-height line or a zero-width item visible and clickable, with
    // a thin outline and a handle.
    return QRectF(e.x * kPixelesPorMm, e.y * kPixelesPorMm, qMax(e.ancho * kPixelesPorMm, 4.0),
                  qMax(e.alto * kPixelesPorMm, 4.0));
}

void HojaFactura::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The snap grid: a dot every millimetre, a light line every ten.
    p.setPen(QColor(225, 225, 235));
    for (double mm = 0; mm <= kAnchoCarta; mm += 10)
        p.drawLine(QPointF(mm * kPixelesPorMm, 0), QPointF(mm * kPixelesPorMm, height()));
    for (double mm = 0; mm <= kAltoCarta; mm += 10)
        p.drawLine(QPointF(0, mm * kPixelesPorMm), QPointF(width(), mm * kPixelesPorMm));
    p.setPen(QColor(200, 200, 210));
    for (double x = 0; x <= kAnchoCarta; x += 5)
        for (double y = 0; y <= kAltoCarta; y += 5)
            p.drawPoint(QPointF(x * kPixelesPorMm, y * kPixelesPorMm));
    // The grid is drawn before this check, so an empty panel still shows a blank page.
    if (!formato_)
        return;
    // The layout is rendered at the same scale as the grid, with null for its data argument. The
    // outlines below are then painted over it, in item order.
    dibujaFactura(p, *formato_, nullptr, kPixelesPorMm);
    for (int i = 0; i < int(formato_->elementos.size()); ++i) {
        const QRectF r = rectItem(i);
        p.setBrush(Qt::NoBrush);
        // The selected item gets a solid blue outline and the rest a dotted grey one, so the
        // selection stays visible over the rendered layout.
        p.setPen(QPen(i == seleccion_ ? QColor(0, 90, 220) : QColor(170, 170, 200), 1,
                      i == seleccion_ ? Qt::SolidLine : Qt::DotLine));
        p.drawRect(r);
        if (i == seleccion_)
            p.fillRect(QRectF(r.right() - kManija, r.bottom() - kManija, kManija, kManija), QColor(0, 90, 220));
    }
}

void HojaFactura::mousePressEvent(QMouseEvent *e)
{
    // With no layout, or on any button but the left, nothing is selected and no drag starts.
    if (!formato_ || e->button() != Qt::LeftButton)
        return;
    const QPointF pos = e->position();
    int encontrado = -1;
    // The topmost (last drawn) item under the pointer.
    for (int i = int(formato_->elementos.size()) - 1; i >= 0; --i)
        if (rectItem(i).adjusted(-2, -2, 2, 2).contains(pos)) {
            encontrado = i;
            break;
        }
    // The signal is sent only on a change. A click on empty page clears the selection and sends
    // -1.
    if (encontrado != seleccion_) {
        seleccion_ = encontrado;
        emit seleccionada(encontrado);
    }
    if (encontrado < 0)
        return;
    const QRectF r = rectItem(encontrado);
    const ElementoFactura &el = formato_->elementos[size_t(encontrado)];
    // The geometry in mm is captured at the press. Every move is then computed from this start
    // rather than added up step by step, so small deltas do not pile up.
    original_ = QRectF(el.x, el.y, el.ancho, el.alto);
    inicio_ = pos;
    // A press in the widened handle square resizes the item, and a press anywhere else on it moves
    // it.
    arrastre_ = QRectF(r.right() - kManija - 2, r.bottom() - kManija - 2, kManija + 4, kManija + 4).contains(pos)
        ? Arrastre::Redimensiona
        : Arrastre::Mueve;
    update();
}

void HojaFactura::mouseMoveEvent(QMouseEvent *e)
{
    if (arrastre_ == Arrastre::Nada || seleccion_ < 0)
        return;
    // Converts the pointer delta to mm. A 30-pixel drag to the right is 10 mm at 3 pixels per mm.
    const QPointF d = (e->position() - inicio_) / kPixelesPorMm;
    QRectF r = original_;
    // A move keeps the size. A resize keeps the top-left corner and clamps each side at zero, so
    // dragging past the corner gives a zero size, never a negative one.
    if (arrastre_ == Arrastre::Mueve)
        r.moveTopLeft(original_.topLeft() + d);
    else
        r.setSize(QSizeF(qMax(0.0, original_.width() + d.x()), qMax(0.0, original_.height() + d.y())));
    // The page holds only a const pointer, so it changes nothing itself. The designer's mueve
    // snaps and stores the rectangle, then repaints.
    emit movida(seleccion_, r);
}

void HojaFactura::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing ends the drag but keeps the selection.
    arrastre_ = Arrastre::Nada;
}

DisenadorFactura::DisenadorFactura(QWidget *parent) : QWidget(parent)
{
    // The page is created without a parent; setWidget gives it to the scroll area, which owns it
    // from then on.
    hoja_ = new HojaFactura;
    hoja_->setObjectName(QStringLiteral("hoja"));
    scroll_ = new QScrollArea;
    scroll_->setObjectName(QStringLiteral("scrHoja"));
    apariencia::barrasDeDedo(scroll_);
    scroll_->setWidget(hoja_);
    scroll_->setBackgroundRole(QPalette::Dark);

    // The properties in a column that scrolls on a short screen; every
    // control as large as a finger needs.
    auto *panel = new QWidget;
    auto *desplaza = new QScrollArea;
    desplaza->setObjectName(QStringLiteral("scrPropiedades"));
    desplaza->setWidgetResizable(true);
    desplaza->setFrameShape(QFrame::NoFrame);
    desplaza->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desplaza->setWidget(panel);
    desplaza->setFixedWidth(300);
    apariencia::barrasDeDedo(desplaza);
    auto *form = new QFormLayout(panel);
    cbTipoNuevo_ = new QComboBox;
    // The Add button casts this combo's index straight to TipoElemento, so these entries must stay
    // in the enum's order.
    cbTipoNuevo_->addItems({QStringLiteral("Texto"), QStringLiteral("Campo"), QStringLiteral("Imagen"),
                            QStringLiteral("Línea"), QStringLiteral("Marco")});
    btAgregar_ = new QPushButton(QStringLiteral("Agregar"));
    btAgregar_->setObjectName(QStringLiteral("btAgregar"));
    btBorrar_ = new QPushButton(QStringLiteral("Borrar"));
    btBorrar_->setObjectName(QStringLiteral("btBorrar"));
    for (QPushButton *b : {btAgregar_, btBorrar_})
        b->setMinimumSize(88, 40);
    // The kind of the new item over its two buttons.
    form->addRow(cbTipoNuevo_);
    auto *fila = new QHBoxLayout;
    fila->addWidget(btAgregar_);
    fila->addWidget(btBorrar_);
    form->addRow(fila);
    edTexto_ = new QLineEdit;
    edTexto_->setObjectName(QStringLiteral("edTexto"));
    edTexto_->setMaxLength(500);
    cbCampo_ = new QComboBox;
    cbCampo_->setObjectName(QStringLiteral("cbCampo"));
    edDespues_ = new QLineEdit;
    edDespues_->setMaxLength(500);
    auto medida = [](double maximo) {
        auto *s = new QDoubleSpinBox;
        s->setRange(0, maximo);
        s->setDecimals(1);
        s->setSuffix(QStringLiteral(" mm"));
        return s;
    };
    // X and width are capped at the page width, and Y and height at the page height.
    spX_ = medida(kAnchoCarta);
    spY_ = medida(kAltoCarta);
    spAncho_ = medida(kAnchoCarta);
    spAlto_ = medida(kAltoCarta);
    spPuntos_ = new QDoubleSpinBox;
    spPuntos_->setRange(4, 72);
    spPuntos_->setDecimals(0);
    cbFuente_ = new QComboBox;
    cbFuente_->addItems({QStringLiteral("Helvetica"), QStringLiteral("Times"), QStringLiteral("Courier")});
    cbAlinea_ = new QComboBox;
    // The index is cast to and from AlineaElemento in both directions, so the order must match
    // that enum.
    cbAlinea_->addItems({QStringLiteral("Izquierda"), QStringLiteral("Centro"), QStringLiteral("Derecha")});
    // A touch anywhere on their row counts.
    chkNegrita_ = new CasillaTactil(QStringLiteral("Negrita"));
    chkDinero_ = new CasillaTactil(QStringLiteral("Formato de dinero"));
    chkVisible_ = new CasillaTactil(QStringLiteral("Se imprime"));
    for (QCheckBox *c : {chkNegrita_, chkDinero_, chkVisible_})
        c->setMinimumHeight(40);
    for (QDoubleSpinBox *s : {spX_, spY_, spAncho_, spAlto_, spPuntos_})
        apariencia::flechasDeDedo(s);
    // Lists no wider than the column (a long field's name shows whole in
    // its dropped list).
    for (QComboBox *c : {cbTipoNuevo_, cbCampo_, cbFuente_, cbAlinea_}) {
        c->setMinimumHeight(apariencia::kAltoToque);
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(8);
    }
    for (QLineEdit *e : {edTexto_, edDespues_})
        e->setMinimumHeight(apariencia::kAltoToque);
    form->addRow(QStringLiteral("Texto"), edTexto_);
    form->addRow(QStringLiteral("Campo"), cbCampo_);
    form->addRow(QStringLiteral("Después"), edDespues_);
    form->addRow(QStringLiteral("X"), spX_);
    form->addRow(QStringLiteral("Y"), spY_);
    form->addRow(QStringLiteral("Ancho"), spAncho_);
    form->addRow(QStringLiteral("Alto"), spAlto_);
    form->addRow(QStringLiteral("Letra"), cbFuente_);
    form->addRow(QStringLiteral("Puntos"), spPuntos_);
    form->addRow(QStringLiteral("Alineación"), cbAlinea_);
    form->addRow(chkNegrita_);
    form->addRow(chkDinero_);
    form->addRow(chkVisible_);

    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(scroll_, 1);
    lay->addWidget(desplaza);

    connect(hoja_, &HojaFactura::seleccionada, this, &DisenadorFactura::selecciona);
    connect(hoja_, &HojaFactura::movida, this, &DisenadorFactura::mueve);
    connect(btAgregar_, &QPushButton::clicked, this,
            [this] { agrega(static_cast<TipoElemento>(cbTipoNuevo_->currentIndex())); });
    connect(btBorrar_, &QPushButton::clicked, this, &DisenadorFactura::borra);
    // textEdited fires only on user edits, not on the setText calls in muestraPropiedades.
    connect(edTexto_, &QLineEdit::textEdited, this, &DisenadorFactura::leePropiedades);
    connect(edDespues_, &QLineEdit::textEdited, this, &DisenadorFactura::leePropiedades);
    // These signals also fire when muestraPropiedades fills the controls; leePropiedades returns
    // at once while mostrando_ is set.
    for (QComboBox *c : {cbCampo_, cbFuente_, cbAlinea_})
        connect(c, &QComboBox::currentIndexChanged, this, &DisenadorFactura::leePropiedades);
    for (QDoubleSpinBox *s : {spX_, spY_, spAncho_, spAlto_, spPuntos_})
        connect(s, &QDoubleSpinBox::valueChanged, this, &DisenadorFactura::leePropiedades);
    for (QCheckBox *c : {chkNegrita_, chkDinero_, chkVisible_})
        connect(c, &QCheckBox::toggled, this, &DisenadorFactura::leePropiedades);
    // The panel starts empty, with Add and every property control disabled until a layout is
    // given.
    fijaFormato(std::nullopt);
}

void DisenadorFactura::tecladosEnCampos(TecladoEnCampos &teclado)
{
    using P = TecladoEnCampos::Peticion;
    P texto{QStringLiteral("Texto..."), false};
    // The texts get a callback that stores the typed value. The spin boxes need none, because
    // their valueChanged already reaches leePropiedades.
    texto.despues = [this] { leePropiedades(); };
    teclado.agrega(edTexto_, texto);
    P despues{QStringLiteral("Después..."), false};
    despues.despues = [this] { leePropiedades(); };
    teclado.agrega(edDespues_, despues);
    const std::pair<QDoubleSpinBox *, const char *> medidas[] = {
        {spX_, "X (mm)..."}, {spY_, "Y (mm)..."}, {spAncho_, "Ancho (mm)..."}, {spAlto_, "Alto (mm)..."},
        {spPuntos_, "Puntos..."}};
    for (const auto &[caja, mensaje] : medidas)
        teclado.agrega(caja, P{QString::fromUtf8(mensaje), true});
}

void DisenadorFactura::fijaFormato(const std::optional<FormatoFactura> &formato)
{
    // The panel keeps its own copy. The page then gets a pointer into that copy, which stays valid
    // only until formato_ is assigned again, and that is why the pointer is renewed here.
    formato_ = formato;
    seleccion_ = -1;
    hoja_->fijaFormato(formato_ ? &*formato_ : nullptr);
    hoja_->fijaSeleccion(-1);
    btAgregar_->setEnabled(formato_.has_value());
    muestraPropiedades();
}

void DisenadorFactura::selecciona(int indice)
{
    // Any index out of range, -1 included, becomes "no selection".
    seleccion_ = (formato_ && indice >= 0 && indice < int(formato_->elementos.size())) ? indice : -1;
    hoja_->fijaSeleccion(seleccion_);
    muestraPropiedades();
}

void DisenadorFactura::agrega(TipoElemento tipo)
{
    // At the item limit, Add is ignored without a message.
    if (!formato_ || int(formato_->elementos.size()) >= kElementosMaximos)
        return;
    ElementoFactura e;
    e.tipo = tipo;
    e.x = 10;
    e.y = 10;
    // A text starts with placeholder words; a field or an image starts with the first entry of its
    // list, which is assumed to be non-empty. A line gets zero height, and an image gets 20 mm of
    // height. Any other size comes from ElementoFactura's defaults.
    if (tipo == TipoElemento::Texto)
        e.texto = QStringLiteral("Texto");
    else if (tipo == TipoElemento::Campo)
        e.campo = camposFactura().first();
    else if (tipo == TipoElemento::Imagen)
        e.campo = imagenesFactura().first(), e.alto = 20;
    else if (tipo == TipoElemento::Linea)
        e.alto = 0;
    formato_->elementos.push_back(e);
    // Selecting the new item fills the properties column with its values.
    selecciona(int(formato_->elementos.size()) - 1);
}

void DisenadorFactura::borra()
{
    if (!formato_ || seleccion_ < 0)
        return;
    // Erasing moves later items down one index, so the selection is cleared rather than left
    // pointing at a different item.
    formato_->elementos.erase(formato_->elementos.begin() + seleccion_);
    selecciona(-1);
}

void DisenadorFactura::mueve(int indice, const QRectF &r)
{
    if (!formato_ || indice < 0 || indice >= int(formato_->elementos.size()))
        return;
    ElementoFactura &e = formato_->elementos[size_t(indice)];
    // Each value is snapped, then clamped to the page: a drag to x = 12.4 mm stores 12, and a drag
    // past the left edge stores 0.
    e.x = qBound(0.0, ajusta(r.x()), kAnchoCarta);
    e.y = qBound(0.0, ajusta(r.y()), kAltoCarta);
    e.ancho = qBound(0.0, ajusta(r.width()), kAnchoCarta);
    e.alto = qBound(0.0, ajusta(r.height()), kAltoCarta);
    hoja_->update();
    if (indice == seleccion_)
        muestraPropiedades();
}

void DisenadorFactura::muestraPropiedades()
{
    // While this flag is set, the change signals raised by filling the controls do not write
    // half-filled values back into the item.
    mostrando_ = true;
    const bool hay = formato_ && seleccion_ >= 0;
    // Everything is disabled first. With a selection, the checks for each kind below turn back on
    // only the controls that the item's kind uses.
    for (QWidget *w : std::initializer_list<QWidget *>{edTexto_, cbCampo_, edDespues_, spX_, spY_, spAncho_, spAlto_,
                                                       cbFuente_, spPuntos_, cbAlinea_, chkNegrita_, chkDinero_,
                                                       chkVisible_, btBorrar_})
        w->setEnabled(hay);
    if (hay) {
        const ElementoFactura &e = formato_->elementos[size_t(seleccion_)];
        const bool letra = e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Campo;
        // The list is refilled for each kind: images, fields, or nothing for texts, lines and
        // frames.
        cbCampo_->clear();
        if (e.tipo == TipoElemento::Imagen)
            cbCampo_->addItems(imagenesFactura());
        else if (e.tipo == TipoElemento::Campo)
            cbCampo_->addItems(camposFactura());
        cbCampo_->setCurrentText(e.campo);
        cbCampo_->setEnabled(e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Imagen);
        edTexto_->setText(e.texto);
        edTexto_->setEnabled(letra);
        edDespues_->setText(e.despues);
        edDespues_->setEnabled(e.tipo == TipoElemento::Campo);
        spX_->setValue(e.x);
        spY_->setValue(e.y);
        spAncho_->setValue(e.ancho);
        spAlto_->setValue(e.alto);
        cbFuente_->setCurrentText(e.fuente);
        spPuntos_->setValue(e.puntos);
        cbAlinea_->setCurrentIndex(int(e.alinea));
        chkNegrita_->setChecked(e.negrita);
        chkDinero_->setChecked(e.dinero);
        chkVisible_->setChecked(e.visible);
        for (QWidget *w : std::initializer_list<QWidget *>{cbFuente_, spPuntos_, cbAlinea_, chkNegrita_})
            w->setEnabled(letra);
        chkDinero_->setEnabled(e.tipo == TipoElemento::Campo);
    }
    mostrando_ = false;
}

void DisenadorFactura::leePropiedades()
{
    // Ignores the echoes of muestraPropiedades, and any edit when no item is selected.
    if (mostrando_ || !formato_ || seleccion_ < 0)
        return;
    ElementoFactura &e = formato_->elementos[size_t(seleccion_)];
    // Only the properties that the kind uses are written, so the hidden values of other kinds stay
    // as they were.
    if (e.tipo == TipoElemento::Texto || e.tipo == TipoElemento::Campo) {
        e.texto = edTexto_->text();
        e.fuente = cbFuente_->currentText();
        e.puntos = spPuntos_->value();
        e.alinea = static_cast<AlineaElemento>(cbAlinea_->currentIndex());
        e.negrita = chkNegrita_->isChecked();
    }
    if (e.tipo == TipoElemento::Campo) {
        e.despues = edDespues_->text();
        e.dinero = chkDinero_->isChecked();
    }
    // An empty combo text never overwrites the stored field or image name.
    if ((e.tipo == TipoElemento::Campo || e.tipo == TipoElemento::Imagen) && !cbCampo_->currentText().isEmpty())
        e.campo = cbCampo_->currentText();
    // The geometry typed here comes back at the spin boxes' 0.1 mm precision, without the grid
    // snap that a drag gets.
    e.x = spX_->value();
    e.y = spY_->value();
    e.ancho = spAncho_->value();
    e.alto = spAlto_->value();
    e.visible = chkVisible_->isChecked();
    hoja_->update();
}

} // namespace vendaro
