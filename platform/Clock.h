// The one clock that rules depending on today's date or the time of day read,
// so that tests can set the time.
#pragma once

#include <QDateTime>

namespace plat {

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }
    // Tests: freeze the clock at a moment; an invalid value returns to real time.
    static void set(const QDateTime &fixed);
};

} // namespace plat
