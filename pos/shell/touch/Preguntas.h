// Everything a screen asks the user through the shared dialogs. Screens take
// this interface, so that their logic runs with the real dialogs or with a
// script.
#pragma once

#include <QChar>
#include <QString>

class Preguntas {
public:
    virtual ~Preguntas() = default;
    // Message box: kind 'A', 'C', 'E' or 'I'; answer 'A', 'S', 'N' or 'X'.
    virtual QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) = 0;
    // On-screen keyboard: the numeric keypad when numerico, else the
    // alphanumeric one; empty text after "ESC".
    virtual QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                              bool numerico) = 0;
};
