#include "pos/shell/touch/FmMsg.h"

#include "common/Marcos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/touch/EstiloTouch.h"
#include "pos/shell/touch/Preguntas.h"

#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QScreen>

namespace vendaro {

namespace {
QPointer<TfmMsg> g_instancia;

constexpr int AnchoBoton = 140;
constexpr int AltoBoton = 64;
constexpr int FilaBotones = 193;
} // namespace

TfmMsg::TfmMsg(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Its frame and title strip are drawn by the box itself (no window
    // manager on a terminal); the box's own 531 × 273 lie inside them.
    comun::enmarca(this);
    setFixedSize(531 + 2 * comun::kBordeMarco, 273 + 2 * comun::kBordeMarco + comun::kAltoTituloMarco);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    auto *cuerpo = new QWidget(this);
    cuerpo->setObjectName(QStringLiteral("cuerpo"));
    cuerpo->setGeometry(comun::kBordeMarco, comun::kBordeMarco + comun::kAltoTituloMarco, 531, 273);

    m_imagen = new QLabel(cuerpo);
    m_imagen->setGeometry(12, 14, 113, 105);
    m_imagen->setScaledContents(true);

    m_mensaje = new QLabel(cuerpo);
    m_mensaje->setGeometry(140, 8, 379, 178);
    m_mensaje->setWordWrap(true);
    m_mensaje->setTextFormat(Qt::PlainText);
    m_mensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    m_mensaje->setFont(f);

    auto boton = [cuerpo](const QString &caption, int x) {
        auto *b = new TDsFancyButton(caption, cuerpo);
        estilo::botonDialogo(b);
        b->setGeometry(x, FilaBotones, AnchoBoton, AltoBoton);
        return b;
    };
    m_fbtnSi = boton(QStringLiteral("Si"), 531 / 2 - AnchoBoton - 12);
    m_fbtnNo = boton(QStringLiteral("No"), 531 / 2 + 12);
    m_fbtnAceptar = boton(QStringLiteral("Aceptar"), (531 - AnchoBoton) / 2);
    connect(m_fbtnSi, &TDsFancyButton::clicked, this, &TfmMsg::fbtnSiClick);
    connect(m_fbtnNo, &TDsFancyButton::clicked, this, &TfmMsg::fbtnNoClick);
    connect(m_fbtnAceptar, &TDsFancyButton::clicked, this, &TfmMsg::fbtnAceptarClick);
    m_fbtnSi->hide();
    m_fbtnNo->hide();
}

void TfmMsg::setTexto(const QString &texto)
{
    m_texto = texto.left(LargoMaximo);
}

QChar TfmMsg::muestra(QChar tipo, const QString &texto, bool teclas)
{
    setTipo(tipo);
    setTexto(texto);
    setTeclas(teclas);
    exec();
    return m_respuesta;
}

void TfmMsg::preparaMensaje()
{
    m_respuesta = respuesta::kSinRespuesta;
    QString lineas = m_texto;
    lineas.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lineas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_mensaje->setText(lineas);
    ajustaLetra();
    m_fbtnAceptar->show();
    m_fbtnSi->hide();
    m_fbtnNo->hide();

    QString titulo, archivo;
    switch (m_tipo.unicode()) {
    case mensaje::kAviso.unicode(): titulo = QStringLiteral("Advertencia"); archivo = QStringLiteral("a.jpg"); break;
    case mensaje::kPregunta.unicode(): titulo = QStringLiteral("Confirmación"); archivo = QStringLiteral("c.jpg"); break;
    case mensaje::kError.unicode(): titulo = QStringLiteral("Error"); archivo = QStringLiteral("e.jpg"); break;
    case mensaje::kInformacion.unicode(): titulo = QStringLiteral("Información"); archivo = QStringLiteral("i.jpg"); break;
    default: return; // keeps the previous title and picture
    }
    setWindowTitle(titulo);
    QPixmap imagen;
    if (!imagen.load(QDir::current().filePath(QStringLiteral("vdImg/") + archivo)))
        imagen = QPixmap();
    m_imagen->setPixmap(imagen);
    if (m_tipo == mensaje::kPregunta) {
        m_fbtnAceptar->hide();
        m_fbtnSi->show();
        m_fbtnNo->show();
    }
}

void TfmMsg::ajustaLetra()
{
    // Large type for short messages; long ones step down until they fit.
    QFont f = m_mensaje->font();
    for (int pixeles : {20, 18, 16, 15, 14}) {
        f.setPixelSize(pixeles);
        const QRect necesario = QFontMetrics(f).boundingRect(
            QRect(0, 0, m_mensaje->width(), 10000), Qt::TextWordWrap, m_mensaje->text());
        if (necesario.height() <= m_mensaje->height())
            break;
    }
    m_mensaje->setFont(f);
}

QString TfmMsg::textoMostrado() const { return m_mensaje->text(); }
bool TfmMsg::tieneImagen() const { return !m_imagen->pixmap().isNull(); }
bool TfmMsg::muestraSiNo() const { return !m_fbtnSi->isHidden() && !m_fbtnNo->isHidden(); }
bool TfmMsg::muestraAceptar() const { return !m_fbtnAceptar->isHidden(); }

void TfmMsg::cierraCon(QChar respuesta)
{
    m_respuesta = respuesta;
    done(QDialog::Accepted);
}

void TfmMsg::fbtnSiClick() { cierraCon(respuesta::kSi); }
void TfmMsg::fbtnNoClick() { cierraCon(respuesta::kNo); }
void TfmMsg::fbtnAceptarClick() { cierraCon(respuesta::kAceptar); }

bool TfmMsg::procesaTecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_S:
        if (m_teclas) {
            if (!m_fbtnSi->isHidden())
                fbtnSiClick();
            else
                fbtnAceptarClick();
        }
        return true;
    case Qt::Key_N:
        if (!m_fbtnNo->isHidden())
            fbtnNoClick();
        return true;
    case Qt::Key_Escape:
        reject(); // the answer stays respuesta::kSinRespuesta
        return true;
    default:
        return false;
    }
}

void TfmMsg::keyPressEvent(QKeyEvent *e)
{
    if (procesaTecla(e->key()))
        e->accept();
    else
        e->ignore();
}

void TfmMsg::showEvent(QShowEvent *e)
{
    preparaMensaje();
    if (QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

TfmMsg *TfmMsg::instancia()
{
    if (!g_instancia)
        g_instancia = new TfmMsg; // never created at start-up: make one now
    return g_instancia;
}

void TfmMsg::setInstancia(TfmMsg *fm) { g_instancia = fm; }

QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    return TfmMsg::instancia()->muestra(tipo, texto, teclas);
}

} // namespace vendaro
