#include "ScheduleClock.h"

#include <QDateTime>

namespace {
std::function<long long()> &source()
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

void ScheduleClock::setSource(std::function<long long()> fn)
{
    source() = std::move(fn);
}
