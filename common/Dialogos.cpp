/*
 * Every message-box routine goes through one process-wide Avisos pointer. pregunta packs the icon,
 * title, text, buttons and default answer into an Aviso and hands it to avisos(), which stops the
 * program when nothing is installed. fijaAvisosPredeterminados sets the program's own object, and
 * fijaAvisos swaps in another for a while, such as a test's AvisosGuion, which records each box
 * and answers from its queue.
 */
#include "common/Dialogos.h"

namespace comun {

namespace {

// The program's own boxes (AvisosQt once the program installed them) and
// the ones in use.
Avisos *predeterminados = nullptr;
// Points either at predeterminados or at an object set through fijaAvisos; it stays null until one
// of the two setters runs.
Avisos *actual = nullptr;

int pregunta(IconoAviso icono, const QString &texto, const QString &titulo,
             QVector<int> botones, int porDefecto)
{
    return avisos().muestra(Aviso{icono, titulo, texto, std::move(botones), porDefecto});
}

} // namespace

int AvisosGuion::muestra(const Aviso &aviso)
{
    // The box is recorded before the answer is chosen, so textos() also lists the boxes that fell
    // back to their default answer.
    mostrados.append(aviso);
    if (respuestas.empty())
        return aviso.porDefecto;
    const int r = respuestas.front();
    respuestas.pop_front();
    return r;
}

QStringList AvisosGuion::textos() const
{
    QStringList r;
    for (const Aviso &a : mostrados)
        r << a.texto;
    return r;
}

Avisos &avisos()
{
    if (!actual)
        qFatal("No message boxes installed: the program calls comun::instalaAvisosQt() at start");
    return *actual;
}

Avisos *fijaAvisos(Avisos *nuevo)
{
    Avisos *antes = actual;
    // Falling back to predeterminados lets a test undo its own object by passing nullptr, or by
    // passing back the pointer returned here.
    actual = nuevo ? nuevo : predeterminados;
    return antes;
}

void fijaAvisosPredeterminados(Avisos *avisos)
{
    // Only when the program's own boxes are in use does actual follow the new ones; an object set
    // through fijaAvisos stays in force.
    if (actual == predeterminados)
        actual = avisos;
    predeterminados = avisos;
}

int muestraError(const QString &texto, const QString &titulo)
{
    return pregunta(IconoAviso::Error, texto, titulo, {kAceptar}, kAceptar);
}

int preguntaSiNo(const QString &texto, const QString &titulo)
{
    return pregunta(IconoAviso::Pregunta, texto, titulo, {kSi, kNo}, kSi);
}

int muestraInformacion(const QString &texto, const QString &titulo)
{
    return pregunta(IconoAviso::Informacion, texto, titulo, {kAceptar}, kAceptar);
}

int muestraAdvertencia(const QString &texto, const QString &titulo, bool conCancelar)
{
    if (conCancelar)
        return pregunta(IconoAviso::Advertencia, texto, titulo, {kAceptar, kCancelar}, kCancelar);
    return pregunta(IconoAviso::Advertencia, texto, titulo, {kAceptar}, kAceptar);
}

} // namespace comun
