/*
 * Runs a blocking step on a worker thread while the window thread keeps repainting. esperaPintando
 * starts the thread, installs a Retencion filter on the application and spins processEvents
 * without user input, socket notifiers or X11 timers until the step says it is done. Retencion
 * lets through the events that dibuja accepts, but any other event makes the window thread join
 * the worker first, so that event is handled only after the step has ended. The step's exception
 * is carried in an exception_ptr and rethrown on the window thread.
 */
#include "pos/shell/app/EsperaPintada.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <thread>

namespace vendaro {

namespace {

// What draws a window: let through while the step runs.
bool dibuja(QEvent::Type t)
{
    switch (t) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ChildPolished:
    case QEvent::StyleChange:
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::WindowStateChange:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ActivationChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::FocusAboutToChange:
    case QEvent::PlatformSurface:
    case QEvent::ScreenChangeInternal:
    case QEvent::WinIdChange:
    case QEvent::ZOrderChange:
    case QEvent::CursorChange:
    case QEvent::ContentsRectChange:
    case QEvent::StyleAnimationUpdate:
    case QEvent::WindowBlocked:
    case QEvent::WindowUnblocked:
        return true;
    default:
        return false;
    }
}

// While the step runs: anything but drawing first waits for the step to
// end, then goes on as it came.
class Retencion : public QObject {
public:
    explicit Retencion(std::thread &hilo) : hilo_(hilo) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        // The thread-id check keeps the worker from joining itself, which std::thread reports by
        // throwing.
        if (!dibuja(e->type()) && hilo_.joinable() && hilo_.get_id() != std::this_thread::get_id())
            hilo_.join();
        return false;
    }

private:
    std::thread &hilo_;
};

} // namespace

void esperaPintando(const std::function<void()> &paso)
{
    auto *app = QCoreApplication::instance();
    // Without a window thread (a program without windows) or from another
    // thread, the step simply runs.
    if (!app || QThread::currentThread() != app->thread()) {
        paso();
        return;
    }
    std::exception_ptr error;
    std::atomic<bool> listo{false};
    // error and listo are captured by reference; they outlive the thread because it is joined
    // before the function returns.
    std::thread hilo([&] {
        try {
            paso();
        } catch (...) {
            error = std::current_exception();
        }
        listo.store(true);
    });
    {
        Retencion retencion(hilo);
        app->installEventFilter(&retencion);
        // joinable() turns false once Retencion has joined the worker, which also ends the loop.
        while (!listo.load() && hilo.joinable()) {
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers |
                                            QEventLoop::X11ExcludeTimers);
            // The 10 ms sleep keeps the loop from spinning at full speed, and is skipped once the
            // step has finished.
            if (!listo.load())
                QThread::msleep(10);
        }
        app->removeEventFilter(&retencion);
    }
    // The worker may still be running its last statements after listo is set, so it is joined
    // here.
    if (hilo.joinable())
        hilo.join();
    if (error)
        std::rethrow_exception(error);
}

} // namespace vendaro
