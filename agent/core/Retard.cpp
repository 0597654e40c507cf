#include "Retard.h"

#include <QDebug>
#include <QLoggingCategory>

#include <algorithm>
#include <limits>

bool Retard::update(long long nowMs)
{
    if (nowMs > lastTick)
        elapsed += nowMs - lastTick;
    lastTick = nowMs;
    // Runs for every waiting entry at every tick: formatted only when debug
    // lines are written at all.
    if (QLoggingCategory::defaultCategory()->isDebugEnabled())
        qDebug("RetardedTime %lld : ElapsedTime %lld", static_cast<long long>(data.getRetardTime()),
               elapsed);
    return isOverTime();
}

bool Retard::isOverTime() const
{
    return static_cast<unsigned long long>(elapsed) >= data.getRetardTime();
}

unsigned long long Retard::remainingTime() const
{
    return isOverTime() ? 0 : data.getRetardTime() - static_cast<unsigned long long>(elapsed);
}

long long Retard::dueAtMs() const
{
    // Capped well inside the range, so the sum cannot overflow.
    constexpr unsigned long long far = std::numeric_limits<long long>::max() / 4;
    return lastTick + static_cast<long long>(std::min(remainingTime(), far));
}
