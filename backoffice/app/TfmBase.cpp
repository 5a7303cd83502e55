/*
 * Shared pieces of the back office's windows: a date box with a calendar pop-up, figure validators
 * and grid delegates, coloured button panels, and two base classes. TfmBase runs alMostrarse once
 * at the first show and alCerrarse once at close, and shows any exception as a message. TfmCatBase
 * builds a catalog window from a Catalogo plus row and column descriptions: a stacked widget holds
 * the list and record pages, each button runs a Catalogo call through protege, and the Resultado
 * returned picks the page. Values go into the editors in muestraCampos and back in leeCampos, with
 * mostrados_ and leidos_ matched to the rows by index.
 */
#include "backoffice/app/TfmBase.h"

#include "common/Dialogos.h"
#include "backoffice/data/Cifras.h"
#include "common/Marcos.h"
#include "platform/Clock.h"
#include "platform/Moneda.h"
#include "platform/db/UnidadTrabajo.h"

#include <algorithm>

#include <QColor>
#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace vendaroad {

namespace {

using Tipo = FilaRegistro::Tipo;

// The list and the date boxes use the same formats, so a date reads the same on the list page and
// on the record page.
const QString kFormatoFecha = QStringLiteral("dd/MM/yyyy");
const QString kFormatoFechaHora = QStringLiteral("dd/MM/yyyy HH:mm");

// A picture row: the image and a button that loads a file.
class EditorImagen : public QWidget {
public:
    // The label stretches any picture into its fixed box; only the bytes in datos_ are handed
    // back, not the scaled pixmap.
    explicit EditorImagen(QWidget *parent) : QWidget(parent)
    {
        auto *l = new QHBoxLayout(this);
        l->setContentsMargins(0, 0, 0, 0);
        imagen_ = new QLabel(this);
        imagen_->setFixedSize(160, 90);
        imagen_->setScaledContents(true);
        imagen_->setFrameShape(QFrame::Box);
        auto *carga = new QPushButton(QStringLiteral("..."), this);
        carga->setAutoDefault(false);
        l->addWidget(imagen_);
        l->addWidget(carga);
        l->addStretch();
        connect(carga, &QPushButton::clicked, this, [this] {
            const QString archivo = comun::pideArchivo(this, QStringLiteral("Imagen"), QString(),
                                                       QStringLiteral("Imágenes (*.jpg *.jpeg *.bmp *.png)"), false);
            // A cancelled dialog gives an empty name and a file that cannot be opened is passed
            // over; either way the current picture stays.
            QFile f(archivo);
            if (!archivo.isEmpty() && f.open(QIODevice::ReadOnly))
                fija(f.readAll());
        });
    }
    void fija(const QByteArray &datos)
    {
        datos_ = datos;
        QPixmap p;
        // Bytes that are not a picture leave an empty pixmap, but they are still kept and returned
        // by datos().
        p.loadFromData(datos_);
        imagen_->setPixmap(p);
    }
    QByteArray datos() const { return datos_; }

private:
    QLabel *imagen_;
    QByteArray datos_;
};

// A value as the list shows it: a date or a date and time as the record
// page's editors show them, anything else as its text.
QString textoLista(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(kFormatoFecha);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(kFormatoFechaHora);
    default:
        return v.toString();
    }
}

} // namespace

// A flat button with white bold text, meant to sit on a panelBotones background; its object name
// lets findChild find it by name.
QPushButton *botonPanel(const QString &texto, const char *nombre, QWidget *parent)
{
    auto *b = new QPushButton(texto, parent);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; padding: 6px 14px; }"));
    return b;
}

