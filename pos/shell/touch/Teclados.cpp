/*
 * Implements the on-screen keyboards. TfrmTeclado is a modal frameless dialog with a yellow
 * prompt, a read-only display and the keys that subclasses add through agregaTecla, which keeps
 * each key's unscaled geometry. pideTexto sets the echo mode, prompt and empty-text rule, then
 * runs exec. showEvent clears the display, scales everything to the screen's free area and centres
 * the dialog. Clicks and physical keys both edit the display; Intro accepts it, while ESC clears
 * it and rejects, so pideTexto then returns empty text.
 */
#include "pos/shell/touch/Teclados.h"

#include "common/Marcos.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/touch/EstiloTouch.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <algorithm>

namespace vendaro {

namespace {
// Captions that pulsaBoton treats as commands; every other caption is typed as text.
const QString Borrar = QStringLiteral("<-");
const QString Intro = QStringLiteral("Intro");
const QString Escape = QStringLiteral("ESC");

// Type sizes at full scale.
constexpr int kLetraMensaje = 21;
constexpr int kLetraPantalla = 32;
constexpr int kLetraTecla = 26;

// With f 0.5, a rect at left 3 and width 3 gets left 2 and right 3, so its width is 1; a neighbour
// starting at 6 begins at 3 and touches without overlapping.
QRect escala(const QRect &r, double f)
{
    // Both edges are scaled, so that keys side by side never overlap.
    const int x1 = qRound(r.left() * f), y1 = qRound(r.top() * f);
    const int x2 = qRound((r.left() + r.width()) * f), y2 = qRound((r.top() + r.height()) * f);
    return QRect(x1, y1, x2 - x1, y2 - y1);
}

// May still return null when no screen exists; showEvent checks for that.
QScreen *pantallaDe(const QWidget *w)
{
    QScreen *s = w->screen();
    return s ? s : QGuiApplication::primaryScreen();
}
} // namespace

// --------------------------------------------------------------- TfrmTeclado

TfrmTeclado::TfrmTeclado(int anchoTeclas, int filasTeclas, QWidget *parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    // A visible edge on any screen behind it; the prompt is its heading.
    comun::enmarca(this);
    // Unscaled size: the keys' width plus both side margins across; down, the keys start at
    // InicioTeclas and each row takes Paso, less the gap after the last row, plus the bottom
    // margin.
    m_tamanoBase = QSize(anchoTeclas + 2 * Margen, InicioTeclas + filasTeclas * Paso - Separacion + Margen);
    setFixedSize(m_tamanoBase);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x57, 0x57, 0x57));
    setPalette(pal);

    m_mensaje = new QLabel(this);
    m_mensaje->setObjectName(QStringLiteral("encabezado"));
    // acomoda repeats this geometry and the display's, rescaling them from the same unscaled
    // values.
    m_mensaje->setGeometry(Margen, Margen - 4, anchoTeclas, 56);
    m_mensaje->setWordWrap(true);
    m_mensaje->setTextFormat(Qt::PlainText);
    m_mensaje->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont fm(QStringLiteral("Arial"));
    fm.setPixelSize(kLetraMensaje);
    fm.setBold(true);
    m_mensaje->setFont(fm);
    QPalette pm = m_mensaje->palette();
    pm.setColor(QPalette::WindowText, Qt::yellow);
    m_mensaje->setPalette(pm);

    m_pantalla = new QLineEdit(this);
    m_pantalla->setGeometry(Margen, Margen + 56, anchoTeclas, 52);
    m_pantalla->setReadOnly(true);
    // Read-only and without focus, so only key clicks and keyPressEvent change the text.
    m_pantalla->setFocusPolicy(Qt::NoFocus);
    QFont fp(QStringLiteral("Arial"));
    fp.setPixelSize(kLetraPantalla);
    fp.setBold(true);
    m_pantalla->setFont(fp);
    QPalette pp = m_pantalla->palette();
    pp.setColor(QPalette::Base, Qt::white);
    pp.setColor(QPalette::Text, Qt::black);
    m_pantalla->setPalette(pp);
}

