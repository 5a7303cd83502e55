// Everything a screen asks the user through the shared dialogs. Screens take
// this interface, so that their logic runs with the real dialogs or with a
// script.
#pragma once

#include <QChar>
#include <QString>

namespace vendaro {

// Kinds of the message box: the title, the picture and the buttons.
namespace mensaje {
inline constexpr QChar kAviso{u'A'};       // "Advertencia"
inline constexpr QChar kPregunta{u'C'};    // "Confirmación": Sí and No
inline constexpr QChar kError{u'E'};       // "Error"
inline constexpr QChar kInformacion{u'I'}; // "Información"
} // namespace mensaje

// Answers of the message box.
namespace respuesta {
inline constexpr QChar kAceptar{u'A'};
inline constexpr QChar kSi{u'S'};
inline constexpr QChar kNo{u'N'};
inline constexpr QChar kSinRespuesta{u'X'}; // closed without an answer
} // namespace respuesta

class Preguntas {
public:
    virtual ~Preguntas() = default;
    // Message box of a kind of `mensaje`; the answer is one of `respuesta`.
    virtual QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) = 0;
    // On-screen keyboard: the numeric keypad when numerico, else the
    // alphanumeric one; empty text after "ESC".
    virtual QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                              bool numerico) = 0;
};

} // namespace vendaro