namespace {

// Placeholders shown in an empty date box and quoted by mensajeFechaInvalida.
const QString kFormatoTextoFecha = QStringLiteral("dd/mm/aaaa");
const QString kFormatoTextoFechaHora = QStringLiteral("dd/mm/aaaa hh:mm");

// The date of "15/03/1990", "5/3/1990" or "15031990" (a four-digit year);
// invalid for anything else.
QDate leeFecha(const QString &texto)
{
    const QString t = texto.trimmed();
    static const QRegularExpression conBarras(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    // The run-together form needs exactly two digits each for the day and month, so the seven
    // digits "5031990" match neither pattern and give an invalid date.
    static const QRegularExpression seguidos(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch m = conBarras.match(t);
    if (!m.hasMatch())
        m = seguidos.match(t);
    if (!m.hasMatch())
        return {};
    // QDate's constructor checks the values, so day 31 of month 2 gives an invalid date instead of
    // rolling into the next month.
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// The date and time of "15/03/1990 13:45" (the time may be left out: 00:00).
QDateTime leeFechaHora(const QString &texto)
{
    // Splitting on spaces and dropping the empty parts accepts extra spaces between the date and
    // the time; more than two parts is refused.
    const QStringList partes = texto.trimmed().split(u' ', Qt::SkipEmptyParts);
    if (partes.isEmpty() || partes.size() > 2)
        return {};
    const QDate d = leeFecha(partes[0]);
    if (!d.isValid())
        return {};
    if (partes.size() == 1)
        return QDateTime(d, QTime(0, 0));
    // "H:mm" takes a one- or two-digit hour but exactly two digits of minutes, so "7:5" is
    // refused.
    const QTime h = QTime::fromString(partes[1], QStringLiteral("H:mm"));
    return h.isValid() ? QDateTime(d, h) : QDateTime();
}

} // namespace

// The validator only limits the characters (digits and '/', plus ':' and space with a time), not
// their order; whether the text is a date is left to leeFecha and leeFechaHora. Sixteen characters
// fit "dd/mm/aaaa hh:mm" and ten fit "dd/mm/aaaa".
CajaFecha::CajaFecha(QWidget *parent, bool conHora) : QWidget(parent), conHora_(conHora)
{
    auto *l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    texto_ = new QLineEdit(this);
    texto_->setObjectName(QStringLiteral("edFecha"));
    texto_->setPlaceholderText(formato());
    texto_->setMaxLength(conHora ? 16 : 10);
    texto_->setValidator(new QRegularExpressionValidator(
        QRegularExpression(conHora ? QStringLiteral("[0-9/: ]*") : QStringLiteral("[0-9/]*")), texto_));
    boton_ = new QToolButton(this);
    boton_->setObjectName(QStringLiteral("btCalendario"));
    boton_->setArrowType(Qt::DownArrow);
    // The arrow takes no focus, so Tab moves from the text straight to the next editor.
    boton_->setFocusPolicy(Qt::NoFocus);
    l->addWidget(texto_, 1);
    l->addWidget(boton_);
    // Focus given to the box goes to its text, so setFocus on the box (as the record grid does)
    // lands in the line edit.
    setFocusProxy(texto_);
    texto_->installEventFilter(this);
    // Every keystroke rereads the text; revisa passes over texts that are not yet a readable date.
    connect(texto_, &QLineEdit::textChanged, this, &CajaFecha::revisa);
    // A whole date is shown in its own form once the user leaves the box.
    connect(texto_, &QLineEdit::editingFinished, this, [this] {
        // Normalises a readable text: a one-digit day or month gains its leading zero and eight
        // run-together digits gain their slashes. An unreadable text is left as typed so that
        // mensajeFechaInvalida can quote it.
        if (!vacia() && valida())
            conHora_ ? fijaFechaHora(fechaHora()) : fijaFecha(fecha());
    });
    connect(boton_, &QToolButton::clicked, this, &CajaFecha::abreCalendario);
}

QString CajaFecha::formato() const
{
    return conHora_ ? kFormatoTextoFechaHora : kFormatoTextoFecha;
}

QDate CajaFecha::fecha() const
{
    return fechaHora().date();
}

QDateTime CajaFecha::fechaHora() const
{
    // Without a time the time is always midnight; an unreadable date gives an invalid QDate, which
    // makes the QDateTime invalid as well.
    return conHora_ ? leeFechaHora(texto_->text()) : QDateTime(leeFecha(texto_->text()), QTime(0, 0));
}

void CajaFecha::fijaFecha(const QDate &f)
{
    fijaFechaHora(f.isValid() ? QDateTime(f, QTime(0, 0)) : QDateTime());
}

void CajaFecha::fijaFechaHora(const QDateTime &f)
{
    // An invalid value empties the box.
    const QString t = !f.isValid() ? QString()
                      : conHora_   ? f.toString(kFormatoFechaHora)
                                   : f.date().toString(kFormatoFecha);
    // Setting the same text again is skipped, so textChanged and revisa do not fire for an
    // unchanged value.
    if (t != texto_->text())
        texto_->setText(t);
}

// The click is only used for timing, and the event still goes on to the line edit below.
bool CajaFecha::eventFilter(QObject *obj, QEvent *event)
{
    // A click without a drag selects the part under the pointer (day,
    // month, year, hour or minute), so that the digits typed replace it.
    if (obj == texto_ && event->type() == QEvent::MouseButtonRelease && !texto_->hasSelectedText())
        QMetaObject::invokeMethod(
            this,
            [this] {
                const QString t = texto_->text();
                const auto esCifra = [&t](qsizetype i) { return i >= 0 && i < t.size() && t.at(i).isDigit(); };
                // Runs queued, after the line edit has placed its cursor for this release.
                // Example: text "12/34/5678" with the cursor at 5 (after the '4'): position 5 is
                // '/' but 4 is a digit, so both ends step back to 4, then widen to 3 and 5, and
                // "34" is selected.
                qsizetype desde = texto_->cursorPosition(), hasta = desde;
                if (!esCifra(desde) && esCifra(desde - 1))
                    --desde, --hasta;
                if (!esCifra(desde))
                    return;
                while (esCifra(desde - 1))
                    --desde;
                while (esCifra(hasta))
                    ++hasta;
                texto_->setSelection(int(desde), int(hasta - desde));
            },
            Qt::QueuedConnection);
    return QWidget::eventFilter(obj, event);
}

bool CajaFecha::vacia() const
{
    return texto_->text().trimmed().isEmpty();
}

// An empty box counts as valid: the field is simply left without a date.
bool CajaFecha::valida() const
{
    return vacia() || fechaHora().isValid();
}

QString CajaFecha::texto() const
{
    return texto_->text();
}

void CajaFecha::fijaSoloLectura(bool soloLectura)
{
    texto_->setReadOnly(soloLectura);
    boton_->setEnabled(!soloLectura);
}

// Emits only when the text reads as a new readable value. Partial texts while typing are invalid
// and passed over, and ultima_ stops repeats, so clearing the box and typing the same value again
// does not emit a second time.
void CajaFecha::revisa()
{
    const QDateTime f = fechaHora();
    if (!f.isValid() || f == ultima_)
        return;
    ultima_ = f;
    emit fechaCambiada(f.date());
}

void CajaFecha::abreCalendario()
{
    // A popup closes when the user clicks elsewhere and WA_DeleteOnClose frees it, so each press
    // of the arrow builds a new calendar.
    auto *marco = new QWidget(this, Qt::Popup);
    marco->setAttribute(Qt::WA_DeleteOnClose);
    auto *l = new QVBoxLayout(marco);
    l->setContentsMargins(0, 0, 0, 0);
    auto *calendario = new QCalendarWidget(marco);
    calendario->setObjectName(QStringLiteral("calendario"));
    const QDateTime actual = fechaHora();
    // An empty or unreadable box opens on today's date as plat::Clock gives it.
    calendario->setSelectedDate(actual.isValid() ? actual.date() : plat::Clock::today());
    l->addWidget(calendario);
    // Picking a day keeps the time already in the box; an empty or unreadable box gets midnight.
    connect(calendario, &QCalendarWidget::clicked, marco, [this, marco, actual](const QDate &d) {
        fijaFechaHora(QDateTime(d, actual.isValid() ? actual.time() : QTime(0, 0)));
        marco->close();
        texto_->setFocus();
    });
    // activated (Enter or a double click on a day) is forwarded to clicked, so both pick the day
    // the same way.
    connect(calendario, &QCalendarWidget::activated, calendario, &QCalendarWidget::clicked);
    marco->adjustSize();
    // Under the box, kept on its screen.
    QPoint p = mapToGlobal(QPoint(0, height()));
    if (const QScreen *pantalla = screen()) {
        const QRect r = pantalla->availableGeometry();
        // x is clamped so the popup's right edge stays on the screen, and the max keeps the bounds
        // in order, as std::clamp needs, when the popup is wider than the screen. If the popup
        // would run past the bottom it opens above the box instead, though never above the
        // screen's top.
        p.setX(std::clamp(p.x(), r.left(), std::max(r.left(), r.right() - marco->width())));
        if (p.y() + marco->height() > r.bottom())
            p.setY(std::max(r.top(), mapToGlobal(QPoint(0, 0)).y() - marco->height()));
    }
    marco->move(p);
    marco->show();
    calendario->setFocus();
}

CajaFecha *cajaFecha(QWidget *parent)
{
    return new CajaFecha(parent);
}

QString mensajeFechaInvalida(const QString &campo, const CajaFecha &caja)
{
    // Empty when the box is valid, which includes an empty box.
    if (caja.valida())
        return {};
    return QStringLiteral("El campo \"%1\" no tiene una fecha válida: \"%2\". Escríbala como %3 o deje el campo "
                          "vacío.")
        .arg(campo, caja.texto(), caja.formato());
}

FilaRegistro fila(const char *columna, const char *titulo, FilaRegistro::Tipo tipo, bool soloLectura)
{
    // The column name is converted as Latin-1 and the caption as UTF-8; every other field keeps
    // its default.
    FilaRegistro f;
    f.columna = QString::fromLatin1(columna);
    f.titulo = QString::fromUtf8(titulo);
    f.tipo = tipo;
    f.soloLectura = soloLectura;
    return f;
}

ColumnaLista col(const char *columna, const char *titulo, ColumnaLista::Tipo tipo)
{
    // The list of display texts for stored values starts empty.
    return {QString::fromLatin1(columna), QString::fromUtf8(titulo), tipo, {}};
}

QWidget *panelBotones(const char *nombre, const QString &color, QWidget *parent)
{
    auto *p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(nombre));
    // WA_StyledBackground lets the stylesheet paint a plain QWidget's background.
    p->setAttribute(Qt::WA_StyledBackground);
    // The gradient runs from the panel's colour to a darker shade, so that the
    // white captions of the buttons read on all of it.
    p->setStyleSheet(QStringLiteral("#%1 { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %2, stop:1 %3); }")
                         .arg(QString::fromLatin1(nombre), color, QColor(color).darker(160).name()));
    return p;
}

namespace {

// The typed figure of an amount box or a grid cell: up to twelve whole
// digits (or thousands with commas) and up to `decimales` decimals;
// `signo`: a leading '-' or '+'; `pesos`: a '$' after it.
QRegularExpression patronCifra(int decimales, bool signo, bool pesos = false)
{
    // The validator matches the whole text. With four decimals, a sign and pesos, "-$1,234.5678"
    // is accepted and "1e9" is not; an empty text matches too, since every part is optional. Comma
    // groups allow at most three groups after the first, twelve digits in all, the same limit as
    // the plain form.
    return QRegularExpression((signo ? QStringLiteral("[-+]?") : QString()) + (pesos ? QStringLiteral("\\$?") : QString())
                              + QStringLiteral("(\\d{0,12}|\\d{1,3}(,\\d{3}){0,3})([.]\\d{0,%1})?").arg(decimales));
}

// The editor of a figure cell: a box that takes only a figure.
class DelegadoCifra : public QStyledItemDelegate {
public:
    DelegadoCifra(int decimales, bool signo, QObject *parent)
        : QStyledItemDelegate(parent), decimales_(decimales), signo_(signo)
    {
    }
    // Each cell of the delegate's columns gets a right-aligned box held to the figure pattern; '$'
    // is never allowed here, and a sign only with signo.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *e = new QLineEdit(parent);
        e->setAlignment(Qt::AlignRight);
        e->setValidator(new QRegularExpressionValidator(patronCifra(decimales_, signo_), e));
        return e;
    }

private:
    int decimales_;
    bool signo_;
};

} // namespace

QTableWidgetItem *celdaCifra(const QString &texto)
{
    auto *it = new QTableWidgetItem(texto);
    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return it;
}

void aceptaCifras(QAbstractItemView *grid, std::initializer_list<int> columnas, int decimales, bool signo)
{
    // One delegate is shared by all the listed columns and is owned by the grid as its QObject
    // child, so it goes away with the grid.
    auto *d = new DelegadoCifra(decimales, signo, grid);
    for (int c : columnas)
        grid->setItemDelegateForColumn(c, d);
}

bool confirmaEdicion(QAbstractItemView *grid)
{
    // A cell editor is a child of the grid's viewport and holds the focus.
    const QWidget *foco = QApplication::focusWidget();
    // False when no cell editor has the focus, so the caller knows that nothing was pending.
    if (!foco || !grid->viewport()->isAncestorOf(foco))
        return false;
    // Moving the current cell commits and closes the editor of the old one.
    const QModelIndex actual = grid->currentIndex();
    // Clearing and then restoring the current index makes the view commit the open editor's data
    // before it closes the editor.
    grid->setCurrentIndex(QModelIndex());
    grid->setCurrentIndex(actual);
    return true;
}

TfmBase::TfmBase(QWidget *parent) : QWidget(parent)
{
    // The window is deleted after it closes, so closeEvent's alCerrarse is the last thing it runs.
    setAttribute(Qt::WA_DeleteOnClose);
}

namespace {

QString textoError(const std::exception &e)
{
    // Database errors get their user text from fb::mensajeUsuario; any other exception shows
    // what() in the local 8-bit encoding.
    if (const auto *f = dynamic_cast<const fb::Error *>(&e))
        return fb::mensajeUsuario(*f);
    return QString::fromLocal8Bit(e.what());
}

} // namespace

void TfmBase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // mostrado_ keeps alMostrarse to the first show, not to each time the window is shown again
    // after being hidden.
    if (mostrado_)
        return;
    mostrado_ = true;
    try {
        alMostrarse();
    } catch (const std::exception &e) {
        // sinDatos_ keeps the close that follows from adding a second message when alCerrarse
        // fails as well.
        sinDatos_ = true;
        comun::muestraError(textoError(e), QStringLiteral("Error"));
        // Once the window's showing is over: the main window is still
        // putting its frame on the screen.
        QMetaObject::invokeMethod(this, &TfmBase::cierraMarco, Qt::QueuedConnection);
    }
}

