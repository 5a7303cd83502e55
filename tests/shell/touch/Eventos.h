// Pointer events sent straight to a widget, as a touch screen would deliver them.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace vendaro {

namespace eventos {

inline void envia(QWidget *w, QEvent::Type tipo, QPoint p, Qt::MouseButton boton = Qt::LeftButton)
{
    const Qt::MouseButton cual = tipo == QEvent::MouseMove ? Qt::NoButton : boton;
    const Qt::MouseButtons apretados = tipo == QEvent::MouseButtonPress ? Qt::MouseButtons(boton)
                                                                         : Qt::MouseButtons();
    QMouseEvent e(tipo, QPointF(p), w->mapToGlobal(QPointF(p)), cual, apretados, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

inline void mueve(QWidget *w, QPoint p) { envia(w, QEvent::MouseMove, p); }
inline void presiona(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    envia(w, QEvent::MouseButtonPress, p, b);
}
inline void suelta(QWidget *w, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    envia(w, QEvent::MouseButtonRelease, p, b);
}
// A tap: the finger lands and lifts at the same point.
inline void toca(QWidget *w, QPoint p)
{
    presiona(w, p);
    suelta(w, p);
}
inline void toca(QWidget *w) { toca(w, w->rect().center()); }

} // namespace eventos

} // namespace vendaro
