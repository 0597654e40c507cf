/*
 * Gives the scheduler its wall and monotonic time, each from a replaceable function or else from
 * the system. The replacements sit in function-local statics, created at their first use. steadyMs
 * tries its own replacement, then the wall clock's, then the system's steady clock.
 */
#include "ScheduleClock.h"

#include <QDateTime>

#include <chrono>

namespace {
std::function<long long()> &source()
{
    static std::function<long long()> fn;
    return fn;
}

std::function<long long()> &steadySource()
{
    static std::function<long long()> fn;
    return fn;
}
} // namespace

long long ScheduleClock::nowMs()
{
    if (source())
        return source()();
    return QDateTime::currentMSecsSinceEpoch();
}

long long ScheduleClock::steadyMs()
{
    if (steadySource())
        return steadySource()();
    if (source())
        return source()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void ScheduleClock::setSource(std::function<long long()> fn)
{
    source() = std::move(fn);
}

void ScheduleClock::setSteadySource(std::function<long long()> fn)
{
    steadySource() = std::move(fn);
}