void TfmBase::closeEvent(QCloseEvent *event)
{
    // cerrado_ keeps alCerrarse to one run if a close is asked for twice; the close is accepted in
    // every case, even when alCerrarse throws.
    if (!cerrado_) {
        cerrado_ = true;
        try {
            alCerrarse();
        } catch (const std::exception &e) {
            if (!sinDatos_)
                comun::muestraError(textoError(e), QStringLiteral("Error"));
        }
    }
    event->accept();
}

// A child in an MDI area sits inside a QMdiSubWindow; closing only the widget would leave an empty
// frame, so the frame is closed and takes the child with it.
void TfmBase::cierraMarco()
{
    // The frame around a child window closes with it.
    if (QWidget *marco = parentWidget(); marco && marco->inherits("QMdiSubWindow"))
        marco->close();
    else
        close();
}

// The window owns the Catalogo. The list page is added first, so it is the stacked widget's first
// page. The record page needs filas_ already moved in, since it builds one editor per row, and
// conecta runs last, once every button exists.
TfmCatBase::TfmCatBase(std::unique_ptr<Catalogo> logica, const QString &caption, const QString &titulo,
                       std::vector<FilaRegistro> filas, std::vector<ColumnaLista> columnas, QWidget *parent)
    : TfmBase(parent), logica_(std::move(logica)), filas_(std::move(filas)), columnas_(std::move(columnas))
{
    setWindowTitle(caption);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    plTitulo_ = new QLabel(titulo, this);
    plTitulo_->setObjectName(QStringLiteral("plTitulo"));
    plTitulo_->setStyleSheet(QStringLiteral("background: black; color: white; font-family: Arial; font-size: 19px; padding: 8px;"));
    raiz->addWidget(plTitulo_);

    pcCatalogo_ = new QStackedWidget(this);
    pcCatalogo_->setObjectName(QStringLiteral("pcCatalogo"));
    raiz->addWidget(pcCatalogo_, 1);

    creaPaginaLista();
    creaPaginaRegistro();
    conecta();
}

