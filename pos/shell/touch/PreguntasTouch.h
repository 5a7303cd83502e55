// The questions asked through the front's own touch dialogs.
#pragma once

#include "pos/shell/touch/Preguntas.h"

#include <QPointer>

namespace vendaro {

class TfmMsg;
class TfrmTecladoAlfa;
class TfrmTecladoNum;

class PreguntasTouch : public Preguntas {
public:
    // The dialogs stay owned by whoever created them (the program's start-up).
    // Without a message box the long-lived one of muestraMensaje is used.
    PreguntasTouch(TfmMsg *msg, TfrmTecladoNum *num, TfrmTecladoAlfa *alfa);

    QChar muestraMensaje(QChar tipo, const QString &texto, bool teclas) override;
    QString pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                      bool numerico) override;

private:
    QPointer<TfmMsg> m_msg;
    QPointer<TfrmTecladoNum> m_num;
    QPointer<TfrmTecladoAlfa> m_alfa;
};

} // namespace vendaro
