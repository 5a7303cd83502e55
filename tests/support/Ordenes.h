// The commands a program run by a test reads from its standard input, one a
// line: each non-empty line, trimmed, goes to the callback inside the event
// loop, so that a command runs as a user's action would. End of input stops
// the reading.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <functional>
#include <unistd.h>

namespace testproc {

class LectorOrdenes : public QObject {
public:
    explicit LectorOrdenes(std::function<void(const QString &)> orden, QObject *padre = nullptr)
        : QObject(padre), orden_(std::move(orden))
    {
        auto *n = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(n, &QSocketNotifier::activated, this, [this, n] {
            char buf[256];
            const ssize_t leidos = ::read(STDIN_FILENO, buf, sizeof buf);
            if (leidos <= 0) {
                n->setEnabled(false);
                return;
            }
            pendiente_ += QByteArray(buf, int(leidos));
            qsizetype fin;
            while ((fin = pendiente_.indexOf('\n')) >= 0) {
                const QString linea = QString::fromUtf8(pendiente_.left(fin)).trimmed();
                pendiente_.remove(0, fin + 1);
                if (!linea.isEmpty())
                    orden_(linea);
            }
        });
    }

private:
    std::function<void(const QString &)> orden_;
    QByteArray pendiente_;
};

} // namespace testproc