void TfmCatBase::creaPaginaLista()
{
    tsLista_ = new QWidget(pcCatalogo_);
    tsLista_->setObjectName(QStringLiteral("tsLista"));
    auto *lLista = new QVBoxLayout(tsLista_);
    lLista->setContentsMargins(0, 0, 0, 0);
    auto *pbLista = panelBotones("pnBotonesLista", QStringLiteral("teal"), tsLista_);
    // Kept so that agregaBotonLista can add buttons to this same panel later.
    pbLista_ = pbLista;
    auto *hb = new QHBoxLayout(pbLista);
    btAgregar_ = botonPanel(QStringLiteral("&Agregar"), "btAgregar", pbLista);
    btModificar_ = botonPanel(QStringLiteral("&Modificar"), "btModificar", pbLista);
    btBorrar_ = botonPanel(QStringLiteral("&Borrar"), "btBorrar", pbLista);
    btSalir_ = botonPanel(QStringLiteral("&Salir"), "btSalir", pbLista);
    for (auto *b : {btAgregar_, btModificar_, btBorrar_})
        hb->addWidget(b);
    hb->addStretch();
    hb->addWidget(btSalir_);
    lLista->addWidget(pbLista);
    grLista_ = new QTableView(tsLista_);
    grLista_->setObjectName(QStringLiteral("grLista"));
    // The list is never edited in place; Modificar or a double click opens the record page.
    grLista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grLista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grLista_->setSelectionMode(QAbstractItemView::SingleSelection);
    grLista_->setStyleSheet(QStringLiteral("QTableView { selection-background-color: #dde8f0; selection-color: black; }"));
    grLista_->verticalHeader()->hide();
    grLista_->horizontalHeader()->setStretchLastSection(true);
    modelo_ = new QStandardItemModel(this);
    grLista_->setModel(modelo_);
    // The filter watches the grid's resizes so that the columns are laid out again (see
    // eventFilter).
    grLista_->installEventFilter(this);
    lLista->addWidget(grLista_, 1);
    pcCatalogo_->addWidget(tsLista_);
}

void TfmCatBase::creaPaginaRegistro()
{
    tsRegistro_ = new QWidget(pcCatalogo_);
    tsRegistro_->setObjectName(QStringLiteral("tsRegistro"));
    auto *lReg = new QVBoxLayout(tsRegistro_);
    lReg->setContentsMargins(0, 0, 0, 0);
    auto *pbReg = panelBotones("pnBotonesRegistro", QStringLiteral("olive"), tsRegistro_);
    auto *hr = new QHBoxLayout(pbReg);
    btGuardar_ = botonPanel(QStringLiteral("&Guardar"), "btGuardar", pbReg);
    btCancelar_ = botonPanel(QStringLiteral("&Cancelar"), "btCancelar", pbReg);
    hr->addWidget(btGuardar_);
    hr->addWidget(btCancelar_);
    hr->addSpacing(20);
    hr->addWidget(new QLabel(QStringLiteral("(*) Datos requeridos"), pbReg));
    hr->addStretch();
    lReg->addWidget(pbReg);
    // One row per FilaRegistro and one column, so the editor of row i is editores_[i]; every
    // lookup by index depends on the two staying in step.
    vgRegistro_ = new QTableWidget(int(filas_.size()), 1, tsRegistro_);
    vgRegistro_->setObjectName(QStringLiteral("vgRegistro"));
    vgRegistro_->horizontalHeader()->hide();
    vgRegistro_->horizontalHeader()->setStretchLastSection(true);
    vgRegistro_->verticalHeader()->setFixedWidth(269);
    vgRegistro_->verticalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The values take what the window has to the right of their captions
    // (a long company name is whole), up to a comfortable width.
    vgRegistro_->setMinimumWidth(537);
    vgRegistro_->setMaximumWidth(900);
    // The cell widgets do the editing; the cells themselves never open an editor.
    vgRegistro_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QStringList titulos;
    for (size_t i = 0; i < filas_.size(); ++i) {
        titulos << filas_[i].titulo;
        QWidget *e = creaEditor(filas_[i], int(i));
        vgRegistro_->setCellWidget(int(i), 0, e);
        editores_.push_back(e);
    }
    vgRegistro_->setVerticalHeaderLabels(titulos);
    auto *hReg = new QHBoxLayout;
    hReg->addWidget(vgRegistro_, 1);
    lReg->addLayout(hReg, 1);
    pcCatalogo_->addWidget(tsRegistro_);
}

