#include "platform/report/VistaPrevia.h"

#include "common/Dialogos.h"
#include "common/Marcos.h"
#include "platform/report/Informe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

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

} // namespace

VistaPrevia::VistaPrevia(QPrinter &impresora, const QString &titulo, std::function<void(QPrinter *)> pinta,
                         std::function<void(QWidget *)> pdf, QWidget *padre)
    : QDialog(padre), impresora_(impresora)
{
    setObjectName(QStringLiteral("vistaPrevia"));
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
    QPrintDialog dialogo(&impresora_, this);
    comun::enmarca(&dialogo);
    dialogo.setStyleSheet(QString::fromLatin1(comun::kEstiloDialogosQt));
    if (dialogo.exec() == QDialog::Accepted)
        hoja->print();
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

void muestraVistaPrevia(const Informe &informe, QWidget *padre)
{
    QPrinter impresora(QPrinter::HighResolution);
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
        QProgressDialog avance(QStringLiteral("Escribiendo el PDF..."), QStringLiteral("Cancelar"), 0, 0, vista);
        avance.setWindowTitle(QStringLiteral("PDF"));
        comun::enmarca(&avance);
        avance.setWindowModality(Qt::WindowModal);
        const bool ok = escribePdf(informe, ruta, [&avance](int pagina, int paginas) {
            avance.setMaximum(paginas);
            avance.setValue(pagina);
            QApplication::processEvents();
            return !avance.wasCanceled();
        });
        avance.reset();
        if (!ok && !avance.wasCanceled())
            comun::muestraError(QStringLiteral("No se pudo escribir el archivo ") + ruta, QStringLiteral("Error"));
    };
    VistaPrevia vista(impresora, informe.titulo, [&informe](QPrinter *p) { dibujaInforme(informe, *p); }, pdf,
                      padre);
    vista.exec();
}

} // namespace plat
