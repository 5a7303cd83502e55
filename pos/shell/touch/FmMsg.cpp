/*
 * Implements the touch message box as one reusable dialog. The constructor builds a picture, a
 * word-wrapped label and three red buttons inside a body widget, with the frame drawn by
 * comun::enmarca. muestra stores the kind, text and key flag, then runs exec. showEvent calls
 * preparaMensaje, which resets the answer to 'X', normalises line breaks, resizes the box through
 * ajustaTamano and chooses the title, picture and buttons for the kind. A button or accepted key
 * stores its answer through cierraCon and closes the box, and muestra returns that answer.
 */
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

#include <algorithm>

namespace vendaro {

namespace {
// Guarded pointer that turns null when the shared box is destroyed, so instancia then builds a new
// one.
QPointer<TfmMsg> g_instancia;

constexpr int AnchoBoton = 140;
constexpr int AltoBoton = 64;
// The box as designed: 531 × 273, the text in 379 × 178 at (140, 8), the
// buttons' row 80 pixels above its bottom.
constexpr int AnchoCuerpo = 531;
constexpr int AltoCuerpo = 273;
constexpr int XTexto = 140;
constexpr int YTexto = 8;
constexpr int AnchoTexto = 379;
constexpr int AltoTexto = 178;
constexpr int SobreBotones = 80;
} // namespace

TfmMsg::TfmMsg(QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // Its frame and title strip are drawn by the box itself (no window
    // manager on a terminal); the box's own 531 × 273 lie inside them.
    comun::enmarca(this);
    // Initial size for the body as designed; ajustaTamano sets the size again to suit each text.
    setFixedSize(AnchoCuerpo + 2 * comun::kBordeMarco, AltoCuerpo + 2 * comun::kBordeMarco + comun::kAltoTituloMarco);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);
    m_cuerpo = new QWidget(this);
    m_cuerpo->setObjectName(QStringLiteral("cuerpo"));
    auto *cuerpo = m_cuerpo;

    m_imagen = new QLabel(cuerpo);
    m_imagen->setGeometry(12, 14, 113, 105);
    m_imagen->setScaledContents(true);

    m_mensaje = new QLabel(cuerpo);
    m_mensaje->setWordWrap(true);
    m_mensaje->setTextFormat(Qt::PlainText);
    m_mensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    m_mensaje->setFont(f);

    auto boton = [cuerpo](const QString &caption) {
        auto *b = new TDsFancyButton(caption, cuerpo);
        estilo::botonDialogo(b);
        b->resize(AnchoBoton, AltoBoton);
        return b;
    };
    m_fbtnSi = boton(QStringLiteral("Si"));
    m_fbtnNo = boton(QStringLiteral("No"));
    m_fbtnAceptar = boton(QStringLiteral("Aceptar"));
    // Called before any text is set so that the body, label and button row get their geometry from
    // the start.
    ajustaTamano();
    connect(m_fbtnSi, &TDsFancyButton::clicked, this, &TfmMsg::fbtnSiClick);
    connect(m_fbtnNo, &TDsFancyButton::clicked, this, &TfmMsg::fbtnNoClick);
    connect(m_fbtnAceptar, &TDsFancyButton::clicked, this, &TfmMsg::fbtnAceptarClick);
    // Starts with Aceptar alone; preparaMensaje switches to Sí and No for a question.
    m_fbtnSi->hide();
    m_fbtnNo->hide();
}

QChar TfmMsg::muestra(QChar tipo, const QString &texto, bool teclas)
{
    setTipo(tipo);
    setTexto(texto);
    setTeclas(teclas);
    // Blocks until the box closes; showEvent prepares the content first.
    exec();
    return m_respuesta;
}

void TfmMsg::preparaMensaje()
{
    // Reset on every showing, so Escape or closing without a button reports 'X' and not the
    // previous answer.
    m_respuesta = respuesta::kSinRespuesta;
    QString lineas = m_texto;
    // CRLF is replaced before a lone CR, so "a\r\nb" gives one line break and not two.
    lineas.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lineas.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    m_mensaje->setText(lineas);
    // The label's text must be set first, because ajustaTamano measures the label's current text.
    ajustaTamano();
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
    // Loaded from vdImg under the current working directory; a missing or unreadable file leaves
    // the picture empty.
    if (!imagen.load(QDir::current().filePath(QStringLiteral("vdImg/") + archivo)))
        imagen = QPixmap();
    m_imagen->setPixmap(imagen);
    // Only a question replaces Aceptar with Sí and No.
    if (m_tipo == mensaje::kPregunta) {
        m_fbtnAceptar->hide();
        m_fbtnSi->show();
        m_fbtnNo->show();
    }
}