// Editors are made without a parent and handed to the grid by setCellWidget. The widget type
// follows the row's tipo, and muestraCampos, valorEditor and btGuardarClick cast back by the same
// tipo, so a new tipo needs a case in each of them.
QWidget *TfmCatBase::creaEditor(const FilaRegistro &f, int fila)
{
    QWidget *e = nullptr;
    switch (f.tipo) {
    case Tipo::Texto:
    case Tipo::Entero:
    case Tipo::Moneda: {
        auto *le = new QLineEdit;
        if (f.tipo == Tipo::Entero)
            le->setValidator(new QIntValidator(le));
        if (f.tipo == Tipo::Moneda) {
            le->setAlignment(Qt::AlignRight);
            // An amount box takes only an amount an amount column keeps
            // (up to twelve whole digits, four decimals, a sign, "$" and
            // thousands commas): "1e9" or letters are not typed in to be
            // stored later as no amount at all.
            le->setValidator(new QRegularExpressionValidator(patronCifra(plat::Moneda::kDecimales, true, true), le));
        }
        // A largo of 0 or less keeps the default maximum length.
        if (f.largo > 0)
            le->setMaxLength(f.largo);
        le->setReadOnly(f.soloLectura);
        e = le;
        break;
    }
    case Tipo::Memo: {
        auto *m = new QPlainTextEdit;
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab leaves the memo instead of typing a tab character; Enter remains the memo's newline.
        m->setTabChangesFocus(true);
        vgRegistro_->setRowHeight(fila, 60);
        e = m;
        break;
    }
    case Tipo::Check:
        e = new QCheckBox;
        e->setEnabled(!f.soloLectura);
        break;
    case Tipo::Lista:
    case Tipo::ListaLibre: {
        auto *c = new QComboBox;
        c->setEnabled(!f.soloLectura);
        // ListaLibre takes any typed text, with its sugerencias offered; a Lista is closed, and
        // its first item is blank with a null value, so choosing nothing stores null.
        c->setEditable(f.tipo == Tipo::ListaLibre);
        if (f.tipo == Tipo::ListaLibre) {
            c->addItems(f.sugerencias);
            if (f.largo > 0)
                c->lineEdit()->setMaxLength(f.largo);
            // textEdited fires only for the user's typing, so the upper-casing setText does not
            // call this again; the cursor is put back because setText moves it to the end.
            connect(c->lineEdit(), &QLineEdit::textEdited, c, [c](const QString &t) {
                const int pos = c->lineEdit()->cursorPosition();
                c->lineEdit()->setText(t.toUpper());
                c->lineEdit()->setCursorPosition(pos);
            });
        } else {
            c->addItem(QString(), QVariant());
            for (const auto &[v, t] : f.opciones)
                c->addItem(t, v);
        }
        e = c;
        break;
    }
    case Tipo::Fecha:
    case Tipo::FechaHora: {
        auto *d = new CajaFecha(nullptr, f.tipo == Tipo::FechaHora);
        d->fijaSoloLectura(f.soloLectura);
        // Enter in the box's text moves on like the other rows' boxes.
        d->editor()->installEventFilter(this);
        e = d;
        break;
    }
    case Tipo::Imagen:
        e = new EditorImagen(nullptr);
        vgRegistro_->setRowHeight(fila, 96);
        break;
    }
    // A read-only row looks and acts as one: greyed and out of the way of
    // the focus, as its check boxes and lists already were.
    if (f.soloLectura)
        e->setEnabled(false);
    // "ed_" plus the column name lets a row's editor be found by name.
    e->setObjectName(QStringLiteral("ed_") + f.columna);
    // Every editor's Enter goes through eventFilter to move on to the next row.
    e->installEventFilter(this);
    return e;
}

void TfmCatBase::conecta()
{
    connect(btAgregar_, &QPushButton::clicked, this, &TfmCatBase::btAgregarClick);
    connect(btModificar_, &QPushButton::clicked, this, &TfmCatBase::btModificarClick);
    connect(grLista_, &QTableView::doubleClicked, this, &TfmCatBase::btModificarClick);
    connect(btBorrar_, &QPushButton::clicked, this, &TfmCatBase::btBorrarClick);
    connect(btSalir_, &QPushButton::clicked, this, &TfmCatBase::btSalirClick);
    connect(btGuardar_, &QPushButton::clicked, this, &TfmCatBase::btGuardarClick);
    connect(btCancelar_, &QPushButton::clicked, this, &TfmCatBase::btCancelarClick);
}

TfmCatBase::~TfmCatBase() = default;

// Null for a column that has no row.
QWidget *TfmCatBase::editor(const QString &columna) const
{
    for (size_t i = 0; i < filas_.size(); ++i)
        if (filas_[i].columna == columna)
            return editores_[i];
    return nullptr;
}

bool TfmCatBase::enRegistro() const
{
    return pcCatalogo_->currentWidget() == tsRegistro_;
}

int TfmCatBase::filaActual() const
{
    const QModelIndex i = grLista_->currentIndex();
    return i.isValid() ? i.row() : -1;
}

// An exception from the Catalogo call is shown and the page stays as it was, since aplica is not
// reached.
void TfmCatBase::protege(const std::function<Catalogo::Resultado()> &accion)
{
    try {
        aplica(accion());
    } catch (const fb::Error &e) {
        comun::muestraError(fb::mensajeUsuario(e), QStringLiteral("Error"));
    } catch (const std::exception &e) {
        comun::muestraError(QString::fromLocal8Bit(e.what()), QStringLiteral("Error"));
    }
}

// Registro rereads the list options before filling the fields, so that a Lista row's value is
// looked up among the fresh choices. Lista refills the list and gives it the focus.
void TfmCatBase::aplica(Catalogo::Resultado r)
{
    switch (r) {
    case Catalogo::Resultado::Nada:
        return;
    case Catalogo::Resultado::Registro:
        releeOpciones();
        muestraCampos();
        pcCatalogo_->setCurrentWidget(tsRegistro_);
        tsRegistroEnter();
        return;
    case Catalogo::Resultado::Lista:
        muestraLista();
        pcCatalogo_->setCurrentWidget(tsLista_);
        grLista_->setFocus();
        return;
    }
}

void TfmCatBase::alMostrarse()
{
    // An error reading the list leaves for the base, which closes the window.
    logica_->alMostrar();
    // Reached only when alMostrar did not throw.
    aplica(Catalogo::Resultado::Lista);
}