TDsFancyButton *TfrmTeclado::agregaTecla(const QString &caption, int x, int y, int ancho, int alto)
{
    auto *b = new TDsFancyButton(caption, this);
    estilo::teclaTeclado(b);
    b->setGeometry(Margen + x, InicioTeclas + y, ancho, alto);
    // Kept in step with m_botones; acomoda always scales from these values, so repeated showings
    // never compound the scaling.
    m_posiciones.append(b->geometry());
    // The caption is captured by value, and pulsaBoton decides from it whether the click types
    // text or runs a command.
    connect(b, &TDsFancyButton::clicked, this, [this, caption] { pulsaBoton(caption); });
    m_botones.append(b);
    return b;
}

TDsFancyButton *TfrmTeclado::boton(const QString &caption) const
{
    // Returns the first key with that caption, or null.
    for (TDsFancyButton *b : m_botones)
        if (b->caption() == caption)
            return b;
    return nullptr;
}

void TfrmTeclado::preparaPeticion(bool oculto, const QString &mensaje, bool permiteVacio)
{
    m_pantalla->setEchoMode(oculto ? QLineEdit::Password : QLineEdit::Normal);
    m_mensaje->setText(mensaje);
    m_permiteVacio = permiteVacio;
}

QString TfrmTeclado::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio)
{
    preparaPeticion(oculto, mensaje, permiteVacio);
    // Blocks until the dialog closes; after ESC the display has been cleared, so the result is
    // empty.
    exec();
    return m_pantalla->text();
}

QString TfrmTeclado::texto() const { return m_pantalla->text(); }
QString TfrmTeclado::textoMostrado() const { return m_pantalla->displayText(); }
QString TfrmTeclado::mensaje() const { return m_mensaje->text(); }

void TfrmTeclado::borraUltimo()
{
    const QString actual = m_pantalla->text();
    // A text of one character or none becomes empty.
    m_pantalla->setText(actual.size() < 2 ? QString() : actual.chopped(1));
}

void TfrmTeclado::cierra() { done(QDialog::Accepted); }

void TfrmTeclado::escapa()
{
    m_pantalla->clear();
    done(QDialog::Rejected);
}

void TfrmTeclado::pulsaBoton(const QString &caption)
{
    // The on-screen Intro closes even on an empty display, whereas Return and Enter in
    // procesaTecla follow permiteVacio.
    if (caption == Borrar)
        borraUltimo();
    else if (caption == Intro)
        cierra(); // whatever the display holds
    else if (caption == Escape)
        escapa();
    else
        m_pantalla->setText(m_pantalla->text() + caption);
}

bool TfrmTeclado::procesaTecla(int tecla, const QString &texto)
{
    switch (tecla) {
    case Qt::Key_Backspace:
        borraUltimo();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With permiteVacio off, Enter on an empty display is taken and the dialog stays open.
        if (m_permiteVacio || !m_pantalla->text().isEmpty())
            cierra();
        return true;
    case Qt::Key_Escape:
        escapa();
        return true;
    default:
        break;
    }
    // Any other key types only a single character that the subclass accepts; a letter on the
    // numeric pad returns false and is passed on.
    if (texto.size() == 1 && aceptaCaracter(texto.at(0))) {
        m_pantalla->setText(m_pantalla->text() + texto);
        return true;
    }
    return false;
}

void TfrmTeclado::keyPressEvent(QKeyEvent *e)
{
    if (procesaTecla(e->key(), e->text()))
        e->accept();
    else
        e->ignore();
}

void TfrmTeclado::acomoda(const QRect &disponible)
{
    // The dialog only shrinks: f is at most 1 and is the smaller of the two ratios, so proportions
    // are kept. A base 1000 wide on an 800-wide area gives 0.8.
    const double f = std::min({1.0, double(disponible.width()) / m_tamanoBase.width(),
                               double(disponible.height()) / m_tamanoBase.height()});
    const auto letra = [f](QWidget *w, int pixeles) {
        QFont fuente = w->font();
        // Type scales with f but never drops below 12 pixels.
        fuente.setPixelSize(std::max(12, qRound(pixeles * f)));
        w->setFont(fuente);
    };
    setFixedSize(escala(QRect(QPoint(), m_tamanoBase), f).size());
    const int ancho = m_tamanoBase.width() - 2 * Margen;
    m_mensaje->setGeometry(escala(QRect(Margen, Margen - 4, ancho, 56), f));
    m_pantalla->setGeometry(escala(QRect(Margen, Margen + 56, ancho, 52), f));
    letra(m_mensaje, kLetraMensaje);
    letra(m_pantalla, kLetraPantalla);
    // m_posiciones[i] belongs to m_botones[i]; agregaTecla fills both lists together.
    for (qsizetype i = 0; i < m_botones.size(); ++i) {
        m_botones[i]->setGeometry(escala(m_posiciones[i], f));
        letra(m_botones[i], kLetraTecla);
    }
}

