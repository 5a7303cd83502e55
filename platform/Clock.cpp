/*
 * Returns the moment frozen through Clock::set while it is valid; otherwise, the system's current
 * local time.
 */
#include "platform/Clock.h"

namespace plat {

namespace {
QDateTime fixedNow;
}

QDateTime Clock::now()
{
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

void Clock::set(const QDateTime &fixed)
{
    fixedNow = fixed;
}

} // namespace plat