void TfmCatBase::alCerrarse()
{
    logica_->cerrar();
}

// The list's columns as wide as their texts, the last one taking what is
// left of the grid. When together they are wider than the grid, a heading
// wider than its column's values takes two lines and a column with a width
// of its own keeps to it, or gives way further down to its least width (a
// longer value is shortened in the list, whole on the record page), so that
// every column stays in sight on a narrow screen; a list with more columns
// than that scrolls sideways, its last column as wide as its texts. Laid out
// again whenever the grid's width changes (the side menu shown or hidden).
void TfmCatBase::ajustaColumnas()
{
    QHeaderView *cabecera = grLista_->horizontalHeader();
    const QAbstractItemView *vista = grLista_;
    const int ancho = grLista_->viewport()->width();
    anchoAjustado_ = ancho;
    // The stretch is turned off while measuring, so that the last column is measured by its
    // contents and not by the grid's leftover width.
    cabecera->setStretchLastSection(false);
    // The headings are set whole again, which undoes any two-line split from an earlier, narrower
    // layout.
    for (int i = 0; i < int(columnas_.size()); ++i)
        modelo_->setHeaderData(i, Qt::Horizontal, columnas_[size_t(i)].titulo);
    grLista_->resizeColumnsToContents();
    // Once the columns fit, the last one stretches to the grid's edge (also
    // when the list is read again on a grid already shown, which no resize
    // would stretch).
    const auto ajustado = [&] {
        // Sums the visible sections; they fit when the sum is at most the viewport's width.
        int t = 0;
        for (int i = 0; i < cabecera->count(); ++i)
            if (!cabecera->isSectionHidden(i))
                t += cabecera->sectionSize(i);
        if (t > ancho)
            return false;
        cabecera->setStretchLastSection(true);
        return true;
    };
    if (ajustado())
        return;
    for (int i = 0; i < int(columnas_.size()); ++i) {
        const QString titulo = columnas_[size_t(i)].titulo;
        const qsizetype medio = titulo.size() / 2;
        qsizetype corte = -1;
        // Looks for the space nearest the middle, trying the right side before the left at each
        // distance. Example: "Precio de venta" has 15 characters and middle 7; at distance 0 both
        // sides are 'd', at distance 1 the right is 'e' but index 6 is a space, so the heading
        // becomes "Precio" over "de venta".
        for (qsizetype d = 0; d <= medio && corte < 0; ++d) {
            if (medio + d < titulo.size() && titulo.at(medio + d) == u' ')
                corte = medio + d;
            else if (medio - d >= 0 && titulo.at(medio - d) == u' ')
                corte = medio - d;
        }
        // Only a visible heading that has a space and is wider than its column's widest value is
        // split.
        if (cabecera->isSectionHidden(i) || corte < 0 || cabecera->sectionSizeHint(i) <= vista->sizeHintForColumn(i))
            continue;
        modelo_->setHeaderData(i, Qt::Horizontal, titulo.left(corte) + u'\n' + titulo.mid(corte + 1));
    }
    grLista_->resizeColumnsToContents();
    if (ajustado())
        return;
    for (int i = 0; i < int(columnas_.size()); ++i) {
        const int maximo = columnas_[size_t(i)].anchoMaximo;
        // An anchoMaximo of 0 or less means no cap.
        if (maximo > 0 && !cabecera->isSectionHidden(i) && cabecera->sectionSize(i) > maximo)
            grLista_->setColumnWidth(i, maximo);
    }
    if (ajustado())
        return;
    // sobra is how many pixels the visible columns run past the viewport. Columns with a least
    // width give it up in list order until it is gone. Example: viewport 600, columns 700 in all,
    // first column 200 with least 150: it becomes 150 and 50 are left for the next column.
    int sobra = -ancho;
    for (int i = 0; i < cabecera->count(); ++i)
        if (!cabecera->isSectionHidden(i))
            sobra += cabecera->sectionSize(i);
    for (int i = 0; i < int(columnas_.size()) && sobra > 0; ++i) {
        const int minimo = columnas_[size_t(i)].anchoMinimo;
        const int actual = cabecera->sectionSize(i);
        if (minimo <= 0 || cabecera->isSectionHidden(i) || actual <= minimo)
            continue;
        const int nuevo = std::max(minimo, actual - sobra);
        grLista_->setColumnWidth(i, nuevo);
        sobra -= actual - nuevo;
    }
    // Called for its stretch: if the columns now fit, the last one fills the rest; otherwise the
    // grid scrolls sideways.
    ajustado();
}

