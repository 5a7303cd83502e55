#include "pos/shell/app/GuardaTeclas.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <vector>

namespace vendaro::GuardaTeclas {

namespace {

// How long after showing a dialog counts as drawn even without a paint.
constexpr int kDibujoMaximoMs = 1000;

// A dialog running, the window it blocks and whether the cashier can see it.
struct Abierto {
    QPointer<QDialog> dialogo;
    QPointer<QWidget> ventana;
    QEventLoop *lazo = nullptr;
    bool dibujado = false;
};

// A key kept for a window.
struct Tecla {
    QPointer<QWidget> ventana;
    QEvent::Type tipo;
    int tecla;
    Qt::KeyboardModifiers modificadores;
    quint32 codigoNativo, teclaNativa, modificadoresNativos;
    QString texto;
    bool repetida;
    quint16 cuenta;
};

bool esTecla(QEvent::Type t)
{
    return t == QEvent::KeyPress || t == QEvent::KeyRelease;
}

bool esEntrada(QEvent::Type t)
{
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::ContextMenu:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
        return true;
    default:
        return false;
    }
}

// The widget an event is about: the receiver, or the widget a shortcut
// object belongs to.
QWidget *widgetDe(QObject *o)
{
    while (o && !o->isWidgetType())
        o = o->parent();
    return static_cast<QWidget *>(o);
}

class Guardian : public QObject {
public:
    static Guardian &instancia()
    {
        static Guardian *g = [] {
            auto *nuevo = new Guardian;
            // Gone with the application, whose event filter it is.
            QObject::connect(qApp, &QObject::destroyed, [nuevo] { delete nuevo; });
            return nuevo;
        }();
        return *g;
    }

    int ejecuta(QDialog &dialogo, QWidget *ventana)
    {
        if (!ventana)
            ventana = QApplication::activeWindow();
        Abierto a;
        a.dialogo = &dialogo;
        a.ventana = ventana ? ventana->window() : nullptr;
        if (a.ventana == &dialogo)
            a.ventana = nullptr;
        QEventLoop lazo;
        a.lazo = &lazo;
        abiertos_.push_back(&a);
        vigila(true);

        // The window it blocks is blocked here, not by the window system,
        // so that no key sent to it is dropped before the dialog has the focus.
        const Qt::WindowModality modalidad = dialogo.windowModality();
        dialogo.setWindowModality(Qt::NonModal);
        dialogo.setResult(0);
        const QMetaObject::Connection fin = connect(&dialogo, &QDialog::finished, &lazo, &QEventLoop::quit);
        dialogo.show();
        dialogo.raise();
        dialogo.activateWindow();
        // Should it never be drawn, its keys are still its own after a while.
        QTimer::singleShot(kDibujoMaximoMs, &lazo, [&a] { a.dibujado = true; });
        if (dialogo.isVisible())
            lazo.exec(QEventLoop::DialogExec);
        disconnect(fin);

        abiertos_.erase(std::find(abiertos_.begin(), abiertos_.end(), &a));
        dialogo.setWindowModality(modalidad);
        if (a.ventana)
            a.ventana->activateWindow();
        // What was kept goes once whatever opened the dialog has finished.
        if (!cola_.empty())
            QTimer::singleShot(0, this, [this] { entrega(); });
        vigila(!abiertos_.empty() || !cola_.empty());
        return dialogo.result();
    }

    int pendientes() const { return int(cola_.size()); }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e == actual_)
            return false; // a kept key being given back
        const QEvent::Type t = e->type();
        QWidget *w = widgetDe(o);
        if (!w)
            return false;
        QWidget *ventana = w->window();
        for (Abierto *a : abiertos_) {
            if (a->dialogo.data() == ventana) {
                if (t == QEvent::Hide && o == ventana && !e->spontaneous()) {
                    a->lazo->quit();
                } else if (t == QEvent::Paint) {
                    a->dibujado = true;
                } else if (!a->dibujado && (esTecla(t) || t == QEvent::ShortcutOverride)) {
                    // Typed before the dialog could be seen: for the window below.
                    return guarda(a->ventana, e);
                }
                return false;
            }
        }
        if (!ventana)
            return false;
        for (Abierto *a : abiertos_) {
            if (a->ventana != ventana)
                continue;
            if (esTecla(t) || t == QEvent::ShortcutOverride)
                return guarda(ventana, e);
            if (t == QEvent::Close) {
                e->ignore();
                return true;
            }
            if (esEntrada(t)) {
                if (t == QEvent::MouseButtonPress && a->dialogo) {
                    a->dialogo->raise();
                    a->dialogo->activateWindow();
                }
                return true;
            }
            return false;
        }
        // Keys typed while kept ones wait for the same window go behind them.
        if ((esTecla(t) || t == QEvent::ShortcutOverride) && !cola_.empty() &&
            std::any_of(cola_.begin(), cola_.end(), [&](const Tecla &k) { return k.ventana == ventana; }))
            return guarda(ventana, e);
        if (t == QEvent::WindowActivate && !cola_.empty() && o == ventana)
            QTimer::singleShot(0, this, [this] { entrega(); });
        return false;
    }

private:
    // Keeps a key for `ventana` (none: it was typed for no window, and is
    // dropped as it would have been). A shortcut override is accepted, so
    // that the key comes as a key and no shortcut of a blocked window runs.
    bool guarda(QWidget *ventana, QEvent *e)
    {
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();
            return true;
        }
        if (!ventana)
            return true;
        const auto *k = static_cast<QKeyEvent *>(e);
        cola_.push_back({ventana, k->type(), k->key(), k->modifiers(), k->nativeScanCode(), k->nativeVirtualKey(),
                         k->nativeModifiers(), k->text(), k->isAutoRepeat(), quint16(k->count())});
        return true;
    }

    // Gives the kept keys back, in order, to the focused widget of their
    // window, unless a dialog is up (then again once it has closed).
    void entrega()
    {
        if (entregando_)
            return;
        entregando_ = true;
        while (!cola_.empty()) {
            if (!abiertos_.empty())
                break; // its end gives them back
            if (QApplication::activeModalWidget()) {
                QTimer::singleShot(50, this, [this] { entrega(); });
                break;
            }
            const Tecla k = cola_.front();
            cola_.pop_front();
            if (!k.ventana)
                continue;
            QWidget *destino = k.ventana->focusWidget() ? k.ventana->focusWidget() : k.ventana.data();
            if (!destino->isEnabled() || !destino->isVisible())
                continue;
            QKeyEvent ev(k.tipo, k.tecla, k.modificadores, k.codigoNativo, k.teclaNativa, k.modificadoresNativos,
                         k.texto, k.repetida, k.cuenta);
            QEvent *anterior = actual_;
            actual_ = &ev;
            QCoreApplication::sendEvent(destino, &ev);
            actual_ = anterior;
        }
        entregando_ = false;
        vigila(!abiertos_.empty() || !cola_.empty());
    }

    void vigila(bool si)
    {
        if (si == vigilando_)
            return;
        vigilando_ = si;
        if (si)
            qApp->installEventFilter(this);
        else
            qApp->removeEventFilter(this);
    }

    std::vector<Abierto *> abiertos_;
    std::deque<Tecla> cola_;
    QEvent *actual_ = nullptr;
    bool entregando_ = false;
    bool vigilando_ = false;
};

} // namespace

int ejecuta(QDialog &dialogo, QWidget *ventana)
{
    return Guardian::instancia().ejecuta(dialogo, ventana);
}

int pendientes()
{
    return Guardian::instancia().pendientes();
}

} // namespace vendaro::GuardaTeclas
