/*
 * Implements scripted answers. respondeMensaje and respondeTexto append to one queue, each entry
 * tagged as a character or as text. Each question first records itself in m_preguntas, then takes
 * the head of the queue only when its tag matches. An empty queue or a mismatched tag appends a
 * fault and returns 'X' or empty text, and the queue is left untouched.
 */
#include "pos/shell/touch/PreguntasGuion.h"

namespace vendaro {

PreguntasGuion &PreguntasGuion::respondeMensaje(QChar respuesta)
{
    m_respuestas.enqueue({false, respuesta, {}});
    return *this;
}

PreguntasGuion &PreguntasGuion::respondeTexto(const QString &texto)
{
    m_respuestas.enqueue({true, {}, texto});
    return *this;
}

void PreguntasGuion::retiraUltimaRespuesta()
{
    // Does nothing on an empty queue.
    if (!m_respuestas.isEmpty())
        m_respuestas.removeLast();
}

QChar PreguntasGuion::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    Pregunta p{Pregunta::Mensaje, tipo, texto, teclas, false, false, false};
    m_preguntas.append(p);
    const bool aviso = tipo == mensaje::kAviso || tipo == mensaje::kError || tipo == mensaje::kInformacion;
    // Checked before the queue, so with setAceptaAvisos a warning uses no queued answer; a
    // question ('C') still needs one.
    if (m_aceptaAvisos && aviso)
        return respuesta::kAceptar;
    // A text answer at the head is not skipped; it stays queued and this message is recorded as a
    // fault.
    if (m_respuestas.isEmpty() || m_respuestas.head().esTexto) {
        m_fallos.append(QStringLiteral("mensaje sin respuesta: %1 \"%2\"").arg(tipo).arg(texto));
        return respuesta::kSinRespuesta;
    }
    return m_respuestas.dequeue().caracter;
}

QString PreguntasGuion::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                                  bool numerico)
{
    m_preguntas.append({Pregunta::Texto, {}, mensaje, false, oculto, permiteVacio, numerico});
    // A character answer at the head likewise stays queued for the next message.
    if (m_respuestas.isEmpty() || !m_respuestas.head().esTexto) {
        m_fallos.append(QStringLiteral("texto sin respuesta: \"%1\"").arg(mensaje));
        return {};
    }
    return m_respuestas.dequeue().texto;
}

QStringList PreguntasGuion::mensajes() const
{
    QStringList lista;
    for (const Pregunta &p : m_preguntas)
        if (p.clase == Pregunta::Mensaje)
            lista.append(p.texto);
    return lista;
}

} // namespace vendaro