void TfmCatBase::muestraLista()
{
    // The record just saved, else the row that was current.
    const int anterior = logica_->tomaFilaGuardada().value_or(filaActual());
    // clear() also drops the heading labels, so they are set again just below.
    modelo_->clear();
    QStringList titulos;
    for (const ColumnaLista &c : columnas_)
        titulos << c.titulo;
    modelo_->setHorizontalHeaderLabels(titulos);
    for (const QVariantMap &fila : logica_->filas()) {
        QList<QStandardItem *> items;
        for (const ColumnaLista &c : columnas_) {
            const QVariant v = fila.value(c.columna);
            auto *it = new QStandardItem;
            switch (c.tipo) {
            case ColumnaLista::Tipo::Check:
                // Only a value that converts to the integer 1 is checked.
                it->setData(v.toInt() == 1 ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                break;
            case ColumnaLista::Tipo::Texto:
                it->setText(textoLista(v));
                // textos maps stored values to display texts, compared as strings; a null value
                // keeps its plain text.
                for (const auto &[valor, texto] : c.textos)
                    if (!v.isNull() && valor.toString() == v.toString())
                        it->setText(texto);
                break;
            case ColumnaLista::Tipo::Moneda:
                // A null amount is shown empty, not as zero.
                it->setText(v.isNull() ? QString() : cifraImporte(plat::Moneda::desdeVariant(v)));
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                break;
            default:
                it->setText(v.toString());
            }
            items << it;
        }
        modelo_->appendRow(items);
    }
    // Oculta columns stay in the model but are hidden, and ajustaColumnas passes over hidden
    // sections.
    for (int i = 0; i < int(columnas_.size()); ++i)
        grLista_->setColumnHidden(i, columnas_[size_t(i)].tipo == ColumnaLista::Tipo::Oculta);
    ajustaColumnas();
    if (modelo_->rowCount() > 0)
        grLista_->setCurrentIndex(modelo_->index(qBound(0, anterior, modelo_->rowCount() - 1), 0));
}

void TfmCatBase::releeOpciones()
{
    for (size_t i = 0; i < filas_.size(); ++i) {
        FilaRegistro &f = filas_[i];
        // Only Lista rows with a leeOpciones function are refreshed, each time the record page
        // opens.
        if (!f.leeOpciones || f.tipo != Tipo::Lista)
            continue;
        f.opciones = f.leeOpciones();
        auto *c = static_cast<QComboBox *>(editores_[i]);
        // The blocker keeps the clear and refill from emitting index changes; the blank first item
        // with a null value is put back, as creaPaginaRegistro made it.
        const QSignalBlocker bloqueo(c);
        c->clear();
        c->addItem(QString(), QVariant());
        for (const auto &[v, t] : f.opciones)
            c->addItem(t, v);
    }
}

void TfmCatBase::muestraCampos()
{
    for (size_t i = 0; i < filas_.size(); ++i) {
        const FilaRegistro &f = filas_[i];
        QWidget *e = editores_[i];
        // The blocker covers the editor itself, not its children, so a date box's inner text still
        // signals and revisa still updates ultima_, but fechaCambiada is not delivered while the
        // record is being filled.
        const QSignalBlocker bloqueo(e);
        const QVariant v = logica_->valor(f.columna);
        switch (f.tipo) {
        case Tipo::Texto:
        case Tipo::Entero:
            static_cast<QLineEdit *>(e)->setText(v.toString());
            break;
        case Tipo::Moneda:
            static_cast<QLineEdit *>(e)->setText(v.isNull() ? QString() : cifraImporte(plat::Moneda::desdeVariant(v)));
            break;
        case Tipo::Memo:
            static_cast<QPlainTextEdit *>(e)->setPlainText(v.toString());
            break;
        case Tipo::Check:
            // Checked only when the stored value equals the row's marcado as text; a null value is
            // unchecked.
            static_cast<QCheckBox *>(e)->setChecked(!v.isNull() && v.toString() == f.marcado.toString());
            break;
        case Tipo::Lista: {
            auto *c = static_cast<QComboBox *>(e);
            // Index 0 is the blank item, kept when no item's data matches the value as text; with
            // equal data the last matching item wins.
            int idx = 0;
            for (int k = 1; k < c->count(); ++k)
                if (c->itemData(k).toString() == v.toString())
                    idx = k;
            c->setCurrentIndex(idx);
            break;
        }
        case Tipo::ListaLibre:
            static_cast<QComboBox *>(e)->setEditText(v.toString());
            break;
        case Tipo::Fecha:
            static_cast<CajaFecha *>(e)->fijaFecha(v.toDate());
            break;
        case Tipo::FechaHora:
            static_cast<CajaFecha *>(e)->fijaFechaHora(v.toDateTime());
            break;
        case Tipo::Imagen:
            static_cast<EditorImagen *>(e)->fija(v.toByteArray());
            break;
        }
    }
    // Rebuilt in row order after filling: mostrados_ holds what each editor gives back for the
    // value just shown, and leidos_ the value as read, so leeCampos can tell a field the user left
    // alone.
    mostrados_.clear();
    leidos_.clear();
    for (size_t i = 0; i < filas_.size(); ++i) {
        mostrados_.push_back(valorEditor(i));
        leidos_.push_back(logica_->valor(filas_[i].columna));
    }
}

QVariant TfmCatBase::valorEditor(size_t i) const
{
    const FilaRegistro &f = filas_[i];
    QWidget *e = editores_[i];
    // A null result stands for an empty field: an empty integer, an amount desdeTexto cannot read,
    // an empty or unreadable date, or no picture. Text and memo rows return their text even when
    // it is empty.
    QVariant v;
    switch (f.tipo) {
    case Tipo::Texto:
        v = static_cast<QLineEdit *>(e)->text();
        break;
    case Tipo::Entero: {
        const QString t = static_cast<QLineEdit *>(e)->text().trimmed();
        if (!t.isEmpty())
            v = t.toInt();
        break;
    }
    case Tipo::Moneda:
        if (const auto m = plat::Moneda::desdeTexto(static_cast<QLineEdit *>(e)->text()))
            v = m->aDouble();
        break;
    case Tipo::Memo:
        v = static_cast<QPlainTextEdit *>(e)->toPlainText();
        break;
    case Tipo::Check:
        // A check box stores the row's own marcado or desmarcado, whatever those values are.
        v = static_cast<QCheckBox *>(e)->isChecked() ? f.marcado : f.desmarcado;
        break;
    case Tipo::Lista:
        v = static_cast<QComboBox *>(e)->currentData();
        break;
    case Tipo::ListaLibre:
        // Upper-cased on reading as well as while typing, which also covers text put into the box
        // by code.
        v = static_cast<QComboBox *>(e)->currentText().toUpper();
        break;
    case Tipo::Fecha:
        if (const QDate d = static_cast<CajaFecha *>(e)->fecha(); d.isValid())
            v = d;
        break;
    case Tipo::FechaHora:
        if (const QDateTime d = static_cast<CajaFecha *>(e)->fechaHora(); d.isValid())
            v = d;
        break;
    case Tipo::Imagen: {
        const QByteArray b = static_cast<EditorImagen *>(e)->datos();
        if (!b.isEmpty())
            v = b;
        break;
    }
    }
    return v;
}

void TfmCatBase::leeCampos()
{
    for (size_t i = 0; i < filas_.size(); ++i) {
        const FilaRegistro &f = filas_[i];
        if (f.soloLectura)
            continue;
        const QVariant v = valorEditor(i);
        // An amount or a date the user left as shown (or typed back as it
        // was shown, after a save that was refused) keeps the value read:
        // the box shows at most four decimals of an amount, and a value the
        // front stored with more is not rewritten by a save that did not
        // touch it.
        const bool exacto = f.tipo == Tipo::Moneda || f.tipo == Tipo::Fecha || f.tipo == Tipo::FechaHora;
        // Example: an amount read with five decimals is shown with four; if the box still gives
        // back that four-decimal value, the five-decimal value from leidos_ is written back. The
        // size check covers a save made before muestraCampos filled the lists, and the isNull test
        // keeps a null and a non-null value from counting as equal.
        if (exacto && i < mostrados_.size() && v.isNull() == mostrados_[i].isNull() && v == mostrados_[i])
            logica_->fijaValor(f.columna, leidos_[i]);
        else
            logica_->fijaValor(f.columna, v);
    }
}

bool TfmCatBase::eventFilter(QObject *obj, QEvent *event)
{
    // The list's columns follow the grid's width once its scroll bars have
    // settled.
    if (obj == grLista_ && event->type() == QEvent::Resize) {
        // Queued so that the width is read after the resize has shown or hidden the scroll bars;
        // anchoAjustado_ skips the layout when the viewport's width has not changed.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (modelo_->columnCount() > 0 && grLista_->viewport()->width() != anchoAjustado_)
                    ajustaColumnas();
            },
            Qt::QueuedConnection);
        return TfmBase::eventFilter(obj, event);
    }
    // Enter moves to the next row of the record grid that can be typed in (a
    // memo keeps its Enter).
    if (event->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(event);
        // Enter in a memo is left to the memo, where it adds a line.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !qobject_cast<QPlainTextEdit *>(obj)) {
            // A date box's text stands for its box.
            QObject *editor = qobject_cast<CajaFecha *>(obj->parent()) ? obj->parent() : obj;
            // Only row editors are handled; an Enter anywhere else goes on as usual.
            const auto actual = std::find(editores_.begin(), editores_.end(), editor);
            if (actual != editores_.end()) {
                for (auto i = actual + 1; i != editores_.end(); ++i)
                    if ((*i)->isEnabled() && !(*i)->isHidden()) {
                        vgRegistro_->setCurrentCell(int(i - editores_.begin()), 0);
                        (*i)->setFocus();
                        break;
                    }
                // The key is consumed whenever the object is a row editor, even if no later row
                // can take the focus, so Enter on the last such row does nothing.
                return true;
            }
        }
    }
    return TfmBase::eventFilter(obj, event);
}

