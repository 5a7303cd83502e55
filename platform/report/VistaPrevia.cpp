#include "platform/report/VistaPrevia.h"

#include "common/Avance.h"
#include "common/Dialogos.h"
#include "common/Marcos.h"
#include "platform/report/Informe.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>
#include <QVBoxLayout>

#include <memory>

namespace plat {

namespace {

QPushButton *boton(const QString &texto, const char *nombre, QWidget *padre)
{
    auto *b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    // A finger's size.
    b->setMinimumSize(110, 48);
    QFont f = b->font();
    f.setPixelSize(18);
    f.setBold(true);
    b->setFont(f);
    return b;
}

QRect pantallaDe(const QWidget *w)
{
    const QScreen *s = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 800, 600);
}

// Qt's check boxes and radio buttons take a press only on their box and
// the letters of their caption, some 18 pixels high however tall the
// control is: on the print dialog, whose controls are Qt's own, this style
// makes their whole face take it, so a finger beside the caption counts.
class CasillasEnteras : public QProxyStyle {
public:
    QRect subElementRect(SubElement e, const QStyleOption *opcion, const QWidget *w) const override
    {
        if ((e == SE_CheckBoxClickRect || e == SE_RadioButtonClickRect) && opcion)
            return opcion->rect;
        return QProxyStyle::subElementRect(e, opcion, w);
    }
};

// Qt's print dialog on a terminal's screen (no window manager to move it):
// the printer and, after "Opciones >>", the options lie in an area that
// scrolls when they are taller than the screen, the dialog's buttons stay
// in sight under it, and the dialog is kept whole on the screen, centred,
// each time the options show or hide. The dialogs it opens in turn (the
// printer's "Propiedades") are framed and kept on the screen the same way
// as they come up.
class ImpresionEnPantalla : public QObject {
public:
    ImpresionEnPantalla(QDialog &dialogo, const QString &estilo)
        : QObject(&dialogo), dialogo_(dialogo), estilo_(estilo)
    {
        // Its own dialogs are caught as they are polished, before they are
        // first shown: the frame changes the window's flags.
        qApp->installEventFilter(this);
        botones_ = dialogo.findChild<QDialogButtonBox *>();
        QLayout *propio = dialogo.layout();
        if (!botones_ || !propio)
            return; // not a dialog this was made for: it is left as Qt made it
        contenido_ = new QWidget;
        contenido_->setObjectName(QStringLiteral("contenidoImpresion"));
        contenido_->setLayout(propio); // takes the printer, the options and the buttons
        propio->removeWidget(botones_);
        // Always the size its controls ask for: the area scrolls instead.
        propio->setSizeConstraint(QLayout::SetFixedSize);
        area_ = new QScrollArea(&dialogo);
        area_->setObjectName(QStringLiteral("scrImpresion"));
        area_->setFrameShape(QFrame::NoFrame);
        area_->setWidgetResizable(false);
        area_->setWidget(contenido_);
        barraDeDedo(area_);
        auto *raiz = new QVBoxLayout(&dialogo);
        raiz->addWidget(area_, 1);
        raiz->addWidget(botones_);
    }

