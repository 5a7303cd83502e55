/*
 * Routes the Preguntas calls to the real touch dialogs, held through guarded pointers. Messages go
 * to the given box, or to the shared box through muestraMensaje when the given one is null or
 * destroyed. Text requests go to the numeric or the alphanumeric keyboard.
 */
#include "pos/shell/touch/PreguntasTouch.h"

#include "pos/shell/touch/FmMsg.h"
#include "pos/shell/touch/Teclados.h"

namespace vendaro {

PreguntasTouch::PreguntasTouch(TfmMsg *msg, TfrmTecladoNum *num, TfrmTecladoAlfa *alfa)
    : m_msg(msg), m_num(num), m_alfa(alfa)
{
}

QChar PreguntasTouch::muestraMensaje(QChar tipo, const QString &texto, bool teclas)
{
    if (m_msg)
        return m_msg->muestra(tipo, texto, teclas);
    return vendaro::muestraMensaje(tipo, texto, teclas);
}

QString PreguntasTouch::pideTexto(bool oculto, const QString &mensaje, bool permiteVacio,
                                  bool numerico)
{
    TfrmTeclado *teclado = numerico ? static_cast<TfrmTeclado *>(m_num.data())
                                    : static_cast<TfrmTeclado *>(m_alfa.data());
    // A missing or destroyed keyboard answers empty text, the same result Escape gives.
    if (!teclado)
        return {};
    return teclado->pideTexto(oculto, mensaje, permiteVacio);
}

} // namespace vendaro