void TfmCatBase::btAgregarClick()
{
    protege([this] { return logica_->agregar(); });
}

void TfmCatBase::btModificarClick()
{
    // filaActual gives -1 when the list has no current row; the Catalogo decides what that means.
    protege([this] { return logica_->modificar(filaActual()); });
}

void TfmCatBase::btBorrarClick()
{
    protege([this] { return logica_->borrar(filaActual()); });
}

void TfmCatBase::btGuardarClick()
{
    // A text is stored as typed or refused naming its field, never with
    // characters the database's code page (WIN1252) turns into "?"; a date
    // is stored as typed or refused naming its field, never as no date.
    for (size_t i = 0; i < filas_.size(); ++i) {
        // Rows are checked from top to bottom, and the first bad one is named and given the focus;
        // leeCampos and guardar run only when every row passes.
        const FilaRegistro &f = filas_[i];
        QString texto;
        if (f.soloLectura)
            continue;
        if (f.tipo == Tipo::Fecha || f.tipo == Tipo::FechaHora) {
            QString campo = f.titulo;
            // The trailing " *" that marks a required field is dropped from the caption before it
            // goes into the message.
            campo.remove(QRegularExpression(QStringLiteral("\\s*\\*$")));
            if (const QString motivo = mensajeFechaInvalida(campo, *static_cast<CajaFecha *>(editores_[i]));
                !motivo.isEmpty()) {
                comun::muestraError(motivo, QStringLiteral("Error"));
                editores_[i]->setFocus();
                return;
            }
            continue;
        }
        if (f.tipo == Tipo::Texto)
            texto = static_cast<QLineEdit *>(editores_[i])->text();
        else if (f.tipo == Tipo::Memo)
            texto = static_cast<QPlainTextEdit *>(editores_[i])->toPlainText();
        else if (f.tipo == Tipo::ListaLibre)
            texto = static_cast<QComboBox *>(editores_[i])->currentText();
        // Entero, Moneda, Check, Lista and Imagen rows reach this check with an empty text.
        if (const QString motivo = fb::mensajeFueraDeWin1252(f.titulo, texto); !motivo.isEmpty()) {
            comun::muestraError(motivo, QStringLiteral("Error"));
            editores_[i]->setFocus();
            return;
        }
    }
    // Every editable editor is copied into the Catalogo before guardar. If guardar throws, protege
    // shows the message and the record page stays open with mostrados_ as it was, which lets a
    // retry keep the exact values.
    leeCampos();
    protege([this] { return logica_->guardar(); });
}

void TfmCatBase::btCancelarClick()
{
    protege([this] { return logica_->cancelar(); });
}

void TfmCatBase::btSalirClick()
{
    cierraVentana();
}

QPushButton *TfmCatBase::agregaBotonLista(const QString &texto, const char *nombre)
{
    auto *b = botonPanel(texto, nombre, pbLista_);
    auto *hb = static_cast<QHBoxLayout *>(pbLista_->layout());
    // Depends on the list panel's layout ending with the stretch and then "Salir", as
    // creaPaginaLista builds it.
    hb->insertWidget(hb->count() - 2, b); // before the stretch and "Salir"
    return b;
}

QWidget *TfmCatBase::agregaPagina(const char *nombre)
{
    // Extra pages go into the same stacked widget; muestraPagina switches to one, and
    // regresaALista goes back through aplica, which also refills the list.
    auto *p = new QWidget(pcCatalogo_);
    p->setObjectName(QString::fromLatin1(nombre));
    pcCatalogo_->addWidget(p);
    return p;
}

void TfmCatBase::muestraPagina(QWidget *pagina)
{
    pcCatalogo_->setCurrentWidget(pagina);
}

void TfmCatBase::regresaALista()
{
    aplica(Catalogo::Resultado::Lista);
}

void TfmCatBase::tsRegistroEnter()
{
    // The first row below the key (or the first row of a new record), or the
    // first one after it that can be typed in.
    const size_t desde = (editores_.size() > 1 && !editores_[1]->isHidden()) ? 1 : 0;
    // Rows that are disabled (read-only) or hidden are passed over; when none is left, the focus
    // stays where it was.
    for (size_t i = desde; i < editores_.size(); ++i)
        if (editores_[i]->isEnabled() && !editores_[i]->isHidden()) {
            vgRegistro_->setCurrentCell(int(i), 0);
            editores_[i]->setFocus();
            return;
        }
}

} // namespace vendaroad