    // A scroll bar as thick as a finger.
    static void barraDeDedo(QAbstractScrollArea *area)
    {
        for (QScrollBar *b : {area->verticalScrollBar(), area->horizontalScrollBar()})
            b->setStyleSheet(QString::fromLatin1(kEstiloBarra));
    }

protected:
    bool eventFilter(QObject *obj, QEvent *e) override
    {
        if (e->type() == QEvent::Polish && obj != &dialogo_)
            if (auto *propio = qobject_cast<QDialog *>(obj); propio && esSuyo(propio))
                enmarcaPropio(*propio);
        // "Opciones >>" shows or hides a part: the dialog is sized anew
        // once the part has its style and size.
        if (obj != &dialogo_ && !(contenido_ && obj->parent() == contenido_))
            return QObject::eventFilter(obj, e);
        const bool parte = obj != &dialogo_ && (e->type() == QEvent::Show || e->type() == QEvent::Hide);
        if ((parte || (obj == &dialogo_ && e->type() == QEvent::Show)) && !pendiente_) {
            pendiente_ = true;
            QMetaObject::invokeMethod(this, [this] { ajusta(); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(obj, e);
    }

private:
    static constexpr const char *kEstiloBarra =
        "QScrollBar:vertical { width: 40px; } QScrollBar:horizontal { height: 40px; }"
        "QScrollBar::handle { min-height: 60px; min-width: 60px; }";

    // A dialog that this one opens (the printer's properties), not yet
    // framed.
    bool esSuyo(const QDialog *d) const
    {
        if (d->property("enPantalla").toBool())
            return false;
        for (const QObject *p = d->parent(); p; p = p->parent())
            if (p == &dialogo_)
                return true;
        return false;
    }

    void enmarcaPropio(QDialog &d)
    {
        d.setProperty("enPantalla", true);
        comun::enmarca(&d);
        d.setStyleSheet(estilo_);
        comun::listasDeDedo(&d);
        new ImpresionEnPantalla(d, estilo_);
    }

    void ajusta()
    {
        pendiente_ = false;
        if (!contenido_)
            return;
        // The options are made when first shown: each check box and radio
        // button gets the whole-face press, and each list its finger-high
        // rows, as it appears.
        for (QAbstractButton *b : contenido_->findChildren<QAbstractButton *>())
            if ((qobject_cast<QCheckBox *>(b) || qobject_cast<QRadioButton *>(b)) && b->style() != &casillas_)
                b->setStyle(&casillas_);
        comun::listasDeDedo(contenido_);
        contenido_->layout()->invalidate();
        contenido_->layout()->activate(); // the size it asks for now
        const QRect libre = pantallaDe(dialogo_.parentWidget() ? dialogo_.parentWidget() : &dialogo_);
        const QMargins marco = dialogo_.contentsMargins() + dialogo_.layout()->contentsMargins();
        const int resto = marco.top() + marco.bottom() + dialogo_.layout()->spacing() + botones_->sizeHint().height();
        const QSize quiere = contenido_->sizeHint();
        const int altoMax = libre.height() - resto;
        const bool desplaza = quiere.height() > altoMax;
        const int barra = desplaza ? area_->verticalScrollBar()->sizeHint().width() : 0;
        const int anchoMax = libre.width() - marco.left() - marco.right();
        area_->setFixedSize(std::min(quiere.width() + barra, anchoMax), std::min(quiere.height(), altoMax));
        dialogo_.layout()->activate();
        dialogo_.resize(dialogo_.sizeHint().boundedTo(libre.size()));
        QRect r(QPoint(), dialogo_.size());
        r.moveCenter(libre.center());
        dialogo_.move(r.topLeft());
    }

    QDialog &dialogo_;
    QString estilo_;
    QDialogButtonBox *botones_ = nullptr;
    QWidget *contenido_ = nullptr;
    QScrollArea *area_ = nullptr;
    bool pendiente_ = false;
    CasillasEnteras casillas_;
};

// Qt's dialogs' touch sizes, and for the print dialog's options their tabs
// and lists too; the number boxes (margins, copies) with an arrow as large
// as a finger at each end: down at the left, up at the right.
const char *const kEstiloImpresion =
    "QTabBar::tab { min-height: 40px; min-width: 60px; }"
    "QComboBox, QAbstractSpinBox, QLineEdit { min-height: 40px; }"
    "QAbstractSpinBox { min-width: 150px; padding-left: 44px; padding-right: 44px; }"
    "QAbstractSpinBox::up-button { subcontrol-origin: border; subcontrol-position: center right;"
    " width: 44px; height: 40px; }"
    "QAbstractSpinBox::down-button { subcontrol-origin: border; subcontrol-position: center left;"
    " width: 44px; height: 40px; }";

} // namespace

VistaPrevia::VistaPrevia(QPrinter &impresora, const QString &titulo, std::function<void(QPrinter *)> pinta,
                         std::function<void(QWidget *)> pdf, QWidget *padre)
    : QDialog(padre), impresora_(impresora)
{
    setObjectName(QStringLiteral("vistaPrevia"));
    pagina_ = impresora.pageLayout();
    setWindowTitle(titulo.isEmpty() ? QStringLiteral("Vista previa") : titulo);
    comun::enmarca(this);
    hoja = new QPrintPreviewWidget(&impresora, this);
    hoja->setObjectName(QStringLiteral("hoja"));
    btImprimir = boton(QStringLiteral("Imprimir"), "btImprimir", this);
    btPdf = boton(QStringLiteral("PDF"), "btPdf", this);
    btAcercar = boton(QStringLiteral("Acercar"), "btAcercar", this);
    btAlejar = boton(QStringLiteral("Alejar"), "btAlejar", this);
    btCerrar = boton(QStringLiteral("Cerrar"), "btCerrar", this);
    btPdf->setVisible(bool(pdf));
    // A long report scrolls by a finger: bars as thick as one, and the page
    // dragged by it as by a hand.
    if (auto *vista = hoja->findChild<QGraphicsView *>()) {
        ImpresionEnPantalla::barraDeDedo(vista);
        vista->setDragMode(QGraphicsView::ScrollHandDrag);
    }

    auto *botones = new QHBoxLayout;
    botones->addWidget(btImprimir);
    botones->addWidget(btPdf);
    botones->addStretch();
    botones->addWidget(btAcercar);
    botones->addWidget(btAlejar);
    botones->addStretch();
    botones->addWidget(btCerrar);
    auto *raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(6, 6, 6, 6);
    raiz->addLayout(botones);
    raiz->addWidget(hoja, 1);

    connect(hoja, &QPrintPreviewWidget::paintRequested, this, [pinta](QPrinter *p) { pinta(p); });
    connect(btImprimir, &QPushButton::clicked, this, &VistaPrevia::imprime);
    connect(btPdf, &QPushButton::clicked, this, [this, pdf] {
        if (pdf)
            pdf(this);
    });
    connect(btAcercar, &QPushButton::clicked, hoja, [this] { hoja->zoomIn(); });
    connect(btAlejar, &QPushButton::clicked, hoja, [this] { hoja->zoomOut(); });
    connect(btCerrar, &QPushButton::clicked, this, &QDialog::reject);
}

void VistaPrevia::showEvent(QShowEvent *e)
{
    // The whole screen, the page as wide as it.
    setGeometry(pantallaDe(parentWidget() ? parentWidget() : this));
    QDialog::showEvent(e);
    hoja->fitToWidth();
}

void VistaPrevia::imprime()
{
    // Qt's dialog opens on the system's default printer, often the receipt
    // queue, and points the printer at it: the preview's page printer, or
    // "Print to file (PDF)" (its last entry, added when the dialog shows),
    // is chosen in it again once it is shown.
    const bool aArchivo = impresora_.outputFormat() == QPrinter::PdfFormat;
    const QString propuesta = impresora_.printerName();
    QPrintDialog dialogo(&impresora_, this);
    comun::enmarca(&dialogo);
    const QString estilo = QString::fromLatin1(comun::kEstiloDialogosQt) + QString::fromLatin1(kEstiloImpresion);
    dialogo.setStyleSheet(estilo);
    new ImpresionEnPantalla(dialogo, estilo);
    QMetaObject::invokeMethod(
        &dialogo,
        [&dialogo, aArchivo, propuesta] {
            auto *impresoras = dialogo.findChild<QComboBox *>(QStringLiteral("printers"));
            if (!impresoras)
                return;
            const int i = aArchivo ? impresoras->count() - 1 : impresoras->findText(propuesta);
            if (i >= 0)
                impresoras->setCurrentIndex(i);
        },
        Qt::QueuedConnection);
    if (alImprimir)
        alImprimir(dialogo);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // The dialog gives the chosen printer's own page (a PDF file A4 with
    // margins the width of a roll printer's, a queue its default sheet):
    // the report keeps the page it was laid out and previewed on.
    impresora_.setPageLayout(pagina_);
    hoja->print();
}

namespace {

// Sheets: letter, A4 or larger, in either direction.
bool tomaHojas(const QPrinterInfo &info)
{
    for (const QPageSize &p : info.supportedPageSizes()) {
        const QSizeF mm = p.size(QPageSize::Millimeter);
        if (std::min(mm.width(), mm.height()) >= 200 && std::max(mm.width(), mm.height()) >= 270)
            return true;
    }
    return false;
}

} // namespace

QString propuestaImpresora(const QString &actual, const std::vector<ImpresoraDisponible> &impresoras)
{
    const ImpresoraDisponible *porOmision = nullptr, *primera = nullptr;
    for (const ImpresoraDisponible &i : impresoras) {
        if (!i.hojas)
            continue;
        if (i.nombre == actual)
            return actual;
        if (i.porOmision && !porOmision)
            porOmision = &i;
        if (!primera)
            primera = &i;
    }
    if (porOmision)
        return porOmision->nombre;
    return primera ? primera->nombre : QString();
}

void proponeImpresoraPaginas(QPrinter &impresora)
{
    if (impresora.outputFormat() != QPrinter::NativeFormat)
        return;
    std::vector<ImpresoraDisponible> impresoras;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        impresoras.push_back({info.printerName(), info.isDefault(), tomaHojas(info)});
    const QString propuesta = propuestaImpresora(impresora.printerName(), impresoras);
    if (propuesta.isEmpty())
        impresora.setOutputFormat(QPrinter::PdfFormat);
    else if (propuesta != impresora.printerName())
        impresora.setPrinterName(propuesta);
}

QString pideRutaPdf(QWidget *padre, const QString &nombre)
{
    QString ruta = comun::pideArchivo(padre, QStringLiteral("Guardar como PDF"), nombre, QStringLiteral("PDF (*.pdf)"),
                                      true);
    if (!ruta.isEmpty() && !ruta.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        ruta += QStringLiteral(".pdf");
    return ruta;
}

bool imprime(const Informe &informe, QPrinter &impresora, const ProgresoInforme &progreso)
{
    impresora.setPageLayout(informe.pagina());
    impresora.setDocName(informe.titulo);
    return dibujaInforme(informe, impresora, progreso);
}

void muestraVistaPrevia(const Informe &informe, QWidget *padre, std::function<void(QDialog &)> alImprimir)
{
    QPrinter impresora(QPrinter::HighResolution);
    // First the printer, then the page: a receipt queue refuses a letter
    // page.
    proponeImpresoraPaginas(impresora);
    impresora.setPageLayout(informe.pagina());
    // The preview takes its orientation from the printer's own setting.
    impresora.setPageOrientation(informe.orientacion);
    impresora.setDocName(informe.titulo);
    // Laid out once here so that a bad amount throws before the window opens,
    // not inside its paint request.
    { const MaquetaInforme prueba(informe, impresora); }
    // "PDF": the report written page by page, with progress and cancel.
    const auto pdf = [&informe](QWidget *vista) {
        const QString ruta = pideRutaPdf(vista, informe.titulo.toLower() + QStringLiteral(".pdf"));
        if (ruta.isEmpty())
            return;
        // The progress window once writing has taken half a second (a short
        // file is done before it would be seen), closed before any message.
        std::unique_ptr<comun::Avance> avance;
        QElapsedTimer reloj;
        reloj.start();
        const bool ok = escribePdf(informe, ruta, [&avance, &reloj, vista](int pagina, int paginas) {
            if (!avance && reloj.elapsed() < 500)
                return true;
            if (!avance)
                avance = std::make_unique<comun::Avance>(QStringLiteral("PDF"),
                                                         QStringLiteral("Escribiendo el PDF..."), vista);
            avance->fijaPaso(pagina, paginas);
            QApplication::processEvents();
            return !avance->cancelado();
        });
        const bool cancelado = avance && avance->cancelado();
        avance.reset();
        if (!ok && !cancelado)
            comun::muestraError(QStringLiteral("No se pudo escribir el archivo ") + ruta, QStringLiteral("Error"));
    };
    VistaPrevia vista(impresora, informe.titulo, [&informe](QPrinter *p) { dibujaInforme(informe, *p); }, pdf,
                      padre);
    vista.alImprimir = std::move(alImprimir);
    vista.exec();
}

} // namespace plat