void TfrmTeclado::showEvent(QShowEvent *e)
{
    // Every showing starts with an empty display.
    m_pantalla->clear();
    if (QScreen *pantalla = pantallaDe(this)) {
        // Scaled before moving, so the centring uses the final size.
        acomoda(pantalla->availableGeometry());
        move(pantalla->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(e);
}

// ------------------------------------------------------------ TfrmTecladoNum

TfrmTecladoNum::TfrmTecladoNum(QWidget *parent) : TfrmTeclado(4 * Paso - Separacion, 4, parent)
{
    // The third row has three keys; its fourth column is taken by Intro, which is two rows tall.
    const QStringList filas[] = {
        {"1", "2", "3", Escape},
        {"4", "5", "6", Borrar},
        {"7", "8", "9"},
    };
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            agregaTecla(filas[f][c], c * Paso, f * Paso);
    // Intro covers column 3 of rows 2 and 3, and the 0 key covers columns 0 and 1 of row 3.
    agregaTecla(Intro, 3 * Paso, 2 * Paso, Tecla, 2 * Tecla + Separacion);
    agregaTecla(QStringLiteral("0"), 0, 3 * Paso, 2 * Tecla + Separacion, Tecla);
    agregaTecla(QStringLiteral("."), 2 * Paso, 3 * Paso);
}

void TfrmTecladoNum::done(int r)
{
    TfrmTeclado::done(r);
    // The prompt is cleared after every close, whether accepted or rejected.
    m_mensaje->clear();
}

bool TfrmTecladoNum::aceptaCaracter(QChar c) const
{
    // Accepts digits, minus and point; minus has no on-screen key, so it can only come from a
    // physical keyboard.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-')
        || c == QLatin1Char('.');
}

// ----------------------------------------------------------- TfrmTecladoAlfa

TfrmTecladoAlfa::TfrmTecladoAlfa(QWidget *parent) : TfrmTeclado(12 * Paso - Separacion, 5, parent)
{
    // Rows 0 and 1 hold twelve keys each and fill the full width.
    const QStringList fila0 = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", Borrar, Escape};
    const QStringList fila1 = {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "/", "%"};
    const QStringList fila2 = {"A", "S", "D", "F", "G", "H", "J", "K", "L", QStringLiteral("Ñ")};
    const QStringList fila3 = {"Z", "X", "C", "V", "B", "N", "M", ",", ".", "-"};
    for (int c = 0; c < fila0.size(); ++c)
        agregaTecla(fila0[c], c * Paso, 0);
    for (int c = 0; c < fila1.size(); ++c)
        agregaTecla(fila1[c], c * Paso, Paso);
    // The lower rows are staggered as on a typewriter keyboard.
    const int sangria2 = Tecla / 2;
    for (int c = 0; c < fila2.size(); ++c)
        agregaTecla(fila2[c], sangria2 + c * Paso, 2 * Paso);
    // Intro stretches from just after Ñ to the right edge of row 2.
    const int xIntro = sangria2 + fila2.size() * Paso;
    agregaTecla(Intro, xIntro, 2 * Paso, 12 * Paso - Separacion - xIntro, Tecla);
    const int sangria3 = Tecla;
    for (int c = 0; c < fila3.size(); ++c)
        agregaTecla(fila3[c], sangria3 + c * Paso, 3 * Paso);
    // Space bar, as wide as a touch button may be, under the middle letters.
    const int anchoEspacio = TDsFancyButton::TamanoMaximo;
    // Centred within the twelve-key width.
    agregaTecla(QStringLiteral(" "), (12 * Paso - Separacion - anchoEspacio) / 2, 4 * Paso,
                anchoEspacio, Tecla);
}

bool TfrmTecladoAlfa::aceptaCaracter(QChar c) const
{
    // Accepts ASCII letters in either case, digits and six symbols; any other character, Ñ
    // included, can only be typed with the on-screen keys.
    const char16_t u = c.unicode();
    if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
        return true;
    switch (u) {
    case u' ': case u'%': case u',': case u'-': case u'.': case u'/':
        return true;
    default:
        return false;
    }
}

} // namespace vendaro
