// Renders the touch controls and the dialogs built on them to PNG files, so
// that their look can be checked by eye:
//   touch_gallery [folder]        (default /tmp/touch-gallery)
// Runs under any Qt platform; use QT_QPA_PLATFORM=offscreen without a display.
#include "pos/shell/touch/BorderPanel.h"
#include "pos/shell/touch/DsFancyButton.h"
#include "pos/shell/touch/EstiloTouch.h"
#include "pos/shell/touch/Preguntas.h"
#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/touch/Teclados.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTemporaryDir>
#include <cstdio>

using namespace vendaro;

namespace {

// Sends a synthetic mouse event straight to the widget, without the event loop, so its hover or
// pressed state is set before the grab paints it. Only a press carries the button in the
// held-buttons mask; a move goes out with no button held, which is a plain hover.
void envia(QWidget *w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::NoButton)
{
    const Qt::MouseButtons botones = tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton)
                                                                      : Qt::MouseButtons();
    QMouseEvent e(tipo, p, w->mapToGlobal(p), boton, botones, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

// A strip of four 24 × 24 images (up, disabled, pressed, hover) on a magenta
// background that is left out when drawn.
QImage tiraDeImagenes()
{
    // Four 24-pixel frames side by side make the 96-pixel width. Frame i spans x from i·24, and
    // its disc is inset 3 pixels, so frame 2 draws its disc from x 51 to 68.
    QImage tira(96, 24, QImage::Format_RGB32);
    tira.fill(QColor(255, 0, 255));
    QPainter p(&tira);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colores[] = {QColor(0, 140, 0), QColor(150, 150, 150), QColor(200, 120, 0),
                              QColor(0, 90, 220)};
    for (int i = 0; i < 4; ++i) {
        p.setBrush(colores[i]);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(i * 24 + 3, 3, 18, 18));
    }
    return tira;
}

// The format follows the name's extension. On success the path goes to standard output, on failure
// a message goes to standard error, and the result lets the callers build the exit status.
bool guarda(const QImage &imagen, const QString &carpeta, const QString &nombre)
{
    const QString ruta = QDir(carpeta).filePath(nombre);
    if (!imagen.save(ruta)) {
        std::fprintf(stderr, "no se pudo escribir %s\n", qPrintable(ruta));
        return false;
    }
    std::printf("%s\n", qPrintable(ruta));
    return true;
}

// Lays many buttons on one fixed canvas, grouped under labels: shapes in four states, text styles,
// image layouts, the house styles, and one oversized button. The whole canvas becomes a single
// PNG.
bool galeriaBotones(const QString &carpeta)
{
    QWidget lienzo;
    lienzo.setFixedSize(820, 700);
    lienzo.setAutoFillBackground(true);
    QPalette pal = lienzo.palette();
    pal.setColor(QPalette::Window, QColor(230, 230, 230));
    lienzo.setPalette(pal);

    auto rotulo = [&](const QString &texto, int x, int y) {
        auto *l = new QLabel(texto, &lienzo);
        l->setGeometry(x, y, 800, 20);
    };
    const TBtnShape formas[] = {TBtnShape::btnRectangle, TBtnShape::btnCapsule, TBtnShape::btnOval};
    const char *nombresForma[] = {"btnRectangle (radio 12)", "btnCapsule", "btnOval"};
    const char *estados[] = {"arriba", "encima", "presionado", "inactivo"};
    // Rows are 90 pixels apart and columns 150, so shape f in state s sits at (10 + s·150, 32 +
    // f·90); a pressed capsule, for example, is at (310, 122).
    for (int f = 0; f < 3; ++f) {
        rotulo(QString::fromLatin1(nombresForma[f]) + "  —  arriba / encima / presionado / inactivo",
               10, 10 + f * 90);
        for (int s = 0; s < 4; ++s) {
            auto *b = new TDsFancyButton(QStringLiteral("Aceptar"), &lienzo);
            b->setGeometry(10 + s * 150, 32 + f * 90, 140, 56);
            b->fancyEffects()->setShape(formas[f]);
            b->fancyEffects()->setCornerRadius(12);
            b->fancyEffects()->setFrameWidth(6);
            b->fancyEffects()->setFrameColor(QColor(0, 0, 128));
            b->fancyEffects()->setFaceColor(QColor(200, 220, 255));
            QFont fu(QStringLiteral("Arial"));
            fu.setPixelSize(20);
            b->setFont(fu);
            // This is the centre of the 140 × 56 button in its own coordinates, so the move and
            // the press land inside it; state 0 gets no event and shows the button at rest.
            const QPoint centro(70, 28);
            if (s == 1)
                envia(b, QEvent::MouseMove, centro);
            if (s == 2)
                envia(b, QEvent::MouseButtonPress, centro, Qt::LeftButton);
            if (s == 3)
                b->setEnabled(false);
            b->setToolTip(QString::fromLatin1(estados[s]));
        }
    }

    rotulo(QStringLiteral("TextStyle: txNone / txLowered / txRaised / txShadowed"), 10, 280);
    const TTextStyle estilos[] = {TTextStyle::txNone, TTextStyle::txLowered, TTextStyle::txRaised,
                                  TTextStyle::txShadowed};
    for (int i = 0; i < 4; ++i) {
        auto *b = new TDsFancyButton(QStringLiteral("Cancelar"), &lienzo);
        b->setGeometry(10 + i * 150, 302, 140, 56);
        b->fancyEffects()->setTextStyle(estilos[i]);
        QFont fu(QStringLiteral("Arial"));
        fu.setPixelSize(22);
        fu.setBold(true);
        b->setFont(fu);
        b->setFontColor(QColor(90, 0, 0));
    }

    rotulo(QStringLiteral("Imagen: lyLeft / lyTop / lyRight / lyBottom / lyCenter (distancia 4, 4 imágenes)"),
           10, 370);
    const TBmpLayout disposiciones[] = {TBmpLayout::lyLeft, TBmpLayout::lyTop, TBmpLayout::lyRight,
                                        TBmpLayout::lyBottom, TBmpLayout::lyCenter};
    for (int i = 0; i < 5; ++i) {
        auto *b = new TDsFancyButton(QStringLiteral("Mover"), &lienzo);
        b->setGeometry(10 + i * 150, 392, 140, 90);
        // The strip is declared as four frames of 24 pixels each, one per state, matching
        // tiraDeImagenes.
        b->glyphs()->setGlyph(tiraDeImagenes());
        b->glyphs()->setNumber(4);
        b->glyphs()->setDistance(4);
        b->glyphs()->setLayout(disposiciones[i]);
        b->fancyEffects()->setTextStyle(TTextStyle::txNone);
        QFont fu(QStringLiteral("Arial"));
        fu.setPixelSize(20);
        b->setFont(fu);
    }

    rotulo(QStringLiteral("Estilo de la casa: botón de diálogo, tecla del teclado; fmNone"), 10, 495);
    auto *d = new TDsFancyButton(QStringLiteral("Aceptar"), &lienzo);
    estilo::botonDialogo(d);
    d->setGeometry(10, 517, 140, 64);
    auto *t = new TDsFancyButton(QStringLiteral("Ñ"), &lienzo);
    estilo::teclaTeclado(t);
    t->setGeometry(160, 517, 70, 70);
    auto *tp = new TDsFancyButton(QStringLiteral("Intro"), &lienzo);
    estilo::teclaTeclado(tp);
    tp->setGeometry(240, 517, 110, 70);
    // The wide key is pressed so that the pressed look of the keyboard style shows next to the
    // idle "Ñ" key.
    envia(tp, QEvent::MouseButtonPress, QPoint(50, 35), Qt::LeftButton);
    auto *n = new TDsFancyButton(QStringLiteral("Sin marco"), &lienzo);
    n->fancyEffects()->setFrameStyle(TFrameStyle::fmNone);
    n->setGeometry(360, 517, 140, 64);

    rotulo(QStringLiteral("Un botón de 300 × 200 queda en 145 × 145 tras pintarse"), 10, 595);
    auto *g = new TDsFancyButton(QStringLiteral("Grande"), &lienzo);
    // At x 600 with a width of 300 it would pass the canvas's 820-pixel edge; at the 145 × 145 the
    // label gives, it ends at x 745.
    g->setGeometry(600, 520, 300, 200);

    lienzo.grab(); // first paint: the large button shrinks
    // The saved image comes from this second grab, taken after the first paint has changed the
    // large button's size.
    return guarda(lienzo.grab().toImage(), carpeta, QStringLiteral("botones.png"));
}

// Three panels 210 pixels apart: plain, titled, and activated with the pointer over it. Each holds
// a dialog-style button, so every border is seen around content.
bool galeriaPaneles(const QString &carpeta)
{
    QWidget lienzo;
    lienzo.setFixedSize(640, 200);
    lienzo.setAutoFillBackground(true);
    QPalette pal = lienzo.palette();
    pal.setColor(QPalette::Window, Qt::white);
    lienzo.setPalette(pal);

    auto *p1 = new TBorderPanel(&lienzo);
    p1->setGeometry(10, 10, 190, 150);
    auto *p2 = new TBorderPanel(&lienzo);
    p2->setGeometry(220, 10, 190, 150);
    p2->setShowTitle(true);
    p2->title()->setCaption(QStringLiteral("Productos"));
    auto *p3 = new TBorderPanel(&lienzo);
    p3->setGeometry(430, 10, 190, 150);
    p3->setActivate(true);
    // Local, window and screen positions are all (5, 5). The event is sent straight to the third
    // panel because no real pointer is present, for example under the offscreen platform.
    QEnterEvent entra(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(p3, &entra);
    for (auto *p : {p1, p2, p3}) {
        auto *b = new TDsFancyButton(QStringLiteral("Mover"), p);
        estilo::botonDialogo(b);
        b->setGeometry(25, 70, 140, 60);
    }
    auto *l = new QLabel(QStringLiteral("plano / con título / Activate con el puntero encima"), &lienzo);
    l->setGeometry(10, 170, 620, 20);
    return guarda(lienzo.grab().toImage(), carpeta, QStringLiteral("paneles.png"));
}

// Message icons for a folder that has none, so that the box shows pictures.
void creaIconos(const QString &carpeta)
{
    // Each icon is 113 × 105 with a 97-pixel disc at (8, 4), which leaves 8 pixels at each side
    // and 4 above and below, so the disc and its sign sit centred.
    QDir().mkpath(carpeta);
    const struct { const char *archivo; QColor color; const char *signo; } iconos[] = {
        {"a.jpg", QColor(240, 170, 0), "!"},
        {"c.jpg", QColor(0, 110, 200), "?"},
        {"e.jpg", QColor(200, 0, 0), "X"},
        {"i.jpg", QColor(0, 140, 60), "i"},
    };
    for (const auto &i : iconos) {
        QImage img(113, 105, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(i.color);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRect(8, 4, 97, 97));
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(64);
        f.setBold(true);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(img.rect(), Qt::AlignCenter, QString::fromLatin1(i.signo));
        // Painting ends before the save, since the painter would otherwise live until the end of
        // the loop body.
        p.end();
        img.save(QDir(carpeta).filePath(QString::fromLatin1(i.archivo)));
    }
}

bool galeriaMensajes(const QString &carpeta)
{
    // One message box is reused: each case sets type, text and keys, then preparaMensaje lays it
    // out before the grab.
    TfmMsg msg;
    const struct { QChar tipo; const char *texto; } casos[] = {
        {mensaje::kAviso, "La cuenta no tiene productos capturados!"},
        {mensaje::kPregunta, "Desea cerrar el programa?"},
        {mensaje::kError, "Error de comunicación, falla de conexión con el servidor!"},
        {mensaje::kInformacion, "Corte de turno terminado.\rImprima el comprobante y entréguelo al gerente de la sucursal."},
    };
    bool ok = true;
    for (const auto &c : casos) {
        msg.setTipo(c.tipo);
        msg.setTexto(QString::fromUtf8(c.texto));
        msg.setTeclas(true);
        msg.preparaMensaje();
        // The file name carries the type character. guarda is called before "&& ok", so every
        // image is attempted even after a failure; "ok && guarda" would skip the rest.
        ok = guarda(msg.grab().toImage(), carpeta,
                    QStringLiteral("mensaje_%1.png").arg(c.tipo))
            && ok;
    }
    // setTeclas is not called again, so the long message keeps the keys set in the loop.
    msg.setTipo(mensaje::kAviso);
    // A long text: smaller type, the box as designed.
    msg.setTexto(QString::fromUtf8(
        "No se pudo imprimir la comanda en la impresora de cocina. Revise que la impresora esté "
        "encendida, que tenga papel y que el cable de red esté conectado; después vuelva a enviar "
        "el pedido desde la pantalla de captura. Si el problema continúa avise al gerente de la "
        "sucursal para que revise la configuración."));
    msg.preparaMensaje();
    return guarda(msg.grab().toImage(), carpeta, QStringLiteral("mensaje_largo.png")) && ok;
}

// preparaPeticion is used instead of pideTexto so the keyboard is never shown modally and nothing
// waits for a close. The keys are then driven with pulsaBoton as if touched.
bool galeriaTeclados(const QString &carpeta)
{
    TfrmTecladoNum num;
    num.preparaPeticion(false, QStringLiteral("Cantidad:"), false);
    for (const char *k : {"1", "2", ".", "5"})
        num.pulsaBoton(QString::fromLatin1(k));
    bool ok = guarda(num.grab().toImage(), carpeta, QStringLiteral("teclado_numerico.png"));

    // The same numeric keyboard is reused for a second request, now masked, so the grab shows the
    // masked echo of the typed digits.
    num.preparaPeticion(true, QStringLiteral("Contraseña del supervisor:"), false);
    for (const char *k : {"4", "7", "1", "1"})
        num.pulsaBoton(QString::fromLatin1(k));
    ok = guarda(num.grab().toImage(), carpeta, QStringLiteral("teclado_numerico_oculto.png")) && ok;

    TfrmTecladoAlfa alfa;
    alfa.preparaPeticion(false, QStringLiteral("Nombre de la mesa:"), true);
    // The keys are read as UTF-8 because the source holds "Ñ" as two UTF-8 bytes; read as Latin-1
    // they would become two characters.
    for (const char *k : {"T", "E", "R", "R", "A", "Z", "A", " ", "1", "Ñ"})
        alfa.pulsaBoton(QString::fromUtf8(k));
    ok = guarda(alfa.grab().toImage(), carpeta, QStringLiteral("teclado_alfanumerico.png")) && ok;
    return ok;
}

} // namespace

// The QApplication must exist before any widget is built. The output folder is the first argument,
// decoded with the local 8-bit encoding.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1])
                                     : QStringLiteral("/tmp/touch-gallery");
    if (!QDir().mkpath(carpeta)) {
        std::fprintf(stderr, "no se pudo crear %s\n", qPrintable(carpeta));
        return 1;
    }

    // The message box reads its pictures from "vdImg" in the working folder.
    QTemporaryDir temporal;
    // Icons are drawn only when the working folder has no "vdImg" and the temporary folder was
    // created. The program then moves into that folder, which is removed when temporal goes out of
    // scope at the end of main.
    if (!QDir(QStringLiteral("vdImg")).exists() && temporal.isValid()) {
        creaIconos(QDir(temporal.path()).filePath(QStringLiteral("vdImg")));
        QDir::setCurrent(temporal.path());
    }

    // Every gallery runs even after an earlier one fails, and the exit code is 1 if any image was
    // not written.
    bool ok = galeriaBotones(carpeta);
    ok = galeriaPaneles(carpeta) && ok;
    ok = galeriaMensajes(carpeta) && ok;
    ok = galeriaTeclados(carpeta) && ok;
    return ok ? 0 : 1;
}
