#include "platform/report/VistaPrevia.h"

#include "common/Marcos.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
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

} // namespace plat
