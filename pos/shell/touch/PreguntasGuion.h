// Questions answered by a script, for running screen logic without a person.
// Answers are queued in the order the questions are expected; every question
// asked is recorded, and a question that finds no fitting answer is recorded
// as a fault (and answered as if the user had closed the dialog).
#pragma once

#include "pos/shell/touch/Preguntas.h"

#include <QList>
#include <QQueue>
#include <QStringList>

namespace vendaro {

class PreguntasGuion : public Preguntas {
public:
    struct Pregunta {
        enum Clase { Mensaje, Texto } clase;
        QChar tipo;             // message kind (messages)
        QString texto;          // message text or keyboard prompt
        bool teclas = false;    // messages
        bool oculto = false;    // keyboards
        bool permiteVacio = false;
        bool numerico = false;
    };

    // Queues the answer to the next message box.
    PreguntasGuion &respondeMensaje(QChar respuesta);
    // Queues the text typed on the next keyboard.
    PreguntasGuion &respondeTexto(const QString &texto);
    // Takes back the answer queued last while no question has used it.
    void retiraUltimaRespuesta();
    // When set, warnings, errors and information ('A', 'E', 'I') are answered
    // 'A' without taking a queued answer.
    void setAceptaAvisos(bool v) { m_aceptaAvisos = v; }

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                      bool numerico) override;

    const QList<Pregunta> &preguntas() const { return m_preguntas; }
    // Texts of the messages shown, in order.
    QStringList mensajes() const;
    Pregunta ultima() const { return m_preguntas.isEmpty() ? Pregunta{} : m_preguntas.last(); }
    // Answers not yet used.
    int pendientes() const { return m_respuestas.size(); }
    // Questions that found no fitting answer.
    const QStringList &fallos() const { return m_fallos; }

private:
    struct Respuesta {
        bool esTexto;
        QChar caracter;
        QString texto;
    };
    QQueue<Respuesta> m_respuestas;
    QList<Pregunta> m_preguntas;
    QStringList m_fallos;
    bool m_aceptaAvisos = false;
};

} // namespace vendaro