void TfmMsg::ajustaTamano()
{
    // Falls back to the primary screen, and to 800 × 600 when no screen exists.
    const QScreen *pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect libre = pantalla ? pantalla->availableGeometry() : QRect(0, 0, 800, 600);
    const int marcoAncho = 2 * comun::kBordeMarco;
    const int marcoAlto = 2 * comun::kBordeMarco + comun::kAltoTituloMarco;
    QFont f = m_mensaje->font();
    // Height of the text wrapped at a given type size and width; the 100000-high rectangle lets it
    // wrap without clipping. It also leaves f at the last size tried, and setFont below applies
    // that size.
    const auto alto = [&](int pixeles, int ancho) {
        f.setPixelSize(pixeles);
        return QFontMetrics(f)
            .boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, m_mensaje->text())
            .height();
    };
    // Large type for short messages; long ones step down until they fit
    // the box as designed.
    int anchoTexto = AnchoTexto, altoTexto = AltoTexto;
    bool cabe = false;
    // The first size whose wrapped text fits 379 × 178 wins; when none fits, f stays at 14.
    for (int pixeles : {20, 18, 16, 15, 14}) {
        if (alto(pixeles, AnchoTexto) <= AltoTexto) {
            cabe = true;
            break;
        }
    }
    // Longer still: the box grows, taller first, then wider, no larger
    // than the screen.
    const int anchoMax = libre.width() - marcoAncho - (AnchoCuerpo - AnchoTexto);
    // Largest text area the screen allows after taking off the frame and the body's fixed margins
    // around the text (152 across, 95 down).
    const int altoMax = libre.height() - marcoAlto - (AltoCuerpo - AltoTexto);
    while (!cabe) {
        // Height follows the text at 14 pixels, capped at altoMax. If the text still overflows,
        // the width grows in steps of 60 up to anchoMax and the text is measured again. For
        // example, text needing 300 pixels at width 379 with altoMax 400 stops at once with
        // altoTexto 300.
        altoTexto = std::min(std::max(AltoTexto, alto(14, anchoTexto)), altoMax);
        if (alto(14, anchoTexto) <= altoMax || anchoTexto >= anchoMax)
            break;
        anchoTexto = std::min(anchoTexto + 60, anchoMax);
    }
    m_mensaje->setFont(f);
    // The body grows by exactly what the text area grew, so the designed margins are kept.
    const int anchoCuerpo = AnchoCuerpo + (anchoTexto - AnchoTexto);
    const int altoCuerpo = AltoCuerpo + (altoTexto - AltoTexto);
    setFixedSize(anchoCuerpo + marcoAncho, altoCuerpo + marcoAlto);
    m_cuerpo->setGeometry(comun::kBordeMarco, comun::kBordeMarco + comun::kAltoTituloMarco, anchoCuerpo, altoCuerpo);
    m_mensaje->setGeometry(XTexto, YTexto, anchoTexto, altoTexto);
    // The button row stays 80 pixels above the body's bottom edge, so it follows a taller body.
    const int fila = altoCuerpo - SobreBotones;
    // Sí and No are centred as a pair with a 24-pixel gap, and Aceptar alone is centred. At width
    // 531: Sí at 113, No at 277, Aceptar at 195.
    m_fbtnSi->move(anchoCuerpo / 2 - AnchoBoton - 12, fila);
    m_fbtnNo->move(anchoCuerpo / 2 + 12, fila);
    m_fbtnAceptar->move((anchoCuerpo - AnchoBoton) / 2, fila);
}

QString TfmMsg::textoMostrado() const { return m_mensaje->text(); }
bool TfmMsg::tieneImagen() const { return !m_imagen->pixmap().isNull(); }
bool TfmMsg::muestraSiNo() const { return !m_fbtnSi->isHidden() && !m_fbtnNo->isHidden(); }
bool TfmMsg::muestraAceptar() const { return !m_fbtnAceptar->isHidden(); }

void TfmMsg::cierraCon(QChar respuesta)
{
    m_respuesta = respuesta;
    // The dialog result is Accepted for every button; only the stored answer tells the buttons
    // apart.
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
        // With teclas off, these keys are taken without answering. With teclas on, they choose Sí
        // on a question and Aceptar otherwise.
        if (m_teclas) {
            if (!m_fbtnSi->isHidden())
                fbtnSiClick();
            else
                fbtnAceptarClick();
        }
        return true;
    case Qt::Key_N:
        // N answers only when No is shown, whatever teclas is; otherwise the key is taken and
        // nothing happens.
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
    // Keys that procesaTecla does not take are ignored, so Qt passes them on to the parent widget.
    if (procesaTecla(e->key()))
        e->accept();
    else
        e->ignore();
}

void TfmMsg::showEvent(QShowEvent *e)
{
    // Content and size are settled before centring, because the centre uses the final rect.
    preparaMensaje();
    if (QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    QDialog::showEvent(e);
}

TfmMsg *TfmMsg::instancia()
{
    // Also runs after an earlier instance was destroyed, because the guarded pointer is then null.
    if (!g_instancia)
        g_instancia = new TfmMsg; // never created at start-up: make one now
    return g_instancia;
}

// Only reassigns the pointer; the earlier instance is not deleted here.
void TfmMsg::setInstancia(TfmMsg *fm) { g_instancia = fm; }

QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    return TfmMsg::instancia()->muestra(tipo, texto, teclas);
}

} // namespace vendaro
